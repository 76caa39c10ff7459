/*
 * Shows a login item's state and passes the user's changes to its controller. Clicks go to the
 * controller, and render() then redraws the switch, the approval row and the error footer from
 * what the controller reports. Showing the section or reactivating its window asks the controller
 * to re-read the state, and its signals lead back to render(). Without a controller the section
 * stays in place with the switch off.
 */
#include "Features/Settings/General/LaunchAtLoginSettingsSection.h"

#include "DesignSystem/SettingsSwitch.h"
#include "DesignSystem/Spacing.h"
#include "DesignSystem/VorlaColor.h"
#include "Features/Settings/Controls/SettingsErrorFooter.h"
#include "Features/Settings/Controls/SettingsText.h"
#include "Features/Settings/General/LaunchAtLoginSettings.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <utility>

namespace vorla {
namespace {

const QString launchTitle = QStringLiteral("Launch Vorla at login");
const QString launchCaption = QStringLiteral("Keep Vorla ready in the tray after you sign in.");

} // namespace

LaunchAtLoginSettingsSection::LaunchAtLoginSettingsSection(LaunchAtLoginSettings* controller, QWidget* parent)
    : QWidget(parent)
    , m_controller(controller)
    , m_section(new SettingsFormSection(QStringLiteral("App"), this)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_section);

    m_switch = new SettingsSwitch(launchTitle, this);
    m_switch->setAccessibleDescription(launchCaption);
    m_section->addRow(launchTitle, launchCaption, m_switch);

    auto* approval = new QWidget(this);
    auto* approvalLayout = new QHBoxLayout(approval);
    approvalLayout->setContentsMargins(0, 0, 0, 0);
    approvalLayout->setSpacing(spacing::points(Spacing::large));
    approvalLayout->addWidget(
        makeCaptionLabel(QStringLiteral("Allow Vorla in Login Items to launch it automatically."), approval),
        1);
    m_openLoginItems = new QPushButton(QStringLiteral("Open Login Items"), approval);
    approvalLayout->addWidget(m_openLoginItems, 0, Qt::AlignVCenter);
    // The row's frame is kept rather than its content, because hiding the frame also removes the
    // padding and the divider above it.
    m_approvalRow = m_section->addRow(approval);

    m_footer = new SettingsErrorFooter(this);
    // The form section deletes its current footer when another is set, so replacing this one would
    // leave m_footer dangling.
    m_section->setFooter(m_footer);

    if (m_controller != nullptr) {
        // The controller is the connection's context, so the connection ends when the controller
        // is destroyed. clicked() comes from user action and not from setChecked(), so render()
        // cannot trigger another setEnabled().
        connect(m_switch, &QAbstractButton::clicked, m_controller, [this](bool on) {
            m_controller->setEnabled(on);
            // The service may have refused or not done it: show what it reports, not what was clicked.
            render();
        });
        connect(m_openLoginItems, &QPushButton::clicked, m_controller,
                &LaunchAtLoginSettings::openLoginItems);
        connect(m_controller, &LaunchAtLoginSettings::statusChanged, this,
                &LaunchAtLoginSettingsSection::render);
        connect(m_controller, &LaunchAtLoginSettings::lastErrorChanged, this,
                &LaunchAtLoginSettingsSection::render);
    } else {
        // A click has already flipped the switch by now; render() falls back to notRegistered and
        // turns it off again.
        connect(m_switch, &QAbstractButton::clicked, this, &LaunchAtLoginSettingsSection::render);
    }
    // This must come last, since render() uses the switch, the approval row, the button and the
    // footer.
    render();
}

void LaunchAtLoginSettingsSection::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // When a window opens, the show usually precedes its activation. The flag marks that first
    // activation as already covered: show refreshes, the first activation only clears the flag,
    // and the next one refreshes again. In a window that is already active the flag stays false,
    // so the next activation counts.
    m_awaitingFirstActivation = !isActiveWindow();
    refresh();
}

bool LaunchAtLoginSettingsSection::event(QEvent* event) {
    // The window coming back to the front: the desktop's settings may have changed meanwhile.
    if (event->type() == QEvent::WindowActivate) {
        // A window opening with this section read it on show already.
        if (!std::exchange(m_awaitingFirstActivation, false)) {
            refresh();
        }
    }
    return QWidget::event(event);
}

// Nothing is redrawn here; the view follows when the controller emits statusChanged() or
// lastErrorChanged().
void LaunchAtLoginSettingsSection::refresh() {
    if (m_controller != nullptr) {
        m_controller->refresh();
    }
}

void LaunchAtLoginSettingsSection::render() {
    const LoginItemStatus status = m_controller ? m_controller->status() : LoginItemStatus::notRegistered;
    const std::optional<QString> error = m_controller ? m_controller->lastError() : std::nullopt;
    const bool needsApproval = status == LoginItemStatus::requiresApproval;

    m_switch->setChecked(status == LoginItemStatus::enabled);
    m_approvalRow->setVisible(needsApproval);
    // The button sits inside the approval row, so it appears only while approval is pending and
    // the desktop has settings to open.
    m_openLoginItems->setVisible(m_controller && m_controller->canOpenLoginItems());

    // While approval is pending the error is expected, so it is told more quietly.
    m_footer->setError(error,
                       needsApproval ? VorlaColor::secondaryLabel(palette()) : VorlaColor::red(palette()));
}

} // namespace vorla
