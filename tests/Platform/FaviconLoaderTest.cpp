/*
 * Runs FaviconLoader against a real HTTP server on the loopback address and checks what reaches
 * its callback, an image or a null QVariant. A test sets routes, starts a load and spins the event
 * loop until the answer comes; the server lives on the test's own thread, so it can reply only
 * while that loop runs. Afterwards the server's request log, its count of hung-up connections and
 * its byte count show how the loader behaved on the network. A route must be set before the load
 * that needs it, since an unknown path answers 404.
 */
#include "Platform/FaviconLoader.h"

#include "HostileFavicons.h"
#include "LocalHttpServer.h"

#include <QBuffer>
#include <QThread>
#include <QtCore/qtestsupport_core.h>
#include <atomic>
#include <gtest/gtest.h>

namespace vorla::testing {
namespace {

using Route = LocalHttpServer::Route;

// Upper bound of a wait, not a delay: qWaitFor returns as soon as its condition holds. It must
// stay far above the 300 ms limits set below, or a wait could end before the loader gives up.
constexpr int generousWaitMs = 20000;

// Encodes a plain red square in memory. The pixels depend on nothing but the size, so two decoded
// icons of one size can be compared for equality.
QByteArray pngOfSize(int size) {
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(Qt::red);
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return data;
}

// The loader's own limits but for the time limit.
FaviconLoader::Limits timeLimit(std::chrono::milliseconds timeout) {
    FaviconLoader::Limits limits;
    limits.fetch.timeout = timeout;
    return limits;
}

Route png(const QByteArray& body) {
    return Route{Route::Kind::answer, 200, {{"Content-Type", "image/png"}}, body};
}

Route redirect(const QByteArray& location, int status = 302) {
    return Route{Route::Kind::answer, status, {{"Location", location}}, {}};
}

class FaviconLoaderTest : public ::testing::Test {
protected:
    // The answer, an image or none; none at all while none came.
    std::optional<std::optional<QImage>> load(FaviconLoader& loader, const QByteArray& path) {
        // The outer optional tells whether the callback ran, the inner one whether it brought an
        // image. The conditional below has the type std::optional<QImage>, so a null answer is
        // stored as a present but empty inner value; assigning a bare nullopt would clear the
        // outer one and look like no answer.
        std::optional<std::optional<QImage>> result;
        loader.load(m_server.url(path), [&](const QVariant& image) {
            result = image.isNull() ? std::nullopt : std::optional(image.value<QImage>());
        });
        // EXPECT and not ASSERT, because gtest's ASSERT macros return void and this method returns
        // a value. After a timeout the outer optional is empty, and the callers'
        // ASSERT_TRUE(result) stops there.
        EXPECT_TRUE(QTest::qWaitFor([&] { return result.has_value(); }, generousWaitMs));
        return result;
    }

    // Matches the start of the logged request line. The space after the path ends it, so
    // "/favicon.ico" does not also count "/favicon.ico2".
    qsizetype requestsFor(const QByteArray& path) const {
        return std::ranges::count_if(m_server.requests(), [&](const QByteArray& request) {
            return request.startsWith("GET " + path + " ");
        });
    }

