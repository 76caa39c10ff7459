#include "Platform/FaviconLoader.h"

#include "Foundation/LogCategories.h"
#include "Platform/NetworkAccess.h"

#include <QTimer>
#include <memory>

namespace vorla {

FaviconLoader::FaviconLoader(Network network, Limits limits, QObject* parent)
    : QObject(parent)
    , m_network(network == Network::online ? createCookielessNetworkAccess(this) : nullptr)
    , m_limits(limits) {}

Cancellable FaviconLoader::load(const QUrl& address, ImageHandler handler) {
    return loadFile(address, [handler = std::move(handler)](const std::optional<QByteArray>& file) {
        handler(file ? std::optional(QImage::fromData(*file)) : std::nullopt);
    });
}

Cancellable FaviconLoader::loadFile(const QUrl& address, FaviconHandler handler) {
    if (!m_network) {
        auto cancelled = std::make_shared<bool>(false);
        QTimer::singleShot(0, this, [cancelled, handler = std::move(handler)] {
            if (!*cancelled) {
                handler(std::nullopt);
            }
        });
        return Cancellable([cancelled] { *cancelled = true; });
    }
    return WebFetch::start(
        *m_network, address,
        {.limits = m_limits, .longBody = WebFetch::LongBody::refuse, .enough = {}, .accept = {}},
        [handler = std::move(handler)](const WebFetch::Result& result) {
            const bool isImage = result && !QImage::fromData(result->body).isNull();
            if (!result) {
                qCInfo(logs::places).noquote()
                    << QStringLiteral("A favicon was not fetched:") << result.error();
            } else if (!isImage) {
                qCInfo(logs::places) << "A favicon was fetched but is no image.";
            }
            handler(isImage ? std::optional(result->body) : std::nullopt);
        });
}

} // namespace vorla
