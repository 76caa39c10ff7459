#pragma once

#include "Features/Threads/ThreadModels.h"

#include <QString>
#include <QUrl>
#include <optional>

namespace vorla {

// What the small square before a Place shows.
struct PlaceIconContent {
    enum class Kind { symbol, thread, favicon, note, reference };

    Kind kind = Kind::note;
    // The artwork to draw: a symbol name for a chosen icon, an image asset otherwise; empty for a favicon.
    QString imageName;

    // The first that applies: the chosen icon, the thread image for a Place linking a thread, the loaded
    // favicon, then the generic image of a note (no address) or of any other reference.
    static PlaceIconContent forPlace(std::optional<PlaceIcon> icon, const std::optional<QUrl>& url,
                                     bool isThread, bool hasFavicon);

    // The symbol of each Place icon, shared with the Place editor's icon row.
    static QString symbolName(PlaceIcon icon);

    // The address an icon view loads its favicon from; none while an icon is chosen, so a chosen icon never
    // costs a request.
    static std::optional<QUrl> faviconAddress(std::optional<PlaceIcon> icon, const std::optional<QUrl>& url);

    friend bool operator==(const PlaceIconContent&, const PlaceIconContent&) = default;
};

} // namespace vorla
