#include "Features/Places/PlacePageTitles.h"

#include "support/CapturedLog.h"
#include "support/PlantedFiles.h"
#include "support/TestURLs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtCore/qtestsupport_core.h>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace vorla::testing {
namespace {

// A fetcher the test answers by hand; it keeps answering after a cancellation when told to, so the tests
// can show that a late title is dropped.
class FakeFetcher {
public:
    struct Call {
        QUrl url;
        PageTitleHandler handler;
        bool cancelled = false;
    };

    FetchTitle fetchTitle() {
        return [this](const QUrl& url, PageTitleHandler handler) {
            auto call = std::make_shared<Call>(Call{url, std::move(handler)});
            m_calls.push_back(call);
            return Cancellable([call] { call->cancelled = true; });
        };
    }

    const std::vector<std::shared_ptr<Call>>& calls() const { return m_calls; }
    void answer(size_t index, const PageTitleResult& result) { m_calls.at(index)->handler(result); }

private:
    std::vector<std::shared_ptr<Call>> m_calls;
};

// What one caller heard; empty while it waits.
struct Outcome {
    std::optional<PageTitleResult> result;

    PageTitleHandler handler() {
        return [this](const PageTitleResult& answer) {
            EXPECT_FALSE(result.has_value()) << "answered twice";
            result = answer;
        };
    }
    bool answered() const { return result.has_value(); }
    std::optional<QString> title() const { return result && *result ? **result : std::nullopt; }
};

PageTitleResult titled(const QString& title) {
    return std::optional<QString>(title);
}

void settle() {
    // Lets queued answers arrive; nothing here waits on anything but the event loop itself.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeFile(const QString& path, const QByteArray& data) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(data);
}

TEST(PlacePageTitlesTest, CallersOfOneAddressShareOneFetch) {
    FakeFetcher fetcher;
    PlacePageTitles cache(std::nullopt, fetcher.fetchTitle());
    int changes = 0;
    QObject::connect(&cache, &PlacePageTitles::titlesChanged, [&] { ++changes; });
    Outcome first;
    Outcome second;
    cache.fetch(url("https://example.com/a"), first.handler());
    cache.fetch(url("https://example.com/a"), second.handler());
    ASSERT_EQ(fetcher.calls().size(), 1u);
    EXPECT_FALSE(first.answered());

    fetcher.answer(0, titled(QStringLiteral("Release plan")));
    EXPECT_EQ(first.title(), QStringLiteral("Release plan"));
    EXPECT_EQ(second.title(), QStringLiteral("Release plan"));
    EXPECT_EQ(cache.title(url("https://example.com/a")), QStringLiteral("Release plan"));
    EXPECT_EQ(changes, 1);

    // A finished fetch is gone: asking again goes to the network again, and an equal title changes nothing.
    Outcome third;
    cache.fetch(url("https://example.com/a"), third.handler());
    ASSERT_EQ(fetcher.calls().size(), 2u);
    fetcher.answer(1, titled(QStringLiteral("Release plan")));
    EXPECT_EQ(third.title(), QStringLiteral("Release plan"));
    EXPECT_EQ(changes, 1);
}

TEST(PlacePageTitlesTest, TheLastCallerToLeaveCancelsTheFetchAndALateTitleIsDropped) {
    FakeFetcher fetcher;
    PlacePageTitles cache(std::nullopt, fetcher.fetchTitle());
    Outcome first;
    Outcome second;
    Cancellable firstWait = cache.fetch(url("https://example.com/a"), first.handler());
    Cancellable secondWait = cache.fetch(url("https://example.com/a"), second.handler());

    firstWait.cancel();
    EXPECT_FALSE(fetcher.calls()[0]->cancelled);
    secondWait.cancel();
    EXPECT_TRUE(fetcher.calls()[0]->cancelled);

    fetcher.answer(0, titled(QStringLiteral("Too late")));
    settle();
    EXPECT_FALSE(first.answered());
    EXPECT_FALSE(second.answered());
    EXPECT_FALSE(cache.title(url("https://example.com/a")));

    // The abandoned fetch left the table: the next caller starts a new one.
    Outcome third;
    cache.fetch(url("https://example.com/a"), third.handler());
    ASSERT_EQ(fetcher.calls().size(), 2u);
    fetcher.answer(1, titled(QStringLiteral("Fresh")));
    EXPECT_EQ(third.title(), QStringLiteral("Fresh"));
}

TEST(PlacePageTitlesTest, LeavingAnAnsweredFetchNeverCancelsItsSuccessor) {
    FakeFetcher fetcher;
    PlacePageTitles cache(std::nullopt, fetcher.fetchTitle());
    const QUrl address = url("https://example.com/a");
    Outcome second;
    Outcome again;
    Cancellable secondWait;
    // The first caller, on hearing the title, asks again and sends the second caller away.
    cache.fetch(address, [&](const PageTitleResult&) {
        cache.fetch(address, again.handler());
        secondWait.cancel();
    });
    secondWait = cache.fetch(address, second.handler());

    fetcher.answer(0, titled(QStringLiteral("Old")));
    EXPECT_FALSE(second.answered());
    ASSERT_EQ(fetcher.calls().size(), 2u);
    EXPECT_FALSE(fetcher.calls()[1]->cancelled);
    fetcher.answer(1, titled(QStringLiteral("New")));
    EXPECT_EQ(again.title(), QStringLiteral("New"));
}

TEST(PlacePageTitlesTest, OneCallerLeavingLeavesTheOtherItsTitle) {
    FakeFetcher fetcher;
    PlacePageTitles cache(std::nullopt, fetcher.fetchTitle());
    Outcome leaving;
    Outcome staying;
    Cancellable leave = cache.fetch(url("https://example.com/a"), leaving.handler());
    cache.fetch(url("https://example.com/a"), staying.handler());
    leave.cancel();
    fetcher.answer(0, titled(QStringLiteral("Kept")));
    EXPECT_FALSE(leaving.answered());
    EXPECT_EQ(staying.title(), QStringLiteral("Kept"));
    EXPECT_EQ(cache.title(url("https://example.com/a")), QStringLiteral("Kept"));
}

TEST(PlacePageTitlesTest, AFailureReachesEveryCallerAndStoresNothing) {
    FakeFetcher fetcher;
    PlacePageTitles cache(std::nullopt, fetcher.fetchTitle());
    Outcome first;
    Outcome second;
    cache.fetch(url("https://example.com/a"), first.handler());
    cache.fetch(url("https://example.com/a"), second.handler());
    fetcher.answer(0, std::unexpected(PageTitleError{QStringLiteral("offline")}));
    for (const Outcome* outcome : {&first, &second}) {
        ASSERT_TRUE(outcome->answered());
        EXPECT_FALSE(outcome->result->has_value());
    }
    EXPECT_TRUE(cache.titles().isEmpty());
}

TEST(PlacePageTitlesTest, TitlesAreStoredOnOneLine) {
    struct Case {
        std::optional<QString> fetched;
        std::optional<QString> stored;
    };
    const Case cases[] = {
        {QStringLiteral("  Quarterly\n\treview \u00a0 notes  "), QStringLiteral("Quarterly review notes")},
        {QStringLiteral(" \n\t "), std::nullopt},
        {std::nullopt, std::nullopt},
    };
    for (const Case& testCase : cases) {
        FakeFetcher fetcher;
        PlacePageTitles cache(std::nullopt, fetcher.fetchTitle());
        Outcome outcome;
        cache.fetch(url("https://example.com/"), outcome.handler());
        fetcher.answer(0, testCase.fetched);
        ASSERT_TRUE(outcome.answered());
        EXPECT_TRUE(outcome.result->has_value());
        EXPECT_EQ(outcome.title(), testCase.stored);
        EXPECT_EQ(cache.title(url("https://example.com/")), testCase.stored);
    }
}

TEST(PlacePageTitlesTest, FetchesOnlyWebAddresses) {
    struct Case {
        const char* url;
        bool fetchable;
    };
    const Case cases[] = {
        {"https://example.com/", true},    {"HTTPS://example.com/", true}, {"http://example.com", true},
        {"mailto:ana@example.com", false}, {"tel:+4930123456", false},     {"file:///tmp/notes.txt", false},
        {"ftp://example.com/file", false}, {"example.com/page", false},
    };
    for (const Case& testCase : cases) {
        EXPECT_EQ(PlacePageTitles::canFetch(url(testCase.url)), testCase.fetchable) << testCase.url;
        FakeFetcher fetcher;
        PlacePageTitles cache(std::nullopt, fetcher.fetchTitle());
        Outcome outcome;
        cache.fetch(url(testCase.url), outcome.handler());
        EXPECT_EQ(fetcher.calls().size(), testCase.fetchable ? 1u : 0u) << testCase.url;
        if (!testCase.fetchable) {
            // Answered none, but only after the call returned.
            EXPECT_FALSE(outcome.answered());
            settle();
            ASSERT_TRUE(outcome.answered()) << testCase.url;
            EXPECT_EQ(*outcome.result, PageTitleResult(std::nullopt));
        }
    }

    PlacePageTitles withoutFetcher(std::nullopt, nullptr);
    Outcome outcome;
    Cancellable wait = withoutFetcher.fetch(url("https://example.com/"), outcome.handler());
    settle();
    EXPECT_EQ(outcome.result, PageTitleResult(std::nullopt));

    Outcome abandoned;
    withoutFetcher.fetch(url("https://example.com/"), abandoned.handler()).cancel();
    settle();
    EXPECT_FALSE(abandoned.answered());
}

TEST(PlacePageTitlesTest, AddressesAreKeptAsWritten) {
    FakeFetcher fetcher;
    PlacePageTitles cache(std::nullopt, fetcher.fetchTitle());
    Outcome bare;
    Outcome slashed;
    cache.fetch(url("https://example.com/docs"), bare.handler());
    cache.fetch(url("https://example.com/docs/"), slashed.handler());
    ASSERT_EQ(fetcher.calls().size(), 2u);
    fetcher.answer(0, titled(QStringLiteral("Docs")));
    fetcher.answer(1, titled(QStringLiteral("Docs index")));
    EXPECT_EQ(cache.title(url("https://example.com/docs")), QStringLiteral("Docs"));
    EXPECT_EQ(cache.title(url("https://example.com/docs/")), QStringLiteral("Docs index"));
    EXPECT_FALSE(cache.title(url("https://example.com/docs#intro")));
}

TEST(PlacePageTitlesTest, TheFillFetchesMissingTitlesOneAfterAnother) {
    FakeFetcher fetcher;
    PlacePageTitles cache(std::nullopt, fetcher.fetchTitle());
    Outcome known;
    cache.fetch(url("https://example.com/known"), known.handler());
    fetcher.answer(0, titled(QStringLiteral("Known")));

    cache.fetchMissingTitles({url("https://example.com/a"), url("mailto:ana@example.com"),
                              url("https://example.com/a"), url("https://example.com/known"),
                              url("https://example.com/b"), url("https://example.com/a")});
    ASSERT_EQ(fetcher.calls().size(), 2u);
    EXPECT_EQ(fetcher.calls()[1]->url, url("https://example.com/a"));

    // A caller asking for the address the fill waits on joins that fetch.
    Outcome joined;
    cache.fetch(url("https://example.com/a"), joined.handler());
    EXPECT_EQ(fetcher.calls().size(), 2u);

    fetcher.answer(1, std::unexpected(PageTitleError{QStringLiteral("offline")}));
    ASSERT_EQ(fetcher.calls().size(), 3u);
    EXPECT_EQ(fetcher.calls()[2]->url, url("https://example.com/b"));
    fetcher.answer(2, titled(QStringLiteral("B")));
    settle();
    EXPECT_EQ(fetcher.calls().size(), 3u);
    EXPECT_EQ(cache.title(url("https://example.com/b")), QStringLiteral("B"));
}

TEST(PlacePageTitlesTest, ACancelledFillStopsBeforeItsNextFetch) {
    FakeFetcher fetcher;
    PlacePageTitles cache(std::nullopt, fetcher.fetchTitle());
    Cancellable fill = cache.fetchMissingTitles({url("https://example.com/a"), url("https://example.com/b")});
    ASSERT_EQ(fetcher.calls().size(), 1u);
    fill.cancel();
    EXPECT_TRUE(fetcher.calls()[0]->cancelled);
    fetcher.answer(0, titled(QStringLiteral("A")));
    settle();
    EXPECT_EQ(fetcher.calls().size(), 1u);
    EXPECT_TRUE(cache.titles().isEmpty());
}

class PlacePageTitlesFileTest : public ::testing::Test {
protected:
    QString filePath() const { return m_folder.filePath(QStringLiteral("data/page-titles.json")); }

