#include "Features/Overlay/Commands/OverlayAction.h"

#include "Features/Threads/ThreadSearch.h"
#include "Foundation/KeyGlyphs.h"
#include "Foundation/Unicode.h"

#include <QRegularExpression>
#include <algorithm>

namespace vorla {

QString OverlayAction::shownShortcut() const {
    return keyGlyphs::linuxText(shortcut);
}

QString OverlayAction::shownDetail() const {
    return keyGlyphs::linuxText(detail);
}

void OverlayAction::run() const {
    if (isRunnable()) {
        perform();
    }
}

bool OverlayAction::matches(QStringView query) const {
    const QStringList words = unicode::splitOnWhiteSpace(query);
    if (words.isEmpty()) {
        return true;
    }
    // The key is searched as the user reads it, so "ctrl" finds the rows with a Ctrl key.
    const QString rowText = title + u' ' + shownDetail() + u' ' + shownShortcut();
    static const QRegularExpression remove(QStringLiteral("remove"),
                                           QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression erase(QStringLiteral("delete"),
                                          QRegularExpression::CaseInsensitiveOption);
    // People say remove and delete for the same thing; the rows use one word or the other.
    const QString searched =
        ThreadSearch::folded(rowText + u' ' + QString(rowText).replace(remove, QStringLiteral("delete")) +
                             u' ' + QString(rowText).replace(erase, QStringLiteral("remove")));
    return std::ranges::all_of(
        words, [&searched](const QString& word) { return searched.contains(ThreadSearch::folded(word)); });
}

} // namespace vorla
