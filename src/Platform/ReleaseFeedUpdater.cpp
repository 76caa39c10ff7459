/*
 * Runs one update check at a time and reports its outcome through the `present` callback. start()
 * opens checking, checkForUpdates() closes it and sends the request, and finish() reads the reply,
 * opens checking again and then presents the result. The m_canCheck flag is both the guard against
 * overlapping checks and the state announced to listeners.
 */
#include "Platform/ReleaseFeedUpdater.h"

#include "Foundation/LogCategories.h"
#include "Platform/NetworkAccess.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

namespace vorla {

namespace {

// In our own words: a reply's error text quotes what the server wrote in its status line, and what a server
// writes has no place in the app's alert.
QString failure(const QNetworkReply& reply) {
    const QVariant status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // No status code means no HTTP answer arrived, as with a failed lookup or connection.
    if (!status.isValid()) {
        return QStringLiteral("The update server could not be reached.");
    }
    const int code = status.toInt();
    if (code < 200 || code >= 300) {
        return QStringLiteral("The update server answered with status %1.").arg(code);
    }
    // Reached when the status was a success but the transfer still failed, for example when it was
    // aborted for its size after a 200.
    return QStringLiteral("The update information could not be read.");
}

} // namespace

ReleaseFeedUpdater::ReleaseFeedUpdater(QUrl feed, QVersionNumber running, QObject* parent)
    : ReleaseFeedUpdater(std::move(feed), std::move(running), Limits{}, parent) {}

ReleaseFeedUpdater::ReleaseFeedUpdater(QUrl feed, QVersionNumber running, Limits limits, QObject* parent)
    : SoftwareUpdater(parent)
    , m_feed(std::move(feed))
    , m_running(std::move(running))
    , m_limits(limits)
    , m_network(createCookielessNetworkAccess(this)) {}

bool ReleaseFeedUpdater::canCheckForUpdates() const {
    return m_canCheck;
}

void ReleaseFeedUpdater::start() {
    // A repeated start must change nothing: during a running check it would otherwise open the way
    // to a second one.
    if (m_started) {
        return;
    }
    m_started = true;
    setCanCheck(true);
}

void ReleaseFeedUpdater::checkForUpdates() {
    if (!m_canCheck) {
        return;
    }
    // Closed before the request goes out; finish() is what opens it again, so each path of a check
    // has to end there.
    setCanCheck(false);
    QNetworkRequest request(m_feed);
    // The feed never moves off https.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setTransferTimeout(static_cast<int>(m_limits.timeout.count()));
    QNetworkReply* reply = m_network->get(request);
    // Counts the bytes received and ignores the announced total, which may be unknown. Aborting
    // makes the reply emit finished, so an oversized feed still reaches finish() and is reported
    // as a failure.
    connect(reply, &QNetworkReply::downloadProgress, reply, [this, reply](qint64 received, qint64) {
        if (received > m_limits.maximumBytes) {
            reply->abort();
        }
    });
    connect(reply, &QNetworkReply::finished, this, [this, reply] { finish(reply); });
}

void ReleaseFeedUpdater::finish(QNetworkReply* reply) {
    reply->deleteLater();
    // Starts as a failure and is replaced only when the transfer succeeded. The channels are asked
    // for at that point, so a choice changed during the check counts.
    UpdateCheckOutcome outcome = UpdateCheckFailed{failure(*reply)};
    if (reply->error() == QNetworkReply::NoError) {
        const auto newest = ReleaseFeed::newestRelease(
            reply->readAll(), allowedChannels ? allowedChannels() : QStringList(), m_running);
        if (!newest) {
            outcome = UpdateCheckFailed{newest.error()};
        } else if (*newest) {
            outcome = UpdateAvailable{**newest};
        } else {
            outcome = UpToDate{};
        }
    }
    if (const auto* failed = std::get_if<UpdateCheckFailed>(&outcome)) {
        // The network's own error code, not its text: that may quote what the server wrote.
        qCWarning(logs::updates).noquote() << QStringLiteral("The update check failed (network error %1): %2")
                                                  .arg(int(reply->error()))
                                                  .arg(failed->message);
    }
    // Opened before presenting, so that `present` may start another check straight away.
    setCanCheck(true);
    if (present) {
        present(outcome);
    }
}

// Signals real changes alone, and stores the value first, so a slot that asks canCheckForUpdates()
// gets the new one.
void ReleaseFeedUpdater::setCanCheck(bool canCheck) {
    if (m_canCheck != canCheck) {
        m_canCheck = canCheck;
        Q_EMIT canCheckForUpdatesChanged(canCheck);
    }
}

} // namespace vorla
