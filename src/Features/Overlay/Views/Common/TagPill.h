#pragma once

#include <QAbstractButton>

namespace vorla {

// A tag's capsule in the open thread's tag row: its text on the control fill, in the secondary label
// colour the footer gives its content. Pressing it runs whatever the row connects to `clicked`.
class TagPill final : public QAbstractButton {
    Q_OBJECT

public:
    explicit TagPill(const QString& text, QWidget* parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace vorla
