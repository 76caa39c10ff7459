#pragma once

#include "Features/Overlay/Views/Tags/TagRowModel.h"

#include <QListView>
#include <functional>
#include <optional>

namespace vorla {

class TagRowDelegate;

// The scrolling list of tag rows that the picker and the suggestions share: it never takes the keyboard
// (the field keeps it), follows the keyboard's selected row into view with the least scrolling, and hands a
// clicked row's name on.
class TagRowList final : public QListView {
    Q_OBJECT

public:
    TagRowList(int verticalPadding, int minimumPitch, std::function<void(const QString& name)> clicked,
               QWidget* parent = nullptr);

    void setRows(const QList<TagRow>& rows, std::optional<qsizetype> selected);
    const TagRowModel& rows() const { return *m_model; }
    // A row's height with the gap under it.
    int rowPitch() const;

private:
    TagRowModel* m_model;
    TagRowDelegate* m_delegate;
};

} // namespace vorla
