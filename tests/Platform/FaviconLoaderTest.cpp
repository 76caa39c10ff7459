#include "Platform/FaviconLoader.h"

#include "LocalHttpServer.h"

#include <QBuffer>
#include <QtCore/qtestsupport_core.h>
#include <gtest/gtest.h>

using namespace vorla;
using vorla::testing::LocalHttpServer;
using Route = LocalHttpServer::Route;

namespace {

constexpr int generousWaitMs = 20000;

QByteArray pngOfSize(int size) {
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(Qt::red);
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return data;
}

class FaviconLoaderTest : public ::testing::Test {
protected:
    std::optional<std::optional<QImage>> load(FaviconLoader& loader, const QByteArray& path) {
        std::optional<std::optional<QImage>> result;
        loader.load(m_server.url(path), [&](const std::optional<QImage>& image) { result = image; });
        EXPECT_TRUE(QTest::qWaitFor([&] { return result.has_value(); }, generousWaitMs));
        return result;
    }

    LocalHttpServer m_server;
};

} // namespace

TEST_F(FaviconLoaderTest, DecodesTheImageOfASuccessfulAnswer) {
    m_server.route("/favicon.ico",
                   Route{Route::Kind::answer, 200, {{"Content-Type", "image/png"}}, pngOfSize(16)});
    FaviconLoader loader(FaviconLoader::Network::online);
    const std::optional<std::optional<QImage>> result = load(loader, "/favicon.ico");
    ASSERT_TRUE(result && *result);
    EXPECT_EQ((*result)->size(), QSize(16, 16));
}

TEST_F(FaviconLoaderTest, AnythingButAnImageGivesNone) {
    m_server.route("/missing.ico",
                   Route{Route::Kind::answer, 404, {{"Content-Type", "image/png"}}, pngOfSize(16)});
    m_server.route("/text.ico",
                   Route{Route::Kind::answer, 200, {{"Content-Type", "text/html"}}, "<html></html>"});
    m_server.route("/slow.ico", Route{Route::Kind::silent, 200, {}, {}});
    FaviconLoader loader(FaviconLoader::Network::online, std::chrono::milliseconds(300));
    for (const QByteArray path : {"/missing.ico", "/text.ico", "/slow.ico"}) {
        const std::optional<std::optional<QImage>> result = load(loader, path);
        ASSERT_TRUE(result) << path.constData();
        EXPECT_FALSE(*result) << path.constData();
    }
}

TEST_F(FaviconLoaderTest, AnOfflineLoaderMakesNoRequest) {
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
    Cancellable load =
        loader.load(m_server.url("/slow.ico"), [&](const std::optional<QImage>&) { answered = true; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_server.requests().size() == 1; }, generousWaitMs));
    load.cancel();
    EXPECT_TRUE(QTest::qWaitFor([&] { return m_server.abandonedConnections() == 1; }, generousWaitMs));
    QCoreApplication::processEvents();
    EXPECT_FALSE(answered);
}
