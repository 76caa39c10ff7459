#pragma once

#include <QWidget>

namespace vorla {

// A row's title with its caption below, taking all the width the row leaves so that a control after it
// sits at the trailing edge. The caption wraps and is never cut off.
class SettingsRowLabel final : public QWidget {
    Q_OBJECT

public:
    SettingsRowLabel(const QString& title, const QString& description, QWidget* parent = nullptr);
};

} // namespace vorla
