/*
 * Builds the overlay's features and flows, connects their signals and keeps the state that spans
 * several of them. The getters for screen, tool, question and messages read the stage and the
 * status line, whose change signals the session passes on. A tool change first goes through
 * keepToolState(), which creates or drops the date editor and the tag picker. Changes that can
 * begin or end unfinished work lead to a queued check, which may release a held notification.
 */
#include "Features/Overlay/Session/OverlaySession.h"

#include "Features/Overlay/Session/Composer/ThreadComposer.h"
#include "Features/Overlay/Session/DateEditor/ThreadDateEditor.h"
#include "Features/Overlay/Session/Flows/ComposerFlows.h"
#include "Features/Overlay/Session/Flows/HistoryFlows.h"
#include "Features/Overlay/Session/Flows/NavigationFlows.h"
#include "Features/Overlay/Session/Flows/PlacesFlows.h"
#include "Features/Overlay/Session/Flows/TagFlows.h"
#include "Features/Overlay/Session/Flows/UndoFlows.h"
#include "Features/Overlay/Session/History/HistoryEditor.h"
#include "Features/Overlay/Session/List/OverlayList.h"
#include "Features/Overlay/Session/Navigation/ThreadNavigation.h"
#include "Features/Overlay/Session/OverlayStage.h"
#include "Features/Overlay/Session/OverlayStatusLine.h"
#include "Features/Overlay/Session/Places/PlacesEditor.h"
#include "Features/Overlay/Session/Tags/TagEditor.h"
#include "Features/Overlay/Session/Tags/TagPicker.h"
#include "Features/Threads/ThreadStore.h"

