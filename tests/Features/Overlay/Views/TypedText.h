#pragma once

#include <QString>
#include <QTest>
#include <QWidget>

namespace vorla::testing {

// Text arriving in one key event, as an input method commits it: an emoji or a composed word lands whole.
inline void typeAtOnce(QWidget* widget, const QString& text) {
    QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, text, Qt::NoModifier);
}

} // namespace vorla::testing
