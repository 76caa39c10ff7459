/*
 * Tracks where widgets stand by filtering events on them and their ancestors, and announces
 * changes through one shared object. The signal carries no rectangles: a listener on changes()
 * gets the current ones from collect.
 */
#include "Features/Overlay/Views/Common/TagSuggestionAnchor.h"

#include <QEvent>
#include <QWidget>

namespace vorla {

namespace {

TagSuggestionAnchorChanges& anchorChanges() {
    static TagSuggestionAnchorChanges changes;
    return changes;
}

} // namespace

// The widget is also the QObject parent: it deletes the anchor, and findChildren in collect
// reaches the anchor through it.
TagSuggestionAnchor::TagSuggestionAnchor(OverlayField::Kind field, QWidget* widget)
    : QObject(widget)
    , m_field(field)
    , m_widget(widget) {
    watchParents();
    anchorChanges().announce();
}

TagSuggestionAnchorChanges& TagSuggestionAnchor::changes() {
    return anchorChanges();
}

QMap<OverlayField::Kind, QRect> TagSuggestionAnchor::collect(const QWidget& host) {
    QMap<OverlayField::Kind, QRect> anchors;
    for (const TagSuggestionAnchor* anchor : host.findChildren<TagSuggestionAnchor*>()) {
        const QWidget& widget = *anchor->m_widget;
        // Visibility is judged relative to the host, so a host that is itself still hidden yields
        // its anchors too.
        if (widget.isVisibleTo(&host)) {
            anchors.insert(anchor->m_field, QRect(widget.mapTo(&host, QPoint()), widget.size()));
        }
    }
    return anchors;
}

void TagSuggestionAnchor::watchParents() {
    // A parent that moves (a scrolled pane, a new layout) moves the anchor with it.
    for (QWidget* widget = m_widget; widget != nullptr; widget = widget->parentWidget()) {
        widget->removeEventFilter(this);
        widget->installEventFilter(this);
    }
}

bool TagSuggestionAnchor::eventFilter(QObject*, QEvent* event) {
    switch (event->type()) {
    case QEvent::ParentChange:
        // New ancestors need the filter as well, or their later moves would go unnoticed.
        watchParents();
        [[fallthrough]];
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::Hide:
        anchorChanges().announce();
        break;
    default:
        break;
    }
    return false;
}

} // namespace vorla
