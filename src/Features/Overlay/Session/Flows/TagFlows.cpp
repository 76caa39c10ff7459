/*
 * Completes hashtags typed in the title or search field and switches tags on and off. cycle()
 * writes the next suggestion into the field, and confirm() settles the one being cycled. Both can
 * go through accept(), which writes a hashtag into the title but turns one in the search into a
 * list filter. The running cycle lives in the tag editor, so the text has to be written before the
 * editor is told of the step. toggleTag() stands apart: it changes the open thread in the store,
 * or the composer's draft tags for a new thread.
 */
#include "Features/Overlay/Session/Flows/TagFlows.h"

#include "Features/Overlay/Session/Composer/ThreadComposer.h"
#include "Features/Overlay/Session/List/OverlayList.h"
#include "Features/Overlay/Session/OverlaySessionServices.h"
#include "Features/Overlay/Session/OverlayStage.h"
#include "Features/Overlay/Session/Tags/TagEditor.h"
#include "Features/Threads/ThreadStore.h"

#include <algorithm>

namespace vorla {

namespace {

// The text with the range replaced by "#" and the name, the caret right after the name.
OverlayTextInput writingTag(const QString& text, TextRange range, const QString& name) {
    const QString tag = u'#' + name;
    // In "fix #ur now" with range {4, 3} and the name "urgent", the tag is 7 characters long,
    // giving "fix #urgent now" with the caret at 4 + 7 = 11.
    return {QString(text).replace(range.location, range.length, tag), {range.location + tag.size(), 0}};
}

// A range ending exactly at the text's size passes, so a caret behind the last character is valid.
bool isWithin(TextRange range, const QString& text) {
    return range.location >= 0 && range.length >= 0 && range.end() <= text.size();
}

} // namespace

TagFlows::TagFlows(const SessionParts& parts)
    : m_parts(parts) {}

void TagFlows::cycle(const OverlayField& field) {
    TagEditor& tags = m_parts.tags;
    const std::optional<TagCycle> next = tags.nextCycle(field);
    if (!next) {
        return;
    }
    if (field.kind == OverlayField::search) {
        const std::optional<TagCompletion> typed = tags.completion(field);
        if (!typed) {
            return;
        }
        // Only written so far: the tag becomes a filter once confirmed.
        OverlayList& list = m_parts.list;
        list.setSearchInput(writingTag(list.searchInput().text, typed->range, next->name()));
    } else {
        accept(next->name(), field);
    }
    // Comes after accept(), which calls noteAccepted(), so the cycle is the last thing the tag
    // editor hears about.
    tags.continueCycle(*next);
}

bool TagFlows::confirm(const OverlayField& field) {
    TagEditor& tags = m_parts.tags;
    // Also guards the dereference of runningCycle() below.
    if (!tags.isCycleCurrent(field)) {
        return false;
    }
    const TagCycle current = *tags.runningCycle();
    switch (field.kind) {
    case OverlayField::search:
        // The search still holds the whole hashtag that cycle() wrote; accept() takes it out and
        // adds the filter.
        accept(current.name(), field);
        return true;
    case OverlayField::title: {
        const OverlayTextInput& written = current.input();
        if (!isWithin(written.selection, written.text)) {
            return false;
        }
        // A space takes the place of the selection, or is inserted at a bare caret: "#urgent" with
        // the caret at 7 becomes "#urgent " with the caret at 8.
        const QString text =
            QString(written.text).replace(written.selection.location, written.selection.length, u' ');
        m_parts.composer.setTitleInput({text, {written.selection.location + 1, 0}});
        tags.forget();
        return true;
    }
    default:
        return false;
    }
}

void TagFlows::accept(const QString& name, const OverlayField& field) {
    const std::optional<TagCompletion> typed = m_parts.tags.completion(field);
    if (!typed) {
        return;
    }
    switch (field.kind) {
    case OverlayField::title:
        // The tag need not exist yet: saving turns the title's hashtags into tags.
        m_parts.composer.setTitleInput(writingTag(m_parts.composer.titleInput().text, typed->range, name));
        break;
    case OverlayField::search: {
        const QList<WorkTag>& stored = m_parts.services.store.tags();
        const auto tag = std::ranges::find(stored, name, &WorkTag::name);
        // Filters work by tag id, so a name without a stored tag leaves the search text as it is
        // and is not noted as accepted.
        if (tag == stored.end()) {
            return;
        }
        OverlayList& list = m_parts.list;
        const QString text =
            QString(list.searchInput().text).remove(typed->range.location, typed->range.length).trimmed();
        // Trimming can leave the text shorter than the old position, hence the minimum: "fix #ur"
        // with range {4, 3} becomes "fix", and the caret goes to 3 instead of 4.
        list.addFilter(tag->id, {text, {std::min(text.size(), typed->range.location), 0}});
        break;
    }
    default:
        return;
    }
    m_parts.tags.noteAccepted(field);
}

// For an open thread the change goes straight to the store, whose error is returned to the caller.
// With neither an open thread nor the create screen, nothing changes and the result is still a
// success.
std::expected<void, ThreadStoreError> TagFlows::toggleTag(const QString& name) {
    if (const std::optional<WorkThread> open = m_parts.stage.thread()) {
        ThreadStore& store = m_parts.services.store;
        const QList<WorkTag> tags = store.tags(open->id);
        const auto assigned = std::ranges::find(tags, name, &WorkTag::name);
        if (assigned != tags.end()) {
            return store.removeTag(open->id, assigned->id);
        }
        return store.addTags(open->id, {name});
    }
    if (m_parts.stage.screen().kind() == OverlayScreen::Kind::create) {
        m_parts.composer.toggleDraftTag(name);
    }
    return {};
}

} // namespace vorla
