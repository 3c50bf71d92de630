// The roadmap's arithmetic: groups and their order, the span, rows and bar positions, arrows and their
// routes, the cycle check of a link, and the orders a dropped or moved task sends.
#include <gtest/gtest.h>

#include "desktop/pages/project/roadmap/roadmap_rules.h"

namespace tallowen {
namespace {

RoadmapTask rmTask(const QString& id, QStringList phases = {}, std::optional<QString> start = {},
                   std::optional<QString> end = {}) {
    RoadmapTask t;
    t.id = id;
    t.name = id;
    for (const QString& p : phases) t.phases.append({std::nullopt, p, p});
    t.start = std::move(start);
    t.end = std::move(end);
    return t;
}

RoadmapPhase rmPhase(const QString& id, std::optional<QString> start = {}, std::optional<QString> end = {}) {
    RoadmapPhase p;
    p.id = id;
    p.name = id.toUpper();
    p.start = std::move(start);
    p.end = std::move(end);
    return p;
}

QStringList rmIds(const QList<RoadmapTask>& tasks) {
    QStringList out;
    for (const RoadmapTask& t : tasks) out << t.id;
    return out;
}

TEST(RoadmapGroups, PhasesListATaskInEachOfItsPhasesThenTheTasksWithout) {
    const QList<RoadmapTask> tasks{rmTask("a", {"p1", "p2"}), rmTask("b"), rmTask("c", {"p2"})};
    const auto groups = roadmapGroups(RoadmapGroup::phase, tasks, {rmPhase("p1"), rmPhase("p2"), rmPhase("p3")});
    ASSERT_EQ(groups.size(), 4);
    EXPECT_EQ(rmIds(groups[0].tasks), QStringList({"a"}));
    EXPECT_EQ(rmIds(groups[1].tasks), QStringList({"a", "c"}));
    EXPECT_TRUE(groups[2].tasks.isEmpty());  // a phase without tasks keeps its group
    EXPECT_TRUE(groups[3].unmapped);
    EXPECT_EQ(groups[3].key, QString());
    EXPECT_EQ(rmIds(groups[3].tasks), QStringList({"b"}));
    // Without tasks lacking a phase there is no "No phase" group; without phases only that group.
    EXPECT_EQ(roadmapGroups(RoadmapGroup::phase, {rmTask("a", {"p1"})}, {rmPhase("p1")}).size(), 1);
    const auto failedPhases = roadmapGroups(RoadmapGroup::phase, tasks, {});
    ASSERT_EQ(failedPhases.size(), 1);
    EXPECT_EQ(rmIds(failedPhases[0].tasks), QStringList({"b"}));
}

TEST(RoadmapGroups, StatusAndPriorityGroupByNameWithEmptyNamesKept) {
    RoadmapTask a = rmTask("a"), b = rmTask("b"), c = rmTask("c"), d = rmTask("d");
    a.statusName = QStringLiteral("Doing");
    c.statusName = QStringLiteral("Doing");
    b.statusName = std::nullopt;
    d.statusName = QStringLiteral("");
    a.priorityValue = 1, b.priorityValue = 3, c.priorityValue = 2, d.priorityValue = 3;
    a.priorityName = QStringLiteral("Low"), b.priorityName = QStringLiteral("High"), c.priorityName = QStringLiteral("Low");
    d.priorityName = QStringLiteral("High");
    const auto status = roadmapGroups(RoadmapGroup::status, {a, b, c, d}, {});
    ASSERT_EQ(status.size(), 2);
    EXPECT_EQ(status[0].key, "Doing");
    EXPECT_EQ(rmIds(status[0].tasks), QStringList({"a", "c"}));
    EXPECT_EQ(status[1].key, QString());  // absent and empty names share the group shown as "—"
    EXPECT_EQ(rmIds(status[1].tasks), QStringList({"b", "d"}));
    const auto priority = roadmapGroups(RoadmapGroup::priority, {a, b, c, d}, {});
    ASSERT_EQ(priority.size(), 2);
    EXPECT_EQ(priority[0].key, "High");
    EXPECT_EQ(rmIds(priority[0].tasks), QStringList({"b", "d"}));
    EXPECT_EQ(rmIds(priority[1].tasks), QStringList({"c", "a"}));
}

TEST(RoadmapGroups, ChronologicalOrderUsesOwnOrTaskStartsThenTheRest) {
    const QList<RoadmapPhase> phases{rmPhase("none"), rmPhase("late", "2026-05-01"), rmPhase("byTask"),
                                     rmPhase("early", "2026-01-01"), rmPhase("none2")};
    const QList<RoadmapTask> tasks{rmTask("t1", {"byTask"}, "2026-03-01"), rmTask("t2", {"byTask"}, "2026-02-01"),
                                   rmTask("t3", {"none"})};
    QStringList order;
    for (const RoadmapPhase& p : roadmapOrdered(phases, tasks, true)) order << p.id;
    EXPECT_EQ(order, QStringList({"early", "byTask", "late", "none", "none2"}));
    order.clear();
    for (const RoadmapPhase& p : roadmapOrdered(phases, tasks, false)) order << p.id;
    EXPECT_EQ(order, QStringList({"none", "late", "byTask", "early", "none2"}));
}

TEST(RoadmapSpan, WidensByTasksThenPhasesFourteenDaysOut) {
    const QDate today(2026, 6, 15);
    auto [first, last] = roadmapSpan(DeskTimeZoom::months, today, {}, {});
    EXPECT_EQ(first, today.addDays(-365));
    EXPECT_EQ(last, today.addDays(730));
    std::tie(first, last) = roadmapSpan(DeskTimeZoom::days, today, {rmTask("a", {}, "2026-04-01", "2026-12-01")},
                                        {rmPhase("p", "2026-03-30", "2026-07-01")});
    EXPECT_EQ(first, QDate(2026, 3, 18));  // the task moved it to 18 March; the phase's 30 March lies inside
    EXPECT_EQ(last, QDate(2026, 12, 15));
}

TEST(RoadmapSpan, FarDatesWidenItOnlyAsFarAsAChartCanBeDrawn) {
    const QDate today(2026, 6, 15);
    for (const DeskTimeZoom zoom : kDeskTimeZooms) {
        const auto [first, last] = roadmapSpan(zoom, today, {rmTask("a", {}, "0001-01-01", "2026-07-01")},
                                               {rmPhase("p", "2026-01-01", "9999-12-31")});
        EXPECT_EQ(first, today.addYears(-kDeskTimeReachYears));
        EXPECT_EQ(last, today.addYears(kDeskTimeReachYears));
        EXPECT_LT((first.daysTo(last) + 1) * deskZoomDayWidth(zoom), 16777215.0);
    }
}

TEST(RoadmapRows, PositionsComeFromTheFirstRowOfATaskWithBothDates) {
    RoadmapTask a = rmTask("a", {"p1", "p2"}, "2026-01-03", "2026-01-04");
    a.subtasks.append({QStringLiteral("2026-01-05"), QStringLiteral("s"), false, QStringLiteral("S"), QStringLiteral("2026-01-04")});
    const RoadmapTask b = rmTask("b", {"p2"}, "2026-01-10");  // only a start: no position
    const auto groups = roadmapGroups(RoadmapGroup::phase, {a, b}, {rmPhase("p1"), rmPhase("p2")});
    const auto lines = roadmapLines(groups, {roadmapRowKey("p1", "a")});
    // p1 header, a, a's sub-task, p2 header, a, b
    ASSERT_EQ(lines.size(), 6);
    EXPECT_EQ(lines[2].kind, RoadmapLineKind::subtask);
    EXPECT_EQ(lines[5].top, 40 + 36 + 30 + 40 + 36);
    const auto positions = roadmapPositions(groups, lines, QDate(2026, 1, 1), 10);
    ASSERT_EQ(positions.size(), 1);
    EXPECT_EQ(positions[0], (RoadmapPosition{"a", 40 + 18, 20, 40}));
    const auto span = roadmapGroupSpan(groups[1]);
    EXPECT_EQ(span.first, QStringLiteral("2026-01-03"));
    EXPECT_EQ(span.second, QStringLiteral("2026-01-04"));
}

TEST(RoadmapArrows, RoutesOneElbowWithRoomElseTheBackRoute) {
    // 20 px of room: one elbow at the middle.
    EXPECT_EQ(roadmapArrowRoute({100, 18, 120, 54}), (QList<QPointF>{{100, 18}, {110, 18}, {110, 54}, {115, 54}}));
    // 10 px, or a target left of the source: out 8, along the middle between the rows, in from 8 before.
    EXPECT_EQ(roadmapArrowRoute({100, 18, 110, 90}),
              (QList<QPointF>{{100, 18}, {108, 18}, {108, 54}, {102, 54}, {102, 90}, {105, 90}}));
    EXPECT_EQ(roadmapArrowRoute({100, 18, 40, 90}),
              (QList<QPointF>{{100, 18}, {108, 18}, {108, 54}, {32, 54}, {32, 90}, {35, 90}}));
    // Adjacent 36 px rows: the horizontal run lies on the boundary between them.
    const QList<QPointF> adjacent = roadmapArrowRoute({100, 58, 100, 94});
    EXPECT_EQ(adjacent.at(2).y(), 76);
}

TEST(RoadmapArrows, OneArrowPerDependencyWithACutWhenItsIdIsKnown) {
    RoadmapTask a = rmTask("a"), b = rmTask("b"), c = rmTask("c");
    b.blockedBy = {"a", "b", "x", "c"};  // itself and an unknown task give nothing
    b.blockedLinks.insert("a", "dep1");
    const QList<RoadmapPosition> positions{{"a", 18, 0, 50}, {"b", 54, 80, 120}, {"c", 90, 10, 30}};
    const RoadmapLinks links = roadmapLinks({a, b, c}, positions);
    EXPECT_EQ(links.arrows, (QList<RoadmapArrow>{{50, 18, 80, 54}, {30, 90, 80, 54}}));
    ASSERT_EQ(links.cuts.size(), 1);
    EXPECT_EQ(links.cuts[0].at, QPointF(65, 36));
    EXPECT_EQ(links.cuts[0].link, "dep1");
    EXPECT_EQ(links.cuts[0].task, "b");
}

TEST(RoadmapLinks, CyclesAreRefusedAndKnownLinksSkipped) {
    RoadmapTask a = rmTask("a"), b = rmTask("b"), c = rmTask("c");
    b.blockedBy = {"c"};
    c.blockedBy = {"a"};
    const QList<RoadmapTask> tasks{a, b, c};
    EXPECT_EQ(roadmapCheckLink(tasks, "a", "a"), RoadmapLinkCheck::circular);  // itself
    EXPECT_EQ(roadmapCheckLink(tasks, "a", "c"), RoadmapLinkCheck::circular);  // c waits for a
    EXPECT_EQ(roadmapCheckLink(tasks, "a", "b"), RoadmapLinkCheck::circular);  // b waits for a through c
    EXPECT_EQ(roadmapCheckLink(tasks, "b", "c"), RoadmapLinkCheck::exists);
    EXPECT_EQ(roadmapCheckLink(tasks, "b", "a"), RoadmapLinkCheck::send);
    // A loop already on the service does not hang the walk.
    RoadmapTask x = rmTask("x"), y = rmTask("y");
    x.blockedBy = {"y"};
    y.blockedBy = {"x"};
    EXPECT_EQ(roadmapCheckLink({x, y, a}, "a", "x"), RoadmapLinkCheck::send);
}

TEST(RoadmapLinks, ADragEndsOnTheFirstOtherRowWithin18Pixels) {
    const QList<RoadmapPosition> positions{{"a", 18, 0, 50}, {"b", 54, 0, 50}};
    EXPECT_EQ(roadmapLinkTarget(positions, "a", 40), std::optional<QString>("b"));
    EXPECT_EQ(roadmapLinkTarget(positions, "a", 20), std::nullopt);  // its own row
    EXPECT_EQ(roadmapLinkTarget(positions, "b", 35.9), std::optional<QString>("a"));
    EXPECT_EQ(roadmapLinkTarget(positions, "b", 200), std::nullopt);
}

QList<std::pair<int, QString>> rmEntries(const RoadmapReorder& r) {
    QList<std::pair<int, QString>> out;
    for (const ReorderUpdate& u : r.updates) out.append({u.sortOrder, u.taskId});
    return out;
}

TEST(RoadmapDrop, SendsEveryRowOnceWithTheGroupMove) {
    const QList<QList<QString>> lists{{"a", "b", "c"}, {"d"}, {"e"}};
    const auto phaseIds = [](int g) -> std::optional<QString> {
        if (g == 2) return std::nullopt;  // "No phase"
        return QStringLiteral("p%1").arg(g);
    };
    // Onto its own row's successor: the same order, nothing sent.
    EXPECT_FALSE(roadmapDropTask(lists, phaseIds, true, "a", 0, 0, QStringLiteral("b")));
    // Onto a row above: it takes that place.
    auto r = roadmapDropTask(lists, phaseIds, true, "c", 0, 0, QStringLiteral("a"));
    ASSERT_TRUE(r);
    EXPECT_EQ(rmEntries(*r), (QList<std::pair<int, QString>>{{0, "c"}, {1, "a"}, {2, "b"}, {3, "d"}, {4, "e"}}));
    EXPECT_FALSE(r->move);
    // Into "No phase" on its header: last there, from the phase to no group.
    r = roadmapDropTask(lists, phaseIds, true, "b", 0, 2, std::nullopt);
    ASSERT_TRUE(r && r->move);
    EXPECT_EQ(r->move->from, std::optional<QString>("p0"));
    EXPECT_EQ(r->move->to, std::nullopt);
    EXPECT_EQ(rmEntries(*r).last(), (std::pair<int, QString>{4, "b"}));
    // Out of "No phase": no source group id.
    r = roadmapDropTask(lists, phaseIds, true, "e", 2, 1, QStringLiteral("d"));
    ASSERT_TRUE(r && r->move);
    EXPECT_EQ(r->move->from, std::nullopt);
    EXPECT_EQ(r->move->to, std::optional<QString>("p1"));
    // By status, a group the project's statuses do not name sends nothing.
    EXPECT_FALSE(roadmapDropTask(lists, phaseIds, false, "a", 0, 2, std::nullopt));
}

TEST(RoadmapDrop, ATaskInTwoPhasesLeavesTheGroupOfTheDraggedRowAndIsSentOnce) {
    // "a" is listed under p0 and p1; its row under p1 is dragged to p2.
    const QList<QList<QString>> lists{{"a", "b"}, {"c", "a"}, {"d"}};
    const auto ids = [](int g) -> std::optional<QString> { return QStringLiteral("p%1").arg(g); };
    const auto r = roadmapDropTask(lists, ids, true, "a", 1, 2, std::nullopt);
    ASSERT_TRUE(r && r->move);
    EXPECT_EQ(r->move->from, std::optional<QString>("p1"));
    EXPECT_EQ(r->move->to, std::optional<QString>("p2"));
    EXPECT_EQ(rmEntries(*r), (QList<std::pair<int, QString>>{{0, "b"}, {1, "c"}, {2, "d"}, {3, "a"}}));
}

TEST(RoadmapMoves, TaskAndPhaseStepsStayInsideTheirLists) {
    const QList<QList<QString>> lists{{"a", "b"}, {"c", "a"}};
    auto r = roadmapMoveTask(lists, 0, 1, -1);
    ASSERT_TRUE(r);
    EXPECT_EQ(rmEntries(*r), (QList<std::pair<int, QString>>{{0, "b"}, {1, "a"}, {2, "c"}}));
    EXPECT_FALSE(roadmapMoveTask(lists, 0, 0, -1));
    EXPECT_FALSE(roadmapMoveTask(lists, 1, 1, 1));
    const QList<RoadmapPhase> phases{rmPhase("p1"), rmPhase("p2"), rmPhase("p3")};
    EXPECT_EQ(roadmapMovePhase(phases, "p3", -1), (std::optional<QList<QString>>({"p1", "p3", "p2"})));
    EXPECT_EQ(roadmapMovePhase(phases, "p1", -1), std::nullopt);
    EXPECT_EQ(roadmapMovePhase(phases, "zz", 1), std::nullopt);
}

}  // namespace
}  // namespace tallowen
