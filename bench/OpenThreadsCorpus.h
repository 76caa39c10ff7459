#pragma once

#include "Features/Threads/ThreadModels.h"
#include "Foundation/Date.h"

#include <QList>
#include <QStringList>
#include <random>

namespace vorla::bench {

// Open threads as a list shows them: four-word titles, one status of twelve words each, a third of them
// waiting, touched within the last sixty days. The same seed gives the same words and ages.
inline QList<WorkThread> openThreads(int count, Date now, unsigned seed) {
    static const QStringList words =
        QStringLiteral("report review finance budget quarterly release launch design api migration database "
                       "customer contract invoice payment deadline meeting agenda draft feedback approval "
                       "security audit hiring roadmap sprint backlog ticket deploy staging metrics vendor "
                       "pricing proposal partner login cache search mobile Café Zürich résumé")
            .split(u' ');
    std::mt19937 random(seed);
    std::uniform_int_distribution<qsizetype> word(0, words.size() - 1);
    std::uniform_int_distribution<int> age(0, 60 * 24 * 3600);
    const auto phrase = [&](int length) {
        QStringList parts;
        for (int index = 0; index < length; ++index) {
            parts.append(words.at(word(random)));
        }
        return parts.join(u' ');
    };
    QList<WorkThread> result;
    result.reserve(count);
    for (int index = 0; index < count; ++index) {
        WorkThread thread;
        thread.id = QUuid::createUuid();
        thread.title = phrase(4);
        const ThreadTurn turn = index % 3 == 0 ? ThreadTurn::theirs : ThreadTurn::mine;
        thread.timeline.append(ThreadEvent{ThreadEvent::Update{
            QUuid::createUuid(), now.addingSeconds(-age(random)), phrase(12), turn, std::nullopt}});
        result.append(thread);
    }
    return result;
}

} // namespace vorla::bench
