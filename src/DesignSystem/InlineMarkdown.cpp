#include "DesignSystem/InlineMarkdown.h"

#include <QRegularExpression>
#include <QStringView>
#include <cmark.h>
#include <memory>

namespace vorla {

namespace {

struct NodeDeleter {
    void operator()(cmark_node* node) const { cmark_node_free(node); }
};
struct IteratorDeleter {
    void operator()(cmark_iter* iterator) const { cmark_iter_free(iterator); }
};
using Document = std::unique_ptr<cmark_node, NodeDeleter>;

// The parser reads block structure line by line. Standing in a character for each line break turns the
// whole text into one line of one paragraph, so only inline syntax applies and every break survives. The
// stand-ins are spaces to the parser (so emphasis next to a break still opens and closes), picked among
// those the text does not use.
struct LineBreakStandIns {
    QChar lineFeed;
    QChar carriageReturn;

    static std::optional<LineBreakStandIns> choose(const QString& text) {
        QList<QChar> free;
        for (char16_t candidate = u'\u2000'; candidate <= u'\u200A' && free.size() < 2; ++candidate) {
            if (!text.contains(QChar(candidate))) {
                free.append(QChar(candidate));
            }
        }
        if (free.size() < 2) {
            return std::nullopt;
        }
        return LineBreakStandIns{free[0], free[1]};
    }

    QString replace(QString text) const {
        return text.replace(QChar(u'\n'), lineFeed).replace(QChar(u'\r'), carriageReturn);
    }
    QString restore(QString text) const {
        return text.replace(lineFeed, QChar(u'\n')).replace(carriageReturn, QChar(u'\r'));
    }
};

Document parseDocument(const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    return Document(
        cmark_parse_document(utf8.constData(), static_cast<size_t>(utf8.size()), CMARK_OPT_DEFAULT));
}

bool isOneParagraph(cmark_node* document) {
    cmark_node* first = cmark_node_first_child(document);
    return first != nullptr && cmark_node_get_type(first) == CMARK_NODE_PARAGRAPH &&
           cmark_node_next(first) == nullptr;
}

// A line that starts like a heading, list, quote, fence, rule or link definition is a paragraph once its
// first punctuation is escaped; the escape itself never shows.
Document parseAsParagraph(QString line) {
    static const QRegularExpression punctuation(QStringLiteral("[!-/:-@\\[-`{-~]"));
    for (int attempt = 0; attempt < 3; ++attempt) {
        Document document = parseDocument(line);
        if (!document) {
            return nullptr;
        }
        if (isOneParagraph(document.get())) {
            return document;
        }
        const QRegularExpressionMatch match = punctuation.match(line);
        if (!match.hasMatch()) {
            return nullptr;
        }
        line.insert(match.capturedStart(), QChar(u'\\'));
    }
    return nullptr;
}

// Where a "~~…~~" span's two markers stand.
struct StrikeSpan {
    qsizetype open;
    qsizetype close;
};

bool isStrikeEdge(QChar character) {
    return character != u'~' && !character.isSpace();
}

// The first span at or after `from`: "~~" that no third "~" touches, opening before and closing after a
// character that is neither white space nor "~", the closing one the nearest such. Found in one pass: an
// opening marker without a closing one after it means no later one has one either.
std::optional<StrikeSpan> nextStrike(QStringView text, qsizetype from) {
    const auto isMarker = [text](qsizetype at) {
        return at + 1 < text.size() && text[at] == u'~' && text[at + 1] == u'~' &&
               (at == 0 || text[at - 1] != u'~') && (at + 2 == text.size() || text[at + 2] != u'~');
    };
    qsizetype open = from;
    while (open + 2 < text.size() && !(isMarker(open) && isStrikeEdge(text[open + 2]))) {
        ++open;
    }
    for (qsizetype close = open + 3; close + 1 < text.size(); ++close) {
        if (isMarker(close) && isStrikeEdge(text[close - 1])) {
            return StrikeSpan{open, close};
        }
    }
    return std::nullopt;
}

class Builder {
public:
    void enter(cmark_node* node) {
        switch (cmark_node_get_type(node)) {
        case CMARK_NODE_EMPH:
            ++m_emphasis;
            break;
        case CMARK_NODE_STRONG:
            ++m_strong;
            break;
        case CMARK_NODE_LINK: {
            const QUrl url(QString::fromUtf8(cmark_node_get_url(node)), QUrl::TolerantMode);
            m_link = url.isValid() && !url.isEmpty() ? std::optional(url) : std::nullopt;
            break;
        }
        case CMARK_NODE_TEXT:
            appendText(QString::fromUtf8(cmark_node_get_literal(node)));
            break;
        case CMARK_NODE_CODE:
            append(QString::fromUtf8(cmark_node_get_literal(node)), StyledText::Style::code);
            break;
        case CMARK_NODE_HTML_INLINE:
            // Shown as typed: markup in a status is text the user wrote.
            append(QString::fromUtf8(cmark_node_get_literal(node)), {});
            break;
        case CMARK_NODE_SOFTBREAK:
        case CMARK_NODE_LINEBREAK:
            append(QStringLiteral("\n"), {});
            break;
        default:
            break;
        }
    }

