#pragma once

#include "Features/Threads/ThreadList.h"
#include "Features/Threads/ThreadModels.h"
#include "Foundation/Date.h"

#include <QStringList>
#include <random>

namespace vorla::bench {

// Threads as a team's store holds them after months of use: titles of two to five words (a tenth without
// one), eight to twelve updates each of six to sixteen words, a seventh resolved, a tenth with a reminder
// around now, a twentieth snoozed, up to three tags and three Places. Everyday work vocabulary with some
// accented, non-Latin and emoji words mixed in. The same count gives the same threads on every run.
struct RealisticCorpus {
    ThreadList threads;
    QList<WorkTag> tags;
};

// The moment the search benchmarks make the corpus around.
inline Date corpusNow() {
    return Date(750000000);
}

// Threads last touched within the sixty days before `now`, reminders within three days of it.
inline RealisticCorpus realisticCorpus(qsizetype count, Date now = corpusNow()) {
    using namespace Qt::Literals::StringLiterals;
    static const QStringList vocabulary =
        u"report review finance budget quarterly release launch design spec api "
        u"migration database server client customer contract invoice payment deadline "
        u"meeting agenda notes draft feedback approval legal security audit onboarding "
        u"hiring interview candidate roadmap planning sprint backlog ticket bug fix test "
        u"deploy staging production rollout metrics dashboard analytics marketing "
        u"campaign newsletter website landing page copy translation vendor supplier "
        u"order shipment warehouse inventory pricing proposal partner integration "
        u"login timeout performance latency cache index search mobile android ios "
        u"Café Müller Zürich naïve résumé Ångström Straße façade São Paulo Kraków "
        u"東京 Ελλάδα Москва 🎉 ✅ jalapeño smörgåsbord"_s.split(u' ');
    static const QStringList fillers =
        u"the a to for with and from on of in about waiting asked sent after before "
        u"still need check call Anna Ben Chris Dana Eli Fay team"_s.split(u' ');
    std::mt19937 random(42);
    auto pick = [&](const QStringList& words) { return words[int(random() % words.size())]; };
    auto sentence = [&](int minimum, int maximum) {
        QStringList words;
        const int length = minimum + int(random() % (maximum - minimum + 1));
        for (int index = 0; index < length; ++index) {
            words.append(random() % 3 == 0 ? pick(vocabulary) : pick(fillers));
        }
        return words.join(u' ');
    };
    RealisticCorpus corpus;
    for (int index = 0; index < 30; ++index) {
        corpus.tags.append({QUuid::createUuidV5(QUuid(), u"tag%1"_s.arg(index)),
                            pick(vocabulary).toLower() + u'-' + QString::number(index)});
    }
    for (qsizetype number = 0; number < count; ++number) {
        WorkThread thread;
        thread.id = QUuid::createUuidV5(QUuid(), u"thread%1"_s.arg(number));
        if (random() % 10 != 0) {
            QStringList words;
            const int length = 2 + int(random() % 4);
            for (int index = 0; index < length; ++index) {
                QString word = pick(vocabulary);
                word[0] = word[0].toUpper();
                words.append(word);
            }
            thread.title = words.join(u' ');
        }
        Date at = now.addingSeconds(-double(random() % (86400 * 60)));
        const int updates = 8 + int(random() % 5);
        for (int index = 0; index < updates; ++index) {
            at = at.addingSeconds(600 + double(random() % 7200));
            thread.timeline.append(ThreadEvent{ThreadEvent::Update{
                QUuid::createUuidV5(thread.id, QString::number(index)), at, sentence(6, 16),
                random() % 2 == 0 ? ThreadTurn::mine : ThreadTurn::theirs, std::nullopt}});
        }
        if (random() % 7 == 0) {
            thread.timeline.append(
                ThreadEvent{ThreadEvent::Resolved{QUuid::createUuidV5(thread.id, u"done"_s), at}});
        }
        if (random() % 10 == 0) {
            thread.reminder =
                ThreadReminder::time(now.addingSeconds(double(random() % (86400 * 6)) - 86400 * 3));
        }
        if (random() % 20 == 0) {
            thread.snoozedUntil = now.addingSeconds(86400);
        }
        for (int tag = int(random() % 4); tag > 0; --tag) {
            // A thread carries a tag once.
            const QUuid tagID = corpus.tags[int(random() % corpus.tags.size())].id;
            if (!thread.tagIDs.contains(tagID)) {
                thread.tagIDs.append(tagID);
            }
        }
        for (int place = int(random() % 4); place > 0; --place) {
            const bool hasValue = random() % 4 != 0;
            thread.references.append(ThreadReference(
                QUuid::createUuidV5(thread.id, u"place%1"_s.arg(place)), sentence(2, 4),
                hasValue
                    ? std::optional(u"https://example.com/%1/%2"_s.arg(pick(vocabulary).toLower()).arg(place))
                    : std::nullopt,
                std::nullopt, std::nullopt, at));
        }
        corpus.threads.append(thread);
    }
    return corpus;
}

} // namespace vorla::bench
