/*
 * Shows a question over its parent widget and reports the answer, without acting on it or hiding
 * itself. ask() fills in the texts, shows the alert and moves the keyboard to the destructive
 * answer; a click, Return or Escape then ends in the answered signal, and the owner calls
 * dismiss(). In between, each focus change in the application passes through keepKeyboard(), which
 * remembers the last answer that had the keyboard and returns to it when focus strays within the
 * same window.
 */
#include "Features/Overlay/Views/Alerts/ConfirmationAlert.h"

#include "DesignSystem/FloatingSurface.h"
#include "DesignSystem/RoundedShape.h"
#include "DesignSystem/Spacing.h"
#include "DesignSystem/VorlaColor.h"
#include "DesignSystem/VorlaFont.h"
#include "Features/Overlay/Views/Alerts/AlertButton.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>

namespace vorla {

namespace {

constexpr int alertCardWidth = 300;
constexpr qreal backdropAlpha = 0.2;

// The alert is a dialog to assistive technology, though it lives inside the overlay's window.
QAccessibleInterface* dialogAccessibility(const QString& className, QObject* object) {
    // Qt offers the factory other classes and objects too, so it answers for this class alone and
    // returns null for the rest, which leaves them to their usual interfaces. The widget check is
    // what makes the cast valid.
    if (className == QLatin1String(ConfirmationAlert::staticMetaObject.className()) &&
        object->isWidgetType()) {
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Dialog);
    }
    return nullptr;
}

QLabel* centredLabel(const QFont& font, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setFont(font);
    // Plain text shows a title or message that contains markup, such as a thread's name with "<b>"
    // in it, letter for letter.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    return label;
}

void announce(QWidget* widget, QAccessible::Event kind) {
    QAccessibleEvent event(widget, kind);
    QAccessible::updateAccessibility(&event);
}

} // namespace

ConfirmationAlert::ConfirmationAlert(QWidget* parent)
    : QWidget(parent)
    , m_card(new FloatingSurface(CornerRadius::panel, this))
    , m_title(centredLabel(VorlaFont::system(13, QFont::Bold), m_card))
    , m_message(centredLabel(VorlaFont::system(12), m_card))
    , m_cancel(new AlertButton(AlertButton::Role::cancel, m_card))
    , m_destructive(new AlertButton(AlertButton::Role::destructive, m_card)) {
    // A static local is initialised once, so the factory is installed with the first alert and not
    // again for each later one.
    static const bool accessible = (QAccessible::installFactory(&dialogAccessibility), true);
    Q_UNUSED(accessible);
    setAttribute(Qt::WA_TranslucentBackground);
    // The title and message are the dialog's name and description; read again they would be said twice.
    m_title->setAccessibleName(QString());
    m_message->setAccessibleName(QString());

    auto* backdrop = new QVBoxLayout(this);
    backdrop->setContentsMargins(spacing::margins(Spacing::xLarge));
    backdrop->addWidget(m_card, 0, Qt::AlignCenter);
    m_card->setFixedWidth(alertCardWidth);
    auto* card = new QVBoxLayout(m_card);
    card->setContentsMargins(spacing::margins(Spacing::large) +
                             spacing::margins(Qt::TopEdge | Qt::BottomEdge, Spacing::xxSmall));
    card->setSpacing(spacing::points(Spacing::xSmall));
    card->addWidget(m_title);
    card->addWidget(m_message);
    card->addSpacing(spacing::points(Spacing::small));
    auto* answers = new QHBoxLayout;
    answers->setSpacing(spacing::points(Spacing::small));
    answers->addWidget(m_cancel, 1);
    answers->addWidget(m_destructive, 1);
    card->addLayout(answers);

    connect(m_cancel, &QPushButton::clicked, this, [this] { Q_EMIT answered(Answer::cancel); });
    connect(m_destructive, &QPushButton::clicked, this, [this] { Q_EMIT answered(Answer::destructive); });
    // The signal covers the whole application, so keepKeyboard() also hears of moves outside the
    // alert and has to sort them out itself.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { keepKeyboard(now); });
    applyColors();
    // An explicit hide keeps the alert away when its parent is shown, and makes isHidden() true
    // until the first question.
    hide();
}

