/*
 * Shows the session's current notice as a small rounded card and asks the session to dismiss it
 * when its time is up. Every session signal it listens to leads to showNotice, which reads the
 * whole state afresh instead of relying on what changed. The timer does not hide the widget: it
 * hands the notice's id back to the session, and the toast goes only when showNotice finds no
 * notice left.
 */
#include "Features/Overlay/Views/OverlayNoticeToast.h"

#include "DesignSystem/CornerRadius.h"
#include "DesignSystem/RoundedShape.h"
#include "DesignSystem/Spacing.h"
#include "DesignSystem/VorlaColor.h"
#include "DesignSystem/VorlaFont.h"
#include "Features/Overlay/Session/OverlaySession.h"
#include "Foundation/KeyGlyphs.h"

#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTimer>

namespace vorla {

namespace {
constexpr std::chrono::milliseconds plainLifetime{2000};
constexpr std::chrono::milliseconds undoLifetime{5000};

void singleShot(QObject* context, std::chrono::milliseconds delay, std::function<void()> action) {
    QTimer::singleShot(delay, context, std::move(action));
}
} // namespace

// Without a timer of its own the toast uses QTimer; a caller that passes one decides itself when
// the delay is over.
OverlayNoticeToast::OverlayNoticeToast(OverlaySession& session, QWidget* parent, Timer timer)
    : QWidget(parent)
    , m_session(session)
    , m_timer(timer ? std::move(timer) : Timer(&singleShot))
    , m_text(new QLabel(this))
    , m_undo(new QPushButton(tr("Undo"), this)) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(spacing::margins(spacing::horizontal, Spacing::large) +
                               spacing::margins(spacing::vertical, Spacing::small));
    layout->setSpacing(spacing::points(Spacing::small));
    const QFont font = VorlaFont::system(13, QFont::Medium);
    m_text->setFont(font);
    m_text->setWordWrap(true);
    m_text->setTextFormat(Qt::PlainText);
    // Two lines at most: with a line spacing of 16 the label stops at 32, and longer text is cut
    // off there.
    m_text->setMaximumHeight(QFontMetrics(font).lineSpacing() * 2);
    layout->addWidget(m_text);
    QFont underlined = font;
    underlined.setUnderline(true);
    m_undo->setFont(underlined);
    m_undo->setFlat(true);
    m_undo->setCursor(Qt::PointingHandCursor);
    // A click on Undo must not take the keyboard from the field that has it.
    m_undo->setFocusPolicy(Qt::NoFocus);
    m_undo->setAccessibleName(tr("Undo draft change"));
    m_undo->setStyleSheet(
        QStringLiteral("QPushButton { border: none; padding: 0; background: transparent; }"));
    layout->addWidget(m_undo);
    connect(m_undo, &QPushButton::clicked, this, [this] { m_session.restoreDraft(false); });

    auto* shadow = new QGraphicsDropShadowEffect(this);
    shadow->setBlurRadius(36);
    shadow->setOffset(0, 8);
    shadow->setColor(QColor(0, 0, 0, 90));
    setGraphicsEffect(shadow);

    // The Undo button depends on the History being shown and on the draft's undo steps as well as
    // on the notice, so changes of all three are followed.
    for (const auto signal : {&OverlaySession::noticeChanged, &OverlaySession::toolChanged,
                              &OverlaySession::draftHistoryChanged}) {
        connect(&session, signal, this, &OverlayNoticeToast::showNotice);
    }
    showNotice();
}

// Asks for visibility relative to the parent, so the text can be read even while the window itself
// is not shown.
QString OverlayNoticeToast::text() const {
    return isVisibleTo(parentWidget()) ? m_text->text() : QString();
}

bool OverlayNoticeToast::offersUndo() const {
    return !m_undo->isHidden();
}

void OverlayNoticeToast::showNotice() {
    const std::optional<OverlayNotice>& notice = m_session.notice();
    setVisible(notice.has_value());
    if (!notice) {
        return;
    }
    m_text->setText(keyGlyphs::linuxText(notice->text));
    const bool inHistory = m_session.isShowingHistory();
    m_undo->setVisible(notice->offersDraftUndo && !inHistory && !m_session.draftUndoHistory().isEmpty());
    setAttribute(Qt::WA_TransparentForMouseEvents, !notice->offersDraftUndo);
    adjustSize();
    // showNotice also runs for tool and draft changes, so only a new id starts a timer; otherwise
    // each of them would add another. Each timer keeps its own id: if a draft notice shown at 0 s
    // gives way to a plain one at 4 s, the timer ending at 5 s still names the first, and the
    // plain one's ends at 6 s.
    if (notice->id != m_shownID) {
        m_shownID = notice->id;
        const QUuid id = notice->id;
        m_timer(this, notice->offersDraftUndo ? undoLifetime : plainLifetime,
                [this, id] { m_session.dismissNotice(id); });
    }
    raise();
}

void OverlayNoticeToast::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF shape(rect());
    RoundedShape::fill(painter, shape, CornerRadius::panel, VorlaColor::material(palette()));
    RoundedShape::strokeInside(painter, shape, CornerRadius::panel, VorlaColor::border(palette()));
}

} // namespace vorla
