// The team hierarchy of a large organisation: 5,000 members under 250 team leads, two levels deep. The
// cards are organised anew and searched for each keystroke; the aim is both within one 16-ms frame.
#include <benchmark/benchmark.h>

#include "features/settings/data/teams_settings_api.h"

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
        benchmark::DoNotOptimize(hierarchy::search(groups, QStringLiteral("member 12"), titleOf));
        benchmark::DoNotOptimize(hierarchy::counts(list));
    }
}
BENCHMARK(BM_OrganizeAndOneKeystroke)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
