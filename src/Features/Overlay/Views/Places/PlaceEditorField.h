#pragma once

#include <QWidget>

namespace vorla {

class Motion;

// The look of the Place editor's two boxes around what they hold (a text field, or the linked thread): a
// faint rounded fill with a thin outline, and around it the keyboard focus ring, which fades in and out
// as the box takes and leaves the focus (at once under Reduce Motion). The content draws no focus ring of
// its own.
class PlaceEditorField final : public QWidget {
    Q_OBJECT

public:
    explicit PlaceEditorField(QWidget* content, QWidget* parent = nullptr);

    void setFocused(bool focused);
    bool isFocused() const { return m_focused; }
    // How strongly the ring shows now: 0 not at all, 1 fully.
    qreal ringShown() const { return m_ringOpacity; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Motion* m_ring;
    bool m_focused = false;
    qreal m_ringOpacity = 0;
    qreal m_ringStart = 0;
};

} // namespace vorla
