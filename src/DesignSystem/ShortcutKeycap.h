#pragma once

#include <QString>
#include <QWidget>

namespace vorla {

// One key or key combination drawn as a small cap ("Ctrl+K", "↩"). The key is given in the designed glyphs
// and shown with Linux key names. Delegates that paint rows draw the same cap through paint().
class ShortcutKeycap final : public QWidget {
    Q_OBJECT

public:
    explicit ShortcutKeycap(const QString& key, QWidget* parent = nullptr);

    void setKey(const QString& key);
    // The text the cap shows.
    QString text() const { return m_text; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

    // The cap's size for a key in designed glyphs.
    static QSize sizeFor(const QString& key);
    static void paint(QPainter& painter, const QRect& rect, const QString& key, const QPalette& palette);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_key;
    QString m_text;
};

} // namespace vorla
