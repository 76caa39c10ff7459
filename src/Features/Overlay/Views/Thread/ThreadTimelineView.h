#pragma once

#include "Features/Overlay/Views/Common/RowFittingListView.h"
#include "Foundation/Date.h"

#include <QUrl>
#include <functional>
#include <optional>

namespace vorla {

class HistoryEditor;
class OverlayScene;
class ThreadTimelineDelegate;
class ThreadTimelineModel;

// The read-only history of the open thread, newest first under day headings, painted row by row from a
// model; empty on any other screen and once the thread is gone. It is as tall as its rows: the thread's
// pane scrolls, not the timeline.
class ThreadTimelineView final : public RowFittingListView {
    Q_OBJECT

public:
    ThreadTimelineView(const OverlayScene& scene, const HistoryEditor& history, QWidget* parent = nullptr);

    // Where a status's link goes when clicked.
    std::function<void(const QUrl&)> openLink;

    void setNow(Date now);
    const ThreadTimelineModel& timeline() const { return *m_model; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    std::optional<QUrl> linkAt(const QPoint& position) const;

    ThreadTimelineModel* m_model;
    ThreadTimelineDelegate* m_delegate;
    std::optional<QUrl> m_pressedLink;
};

} // namespace vorla
