/*
 * Checks PageTitleFetcher end to end against the local server, telling three outcomes apart: a
 * title, a page read without finding one (a result that holds an empty optional), and a failed
 * fetch (a result without a value). Most tests go through the fixture's fetch(), which spins the
 * event loop until the callback has run. Where the outcome alone would not show that reading
 * stopped, the server's counts of hung-up connections and sent bytes do.
 */
#include "Platform/PageTitleFetcher.h"

#include "LocalHttpServer.h"

#include <QtCore/qtestsupport_core.h>
#include <gtest/gtest.h>

namespace vorla::testing {
namespace {

using Route = LocalHttpServer::Route;

// Bounds the waits of a failing test; a passing one never comes near them.
constexpr int generousWaitMs = 20000;

// The content type is sent as given, so a case can add a charset or name a type that is not HTML.
Route html(const QByteArray& body, const QByteArray& contentType = "text/html") {
    return Route{Route::Kind::answer, 200, {{"Content-Type", contentType}}, body};
}

Route redirect(const QByteArray& location, int status = 302) {
    return Route{Route::Kind::answer, status, {{"Location", location}}, {}};
}

class PageTitleFetcherTest : public ::testing::Test {
protected:
    // Builds a new fetcher per call, so nothing carries over between fetches; tests that need one
    // fetcher across several requests or a cancel create their own. An empty return means that no
    // answer came within the wait.
    std::optional<PageTitleResult> fetch(const QByteArray& path, PageTitleFetcher::Limits limits = {}) {
        PageTitleFetcher fetcher(limits);
        std::optional<PageTitleResult> result;
        fetcher.fetchPageTitle(m_server.url(path), [&](const PageTitleResult& answer) { result = answer; });
        EXPECT_TRUE(QTest::qWaitFor([&] { return result.has_value(); }, generousWaitMs));
        return result;
    }

