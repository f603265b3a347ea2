#pragma once
// The main of a benchmark program that needs a Qt application (widgets,
// fonts) but no screen: Qt's offscreen platform unless the environment names
// another.

#include <QApplication>

#include <benchmark/benchmark.h>

inline int runBenchmarksInOffscreenApplication(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
