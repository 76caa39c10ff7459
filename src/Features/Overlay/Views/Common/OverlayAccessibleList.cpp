/*
 * Gives a list one accessible element per row, made on request and reused while the row holds the
 * same item. childAt and focusChild find a row number and go through child, which registers a new
 * element with Qt and keeps its id in m_rows. An element copies no row data: it asks the model and
 * the view each time it is read. Qt's registry owns the elements, so they are deleted through it
 * by id, in child or in the destructor.
 */
#include "Features/Overlay/Views/Common/OverlayAccessibleList.h"

#include "Features/Overlay/Views/Common/OverlayAccessibility.h"

#include <QListView>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QWindow>

namespace vorla {

namespace {

class OverlayAccessibleRow final : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    OverlayAccessibleRow(QListView* list, const QModelIndex& index)
        : m_list(list)
        , m_index(index) {}

    QModelIndex index() const { return m_index; }

    // The pointer turns null when the list is destroyed and the index turns invalid when its row
    // is removed, so a reader still holding the element gets empty answers instead of reaching
    // into freed objects.
    bool isValid() const override { return m_list && m_index.isValid(); }
    // A row is no QObject, so Qt cannot find its interface by object; child registers it by hand
    // for that reason.
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return m_list ? m_list->window()->windowHandle() : nullptr; }

    QAccessibleInterface* parent() const override {
        return m_list ? QAccessible::queryAccessibleInterface(m_list.data()) : nullptr;
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }

    QString text(QAccessible::Text kind) const override {
        if (!isValid()) {
            return {};
        }
        switch (kind) {
        case QAccessible::Name: {
            // A spoken text from the model wins over the displayed one, even when it is an empty
            // string, since that is still a valid QVariant.
            const QVariant spoken = m_index.data(Qt::AccessibleTextRole);
            return spoken.isValid() ? spoken.toString() : m_index.data(Qt::DisplayRole).toString();
        }
        case QAccessible::Description:
            return m_index.data(Qt::AccessibleDescriptionRole).toString();
        default:
            return {};
        }
    }
    void setText(QAccessible::Text, const QString&) override {}

    QRect rect() const override {
        if (!isValid()) {
            return {};
        }
        const QRect shown = m_list->visualRect(m_index);
        // visualRect counts from the viewport's corner, while readers expect screen coordinates: a
        // row at (0, 40) in a viewport at (100, 200) is reported at (100, 240).
        return shown.translated(m_list->viewport()->mapToGlobal(QPoint(0, 0)));
    }

    QAccessible::Role role() const override {
        // Needs no check for validity: an index that has gone invalid yields an empty QVariant and
        // so the list item role.
        const QVariant given = m_index.data(overlayAccessibility::itemRole);
        return given.isValid() ? static_cast<QAccessible::Role>(given.toInt()) : QAccessible::ListItem;
    }

    QAccessible::State state() const override {
        QAccessible::State state;
        if (!isValid()) {
            state.invalid = true;
            return state;
        }
        const Qt::ItemFlags flags = m_index.flags();
        state.disabled = !flags.testFlag(Qt::ItemIsEnabled);
        // Both the row's flags and the list's mode must allow selection; a row that cannot be
        // selected is not reported as focusable either.
        state.selectable =
            flags.testFlag(Qt::ItemIsSelectable) && m_list->selectionMode() != QAbstractItemView::NoSelection;
        state.selected = m_list->selectionModel() && m_list->selectionModel()->isSelected(m_index);
        state.focusable = state.selectable;
        state.focused = m_list->hasFocus() && m_list->currentIndex() == m_index;
        // A row scrolled out of the list's sight is not on screen for a reader either.
        if (!m_list->viewport()->rect().intersects(m_list->visualRect(m_index))) {
            state.invisible = true;
            state.offscreen = true;
        }
        return state;
    }

