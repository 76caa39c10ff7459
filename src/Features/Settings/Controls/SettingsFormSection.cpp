#include "Features/Settings/Controls/SettingsFormSection.h"

#include "Features/Settings/Controls/SettingsRowLabel.h"
#include "Features/Settings/Controls/SettingsText.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace vorla {
namespace {

// The card behind a section's rows: the base colour on the window's grey, with a faint border.
class Card final : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QColor border = palette().color(QPalette::WindowText);
        border.setAlphaF(0.12F);
        painter.setPen(QPen(border, 1));
        painter.setBrush(palette().color(QPalette::Base));
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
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
        QColor divider = palette().color(QPalette::WindowText);
        divider.setAlphaF(0.09F);
        painter.fillRect(QRect(12, 0, width() - 24, 1), divider);
    }

private:
    const bool m_divided;
};

} // namespace

SettingsFormSection::SettingsFormSection(const QString& header, QWidget* parent)
    : QWidget(parent)
    , m_layout(new QVBoxLayout(this)) {
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(6);
    if (!header.isEmpty()) {
        auto* headerLabel = new QLabel(header, this);
        headerLabel->setTextFormat(Qt::PlainText);
        QFont font = headerLabel->font();
        font.setBold(true);
        headerLabel->setFont(font);
        headerLabel->setContentsMargins(4, 0, 0, 0);
        m_layout->addWidget(headerLabel);
    }

    auto* card = new Card(this);
    m_rows = new QVBoxLayout(card);
    m_rows->setContentsMargins(0, 0, 0, 0);
    m_rows->setSpacing(0);
    m_layout->addWidget(card);
}

QWidget* SettingsFormSection::addRow(QWidget* content) {
    auto* row = new Row(m_rows->count() > 0, this);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(12, 9, 12, 9);
    layout->addWidget(content);
    // At least 40 points tall, and never shorter than its content: a fixed minimum on the row itself would
    // let a short window squeeze a tall row instead of scrolling the page.
    layout->addStrut(40 - 2 * 9);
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
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(16);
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
    footer->setContentsMargins(4, 0, 4, 0);
    m_layout->addWidget(footer);
}

} // namespace vorla
