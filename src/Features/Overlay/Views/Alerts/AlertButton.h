#pragma once

#include <QPushButton>

namespace vorla {

// One answer of a confirmation alert. The button with the keyboard is the one Return presses, and it shows
// filled with the accent; a destructive answer reads in red while it does not have the keyboard.
class AlertButton final : public QPushButton {
    Q_OBJECT

public:
    enum class Role { cancel, destructive };

    AlertButton(Role role, QWidget* parent = nullptr);

    Role role() const { return m_role; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const Role m_role;
};

} // namespace vorla
