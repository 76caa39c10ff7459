#include "Features/Overlay/Session/Tags/TagEditor.h"

#include "Features/Overlay/Session/ChangedValue.h"
#include "Features/Overlay/Session/Composer/ThreadComposer.h"
#include "Features/Overlay/Session/List/OverlayList.h"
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

TagEditor::TagEditor(OverlaySession& session)
    : m_session(session) {}

OverlayTextInput TagEditor::fieldInput(const OverlayField& field) const {
    switch (field.kind) {
    case OverlayField::search:
        return m_session.list().searchInput();
    case OverlayField::title:
        return m_session.composer().titleInput();
    default:
        return {};
    }
}

bool TagEditor::isCycleCurrent(const OverlayField& field) const {
    return m_cycle && m_cycle->runsOn(field, fieldInput(field));
}

void TagEditor::setCycle(const std::optional<TagCycle>& cycle) {
    // A cycle has no equality: every assignment is a change.
    m_cycle = cycle;
    Q_EMIT changed();
}

void TagEditor::setDismissed(const std::optional<QString>& text) {
    if (assignChanged(m_dismissed, text)) {
        Q_EMIT changed();
    }
}

std::optional<TagCompletion> TagEditor::completion(const OverlayField& field) const {
    if (!offersCompletion(field)) {
        return std::nullopt;
    }
    const OverlayTextInput input = fieldInput(field);
    if (m_dismissed && unicode::canonicallyEqual(*m_dismissed, input.text)) {
        return std::nullopt;
    }
    return TagCompletion::query(input.text, input.selection);
}

QStringList TagEditor::suggestions(const OverlayField& field) const {
    if (isCycleCurrent(field)) {
        return m_cycle->names();
    }
    const std::optional<TagCompletion> typed = completion(field);
    if (!typed || typed->prefix.isEmpty()) {
        return {};
    }
    const QList<QUuid>& filters = m_session.list().query().filterTagIDs();
    QStringList names;
    for (const WorkTag& tag : m_session.store().tags()) {
        const bool alreadyFilters = field.kind == OverlayField::search && filters.contains(tag.id);
        if (!alreadyFilters && tag.name.contains(typed->prefix, Qt::CaseInsensitive)) {
            names.append(tag.name);
        }
    }
    std::ranges::sort(names);
    return names;
}

bool TagEditor::offersNewTag(const OverlayField& field) const {
    if (field.kind == OverlayField::search || !suggestions(field).isEmpty()) {
        return false;
    }
    const std::optional<TagCompletion> typed = completion(field);
    if (!typed) {
        return false;
    }
    const std::optional<QString> name = TagInput::normalizedName(typed->prefix);
    return name && std::ranges::none_of(m_session.store().tags(),
                                        [&name](const WorkTag& tag) { return tag.name == *name; });
}

bool TagEditor::showsSuggestions(const OverlayField& field) const {
    return !suggestions(field).isEmpty() || offersNewTag(field);
}

void TagEditor::cycle(const OverlayField& field) {
    const QStringList names = suggestions(field);
    if (names.isEmpty()) {
        return;
    }
    const bool current = isCycleCurrent(field);
    TagCycle next = current ? *m_cycle : TagCycle(field, names);
    if (current) {
        next.advance();
    }
    if (field.kind == OverlayField::search) {
        const std::optional<TagCompletion> typed = completion(field);
        if (!typed) {
            return;
        }
        // Only written so far: the tag becomes a filter once confirmed.
        m_session.list().setSearchInput(
            writingTag(m_session.list().searchInput().text, typed->range, next.name()));
    } else {
        accept(next.name(), field);
    }
    setDismissed(std::nullopt);
    next.setInput(fieldInput(field));
    setCycle(next);
}

bool TagEditor::confirm(const OverlayField& field) {
    if (!isCycleCurrent(field)) {
        return false;
    }
    const TagCycle current = *m_cycle;
    switch (field.kind) {
    case OverlayField::search:
        accept(current.name(), field);
        return true;
    case OverlayField::title: {
        const OverlayTextInput& written = current.input();
        if (!isWithin(written.selection, written.text)) {
            return false;
        }
        const QString text =
            QString(written.text).replace(written.selection.location, written.selection.length, u' ');
        m_session.composer().setTitleInput({text, {written.selection.location + 1, 0}});
        forget();
        return true;
    }
    default:
        return false;
    }
}

void TagEditor::accept(const QString& name, const OverlayField& field) {
    const std::optional<TagCompletion> typed = completion(field);
    if (!typed) {
        return;
    }
    switch (field.kind) {
    case OverlayField::title:
        // The tag need not exist yet: saving turns the title's hashtags into tags.
        m_session.composer().setTitleInput(
            writingTag(m_session.composer().titleInput().text, typed->range, name));
        break;
    case OverlayField::search: {
        const QList<WorkTag>& tags = m_session.store().tags();
        const auto tag = std::ranges::find(tags, name, &WorkTag::name);
        if (tag == tags.end()) {
            return;
        }
        const QString text = QString(m_session.list().searchInput().text)
                                 .remove(typed->range.location, typed->range.length)
                                 .trimmed();
        m_session.list().addFilter(tag->id, {text, {std::min(text.size(), typed->range.location), 0}});
        break;
    }
    default:
        return;
    }
    setCycle(std::nullopt);
    // No suggestions until the user types on.
    setDismissed(fieldInput(field).text);
}

void TagEditor::dismiss(const OverlayField& field) {
    setDismissed(fieldInput(field).text);
    setCycle(std::nullopt);
}

void TagEditor::resetCompletion(const std::optional<QString>& text) {
    if (m_cycle && !(fieldInput(m_cycle->field()) == m_cycle->input())) {
        setCycle(std::nullopt);
    }
    if (m_dismissed && m_dismissed != text) {
        setDismissed(std::nullopt);
    }
}

void TagEditor::forget() {
    setCycle(std::nullopt);
    setDismissed(std::nullopt);
}

QStringList TagEditor::assignedNames() const {
    if (const std::optional<WorkThread> open = m_session.thread()) {
        QStringList names;
        for (const WorkTag& tag : m_session.store().tags(open->id)) {
            names.append(tag.name);
        }
        return names;
    }
    return m_session.composer().newThreadTags();
}

std::expected<void, ThreadStoreError> TagEditor::toggle(const QString& name) {
    if (const std::optional<WorkThread> open = m_session.thread()) {
        ThreadStore& store = m_session.store();
        const QList<WorkTag> tags = store.tags(open->id);
        const auto assigned = std::ranges::find(tags, name, &WorkTag::name);
        if (assigned != tags.end()) {
            return store.removeTag(open->id, assigned->id);
        }
        return store.addTags(open->id, {name});
    }
    if (m_session.screen().kind() == OverlayScreen::Kind::create) {
        m_session.composer().toggleDraftTag(name);
    }
    return {};
}

} // namespace vorla
