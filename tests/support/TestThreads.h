#pragma once

#include "Features/Threads/ThreadModels.h"

#include <QUuid>
#include <optional>

// The threads, events and Places the suites build their worlds from.
namespace vorla::testing {

// A stable id per number, so a failing test names the same ids on every run and ids sort by number.
inline QUuid fixedID(int number) {
    return QUuid(QStringLiteral("00000000-0000-4000-8000-%1").arg(number, 12, 10, QChar(u'0')));
}

inline ThreadEvent update(const QUuid& id, Date timestamp, const QString& text,
                          ThreadTurn turn = ThreadTurn::mine,
                          std::optional<QList<ThreadReference>> previousPlaces = std::nullopt) {
    return ThreadEvent{ThreadEvent::Update{id, timestamp, text, turn, std::move(previousPlaces)}};
}

inline ThreadEvent resolution(const QUuid& id, Date timestamp) {
    return ThreadEvent{ThreadEvent::Resolved{id, timestamp}};
}

// Events told apart by number, with the ids of fixedID: a status "status N" written at Date(N) unless told
// otherwise.
inline ThreadEvent update(int number, ThreadTurn turn = ThreadTurn::mine,
                          std::optional<Date> at = std::nullopt, const QString& text = {}) {
    return update(fixedID(number), at.value_or(Date(number)),
                  text.isEmpty() ? QStringLiteral("status %1").arg(number) : text, turn);
}

inline ThreadEvent resolution(int number, Date at = Date()) {
    return resolution(fixedID(number), at);
}

inline ThreadReference place(const QUuid& id, const QString& label, const QString& value) {
    return ThreadReference(id, label, value, PlaceIcon::document, std::nullopt, Date(100));
}

inline WorkThread workThread(const QUuid& id, const QString& title, QList<ThreadEvent> timeline = {}) {
    WorkThread thread;
    thread.id = id;
    thread.title = title;
    thread.timeline = std::move(timeline);
    return thread;
}

// A thread whose one status was written at `touched`; the list orders open threads of one section by it,
// the one left alone longest first.
inline WorkThread makeThread(const QString& title, ThreadTurn turn, Date touched,
                             const QList<ThreadReference>& places = {}, const QList<QUuid>& tagIDs = {}) {
    WorkThread thread =
        workThread(QUuid::createUuid(), title,
                   {update(QUuid::createUuid(), touched, QStringLiteral("Status of ") + title, turn)});
    thread.references = places;
    thread.tagIDs = tagIDs;
    return thread;
}

inline WorkThread resolvedThread(WorkThread thread, Date at) {
    thread.timeline.append(resolution(QUuid::createUuid(), at));
    return thread;
}

inline ThreadReference makePlace(const QString& label) {
    return ThreadReference(QUuid::createUuid(), label, std::nullopt, std::nullopt, std::nullopt, Date(0));
}

} // namespace vorla::testing
