#pragma once

#include "Features/Places/FaviconFetch.h"

#include <QHash>
#include <QImage>
#include <QObject>
#include <QUrl>
#include <QUuid>
#include <optional>

namespace vorla {

// The favicons of the Places on show, as each icon loads its own: one load per Place and address while the
// Place is shown, started again when its address changes and cancelled when it goes. The loader keeps what
// each address gave, so the Places list made anew gets its icons at once.
class PlaceFavicons final : public QObject {
    Q_OBJECT

public:
    // Without a loader no favicon is ever loaded.
    explicit PlaceFavicons(LoadFavicon load, QObject* parent = nullptr);
    ~PlaceFavicons() override;

    // The favicon address of every Place on show (none where it has no favicon). A Place whose address
    // changed loses its image at once and loads anew; a Place no longer listed is forgotten.
    void show(const QHash<QUuid, std::optional<QUrl>>& addresses);
    // Null until loaded, and for good when the address gave no image.
    QImage image(const QUuid& placeID) const;

Q_SIGNALS:
    void loaded();

private:
    struct Entry {
        std::optional<QUrl> address;
        Cancellable load;
        QImage image;
    };

    void start(const QUuid& placeID, Entry& entry);

    const LoadFavicon m_load;
    QHash<QUuid, Entry> m_entries;
};

} // namespace vorla
