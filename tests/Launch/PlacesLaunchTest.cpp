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
    QStringList places;
    for (const QVariantList& row :
         savedRows(path, "SELECT owner.title, places.label, places.notes, target.title "
                         "FROM places JOIN threads AS owner ON owner.id = places.threadID "
                         "LEFT JOIN threads AS target ON target.id = places.targetThreadID "
                         "ORDER BY owner.position, places.position")) {
        places << (row[3].isNull()
                       ? row[0].toString() + u": "_s + row[1].toString() + u" | "_s + row[2].toString()
                       : row[0].toString() + u": → "_s + row[3].toString());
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

    // Beta and Alpha made from the keyboard and saved, Beta's link copied on its screen, and Alpha's screen
    // open in the overlay shown.
    void openAlphaWithBetasLinkCopied(std::optional<QString>& overlay) {
        ASSERT_NO_FATAL_FAILURE(createThread(u"Beta"_s, u"Waiting on legal"_s));
        ASSERT_NO_FATAL_FAILURE(createThread(u"Alpha"_s, u"Kickoff"_s));
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return savedThreads(databasePath()).size() == 2; }, timeoutMilliseconds));
        overlay = showOverlay();
        ASSERT_TRUE(overlay);
        ASSERT_NO_FATAL_FAILURE(openThread(u"Beta"_s));
        press(u"ctrl+c"_s);
        press(u"Escape"_s);
        ASSERT_NO_FATAL_FAILURE(openThread(u"Alpha"_s));
    }

    // Opens the thread of that title, found by it from the list the overlay shows.
    void openThread(const QString& title) {
        ASSERT_TRUE(typeInto(u"Search threads"_s, title));
        ASSERT_TRUE(reaches([&](const OverlayState& state) { return state.selected == title; },
                            "the thread found and selected"));
        press(u"Return"_s);
        ASSERT_TRUE(shows(title, u"Status update"_s));
    }

    // Waits until the overlay shows the open thread's Places.
    ::testing::AssertionResult showsPlaces() const {
        return reaches(
            [](const OverlayState& state) { return state.window == u"Places"_s && state.keyboard; },
            "the Places");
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
    press(u"ctrl+p"_s);
    ASSERT_TRUE(showsPlaces());
    press(u"ctrl+n"_s);
    ASSERT_TRUE(shows(u"Add place"_s, u"Place value"_s));
    keep(settled(*overlay), u"places-launch-editor"_s);
    const QString address = server.url("/spec").toString();
    ASSERT_TRUE(typeInto(u"Place value"_s, address));
    press(u"Return"_s);
    ASSERT_TRUE(showsPlaces());
    keep(settled(*overlay), u"places-launch-list"_s);
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.requests().join().contains("GET /favicon.ico"); },
                                timeoutMilliseconds))
        << "the new Place's icon loads its site's favicon";
    ASSERT_TRUE(QTest::qWaitFor([&] { return pageTitles().contains(u"\"Spec\""_s); }, timeoutMilliseconds))
        << pageTitles().toStdString();
    EXPECT_TRUE(pageTitles().contains(QString(address).replace(u'/', u"\\/"_s)) ||
                pageTitles().contains(address))
        << pageTitles().toStdString();

    // Back in the composer the link is pasted, and the update saved: the database holds both Places.
    press(u"Escape"_s);
    ASSERT_TRUE(shows(u"Alpha"_s, u"Status update"_s));
    press(u"ctrl+v"_s);
    ASSERT_TRUE(typeInto(u"Status update"_s, u"Added the spec"_s))
        << "the link went in as a Place, not as text";
    press(u"ctrl+Return"_s);
    const QStringList expected{u"Alpha:  | "_s + address, u"Alpha: → Beta"_s};
    QStringList places;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (places = savedPlaces(databasePath())) == expected; },
                                timeoutMilliseconds))
        << places.join(u'\n').toStdString();

    // "1" hands the web Place to the desktop, and the overlay steps aside.
    press(u"ctrl+p"_s);
    ASSERT_TRUE(showsPlaces());
    keep(settled(*overlay), u"places-launch-saved"_s);
    press(u"1"_s);
    EXPECT_TRUE(QTest::qWaitFor([&] { return opened() == address; }, timeoutMilliseconds))
        << opened().toStdString();
    ASSERT_TRUE(hidden());

    // Shown again, Alpha's Places are still up: "2" follows the link to Beta, and Escape comes back.
    overlay = showOverlay();
    ASSERT_TRUE(overlay);
    ASSERT_TRUE(showsPlaces());
    press(u"2"_s);
    ASSERT_TRUE(shows(u"Beta"_s, u"Status update"_s));
    keep(settled(*overlay), u"places-launch-followed"_s);
    EXPECT_TRUE(typeInto(u"Status update"_s, u"Seen from Alpha"_s)) << "Beta's status field has the keyboard";
    press(u"Escape"_s);
    ASSERT_TRUE(showsPlaces());
    keep(settled(*overlay), u"places-launch-returned"_s);
    EXPECT_EQ(vorla->state(), QProcess::Running);
}

// A followed thread link and Escape, again and again, at the user's pace and in a burst of keys: each
// return lands in the Places it left, and Ctrl+N there opens the Place editor for a new Place; the Places
// added on the way are saved with the update.
TEST_F(PlacesLaunchTest, EscapeFromAFollowedLinkLandsBackInThePlaces) {
    ASSERT_NO_FATAL_FAILURE(launch());
    std::optional<QString> overlay;
    ASSERT_NO_FATAL_FAILURE(openAlphaWithBetasLinkCopied(overlay));
    press(u"ctrl+v"_s);

    QStringList added;
    for (const bool burst : {false, true, false, true}) {
        SCOPED_TRACE(burst ? "in a burst" : "at the user's pace");
        press(u"ctrl+p"_s);
        if (!burst) {
            ASSERT_TRUE(showsPlaces());
        }
        press(u"1"_s);
        if (!burst) {
            ASSERT_TRUE(shows(u"Beta"_s, u"Status update"_s));
        }
        press(u"Escape"_s);
        if (!burst) {
            ASSERT_TRUE(showsPlaces()) << "Escape came back without the Places";
            keep(settled(*overlay), u"places-launch-back-in-places"_s);
        }
        press(u"ctrl+n"_s);
        ASSERT_TRUE(shows(u"Add place"_s, u"Place value"_s)) << "Ctrl+N opened no Place editor";
        added << u"https://example.com/%1"_s.arg(added.size() + 1);
        ASSERT_TRUE(typeInto(u"Place value"_s, added.last()));
        press(u"Return"_s);
        ASSERT_TRUE(showsPlaces());
        press(u"Escape"_s);
        ASSERT_TRUE(shows(u"Alpha"_s, u"Status update"_s));
    }
    ASSERT_TRUE(typeInto(u"Status update"_s, u"Followed and back"_s));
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
