/*
 * Builds the form for one Place and keeps it in step with the draft. Edits run in a circle: a
 * keystroke or click goes to the Place commands, and the draft's change signals, followed by
 * m_refresh, lead to refresh(), which writes the draft back into the widgets. Keyboard focus is
 * shared with OverlayFocus in both directions: its bindings move the Qt focus into a field, and
 * noteFocus() reports where the Qt focus went. The draft and the focus object are both watched
 * through guarded pointers, since either may be destroyed while the view still stands.
 */
#include "Features/Overlay/Views/Places/PlaceEditorView.h"

#include "DesignSystem/CommandHint.h"
#include "DesignSystem/ImageView.h"
#include "DesignSystem/ShortcutKeycap.h"
#include "DesignSystem/Spacing.h"
#include "DesignSystem/TextPaste.h"
#include "DesignSystem/VorlaColor.h"
#include "DesignSystem/VorlaFont.h"
#include "Features/Overlay/Commands/OverlayCommands.h"
#include "Features/Overlay/Commands/OverlayFocus.h"
#include "Features/Overlay/Commands/Places/PlaceCommands.h"
#include "Features/Overlay/Session/OverlayScene.h"
#include "Features/Overlay/Session/Places/PlaceEditorDraft.h"
#include "Features/Overlay/Session/Places/PlacesEditor.h"
#include "Features/Overlay/Views/Common/CoalescedRefresh.h"
#include "Features/Overlay/Views/Common/OverlayAccessibility.h"
#include "Features/Overlay/Views/Places/PlaceEditorField.h"
#include "Features/Overlay/Views/Places/PlaceIconSwatch.h"
#include "Features/Threads/ThreadStore.h"
#include "Foundation/KeyGlyphs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QVBoxLayout>

