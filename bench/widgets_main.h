#pragma once
// The main of a benchmark program that needs a QApplication: offscreen unless a display is
// there, then every registered benchmark.

#include <benchmark/benchmark.h>

#include <QApplication>

namespace marvanebench {

inline int runWithWidgets(int argc, char **argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM") && !qEnvironmentVariableIsSet("DISPLAY") &&
        !qEnvironmentVariableIsSet("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

} // namespace marvanebench
