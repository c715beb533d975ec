// main_grid.cpp — GoogleTest main with the QApplication the widget tests need.
// Without a display (as when CTest lists the tests) the offscreen platform
// is used.
#include "platform/ui/Dialogos.h"

#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
        qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // A refused entry shows a message: answered by the script, never a window.
    orv::Guion().Estricto = true;
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
