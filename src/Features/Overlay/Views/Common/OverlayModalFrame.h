#pragma once

#include <QWidget>
#include <functional>

namespace vorla {

class FloatingSurface;

// The floating card a tool panel of the overlay (date editor, history, Places) is shown in: it fills the
// space it is given, centres the card there at most `width` wide and keeps 24 clear on either side. The
// content learns the size of that whole space, to bound its own height by it, and the card follows the
// content's height as it changes. Clicks beside the card are left to the frame's parent (the scrim that
// closes the tool).
class OverlayModalFrame final : public QWidget {
    Q_OBJECT

public:
    using OfferedSize = std::function<void(QSize)>;

    OverlayModalFrame(int width, QWidget* content, OfferedSize offeredSize = {}, QWidget* parent = nullptr);

    // The card's place within the frame.
    QRect cardGeometry() const;
    QWidget* content() const { return m_content; }
    // Shows another content in the same card; the one before goes.
    void setContent(QWidget* content);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void placeCard();

    const int m_width;
    const OfferedSize m_offeredSize;
    FloatingSurface* m_card;
    QWidget* m_content;
};

} // namespace vorla
