#pragma once

#include <QColor>
#include <QPointer>
#include <QWidget>

namespace vorla {

class Motion;
class StatusComposerOption;

// The row that holds the responsibility options, with a faint fill of the chosen turn's colour behind the
// selected one. In the composer the fill slides to a newly chosen option on a spring (at once under Reduce
// Motion); in the history editor it moves at once.
class ResponsibilitySelector final : public QWidget {
    Q_OBJECT

public:
    enum class Movement { immediate, slides };

    explicit ResponsibilitySelector(Movement movement, QWidget* parent = nullptr);

    // The options show their new state: the highlight goes behind the selected one.
    void showSelection();
    // Where the highlight is drawn now; empty while no option is selected.
    QRectF highlight() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    StatusComposerOption* selectedOption() const;
    QColor highlightColor() const;

    Motion* m_motion = nullptr;
    QPointer<StatusComposerOption> m_selected;
    // Where the highlight was when the selection moved, and how far it has come from there.
    QRectF m_from;
    QColor m_fromColor;
    qreal m_progress = 1;
};

} // namespace vorla
