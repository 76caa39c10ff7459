#include "DesignSystem/EscapedText.h"

#include <QTextDocument>

namespace vorla {

QString escapedForRichText(const QString& plain) {
    // The very test Qt applies to such a text before it reads it.
    return Qt::mightBeRichText(plain) ? Qt::convertFromPlainText(plain, Qt::WhiteSpaceNormal) : plain;
}

} // namespace vorla
