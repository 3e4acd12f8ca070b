// GoogleTest entry point whose application object is the program's own, the TrappingApplication:
// a process has one application, so its tests have a program of their own. Without a display
// the widgets draw offscreen.

#include "terminal/shell/fault_trap.h"

#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM") && !qEnvironmentVariableIsSet("DISPLAY")
        && !qEnvironmentVariableIsSet("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    marvane::TrappingApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
