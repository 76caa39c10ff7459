/*
 * Builds a network manager whose cookie jar hands out no cookies and accepts none.
 */
#include "Platform/NetworkAccess.h"

#include <QNetworkAccessManager>
#include <QNetworkCookie>
#include <QNetworkCookieJar>

namespace vorla {

namespace {

class RefusingCookieJar : public QNetworkCookieJar {
public:
    using QNetworkCookieJar::QNetworkCookieJar;

    QList<QNetworkCookie> cookiesForUrl(const QUrl&) const override { return {}; }
    bool setCookiesFromUrl(const QList<QNetworkCookie>&, const QUrl&) override { return false; }
};

} // namespace

QNetworkAccessManager* createCookielessNetworkAccess(QObject* parent) {
    auto* network = new QNetworkAccessManager(parent);
    // Replaces the manager's default in-memory jar, which would send cookies back on later
    // requests; the manager owns the new one.
    network->setCookieJar(new RefusingCookieJar(network));
    return network;
}

} // namespace vorla
