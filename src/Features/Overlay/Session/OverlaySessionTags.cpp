// Hashtag completion in the search and title fields, with Tab cycling through the suggestions, and the tag
// picker's toggle of one tag.

#include "Features/Overlay/Session/OverlaySession.h"
#include "Features/Overlay/Session/OverlaySessionState.h"
#include "Features/Threads/TagInput.h"
#include "Features/Threads/ThreadStore.h"
#include "Foundation/Unicode.h"

#include <algorithm>

namespace vorla {

namespace {

// completion() asks this first, so any other field gets no typed prefix and no suggestions to
// cycle through.
bool offersCompletion(const OverlayField& field) {
    return field.kind == OverlayField::search || field.kind == OverlayField::title;
}

// The text with the range replaced by "#" and the name, the caret right after the name.
OverlayTextInput writingTag(const QString& text, TextRange range, const QString& name) {
    const QString tag = u'#' + name;
    // The copy is needed because replace() edits in place. With "fix #ho now", the range at 4 of
    // length 3 and the name "home", the result is "fix #home now" with the caret at 4 + 5 = 9.
    return {QString(text).replace(range.location, range.length, tag), {range.location + tag.size(), 0}};
}

bool isWithin(TextRange range, const QString& text) {
    // An empty range right at the end of the text still counts as within it.
    return range.location >= 0 && range.length >= 0 && range.end() <= text.size();
}

// The input of the search or the title field; empty for every other field.
OverlayTextInput fieldInput(const OverlaySession& session, const OverlayField& field) {
    switch (field.kind) {
    case OverlayField::search:
        return session.searchInput();
    case OverlayField::title:
        return session.titleInput();
    default:
        return {};
    }
}

bool isTagCycleCurrent(const OverlaySession& session, const OverlayField& field) {
    // The live input goes into the check, to be held against the one cycleTag() stored after its
    // last step.
    return session.tagCycle() && session.tagCycle()->runsOn(field, fieldInput(session, field));
}

} // namespace

std::optional<TagCompletion> OverlaySession::completion(const OverlayField& field) const {
    if (!offersCompletion(field)) {
        return std::nullopt;
    }
    const OverlayTextInput input = fieldInput(*this, field);
    // Only the text is compared, so moving the caret does not bring dismissed suggestions back.
    if (m_state->dismissedCompletion &&
        unicode::canonicallyEqual(*m_state->dismissedCompletion, input.text)) {
        return std::nullopt;
    }
    return TagCompletion::query(input.text, input.selection);
}

QStringList OverlaySession::tagSuggestions(const OverlayField& field) const {
    // A running cycle keeps the names it started with. The field now holds a whole name, and
    // matching against that would shrink the list: "#ho" may offer "home" and "shop", but "#home"
    // no longer finds "shop".
    if (isTagCycleCurrent(*this, field)) {
        return m_state->tagCycle->names();
    }
    const std::optional<TagCompletion> typed = completion(field);
    // Every name contains the empty text, so an empty prefix would list all tags.
    if (!typed || typed->prefix.isEmpty()) {
        return {};
    }
    QStringList names;
    for (const WorkTag& tag : store().tags()) {
        // Filtering twice by one tag adds nothing, so the search leaves such tags out; the title
        // still offers them.
        const bool alreadyFilters =
            field.kind == OverlayField::search && m_state->listQuery.filterTagIDs().contains(tag.id);
        if (!alreadyFilters && tag.name.contains(typed->prefix, Qt::CaseInsensitive)) {
            names.append(tag.name);
        }
    }
    std::ranges::sort(names);
    return names;
}

bool OverlaySession::showsTagCreation(const OverlayField& field) const {
    // The search filters by tags that exist, so it never offers a new one.
    if (field.kind == OverlayField::search || !tagSuggestions(field).isEmpty()) {
        return false;
    }
    const std::optional<TagCompletion> typed = completion(field);
    if (!typed) {
        return false;
    }
    // The suggestions matched the raw prefix, so the normalized name is checked against the store
    // once more, this time for an exact match.
    const std::optional<QString> name = TagInput::normalizedName(typed->prefix);
    return name &&
           std::ranges::none_of(store().tags(), [&name](const WorkTag& tag) { return tag.name == *name; });
}

void OverlaySession::cycleTag(const OverlayField& field) {
    const QStringList names = tagSuggestions(field);
    if (names.isEmpty()) {
        return;
    }
    // Works on a copy, because the writes below change the field and may end the stored cycle; the
    // copy is stored again as the last step.
    TagCycle cycle = isTagCycleCurrent(*this, field) ? *m_state->tagCycle : TagCycle(field, names);
    // A new cycle is used where it stands, so the first Tab writes its starting name and only
    // later ones advance.
    if (isTagCycleCurrent(*this, field)) {
        cycle.advance();
    }
    if (field.kind == OverlayField::search) {
        const std::optional<TagCompletion> typed = completion(field);
        if (!typed) {
            return;
        }
        // Only written so far: the tag becomes a filter once confirmed.
        setSearchInput(writingTag(searchInput().text, typed->range, cycle.name()));
    } else {
        // Besides writing the tag, acceptTag() ends the cycle and dismisses the completion; the
        // lines after the branch reverse both.
        acceptTag(cycle.name(), field);
    }
    // With the written text still dismissed, completion() would return none and the next Tab could
    // not replace the tag.
    setDismissedCompletion(std::nullopt);
    // Taken after the write, so that the next Tab finds the field as the cycle left it and goes on
    // instead of starting over.
    cycle.setInput(fieldInput(*this, field));
    m_state->setTagCycle(cycle);
}

// Returns true only when it used up the confirmation; on false the field is unchanged.
bool OverlaySession::confirmTag(const OverlayField& field) {
    if (!isTagCycleCurrent(*this, field)) {
        return false;
    }
    // Copied, since the stored cycle ends below while its name and input are still in use.
    const TagCycle cycle = *m_state->tagCycle;
    switch (field.kind) {
    case OverlayField::search:
        acceptTag(cycle.name(), field);
        return true;
    case OverlayField::title: {
        const OverlayTextInput& written = cycle.input();
        if (!isWithin(written.selection, written.text)) {
            return false;
        }
        // The tag is already written, so confirming only adds a space to close the hashtag:
        // "#home" with the caret at 5 becomes "#home " with the caret at 6.
        const QString text =
            QString(written.text).replace(written.selection.location, written.selection.length, u' ');
        setTitleInput({text, {written.selection.location + 1, 0}});
        endTagCycle();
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
        setTitleInput(writingTag(m_state->titleInput.text, typed->range, name));
        break;
    case OverlayField::search: {
        const QList<WorkTag>& tags = store().tags();
        const auto tag = std::ranges::find(tags, name, &WorkTag::name);
        // A name the store does not hold cannot filter; the query, the cycle and the typed text
        // stay as they are.
        if (tag == tags.end()) {
            return;
        }
        // The new filter, the shortened text and the cleared selected filter are gathered in a
        // copy, so the list never sees only some of them.
        ThreadListQuery query = m_state->listQuery;
        query.addFilterTag(tag->id);
        // The typed hashtag leaves the text once it is a filter: "fix #ho" loses 3 units at 4,
        // trims to "fix", and the caret moves from 4 to min(3, 4) = 3.
        const QString text =
            QString(query.searchInput().text).remove(typed->range.location, typed->range.length).trimmed();
        query.setSearchInput({text, {std::min(text.size(), typed->range.location), 0}});
        query.setSelectedFilter(std::nullopt);
        m_state->setListQuery(query);
        selectFirstMatch();
        break;
    }
    default:
        return;
    }
    endTagCycle();
    // No suggestions until the user types on.
    setDismissedCompletion(fieldInput(*this, field).text);
}

QStringList OverlaySession::assignedTagNames() const {
    if (const std::optional<WorkThread> open = thread()) {
        QStringList names;
        for (const WorkTag& tag : store().tags(open->id)) {
            names.append(tag.name);
        }
        return names;
    }
    // A tag may be both picked and typed in the title, hence the removal of duplicates: drafted
    // "work" and "home" with "#home" in the title give "home", "work".
    QStringList names = m_state->draftTagNames + TagInput::parse(m_state->titleInput.text).tagNames;
    names.removeDuplicates();
    std::ranges::sort(names);
    return names;
}

std::expected<void, ThreadStoreError> OverlaySession::toggleTag(const QString& name) {
    if (const std::optional<WorkThread> open = thread()) {
        const QList<WorkTag> tags = store().tags(open->id);
        const auto assigned = std::ranges::find(tags, name, &WorkTag::name);
        if (assigned != tags.end()) {
            return store().removeTag(open->id, assigned->id);
        }
        return store().addTags(open->id, {name});
    }
    // With neither an open thread nor a new one there is nothing to tag, and that counts as
    // success.
    if (!isCreating()) {
        return {};
    }
    // The check includes the title's hashtags, so toggling a tag that was only typed removes it
    // instead of drafting it as well.
    if (!assignedTagNames().contains(name)) {
        m_state->setDraftTagNames(m_state->draftTagNames + QStringList{name});
        return {};
    }
    QStringList drafted = m_state->draftTagNames;
    // The name has to go from both the draft and the title; left in either, it would still count
    // as assigned.
    drafted.removeAll(name);
    m_state->setDraftTagNames(drafted);
    const TagInput parsed = TagInput::parse(m_state->titleInput.text);
    // The title is rewritten only if it holds the tag; otherwise its spacing and caret stay
    // untouched.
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
