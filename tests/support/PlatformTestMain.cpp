#include <QGuiApplication>
#include <QNetworkProxy>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    // Platform layers decode images and may touch the GUI module, but never need a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    // The tests talk to their own server on 127.0.0.1 only, whatever proxy the machine is set up with.
    QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
