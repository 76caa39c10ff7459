#pragma once

#include "Features/Overlay/Commands/OverlayCommands.h"

#include <QUuid>
#include <QWidget>
#include <chrono>
#include <functional>

class QLabel;
class QPropertyAnimation;
class QPushButton;

namespace vorla {

class FloatingSurface;
class OverlayScene;
class ThreadComposer;
class ScaleFadeEffect;

// The short-lived confirmation line at the bottom of the overlay ("Copied 1 thread."): it shows the
// session's notice for 2 seconds, or 5 when the notice reports a draft change, which it then offers to
// undo. Only such a notice takes clicks; an ordinary one lets them through to the content beneath. It
// grows from 90 % as it fades in, and fades out once the notice is gone.
class OverlayNoticeToast final : public QWidget {
    Q_OBJECT

public:
    // Calls the function once after the delay, for as long as the context lives.
    using Timer =
        std::function<void(QObject* context, std::chrono::milliseconds delay, std::function<void()>)>;

    // The room around the card that its shadow draws into: part of the toast's geometry.
    static constexpr int shadowRoom = 32;

    OverlayNoticeToast(const OverlayScene& scene, const ThreadComposer& composer,
                       const OverlayCommands& commands, QWidget* parent = nullptr, Timer timer = {});

    QString text() const;
    // Whether the "Undo" button is shown.
    bool offersUndo() const;
    // Its size, shadow room included, for its text on one line, or wrapped onto at most two within the
    // width when one line would be wider.
    QSize fittedSize(int width) const;

Q_SIGNALS:
    // A notice with new content came: its size may have changed.
    void contentChanged();

private:
    void showNotice();
    void animateTo(qreal progress);

    const OverlayScene& m_scene;
    const ThreadComposer& m_composer;
    OverlayCommands m_commands;
    const Timer m_timer;
    FloatingSurface* m_card;
    QLabel* m_text;
    QPushButton* m_undo;
    ScaleFadeEffect* m_transition;
    QPropertyAnimation* m_animation;
    QUuid m_shownID;
};

} // namespace vorla
