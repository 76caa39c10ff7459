/*
 * Clicks links in a real MarkdownText widget and checks what the session makes of each address.
 * click() connects the widget to followLink, so the parsing of the markdown, the hit on the link
 * and the routing of the address are tested together. The outcome is read from the session's
 * screen and error and from dismissals, which gains an entry when a link is opened outside the
 * overlay. The hover test uses the widget alone and reads the tooltip.
 */
#include "DesignSystem/MarkdownText.h"
#include "Features/Overlay/Session/Flows/NavigationFlows.h"
#include "Features/Overlay/Session/OverlaySessionFixture.h"

#include <QApplication>
#include <QHelpEvent>
#include <QTest>
#include <QToolTip>
#include <gtest/gtest.h>

namespace vorla {
namespace {

using namespace Qt::Literals::StringLiterals;

// A status's links open through the session: web pages, mail addresses and files as a Place opens them
// (a program is shown in its folder, never run), thread links in the overlay itself, anything else not at
// all, since a link's text can claim any address.
class MarkdownLinkOpeningTest : public testing::OverlaySessionTest {
protected:
    void SetUp() override { start({current, other}); }

    // The link is the whole text, so its middle is on it.
    static QPoint middle(const MarkdownText& view) {
        // Half the text's width and half a line's height, in the widget's own coordinates. This
        // holds as long as the text fits on one line and starts at the left edge.
        const QFontMetrics metrics(view.font());
        return {metrics.horizontalAdvance(view.visibleText()) / 2, metrics.height() / 2};
    }

    // Each call builds its own widget and connects it before the click. The widget is gone when
    // click() returns, so the tests judge by the session alone.
    void click(const QString& markdown) {
        MarkdownText view(markdown);
        view.openLink = [this](const QUrl& url) { session->navigationFlows().followLink(url); };
        view.resize(600, view.heightForWidth(600));
        view.show();
        QTest::mouseClick(&view, Qt::LeftButton, {}, middle(view));
    }

    WorkThread current = testing::makeThread(u"Current"_s, ThreadTurn::mine, now);
    WorkThread other = testing::makeThread(u"Other thread"_s, ThreadTurn::mine, now);
};

TEST_F(MarkdownLinkOpeningTest, AWebLinkOpensThroughTheSession) {
    click(u"[page](https://example.com/page)"_s);
    EXPECT_EQ(dismissals, QList<bool>{false}) << "opened, and the overlay closed";
}

TEST_F(MarkdownLinkOpeningTest, OnlyWebMailAndFileLinksLeaveTheApp) {
    // These must be dropped silently, with neither a dismissal nor an error. https:nohost has an
    // accepted scheme but no host, and the ssh link shows that the target decides, not the text.
    for (const QString& markdown :
         {u"[run](javascript:alert(1))"_s, u"[data](data:text/html,x)"_s, u"[web](https:nohost)"_s,
          u"[https://bank.example](ssh://attacker.example/)"_s, u"[call](tel:+4930123)"_s,
          u"[chat](slack://channel?id=1)"_s}) {
        click(markdown);
    }
    EXPECT_TRUE(dismissals.isEmpty());
    EXPECT_EQ(session->error(), std::nullopt);
    click(u"[mail](mailto:ana@example.com)"_s);
    click(u"[notes](file:///tmp/notes.txt)"_s);
    EXPECT_EQ(dismissals, (QList<bool>{false, false}));
}

TEST_F(MarkdownLinkOpeningTest, AThreadLinkOpensItsThreadWithTheWayBack) {
    // A thread must be open before the click, because it is the one returnToSourceThread() goes
    // back to.
    session->navigationFlows().openThread(current.id);
    click(u"[the other one](vorla://thread/"_s + other.id.toString(QUuid::WithoutBraces) + u')');
    EXPECT_EQ(session->screen(), OverlayScreen::detail(other.id));
    EXPECT_TRUE(dismissals.isEmpty()) << "nothing was handed to the desktop";
    EXPECT_TRUE(session->navigationFlows().returnToSourceThread());
    EXPECT_EQ(session->screen(), OverlayScreen::detail(current.id));

    // A well-formed id that no thread has. The screen stays where it was and the session reports
    // an error, unlike the refused schemes, which leave none.
    click(u"[gone](vorla://thread/00000000-0000-4000-8000-000000000099)"_s);
    EXPECT_EQ(session->screen(), OverlayScreen::detail(current.id));
    EXPECT_EQ(session->error(), u"This thread is no longer available."_s);
}

TEST_F(MarkdownLinkOpeningTest, HoveringALinkShowsWhereItLeads) {
    MarkdownText view(u"[https://bank.example](ssh://attacker.example/<b>x</b>) and more"_s);
    view.resize(600, view.heightForWidth(600));
    view.show();
    // The text begins with the link, so a point 4 pixels in from the corner is on it.
    QHelpEvent onLink(QEvent::ToolTip, QPoint(4, 4), view.mapToGlobal(QPoint(4, 4)));
    QApplication::sendEvent(&view, &onLink);
    // The angle brackets come out as %3C and %3E. QToolTip renders text that looks like markup as
    // rich text, and here it finds no tag to interpret.
    EXPECT_EQ(QToolTip::text(), u"ssh://attacker.example/%3Cb%3Ex%3C/b%3E"_s);
    const QPoint offLink(view.width() - 4, 4);
    QHelpEvent elsewhere(QEvent::ToolTip, offLink, view.mapToGlobal(offLink));
    QApplication::sendEvent(&view, &elsewhere);
    // Qt hides a tooltip after a short delay, so its text is not yet empty right after the event.
    EXPECT_TRUE(QTest::qWaitFor([] { return QToolTip::text().isEmpty(); }, 2000));
}

} // namespace
} // namespace vorla
