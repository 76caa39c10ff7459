/*
 * Stacks a plain-text title over a caption from makeCaptionLabel(), which brings the word wrap,
 * the font and the secondary colour.
 */
#include "Features/Settings/Controls/SettingsRowLabel.h"

#include "DesignSystem/Spacing.h"
#include "Features/Settings/Controls/SettingsText.h"

#include <QLabel>
#include <QVBoxLayout>

namespace vorla {

SettingsRowLabel::SettingsRowLabel(const QString& title, const QString& description, QWidget* parent)
    : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins({});
    layout->setSpacing(spacing::points(Spacing::xxxSmall));
    auto* titleLabel = new QLabel(title, this);
    // Plain text keeps a title containing markup characters from being interpreted as rich text.
    titleLabel->setTextFormat(Qt::PlainText);
    layout->addWidget(titleLabel);
    layout->addWidget(makeCaptionLabel(description, this));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
}

} // namespace vorla
