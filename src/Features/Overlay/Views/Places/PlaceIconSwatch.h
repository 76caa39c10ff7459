#pragma once

#include "Features/Threads/ThreadModels.h"

#include <QAbstractButton>
#include <optional>

namespace vorla {

// One choice of the Place editor's icon row: "Auto" (the icon follows the value) or one of the Place icons,
// drawn in the accent colour while it is the chosen one.
class PlaceIconSwatch final : public QAbstractButton {
    Q_OBJECT

public:
    explicit PlaceIconSwatch(std::optional<PlaceIcon> icon, QWidget* parent = nullptr);

    std::optional<PlaceIcon> icon() const { return m_icon; }
    void setSelected(bool selected);
    bool isSelected() const { return m_selected; }

    QSize sizeHint() const override { return {34, 28}; }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const std::optional<PlaceIcon> m_icon;
    bool m_selected = false;
};

} // namespace vorla
