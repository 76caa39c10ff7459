#pragma once

#include <QAbstractButton>
#include <QColor>

namespace vorla {

// The small button of a thread's header (reminder, snooze, Places): its text in a colour on a faint
// rounded fill.
class ThreadDetailControlsChip final : public QAbstractButton {
    Q_OBJECT

public:
    explicit ThreadDetailControlsChip(const QString& text, QWidget* parent = nullptr);

    void setColor(const QColor& color);
    const QColor& color() const { return m_color; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_color;
};

} // namespace vorla
