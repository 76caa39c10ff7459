// Thread links: copying a thread as a link, pasting one into the Places, recognising one typed into the
// Place editor, naming thread Places, and following a link with the way back kept on a stack.

#include "Features/Overlay/Session/OverlaySession.h"
#include "Features/Overlay/Session/Pasteboard.h"
#include "Features/Overlay/Session/PlaceEditorDraft.h"
#include "Features/Places/PlacePageTitles.h"
#include "Features/Threads/ThreadLink.h"
#include "Features/Threads/ThreadStore.h"

#include <algorithm>

namespace vorla {

bool OverlaySession::copyThread(const std::optional<QUuid>& id, Pasteboard& pasteboard) {
    std::optional<QUuid> target = id;
    if (!target) {
        switch (m_screen.kind()) {
        case Screen::Kind::list:
            target = m_selectedID;
            break;
        case Screen::Kind::detail:
            target = m_screen.detailID();
            break;
        case Screen::Kind::create:
            break;
        }
    }
    if (!target || !m_store.thread(*target)) {
        return false;
    }
    if (!pasteboard.copy(ThreadLink::text(*target))) {
        setError(QStringLiteral("The thread could not be copied. Try again."));
        onSound(SoundCue::error);
        return false;
    }
    setError(std::nullopt);
    setNotice(Notice::make(QStringLiteral("Thread copied")));
    onSound(SoundCue::updateCopied);
    return true;
}

std::optional<WorkThread> OverlaySession::threadLinkTarget(const QUuid& targetID,
                                                           const std::optional<QUuid>& replacing) {
    const std::optional<WorkThread> target = m_store.thread(targetID);
    if (!target) {
        setError(QStringLiteral("This thread is no longer available."));
        return std::nullopt;
    }
    if (const std::optional<WorkThread> open = thread(); open && open->id == targetID) {
        setError(QStringLiteral("A thread cannot link to itself."));
        return std::nullopt;
    }
    const QList<ThreadReference> places = draftReferences();
    if (std::ranges::any_of(places, [&](const ThreadReference& place) {
            return place.id != replacing && place.targetThreadID == targetID;
        })) {
        setError(QStringLiteral("This thread is already in Places."));
        return std::nullopt;
    }
    return target;
}

bool OverlaySession::pasteThreadLink(const QString& text, Date date) {
    if (m_tool && m_tool->kind() != Tool::Kind::places) {
        return false;
    }
    const std::optional<QUuid> targetID = ThreadLink::targetID(text);
    if (!targetID) {
        return false;
    }
    const std::optional<WorkThread> target = threadLinkTarget(*targetID, std::nullopt);
    if (!target) {
        // Over the composer the reason shows briefly; the Places tool has its own error line.
        if (!m_tool) {
            setNotice(Notice::make(m_error.value_or(QString())));
            setError(std::nullopt);
        }
        onSound(SoundCue::error);
        return true;
    }
    if (m_screen.kind() == Screen::Kind::list) {
        create();
    }
    if (!canCompose()) {
        return true;
    }
    const ThreadReference place(QUuid::createUuid(), QString(), target->displayTitle(), std::nullopt,
                                target->id, date);
    QList<ThreadReference> places = draftReferences();
    places.append(place);
    updatePlacesDraft(places, QStringLiteral("Link Thread"));
    setPreferredPlaceID(place.id);
    setNotice(Notice::make(QStringLiteral("Thread linked"), true));
    onSound(SoundCue::placesImported);
    if (!isShowingPlaces()) {
        setPlacesPasteRevision(m_placesPasteRevision + 1);
    }
    return true;
}

bool OverlaySession::recognizeThreadInPlaceEditor() {
    PlaceEditorDraft* draft = placeEditor();
    if (!draft || draft->targetThreadID()) {
        return false;
    }
    const std::optional<QUuid> targetID = ThreadLink::targetID(draft->value());
    if (!targetID) {
        return false;
    }
    const std::optional<WorkThread> target = threadLinkTarget(*targetID, draft->referenceID());
    if (!target) {
        return true;
    }
    draft->setTargetThreadID(target->id);
    draft->setValue(target->displayTitle());
    draft->setIcon(std::nullopt);
    setError(std::nullopt);
    return true;
}

QString OverlaySession::placeTitle(const ThreadReference& place) const {
    if (!place.label.isEmpty()) {
        return place.label;
    }
    if (place.targetThreadID) {
        // The linked thread's current title; the stored value only stands in once it is gone.
        if (const std::optional<WorkThread> target = m_store.thread(*place.targetThreadID)) {
            return target->displayTitle();
        }
        return place.value.value_or(QStringLiteral("Thread unavailable"));
    }
    if (const std::optional<QUrl> url = place.url()) {
        if (const std::optional<QString> title = m_pageTitles.title(*url)) {
            return *title;
        }
    }
    return place.value.value_or(QString());
}

bool OverlaySession::isThreadLinkUnavailable(const ThreadReference& place) const {
    return place.targetThreadID && !m_store.thread(*place.targetThreadID);
}

void OverlaySession::openLinkedThread(const ThreadReference& place) {
    if (!place.targetThreadID) {
        return;
    }
    const QUuid targetID = *place.targetThreadID;
    const std::optional<WorkThread> source = thread();
    if (source && source->id == targetID) {
        return;
    }
    if (!m_store.thread(targetID)) {
        setError(QStringLiteral("This thread is no longer available. You can remove its place."));
        return;
    }
    ThreadVisit visit;
    visit.screen = m_screen;
    visit.title = m_titleInput;
    visit.savedTitle = source ? std::optional(source->title) : std::nullopt;
    visit.titleBeforeEditing = m_titleBeforeEditing;
    visit.status = m_statusInput;
    visit.turn = m_turn;
    visit.reopening = m_reopening;
    visit.places = m_placesDraft;
    visit.undo = m_draftUndoHistory;
    visit.redo = m_draftRedoHistory;
    visit.tool = m_tool;
    visit.preferredPlaceID = place.id;
    visit.selectedID = m_selectedID;
    visit.reviewPosition = m_reviewPosition;
    visit.historyExpanded = m_historyUpdatesExpanded;
    visit.draftTagNames = m_draftTagNames;
    QList<ThreadVisit> visits = m_threadVisits;
    visits.append(visit);
    setThreadVisits(visits);
    open(targetID, true);
}

} // namespace vorla
