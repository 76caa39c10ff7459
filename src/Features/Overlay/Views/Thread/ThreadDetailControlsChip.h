#pragma once

#include "Features/Overlay/Views/Common/ListGlyph.h"

#include <QAbstractButton>
#include <QColor>
#include <QMargins>
#include <optional>

namespace vorla {

// The small button of a thread's header (reminder, snooze, Places): an image and its text in a colour on a
// faint rounded fill. A chip that bounces gets room around its body to grow into, so that its neighbours keep
// their places while it does.
class ThreadDetailControlsChip final : public QAbstractButton {
    Q_OBJECT
    Q_PROPERTY(qreal scale READ scale WRITE setScale)

public:
    ThreadDetailControlsChip(ListGlyph::Icon glyph, const QString& text, QWidget* parent = nullptr);

    void setColor(const QColor& color);
    const QColor& color() const { return m_color; }

    // The room is part of the chip's size; the body is drawn inside it.
    void setRoom(const QMargins& room);
    const QMargins& room() const { return m_room; }
    qreal scale() const { return m_scale; }
    // Draws the body scaled about its centre.
    void setScale(qreal scale);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ListGlyph::Icon m_glyph;
    QColor m_color;
    QMargins m_room;
    qreal m_scale = 1.0;
};

} // namespace vorla
