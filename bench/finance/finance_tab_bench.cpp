// A project's finance tab over 5,000 tasks in 20 groups (the size an argument): its first painted frame once the
// figures are read, and a group's expansion, from the click's toggle to the painted frame with the group's 250
// rows back in the table. The aim for both is one 16 ms frame. Each checks that the table holds the rows it
// should and that the frame was painted.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>
#include <memory>

#include "bench/support/finance_reply.h"
#include "bench/support/once_size.h"
#include "bench/support/paint_check.h"
#include "bench/support/themed_window_main.h"
#include "bench/support/wait_until.h"
#include "core/json/json_reader.h"
#include "core/storage/preferences.h"
#include "core/storage/storage_providers.h"
#include "core/widgets/tl_data_table.h"
#include "desktop/pages/project/finance/desk_project_finance.h"
#include "features/finance/data/finance_api.h"
#include "tests/support/fake_transport.h"
#include "tests/support/service_scope.h"

namespace {

using namespace tallowen;

QWidget* g_window = nullptr;
const QString kProject = QStringLiteral("p-finance");

using bench::waitUntil;

// A scope whose finance reads answer at once with the records of `groups` groups of `tasks` tasks.
class FinanceScope {
public:
    FinanceScope(int groups, int tasks) {
        const JsonDocument doc = JsonDocument::parse(bench::projectFinanceReply(groups, tasks));
        const ProjectFinanceData data = ProjectFinanceData::fromJson(doc.root());
        Container::Options options = test::scriptedScope(std::make_shared<test::FakeTransport>());
        options.overrides.push_back(
            sharedPreferencesProvider.overrideWithValue(Preferences::openFile(m_dir.filePath(QStringLiteral("prefs.ini")))));
        options.overrides.push_back(projectFinanceProvider.overrideWith(
            [data](Ref, ProjectFinanceKey) -> QCoro::Task<ProjectFinanceData> { co_return data; }));
        options.overrides.push_back(projectFinanceAccessProvider.overrideWith(
            [](Ref, QString) -> QCoro::Task<ProjectFinanceAccess> { co_return ProjectFinanceAccess{.budget = 1e6, .canEdit = true}; }));
        m_container = std::make_unique<Container>(std::move(options));
        m_rows = groups * tasks;
    }
    Container& container() { return *m_container; }
    int rows() const { return m_rows; }

private:
    QTemporaryDir m_dir;
    std::unique_ptr<Container> m_container;
    int m_rows = 0;
};

// The tab's first frame: made, its figures read, laid out and painted.
void BM_FinanceTabFirstFrame(benchmark::State& state) {
    FinanceScope scope(20, int(state.range(0)) / 20);
    int rowWidgets = 0;
    for (auto _ : state) {
        auto* tab = new DeskProjectFinance(scope.container(), kProject, [](const QString&) {}, g_window);
        const bench::PaintCount painted(tab);
        tab->resize(g_window->size());
        tab->show();
        const bool read = waitUntil([tab] { return tab->table()->rowCount() > 0; }, 60000);
        QApplication::processEvents();
        g_window->repaint();
        state.PauseTiming();
        rowWidgets = tab->table()->rowWidgetCount();
        const bool whole = read && tab->table()->rowCount() == scope.rows() && rowWidgets > 0 && painted.paints() > rowWidgets;
        delete tab;
        state.ResumeTiming();
        if (!whole) {
            state.SkipWithError("the tab's rows were not laid out and painted");
            break;
        }
    }
    state.counters["rows"] = scope.rows();
    state.counters["row_widgets"] = rowWidgets;
}
BENCHMARK(BM_FinanceTabFirstFrame)->Arg(bench::sized(5000, 200))->Unit(benchmark::kMillisecond);

// A group folded, then its expansion timed: from the toggle to the painted frame with its rows back.
void BM_FinanceGroupExpansion(benchmark::State& state) {
    FinanceScope scope(20, int(state.range(0)) / 20);
    auto* tab = new DeskProjectFinance(scope.container(), kProject, [](const QString&) {}, g_window);
    tab->resize(g_window->size());
    tab->show();
    if (!waitUntil([tab, &scope] { return tab->table()->rowCount() == scope.rows(); }, 60000)) {
        state.SkipWithError("the tab never showed its rows");
        delete tab;
        return;
    }
    // The first group: its header is at the top of the table, in view.
    const QString group = QStringLiteral("0");
    const int perGroup = scope.rows() / 20;
    bench::PaintCount painted(tab);
    for (auto _ : state) {
        state.PauseTiming();
        tab->toggleSection(group);
        QApplication::processEvents();
        g_window->repaint();
        const bool folded = tab->table()->rowCount() == scope.rows() - perGroup;
        painted.reset();
        state.ResumeTiming();
        tab->toggleSection(group);
        QApplication::processEvents();
        g_window->repaint();
        if (!folded || tab->table()->rowCount() != scope.rows() || painted.paints() == 0) {
            state.SkipWithError("the group did not fold and open again with a painted frame");
            break;
        }
    }
    state.counters["rows"] = scope.rows();
    delete tab;
}
BENCHMARK(BM_FinanceGroupExpansion)->Arg(bench::sized(5000, 200))->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return tallowen::bench::runInThemedWindow(argc, argv, {1440, 900}, g_window);
}
