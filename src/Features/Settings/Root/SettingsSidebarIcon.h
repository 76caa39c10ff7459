#pragma once

#include <QColor>
#include <QWidget>

namespace vorla {

// The coloured tile in front of a page title in the Settings sidebar: a rounded square of the
// appearance's grey with the page's symbol in its tint. It follows light and dark appearance.
class SettingsSidebarIcon final : public QWidget {
    Q_OBJECT

public:
    SettingsSidebarIcon(const QString& systemImage, const QColor& tint, qreal size,
                        QWidget* parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    const QString m_systemImage;
    const QColor m_tint;
    const qreal m_size;
};

} // namespace vorla
