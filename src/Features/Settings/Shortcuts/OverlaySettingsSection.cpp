#include "Features/Settings/Shortcuts/OverlaySettingsSection.h"

#include "Features/Settings/AppPreferences.h"
#include "Features/Settings/Controls/SettingsSwitch.h"

namespace vorla {

OverlaySettingsSection::OverlaySettingsSection(AppPreferences& preferences, QWidget* parent)
    : SettingsFormSection(QStringLiteral("Overlay"), parent) {
    const QString title = QStringLiteral("Close with Backspace");
    addRow(title, SettingsSwitch::bound(title, &preferences, &AppPreferences::backspaceClosesOverlay,
                                        &AppPreferences::setBackspaceClosesOverlay,
                                        &AppPreferences::backspaceClosesOverlayChanged, this));
    setFooterText(
        QStringLiteral("When the search is empty and no filters are active, Backspace or "
                       "Command-Backspace selects the first thread. Press again to close the overlay, "
                       "or close immediately if the first thread is already selected."));
}

} // namespace vorla
