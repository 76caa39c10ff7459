#include "Features/Places/HtmlTitleScanner.h"

#include <QHash>
#include <QList>
#include <QString>
#include <algorithm>
#include <array>

namespace vorla::html {

namespace {

using namespace Qt::Literals::StringLiterals;

// Elements whose text runs to their end tag with no markup in it; a textarea's references are resolved,
// which changes nothing about where it ends. Browsers run scripts, so a noscript element is one too.
constexpr std::array rawTextElements{"style"_L1,    "xmp"_L1,      "iframe"_L1,  "noembed"_L1,
                                     "noframes"_L1, "noscript"_L1, "textarea"_L1};

// HTML elements that end the SVG or MathML drawing they appear in.
constexpr std::array drawingBreakers{
    "b"_L1,       "big"_L1,   "blockquote"_L1, "body"_L1,   "br"_L1,     "center"_L1, "code"_L1, "dd"_L1,
    "div"_L1,     "dl"_L1,    "dt"_L1,         "em"_L1,     "embed"_L1,  "h1"_L1,     "h2"_L1,   "h3"_L1,
    "h4"_L1,      "h5"_L1,    "h6"_L1,         "head"_L1,   "hr"_L1,     "i"_L1,      "img"_L1,  "li"_L1,
    "listing"_L1, "menu"_L1,  "meta"_L1,       "nobr"_L1,   "ol"_L1,     "p"_L1,      "pre"_L1,  "ruby"_L1,
    "s"_L1,       "small"_L1, "span"_L1,       "strong"_L1, "strike"_L1, "sub"_L1,    "sup"_L1,  "table"_L1,
    "tt"_L1,      "u"_L1,     "ul"_L1,         "var"_L1,
};

// Past this depth an element opens nothing more, as in browsers, so that every end tag is matched against
// a short list.
constexpr qsizetype deepestNesting = 512;

bool isTagSpace(QChar character) {
    return character == u' ' || character == u'\t' || character == u'\n' || character == u'\f' ||
           character == u'\r';
}

bool isAsciiAlpha(QChar character) {
    return (character >= u'a' && character <= u'z') || (character >= u'A' && character <= u'Z');
}

// Markup names compare without regard to the case of ASCII letters, and only of those.
QString asciiLower(QStringView text) {
    QString lower = text.toString();
    for (QChar& character : lower) {
        if (character >= u'A' && character <= u'Z') {
            character = QChar(character.unicode() + (u'a' - u'A'));
        }
    }
    return lower;
}

template <size_t count> bool isOneOf(const QString& name, const std::array<QLatin1StringView, count>& names) {
    return std::ranges::find(names, name) != names.end();
}

struct Attribute {
    QStringView name;
    QStringView value;
};

struct Tag {
    QString name;
    bool isEnd = false;
    bool selfClosing = false;
    QList<Attribute> attributes;
    // Just past its ">".
    qsizetype end = 0;

    bool hasAttribute(QStringView attribute) const {
        return std::ranges::any_of(attributes,
                                   [&](const Attribute& each) { return asciiLower(each.name) == attribute; });
    }
    QString attributeValue(QStringView attribute) const {
        for (const Attribute& each : attributes) {
            if (asciiLower(each.name) == attribute) {
                return asciiLower(each.value);
            }
        }
        return {};
    }
};

// An element that changes how what follows is read: a template, whose content is no part of the page,
// or an element of a drawing.
struct OpenElement {
    enum class Kind { htmlTemplate, svg, mathML };
    // What the start tags inside a drawing's element are: its own elements, or HTML (in an SVG
    // foreignObject, say), or HTML but for two MathML elements (in MathML's text elements).
    enum class Content { drawing, html, mathText };

    Kind kind;
    QString name;
    Content content;
};

class TitleScanner {
public:
    explicit TitleScanner(QStringView page)
        : m_page(page) {}

