/*
 * Keeps the History panel in step with the session by redrawing from it. Signals from the stage,
 * the status line, the history editor, the store and an open draft all lead to one refresh(),
 * which first has showBody() settle whether the list or the status editor is up, then fills the
 * header, the error and the hints to match. Edit and save go out through the commands and leave
 * the widgets here alone. The list's height limit takes another path: it is worked out whenever
 * the panel is asked for its size.
 */
#include "Features/Overlay/Views/History/ThreadHistoryView.h"

#include "DesignSystem/CommandHint.h"
#include "DesignSystem/DeferredRemoval.h"
#include "DesignSystem/Spacing.h"
#include "DesignSystem/VorlaColor.h"
#include "DesignSystem/VorlaFont.h"
#include "Features/Overlay/Commands/History/HistoryCommands.h"
#include "Features/Overlay/Commands/OverlayFocus.h"
#include "Features/Overlay/Session/History/HistoryEditor.h"
#include "Features/Overlay/Session/History/HistoryEditorDraft.h"
#include "Features/Overlay/Session/OverlayScene.h"
#include "Features/Overlay/Views/Common/CoalescedRefresh.h"
#include "Features/Overlay/Views/Common/OverlayAccessibility.h"
#include "Features/Overlay/Views/Common/ThreadDetailControlsStyle.h"
#include "Features/Overlay/Views/History/HistoryListModel.h"
#include "Features/Overlay/Views/History/HistoryListView.h"
#include "Features/Overlay/Views/History/HistoryStatusEditor.h"
#include "Features/Threads/ThreadStore.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace vorla {

namespace {

// What the header, the footer and the gaps between them take of the panel's height.
constexpr int panelRoom = 135;
// A panel whose maximum height is under 235 points still lets its list grow to this height, and
// may then ask for more than its maximum.
constexpr int leastListHeight = 100;

// Titles and errors can hold characters that look like markup; the plain format has Qt show them
// as they are instead of guessing at rich text. The label has no parent until a widget's layout
// takes it.
QLabel* plainLabel(const QFont& font) {
    auto* label = new QLabel;
    label->setTextFormat(Qt::PlainText);
    label->setFont(font);
    return label;
}

} // namespace

// makeHeader() and makeFooter() create the labels and hints that refresh() uses without a check,
// so both have to run before the first refresh at the end.
ThreadHistoryView::ThreadHistoryView(const OverlayScene& scene, const HistoryEditor& history,
                                     const OverlayCommands& commands, OverlayFocus& focus,
                                     std::function<void()> showActions, QWidget* parent)
    : QWidget(parent)
    , m_scene(scene)
    , m_history(history)
    , m_commands(commands)
    , m_focus(focus)
    , m_showActions(std::move(showActions))
    , m_layout(new QVBoxLayout(this))
    , m_list(new HistoryListView(scene, history, commands))
    , m_editorBox(new QWidget)
    , m_error(plainLabel(VorlaFont::system(12)))
    , m_refresh(new CoalescedRefresh([this] { refresh(); }, this)) {
    overlayAccessibility::setRole(*this, QAccessible::Grouping);
    m_layout->setContentsMargins(spacing::margins(Spacing::medium));
    m_layout->setSpacing(spacing::points(Spacing::large));
    m_layout->addWidget(makeHeader());
    m_layout->addWidget(m_list);
    // The box stays in the panel for good; showBody() puts editors into its layout and takes them
    // out again.
    auto* editorBox = new QVBoxLayout(m_editorBox);
    editorBox->setContentsMargins(spacing::margins(spacing::horizontal, Spacing::small));
    m_layout->addWidget(m_editorBox);
    // Wrapping lets a long error grow downwards instead of widening the panel. It also makes the
    // panel's height depend on its width.
    m_error->setWordWrap(true);
    m_error->setContentsMargins(spacing::margins(spacing::horizontal, Spacing::small));
    m_layout->addWidget(m_error);
    m_layout->addWidget(makeFooter());

    m_refresh->follow(&scene.stage(), &OverlayStage::toolChanged);
    m_refresh->follow(&scene.stage(), &OverlayStage::screenChanged);
    m_refresh->follow(&scene.status(), &OverlayStatusLine::errorChanged);
    m_refresh->follow(&history, &HistoryEditor::changed);
    m_refresh->follow(&scene.store(), &ThreadStore::threadsChanged);
    // A change of tool can bring a new draft, whose signals have to be followed as well. The
    // direct call below covers a draft that is already open when the view is built.
    connect(&scene.stage(), &OverlayStage::toolChanged, this, &ThreadHistoryView::followDraft);
    followDraft();
    refresh();
}

