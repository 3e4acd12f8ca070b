#pragma once
// The main of a benchmark program that needs a QApplication: offscreen unless a display is
// there, then every registered benchmark.

#include <benchmark/benchmark.h>

#include <QApplication>

namespace marvanebench {

// Offscreen unless a display is there (or a platform is named); before the application.
inline void offscreenWithoutDisplay()
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM") && !qEnvironmentVariableIsSet("DISPLAY") &&
        !qEnvironmentVariableIsSet("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

inline int runWithWidgets(int argc, char **argv)
{
    offscreenWithoutDisplay();
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

} // namespace marvanebench
