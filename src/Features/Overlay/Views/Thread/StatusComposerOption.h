#pragma once

#include "Features/Threads/ThreadModels.h"

#include <QAbstractButton>
#include <QColor>

namespace vorla {

class ImageResource;

// One choice of the responsibility after saving: the turn's mark and its label, in the selection colour
// while selected. The row that holds it draws the highlight behind the selected one.
class StatusComposerOption final : public QAbstractButton {
    Q_OBJECT

public:
    StatusComposerOption(ThreadTurn turn, QWidget* parent = nullptr);

    ThreadTurn turn() const { return m_turn; }
    void present(const QString& label, bool selected, const QColor& selectedColor);
    bool isSelected() const { return m_selected; }
    QColor selectedColor() const { return m_selectedColor; }
    // The colour the label is drawn in now.
    QColor labelColor() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const ImageResource& mark() const;

    const ThreadTurn m_turn;
    bool m_selected = false;
    QColor m_selectedColor;
};

} // namespace vorla
