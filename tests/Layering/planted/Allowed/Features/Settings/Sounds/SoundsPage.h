#pragma once

#include "DesignSystem/SettingsSwitch.h"
#include "Features/Settings/AppPreferences.h"
#include "Features/Settings/Controls/SettingsPage.h"
