/*
 * Builds the whole panel once, with both modes in it, and from then on only brings it up to date.
 * What the user does goes out through m_commands, never straight into the editor, which is held
 * const; the editor's changed signal and those of the status line, store and preferences lead back
 * to refresh. That shows one mode, fills it through refreshRows or refreshCalendar, and schedules
 * moveFocus when the mode is a new one. The build functions set the member pointers that refresh
 * uses, so they must run before it.
 */
#include "Features/Overlay/Views/DateEditor/ThreadDateEditorView.h"

#include "DesignSystem/CommandHint.h"
#include "DesignSystem/RoundedShape.h"
#include "DesignSystem/SettingsSwitch.h"
#include "DesignSystem/ShortcutKeycap.h"
#include "DesignSystem/Spacing.h"
#include "DesignSystem/VorlaColor.h"
#include "DesignSystem/VorlaFont.h"
#include "Features/Overlay/Session/DateEditor/ThreadDateEditor.h"
#include "Features/Overlay/Session/OverlayScene.h"
#include "Features/Overlay/Views/Common/CoalescedRefresh.h"
#include "Features/Overlay/Views/Common/ListGlyph.h"
#include "Features/Overlay/Views/Common/OverlayAccessibility.h"
#include "Features/Overlay/Views/Common/OverlayKeyboard.h"
#include "Features/Overlay/Views/Common/OverlayTextField.h"
#include "Features/Overlay/Views/DateEditor/DateEditorChoiceRow.h"
#include "Features/Overlay/Views/DateEditor/ReminderCalendarPicker.h"
#include "Features/Overlay/Views/DateEditor/TimeOfDayField.h"
#include "Features/Settings/AppPreferences.h"
#include "Features/Threads/ThreadStore.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>

namespace vorla {

namespace {

constexpr int glyphSide = 16;

// The symbol in front of the editor's title.
class CalendarGlyph final : public QWidget {
public:
    explicit CalendarGlyph(QWidget* parent)
        : QWidget(parent) {
        setFixedSize(glyphSide, glyphSide);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        ListGlyph::paint(painter, rect(), ListGlyph::Symbol::calendar, VorlaColor::label(palette()));
    }
};

// The rounded well the text field sits in.
class FieldWell final : public QWidget {
public:
    explicit FieldWell(QWidget* parent)
        : QWidget(parent) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The fill goes first because it covers the same rectangle and would otherwise paint over
        // the border.
        RoundedShape::fill(painter, rect(), CornerRadius::control, VorlaColor::subtleFill(palette()));
        RoundedShape::strokeInside(painter, rect(), CornerRadius::control, VorlaColor::border(palette()));
    }
};

// Installs the layout on the widget, so it may run only once for each. Spacing is zero because the
// gaps come from each part's own margins, which vanish together with a hidden part.
QVBoxLayout* column(QWidget* widget, const QMargins& margins) {
    auto* layout = new QVBoxLayout(widget);
    layout->setContentsMargins(margins);
    layout->setSpacing(0);
    return layout;
}

} // namespace

ThreadDateEditorView::ThreadDateEditorView(const OverlayScene& scene,
                                           std::shared_ptr<const ThreadDateEditor> editor,
                                           const DateEditorCommands& commands, ShowActions showActions,
                                           QWidget* parent)
    : QWidget(parent)
    , m_scene(scene)
    , m_editor(std::move(editor))
    , m_commands(commands)
    , m_showActions(std::move(showActions)) {
    // The purpose is read while building, here and in the build functions, so the names and the
    // title stay fixed for the life of the view.
    const bool snooze = m_editor->purpose() == ThreadDateEditor::Purpose::snooze;
    setObjectName(QStringLiteral("dateEditor"));
    setAccessibleName(snooze ? QStringLiteral("Snooze editor") : QStringLiteral("Reminder editor"));
    overlayAccessibility::setRole(*this, QAccessible::Grouping);
    auto* layout = column(this, {});
    layout->addWidget(buildHeader());
    layout->addWidget(buildTextMode());
    layout->addWidget(buildCalendarMode());
    m_error = new QLabel(this);
    m_error->setObjectName(QStringLiteral("dateEditorError"));
    // Plain text shows characters such as < in a message as they are, instead of letting the label
    // detect rich text.
    m_error->setTextFormat(Qt::PlainText);
    m_error->setWordWrap(true);
    m_error->setFont(VorlaFont::system(11));
    m_error->setContentsMargins(spacing::margins(spacing::horizontal, Spacing::large) +
                                spacing::margins(Qt::BottomEdge, Spacing::medium));
    layout->addWidget(m_error);
    layout->addWidget(buildFooter());

    // All sources share one full refresh that reads the current state and takes nothing from the
    // signals, so it doesn't matter which of them fired or how many did. The local name hides the
    // method, hence the explicit this->refresh().
    auto* refresh = new CoalescedRefresh([this] { this->refresh(); }, this);
    refresh->follow(m_editor.get(), &ThreadDateEditor::changed);
    refresh->follow(&scene.status(), &OverlayStatusLine::errorChanged);
    refresh->follow(&scene.store(), &ThreadStore::threadsChanged);
    refresh->follow(&scene.preferences(), &AppPreferences::defaultReminderTimeChanged);
    refresh->follow(&scene.preferences(), &AppPreferences::defaultSnoozeTimeChanged);
    // Shown as the editor stands now, which the session set up when the tool opened.
    this->refresh();
}

