#include "Features/Overlay/Session/OverlaySession.h"

#include "Features/Overlay/Session/ChangedValue.h"
#include "Features/Overlay/Session/Composer/ThreadComposer.h"
#include "Features/Overlay/Session/History/HistoryEditor.h"
#include "Features/Overlay/Session/List/OverlayList.h"
#include "Features/Overlay/Session/Navigation/ThreadNavigation.h"
#include "Features/Overlay/Session/Places/PlacesEditor.h"
#include "Features/Overlay/Session/Reminders/ThreadDateEditor.h"
#include "Features/Overlay/Session/Tags/TagEditor.h"
#include "Features/Overlay/Session/Tags/TagPicker.h"
#include "Features/Threads/ThreadStore.h"
#include "Foundation/Unicode.h"

namespace vorla {

OverlaySession::OverlaySession(const OverlaySessionServices& services, QObject* parent)
    : QObject(parent)
    , m_services(services)
    , m_tags(std::make_unique<TagEditor>(*this))
    , m_list(std::make_unique<OverlayList>(*this))
    , m_composer(std::make_unique<ThreadComposer>(*this))
    , m_places(std::make_unique<PlacesEditor>(*this))
    , m_history(std::make_unique<HistoryEditor>(*this))
    , m_navigation(std::make_unique<ThreadNavigation>(*this)) {
    // Unfinished work is the new-thread screen, the editors, the followed links and the composer's drafts.
    const auto check = [this] { checkUnfinishedWork(); };
    connect(this, &OverlaySession::screenChanged, this, check);
    connect(this, &OverlaySession::toolChanged, this, check);
    connect(m_composer.get(), &ThreadComposer::changed, this, check);
    connect(m_composer.get(), &ThreadComposer::draftHistoryChanged, this, check);
    connect(m_places.get(), &PlacesEditor::changed, this, check);
    connect(m_navigation.get(), &ThreadNavigation::visitsChanged, this, check);
    connect(&m_services.store, &ThreadStore::threadsChanged, this, check);
    // Every change of the composer counts: the moment the turn starts to differ is the one that collapses.
    connect(m_composer.get(), &ThreadComposer::changed, this,
            &OverlaySession::collapseOnResponsibilityChange);
}

OverlaySession::~OverlaySession() = default;

void OverlaySession::checkUnfinishedWork() {
    // Once the operation under way has ended: halfway through one, the work may look finished for a moment.
    if (std::exchange(m_checkPending, true)) {
        return;
    }
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_checkPending = false;
            const bool prevents = preventsAutomaticReset();
            if (std::exchange(m_preventedReset, prevents) && !prevents) {
                m_navigation->resumePendingNotification();
            }
        },
        Qt::QueuedConnection);
}

void OverlaySession::collapseOnResponsibilityChange() {
    const bool changing = m_composer->isChangingResponsibility();
    if (changing && !m_wasChangingResponsibility) {
        m_history->setUpdatesExpanded(false);
    }
    m_wasChangingResponsibility = changing;
}

std::optional<WorkThread> OverlaySession::thread() const {
    const std::optional<QUuid> id = m_screen.detailID();
    return id ? store().thread(*id) : std::nullopt;
}

void OverlaySession::setScreen(const Screen& screen) {
    if (assignChanged(m_screen, screen)) {
        Q_EMIT screenChanged();
    }
}

void OverlaySession::setTool(const std::optional<Tool>& tool) {
    // Tools have no equality: every assignment is a change.
    m_tool = tool;
    keepToolState();
    Q_EMIT toolChanged();
}

void OverlaySession::keepToolState() {
    std::optional<ThreadDateEditor::Purpose> purpose;
    if (isToolOpen(Tool::Kind::reminder)) {
        purpose = ThreadDateEditor::Purpose::reminder;
    } else if (isToolOpen(Tool::Kind::snooze)) {
        purpose = ThreadDateEditor::Purpose::snooze;
    }
    if (!purpose) {
        m_dateEditor.reset();
    } else if (!m_dateEditor || m_dateEditor->purpose() != *purpose) {
        m_dateEditor = std::make_shared<ThreadDateEditor>(*purpose, *this, m_services.preferences);
        m_dateEditor->appear();
    }
    if (!isToolOpen(Tool::Kind::tags)) {
        m_tagPicker.reset();
    } else if (!m_tagPicker) {
        m_tagPicker = std::make_shared<TagPicker>(*this);
    }
}

bool OverlaySession::isToolOpen(Tool::Kind kind) const {
    return m_tool && m_tool->kind() == kind;
}

bool OverlaySession::isShowing(Tool::Panel panel) const {
    return m_tool && m_tool->panel() == panel;
}

void OverlaySession::setConfirmation(const std::optional<Confirmation>& confirmation) {
    if (assignChanged(m_confirmation, confirmation)) {
        Q_EMIT confirmationChanged();
    }
}

void OverlaySession::setError(const std::optional<QString>& error) {
    if (assignChanged(m_error, error)) {
        Q_EMIT errorChanged();
    }
}

void OverlaySession::setNotice(const std::optional<Notice>& notice) {
    if (assignChanged(m_notice, notice)) {
        Q_EMIT noticeChanged();
    }
}

void OverlaySession::dismissNotice(const QUuid& noticeID) {
    if (m_notice && m_notice->id == noticeID) {
        setNotice(std::nullopt);
    }
}

void OverlaySession::notePresented() {
    ++m_presentationRevision;
    Q_EMIT presentationRevisionChanged();
}

bool OverlaySession::attempt(const std::function<std::expected<void, ThreadStoreError>()>& action) {
    const auto result = action();
    if (result) {
        setError(std::nullopt);
        return true;
    }
    setError(result.error().errorDescription());
    if (!result.error().isQuiet()) {
        m_services.onSound(SoundCue::error);
    }
    return false;
}

bool OverlaySession::preventsAutomaticReset() const {
    if (m_screen.kind() == Screen::Kind::create) {
        return true;
    }
    if (m_tool) {
        switch (m_tool->kind()) {
        case Tool::Kind::placeEditor:
        case Tool::Kind::reminder:
        case Tool::Kind::snooze:
        case Tool::Kind::historyEditor:
            return true;
        case Tool::Kind::places:
        case Tool::Kind::history:
        case Tool::Kind::tags:
            break;
        }
    }
    if (!m_navigation->threadVisits().isEmpty()) {
        return true;
    }
    const std::optional<WorkThread> open = thread();
    if (!open) {
        return false;
    }
    return m_composer->hasStatusDraft() ||
           !unicode::canonicallyEqual(m_composer->titleInput().text, open->title);
}

} // namespace vorla
