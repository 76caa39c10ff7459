#pragma once

#include <QPointer>
#include <QWidget>

class QLabel;

namespace vorla {

class AlertButton;
class FloatingSurface;

// A question asked before a destructive step, inside the overlay: a dimmed backdrop that keeps every click
// from what lies beneath, and a card with the title, the message and two answers, the cancelling one
// first. While it is shown the keyboard stays with the answers: Return presses the one that has it (the
// destructive one at first), Escape cancels, Tab goes from one to the other. A screen reader meets it as
// a dialog named by its title.
class ConfirmationAlert final : public QWidget {
    Q_OBJECT

public:
    struct Question {
        QString title;
        QString message;
        QString cancelTitle;
        QString destructiveTitle;
    };
    enum class Answer { cancel, destructive };

    explicit ConfirmationAlert(QWidget* parent = nullptr);

    // Shows the question with the keyboard on the destructive answer.
    void ask(const Question& question);
    // Takes the question away unanswered.
    void dismiss();

    QString title() const;
    QString message() const;
    AlertButton* cancelButton() const { return m_cancel; }
    AlertButton* destructiveButton() const { return m_destructive; }

Q_SIGNALS:
    void answered(ConfirmationAlert::Answer answer);

protected:
    void changeEvent(QEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // Focus that leaves the answers for the overlay beneath comes back on the next turn.
    void keepKeyboard(QWidget* now);
    AlertButton* keyedButton() const;
    void applyColors();

    FloatingSurface* m_card;
    QLabel* m_title;
    QLabel* m_message;
    AlertButton* m_cancel;
    AlertButton* m_destructive;
    QPointer<AlertButton> m_lastKeyed;
};

} // namespace vorla
