/*
 * Shows the draft of a saved status in a card and sends the user's edits out as commands. Typed
 * text goes through a binding to editStatus, and a click on a turn goes through choose to
 * chooseTurn; the draft's signals then lead to a coalesced refresh, which sets the card's parts
 * from the draft again. While it is shown the card holds the history status focus field, and
 * hiding or destroying it gives the field up. The draft and the focus are held by QPointer, since
 * either can go before the card.
 */
#include "Features/Overlay/Views/History/HistoryStatusEditor.h"

#include "DesignSystem/ImageView.h"
#include "DesignSystem/RoundedShape.h"
#include "DesignSystem/Spacing.h"
#include "DesignSystem/VorlaColor.h"
#include "DesignSystem/VorlaFont.h"
#include "Features/Overlay/Commands/OverlayFocus.h"
#include "Features/Overlay/Session/History/HistoryEditor.h"
#include "Features/Overlay/Session/History/HistoryEditorDraft.h"
#include "Features/Overlay/Session/OverlayScene.h"
#include "Features/Overlay/Views/Common/CoalescedRefresh.h"
#include "Features/Overlay/Views/Common/StatusTextEditor.h"
#include "Features/Overlay/Views/Common/ThreadDetailControlsStyle.h"
#include "Features/Overlay/Views/History/HistoryTurnStyle.h"
#include "Features/Overlay/Views/Thread/ResponsibilitySelector.h"
#include "Features/Overlay/Views/Thread/StatusComposerOption.h"
#include "Features/Threads/ThreadStore.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>
#include <utility>

namespace vorla {

namespace {

// The turn's image beside its 12-point label.
constexpr int turnImageSide = 14;

// Plain text keeps QLabel from reading the words as markup. The label starts without a parent and
// gets one when it is added to a widget's layout.
QLabel* secondaryText(const QString& text, int points) {
    auto* label = new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    label->setFont(VorlaFont::system(points));
    label->setWordWrap(true);
    return label;
}

// The draft's text. The draft can go before the card does (a save closes the editor): the card then
// reads nothing and writes nowhere.
TextInputBinding bindingOf(const QPointer<const HistoryEditorDraft>& draft, HistoryCommands commands) {
    // Each function holds its own copy of the QPointer, which turns null when the draft is
    // deleted; a plain reference would dangle. Without a draft the text reads as a default
    // OverlayTextInput.
    return {.get = [draft] { return draft ? draft->input() : OverlayTextInput(); },
            .set =
                [draft, commands](const OverlayTextInput& input) mutable {
                    if (draft) {
                        commands.editStatus(input);
                    }
                },
            .observe =
                [draft](QObject* context, std::function<void()> changed) {
                    if (draft) {
                        // Qt drops the connection when the draft or the context is destroyed,
                        // whichever goes first.
                        QObject::connect(draft, &HistoryEditorDraft::inputChanged, context,
                                         std::move(changed));
                    }
                }};
}

} // namespace

HistoryStatusEditor::HistoryStatusEditor(const OverlayScene& scene, const HistoryEditor& history,
                                         const HistoryCommands& commands, OverlayFocus& focus,
                                         const HistoryEditorDraft& draft, QWidget* parent)
    : QWidget(parent)
    , m_history(history)
    , m_commands(commands)
    , m_focus(&focus)
    , m_draft(&draft) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins({});
    layout->setSpacing(0);

    m_text = new StatusTextEditor(bindingOf(&draft, commands));
    // The card paints its own fill; a viewport filling its background would paint over the panel's.
    m_text->viewport()->setAutoFillBackground(false);
    m_text->setAccessibleName(QStringLiteral("Edit status text"));
    m_text->setAccessibleDescription(
        QStringLiteral("Enter saves changes. Shift-Enter adds a line. Escape returns to history."));
    auto* textBox = new QVBoxLayout;
    textBox->setContentsMargins(spacing::margins(Spacing::medium));
    textBox->addWidget(m_text);
    layout->addLayout(textBox);

    m_revertNote = secondaryText(QStringLiteral("Places changes will be reverted"), 12);
    m_revertNote->setContentsMargins(spacing::margins(spacing::horizontal, Spacing::medium) +
                                     spacing::margins(Qt::BottomEdge, Spacing::small));
    layout->addWidget(m_revertNote);

    m_bottomBar = makeBottomBar();
    layout->addWidget(m_bottomBar);

