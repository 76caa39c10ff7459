/*
 * Works out what to suggest for the hashtag being typed in the search or title field. Its state is
 * a running Tab cycle and the text for which suggestions are dismissed. For a Tab step the caller
 * takes nextCycle(), writes its name into the field and then calls continueCycle(), which reads
 * the field back, so the write must come first. Field contents are pulled through m_fields, so a
 * change of text ends a dismissal only when resetCompletion() is called.
 */
#include "Features/Overlay/Session/Tags/TagEditor.h"

#include "Features/Overlay/Session/ChangedValue.h"
#include "Features/Overlay/Session/OverlayStage.h"
#include "Features/Threads/TagInput.h"
#include "Features/Threads/ThreadStore.h"
#include "Foundation/Unicode.h"

#include <algorithm>
#include <utility>

namespace vorla {

namespace {

bool offersCompletion(const OverlayField& field) {
    return field.kind == OverlayField::search || field.kind == OverlayField::title;
}

} // namespace

TagEditor::TagEditor(const ThreadStore& store, const OverlayStage& stage, Fields fields)
    : m_store(store)
    , m_stage(stage)
    , m_fields(std::move(fields)) {}

bool TagEditor::isCycleCurrent(const OverlayField& field) const {
    return m_cycle && m_cycle->runsOn(field, m_fields.input(field));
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
    const OverlayTextInput input = m_fields.input(field);
    if (m_dismissed && unicode::canonicallyEqual(*m_dismissed, input.text)) {
        return std::nullopt;
    }
    return TagCompletion::query(input.text, input.selection);
}

QStringList TagEditor::suggestions(const OverlayField& field) const {
    // The frozen names keep the cycle whole. Typing "be" may offer "beta" and "cuber"; once "beta"
    // is written, a new lookup would lose "cuber".
    if (isCycleCurrent(field)) {
        return m_cycle->names();
    }
    const std::optional<TagCompletion> typed = completion(field);
    // An empty prefix is contained in every name and would list the whole store.
    if (!typed || typed->prefix.isEmpty()) {
        return {};
    }
    const QList<QUuid> filters = m_fields.filterTagIDs();
    QStringList names;
    for (const WorkTag& tag : m_store.tags()) {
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
    // Needed even without suggestions: the normalized name can differ from the typed prefix and
    // may belong to an existing tag.
    return name &&
           std::ranges::none_of(m_store.tags(), [&name](const WorkTag& tag) { return tag.name == *name; });
}

bool TagEditor::showsSuggestions(const OverlayField& field) const {
    return !suggestions(field).isEmpty() || offersNewTag(field);
}

std::optional<TagCycle> TagEditor::nextCycle(const OverlayField& field) const {
    const QStringList names = suggestions(field);
    if (names.isEmpty()) {
        return std::nullopt;
    }
    if (!isCycleCurrent(field)) {
        return TagCycle(field, names);
    }
    // Advances a copy, so the running cycle stays where it was until continueCycle() stores the
    // new one.
    TagCycle next = *m_cycle;
    next.advance();
    return next;
}

void TagEditor::continueCycle(TagCycle cycle) {
    setDismissed(std::nullopt);
    cycle.setInput(m_fields.input(cycle.field()));
    setCycle(cycle);
}

void TagEditor::noteAccepted(const OverlayField& field) {
    setCycle(std::nullopt);
    // Without this the accepted tag, still in the field, could be suggested again at once.
    setDismissed(m_fields.input(field).text);
}

void TagEditor::dismiss(const OverlayField& field) {
    setDismissed(m_fields.input(field).text);
    setCycle(std::nullopt);
}

void TagEditor::resetCompletion(const std::optional<QString>& text) {
    // Reads the cycle's own field, whichever field the passed text came from, so typing elsewhere
    // does not end the cycle.
    if (m_cycle && !(m_fields.input(m_cycle->field()) == m_cycle->input())) {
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
    // An open thread without tags gives an empty list, not the new thread's tags.
    if (const std::optional<WorkThread> open = m_stage.thread()) {
        QStringList names;
        for (const WorkTag& tag : m_store.tags(open->id)) {
            names.append(tag.name);
        }
        return names;
    }
    return m_fields.newThreadTags();
}

} // namespace vorla
