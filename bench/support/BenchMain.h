// The main of a report benchmark: Qt's application object of the kind the benchmark needs (on
// the offscreen platform unless one is chosen), the plant's Brazilian formats, then the
// benchmarks named on the command line.
#pragma once

#include "platform/core/FormatSettings.h"

#include <QByteArray>
#include <QtGlobal>

#include <benchmark/benchmark.h>

namespace korva::bench {

template <typename Application> int runBenchmarks(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    Application app(argc, argv);
    moduleFormatSettings() = FormatSettings::brazilian();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

} // namespace korva::bench
