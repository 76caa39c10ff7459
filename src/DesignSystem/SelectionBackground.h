#pragma once

#include "DesignSystem/CornerRadius.h"

#include <QWidget>

namespace vorla {

// The rounded fill behind a selected row: plain in the primary tint, or prominent (the focused selection)
// in the accent tint with an accent outline. Row delegates paint it through paint(); layouts put the
// widget behind a row's content.
class SelectionBackground final : public QWidget {
    Q_OBJECT

public:
    struct State {
        bool selected = false;
        bool prominent = false;
        CornerRadius cornerRadius = CornerRadius::row;

        friend bool operator==(const State&, const State&) = default;
    };

    explicit SelectionBackground(State state, QWidget* parent = nullptr);

    const State& state() const { return m_state; }
    void setState(const State& state);

    static void paint(QPainter& painter, const QRectF& rect, const State& state, const QPalette& palette);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    State m_state;
};

} // namespace vorla
