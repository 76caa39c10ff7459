#pragma once

class QNetworkAccessManager;
class QObject;

namespace vorla {

// The network access of page titles and favicons: it neither sends nor keeps cookies, so visiting a Place's
// page from Vorla leaves no trace with the site beyond the request itself.
QNetworkAccessManager* createCookielessNetworkAccess(QObject* parent);

} // namespace vorla
