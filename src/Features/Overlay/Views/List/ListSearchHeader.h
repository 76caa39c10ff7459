#pragma once

#include "Features/Overlay/Commands/OverlayCommands.h"
#include "Foundation/Date.h"

#include <QList>
#include <QWidget>

class QHBoxLayout;
class QLabel;
class QScrollArea;

namespace vorla {

class FilterPill;
class OverlayFocus;
class OverlayList;
class OverlayScene;
class OverlayTextField;
class ThreadListModel;

// The row above the list: the mark, a pill for each filter that narrows the list, the search field the
// user types in, and the count of what the list holds.
class ListSearchHeader final : public QWidget {
    Q_OBJECT

public:
    ListSearchHeader(const OverlayScene& scene, const OverlayList& list, const OverlayCommands& commands,
                     OverlayFocus& focus, const ThreadListModel& model, QWidget* parent = nullptr);
    ~ListSearchHeader() override;

    OverlayTextField& searchField() const { return *m_field; }

protected:
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void refresh();
    void rebuildTagPills();
    void scrollTagsTo(const QWidget* pill);

    const OverlayScene& m_scene;
    const OverlayList& m_list;
    OverlayCommands m_commands;
    OverlayFocus& m_focus;
    const ThreadListModel& m_model;
    FilterPill* m_resolvedPill;
    FilterPill* m_snoozedPill;
    QScrollArea* m_tagArea;
    QWidget* m_tagStrip;
    QHBoxLayout* m_tagLayout;
    QList<FilterPill*> m_tagPills;
    OverlayTextField* m_field;
    QLabel* m_count;
};

} // namespace vorla
