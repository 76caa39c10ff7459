#include "LocalHttpServer.h"
#include "OverlayLaunchFixture.h"
#include "support/FaviconFile.h"

#include <QFile>

namespace vorla {
namespace {

using namespace Qt::StringLiterals;

// Each saved Place as "thread title: label | value", or "thread title: → linked thread title" for a thread
// link, in the threads' and then the Places' order.
QStringList savedPlaces(const QString& path) {
    sqlite3* opened = nullptr;
    const int result = sqlite3_open_v2(path.toUtf8().constData(), &opened, SQLITE_OPEN_READONLY, nullptr);
    const std::unique_ptr<sqlite3, decltype(&sqlite3_close)> database(opened, &sqlite3_close);
    if (result != SQLITE_OK) {
        return {};
    }
    sqlite3_stmt* prepared = nullptr;
    sqlite3_prepare_v2(database.get(),
                       "SELECT owner.title, places.label, places.notes, target.title FROM places "
                       "JOIN threads AS owner ON owner.id = places.threadID "
                       "LEFT JOIN threads AS target ON target.id = places.targetThreadID "
                       "ORDER BY owner.position, places.position",
                       -1, &prepared, nullptr);
    const std::unique_ptr<sqlite3_stmt, decltype(&sqlite3_finalize)> statement(prepared, &sqlite3_finalize);
    QStringList places;
    while (statement && sqlite3_step(statement.get()) == SQLITE_ROW) {
        const auto column = [&](int index) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement.get(), index));
            return text ? QString::fromUtf8(text) : QString();
        };
        places << (column(3).isEmpty() ? column(0) + u": "_s + column(1) + u" | "_s + column(2)
                                       : column(0) + u": → "_s + column(3));
    }
    return places;
}

// The app with a web server of its own on this machine and a desktop opener that only writes down what it
// was asked to open.
class PlacesLaunchTest : public OverlayLaunchFixture {
protected:
    void SetUp() override {
        OverlayLaunchFixture::SetUp();
        server.route("/spec", {.headers = {{"Content-Type", "text/html; charset=utf-8"}},
                               .body = "<html><head><title>Spec</title></head><body>The spec</body></html>"});
        server.route("/favicon.ico",
                     {.headers = {{"Content-Type", "image/png"}}, .body = testing::faviconFile()});
        const QString bin = home.filePath(u"bin"_s);
        QDir().mkpath(bin);
        QFile opener(bin + u"/xdg-open"_s);
        ASSERT_TRUE(opener.open(QIODevice::WriteOnly));
        opener.write("#!/bin/sh\nprintf '%s\\n' \"$@\" >> \"$HOME/opened.txt\"\n");
        opener.close();
        opener.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        environment.insert(u"PATH"_s, bin + u':' + environment.value(u"PATH"_s));
        environment.remove(u"XDG_CURRENT_DESKTOP"_s);
        environment.remove(u"BROWSER"_s);
    }

    // A new thread made from the keyboard alone; the overlay hides once it is saved.
    void createThread(const QString& title, const QString& status) {
        std::optional<QString> overlay = showOverlay();
        ASSERT_TRUE(overlay);
        QImage before = settled(*overlay);
        press(u"ctrl+n"_s);
        changedFrom(*overlay, before, largeChange);
        press(u"ctrl+t"_s);
        type(title);
        press(u"Tab"_s);
        type(status);
        press(u"shift+ctrl+Return"_s);
        ASSERT_TRUE(QTest::qWaitFor([] { return !shownOverlay(); }, timeoutMilliseconds));
    }

    // Beta and Alpha made from the keyboard and saved, Beta's link copied on its screen, and Alpha's screen
    // open in the overlay shown.
    void openAlphaWithBetasLinkCopied(std::optional<QString>& overlay) {
        createThread(u"Beta"_s, u"Waiting on legal"_s);
        createThread(u"Alpha"_s, u"Kickoff"_s);
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return savedThreads(databasePath()).size() == 2; }, timeoutMilliseconds));
        overlay = showOverlay();
        ASSERT_TRUE(overlay);
        openThread(*overlay, u"Beta"_s);
        press(u"ctrl+c"_s);
        press(u"Escape"_s);
        openThread(*overlay, u"Alpha"_s);
    }

    // Opens the thread found by the text, from the list the overlay shows.
    void openThread(const QString& window, const QString& search) {
        type(search);
        ASSERT_EQ(lineBeforeCaret(), search.toStdString()) << "the search field has the keyboard";
        const QImage before = settled(window);
        press(u"Return"_s);
        changedFrom(window, before, largeChange);
    }

    QString opened() const {
        QFile file(home.filePath(u"opened.txt"_s));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()).trimmed() : QString();
    }

    QString pageTitles() const {
        QFile file(home.filePath(u".local/share/app.vorla.Vorla/page-titles.json"_s));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    testing::LocalHttpServer server;
};

