#pragma once

#include <QWidget>

class QPainter;

namespace vorla {

// The small heading between days of a thread's history: the day's label, then a hairline to the edge.
class ThreadTimelineDayHeading final : public QWidget {
    Q_OBJECT

public:
    explicit ThreadTimelineDayHeading(const QString& label, QWidget* parent = nullptr);

    const QString& label() const { return m_label; }
    // The heading as it is drawn, in the rectangle; also for the timeline's painted rows.
    static void paint(QPainter& painter, const QRect& rect, const QString& label, const QPalette& palette);
    static int lineHeight();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const QString m_label;
};

} // namespace vorla