namespace vorla {

namespace {

constexpr int headingImageSide = 18;
constexpr int threadImageSide = 14;
constexpr int titleLines = 2;

// The key cap that cycles the icon, clickable.
class KeycapButton final : public QAbstractButton {
public:
    KeycapButton(const QString& key, QWidget* parent)
        : QAbstractButton(parent)
        , m_key(key) {
        // A click must not pull the keyboard out of the text field being edited, so the button
        // refuses focus altogether.
        setFocusPolicy(Qt::NoFocus);
        setCursor(Qt::PointingHandCursor);
    }
    QSize sizeHint() const override { return ShortcutKeycap::sizeFor(m_key); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        ShortcutKeycap::paint(painter, rect(), m_key, palette());
    }

private:
    QString m_key;
};

QLabel* textLabel(const QString& text, const QFont& font, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setFont(font);
    // QLabel guesses the format by default and would render a text that looks like markup as rich
    // text; thread titles and errors must appear literally.
    label->setTextFormat(Qt::PlainText);
    return label;
}

// Changes a copy of the widget's palette and sets it back, so only WindowText, the role a QLabel
// draws its text with, differs from before.
void tint(QWidget& widget, const QColor& color) {
    QPalette palette = widget.palette();
    palette.setColor(QPalette::WindowText, color);
    widget.setPalette(palette);
}

QLabel* secondaryLabel(const QString& text, const QFont& font, QWidget* parent) {
    QLabel* label = textLabel(text, font, parent);
    tint(*label, VorlaColor::secondaryLabel(label->palette()));
    return label;
}

QLineEdit* plainField(const QString& placeholder, const QString& accessibleName, const QFont& font,
                      QWidget* parent) {
    auto* field = new QLineEdit(parent);
    textPaste::pasteThroughReader(*field);
    field->setFrame(false);
    field->setFont(font);
    field->setPlaceholderText(placeholder);
    field->setAccessibleName(accessibleName);
    // The box around it draws the ring.
    field->setAttribute(Qt::WA_MacShowFocusRect, false);
    QPalette palette = field->palette();
    palette.setColor(QPalette::Base, Qt::transparent);
    palette.setColor(QPalette::Text, VorlaColor::label(palette));
    palette.setColor(QPalette::PlaceholderText, VorlaColor::placeholder(palette));
    field->setPalette(palette);
    return field;
}

// The layout has no parent yet; the caller's addLayout() takes ownership of it.
QVBoxLayout* section() {
    auto* layout = new QVBoxLayout;
    layout->setSpacing(spacing::points(Spacing::small));
    return layout;
}

} // namespace

// The initializer list already builds the widgets, including the icon row and the thread box
// through their make methods; the body arranges them, and adding them to layouts gives them their
// final parents. The heading, the caption, the error and the apply hint start empty and get their
// content from the refresh() call near the end, so that call has to come after everything it
// touches exists.
PlaceEditorView::PlaceEditorView(const OverlayScene& scene, const PlacesEditor& places,
                                 const OverlayCommands& commands, OverlayFocus& focus,
                                 std::function<void()> showActions, QWidget* parent)
    : QWidget(parent)
    , m_scene(scene)
    , m_commands(commands)
    , m_focus(focus)
    , m_focusAlive(&focus)
    , m_draft(places.placeEditor())
    , m_refresh(new CoalescedRefresh([this] { refresh(); }, this))
    , m_heading(textLabel(QString(), VorlaFont::system(18, QFont::Medium), this))
    , m_label(plainField(QStringLiteral("Design review, Slack discussion…"), QStringLiteral("Place title"),
                         VorlaFont::system(13), this))
    , m_labelBox(new PlaceEditorField(m_label, this))
    , m_iconRow(makeIconRow())
    , m_value(plainField(QStringLiteral("URL, identifier, file path…"), QStringLiteral("Place value"),
                         VorlaFont::system(13), this))
    , m_valueBox(new PlaceEditorField(m_value, this))
    , m_threadBox(new PlaceEditorField(makeThreadBox(), this))
    , m_caption(secondaryLabel(QString(), VorlaFont::system(11), this))
    , m_error(textLabel(QString(), VorlaFont::system(12), this))
    , m_apply(new CommandHint({}, this)) {
    m_value->setToolTip(QStringLiteral("Enter applies to the draft."));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(spacing::margins(Qt::LeftEdge | Qt::TopEdge | Qt::RightEdge, Spacing::xLarge) +
                               spacing::margins(Qt::BottomEdge, Spacing::medium));
    layout->setSpacing(spacing::points(Spacing::large));

    auto* heading = new QHBoxLayout;
    heading->setSpacing(spacing::points(Spacing::small));
    heading->addWidget(new ImageView(ImageResource::vorlaAddReference(), headingImageSide, {}, this));
    heading->addWidget(m_heading, 1);
    overlayAccessibility::setRole(*m_heading, QAccessible::Heading);
    overlayAccessibility::setRole(*this, QAccessible::Grouping);
    layout->addLayout(heading);

    QVBoxLayout* title = section();
    title->addWidget(secondaryLabel(QStringLiteral("Title"), VorlaFont::system(12), this));
    title->addWidget(m_labelBox);
    layout->addLayout(title);

    layout->addWidget(m_iconRow);

    QVBoxLayout* value = section();
    value->addWidget(secondaryLabel(QStringLiteral("Value"), VorlaFont::system(12), this));
    value->addWidget(m_valueBox);
    value->addWidget(m_threadBox);
    value->addWidget(m_caption);
    layout->addLayout(value);

    m_error->setWordWrap(true);
    tint(*m_error, VorlaColor::red(m_error->palette()));
    layout->addWidget(m_error);

    auto* hints = new QHBoxLayout;
    hints->setSpacing(spacing::points(Spacing::large));
    hints->addStretch();
    hints->addWidget(m_apply);
    hints->addWidget(new CommandHint({.title = QStringLiteral("Actions"),
                                      .key = QStringLiteral("⌘K"),
                                      .icon = std::nullopt,
                                      .enabled = true,
                                      .action = std::move(showActions)},
                                     this));
    layout->addLayout(hints);

    // Without a draft the fields stay unconnected and refresh() returns at once. The fields report
    // through textEdited, which Qt emits for the user's edits but not for setText(), so the text
    // refresh() writes is not sent back as a new edit.
    if (m_draft) {
        connect(m_label, &QLineEdit::textEdited, this,
                [this](const QString& label) { m_commands.places().editLabel(label); });
        connect(m_value, &QLineEdit::textEdited, this,
                [this](const QString& value) { m_commands.places().editValue(value); });
        connect(m_draft, &PlaceEditorDraft::valueChanged, this, &PlaceEditorView::checkThreadLink);
        m_refresh->follow(m_draft.get(), &PlaceEditorDraft::labelChanged);
        m_refresh->follow(m_draft.get(), &PlaceEditorDraft::valueChanged);
        m_refresh->follow(m_draft.get(), &PlaceEditorDraft::iconChanged);
        m_refresh->follow(m_draft.get(), &PlaceEditorDraft::targetThreadIDChanged);
    }
    m_refresh->follow(&scene.status(), &OverlayStatusLine::errorChanged);
    m_refresh->follow(&scene.store(), &ThreadStore::threadsChanged);
    m_refresh->follow(&focus, &OverlayFocus::fieldChanged);
    focus.bind(OverlayField::placeLabel, this, [this](const OverlayField&) { takeKeyboard(m_label); });
    focus.bind(OverlayField::placeValue, this, [this](const OverlayField&) {
        // isVisibleTo() asks whether the field would show if this view did, so the answer holds
        // even before the view is on screen. It is false while a linked thread hides the value
        // box, and the keyboard then stays where it is.
        if (m_value->isVisibleTo(this)) {
            takeKeyboard(m_value);
        }
    });
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { noteFocus(now); });
    refresh();
    // The focus may have come to a field before this view was made to show it.
    if (const std::optional<OverlayField> field = focus.field()) {
        focus.setField(field);
    }
}

