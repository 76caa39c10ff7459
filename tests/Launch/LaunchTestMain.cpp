#include <QGuiApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    // These tests drive the real executable on the X display that xvfb-run provides; without one they
    // run on the offscreen platform and skip what needs a display.
    qputenv("QT_QPA_PLATFORM", qEnvironmentVariableIsEmpty("DISPLAY") ? "offscreen" : "xcb");
    QGuiApplication application(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
