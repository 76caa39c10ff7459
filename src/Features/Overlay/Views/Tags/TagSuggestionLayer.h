#pragma once

#include "Features/Overlay/Commands/OverlayAction.h"
#include "Features/Overlay/Session/OverlayField.h"

#include <QList>
#include <QMap>
#include <QPointer>
#include <QWidget>
#include <functional>

namespace vorla {

class CoalescedRefresh;
class OverlayFocus;
class OverlaySession;
class TagPickerView;
class TagSuggestionsView;

// The layer over the whole overlay content where the tag popups float next to the field they belong to:
// the tag picker above the thread's tags row while the tags tool is open (a click anywhere beside it closes
// it), otherwise the suggestions under the focused search or title field while it completes a hashtag and
// no tool, palette or question is in the way. Both stand where the anchors the fields publish say.
class TagSuggestionLayer final : public QWidget {
    Q_OBJECT

public:
    struct Services {
        std::function<bool()> actionsPresented;
        // Opens the actions palette with these rows under this header.
        std::function<void(const QString& header, const QList<OverlayAction>& rows)> showActions;
    };

    TagSuggestionLayer(OverlaySession& session, OverlayFocus& focus, Services services,
                       QWidget* parent = nullptr);

    // The open cards, for tests and screenshots; null while not shown.
    TagPickerView* picker() const;
    TagSuggestionsView* suggestions() const;
    // The floating card around either.
    QWidget* card() const;
    void refreshNow();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void refresh();
    bool showPicker(const QMap<OverlayField::Kind, QRect>& anchors);
    bool showSuggestions(const QMap<OverlayField::Kind, QRect>& anchors);
    // The floating card around the content, with room for its shadow.
    void surface(QWidget* content);
    void clearCard();
    void place(const QRect& cardRect);

    OverlaySession& m_session;
    OverlayFocus& m_focus;
    const Services m_services;
    CoalescedRefresh* m_refresh;
    QPointer<QWidget> m_holder;
    QPointer<TagPickerView> m_picker;
    QPointer<TagSuggestionsView> m_suggestions;
};

} // namespace vorla
