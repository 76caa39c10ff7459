#pragma once

#include <QAbstractItemModelTester>
#include <QAbstractItemView>
#include <QByteArray>
#include <QEvent>
#include <QObject>
#include <memory>

// Qt's checks of the item model contract, run after every change the model announces while the checker
// lives: a row count that disagrees with the rows inserted, a stale index, a list row with children. A
// broken promise is logged under "qt.modeltest", which the widget tests' main turns into a failure of the
// running test.
namespace vorla::testing {

// For a model a test holds without a view.
inline std::unique_ptr<QAbstractItemModelTester> checkModel(QAbstractItemModel* model) {
    return std::make_unique<QAbstractItemModelTester>(
        model, QAbstractItemModelTester::FailureReportingMode::Warning);
}

// Checks the model of every item view when the view is shown, for as long as the model lives. Installed on
// the application by the widget tests' main, so every list model is checked in every test that shows it.
class ShownModelChecks final : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Show) {
            return false;
        }
        const auto* view = qobject_cast<QAbstractItemView*>(watched);
        QAbstractItemModel* model = view != nullptr ? view->model() : nullptr;
        // Only the app's own models: Qt's internal ones (a completer's, the shared empty model) are Qt's to
        // test, and some of them do not survive the checks.
        if (model == nullptr || !QByteArray(model->metaObject()->className()).startsWith("vorla::") ||
            model->findChild<QAbstractItemModelTester*>(QString(), Qt::FindDirectChildrenOnly) != nullptr) {
            return false;
        }
        new QAbstractItemModelTester(model, QAbstractItemModelTester::FailureReportingMode::Warning, model);
        return false;
    }
};

} // namespace vorla::testing
