// Keeps saving changes to the thread database at the given path, printing the number of each save
// once it has committed, until it is killed. The crash-safety test kills it at random moments.

#include "Features/Threads/ThreadDatabase.h"
#include "Features/Threads/ThreadSnapshot.h"
#include "Foundation/Sqlite/SqliteTransaction.h"

#include <QCoreApplication>
#include <QUuid>
#include <cstdio>

using namespace vorla;

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <database file>\n", argv[0]);
        return 2;
    }
    auto database = ThreadDatabase::open(QString::fromLocal8Bit(argv[1]));
    if (!database) {
        std::fprintf(stderr, "%s\n", qPrintable(database.error().message));
        return 1;
    }
    auto loaded = inWriteTransaction(**database, ThreadSnapshot::fetch);
    if (!loaded) {
        std::fprintf(stderr, "%s\n", qPrintable(loaded.error().message));
        return 1;
    }
    ThreadSnapshot current = *loaded;
    while (true) {
        // Each save adds a thread and an update to the first thread, so both inserts and upserts run.
        ThreadSnapshot next = current;
        const qsizetype step = next.threads.size() + 1;
        const Date now{static_cast<double>(step)};
        WorkThread thread;
        thread.id = QUuid::createUuid();
        thread.title = QStringLiteral("Step %1").arg(step);
        thread.timeline = {{ThreadEvent::Update{QUuid::createUuid(), now, QStringLiteral("Saved"),
                                                ThreadTurn::mine, std::nullopt}}};
        next.threads.append(thread);
        if (step > 1) {
            next.threads.mutableAt(0).timeline.append(
                {ThreadEvent::Update{QUuid::createUuid(), now, QStringLiteral("Again %1").arg(step),
                                     ThreadTurn::theirs, next.threads[0].references}});
        }
        const auto saved = inWriteTransaction(
            **database, [&](SqliteConnection& connection) { return next.save(current, connection); });
        if (!saved) {
            std::fprintf(stderr, "%s\n", qPrintable(saved.error().message));
            return 1;
        }
        current = next;
        std::printf("%lld\n", static_cast<long long>(step));
        std::fflush(stdout);
    }
}
