#include "Features/Places/HtmlPageTitle.h"

#include "Features/Places/Iso885916.h"
#include "Features/Places/WebEncodingLabels.h"
#include "Foundation/IcuText.h"

#include <QRegularExpression>
#include <algorithm>
#include <string_view>
#include <unicode/ucnv.h>

namespace vorla::html {

namespace {

struct NamedReference {
    std::string_view name;
    char16_t character;
};

// Sorted by name for binary search.
constexpr NamedReference namedReferences[] = {
    {"AElig", 198},    {"Aacute", 193},  {"Acirc", 194},   {"Agrave", 192},  {"Alpha", 913},
    {"Aring", 197},    {"Atilde", 195},  {"Auml", 196},    {"Beta", 914},    {"Ccedil", 199},
    {"Chi", 935},      {"Dagger", 8225}, {"Delta", 916},   {"ETH", 208},     {"Eacute", 201},
    {"Ecirc", 202},    {"Egrave", 200},  {"Epsilon", 917}, {"Eta", 919},     {"Euml", 203},
    {"Gamma", 915},    {"Iacute", 205},  {"Icirc", 206},   {"Igrave", 204},  {"Iota", 921},
    {"Iuml", 207},     {"Kappa", 922},   {"Lambda", 923},  {"Mu", 924},      {"Ntilde", 209},
    {"Nu", 925},       {"OElig", 338},   {"Oacute", 211},  {"Ocirc", 212},   {"Ograve", 210},
    {"Omega", 937},    {"Omicron", 927}, {"Oslash", 216},  {"Otilde", 213},  {"Ouml", 214},
    {"Phi", 934},      {"Pi", 928},      {"Prime", 8243},  {"Psi", 936},     {"Rho", 929},
    {"Scaron", 352},   {"Sigma", 931},   {"THORN", 222},   {"Tau", 932},     {"Theta", 920},
    {"Uacute", 218},   {"Ucirc", 219},   {"Ugrave", 217},  {"Upsilon", 933}, {"Uuml", 220},
    {"Xi", 926},       {"Yacute", 221},  {"Yuml", 376},    {"Zeta", 918},    {"aacute", 225},
    {"acirc", 226},    {"acute", 180},   {"aelig", 230},   {"agrave", 224},  {"alefsym", 8501},
    {"alpha", 945},    {"amp", 38},      {"and", 8743},    {"ang", 8736},    {"apos", 39},
    {"aring", 229},    {"asymp", 8776},  {"atilde", 227},  {"auml", 228},    {"bdquo", 8222},
    {"beta", 946},     {"brvbar", 166},  {"bull", 8226},   {"cap", 8745},    {"ccedil", 231},
    {"cedil", 184},    {"cent", 162},    {"chi", 967},     {"circ", 710},    {"clubs", 9827},
    {"cong", 8773},    {"copy", 169},    {"crarr", 8629},  {"cup", 8746},    {"curren", 164},
    {"dArr", 8659},    {"dagger", 8224}, {"darr", 8595},   {"deg", 176},     {"delta", 948},
    {"diams", 9830},   {"divide", 247},  {"eacute", 233},  {"ecirc", 234},   {"egrave", 232},
    {"empty", 8709},   {"emsp", 8195},   {"ensp", 8194},   {"epsilon", 949}, {"equiv", 8801},
    {"eta", 951},      {"eth", 240},     {"euml", 235},    {"euro", 8364},   {"exist", 8707},
    {"fnof", 402},     {"forall", 8704}, {"frac12", 189},  {"frac14", 188},  {"frac34", 190},
    {"frasl", 8260},   {"gamma", 947},   {"ge", 8805},     {"gt", 62},       {"hArr", 8660},
    {"harr", 8596},    {"hearts", 9829}, {"hellip", 8230}, {"iacute", 237},  {"icirc", 238},
    {"iexcl", 161},    {"igrave", 236},  {"image", 8465},  {"infin", 8734},  {"int", 8747},
    {"iota", 953},     {"iquest", 191},  {"isin", 8712},   {"iuml", 239},    {"kappa", 954},
    {"lArr", 8656},    {"lambda", 955},  {"lang", 9001},   {"laquo", 171},   {"larr", 8592},
    {"lceil", 8968},   {"ldquo", 8220},  {"le", 8804},     {"lfloor", 8970}, {"lowast", 8727},
    {"loz", 9674},     {"lrm", 8206},    {"lsaquo", 8249}, {"lsquo", 8216},  {"lt", 60},
    {"macr", 175},     {"mdash", 8212},  {"micro", 181},   {"middot", 183},  {"minus", 8722},
    {"mu", 956},       {"nabla", 8711},  {"nbsp", 160},    {"ndash", 8211},  {"ne", 8800},
    {"ni", 8715},      {"not", 172},     {"notin", 8713},  {"nsub", 8836},   {"ntilde", 241},
    {"nu", 957},       {"oacute", 243},  {"ocirc", 244},   {"oelig", 339},   {"ograve", 242},
    {"oline", 8254},   {"omega", 969},   {"omicron", 959}, {"oplus", 8853},  {"or", 8744},
    {"ordf", 170},     {"ordm", 186},    {"oslash", 248},  {"otilde", 245},  {"otimes", 8855},
    {"ouml", 246},     {"para", 182},    {"part", 8706},   {"permil", 8240}, {"perp", 8869},
    {"phi", 966},      {"pi", 960},      {"piv", 982},     {"plusmn", 177},  {"pound", 163},
    {"prime", 8242},   {"prod", 8719},   {"prop", 8733},   {"psi", 968},     {"quot", 34},
    {"rArr", 8658},    {"radic", 8730},  {"rang", 9002},   {"raquo", 187},   {"rarr", 8594},
    {"rceil", 8969},   {"rdquo", 8221},  {"real", 8476},   {"reg", 174},     {"rfloor", 8971},
    {"rho", 961},      {"rlm", 8207},    {"rsaquo", 8250}, {"rsquo", 8217},  {"sbquo", 8218},
    {"scaron", 353},   {"sdot", 8901},   {"sect", 167},    {"shy", 173},     {"sigma", 963},
    {"sigmaf", 962},   {"sim", 8764},    {"spades", 9824}, {"sub", 8834},    {"sube", 8838},
    {"sum", 8721},     {"sup", 8835},    {"sup1", 185},    {"sup2", 178},    {"sup3", 179},
    {"supe", 8839},    {"szlig", 223},   {"tau", 964},     {"there4", 8756}, {"theta", 952},
    {"thetasym", 977}, {"thinsp", 8201}, {"thorn", 254},   {"tilde", 732},   {"times", 215},
    {"trade", 8482},   {"uArr", 8657},   {"uacute", 250},  {"uarr", 8593},   {"ucirc", 251},
    {"ugrave", 249},   {"uml", 168},     {"upsih", 978},   {"upsilon", 965}, {"uuml", 252},
    {"weierp", 8472},  {"xi", 958},      {"yacute", 253},  {"yen", 165},     {"yuml", 255},
    {"zeta", 950},     {"zwj", 8205},    {"zwnj", 8204},
};

std::optional<char16_t> namedCharacter(QStringView name) {
    if (name.size() > 8) {
        return std::nullopt;
    }
    const QByteArray ascii = name.toLatin1();
    const std::string_view key(ascii.constData(), static_cast<size_t>(ascii.size()));
    const auto found = std::lower_bound(
        std::begin(namedReferences), std::end(namedReferences), key,
        [](const NamedReference& entry, std::string_view value) { return entry.name < value; });
    if (found == std::end(namedReferences) || found->name != key) {
        return std::nullopt;
    }
    return found->character;
}

bool isReferenceDigit(QChar character, bool hex) {
    const char16_t code = character.unicode();
    return (code >= u'0' && code <= u'9') ||
           (hex && ((code >= u'a' && code <= u'f') || (code >= u'A' && code <= u'F')));
}

bool isAsciiAlphanumeric(QChar character) {
    return character.unicode() < 0x80 && character.isLetterOrNumber();
}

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
bool isKeptInTitle(char32_t character) {
    return QChar::category(character) != QChar::Other_Format || character == 0x200C || character == 0x200D;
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
    const QStringView text(page);
    for (qsizetype position = text.indexOf(u'<'); position >= 0;
         position = text.indexOf(u'<', position + 1)) {
        const QStringView rest = text.sliced(position);
        if (rest.startsWith(u"<!--")) {
            const qsizetype commentEnd = text.indexOf(u"-->", position + 4);
            if (commentEnd < 0) {
                return std::nullopt;
            }
            position = commentEnd + 2;
            continue;
        }
        if (!rest.startsWith(u"<title", Qt::CaseInsensitive) || rest.size() < 7 ||
            !(rest[6] == u'>' || rest[6] == u'/' || rest[6].isSpace())) {
            continue;
        }
        const qsizetype contentStart = text.indexOf(u'>', position);
        if (contentStart < 0) {
            return std::nullopt;
        }
        // A title holds text only: everything up to its end tag is its content, markup included.
        const qsizetype contentEnd = text.indexOf(u"</title", contentStart + 1, Qt::CaseInsensitive);
        if (contentEnd < 0) {
            return std::nullopt;
        }
        return shownTitle(
            decodeCharacterReferences(text.sliced(contentStart + 1, contentEnd - contentStart - 1)));
    }
    return std::nullopt;
}

QString decodeCharacterReferences(QStringView text) {
    QString decoded;
    decoded.reserve(text.size());
    qsizetype position = 0;
    while (position < text.size()) {
        const qsizetype ampersand = text.indexOf(u'&', position);
        if (ampersand < 0) {
            decoded += text.sliced(position);
            break;
        }
        decoded += text.sliced(position, ampersand - position);
        qsizetype end = ampersand + 1;
        if (end < text.size() && text[end] == u'#') {
            const bool hex = end + 1 < text.size() && (text[end + 1] == u'x' || text[end + 1] == u'X');
            const qsizetype digitsStart = end + (hex ? 2 : 1);
            qsizetype digitsEnd = digitsStart;
            while (digitsEnd < text.size() && isReferenceDigit(text[digitsEnd], hex)) {
                ++digitsEnd;
            }
            if (digitsEnd == digitsStart) {
                decoded += u'&';
                position = ampersand + 1;
                continue;
            }
            bool fits = false;
            const qulonglong codePoint =
                text.sliced(digitsStart, digitsEnd - digitsStart).toULongLong(&fits, hex ? 16 : 10);
            const bool usable =
                fits && codePoint != 0 && codePoint <= 0x10FFFF && !QChar::isSurrogate(char32_t(codePoint));
            const char32_t character = usable ? char32_t(codePoint) : char32_t(0xFFFD);
            decoded += QString::fromUcs4(&character, 1);
            position = digitsEnd < text.size() && text[digitsEnd] == u';' ? digitsEnd + 1 : digitsEnd;
            continue;
        }
        while (end < text.size() && isAsciiAlphanumeric(text[end])) {
            ++end;
        }
        const std::optional<char16_t> character =
            end < text.size() && text[end] == u';'
                ? namedCharacter(text.sliced(ampersand + 1, end - ampersand - 1))
                : std::nullopt;
        if (character) {
            decoded += QChar(*character);
            position = end + 1;
        } else {
            decoded += u'&';
            position = ampersand + 1;
        }
    }
    return decoded;
}

} // namespace vorla::html
