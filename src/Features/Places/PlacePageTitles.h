#pragma once

#include "Features/Places/PageTitleFetch.h"

#include <QHash>
#include <QObject>
#include <QString>
#include <QUrl>
#include <memory>
#include <optional>

namespace vorla {

// The titles of the web pages that Places point to, so that a Place without a label is named by its page.
// Callers asking for the same address at the same time share one fetch; every title obtained is kept in a
// JSON file (an object from a URL's absolute string to its title) that is read back at the next start.
// Main thread only.
class PlacePageTitles : public QObject {
    Q_OBJECT

public:
    // Without a file, titles live in memory only; without a fetcher, nothing is ever fetched.
    PlacePageTitles(std::optional<QString> filePath, FetchTitle fetchTitle, QObject* parent = nullptr);
    ~PlacePageTitles() override;

    const QHash<QString, QString>& titles() const { return m_titles; }
    std::optional<QString> title(const QUrl& url) const;

    static bool canFetch(const QUrl& url);

    // Fetches the page's title now, stores it and answers it: a non-empty title on one line, none when the
    // address is not fetchable, there is no fetcher or the page has no usable title, or the failure of
    // fetching or storing. Cancelling leaves the shared fetch to its other callers; the last one to leave
    // cancels it, and a title that arrives afterwards is not stored.
    Cancellable fetch(const QUrl& url, PageTitleHandler handler);

    // Fetches, one after another, the titles still missing for these addresses; failures are dropped.
    // May be started and forgotten; cancelling stops the fill before its next fetch.
    Cancellable fetchMissingTitles(const QList<QUrl>& urls);

Q_SIGNALS:
    void titlesChanged();

private:
    struct TitleRequest;
    struct Fill;

    void startFetch(const QUrl& url, const std::shared_ptr<TitleRequest>& request);
    void release(quint64 waiter, const std::shared_ptr<TitleRequest>& request, const QUrl& url);
    void finish(const QUrl& url, const std::shared_ptr<TitleRequest>& request, const PageTitleResult& result);
    PageTitleResult store(const QUrl& url, const PageTitleResult& fetched);
    std::optional<PageTitleError> write(const QHash<QString, QString>& titles);
    std::optional<PageTitleError> keepUnreadableFileAside();
    void fetchNext(const std::shared_ptr<Fill>& fill);
    Cancellable answerLater(PageTitleHandler handler, PageTitleResult result);

    QHash<QString, QString> m_titles;
    std::optional<QString> m_filePath;
    QHash<QUrl, std::shared_ptr<TitleRequest>> m_requests;
    FetchTitle m_fetchTitle;
    quint64 m_lastWaiter = 0;
    // The file existed but could not be read; it is moved aside before the first write, never overwritten.
    bool m_fileUnreadable = false;
};

} // namespace vorla
