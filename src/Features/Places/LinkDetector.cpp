#include "Features/Places/LinkDetector.h"

#include <QRegularExpression>
#include <QStringView>
#include <algorithm>

namespace vorla {
namespace {

// A link never starts inside a word, an address or a number.
const QRegularExpression& linkExpression() {
    static const QRegularExpression expression(
        QStringLiteral(
            "(?<![\\p{L}\\p{N}_@.%+-])(?:"
            "(?<scheme>[A-Za-z][A-Za-z0-9+.-]*://[^\\s<>\"]+)"
            "|(?<www>www\\.[^\\s<>\"]+)"
            "|(?<mail>(?:mailto:)?[A-Za-z0-9._%+-]+@[A-Za-z0-9-]+(?:\\.[A-Za-z0-9-]+)*\\.[A-Za-z]{2,})"
            ")"),
        QRegularExpression::UseUnicodePropertiesOption | QRegularExpression::CaseInsensitiveOption);
    return expression;
}

constexpr qsizetype wwwPrefixLength = 4;

// A closing bracket that opens nowhere before it inside the link ends the link there, so the link in
// "[https://a.example](https://a.example)" stops at "]". Sentence punctuation and quotes after a link
// belong to the prose around it.
qsizetype trimmedLinkLength(QStringView text) {
    static const QStringView openings = u"([{";
    static const QStringView closings = u")]}";
    qsizetype open[3] = {};
    for (qsizetype index = 0; index < text.size(); ++index) {
        if (const qsizetype opening = openings.indexOf(text[index]); opening >= 0) {
            ++open[opening];
        } else if (const qsizetype closing = closings.indexOf(text[index]); closing >= 0) {
            if (open[closing] == 0) {
                text.truncate(index);
                break;
            }
            --open[closing];
        }
    }
    static const QStringView trailingPunctuation = u".,;:!?'\u2019\u201D*";
    while (!text.isEmpty() && trailingPunctuation.contains(text.back())) {
        text.chop(1);
    }
    return text.size();
}

bool isWebLinkScheme(const QString& scheme) {
    return scheme == u"http" || scheme == u"https" || scheme == u"ftp";
}

// PCRE checks the whole subject for valid UTF-16 at every match, which makes a scan of a long paste
// quadratic. The text is made valid once (a lone surrogate becomes U+FFFD, one unit for one, so ranges
// stay those of the caller's text) and then matched without the check.
QString validUtf16(const QString& text) {
    if (QStringView(text).isValidUtf16()) {
        return text;
    }
    QString valid = text;
    for (qsizetype index = 0; index < valid.size(); ++index) {
        const QChar unit = valid[index];
        if (unit.isHighSurrogate() && index + 1 < valid.size() && valid[index + 1].isLowSurrogate()) {
            ++index;
        } else if (unit.isSurrogate()) {
            valid[index] = QChar::ReplacementCharacter;
        }
    }
    return valid;
}

} // namespace

QList<DetectedLink> LinkDetector::links(const QString& original) {
    const QString text = validUtf16(original);
    const auto next = [&text](qsizetype offset) {
        return linkExpression().match(text, offset, QRegularExpression::NormalMatch,
                                      QRegularExpression::DontCheckSubjectStringMatchOption);
    };
    QList<DetectedLink> links;
    // Each search goes on where the last link ended, so a link cut short at a bracket does not hide the
    // one that follows it in the same run of text.
    qsizetype offset = 0;
    for (QRegularExpressionMatch match = next(offset); match.hasMatch(); match = next(offset)) {
        const qsizetype start = match.capturedStart(0);
        QString linkText;
        if (match.hasCaptured(u"mail")) {
            offset = match.capturedEnd(0);
            linkText = match.captured(0);
            if (!linkText.startsWith(u"mailto:", Qt::CaseInsensitive)) {
                linkText.prepend(QStringLiteral("mailto:"));
            }
            links.append({{start, match.capturedLength(0)}, QUrl(linkText)});
            continue;
        }
        const qsizetype length = trimmedLinkLength(match.capturedView(0));
        offset = start + std::max<qsizetype>(length, 1);
        linkText = text.sliced(start, length);
        if (match.hasCaptured(u"www")) {
            // Trailing punctuation taken off "www.," leaves no host.
            if (length <= wwwPrefixLength) {
                continue;
            }
            linkText.prepend(QStringLiteral("http://"));
        }
        const QUrl url(linkText, QUrl::TolerantMode);
        if (!url.isValid() || (isWebLinkScheme(url.scheme()) && url.host().isEmpty())) {
            continue;
        }
        links.append({{start, length}, url});
    }
    return links;
}

} // namespace vorla