namespace vorla {

// Members are initialised in the order the header declares them, so the stage and the status line
// exist before the features that take references to them. Destruction runs the other way: tool
// state first, then flows, then features.
OverlaySession::OverlaySession(const OverlaySessionServices& services, QObject* parent)
    : QObject(parent)
    , m_services(services)
    , m_stage(std::make_unique<OverlayStage>(services.store))
    , m_status(std::make_unique<OverlayStatusLine>(services.onSound))
    // The fields the tags complete belong to the list and the composer, made right after.
    , m_tags(
          std::make_unique<TagEditor>(services.store, *m_stage,
                                      TagEditor::Fields{
                                          .input = [this](const OverlayField& field) -> OverlayTextInput {
                                              // m_list and m_composer are still null while the tag
                                              // editor is being constructed, so these callbacks
                                              // may run only after the constructor has made both.
                                              switch (field.kind) {
                                              case OverlayField::search:
                                                  return m_list->searchInput();
                                              case OverlayField::title:
                                                  return m_composer->titleInput();
                                              // The other fields yield an empty input, so the tag
                                              // editor finds no text in them.
                                              default:
                                                  return {};
                                              }
                                          },
                                          .filterTagIDs = [this] { return m_list->query().filterTagIDs(); },
                                          .newThreadTags = [this] { return m_composer->newThreadTags(); },
                                      }))
    , m_list(std::make_unique<OverlayList>(m_services, *m_stage, *m_status))
    , m_composer(std::make_unique<ThreadComposer>(*m_stage))
    , m_places(std::make_unique<PlacesEditor>(m_services, *m_stage, *m_status))
    , m_history(std::make_unique<HistoryEditor>(*m_stage))
    , m_navigation(std::make_unique<ThreadNavigation>()) {
    const SessionParts parts{m_services, *m_stage,  *m_status,  *m_list,      *m_composer,
                             *m_tags,    *m_places, *m_history, *m_navigation};
    // Navigation comes first because the composer, Places and undo flows take it; the composer
    // flows in turn precede the history and undo flows.
    m_navigationFlows = std::make_unique<NavigationFlows>(parts);
    m_composerFlows = std::make_unique<ComposerFlows>(parts, *m_navigationFlows);
    m_placesFlows = std::make_unique<PlacesFlows>(parts, *m_navigationFlows);
    m_historyFlows = std::make_unique<HistoryFlows>(parts, *m_composerFlows);
    m_tagFlows = std::make_unique<TagFlows>(parts);
    m_undoFlows = std::make_unique<UndoFlows>(parts, *m_navigationFlows, *m_composerFlows);

    connect(m_stage.get(), &OverlayStage::screenChanged, this, &OverlaySession::screenChanged);
    // The tool's state is brought up to date before the signal goes out, so a listener that asks
    // for dateEditor() or tagPicker() finds what belongs to the new tool.
    connect(m_stage.get(), &OverlayStage::toolChanged, this, [this] {
        keepToolState();
        Q_EMIT toolChanged();
    });
    connect(m_stage.get(), &OverlayStage::confirmationChanged, this, &OverlaySession::confirmationChanged);
    connect(m_status.get(), &OverlayStatusLine::errorChanged, this, &OverlaySession::errorChanged);
    connect(m_status.get(), &OverlayStatusLine::noticeChanged, this, &OverlaySession::noticeChanged);

    // A completion made for other text than a field now holds ends.
    connect(m_list.get(), &OverlayList::searchTextReplaced, m_tags.get(), &TagEditor::resetCompletion);
    connect(m_composer.get(), &ThreadComposer::titleInputChanged, this,
            [this] { m_tags->resetCompletion(m_composer->titleInput().text); });
    // Unfinished work is the new-thread screen, the editors, the followed links and the composer's drafts.
    const auto check = [this] { checkUnfinishedWork(); };
    // Connected to the session's own signals, so one connection each covers whatever changes the
    // screen or tool on the stage.
    connect(this, &OverlaySession::screenChanged, this, check);
    connect(this, &OverlaySession::toolChanged, this, check);
    connect(m_composer.get(), &ThreadComposer::changed, this, check);
    connect(m_composer.get(), &ThreadComposer::draftHistoryChanged, this, check);
    connect(m_places.get(), &PlacesEditor::changed, this, check);
    connect(m_navigation.get(), &ThreadNavigation::visitsChanged, this, check);
    connect(&m_services.store, &ThreadStore::threadsChanged, this, check);
    // A notification about a thread that was still loading opens once every thread is there.
    connect(&m_services.store, &ThreadStore::restLoaded, this,
            [this] { m_navigationFlows->resumePendingNotification(); });
    // Every change of the composer counts: the moment the turn starts to differ is the one that collapses.
    connect(m_composer.get(), &ThreadComposer::changed, this,
            &OverlaySession::collapseOnResponsibilityChange);
}

// Defined here because the header only forward-declares the types its unique pointers own, and
// deleting them needs the full definitions.
OverlaySession::~OverlaySession() = default;

void OverlaySession::checkUnfinishedWork() {
    // Once the operation under way has ended: halfway through one, the work may look finished for a moment.
    if (std::exchange(m_checkPending, true)) {
        return;
    }
    // Queued on the event loop, so a burst of changes ends in a single check: three signals within
    // one operation set the flag once and post one call. With the session as context, a call still
    // waiting is dropped when the session is destroyed.
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Cleared first, so changes caused by the check itself can queue another one.
            m_checkPending = false;
            const bool prevents = m_navigationFlows->preventsAutomaticReset();
            // Only the step from true to false resumes the notification. The exchange stores the
            // new value before that, and a check that finds false twice in a row does nothing.
            if (std::exchange(m_preventedReset, prevents) && !prevents) {
                m_navigationFlows->resumePendingNotification();
            }
        },
        Qt::QueuedConnection);
}

void OverlaySession::collapseOnResponsibilityChange() {
    const bool changing = m_composer->isChangingResponsibility();
    // Folds on the step from false to true only. While the turn stays different, updates the user
    // expands again are left open; once it matches again, the next difference folds them anew.
    if (changing && !m_wasChangingResponsibility) {
        m_history->setUpdatesExpanded(false);
    }
    m_wasChangingResponsibility = changing;
}

const OverlayScreen& OverlaySession::screen() const {
    return m_stage->screen();
}

std::optional<WorkThread> OverlaySession::thread() const {
    return m_stage->thread();
}

const std::optional<OverlayTool>& OverlaySession::tool() const {
    return m_stage->tool();
}

void OverlaySession::setTool(const std::optional<Tool>& tool) {
    // The session's reaction comes back through toolChanged, so a tool set directly on the stage
    // gets the same treatment.
    m_stage->setTool(tool);
}

