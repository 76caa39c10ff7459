#include "Features/Overlay/Session/OverlaySessionFixture.h"

namespace vorla::testing {
namespace {

using Kind = ThreadStoreError::Kind;

class OverlaySessionAttemptTest : public OverlaySessionTest {};

TEST_F(OverlaySessionAttemptTest, FailuresShowTheirMessageAndOnlyRealFailuresPlayTheErrorCue) {
    start({});
    struct Case {
        ThreadStoreError error;
        bool playsCue;
    };
    const Case cases[] = {
        {Kind::invalidStatus, false},
        {Kind::invalidTagName, false},
        {Kind::invalidReferenceLabel, false},
        {Kind::nothingToUndo, false},
        {Kind::nothingToRedo, false},
        {ThreadStoreError::persistenceFailed(QStringLiteral("disk I/O error")), true},
        {Kind::storeUnavailable, true},
        {Kind::threadNotFound, true},
    };
    for (const Case& testCase : cases) {
        sounds.clear();
        EXPECT_FALSE(session->attempt([&] { return std::unexpected(testCase.error); }));
        EXPECT_EQ(session->error(), testCase.error.errorDescription());
        EXPECT_EQ(sounds, testCase.playsCue ? QList<SoundCue>{SoundCue::error} : QList<SoundCue>{});
    }

    sounds.clear();
    EXPECT_TRUE(session->attempt([] { return std::expected<void, ThreadStoreError>(); }));
    EXPECT_EQ(session->error(), std::nullopt);
    EXPECT_TRUE(sounds.isEmpty());
}

} // namespace
} // namespace vorla::testing
