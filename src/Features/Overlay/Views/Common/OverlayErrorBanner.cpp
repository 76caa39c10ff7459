/*
 * Shows an optional message in red beside an icon. setMessage changes the text, the accessible
 * name and the visibility together, and the banner stays hidden until it is first given a message.
 * The red depends on the palette, so it is worked out again when the palette changes.
 */
#include "Features/Overlay/Views/Common/OverlayErrorBanner.h"

#include "DesignSystem/ImageView.h"
#include "DesignSystem/Spacing.h"
#include "DesignSystem/VorlaColor.h"
#include "DesignSystem/VorlaFont.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>

namespace vorla {

namespace {
// The image is set in the banner's 12-point font, as tall as a line of it.
constexpr int iconSize = 14;
} // namespace

OverlayErrorBanner::OverlayErrorBanner(QWidget* parent)
    : QWidget(parent)
    , m_icon(new ImageView(ImageResource::vorlaError(), iconSize, VorlaColor::red, this))
    , m_text(new QLabel(this)) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(spacing::margins(spacing::horizontal, Spacing::xLarge) +
                               spacing::margins(spacing::vertical, Spacing::small));
    layout->setSpacing(spacing::points(Spacing::small));
    layout->addWidget(m_icon, 0, Qt::AlignTop);
    m_text->setFont(VorlaFont::system(12));
    m_text->setWordWrap(true);
    // Without this a message containing angle brackets could be taken for markup and lose parts of
    // its text.
    m_text->setTextFormat(Qt::PlainText);
    m_text->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    layout->addWidget(m_text, 1, Qt::AlignTop);
    applyColors();
    hide();
}

void OverlayErrorBanner::setMessage(const std::optional<QString>& message) {
    m_text->setText(message.value_or(QString()));
    setAccessibleName(m_text->text());
    // Only a missing message hides the banner; an empty string still shows it, though message()
    // reads the same for both.
    setVisible(message.has_value());
}

QString OverlayErrorBanner::message() const {
    return m_text->text();
}

void OverlayErrorBanner::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange) {
        applyColors();
    }
}

void OverlayErrorBanner::applyColors() {
    // Changes the label's palette and not the banner's own, so changeEvent is not triggered again
    // from here.
    QPalette palette = m_text->palette();
    palette.setColor(QPalette::WindowText, VorlaColor::red(palette));
    m_text->setPalette(palette);
}

} // namespace vorla
