#pragma once

#include "Features/Overlay/Session/OverlayTextInput.h"
#include "Features/Threads/ThreadStoreError.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <expected>
#include <functional>
#include <optional>

namespace vorla {

class TagEditor;
class ThreadStore;

// What the tag picker shows and does while it is open: the filter text, the tag names it matches (the
// store's and those of the thread in front of the user) with the typed name to create at the end, the
// selected row, and the message of the last toggle that failed. The session makes one each time the picker
// opens, so every opening starts with an empty filter on the first row.
class TagPicker final : public QObject {
    Q_OBJECT

public:
    // Adds the tag to the thread or the new thread's draft, or takes it off.
    using ToggleTag = std::function<std::expected<void, ThreadStoreError>(const QString&)>;

    // The store and the tags outlive the picker; `toggleTag` is what its rows do.
    TagPicker(const ThreadStore& store, const TagEditor& tags, ToggleTag toggleTag,
              QObject* parent = nullptr);

    const OverlayTextInput& input() const { return m_input; }
    // A new filter text puts the selection back on the first row and clears the message.
    void setInput(const OverlayTextInput& input);

    struct Row {
        QString name;
        // A tag of the store, or of the thread in front of the user, has this name; else the row creates it.
        bool exists = false;
        bool isAssigned = false;

        friend bool operator==(const Row&, const Row&) = default;
    };

    // The rows, in plain string order; the typed name, when it is a valid tag name not listed yet, last.
    QList<Row> rows() const;
    QStringList names() const;
    // A tag of the store, or of the thread in front of the user, has exactly this name.
    bool exists(const QString& name) const;
    bool isAssigned(const QString& name) const;

    qsizetype selectedIndex() const { return m_selectedIndex; }
    // The selected row's name; none when no row is selected.
    std::optional<QString> selectedName() const;
    const std::optional<QString>& error() const { return m_error; }

    // Adds the tag to the thread or the new thread's draft, or takes it off; the selection follows the name.
    void toggle(const QString& name);
    void toggleSelected();
    // By the delta, from the last row round to the first and back.
    void moveSelection(int delta);

Q_SIGNALS:
    void changed();

private:
    void setSelectedIndex(qsizetype index);
    void setError(const std::optional<QString>& error);

    const ThreadStore& m_store;
    const TagEditor& m_tags;
    const ToggleTag m_toggleTag;
    OverlayTextInput m_input;
    qsizetype m_selectedIndex = 0;
    std::optional<QString> m_error;
};

} // namespace vorla
