#include "Features/Settings/Controls/SettingsFormSection.h"

#include "DesignSystem/RoundedShape.h"
#include "DesignSystem/Spacing.h"
#include "DesignSystem/VorlaColor.h"
#include "DesignSystem/VorlaFont.h"
#include "Features/Settings/Controls/SettingsRowLabel.h"
#include "Features/Settings/Controls/SettingsText.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace vorla {
namespace {

// A row is at least this tall, however short its content.
constexpr int minimumRowHeight = 40;
constexpr Spacing rowInset = Spacing::medium;

// The card behind a section's rows: the base colour on the window's grey, with a faint border.
class Card final : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        RoundedShape::fill(painter, rect(), CornerRadius::row, palette().color(QPalette::Base));
        RoundedShape::strokeInside(painter, rect(), CornerRadius::row, VorlaColor::border(palette()));
    }
};

// One row on the card; every row but the first draws a divider along its top edge, inset like the text.
class Row final : public QWidget {
public:
    Row(bool divided, QWidget* parent)
        : QWidget(parent)
        , m_divided(divided) {}

protected:
    void paintEvent(QPaintEvent*) override {
        if (!m_divided) {
            return;
        }
        QPainter painter(this);
        const int inset = spacing::points(rowInset);
        painter.fillRect(QRect(inset, 0, width() - 2 * inset, 1), VorlaColor::divider(palette()));
    }

private:
    const bool m_divided;
};

} // namespace

SettingsFormSection::SettingsFormSection(const QString& header, QWidget* parent)
    : QWidget(parent)
    , m_layout(new QVBoxLayout(this)) {
    m_layout->setContentsMargins({});
    m_layout->setSpacing(spacing::points(Spacing::xSmall));
    if (!header.isEmpty()) {
        auto* headerLabel = new QLabel(header, this);
        headerLabel->setTextFormat(Qt::PlainText);
        headerLabel->setFont(VorlaFont::headline());
        headerLabel->setContentsMargins(spacing::margins(Qt::LeftEdge, Spacing::xxSmall));
        m_layout->addWidget(headerLabel);
    }

    auto* card = new Card(this);
    m_rows = new QVBoxLayout(card);
    m_rows->setContentsMargins({});
    m_rows->setSpacing(0);
    m_layout->addWidget(card);
}

QWidget* SettingsFormSection::addRow(QWidget* content) {
    auto* row = new Row(m_rows->count() > 0, this);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(spacing::margins(spacing::horizontal, rowInset) +
                               spacing::margins(spacing::vertical, Spacing::small));
    layout->addWidget(content);
    // Never shorter than its content either: a fixed minimum on the row itself would let a short window
    // squeeze a tall row instead of scrolling the page.
    layout->addStrut(minimumRowHeight - 2 * spacing::points(Spacing::small));
    m_rows->addWidget(row);
    return row;
}

QWidget* SettingsFormSection::addRow(const QString& title, QWidget* control) {
    auto* label = new QLabel(title, this);
    label->setTextFormat(Qt::PlainText);
    label->setBuddy(control);
    return addLabelledRow(label, control);
}

QWidget* SettingsFormSection::addRow(const QString& title, const QString& caption, QWidget* control) {
    return addLabelledRow(new SettingsRowLabel(title, caption, this), control);
}

QWidget* SettingsFormSection::addLabelledRow(QWidget* label, QWidget* control) {
    auto* content = new QWidget(this);
    auto* layout = new QHBoxLayout(content);
    layout->setContentsMargins({});
    layout->setSpacing(spacing::points(Spacing::large));
    layout->addWidget(label, 1);
    layout->addWidget(control, 0, Qt::AlignVCenter);
    return addRow(content);
}

QLabel* SettingsFormSection::setFooterText(const QString& text) {
    QLabel* label = makeCaptionLabel(text, this);
    setFooter(label);
    return label;
}

void SettingsFormSection::setFooter(QWidget* footer) {
    delete m_footer;
    m_footer = footer;
    footer->setContentsMargins(spacing::margins(spacing::horizontal, Spacing::xxSmall));
    m_layout->addWidget(footer);
}

} // namespace vorla
