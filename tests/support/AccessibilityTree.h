#pragma once

#include <QAccessible>
#include <QApplication>
#include <QList>
#include <QString>
#include <QWidget>
#include <optional>

namespace vorla::testing {

// What a screen reader is told about one element: read through Qt's accessibility interfaces, the same
// ones the AT-SPI bridge reads, so a test sees what Orca would.
struct AccessibleNode {
    QString name;
    QString description;
    QAccessible::Role role = QAccessible::NoRole;
    QAccessible::State state;
    int depth = 0;
};

// Reads a widget tree's accessibility: every element a screen reader can reach from `root`, depth first,
// skipping elements that report themselves invisible (hidden widgets and covered layers alike).
class AccessibilityTree {
public:
    explicit AccessibilityTree(QWidget& root) {
        if (QAccessibleInterface* top = QAccessible::queryAccessibleInterface(&root)) {
            walk(top, 0);
        }
    }

    const QList<AccessibleNode>& nodes() const { return m_nodes; }

    // The first reachable element with that name, if any.
    std::optional<AccessibleNode> find(const QString& name) const {
        for (const AccessibleNode& node : m_nodes) {
            if (node.name == name) {
                return node;
            }
        }
        return std::nullopt;
    }

    // The first reachable element whose name holds `part`, if any.
    std::optional<AccessibleNode> findContaining(const QString& part) const {
        for (const AccessibleNode& node : m_nodes) {
            if (node.name.contains(part)) {
                return node;
            }
        }
        return std::nullopt;
    }

    QList<AccessibleNode> withRole(QAccessible::Role role) const {
        QList<AccessibleNode> found;
        for (const AccessibleNode& node : m_nodes) {
            if (node.role == role) {
                found.append(node);
            }
        }
        return found;
    }

    // The element that has keyboard focus, followed down through item views to the focused row.
    static std::optional<AccessibleNode> focused() {
        QWidget* widget = QApplication::focusWidget();
        QAccessibleInterface* face = widget ? QAccessible::queryAccessibleInterface(widget) : nullptr;
        if (!face) {
            return std::nullopt;
        }
        if (QAccessibleInterface* child = face->focusChild()) {
            face = child;
        }
        return node(face, 0);
    }

    // The control that has keyboard focus itself (a list, not its row).
    static std::optional<AccessibleNode> focusedControl() {
        QWidget* widget = QApplication::focusWidget();
        QAccessibleInterface* face = widget ? QAccessible::queryAccessibleInterface(widget) : nullptr;
        return face ? std::optional(node(face, 0)) : std::nullopt;
    }

private:
    static AccessibleNode node(QAccessibleInterface* face, int depth) {
        return {.name = face->text(QAccessible::Name),
                .description = face->text(QAccessible::Description),
                .role = face->role(),
                .state = face->state(),
                .depth = depth};
    }

    void walk(QAccessibleInterface* face, int depth) {
        if (!face->isValid() || face->state().invisible) {
            return;
        }
        m_nodes.append(node(face, depth));
        for (int index = 0; index < face->childCount(); ++index) {
            if (QAccessibleInterface* child = face->child(index)) {
                walk(child, depth + 1);
            }
        }
    }

    QList<AccessibleNode> m_nodes;
};

} // namespace vorla::testing
