#include "Features/Places/HtmlPageTitle.h"

#include "Features/Places/HtmlCharacterReferences.h"
#include "Features/Places/HtmlTitleScanner.h"
#include "Features/Places/Iso885916.h"
#include "Features/Places/WebEncodingLabels.h"
#include "Foundation/IcuText.h"
#include "Foundation/Unicode.h"

#include <QRegularExpression>
#include <algorithm>
#include <unicode/ucnv.h>

namespace vorla::html {

namespace {

// The charset a page names in its first 1024 bytes, as a browser's pre-scan finds it.
QByteArray metaCharset(QByteArrayView bytes) {
    static const QRegularExpression meta(
        QStringLiteral(R"(<meta\s[^>]*?charset\s*=\s*["']?\s*([A-Za-z0-9._:-]+))"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match =
        meta.match(QString::fromLatin1(bytes.first(std::min<qsizetype>(bytes.size(), 1024))));
    if (!match.hasMatch()) {
        return {};
    }
    QByteArray charset = match.captured(1).toLatin1();
    // A page read byte by byte as ASCII cannot be UTF-16, whatever it claims.
    if (charset.toLower().startsWith("utf-16")) {
        return QByteArrayLiteral("UTF-8");
    }
    return charset;
}

QString decode(QByteArrayView bytes, QByteArrayView declaredCharset) {
    QByteArray charset;
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        charset = QByteArrayLiteral("UTF-8");
        bytes = bytes.sliced(3);
    } else if (bytes.startsWith("\xFE\xFF")) {
        charset = QByteArrayLiteral("UTF-16BE");
        bytes = bytes.sliced(2);
    } else if (bytes.startsWith("\xFF\xFE")) {
        charset = QByteArrayLiteral("UTF-16LE");
        bytes = bytes.sliced(2);
    } else if (!declaredCharset.isEmpty()) {
        charset = declaredCharset.toByteArray();
    } else {
        charset = metaCharset(bytes);
    }
    const std::optional<QByteArray> converterName = webEncodingConverter(charset);
    if (!converterName || *converterName == "UTF-8") {
        return QString::fromUtf8(bytes);
    }
    if (*converterName == "ISO-8859-16") {
        return decodeIso885916(bytes);
    }
    UErrorCode status = U_ZERO_ERROR;
    UConverter* converter = ucnv_open(converterName->constData(), &status);
    if (U_FAILURE(status)) {
        return QString::fromUtf8(bytes);
    }
    const icu::UnicodeString text(bytes.data(), static_cast<int32_t>(bytes.size()), converter, status);
    ucnv_close(converter);
    return U_FAILURE(status) ? QString::fromUtf8(bytes) : toQString(text);
}

// A page's bytes past this never hold a title worth reading; the fetcher stops reading there too.
constexpr qsizetype maximumPageBytes = 512 * 1024;
// A title is shown in one line of a Place: a longer one is a page's mistake or an attack on the layout.
constexpr qsizetype maximumTitleLength = 300;

// Format characters are invisible: a page can use them to reorder what the user reads (a right-to-left
// override) or to hide text. The two joiners stay, since emoji sequences and several scripts need them.
// Control characters are no text at all; those that are white space stay, for the space they make.
bool isKeptInTitle(char32_t character) {
    switch (QChar::category(character)) {
    case QChar::Other_Format:
        return character == 0x200C || character == 0x200D;
    case QChar::Other_Control:
        return unicode::isWhiteSpace(character);
    default:
        return true;
    }
}

QString shownTitle(const QString& title) {
    QString shown;
    shown.reserve(std::min(title.size(), maximumTitleLength));
    for (const char32_t character : title.toUcs4()) {
        if (!isKeptInTitle(character)) {
            continue;
        }
        const QString text = QString::fromUcs4(&character, 1);
        if (shown.size() + text.size() > maximumTitleLength) {
            break;
        }
        shown += text;
    }
    return shown;
}

} // namespace

std::optional<QString> pageTitle(QByteArrayView bytes, QByteArrayView declaredCharset) {
    // However much a caller read, decoding is bounded by what a title can be found in.
    const QString page = decode(bytes.first(std::min(bytes.size(), maximumPageBytes)), declaredCharset);
    const std::optional<QStringView> title = titleText(page);
    if (!title) {
        return std::nullopt;
    }
    return shownTitle(decodeCharacterReferences(*title));
}

} // namespace vorla::html
