#pragma once

#include "DesignSystem/VorlaColor.h"

#include <QWidget>

namespace vorla {

// The coloured tile in front of a page title in the Settings sidebar: a rounded square of the
// appearance's grey with the page's symbol in its tint. It follows light and dark appearance.
class SettingsSidebarIcon final : public QWidget {
    Q_OBJECT

public:
    SettingsSidebarIcon(const QString& systemImage, VorlaColor::Named tint, qreal size,
                        QWidget* parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    const QString m_systemImage;
    const VorlaColor::Named m_tint;
    const qreal m_size;
};

} // namespace vorla
