/*
 * Turns one key event into one decision. Each call builds a fresh context from the stored services
 * and offers it to the step lists in the order written below, stopping at the first list that
 * yields a decision. That order is the priority between lists: moving one changes which step wins
 * a key that two lists would both take.
 */
#include "Features/Overlay/Commands/OverlayKeyRouter.h"

#include "Features/Overlay/Commands/OverlayKeyContext.h"

namespace vorla {

OverlayKeyRouter::OverlayKeyRouter(Services services)
    : m_services(std::move(services)) {}

KeyDecision OverlayKeyRouter::handleKey(const OverlayKeyEvent& key, FocusedTextControl* textControl) {
    // Both palette callbacks are tested before the call, because calling an empty std::function
    // throws; without them the context says no palette is shown and carries a null one.
    OverlayKeyContext context{key,
                              textControl,
                              m_services.session,
                              m_services.focus,
                              m_services.preferences,
                              OverlayCommands(m_services.session, m_services.focus),
                              m_services.actionsPresented && m_services.actionsPresented(),
                              m_services.shownPalette ? m_services.shownPalette() : nullptr,
                              m_services.showActions,
                              std::nullopt};
    for (const auto steps :
         {overlayGateKeySteps(), listSwitchKeySteps(), threadGateKeySteps(), historyShortcutKeySteps(),
          titleCancelKeySteps(), tagPickerShortcutKeySteps(), inputMethodKeySteps(), listSearchKeySteps(),
          tagCompletionKeySteps(), placeEditingKeySteps(), backKeySteps(), placesToolKeySteps(),
          threadKeySteps(), listKeySteps(), threadSaveKeySteps()}) {
        if (const std::optional<KeyDecision> decision = decideKey(steps, context)) {
            // A decision left in context.handedDecision replaces the one decideKey returned.
            return context.handedDecision.value_or(*decision);
        }
    }
    return {false, "unhandled"};
}

} // namespace vorla
