#pragma once

#include "Features/Overlay/Commands/OverlayCommands.h"
#include "Features/Overlay/Commands/Palette/OverlayActionsPresentation.h"
#include "Features/Overlay/Session/OverlayField.h"

#include <QList>
#include <QMap>
#include <QPointer>
#include <QWidget>
#include <functional>

namespace vorla {

class CoalescedRefresh;
class OverlayFocus;
class OverlayList;
class OverlayScene;
class TagEditor;
class TagPickerView;
class TagSuggestionsView;
class ThreadComposer;

// The layer over the whole overlay content where the tag popups float next to the field they belong to:
// the tag picker above the thread's tags row while the tags tool is open (a click anywhere beside it closes
// it), otherwise the suggestions under the focused search or title field while it completes a hashtag and
// no tool, palette or question is in the way (a click beside them, in their shadow, reaches what lies
// under it). Both stand where the anchors the fields publish say, and fade in and out; the suggestions
// also fade from the names they showed to new ones.
class TagSuggestionLayer final : public QWidget {
    Q_OBJECT

public:
    struct Services {
        std::function<bool()> actionsPresented;
        ShowActions showActions;
    };

    // The features whose fields complete hashtags: the list's search and the composer's title.
    struct Features {
        const TagEditor& tags;
        const OverlayList& list;
        const ThreadComposer& composer;
    };

    TagSuggestionLayer(const OverlayScene& scene, Features features, const OverlayCommands& commands,
                       OverlayFocus& focus, Services services, QWidget* parent = nullptr);

    // The open cards, for tests and screenshots; null while not shown.
    TagPickerView* picker() const;
    TagSuggestionsView* suggestions() const;
    // The floating card around either.
    QWidget* card() const;
    void refreshNow();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void refresh();
    bool showPicker(const QMap<OverlayField::Kind, QRect>& anchors);
    bool showSuggestions(const QMap<OverlayField::Kind, QRect>& anchors);
    // The floating card around the content, with room for its shadow.
    void surface(QWidget* content);
    // The card goes: it fades out, out of reach of the pointer and the keys, and is deleted.
    void clearCard();
    void place(const QRect& cardRect);
    // Hands a press beside the suggestions' card (in its shadow), and the rest of that click, to what lies
    // under the layer there; false when the event is the card's own.
    bool passBelow(QMouseEvent* event);

    const OverlayScene& m_scene;
    const TagEditor& m_tagEditor;
    OverlayCommands m_commands;
    OverlayFocus& m_focus;
    const Services m_services;
    CoalescedRefresh* m_refresh;
    QPointer<QWidget> m_holder;
    QPointer<TagPickerView> m_picker;
    QPointer<TagSuggestionsView> m_suggestions;
    // What the suggestions show, to fade from when it changes.
    QStringList m_shownNames;
    bool m_showsCreation = false;
    // A card fading out.
    QPointer<QWidget> m_leaving;
    // The widget under the layer that a click beside the suggestions went to, until the click ends.
    QPointer<QWidget> m_below;
};

} // namespace vorla
