#pragma once

#include "Features/Overlay/Views/Common/TextInputBinding.h"

#include <QPlainTextEdit>
#include <QString>
#include <functional>

namespace vorla {

// The multi-line field in which a status is written, bound two-way to an OverlayTextInput and published
// at once on every edit and caret move. It grows with its text line by line up to 180 points and then
// scrolls without a visible scroll bar. Every paste is first offered to handlePaste (the composer turns a
// pasted thread link into a Place); a paste it takes inserts nothing.
class StatusTextEditor final : public QPlainTextEdit {
    Q_OBJECT

public:
    using PasteHandler = std::function<bool(const QString&)>;

    static constexpr int maximumHeight = 180;

    explicit StatusTextEditor(TextInputBinding input, PasteHandler handlePaste = {},
                              QWidget* parent = nullptr);

    // The handler is replaced whenever its owner's state changes, so it always sees the latest.
    void setHandlePaste(PasteHandler handlePaste) { m_handlePaste = std::move(handlePaste); }

    OverlayTextInput currentInput() const;

    bool hasHeightForWidth() const override { return true; }
    // The height of the text laid out at that width: at least one line, at most 180 points.
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void refresh();
    void publish();
    void applyColors();

    const TextInputBinding m_input;
    PasteHandler m_handlePaste;
    bool m_isUpdating = false;
    bool m_isPublishing = false;
    bool m_isComposing = false;
    int m_fittedHeight = -1;
};

} // namespace vorla
