#pragma once

#include "Platform/ReleaseFeed.h"

#include <QObject>
#include <functional>

namespace vorla {

// What a finished update check found.
struct UpToDate {};
struct UpdateAvailable {
    Release release;
};
struct UpdateCheckFailed {
    QString message;
};
using UpdateCheckOutcome = std::variant<UpToDate, UpdateAvailable, UpdateCheckFailed>;

// Checks for newer releases of the app. It can check only once started and while no check is running,
// which it reports whenever that changes.
class SoftwareUpdater : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    // Asked at each check: the channels besides the stable one that may be offered.
    std::function<QStringList()> allowedChannels;
    // Told each user-requested check's outcome, to show it.
    std::function<void(const UpdateCheckOutcome&)> present;

    virtual bool canCheckForUpdates() const = 0;
    virtual void start() = 0;
    virtual void checkForUpdates() = 0;

Q_SIGNALS:
    void canCheckForUpdatesChanged(bool canCheck);
};

} // namespace vorla
