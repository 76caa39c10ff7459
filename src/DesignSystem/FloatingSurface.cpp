#include "DesignSystem/FloatingSurface.h"

#include "DesignSystem/RoundedShape.h"
#include "DesignSystem/VorlaColor.h"

#include <QEvent>
#include <QPainter>

namespace vorla {

namespace {

// Paints a card's shadow around the card, from just under it in the card's parent. It never takes a click
// or the keyboard, and a screen reader never meets it.
class ShadowPainter final : public QWidget {
public:
    explicit ShadowPainter(const FloatingSurface& card)
        : QWidget(card.parentWidget())
        , m_card(card) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        m_card.shadow().paint(painter, QRectF(m_card.geometry()).translated(-pos()), m_card.cornerRadius());
    }

private:
    const FloatingSurface& m_card;
};

} // namespace

FloatingSurface::FloatingSurface(CornerRadius cornerRadius, QWidget* parent)
    : QWidget(parent)
    , m_cornerRadius(cornerRadius) {
    // Only the rounded shape is painted: the corners outside it show what lies behind the card.
    setAttribute(Qt::WA_TranslucentBackground);
    followCard();
}

FloatingSurface::~FloatingSurface() {
    delete m_shadowPainter.data();
}

void FloatingSurface::setShadow(const CardShadow& shadow) {
    m_shadow = shadow;
    followCard();
}

bool FloatingSurface::event(QEvent* event) {
    switch (event->type()) {
    case QEvent::ParentChange:
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::ShowToParent:
    case QEvent::HideToParent:
    case QEvent::ZOrderChange:
        followCard();
        break;
    default:
        break;
    }
    return QWidget::event(event);
}

void FloatingSurface::followCard() {
    if (parentWidget() == nullptr) {
        delete m_shadowPainter.data();
        return;
    }
    if (!m_shadowPainter || m_shadowPainter->parentWidget() != parentWidget()) {
        delete m_shadowPainter.data();
        m_shadowPainter = new ShadowPainter(*this);
    }
    m_shadowPainter->setGeometry(geometry().marginsAdded(m_shadow.reach()));
    m_shadowPainter->setVisible(!isHidden());
    m_shadowPainter->stackUnder(this);
    m_shadowPainter->update();
}

void FloatingSurface::paint(QPainter& painter, const QRectF& rect, CornerRadius cornerRadius,
                            const QPalette& palette) {
    // Without the blur the material stands for, text under a card would read through it next to the card's
    // own: the fill is the material as it looks over the window's ground, and hides what lies below.
    RoundedShape::fill(painter, rect, cornerRadius,
                       VorlaColor::over(VorlaColor::material(palette), palette.color(QPalette::Window)));
    RoundedShape::strokeInside(painter, rect, cornerRadius, VorlaColor::border(palette));
}

void FloatingSurface::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paint(painter, rect(), m_cornerRadius, palette());
}

} // namespace vorla
