#pragma once

#include <QStyledItemDelegate>

namespace vorla {

// Paints a tag row in the 13-point system font: its symbol, 8 further its text on one line, and at the
// trailing end the check mark of a tag on the thread, over the control-rounded selection fill of the
// selected row. Rows stand 2 apart; the vertical padding is the list's own (6 in the suggestions, 8 in the
// picker); a list may ask for a taller pitch so that its rows keep a designed height.
class TagRowDelegate final : public QStyledItemDelegate {
    Q_OBJECT

public:
    TagRowDelegate(int verticalPadding, int minimumPitch, QObject* parent = nullptr);

    // A row's height with the 2 that separate it from the next.
    int rowPitch() const;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    const int m_verticalPadding;
    const int m_minimumPitch;
};

} // namespace vorla