void OverlaySession::keepToolState() {
    if (isToolOpen(Tool::Kind::reminder)) {
        openDateEditor(Tool::Kind::reminder);
    } else if (isToolOpen(Tool::Kind::snooze)) {
        openDateEditor(Tool::Kind::snooze);
    } else {
        // Reached for every other tool and for none at all, so a date editor never outlives its
        // tool.
        m_dateEditor.reset();
    }
    if (!isToolOpen(Tool::Kind::tags)) {
        // Held by shared pointer, so a caller with its own copy can still finish using the picker.
        m_tagPicker.reset();
    } else if (!m_tagPicker) {
        m_tagPicker = std::make_shared<TagPicker>(
            m_services.store, *m_tags, [this](const QString& name) { return m_tagFlows->toggleTag(name); });
        // A new thread's tags are its draft tags and its title's hashtags.
        connect(m_composer.get(), &ThreadComposer::changed, m_tagPicker.get(), &TagPicker::changed);
    }
}

void OverlaySession::openDateEditor(Tool::Kind kind) {
    const ThreadDateEditor::Purpose purpose =
        kind == Tool::Kind::snooze ? ThreadDateEditor::Purpose::snooze : ThreadDateEditor::Purpose::reminder;
    // Setting the open tool again keeps the editor and what was chosen in it. Going from reminder
    // to snooze changes the purpose, so a new editor replaces the old one.
    if (m_dateEditor && m_dateEditor->purpose() == purpose) {
        return;
    }
    m_dateEditor =
        std::make_shared<ThreadDateEditor>(purpose, m_services.clock, *m_stage, m_services.preferences);
    // The connections capture a plain pointer: a shared one stored in the editor's own connection
    // would keep the editor alive for good.
    ThreadDateEditor* editor = m_dateEditor.get();
    connect(editor, &ThreadDateEditor::saveRequested, this,
            [this, editor](const std::optional<ThreadReminder>& reminder) { saveDate(editor, reminder); });
    connect(editor, &ThreadDateEditor::closeRequested, this, [this, editor] { closeDateEditor(editor); });
    // Comes last, so that a request raised while appearing would already find its handlers and the
    // editor in place.
    editor->appear();
}

void OverlaySession::saveDate(ThreadDateEditor* editor, const std::optional<ThreadReminder>& reminder) {
    bool saved = false;
    if (editor->purpose() == ThreadDateEditor::Purpose::reminder) {
        saved = m_composerFlows->setReminder(reminder);
    } else {
        // A snooze is stored as a date, so the chosen reminder is resolved with the clock's
        // calendar. No choice stays empty through the transform and reaches snoozeThread() as no
        // date.
        const Calendar calendar = m_services.clock.calendar();
        saved = m_composerFlows->snoozeThread(
            reminder.transform([&calendar](const ThreadReminder& until) { return until.date(calendar); }),
            m_services.clock.now());
    }
    // When the save fails the editor stays open with its choice, and closeDateEditor(), which
    // would clear the error line, is not called.
    if (saved) {
        closeDateEditor(editor);
    }
}

void OverlaySession::closeDateEditor(const ThreadDateEditor* editor) {
    // The pointer is only compared here, never dereferenced, so an editor that was replaced can
    // neither clear the error nor close the current tool.
    if (m_dateEditor.get() != editor) {
        return;
    }
    // The session drops the editor with its tool; whoever called in holds it until the call returns.
    m_status->setError(std::nullopt);
    setTool(std::nullopt);
}

bool OverlaySession::isToolOpen(Tool::Kind kind) const {
    return m_stage->isToolOpen(kind);
}

bool OverlaySession::isShowing(Tool::Panel panel) const {
    return m_stage->isShowing(panel);
}

const std::optional<OverlayConfirmation>& OverlaySession::confirmation() const {
    return m_stage->confirmation();
}

void OverlaySession::setConfirmation(const std::optional<Confirmation>& confirmation) {
    m_stage->setConfirmation(confirmation);
}

const std::optional<QString>& OverlaySession::error() const {
    return m_status->error();
}

const std::optional<OverlayNotice>& OverlaySession::notice() const {
    return m_status->notice();
}

void OverlaySession::notePresented() {
    // Raised before the signal, so listeners read the new revision.
    ++m_presentationRevision;
    Q_EMIT presentationRevisionChanged();
}

} // namespace vorla
