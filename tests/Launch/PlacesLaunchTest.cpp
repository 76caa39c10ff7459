#include "OverlayLaunchFixture.h"
#include "LocalHttpServer.h"

#include <QBuffer>
#include <QFile>

namespace vorla {
namespace {

using namespace Qt::StringLiterals;

// A screen change redraws a good part of the window; a caret's blink is a few dozen pixels.
constexpr qsizetype largeChange = 700 * 540 / 20;

QByteArray faviconFile() {
    QImage image(16, 16, QImage::Format_ARGB32);
    image.fill(QColorConstants::Svg::teal);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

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
        server.route("/favicon.ico", {.headers = {{"Content-Type", "image/png"}}, .body = faviconFile()});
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
    if (!hasDisplay()) {
        GTEST_SKIP() << "needs an X display (run under xvfb-run)";
    }
    WindowManager windowManager(home.path());
    ASSERT_TRUE(windowManager.start()) << "openbox is not installed";
    QProcess& vorla = start(environment);
    ASSERT_TRUE(waitForErrorLine(vorla, u"to open Vorla."_s).contains(u"Press Alt+Space"));
    createThread(u"Beta"_s, u"Waiting on legal"_s);
    createThread(u"Alpha"_s, u"Kickoff"_s);
    ASSERT_TRUE(QTest::qWaitFor([&] { return savedThreads(databasePath()).size() == 2; }, timeoutMilliseconds));

    // Beta's link, copied on its screen, becomes a Place of Alpha's; "1" in Alpha's Places follows it.
    std::optional<QString> overlay = showOverlay();
    ASSERT_TRUE(overlay);
    openThread(*overlay, u"Beta"_s);
    press(u"ctrl+c"_s);
    press(u"Escape"_s);
    openThread(*overlay, u"Alpha"_s);
    press(u"ctrl+v"_s);
    QImage before = settled(*overlay);
    press(u"ctrl+p"_s);
    keep(changedFrom(*overlay, before, largeChange), u"places-launch-thread-link"_s);
    before = picture(*overlay);
    press(u"1"_s);
    changedFrom(*overlay, before, largeChange);
    type(u"Linked from Alpha"_s);
    ASSERT_EQ(lineBeforeCaret(), "Linked from Alpha") << "Beta's status field has the keyboard";
    press(u"ctrl+Return"_s);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return savedThreads(databasePath()).contains(u"Beta: Waiting on legal | Linked from Alpha"_s); },
        timeoutMilliseconds))
        << savedThreads(databasePath()).join(u'\n').toStdString();

    // Escape goes back to Alpha, its Places tool as it was left; there a web Place is typed and applied.
    before = settled(*overlay);
    press(u"Escape"_s);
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
    EXPECT_TRUE(pageTitles().contains(QString(address).replace(u'/', u"\\/"_s)) || pageTitles().contains(address))
        << pageTitles().toStdString();

    // Back to the composer, and saved with a status: the database holds both Places.
    press(u"Escape"_s);
    type(u"Added the spec"_s);
    ASSERT_EQ(lineBeforeCaret(), "Added the spec") << "Alpha's status field has the keyboard";
    press(u"ctrl+Return"_s);
    const QStringList expected{u"Alpha: → Beta"_s, u"Alpha:  | "_s + address};
    QStringList places;
    EXPECT_TRUE(QTest::qWaitFor([&] { return (places = savedPlaces(databasePath())) == expected; },
                                timeoutMilliseconds))
        << places.join(u'\n').toStdString();

    // Opening the web Place hands it to the desktop, and the overlay steps aside.
    press(u"ctrl+p"_s);
    before = settled(*overlay);
    press(u"2"_s);
    EXPECT_TRUE(QTest::qWaitFor([&] { return opened() == address; }, timeoutMilliseconds))
        << opened().toStdString();
    EXPECT_TRUE(QTest::qWaitFor([] { return !shownOverlay(); }, timeoutMilliseconds));
    EXPECT_EQ(vorla.state(), QProcess::Running);
}

} // namespace
} // namespace vorla
