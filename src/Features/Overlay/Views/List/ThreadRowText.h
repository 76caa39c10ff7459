#pragma once

#include "Features/Threads/ThreadModels.h"
#include "Foundation/Calendar.h"
#include "Foundation/Date.h"

#include <QFont>
#include <QString>
#include <QStringList>
#include <optional>

namespace vorla {

// Everything a list row shows that is worked out from the thread, the match and the moment the list is
// drawn for; the row painter only lays these out.
class ThreadRowText {
public:
    // The colours a trailing text takes besides the secondary style.
    enum class Tone { secondary, orange, red };

    struct Emphasis {
        QFont::Weight weight = QFont::Normal;
        Tone tone = Tone::secondary;
        friend bool operator==(const Emphasis&, const Emphasis&) = default;
    };

    ThreadRowText(const ThreadMatch& match, QStringList tagNames, Date now, Calendar calendar,
                  ThreadAging aging);

    bool isSearchHit() const { return m_match.score >= 1; }
    // "#a #b +2" for four tags: two names and how many more.
    QString tagSummary() const;
    // The match's date (as "Mar 5") and " · " before its subtitle, when the match has a date.
    QString subtitle() const;
    // The source line under a search hit's excerpt, if the match has a source.
    std::optional<QString> sourceLine() const;
    // Age by calendar days against the thresholds; reminders and resolution play no part.
    Staleness staleness() const;
    // The first trailing line: the turn for a search hit, else the reminder; none for resolved threads.
    std::optional<QString> trailingTitle() const;
    Emphasis trailingTitleEmphasis() const;
    // The second trailing line: the resolution date or the age.
    QString ageText() const;
    Tone ageTone() const;
    QString accessibilityLabel() const;
    QString accessibilityValue() const;
    QString accessibilityStatus() const;
    QString helpText() const;

private:
    QString completeDate(Date date) const;

    const ThreadMatch& m_match;
    const QStringList m_tagNames;
    const Date m_now;
    const Calendar m_calendar;
    const ThreadAging m_aging;
};

} // namespace vorla