ThreadDateEditorView::~ThreadDateEditorView() = default;

QWidget* ThreadDateEditorView::buildHeader() {
    auto* header = new QWidget(this);
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(spacing::margins(spacing::horizontal | Qt::TopEdge, Spacing::large) +
                            spacing::margins(Qt::BottomEdge, Spacing::medium));
    row->setSpacing(spacing::points(Spacing::xSmall));
    row->addWidget(new CalendarGlyph(header));
    const bool snooze = m_editor->purpose() == ThreadDateEditor::Purpose::snooze;
    auto* title = new QLabel(snooze ? QStringLiteral("Snooze") : QStringLiteral("Reminder"), header);
    title->setFont(VorlaFont::system(16, QFont::Medium));
    row->addWidget(title);
    row->addStretch();
    // Created with its action at once, unlike the apply hint; refresh only shows it in calendar
    // mode and hides it in text mode.
    m_back = new CommandHint({.title = QStringLiteral("Back"),
                              .key = QStringLiteral("esc"),
                              .icon = std::nullopt,
                              .enabled = true,
                              .action = [this] { m_commands.returnToInput(); }},
                             header);
    row->addWidget(m_back);
    return header;
}

QWidget* ThreadDateEditorView::buildTextMode() {
    m_textMode = new QWidget(this);
    auto* layout = column(m_textMode, {});
    const bool snooze = m_editor->purpose() == ThreadDateEditor::Purpose::snooze;

    auto* wellRoom = new QWidget(m_textMode);
    column(wellRoom, spacing::margins(spacing::horizontal, Spacing::large) +
                         spacing::margins(Qt::BottomEdge, Spacing::medium))
        ->addWidget([&] {
            // This lambda runs on the spot, so capturing locals by reference is fine. The editing
            // callback inside it outlives the function and therefore captures only this.
            auto* well = new FieldWell(wellRoom);
            // The editor's input is the source of the text and changed announces a new one; edits
            // go out as commands.
            m_field = new OverlayTextField(
                TextInputBinding::of(
                    *m_editor, &ThreadDateEditor::input,
                    [this](const OverlayTextInput& input) { m_commands.editInput(input); },
                    &ThreadDateEditor::changed),
                {.placeholder = QStringLiteral("Tomorrow 2pm, in 2 days…"),
                 .accessibilityLabel =
                     snooze ? QStringLiteral("Snooze expression") : QStringLiteral("Reminder expression"),
                 .font = VorlaFont::system(15),
                 .isSearch = false,
                 .highlightsTags = false,
                 .startsEditingAtEnd = false},
                well);
            column(well, spacing::margins(Spacing::medium))->addWidget(m_field);
            return well;
        }());
    layout->addWidget(wellRoom);

    m_hint = new QLabel(QStringLiteral("Try “tomorrow at 12pm” or “14 Sep”."), m_textMode);
    m_hint->setFont(VorlaFont::system(11));
    // The large and medium margins add up to the well's outer inset plus its inner padding, so the
    // hint starts at the same inset as the field above it.
    m_hint->setContentsMargins(spacing::margins(spacing::horizontal, Spacing::large) +
                               spacing::margins(spacing::horizontal, Spacing::medium) +
                               spacing::margins(Qt::BottomEdge, Spacing::small));
    layout->addWidget(m_hint);

    // Starts empty. refreshRows adds the buttons later through m_rows->layout(), so the layout
    // must be installed here.
    m_rows = new QWidget(m_textMode);
    column(m_rows, spacing::margins(spacing::horizontal, Spacing::large) +
                       spacing::margins(Qt::BottomEdge, Spacing::xSmall));
    layout->addWidget(m_rows);
    return m_textMode;
}

