/*
 * Opens and closes the tag picker, passes the user's edits on to it, and offers hashtag completion
 * for the focused field. Picker edits go to the picker the session holds, completion to the
 * session's tag flows and tag editor. The object itself holds just two pointers, so copies are
 * cheap and act on the same session and focus, which must outlive them.
 */
#include "Features/Overlay/Commands/Tags/TagCommands.h"

#include "Features/Overlay/Commands/OverlayCommands.h"
#include "Features/Overlay/Commands/OverlayFocus.h"
#include "Features/Overlay/Commands/Tags/TagToolActions.h"
#include "Features/Overlay/Session/Flows/TagFlows.h"
#include "Features/Overlay/Session/OverlaySession.h"
#include "Features/Overlay/Session/Tags/TagEditor.h"
#include "Features/Overlay/Session/Tags/TagPicker.h"

namespace vorla {

TagCommands::TagCommands(OverlaySession& session, OverlayFocus& focus)
    : m_session(&session)
    , m_focus(&focus) {}

void TagCommands::showPicker() {
    // A list screen with no open thread has nothing to tag, so focus and tool both stay as they
    // are.
    if (!m_session->thread() && m_session->screen().kind() != OverlayScreen::Kind::create) {
        return;
    }
    // Cleared so that no overlay field keeps the focus under the picker.
    m_focus->setField(std::nullopt);
    m_session->setTool(OverlayTool::tags());
}

void TagCommands::closePicker() {
    // The tool goes first, so composerFocus() is worked out with the picker already gone.
    m_session->setTool(std::nullopt);
    m_focus->setField(OverlayCommands(*m_session, *m_focus).composerFocus());
}

void TagCommands::editPickerInput(const OverlayTextInput& input) {
    if (const std::shared_ptr<TagPicker> picker = m_session->tagPicker()) {
        picker->setInput(input);
    }
}

void TagCommands::togglePickerTag(const QString& name) {
    if (const std::shared_ptr<TagPicker> picker = m_session->tagPicker()) {
        picker->toggle(name);
    }
}

void TagCommands::toggleSelectedPickerTag() {
    if (const std::shared_ptr<TagPicker> picker = m_session->tagPicker()) {
        picker->toggleSelected();
    }
}

OverlayActionsRequest TagCommands::pickerActions() const {
    // The close row runs later, so it captures a copy of this object, which may itself be gone by
    // then. The lambda is mutable because closePicker() is not const.
    return tagToolActions::pickerRequest(m_session->tagPicker(),
                                         [commands = *this]() mutable { commands.closePicker(); });
}

void TagCommands::acceptSuggestion(const QString& name) {
    if (const std::optional<OverlayField>& field = m_focus->field()) {
        m_session->tagFlows().accept(name, *field);
    }
}

std::optional<OverlayField> TagCommands::suggestionField() const {
    const std::optional<OverlayField>& focused = m_focus->field();
    // Focus on the status, for example, ends here and yields no field.
    if (!focused || (focused->kind != OverlayField::search && focused->kind != OverlayField::title)) {
        return std::nullopt;
    }
    return m_session->tags().showsSuggestions(*focused) ? focused : std::nullopt;
}

// Each row captures the field by value, because focus may have moved by the time the row runs.
// Cycling needs at least one match and confirming needs a running cycle, while the dismiss row is
// added unconditionally.
QList<OverlayAction> TagCommands::suggestionActions(const OverlayField& field) const {
    OverlaySession* session = m_session;
    const TagEditor& tags = m_session->tags();
    QList<OverlayAction> rows;
    if (!tags.suggestions(field).isEmpty()) {
        rows.append({QStringLiteral("cycleTag"),
                     QStringLiteral("Cycle matching tags"),
                     QStringLiteral("⇥"),
                     {},
                     true,
                     [session, field] { session->tagFlows().cycle(field); }});
    }
    if (tags.runningCycle()) {
        rows.append({QStringLiteral("confirmTag"),
                     QStringLiteral("Confirm tag"),
                     QStringLiteral("↩"),
                     {},
                     true,
                     [session, field] { session->tagFlows().confirm(field); }});
    }
    rows.append({QStringLiteral("dismissTags"),
                 QStringLiteral("Dismiss tag suggestions"),
                 QStringLiteral("esc"),
                 {},
                 true,
                 [session, field] { session->tags().dismiss(field); }});
    return rows;
}

} // namespace vorla
