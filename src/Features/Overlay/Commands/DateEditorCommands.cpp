/*
 * Decides for each key whether the date editor takes it, and builds the editor's palette rows. A
 * key passes through handleKey(), which leaves unfinished input-method text alone, then sends keys
 * with the command modifier one way and plain keys another; false hands the key back to the
 * focused control. Keys and rows end in the same editor calls, so both routes save, remove and
 * switch modes alike. The editor is held by reference and must outlive this object.
 */
#include "Features/Overlay/Commands/DateEditorCommands.h"

#include "Features/Overlay/Commands/FocusedTextControl.h"
#include "Features/Overlay/Commands/OverlayKeyEvent.h"
#include "Features/Overlay/Session/Reminders/ThreadDateEditor.h"
#include "Foundation/Unicode.h"

namespace vorla {

namespace {

// Editing, quitting, hiding, minimising and the window's own keys keep working with Ctrl held.
bool isPassedCommandLetter(QStringView letter) {
    // An empty or longer key text fails the size test before front() is read, so it counts as not
    // passed.
    return letter.size() == 1 && QStringView(u"acvxzqhmw").contains(letter.front());
}

} // namespace

DateEditorCommands::DateEditorCommands(ThreadDateEditor& editor, ShowActions showActions)
    : m_editor(editor)
    , m_showActions(std::move(showActions)) {}

bool DateEditorCommands::handleKey(const OverlayKeyEvent& key, const FocusedTextControl* textControl) {
    if (textControl != nullptr && textControl->isComposing()) {
        return false;
    }
    if (key.modifiers.testFlag(KeyModifier::command)) {
        return handleCommandKey(key, textControl);
    }
    // Tab is settled here because Shift+Tab carries a modifier and would not get past the last
    // line, which lets only unmodified keys through to handlePlainKey().
    if (!m_editor.choosingDate() && key.keyCode == keyCode::tab &&
        (key.hasNoModifiers() || key.has(KeyModifier::shift))) {
        m_editor.moveSelection(key.has(KeyModifier::shift) ? -1 : 1);
        return true;
    }
    return key.hasNoModifiers() && handlePlainKey(key);
}

bool DateEditorCommands::handleCommandKey(const OverlayKeyEvent& key, const FocusedTextControl* textControl) {
    const bool commandAlone = key.has(KeyModifier::command);
    if (commandAlone && key.keyText == u"k") {
        openActions();
        return true;
    }
    if (commandAlone && key.keyCode == keyCode::backspace) {
        if (m_editor.choosingDate()) {
            return false;
        }
        // The focused control's own text comes first, as that is what the key would delete from;
        // the editor's input stands in when no control is given.
        const QString text = textControl != nullptr ? textControl->text() : m_editor.input().text;
        if (!unicode::isBlank(text)) {
            return false;
        }
        // Repeats are taken without saving. Otherwise holding the key to clear the text would go
        // on to remove the date as soon as the field was empty.
        if (!key.isRepeat) {
            m_editor.save(std::nullopt);
        }
        return true;
    }
    if (commandAlone && key.isReturn()) {
        m_editor.applySelection();
        return true;
    }
    if (commandAlone && key.keyText == u"t" && m_editor.choosingDate()) {
        m_editor.setIncludesTime(!m_editor.includesTime());
        return true;
    }
    // Whatever no shortcut took ends here. Ctrl+C gives false and reaches the control; Ctrl+T
    // outside calendar mode gives true and is swallowed.
    return !isPassedCommandLetter(key.keyText);
}

bool DateEditorCommands::handlePlainKey(const OverlayKeyEvent& key) {
    // Tested before the calendar check below, because Escape works in both modes: from the
    // calendar the first press returns to the field and a second one closes the editor.
    if (key.keyCode == keyCode::escape) {
        if (m_editor.choosingDate()) {
            m_editor.returnToInput();
        } else {
            m_editor.close();
        }
        return true;
    }
    if (m_editor.choosingDate()) {
        return false;
    }
    if (key.isReturn()) {
        m_editor.applySelection();
        return true;
    }
    if (key.keyCode == keyCode::downArrow || key.keyCode == keyCode::upArrow) {
        m_editor.moveSelection(key.keyCode == keyCode::downArrow ? 1 : -1);
        return true;
    }
    return false;
}

QList<OverlayAction> DateEditorCommands::actions() const {
    // The rows capture this plain pointer and not the commands object, so they may outlive the
    // latter but not the editor.
    ThreadDateEditor* editor = &m_editor;
    const bool snooze = editor->purpose() == ThreadDateEditor::Purpose::snooze;
    const bool calendar = editor->choosingDate();
    const auto row = [](const QString& id, const QString& title, const QString& shortcut, bool enabled,
                        std::function<void()> perform) {
        return OverlayAction{id, title, shortcut, QString(), enabled, std::move(perform)};
    };
    QList<OverlayAction> rows;
    rows.append(row(QStringLiteral("saveDate"), editor->applyTitle(),
                    calendar ? QStringLiteral("⌘↩") : QStringLiteral("↩"), editor->canApply(),
                    [editor] { editor->applySelection(); }));
    if (editor->currentValue()) {
        rows.append(row(QStringLiteral("removeDate"),
                        snooze ? QStringLiteral("Remove snooze") : QStringLiteral("Remove reminder"),
                        QString(), true, [editor] { editor->save(std::nullopt); }));
    }
    rows.append(row(QStringLiteral("chooseDate"),
                    calendar ? QStringLiteral("Enter a date") : QStringLiteral("Choose date…"), QString(),
                    true, [editor, calendar] {
                        if (calendar) {
                            editor->returnToInput();
                        } else {
                            editor->openCalendar();
                        }
                    }));
    rows.append(row(QStringLiteral("close"), QStringLiteral("Cancel"), QStringLiteral("esc"), true,
                    [editor] { editor->close(); }));
    return rows;
}

void DateEditorCommands::openActions() {
    if (m_showActions) {
        m_showActions(actions());
    }
}

} // namespace vorla