TEST_F(PlacesLaunchTest, PlacesAreTypedFollowedOpenedAndSaved) {
    ASSERT_NO_FATAL_FAILURE(launch());
    // Alpha takes a typed web Place and then Beta's link.
    std::optional<QString> overlay;
    ASSERT_NO_FATAL_FAILURE(openAlphaWithBetasLinkCopied(overlay));
    QImage before = settled(*overlay);
    press(u"ctrl+p"_s);
    changedFrom(*overlay, before, largeChange);
    before = settled(*overlay);
    press(u"ctrl+n"_s);
    keep(changedFrom(*overlay, before, largeChange), u"places-launch-editor"_s);
    const QString address = server.url("/spec").toString();
    type(address);
    before = settled(*overlay);
    press(u"Return"_s);
    keep(changedFrom(*overlay, before, largeChange), u"places-launch-list"_s);
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.requests().join().contains("GET /favicon.ico"); },
                                timeoutMilliseconds))
        << "the new Place's icon loads its site's favicon";
    ASSERT_TRUE(QTest::qWaitFor([&] { return pageTitles().contains(u"\"Spec\""_s); }, timeoutMilliseconds))
        << pageTitles().toStdString();
    EXPECT_TRUE(pageTitles().contains(QString(address).replace(u'/', u"\\/"_s)) ||
                pageTitles().contains(address))
        << pageTitles().toStdString();

    // Back in the composer the link is pasted, and the update saved: the database holds both Places.
    before = settled(*overlay);
    press(u"Escape"_s);
    changedFrom(*overlay, before, largeChange);
    before = settled(*overlay);
    press(u"ctrl+v"_s);
    changedFrom(*overlay, before, 1);
    type(u"Added the spec"_s);
    ASSERT_EQ(lineBeforeCaret(), "Added the spec") << "Alpha's status field has the keyboard";
    press(u"ctrl+Return"_s);
    const QStringList expected{u"Alpha:  | "_s + address, u"Alpha: → Beta"_s};
    QStringList places;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (places = savedPlaces(databasePath())) == expected; },
                                timeoutMilliseconds))
        << places.join(u'\n').toStdString();

    // "1" hands the web Place to the desktop, and the overlay steps aside.
    before = settled(*overlay);
    press(u"ctrl+p"_s);
    keep(changedFrom(*overlay, before, largeChange), u"places-launch-saved"_s);
    press(u"1"_s);
    EXPECT_TRUE(QTest::qWaitFor([&] { return opened() == address; }, timeoutMilliseconds))
        << opened().toStdString();
    ASSERT_TRUE(QTest::qWaitFor([] { return !shownOverlay(); }, timeoutMilliseconds));

    // Shown again, Alpha's Places are still up: "2" follows the link to Beta, and Escape comes back.
    overlay = showOverlay();
    ASSERT_TRUE(overlay);
    const QImage alpha = settled(*overlay);
    press(u"2"_s);
    keep(changedFrom(*overlay, alpha, largeChange), u"places-launch-followed"_s);
    type(u"Seen from Alpha"_s);
    EXPECT_EQ(lineBeforeCaret(), "Seen from Alpha") << "Beta's status field has the keyboard";
    before = settled(*overlay);
    press(u"Escape"_s);
    keep(changedFrom(*overlay, before, largeChange), u"places-launch-returned"_s);
    EXPECT_EQ(vorla->state(), QProcess::Running);
}

// A followed thread link and Escape, again and again, at the user's pace and in a burst of keys: each
// return lands in the Places it left, and Ctrl+N there opens the Place editor for a new Place; the Places
// added on the way are saved with the update.
TEST_F(PlacesLaunchTest, EscapeFromAFollowedLinkLandsBackInThePlaces) {
    ASSERT_NO_FATAL_FAILURE(launch());
    std::optional<QString> overlay;
    ASSERT_NO_FATAL_FAILURE(openAlphaWithBetasLinkCopied(overlay));
    QImage before = settled(*overlay);
    press(u"ctrl+v"_s);
    changedFrom(*overlay, before, 1);

    QStringList added;
    QImage beta;
    for (const bool burst : {false, true, false, true}) {
        SCOPED_TRACE(burst ? "in a burst" : "settled");
        const QImage composer = settled(*overlay);
        press(u"ctrl+p"_s);
        const QImage places = changedFrom(*overlay, composer, largeChange);
        press(u"1"_s);
        if (!burst) {
            beta = changedFrom(*overlay, places, largeChange);
        }
        press(u"Escape"_s);
        if (!burst) {
            const QImage returned = changedFrom(*overlay, places, 0);
            EXPECT_GE(differingPixels(composer, returned), largeChange)
                << "Escape came back without the Places";
            keep(returned, u"places-launch-back-in-places"_s);
        }
        press(u"ctrl+n"_s);
        // In a burst the linked thread's screen may stand for a moment before the keys after it are handled.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return differingPixels(beta, changedFrom(*overlay, places, largeChange)) >= largeChange; },
            timeoutMilliseconds))
            << "Ctrl+N opened no Place editor";
        added << u"https://example.com/%1"_s.arg(added.size() + 1);
        type(added.last());
        before = settled(*overlay);
        press(u"Return"_s);
        before = changedFrom(*overlay, before, largeChange);
        press(u"Escape"_s);
        changedFrom(*overlay, before, largeChange);
    }
    type(u"Followed and back"_s);
    ASSERT_EQ(lineBeforeCaret(), "Followed and back") << "Alpha's status field has the keyboard";
    press(u"ctrl+Return"_s);
    QStringList expected{u"Alpha: → Beta"_s};
    for (const QString& address : added) {
        expected << u"Alpha:  | "_s + address;
    }
    QStringList places;
    EXPECT_TRUE(QTest::qWaitFor([&] { return (places = savedPlaces(databasePath())) == expected; },
                                timeoutMilliseconds))
        << places.join(u'\n').toStdString();
    EXPECT_EQ(vorla->state(), QProcess::Running);
}

} // namespace
} // namespace vorla
