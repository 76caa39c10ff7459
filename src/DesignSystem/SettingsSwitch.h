#pragma once

#include <QAbstractButton>

namespace vorla {

// The on/off switch of every Settings page: a pill with a sliding knob. Its label is only its
// accessible name; the row shows the visible title beside it.
class SettingsSwitch final : public QAbstractButton {
    Q_OBJECT

public:
    explicit SettingsSwitch(const QString& accessibleName, QWidget* parent = nullptr);

    QSize sizeHint() const override;

    // A switch that shows a preference and writes what the user chooses.
    template <typename Object>
    static SettingsSwitch* bound(const QString& accessibleName, Object* object, bool (Object::*get)() const,
                                 void (Object::*set)(bool), void (Object::*changed)(), QWidget* parent) {
        auto* toggle = new SettingsSwitch(accessibleName, parent);
        toggle->setChecked((object->*get)());
        connect(toggle, &QAbstractButton::clicked, object, [object, set](bool on) { (object->*set)(on); });
        connect(object, changed, toggle, [toggle, object, get] { toggle->setChecked((object->*get)()); });
        return toggle;
    }

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace vorla
