#pragma once

#include <QWidget>

class QToolButton;

namespace vorla {

// A stepper without a field of its own: a "−" and a "+" button that change a whole number by one within a
// closed range; each end's button is unavailable at that end. The Up and Down keys step as well.
class SettingsStepper final : public QWidget {
    Q_OBJECT

public:
    explicit SettingsStepper(const QString& accessibleName, QWidget* parent = nullptr);

    // Shows a value and its range; nothing is reported back.
    void setValue(qint64 value, qint64 minimum, qint64 maximum);
    qint64 value() const { return m_value; }

    QToolButton& decrement() const { return *m_decrement; }
    QToolButton& increment() const { return *m_increment; }

Q_SIGNALS:
    // The user stepped to a new value.
    void stepped(qint64 value);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void step(qint64 delta);

    QToolButton* m_decrement;
    QToolButton* m_increment;
    qint64 m_value = 0;
    qint64 m_minimum = 0;
    qint64 m_maximum = 0;
};

} // namespace vorla
