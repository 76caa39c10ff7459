/*
 * Marks widgets with dynamic properties and supplies the accessibility interfaces that read them.
 * Each setter writes its property and then calls adopt, which installs the factory and drops an
 * interface of another class, so that the next query goes through the factory. The property must
 * be written first, because the factory decides by it and adopt's own query may already build the
 * interface.
 */
#include "Features/Overlay/Views/Common/OverlayAccessibility.h"

#include "Features/Overlay/Views/Common/OverlayAccessibleList.h"

#include <QAbstractButton>
#include <QAccessibleWidget>
#include <QLabel>
#include <QListView>
#include <QWidget>

namespace vorla::overlayAccessibility {

namespace {

constexpr const char* roleProperty = "vorlaAccessibleRole";
constexpr const char* hiddenProperty = "vorlaAccessibleHidden";
constexpr const char* rowRolesProperty = "vorlaAccessibleRowRoles";

// Reads the properties each time it is asked, since Qt caches an interface for the widget's lifetime.
class OverlayAccessibleWidget : public QAccessibleWidget {
public:
    explicit OverlayAccessibleWidget(QWidget* widget)
        : QAccessibleWidget(widget) {}

    QAccessible::Role role() const override {
        // A property that was never set reads as an invalid QVariant, and the widget then keeps
        // Qt's role.
        const QVariant role = widget()->property(roleProperty);
        return role.isValid() ? static_cast<QAccessible::Role>(role.toInt()) : QAccessibleWidget::role();
    }

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        // Only ever adds the flag: a widget that Qt itself reports as invisible stays so when the
        // property is false.
        if (isHidden()) {
            state.invisible = true;
        }
        if (const auto* button = qobject_cast<const QAbstractButton*>(widget())) {
            state.checkable = button->isCheckable();
            state.checked = button->isChecked();
        }
        return state;
    }

    // With no children to report, a reader walking the tree stops here, which hides the contents
    // without marking each of them.
    int childCount() const override { return isHidden() ? 0 : QAccessibleWidget::childCount(); }

    QString text(QAccessible::Text kind) const override {
        // A name set on the widget wins. Otherwise a button or label is named by its own text,
        // which the generic widget interface does not look up.
        if (kind == QAccessible::Name && widget()->accessibleName().isEmpty()) {
            if (const auto* button = qobject_cast<const QAbstractButton*>(widget())) {
                return button->text();
            }
            if (const auto* label = qobject_cast<const QLabel*>(widget())) {
                return label->text();
            }
        }
        return QAccessibleWidget::text(kind);
    }

    QStringList actionNames() const override {
        return qobject_cast<const QAbstractButton*>(widget()) ? QStringList{pressAction()}
                                                              : QAccessibleWidget::actionNames();
    }

    void doAction(const QString& name) override {
        if (auto* button = qobject_cast<QAbstractButton*>(widget()); button && name == pressAction()) {
            // click() does nothing on a disabled button and toggles a checkable one, as a mouse
            // click would.
            button->click();
            return;
        }
        QAccessibleWidget::doAction(name);
    }

private:
    bool isHidden() const { return widget()->property(hiddenProperty).toBool(); }
};

QAccessibleInterface* overlayAccessibility(const QString&, QObject* object) {
    // Checked before the widget properties, since a marked list that also has a role would
    // otherwise get the plain widget interface and lose its rows.
    if (auto* list = qobject_cast<QListView*>(object); list && list->property(rowRolesProperty).toBool()) {
        return new OverlayAccessibleList(list);
    }
    auto* widget = qobject_cast<QWidget*>(object);
    // A hidden property set to false counts too, so later changes of it need no other interface.
    if (widget && (widget->property(roleProperty).isValid() || widget->property(hiddenProperty).isValid())) {
        return new OverlayAccessibleWidget(widget);
    }
    // With nullptr Qt goes on to its other factories, so unmarked widgets keep their usual
    // interface.
    return nullptr;
}

// Qt keeps the first interface made for a widget, and naming a widget already makes one: an interface
// made before the widget was marked is dropped, so the next reader gets ours.
template <typename Ours> void adopt(QWidget& widget) {
    static const bool installed = (QAccessible::installFactory(&overlayAccessibility), true);
    Q_UNUSED(installed);
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(&widget);
    if (face && !dynamic_cast<Ours*>(face)) {
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(face));
    }
}

void announceChange(QWidget& widget) {
    QAccessible::State changed;
    // The event names the state that changed, not its new value; a reader asks state() for that.
    changed.invisible = true;
    QAccessibleStateChangeEvent event(&widget, changed);
    QAccessible::updateAccessibility(&event);
}

} // namespace

void setRole(QWidget& widget, QAccessible::Role role) {
    widget.setProperty(roleProperty, static_cast<int>(role));
    adopt<OverlayAccessibleWidget>(widget);
}

void exposeRowRoles(QListView& list) {
    list.setProperty(rowRolesProperty, true);
    adopt<OverlayAccessibleList>(list);
}

void setHidden(QWidget& widget, bool hidden) {
    // Repeating the same value announces nothing, but the first call goes through even with false,
    // as the property is not there yet.
    if (widget.property(hiddenProperty).isValid() && widget.property(hiddenProperty).toBool() == hidden) {
        return;
    }
    widget.setProperty(hiddenProperty, hidden);
    adopt<OverlayAccessibleWidget>(widget);
    announceChange(widget);
}

} // namespace vorla::overlayAccessibility
