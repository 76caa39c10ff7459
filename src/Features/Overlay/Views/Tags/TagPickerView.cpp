/*
 * Presents a TagPicker held as const and sends edits, toggles and actions back through
 * TagCommands. A change in the picker leads to refresh(), which derives the rows, the empty
 * message, the error and the Toggle hint anew from its state. The height granted from outside
 * arrives through setMaximumPickerHeight() and, with the row count, fixes the list area's height
 * in listHeight(). Label colours are set apart from this, in applyColors(), at construction and on
 * a palette change.
 */
#include "Features/Overlay/Views/Tags/TagPickerView.h"

#include "DesignSystem/CommandHint.h"
#include "DesignSystem/Divider.h"
#include "DesignSystem/RoundedShape.h"
#include "DesignSystem/Spacing.h"
#include "DesignSystem/VorlaColor.h"
#include "DesignSystem/VorlaFont.h"
#include "Features/Overlay/Session/Tags/TagPicker.h"
#include "Features/Overlay/Views/Common/CoalescedRefresh.h"
#include "Features/Overlay/Views/Common/OverlayAccessibility.h"
#include "Features/Overlay/Views/Common/OverlayKeyboard.h"
#include "Features/Overlay/Views/Common/OverlayTextField.h"
#include "Features/Overlay/Views/Tags/TagRowList.h"

#include <QEvent>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

namespace vorla {

namespace {

constexpr int listRoomReserve = 95;
constexpr int minimumListHeight = 44;
constexpr int maximumVisibleRows = 5;
// A row's padding above and below plus the gap to the next.
constexpr int rowAllowance = 18;
// The list's inset above and below.
constexpr int listInsets = 12;

// Has to stay the font TagRowDelegate draws with: refresh() measures it to size the list area.
QFont rowFont() {
    return VorlaFont::system(13);
}

// The footer's subtle fill with a hairline along its top; the picker's rounded corners clip its bottom.
class PickerFooter final : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QWidget* card = parentWidget();
        // Moves the card's rectangle into the footer's own coordinates: for a footer at (0, 200)
        // in a card 240 high, the path runs from y -200 to 40, so only the card's bottom corners
        // cut into the footer.
        painter.setClipPath(RoundedShape::path(QRectF(card->rect()).translated(-pos()), CornerRadius::row));
        painter.fillRect(rect(), VorlaColor::subtleFill(palette()));
        painter.fillRect(QRect(0, 0, width(), 1), VorlaColor::divider(palette()));
    }
};

QLabel* label(const QFont& font, QWidget* parent) {
    auto* text = new QLabel(parent);
    text->setFont(font);
    // Tag names and error messages may hold markup characters; they are shown as typed.
    text->setTextFormat(Qt::PlainText);
    return text;
}

// Gives the label a palette of its own, so its text colour no longer follows the parent's and must
// be set again when that changes.
void tint(QLabel& label, const QColor& color) {
    QPalette colors = label.palette();
    colors.setColor(QPalette::WindowText, color);
    label.setPalette(colors);
}

} // namespace

// The picker must not be null, as the field's binding dereferences it. That binding reads m_picker
// because the parameter has already been moved from, and so relies on m_picker being declared
// before m_field.
TagPickerView::TagPickerView(std::shared_ptr<const TagPicker> picker, const TagCommands& commands,
                             ShowActions showActions, QWidget* parent)
    : QWidget(parent)
    , m_picker(std::move(picker))
    , m_commands(commands)
    , m_showActions(std::move(showActions))
    , m_field(new OverlayTextField(
          TextInputBinding::of(
              *m_picker, &TagPicker::input,
              [this](const OverlayTextInput& input) { m_commands.editPickerInput(input); },
              &TagPicker::changed),
          {.placeholder = tr("Find or name a tag"),
           .accessibilityLabel = tr("Find or name a tag"),
           .font = VorlaFont::system(15),
           .isSearch = false,
           .highlightsTags = true,
           .startsEditingAtEnd = false},
          this))
    , m_list(new TagRowList(
          spacing::points(Spacing::small), 0,
          [this](const QString& name) { m_commands.togglePickerTag(name); }, this))
    , m_empty(label(rowFont(), this))
    , m_listArea(new QWidget(this))
    , m_error(label(VorlaFont::system(12), this))
    , m_toggle(new CommandHint({}, this)) {
    // A named group, as every tool's panel is, so that a screen reader meets no unnamed container.
    setAccessibleName(tr("Tags"));
    overlayAccessibility::setRole(*this, QAccessible::Grouping);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins({});
    layout->setSpacing(0);

    auto* fieldRow = new QVBoxLayout;
    fieldRow->setContentsMargins(spacing::margins(Spacing::large));
    fieldRow->addWidget(m_field);
    layout->addLayout(fieldRow);
    layout->addWidget(new Divider(this));

    auto* listLayout = new QVBoxLayout(m_listArea);
    listLayout->setContentsMargins(spacing::margins(Spacing::xSmall));
    listLayout->setSpacing(0);
    listLayout->addWidget(m_empty, 0, Qt::AlignTop);
    listLayout->addWidget(m_list);
    m_empty->setContentsMargins(spacing::margins(Spacing::small));
    m_list->setAccessibleName(tr("Tags"));
    layout->addWidget(m_listArea);

    auto* errorRow = new QHBoxLayout;
    errorRow->setContentsMargins(spacing::margins(spacing::horizontal, Spacing::large));
    errorRow->addWidget(m_error);
    // Lets a long message grow downwards instead of demanding its full width on one line.
    m_error->setWordWrap(true);
    layout->addLayout(errorRow);

    auto* footer = new PickerFooter(this);
    auto* hints = new QHBoxLayout(footer);
    hints->setContentsMargins(spacing::margins(spacing::horizontal, Spacing::large) +
                              spacing::margins(spacing::vertical, Spacing::medium));
    hints->setSpacing(spacing::points(Spacing::medium));
    hints->addStretch(1);
    hints->addWidget(m_toggle);
    hints->addWidget(new CommandHint({.title = tr("Actions"),
                                      .key = QStringLiteral("⌘K"),
                                      .icon = std::nullopt,
                                      .enabled = true,
                                      .action = [this] { openActions(); }},
                                     footer));
    layout->addWidget(footer);

    auto* refresher = new CoalescedRefresh([this] { refresh(); }, this);
    refresher->follow(m_picker.get(), &TagPicker::changed);
    applyColors();
    // Fills the view at once rather than on the first change. No height has been granted yet, so
    // the list area starts at 44 at most.
    refresh();
}

