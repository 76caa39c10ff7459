#pragma once

#include "Features/Overlay/Session/OverlaySessionServices.h"
#include "Features/Overlay/Session/OverlaySessionTypes.h"
#include "Features/Overlay/Session/OverlayTool.h"
#include "Features/Threads/ThreadModels.h"
#include "Features/Threads/ThreadReminder.h"

#include <QObject>
#include <memory>
#include <optional>

namespace vorla {

class ComposerFlows;
class HistoryEditor;
class HistoryFlows;
class NavigationFlows;
class OverlayList;
class OverlayStage;
class OverlayStatusLine;
class PlacesEditor;
class PlacesFlows;
class TagEditor;
class TagFlows;
class TagPicker;
class ThreadComposer;
class ThreadDateEditor;
class ThreadNavigation;
class UndoFlows;

// The overlay's view model, a coordinator: it holds where the overlay stands (the screen, the tool, the
// pending question) and the status line, and owns one object per feature: the list, the composer, the tags,
// the Places, the History and the navigation between screens, each changing only its own state and knowing
// none of the others. What the user does across features runs in the flows, which the session owns too.
// Views bind to the feature they show. Changes of threads go through the store only. Main thread only. A
// signal tells that a field it names changed: by value where the field has equality (texts by canonical
// equivalence), else on every change.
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
    OverlayStatusLine& status() const { return *m_status; }
    // Where the overlay stands, for those that only read it; it changes only through the flows.
    const OverlayStage& stage() const { return *m_stage; }

    NavigationFlows& navigationFlows() const { return *m_navigationFlows; }
    ComposerFlows& composerFlows() const { return *m_composerFlows; }
    PlacesFlows& placesFlows() const { return *m_placesFlows; }
    HistoryFlows& historyFlows() const { return *m_historyFlows; }
    TagFlows& tagFlows() const { return *m_tagFlows; }
    UndoFlows& undoFlows() const { return *m_undoFlows; }

    // Changes only through the flows.
    const Screen& screen() const;
    // The thread of a thread's screen while the store holds it.
    std::optional<WorkThread> thread() const;
    const std::optional<Tool>& tool() const;
    // Opening the reminder or snooze editor or the tag picker gives it fresh state, which lasts until the
    // tool closes: setting the open tool again keeps it.
    void setTool(const std::optional<Tool>& tool);
    // The open date editor's and tag picker's state; none while that tool is closed. Whoever shows or acts
    // on it holds it for as long as it needs it.
    const std::shared_ptr<ThreadDateEditor>& dateEditor() const { return m_dateEditor; }
    const std::shared_ptr<TagPicker>& tagPicker() const { return m_tagPicker; }
    bool isToolOpen(Tool::Kind kind) const;
    bool isShowing(Tool::Panel panel) const;
    const std::optional<Confirmation>& confirmation() const;
    void setConfirmation(const std::optional<Confirmation>& confirmation);
    const std::optional<QString>& error() const;
    const std::optional<Notice>& notice() const;

    // Raised by the overlay controller on every show: the list scrolls to the selection.
    qint64 presentationRevision() const { return m_presentationRevision; }
    void notePresented();

Q_SIGNALS:
    void screenChanged();
    void toolChanged();
    void confirmationChanged();
    void errorChanged();
    void noticeChanged();
    void presentationRevisionChanged();

private:
    // Creates the state of a tool that opened and drops that of one that closed.
    void keepToolState();
    void openDateEditor(Tool::Kind kind);
    // Saves what the date editor chose and closes it once the store took it.
    void saveDate(ThreadDateEditor* editor, const std::optional<ThreadReminder>& reminder);
    // Only while it is still the open one: an editor the session has let go of (a palette row run late)
    // leaves a newer tool alone.
    void closeDateEditor(const ThreadDateEditor* editor);
    // A held notification opens as soon as the work that held it back is gone.
    void checkUnfinishedWork();
    // The moment the composer's turn starts to differ from the thread's, the History's updates fold away.
    void collapseOnResponsibilityChange();

    const OverlaySessionServices m_services;
    std::unique_ptr<OverlayStage> m_stage;
    std::unique_ptr<OverlayStatusLine> m_status;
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
    std::unique_ptr<NavigationFlows> m_navigationFlows;
    std::unique_ptr<ComposerFlows> m_composerFlows;
    std::unique_ptr<PlacesFlows> m_placesFlows;
    std::unique_ptr<HistoryFlows> m_historyFlows;
    std::unique_ptr<TagFlows> m_tagFlows;
    std::unique_ptr<UndoFlows> m_undoFlows;
    std::shared_ptr<ThreadDateEditor> m_dateEditor;
    std::shared_ptr<TagPicker> m_tagPicker;
};

} // namespace vorla
