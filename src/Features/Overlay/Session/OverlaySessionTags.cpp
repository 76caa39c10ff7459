// Hashtag completion in the search and title fields, with Tab cycling through the suggestions, and the tag
// picker's toggle of one tag.

#include "Features/Overlay/Session/OverlaySession.h"
#include "Features/Threads/TagInput.h"
#include "Features/Threads/ThreadStore.h"
#include "Foundation/Unicode.h"

#include <algorithm>

namespace vorla {

namespace {

bool offersCompletion(const OverlayField& field) {
    return field.kind == OverlayField::search || field.kind == OverlayField::title;
}

// The text with the range replaced by "#" and the name, the caret right after the name.
OverlayTextInput writingTag(const QString& text, TextRange range, const QString& name) {
    const QString tag = u'#' + name;
    return {QString(text).replace(range.location, range.length, tag), {range.location + tag.size(), 0}};
}

bool isWithin(TextRange range, const QString& text) {
    return range.location >= 0 && range.length >= 0 && range.end() <= text.size();
}

} // namespace

OverlayTextInput OverlaySession::fieldInput(const OverlayField& field) const {
    switch (field.kind) {
    case OverlayField::search:
        return m_searchInput;
    case OverlayField::title:
        return m_titleInput;
    default:
        return {};
    }
}

bool OverlaySession::isTagCycleCurrent(const OverlayField& field) const {
    return m_tagCycle && m_tagCycle->field == field && m_tagCycle->input == fieldInput(field);
}

std::optional<TagCompletion> OverlaySession::completion(const OverlayField& field) const {
    if (!offersCompletion(field)) {
        return std::nullopt;
    }
    const OverlayTextInput input = fieldInput(field);
    if (m_dismissedCompletion && unicode::canonicallyEqual(*m_dismissedCompletion, input.text)) {
        return std::nullopt;
    }
    return TagCompletion::query(input.text, input.selection);
}

QStringList OverlaySession::tagSuggestions(const OverlayField& field) const {
    if (isTagCycleCurrent(field)) {
        return m_tagCycle->names;
    }
    const std::optional<TagCompletion> typed = completion(field);
    if (!typed || typed->prefix.isEmpty()) {
        return {};
    }
    QStringList names;
    for (const WorkTag& tag : m_store.tags()) {
        const bool alreadyFilters = field.kind == OverlayField::search && m_filterTagIDs.contains(tag.id);
        if (!alreadyFilters && tag.name.contains(typed->prefix, Qt::CaseInsensitive)) {
            names.append(tag.name);
        }
    }
    std::ranges::sort(names);
    return names;
}

bool OverlaySession::showsTagCreation(const OverlayField& field) const {
    if (field.kind == OverlayField::search || !tagSuggestions(field).isEmpty()) {
        return false;
    }
    const std::optional<TagCompletion> typed = completion(field);
    if (!typed) {
        return false;
    }
    const std::optional<QString> name = TagInput::normalizedName(typed->prefix);
    return name &&
           std::ranges::none_of(m_store.tags(), [&name](const WorkTag& tag) { return tag.name == *name; });
}

void OverlaySession::cycleTag(const OverlayField& field) {
    const QStringList names = tagSuggestions(field);
    if (names.isEmpty()) {
        return;
    }
    const qsizetype index = isTagCycleCurrent(field) ? (m_tagCycle->index + 1) % names.size() : 0;
    if (field.kind == OverlayField::search) {
        const std::optional<TagCompletion> typed = completion(field);
        if (!typed) {
            return;
        }
        // Only written so far: the tag becomes a filter once confirmed.
        setSearchInput(writingTag(m_searchInput.text, typed->range, names.at(index)));
    } else {
        acceptTag(names.at(index), field);
    }
    setDismissedCompletion(std::nullopt);
    setTagCycle(TagCycle{field, names, index, fieldInput(field)});
}

bool OverlaySession::confirmTag(const OverlayField& field) {
    if (!isTagCycleCurrent(field)) {
        return false;
    }
    const TagCycle cycle = *m_tagCycle;
    switch (field.kind) {
    case OverlayField::search:
        acceptTag(cycle.names.at(cycle.index), field);
        return true;
    case OverlayField::title: {
        if (!isWithin(cycle.input.selection, cycle.input.text)) {
            return false;
        }
        const QString text = QString(cycle.input.text)
                                 .replace(cycle.input.selection.location, cycle.input.selection.length, u' ');
        setTitleInput({text, {cycle.input.selection.location + 1, 0}});
        setTagCycle(std::nullopt);
        setDismissedCompletion(std::nullopt);
        return true;
    }
    default:
        return false;
    }
}

void OverlaySession::acceptTag(const QString& name, const OverlayField& field) {
    const std::optional<TagCompletion> typed = completion(field);
    if (!typed) {
        return;
    }
    switch (field.kind) {
    case OverlayField::title:
        // The tag need not exist yet: saving turns the title's hashtags into tags.
        setTitleInput(writingTag(m_titleInput.text, typed->range, name));
        break;
    case OverlayField::search: {
        const QList<WorkTag>& tags = m_store.tags();
        const auto tag = std::ranges::find(tags, name, &WorkTag::name);
        if (tag == tags.end()) {
            return;
        }
        if (!m_filterTagIDs.contains(tag->id)) {
            setFilterTagIDs(m_filterTagIDs + QList<QUuid>{tag->id});
        }
        const QString text =
            QString(m_searchInput.text).remove(typed->range.location, typed->range.length).trimmed();
        setSearchInput({text, {std::min(text.size(), typed->range.location), 0}});
        setSelectedSearchFilter(std::nullopt);
        selectFirstMatch();
        break;
    }
    default:
        return;
    }
    setTagCycle(std::nullopt);
    // No suggestions until the user types on.
    setDismissedCompletion(fieldInput(field).text);
}

QStringList OverlaySession::assignedTagNames() const {
    if (const std::optional<WorkThread> open = thread()) {
        QStringList names;
        for (const WorkTag& tag : m_store.tags(open->id)) {
            names.append(tag.name);
        }
        return names;
    }
    QStringList names = m_draftTagNames + TagInput::parse(m_titleInput.text).tagNames;
    names.removeDuplicates();
    std::ranges::sort(names);
    return names;
}

std::expected<void, ThreadStoreError> OverlaySession::toggleTag(const QString& name) {
    if (const std::optional<WorkThread> open = thread()) {
        const QList<WorkTag> tags = m_store.tags(open->id);
        const auto assigned = std::ranges::find(tags, name, &WorkTag::name);
        if (assigned != tags.end()) {
            return m_store.removeTag(open->id, assigned->id);
        }
        return m_store.addTags(open->id, {name});
    }
    if (!isCreating()) {
        return {};
    }
    if (!assignedTagNames().contains(name)) {
        setDraftTagNames(m_draftTagNames + QStringList{name});
        return {};
    }
    QStringList drafted = m_draftTagNames;
    drafted.removeAll(name);
    setDraftTagNames(drafted);
    const TagInput parsed = TagInput::parse(m_titleInput.text);
    if (parsed.tagNames.contains(name)) {
        // The title's own words first, then the hashtags that stay, in their order.
        QStringList parts{parsed.title};
        for (const QString& other : parsed.tagNames) {
            if (other != name) {
                parts.append(u'#' + other);
            }
        }
        setTitleInput(OverlayTextInput::caretAtEnd(parts.join(u' ')));
    }
    return {};
}

} // namespace vorla
