/*
 * Remembers the focused field and passes focus on to the callback bound for its kind. setField
 * stores the field, which emits fieldChanged on a real change, and then calls the target;
 * noteFocused stops after storing. A kind with no target is still remembered.
 */
#include "Features/Overlay/Commands/OverlayFocus.h"

namespace vorla {

OverlayFocus::OverlayFocus(QObject* parent)
    : QObject(parent) {}

void OverlayFocus::setField(const std::optional<OverlayField>& field) {
    store(field);
    // A control may have lost the keyboard without telling, so the target is asked again even when the
    // field stays the same.
    if (!field) {
        if (m_clear) {
            m_clear();
        }
    } else if (const auto target = m_targets.constFind(field->kind); target != m_targets.constEnd()) {
        (*target)(*field);
    }
}

void OverlayFocus::noteFocused(const std::optional<OverlayField>& field) {
    store(field);
}

void OverlayFocus::bind(OverlayField::Kind kind, Target target) {
    m_targets.insert(kind, std::move(target));
    m_owners.remove(kind);
}

void OverlayFocus::unbind(OverlayField::Kind kind) {
    m_targets.remove(kind);
    m_owners.remove(kind);
}

void OverlayFocus::bind(OverlayField::Kind kind, const QObject* owner, Target target) {
    // The plain bind drops the recorded owner, so the new owner must be inserted after it.
    bind(kind, std::move(target));
    m_owners.insert(kind, owner);
}

void OverlayFocus::release(OverlayField::Kind kind, const QObject* owner) {
    // An owner that has been replaced no longer matches here, so its late release changes nothing.
    if (m_owners.value(kind) == owner) {
        unbind(kind);
    }
}

void OverlayFocus::bindNone(std::function<void()> clear) {
    m_clear = std::move(clear);
}

void OverlayFocus::store(const std::optional<OverlayField>& field) {
    if (m_field == field) {
        return;
    }
    m_field = field;
    Q_EMIT fieldChanged();
}

} // namespace vorla
