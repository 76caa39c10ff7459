#pragma once

#include "Platform/SoftwareUpdater.h"

#include <QPointer>
#include <QUrl>
#include <chrono>

class QNetworkAccessManager;
class QNetworkReply;

namespace vorla {

// Reads the releases feed at a fixed https address and tells what it offers; it downloads and runs
// nothing: an update is fetched by the user from its download page.
class ReleaseFeedUpdater final : public SoftwareUpdater {
    Q_OBJECT

public:
    struct Limits {
        std::chrono::milliseconds timeout = std::chrono::seconds(20);
        qint64 maximumBytes = 1024 * 1024;
    };

    ReleaseFeedUpdater(QUrl feed, QVersionNumber running, QObject* parent = nullptr);
    ReleaseFeedUpdater(QUrl feed, QVersionNumber running, Limits limits, QObject* parent = nullptr);

    bool canCheckForUpdates() const override;
    void start() override;
    void checkForUpdates() override;

private:
    void setCanCheck(bool canCheck);
    void finish(QNetworkReply* reply);

    const QUrl m_feed;
    const QVersionNumber m_running;
    const Limits m_limits;
    QNetworkAccessManager* m_network;
    bool m_started = false;
    bool m_canCheck = false;
};

} // namespace vorla
