/*
 * Assembles a settings page from three sections, stacked in the order the constructor adds them.
 * Two local builder functions each create a form section, bind a switch to one preference and add
 * an explanatory footer; the launch section is a class of its own because it has live state to
 * follow.
 */
#include "Features/Settings/General/GeneralSettingsView.h"

#include "DesignSystem/SettingsSwitch.h"
#include "Features/Settings/AppPreferences.h"
#include "Features/Settings/Controls/SettingsFormSection.h"
#include "Features/Settings/Controls/SettingsText.h"
#include "Features/Settings/General/LaunchAtLoginSettingsSection.h"

#include <QLabel>

namespace vorla {
namespace {

SettingsFormSection* ticketSection(AppPreferences& preferences, QWidget* parent) {
    auto* section = new SettingsFormSection(QStringLiteral("Pasted tickets"), parent);
    const QString title = QStringLiteral("Prefill ticket numbers");
    // The switch is given the getter, setter and change signal of one preference, and these three
    // must belong together. The same title goes to the row and to the switch, so the wording
    // cannot drift apart.
    section->addRow(title, SettingsSwitch::bound(title, &preferences, &AppPreferences::prefillTicketNumbers,
                                                 &AppPreferences::setPrefillTicketNumbers,
                                                 &AppPreferences::prefillTicketNumbersChanged, section));
    section->setFooterText(
        QStringLiteral("Use Jira and Linear issue numbers when creating threads from pasted "
                       "links. Include the title when copying a Markdown link."));
    return section;
}

// The section has two rows when a release version is given and one otherwise. The version is added
// first, so the beta row draws a divider only when there is a row above it.
SettingsFormSection* updateSection(AppPreferences& preferences, const std::optional<QString>& releaseVersion,
                                   QWidget* parent) {
    auto* section = new SettingsFormSection(QStringLiteral("Software updates"), parent);
    if (releaseVersion) {
        auto* version = new QLabel(*releaseVersion, section);
        version->setTextFormat(Qt::PlainText);
        // The version can be selected with the mouse, for example to copy it into a report.
        version->setTextInteractionFlags(Qt::TextSelectableByMouse);
        makeSecondary(*version);
        section->addRow(QStringLiteral("Version"), version);
    }
    const QString title = QStringLiteral("Include beta updates");
    section->addRow(title, SettingsSwitch::bound(title, &preferences, &AppPreferences::includeBetaUpdates,
                                                 &AppPreferences::setIncludeBetaUpdates,
                                                 &AppPreferences::includeBetaUpdatesChanged, section));
    section->setFooterText(
        QStringLiteral("Try upcoming features before their public release. Turning this off "
                       "keeps your current version until a newer stable release is "
                       "available."));
    return section;
}

} // namespace

GeneralSettingsView::GeneralSettingsView(AppPreferences& preferences, LaunchAtLoginSettings* launchAtLogin,
                                         const std::optional<QString>& releaseVersion, QWidget* parent)
    : SettingsPage(parent) {
    // The pointer may be null here; the section then shows the switch as off and leaves out the
    // controller's connections.
    addSection(new LaunchAtLoginSettingsSection(launchAtLogin, this));
    addSection(ticketSection(preferences, this));
    addSection(updateSection(preferences, releaseVersion, this));
}

} // namespace vorla
