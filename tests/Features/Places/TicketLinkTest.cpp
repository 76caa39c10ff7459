/*
 * Checks the title suggested for a text that holds one issue link: the issue key in upper case, a
 * colon and a space, then the link's label if it adds something. The first test covers which
 * addresses count as issue links, by scheme, host, path and query, and the second covers how a
 * Markdown label is cleaned and joined to the key. Both go through TicketLink::suggestedTitle(),
 * which gives std::nullopt when no single issue is found.
 */
#include "Features/Places/TicketLink.h"

#include <gtest/gtest.h>

namespace vorla::testing {
namespace {

TEST(TicketLinkTest, RecognisesLinearAndJiraIssueLinks) {
    // The key must be a whole path segment or query value, so "ENG-42x" fails, while a trailing
    // slash is harmless. "/browse/" works on a host of one's own, but the "/jira/..." paths count
    // just on Atlassian hosts; "notatlassian.net" shows that a matching ending isn't enough. A key
    // in the path is used even if selectedIssue is malformed, as with ENG-9 and ENG-9x. Two
    // different issues in one text give no suggestion.
    const std::pair<QString, std::optional<QString>> cases[] = {
        {QStringLiteral("https://linear.app/acme/issue/ENG-42/fix-login"), QStringLiteral("ENG-42: ")},
        {QStringLiteral("https://linear.app/issue/eng-42"), QStringLiteral("ENG-42: ")},
        {QStringLiteral("linear://linear.app/acme/issue/ENG-42"), QStringLiteral("ENG-42: ")},
        {QStringLiteral("https://linear.app/acme/issue/ENG-42x"), std::nullopt},
        {QStringLiteral("ftp://linear.app/acme/issue/ENG-42"), std::nullopt},
        {QStringLiteral("https://linear.app/acme/browse/ENG-42"), std::nullopt},
        {QStringLiteral("https://jira.example.org/browse/ops-7/"), QStringLiteral("OPS-7: ")},
        {QStringLiteral("https://jira.example.org/tracker/browse/OPS-7"), QStringLiteral("OPS-7: ")},
        {QStringLiteral("https://acme.atlassian.net/jira/software/projects/ENG/boards/1?selectedIssue=ENG-9"),
         QStringLiteral("ENG-9: ")},
        {QStringLiteral(
             "https://acme.atlassian.net/jira/software/c/projects/ENG/issues/ENG-9?selectedIssue=ENG-9x"),
         QStringLiteral("ENG-9: ")},
        {QStringLiteral(
             "https://acme.atlassian.net/jira/software/projects/ENG/boards/1?selectedIssue=ENG-9x"),
         std::nullopt},
        {QStringLiteral("https://jira.atlassian.com/jira/core/projects/JRA/issues/JRA-1"),
         QStringLiteral("JRA-1: ")},
        {QStringLiteral("https://ops.atlassian-us-gov-mod.net/jira/core/c/projects/X/issues/X-3/"),
         QStringLiteral("X-3: ")},
        {QStringLiteral("https://jira.example.org/jira/software/projects/ENG/issues/ENG-9"), std::nullopt},
        {QStringLiteral("https://notatlassian.net/jira/software/projects/ENG/issues/ENG-9"), std::nullopt},
        {QStringLiteral("https://example.com/page"), std::nullopt},
        {QStringLiteral("https://linear.app/a/issue/A-1 https://linear.app/a/issue/A-2"), std::nullopt},
        {QStringLiteral("no link"), std::nullopt},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(TicketLink::suggestedTitle(text), expected) << text.toStdString();
    }
}

TEST(TicketLinkTest, TakesTheTitleFromAMarkdownLink) {
    // A label that merely repeats the key or the address adds nothing, leaving "ENG-42: ". A label
    // that starts with the key doesn't get it twice. Labels are read as rendered text: emphasis
    // marks vanish, "&amp;" becomes "&", escaped asterisks stay as asterisks, and runs of white
    // space or line breaks become one space. Words around the link, such as "Ticket:" and "today",
    // are ignored.
    const std::pair<QString, QString> cases[] = {
        {QStringLiteral("[Fix login redirect](https://linear.app/acme/issue/ENG-42/fix)"),
         QStringLiteral("ENG-42: Fix login redirect")},
        {QStringLiteral("[eng-42](https://linear.app/acme/issue/ENG-42/fix)"), QStringLiteral("ENG-42: ")},
        {QStringLiteral("[ENG-42: Fix *login*](https://linear.app/acme/issue/ENG-42/fix)"),
         QStringLiteral("ENG-42: Fix login")},
        {QStringLiteral("[Fix\nlogin   redirect](https://linear.app/acme/issue/ENG-42/fix)"),
         QStringLiteral("ENG-42: Fix login redirect")},
        {QStringLiteral("<https://linear.app/acme/issue/ENG-42/fix>"), QStringLiteral("ENG-42: ")},
        {QStringLiteral(
             "[https://linear.app/acme/issue/ENG-42/fix](https://linear.app/acme/issue/ENG-42/fix)"),
         QStringLiteral("ENG-42: ")},
        {QStringLiteral("[Fish &amp; chips \\*now\\*](https://linear.app/acme/issue/ENG-42)"),
         QStringLiteral("ENG-42: Fish & chips *now*")},
        {QStringLiteral("Ticket: [Rollout](https://acme.atlassian.net/browse/OPS-7) today"),
         QStringLiteral("OPS-7: Rollout")},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(TicketLink::suggestedTitle(text), expected) << text.toStdString();
    }
}

} // namespace
} // namespace vorla::testing
