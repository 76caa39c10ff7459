#pragma once

#include "Features/Places/PageTitleFetch.h"
#include "Platform/WebFetch.h"

#include <QObject>

class QNetworkAccessManager;

namespace vorla {

// Fetches the title of a web page: one GET over http or https that follows at most a few redirects, none of
// which may leave http(s); only HTML is read, and only up to the end of its title or a size cap; the
// page's charset is honoured and no cookies are sent or kept. Installed as the page-title cache's fetcher.
class PageTitleFetcher : public QObject {
    Q_OBJECT

public:
    using Limits = WebFetch::Limits;

    explicit PageTitleFetcher(QObject* parent = nullptr);
    explicit PageTitleFetcher(Limits limits, QObject* parent = nullptr);

    // A page that is not HTML, or has no title, answers none; an unreachable page, an answer other than
    // success, a redirect too many or away from http(s), and the time limit are failures.
    Cancellable fetchPageTitle(const QUrl& url, PageTitleHandler handler);

private:
    QNetworkAccessManager* m_network;
    Limits m_limits;
};

} // namespace vorla