void ConfirmationAlert::ask(const Question& question) {
    m_title->setText(question.title);
    m_message->setText(question.message);
    m_cancel->setText(question.cancelTitle);
    m_destructive->setText(question.destructiveTitle);
    setAccessibleName(question.title);
    setAccessibleDescription(question.message);
    // Set before the alert shows, so that a focus change on the way already finds this question's
    // default and not the answer last keyed in an earlier one.
    m_lastKeyed = m_destructive;
    show();
    raise();
    // Focus is given after show(), since a hidden widget can't take the keyboard at once.
    m_destructive->setFocus(Qt::OtherFocusReason);
    announce(this, QAccessible::DialogStart);
}

void ConfirmationAlert::dismiss() {
    // A second call does nothing, so a dialog's end is announced once for each showing. isHidden()
    // looks at the alert's own state: one asked under a parent that is not on screen is still put
    // away.
    if (isHidden()) {
        return;
    }
    hide();
    announce(this, QAccessible::DialogEnd);
}

QString ConfirmationAlert::title() const {
    return m_title->text();
}

QString ConfirmationAlert::message() const {
    return m_message->text();
}

AlertButton* ConfirmationAlert::keyedButton() const {
    // When neither answer has the keyboard, the destructive one counts as keyed, in line with the
    // default that ask() sets.
    return m_cancel->hasFocus() ? m_cancel : m_destructive;
}

void ConfirmationAlert::keepKeyboard(QWidget* now) {
    if (auto* button = qobject_cast<AlertButton*>(now); button != nullptr && isAncestorOf(button)) {
        m_lastKeyed = button;
        return;
    }
    // Null means no widget of the application has the keyboard, and another window may keep it;
    // only a move within this window is turned back.
    if (isHidden() || now == nullptr || now->window() != window()) {
        return;
    }
    // Waiting for the next turn lets the focus change under way finish before another starts. The
    // alert may be dismissed by then, so visibility is checked again.
    QTimer::singleShot(0, this, [this] {
        if (isVisible() && m_lastKeyed) {
            m_lastKeyed->setFocus(Qt::OtherFocusReason);
        }
    });
}

// With two answers, forward and backward both lead to the other one, so the direction is ignored.
// Returning true tells Qt the move is done, which keeps Tab from leaving the alert.
bool ConfirmationAlert::focusNextPrevChild(bool) {
    (keyedButton() == m_cancel ? m_destructive : m_cancel)->setFocus(Qt::TabFocusReason);
    return true;
}

void ConfirmationAlert::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        Q_EMIT answered(Answer::cancel);
        return;
    }
    // Enter on the keypad carries the keypad modifier, which is masked out so that it counts as
    // plain. Shift+Return keeps its modifier, so it presses nothing and is swallowed below.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        keyedButton()->click();
        return;
    }
    // Nothing beneath the question acts on a key while it waits for its answer.
    event->accept();
}

void ConfirmationAlert::mousePressEvent(QMouseEvent* event) {
    // A press left unaccepted would travel on to the parent widget, the overlay beneath the
    // backdrop.
    event->accept();
}

void ConfirmationAlert::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // The labels hold colours of their own, so they are set again when the palette changes.
    // Setting a child's palette sends no palette change back to this widget, so this doesn't loop.
    if (event->type() == QEvent::PaletteChange) {
        applyColors();
    }
}

void ConfirmationAlert::applyColors() {
    const QPalette& colors = palette();
    for (const auto& [label, color] : {std::pair{m_title, VorlaColor::label(colors)},
                                       std::pair{m_message, VorlaColor::secondaryLabel(colors)}}) {
        // Starting from the label's own palette changes the text colour and leaves its other roles
        // as they are.
        QPalette text = label->palette();
        text.setColor(QPalette::WindowText, color);
        label->setPalette(text);
    }
}

void ConfirmationAlert::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The backdrop darkens what lies beneath as a shadow does, in either appearance.
    RoundedShape::fill(painter, rect(), CornerRadius::window, VorlaColor::shadow(backdropAlpha));
}

} // namespace vorla
