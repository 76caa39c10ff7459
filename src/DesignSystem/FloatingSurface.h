#pragma once

#include "DesignSystem/CornerRadius.h"

#include <QWidget>

namespace vorla {

// A floating card (the actions palette, the tool panels, alerts, the tag picker, tag suggestions): the
// material's fill in a rounded shape, a one-point outline and a soft shadow below. Its content goes into its
// layout; a parent leaves some room around it for the shadow.
class FloatingSurface final : public QWidget {
    Q_OBJECT

public:
    explicit FloatingSurface(CornerRadius cornerRadius, QWidget* parent = nullptr);

    CornerRadius cornerRadius() const { return m_cornerRadius; }

    // The fill and the outline, for cards that a delegate or a parent paints itself.
    static void paint(QPainter& painter, const QRectF& rect, CornerRadius cornerRadius,
                      const QPalette& palette);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const CornerRadius m_cornerRadius;
};

} // namespace vorla