QWidget* ThreadHistoryView::makeHeader() {
    auto* header = new QWidget;
    auto* layout = new QVBoxLayout(header);
    layout->setContentsMargins(spacing::margins(spacing::horizontal, Spacing::small));
    layout->setSpacing(spacing::points(Spacing::xxSmall));
    m_title = plainLabel(VorlaFont::system(18, QFont::DemiBold));
    overlayAccessibility::setRole(*m_title, QAccessible::Heading);
    layout->addWidget(m_title);
    m_subtitle = plainLabel(VorlaFont::system(13));
    // A long title is cut short rather than widening the panel.
    m_subtitle->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    layout->addWidget(m_subtitle);
    return header;
}

QWidget* ThreadHistoryView::makeFooter() {
    auto* footer = new QWidget;
    auto* layout = new QHBoxLayout(footer);
    layout->setContentsMargins(spacing::margins(spacing::horizontal, Spacing::small));
    layout->setSpacing(spacing::points(Spacing::medium));
    layout->addSpacing(spacing::points(Spacing::xSmall));
    // The stretch pushes both hints to the trailing edge.
    layout->addStretch();
    // Starts empty: refresh() fills it, since its title, state and action differ between the list
    // and the editor.
    m_primaryHint = new CommandHint({});
    layout->addWidget(m_primaryHint);
    m_actionsHint = new CommandHint({.title = QStringLiteral("Actions"),
                                     .key = QStringLiteral("⌘K"),
                                     .icon = std::nullopt,
                                     .enabled = true,
                                     .action = [this] {
                                         // Calling an empty std::function throws, so in a panel
                                         // built without a callback the hint does nothing.
                                         if (m_showActions) {
                                             m_showActions();
                                         }
                                     }});
    layout->addWidget(m_actionsHint);
    return footer;
}

void ThreadHistoryView::followDraft() {
    // The save hint follows every keystroke in the editor.
    if (HistoryEditorDraft* draft = m_history.editorDraft()) {
        m_refresh->follow(draft, &HistoryEditorDraft::inputChanged);
        m_refresh->follow(draft, &HistoryEditorDraft::turnChanged);
        m_refresh->follow(draft, &HistoryEditorDraft::revertsPlacesChanged);
    }
}

