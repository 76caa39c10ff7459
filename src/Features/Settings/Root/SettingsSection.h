#pragma once

#include "DesignSystem/VorlaColor.h"

#include <QList>
#include <QString>
#include <optional>

namespace vorla {

// The pages of the Settings window, in the order the sidebar lists them.
enum class SettingsSection { general, aging, reminders, sounds, shortcuts, tags };

QList<SettingsSection> allSettingsSections();

// The page's title, shown in the sidebar and as the window's title.
QString settingsSectionTitle(SettingsSection section);

// The name of the symbol drawn on the page's sidebar tile (see SettingsSidebarIcon).
QString settingsSectionSymbol(SettingsSection section);

VorlaColor::Named settingsSectionTint(SettingsSection section);

// Only one of the six titles, matched exactly, names a page.
std::optional<SettingsSection> settingsSection(const QString& title);

} // namespace vorla
