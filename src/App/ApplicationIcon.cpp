#include "App/ApplicationIcon.h"

#include <QDirIterator>
#include <QIconEngine>
#include <QPainter>

namespace vorla {

namespace {

// Draws one icon and answers to the name of another, which tray hosts look up in their theme.
class NamedIconEngine final : public QIconEngine {
public:
    NamedIconEngine(QIcon drawn, QString name)
        : m_drawn(std::move(drawn))
        , m_name(std::move(name)) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
        m_drawn.paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return m_drawn.pixmap(size, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return m_drawn.actualSize(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
        return m_drawn.availableSizes(mode, state);
    }
    QString iconName() override { return m_name; }
    QIconEngine* clone() const override { return new NamedIconEngine(m_drawn, m_name); }

private:
    QIcon m_drawn;
    QString m_name;
};

} // namespace

QIcon applicationIcon(int largestSide) {
    // The build renders one bitmap per size from the mark's vectors, small sizes from their own artwork,
    // each named by its side.
    QIcon icon;
    QDirIterator sizes(QStringLiteral(":/icons/app"), {QStringLiteral("*.png")}, QDir::Files);
    while (sizes.hasNext()) {
        const QFileInfo file = sizes.nextFileInfo();
        if (file.baseName().toInt() <= largestSide) {
            icon.addFile(file.filePath());
        }
    }
    return icon;
}

QString symbolicIconName() {
    return QStringLiteral(VORLA_APPLICATION_ID "-symbolic");
}

QIcon applicationTrayIcon() {
    // A name the host cannot find would leave some hosts with no icon at all, so an uninstalled build
    // gives none.
    const QString name = QIcon::hasThemeIcon(symbolicIconName()) ? symbolicIconName() : QString();
    return QIcon(new NamedIconEngine(applicationIcon(), name));
}

} // namespace vorla
