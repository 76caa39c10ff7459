#pragma once

#include "Features/Places/FaviconFetch.h"
#include "Foundation/Cancellable.h"
#include "Platform/WebFetch.h"

#include <QCache>
#include <QHash>
#include <QImage>
#include <QObject>
#include <QThreadPool>
#include <QUrl>
#include <chrono>
#include <functional>
#include <optional>

class QNetworkAccessManager;

namespace vorla {

// Loads sites' favicons for the Place icons, each address once while the app runs: one GET under the same
// rules as a page title's, then one decode away from the GUI thread at the size drawn, within a time and a
// pixel budget. What an address gave, an icon or none, is kept by address, so the Places list shown again
// costs nothing; only a load that failed on the network is tried again later. A hostile icon costs at
// most a missing icon. In isolated runs the loader is made offline and never touches the network.
class FaviconLoader : public QObject {
    Q_OBJECT

public:
    enum class Network { online, offline };
    using Decode = std::function<std::optional<QImage>(const QByteArray& file)>;

    struct Limits {
        // Favicons are small: a body past the cap is no favicon and is not read on.
        WebFetch::Limits fetch;
        // A decode that takes longer gives no icon; what it makes after that is dropped.
        std::chrono::milliseconds decodeTime = std::chrono::seconds(1);
    };

    explicit FaviconLoader(Network network, QObject* parent = nullptr);
    // `decode` runs on a pool thread; any thread-safe function of the file will do.
    FaviconLoader(Network network, Limits limits, Decode decode = {}, QObject* parent = nullptr);

    // The handler gets the address's favicon, or none when loading fails, the answer is no success, or the
    // body is too long or no image within the budgets; always after this call returned, never after
    // cancelling. A load still fetching that no one waits for any more is abandoned.
    Cancellable load(const QUrl& address, FaviconHandler handler);

private:
    struct Waiter {
        quint64 id;
        FaviconHandler handler;
    };
    struct Pending {
        QList<Waiter> waiters;
        Cancellable fetch;
        bool decoding = false;
    };

    void startFetch(const QUrl& address);
    void startDecode(const QUrl& address, const QByteArray& file);
    void stopWaiting(const QUrl& address, quint64 waiterID);
    // Answers every waiter of the address; `image` is kept for the address unless none came for a reason
    // that may pass.
    void finish(const QUrl& address, const std::optional<QImage>& image, bool keep);

    QNetworkAccessManager* m_network = nullptr;
    const Limits m_limits;
    const Decode m_decode;
    QThreadPool m_decoders;
    QHash<QUrl, Pending> m_pending;
    // What each address gave, a null image for none; costs are in KiB.
    QCache<QUrl, QImage> m_loaded;
    quint64 m_nextWaiterID = 0;
};

} // namespace vorla
