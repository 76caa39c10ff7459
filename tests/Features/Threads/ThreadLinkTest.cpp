/*
 * Turns a thread id into link text and back, checking both directions against fixed strings.
 * Writing gives one exact spelling with an upper-case id, and reading that text must return the id
 * it came from. A table of inputs then marks how far the reader may bend: letter case and
 * surrounding whitespace are forgiven, while a changed shape gives no id.
 */
#include "Features/Threads/ThreadLink.h"

#include <gtest/gtest.h>

namespace vorla::testing {
namespace {

using namespace Qt::StringLiterals;

const QUuid id = QUuid::fromString(u"6f1c2a3b-4d5e-4f60-8a9b-0c1d2e3f4a5b"_s);

TEST(ThreadLinkTest, WritesTheUpperCaseUUID) {
    EXPECT_EQ(ThreadLink::text(id), u"vorla://thread/6F1C2A3B-4D5E-4F60-8A9B-0C1D2E3F4A5B"_s);
    EXPECT_EQ(ThreadLink::targetID(ThreadLink::text(id)), id);
}

TEST(ThreadLinkTest, ReadsOnlyTheCanonicalFormInAnyCase) {
    const struct {
        QString text;
        bool isLink;
    } cases[] = {
        {u"vorla://thread/6f1c2a3b-4d5e-4f60-8a9b-0c1d2e3f4a5b"_s, true},
        {u"vorla://thread/6F1C2A3B-4D5E-4F60-8A9B-0C1D2E3F4A5B"_s, true},
        {u"VORLA://Thread/6f1c2a3b-4d5e-4f60-8A9B-0c1d2e3f4a5b"_s, true},
        {u"  \n\tvorla://thread/6f1c2a3b-4d5e-4f60-8a9b-0c1d2e3f4a5b \n"_s, true},
        {u"vorla://thread/6f1c2a3b-4d5e-4f60-8a9b-0c1d2e3f4a5b/"_s, false},
        {u"vorla://thread/6f1c2a3b-4d5e-4f60-8a9b-0c1d2e3f4a5b?x=1"_s, false},
        {u"vorla://thread/6f1c2a3b-4d5e-4f60-8a9b-0c1d2e3f4a5b and more"_s, false},
        {u"vorla://thread/6f1c2a3b4d5e4f608a9b0c1d2e3f4a5b"_s, false},
        {u"vorla://thread/{6f1c2a3b-4d5e-4f60-8a9b-0c1d2e3f4a5b}"_s, false},
        {u"vorla://thread/"_s, false},
        {u"vorla://threads/6f1c2a3b-4d5e-4f60-8a9b-0c1d2e3f4a5b"_s, false},
        {u"vorla:/thread/6f1c2a3b-4d5e-4f60-8a9b-0c1d2e3f4a5b"_s, false},
        {u"see vorla://thread/6f1c2a3b-4d5e-4f60-8a9b-0c1d2e3f4a5b"_s, false},
        {QString(), false},
    };
    for (const auto& testCase : cases) {
        // A rejected text must give an empty optional, not a null id, so a caller can tell "no
        // link" apart from an id. The text is streamed to show which row failed.
        EXPECT_EQ(ThreadLink::targetID(testCase.text), testCase.isLink ? std::optional(id) : std::nullopt)
            << testCase.text.toStdString();
    }
}

} // namespace
} // namespace vorla::testing
