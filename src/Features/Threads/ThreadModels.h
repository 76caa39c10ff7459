#pragma once

#include "Features/Threads/ThreadReminder.h"
#include "Foundation/Date.h"
#include "Foundation/TextRange.h"

#include <QList>
#include <QString>
#include <QUrl>
#include <QUuid>
#include <array>
#include <optional>
#include <variant>

namespace vorla {

class Calendar;

enum class ThreadTurn { mine, theirs };
inline constexpr std::array allThreadTurns{ThreadTurn::mine, ThreadTurn::theirs};
QString toText(ThreadTurn turn);
std::optional<ThreadTurn> threadTurnFromText(QStringView text);

enum class PlaceIcon { document, conversation, design, code, folder, checklist, meeting };
inline constexpr std::array allPlaceIcons{PlaceIcon::document, PlaceIcon::conversation, PlaceIcon::design,
                                          PlaceIcon::code,     PlaceIcon::folder,       PlaceIcon::checklist,
                                          PlaceIcon::meeting};
QString toText(PlaceIcon icon);
std::optional<PlaceIcon> placeIconFromText(QStringView text);

enum class ThreadSection { yourTurn = 0, waiting = 1, resolved = 2 };
inline constexpr std::array allThreadSections{ThreadSection::yourTurn, ThreadSection::waiting,
                                              ThreadSection::resolved};
std::optional<ThreadSection> threadSectionFromInteger(qint64 value);

// One Place of a thread: a web link, a file path, an identifier, a note or a link to another thread.
struct ThreadReference {
    QUuid id;
    QString label;
    std::optional<QString> value;
    std::optional<PlaceIcon> icon;
    std::optional<QUuid> targetThreadID;
    Date addedAt;

    ThreadReference() = default;

    // The one way user input, pasted text and database rows become a Place: the label's white space is
    // collapsed and the value is put on one line (an empty value becomes none).
    ThreadReference(QUuid id, const QString& label, const std::optional<QString>& value,
                    std::optional<PlaceIcon> icon, std::optional<QUuid> targetThreadID, Date addedAt);

    // Keeps the fields exactly as given, as decoding stored JSON must.
    static ThreadReference stored(QUuid id, QString label, std::optional<QString> value,
                                  std::optional<PlaceIcon> icon, std::optional<QUuid> targetThreadID,
                                  Date addedAt);

    // Whether the two Places would show the same thing, ignoring id and addedAt.
    bool hasSameContent(const ThreadReference& other) const;
    // A text equal for two Places exactly when they have the same content, to find duplicates by hashing.
    QString contentKey() const;

    // The Place's link, derived from its value.
    std::optional<QUrl> url() const;

    friend bool operator==(const ThreadReference& first, const ThreadReference& second);
};

// One entry of a thread's timeline: a status update or a resolution.
struct ThreadEvent {
    struct Update {
        QUuid id;
        Date timestamp;
        QString text;
        ThreadTurn turn = ThreadTurn::mine;
        // The Places as they stood before this update; none when the update did not change them.
        std::optional<QList<ThreadReference>> previousPlaces;

        friend bool operator==(const Update& first, const Update& second);
    };
    struct Resolved {
        QUuid id;
        Date timestamp;

        friend bool operator==(const Resolved&, const Resolved&) = default;
    };

    std::variant<Update, Resolved> value;

    QUuid id() const;
    Date timestamp() const;
    const Update* update() const { return std::get_if<Update>(&value); }
    bool isResolution() const { return std::holds_alternative<Resolved>(value); }

    friend bool operator==(const ThreadEvent&, const ThreadEvent&) = default;
};

// An open thread's age thresholds in calendar days.
struct ThreadAging {
    qint64 staleDays = 3;
    qint64 veryStaleDays = 7;

    friend bool operator==(const ThreadAging&, const ThreadAging&) = default;
};

enum class Staleness { fresh = 0, stale = 1, veryStale = 2 };

// One tracked piece of work.
struct WorkThread {
    QUuid id;
    QString title;
    std::optional<ThreadReminder> reminder;
    std::optional<Date> snoozedUntil;
    QList<ThreadReference> references;
    QList<QUuid> tagIDs;
    QList<ThreadEvent> timeline;

    bool isResolved() const;
    // Resolved, or else whose turn the latest status gives (mine without any status).
    ThreadSection section() const;
    QString displayTitle() const;
    QString firstStatus() const;
    const ThreadEvent::Update* latestUpdate() const;
    QString currentStatus() const;
    ThreadTurn currentTurn() const;
    Date lastTouched() const;
    std::optional<Date> resolvedAt() const;
    QList<ThreadEvent::Update> accumulatedUpdates() const;
    bool canChangeResponsibility(const ThreadEvent& event) const;
    bool canDeleteStatus(const ThreadEvent& event) const;
    std::optional<QString> snoozeLabel(Date now, const Calendar& calendar) const;
    double calendarDayAge(Date now, const Calendar& calendar) const;
    QString ageDescription(Date now, const Calendar& calendar) const;
    Staleness attention(Date now, const Calendar& calendar, const ThreadAging& aging) const;

    friend bool operator==(const WorkThread& first, const WorkThread& second);
};

struct WorkTag {
    QUuid id;
    QString name;

    friend bool operator==(const WorkTag& first, const WorkTag& second);
};

// One search result. Matches are identified by their thread's id and never compared.
struct ThreadMatch {
    WorkThread thread;
    QString subtitle;
    std::optional<Date> matchedAt;
    qint64 score = 0;
    std::optional<QString> matchSource;
    QList<TextRange> titleHighlights;
    QList<TextRange> subtitleHighlights;

    QUuid id() const { return thread.id; }
    bool showsSubtitle() const;
};

} // namespace vorla
