/*
 * Plays a scripted HTTP server for the tests and records what its clients do. Each connection
 * gathers bytes until the blank line that ends the request head, logs that head, and then replies
 * as the route for its path says. Everything runs in slots on one thread, so the counters need no
 * lock, but nothing happens unless the event loop runs.
 */
#include "LocalHttpServer.h"

#include <QTcpSocket>
#include <QTimer>
#include <memory>

namespace vorla::testing {

LocalHttpServer::LocalHttpServer() {
    // No port is given, so the system picks a free one, which url() reads back.
    m_server.listen(QHostAddress::LocalHost);
    connect(&m_server, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket* socket = m_server.nextPendingConnection()) {
            serve(socket);
        }
    });
}

void LocalHttpServer::route(const QByteArray& path, Route route) {
    m_routes.insert(path, std::move(route));
}

QUrl LocalHttpServer::url(const QByteArray& path) const {
    return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort()) + QString::fromLatin1(path));
}

void LocalHttpServer::serve(QTcpSocket* socket) {
    // Deletion is deferred, so the handlers that answer() adds to the same signal still run.
    connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    connect(socket, &QTcpSocket::bytesWritten, this, [this](qint64 written) { m_bytesSent += written; });
    // A request may arrive in pieces; the buffer is shared with the slot and lives as long as its
    // connection.
    auto received = std::make_shared<QByteArray>();
    connect(socket, &QTcpSocket::readyRead, this, [this, socket, received] {
        *received += socket->readAll();
        const qsizetype headEnd = received->indexOf("\r\n\r\n");
        // Later bytes are ignored: one request per connection.
        if (headEnd < 0 || socket->property("answered").toBool()) {
            return;
        }
        socket->setProperty("answered", true);
        const QByteArray head = received->first(headEnd);
        m_requests.append(head);
        answer(socket, head.split(' ').value(1));
    });
}

void LocalHttpServer::answer(QTcpSocket* socket, const QByteArray& path) {
    const Route route = m_routes.value(path, Route{Route::Kind::answer, 404, {}, "not found"});
    if (route.kind == Route::Kind::silent) {
        connect(socket, &QTcpSocket::disconnected, this, [this] { ++m_abandonedConnections; });
        return;
    }
    QByteArray response =
        "HTTP/1.1 " + QByteArray::number(route.status) + ' ' + route.reason + "\r\nConnection: close\r\n";
    for (const auto& [name, value] : route.headers) {
        response += name + ": " + value + "\r\n";
    }
    if (route.kind == Route::Kind::answer) {
        response += "Content-Length: " + QByteArray::number(route.body.size()) + "\r\n\r\n" + route.body;
        socket->write(response);
        // Closes only after the pending bytes are written.
        socket->disconnectFromHost();
        return;
    }
    socket->write(response + "\r\n");
    connect(socket, &QTcpSocket::disconnected, this, [this] { ++m_abandonedConnections; });
    if (route.kind == Route::Kind::drip) {
        drip(socket, route.body);
        return;
    }
    // Keeps a little ahead of the client, so the body lasts exactly as long as the client keeps reading.
    const QByteArray filler =
        route.body.repeated(std::max<qsizetype>(1, 16 * 1024 / std::max<qsizetype>(1, route.body.size())));
    auto refill = [socket, filler] {
        // Tops up to 64 KiB of unsent data; without that bound the socket's buffer would grow
        // without end.
        while (socket->state() == QAbstractSocket::ConnectedState && socket->bytesToWrite() < 64 * 1024) {
            socket->write(filler);
        }
    };
    connect(socket, &QTcpSocket::bytesWritten, socket, refill);
    // Starts the chain, since bytesWritten fires only after a first write.
    refill();
}

void LocalHttpServer::drip(QTcpSocket* socket, const QByteArray& body) {
    auto* timer = new QTimer(socket);
    auto next = std::make_shared<qsizetype>(0);
    connect(timer, &QTimer::timeout, socket, [socket, body, next] {
        // An empty body would make the modulo below divide by zero.
        if (!body.isEmpty() && socket->state() == QAbstractSocket::ConnectedState) {
            socket->write(body.sliced(*next % body.size(), 1));
            ++*next;
        }
    });
    timer->start(20);
}

} // namespace vorla::testing
