#pragma once

#include "Features/Settings/OverlayShortcut.h"

#include <QObject>
#include <QString>
#include <optional>

namespace vorla {

// What the Shortcuts page reads and asks of the overlay's global shortcut. The shortcut itself is read from
// the preferences; it changes only through setShortcut().
class ShortcutSettings : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    // Why the saved shortcut could not be registered; none after it was.
    virtual const std::optional<QString>& registrationError() const = 0;
    // Why the last change of the shortcut was refused; none after a change succeeded.
    virtual const std::optional<QString>& changeError() const = 0;

    // Makes the shortcut the global one, or says in changeError() why not.
    virtual void setShortcut(const OverlayShortcut& shortcut) = 0;
    // Told true when the recorder starts listening and false when it stops, so the shortcut being
    // replaced reaches the recorder instead of toggling the overlay.
    virtual void recordingChanged(bool recording) = 0;

Q_SIGNALS:
    void registrationErrorChanged();
    void changeErrorChanged();
};

} // namespace vorla
