#pragma once

#include "DesignSystem/StyledText.h"

#include <QString>
#include <QTextDocument>
#include <QUrl>
#include <QWidget>
#include <functional>

namespace vorla {

// A status text with its inline Markdown rendered, wrapping to the width it is given. The text is drawn
// from the parsed runs, never handed to a rich-text reader, so markup the user typed stays text. A link
// opens only through openLink, which the overlay routes through the session's checks of a status's links;
// without it links are inert. Hovering a link shows where it leads, whatever its text claims.
class MarkdownText final : public QWidget {
    Q_OBJECT

public:
    explicit MarkdownText(const QString& text = {}, QWidget* parent = nullptr);

    std::function<void(const QUrl&)> openLink;

    const QString& text() const { return m_text; }
    void setText(const QString& text);
    // What the user reads: the text without its markup.
    QString visibleText() const { return m_rendered.text; }
    const StyledText& rendered() const { return m_rendered; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void rebuild();
    std::optional<QUrl> linkAt(const QPointF& position) const;

    QString m_text;
    StyledText m_rendered;
    QTextDocument m_document;
    std::optional<QUrl> m_pressedLink;
};

} // namespace vorla
