#pragma once

#include "Features/Overlay/Session/OverlaySessionFixture.h"
#include "support/FaviconFile.h"

#include <QList>
#include <QTemporaryDir>
#include <QUrl>

namespace vorla::testing {

inline ThreadReference place(const QString& label, const std::optional<QString>& value,
                             std::optional<PlaceIcon> icon = std::nullopt,
                             const std::optional<QUuid>& targetThreadID = std::nullopt) {
    return ThreadReference(QUuid::createUuid(), label, value, icon, targetThreadID, Date(0));
}

// The session of OverlaySessionTest with favicons that load as the test says and page titles read from a
// file: every load is recorded, and answered when the test answers it.
class PlacesViewFixture : public OverlaySessionTest {
protected:
    struct Load {
        QUrl address;
        FaviconHandler handler;
        bool cancelled = false;
    };

    // The store of `start`, a session whose page-title cache holds `titles`.
    void startWithTitles(const QList<WorkThread>& threads, const QString& titlesJson) {
        start(threads);
        session.reset();
        const QString file = folder.filePath(QStringLiteral("page-titles.json"));
        QFile json(file);
        ASSERT_TRUE(json.open(QIODevice::WriteOnly));
        json.write(titlesJson.toUtf8());
        json.close();
        titles = std::make_unique<PlacePageTitles>(file, FetchTitle());
        OverlaySessionServices withFavicons = services(*titles);
        withFavicons.loadFavicon = [this](const QUrl& address, FaviconHandler handler) {
            const qsizetype index = loads.size();
            loads.append({address, std::move(handler)});
            return Cancellable([this, index] { loads[index].cancelled = true; });
        };
        session = std::make_unique<OverlaySession>(withFavicons);
    }

    // Answers every load still waiting with the favicon.
    void answerLoads() {
        for (Load& load : loads) {
            if (!load.cancelled && load.handler) {
                std::exchange(load.handler, {})(QVariant(faviconImage()));
            }
        }
    }

    QTemporaryDir folder;
    std::unique_ptr<PlacePageTitles> titles;
    QList<Load> loads;
};

} // namespace vorla::testing
