#include "Features/Settings/Controls/SettingsRowLabel.h"

#include "Features/Settings/Controls/SettingsText.h"

#include <QLabel>
#include <QVBoxLayout>

namespace vorla {

SettingsRowLabel::SettingsRowLabel(const QString& title, const QString& description, QWidget* parent)
    : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    auto* titleLabel = new QLabel(title, this);
    titleLabel->setTextFormat(Qt::PlainText);
    layout->addWidget(titleLabel);
    layout->addWidget(makeCaptionLabel(description, this));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
}

} // namespace vorla
