#pragma once

#include "Features/Settings/OverlayShortcut.h"

#include <QAbstractButton>
#include <QPointer>
#include <functional>
#include <optional>

class QKeyEvent;
class QPainter;

namespace vorla {

class Motion;

// The control with which the user records a new global shortcut. At rest it shows the current shortcut;
// clicked, it takes the keyboard and reports the next key combination that can be a shortcut. A
// combination that cannot beeps and shows "Unsupported shortcut" while recording goes on; Escape cancels.
// While it records it holds the whole keyboard, and every key reaches it: combinations the application
// would take as shortcuts (Ctrl+Q) and combinations another program has grabbed for the desktop alike.
// It stores nothing: the page passes a recorded shortcut on. Each change of what it shows moves on a
// spring: the recording prompt comes in from the leading edge as the shortcut leaves by the trailing one,
// and back; colours and texts blend. Under Reduce Motion each change lands at once.
//
// Screen readers read each step from the accessible description, which carries the control's state and
// the latest announcement.
class ShortcutRecorderButton final : public QAbstractButton {
    Q_OBJECT

public:
    explicit ShortcutRecorderButton(QWidget* parent = nullptr);
    ~ShortcutRecorderButton() override;

    // The shortcut shown at rest.
    void setShortcut(const OverlayShortcut& shortcut);
    // The current shortcut could not be registered or the last change was refused: shown in orange.
    void setHasRegistrationFailure(bool failure);

    bool isRecording() const { return m_isRecording; }
    // The last key pressed while recording could not be a shortcut.
    bool showsInvalidKey() const { return m_showsInvalidKey; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

Q_SIGNALS:
    // True when recording begins and false when it ends, once each.
    void recordingChanged(bool recording);
    // A recorded shortcut, told after the end of recording.
    void shortcutRecorded(const OverlayShortcut& shortcut);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    enum class Focus { restore, leave };

    // What the control draws in one state.
    struct Look {
        bool recording = false;
        // While recording, the prompt; at rest, the shortcut's modifiers and key.
        QString prompt;
        QString modifiers;
        QString key;
        QColor fill;
        QColor border;
        qreal borderWidth = 0;
        QColor text;
        QColor modifiersText;
    };

    void beginRecording();
    void finishRecording(Focus focus);
    void keyPressedWhileRecording(const QKeyEvent& key);
    void setShowsInvalidKey(bool shows);
    void describe();
    void announce(const QString& text);
    Look look() const;
    // Makes the change and moves from what was shown before it to what it shows now.
    void animate(const std::function<void()>& change);
    void paintContent(QPainter& painter, const Look& look, const QRect& area, qreal opacity) const;

    OverlayShortcut m_shortcut;
    bool m_hasRegistrationFailure = false;
    bool m_isRecording = false;
    bool m_showsInvalidKey = false;
    // The widget that had the keyboard before recording took it, to give it back.
    QPointer<QWidget> m_previousFocus;
    Motion* m_motion;
    // What the change under way leaves, and how far it is: 1 once it has landed.
    std::optional<Look> m_leaving;
    qreal m_progress = 1;
};

} // namespace vorla