    void exit(cmark_node* node) {
        switch (cmark_node_get_type(node)) {
        case CMARK_NODE_EMPH:
            --m_emphasis;
            break;
        case CMARK_NODE_STRONG:
            --m_strong;
            break;
        case CMARK_NODE_LINK:
            m_link.reset();
            break;
        default:
            break;
        }
    }

    StyledText result() && { return std::move(m_text); }

private:
    // Strikethrough is no CommonMark syntax, so it is found inside the parser's plain text runs.
    void appendText(const QString& literal) {
        qsizetype consumed = 0;
        while (const std::optional<StrikeSpan> span = nextStrike(literal, consumed)) {
            append(literal.mid(consumed, span->open - consumed), {});
            append(literal.mid(span->open + 2, span->close - span->open - 2),
                   StyledText::Style::strikethrough);
            consumed = span->close + 2;
        }
        append(literal.mid(consumed), {});
    }

    void append(const QString& literal, StyledText::Styles styles) {
        if (literal.isEmpty()) {
            return;
        }
        if (m_emphasis > 0) {
            styles |= StyledText::Style::emphasis;
        }
        if (m_strong > 0) {
            styles |= StyledText::Style::strong;
        }
        const TextRange range{m_text.text.size(), literal.size()};
        m_text.text += literal;
        if (!styles && !m_link) {
            return;
        }
        if (!m_text.runs.isEmpty()) {
            StyledText::Run& last = m_text.runs.last();
            if (last.range.end() == range.location && last.styles == styles && last.link == m_link) {
                last.range.length += range.length;
                return;
            }
        }
        m_text.runs.append({range, styles, m_link});
    }

    StyledText m_text;
    int m_emphasis = 0;
    int m_strong = 0;
    std::optional<QUrl> m_link;
};

qsizetype leadingWhiteSpace(const QString& text) {
    qsizetype count = 0;
    while (count < text.size() && text[count].isSpace()) {
        ++count;
    }
    return count;
}

qsizetype trailingWhiteSpace(const QString& text) {
    qsizetype count = 0;
    while (count < text.size() && text[text.size() - 1 - count].isSpace()) {
        ++count;
    }
    return count;
}

} // namespace

std::optional<StyledText> InlineMarkdown::parse(const QString& source) {
    // The parser trims a paragraph and reads leading spaces as indentation: the outer white space is kept
    // aside and put back as typed.
    const qsizetype leading = leadingWhiteSpace(source);
    if (leading == source.size()) {
        return StyledText::plain(source);
    }
    const qsizetype trailing = trailingWhiteSpace(source);
    const QString body = source.mid(leading, source.size() - leading - trailing);

    const std::optional<LineBreakStandIns> standIns = LineBreakStandIns::choose(source);
    if (!standIns) {
        return std::nullopt;
    }
    const Document document = parseAsParagraph(standIns->replace(body));
    if (!document) {
        return std::nullopt;
    }

    Builder builder;
    const std::unique_ptr<cmark_iter, IteratorDeleter> iterator(cmark_iter_new(document.get()));
    for (cmark_event_type event = cmark_iter_next(iterator.get()); event != CMARK_EVENT_DONE;
         event = cmark_iter_next(iterator.get())) {
        cmark_node* node = cmark_iter_get_node(iterator.get());
        if (event == CMARK_EVENT_ENTER) {
            builder.enter(node);
        } else {
            builder.exit(node);
        }
    }
    StyledText parsed = std::move(builder).result();

    StyledText result{source.left(leading) + standIns->restore(parsed.text) + source.right(trailing), {}};
    for (StyledText::Run run : parsed.runs) {
        run.range.location += leading;
        result.runs.append(run);
    }
    return result;
}

StyledText InlineMarkdown::render(const QString& source) {
    return parse(source).value_or(StyledText::plain(source));
}

} // namespace vorla