    void* interface_cast(QAccessible::InterfaceType type) override {
        // The cast matters because the class has two bases: a bare this, passed as void*, would
        // point at the wrong one.
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this)
                                                    : nullptr;
    }

    QStringList actionNames() const override {
        const auto* actions = rowActions();
        return actions && isValid() ? actions->rowActionNames(m_index) : QStringList();
    }

    void doAction(const QString& name) override {
        // The name is checked against what the row offers now, so a name remembered from earlier,
        // or a row that is gone, does nothing.
        if (auto* actions = rowActions(); actions && actionNames().contains(name)) {
            actions->doRowAction(m_index, name);
        }
    }

    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    overlayAccessibility::RowActions* rowActions() const {
        // Casts across to an interface that QListView does not know; a list that does not
        // implement it, or one already destroyed, gives null and so no actions.
        return dynamic_cast<overlayAccessibility::RowActions*>(m_list.data());
    }

    QPointer<QListView> m_list;
    // Follows its item when rows are inserted or removed above it, which is how child notices that
    // a row number now means another item.
    QPersistentModelIndex m_index;
};

} // namespace

OverlayAccessibleList::OverlayAccessibleList(QListView* list)
    : QAccessibleWidget(list, QAccessible::List) {}

OverlayAccessibleList::~OverlayAccessibleList() {
    // The elements point back to this list's rows and would otherwise stay in Qt's registry after
    // it.
    for (const QAccessible::Id id : std::as_const(m_rows)) {
        QAccessible::deleteAccessibleInterface(id);
    }
}

QListView* OverlayAccessibleList::list() const {
    return static_cast<QListView*>(widget());
}

int OverlayAccessibleList::childCount() const {
    const QAbstractItemModel* model = list()->model();
    return model ? model->rowCount(list()->rootIndex()) : 0;
}

QAccessibleInterface* OverlayAccessibleList::child(int index) const {
    if (index < 0 || index >= childCount()) {
        return nullptr;
    }
    const QModelIndex item = list()->model()->index(index, list()->modelColumn(), list()->rootIndex());
    if (const auto known = m_rows.constFind(index); known != m_rows.constEnd()) {
        auto* row = static_cast<OverlayAccessibleRow*>(QAccessible::accessibleInterface(*known));
        // If a row is inserted at 2, the element kept under 2 now has index 3 and no longer
        // matches, so it is dropped and a new one takes its place.
        if (row && row->index() == item) {
            return row;
        }
        // The rows changed under it: a reader still holding the old row finds it gone.
        QAccessible::deleteAccessibleInterface(*known);
    }
    auto* row = new OverlayAccessibleRow(list(), item);
    // Registering hands the element to Qt; inserting under the same key replaces the id of the one
    // just deleted.
    m_rows.insert(index, QAccessible::registerAccessibleInterface(row));
    return row;
}

int OverlayAccessibleList::indexOfChild(const QAccessibleInterface* child) const {
    for (auto row = m_rows.constBegin(); row != m_rows.constEnd(); ++row) {
        // The child may be of any class, so the cast below waits until the pointer matches one of
        // our own rows.
        if (QAccessible::accessibleInterface(row.value()) == child) {
            const auto* known = static_cast<const OverlayAccessibleRow*>(child);
            // An element whose item has moved to another row, or is gone, answers -1 rather than
            // its old number.
            return known->isValid() && known->index().row() == row.key() ? row.key() : -1;
        }
    }
    return -1;
}

QAccessibleInterface* OverlayAccessibleList::childAt(int x, int y) const {
    // A point below the last row or outside the rows gives an invalid index, and so no child.
    const QModelIndex item = list()->indexAt(list()->viewport()->mapFromGlobal(QPoint(x, y)));
    return item.isValid() ? child(item.row()) : nullptr;
}

QAccessibleInterface* OverlayAccessibleList::focusChild() const {
    const QModelIndex current = list()->currentIndex();
    return list()->hasFocus() && current.isValid() ? child(current.row()) : nullptr;
}

} // namespace vorla
