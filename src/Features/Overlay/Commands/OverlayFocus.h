#pragma once

#include "Features/Overlay/Session/OverlayField.h"

#include <QHash>
#include <QObject>
#include <functional>
#include <optional>

namespace vorla {

// The overlay's keyboard focus: at most one field holds it. Commands and key routers move it by naming a
// field; the views bind each kind of field to what taking focus means for them (a text field takes the
// keyboard, a Places row becomes the current row), so nothing here knows a widget.
class OverlayFocus : public QObject {
    Q_OBJECT

public:
    // Takes focus for the field; a Places row binding receives the row's Place in the field.
    using Target = std::function<void(const OverlayField&)>;

    explicit OverlayFocus(QObject* parent = nullptr);

    const std::optional<OverlayField>& field() const { return m_field; }
    // Moves focus to the field's target; none hands the keyboard to no field at all.
    void setField(const std::optional<OverlayField>& field);
    // A control took or lost focus by itself (a click): remembers it without moving anything.
    void noteFocused(const std::optional<OverlayField>& field);

    void bind(OverlayField::Kind kind, Target target);
    void unbind(OverlayField::Kind kind);
    // For views that come and go while their successor binds the same field: the binding is the owner's
    // until another one binds it, and the owner's release leaves a successor's binding alone.
    void bind(OverlayField::Kind kind, const QObject* owner, Target target);
    void release(OverlayField::Kind kind, const QObject* owner);
    // What focusing no field means to the view: the panel keeps the keyboard but no control has it.
    void bindNone(std::function<void()> clear);

Q_SIGNALS:
    void fieldChanged();

private:
    void store(const std::optional<OverlayField>& field);

    std::optional<OverlayField> m_field;
    QHash<int, Target> m_targets;
    QHash<int, const QObject*> m_owners;
    std::function<void()> m_clear;
};

} // namespace vorla
