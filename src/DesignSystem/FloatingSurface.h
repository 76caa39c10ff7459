#pragma once

#include "DesignSystem/CardShadow.h"
#include "DesignSystem/CornerRadius.h"

#include <QPointer>
#include <QWidget>

namespace vorla {

// A floating card (the actions palette, the tool panels, alerts, the tag picker, tag suggestions): the
// material's fill in a rounded shape, a one-point outline and a soft shadow below. Its content goes into its
// layout; a parent leaves some room around it for the shadow, which a widget of its own paints under the
// card in the same parent, so that the card itself stays exactly its rectangle for layouts and clicks.
class FloatingSurface final : public QWidget {
    Q_OBJECT

public:
    explicit FloatingSurface(CornerRadius cornerRadius, QWidget* parent = nullptr);
    ~FloatingSurface() override;

    CornerRadius cornerRadius() const { return m_cornerRadius; }
    const CardShadow& shadow() const { return m_shadow; }
    void setShadow(const CardShadow& shadow);

    // The fill and the outline, for cards that a delegate or a parent paints itself.
    static void paint(QPainter& painter, const QRectF& rect, CornerRadius cornerRadius,
                      const QPalette& palette);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // Brings the shadow's widget to the card's parent, place, visibility and depth.
    void followCard();

    const CornerRadius m_cornerRadius;
    CardShadow m_shadow;
    QPointer<QWidget> m_shadowPainter;
};

} // namespace vorla
