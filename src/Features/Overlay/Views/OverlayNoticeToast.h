#pragma once

#include <QUuid>
#include <QWidget>
#include <chrono>
#include <functional>

class QLabel;
class QPushButton;

namespace vorla {

class OverlaySession;

// The short-lived confirmation line at the bottom of the overlay ("Copied 1 thread."): it shows the
// session's notice for 2 seconds, or 5 when the notice reports a draft change, which it then offers to
// undo. Only such a notice takes clicks; an ordinary one lets them through to the content beneath.
class OverlayNoticeToast final : public QWidget {
    Q_OBJECT

public:
    // Calls the function once after the delay, for as long as the context lives.
    using Timer =
        std::function<void(QObject* context, std::chrono::milliseconds delay, std::function<void()>)>;

    explicit OverlayNoticeToast(OverlaySession& session, QWidget* parent = nullptr, Timer timer = {});

    QString text() const;
    // Whether the "Undo" button is shown.
    bool offersUndo() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void showNotice();

    OverlaySession& m_session;
    const Timer m_timer;
    QLabel* m_text;
    QPushButton* m_undo;
    QUuid m_shownID;
};

} // namespace vorla
