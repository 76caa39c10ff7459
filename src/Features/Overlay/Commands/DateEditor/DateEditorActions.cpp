/*
 * Builds the palette rows from the editor's state at the moment of the call: purpose, mode,
 * present value and readiness to apply settle the titles, shortcuts and enabled flags, which don't
 * change afterwards. The closures call the editor itself, each through its own copy of the shared
 * pointer. The editor is read at once, so the caller must pass one that is not null.
 */
#include "Features/Overlay/Commands/DateEditor/DateEditorActions.h"

#include "Features/Overlay/Session/DateEditor/ThreadDateEditor.h"

namespace vorla::dateEditorActions {

OverlayActionsRequest request(const std::shared_ptr<ThreadDateEditor>& editor) {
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
    // The mode is captured along with the editor, so the row does what its title says even if the
    // editor has switched modes since: "Choose date…" opens the calendar, "Enter a date" leaves
    // it.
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
    return {.context = snooze ? QStringLiteral("Snooze") : QStringLiteral("Reminder"), .actions = rows};
}

} // namespace vorla::dateEditorActions
