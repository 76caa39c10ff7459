#pragma once

#include <QWidget>

class QLabel;

namespace vorla {

class ImageView;

// A red line with an error icon above the footer: a failure the user can read, select and copy. A long
// message wraps while the icon stays beside its first line.
class OverlayErrorBanner final : public QWidget {
    Q_OBJECT

public:
    explicit OverlayErrorBanner(QWidget* parent = nullptr);

    // Hidden while there is no message.
    void setMessage(const std::optional<QString>& message);
    QString message() const;

protected:
    void changeEvent(QEvent* event) override;

private:
    void applyColors();

    ImageView* m_icon;
    QLabel* m_text;
};

} // namespace vorla
