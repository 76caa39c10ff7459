/*
 * Holds the editable copy of one Place and signals each field's changes. The constructor fills the
 * fields without signals, and each setter returns early on an equal value, so a view that writes
 * back what it was just told sets off no further signal.
 */
#include "Features/Overlay/Session/Places/PlaceEditorDraft.h"

#include "Foundation/Unicode.h"

namespace vorla {

PlaceEditorDraft::PlaceEditorDraft(const std::optional<ThreadReference>& reference, QObject* parent)
    : QObject(parent)
    , m_placeID(reference ? std::optional(reference->id) : std::nullopt) {
    if (reference) {
        m_label = reference->label;
        m_value = reference->value.value_or(QString());
        m_icon = reference->icon;
        m_targetThreadID = reference->targetThreadID;
    }
}

void PlaceEditorDraft::setLabel(const QString& label) {
    // Texts compare as the user reads them: another Unicode form of the same characters is no edit.
    if (unicode::canonicallyEqual(m_label, label)) {
        return;
    }
    m_label = label;
    Q_EMIT labelChanged();
}

void PlaceEditorDraft::setValue(const QString& value) {
    if (unicode::canonicallyEqual(m_value, value)) {
        return;
    }
    m_value = value;
    Q_EMIT valueChanged();
}

void PlaceEditorDraft::setIcon(std::optional<PlaceIcon> icon) {
    if (m_icon == icon) {
        return;
    }
    m_icon = icon;
    Q_EMIT iconChanged();
}

void PlaceEditorDraft::setTargetThreadID(const std::optional<QUuid>& targetThreadID) {
    if (m_targetThreadID == targetThreadID) {
        return;
    }
    m_targetThreadID = targetThreadID;
    Q_EMIT targetThreadIDChanged();
}

// Either text is enough, but an icon or a target thread alone is not.
bool PlaceEditorDraft::canApply() const {
    // QString::trimmed takes Unicode white space, line breaks included.
    return !m_label.trimmed().isEmpty() || !m_value.trimmed().isEmpty();
}

} // namespace vorla
