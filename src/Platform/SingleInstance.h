#pragma once

#include <QList>
#include <QLocalServer>
#include <QLocalSocket>
#include <QString>
#include <expected>
#include <memory>

namespace vorla {

// Keeps Vorla to one running instance per user: the first start takes a lock beside a local socket in the
// user's runtime folder and holds it while it runs, listening on the socket; a later start that finds the
// lock taken knows the first one runs, however busy, and hands it its request there: one short word on a
// line, which the running instance acknowledges.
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
    ~SingleInstance() override;

    // Hands the request to the instance that holds the claim and waits until it has received it; the
    // error says why it could not. An instance that has only just claimed is waited for until it
    // listens. Blocks for a few seconds at most.
    [[nodiscard]] static std::expected<void, QString> send(const QString& socketPath, const QString& request);

Q_SIGNALS:
    // A later start's request, exactly as it was sent.
    void requestReceived(const QString& request);

private:
    explicit SingleInstance(int lockDescriptor)
        : m_lockDescriptor(lockDescriptor) {}
    void serve(QLocalSocket* connection);

    // The descriptor of the locked file; closing it lets go of the claim, also when the process dies.
    const int m_lockDescriptor;
    QLocalServer m_server;
    // The connections still open, the oldest first.
    QList<QLocalSocket*> m_connections;
};

} // namespace vorla
