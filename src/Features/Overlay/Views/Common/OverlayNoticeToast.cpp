/*
 * Shows the session's current notice as a toast and times its end. Changes of the notice, of the
 * tool on stage and of the draft history all lead to showNotice, which reads the state afresh each
 * time, so their order does not matter. A new notice starts a timer that dismisses it by its id
 * through a command; the fade out begins once showNotice finds no notice. The end value of
 * m_animation tells which way the toast is heading: 1 for in, 0 for out.
 */
#include "Features/Overlay/Views/Common/OverlayNoticeToast.h"

#include "DesignSystem/FloatingSurface.h"
#include "DesignSystem/ReduceMotion.h"
#include "DesignSystem/Spacing.h"
#include "DesignSystem/VorlaFont.h"
#include "Features/Overlay/Commands/Thread/ThreadCommands.h"
#include "Features/Overlay/Session/Composer/ThreadComposer.h"
#include "Features/Overlay/Session/OverlayScene.h"
#include "Features/Overlay/Views/Common/ScaleFadeEffect.h"
#include "Foundation/KeyGlyphs.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QTimer>
#include <algorithm>
#include <cmath>

namespace vorla {

namespace {
constexpr std::chrono::milliseconds plainLifetime{2000};
constexpr std::chrono::milliseconds undoLifetime{5000};
constexpr int transitionMilliseconds = 180;
constexpr qreal startScale = 0.9;

void singleShot(QObject* context, std::chrono::milliseconds delay, std::function<void()> action) {
    QTimer::singleShot(delay, context, std::move(action));
}
} // namespace

OverlayNoticeToast::OverlayNoticeToast(const OverlayScene& scene, const ThreadComposer& composer,
                                       const OverlayCommands& commands, QWidget* parent, Timer timer)
    : QWidget(parent)
    , m_scene(scene)
    , m_composer(composer)
    , m_commands(commands)
    , m_timer(timer ? std::move(timer) : Timer(&singleShot))
    , m_card(new FloatingSurface(CornerRadius::panel, this))
    , m_text(new QLabel(m_card))
    , m_undo(new QPushButton(tr("Undo"), m_card))
    , m_transition(new ScaleFadeEffect(startScale, this))
    , m_animation(new QPropertyAnimation(m_transition, "progress", this)) {
    setAttribute(Qt::WA_TranslucentBackground);
    auto* room = new QHBoxLayout(this);
    room->setContentsMargins(shadowRoom, shadowRoom, shadowRoom, shadowRoom);
    room->addWidget(m_card);

    auto* layout = new QHBoxLayout(m_card);
    layout->setContentsMargins(spacing::margins(spacing::horizontal, Spacing::large) +
                               spacing::margins(spacing::vertical, Spacing::small));
    layout->setSpacing(spacing::points(Spacing::small));
    const QFont font = VorlaFont::system(13, QFont::Medium);
    m_text->setFont(font);
    m_text->setWordWrap(true);
    m_text->setTextFormat(Qt::PlainText);
    // A third line is cut off: with a line spacing of 17 the label stops at 34.
    m_text->setMaximumHeight(QFontMetrics(font).lineSpacing() * 2);
    layout->addWidget(m_text, 1);
    QFont underlined = font;
    underlined.setUnderline(true);
    m_undo->setFont(underlined);
    m_undo->setFlat(true);
    m_undo->setCursor(Qt::PointingHandCursor);
    // A click on the button leaves the keyboard where it was.
    m_undo->setFocusPolicy(Qt::NoFocus);
    m_undo->setAccessibleName(tr("Undo draft change"));
    m_undo->setStyleSheet(
        QStringLiteral("QPushButton { border: none; padding: 0; background: transparent; }"));
    // As wide as its word, as the toast measures it: the text takes the rest.
    m_undo->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    layout->addWidget(m_undo);
    connect(m_undo, &QPushButton::clicked, this,
            // The button shows only while a draft step is there to take back.
            [this] { m_commands.thread().restoreDraft(UndoDirection::undo); });

    m_card->setShadow({.opacity = 0.35, .blurRadius = 36, .offset = {0, 8}});

    setGraphicsEffect(m_transition);
    m_animation->setDuration(transitionMilliseconds);
    m_animation->setEasingCurve(QEasingCurve::OutCubic);
    // A finished fade in ends here too, with the progress at 1; only a finished fade out hides the
    // toast.
    connect(m_animation, &QPropertyAnimation::finished, this, [this] {
        if (qFuzzyIsNull(m_transition->progress())) {
            hide();
        }
    });

    connect(&scene.status(), &OverlayStatusLine::noticeChanged, this, &OverlayNoticeToast::showNotice);
    connect(&scene.stage(), &OverlayStage::toolChanged, this, &OverlayNoticeToast::showNotice);
    connect(&composer, &ThreadComposer::draftHistoryChanged, this, &OverlayNoticeToast::showNotice);
    // A notice that is there from the start appears without a fade in, as showNotice then finds
    // the toast neither hidden nor on its way out.
    setVisible(scene.status().notice().has_value());
    showNotice();
}

QString OverlayNoticeToast::text() const {
    // Asked relative to the parent, so the answer does not depend on the overlay being on screen.
    // During a fade out it is still the old text.
    return isVisibleTo(parentWidget()) ? m_text->text() : QString();
}

bool OverlayNoticeToast::offersUndo() const {
    return !m_undo->isHidden();
}

QSize OverlayNoticeToast::fittedSize(int width) const {
    const QMargins padding = m_card->layout()->contentsMargins();
    // The label lays its text out in fractions of a point: a width rounded down would wrap its last word.
    int line = static_cast<int>(std::ceil(QFontMetricsF(m_text->font()).horizontalAdvance(m_text->text()))) +
               padding.left() + padding.right() + 2 * shadowRoom;
    if (!m_undo->isHidden()) {
        line += m_card->layout()->spacing() + m_undo->sizeHint().width();
    }
    // A text 200.3 wide counts as 201; with a padding of 12 and the shadow room of 32 on either
    // side the line is 289 wide, before the button and its gap. The height is asked for only once
    // the width is settled, since wrapping depends on it.
    const int fitted = std::min(line, width);
    return {fitted, heightForWidth(fitted)};
}

void OverlayNoticeToast::animateTo(qreal progress) {
    m_animation->stop();
    // The toast outlives changes of the desktop's setting.
    m_transition->setScaling(!reduceMotion::isOn());
    // Starting from the current progress avoids a jump: a notice that comes while the toast has
    // faded to 0.4 brings it back from there.
    m_animation->setStartValue(m_transition->progress());
    m_animation->setEndValue(progress);
    m_animation->start();
}

void OverlayNoticeToast::showNotice() {
    const std::optional<OverlayNotice>& notice = m_scene.status().notice();
    if (!notice) {
        // The last notice fades out as it was; meanwhile clicks pass through it.
        setAttribute(Qt::WA_TransparentForMouseEvents, true);
        // A fade out already under way is not started again by a further change.
        if (!isHidden() && m_animation->endValue() != 0.0) {
            animateTo(0);
        }
        return;
    }
    m_text->setText(keyGlyphs::linuxText(notice->text));
    const bool inHistory = m_scene.stage().isShowing(OverlayTool::Panel::history);
    m_undo->setVisible(notice->offersDraftUndo && !inHistory &&
                       m_composer.draftHistory().canStep(UndoDirection::undo));
    setAttribute(Qt::WA_TransparentForMouseEvents, !notice->offersDraftUndo);
    // Only a hidden toast starts from 0; one still fading out turns round where it stands.
    if (isHidden() || m_animation->endValue() == 0.0) {
        if (isHidden()) {
            m_transition->setProgress(0);
        }
        show();
        animateTo(1);
    }
    // The same notice comes through here again when the tool or the draft history changes, and
    // must not get a second timer. Timers of replaced notices are not cancelled; each carries a
    // copy of its own notice's id, so a late one does not name the newer notice.
    if (notice->id != m_shownID) {
        m_shownID = notice->id;
        const QUuid id = notice->id;
        m_timer(this, notice->offersDraftUndo ? undoLifetime : plainLifetime,
                [this, id] { m_commands.dismissNotice(id); });
    }
    raise();
    // Sent last, so that a listener calling fittedSize measures the new text and button.
    Q_EMIT contentChanged();
}

} // namespace vorla
