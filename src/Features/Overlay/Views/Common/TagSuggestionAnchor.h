#pragma once

#include "Features/Overlay/Session/OverlayField.h"

#include <QMap>
#include <QObject>
#include <QRect>

class QWidget;

namespace vorla {

// Announces that some anchor moved, changed size, came or went.
class TagSuggestionAnchorChanges final : public QObject {
    Q_OBJECT

public:
    void announce() { Q_EMIT changed(); }

Q_SIGNALS:
    void changed();
};

// Where a field that tag popups attach to stands: the search header, a thread's title field and its tags
// row each publish theirs, and the overlay's tag layer places the suggestions under the focused field and
// the tag picker above the tags row. An anchor belongs to its widget and goes with it; it tells the overlay
// whenever the widget or one of its parents moves, changes size, shows or hides.
class TagSuggestionAnchor final : public QObject {
    Q_OBJECT

public:
    TagSuggestionAnchor(OverlayField::Kind field, QWidget* widget);

    // The rectangles of the anchors under the host whose widgets are visible, in the host's coordinates. A
    // field anchored twice keeps the later anchor.
    static QMap<OverlayField::Kind, QRect> collect(const QWidget& host);
    // Tells of every change of an anchor, of any overlay.
    static TagSuggestionAnchorChanges& changes();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void watchParents();

    const OverlayField::Kind m_field;
    QWidget* const m_widget;
};

} // namespace vorla
