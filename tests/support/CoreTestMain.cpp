#include <QCoreApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    // Core objects use Qt's event loop for timers and queued calls, but never a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QCoreApplication application(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
