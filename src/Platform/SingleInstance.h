#pragma once

#include <QLocalServer>
#include <QLocalSocket>
#include <QString>
#include <expected>
#include <memory>

namespace vorla {

// Keeps Vorla to one running instance per user: the first start listens on a local socket in the
// user's runtime folder, and a later start that can connect to it knows the first one runs and hands it
// its request there: one short word on a line, which the running instance acknowledges.
class SingleInstance final : public QObject {
    Q_OBJECT

public:
    struct ClaimError {
        enum class Kind { alreadyRunning, unavailable };
        Kind kind;
        QString message;
    };

    // The socket in the user's private runtime folder, named after the application identifier. Without a
    // runtime folder, a folder of our own in the user's cache folder stands in; it is refused unless it is
    // the user's alone, since whoever can write there could pose as the running instance or lock us out.
    static std::expected<QString, ClaimError> defaultSocketPath();

    // Holds the claim for as long as the returned object lives.
    [[nodiscard]] static std::expected<std::unique_ptr<SingleInstance>, ClaimError>
    claim(const QString& socketPath);

    // Hands the request to the instance that listens on the socket and waits until it has received it;
    // the error says why it could not. Blocks for a few seconds at most.
    [[nodiscard]] static std::expected<void, QString> send(const QString& socketPath, const QString& request);

Q_SIGNALS:
    // A later start's request, exactly as it was sent.
    void requestReceived(const QString& request);

private:
    SingleInstance() = default;
    void serve(QLocalSocket* connection);

    QLocalServer m_server;
};

} // namespace vorla
