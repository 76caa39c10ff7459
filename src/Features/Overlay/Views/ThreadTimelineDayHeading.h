#pragma once

#include <QWidget>

namespace vorla {

// The small heading between days of a thread's history: the day's label, then a hairline to the edge.
class ThreadTimelineDayHeading final : public QWidget {
    Q_OBJECT

public:
    explicit ThreadTimelineDayHeading(const QString& label, QWidget* parent = nullptr);

    const QString& label() const { return m_label; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const QString m_label;
};

} // namespace vorla
