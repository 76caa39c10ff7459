/*
 * Keeps one card centred in the frame and as high as its content asks for. Two paths lead to
 * placeCard: a resize of the frame, which first tells the content the new space and then places
 * the card at once, and a layout request of the card, which places it on a later turn of the event
 * loop. The frame has no layout of its own, so placeCard alone decides the card's geometry.
 */
#include "Features/Overlay/Views/Common/OverlayModalFrame.h"

#include "DesignSystem/DeferredRemoval.h"
#include "DesignSystem/FloatingSurface.h"
#include "DesignSystem/Spacing.h"

#include <QEvent>
#include <QVBoxLayout>

namespace vorla {

namespace {
constexpr int sideRoom = spacing::points(Spacing::xLarge);
} // namespace

OverlayModalFrame::OverlayModalFrame(int width, QWidget* content, OfferedSize offeredSize, QWidget* parent)
    : QWidget(parent)
    , m_width(width)
    , m_offeredSize(std::move(offeredSize))
    , m_card(new FloatingSurface(CornerRadius::hero, this))
    , m_content(content) {
    auto* layout = new QVBoxLayout(m_card);
    layout->setContentsMargins({});
    layout->addWidget(content);
    m_card->setShadow({.opacity = 0.18, .blurRadius = 24, .offset = {0, 8}});
    // The content's height changes reach the card's layout, and the card's new height the frame.
    m_card->installEventFilter(this);
}

QRect OverlayModalFrame::cardGeometry() const {
    return m_card->geometry();
}

void OverlayModalFrame::setContent(QWidget* content) {
    // The same content must stop here: the steps below would remove the very widget they then add.
    if (content == m_content) {
        return;
    }
    if (m_content != nullptr) {
        deferredRemoval::remove(*m_content);
    }
    m_content = content;
    m_card->layout()->addWidget(content);
    placeCard();
}

bool OverlayModalFrame::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_card && event->type() == QEvent::LayoutRequest) {
        // After the card's layout has taken the new size hints in.
        QMetaObject::invokeMethod(this, &OverlayModalFrame::placeCard, Qt::QueuedConnection);
    }
    return QWidget::eventFilter(watched, event);
}

void OverlayModalFrame::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The content hears the size first, so that a height bound it sets can already count in the
    // placement.
    if (m_offeredSize) {
        m_offeredSize(size());
    }
    placeCard();
}

void OverlayModalFrame::placeCard() {
    // A width of 400 in a frame 420 wide, with 24 kept on either side, gives 372; a frame narrower
    // than both margins gives 0, never a negative width.
    const int cardWidth = std::max(0, std::min(m_width, width() - 2 * sideRoom));
    const int wanted =
        m_card->hasHeightForWidth() ? m_card->heightForWidth(cardWidth) : m_card->sizeHint().height();
    // The frame's height caps last, even against the card's minimum.
    const int cardHeight = std::min(std::max(wanted, m_card->minimumSizeHint().height()), height());
    m_card->setGeometry(QRect((width() - cardWidth) / 2, (height() - cardHeight) / 2, cardWidth, cardHeight));
}

} // namespace vorla
