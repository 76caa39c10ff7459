#pragma once

#include "Foundation/Cancellable.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QUrl>
#include <chrono>
#include <expected>
#include <functional>

class QNetworkAccessManager;
class QNetworkReply;

namespace vorla {

// One GET under the rules every fetch of ours from the web keeps, whatever a server does: a single time
// limit for the whole exchange, however slowly the bytes trickle in; at most a few redirects, each checked
// before it is followed and none away from http(s); a cap on the body that holds against the announced
// length and on every read, so no more than the cap is ever taken in. Only answers with a success status
// count. It deletes itself once it has answered or was abandoned.
class WebFetch final : public QObject {
public:
    struct Limits {
        std::chrono::milliseconds timeout = std::chrono::seconds(8);
        int maximumRedirects = 5;
        qint64 maximumBytes = 1024 * 1024;
    };

    // What a body longer than the cap is worth.
    enum class LongBody {
        keepTheStart, // its first bytes up to the cap are the answer
        refuse,       // it is a failure, known from the announced length where there is one
    };

    struct Answer {
        QByteArray contentType; // the header as sent
        QByteArray body;
    };
    // The answer, or why there is none; the message is for the log.
    using Result = std::expected<Answer, QString>;
    using Handler = std::function<void(const Result&)>;
    // Asked after the headers and after every read; true ends the fetch with the body read so far. The body
    // up to `previousSize` was already seen by the last call.
    using Enough = std::function<bool(const Answer& soFar, qsizetype previousSize)>;

    struct Rules {
        Limits limits;
        LongBody longBody = LongBody::refuse;
        Enough enough;
        QByteArray accept; // the Accept header, none when empty
    };

    // The handler is called exactly once, always after this call has returned, unless the fetch is
    // cancelled first. The fetch lives as a child of the network access, so it ends with it.
    static Cancellable start(QNetworkAccessManager& network, const QUrl& url, Rules rules, Handler handler);

private:
    WebFetch(QNetworkAccessManager& network, Rules rules, Handler handler);

    void request(const QUrl& url);
    bool readHeaders();
    bool followRedirect();
    bool takeBody();
    void readBody();
    void finish();
    void answer(const Result& result);
    void abandon();
    void dropReply();

    QNetworkAccessManager& m_network;
    Rules m_rules;
    Handler m_handler;
    QTimer m_timer;
    QPointer<QNetworkReply> m_reply;
    QUrl m_url;
    int m_redirects = 0;
    bool m_headersRead = false;
    Answer m_answer;
};

} // namespace vorla
