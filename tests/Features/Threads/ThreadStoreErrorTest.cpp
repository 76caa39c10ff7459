/*
 * Pins down what a ThreadStoreError tells its callers: the message for the user, whether the error
 * is quiet, and when two errors are equal. A table gives the message and quietness expected of
 * each kind it lists, and a second test covers failed writes, which also carry a reason. The
 * messages are compared as exact texts, so a new wording has to be entered here too.
 */
#include "Features/Threads/ThreadStoreError.h"

#include <expected>
#include <gtest/gtest.h>

namespace vorla::testing {
namespace {

using namespace Qt::Literals::StringLiterals;
using Kind = ThreadStoreError::Kind;

TEST(ThreadStoreErrorTest, EachCaseCarriesItsMessage) {
    struct Case {
        ThreadStoreError error;
        QString message;
        bool quiet;
    };
    // Entries other than the failed write are given as a bare Kind, which converts implicitly to a
    // ThreadStoreError.
    const Case cases[] = {
        {ThreadStoreError::persistenceFailed(u"disk full"_s),
         u"The change could not be saved. Please try again."_s, false},
        {Kind::invalidStatus, u"Enter a status."_s, true},
        {Kind::statusNotFound, u"The status no longer exists."_s, false},
        {Kind::responsibilityChangeNotAllowed, u"Responsibility can only be changed on the latest status."_s,
         false},
        {Kind::statusDeletionNotAllowed,
         u"Only the latest status can be deleted, and a thread must keep at least one status."_s, false},
        {Kind::placesReversionNotAllowed,
         u"Places changes can only be reverted on the latest update that changed Places."_s, false},
        {Kind::invalidTagName, u"Use letters, numbers, hyphens, or underscores for a tag."_s, true},
        {Kind::duplicateTagName, u"A tag with this name already exists. Use Merge to combine them."_s, false},
        {Kind::tagNotFound, u"The tag no longer exists."_s, false},
        {Kind::invalidReferenceLabel, u"Enter a title or value."_s, true},
        {Kind::threadNotFound, u"The thread no longer exists."_s, false},
        {Kind::threadAlreadyResolved, u"The thread is already resolved."_s, false},
        {Kind::nothingToUndo, u"There is nothing to undo."_s, true},
        {Kind::nothingToRedo, u"There is nothing to redo."_s, true},
        {Kind::storeUnavailable, u"The saved threads could not be loaded. Changes are disabled."_s, false},
    };
    for (const Case& testCase : cases) {
        EXPECT_EQ(testCase.error.errorDescription(), testCase.message);
        EXPECT_EQ(testCase.error.isQuiet(), testCase.quiet) << testCase.message.toStdString();
    }
}

TEST(ThreadStoreErrorTest, FailedWritesCompareByTheirReason) {
    const ThreadStoreError diskFull = ThreadStoreError::persistenceFailed(u"disk full"_s);
    const ThreadStoreError locked = ThreadStoreError::persistenceFailed(u"database is locked"_s);
    EXPECT_NE(diskFull, locked);
    EXPECT_EQ(diskFull, ThreadStoreError::persistenceFailed(u"disk full"_s));
    // The reason tells the two errors apart but stays out of the message, so the user reads the
    // same text for both.
    EXPECT_EQ(diskFull.errorDescription(), locked.errorDescription());
    EXPECT_EQ(locked.failureReason(), u"database is locked"_s);
    EXPECT_NE(ThreadStoreError(Kind::tagNotFound), ThreadStoreError(Kind::threadNotFound));

    // A function returning std::expected can refuse with a bare Kind, and its caller can compare
    // the error with a Kind directly.
    const std::expected<int, ThreadStoreError> refused = std::unexpected(Kind::threadNotFound);
    EXPECT_EQ(refused.error(), Kind::threadNotFound);
}

} // namespace
} // namespace vorla::testing
