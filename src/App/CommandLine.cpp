/*
 * Turns the arguments of a start into a CommandLine, and turns overlay requests into words and
 * back. One table supplies the option names, their help texts and the words, so the command line
 * and the instance channel cannot drift apart. Parsing reports help, version and errors as actions
 * for the caller to carry out; printing builds the same parser again and ends the process.
 */
#include "App/CommandLine.h"

#include <QCommandLineParser>
#include <algorithm>
#include <cstdlib>
#include <utility>

namespace vorla {

using namespace Qt::StringLiterals;

namespace {

struct RequestOption {
    InstanceRequest request;
    QLatin1StringView word;
    const char* description;
};

// A new InstanceRequest needs a row here: instanceRequestWord() dereferences its search result
// without checking for the end.
constexpr RequestOption requestOptions[] = {
    {InstanceRequest::toggle, "toggle"_L1,
     "Shows the overlay when it is hidden and hides it when it shows. Bind \"vorla --toggle\" to a key in "
     "your desktop's keyboard settings where Vorla's own hot key does not reach it."},
    {InstanceRequest::show, "show"_L1, "Shows the overlay."},
    {InstanceRequest::hide, "hide"_L1, "Hides the overlay."},
    {InstanceRequest::settings, "settings"_L1, "Opens the Settings window."},
};

// Kept out of the help: the launch tests' page-title fixtures.
const QString fixturesOption = u"vorla-fixtures"_s;

// Shared by parse() and printAndExit(), so that both know the same options.
void describe(QCommandLineParser& parser) {
    parser.setApplicationDescription(
        u"Keeps track of threads: pieces of ongoing work that you move forward or wait on. Started without "
        u"options, Vorla runs in the tray; started again, it shows the overlay of the Vorla that runs. "
        u"The options below also start Vorla when it is not running."_s);
    // Reads "-toggle" as "--toggle" instead of as a cluster of one-letter options.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.addHelpOption();
    parser.addVersionOption();
    for (const RequestOption& option : requestOptions) {
        parser.addOption(QCommandLineOption(QString(option.word), QString::fromUtf8(option.description)));
    }
    // Registered although hidden, because the parser rejects an option it does not know.
    QCommandLineOption fixtures(fixturesOption);
    fixtures.setFlags(QCommandLineOption::HiddenFromHelp);
    parser.addOption(fixtures);
}

CommandLine only(CommandLine::Action action, QString message = {}) {
    CommandLine command;
    command.action = action;
    command.message = std::move(message);
    return command;
}

} // namespace

QString instanceRequestWord(InstanceRequest request) {
    const auto found = std::ranges::find(requestOptions, request, &RequestOption::request);
    return QString(found->word);
}

// The match is exact and case-sensitive; an unknown or empty word gives nullopt.
std::optional<InstanceRequest> instanceRequestFromWord(const QString& word) {
    const auto found = std::ranges::find_if(
        requestOptions, [&word](const RequestOption& option) { return option.word == word; });
    return found == std::ranges::end(requestOptions) ? std::nullopt : std::optional(found->request);
}

CommandLine CommandLine::parse(const QStringList& arguments) {
    QCommandLineParser parser;
    describe(parser);
    // parse() reports an unknown option by returning false, where process() would print the error
    // and end the process. This check comes first, so a bad option fails even beside --help.
    if (!parser.parse(arguments)) {
        return only(Action::fail, parser.errorText());
    }
    if (parser.isSet(u"help"_s) || parser.isSet(u"help-all"_s)) {
        return only(Action::printHelp);
    }
    if (parser.isSet(u"version"_s)) {
        return only(Action::printVersion);
    }
    if (!parser.positionalArguments().isEmpty()) {
        return only(Action::fail,
                    u"Unexpected argument: %1."_s.arg(parser.positionalArguments().constFirst()));
    }
    CommandLine command;
    for (const RequestOption& option : requestOptions) {
        if (!parser.isSet(QString(option.word))) {
            continue;
        }
        // An earlier row has already set the request: with --show --hide, "show" is stored first
        // and "hide" then fails. Repeating one option is accepted, since its row is visited once.
        if (command.request) {
            return only(Action::fail, u"Choose one of --toggle, --show, --hide and --settings."_s);
        }
        command.request = option.request;
    }
    return command;
}

void CommandLine::printAndExit(const QStringList& arguments) {
    QCommandLineParser parser;
    describe(parser);
    // For help and version, process() prints and exits by itself; the exit below keeps the
    // [[noreturn]] promise should it return.
    parser.process(arguments);
    std::exit(0);
}

} // namespace vorla
