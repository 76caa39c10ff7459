#include "DesignSystem/TextWrapping.h"

#include <QTextDocument>

namespace vorla::textWrapping {
namespace {

// Long enough for any word or address a person writes; short enough that breaking it costs well under a
// millisecond per layout.
constexpr qsizetype longestRunBrokenAtBoundaries = 2000;

} // namespace

QTextOption::WrapMode modeFor(QStringView text) {
    qsizetype run = 0;
    for (const QChar character : text) {
        run = character.isSpace() ? 0 : run + 1;
        if (run > longestRunBrokenAtBoundaries) {
            return QTextOption::WrapAnywhere;
        }
    }
    return QTextOption::WrapAtWordBoundaryOrAnywhere;
}

void apply(QTextDocument& document) {
    QTextOption option = document.defaultTextOption();
    const QTextOption::WrapMode mode = modeFor(document.toRawText());
    if (option.wrapMode() != mode) {
        option.setWrapMode(mode);
        document.setDefaultTextOption(option);
    }
}

} // namespace vorla::textWrapping
