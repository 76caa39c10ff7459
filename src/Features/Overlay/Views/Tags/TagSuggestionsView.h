#pragma once

#include <QStringList>
#include <QWidget>
#include <functional>
#include <optional>

class QLabel;

namespace vorla {

class TagRowList;

// The small list under a field completing a hashtag: the matching tags, or the line "Create new tag" when the
// typed name would be new. Up to four rows show without scrolling, never more than the host has room for
// and never fewer than one; the row reached by Tab is highlighted and scrolled into view. It takes no keys:
// a click on a row accepts that tag.
class TagSuggestionsView final : public QWidget {
    Q_OBJECT

public:
    struct Content {
        QStringList names;
        bool showsCreation = false;
        int maximumHeight = 0;
        std::optional<qsizetype> selectedIndex;
    };

    TagSuggestionsView(std::function<void(const QString& name)> accept, QWidget* parent = nullptr);

    void setContent(const Content& content);
    // The list's height: a row of 31 for each name up to four, within the host's room less 18, but one row
    // at least.
    static int listHeight(int maximumHeight, qsizetype count);

    const TagRowList& list() const { return *m_list; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void applyColors();

    QLabel* m_creation;
    TagRowList* m_list;
};

} // namespace vorla
