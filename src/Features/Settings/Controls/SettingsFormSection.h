#pragma once

#include <QWidget>

class QLabel;
class QVBoxLayout;

namespace vorla {

// One group of a Settings page: a short header, the rows on a rounded card with a divider between them,
// and a footer of full sentences where the section needs one.
class SettingsFormSection : public QWidget {
    Q_OBJECT

public:
    // An empty header leaves the card without one.
    explicit SettingsFormSection(const QString& header, QWidget* parent = nullptr);

    // Adds a row to the card and answers the row's frame, which is shown and hidden with the row.
    QWidget* addRow(QWidget* content);
    // A row of a title on the leading edge and a control at the trailing edge.
    QWidget* addRow(const QString& title, QWidget* control);
    // The same with a caption below the title.
    QWidget* addRow(const QString& title, const QString& caption, QWidget* control);

    // The footer's plain text below the card; an empty text leaves no footer.
    QLabel* setFooterText(const QString& text);
    // A footer built by the section itself, for footers of more than one line.
    void setFooter(QWidget* footer);

private:
    QWidget* addLabelledRow(QWidget* label, QWidget* control);

    QVBoxLayout* m_rows;
    QVBoxLayout* m_layout;
    QWidget* m_footer = nullptr;
};

} // namespace vorla