// Releases the two bindings, whose callbacks capture this view, while the focus object still
// exists.
PlaceEditorView::~PlaceEditorView() {
    // The overlay's focus may go before its views do.
    if (m_focusAlive) {
        m_focus.release(OverlayField::placeLabel, this);
        m_focus.release(OverlayField::placeValue, this);
    }
    // QObject would drop this connection by itself, but only in its own destructor. By then the
    // QWidget part may have given up the focus and made the application emit focusChanged, and
    // noteFocus() would run on members already destroyed.
    disconnect(qApp, nullptr, this, nullptr);
}

// Focuses the field now and, if the view is hidden, also remembers it for showEvent(). Each call
// replaces the remembered field: of two requests before the view shows the last one wins, and a
// request on a visible view clears it.
void PlaceEditorView::takeKeyboard(QLineEdit* field) {
    m_focusOnShow = isVisible() ? nullptr : field;
    field->setFocus(Qt::OtherFocusReason);
}

void PlaceEditorView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Emptied as it is read, so a later hide and show does not pull the keyboard back to a field
    // chosen long before.
    if (QLineEdit* field = std::exchange(m_focusOnShow, nullptr)) {
        field->setFocus(Qt::OtherFocusReason);
    }
}

QWidget* PlaceEditorView::makeIconRow() {
    auto* row = new QWidget(this);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins({});
    layout->setSpacing(spacing::points(Spacing::xSmall));
    layout->addWidget(secondaryLabel(QStringLiteral("Icon"), VorlaFont::system(12), row));
    layout->addSpacing(spacing::points(Spacing::xSmall));
    // The empty option comes first and makes the "Auto" swatch; choosing it passes an empty icon
    // to the command.
    QList<std::optional<PlaceIcon>> options{std::nullopt};
    for (const PlaceIcon icon : allPlaceIcons) {
        options.append(icon);
    }
    for (const std::optional<PlaceIcon>& option : options) {
        auto* swatch = new PlaceIconSwatch(option, row);
        // The option is captured by value because the list it comes from ends with this method,
        // while the swatch can be clicked for as long as it lives. The click only asks for the
        // icon; the selection mark follows in refresh().
        connect(swatch, &QAbstractButton::clicked, this,
                [this, option] { m_commands.places().chooseIcon(option); });
        m_swatches.append(swatch);
        layout->addWidget(swatch);
    }
    layout->addStretch();
    auto* cycle = new KeycapButton(QStringLiteral("⇧⌘I"), row);
    cycle->setAccessibleName(QStringLiteral("Cycle icon"));
    cycle->setToolTip(keyGlyphs::linuxText(u"Cycle icon (⇧⌘I)"));
    connect(cycle, &QAbstractButton::clicked, this, [this] { m_commands.places().cycleIcon(); });
    layout->addWidget(cycle);
    return row;
}

