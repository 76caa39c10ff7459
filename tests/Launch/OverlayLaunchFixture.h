#pragma once

#include "DesktopTools.h"
#include "LaunchFixture.h"

#include <QClipboard>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QScreen>
#include <memory>
#include <optional>
#include <sqlite3.h>

namespace vorla {

// Each saved thread as one line, "title: status | status", in the list's order; events that carry no
// text (resolutions) read "(resolved)". Read the way another program would: read-only, beside the app.
inline QStringList savedThreads(const QString& path) {
    sqlite3* opened = nullptr;
    const int result = sqlite3_open_v2(path.toUtf8().constData(), &opened, SQLITE_OPEN_READONLY, nullptr);
    const std::unique_ptr<sqlite3, decltype(&sqlite3_close)> database(opened, &sqlite3_close);
    if (result != SQLITE_OK) {
        return {};
    }
    sqlite3_stmt* prepared = nullptr;
    sqlite3_prepare_v2(database.get(),
                       "SELECT threads.id, threads.title, events.text FROM threads "
                       "LEFT JOIN events ON events.threadID = threads.id "
                       "ORDER BY threads.position, threads.id, events.position",
                       -1, &prepared, nullptr);
    const std::unique_ptr<sqlite3_stmt, decltype(&sqlite3_finalize)> statement(prepared, &sqlite3_finalize);
    QStringList threads;
    QString lastID;
    while (statement && sqlite3_step(statement.get()) == SQLITE_ROW) {
        const auto column = [&](int index) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement.get(), index));
            return text ? std::optional(QString::fromUtf8(text)) : std::nullopt;
        };
        const QString id = column(0).value_or(QString());
        if (id != lastID) {
            threads << column(1).value_or(QString()) + QStringLiteral(":");
            lastID = id;
        } else {
            threads.back() += QStringLiteral(" |");
        }
        threads.back() += u' ' + column(2).value_or(QStringLiteral("(resolved)"));
    }
    return threads;
}

// How many pixels differ between two pictures of one window.
inline qsizetype differingPixels(const QImage& one, const QImage& other) {
    if (one.size() != other.size()) {
        return qsizetype(one.width()) * one.height();
    }
    qsizetype count = 0;
    for (int y = 0; y < one.height(); ++y) {
        for (int x = 0; x < one.width(); ++x) {
            count += one.pixel(x, y) != other.pixel(x, y) ? 1 : 0;
        }
    }
    return count;
}

// Longer than any fade of the overlay.
constexpr int steadyMilliseconds = 300;

// A screen change, an alert, a panel or the palette's dimming redraws a good part of the window; a caret's
// blink is a few dozen pixels.
constexpr qsizetype largeChange = 700 * 540 / 20;

// The real app driven through its overlay: keys as xdotool sends them, pictures of the overlay's window and
// the database read back beside the app.
class OverlayLaunchFixture : public LaunchFixture {
protected:
    void SetUp() override {
        LaunchFixture::SetUp();
        if (!hasDisplay()) {
            GTEST_SKIP() << "needs an X display (run under xvfb-run)";
        }
    }

    // The app started under a window manager, once it says its hot key opens it; call it through
    // ASSERT_NO_FATAL_FAILURE.
    void launch() {
        windowManager.emplace(home.path());
        ASSERT_TRUE(windowManager->start()) << "openbox is not installed";
        vorla = &start(environment);
        said = waitForErrorLine(*vorla, QStringLiteral("to open Vorla."));
        ASSERT_TRUE(said.contains(u"Press Alt+Space to open Vorla.")) << said.toStdString();
    }

    static void press(const QString& keys) { xdotool({QStringLiteral("key"), keys}); }

    static void type(const QString& text) {
        xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("30"), text});
    }

    // A click of the left button at a point of the window.
    static void click(const QString& window, const QPoint& point) {
        xdotool({QStringLiteral("mousemove"), QStringLiteral("--window"), window, QString::number(point.x()),
                 QString::number(point.y()), QStringLiteral("click"), QStringLiteral("1")});
    }

    static std::optional<QString> showOverlay() { return showOverlayWith(QStringLiteral("alt+space")); }

    // The text of the line the caret is on, up to the caret, as the field that has the keyboard holds it:
    // selecting it puts it in the primary selection, and the caret goes back to the end.
    static std::string lineBeforeCaret() {
        QGuiApplication::clipboard()->setText(QString(), QClipboard::Selection);
        press(QStringLiteral("shift+Home"));
        QString selected;
        const bool seen = QTest::qWaitFor(
            [&] { return !(selected = QGuiApplication::clipboard()->text(QClipboard::Selection)).isEmpty(); },
            timeoutMilliseconds);
        press(QStringLiteral("End"));
        return seen ? selected.toStdString() : std::string("(nothing selected)");
    }

    // The window's picture once at least `pixels` of it differ from `before` and it has stopped changing
    // (fades included) for a moment: the app has drawn what the last keys changed.
    static QImage changedFrom(const QString& window, const QImage& before, qsizetype pixels) {
        QImage now;
        QImage last;
        QElapsedTimer unchanged;
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                now = picture(window);
                if (now != last) {
                    last = now;
                    unchanged.start();
                }
                return differingPixels(before, now) >= pixels && unchanged.elapsed() >= steadyMilliseconds;
            },
            timeoutMilliseconds))
            << "the overlay never settled on a changed picture";
        return now;
    }

    // The window's picture once it has stopped changing for a moment.
    static QImage settled(const QString& window) { return changedFrom(window, QImage(), 0); }

    static QImage picture(const QString& window) {
        return QGuiApplication::primaryScreen()->grabWindow(window.toULongLong()).toImage();
    }

    static void keep(const QImage& picture, const QString& name) {
        QDir().mkpath(QStringLiteral(VORLA_SCREENSHOT_DIR));
        picture.save(QStringLiteral(VORLA_SCREENSHOT_DIR "/%1.png").arg(name));
    }

    QString databasePath() const {
        return home.filePath(QStringLiteral(".local/share/app.vorla.Vorla/threads.sqlite"));
    }

    std::optional<WindowManager> windowManager;
    QProcess* vorla = nullptr;
    // What the app wrote to its error output until it was ready.
    QString said;
};

} // namespace vorla
