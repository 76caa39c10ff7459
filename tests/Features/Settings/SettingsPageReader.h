#pragma once

#include "DesignSystem/SettingsSwitch.h"

#include <QAbstractButton>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

namespace vorla::testing {

// What a user sees on a Settings page: the visible texts of labels and buttons, in layout order, and
// the controls found by the name a screen reader announces.
inline QStringList visibleTexts(const QWidget& page) {
    QStringList texts;
    for (const QWidget* widget : page.findChildren<QWidget*>()) {
        if (!widget->isVisibleTo(&page)) {
            continue;
        }
        if (const auto* label = qobject_cast<const QLabel*>(widget); label && !label->text().isEmpty()) {
            texts << label->text();
        } else if (const auto* button = qobject_cast<const QPushButton*>(widget)) {
            texts << u'[' + button->text() + u']';
        }
    }
    return texts;
}

inline bool shows(const QWidget& page, const QString& text) {
    return visibleTexts(page).contains(text);
}

template <typename Control = QWidget> Control* control(const QWidget& page, const QString& accessibleName) {
    for (Control* found : page.findChildren<Control*>()) {
        if (found->accessibleName() == accessibleName) {
            return found;
        }
    }
    ADD_FAILURE() << "no control named " << accessibleName.toStdString();
    return nullptr;
}

inline SettingsSwitch& switchNamed(const QWidget& page, const QString& name) {
    return *control<SettingsSwitch>(page, name);
}

// Flips a switch the way a keyboard user does.
inline void press(QAbstractButton& button) {
    QTest::keyClick(&button, Qt::Key_Space);
}

inline QLabel* labelShowing(const QWidget& page, const QString& text) {
    for (QLabel* label : page.findChildren<QLabel*>()) {
        if (label->text() == text) {
            return label;
        }
    }
    return nullptr;
}

} // namespace vorla::testing
