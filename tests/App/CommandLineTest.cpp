/*
 * Checks how command-line arguments become an action and an optional request for a running
 * instance, and that requests survive the trip through their word form.
 */
#include "App/CommandLine.h"

#include <gtest/gtest.h>

namespace vorla {
namespace {

using namespace Qt::StringLiterals;

// One row of the table: arguments without the program name, and the action and request they must
// lead to.
struct Case {
    QStringList arguments;
    CommandLine::Action action;
    std::optional<InstanceRequest> request;
};

TEST(CommandLineTest, EachOptionAsksForItsActionAndRequest) {
    using enum CommandLine::Action;
    // Help wins over a request given beside it and drops that request. Two requests together fail,
    // as do a misspelt option and a stray file name.
    const Case cases[] = {
        {{}, run, std::nullopt},
        {{u"--toggle"_s}, run, InstanceRequest::toggle},
        {{u"--show"_s}, run, InstanceRequest::show},
        {{u"--hide"_s}, run, InstanceRequest::hide},
        {{u"--settings"_s}, run, InstanceRequest::settings},
        {{u"--vorla-fixtures"_s}, run, std::nullopt},
        {{u"--help"_s}, printHelp, std::nullopt},
        {{u"-h"_s}, printHelp, std::nullopt},
        {{u"--help-all"_s}, printHelp, std::nullopt},
        {{u"--version"_s}, printVersion, std::nullopt},
        {{u"-v"_s}, printVersion, std::nullopt},
        {{u"--toggle"_s, u"--help"_s}, printHelp, std::nullopt},
        {{u"--toggel"_s}, fail, std::nullopt},
        {{u"-platform"_s, u"xcb"_s}, fail, std::nullopt},
        {{u"--show"_s, u"--hide"_s}, fail, std::nullopt},
        {{u"notes.txt"_s}, fail, std::nullopt},
    };
    for (const Case& each : cases) {
        // The program name goes in front because parse expects the full argument list, as main
        // receives it.
        const CommandLine command = CommandLine::parse(QStringList{u"vorla"_s} + each.arguments);
        const std::string name = each.arguments.join(u' ').toStdString();
        EXPECT_EQ(command.action, each.action) << name;
        EXPECT_EQ(command.request, each.request) << name;
        // A message must be there exactly when parsing fails, so the other actions have to leave
        // it empty.
        EXPECT_EQ(command.message.isEmpty(), each.action != fail) << name;
    }
}

TEST(CommandLineTest, APlainStartShowsTheRunningOnesOverlayAndEachRequestTravelsAsItsWord) {
    EXPECT_EQ(CommandLine::parse({u"vorla"_s}).requestForRunningInstance(), InstanceRequest::show);
    for (const InstanceRequest request :
         {InstanceRequest::show, InstanceRequest::hide, InstanceRequest::toggle, InstanceRequest::settings}) {
        EXPECT_EQ(instanceRequestFromWord(instanceRequestWord(request)), request);
    }
    // Unknown and empty words give no request at all rather than falling back to a default one.
    EXPECT_EQ(instanceRequestFromWord(u"quit"_s), std::nullopt);
    EXPECT_EQ(instanceRequestFromWord(QString()), std::nullopt);
}

} // namespace
} // namespace vorla