// Also sets m_threadTitle and m_threadUnavailable, which refresh() fills and shows once a thread
// is linked.
QWidget* PlaceEditorView::makeThreadBox() {
    auto* box = new QWidget(this);
    auto* layout = new QHBoxLayout(box);
    layout->setContentsMargins({});
    layout->setSpacing(spacing::points(Spacing::small));
    layout->addWidget(new ImageView(ImageResource::vorlaThread(), threadImageSide, {}, box), 0,
                      Qt::AlignVCenter);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(spacing::points(Spacing::xxxSmall));
    m_threadTitle = textLabel(QString(), VorlaFont::system(13), box);
    m_threadTitle->setWordWrap(true);
    // Caps the wrapped title at two lines: with a line spacing of 16 the label grows to 32 at
    // most, and the rest of a longer title is cut off.
    m_threadTitle->setMaximumHeight(m_threadTitle->fontMetrics().lineSpacing() * titleLines);
    texts->addWidget(m_threadTitle);
    m_threadUnavailable = secondaryLabel(QStringLiteral("Thread unavailable"), VorlaFont::system(13), box);
    texts->addWidget(m_threadUnavailable);
    layout->addLayout(texts, 1);
    return box;
}

// Writes the whole state anew from the draft, the status line, the thread store and the focus,
// whichever of them changed, so it can run at any time and any number of times.
void PlaceEditorView::refresh() {
    if (!m_draft) {
        return;
    }
    const PlaceEditorDraft& draft = *m_draft;
    const QString heading = draft.placeID() ? QStringLiteral("Edit place") : QStringLiteral("Add place");
    m_heading->setText(heading);
    setAccessibleName(heading);
    // Written only when it differs: setText() moves the cursor to the end and clears the undo
    // history, which would disturb typing in the middle of the text each time the draft echoes an
    // edit.
    if (m_label->text() != draft.label()) {
        m_label->setText(draft.label());
    }
    if (m_value->text() != draft.value()) {
        m_value->setText(draft.value());
    }
    // A linked thread swaps the icon row and the value box for the thread box, so one of the two
    // boxes shows at a time.
    const bool linksThread = draft.targetThreadID().has_value();
    m_iconRow->setVisible(!linksThread);
    m_valueBox->setVisible(!linksThread);
    m_threadBox->setVisible(linksThread);
    for (PlaceIconSwatch* swatch : m_swatches) {
        // Two empty optionals compare equal, so the "Auto" swatch is marked when the draft has no
        // icon of its own.
        swatch->setSelected(swatch->icon() == draft.icon());
    }
    if (linksThread) {
        const std::optional<WorkThread> thread = m_scene.store().thread(*draft.targetThreadID());
        // When the store has no such thread, the draft's value stands in for the title and the
        // "Thread unavailable" line appears below it.
        m_threadTitle->setText(thread ? thread->displayTitle() : draft.value());
        m_threadUnavailable->setVisible(!thread);
    }
    m_caption->setText(linksThread
                           ? QStringLiteral("Leave the title empty to use the thread’s current title.")
                           : QStringLiteral("Add one reference value. Title and value are optional; "
                                            "enter at least one."));
    const std::optional<QString>& error = m_scene.status().error();
    m_error->setText(error.value_or(QString()));
    m_error->setVisible(error.has_value());
    // The rings follow the overlay's own field, not the Qt focus, so they can show before the
    // widget really holds the keyboard.
    const std::optional<OverlayField>& focused = m_focus.field();
    m_labelBox->setFocused(focused == OverlayField(OverlayField::placeLabel));
    m_valueBox->setFocused(focused == OverlayField(OverlayField::placeValue));
    m_apply->setContent({.title = QStringLiteral("Apply to draft"),
                         .key = QStringLiteral("↩"),
                         .icon = std::nullopt,
                         .enabled = draft.canApply(),
                         .action = [this] { m_commands.places().applyEditor(); }});
}

// Runs on each change of the draft's value. The command comes first in the condition because it
// does the recognizing; only then is the draft asked for a thread. With one linked, refresh()
// hides the value box, so the focus moves to the title, the text field that stays.
void PlaceEditorView::checkThreadLink() {
    if (m_commands.places().recognizeThreadInEditor() && m_draft && m_draft->targetThreadID()) {
        m_focus.setField(OverlayField::placeLabel);
    }
}

// Any other widget, or null when the application loses the focus, is ignored, so the overlay keeps
// its last field.
void PlaceEditorView::noteFocus(QWidget* now) {
    if (now == m_label) {
        m_focus.noteFocused(OverlayField::placeLabel);
    } else if (now == m_value) {
        m_focus.noteFocused(OverlayField::placeValue);
    }
}

} // namespace vorla