    std::optional<QStringView> title() {
        qsizetype position = 0;
        while (!m_title) {
            const qsizetype lessThan = m_page.indexOf(u'<', position);
            if (lessThan < 0) {
                return std::nullopt;
            }
            const std::optional<qsizetype> next = afterMarkup(lessThan);
            if (!next) {
                return std::nullopt;
            }
            position = *next;
        }
        return m_title;
    }

private:
    // Where reading goes on after the markup that starts at a "<"; none when the page ends inside it.
    std::optional<qsizetype> afterMarkup(qsizetype lessThan) {
        const QStringView rest = m_page.sliced(lessThan);
        if (rest.startsWith(u"<!--")) {
            return afterComment(lessThan + 4);
        }
        if (rest.startsWith(u"<![CDATA[") && inDrawing()) {
            return after(u"]]>", lessThan + 9);
        }
        if (rest.startsWith(u"<!") || rest.startsWith(u"<?")) {
            return after(u">", lessThan + 2);
        }
        if (rest.startsWith(u"</")) {
            if (rest.size() < 3) {
                return std::nullopt;
            }
            if (rest[2] == u'>') {
                return lessThan + 3;
            }
            if (!isAsciiAlpha(rest[2])) {
                return after(u">", lessThan + 2);
            }
        } else if (rest.size() < 2 || !isAsciiAlpha(rest[1])) {
            return lessThan + 1;
        }
        const std::optional<Tag> tag = readTag(lessThan);
        if (!tag) {
            return std::nullopt;
        }
        if (tag->isEnd) {
            close(*tag);
            return tag->end;
        }
        return readsStartTagsAsHtml(tag->name) ? openHtml(*tag) : openInDrawing(*tag);
    }

    std::optional<qsizetype> openHtml(const Tag& tag) {
        if (tag.name == u"title") {
            const std::optional<qsizetype> end = endTag(tag.name, tag.end);
            if (end && m_namesOpen.size() == 1) {
                m_title = m_page.sliced(tag.end, *end - tag.end);
            }
            return end;
        }
        if (isOneOf(tag.name, rawTextElements)) {
            return endTag(tag.name, tag.end);
        }
        if (tag.name == u"script") {
            return scriptEnd(tag.end);
        }
        if (tag.name == u"plaintext") {
            // The rest of the page is its text.
            return std::nullopt;
        }
        if (m_open.size() >= deepestNesting) {
            return tag.end;
        }
        if (tag.name == u"template") {
            open({OpenElement::Kind::htmlTemplate, tag.name, OpenElement::Content::html});
        } else if ((tag.name == u"svg" || tag.name == u"math") && !tag.selfClosing) {
            open({tag.name == u"svg" ? OpenElement::Kind::svg : OpenElement::Kind::mathML, tag.name,
                  OpenElement::Content::drawing});
        }
        return tag.end;
    }

    std::optional<qsizetype> openInDrawing(const Tag& tag) {
        if (isOneOf(tag.name, drawingBreakers) ||
            (tag.name == u"font" &&
             (tag.hasAttribute(u"color") || tag.hasAttribute(u"face") || tag.hasAttribute(u"size")))) {
            leaveDrawing();
            return openHtml(tag);
        }
        if (!tag.selfClosing && m_open.size() < deepestNesting) {
            const OpenElement::Kind kind = m_open.back().kind;
            open({kind, tag.name, contentOf(kind, tag)});
        }
        return tag.end;
    }

    static OpenElement::Content contentOf(OpenElement::Kind kind, const Tag& tag) {
        if (kind == OpenElement::Kind::svg) {
            return tag.name == u"foreignobject" || tag.name == u"desc" || tag.name == u"title"
                       ? OpenElement::Content::html
                       : OpenElement::Content::drawing;
        }
        if (tag.name == u"mi" || tag.name == u"mo" || tag.name == u"mn" || tag.name == u"ms" ||
            tag.name == u"mtext") {
            return OpenElement::Content::mathText;
        }
        const QString encoding = tag.attributeValue(u"encoding");
        return tag.name == u"annotation-xml" &&
                       (encoding == u"text/html" || encoding == u"application/xhtml+xml")
                   ? OpenElement::Content::html
                   : OpenElement::Content::drawing;
    }

