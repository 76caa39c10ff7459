#pragma once

#include <QWidget>

class QVariantAnimation;

namespace vorla {

// The look of the Place editor's two boxes around what they hold (a text field, or the linked thread): a
// faint rounded fill with a thin outline, and around it the keyboard focus ring, which fades in and out
// as the box takes and leaves the focus (at once with reduce motion on). The content draws no focus ring of
// its own.
class PlaceEditorField final : public QWidget {
    Q_OBJECT

public:
    explicit PlaceEditorField(QWidget* content, QWidget* parent = nullptr);

    void setFocused(bool focused);
    bool isFocused() const { return m_focused; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QVariantAnimation* m_ring;
    bool m_focused = false;
    qreal m_ringOpacity = 0;
};

} // namespace vorla
