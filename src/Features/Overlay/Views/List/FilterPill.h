#pragma once

#include "Features/Overlay/Views/Common/ListGlyph.h"

#include <QAbstractButton>
#include <optional>

namespace vorla {

// A capsule naming a filter of the list, with a remove mark; clicking it removes the filter. The selected
// filter (chosen by Backspace in the empty search field) is outlined in the accent colour.
class FilterPill final : public QAbstractButton {
    Q_OBJECT

public:
    FilterPill(std::optional<ListGlyph::Icon> icon, const QString& caption, QWidget* parent = nullptr);

    void setSelectedFilter(bool selected);
    bool isSelectedFilter() const { return m_selected; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const std::optional<ListGlyph::Icon> m_icon;
    bool m_selected = false;
};

} // namespace vorla
