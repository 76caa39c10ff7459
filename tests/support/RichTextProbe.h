#pragma once

#include "support/AccessibilityTree.h"

#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QApplication>
#include <QLabel>
#include <QStringList>
#include <QTextDocument>
#include <QWidget>

namespace vorla::testing {

// Looks through a window for text a user or a server wrote that Qt would read as rich text: a label set to
// rich text, or one, a tooltip or a what's-this text that Qt reads as rich text because it looks like
// it, and the same texts of every row an item view shows. Text that went through escaping no longer holds
// the markup, so only raw markup counts there. What a screen reader is told is plain text, so there it is
// the other way round: escaped markup counts, since a listener would hear "ampersand l t" where the user
// wrote "<". Generic over the widget and accessibility trees, so views added later are looked at too.
class RichTextProbe {
public:
    // `markup` are pieces of the hostile text that an engine would read as markup ("<img", "<a href").
    // `word` is a plain word of the same text, to tell that the probe did meet it.
    RichTextProbe(QStringList markup, QString word)
        : m_markup(std::move(markup))
        , m_word(std::move(word)) {}

    // Looks at the widget, its children, and every other top-level window shown (popups, menus, alerts).
    void look(QWidget& root) {
        QList<QWidget*> widgets{&root};
        widgets.append(root.findChildren<QWidget*>());
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (window != &root && window->isVisible() && !root.isAncestorOf(window)) {
                widgets.append(window);
                widgets.append(window->findChildren<QWidget*>());
            }
        }
        for (QWidget* widget : std::as_const(widgets)) {
            lookAt(*widget);
            if (widget->isWindow()) {
                listenTo(*widget);
            }
        }
    }

    // Where the markup would be interpreted: "<class> <object name>: <what>: <text>".
    const QStringList& leaks() const { return m_leaks; }
    // How many texts looked at held the plain word, escaped or not.
    int meetings() const { return m_meetings; }

private:
    void lookAt(const QWidget& widget) {
        const QString name = QString::fromUtf8(widget.metaObject()->className()) + u' ' + widget.objectName();
        check(name, QStringLiteral("tooltip"), widget.toolTip(), Qt::AutoText);
        check(name, QStringLiteral("what's this"), widget.whatsThis(), Qt::AutoText);
        if (const auto* label = qobject_cast<const QLabel*>(&widget)) {
            check(name, QStringLiteral("label"), label->text(), label->textFormat());
        }
        if (const auto* view = qobject_cast<const QAbstractItemView*>(&widget); view && view->model()) {
            lookAtRows(name, *view->model(), QModelIndex());
        }
    }

    // Every element a screen reader reaches in the window, rows of item views included.
    void listenTo(QWidget& window) {
        const AccessibilityTree tree(window);
        for (const AccessibleNode& node : tree.nodes()) {
            const QString where = QStringLiteral("accessible element \"%1\"").arg(node.name.left(80));
            checkPlain(where, QStringLiteral("name"), node.name);
            checkPlain(where, QStringLiteral("description"), node.description);
        }
    }

    void lookAtRows(const QString& name, const QAbstractItemModel& model, const QModelIndex& parent) {
        for (int row = 0; row < model.rowCount(parent); ++row) {
            for (int column = 0; column < model.columnCount(parent); ++column) {
                const QModelIndex index = model.index(row, column, parent);
                const QString where = name + QStringLiteral(" row %1").arg(row);
                check(where, QStringLiteral("tooltip"), index.data(Qt::ToolTipRole).toString(), Qt::AutoText);
                check(where, QStringLiteral("what's this"), index.data(Qt::WhatsThisRole).toString(),
                      Qt::AutoText);
                lookAtRows(name, model, index);
            }
        }
    }

    void check(const QString& where, const QString& what, const QString& text, Qt::TextFormat format) {
        if (text.contains(m_word)) {
            ++m_meetings;
        }
        const bool rich = format == Qt::RichText || format == Qt::MarkdownText ||
                          (format == Qt::AutoText && Qt::mightBeRichText(text));
        if (!rich) {
            return;
        }
        for (const QString& piece : std::as_const(m_markup)) {
            if (text.contains(piece)) {
                m_leaks.append(where + QStringLiteral(": ") + what + QStringLiteral(": ") + text.left(200));
                return;
            }
        }
    }

    void checkPlain(const QString& where, const QString& what, const QString& text) {
        if (text.contains(m_word)) {
            ++m_meetings;
        }
        for (const QString& piece : std::as_const(m_markup)) {
            if (text.contains(piece.toHtmlEscaped())) {
                m_leaks.append(where + QStringLiteral(": escaped ") + what + QStringLiteral(": ") +
                               text.left(200));
                return;
            }
        }
    }

    const QStringList m_markup;
    const QString m_word;
    QStringList m_leaks;
    int m_meetings = 0;
};

} // namespace vorla::testing
