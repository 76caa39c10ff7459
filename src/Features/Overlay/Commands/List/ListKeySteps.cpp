// The keys of the thread list: the switches to the resolved and the snoozed threads, Backspace in an empty
// search, a new thread, copying the selected thread's update, moving the selection, and Return.

#include "Features/Overlay/Commands/OverlayKeyContext.h"
#include "Features/Overlay/Session/List/OverlayList.h"
#include "Features/Settings/AppPreferences.h"

#include <array>

namespace vorla {

namespace {

using namespace keyModifiers;

// Holds only when Backspace has nothing left to remove: no search text, no tag filter, and the
// open threads showing. The user's preference must allow it too. If one condition fails, the key
// is left to other handling, such as deleting a character.
bool closesFromEmptySearch(const OverlayKeyContext& context) {
    const OverlayList& list = context.session.list();
    return context.inTextFields() && context.key.keyCode == keyCode::backspace &&
           (context.key.has(none) || context.key.has(command)) && context.onList() &&
           context.focusIs(OverlayField::search) && list.searchInput().text.isEmpty() &&
           list.query().filterTagIDs().isEmpty() && !list.query().showingResolved() &&
           !list.query().showingSnoozed() && context.preferences.backspaceClosesOverlay();
}

// The first Backspace brings the selection back to the top; with the top thread selected it closes.
KeyVerdict closeFromEmptySearch(OverlayKeyContext& context) {
    // Auto-repeat is swallowed, so holding Backspace to clear the search does not run on into
    // closing the overlay. It takes a fresh press.
    if (context.key.isRepeat) {
        return KeyVerdict::consume;
    }
    const ListedThreads matches = context.session.list().matches(context.now());
    // With matches A, B, C and B selected, the first press selects A and the second closes. With
    // nothing selected the comparison is false, so the first press selects A as well. An empty
    // list has no top to return to and closes at once; testing that first also keeps first() from
    // being called on an empty list.
    if (matches.isEmpty() || matches.first().id() == context.session.list().selectedID()) {
        context.commands.back();
    } else {
        context.session.list().select(matches.first().id());
    }
    return KeyVerdict::consume;
}

// The key is consumed even when the selection cannot move, for example at a clamped end, so it
// does not reach the search field.
KeyVerdict moveListSelection(OverlayKeyContext& context, qsizetype offset, Wrapping wrapping) {
    context.session.list().moveSelection(offset, wrapping);
    return KeyVerdict::consume;
}

// Runs for whatever key reaches it on the list, so its verdict for keys it does not handle matters
// as much as the two moves.
KeyVerdict listModifiedKey(OverlayKeyContext& context) {
    if (context.key.is(keyCode::tab, shift)) {
        return moveListSelection(context, -1, Wrapping::wrapping);
    }
    if (context.key.is(u"j", command)) {
        return moveListSelection(context, 1, Wrapping::clamped);
    }
    // Other Command shortcuts are passed on from here. Return is let through to the next step, as
    // are keys without Command; without that, the plain Return step after this one would never be
    // reached.
    return context.key.has(command) && !context.key.isReturn() ? KeyVerdict::passOn : KeyVerdict::next;
}

// Opens the selected thread; with none selected, a search of the open threads becomes a new thread.
KeyVerdict openOrCreate(OverlayKeyContext& context) {
    // With nothing selected, Return does nothing when the search is empty or when the resolved or
    // snoozed threads are showing, but it is still consumed.
    const OverlayList& list = context.session.list();
    if (const std::optional<QUuid> selected = list.selectedID()) {
        context.commands.open(*selected);
    } else if (!list.query().showingResolved() && !list.query().showingSnoozed() &&
               !list.searchQuery().isEmpty()) {
        context.commands.create();
    }
    return KeyVerdict::consume;
}

// These go through the list commands, not straight to the session, because the switch must also
// put focus back on the search field.
const std::array<OverlayKeyStep, 2> listSwitchSteps{{
    {"resolvedList", [](const OverlayKeyContext& c) { return c.key.is(u"r", shiftCommand) && c.onList(); },
     [](OverlayKeyContext& c) {
         c.commands.list().toggleResolvedThreads();
         return KeyVerdict::consume;
     }},
    {"snoozedList", [](const OverlayKeyContext& c) { return c.key.is(u"s", shiftCommand) && c.onList(); },
     [](OverlayKeyContext& c) {
         c.commands.list().toggleSnoozedThreads();
         return KeyVerdict::consume;
     }},
}};

const std::array<OverlayKeyStep, 1> listSearchSteps{{
    {"closeFromEmptySearch", closesFromEmptySearch, closeFromEmptySearch},
}};

// The order counts. "newThread" has to come before "moveSelectionWithModifiers", which would pass
// ⌘N on, and "return" can come last because that step answers next for a plain Return.
const std::array<OverlayKeyStep, 5> listSteps{{
    {"newThread", [](const OverlayKeyContext& c) { return c.key.is(u"n", command) && c.onList(); },
     [](OverlayKeyContext& c) {
         c.commands.create();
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
                    ? moveListSelection(c, -1, Wrapping::clamped)
                    : moveListSelection(c, 1, code == keyCode::tab ? Wrapping::wrapping : Wrapping::clamped);
     }},
    {"moveSelectionWithModifiers", [](const OverlayKeyContext& c) { return c.onList(); }, listModifiedKey},
    {"return", [](const OverlayKeyContext& c) { return c.onList() && c.key.has(none) && c.key.isReturn(); },
     openOrCreate},
}};

} // namespace

// The spans returned here and below point into constant arrays that live as long as the program,
// so callers may keep them.
std::span<const OverlayKeyStep> listSwitchKeySteps() {
    return listSwitchSteps;
}

std::span<const OverlayKeyStep> listSearchKeySteps() {
    return listSearchSteps;
}

std::span<const OverlayKeyStep> listKeySteps() {
    return listSteps;
}

} // namespace vorla
