#pragma once

#include "App/OverlayPlacement.h"

#include <QWidget>

class QScreen;

namespace vorla {

// The overlay's window: frameless, above other windows, with a rounded outline
// drawn by its content. It keeps its size between shows; Ctrl+plus, Ctrl+minus and Ctrl+0 change its
// height or restore the designed size.
class OverlayPanel final : public QWidget {
    Q_OBJECT

public:
    static constexpr int cornerRadius = 16;

    explicit OverlayPanel(const QRect& contentRect);

    // Sets the size limits for the screen and frames the panel there (OverlayPlacement::onScreen).
    void prepareForDisplay(const QScreen& screen, const QSizeF& size);

    // The hosted content, owned by the panel; none after clearContent().
    QWidget* content() const { return m_content; }
    void setContent(QWidget* content);
    void clearContent();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void resize(const QSizeF& size);

    OverlayPlacement m_placement;
    QWidget* m_content = nullptr;
};

} // namespace vorla
