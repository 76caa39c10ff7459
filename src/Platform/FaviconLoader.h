#pragma once

#include "Features/Places/FaviconFetch.h"
#include "Foundation/Cancellable.h"
#include "Platform/WebFetch.h"

#include <QImage>
#include <QObject>
#include <QUrl>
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
    // Favicons are small: a body past the cap is no favicon and is not read on.
    using Limits = WebFetch::Limits;

    explicit FaviconLoader(Network network, Limits limits = {}, QObject* parent = nullptr);

    // One GET of the address, under the same rules as a page title's. The handler gets the decoded image,
    // or none when loading fails, the answer is not a success or the body is no image or too long; always
    // after this call returned, never after cancelling.
    Cancellable load(const QUrl& address, ImageHandler handler);
    // The same load for a decoder elsewhere: the handler gets the body that decodes as an image.
    Cancellable loadFile(const QUrl& address, FaviconHandler handler);

private:
    QNetworkAccessManager* m_network = nullptr;
    Limits m_limits;
};

} // namespace vorla