    // Fetches one title through a fresh fake and answers what the cache said.
    static PageTitleResult fetchOne(PlacePageTitles& cache, FakeFetcher& fetcher, const char* address,
                                    const QString& title) {
        Outcome outcome;
        cache.fetch(url(address), outcome.handler());
        fetcher.answer(fetcher.calls().size() - 1, titled(title));
        return outcome.result.value_or(std::unexpected(PageTitleError{QStringLiteral("no answer")}));
    }

    static QJsonObject readJson(const QString& path) {
        return QJsonDocument::fromJson(readFile(path)).object();
    }

    QTemporaryDir m_folder;
};

TEST_F(PlacePageTitlesFileTest, EveryTitleIsWrittenAndReadBackAtTheNextStart) {
    {
        FakeFetcher fetcher;
        PlacePageTitles cache(filePath(), fetcher.fetchTitle());
        ASSERT_EQ(fetchOne(cache, fetcher, "https://example.com/a", QStringLiteral("A")),
                  titled(QStringLiteral("A")));
        EXPECT_EQ(readJson(filePath()),
                  (QJsonObject{{QStringLiteral("https://example.com/a"), QStringLiteral("A")}}));
        fetchOne(cache, fetcher, "https://example.com/b?q=1", QStringLiteral("B  \n b"));
        EXPECT_FALSE(readFile(filePath()).contains('\n'));
    }
    PlacePageTitles reopened(filePath(), nullptr);
    EXPECT_EQ(reopened.titles(), (QHash<QString, QString>{
                                     {QStringLiteral("https://example.com/a"), QStringLiteral("A")},
                                     {QStringLiteral("https://example.com/b?q=1"), QStringLiteral("B b")}}));
}

TEST_F(PlacePageTitlesFileTest, WithoutAFileNothingIsWritten) {
    FakeFetcher fetcher;
    PlacePageTitles cache(std::nullopt, fetcher.fetchTitle());
    EXPECT_EQ(fetchOne(cache, fetcher, "https://example.com/", QStringLiteral("Home")),
              titled(QStringLiteral("Home")));
    EXPECT_TRUE(QDir(m_folder.path()).isEmpty());
}

TEST_F(PlacePageTitlesFileTest, AFailedWriteFailsTheFetchAndKeepsTheOldTitle) {
    writeFile(m_folder.filePath(QStringLiteral("data")), "a file where the folder should be");
    FakeFetcher fetcher;
    PlacePageTitles cache(filePath(), fetcher.fetchTitle());
    const PageTitleResult result = fetchOne(cache, fetcher, "https://example.com/", QStringLiteral("Home"));
    EXPECT_FALSE(result.has_value());
    EXPECT_FALSE(cache.title(url("https://example.com/")));
}

TEST_F(PlacePageTitlesFileTest, AnUnreadableFileIsKeptAsideNotOverwritten) {
    const QByteArray unreadable[] = {
        R"(["https://example.com/", "Home"])",
        R"({"https://example.com/": "Home", "https://example.com/n": 3})",
        "{\"https://example.com/\": \"Ho",
        "",
    };
    for (const QByteArray& contents : unreadable) {
        QDir(m_folder.path()).removeRecursively();
        QDir().mkpath(m_folder.filePath(QStringLiteral("data")));
        writeFile(filePath(), contents);
        FakeFetcher fetcher;
        PlacePageTitles cache(filePath(), fetcher.fetchTitle());
        EXPECT_TRUE(cache.titles().isEmpty()) << contents.toStdString();
        // Nothing is touched until there is something to write.
        EXPECT_EQ(readFile(filePath()), contents);

        fetchOne(cache, fetcher, "https://example.com/new", QStringLiteral("New"));
        EXPECT_EQ(readJson(filePath()),
                  (QJsonObject{{QStringLiteral("https://example.com/new"), QStringLiteral("New")}}));
        EXPECT_EQ(readFile(filePath() + QStringLiteral(".unreadable")), contents);
        fetchOne(cache, fetcher, "https://example.com/later", QStringLiteral("Later"));
        EXPECT_FALSE(QFile::exists(filePath() + QStringLiteral(".unreadable-2")));
    }

    // An earlier file kept aside is not overwritten either.
    writeFile(filePath(), "[]");
    FakeFetcher fetcher;
    PlacePageTitles cache(filePath(), fetcher.fetchTitle());
    fetchOne(cache, fetcher, "https://example.com/", QStringLiteral("Home"));
    EXPECT_EQ(readFile(filePath() + QStringLiteral(".unreadable")), QByteArray());
    EXPECT_EQ(readFile(filePath() + QStringLiteral(".unreadable-2")), "[]");
}

// Only the cache's own regular file is read: anything else in its place is kept aside like an unreadable
// file, and whatever a link points to is neither read nor written.
TEST_F(PlacePageTitlesFileTest, AnythingButItsOwnFileIsNeitherReadNorWrittenThrough) {
    QTemporaryDir elsewhere;
    const QString victim = elsewhere.filePath(QStringLiteral("notes.json"));
    const QByteArray victimContents = R"({"https://example.com/": "Not a title"})";
    writeFile(victim, victimContents);
    for (const vorla::testing::PlantedFile& planted : vorla::testing::plantedFiles(victim)) {
        vorla::testing::plant(planted, filePath());
        FakeFetcher fetcher;
        PlacePageTitles cache(filePath(), fetcher.fetchTitle());
        EXPECT_TRUE(cache.titles().isEmpty()) << planted.name;
        EXPECT_EQ(fetchOne(cache, fetcher, "https://example.com/new", QStringLiteral("New")),
                  titled(QStringLiteral("New")))
            << planted.name;
        EXPECT_EQ(readJson(filePath()),
                  (QJsonObject{{QStringLiteral("https://example.com/new"), QStringLiteral("New")}}))
            << planted.name;
        EXPECT_FALSE(QFileInfo(filePath()).isSymLink()) << planted.name;
    }
    EXPECT_EQ(readFile(victim), victimContents);
}

TEST_F(PlacePageTitlesFileTest, TheJournalSaysWhatWasKeptAsideAndWhatCouldNotBeWritten) {
    vorla::testing::CapturedLog log;
    QDir().mkpath(m_folder.filePath(QStringLiteral("data")));
    writeFile(filePath(), "[]");
    FakeFetcher fetcher;
    {
        PlacePageTitles cache(filePath(), fetcher.fetchTitle());
        fetchOne(cache, fetcher, "https://example.com/", QStringLiteral("Home"));
    }
    QDir(m_folder.filePath(QStringLiteral("data"))).removeRecursively();
    writeFile(m_folder.filePath(QStringLiteral("data")), "a file where the folder should be");
    PlacePageTitles blocked(filePath(), fetcher.fetchTitle());
    fetchOne(blocked, fetcher, "https://example.com/", QStringLiteral("Home"));

    EXPECT_EQ(
        log.warnings("vorla.places"),
        (QStringList{
            QStringLiteral("Could not read the page titles in %1; it will be kept aside.").arg(filePath()),
            QStringLiteral("Moved the unreadable page-title file %1 aside to %1.unreadable.").arg(filePath()),
            QStringLiteral("Could not create the folder %1.").arg(QFileInfo(filePath()).absolutePath()),
        }));
}

TEST_F(PlacePageTitlesFileTest, AMissingFileStartsEmptyAndQuietly) {
    FakeFetcher fetcher;
    PlacePageTitles cache(filePath(), fetcher.fetchTitle());
    EXPECT_TRUE(cache.titles().isEmpty());
    fetchOne(cache, fetcher, "https://example.com/", QStringLiteral("Home"));
    EXPECT_EQ(QDir(m_folder.filePath(QStringLiteral("data"))).entryList(QDir::Files),
              QStringList{QStringLiteral("page-titles.json")});
}

} // namespace
} // namespace vorla::testing
