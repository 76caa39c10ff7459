/*
 * Answers favicon requests from a cache or, failing that, by one fetch and one decode per address,
 * shared by those who wait for it. load() queues a waiter in the address's pending entry; the
 * fetch's callback hands the body to startDecode(), whose result comes back through a future
 * watcher to finish(), which fills the cache and answers the waiters. The pending entry lives from
 * the first waiter until finish(), or until the last waiter cancels while the fetch still runs.
 * The pool threads see copies of the file and the decoder, never the loader's own tables.
 */
#include "Platform/FaviconLoader.h"

#include "Foundation/LogCategories.h"
#include "Platform/FaviconImage.h"
#include "Platform/NetworkAccess.h"

#include <QElapsedTimer>
#include <QFutureWatcher>
#include <QPointer>
#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>
#include <memory>

namespace vorla {

namespace {

// About a thousand icons, in KiB.
constexpr int keptKiB = 4 * 1024;

// The extra 1 makes a null image count too, so remembered misses also push out old entries. A 32
// by 32 icon at 4 bytes a pixel is 4096 bytes and costs 1 + 4 = 5.
int costOf(const QImage& image) {
    return 1 + static_cast<int>(image.sizeInBytes() / 1024);
}

// A null image stands for an address that gave none.
QVariant answerOf(const QImage& image) {
    return image.isNull() ? QVariant() : QVariant(image);
}

} // namespace

FaviconLoader::FaviconLoader(Network network, QObject* parent)
    : FaviconLoader(network, Limits{}, {}, parent) {}

// An empty `decode` falls back to the built-in decoder. Offline leaves m_network null, which
// load() checks before startFetch() would dereference it.
FaviconLoader::FaviconLoader(Network network, Limits limits, Decode decode, QObject* parent)
    : QObject(parent)
    , m_network(network == Network::online ? createCookielessNetworkAccess(this) : nullptr)
    , m_limits(limits)
    , m_decode(decode ? std::move(decode) : Decode(&faviconImage::decode))
    , m_loaded(keptKiB) {
    // The loader's own threads, two of them: a slow icon leaves the other to the rest and holds up no other
    // work of the app.
    m_decoders.setMaxThreadCount(2);
}

Cancellable FaviconLoader::load(const QUrl& address, FaviconHandler handler) {
    const QImage* loaded = m_loaded.object(address);
    // A non-null pointer to a null image is a remembered miss and is answered as none without
    // another fetch.
    if (loaded || !m_network) {
        const QVariant answer = answerOf(loaded ? *loaded : QImage());
        auto cancelled = std::make_shared<bool>(false);
        // The zero timer keeps the promise that the handler runs after load() has returned. The
        // answer is held by value, so the cache may drop its entry in the meantime.
        QTimer::singleShot(0, this, [cancelled, answer, handler = std::move(handler)] {
            if (!*cancelled) {
                handler(answer);
            }
        });
        return Cancellable([cancelled] { *cancelled = true; });
    }
    const quint64 id = ++m_nextWaiterID;
    // Looked up before the next line, whose operator[] creates the entry and would make every load
    // look started.
    const bool started = m_pending.contains(address);
    m_pending[address].waiters.append({id, std::move(handler)});
    if (!started) {
        startFetch(address);
    }
    // The handle may outlive the loader, hence the guarded pointer. The id tells this waiter from
    // others on the same address.
    return Cancellable([self = QPointer(this), address, id] {
        if (self) {
            self->stopWaiting(address, id);
        }
    });
}

void FaviconLoader::startFetch(const QUrl& address) {
    m_pending[address].fetch = WebFetch::start(
        *m_network, address,
        {.limits = m_limits.fetch, .longBody = WebFetch::LongBody::refuse, .enough = {}, .accept = {}},
        [this, address](const WebFetch::Result& result) {
            if (!result) {
                qCInfo(logs::places).noquote()
                    << QStringLiteral("A favicon was not fetched:") << result.error();
                // Not kept: the next load of this address fetches again.
                finish(address, std::nullopt, false);
                return;
            }
            startDecode(address, result->body);
        });
}

void FaviconLoader::startDecode(const QUrl& address, const QByteArray& file) {
    // From here stopWaiting() leaves the entry in place even with no waiters, so a load arriving
    // during the decode joins it instead of fetching again.
    m_pending[address].decoding = true;
    auto* watcher = new QFutureWatcher<std::optional<QImage>>(this);
    // Connected before setFuture(), so that a decode that ends at once is still noticed.
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, address] {
        const std::optional<QImage> image = watcher->result();
        watcher->deleteLater();
        if (!image) {
            qCInfo(logs::places) << "A favicon was fetched but holds no image to draw within the budgets.";
        }
        finish(address, image, true);
    });
    const qint64 budget = std::chrono::nanoseconds(m_limits.decodeTime).count();
    watcher->setFuture(QtConcurrent::run(&m_decoders, [decode = m_decode, file, budget] {
        QElapsedTimer timer;
        timer.start();
        std::optional<QImage> image = decode(file);
        // The time is compared after the decode has returned; it does not interrupt it. With a
        // budget of 1 s, an image that took 1.2 s is replaced by none, and finish() remembers that
        // for the address.
        return timer.nsecsElapsed() > budget ? std::nullopt : image;
    }));
}

void FaviconLoader::stopWaiting(const QUrl& address, quint64 waiterID) {
    const auto pending = m_pending.find(address);
    if (pending == m_pending.end()) {
        return;
    }
    pending->waiters.removeIf([waiterID](const Waiter& waiter) { return waiter.id == waiterID; });
    // A decode under way runs to its end, and what it gives is kept for the next time.
    if (pending->waiters.isEmpty() && !pending->decoding) {
        // The fetch is stopped before the entry that holds its handle goes.
        pending->fetch.cancel();
        m_pending.erase(pending);
    }
}

void FaviconLoader::finish(const QUrl& address, const std::optional<QImage>& image, bool keep) {
    const QImage drawn = image.value_or(QImage());
    if (keep) {
        // The cache takes ownership of the new image. It is filled before anyone is answered, so a
        // handler that loads the same address again finds it there.
        m_loaded.insert(address, new QImage(drawn), costOf(drawn));
    }
    const QVariant answer = answerOf(drawn);
    // Each waiter leaves the list as it is answered: an answer may cancel another waiter's load.
    for (auto pending = m_pending.find(address); pending != m_pending.end() && !pending->waiters.isEmpty();
         pending = m_pending.find(address)) {
        // Taken out by value, and the entry looked up anew each round, because a handler may call
        // load() or cancel and so change the hash under an iterator.
        const FaviconHandler handler = pending->waiters.takeFirst().handler;
        handler(answer);
    }
    m_pending.remove(address);
}

} // namespace vorla