// The body has to be settled first, because m_editor tells the rest of this method whether the
// panel is editing or listing.
void ThreadHistoryView::refresh() {
    showBody();
    const HistoryEditor& history = m_history;
    const bool editing = m_editor != nullptr;
    const QString title = editing ? QStringLiteral("Edit status") : QStringLiteral("History");
    m_title->setText(title);
    setAccessibleName(title);

    const std::optional<ThreadEvent::Update> status = history.selectedStatus();
    // The stage's thread counts only while its screen names a detail. Without one the subtitle
    // stays empty and is hidden below.
    const std::optional<WorkThread> thread =
        m_scene.stage().screen().detailID() ? m_scene.stage().thread() : std::nullopt;
    const QColor secondary = VorlaColor::secondaryLabel(palette());
    // The editor is headed by the date of its status, the list by the thread's title. An open
    // editor without a selected status falls back to the title.
    if (editing && status) {
        m_subtitleText = HistoryListModel::dateTime(status->timestamp, m_scene.clock().calendar());
        m_subtitle->setFont(VorlaFont::system(12));
    } else {
        m_subtitleText = thread ? thread->displayTitle() : QString();
        m_subtitle->setFont(VorlaFont::system(13));
    }
    m_subtitle->setVisible(!m_subtitleText.isEmpty());
    ThreadDetailControlsStyle::setTextColor(*m_subtitle, secondary);
    // Comes after the font is set, since the cut is measured with the label's own metrics.
    elideSubtitle();

    const std::optional<QString>& error = m_scene.status().error();
    // Hiding the label also gives its room back to the panel; the text is emptied with it, so no
    // past error stays behind in the widget.
    m_error->setVisible(error.has_value());
    m_error->setText(error.value_or(QString()));
    ThreadDetailControlsStyle::setTextColor(*m_error, VorlaColor::red(palette()));

    // One hint serves both bodies. Its content is replaced on each refresh, which is how its
    // enabled state follows the draft's input or the selected status.
    if (editing) {
        m_primaryHint->setContent({.title = QStringLiteral("Save changes"),
                                   .key = QStringLiteral("↩"),
                                   .icon = std::nullopt,
                                   .enabled = history.canSave(),
                                   .action = [this] { save(); }});
    } else {
        m_primaryHint->setContent({.title = QStringLiteral("Edit"),
                                   .key = QStringLiteral("↩"),
                                   .icon = std::nullopt,
                                   .enabled = status.has_value(),
                                   .action = [this] { m_commands.history().showEditor(); }});
    }
}

// Brings the body in line with the session's draft. No draft closes the editor, another draft
// replaces it, and the same draft keeps the widget, so that a refresh during typing does not
// disturb the text field.
void ThreadHistoryView::showBody() {
    HistoryEditorDraft* draft = m_history.editorDraft();
    // An editor whose draft has gone holds a null draft.
    if (m_editor && (!draft || m_editor->draft() != draft)) {
        // Out of sight first, so that it lets go of the status field before a new editor takes it.
        deferredRemoval::remove(*m_editor);
        // The QPointer would clear itself only once the editor is destroyed. Clearing it by hand
        // lets the test below see at once that there is no editor.
        m_editor = nullptr;
    }
    if (draft && !m_editor) {
        m_editor = new HistoryStatusEditor(m_scene, m_history, m_commands.history(), m_focus, *draft);
        m_editorBox->layout()->addWidget(m_editor);
    }
    // Exactly one of the two bodies is visible after this.
    m_list->setVisible(!m_editor);
    m_editorBox->setVisible(m_editor != nullptr);
    // The statuses hold the keyboard, their selected one read as focused; the editor's text field is a
    // focus field of its own.
    setFocusProxy(m_editor ? nullptr : m_list);
}

// Does not close the editor itself: showBody() does that once the session's draft is gone.
void ThreadHistoryView::save() {
    m_commands.history().saveStatus();
}

// Const because the size queries call it; it changes the child list but no member of this view. A
// maximum height of 600 lets the list take 465 points, and one of 200 gives 100 rather than 65.
void ThreadHistoryView::fitList() const {
    m_list->setMostHeight(std::max(maximumHeight() - panelRoom, leastListHeight));
}

// The limit has to be set before the base class asks the layout, which measures the list.
QSize ThreadHistoryView::sizeHint() const {
    fitList();
    return QWidget::sizeHint();
}

// Layouts use this in place of the hint's height when the content wraps, so it needs the fresh
// limit too.
int ThreadHistoryView::heightForWidth(int width) const {
    fitList();
    return QWidget::heightForWidth(width);
}

// Cuts from m_subtitleText, not from the label, whose text may already be shortened. After a
// widening the whole title can therefore come back.
void ThreadHistoryView::elideSubtitle() {
    m_subtitle->setText(
        m_subtitle->fontMetrics().elidedText(m_subtitleText, Qt::ElideRight, m_subtitle->width()));
}

void ThreadHistoryView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // A new width changes how much of the subtitle fits.
    elideSubtitle();
}

// The label colours are worked out from the palette and set one by one, so a switch between light
// and dark needs a refresh to reach them.
void ThreadHistoryView::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange) {
        refresh();
    }
}

} // namespace vorla
