#pragma once

#include <QWidget>

namespace vorla {

// The mark beside an accumulated update whose Places changed: the Places image on a faint rounded fill.
class PlacesUpdatedIndicator final : public QWidget {
public:
    explicit PlacesUpdatedIndicator(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace vorla
