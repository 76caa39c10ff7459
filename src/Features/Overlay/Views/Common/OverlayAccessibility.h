#pragma once

#include <QAccessible>

class QWidget;

namespace vorla::overlayAccessibility {

// What Qt's widgets cannot say on their own to a screen reader: a plain container that is a group of
// options, a painted button that is one option of such a group, a heading, and a layer that stays on
// screen but is covered (or is pure decoration) and so must not be read.

// Gives the widget a role of its own. A button given `RadioButton` reports its checked state.
void setRole(QWidget& widget, QAccessible::Role role);

// Hides the widget and everything in it from screen readers while `hidden` holds.
void setHidden(QWidget& widget, bool hidden);

} // namespace vorla::overlayAccessibility
