/*
 * Keeps one entry per shown Place, holding its address, its running load and its image. show()
 * compares the entries with the new list and starts what is missing, and a finished load stores
 * its image and emits loaded(). An entry stays after a load without an image, so that address is
 * not tried again while it is shown unchanged.
 */
#include "Features/Overlay/Views/Places/PlaceFavicons.h"

#include <QPointer>

namespace vorla {

PlaceFavicons::PlaceFavicons(LoadFavicon load, QObject* parent)
    : QObject(parent)
    , m_load(std::move(load)) {}

PlaceFavicons::~PlaceFavicons() {
    for (Entry& entry : m_entries) {
        entry.load.cancel();
    }
}

void PlaceFavicons::show(const QHash<QUuid, std::optional<QUrl>>& addresses) {
    // Removing changed entries first lets the second loop treat a new address just like a new
    // Place.
    for (auto entry = m_entries.begin(); entry != m_entries.end();) {
        const auto wanted = addresses.constFind(entry.key());
        if (wanted == addresses.constEnd() || *wanted != entry->address) {
            entry->load.cancel();
            entry = m_entries.erase(entry);
        } else {
            ++entry;
        }
    }
    for (auto wanted = addresses.constBegin(); wanted != addresses.constEnd(); ++wanted) {
        if (!m_entries.contains(wanted.key())) {
            Entry& entry = m_entries[wanted.key()];
            entry.address = *wanted;
            start(wanted.key(), entry);
        }
    }
}

QImage PlaceFavicons::image(const QUuid& placeID) const {
    const auto entry = m_entries.constFind(placeID);
    return entry == m_entries.constEnd() ? QImage() : entry->image;
}

void PlaceFavicons::start(const QUuid& placeID, Entry& entry) {
    if (!entry.address || !m_load) {
        return;
    }
    const QPointer<PlaceFavicons> self(this);
    const QUrl address = *entry.address;
    entry.load = m_load(address, [self, placeID, address](const QVariant& image) {
        if (!self) {
            return;
        }
        // The Place may have gone or changed address since the load began; a late answer must not
        // put the old site's icon on it.
        const auto found = self->m_entries.find(placeID);
        if (found == self->m_entries.end() || found->address != address) {
            return;
        }
        found->image = image.value<QImage>();
        if (!found->image.isNull()) {
            Q_EMIT self->loaded();
        }
    });
}

} // namespace vorla