    // Whether a start tag of that name here is HTML.
    bool readsStartTagsAsHtml(const QString& name) const {
        if (m_open.isEmpty()) {
            return true;
        }
        switch (m_open.back().content) {
        case OpenElement::Content::html:
            return true;
        case OpenElement::Content::mathText:
            return name != u"mglyph" && name != u"malignmark";
        case OpenElement::Content::drawing:
            return false;
        }
        return true;
    }

    bool inDrawing() const {
        return !m_open.isEmpty() && m_open.back().kind != OpenElement::Kind::htmlTemplate;
    }

    // Closes the drawing's elements up to the HTML that holds them.
    void leaveDrawing() {
        while (!m_open.isEmpty() && m_open.back().content == OpenElement::Content::drawing) {
            closeCurrent();
        }
    }

    // An end tag closes the nearest open element of its name, and all inside it; never one outside the
    // innermost template unless it closes that template.
    void close(const Tag& tag) {
        if ((tag.name == u"br" || tag.name == u"p") && inDrawing()) {
            leaveDrawing();
            return;
        }
        if (m_namesOpen.back().value(tag.name) == 0 && (tag.name != u"template" || m_namesOpen.size() == 1)) {
            return;
        }
        while (m_open.back().name != tag.name) {
            closeCurrent();
        }
        closeCurrent();
    }

    void open(OpenElement element) {
        ++m_namesOpen.back()[element.name];
        if (element.kind == OpenElement::Kind::htmlTemplate) {
            m_namesOpen.append(QHash<QString, qsizetype>());
        }
        m_open.append(std::move(element));
    }

    void closeCurrent() {
        if (m_open.back().kind == OpenElement::Kind::htmlTemplate) {
            m_namesOpen.removeLast();
        }
        --m_namesOpen.back()[m_open.back().name];
        m_open.removeLast();
    }

    std::optional<Tag> readTag(qsizetype lessThan) const {
        Tag tag;
        qsizetype at = lessThan + 1;
        tag.isEnd = m_page[at] == u'/';
        if (tag.isEnd) {
            ++at;
        }
        const qsizetype nameStart = at;
        while (at < m_page.size() && !isTagSpace(m_page[at]) && m_page[at] != u'/' && m_page[at] != u'>') {
            ++at;
        }
        tag.name = asciiLower(m_page.sliced(nameStart, at - nameStart));

        enum class State { beforeName, name, afterName, beforeValue, quoted, unquoted, afterQuoted, solidus };
        State state = State::beforeName;
        qsizetype start = 0;
        QChar quote;
        const auto endValue = [&](qsizetype end) {
            tag.attributes.back().value = m_page.sliced(start, end - start);
        };
        for (; at < m_page.size(); ++at) {
            const QChar character = m_page[at];
            switch (state) {
            case State::beforeName:
                if (character == u'/') {
                    state = State::solidus;
                } else if (character == u'>') {
                    tag.end = at + 1;
                    return tag;
                } else if (!isTagSpace(character)) {
                    tag.attributes.append(Attribute{});
                    start = at;
                    state = State::name;
                }
                break;
            case State::name:
                if (isTagSpace(character) || character == u'/' || character == u'=' || character == u'>') {
                    tag.attributes.back().name = m_page.sliced(start, at - start);
                    state = State::afterName;
                    --at;
                }
                break;
            case State::afterName:
                if (character == u'=') {
                    state = State::beforeValue;
                } else if (!isTagSpace(character)) {
                    state = State::beforeName;
                    --at;
                }
                break;
            case State::beforeValue:
                if (character == u'"' || character == u'\'') {
                    quote = character;
                    start = at + 1;
                    state = State::quoted;
                } else if (character == u'>') {
                    tag.end = at + 1;
                    return tag;
                } else if (!isTagSpace(character)) {
                    start = at;
                    state = State::unquoted;
                }
                break;
            case State::quoted:
                if (character == quote) {
                    endValue(at);
                    state = State::afterQuoted;
                }
                break;
            case State::unquoted:
                if (isTagSpace(character) || character == u'>') {
                    endValue(at);
                    state = State::beforeName;
                    --at;
                }
                break;
            case State::afterQuoted:
                state = character == u'/' ? State::solidus : State::beforeName;
                if (character != u'/') {
                    --at;
                }
                break;
            case State::solidus:
                if (character == u'>') {
                    tag.selfClosing = true;
                    tag.end = at + 1;
                    return tag;
                }
                state = State::beforeName;
                --at;
                break;
            }
        }
        return std::nullopt;
    }

