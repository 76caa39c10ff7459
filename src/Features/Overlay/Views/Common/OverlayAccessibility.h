#pragma once

#include <QAccessible>

class QListView;
class QModelIndex;
class QWidget;

namespace vorla::overlayAccessibility {

// What Qt's widgets cannot say on their own to a screen reader: a plain container that is a group of
// options, a painted button that is one option of such a group, a heading, and a layer that stays on
// screen but is covered (or is pure decoration) and so must not be read.

// Gives the widget a role of its own. A button given `RadioButton` reports its checked state.
void setRole(QWidget& widget, QAccessible::Role role);

// The item data role through which a list's model gives one of its rows a role of its own (a section
// header is a `QAccessible::Heading`); a row without one is a list item.
inline constexpr int itemRole = Qt::UserRole + 0x0a11;

// Lets the list's rows take the roles their model gives them (see `OverlayAccessibleList`).
void exposeRowRoles(QListView& list);

// A list whose rows offer a screen reader named actions of their own ("Edit status"); a list that exposes
// its rows' roles and implements this lets its rows offer them.
class RowActions {
public:
    virtual QStringList rowActionNames(const QModelIndex& row) const = 0;
    virtual void doRowAction(const QModelIndex& row, const QString& name) = 0;

protected:
    ~RowActions() = default;
};

// Hides the widget and everything in it from screen readers while `hidden` holds.
void setHidden(QWidget& widget, bool hidden);

} // namespace vorla::overlayAccessibility