    // The draft's text is not followed here, as it reaches the field through the binding's
    // observe. The store and the stage are followed because refresh also asks the history whether
    // the turn may be changed, which the draft's signals do not cover.
    auto* refresher = new CoalescedRefresh([this] { refresh(); }, this);
    refresher->follow(&draft, &HistoryEditorDraft::turnChanged);
    refresher->follow(&draft, &HistoryEditorDraft::revertsPlacesChanged);
    refresher->follow(&scene.store(), &ThreadStore::threadsChanged);
    refresher->follow(&scene.stage(), &OverlayStage::screenChanged);
    // Fills in the turn, the colours and which parts are visible before the card is first shown.
    refresh();
}

HistoryStatusEditor::~HistoryStatusEditor() {
    // Once QWidget's destructor runs, hideEvent no longer reaches this class, so a card destroyed
    // while shown gives up the field here. After an earlier hide this does nothing.
    releaseField();
}

// Builds both forms of the bar once, the choice and the read-only turn; refresh then shows one and
// hides the other. The bar has no parent until the constructor adds it to the card's layout.
QWidget* HistoryStatusEditor::makeBottomBar() {
    auto* bar = new QWidget;
    auto* layout = new QVBoxLayout(bar);
    layout->setContentsMargins(spacing::margins(Spacing::small));
    layout->setSpacing(spacing::points(Spacing::xSmall));

    // On the latest status: the two turns to choose from.
    m_choice = new QWidget;
    auto* choice = new QHBoxLayout(m_choice);
    choice->setContentsMargins({});
    choice->setSpacing(spacing::points(Spacing::small));
    m_selector = new ResponsibilitySelector(ResponsibilitySelector::Movement::immediate);
    m_selector->setAccessibleName(QStringLiteral("Responsibility for this status"));
    // Keeps the selector at the size of its options, so the stretch at the end of the line takes
    // the spare width.
    m_selector->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    auto* options = new QHBoxLayout(m_selector);
    options->setContentsMargins(spacing::margins(Spacing::xxSmall));
    options->setSpacing(spacing::points(Spacing::xxxSmall));
    for (const ThreadTurn turn : allThreadTurns) {
        auto* option = new StatusComposerOption(turn);
        option->setAccessibleDescription(QStringLiteral("Responsibility for this status."));
        // The size before appending is the option's own place in the list: 0 for the first, 1 for
        // the second. choose looks the option up by it, so the order of m_options must not change
        // later.
        const int index = static_cast<int>(m_options.size());
        connect(option, &QAbstractButton::clicked, this, [this, index] { choose(index); });
        m_options.append(option);
        options->addWidget(option);
    }
    choice->addWidget(m_selector);
    m_tabHint = secondaryText(QStringLiteral("Tab to switch"), 11);
    m_tabHint->setWordWrap(false);
    choice->addWidget(m_tabHint);
    choice->addStretch();
    layout->addWidget(m_choice);

    // On an older status: the turn it gave, and why it stays.
    m_savedTurn = new QWidget;
    auto* saved = new QHBoxLayout(m_savedTurn);
    saved->setContentsMargins({});
    saved->setSpacing(spacing::points(Spacing::xSmall));
    // This first image is only a start; the constructor's refresh replaces it with the one for the
    // draft's turn.
    m_savedTurnImage = new ImageView(ImageResource::vorlaYourTurn(), turnImageSide);
    saved->addWidget(m_savedTurnImage);
    m_savedTurnLabel = new QLabel;
    m_savedTurnLabel->setTextFormat(Qt::PlainText);
    m_savedTurnLabel->setFont(VorlaFont::system(12, QFont::Medium));
    saved->addWidget(m_savedTurnLabel);
    saved->addStretch();
    layout->addWidget(m_savedTurn);
    m_reason = secondaryText(QStringLiteral("Responsibility can only be changed on the latest status."), 11);
    layout->addWidget(m_reason);
    return bar;
}

void HistoryStatusEditor::choose(int turnIndex) {
    const ThreadTurn turn = m_options.at(turnIndex)->turn();
    // A click on the turn already given sends no command, and neither does one after the draft has
    // gone.
    if (m_draft && m_draft->turn() != turn) {
        m_commands.chooseTurn(turn);
    }
    // Runs even when the turn stays the same, so that each click on an option names the status
    // text as the field to have the focus.
    m_focus->setField(OverlayField::historyStatus);
}