TagPickerView::~TagPickerView() = default;

// Takes the smaller of the room and what the rows need. With a font height of 16, eight rows count
// as five and need (16 + 18) * 5 + 12 = 182: a maximum of 300 leaves 205, giving 182, while 200
// leaves 105, giving 105. No rows count as one, which keeps room for the empty message. Clamping
// comes before the cast, so a huge count cannot overflow the int.
int TagPickerView::listHeight(int maximumHeight, qsizetype rowCount, int fontHeight) {
    const int rows = static_cast<int>(std::clamp<qsizetype>(rowCount, 1, maximumVisibleRows));
    return std::min(std::max(maximumHeight - listRoomReserve, minimumListHeight),
                    (fontHeight + rowAllowance) * rows + listInsets);
}

void TagPickerView::setMaximumPickerHeight(int maximumHeight) {
    // TagSuggestionLayer calls this on each placement and reads the size hint right after, so a
    // new height is applied at once. An equal one is ignored; otherwise each placement would cause
    // another layout and, through it, another placement.
    if (maximumHeight != m_maximumHeight) {
        m_maximumHeight = maximumHeight;
        refresh();
    }
}

void TagPickerView::openActions() {
    if (m_showActions) {
        m_showActions(m_commands.pickerActions());
    }
}

// With the field as the timer's context, the call is dropped if the field is destroyed first.
void TagPickerView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The overlay hands the keyboard over once the picker is on screen.
    QTimer::singleShot(0, m_field, [field = m_field] { field->takeFocus(); });
}

void TagPickerView::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // Tinting the labels sends this event to them, not to the picker, so it does not recur.
    if (event->type() == QEvent::PaletteChange) {
        applyColors();
    }
}

void TagPickerView::applyColors() {
    tint(*m_empty, VorlaColor::secondaryLabel(palette()));
    tint(*m_error, VorlaColor::red(palette()));
}

void TagPickerView::refresh() {
    const TagPicker& picker = *m_picker;
    const QList<TagPicker::Row> listed = picker.rows();
    QList<TagRow> rows;
    rows.reserve(listed.size());
    for (const TagPicker::Row& row : listed) {
        // The name stays bare while the text may carry a prefix: a new "work" reads "Create
        // #work", yet a click toggles "work".
        rows.append({.name = row.name,
                     .text = row.exists ? row.name : tr("Create #") + row.name,
                     .symbol = row.exists ? ListGlyph::Symbol::number : ListGlyph::Symbol::plus,
                     .checked = row.isAssigned,
                     .accessibleName = (row.exists ? tr("Tag ") : tr("Create tag ")) + row.name,
                     .accessibleValue = row.isAssigned ? tr("On this thread") : tr("Not on this thread")});
    }
    // Rows are appended one for one in the picker's order, so its selected index fits here
    // unchanged.
    m_list->setRows(rows, picker.selectedIndex());
    m_list->setVisible(!listed.isEmpty());
    m_empty->setVisible(listed.isEmpty());
    m_empty->setText(picker.input().text.isEmpty() ? tr("Type a name to add a tag.")
                                                   : tr("No matching tags."));
    // The height is fixed on the area, not the list, since the area holds either the list or the
    // empty message.
    m_listArea->setFixedHeight(listHeight(m_maximumHeight, listed.size(), QFontMetrics(rowFont()).height()));
    m_error->setVisible(picker.error().has_value());
    m_error->setText(picker.error().value_or(QString()));
    m_toggle->setContent({.title = tr("Toggle"),
                          .key = QStringLiteral("↩"),
                          .icon = std::nullopt,
                          .enabled = !listed.isEmpty(),
                          .action = [this] { m_commands.toggleSelectedPickerTag(); }});
}

} // namespace vorla
