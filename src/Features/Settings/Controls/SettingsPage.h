#pragma once

#include <QScrollArea>

class QVBoxLayout;

namespace vorla {

// The container of every Settings page: its sections stacked in a scrolling grouped form that starts at
// the top edge of the detail area.
class SettingsPage : public QScrollArea {
    Q_OBJECT

public:
    explicit SettingsPage(QWidget* parent = nullptr);

    void addSection(QWidget* section);

private:
    QVBoxLayout* m_sections;
};

} // namespace vorla