    // Whether the "</" at `at` starts the end tag of that name; none when the page ends before that can be
    // told.
    std::optional<bool> isEndTagOf(QStringView name, qsizetype at) const {
        const qsizetype after = at + 2 + name.size();
        if (after >= m_page.size()) {
            return std::nullopt;
        }
        const QChar next = m_page[after];
        return asciiLower(m_page.sliced(at + 2, name.size())) == name &&
               (isTagSpace(next) || next == u'/' || next == u'>');
    }

    // Where the end tag that ends a raw-text element starts.
    std::optional<qsizetype> endTag(QStringView name, qsizetype from) const {
        for (qsizetype at = m_page.indexOf(u"</", from); at >= 0; at = m_page.indexOf(u"</", at + 2)) {
            const std::optional<bool> ends = isEndTagOf(name, at);
            if (!ends) {
                return std::nullopt;
            }
            if (*ends) {
                return at;
            }
        }
        return std::nullopt;
    }

    // Where the end tag that ends a script starts. A script may hide "</script>" in a comment that starts
    // another script, and a browser reads it the same way.
    std::optional<qsizetype> scriptEnd(qsizetype from) const {
        enum class State { text, escaped, doubleEscaped };
        State state = State::text;
        for (qsizetype at = from; at < m_page.size(); ++at) {
            const QStringView rest = m_page.sliced(at);
            if (state != State::text && rest.startsWith(u"-->")) {
                state = State::text;
                at += 2;
            } else if (m_page[at] != u'<') {
                continue;
            } else if (state == State::text && rest.startsWith(u"<!--")) {
                state = State::escaped;
                // Its dashes may be the start of the "-->" that ends it at once.
                at += 1;
            } else if (rest.startsWith(u"</")) {
                const std::optional<bool> ends = isEndTagOf(u"script", at);
                if (!ends) {
                    return std::nullopt;
                }
                if (*ends && state != State::doubleEscaped) {
                    return at;
                }
                if (*ends) {
                    state = State::escaped;
                }
            } else if (state == State::escaped && rest.size() > 7 &&
                       asciiLower(rest.first(7)) == u"<script" &&
                       (isTagSpace(rest[7]) || rest[7] == u'/' || rest[7] == u'>')) {
                state = State::doubleEscaped;
            }
        }
        return std::nullopt;
    }

    // Past a comment whose text starts at `from`.
    std::optional<qsizetype> afterComment(qsizetype from) const {
        const QStringView text = m_page.sliced(from);
        if (text.startsWith(u">")) {
            return from + 1;
        }
        if (text.startsWith(u"->")) {
            return from + 2;
        }
        for (qsizetype at = m_page.indexOf(u"--", from); at >= 0; at = m_page.indexOf(u"--", at + 1)) {
            const QStringView closing = m_page.sliced(at + 2);
            if (closing.startsWith(u">")) {
                return at + 3;
            }
            if (closing.startsWith(u"!>")) {
                return at + 4;
            }
        }
        return std::nullopt;
    }

    std::optional<qsizetype> after(QStringView text, qsizetype from) const {
        const qsizetype found = m_page.indexOf(text, from);
        return found < 0 ? std::nullopt : std::optional(found + text.size());
    }

    const QStringView m_page;
    QList<OpenElement> m_open;
    // How many elements of each name are open, outside any template and then inside each open template
    // in turn: an end tag closes only an element of the innermost.
    QList<QHash<QString, qsizetype>> m_namesOpen{{}};
    std::optional<QStringView> m_title;
};

} // namespace

std::optional<QStringView> titleText(QStringView page) {
    return TitleScanner(page).title();
}

} // namespace vorla::html
