#pragma once

#include <QAbstractButton>
#include <QString>

namespace vorla {

// One row of the reminder and snooze editor's list: a title and a quiet detail over the shared selection
// fill, the whole row one button. The reading of the typed text is set in a heavier weight.
class DateEditorChoiceRow final : public QAbstractButton {
    Q_OBJECT

public:
    struct Content {
        QString title;
        QString detail;
        bool emphasized = false;
        bool selected = false;

        friend bool operator==(const Content&, const Content&) = default;
    };

    explicit DateEditorChoiceRow(QWidget* parent = nullptr);

    void setContent(const Content& content);
    const Content& content() const { return m_content; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QFont titleFont() const;

    Content m_content;
};

} // namespace vorla