    // gtest builds a new fixture for each test, so routes, log and counters start empty.
    LocalHttpServer m_server;
};

TEST_F(FaviconLoaderTest, DecodesTheImageOfASuccessfulAnswer) {
    m_server.route("/favicon.ico",
                   Route{Route::Kind::answer, 200, {{"Content-Type", "image/png"}}, pngOfSize(16)});
    FaviconLoader loader(FaviconLoader::Network::online);
    const std::optional<std::optional<QImage>> result = load(loader, "/favicon.ico");
    ASSERT_TRUE(result && *result);
    EXPECT_EQ((*result)->size(), QSize(16, 16));
}

TEST_F(FaviconLoaderTest, AnythingButAnImageGivesNone) {
    // The body is a valid PNG, which leaves the 404 status as the reason for no icon.
    m_server.route("/missing.ico",
                   Route{Route::Kind::answer, 404, {{"Content-Type", "image/png"}}, pngOfSize(16)});
    m_server.route("/text.ico",
                   Route{Route::Kind::answer, 200, {{"Content-Type", "text/html"}}, "<html></html>"});
    m_server.route("/slow.ico", Route{Route::Kind::silent, 200, {}, {}});
    // The silent route ends by this time limit alone; the other two paths answer at once and don't
    // depend on it.
    FaviconLoader loader(FaviconLoader::Network::online, timeLimit(std::chrono::milliseconds(300)));
    for (const QByteArray path : {"/missing.ico", "/text.ico", "/slow.ico"}) {
        const std::optional<std::optional<QImage>> result = load(loader, path);
        ASSERT_TRUE(result) << path.constData();
        EXPECT_FALSE(*result) << path.constData();
    }
}

TEST_F(FaviconLoaderTest, AHostileIconCostsAtMostAMissingIcon) {
    m_server.route("/circles.svg", Route{Route::Kind::answer,
                                         200,
                                         {{"Content-Type", "image/svg+xml"}},
                                         hostileFavicon("translucent-circles.svg")});
    m_server.route("/huge.png", png(hostileFavicon("huge-claim.png")));
    // Runs with the loader's default limits, so the outcomes below hold without any tuning by the
    // test.
    FaviconLoader loader(FaviconLoader::Network::online);
    // The drawing is rendered at the size drawn, whatever size it claims; the picture is refused from
    // its header.
    const std::optional<std::optional<QImage>> circles = load(loader, "/circles.svg");
    ASSERT_TRUE(circles && *circles);
    EXPECT_EQ((*circles)->size(), QSize(32, 32));
    const std::optional<std::optional<QImage>> huge = load(loader, "/huge.png");
    ASSERT_TRUE(huge);
    EXPECT_FALSE(*huge);
}

TEST_F(FaviconLoaderTest, FetchesAndDecodesEachAddressOnceAwayFromTheGuiThread) {
    m_server.route("/favicon.ico", png(pngOfSize(16)));
    // Atomic because the decoder is expected to run on another thread while this one waits.
    std::atomic<int> decodes = 0;
    std::atomic<bool> onGuiThread = false;
    FaviconLoader loader(FaviconLoader::Network::online, {}, [&](const QByteArray& file) {
        ++decodes;
        // Once set, the flag stays set, so a later decode on the right thread cannot hide an
        // earlier one on the GUI thread.
        onGuiThread = onGuiThread || QThread::currentThread() == qApp->thread();
        return std::optional(QImage::fromData(file));
    });
    // Two icons of one site waiting at once, then the Places list shown again.
    std::optional<QVariant> first;
    std::optional<QVariant> second;
    // Both loads start before the event loop runs again, so the server cannot have answered the
    // first when the second is asked. They have to share one request.
    loader.load(m_server.url("/favicon.ico"), [&](const QVariant& image) { first = image; });
    loader.load(m_server.url("/favicon.ico"), [&](const QVariant& image) { second = image; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return first && second; }, generousWaitMs));
    // Starts after both answers are in, so it tests the kept result and not the joining of loads
    // in flight.
    const std::optional<std::optional<QImage>> again = load(loader, "/favicon.ico");
    ASSERT_TRUE(again && *again);
    EXPECT_EQ((*again)->size(), QSize(16, 16));
    // QImage compares by content, so a null image from a failed first load would differ from the
    // 16 by 16 one.
    EXPECT_EQ(first->value<QImage>(), **again);
    EXPECT_EQ(second->value<QImage>(), **again);
    EXPECT_EQ(requestsFor("/favicon.ico"), 1);
    EXPECT_EQ(decodes, 1);
    EXPECT_FALSE(onGuiThread);
}

TEST_F(FaviconLoaderTest, ADecodeOverItsTimeBudgetGivesNoIconAndIsNotTriedAgain) {
    m_server.route("/favicon.ico", png(pngOfSize(16)));
    FaviconLoader::Limits limits;
    // With no time at all, a decode overruns its budget on a machine of any speed.
    limits.decodeTime = std::chrono::milliseconds(0);
    FaviconLoader loader(FaviconLoader::Network::online, limits);
    for (int attempt = 0; attempt < 2; ++attempt) {
        const std::optional<std::optional<QImage>> result = load(loader, "/favicon.ico");
        ASSERT_TRUE(result);
        EXPECT_FALSE(*result);
    }
    // The fetch itself succeeded, so one request for two loads shows that the failed decode was
    // remembered. A failure on the network is treated the other way, as the next test shows.
    EXPECT_EQ(requestsFor("/favicon.ico"), 1);
}

TEST_F(FaviconLoaderTest, ALoadThatFailedOnTheNetworkIsTriedAgain) {
    m_server.route("/favicon.ico", Route{Route::Kind::answer, 503, {}, {}});
    FaviconLoader loader(FaviconLoader::Network::online);
    const std::optional<std::optional<QImage>> failed = load(loader, "/favicon.ico");
    ASSERT_TRUE(failed);
    EXPECT_FALSE(*failed);
    // Replaces the 503 route, so the same address now yields an icon. The two requests counted
    // below are the failed one and this one.
    m_server.route("/favicon.ico", png(pngOfSize(16)));
    const std::optional<std::optional<QImage>> loaded = load(loader, "/favicon.ico");
    ASSERT_TRUE(loaded);
    EXPECT_TRUE(*loaded);
    EXPECT_EQ(requestsFor("/favicon.ico"), 2);
}

TEST_F(FaviconLoaderTest, AnOfflineLoaderMakesNoRequest) {
    // A working route, so that a request made by mistake would yield an icon and show up in the
    // log.
    m_server.route("/favicon.ico",
                   Route{Route::Kind::answer, 200, {{"Content-Type", "image/png"}}, pngOfSize(16)});
    FaviconLoader loader(FaviconLoader::Network::offline);
    const std::optional<std::optional<QImage>> result = load(loader, "/favicon.ico");
    ASSERT_TRUE(result);
    EXPECT_FALSE(*result);
    EXPECT_TRUE(m_server.requests().isEmpty());
}

TEST_F(FaviconLoaderTest, ACancelledLoadNeverAnswers) {
    m_server.route("/slow.ico", Route{Route::Kind::silent, 200, {}, {}});
    FaviconLoader loader(FaviconLoader::Network::online);
    bool answered = false;
    Cancellable load = loader.load(m_server.url("/slow.ico"), [&](const QVariant&) { answered = true; });
    // Cancels only once the request has reached the server, so a load in flight is tested and not
    // one that was still to be sent.
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_server.requests().size() == 1; }, generousWaitMs));
    load.cancel();
    EXPECT_TRUE(QTest::qWaitFor([&] { return m_server.abandonedConnections() == 1; }, generousWaitMs));
    // Delivers what is still queued, so an answer already posted before the cancel would be seen
    // by the check below.
    QCoreApplication::processEvents();
    EXPECT_FALSE(answered);
}

