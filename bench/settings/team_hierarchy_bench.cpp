// The team hierarchy of a large organisation: 5,000 members under 250 team leads, two levels deep. The
// cards are organised anew and searched for each keystroke (the model alone), and the page's painted frame
// after a keystroke in its search (the cards shown anew and painted). The aim is one 16-ms frame for each.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <memory>

#include "bench/support/once_size.h"
#include "bench/support/paint_check.h"
#include "bench/support/themed_window_main.h"
#include "bench/support/wait_until.h"
#include "desktop/pages/settings/desk_set_hierarchy_page.h"
#include "features/settings/data/teams_settings_api.h"
#include "tests/support/fake_transport.h"
#include "tests/support/service_scope.h"

namespace {

using namespace tallowen;

const QList<HierarchyMember>& members() {
    static const QList<HierarchyMember> list = [] {
        QList<HierarchyMember> out;
        for (int i = 0; i < 5000; ++i) {
            HierarchyMember m;
            m.id = QString::number(i);
            m.name = QStringLiteral("Member %1 %2").arg(i).arg(QChar(u'a' + i % 26));
            m.email = QStringLiteral("member%1@example.test").arg(i);
            m.path = QStringLiteral("org/%1/%2").arg(i % 250).arg(i);
            if (i < 5) m.role = QStringLiteral("Admin");
            else if (i < 255) m.role = QStringLiteral("Team Lead");
            else m.role = QStringLiteral("Member");
            // Members report to a lead or to a member who reports to one; every 50th to nobody.
            if (i >= 255 && i % 50 != 0) m.reportsTo = QString::number(i < 2600 ? 5 + i % 250 : 255 + i % 2000);
            out.append(m);
        }
        return out;
    }();
    return list;
}

QString titleOf(const HierarchyGroup& group) {
    if (group.type == HierarchyGroupType::management) return QStringLiteral("Management");
    if (group.type == HierarchyGroupType::unassigned) return QStringLiteral("Unassigned members");
    return group.lead->name + QStringLiteral("’s team");
}

void BM_OrganizeAndOneKeystroke(benchmark::State& state) {
    const QList<HierarchyMember>& list = members();
    for (auto _ : state) {
        const QList<HierarchyGroup> groups = hierarchy::_organize(list);
        const QList<HierarchyGroup> found = hierarchy::search(groups, QStringLiteral("member 12"), titleOf);
        const HierarchyCounts counts = hierarchy::counts(list);
        benchmark::DoNotOptimize(found.size());
        // "member 12" is in team leads' names and members' (12, 120-129, 1200-1299 ...).
        if (groups.isEmpty() || found.isEmpty() || found.size() >= groups.size() || counts.total != 5000) {
            state.SkipWithError("the hierarchy was not organised and searched");
            break;
        }
    }
}
BENCHMARK(BM_OrganizeAndOneKeystroke)->Unit(benchmark::kMillisecond);

QWidget* g_window = nullptr;

using bench::waitUntil;

// The page over the hierarchy of `range(0)` members, and a keystroke in its search: from the search's text
// taken to the window's next frame painted (the events the change posted run first: layouts, deletions).
// The searches alternate between "member 1" and "member 12", each a keystroke from the other.
void BM_PageKeystrokeFrame(benchmark::State& state) {
    QList<HierarchyMember> list = members();
    list.resize(std::min<qsizetype>(list.size(), state.range(0)));
    auto transport = std::make_shared<test::FakeTransport>();
    Container::Options options = test::scriptedScope(transport);
    options.overrides.push_back(teamHierarchyProvider.overrideWith([list](Ref) -> QCoro::Task<QList<HierarchyMember>> {
        co_return list;
    }));
    Container container(std::move(options));
    auto* page = new DeskSetHierarchyPage(container, g_window);
    page->resize(g_window->size());
    page->show();
    if (!waitUntil([page] { return !page->cardTitles().isEmpty(); }, 60000)) {
        state.SkipWithError("the page never showed its cards");
        delete page;
        return;
    }
    bench::PaintCount painted(page);
    int typed = 0;
    qsizetype shown = 0;
    for (auto _ : state) {
        const QString text = typed++ % 2 ? QStringLiteral("member 12") : QStringLiteral("member 1");
        painted.reset();
        page->setSearch(text);
        QApplication::processEvents();
        g_window->repaint();
        state.PauseTiming();
        shown = page->cardTitles().size();
        if (shown == 0 || painted.paints() == 0) {
            state.ResumeTiming();
            state.SkipWithError("the search's cards were not shown and painted");
            break;
        }
        state.ResumeTiming();
    }
    state.counters["members"] = double(list.size());
    state.counters["cards"] = double(shown);
    state.counters["widgets"] = double(page->findChildren<QWidget*>().size());
    delete page;
}
BENCHMARK(BM_PageKeystrokeFrame)->Arg(bench::sized(5000, 300))->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return tallowen::bench::runInThemedWindow(argc, argv, {1280, 900}, g_window);
}
