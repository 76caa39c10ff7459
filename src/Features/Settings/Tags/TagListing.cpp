#include "Features/Settings/Tags/TagListing.h"

#include <QCollator>
#include <algorithm>

namespace vorla::tagListing {
namespace {

QString needle(const QString& query) {
    QStringView text = QStringView(query).trimmed();
    while (text.startsWith(u'#')) {
        text = text.sliced(1);
    }
    while (text.endsWith(u'#')) {
        text.chop(1);
    }
    return text.toString();
}

} // namespace

QList<WorkTag> sortedByName(QList<WorkTag> tags) {
    // The order people expect from a file manager: "sprint-2" before "sprint-10", case ignored.
    // The C locale has no collation of its own, and Qt then compares code units; English rules keep
    // numbers in order there.
    const QLocale locale = QLocale().language() == QLocale::C ? QLocale(QLocale::English) : QLocale();
    QCollator collator(locale);
    collator.setNumericMode(true);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::ranges::stable_sort(tags, [&collator](const WorkTag& first, const WorkTag& second) {
        return collator.compare(first.name, second.name) < 0;
    });
    return tags;
}

QList<WorkTag> visible(const QList<WorkTag>& tags, const QString& query) {
    const QString text = needle(query);
    QList<WorkTag> kept;
    std::ranges::copy_if(tags, std::back_inserter(kept), [&text](const WorkTag& tag) {
        return text.isEmpty() || tag.name.contains(text, Qt::CaseInsensitive);
    });
    return sortedByName(std::move(kept));
}

QHash<QUuid, qsizetype> threadCounts(const ThreadList& threads) {
    QHash<QUuid, qsizetype> counts;
    for (const WorkThread& thread : threads) {
        for (qsizetype index = 0; index < thread.tagIDs.size(); ++index) {
            // A thread counts once for a tag it names twice.
            if (thread.tagIDs.indexOf(thread.tagIDs[index]) == index) {
                ++counts[thread.tagIDs[index]];
            }
        }
    }
    return counts;
}

QString threadCountText(qsizetype count) {
    return count == 1 ? QStringLiteral("1 thread") : QStringLiteral("%1 threads").arg(count);
}

} // namespace vorla::tagListing
