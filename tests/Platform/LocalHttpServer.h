#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPair>
#include <QTcpServer>
#include <QUrl>

class QTcpSocket;

namespace vorla::testing {

// A small HTTP/1.1 server on 127.0.0.1 for the network layers' tests: each path answers as its route says,
// and the server remembers what it was asked and whether clients hung up.
class LocalHttpServer : public QObject {
public:
    struct Route {
        enum class Kind {
            answer,  // a complete response, then the connection closes
            endless, // the headers, then a body that never ends, sent as fast as the client reads
            silent,  // the request is read and never answered
            drip,    // the headers, then the body a byte at a time, one every 20 ms, over and over
        };
        Kind kind = Kind::answer;
        int status = 200;
        QList<QPair<QByteArray, QByteArray>> headers;
        QByteArray body;
        QByteArray reason = "Test"; // the status line's reason phrase
    };

    LocalHttpServer();

    void route(const QByteArray& path, Route route);
    QUrl url(const QByteArray& path) const;

    // The request lines and headers received, in order.
    const QList<QByteArray>& requests() const { return m_requests; }
    // How many connections the client closed while the server still had something to say.
    int abandonedConnections() const { return m_abandonedConnections; }
    // How many bytes the server has handed to the network, headers included.
    qint64 bytesSent() const { return m_bytesSent; }

private:
    void serve(QTcpSocket* socket);
    void answer(QTcpSocket* socket, const QByteArray& path);
    void drip(QTcpSocket* socket, const QByteArray& body);

    QTcpServer m_server;
    QHash<QByteArray, Route> m_routes;
    QList<QByteArray> m_requests;
    int m_abandonedConnections = 0;
    qint64 m_bytesSent = 0;
};

} // namespace vorla::testing
