#pragma once

#include "Foundation/Cancellable.h"

#include <QImage>
#include <QObject>
#include <QUrl>
#include <chrono>
#include <functional>
#include <optional>

class QNetworkAccessManager;

namespace vorla {

// Loads a site's favicon for the Place icons. There is no cache of our own: each icon view loads its
// favicon once while it is shown. In isolated runs the loader is made offline and never touches the network.
class FaviconLoader : public QObject {
    Q_OBJECT

public:
    enum class Network { online, offline };
    using ImageHandler = std::function<void(const std::optional<QImage>&)>;

    explicit FaviconLoader(Network network, std::chrono::milliseconds timeout = std::chrono::seconds(8),
                           QObject* parent = nullptr);

    // One GET of the address. The handler gets the decoded image, or none when loading fails, the answer is
    // not a success or the body is no image; always after this call returned, never after cancelling.
    Cancellable load(const QUrl& address, ImageHandler handler);

private:
    QNetworkAccessManager* m_network = nullptr;
    std::chrono::milliseconds m_timeout;
};

} // namespace vorla
