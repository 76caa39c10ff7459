#include "support/ModelChecks.h"

#include <QApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QtMessageHandler qtHandler = nullptr;

// A model check that fails (support/ModelChecks.h) fails the test that broke the model; everything else is
// logged as Qt logs it.
void failBrokenModels(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type == QtWarningMsg && qstrcmp(context.category, "qt.modeltest") == 0) {
        ADD_FAILURE() << "item model contract: " << message.toStdString();
        return;
    }
    qtHandler(type, context, message);
}

} // namespace

int main(int argc, char** argv) {
    // Widget tests run without a display; set before the application exists, since test discovery runs
    // this binary too.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Live-mode objects write their database and preferences under the XDG folders: keep them away from
    // the files of whoever runs the tests.
    QTemporaryDir home;
    if (!home.isValid()) {
        return 1;
    }
    qputenv("XDG_DATA_HOME", home.filePath(QStringLiteral("data")).toUtf8());
    qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral("config")).toUtf8());
    qputenv("XDG_CACHE_HOME", home.filePath(QStringLiteral("cache")).toUtf8());
    qtHandler = qInstallMessageHandler(&failBrokenModels);
    QApplication application(argc, argv);
    vorla::testing::ShownModelChecks modelChecks;
    application.installEventFilter(&modelChecks);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
