#include "Features/Overlay/Views/DateEditor/TimeOfDayField.h"

#include <QLineEdit>
#include <QRegularExpression>
#include <QStyle>
#include <QStyleOptionSpinBox>

namespace vorla {

namespace {

constexpr int secondsPerHour = 3600;
constexpr int secondsPerMinute = 60;
// Enough for any locale's short time while it is being typed; longer text is no time.
constexpr qsizetype longestTyped = 16;

// The runs of digits in a shown time: the hour's first, then the minutes', whatever stands around them.
QList<std::pair<qsizetype, qsizetype>> digitRuns(const QString& text) {
    static const QRegularExpression digits(QStringLiteral("\\d+"));
    QList<std::pair<qsizetype, qsizetype>> runs;
    for (auto match = digits.globalMatch(text); match.hasNext();) {
        const QRegularExpressionMatch run = match.next();
        runs.append({run.capturedStart(), run.capturedEnd()});
    }
    return runs;
}

} // namespace

TimeOfDayField::TimeOfDayField(const QLocale& locale, QWidget* parent)
    : QAbstractSpinBox(parent) {
    setLocale(locale);
    setWrapping(true);
    lineEdit()->setText(shown(m_time));
    connect(lineEdit(), &QLineEdit::textEdited, this, &TimeOfDayField::typed);
    // What was typed is shown again in the locale's form, or as the last time it read when it read as none.
    connect(this, &QAbstractSpinBox::editingFinished, this, [this] { lineEdit()->setText(shown(m_time)); });
}

std::optional<QTime> TimeOfDayField::read(const QString& text, const QLocale& locale) {
    // The locale's short form may set the AM/PM marker apart with a narrow space that nobody types.
    const QString plain =
        QString(text).replace(QChar(0x202F), u' ').replace(QChar(0x00A0), u' ').simplified();
    for (const QString& format :
         {locale.timeFormat(QLocale::ShortFormat), QStringLiteral("H:mm"), QStringLiteral("h:mm AP"),
          QStringLiteral("h:mmAP"), QStringLiteral("h AP"), QStringLiteral("hAP")}) {
        for (const QLocale& reading : {locale, QLocale::c()}) {
            if (const QTime time = reading.toTime(plain, format); time.isValid()) {
                return time;
            }
        }
    }
    return std::nullopt;
}

void TimeOfDayField::setTime(QTime time) {
    m_time = time;
    if (!lineEdit()->hasFocus() || read(text(), locale()) != time) {
        lineEdit()->setText(shown(time));
    }
}

QString TimeOfDayField::shown(QTime time) const {
    return locale().toString(time, locale().timeFormat(QLocale::ShortFormat));
}

void TimeOfDayField::typed(const QString& text) {
    if (const std::optional<QTime> time = read(text, locale()); time && *time != m_time) {
        m_time = *time;
        Q_EMIT timeChanged(m_time);
    }
}

QValidator::State TimeOfDayField::validate(QString& input, int&) const {
    if (read(input, locale())) {
        return QValidator::Acceptable;
    }
    // Anything short may still become a time as the user types on.
    return input.size() <= longestTyped ? QValidator::Intermediate : QValidator::Invalid;
}

void TimeOfDayField::fixup(QString& input) const {
    input = shown(m_time);
}

QAbstractSpinBox::StepEnabled TimeOfDayField::stepEnabled() const {
    return StepUpEnabled | StepDownEnabled;
}

void TimeOfDayField::stepBy(int steps) {
    const QString before = text();
    const QList<std::pair<qsizetype, qsizetype>> runs = digitRuns(before);
    const bool onHour = runs.isEmpty() || lineEdit()->cursorPosition() <= runs.first().second;
    m_time = m_time.addSecs(steps * (onHour ? secondsPerHour : secondsPerMinute));
    const QString after = shown(m_time);
    lineEdit()->setText(after);
    // The caret stays in the number it stepped, so that the next step steps it again.
    const QList<std::pair<qsizetype, qsizetype>> placed = digitRuns(after);
    if (const qsizetype run = onHour ? 0 : 1; run < placed.size()) {
        lineEdit()->setCursorPosition(static_cast<int>(placed.at(run).second));
    }
    Q_EMIT timeChanged(m_time);
}

QSize TimeOfDayField::sizeHint() const {
    ensurePolished();
    // Wide enough for the widest time of the day in the locale's form, with room for the caret.
    int widest = 0;
    for (const QTime time : {QTime(0, 0), QTime(10, 58), QTime(12, 58), QTime(22, 58)}) {
        widest = std::max(widest, fontMetrics().horizontalAdvance(shown(time)));
    }
    QStyleOptionSpinBox option;
    initStyleOption(&option);
    const QSize text(widest + 2 * style()->pixelMetric(QStyle::PM_DefaultFrameWidth) + 4,
                     lineEdit()->sizeHint().height());
    return style()->sizeFromContents(QStyle::CT_SpinBox, &option, text, this);
}

} // namespace vorla
