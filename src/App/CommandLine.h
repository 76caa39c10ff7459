#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace vorla {

// What the running instance is asked to do with the overlay by a later start of the `vorla` command.
enum class InstanceRequest { show, hide, toggle, settings };

// The word that carries a request over the single-instance channel, and back.
QString instanceRequestWord(InstanceRequest request);
std::optional<InstanceRequest> instanceRequestFromWord(const QString& word);

// What the user asked of the `vorla` command. On a desktop where Vorla's hot key cannot reach it, the user
// binds "vorla --toggle" to a key in the desktop's own keyboard settings.
struct CommandLine {
    enum class Action {
        // Run Vorla, or hand the request to the instance that runs.
        run,
        printHelp,
        printVersion,
        // The arguments make no sense; `message` says why.
        fail,
    };

    Action action = Action::run;
    // The overlay request of this start: a plain start shows the overlay of an instance that already runs,
    // as relaunching an application does, and shows nothing when it is the first.
    std::optional<InstanceRequest> request;
    // `fail`'s reason.
    QString message;

    // `arguments` start with the program's name. Qt's own options (such as -platform) are unknown here
    // until the application object has taken them out of the list.
    static CommandLine parse(const QStringList& arguments);
    // Prints what --help, --help-all or --version ask for on standard output, as Qt's parser does, and
    // ends the process. Needs the application object.
    [[noreturn]] static void printAndExit(const QStringList& arguments);
    // The request a running instance receives from this start.
    InstanceRequest requestForRunningInstance() const { return request.value_or(InstanceRequest::show); }
};

} // namespace vorla
