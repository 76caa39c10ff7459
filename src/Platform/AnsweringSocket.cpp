/*
 * Sends each client of a local socket one freshly made line, without reading any request.
 */
#include "Platform/AnsweringSocket.h"

#include <QLocalSocket>

namespace vorla {

AnsweringSocket::AnsweringSocket(const QString& path, std::function<QByteArray()> answer)
    : m_answer(std::move(answer)) {
    connect(&m_server, &QLocalServer::newConnection, this, &AnsweringSocket::answerWaiting);
    // On Unix, a socket file left behind by a crashed process would make listen() fail.
    QLocalServer::removeServer(path);
    if (!m_server.listen(path)) {
        qWarning("Nothing can be asked at %s: %s", qUtf8Printable(path),
                 qUtf8Printable(m_server.errorString()));
    }
}

void AnsweringSocket::answerWaiting() {
    while (QLocalSocket* connection = m_server.nextPendingConnection()) {
        connect(connection, &QLocalSocket::disconnected, connection, &QObject::deleteLater);
        connection->write(m_answer() + '\n');
        // Pending data is still written before the socket closes, after which disconnected deletes
        // it.
        connection->disconnectFromServer();
    }
}

} // namespace vorla
