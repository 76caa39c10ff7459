/*
 * Picks the image for a Place by trying the candidates in order of precedence and returning at the
 * first match, while a separate check decides whether there is an address to load a favicon from.
 */
#include "Features/Places/PlaceIconContent.h"

#include "Features/Places/PlaceURLs.h"

namespace vorla {

PlaceIconContent PlaceIconContent::forPlace(std::optional<PlaceIcon> icon, const std::optional<QUrl>& url,
                                            bool isThread, bool hasFavicon) {
    if (icon) {
        return {Kind::symbol, symbolName(*icon)};
    }
    if (isThread) {
        return {Kind::thread, QStringLiteral("vorla.thread")};
    }
    if (hasFavicon) {
        return {Kind::favicon, QString()};
    }
    // A missing URL matters only once the chosen icon, the thread and the favicon have been ruled
    // out.
    if (!url) {
        return {Kind::note, QStringLiteral("vorla.note")};
    }
    return {Kind::reference, QStringLiteral("vorla.reference")};
}

QString PlaceIconContent::symbolName(PlaceIcon icon) {
    switch (icon) {
    case PlaceIcon::document:
        return QStringLiteral("doc.text");
    case PlaceIcon::conversation:
        return QStringLiteral("bubble.left.and.bubble.right");
    case PlaceIcon::design:
        return QStringLiteral("paintbrush.pointed");
    case PlaceIcon::code:
        return QStringLiteral("chevron.left.forwardslash.chevron.right");
    case PlaceIcon::folder:
        return QStringLiteral("folder");
    case PlaceIcon::checklist:
        return QStringLiteral("checklist");
    case PlaceIcon::meeting:
        return QStringLiteral("person.2");
    }
    // The switch has no default, so a compiler can warn about an enumerator without a symbol.
    // Reaching this line with a value outside the enum is undefined behaviour.
    Q_UNREACHABLE();
    return {};
}

std::optional<QUrl> PlaceIconContent::faviconAddress(std::optional<PlaceIcon> icon,
                                                     const std::optional<QUrl>& url) {
    // forPlace returns a chosen icon before it looks at hasFavicon, so a favicon loaded for such a
    // Place would not be drawn.
    if (icon || !url) {
        return std::nullopt;
    }
    return PlaceURLs::faviconURL(*url);
}

} // namespace vorla
