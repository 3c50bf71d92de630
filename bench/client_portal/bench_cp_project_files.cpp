// A portal project's files tab over 2,000 files (the list is not paged), in a window of 1400 by 900
// offscreen. Counters:
//   open_ms        the tab made, its list taken and the window painted (median); aim: two 16-ms frames
//   scroll_ms      one screenful scrolled and painted (median)
//   row_controls   the category drop-downs and visibility switches that exist after scrolling twelve
//                  screenfuls and on to the end (aim: those of the rows in view, however long the list)
//   rows           the files listed
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QTimeZone>
#include <QScrollBar>
#include <algorithm>
#include <memory>
#include <vector>

#include "bench/support/themed_window_main.h"
#include "core/state/state.h"
#include "core/widgets/tl_combo_field.h"
#include "core/widgets/tl_data_table.h"
#include "core/widgets/tl_switch.h"
#include "desktop/pages/client_portal/projects/files_tab.h"
#include "features/portal/application/portal_workspace.h"
#include "tests/support/fake_transport.h"
#include "tests/support/service_scope.h"

namespace {

using namespace tallowen;

QWidget* g_window = nullptr;

QList<PortalFile> manyFiles(int count) {
    static const QStringList categories{"Proposal", "Requirements", "Agreement", "Design", "Report", "Deliverable",
                                        "Supporting Document", "Other", "Contract"};
    const QDateTime start(QDate(2025, 1, 6), QTime(9, 30), QTimeZone::utc());
    QList<PortalFile> files;
    for (int i = 0; i < count; ++i) {
        PortalFile file;
        file.id = QStringLiteral("file-%1").arg(i);
        file.name = QStringLiteral("Deliverable %1 – final review copy.pdf").arg(i);
        file.category = categories.at(i % categories.size());
        file.clientVisible = i % 3 == 0;
        file.fromClient = i % 7 == 0;
        file.currentVersion = 1 + i % 4;
        file.versionCount = 1 + i % 4;
        file.sizeLabel = QStringLiteral("%1.4 MB").arg(1 + i % 90);
        file.uploadedAt = start.addSecs(qint64(i) * 3600);
        file.uploadedBy = QStringLiteral("Ada Park");
        files.append(file);
    }
    return files;
}

QCoro::Task<QList<PortalFile>> filesOf(QList<PortalFile> files) {
    co_return files;
}

int rowControls(const DeskCpProjectFiles& tab) {
    return int(tab.table()->findChildren<TlComboField*>().size() + tab.table()->findChildren<TlSwitch*>().size());
}

void FilesTab(benchmark::State& state) {
    const QList<PortalFile> files = manyFiles(int(state.range(0)));
    std::vector<double> opens;
    std::vector<double> scrolls;
    int controls = 0;
    int rows = 0;
    for (auto _ : state) {
        auto transport = std::make_shared<test::FakeTransport>();
        Container::Options options = test::scriptedScope(transport);
        options.overrides.push_back(portalProjectFilesProvider.overrideWith(
            [files](Ref, PortalFilesKey) { return filesOf(files); }));
        Container container(std::move(options));
        QImage frame(g_window->size(), QImage::Format_ARGB32_Premultiplied);
        PortalProject project;
        project.id = QStringLiteral("project-1");
        QElapsedTimer timer;
        timer.start();
        auto tab = std::make_unique<DeskCpProjectFiles>(container, project, g_window);
        tab->setGeometry(QRect(QPoint(), g_window->size()));
        tab->show();
        // The list is a value at the next turn; a few turns let the tab take it.
        for (int i = 0; i < 5 && tab->table()->rowCount() == 0; ++i) QApplication::processEvents();
        g_window->render(&frame);
        const double open = double(timer.nsecsElapsed()) / 1e6;
        opens.push_back(open);
        rows = tab->table()->rowCount();

        // Twelve screenfuls down, then to the middle and the end of the list.
        QScrollBar* bar = tab->table()->verticalScrollBar();
        std::vector<double> steps;
        const auto scrollTo = [&](int value) {
            timer.restart();
            bar->setValue(std::min(bar->maximum(), value));
            QApplication::processEvents();
            g_window->render(&frame);
            steps.push_back(double(timer.nsecsElapsed()) / 1e6);
        };
        for (int step = 0; step < 12; ++step) scrollTo(bar->value() + bar->pageStep());
        scrollTo(bar->maximum() / 2);
        scrollTo(bar->maximum());
        std::sort(steps.begin(), steps.end());
        if (!steps.empty()) scrolls.push_back(steps.at(steps.size() / 2));
        controls = rowControls(*tab);
        state.SetIterationTime(open / 1e3);
        tab.reset();
        QApplication::processEvents();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    std::sort(opens.begin(), opens.end());
    std::sort(scrolls.begin(), scrolls.end());
    state.counters["open_ms"] = opens.at(opens.size() / 2);
    state.counters["scroll_ms"] = scrolls.empty() ? 0 : scrolls.at(scrolls.size() / 2);
    state.counters["row_controls"] = controls;
    state.counters["rows"] = rows;
    // Drop-downs and switches exist for the rows on screen only (two per row, a few resting for reuse).
    if (rows != state.range(0) || controls > 2 * 40) state.SkipWithError("the tab holds row controls for rows out of view");
}
BENCHMARK(FilesTab)->ArgName("files")->Arg(2000)->UseManualTime()->Iterations(2)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return tallowen::bench::runInThemedWindow(argc, argv, QSize(1400, 900), g_window);
}
