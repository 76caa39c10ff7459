#pragma once

#include <QListView>

namespace vorla {

// A list as tall as all its rows: the heights its delegate gives them at the viewport's width, summed again
// whenever the width changes (wrapped text grows taller on a narrower list) and whenever the subclass says
// its rows changed.
class RowFittingListView : public QListView {
    Q_OBJECT

public:
    // The height of all rows at the list's width.
    int contentHeight() const { return m_contentHeight; }

protected:
    explicit RowFittingListView(QWidget* parent = nullptr);

    // Sums the rows anew and lays them out; a new height asks the parent's layout for another size.
    void fitRows();
    void resizeEvent(QResizeEvent* event) override;

private:
    int m_contentHeight = 0;
};

} // namespace vorla
