// The keys of a thread's screen: what a thread that no longer exists answers, copying the thread's link,
// Escape that cancels the title's editing, Backspace in an empty status, Tab in the title and the status, the
// Command keys of a thread (title, delete, reminder, snooze), the turn switch, saving, and Return.

#include "Features/Overlay/Commands/OverlayKeyContext.h"
#include "Features/Overlay/Session/Composer/ThreadComposer.h"
#include "Features/Overlay/Session/Flows/NavigationFlows.h"
#include "Features/Overlay/Session/List/OverlayList.h"
#include "Features/Overlay/Session/Tags/TagEditor.h"
#include "Features/Threads/ThreadStore.h"

#include <algorithm>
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

KeyVerdict resolveOrCreate(OverlayKeyContext& context) {
    // Only the new-thread screen creates: a thread deleted meanwhile leaves its screen without a thread too.
    if (context.session.screen().kind() == OverlayScreen::Kind::create) {
        context.commands.thread().save(ThreadCommands::Dismissal::dismiss);
    } else {
        context.commands.thread().resolve();
    }
    return KeyVerdict::consume;
}

// Consumed in every case: a held Return saves once and never types line breaks into the status.
KeyVerdict plainReturn(OverlayKeyContext& context) {
    if (context.focusIs(OverlayField::title)) {
        context.commands.thread().finishTitleEditing();
    } else if (context.session.composer().canCompose() && !context.key.isRepeat) {
        context.commands.thread().save(ThreadCommands::Dismissal::keepOpen);
    }
    return KeyVerdict::consume;
}

KeyVerdict leaveEmptyStatus(OverlayKeyContext& context) {
    // The text view may hold text the session has not seen yet.
    if (!context.controlText().isEmpty()) {
        return KeyVerdict::passOn;
    }
    // Holding Backspace to delete text never leaves the thread.
    if (context.key.isRepeat) {
        return KeyVerdict::consume;
    }
    context.commands.back();
    return KeyVerdict::consume;
}

KeyVerdict copyThreadLink(OverlayKeyContext& context) {
    // A selection in the text is the text's own to copy.
    if (context.composing() || (context.textControl != nullptr && context.textControl->hasSelection())) {
        return KeyVerdict::passOn;
    }
    return context.session.navigationFlows().copyThread(std::nullopt) ? KeyVerdict::consume
                                                                      : KeyVerdict::passOn;
}

KeyVerdict cancelTitleEditing(OverlayKeyContext& context) {
    if (context.composing()) {
        return KeyVerdict::passOn;
    }
    context.commands.thread().cancelTitleEditing();
    return KeyVerdict::consume;
}

// The keys of a thread's screen that act on its thread. On the screen of a thread that no longer exists
// they say so rather than doing nothing; Escape, the palette, undo and Settings keep their meaning there.
bool actsOnThread(const OverlayKeyEvent& key) {
    if (key.isReturn()) {
        return key.has(none) || key.has(command) || key.has(shiftCommand);
    }
    return key.is(keyCode::backspace, command) || key.is(u"t", shiftCommand) || key.is(u"u", shiftCommand) ||
           std::ranges::any_of(std::array{u"t", u"h", u"p", u"r", u"s"},
                               [&key](const char16_t* letter) { return key.is(letter, command); });
}

KeyVerdict reportGoneThread(OverlayKeyContext& context) {
    if (!context.key.isRepeat) {
        context.commands.reportGoneThread();
    }
    return KeyVerdict::consume;
}

const std::array<OverlayKeyStep, 2> threadGateSteps{{
    {"goneThread",
     [](const OverlayKeyContext& c) {
         return !c.session.tool() && c.commands.threadIsGone() && actsOnThread(c.key);
     },
     reportGoneThread},
    {"copyThreadLink",
     [](const OverlayKeyContext& c) { return c.key.is(u"c", command) && !c.session.tool(); }, copyThreadLink},
}};

const std::array<OverlayKeyStep, 1> titleCancelSteps{{
    {"cancelTitleEditing",
     [](const OverlayKeyContext& c) {
         // Suggestions under the title go first: the tag completion step closes them.
         return c.key.is(keyCode::escape, none) && c.focusIs(OverlayField::title) && !c.onList() &&
                c.inTextFields() && !c.session.tags().showsSuggestions(OverlayField::title);
     },
     cancelTitleEditing},
}};

const std::array<OverlayKeyStep, 6> threadSteps{{
    {"leaveEmptyStatus",
     [](const OverlayKeyContext& c) {
         return c.inTextFields() && c.key.is(keyCode::backspace, none) &&
                c.session.screen().kind() == OverlayScreen::Kind::detail && c.focusIs(OverlayField::status) &&
                c.session.composer().statusInput().text.isEmpty();
     },
     leaveEmptyStatus},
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
}};

const std::array<OverlayKeyStep, 3> threadSaveSteps{{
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
    {"return", [](const OverlayKeyContext& c) { return !c.onList() && c.key.has(none) && c.key.isReturn(); },
     plainReturn},
}};

} // namespace

std::span<const OverlayKeyStep> threadGateKeySteps() {
    return threadGateSteps;
}

std::span<const OverlayKeyStep> titleCancelKeySteps() {
    return titleCancelSteps;
}

std::span<const OverlayKeyStep> threadKeySteps() {
    return threadSteps;
}

std::span<const OverlayKeyStep> threadSaveKeySteps() {
    return threadSaveSteps;
}

} // namespace vorla
