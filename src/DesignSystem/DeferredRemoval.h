#pragma once

class QLayout;
class QWidget;

namespace vorla::deferredRemoval {

// Takes the widget out of sight and out of its layout at once, and deletes it once the event under way is
// done: it may hold the pointer, or be the very control whose click or menu led here, and a widget
// deleted inside its own event handler takes the application down.
void remove(QWidget& widget);

// Empties the layout the same way; its spacers go at once.
void clear(QLayout& layout);

} // namespace vorla::deferredRemoval
