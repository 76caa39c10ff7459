#pragma once

#include <QAccessibleWidget>
#include <QHash>

class QListView;

namespace vorla {

// A painted list as a screen reader meets it: one element per row, each with the role its model gives it
// (`overlayAccessibility::itemRole`; a plain row is a list item), its texts, and whether it is selectable,
// selected and focused. Qt's own list interface makes every row a list item, so section headers could not
// be headings. Child `n` is row `n`, as the view numbers the rows in the focus and selection events it sends.
class OverlayAccessibleList final : public QAccessibleWidget {
public:
    explicit OverlayAccessibleList(QListView* list);
    ~OverlayAccessibleList() override;

    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;
    QAccessibleInterface* focusChild() const override;

private:
    QListView* list() const;

    // Rows keep their interface (and so their id on the bus) while the row still holds the same item.
    mutable QHash<int, QAccessible::Id> m_rows;
};

} // namespace vorla
