#pragma once

#include "Features/Settings/LoginItemStatus.h"

#include <QObject>
#include <QString>
#include <optional>

namespace vorla {

// What the General page reads and asks of the app's login item.
class LaunchAtLoginSettings : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    virtual LoginItemStatus status() const = 0;
    // The description of the last failed change, none after a success.
    virtual std::optional<QString> lastError() const = 0;

    virtual void setEnabled(bool enabled) = 0;
    // Re-reads the status, so a change made in the desktop's own settings shows.
    virtual void refresh() = 0;

    // Whether the desktop has settings of its own for startup applications that openLoginItems() opens.
    virtual bool canOpenLoginItems() const = 0;
    virtual void openLoginItems() = 0;

Q_SIGNALS:
    void statusChanged();
    void lastErrorChanged();
};

} // namespace vorla
