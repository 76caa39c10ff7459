#pragma once

#include "Features/Overlay/Views/Common/TextInputBinding.h"

#include <QFont>
#include <QLineEdit>
#include <QString>

namespace vorla {

// The overlay's single-line field (the search, a thread's title, the palette's and the editors' fields),
// bound two-way to an OverlayTextInput: every edit and caret move is published on the next turn of the
// event loop, a value that comes from outside replaces the text (and the field's undo history with it),
// and neither side echoes the other. It only edits text: the overlay's key monitor handles the commands.
class OverlayTextField final : public QLineEdit {
    Q_OBJECT

public:
    struct Options {
        QString placeholder;
        QString accessibilityLabel;
        QFont font;
        // Fixed when the field is made: a search field keeps the platform's selection on focus.
        bool isSearch = false;
        // Tints each hashtag, "#" included.
        bool highlightsTags = false;
        // Focus puts the caret after the last character instead of keeping the platform's selection.
        bool startsEditingAtEnd = false;
    };

    OverlayTextField(TextInputBinding input, Options options, QWidget* parent = nullptr);

    // Everything but isSearch follows the new options.
    void setOptions(Options options);
    bool isSearch() const { return m_isSearch; }

    // The text and selection as the field holds them now.
    OverlayTextInput currentInput() const;

    // Publishes an edit still waiting for its turn. Keys arrive in bursts on a busy machine: a command key
    // right behind typed text (a Tab, a Return) must be decided on everything typed before it.
    void publishPendingEdit();

    // Takes the keyboard as the overlay hands it on (on every show, on every new screen): the whole text
    // selected, as reaching the field by Tab does, so typing replaces a search kept from the last show;
    // or the caret at the end where asked. A field that has the keyboard already keeps its selection.
    void takeFocus();

    // Drops the field's own undo and redo steps, keeping its text and selection: after a saved change the
    // next undo belongs to that change, not to typing that came before it.
    void forgetUndoHistory();

protected:
    void focusInEvent(QFocusEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // Brings the field in line with the bound value.
    void refresh();
    void schedulePublish();
    void publish();
    void highlightTags();
    void applyLook();
    void applyColors();

    const TextInputBinding m_input;
    Options m_options;
    const bool m_isSearch;
    bool m_isUpdatingView = false;
    bool m_isPublishing = false;
    bool m_publishScheduled = false;
    bool m_isComposing = false;
};

} // namespace vorla
