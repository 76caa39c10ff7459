/*
 * Keeps page titles by URL in memory and, when given a file path, in a JSON file that is read once
 * at construction and rewritten for each usable title fetched. Callers asking for the same URL at
 * the same time share one request: the first starts the fetch, later ones join its waiters, and
 * the answer is stored before any of them hears it. A request leaves the table when it is answered
 * or when its last waiter cancels. Filling in missing titles runs through the same path, one URL
 * after another.
 */
#include "Features/Places/PlacePageTitles.h"

#include "Foundation/LogCategories.h"
#include "Foundation/PrivateFiles.h"
#include "Foundation/Unicode.h"

#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QSet>
#include <QTimer>
#include <utility>
#include <vector>

namespace vorla {

namespace {

// A failure to keep the titles on disk never reaches the user otherwise: the journal is where to look.
PageTitleError reported(const QString& message) {
    qCWarning(logs::places).noquote() << message;
    return PageTitleError{message};
}

// The URL's absolute string as written to the file; letter case, a trailing "/" and a fragment all count.
QString titleKey(const QUrl& url) {
    return url.toString(QUrl::FullyEncoded);
}

// Tens of thousands of titles; a file larger than this is none the app wrote.
constexpr qint64 maximumFileBytes = 16 * 1024 * 1024;

// All or nothing: a single member that is not a string rejects the whole file, which is then kept
// aside rather than loaded in part. An empty object is valid and gives an empty table.
std::optional<QHash<QString, QString>> decodeTitles(const QByteArray& data) {
    const QJsonDocument document = QJsonDocument::fromJson(data);
    if (!document.isObject()) {
        return std::nullopt;
    }
    const QJsonObject object = document.object();
    QHash<QString, QString> titles;
    titles.reserve(object.size());
    for (auto member = object.begin(); member != object.end(); ++member) {
        if (!member.value().isString()) {
            return std::nullopt;
        }
        titles.insert(member.key(), member.value().toString());
    }
    return titles;
}

} // namespace

// One running fetch and everyone waiting for it. The table owns it, while the callbacks and the
// callers' Cancellables hold weak references, so a late cancel or answer finds nothing to act on
// once it is gone.
struct PlacePageTitles::TitleRequest {
    Cancellable fetch;
    // In order of arrival; the number identifies a waiter when it cancels, since handlers cannot
    // be compared.
    std::vector<std::pair<quint64, PageTitleHandler>> waiters;
    // Set once the fetch answered or was abandoned: whatever the fetcher says afterwards is dropped.
    bool closed = false;
};

// State shared by the chain of fetches and the Cancellable given to the caller, so that cancelling
// reaches whichever fetch is current.
struct PlacePageTitles::Fill {
    QList<QUrl> pending;
    Cancellable current;
    bool cancelled = false;
};

PlacePageTitles::PlacePageTitles(std::optional<QString> filePath, FetchTitle fetchTitle, QObject* parent)
    : QObject(parent)
    , m_filePath(std::move(filePath))
    , m_fetchTitle(std::move(fetchTitle)) {
    if (!m_filePath) {
        return;
    }
    const std::expected<std::optional<QByteArray>, QString> contents =
        PrivateFiles::read(*m_filePath, maximumFileBytes);
    // The read succeeded but there was nothing to read, so the table starts empty and no file has
    // to be moved aside. A failed read goes on below and is treated like a file that cannot be
    // decoded.
    if (contents && !*contents) {
        return;
    }
    const std::optional<QHash<QString, QString>> titles = contents ? decodeTitles(**contents) : std::nullopt;
    if (!titles) {
        // Overwriting it with the few titles of this run would lose every title it holds.
        qCWarning(logs::places).noquote()
            << QStringLiteral("Could not read the page titles in %1; it will be kept aside.")
                   .arg(*m_filePath);
        m_fileUnreadable = true;
        return;
    }
    m_titles = std::move(*titles);
}

// Waiters are dropped without an answer. Closing each request first makes its callback return
// early should the fetcher still call it.
PlacePageTitles::~PlacePageTitles() {
    for (const std::shared_ptr<TitleRequest>& request : std::as_const(m_requests)) {
        request->closed = true;
        request->fetch.cancel();
    }
}

std::optional<QString> PlacePageTitles::title(const QUrl& url) const {
    const auto found = m_titles.constFind(titleKey(url));
    if (found == m_titles.cend()) {
        return std::nullopt;
    }
    return *found;
}

bool PlacePageTitles::canFetch(const QUrl& url) {
    const QString scheme = url.scheme().toLower();
    return scheme == u"http" || scheme == u"https";
}

// A URL that cannot be fetched is answered with no title, not with an error, and still only after
// this call has returned.
Cancellable PlacePageTitles::fetch(const QUrl& url, PageTitleHandler handler) {
    if (!canFetch(url) || !m_fetchTitle) {
        return answerLater(std::move(handler), std::optional<QString>());
    }
    std::shared_ptr<TitleRequest> request = m_requests.value(url);
    const bool starts = !request;
    if (starts) {
        request = std::make_shared<TitleRequest>();
        // In the table before the fetch starts, so a second call for the same URL joins this
        // request instead of starting another.
        m_requests.insert(url, request);
    }
    const quint64 waiter = ++m_lastWaiter;
    request->waiters.emplace_back(waiter, std::move(handler));
    if (starts) {
        startFetch(url, request);
    }
    // Cancelling takes out this waiter alone; the fetch goes on as long as others wait for it.
    // After the answer has been delivered, cancelling has no effect.
    return Cancellable(
        [self = QPointer<PlacePageTitles>(this), weakRequest = std::weak_ptr(request), url, waiter] {
            if (const std::shared_ptr<TitleRequest> request = weakRequest.lock(); request && self) {
                self->release(waiter, request, url);
            }
        });
}

void PlacePageTitles::startFetch(const QUrl& url, const std::shared_ptr<TitleRequest>& request) {
    request->fetch =
        m_fetchTitle(url, [self = QPointer<PlacePageTitles>(this), weakRequest = std::weak_ptr(request),
                           url](const PageTitleResult& result) {
            // This strong reference keeps the request alive while finish takes it out of the table
            // that owns it.
            const std::shared_ptr<TitleRequest> request = weakRequest.lock();
            if (!self || !request || request->closed) {
                return;
            }
            // The store comes first, so by the time a waiter hears of a title, title() already
            // returns it and titlesChanged has been emitted. A failed write reaches the waiters as
            // an error in place of the fetched title.
            self->finish(url, request, self->store(url, result));
        });
}

void PlacePageTitles::release(quint64 waiter, const std::shared_ptr<TitleRequest>& request, const QUrl& url) {
    std::erase_if(request->waiters, [waiter](const auto& entry) { return entry.first == waiter; });
    // A newer fetch may have replaced this one under the same address; that one is not ours to cancel.
    if (!request->waiters.empty() || m_requests.value(url) != request) {
        return;
    }
    m_requests.remove(url);
    request->closed = true;
    request->fetch.cancel();
}

void PlacePageTitles::finish(const QUrl& url, const std::shared_ptr<TitleRequest>& request,
                             const PageTitleResult& result) {
    request->closed = true;
    // Out of the table before anyone hears the answer, so a caller that asks again starts a new fetch.
    if (m_requests.value(url) == request) {
        m_requests.remove(url);
    }
    // One waiter at a time: a handler may cancel another waiter, which must then not hear the answer.
    while (!request->waiters.empty()) {
        // Moved out and erased before the call, because the handler may cancel waiters and so
        // change the vector while it runs.
        const PageTitleHandler handler = std::move(request->waiters.front().second);
        request->waiters.erase(request->waiters.begin());
        handler(result);
    }
}

// Failures and missing titles pass through and leave an earlier stored title as it was. A title
// that collapses to nothing counts as none.
PageTitleResult PlacePageTitles::store(const QUrl& url, const PageTitleResult& fetched) {
    if (!fetched || !*fetched) {
        return fetched;
    }
    const QString title = unicode::collapseWhiteSpace(**fetched);
    if (title.isEmpty()) {
        return std::optional<QString>();
    }
    // Changes go into a copy that replaces the table only after it has been written, so a failed
    // write leaves memory and file in agreement.
    QHash<QString, QString> titles = m_titles;
    titles.insert(titleKey(url), title);
    if (const std::optional<PageTitleError> error = write(titles)) {
        return std::unexpected(*error);
    }
    // Fetching a title equal to the stored one still writes the file but emits no signal.
    if (titles != m_titles) {
        m_titles = std::move(titles);
        Q_EMIT titlesChanged();
    }
    return title;
}

// Writes the whole table, not just the new entry. Without a file path this succeeds at once and
// the titles live in memory only. The unreadable file has to be moved before the write, which
// would otherwise replace it.
std::optional<PageTitleError> PlacePageTitles::write(const QHash<QString, QString>& titles) {
    if (!m_filePath) {
        return std::nullopt;
    }
    if (auto folder = PrivateFiles::makeFolder(QFileInfo(*m_filePath).absolutePath()); !folder) {
        return reported(folder.error());
    }
    if (const std::optional<PageTitleError> error = keepUnreadableFileAside()) {
        return error;
    }
    QJsonObject object;
    for (auto entry = titles.cbegin(); entry != titles.cend(); ++entry) {
        object.insert(entry.key(), entry.value());
    }
    if (auto written = PrivateFiles::write(*m_filePath, QJsonDocument(object).toJson(QJsonDocument::Compact));
        !written) {
        return reported(
            QStringLiteral("Could not write the page titles to %1: %2").arg(*m_filePath, written.error()));
    }
    return std::nullopt;
}

std::optional<PageTitleError> PlacePageTitles::keepUnreadableFileAside() {
    if (!m_fileUnreadable) {
        return std::nullopt;
    }
    const auto aside = PrivateFiles::moveAside(*m_filePath);
    if (!aside) {
        return reported(
            QStringLiteral("Could not move the unreadable page-title file %1 aside.").arg(*m_filePath));
    }
    if (!aside->isEmpty()) {
        qCWarning(logs::places).noquote()
            << QStringLiteral("Moved the unreadable page-title file %1 aside to %2.")
                   .arg(*m_filePath, *aside);
    }
    // Cleared only after the move succeeded. Until then each write tries the move again and fails
    // if it does, so no new title is stored over the old file.
    m_fileUnreadable = false;
    return std::nullopt;
}

// Repeated URLs are dropped and the first occurrence keeps its place: a, b, a becomes a, b.
Cancellable PlacePageTitles::fetchMissingTitles(const QList<QUrl>& urls) {
    auto fill = std::make_shared<Fill>();
    QSet<QUrl> seen;
    for (const QUrl& url : urls) {
        if (!seen.contains(url)) {
            seen.insert(url);
            fill->pending.append(url);
        }
    }
    fetchNext(fill);
    return Cancellable([fill] {
        // Set before the cancel, so that fetchNext stops even if it is called again.
        fill->cancelled = true;
        fill->current.cancel();
    });
}

// Starts at most one fetch per call; its handler calls back here for the next. The result is
// ignored, so one failing page does not stop the rest.
void PlacePageTitles::fetchNext(const std::shared_ptr<Fill>& fill) {
    while (!fill->cancelled && !fill->pending.isEmpty()) {
        const QUrl url = fill->pending.takeFirst();
        // Checked when the URL's turn comes, not when the list is made, so a title stored in the
        // meantime saves a request.
        if (m_titles.contains(titleKey(url)) || !canFetch(url)) {
            continue;
        }
        // This relies on fetch answering only after it has returned: an immediate answer would
        // start the next fetch first, and this assignment would then overwrite its Cancellable.
        fill->current = fetch(url, [self = QPointer<PlacePageTitles>(this), fill](const PageTitleResult&) {
            if (self) {
                self->fetchNext(fill);
            }
        });
        return;
    }
}

// A zero timer delivers the answer from the event loop, which keeps the promise that a handler is
// not called during fetch. With this object as the timer's context, nothing is delivered after its
// destruction.
Cancellable PlacePageTitles::answerLater(PageTitleHandler handler, PageTitleResult result) {
    auto cancelled = std::make_shared<bool>(false);
    QTimer::singleShot(0, this, [cancelled, handler = std::move(handler), result = std::move(result)] {
        if (!*cancelled) {
            handler(result);
        }
    });
    return Cancellable([cancelled] { *cancelled = true; });
}

} // namespace vorla