TEST_F(FaviconLoaderTest, GivesUpOnAServerThatDripsAtTheTimeLimit) {
    // A byte every few milliseconds keeps a connection busy forever unless the whole load has a limit.
    m_server.route("/drip.ico",
                   Route{Route::Kind::drip, 200, {{"Content-Type", "image/png"}}, pngOfSize(16)});
    // At one byte every 20 ms about 15 bytes arrive within 300 ms, fewer than the 33 that a PNG's
    // signature and header chunk take, so no image can be complete by then.
    FaviconLoader loader(FaviconLoader::Network::online, timeLimit(std::chrono::milliseconds(300)));
    const std::optional<std::optional<QImage>> result = load(loader, "/drip.ico");
    ASSERT_TRUE(result);
    EXPECT_FALSE(*result);
    EXPECT_TRUE(QTest::qWaitFor([&] { return m_server.abandonedConnections() == 1; }, generousWaitMs));
}

TEST_F(FaviconLoaderTest, FollowsAtMostFiveRedirectsThatStayOnTheWeb) {
    m_server.route("/hop/0", Route{Route::Kind::answer, 200, {{"Content-Type", "image/png"}}, pngOfSize(16)});
    // Hop n points to hop n - 1, so "/hop/5" reaches the image after five redirects and "/hop/6"
    // would need a sixth.
    for (int hop = 1; hop <= 6; ++hop) {
        m_server.route("/hop/" + QByteArray::number(hop), redirect("/hop/" + QByteArray::number(hop - 1)));
    }
    m_server.route("/loop.ico", redirect("/loop.ico", 301));
    m_server.route("/to-file.ico", redirect("file:///usr/share/icons/hicolor/16x16/apps/icon.png"));
    FaviconLoader loader(FaviconLoader::Network::online);
    const std::optional<std::optional<QImage>> arrived = load(loader, "/hop/5");
    ASSERT_TRUE(arrived);
    EXPECT_TRUE(*arrived);
    for (const QByteArray path : {"/hop/6", "/loop.ico", "/to-file.ico"}) {
        const qsizetype requestsBefore = m_server.requests().size();
        const std::optional<std::optional<QImage>> result = load(loader, path);
        ASSERT_TRUE(result) << path.constData();
        EXPECT_FALSE(*result) << path.constData();
        // Six is the first request plus five redirects. The log grows over the whole test, hence
        // the count taken before each load.
        EXPECT_LE(m_server.requests().size() - requestsBefore, 6) << path.constData();
    }
}

