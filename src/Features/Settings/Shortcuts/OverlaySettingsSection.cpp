/*
 * Builds a form section with one switch, tied to a preference through its getter, setter and
 * change signal, and a footer that explains the behaviour.
 */
#include "Features/Settings/Shortcuts/OverlaySettingsSection.h"

#include "DesignSystem/SettingsSwitch.h"
#include "Features/Settings/AppPreferences.h"
#include "Foundation/KeyGlyphs.h"

namespace vorla {

OverlaySettingsSection::OverlaySettingsSection(AppPreferences& preferences, QWidget* parent)
    : SettingsFormSection(QStringLiteral("Overlay"), parent) {
    const QString title = QStringLiteral("Close with Backspace");
    // One string serves as both the row's title and the switch's own.
    addRow(title, SettingsSwitch::bound(title, &preferences, &AppPreferences::backspaceClosesOverlay,
                                        &AppPreferences::setBackspaceClosesOverlay,
                                        &AppPreferences::backspaceClosesOverlayChanged, this));
    // The text carries the ⌘ glyph, so it goes through linuxText before it is shown.
    setFooterText(
        keyGlyphs::linuxText(u"When the search is empty and no filters are active, Backspace or "
                             u"⌘Backspace selects the first thread. Press again to close the overlay, "
                             u"or close immediately if the first thread is already selected."));
}

} // namespace vorla
