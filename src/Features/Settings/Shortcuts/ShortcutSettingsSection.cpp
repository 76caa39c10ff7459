/*
 * Builds a settings section for recording a global shortcut and keeps it in step with two sources:
 * the preferences give the shortcut to show, the controller gives the errors. What the user does
 * goes to the controller; nothing here writes the preferences. Changes come back as signals that
 * run render(), which reads everything afresh, so the section holds no copy of the shortcut or of
 * an error that could go stale.
 */
#include "Features/Settings/Shortcuts/ShortcutSettingsSection.h"

#include "DesignSystem/VorlaColor.h"
#include "Features/Settings/AppPreferences.h"
#include "Features/Settings/Controls/SettingsErrorFooter.h"
#include "Features/Settings/Controls/SettingsText.h"
#include "Features/Settings/Shortcuts/ShortcutRecorderButton.h"
#include "Features/Settings/Shortcuts/ShortcutSettings.h"

#include <QHBoxLayout>
#include <QPushButton>

namespace vorla {

ShortcutSettingsSection::ShortcutSettingsSection(AppPreferences& preferences, ShortcutSettings& controller,
                                                 QWidget* parent)
    : SettingsFormSection(QStringLiteral("Keyboard shortcut"), parent)
    , m_preferences(preferences)
    , m_controller(controller) {
    m_recorder = new ShortcutRecorderButton(this);
    addRow(QStringLiteral("Show or hide Vorla"), QStringLiteral("Open your active work from any app."),
           m_recorder);

    auto* restore = new QWidget(this);
    auto* restoreLayout = new QHBoxLayout(restore);
    restoreLayout->setContentsMargins(0, 0, 0, 0);
    restoreLayout->addStretch(1);
    auto* restoreButton = new QPushButton(QStringLiteral("Restore Default"), restore);
    restoreLayout->addWidget(restoreButton);
    m_restoreRow = addRow(restore);

    m_footer = new SettingsErrorFooter(this);
    setFooter(m_footer);

    // The end of recording is told before a recorded shortcut, so the saved shortcut is registered
    // again before the new one replaces it.
    connect(m_recorder, &ShortcutRecorderButton::recordingChanged, &m_controller,
            &ShortcutSettings::recordingChanged);
    connect(m_recorder, &ShortcutRecorderButton::shortcutRecorded, &m_controller,
            &ShortcutSettings::setShortcut);
    // Takes the same path as a recorded shortcut, so the default can be refused too, and the
    // reason then shows in the footer.
    connect(restoreButton, &QPushButton::clicked, &m_controller,
            [this] { m_controller.setShortcut(OverlayShortcut::defaultShortcut()); });
    connect(&m_preferences, &AppPreferences::shortcutChanged, this, &ShortcutSettingsSection::render);
    connect(&m_controller, &ShortcutSettings::changeErrorChanged, this, &ShortcutSettingsSection::render);
    connect(&m_controller, &ShortcutSettings::registrationErrorChanged, this,
            &ShortcutSettingsSection::render);
    // No signal has drawn the first state yet. The recorder, the restore row and the footer must
    // exist by now, because render() uses them unchecked.
    render();
}

void ShortcutSettingsSection::render() {
    const OverlayShortcut shortcut = m_preferences.shortcut();
    const std::optional<QString>& changeError = m_controller.changeError();
    // A refused change takes precedence: with both errors set, the registration error shows only
    // once changeError() is empty.
    const std::optional<QString>& error = changeError ? changeError : m_controller.registrationError();
    m_recorder->setShortcut(shortcut);
    // Set for either kind of error, so a refused change marks the recorder as well.
    m_recorder->setHasRegistrationFailure(error.has_value());
    // Every part counts: the default combination under another label is not the default.
    m_restoreRow->setVisible(shortcut != OverlayShortcut::defaultShortcut());
    m_footer->setError(error, VorlaColor::red(palette()));
}

} // namespace vorla
