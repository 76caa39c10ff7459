#pragma once

#include "DesignSystem/ImageResource.h"

#include <QAbstractButton>
#include <QString>
#include <functional>
#include <optional>

namespace vorla {

// A labelled key hint ("Actions" with "Ctrl+K") in the footer, the editors and the palette. With an action
// it is a borderless button that highlights under the pointer; without one it is a plain label that never
// highlights or reacts. The key is given in the designed glyphs and shown with Linux key names.
class CommandHint final : public QAbstractButton {
    Q_OBJECT

public:
    struct Content {
        QString title;
        QString key;
        std::optional<ImageResource> icon;
        bool enabled = true;
        std::function<void()> action;
    };

    explicit CommandHint(Content content, QWidget* parent = nullptr);

    // A hint whose content changed keeps its place, so the pointer's highlight survives a refresh.
    void setContent(Content content);
    const QString& title() const { return m_content.title; }
    // The key as shown, in Linux key names.
    QString keyText() const;
    bool hasAction() const { return static_cast<bool>(m_content.action); }
    // Whether the hover fill is drawn now.
    bool isHighlighted() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& position) const override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void apply();
    QMargins padding() const;

    Content m_content;
    bool m_hovered = false;
};

} // namespace vorla
