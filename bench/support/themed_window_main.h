#pragma once
// The main of a benchmark over widgets: an offscreen application (unless a platform is set) with one shown and
// exposed, themed window of the given size, motion reduced, that the benchmarks put their widgets in. Runs the
// registered benchmarks, then the leak check while the application still runs.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QSize>
#include <QWidget>
#include <QWindow>

#include "core/theme/tl_theme.h"
#include "tests/support/leak_check.h"

namespace tallowen::bench {

// `window` points at the themed window while the benchmarks run.
inline int runInThemedWindow(int argc, char** argv, QSize size, QWidget*& window) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QWidget themed;
    auto* theme = new TlTheme(&themed);
    theme->setReduceMotion(true);
    themed.resize(size);
    themed.show();
    // Widgets paint only into a window the platform has exposed: until then a repaint draws nothing.
    QElapsedTimer waited;
    waited.start();
    while (!(themed.windowHandle() && themed.windowHandle()->isExposed()) && waited.elapsed() < 10000)
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
    if (!themed.windowHandle() || !themed.windowHandle()->isExposed()) return 1;
    window = &themed;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    window = nullptr;
    return test::checkLeaksAndFinish(0);
}

}  // namespace tallowen::bench
