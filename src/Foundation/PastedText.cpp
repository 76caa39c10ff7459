#include "Foundation/PastedText.h"

#include <QMimeData>
#include <QUrl>

namespace vorla::pastedText {

std::optional<QString> of(const QMimeData* data) {
    if (data == nullptr) {
        return std::nullopt;
    }
    // Qt counts a URI list as text too, all its URLs on lines of their own; only text of its own counts here.
    if (data->hasFormat(QStringLiteral("text/plain")) ||
        data->hasFormat(QStringLiteral("text/plain;charset=utf-8"))) {
        if (QString text = data->text(); !text.isEmpty()) {
            return shortened(std::move(text));
        }
    }
    if (data->hasUrls()) {
        for (const QUrl& url : data->urls()) {
            if (!url.isEmpty()) {
                return shortened(url.toString());
            }
        }
    }
    return std::nullopt;
}

QString shortened(QString text) {
    if (text.size() > longest) {
        text.truncate(text.at(longest - 1).isHighSurrogate() ? longest - 1 : longest);
    }
    return text;
}

} // namespace vorla::pastedText
