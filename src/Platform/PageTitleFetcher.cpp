#include "Platform/PageTitleFetcher.h"

#include "Features/Places/HtmlPageTitle.h"
#include "Foundation/LogCategories.h"
#include "Platform/NetworkAccess.h"

namespace vorla {

namespace {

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

bool isHtml(const ContentType& contentType) {
    return contentType.mimeType == "text/html" || contentType.mimeType == "application/xhtml+xml";
}

// Nothing past the title matters, and a page that is not HTML has none to read. The page is read for a
// title once new bytes could end one, and again only when it has doubled since: a page that ends title
// elements all over its scripts and drawings costs no more than reading it twice.
WebFetch::Enough titleOrNone() {
    return [parsedSize = qsizetype(0), mayEndATitle = false](const WebFetch::Answer& soFar,
                                                             qsizetype previousSize) mutable {
        const ContentType contentType = parseContentType(soFar.contentType);
        if (!isHtml(contentType)) {
            return true;
        }
        // Only the new bytes and the few before them that could start the closing tag are searched.
        const qsizetype searchFrom = std::max<qsizetype>(0, previousSize - 7);
        mayEndATitle = mayEndATitle || soFar.body.sliced(searchFrom).toLower().contains("</title");
        if (!mayEndATitle || soFar.body.size() < 2 * parsedSize) {
            return false;
        }
        mayEndATitle = false;
        parsedSize = soFar.body.size();
        return html::pageTitle(soFar.body, contentType.charset).has_value();
    };
}

PageTitleResult pageTitleOf(const WebFetch::Result& result) {
    if (!result) {
        qCInfo(logs::places).noquote() << QStringLiteral("A page title was not fetched:") << result.error();
        return std::unexpected(PageTitleError{result.error()});
    }
    const ContentType contentType = parseContentType(result->contentType);
    if (!isHtml(contentType)) {
        return std::optional<QString>();
    }
    return html::pageTitle(result->body, contentType.charset);
}

} // namespace

PageTitleFetcher::PageTitleFetcher(QObject* parent)
    : PageTitleFetcher(Limits{.maximumBytes = 512 * 1024}, parent) {}

PageTitleFetcher::PageTitleFetcher(Limits limits, QObject* parent)
    : QObject(parent)
    , m_network(createCookielessNetworkAccess(this))
    , m_limits(limits) {}

Cancellable PageTitleFetcher::fetchPageTitle(const QUrl& url, PageTitleHandler handler) {
    return WebFetch::start(
        *m_network, url,
        {.limits = m_limits,
         // A title is at the start of a page, so a long page is read up to the cap and its title taken.
         .longBody = WebFetch::LongBody::keepTheStart,
         .enough = titleOrNone(),
         .accept = "text/html,application/xhtml+xml;q=0.9,*/*;q=0.1"},
        [handler = std::move(handler)](const WebFetch::Result& result) { handler(pageTitleOf(result)); });
}

} // namespace vorla
