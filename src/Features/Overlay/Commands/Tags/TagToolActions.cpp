/*
 * Builds the palette request for the tag picker: a row for the selected tag if there is one, a row
 * that just explains the movement keys, and a row that runs the given close callback.
 */
#include "Features/Overlay/Commands/Tags/TagToolActions.h"

#include "Features/Overlay/Session/Tags/TagPicker.h"

namespace vorla::tagToolActions {

OverlayActionsRequest pickerRequest(std::shared_ptr<TagPicker> picker, std::function<void()> close) {
    QList<OverlayAction> rows;
    // A missing picker and a missing selection both give nullopt, and the toggle row is then left
    // out.
    if (const std::optional<QString> name = picker ? picker->selectedName() : std::nullopt) {
        // With "work" selected the title reads "Toggle #work" if the tag exists and "Create #work"
        // if not. Either way the row calls toggle() with the name copied now, so a later change of
        // selection does not alter its target.
        const QString verb = picker->exists(*name) ? QObject::tr("Toggle") : QObject::tr("Create");
        rows.append({.id = QStringLiteral("toggleTag"),
                     .title = verb + QStringLiteral(" #") + *name,
                     .shortcut = QStringLiteral("↩"),
                     .detail = {},
                     .enabled = true,
                     .perform = [picker, name = *name] { picker->toggle(name); }});
    }
    rows.append({.id = QStringLiteral("navigate"),
                 .title = QObject::tr("Select a tag"),
                 .shortcut = QStringLiteral("↑↓ / ⇥"),
                 // Key names go through the key glyphs, so a Linux user reads Ctrl where a Mac has Command.
                 .detail = QObject::tr("Shift+Tab or ⌘↑ moves up; ⌘J moves down."),
                 .enabled = true,
                 .perform = {}});
    // The callback is moved into this row, so it must not be used below.
    rows.append({.id = QStringLiteral("close"),
                 .title = QObject::tr("Close tags"),
                 .shortcut = QStringLiteral("esc / ⌘⇧T"),
                 .detail = {},
                 .enabled = true,
                 .perform = std::move(close)});
    return {.context = QObject::tr("Tags"), .actions = rows};
}

} // namespace vorla::tagToolActions