TEST_F(FaviconLoaderTest, ReadsNoFurtherThanTheCap) {
    // Has to equal the loader's own byte cap, which timeLimit leaves alone: a body of 1048576
    // bytes must load and one of 1048577 must not.
    constexpr qint64 cap = 1024 * 1024;
    // An image at the start shows that the body is refused for its length, not for its content.
    const QByteArray image = pngOfSize(16);
    m_server.route("/endless.ico", Route{Route::Kind::endless, 200, {{"Content-Type", "image/png"}}, image});
    // Announces one byte too many. Fewer than half the cap may be sent, so the loader has to
    // refuse on the header and not after reading up to the cap.
    m_server.route("/announced.ico",
                   Route{Route::Kind::endless,
                         200,
                         {{"Content-Type", "image/png"}, {"Content-Length", QByteArray::number(cap + 1)}},
                         image});
    m_server.route("/just-over.ico", Route{Route::Kind::answer,
                                           200,
                                           {{"Content-Type", "image/png"}},
                                           image + QByteArray(cap + 1 - image.size(), '\0')});
    m_server.route("/at-cap.ico", Route{Route::Kind::answer,
                                        200,
                                        {{"Content-Type", "image/png"}},
                                        image + QByteArray(cap - image.size(), '\0')});
    // Ten minutes outlast the 20 second wait, so the time limit cannot be what ends these loads.
    FaviconLoader loader(FaviconLoader::Network::online, timeLimit(std::chrono::minutes(10)));
    struct Case {
        const char* path;
        bool loads;
        // For a body that never ends, what the server may have handed to the network by the time the
        // loader hangs up: at most the cap and what socket buffers on the way hold.
        std::optional<qint64> mostBytesSent;
    };
    const Case cases[] = {
        {"/endless.ico", false, 2 * cap},
        {"/announced.ico", false, cap / 2},
        {"/just-over.ico", false, std::nullopt},
        {"/at-cap.ico", true, std::nullopt},
    };
    // The server's count of abandoned connections is cumulative: 1 is expected after the first
    // endless body and 2 after the second. Complete answers don't add to it.
    int hungUp = 0;
    for (const Case& testCase : cases) {
        const qint64 sentBefore = m_server.bytesSent();
        const std::optional<std::optional<QImage>> result = load(loader, testCase.path);
        ASSERT_TRUE(result) << testCase.path;
        EXPECT_EQ(result->has_value(), testCase.loads) << testCase.path;
        if (testCase.mostBytesSent) {
            ++hungUp;
            // The byte count is final only after the connection has closed; read earlier, it could
            // still grow.
            ASSERT_TRUE(
                QTest::qWaitFor([&] { return m_server.abandonedConnections() == hungUp; }, generousWaitMs))
                << testCase.path;
            EXPECT_LT(m_server.bytesSent() - sentBefore, *testCase.mostBytesSent) << testCase.path;
        }
    }
}

} // namespace
} // namespace vorla::testing
