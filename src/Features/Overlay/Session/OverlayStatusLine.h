#pragma once

#include "Features/Overlay/Session/OverlaySessionTypes.h"
#include "Features/Sounds/SoundCue.h"
#include "Features/Threads/ThreadStoreError.h"

#include <QObject>
#include <QString>
#include <QUuid>
#include <expected>
#include <functional>
#include <optional>

namespace vorla {

// The overlay's one line of feedback: the error that stays until the next success, the transient notice,
// and the cues that go with them.
class OverlayStatusLine final : public QObject {
    Q_OBJECT

public:
    explicit OverlayStatusLine(std::function<void(SoundCue)> onSound);

    const std::optional<QString>& error() const { return m_error; }
    void setError(const std::optional<QString>& error);
    const std::optional<OverlayNotice>& notice() const { return m_notice; }
    void setNotice(const std::optional<OverlayNotice>& notice);
    // Only while the notice is still that one: an expiring toast never hides a newer notice.
    void dismissNotice(const QUuid& noticeID);
    void cue(SoundCue cue) const;
    // The error line with the error cue, and no notice to contradict it.
    void refuse(const QString& message);
    // Every store change: success clears the error line, a failure shows it with the cue (slips go quiet).
    bool attempt(const std::function<std::expected<void, ThreadStoreError>()>& action);

Q_SIGNALS:
    void errorChanged();
    void noticeChanged();

private:
    const std::function<void(SoundCue)> m_onSound;
    std::optional<QString> m_error;
    std::optional<OverlayNotice> m_notice;
};

} // namespace vorla
