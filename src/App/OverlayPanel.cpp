#include "App/OverlayPanel.h"

#include "App/ApplicationIcon.h"
#include "Features/Overlay/Views/Common/OverlayAccessibility.h"

#include <QKeyEvent>
#include <QPainterPath>
#include <QRegion>
#include <QScreen>
#include <QVBoxLayout>
#include <QWindow>

namespace vorla {

namespace {
// The largest size a window switcher draws: the panel is shown at every summon.
constexpr int panelIconSide = 64;
} // namespace

OverlayPanel::OverlayPanel(const QRect& contentRect)
    // An ordinary top-level window rather than a tool window: XWayland's window managers leave a tool
    // window that belongs to no shown window off the screen. The controller keeps it out of the task bar.
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    setWindowTitle(QStringLiteral("Vorla"));
    setWindowIcon(applicationIcon(panelIconSide));
    setObjectName(QStringLiteral("VorlaOverlay"));
    // A screen reader meets the overlay as a dialog over the desktop, not as a nameless filler.
    overlayAccessibility::setRole(*this, QAccessible::Dialog);
    // Clear behind the content: the content's rounded shape is the overlay's outline.
    setAttribute(Qt::WA_TranslucentBackground);
    setGeometry(contentRect);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The zoom keys come to the window before any field inside can take them.
    create();
    windowHandle()->installEventFilter(this);
}

void OverlayPanel::prepareForDisplay(const QScreen& screen, const QSizeF& size) {
    m_placement = OverlayPlacement::onScreen(screen.availableGeometry(), size);
    setMinimumSize(m_placement.minimumSize.toSize());
    setMaximumSize(m_placement.maximumSize.toSize());
    setGeometry(m_placement.frame.toRect());
}

void OverlayPanel::setContent(QWidget* content) {
    clearContent();
    m_content = content;
    layout()->addWidget(content);
}

void OverlayPanel::clearContent() {
    delete m_content;
    m_content = nullptr;
}

bool OverlayPanel::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress) {
        return QWidget::eventFilter(watched, event);
    }
    const auto* key = static_cast<QKeyEvent*>(event);
    const std::optional<QSizeF> size =
        OverlayPlacement::zoomedSize(key->keyCombination(), QSizeF(this->size()));
    if (!size) {
        return QWidget::eventFilter(watched, event);
    }
    resize(*size);
    return true;
}

void OverlayPanel::resize(const QSizeF& size) {
    const QScreen* shownOn = isVisible() ? screen() : nullptr;
    if (shownOn == nullptr) {
        return;
    }
    setGeometry(m_placement.resized(shownOn->availableGeometry(), QRectF(geometry()), size).toRect());
}

void OverlayPanel::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Without a compositor the clear corners would show black: the window's own shape gets rounded.
    QPainterPath outline;
    outline.addRoundedRect(QRectF(rect()), cornerRadius, cornerRadius);
    setMask(QRegion(outline.toFillPolygon().toPolygon()));
}

} // namespace vorla
