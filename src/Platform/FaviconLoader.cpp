#include "Platform/FaviconLoader.h"

#include "Platform/NetworkAccess.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QTimer>
#include <memory>

namespace vorla {

FaviconLoader::FaviconLoader(Network network, std::chrono::milliseconds timeout, QObject* parent)
    : QObject(parent)
    , m_network(network == Network::online ? createCookielessNetworkAccess(this) : nullptr)
    , m_timeout(timeout) {}

Cancellable FaviconLoader::load(const QUrl& address, ImageHandler handler) {
    if (!m_network) {
        auto cancelled = std::make_shared<bool>(false);
        QTimer::singleShot(0, this, [cancelled, handler = std::move(handler)] {
            if (!*cancelled) {
                handler(std::nullopt);
            }
        });
        return Cancellable([cancelled] { *cancelled = true; });
    }
    QNetworkRequest request(address);
    request.setTransferTimeout(static_cast<int>(m_timeout.count()));
    QNetworkReply* reply = m_network->get(request);
    // Favicons are small; a body past this is not one and is not read to its end.
    constexpr qint64 maximumBytes = 1024 * 1024;
    connect(reply, &QNetworkReply::downloadProgress, this, [reply](qint64 received, qint64) {
        if (received > maximumBytes) {
            reply->abort();
        }
    });
    connect(reply, &QNetworkReply::finished, this, [reply, handler = std::move(handler)] {
        reply->deleteLater();
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (reply->error() != QNetworkReply::NoError || status < 200 || status >= 300) {
            handler(std::nullopt);
            return;
        }
        QImage image = QImage::fromData(reply->readAll());
        handler(image.isNull() ? std::nullopt : std::optional(std::move(image)));
    });
    return Cancellable([this, reply = QPointer<QNetworkReply>(reply)] {
        // The reply lives no longer than this loader, which owns its network access.
        if (reply) {
            reply->disconnect(this);
            // Deleting a running reply hangs up the connection.
            reply->deleteLater();
        }
    });
}

} // namespace vorla
