#include "ActiveOverlayFixture.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QWindow>

namespace vorla::testing {
namespace {

using namespace Qt::StringLiterals;

// A key and the text it types; ASCII letters, digits and punctuation are their own key codes.
Keystroke keyOf(QChar character) {
    return {Qt::Key(character.isLetter() ? character.toUpper().unicode() : character.unicode()),
            character.isUpper() ? Qt::ShiftModifier : Qt::NoModifier};
}

QString textOf(const Keystroke& stroke) {
    if (stroke.modifiers & ~Qt::ShiftModifier || stroke.key > 0x7e) {
        return {};
    }
    const QChar character(char16_t(stroke.key));
    return QString(stroke.modifiers & Qt::ShiftModifier ? character : character.toLower());
}

// Keys as a busy machine hands them to the app: all of them have arrived before its event loop takes a
// turn, and Qt delivers each to the control that has the keyboard at that moment.
void burst(QWindow& window, const QList<Keystroke>& strokes, const QString& typed) {
    QList<Keystroke> all = strokes;
    for (const QChar character : typed) {
        all.append(keyOf(character));
    }
    for (const Keystroke& stroke : all) {
        for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
            qt_handleKeyEvent(&window, type, stroke.key, stroke.modifiers, textOf(stroke));
        }
    }
}

// What the control that has the keyboard holds, with the name a screen reader gives it.
struct KeyboardHolder {
    QString name;
    QString text;
    friend bool operator==(const KeyboardHolder&, const KeyboardHolder&) = default;
    friend void PrintTo(const KeyboardHolder& holder, std::ostream* out) {
        *out << '"' << holder.name.toStdString() << "\" holding \"" << holder.text.toStdString() << '"';
    }
};

KeyboardHolder keyboardHolderNow() {
    QWidget* focused = QApplication::focusWidget();
    if (focused == nullptr) {
        return {u"(nothing)"_s, {}};
    }
    if (const auto* line = qobject_cast<QLineEdit*>(focused)) {
        return {line->accessibleName(), line->text()};
    }
    if (const auto* editor = qobject_cast<QPlainTextEdit*>(focused)) {
        return {editor->accessibleName(), editor->toPlainText()};
    }
    return {focused->accessibleName(), {}};
}

using OverlayKeyBurstTest = ActiveOverlayTest;

const Keystroke ctrlN{Qt::Key_N, Qt::ControlModifier};

// Text typed right behind the shortcut that opens its field lands whole in that field, however late the
// app gets to the keys: the field is the one the shortcut gave the keyboard to, not the one before it.
TEST_F(OverlayKeyBurstTest, TextTypedRightBehindAShortcutLandsInTheFieldItOpens) {
    const struct {
        const char* name;
        bool onThread;
        QList<Keystroke> strokes;
        QString typed;
        QString field;
    } cases[] = {
        {"a new thread's title",
         false,
         {ctrlN, {Qt::Key_T, Qt::ControlModifier}},
         u"Offsite"_s,
         u"Thread title"_s},
        {"the status of the thread opened", false, {{Qt::Key_Return}}, u"Sent"_s, u"Status update"_s},
        {"a reminder", true, {{Qt::Key_R, Qt::ControlModifier}}, u"tomorrow 9am"_s, u"Reminder expression"_s},
        {"a snooze", true, {{Qt::Key_S, Qt::ControlModifier}}, u"in an hour"_s, u"Snooze expression"_s},
        {"a new Place",
         true,
         {{Qt::Key_P, Qt::ControlModifier}, ctrlN},
         u"https://example.com/2"_s,
         u"Place value"_s},
        {"a tag",
         true,
         {{Qt::Key_T, Qt::ControlModifier | Qt::ShiftModifier}},
         u"urgent"_s,
         u"Find or name a tag"_s},
        {"an action", true, {{Qt::Key_K, Qt::ControlModifier}}, u"resolve"_s, u"Search actions"_s},
    };
    const WorkThread thread = makeThread(u"Offsite"_s, ThreadTurn::mine, now.addingSeconds(-7200));
    for (const auto& test : cases) {
        build({thread});
        if (test.onThread) {
            press(Keystroke{Qt::Key_Return});
        }
        ASSERT_NE(view->windowHandle(), nullptr);
        burst(*view->windowHandle(), test.strokes, test.typed);
        settle();
        EXPECT_EQ(keyboardHolderNow(), (KeyboardHolder{test.field, test.typed})) << test.name;
    }
}

} // namespace
} // namespace vorla::testing
