#pragma once

#include "Features/Threads/ThreadModels.h"

#include <QWidget>

class QLabel;

namespace vorla {

class ImageView;

// The thread header's badge of whose turn the saved thread is: the turn's image and name in its colour, on
// a faint fill of the same colour. It is not a button.
class SavedResponsibilityBadge final : public QWidget {
public:
    explicit SavedResponsibilityBadge(QWidget* parent = nullptr);

    void present(ThreadTurn turn);
    QString text() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void applyColor();

    ThreadTurn m_turn = ThreadTurn::mine;
    ImageView* m_image;
    QLabel* m_label;
};

} // namespace vorla
