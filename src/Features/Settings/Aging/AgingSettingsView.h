#pragma once

#include "DesignSystem/VorlaColor.h"
#include "Features/Settings/Controls/SettingsPage.h"

class QLabel;

namespace vorla {

class AppPreferences;
class SettingsFormSection;
class SettingsStepper;

// The Aging page: after how many calendar days without a status update an open thread counts as stale and
// as very stale. Each stepper's range ends one day short of the other threshold, so the pair written is
// always ordered.
class AgingSettingsView final : public SettingsPage {
    Q_OBJECT

public:
    explicit AgingSettingsView(AppPreferences& preferences, QWidget* parent = nullptr);

private:
    struct ThresholdRow {
        SettingsStepper* stepper;
        QLabel* value;
    };

    // The row marked with a dot in a named colour, which follows the light and dark palettes.
    ThresholdRow thresholdRow(SettingsFormSection& section, const QString& title, VorlaColor::Named color);
    void render();

    AppPreferences& m_preferences;
    ThresholdRow m_stale;
    ThresholdRow m_veryStale;
};

} // namespace vorla
