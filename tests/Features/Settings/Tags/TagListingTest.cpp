/*
 * Runs the tag list's sorting, searching and thread counting as plain function calls on hand-built
 * tags and threads, with no page or store behind them. namedTags turns a list of names into tags,
 * and names turns a result back into text, so most expectations read as lists of names in display
 * order.
 */
#include "Features/Settings/Tags/TagListing.h"

#include "support/TestThreads.h"

#include <gtest/gtest.h>
#include <vector>

namespace vorla::testing {
namespace {

// Ids follow the position in the list, starting at 1, so two tags with the same or nearly the same
// name can still be told apart.
QList<WorkTag> namedTags(const QStringList& names) {
    QList<WorkTag> tags;
    int number = 1;
    for (const QString& name : names) {
        tags.append({fixedID(number++), name});
    }
    return tags;
}

QStringList names(const QList<WorkTag>& tags) {
    QStringList result;
    for (const WorkTag& tag : tags) {
        result << tag.name;
    }
    return result;
}

TEST(TagListingTest, NamesSortByTheirNumbersAndIgnoreCase) {
    const QList<WorkTag> tags =
        namedTags({QStringLiteral("sprint-10"), QStringLiteral("Beta"), QStringLiteral("sprint-2"),
                   QStringLiteral("alpha"), QStringLiteral("sprint-1")});
    EXPECT_EQ(names(tagListing::sortedByName(tags)),
              (QStringList{QStringLiteral("alpha"), QStringLiteral("Beta"), QStringLiteral("sprint-1"),
                           QStringLiteral("sprint-2"), QStringLiteral("sprint-10")}));
}

TEST(TagListingTest, NamesThatCompareEqualKeepTheirStoredOrder) {
    // The same name in two cases compares equal, so only the stored order can tell them apart.
    QList<WorkTag> tags =
        namedTags({QStringLiteral("Work"), QStringLiteral("alpha"), QStringLiteral("work")});
    // Whole tags are compared here, ids included. After the swap below, the expected list is
    // written the same way but means the opposite order: first alpha, Work, work, then alpha,
    // work, Work. A tie broken by id or by letter case would fail one of the two checks.
    EXPECT_EQ(tagListing::sortedByName(tags), (QList<WorkTag>{tags[1], tags[0], tags[2]}));
    std::swap(tags[0], tags[2]);
    EXPECT_EQ(tagListing::sortedByName(tags), (QList<WorkTag>{tags[1], tags[0], tags[2]}));
}

TEST(TagListingTest, TheSearchIgnoresSpacesHashSignsAndCase) {
    const QList<WorkTag> tags = namedTags(
        {QStringLiteral("work"), QStringLiteral("homework"), QStringLiteral("home"), QStringLiteral("a#b")});
    struct Case {
        const char* query;
        std::vector<const char*> expected;
    };
    // Results come back sorted, not in stored order. "  #Work \n" is reduced to "work", which also
    // matches inside "homework". "# work" finds nothing because the space after the "#" stays in
    // the searched text.
    const Case cases[] = {
        {"", {"a#b", "home", "homework", "work"}},
        {"  #Work \n", {"homework", "work"}},
        {"#", {"a#b", "home", "homework", "work"}},
        {"##", {"a#b", "home", "homework", "work"}},
        {"HOME#", {"home", "homework"}},
        // Only the ends lose their "#": inside the text it is searched for.
        {"#a#b#", {"a#b"}},
        {"# work", {}},
        {"design", {}},
    };
    for (const Case& c : cases) {
        QStringList expected;
        for (const char* name : c.expected) {
            expected << QString::fromUtf8(name);
        }
        EXPECT_EQ(names(tagListing::visible(tags, QString::fromUtf8(c.query))), expected) << c.query;
    }
}

TEST(TagListingTest, EveryThreadCountsOnceForEachTagItCarries) {
    WorkThread resolved =
        workThread(fixedID(10), QStringLiteral("Done"),
                   {update(fixedID(20), Date(1), QStringLiteral("ok")), resolution(fixedID(21), Date(2))});
    resolved.tagIDs = {fixedID(1), fixedID(2)};
    WorkThread open = workThread(fixedID(11), QStringLiteral("Open"));
    // The repeated id must count once: tag 1 gets one from each thread, so 2, where counting ids
    // would give 3. The resolved thread counts like the open one.
    open.tagIDs = {fixedID(1), fixedID(1)};
    const QHash<QUuid, qsizetype> counts = tagListing::threadCounts(ThreadList{resolved, open});
    EXPECT_EQ(counts.value(fixedID(1)), 2);
    EXPECT_EQ(counts.value(fixedID(2)), 1);
    // QHash::value gives 0 for an absent key, so a tag that no thread carries needs no entry.
    EXPECT_EQ(counts.value(fixedID(3)), 0);
    EXPECT_EQ(tagListing::threadCountText(0), QStringLiteral("0 threads"));
    EXPECT_EQ(tagListing::threadCountText(1), QStringLiteral("1 thread"));
    EXPECT_EQ(tagListing::threadCountText(12), QStringLiteral("12 threads"));
}

} // namespace
} // namespace vorla::testing
