/*
 * Shows a saved turn as an image and a word over a tinted fill. A call to present stores the turn,
 * swaps image, text and accessible name, and then has the colours applied; the constructor goes
 * the same way with the default turn, so the badge is complete before its first real value. The
 * fill is worked out when painting, while the label's colour is set ahead and has to be renewed
 * when the palette changes.
 */
#include "Features/Overlay/Views/Thread/SavedResponsibilityBadge.h"

#include "DesignSystem/ImageView.h"
#include "DesignSystem/RoundedShape.h"
#include "DesignSystem/Spacing.h"
#include "DesignSystem/VorlaColor.h"
#include "DesignSystem/VorlaFont.h"
#include "Features/Overlay/Views/Common/ThreadDetailControlsStyle.h"
#include "Foundation/KeyGlyphs.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

namespace vorla {

namespace {

// The turn's symbol is set in a 16-point font beside 14-point text.
constexpr int badgeImageSide = 16;
constexpr qreal fillOpacity = 0.16;

} // namespace

SavedResponsibilityBadge::SavedResponsibilityBadge(QWidget* parent)
    : QWidget(parent)
    , m_image(new ImageView(ImageResource::vorlaYourTurn(), badgeImageSide, {}, this))
    , m_label(new QLabel(this)) {
    auto* layout = new QHBoxLayout(this);
    // The two margin sets are added together: one gives the left and right sides, the other the
    // top and bottom.
    layout->setContentsMargins(spacing::margins(spacing::horizontal, Spacing::medium) +
                               spacing::margins(spacing::vertical, Spacing::small));
    layout->setSpacing(spacing::points(Spacing::xxSmall));
    layout->addWidget(m_image);
    m_label->setTextFormat(Qt::PlainText);
    m_label->setFont(VorlaFont::system(14, QFont::DemiBold));
    layout->addWidget(m_label);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setToolTip(keyGlyphs::linuxText(u"Saved responsibility. Correct the latest status in History (⌘H), or "
                                    u"change it with your next update."));
    present(m_turn);
}

void SavedResponsibilityBadge::present(ThreadTurn turn) {
    // The turn has to be stored before applyColor and the next paint, since both read m_turn and
    // not the argument.
    m_turn = turn;
    const bool mine = turn == ThreadTurn::mine;
    m_image->setImage(mine ? ImageResource::vorlaYourTurn() : ImageResource::vorlaWaiting());
    m_label->setText(mine ? QStringLiteral("My turn") : QStringLiteral("Waiting"));
    // The name is built from the label's new text, so it must follow setText or it would announce
    // the previous turn.
    setAccessibleName(QStringLiteral("Saved responsibility: ") + m_label->text());
    applyColor();
}

QString SavedResponsibilityBadge::text() const {
    return m_label->text();
}

void SavedResponsibilityBadge::applyColor() {
    const ThreadTurn turn = m_turn;
    // The image gets a function that finds the colour for a given palette. It captures a copy of
    // the turn, not the badge, so it has to be set again for each new turn.
    m_image->setTint(
        [turn](const QPalette& palette) { return ThreadDetailControlsStyle::turnColor(turn, palette); });
    ThreadDetailControlsStyle::setTextColor(*m_label, ThreadDetailControlsStyle::turnColor(turn, palette()));
    update();
}

void SavedResponsibilityBadge::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor fill = ThreadDetailControlsStyle::turnColor(m_turn, palette());
    // Only the alpha is replaced, so the fill keeps the hue of the text and image.
    fill.setAlphaF(fillOpacity);
    RoundedShape::fill(painter, rect(), CornerRadius::row, fill);
}

void SavedResponsibilityBadge::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange) {
        applyColor();
    }
}

} // namespace vorla
