#include "Features/Places/MarkdownLinks.h"

#include <cmark.h>
#include <memory>
#include <optional>

namespace vorla {
namespace {

struct NodeDeleter {
    void operator()(cmark_node* node) const { cmark_node_free(node); }
};
struct IteratorDeleter {
    void operator()(cmark_iter* iterator) const { cmark_iter_free(iterator); }
};

QString literalOf(cmark_node* node) {
    switch (cmark_node_get_type(node)) {
    case CMARK_NODE_TEXT:
    case CMARK_NODE_CODE:
        return QString::fromUtf8(cmark_node_get_literal(node));
    case CMARK_NODE_SOFTBREAK:
    case CMARK_NODE_LINEBREAK:
        return QStringLiteral("\n");
    // Containers such as emphasis hold no text of their own; their children come up later in the
    // same walk.
    default:
        return {};
    }
}

} // namespace

QList<MarkdownLinkRun> MarkdownLinks::runs(const QString& markdown) {
    const QByteArray utf8 = markdown.toUtf8();
    const std::unique_ptr<cmark_node, NodeDeleter> document(
        cmark_parse_document(utf8.constData(), static_cast<size_t>(utf8.size()), CMARK_OPT_DEFAULT));
    if (!document) {
        return {};
    }
    // Declared after the document, so it is freed before the tree it walks.
    const std::unique_ptr<cmark_iter, IteratorDeleter> iterator(cmark_iter_new(document.get()));

    QList<MarkdownLinkRun> runs;
    // CommonMark forbids links inside links, so one current link is enough.
    std::optional<QUrl> link;
    for (cmark_event_type event = cmark_iter_next(iterator.get()); event != CMARK_EVENT_DONE;
         event = cmark_iter_next(iterator.get())) {
        cmark_node* node = cmark_iter_get_node(iterator.get());
        if (cmark_node_get_type(node) == CMARK_NODE_LINK) {
            if (event == CMARK_EVENT_EXIT) {
                link.reset();
                continue;
            }
            const QUrl url(QString::fromUtf8(cmark_node_get_url(node)), QUrl::TolerantMode);
            // An empty or invalid target leaves no current link, so the text under it yields no
            // runs.
            link = url.isEmpty() || !url.isValid() ? std::nullopt : std::optional(url);
            continue;
        }
        if (link && event == CMARK_EVENT_ENTER) {
            if (QString text = literalOf(node); !text.isEmpty()) {
                runs.append({std::move(text), *link});
            }
        }
    }
    return runs;
}

} // namespace vorla
