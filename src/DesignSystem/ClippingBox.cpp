/*
 * Passes the content's size wishes on to the surrounding layout, while place() gives the content
 * its natural height on every resize and layout request.
 */
#include "DesignSystem/ClippingBox.h"

#include <QEvent>

namespace vorla {

ClippingBox::ClippingBox(QWidget* content, QWidget* parent)
    : QWidget(parent)
    , m_content(content) {
    m_content->setParent(this);
    m_content->installEventFilter(this);
    setSizePolicy(m_content->sizePolicy());
}

QSize ClippingBox::sizeHint() const {
    return m_content->sizeHint();
}

QSize ClippingBox::minimumSizeHint() const {
    // A minimum height of zero lets a layout shrink the box below its content; the width stays
    // protected.
    return {m_content->minimumSizeHint().width(), 0};
}

bool ClippingBox::hasHeightForWidth() const {
    return m_content->hasHeightForWidth();
}

int ClippingBox::heightForWidth(int width) const {
    return m_content->heightForWidth(width);
}

void ClippingBox::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    place();
}

bool ClippingBox::eventFilter(QObject* watched, QEvent* event) {
    // The content's rows changed: the box asks for its new size, and the content takes it.
    if (watched == m_content && event->type() == QEvent::LayoutRequest) {
        updateGeometry();
        place();
    }
    return QWidget::eventFilter(watched, event);
}

void ClippingBox::place() {
    // Content that wants 200 in a box 120 high still gets 200, and its lowest 80 fall outside the
    // box.
    const int natural = hasHeightForWidth() ? heightForWidth(width()) : sizeHint().height();
    m_content->setGeometry(0, 0, width(), natural);
}

} // namespace vorla
