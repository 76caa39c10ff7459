#pragma once

#include "Features/Overlay/Session/OverlaySessionServices.h"
#include "Features/Overlay/Session/OverlaySessionTypes.h"
#include "Features/Overlay/Session/OverlayTool.h"
#include "Features/Threads/ThreadModels.h"

#include <QObject>
#include <memory>
#include <optional>

namespace vorla {

class OverlaySession;
class TagPicker;
class ThreadDateEditor;

// What the whole overlay shows around the features, read-only: the screen and the open tool, the pending
// question, the error and notice lines, and the store and clock they are read with. Views draw from it and
// follow its signals; whatever they change goes through the commands.
class OverlayScene final : public QObject {
    Q_OBJECT

public:
    explicit OverlayScene(const OverlaySession& session, QObject* parent = nullptr);

    const OverlayScreen& screen() const;
    // The thread of a thread's screen while the store holds it.
    std::optional<WorkThread> thread() const;
    const std::optional<OverlayTool>& tool() const;
    bool isToolOpen(OverlayTool::Kind kind) const;
    bool isShowing(OverlayTool::Panel panel) const;
    const std::optional<OverlayConfirmation>& confirmation() const;
    const std::optional<QString>& error() const;
    const std::optional<OverlayNotice>& notice() const;
    qint64 presentationRevision() const;
    // The open date editor's and tag picker's state; none while that tool is closed.
    const std::shared_ptr<ThreadDateEditor>& dateEditor() const;
    const std::shared_ptr<TagPicker>& tagPicker() const;

    const ThreadStore& store() const;
    const OverlaySessionServices::Clock& clock() const;
    const AppPreferences& preferences() const;
    const PlacePageTitles& pageTitles() const;
    const LoadFavicon& loadFavicon() const;

Q_SIGNALS:
    void screenChanged();
    void toolChanged();
    void confirmationChanged();
    void errorChanged();
    void noticeChanged();
    void presentationRevisionChanged();

private:
    const OverlaySession& m_session;
};

} // namespace vorla
