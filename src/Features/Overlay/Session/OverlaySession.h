#pragma once

#include "Features/Overlay/Session/OverlaySessionServices.h"
#include "Features/Overlay/Session/OverlaySessionTypes.h"
#include "Features/Overlay/Session/OverlayTool.h"
#include "Features/Threads/ThreadModels.h"
#include "Features/Threads/ThreadStoreError.h"

#include <QObject>
#include <expected>
#include <functional>
#include <memory>
#include <optional>

namespace vorla {

class HistoryEditor;
class OverlayList;
class PlacesEditor;
class TagEditor;
class TagPicker;
class ThreadDateEditor;
class ThreadComposer;
class ThreadNavigation;

// The overlay's view model, a coordinator: it holds which screen and tool are up, the pending question and
// the error and notice lines, and owns one object per feature: the list, the composer, the tags, the Places,
// the History and the navigation between screens. Each feature changes only its own state and reaches the
// others through their operations; views bind to the feature they show. Changes of threads go through the
// store only. Main thread only. A signal tells that a field it names changed: by value where the field has
// equality (texts by canonical equivalence), else on every change.
class OverlaySession : public QObject {
    Q_OBJECT

public:
    using Screen = OverlayScreen;
    using Notice = OverlayNotice;
    using Tool = OverlayTool;
    using Confirmation = OverlayConfirmation;

    // Starts on the list with the first match of the empty query selected.
    explicit OverlaySession(const OverlaySessionServices& services, QObject* parent = nullptr);
    ~OverlaySession() override;

    const OverlaySessionServices& services() const { return m_services; }
    ThreadStore& store() const { return m_services.store; }
    OverlayList& list() const { return *m_list; }
    ThreadComposer& composer() const { return *m_composer; }
    TagEditor& tags() const { return *m_tags; }
    PlacesEditor& places() const { return *m_places; }
    HistoryEditor& history() const { return *m_history; }
    ThreadNavigation& navigation() const { return *m_navigation; }

    // Changes only through the navigation.
    const Screen& screen() const { return m_screen; }
    // The thread of a thread's screen while the store holds it.
    std::optional<WorkThread> thread() const;
    const std::optional<Tool>& tool() const { return m_tool; }
    // Opening the reminder or snooze editor or the tag picker gives it fresh state, which lasts until the
    // tool closes: setting the open tool again keeps it.
    void setTool(const std::optional<Tool>& tool);
    // The open date editor's and tag picker's state; none while that tool is closed. Whoever shows or acts
    // on it holds it for as long as it needs it.
    const std::shared_ptr<ThreadDateEditor>& dateEditor() const { return m_dateEditor; }
    const std::shared_ptr<TagPicker>& tagPicker() const { return m_tagPicker; }
    bool isToolOpen(Tool::Kind kind) const;
    bool isShowing(Tool::Panel panel) const;
    const std::optional<Confirmation>& confirmation() const { return m_confirmation; }
    void setConfirmation(const std::optional<Confirmation>& confirmation);
    const std::optional<QString>& error() const { return m_error; }
    void setError(const std::optional<QString>& error);
    const std::optional<Notice>& notice() const { return m_notice; }
    void setNotice(const std::optional<Notice>& notice);
    // Only while the notice is still that one: an expiring toast never hides a newer notice.
    void dismissNotice(const QUuid& noticeID);

    // Every store change: success clears the error line, a failure shows it with the cue (slips go quiet).
    bool attempt(const std::function<std::expected<void, ThreadStoreError>()>& action);
    // Unfinished work that a fresh session would lose: a new thread, an editor, a followed link, a draft.
    bool preventsAutomaticReset() const;

    // Raised by the overlay controller on every show: the list scrolls to the selection.
    qint64 presentationRevision() const { return m_presentationRevision; }
    void notePresented();

    // The composer's draft steps first, then the store's saved changes, never taking away a thread the user
    // still has work on.
    void step(UndoDirection direction);
    bool canStep(UndoDirection direction) const;
    std::optional<QString> stepName(UndoDirection direction) const;

Q_SIGNALS:
    void screenChanged();
    void toolChanged();
    void confirmationChanged();
    void errorChanged();
    void noticeChanged();
    void presentationRevisionChanged();

private:
    friend class ThreadNavigation;

    void setScreen(const Screen& screen);
    // Creates the state of a tool that opened and drops that of one that closed.
    void keepToolState();
    void restoreHistory(UndoDirection direction);
    // A held notification opens as soon as the work that held it back is gone.
    void checkUnfinishedWork();
    // The moment the composer's turn starts to differ from the thread's, the History's updates fold away.
    void collapseOnResponsibilityChange();

    const OverlaySessionServices m_services;
    Screen m_screen = Screen::list();
    std::optional<Tool> m_tool;
    std::optional<Confirmation> m_confirmation;
    std::optional<QString> m_error;
    std::optional<Notice> m_notice;
    qint64 m_presentationRevision = 0;
    bool m_preventedReset = false;
    bool m_checkPending = false;
    bool m_wasChangingResponsibility = false;
    std::unique_ptr<TagEditor> m_tags;
    std::unique_ptr<OverlayList> m_list;
    std::unique_ptr<ThreadComposer> m_composer;
    std::unique_ptr<PlacesEditor> m_places;
    std::unique_ptr<HistoryEditor> m_history;
    std::unique_ptr<ThreadNavigation> m_navigation;
    std::shared_ptr<ThreadDateEditor> m_dateEditor;
    std::shared_ptr<TagPicker> m_tagPicker;
};

} // namespace vorla
