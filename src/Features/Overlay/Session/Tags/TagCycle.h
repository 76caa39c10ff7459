#pragma once

#include "Features/Overlay/Session/OverlayField.h"
#include "Features/Overlay/Session/OverlayTextInput.h"

#include <QString>
#include <QStringList>

namespace vorla {

// Tab-cycling through the tag suggestions of one field. No equality: the cycle runs on only while the
// field's input is still the one its last step left.
class TagCycle {
public:
    // At the first name. The names are frozen for the cycle's life; there is at least one.
    TagCycle(const OverlayField& field, const QStringList& names)
        : m_field(field)
        , m_names(names) {}

    const OverlayField& field() const { return m_field; }
    const QStringList& names() const { return m_names; }
    // The name last written into the field.
    qsizetype index() const { return m_index; }
    const QString& name() const { return m_names.at(m_index); }
    // The field's input as the last step left it.
    const OverlayTextInput& input() const { return m_input; }

    bool runsOn(const OverlayField& field, const OverlayTextInput& input) const {
        return m_field == field && m_input == input;
    }
    // To the next name, from the last back to the first.
    void advance() { m_index = (m_index + 1) % m_names.size(); }
    void setInput(const OverlayTextInput& input) { m_input = input; }

private:
    OverlayField m_field;
    QStringList m_names;
    qsizetype m_index = 0;
    OverlayTextInput m_input;
};

} // namespace vorla
