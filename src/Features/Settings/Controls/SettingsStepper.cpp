/*
 * Turns button clicks and arrow keys into requests for a new whole number. Both routes meet in
 * step(), which clamps against the range last given to setValue() and emits stepped() without
 * storing the result. The number and the buttons' enabled state therefore change only when
 * setValue() is called again.
 */
#include "Features/Settings/Controls/SettingsStepper.h"

#include "DesignSystem/Spacing.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QToolButton>

namespace vorla {
namespace {

QToolButton* stepButton(const QString& text, QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setText(text);
    button->setAutoRepeat(true);
    button->setFixedSize(26, 22);
    // The buttons refuse focus so that it stays on the stepper, whose keyPressEvent() handles Up
    // and Down.
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

} // namespace

SettingsStepper::SettingsStepper(const QString& accessibleName, QWidget* parent)
    : QWidget(parent)
    , m_decrement(stepButton(QStringLiteral("−"), this))
    , m_increment(stepButton(QStringLiteral("+"), this)) {
    setAccessibleName(accessibleName);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins({});
    layout->setSpacing(spacing::points(Spacing::xxxSmall));
    layout->addWidget(m_decrement);
    layout->addWidget(m_increment);
    connect(m_decrement, &QToolButton::clicked, this, [this] { step(-1); });
    connect(m_increment, &QToolButton::clicked, this, [this] { step(1); });
}

void SettingsStepper::setValue(qint64 value, qint64 minimum, qint64 maximum) {
    m_value = value;
    m_minimum = minimum;
    m_maximum = maximum;
    m_decrement->setEnabled(value > minimum);
    m_increment->setEnabled(value < maximum);
}

void SettingsStepper::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down) {
        step(event->key() == Qt::Key_Up ? 1 : -1);
        return;
    }
    QWidget::keyPressEvent(event);
}

void SettingsStepper::step(qint64 delta) {
    // At value 5 in the range 1 to 5, a step of 1 gives 6, is clamped back to 5 and emits nothing.
    // std::clamp requires that the minimum does not exceed the maximum.
    const qint64 next = std::clamp(m_value + delta, m_minimum, m_maximum);
    if (next != m_value) {
        Q_EMIT stepped(next);
    }
}

} // namespace vorla
