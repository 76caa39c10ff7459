#include "DesignSystem/MarkdownText.h"
#include "Features/Overlay/Session/OverlaySessionFixture.h"

#include <QTest>
#include <gtest/gtest.h>

namespace vorla {
namespace {

using namespace Qt::Literals::StringLiterals;

// A status's links open the way a Place opens: through the session, whose checks refuse script and data
// links and whose opener shows a program in its folder instead of running it.
class MarkdownLinkOpeningTest : public testing::OverlaySessionTest {
protected:
    void SetUp() override { start({}); }

    void click(const QString& markdown) {
        MarkdownText view(markdown);
        view.openLink = [this](const QUrl& url) { session->places().openPlaceURL(url); };
        view.resize(600, view.heightForWidth(600));
        view.show();
        // The link is the whole text, so its middle is on it.
        const QFontMetrics metrics(view.font());
        QTest::mouseClick(&view, Qt::LeftButton, {},
                          {metrics.horizontalAdvance(view.visibleText()) / 2, metrics.height() / 2});
    }
};

TEST_F(MarkdownLinkOpeningTest, AWebLinkOpensThroughTheSession) {
    click(u"[page](https://example.com/page)"_s);
    EXPECT_EQ(dismissals, QList<bool>{false}) << "opened, and the overlay closed";
}

TEST_F(MarkdownLinkOpeningTest, LinksThatAPlaceCouldNotOpenStayShut) {
    for (const QString& markdown : {u"[run](javascript:alert(1))"_s, u"[data](data:text/html,x)"_s,
                                    u"[web](https:nohost)"_s}) {
        click(markdown);
    }
    EXPECT_TRUE(dismissals.isEmpty());
    EXPECT_EQ(session->error(), std::nullopt);
}

} // namespace
} // namespace vorla
