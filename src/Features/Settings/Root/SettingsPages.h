#pragma once

#include "Features/Settings/Root/SettingsSection.h"

#include <functional>
#include <map>

class QWidget;

namespace vorla {

// Builds one page of the Settings window, parented to `parent`; called each time its entry is selected.
using SettingsPageFactory = std::function<QWidget*(QWidget* parent)>;

// The pages the app registers with the Settings window, one per sidebar entry. The window knows no page
// itself: it lists the six entries and shows what is registered for the selected one.
using SettingsPages = std::map<SettingsSection, SettingsPageFactory>;

} // namespace vorla
