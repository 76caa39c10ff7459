#pragma once

#include <QAbstractSpinBox>
#include <QTime>
#include <optional>

namespace vorla {

// An hour-and-minute field that shows its time in the locale's short form ("9:00 AM" in English, "09:00" in
// German) and reads a time typed in that form or as a 24-hour "21:30", whichever the locale. The arrow keys
// and buttons step the hour when the caret is in it, else the minutes, round the clock.
class TimeOfDayField final : public QAbstractSpinBox {
    Q_OBJECT

public:
    explicit TimeOfDayField(const QLocale& locale, QWidget* parent = nullptr);

    QTime time() const { return m_time; }
    // Shows the time; text being typed that already reads as it stays as typed.
    void setTime(QTime time);

    // The time a text stands for, in the locale's short form, or in the 24-hour form; none for anything else.
    static std::optional<QTime> read(const QString& text, const QLocale& locale);

    QSize sizeHint() const override;
    void stepBy(int steps) override;

Q_SIGNALS:
    // The user typed or stepped to another time.
    void timeChanged(QTime time);

protected:
    QValidator::State validate(QString& input, int& position) const override;
    void fixup(QString& input) const override;
    StepEnabled stepEnabled() const override;

private:
    QString shown(QTime time) const;
    void typed(const QString& text);

    QTime m_time{0, 0};
};

} // namespace vorla
