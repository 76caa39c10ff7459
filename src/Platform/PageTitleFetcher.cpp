#include "Platform/PageTitleFetcher.h"

#include "Features/Places/HtmlPageTitle.h"
#include "Platform/NetworkAccess.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QTimer>

namespace vorla {

namespace {

constexpr qint64 readBufferSize = 64 * 1024;

bool isWebScheme(const QUrl& url) {
    const QString scheme = url.scheme().toLower();
    return scheme == u"http" || scheme == u"https";
}

bool isRedirect(int status) {
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

struct ContentType {
    QByteArray mimeType;
    QByteArray charset;
};

ContentType parseContentType(const QByteArray& header) {
    const QList<QByteArray> parts = header.split(';');
    ContentType contentType{parts.value(0).trimmed().toLower(), {}};
    for (qsizetype index = 1; index < parts.size(); ++index) {
        const QByteArray parameter = parts[index].trimmed();
        if (parameter.toLower().startsWith("charset=")) {
            QByteArray charset = parameter.sliced(8).trimmed();
            if (charset.size() >= 2 && (charset.startsWith('"') || charset.startsWith('\'')) &&
                charset.endsWith(charset.front())) {
                charset = charset.sliced(1, charset.size() - 2);
            }
            contentType.charset = charset;
        }
    }
    return contentType;
}

PageTitleError failure(const QString& message) {
    return PageTitleError{message};
}

} // namespace

// One fetch, from the first request to the answer; it deletes itself once it has answered or was abandoned.
class PageTitleFetcher::Fetch : public QObject {
public:
    Fetch(QNetworkAccessManager* network, Limits limits, PageTitleHandler handler, QObject* parent)
        : QObject(parent)
        , m_network(network)
        , m_limits(limits)
        , m_handler(std::move(handler)) {
        m_timer.setSingleShot(true);
        connect(&m_timer, &QTimer::timeout, this, [this] {
            answer(std::unexpected(failure(QStringLiteral("The page did not answer in time."))));
        });
    }

    void start(const QUrl& url) {
        if (!isWebScheme(url)) {
            // The handler must never run before the caller has its handle.
            QTimer::singleShot(0, this, [this] {
                answer(std::unexpected(failure(QStringLiteral("Only http and https pages are fetched."))));
            });
            return;
        }
        m_timer.start(m_limits.timeout);
        request(url);
    }

    void abandon() {
        if (!std::exchange(m_handler, {})) {
            return;
        }
        m_timer.stop();
        dropReply();
        deleteLater();
    }

private:
    void request(const QUrl& url) {
        m_url = url;
        m_headersRead = false;
        m_body.clear();
        QNetworkRequest request(url);
        // Redirects are followed here, so each target is checked and counted before it is requested.
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
        request.setRawHeader("Accept", "text/html,application/xhtml+xml;q=0.9,*/*;q=0.1");
        m_reply = m_network->get(request);
        m_reply->setReadBufferSize(readBufferSize);
        connect(m_reply, &QNetworkReply::readyRead, this, &Fetch::readBody);
        connect(m_reply, &QNetworkReply::finished, this, &Fetch::finish);
    }

    // Decides from the headers whether the body is worth reading; false when the fetch moved on or answered.
    bool readHeaders() {
        m_headersRead = true;
        const int status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (isRedirect(status)) {
            const QUrl target =
                m_url.resolved(m_reply->attribute(QNetworkRequest::RedirectionTargetAttribute).toUrl());
            if (!isWebScheme(target)) {
                answer(std::unexpected(failure(QStringLiteral("The page redirects away from the web."))));
            } else if (++m_redirects > m_limits.maximumRedirects) {
                answer(std::unexpected(failure(QStringLiteral("The page redirects too often."))));
            } else {
                dropReply();
                request(target);
            }
            return false;
        }
        if (status < 200 || status >= 300) {
            answer(
                std::unexpected(failure(QStringLiteral("The server answered with status %1.").arg(status))));
            return false;
        }
        const ContentType contentType = parseContentType(m_reply->rawHeader("Content-Type"));
        if (contentType.mimeType != "text/html" && contentType.mimeType != "application/xhtml+xml") {
            answer(std::optional<QString>());
            return false;
        }
        m_charset = contentType.charset;
        return true;
    }

    void readBody() {
        if (!m_headersRead && !readHeaders()) {
            return;
        }
        const qsizetype searchFrom = std::max<qsizetype>(0, m_body.size() - 7);
        m_body += m_reply->read(m_limits.maximumBytes - m_body.size());
        if (m_body.size() >= m_limits.maximumBytes ||
            m_body.sliced(searchFrom).toLower().contains("</title")) {
            answer(html::pageTitle(m_body, m_charset));
        }
    }

    void finish() {
        const bool answeredByServer = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid();
        if (!m_headersRead && answeredByServer && !readHeaders()) {
            return;
        }
        if (m_reply->error() != QNetworkReply::NoError) {
            answer(std::unexpected(failure(m_reply->errorString())));
            return;
        }
        m_body += m_reply->read(m_limits.maximumBytes - m_body.size());
        answer(html::pageTitle(m_body, m_charset));
    }

    void answer(const PageTitleResult& result) {
        PageTitleHandler handler = std::exchange(m_handler, {});
        if (!handler) {
            return;
        }
        m_timer.stop();
        dropReply();
        deleteLater();
        handler(result);
    }

    void dropReply() {
        if (m_reply) {
            m_reply->disconnect(this);
            // Deleting a running reply hangs up; abort() could race with an error the reply has already
            // queued.
            m_reply->deleteLater();
            m_reply = nullptr;
        }
    }

    QNetworkAccessManager* m_network;
    Limits m_limits;
    PageTitleHandler m_handler;
    QTimer m_timer;
    QPointer<QNetworkReply> m_reply;
    QUrl m_url;
    int m_redirects = 0;
    bool m_headersRead = false;
    QByteArray m_body;
    QByteArray m_charset;
};

PageTitleFetcher::PageTitleFetcher(QObject* parent)
    : PageTitleFetcher(Limits(), parent) {}

PageTitleFetcher::PageTitleFetcher(Limits limits, QObject* parent)
    : QObject(parent)
    , m_network(createCookielessNetworkAccess(this))
    , m_limits(limits) {}

Cancellable PageTitleFetcher::fetchPageTitle(const QUrl& url, PageTitleHandler handler) {
    auto* fetch = new Fetch(m_network, m_limits, std::move(handler), this);
    fetch->start(url);
    return Cancellable([fetch = QPointer<Fetch>(fetch)] {
        if (fetch) {
            fetch->abandon();
        }
    });
}

} // namespace vorla
