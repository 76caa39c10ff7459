#pragma once

#include <QScrollArea>
#include <functional>

class QHBoxLayout;

namespace vorla {

class OverlayScene;
class TagEditor;
class TagPill;
class ThreadComposer;

// The tags of the thread in front of the user, as pills in the overlay's footer: the open thread's own
// tags in its order, or the tags a new thread will get. Every pill opens the tag picker; with no tag the
// row offers "+ Add tag". It shows nothing on the list, nor for a thread that no longer exists. Many tags
// scroll sideways without a scroll bar.
class ThreadTagsView final : public QScrollArea {
    Q_OBJECT

public:
    ThreadTagsView(const OverlayScene& scene, const ThreadComposer& composer, const TagEditor& tags,
                   std::function<void()> edit, QWidget* parent = nullptr);

    // The pills' texts, left to right; empty while the row is hidden.
    QStringList pillTexts() const;

private:
    void refresh();

    const OverlayScene& m_scene;
    const TagEditor& m_tagEditor;
    const std::function<void()> m_edit;
    QWidget* m_strip;
    QHBoxLayout* m_layout;
    QList<TagPill*> m_pills;
};

} // namespace vorla
