#pragma once

#include <QWidget>

namespace vorla {

// Holds a widget at the height its own layout asks for, whatever height the box is given: a lower box cuts
// it off at the bottom instead of squeezing its rows, a taller one leaves room under it. The box asks its
// own layout for the content's size, so it sits in a layout like the content would.
class ClippingBox final : public QWidget {
    Q_OBJECT

public:
    explicit ClippingBox(QWidget* content, QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void place();

    QWidget* m_content;
};

} // namespace vorla
