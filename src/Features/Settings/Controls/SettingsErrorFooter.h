#pragma once

#include <QWidget>
#include <optional>

class QLabel;

namespace vorla {

// A section's footer that says what went wrong: the warning triangle before the text, both in one colour.
// It is hidden while there is nothing to say.
class SettingsErrorFooter final : public QWidget {
    Q_OBJECT

public:
    explicit SettingsErrorFooter(QWidget* parent = nullptr);

    // Shows the text in the colour, or hides the footer when there is no text.
    void setError(const std::optional<QString>& text, const QColor& color);

private:
    QLabel* m_icon;
    QLabel* m_text;
};

} // namespace vorla
