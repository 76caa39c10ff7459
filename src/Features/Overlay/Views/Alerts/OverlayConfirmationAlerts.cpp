/*
 * Keeps one alert in step with the question the overlay's stage holds. A change on the stage leads
 * to showQuestion(), which asks, replaces or dismisses; an answer goes the other way, to the
 * commands, and the alert stays up until the stage reports that the question is gone. The stage is
 * therefore the only source of what is shown, and the alert is never dismissed directly from an
 * answer.
 */
#include "Features/Overlay/Views/Alerts/OverlayConfirmationAlerts.h"

#include "Features/Overlay/Commands/OverlayCommands.h"
#include "Features/Overlay/Commands/OverlayFocus.h"
#include "Features/Overlay/Session/OverlayScene.h"

namespace vorla {

OverlayConfirmationAlerts::OverlayConfirmationAlerts(const OverlayScene& scene,
                                                     const OverlayCommands& commands, OverlayFocus& focus,
                                                     QWidget* overlay)
    : QObject(overlay)
    , m_scene(scene)
    , m_commands(commands)
    , m_focus(focus)
    , m_alert(new ConfirmationAlert(overlay)) {
    connect(&scene.stage(), &OverlayStage::confirmationChanged, this,
            &OverlayConfirmationAlerts::showQuestion);
    connect(m_alert, &ConfirmationAlert::answered, this, &OverlayConfirmationAlerts::answer);
    // A question the stage already holds at construction sends no further signal, so it is picked
    // up here.
    showQuestion();
}

ConfirmationAlert::Question OverlayConfirmationAlerts::question(OverlayConfirmation confirmation,
                                                                const std::optional<WorkThread>& thread) {
    const QString unsavedChanges = tr("Your unsaved changes will be lost.");
    switch (confirmation) {
    case OverlayConfirmation::deleteThread: {
        // Without a thread the word "thread" stands in for the title, giving: Delete “thread”? A
        // thread titled Notes gives: Delete “Notes”?
        const QString name = thread ? thread->displayTitle() : tr("thread");
        return {
            tr("Delete “%1”?").arg(name),
            tr("Its status history and places will be removed. You can undo this while Vorla is running."),
            tr("Cancel"), tr("Delete")};
    }
    case OverlayConfirmation::deleteStatus:
        return {
            tr("Delete this status?"),
            tr("The previous status and any Places changed with this update will be restored. You can undo "
               "this while Vorla is running."),
            tr("Cancel"), tr("Delete")};
    case OverlayConfirmation::discardHistory:
        return {tr("Discard changes to this status?"), unsavedChanges, tr("Keep Editing"),
                tr("Discard Changes")};
    // This case leaves the switch for the return below it, so the function has a result on every
    // path. A new kind of question needs a case of its own, or it would get the place's text.
    case OverlayConfirmation::discardPlace:
        break;
    }
    return {tr("Discard changes to this place?"), unsavedChanges, tr("Keep Editing"), tr("Discard Changes")};
}

void OverlayConfirmationAlerts::showQuestion() {
    // Asking while the alert is already up replaces its texts and puts the keyboard back on the
    // destructive answer.
    if (const std::optional<OverlayConfirmation>& asked = m_scene.stage().confirmation()) {
        m_alert->ask(question(*asked, m_scene.stage().thread()));
        return;
    }
    // A change that leaves no question while none was shown must stop here; going on would set the
    // field's focus again for no reason.
    if (m_alert->isHidden()) {
        return;
    }
    m_alert->dismiss();
    // The field that had the keyboard before the question takes it again.
    m_focus.setField(m_focus.field());
}

void OverlayConfirmationAlerts::answer(ConfirmationAlert::Answer answer) {
    // The alert's answers are translated into the commands' own type, with anything but the
    // destructive one counting as cancel.
    m_commands.answer(answer == ConfirmationAlert::Answer::destructive ? OverlayCommands::Answer::destructive
                                                                       : OverlayCommands::Answer::cancel);
}

} // namespace vorla
