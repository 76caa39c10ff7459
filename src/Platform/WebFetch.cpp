/*
 * Runs one GET as a chain of replies that ends in a single call of the handler. request() opens a
 * reply; its first data or its end leads to readHeaders(), which fails the fetch, goes on to a
 * redirect target or lets takeBody() collect the body. Outcomes go through answer(), which empties
 * m_handler, so a second ending does nothing. Steps that return false have already answered or
 * replaced m_reply, so their callers must stop there.
 */
#include "Platform/WebFetch.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

namespace vorla {

namespace {

// What a reply may hold unread, so a fast server cannot push the body far past the cap before we look.
constexpr qint64 readBufferSize = 64 * 1024;

bool isWebScheme(const QUrl& url) {
    const QString scheme = url.scheme().toLower();
    return scheme == u"http" || scheme == u"https";
}

bool isRedirect(int status) {
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

QString tooLong(qint64 maximumBytes) {
    return QStringLiteral("The answer is longer than %1 bytes.").arg(maximumBytes);
}

} // namespace

Cancellable WebFetch::start(QNetworkAccessManager& network, const QUrl& url, Rules rules, Handler handler) {
    auto* fetch = new WebFetch(network, std::move(rules), std::move(handler));
    if (isWebScheme(url)) {
        // Started once here and not in request(), so redirects share the one time limit.
        fetch->m_timer.start(fetch->m_rules.limits.timeout);
        fetch->request(url);
    } else {
        // The handler must never run before the caller has its handle.
        QTimer::singleShot(0, fetch, [fetch] {
            fetch->answer(std::unexpected(QStringLiteral("Only http and https pages are fetched.")));
        });
    }
    // The handle may outlive the fetch; the guarded pointer is null by then.
    return Cancellable([fetch = QPointer<WebFetch>(fetch)] {
        if (fetch) {
            fetch->abandon();
        }
    });
}

WebFetch::WebFetch(QNetworkAccessManager& network, Rules rules, Handler handler)
    : QObject(&network)
    , m_network(network)
    , m_rules(std::move(rules))
    , m_handler(std::move(handler)) {
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this,
            [this] { answer(std::unexpected(QStringLiteral("The page did not answer in time."))); });
}

// Clears what belongs to one reply; m_redirects stays, as it counts over the whole chain.
void WebFetch::request(const QUrl& url) {
    m_url = url;
    m_headersRead = false;
    m_answer = {};
    QNetworkRequest request(url);
    // Redirects are followed here, so each target is checked and counted before it is requested.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    if (!m_rules.accept.isEmpty()) {
        request.setRawHeader("Accept", m_rules.accept);
    }
    m_reply = m_network.get(request);
    m_reply->setReadBufferSize(readBufferSize);
    connect(m_reply, &QNetworkReply::readyRead, this, &WebFetch::readBody);
    connect(m_reply, &QNetworkReply::finished, this, &WebFetch::finish);
}

// Decides from the headers whether the body is worth reading; false when the fetch moved on or answered.
bool WebFetch::readHeaders() {
    m_headersRead = true;
    const int status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (isRedirect(status)) {
        return followRedirect();
    }
    if (status < 200 || status >= 300) {
        answer(std::unexpected(QStringLiteral("The server answered with status %1.").arg(status)));
        return false;
    }
    // Without an announced length, or when the start is to be kept, the cap is left to takeBody().
    const QVariant announced = m_reply->header(QNetworkRequest::ContentLengthHeader);
    if (m_rules.longBody == LongBody::refuse && announced.isValid() &&
        announced.toLongLong() > m_rules.limits.maximumBytes) {
        answer(std::unexpected(tooLong(m_rules.limits.maximumBytes)));
        return false;
    }
    m_answer.contentType = m_reply->rawHeader("Content-Type");
    if (m_rules.enough && m_rules.enough(m_answer, 0)) {
        answer(m_answer);
        return false;
    }
    return true;
}

bool WebFetch::followRedirect() {
    // A relative target such as /b is resolved against the address just fetched. With a limit of
    // 5, the fifth redirect is followed and the sixth fails.
    const QUrl target =
        m_url.resolved(m_reply->attribute(QNetworkRequest::RedirectionTargetAttribute).toUrl());
    if (!isWebScheme(target)) {
        answer(std::unexpected(QStringLiteral("The page redirects away from the web.")));
    } else if (++m_redirects > m_rules.limits.maximumRedirects) {
        answer(std::unexpected(QStringLiteral("The page redirects too often.")));
    } else {
        dropReply();
        request(target);
    }
    return false;
}

// Reads what arrived, never more than one byte past the cap; false when that ended the fetch.
bool WebFetch::takeBody() {
    const qint64 maximumBytes = m_rules.limits.maximumBytes;
    const qsizetype previousSize = m_answer.body.size();
    // The extra byte tells a body of exactly the cap from a longer one: with a cap of 100 and 90
    // bytes held, up to 11 are read, and a total of 101 means too long.
    m_answer.body += m_reply->read(maximumBytes + 1 - previousSize);
    if (m_answer.body.size() > maximumBytes) {
        if (m_rules.longBody == LongBody::refuse) {
            answer(std::unexpected(tooLong(maximumBytes)));
        } else {
            m_answer.body.truncate(maximumBytes);
            answer(m_answer);
        }
        return false;
    }
    if (m_rules.enough && m_rules.enough(m_answer, previousSize)) {
        answer(m_answer);
        return false;
    }
    return true;
}

void WebFetch::readBody() {
    if (!m_headersRead && !readHeaders()) {
        return;
    }
    takeBody();
}

void WebFetch::finish() {
    // Without a status the exchange failed before any answer, so the reply's own error is reported
    // below instead of a status of 0.
    const bool answeredByServer = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid();
    // A reply without a body may finish without readyRead, so its headers are first read here.
    if (!m_headersRead && answeredByServer && !readHeaders()) {
        return;
    }
    if (m_reply->error() != QNetworkReply::NoError) {
        answer(std::unexpected(m_reply->errorString()));
        return;
    }
    if (takeBody()) {
        answer(m_answer);
    }
}

void WebFetch::answer(const Result& result) {
    Handler handler = std::exchange(m_handler, {});
    if (!handler) {
        return;
    }
    m_timer.stop();
    dropReply();
    // Deferred, since this runs inside the object's own slots and timer callback.
    deleteLater();
    handler(result);
}

void WebFetch::abandon() {
    if (!std::exchange(m_handler, {})) {
        return;
    }
    m_timer.stop();
    dropReply();
    deleteLater();
}

void WebFetch::dropReply() {
    if (m_reply) {
        // Cut off first, so a late signal of the old reply cannot act on the state of the next
        // one.
        m_reply->disconnect(this);
        // Deleting a running reply hangs up; abort() could race with an error the reply has already queued.
        m_reply->deleteLater();
        m_reply = nullptr;
    }
}

} // namespace vorla
