#include "Features/Threads/ThreadStore.h"
#include "RealisticCorpus.h"
#include "WindowBenchDesktop.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QProcess>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <stdexcept>
#include <thread>
#include <vector>

// The real window as the user meets it: the built app started on an X server with a window manager and a
// session bus of its own, its database seeded with the realistic corpus, keys pressed through XTEST and
// each timed from the press to the last repaint of the overlay's window that the X server reports
// (DAMAGE), once the window has rested for a quarter of a second. Nothing inside the app is timed or
// changed; it runs with the sound on, as a user's does.

using namespace vorla;
using namespace vorla::bench;
using namespace std::chrono_literals;

namespace {

// Longer than any repaint that follows a key, shorter than the caret's first blink after it.
constexpr std::chrono::milliseconds restingTime{250};
constexpr std::chrono::milliseconds keyPatience{20'000};
// A key that is not timed may change nothing on screen.
constexpr std::chrono::milliseconds untimedKeyPatience{3'000};
// The overlay keeps its session for a minute after it was hidden.
constexpr std::chrono::seconds sessionKept{61};
// Apart enough that one app rebuilding its overlay never shares the processor with another's summon.
constexpr std::chrono::seconds summonStagger{20};

const QByteArray searchQuery = "finance report";

constexpr xcb_keysym_t altKey = 0xffe9;
constexpr xcb_keysym_t controlKey = 0xffe3;
constexpr xcb_keysym_t spaceKey = 0x20;
constexpr xcb_keysym_t backspaceKey = 0xff08;
constexpr xcb_keysym_t vKey = 0x76;

enum class Figure {
    start,
    firstSummon,
    keptSummon,
    rebuiltSummon,
    typedKey,
    firstKey,
    pastedQuery,
    backspacedKey,
    residentMemory
};

struct Row {
    Figure figure;
    const char* name;
    bool withP90;
};

constexpr Row rows[] = {
    {Figure::start, "start -> hot key answers", false},
    {Figure::firstSummon, "summon, first after start", false},
    {Figure::keptSummon, "summon, overlay kept", false},
    {Figure::rebuiltSummon, "summon, rebuilt after a minute", false},
    {Figure::typedKey, "typed key (median / p90)", true},
    {Figure::firstKey, "first key of a search", false},
    {Figure::pastedQuery, "pasted query", false},
    {Figure::backspacedKey, "backspaced key (median / p90)", true},
    {Figure::residentMemory, "app memory at rest (RSS), MB", false},
};

using Samples = std::map<Figure, std::vector<double>>;

// A step that never came stops the bench; its desktops and folders go with it.
[[noreturn]] void fail(const char* what) {
    throw std::runtime_error(what);
}

double millisecondsBetween(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

double quantile(std::vector<double> values, double at) {
    if (values.empty()) {
        return std::nan("");
    }
    std::ranges::sort(values);
    return values[std::min(values.size() - 1, static_cast<std::size_t>(at * double(values.size())))];
}

QString uptime() {
    QProcess process;
    process.start(QStringLiteral("uptime"));
    process.waitForFinished();
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

// The database of `count` threads of the realistic corpus, made around now.
QString seededDatabase(const QTemporaryDir& folder, qsizetype count) {
    const QString path = folder.filePath(QStringLiteral("threads-%1.sqlite").arg(count));
    const RealisticCorpus corpus = realisticCorpus(count, Date::now());
    const ThreadStore writer(std::optional<QString>(path), corpus.threads, corpus.tags);
    if (writer.loadError()) {
        fail("could not write the seeded database");
    }
    return path;
}

// One app of one size on its own desktop.
class WindowUnderTest {
public:
    WindowUnderTest(const QString& executable, const QString& database) {
        if (!m_desktop.start()) {
            fail("the desktop did not start");
        }
        m_vorla = std::make_unique<BenchVorla>(m_desktop, executable, database);
        m_desktop.x11().offerClipboard(searchQuery);
    }

    bool start() { return m_vorla->start(); }
    void restart() {
        m_vorla->stop();
        if (!m_vorla->start()) {
            fail("Vorla did not start again");
        }
    }
    double startMilliseconds() const { return m_vorla->startMilliseconds(); }
    std::optional<double> residentMegabytes() { return m_vorla->residentMegabytes(); }

    // From a press to the overlay's last repaint after it.
    double timed(const std::vector<xcb_keysym_t>& keys) {
        const Clock::time_point pressed = m_desktop.x11().press(keys);
        const std::optional<Clock::time_point> repainted =
            m_desktop.x11().lastOverlayRepaint(pressed, restingTime, keyPatience);
        if (!repainted) {
            const std::optional<QJsonObject> state = m_vorla->state();
            std::fprintf(stderr, "keysym 0x%x; the overlay has the keyboard: %d; \"%s\" holds \"%s\"\n",
                         keys.back(), m_desktop.x11().overlayHasKeyboard(),
                         state ? qPrintable(state->value(u"focus").toString()) : "",
                         state ? qPrintable(state->value(u"text").toString()) : "");
            fail("the overlay did not repaint after the key");
        }
        return millisecondsBetween(pressed, *repainted);
    }

    void untimed(const std::vector<xcb_keysym_t>& keys) {
        m_desktop.x11().lastOverlayRepaint(m_desktop.x11().press(keys), restingTime, untimedKeyPatience);
    }

    // The hot key, timed until the overlay has painted; then it holds the keyboard.
    double summon() {
        const double time = timed({altKey, spaceKey});
        if (!m_desktop.x11().waitUntil(
                [this] { return m_desktop.x11().overlayShown() && m_desktop.x11().overlayHasKeyboard(); },
                keyPatience)) {
            fail("the overlay did not come with the keyboard");
        }
        return time;
    }

    void dismiss() {
        m_desktop.x11().press({altKey, spaceKey});
        const bool hidden = m_desktop.x11().waitUntil(
            [this] {
                if (m_desktop.x11().overlayShown()) {
                    return false;
                }
                const std::optional<QJsonObject> state = m_vorla->state();
                return state && !state->value(u"shown").toBool() && !state->value(u"settling").toBool();
            },
            keyPatience);
        if (!hidden) {
            const std::optional<QJsonObject> state = m_vorla->state();
            std::fprintf(
                stderr, "shown on the display: %d; the app says: shown %d, toggles %d, settling %d\n",
                m_desktop.x11().overlayShown(), state && state->value(u"shown").toBool(),
                state ? state->value(u"toggles").toInt() : -1, state && state->value(u"settling").toBool());
            fail("the overlay did not go");
        }
        m_dismissedAt = Clock::now();
    }

    // A kept summon holds the last search selected: a backspace takes it away. In an empty field it would
    // close the overlay.
    void startSearch() {
        summon();
        const std::optional<QJsonObject> state = m_vorla->state();
        if (state && !state->value(u"text").toString().isEmpty()) {
            untimed({backspaceKey});
        }
    }

    void expectSearch(const QByteArray& text) {
        const std::optional<QJsonObject> state = m_vorla->state();
        if (!state || state->value(u"text").toString().toUtf8() != text) {
            fail("the search field does not hold what was typed");
        }
    }

    Clock::time_point dismissedAt() const { return m_dismissedAt; }

private:
    BenchDesktop m_desktop;
    std::unique_ptr<BenchVorla> m_vorla;
    Clock::time_point m_dismissedAt;
};

void measureKeys(WindowUnderTest& window, int repetitions, Samples& samples) {
    for (int repetition = 0; repetition < repetitions; ++repetition) {
        window.startSearch();
        for (qsizetype index = 0; index < searchQuery.size(); ++index) {
            const double time = window.timed({xcb_keysym_t(searchQuery[index])});
            samples[Figure::typedKey].push_back(time);
            if (index == 0) {
                samples[Figure::firstKey].push_back(time);
            }
        }
        window.expectSearch(searchQuery);
        window.dismiss();
    }
    for (int repetition = 0; repetition < repetitions; ++repetition) {
        window.startSearch();
        samples[Figure::pastedQuery].push_back(window.timed({controlKey, vKey}));
        window.expectSearch(searchQuery);
        window.dismiss();
    }
    for (int repetition = 0; repetition < repetitions; ++repetition) {
        window.startSearch();
        window.untimed({controlKey, vKey});
        for (qsizetype left = searchQuery.size(); left > 0; --left) {
            samples[Figure::backspacedKey].push_back(window.timed({backspaceKey}));
        }
        window.dismiss();
    }
}

// Every figure but the rebuilt summon, which waits for the overlay's minute.
void measureSize(WindowUnderTest& window, int repetitions, Samples& samples) {
    for (int start = 0; start < repetitions; ++start) {
        if (start > 0) {
            window.restart();
        }
        samples[Figure::start].push_back(window.startMilliseconds());
        samples[Figure::firstSummon].push_back(window.summon());
        window.dismiss();
    }
    for (int repetition = 0; repetition < repetitions; ++repetition) {
        samples[Figure::keptSummon].push_back(window.summon());
        window.dismiss();
    }
    measureKeys(window, repetitions, samples);
    if (const std::optional<double> memory = window.residentMegabytes()) {
        samples[Figure::residentMemory].push_back(*memory);
    }
}

// Each app waits its minute hidden while the others are measured, their summons a good while apart.
void measureRebuiltSummons(std::vector<std::unique_ptr<WindowUnderTest>>& windows, int repetitions,
                           std::vector<Samples>& samples) {
    std::vector<Clock::time_point> due;
    for (auto& window : windows) {
        window->summon();
        window->dismiss();
        due.push_back(window->dismissedAt() + sessionKept);
        std::this_thread::sleep_for(summonStagger);
    }
    for (int taken = 0; taken < repetitions * int(windows.size()); ++taken) {
        const auto next = std::ranges::min_element(due) - due.begin();
        std::this_thread::sleep_until(due[next]);
        samples[next][Figure::rebuiltSummon].push_back(windows[next]->summon());
        windows[next]->dismiss();
        due[next] = samples[next][Figure::rebuiltSummon].size() < std::size_t(repetitions)
                        ? windows[next]->dismissedAt() + sessionKept
                        : Clock::time_point::max();
    }
}

void printTable(std::FILE* out, const QList<qsizetype>& sizes, const std::vector<Samples>& samples) {
    std::fprintf(out, "%-34s", "median, ms unless named");
    for (const qsizetype size : sizes) {
        std::fprintf(out, "%16s", qPrintable(QStringLiteral("%1 threads").arg(size)));
    }
    std::fprintf(out, "\n");
    for (const Row& row : rows) {
        std::fprintf(out, "%-34s", row.name);
        for (const Samples& sized : samples) {
            const auto found = sized.find(row.figure);
            const std::vector<double> values = found == sized.end() ? std::vector<double>() : found->second;
            const QString cell = row.withP90 ? QStringLiteral("%1 / %2")
                                                   .arg(quantile(values, 0.5), 0, 'f', 1)
                                                   .arg(quantile(values, 0.9), 0, 'f', 1)
                                             : QString::number(quantile(values, 0.5), 'f', 1);
            std::fprintf(out, "%16s", qPrintable(cell));
        }
        std::fprintf(out, "\n");
    }
}

void measure(const QList<qsizetype>& sizes, int repetitions, const QString& vorla) {
    const QTemporaryDir databases;
    std::vector<std::unique_ptr<WindowUnderTest>> windows;
    std::vector<Samples> samples(sizes.size());
    for (qsizetype index = 0; index < sizes.size(); ++index) {
        const QString database = seededDatabase(databases, sizes[index]);
        windows.push_back(std::make_unique<WindowUnderTest>(vorla, database));
        if (!windows.back()->start()) {
            fail("Vorla did not start");
        }
        measureSize(*windows.back(), repetitions, samples[index]);
        // What each size gave so far, for a run that cannot wait for the whole table.
        printTable(stderr, {sizes[index]}, {samples[index]});
    }
    measureRebuiltSummons(windows, repetitions, samples);
    printTable(stdout, sizes, samples);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Times the real overlay's summon and keys under Xvfb."));
    parser.addHelpOption();
    const QCommandLineOption sizesOption(QStringLiteral("sizes"),
                                         QStringLiteral("Thread counts, comma-separated."),
                                         QStringLiteral("counts"), QStringLiteral("1000,10000,100000"));
    const QCommandLineOption repetitionsOption(QStringLiteral("repetitions"),
                                               QStringLiteral("Samples of each figure (keys: queries)."),
                                               QStringLiteral("count"), QStringLiteral("5"));
    const QCommandLineOption vorlaOption(QStringLiteral("vorla"), QStringLiteral("The app to start."),
                                         QStringLiteral("path"), QStringLiteral(VORLA_EXECUTABLE));
    parser.addOptions({sizesOption, repetitionsOption, vorlaOption});
    parser.process(application);
    QList<qsizetype> sizes;
    for (const QString& size : parser.value(sizesOption).split(u',')) {
        sizes << size.toLongLong();
    }
    const int repetitions = std::max(1, parser.value(repetitionsOption).toInt());

    std::printf("before: %s\n", qPrintable(uptime()));
    std::fflush(stdout);
    try {
        measure(sizes, repetitions, parser.value(vorlaOption));
    } catch (const std::runtime_error& failure) {
        std::fprintf(stderr, "%s\n", failure.what());
        return 1;
    }
    std::printf("after: %s\n", qPrintable(uptime()));
    return 0;
}
