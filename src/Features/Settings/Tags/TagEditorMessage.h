#pragma once

#include <QWidget>
#include <optional>

class QLabel;

namespace vorla {

// A problem the tag editor reports: a red line of text behind an exclamation mark, hidden while there
// is none.
class TagEditorMessage final : public QWidget {
    Q_OBJECT

public:
    explicit TagEditorMessage(QWidget* parent = nullptr);

    void setMessage(const std::optional<QString>& message);

protected:
    void changeEvent(QEvent* event) override;

private:
    void paintSymbol();

    QLabel* m_symbol;
    QLabel* m_text;
};

} // namespace vorla