    LocalHttpServer m_server;
};

PageTitleResult titled(const QString& title) {
    return std::optional<QString>(title);
}

TEST_F(PageTitleFetcherTest, ReadsTheTitleInThePagesCharsetWithReferencesResolved) {
    struct Case {
        const char* name;
        Route route;
        // Empty means that the page was fetched but gave no title, as for JSON, images and a
        // missing content type; it does not stand for a failure.
        std::optional<QString> title;
    };
    // In the first case "&AMP;" and "&amp" without its semicolon both resolve, while the unknown
    // "&bogus;" stays as written. The byte-order mark case passes its length, 17 UTF-16 units of 2
    // bytes or 34 in all, because the zero bytes between the letters would end a plain C string at
    // once.
    const Case cases[] = {
        {"references",
         html("<html><head><title>Caf\xC3\xA9 &amp; Bar &lt;3 &#8212; &#x1F600; &eacute;&nbsp;&AMP; &bogus; "
              "&amp &check;</title></head>",
              "text/html; charset=utf-8"),
         QStringLiteral("Caf\u00e9 & Bar <3 \u2014 \U0001F600 \u00e9\u00a0& &bogus; & \u2713")},
        {"declared latin-1", html("<title>Caf\xE9</title>", "text/html; charset=\"ISO-8859-1\""),
         QStringLiteral("Caf\u00e9")},
        {"meta charset", html("<meta charset=\"windows-1251\"><title>\xCF\xF0\xE8\xE2\xE5\xF2</title>"),
         QStringLiteral("\u041f\u0440\u0438\u0432\u0435\u0442")},
        {"meta http-equiv",
         html("<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; "
              "charset=Shift_JIS\"><title>\x93\xfa\x96\x7b"
              "</title>"),
         QStringLiteral("\u65e5\u672c")},
        {"header beats meta",
         html("<meta charset=\"iso-8859-1\"><title>\xC3\xA9t\xC3\xA9</title>", "text/html; charset=UTF-8"),
         QStringLiteral("\u00e9t\u00e9")},
        {"byte-order mark",
         html(QByteArray("\xFF\xFE") + QByteArray(reinterpret_cast<const char*>(u"<title>Hi</title>"), 34)),
         QStringLiteral("Hi")},
        {"commented title and markup inside",
         html("<!-- <title>Old</title> --><TITLE lang=\"en\">a <b>bold</b> claim</TITLE>"),
         QStringLiteral("a <b>bold</b> claim")},
        {"xhtml", html("<title>Strict</title>", "application/xhtml+xml"), QStringLiteral("Strict")},
        {"no title", html("<html><body>Nothing here</body></html>"), std::nullopt},
        {"json", html("{\"page\": \"<title>No</title>\"}", "application/json"), std::nullopt},
        {"image", html("\x89PNG<title>No</title>", "image/png"), std::nullopt},
        {"no content type", Route{Route::Kind::answer, 200, {}, "<title>No</title>"}, std::nullopt},
    };
    for (const Case& testCase : cases) {
        const QByteArray path = "/" + QByteArray(testCase.name).replace(' ', '-');
        m_server.route(path, testCase.route);
        // Wrapping the expected title makes a successful result even when the title is empty, so
        // neither a failed nor an unanswered fetch can pass as "no title".
        EXPECT_EQ(fetch(path), PageTitleResult(testCase.title)) << testCase.name;
    }
}

TEST_F(PageTitleFetcherTest, FollowsAtMostFiveRedirectsThatStayOnTheWeb) {
    m_server.route("/hop/0", html("<title>Arrived</title>"));
    for (int hop = 1; hop <= 6; ++hop) {
        // Relative and absolute targets, and every redirect status.
        const QByteArray next = "/hop/" + QByteArray::number(hop - 1);
        // Indexed by hop % 5, so hops 1 to 5 use 302, 303, 307, 308 and 301, and the chain from
        // "/hop/5" meets each status once. Odd hops send a relative target, even ones an absolute
        // one.
        const int statuses[] = {301, 302, 303, 307, 308};
        m_server.route("/hop/" + QByteArray::number(hop),
                       redirect(hop % 2 ? next : m_server.url(next).toEncoded(), statuses[hop % 5]));
    }
    EXPECT_EQ(fetch("/hop/5"), titled(QStringLiteral("Arrived")));
    // A sixth redirect must be reported as a failure and not as a page without a title.
    const std::optional<PageTitleResult> tooMany = fetch("/hop/6");
    ASSERT_TRUE(tooMany);
    EXPECT_FALSE(tooMany->has_value());

    m_server.route("/to-file", redirect("file:///etc/passwd"));
    m_server.route("/to-ftp", redirect("ftp://127.0.0.1/page"));
    for (const QByteArray path : {"/to-file", "/to-ftp"}) {
        const std::optional<PageTitleResult> result = fetch(path);
        ASSERT_TRUE(result) << path.constData();
        EXPECT_FALSE(result->has_value()) << path.constData();
    }
}

TEST_F(PageTitleFetcherTest, AnErrorStatusIsAFailure) {
    // The error page carries a title of its own, which must not be taken for that of the page
    // asked for.
    m_server.route(
        "/missing",
        Route{Route::Kind::answer, 404, {{"Content-Type", "text/html"}}, "<title>Not Found</title>"});
    const std::optional<PageTitleResult> result = fetch("/missing");
    ASSERT_TRUE(result);
    EXPECT_FALSE(result->has_value());
}

TEST_F(PageTitleFetcherTest, SendsAndKeepsNoCookies) {
    m_server.route(
        "/login",
        Route{Route::Kind::answer, 302, {{"Location", "/home"}, {"Set-Cookie", "session=abc; Path=/"}}, {}});
    m_server.route("/home", Route{Route::Kind::answer,
                                  200,
                                  {{"Content-Type", "text/html"}, {"Set-Cookie", "seen=1; Path=/"}},
                                  "<title>Home</title>"});
    // Uses a fetcher of its own and checks that a cookie set by the redirect is not sent on to its
    // target.
    EXPECT_EQ(fetch("/login"), titled(QStringLiteral("Home")));
    // One fetcher for both rounds, so a cookie kept from the first would show up in the second.
    PageTitleFetcher fetcher;
    for (int round = 0; round < 2; ++round) {
        std::optional<PageTitleResult> result;
        fetcher.fetchPageTitle(m_server.url("/login"),
                               [&](const PageTitleResult& answer) { result = answer; });
        ASSERT_TRUE(QTest::qWaitFor([&] { return result.has_value(); }, generousWaitMs));
    }
    // Three fetches of two requests each, the redirect and its target. The exact count makes sure
    // that the loop below has all of them to look at.
    ASSERT_EQ(m_server.requests().size(), 6);
    for (const QByteArray& request : m_server.requests()) {
        // Header names ignore case, hence the lower-casing; the line break in front ties the match
        // to the start of a header line.
        EXPECT_FALSE(request.toLower().contains("\r\ncookie:")) << request.constData();
    }
}

TEST_F(PageTitleFetcherTest, StopsReadingAnEndlessPageAtTheCap) {
    m_server.route("/endless",
                   Route{Route::Kind::endless, 200, {{"Content-Type", "text/html"}}, "<p>more</p>\n"});
    m_server.route("/endless-title",
                   Route{Route::Kind::endless, 200, {{"Content-Type", "text/html"}}, "<title>Unfinished "});
    // With a time limit far beyond the wait, only the cap can end these fetches.
    const PageTitleFetcher::Limits limits{std::chrono::minutes(10), 5, 512 * 1024};
    // Reaching the cap counts as a page read without a title, unlike the time limit, which is a
    // failure.
    EXPECT_EQ(fetch("/endless", limits), PageTitleResult(std::nullopt));
    // The title here never closes, so what was read of it must not be passed off as the title.
    EXPECT_EQ(fetch("/endless-title", limits), PageTitleResult(std::nullopt));
    EXPECT_TRUE(QTest::qWaitFor([&] { return m_server.abandonedConnections() == 2; }, generousWaitMs));
}

TEST_F(PageTitleFetcherTest, StopsAtTheEndOfTheTitleWithoutReadingTheRest) {
    m_server.route("/long", Route{Route::Kind::endless,
                                  200,
                                  {{"Content-Type", "text/html"}},
                                  "<html><head><title>Long page</title></head><body>"});
    // A reader that went on to the cap would still find the title, so the test looks at how much the
    // server had to send: stopping at the title leaves the most that socket buffers can hold on the way.
    const PageTitleFetcher::Limits limits{std::chrono::minutes(10), 5, 64 * 1024 * 1024};
    EXPECT_EQ(fetch("/long", limits), titled(QStringLiteral("Long page")));
    EXPECT_TRUE(QTest::qWaitFor([&] { return m_server.abandonedConnections() == 1; }, generousWaitMs));
    // A quarter of the 64 MiB cap is 16 MiB, wide room for socket buffers yet far below what
    // reading to the cap would take. The wait above comes first because the count can grow until
    // the connection closes.
    EXPECT_LT(m_server.bytesSent(), limits.maximumBytes / 4);
}

TEST_F(PageTitleFetcherTest, ReadsOnPastTitlesThatAreNotThePages) {
    // The script's title ends in the first bytes to arrive; the page's own comes long after.
    m_server.route("/scripted", html("<script>document.title = '<title>Fake</title>';</script>" +
                                     QByteArray(400 * 1024, ' ') + "<title>Real</title>"));
    // The real title starts more than 400 KiB into the body, so this also needs the fetcher's
    // default cap to lie beyond that. Stopping at the first closing title tag would give "Fake" or
    // nothing.
    EXPECT_EQ(fetch("/scripted"), titled(QStringLiteral("Real")));
}

TEST_F(PageTitleFetcherTest, GivesUpOnASlowServerAtTheTimeLimit) {
    m_server.route("/slow", Route{Route::Kind::silent, 200, {}, {}});
    // The server reads the request and stays silent, so the 300 ms limit is what has to end this
    // fetch, long before the test's own wait runs out.
    const std::optional<PageTitleResult> result =
        fetch("/slow", {std::chrono::milliseconds(300), 5, 512 * 1024});
    ASSERT_TRUE(result);
    EXPECT_FALSE(result->has_value());
    EXPECT_TRUE(QTest::qWaitFor([&] { return m_server.abandonedConnections() == 1; }, generousWaitMs));
}

TEST_F(PageTitleFetcherTest, ACancelledFetchHangsUpAndNeverAnswers) {
    m_server.route("/slow", Route{Route::Kind::silent, 200, {}, {}});
    PageTitleFetcher fetcher;
    bool answered = false;
    Cancellable fetch =
        fetcher.fetchPageTitle(m_server.url("/slow"), [&](const PageTitleResult&) { answered = true; });
    // The request must have arrived first; otherwise the cancel might come before there is a
    // connection to hang up.
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_server.requests().size() == 1; }, generousWaitMs));
    fetch.cancel();
    EXPECT_TRUE(QTest::qWaitFor([&] { return m_server.abandonedConnections() == 1; }, generousWaitMs));
    // Gives an answer that was already queued the chance to arrive, so that the check below would
    // catch it.
    QCoreApplication::processEvents();
    EXPECT_FALSE(answered);
}

} // namespace
} // namespace vorla::testing
