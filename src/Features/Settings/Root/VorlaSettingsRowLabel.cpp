/*
 * Stacks a title above its caption in one widget that takes up the spare width of its row.
 */
#include "Features/Settings/Root/VorlaSettingsRowLabel.h"

#include "Features/Settings/Root/SettingsText.h"

#include <QLabel>
#include <QVBoxLayout>

namespace vorla {

VorlaSettingsRowLabel::VorlaSettingsRowLabel(const QString& title, const QString& description,
                                             QWidget* parent)
    : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    auto* titleLabel = new QLabel(title, this);
    // By default QLabel guesses the format, and a title that looks like rich text would be
    // rendered as markup.
    titleLabel->setTextFormat(Qt::PlainText);
    layout->addWidget(titleLabel);
    layout->addWidget(makeCaptionLabel(description, this));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
}

} // namespace vorla
