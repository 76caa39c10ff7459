// The overlay router's last block: Tab in the title and the status, the Command keys of a thread (title,
// new thread, delete, reminder, snooze), the turn switch, moving the list's selection, and Return.

#include "Features/Overlay/Commands/OverlayKeyContext.h"
#include "Features/Overlay/Session/Composer/ThreadComposer.h"
#include "Features/Overlay/Session/List/OverlayList.h"
#include "Features/Threads/ThreadStore.h"

#include <array>

namespace vorla {

namespace {

using namespace keyModifiers;

KeyVerdict tabInTitleOrStatus(OverlayKeyContext& context) {
    const bool backwards = context.key.has(shift);
    if (context.focusIs(OverlayField::title)) {
        if (!backwards) {
            context.commands.thread().finishTitleEditing();
        }
        return KeyVerdict::consume;
    }
    return context.focusIs(OverlayField::status) && backwards ? KeyVerdict::consume : KeyVerdict::next;
}

// The open thread, else on the list the selected one.
std::optional<WorkThread> actingThread(const OverlayKeyContext& context, bool selectedOnlyOnList) {
    if (std::optional<WorkThread> open = context.session.thread()) {
        return open;
    }
    const std::optional<QUuid>& selected = context.session.list().selectedID();
    if (!selected || (selectedOnlyOnList && !context.onList())) {
        return std::nullopt;
    }
    return context.session.store().thread(*selected);
}

KeyVerdict askToDeleteThread(OverlayKeyContext& context) {
    OverlaySession& session = context.session;
    if (context.onList()) {
        if (!session.list().searchInput().text.isEmpty()) {
            return KeyVerdict::passOn;
        }
    } else if (!session.thread() || context.focusIs(OverlayField::title) ||
               !session.composer().statusInput().text.isEmpty() || !context.controlText().isEmpty() ||
               context.composing()) {
        // Command-Backspace then deletes text instead.
        return KeyVerdict::passOn;
    }
    if (context.key.isRepeat) {
        return KeyVerdict::consume;
    }
    if (const std::optional<WorkThread> thread = actingThread(context, false)) {
        if (context.onList()) {
            context.commands.open(thread->id);
        }
        context.commands.thread().askToDeleteThread();
    }
    return KeyVerdict::consume;
}

KeyVerdict showDateEditor(OverlayKeyContext& context) {
    const std::optional<WorkThread> thread = actingThread(context, true);
    if (!thread || thread->isResolved()) {
        return KeyVerdict::consume;
    }
    if (context.onList()) {
        context.commands.open(thread->id);
    }
    if (context.key.keyText == u"s") {
        context.commands.dateEditor().showSnooze();
    } else {
        context.commands.dateEditor().showReminder();
    }
    return KeyVerdict::consume;
}

KeyVerdict moveSelection(OverlayKeyContext& context, qsizetype offset, Wrapping wrapping) {
    context.session.list().moveSelection(offset, wrapping);
    return KeyVerdict::consume;
}

KeyVerdict listModifiedKey(OverlayKeyContext& context) {
    if (context.key.is(keyCode::tab, shift)) {
        return moveSelection(context, -1, Wrapping::wrapping);
    }
    if (context.key.is(u"j", command)) {
        return moveSelection(context, 1, Wrapping::clamped);
    }
    return context.key.has(command) && !context.key.isReturn() ? KeyVerdict::passOn : KeyVerdict::next;
}

KeyVerdict resolveOrCreate(OverlayKeyContext& context) {
    // Only the new-thread screen creates: a thread deleted meanwhile leaves its screen without a thread too.
    if (context.session.screen().kind() == OverlayScreen::Kind::create) {
        context.commands.thread().save(ThreadCommands::Dismissal::dismiss);
    } else {
        context.commands.thread().resolve();
    }
    return KeyVerdict::consume;
}

KeyVerdict plainReturn(OverlayKeyContext& context) {
    OverlaySession& session = context.session;
    if (!context.onList()) {
        // Consumed in every case: a held Return saves once and never types line breaks into the status.
        if (context.focusIs(OverlayField::title)) {
            context.commands.thread().finishTitleEditing();
        } else if (session.composer().canCompose() && !context.key.isRepeat) {
            context.commands.thread().save(ThreadCommands::Dismissal::keepOpen);
        }
        return KeyVerdict::consume;
    }
    if (const std::optional<QUuid> selected = session.list().selectedID()) {
        context.commands.open(*selected);
    } else if (!session.list().query().showingResolved() && !session.list().query().showingSnoozed() &&
               !session.list().searchQuery().isEmpty()) {
        context.commands.create();
    }
    return KeyVerdict::consume;
}

const std::array<OverlayKeyStep, 12> threadSteps{{
    {"tabInTitleOrStatus",
     [](const OverlayKeyContext& c) {
         return c.key.keyCode == keyCode::tab && (c.key.has(none) || c.key.has(shift));
     },
     tabInTitleOrStatus},
    {"editTitle", [](const OverlayKeyContext& c) { return c.key.is(u"t", command) && !c.onList(); },
     [](OverlayKeyContext& c) {
         c.focus.setField(OverlayField::title);
         return KeyVerdict::consume;
     }},
    {"newThread", [](const OverlayKeyContext& c) { return c.key.is(u"n", command) && c.onList(); },
     [](OverlayKeyContext& c) {
         c.commands.create();
         return KeyVerdict::consume;
     }},
    {"deleteThread", [](const OverlayKeyContext& c) { return c.key.is(keyCode::backspace, command); },
     askToDeleteThread},
    {"reminderOrSnooze",
     [](const OverlayKeyContext& c) { return c.key.is(u"r", command) || c.key.is(u"s", command); },
     showDateEditor},
    {"switchTurn",
     [](const OverlayKeyContext& c) {
         return c.key.is(keyCode::tab, none) && c.focusIs(OverlayField::status) &&
                c.session.composer().canCompose();
     },
     [](OverlayKeyContext& c) {
         if (c.composing()) {
             return KeyVerdict::passOn;
         }
         c.session.composer().toggleTurn();
         return KeyVerdict::consume;
     }},
    {"copyUpdate", [](const OverlayKeyContext& c) { return c.onList() && c.key.is(u"c", shiftCommand); },
     [](OverlayKeyContext& c) {
         c.session.list().copyUpdate();
         return KeyVerdict::consume;
     }},
    {"moveSelection",
     [](const OverlayKeyContext& c) {
         const int code = c.key.keyCode;
         return c.onList() && c.key.has(none) &&
                (code == keyCode::tab || code == keyCode::downArrow || code == keyCode::upArrow);
     },
     [](OverlayKeyContext& c) {
         const int code = c.key.keyCode;
         // Tab wraps around the list; the arrows stop at its ends.
         return code == keyCode::upArrow
                    ? moveSelection(c, -1, Wrapping::clamped)
                    : moveSelection(c, 1, code == keyCode::tab ? Wrapping::wrapping : Wrapping::clamped);
     }},
    {"moveSelectionWithModifiers", [](const OverlayKeyContext& c) { return c.onList(); }, listModifiedKey},
    {"save",
     [](const OverlayKeyContext& c) {
         return c.key.has(command) && c.key.isReturn() && c.session.composer().canCompose() && !c.onList();
     },
     [](OverlayKeyContext& c) {
         c.commands.thread().save(ThreadCommands::Dismissal::keepOpen);
         return KeyVerdict::consume;
     }},
    {"resolveOrCreate",
     [](const OverlayKeyContext& c) { return c.key.has(shiftCommand) && c.key.isReturn(); }, resolveOrCreate},
    {"return", [](const OverlayKeyContext& c) { return c.key.has(none) && c.key.isReturn(); }, plainReturn},
}};

} // namespace

std::span<const OverlayKeyStep> threadAndListKeySteps() {
    return threadSteps;
}

} // namespace vorla
