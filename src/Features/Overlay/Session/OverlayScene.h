#pragma once

#include "Features/Overlay/Session/OverlaySessionServices.h"
#include "Features/Overlay/Session/OverlayStage.h"
#include "Features/Overlay/Session/OverlayStatusLine.h"

#include <QObject>
#include <memory>

namespace vorla {

class OverlaySession;
class TagPicker;
class ThreadDateEditor;

// What the whole overlay shows around the features, read-only: where it stands (the screen, the open tool
// and the pending question), the error and notice lines, and the store and clock they are read with. Views
// draw from it and follow the signals of the stage and the status line it hands out; whatever they change
// goes through the commands.
class OverlayScene final : public QObject {
    Q_OBJECT

public:
    explicit OverlayScene(const OverlaySession& session, QObject* parent = nullptr);

    const OverlayStage& stage() const;
    const OverlayStatusLine& status() const;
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
    void presentationRevisionChanged();

private:
    const OverlaySession& m_session;
};

} // namespace vorla