QWidget* ThreadDateEditorView::buildCalendarMode() {
    m_calendarMode = new QWidget(this);
    auto* layout =
        column(m_calendarMode, spacing::margins(spacing::horizontal | Qt::BottomEdge, Spacing::large));
    layout->setSpacing(spacing::points(Spacing::medium));
    // The picker keeps its own copy of this calendar, while the time conversions in this class ask
    // the clock again on each use.
    m_calendar = new ReminderCalendarPicker(m_scene.clock().calendar(), m_calendarMode);
    layout->addWidget(m_calendar, 0, Qt::AlignHCenter);
    // The picker emits this only for a day chosen in it, not from setDate, so refreshCalendar
    // can't set off another command.
    connect(m_calendar, &ReminderCalendarPicker::dateChanged, this,
            [this](Date date) { m_commands.chooseDate(date); });

    auto* timeRow = new QHBoxLayout;
    timeRow->setSpacing(spacing::points(Spacing::small));
    m_includesTime = new SettingsSwitch(QStringLiteral("Include time"), m_calendarMode);
    // Uses clicked rather than toggled because setChecked in refreshCalendar emits only the
    // latter; toggled would send the editor's own state back as a command.
    connect(m_includesTime, &QAbstractButton::clicked, this,
            [this](bool includesTime) { m_commands.includeTime(includesTime); });
    timeRow->addWidget(m_includesTime);
    auto* label = new QLabel(QStringLiteral("Include time"), m_calendarMode);
    label->setFont(VorlaFont::body());
    timeRow->addWidget(label);
    timeRow->addWidget(new ShortcutKeycap(QStringLiteral("⌘T"), m_calendarMode));
    timeRow->addStretch();
    // In the locale's own form, as every other time the app shows.
    m_time = new TimeOfDayField(QLocale(m_scene.clock().calendar().localeName()), m_calendarMode);
    m_time->setAccessibleName(m_editor->purpose() == ThreadDateEditor::Purpose::snooze
                                  ? QStringLiteral("Snooze time")
                                  : QStringLiteral("Reminder time"));
    // Joins the typed time to the editor's current day: with the editor at 14 Sep 09:00, typing
    // 14:30 sends 14 Sep 14:30. The day is looked up when the signal arrives, since it may have
    // changed after building. If the calendar yields no moment for these fields, no command is
    // sent and the editor keeps its date.
    connect(m_time, &TimeOfDayField::timeChanged, this, [this](QTime time) {
        const Calendar calendar = m_scene.clock().calendar();
        const CalendarFields day = calendar.fields(m_editor->date());
        if (const std::optional<Date> moment =
                calendar.date(day.year, day.month, day.day, time.hour(), time.minute())) {
            m_commands.chooseDate(*moment);
        }
    });
    timeRow->addWidget(m_time);
    layout->addLayout(timeRow);
    return m_calendarMode;
}

QWidget* ThreadDateEditorView::buildFooter() {
    auto* footer = new QWidget(this);
    auto* row = new QHBoxLayout(footer);
    row->setContentsMargins(spacing::margins(spacing::horizontal, Spacing::large) +
                            spacing::margins(spacing::vertical, Spacing::medium));
    row->setSpacing(spacing::points(Spacing::small));
    row->addStretch();
    // Has no action yet; the first refresh, at the end of the constructor, supplies it.
    m_apply = new CommandHint({.title = m_editor->applyTitle(),
                               .key = QStringLiteral("↩"),
                               .icon = std::nullopt,
                               .enabled = true,
                               .action = {}},
                              footer);
    row->addWidget(m_apply);
    if (m_showActions) {
        row->addWidget(new CommandHint({.title = QStringLiteral("Actions"),
                                        .key = QStringLiteral("⌘K"),
                                        .icon = std::nullopt,
                                        .enabled = true,
                                        .action = [this] { showActions(); }},
                                       footer));
    }
    return footer;
}

