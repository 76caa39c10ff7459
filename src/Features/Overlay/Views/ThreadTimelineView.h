#pragma once

#include "Foundation/Date.h"

#include <QWidget>

class QVBoxLayout;

namespace vorla {

class OverlaySession;
struct ThreadTimelineRow;

// The read-only history of the open thread, newest first under day headings; empty on any other screen
// and once the thread is gone. It follows the session, the store and the minute refresh of `now`.
class ThreadTimelineView final : public QWidget {
    Q_OBJECT

public:
    explicit ThreadTimelineView(OverlaySession& session, QWidget* parent = nullptr);

    void setNow(Date now);
    void refresh();

protected:
    void changeEvent(QEvent* event) override;

private:
    QWidget* makeRow(const ThreadTimelineRow& row);

    OverlaySession& m_session;
    QVBoxLayout* m_layout;
    Date m_now = Date::now();
};

} // namespace vorla
