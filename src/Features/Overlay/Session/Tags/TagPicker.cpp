/*
 * Lists the tags that match a filter text, marks those assigned to the thread in front of the
 * user, and toggles them through a callback. The rows are never stored: each question rebuilds
 * them from the store, the assigned names and the text. The selection is therefore only an index
 * into a list that can change beneath it. Changes to the input, selection, error or store are all
 * announced by the one signal changed().
 */
#include "Features/Overlay/Session/Tags/TagPicker.h"

#include "Features/Overlay/Session/Tags/TagEditor.h"
#include "Features/Threads/TagInput.h"
#include "Features/Threads/ThreadStore.h"

#include <QSet>
#include <algorithm>
#include <utility>

namespace vorla {

namespace {

// The filter as a needle: no surrounding blanks and no "#" at either end.
QString needleOf(const QString& text) {
    // "  ##ab# " is trimmed to "##ab#" and then stripped to "ab". A lone "#" leaves an empty
    // needle, which matches every tag.
    QString needle = text.trimmed();
    while (needle.startsWith(u'#')) {
        needle.remove(0, 1);
    }
    while (needle.endsWith(u'#')) {
        needle.chop(1);
    }
    return needle;
}

} // namespace

TagPicker::TagPicker(const ThreadStore& store, const TagEditor& tags, ToggleTag toggleTag, QObject* parent)
    : QObject(parent)
    , m_store(store)
    , m_tags(tags)
    , m_toggleTag(std::move(toggleTag)) {
    connect(&store, &ThreadStore::tagsChanged, this, &TagPicker::changed);
    connect(&store, &ThreadStore::threadsChanged, this, &TagPicker::changed);
}

void TagPicker::setInput(const OverlayTextInput& input) {
    if (input == m_input) {
        return;
    }
    // Must be compared before m_input is overwritten. An input that differs only in its selection
    // keeps the selected row and the error.
    const bool textChanged = input.text != m_input.text;
    m_input = input;
    if (textChanged) {
        // Set directly and not through the setters, so that one edit emits changed() once.
        m_selectedIndex = 0;
        m_error.reset();
    }
    Q_EMIT changed();
}

QList<TagPicker::Row> TagPicker::rows() const {
    const QString needle = needleOf(m_input.text);
    const QStringList assignedNames = m_tags.assignedNames();
    const QSet<QString> assigned(assignedNames.cbegin(), assignedNames.cend());
    // Thousands of tags: each name is looked up by hash, never by a walk through the others.
    QSet<QString> considered;
    // The names that got a row, so that the typed name is not offered for creation when it is
    // already shown.
    QSet<QString> listed;
    QList<Row> rows;
    const auto consider = [&](const QString& name) {
        if (considered.contains(name)) {
            return;
        }
        considered.insert(name);
        if (needle.isEmpty() || name.contains(needle, Qt::CaseInsensitive)) {
            listed.insert(name);
            rows.append({.name = name, .exists = true, .isAssigned = assigned.contains(name)});
        }
    };
    for (const WorkTag& tag : m_store.tags()) {
        consider(tag.name);
    }
    // A new thread's tags may not be in the store yet; they are listed as existing all the same.
    for (const QString& name : assignedNames) {
        consider(name);
    }
    std::ranges::sort(rows, {}, &Row::name);
    // Added after the sort, so the row for a new tag stays last whatever its name.
    if (const std::optional<QString> typed = TagInput::normalizedName(m_input.text);
        typed && !listed.contains(*typed)) {
        rows.append({.name = *typed, .exists = false, .isAssigned = false});
    }
    return rows;
}

QStringList TagPicker::names() const {
    QStringList names;
    for (const Row& row : rows()) {
        names.append(row.name);
    }
    return names;
}

bool TagPicker::exists(const QString& name) const {
    const QList<WorkTag>& tags = m_store.tags();
    return std::ranges::find(tags, name, &WorkTag::name) != tags.end() || isAssigned(name);
}

bool TagPicker::isAssigned(const QString& name) const {
    return m_tags.assignedNames().contains(name);
}

std::optional<QString> TagPicker::selectedName() const {
    const QStringList rows = names();
    // The list can shrink without the index moving: index 4 is out of range once only four rows
    // are left.
    if (m_selectedIndex < 0 || m_selectedIndex >= rows.size()) {
        return std::nullopt;
    }
    return rows.at(m_selectedIndex);
}

void TagPicker::toggle(const QString& name) {
    if (const auto toggled = m_toggleTag(name); !toggled) {
        setError(toggled.error().errorDescription());
        return;
    }
    // Looked up again after the toggle, since a newly created tag leaves the last row for its
    // sorted position. A name the filter hides gives -1, which becomes the first row.
    setSelectedIndex(std::max<qsizetype>(names().indexOf(name), 0));
    setError(std::nullopt);
}

void TagPicker::toggleSelected() {
    if (const std::optional<QString> name = selectedName()) {
        toggle(*name);
    }
}

void TagPicker::moveSelection(int delta) {
    const qsizetype count = names().size();
    if (count == 0) {
        return;
    }
    // The remainder of a negative number is negative in C++, hence the added count. With three
    // rows, going up from 0 gives (-1 + 3) % 3 = 2.
    setSelectedIndex(((m_selectedIndex + delta) % count + count) % count);
}

void TagPicker::setSelectedIndex(qsizetype index) {
    if (index != m_selectedIndex) {
        m_selectedIndex = index;
        Q_EMIT changed();
    }
}

void TagPicker::setError(const std::optional<QString>& error) {
    if (error != m_error) {
        m_error = error;
        Q_EMIT changed();
    }
}

} // namespace vorla
