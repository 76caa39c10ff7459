#pragma once

#include <QWidget>

class QLabel;

namespace vorla {

// What the Tags page shows in place of rows: a large symbol, a title and a line of explanation, centred.
class TagsPlaceholder final : public QWidget {
    Q_OBJECT

public:
    explicit TagsPlaceholder(QWidget* parent = nullptr);

    void setContent(const QString& symbol, const QString& title, const QString& description);

private:
    QLabel* m_symbol;
    QLabel* m_title;
    QLabel* m_description;
};

} // namespace vorla
