#include "DesignSystem/EscapedText.h"

#include <QTextDocument>
#include <QWidget>

namespace vorla {

QString escapedForRichText(const QString& plain) {
    // The very test Qt applies to such a text before it reads it.
    return Qt::mightBeRichText(plain) ? Qt::convertFromPlainText(plain, Qt::WhiteSpaceNormal) : plain;
}

void setPlainToolTip(QWidget& widget, const QString& plain) {
    widget.setToolTip(escapedForRichText(plain));
    widget.setAccessibleDescription(plain);
}

} // namespace vorla
