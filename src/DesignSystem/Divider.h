#pragma once

#include <QWidget>

namespace vorla {

// A one-point line in the divider colour across a card, between its parts.
class Divider final : public QWidget {
    Q_OBJECT

public:
    explicit Divider(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace vorla