void HistoryStatusEditor::refresh() {
    // A refresh can still arrive after the draft has been deleted, for instance from the store;
    // the labels then stay as they were.
    if (!m_draft) {
        return;
    }
    const ThreadTurn turn = m_draft->turn();
    // This one flag shows the choice or else the saved turn with its reason, so the two forms are
    // not on screen together.
    const bool changeable = m_history.canChangeResponsibility();
    m_revertNote->setVisible(m_draft->revertsPlaces());
    m_choice->setVisible(changeable);
    m_savedTurn->setVisible(!changeable);
    m_reason->setVisible(!changeable);
    for (StatusComposerOption* option : m_options) {
        option->present(HistoryTurnStyle::label(option->turn()), option->turn() == turn,
                        HistoryTurnStyle::color(option->turn(), palette()));
    }
    // Comes after the loop, once each option has been told whether it is the chosen one.
    m_selector->showSelection();
    const QColor secondary = VorlaColor::secondaryLabel(palette());
    for (QLabel* label : {m_revertNote, m_tabHint, m_reason}) {
        ThreadDetailControlsStyle::setTextColor(*label, secondary);
    }
    m_savedTurnImage->setImage(HistoryTurnStyle::image(turn));
    // The image gets a function of the palette, while the labels get fixed colours that must be
    // set again when the palette changes. The turn is captured by value, so the function stays
    // valid after this call returns.
    m_savedTurnImage->setTint(
        [turn](const QPalette& colors) { return HistoryTurnStyle::color(turn, colors); });
    m_savedTurnLabel->setText(HistoryTurnStyle::label(turn));
    ThreadDetailControlsStyle::setTextColor(*m_savedTurnLabel, HistoryTurnStyle::color(turn, palette()));
    // The card itself paints the selector's background, and only while the choice is visible, so
    // it has to be repainted along with its children.
    update();
}

void HistoryStatusEditor::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Bound only while shown: a card on its way out must not answer for the one that replaced it.
    m_holdsField = true;
    // The bound function holds a plain pointer to this card, so it must be unbound before the card
    // is gone; releaseField sees to that on hiding and in the destructor.
    m_focus->bind(OverlayField::historyStatus,
                  [this](const OverlayField&) { m_text->setFocus(Qt::OtherFocusReason); });
    // The focus may have moved here before this card was on screen to take it.
    if (m_focus->field() && m_focus->field()->kind == OverlayField::historyStatus) {
        m_text->setFocus(Qt::OtherFocusReason);
    }
}

void HistoryStatusEditor::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    releaseField();
}

void HistoryStatusEditor::releaseField() {
    // The flag is read and cleared in one step, so one showing leads to at most one unbind. When a
    // hidden card is destroyed later, the flag is already false and the binding of a card that has
    // since taken its place stays.
    if (std::exchange(m_holdsField, false) && m_focus) {
        m_focus->unbind(OverlayField::historyStatus);
    }
}

void HistoryStatusEditor::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // refresh copies palette colours into the labels and options, so it has to run again when the
    // palette changes.
    if (event->type() == QEvent::PaletteChange) {
        refresh();
    }
}

void HistoryStatusEditor::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPalette& colors = palette();
    const QColor fill = VorlaColor::subtleFill(colors);
    // The bar is filled as a plain rectangle below; the clip keeps its lower corners inside the
    // card's rounded outline.
    painter.setClipPath(RoundedShape::path(QRectF(rect()), CornerRadius::panel));
    RoundedShape::fill(painter, rect(), CornerRadius::panel, fill);
    const QRect bar = m_bottomBar->geometry();
    // The same fill is laid over the card's own, and once more under the selector, so a
    // translucent colour gets stronger with each layer.
    painter.fillRect(bar, fill);
    painter.fillRect(QRect(bar.left(), bar.top(), bar.width(), 1), VorlaColor::divider(colors));
    if (m_choice->isVisible()) {
        // The selector's geometry is relative to m_choice, and that widget's position is relative
        // to the bar, so both offsets are added. A selector at 0,0 in a choice at 8,8 of a bar at
        // 0,120 is painted at 8,128.
        const QRect selector = m_selector->geometry().translated(m_choice->pos() + bar.topLeft());
        RoundedShape::fill(painter, selector, CornerRadius::row, fill);
    }
    // The border follows the edge of the clip, which would trim its smoothed outer pixels, so
    // clipping ends before it is drawn.
    painter.setClipping(false);
    RoundedShape::strokeInside(painter, rect(), CornerRadius::panel, VorlaColor::border(colors));
}

} // namespace vorla