// Safe to repeat: it derives everything shown from the editor and the scene, and moves the
// keyboard only on a change of mode.
void ThreadDateEditorView::refresh() {
    const bool calendarMode = m_editor->choosingDate();
    m_back->setVisible(calendarMode);
    m_textMode->setVisible(!calendarMode);
    m_calendarMode->setVisible(calendarMode);
    // Where the overlay puts the keyboard back when it has taken it (a tool opening): the mode's control.
    setFocusProxy(calendarMode ? static_cast<QWidget*>(m_calendar) : m_field);
    if (calendarMode) {
        refreshCalendar();
    } else {
        // Shown only for text that has no reading. An empty field hides the hint, and so does text
        // the editor has parsed.
        m_hint->setVisible(!m_editor->inputIsEmpty() && !m_editor->parsed());
        refreshRows();
    }

    const std::optional<QString>& error = m_scene.status().error();
    m_error->setVisible(error.has_value());
    // Without an error the text is cleared as well, so the hidden label keeps no old message.
    m_error->setText(error.value_or(QString()));
    // Starts from the label's own palette and replaces only the text role. The colours are taken
    // from this view's palette again on each refresh.
    QPalette errorColors = m_error->palette();
    errorColors.setColor(QPalette::WindowText, VorlaColor::red(palette()));
    m_error->setPalette(errorColors);
    QPalette hintColors = m_hint->palette();
    hintColors.setColor(QPalette::WindowText, VorlaColor::secondaryLabel(palette()));
    m_hint->setPalette(hintColors);

    // Replaces the hint's whole content, so the action has to be passed along every time, not just
    // the parts that changed.
    m_apply->setContent({.title = m_editor->applyTitle(),
                         .key = calendarMode ? QStringLiteral("⌘↩") : QStringLiteral("↩"),
                         .icon = std::nullopt,
                         .enabled = m_editor->canApply(),
                         .action = [this] { m_commands.applySelection(); }});
    // m_focusedMode starts empty and an empty optional differs from both values, so the first
    // refresh always schedules a focus move. Later refreshes in the same mode leave the keyboard
    // where it is. The mode is recorded before the timer fires, so another refresh in between
    // doesn't queue a second move.
    if (m_focusedMode != calendarMode) {
        m_focusedMode = calendarMode;
        // After the first layout of the mode's controls, as the focus of a control just shown needs.
        QTimer::singleShot(0, this, &ThreadDateEditorView::moveFocus);
    }
}

// Recreates the buttons only when the list of ids changes, and otherwise updates them in place.
void ThreadDateEditorView::refreshRows() {
    const QList<ThreadDateEditor::Choice> choices = m_editor->choices();
    QStringList ids;
    for (const ThreadDateEditor::Choice& choice : choices) {
        ids.append(choice.id);
    }
    // Order counts in this comparison: going from a, b, c to a, c, b rebuilds the rows, while new
    // titles or details under the same ids reuse them.
    if (ids != m_rowIDs) {
        // Deleting a row also takes it out of the layout. The list must be emptied right after, as
        // it then holds dangling pointers.
        qDeleteAll(m_rowViews);
        m_rowViews.clear();
        for (const QString& id : ids) {
            auto* row = new DateEditorChoiceRow(m_rows);
            // The id is captured by value because ids ends with this call, while the button may be
            // clicked much later.
            connect(row, &QAbstractButton::clicked, this, [this, id] { m_commands.choose(id); });
            m_rows->layout()->addWidget(row);
            m_rowViews.append(row);
        }
        m_rowIDs = ids;
    }
    // By now m_rowViews has the length and order of choices, whether rebuilt or kept, so one index
    // serves both. With no choices there are no rows and the loop does nothing.
    for (qsizetype index = 0; index < choices.size(); ++index) {
        const ThreadDateEditor::Choice& choice = choices.at(index);
        // The flags are worked out anew each time, so moving the highlight needs no rebuild; the
        // row itself ignores equal content.
        m_rowViews.at(index)->setContent({.title = choice.title,
                                          .detail = choice.detail,
                                          .emphasized = choice.id == ThreadDateEditor::inputID(),
                                          .selected = m_editor->selectedID() == choice.id});
    }
}

void ThreadDateEditorView::refreshCalendar() {
    // Compares whole moments, not days. When the time field moves 14 Sep 09:00 to 14:30 the day is
    // the same, but the picker must still learn of it: it carries its own time over to the next
    // chosen day and would bring 09:00 back.
    if (m_calendar->date() != m_editor->date()) {
        m_calendar->setDate(m_editor->date());
    }
    m_includesTime->setChecked(m_editor->includesTime());
    m_time->setVisible(m_editor->includesTime());
    const CalendarFields fields = m_scene.clock().calendar().fields(m_editor->date());
    // Set even while the field is hidden, so it is right once time is included. The field leaves
    // its text alone if it has the keyboard and already reads as this time, so a typed "2 PM"
    // isn't rewritten as the user types.
    m_time->setTime(QTime(fields.hour, fields.minute));
}

// Asks for the mode when it runs, not when it was scheduled, so a switch made in between still
// leads to the visible control.
void ThreadDateEditorView::moveFocus() {
    if (m_editor->choosingDate()) {
        // The picker passes the focus on to the calendar control inside it through its focus
        // proxy.
        m_calendar->setFocus(Qt::OtherFocusReason);
    } else {
        m_field->takeFocus();
    }
}

void ThreadDateEditorView::showActions() {
    if (m_showActions) {
        // The actions are requested at the moment of use, so they aren't a list kept from when the
        // panel was built.
        m_showActions(m_commands.actions());
    }
}

// refresh moves the keyboard only when the mode changes, so a view hidden and shown again in the
// same mode depends on this call.
void ThreadDateEditorView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // What is typed straight after the editor's key belongs in its field, not in the card it covers.
    moveFocus();
}

} // namespace vorla
