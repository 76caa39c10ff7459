#include "Features/Overlay/Views/Common/OverlayKeyboard.h"

#include "Features/Overlay/Commands/FocusedTextControl.h"
#include "Features/Overlay/Commands/OverlayKeyEvent.h"
#include "Features/Overlay/Views/Common/OverlayTextField.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <memory>
#include <variant>

namespace vorla {

namespace {

constexpr int longestCatchUpMilliseconds = 1000;

template <typename... Callables> struct Overloads : Callables... { using Callables::operator()...; };

// The single-line fields and the multi-line editors of the overlay, as the key routers see them.
class WidgetTextControl : public FocusedTextControl {
public:
    using Editor = std::variant<QLineEdit*, QPlainTextEdit*, QTextEdit*>;

    WidgetTextControl(Editor editor, bool composing)
        : m_editor(editor)
        , m_composing(composing) {}

    static std::optional<Editor> editorOf(QWidget* widget) {
        if (auto* line = qobject_cast<QLineEdit*>(widget)) {
            return line;
        }
        if (auto* plain = qobject_cast<QPlainTextEdit*>(widget)) {
            return plain;
        }
        if (auto* rich = qobject_cast<QTextEdit*>(widget)) {
            return rich;
        }
        return std::nullopt;
    }

    bool isComposing() const override { return m_composing; }
    bool isEditable() const override {
        return std::visit([](auto* editor) { return !editor->isReadOnly(); }, m_editor);
    }
    QString text() const override {
        return std::visit(Overloads{[](QLineEdit* line) { return line->text(); },
                                    [](auto* editor) { return editor->toPlainText(); }},
                          m_editor);
    }
    bool hasSelection() const override {
        return std::visit(Overloads{[](QLineEdit* line) { return line->hasSelectedText(); },
                                    [](auto* editor) { return editor->textCursor().hasSelection(); }},
                          m_editor);
    }
    bool canUndo() const override {
        return std::visit(Overloads{[](QLineEdit* line) { return line->isUndoAvailable(); },
                                    [](auto* editor) { return editor->document()->isUndoAvailable(); }},
                          m_editor);
    }
    bool canRedo() const override {
        return std::visit(Overloads{[](QLineEdit* line) { return line->isRedoAvailable(); },
                                    [](auto* editor) { return editor->document()->isRedoAvailable(); }},
                          m_editor);
    }
    void undo() override {
        std::visit([](auto* editor) { editor->undo(); }, m_editor);
    }
    void redo() override {
        std::visit([](auto* editor) { editor->redo(); }, m_editor);
    }

private:
    Editor m_editor;
    bool m_composing;
};

} // namespace

OverlayKeyboard::OverlayKeyboard(QWidget* window, Handler handler)
    : QObject(window)
    , m_window(window)
    , m_handler(std::move(handler)) {
    // Keys go to the focused control first; only the application sees them before it does.
    qApp->installEventFilter(this);
}

void OverlayKeyboard::setHandler(Handler handler) {
    m_handler = std::move(handler);
}

bool OverlayKeyboard::isFirstReceiver(const QObject* watched) const {
    if (!m_window || !m_window->isActiveWindow() || !watched->isWidgetType()) {
        return false;
    }
    // A key a control ignores travels on to its parents; it was offered once already.
    QWidget* focused = QApplication::focusWidget();
    return watched == (focused != nullptr ? focused : m_window.data()) &&
           static_cast<const QWidget*>(watched)->window() == m_window;
}

bool OverlayKeyboard::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::InputMethod:
        if (watched->isWidgetType() && static_cast<QWidget*>(watched)->window() == m_window) {
            const bool composing = !static_cast<QInputMethodEvent*>(event)->preeditString().isEmpty();
            m_composing = composing ? static_cast<QWidget*>(watched) : nullptr;
        }
        return false;
    case QEvent::ShortcutOverride:
        // Taking the override keeps every application shortcut from firing, so the key arrives as a
        // key press for the handler to decide.
        if (isFirstReceiver(watched)) {
            event->accept();
            return true;
        }
        return false;
    case QEvent::KeyPress:
        return isFirstReceiver(watched) && deliverKey(watched, event);
    case QEvent::KeyRelease:
        if (isFirstReceiver(watched)) {
            const auto* release = static_cast<const QKeyEvent*>(event);
            m_lastRelease = {release->key(), release->timestamp()};
        }
        return false;
    default:
        return false;
    }
}

bool OverlayKeyboard::deliverKey(QObject* receiver, QEvent* event) {
    // Keys that arrive together are delivered before anything their predecessors set in motion for the next
    // turns of the event loop (a panel built and shown, a field given the keyboard): a key typed right
    // behind a shortcut would land wherever the keyboard rested meanwhile. That work is done first, as on
    // a machine fast enough to finish it between two keys. The bound only matters to a machine that never
    // runs out of work; the key is then handled as things stand.
    const QPointer<QObject> original(receiver);
    const QPointer<OverlayKeyboard> self(this);
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, longestCatchUpMilliseconds);
    if (!self) {
        // The overlay went meanwhile (a fresh one for a notification's thread), and the key with it.
        return true;
    }
    QWidget* focused = QApplication::focusWidget();
    QObject* now = focused != nullptr ? focused : m_window.data();
    if (original && (now == original || !isFirstReceiver(now))) {
        return handleKey(static_cast<QWidget*>(receiver), event);
    }
    // The keyboard has moved on, maybe away from a control that is gone: the key goes where it is now, and
    // is offered there.
    if (isFirstReceiver(now)) {
        const std::unique_ptr<QEvent> moved(event->clone());
        QCoreApplication::sendEvent(now, moved.get());
    }
    return true;
}

bool OverlayKeyboard::repeatsHeldKey(const QKeyEvent& press) const {
    // Keys made up without a moment of their own carry none.
    return press.isAutoRepeat() || (press.timestamp() != 0 && m_lastRelease.key == press.key() &&
                                    m_lastRelease.timestamp == press.timestamp());
}

bool OverlayKeyboard::handleKey(QWidget* receiver, const QEvent* event) {
    if (!m_handler) {
        return false;
    }
    const auto* press = static_cast<const QKeyEvent*>(event);
    const std::optional<OverlayKeyEvent> key =
        OverlayKeyEvent::translate(press->key(), press->modifiers(), press->text(), repeatsHeldKey(*press));
    if (!key) {
        return false;
    }
    if (auto* field = qobject_cast<OverlayTextField*>(receiver)) {
        field->publishPendingEdit();
    }
    const std::optional<WidgetTextControl::Editor> editor = WidgetTextControl::editorOf(receiver);
    if (!editor) {
        return m_handler(*key, nullptr);
    }
    WidgetTextControl control(*editor, m_composing == receiver);
    return m_handler(*key, &control);
}

} // namespace vorla
