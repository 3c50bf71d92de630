// The project page's tabs and locations: which tab a location opens, the tab sets, and the locations the
// page's navigation builds.
#include <gtest/gtest.h>

#include "desktop/pages/project/desk_project_page.h"
#include "desktop/utils/desk_project_tab.h"
#include "l10n/gen/app_localizations.h"

using namespace tallowen;

namespace {

using T = DeskProjectTab;

// Feeds fixed inputs to the tab and location functions and compares the answers with literals,
// without a window or a server. One test turns a location's tab name into a tab, two go the other
// way and build locations from a tab and ids, one checks tab sets and labels, and the last
// flattens task groups into pairs of project id and task id. The tests share no state, only this
// row builder, which sets nothing but an id and an optional parent.
TaskItem tabsRow(const char* id, std::optional<QString> parent = std::nullopt) {
    return TaskItem({.id = QString::fromLatin1(id), .parentTaskId = parent});
}

}  // namespace

// An absent tab and an empty one are different inputs: for a software project the first gives the
// backlog and the second the task list. The accepted names are those used in locations, so
// "tasks-list" is matched while the enumerator's own spelling falls through to the default.
TEST(ProjectTabs, ResolvesTheTabFromTheLocation) {
    struct Case {
        std::optional<QString> tab;
        bool software;
        T expected;
    };
    const Case cases[] = {
        {std::nullopt, true, T::backlog},           // a software project opens on its backlog
        {std::nullopt, false, T::taskList},
        {QStringLiteral("tasks-list"), true, T::taskList},
        {QStringLiteral("board"), false, T::board},
        {QStringLiteral("project-insights-member-overview"), false, T::insights},
        {QStringLiteral("all-attachments"), false, T::files},
        {QStringLiteral("finance"), true, T::finance},  // shown, though not in a software project's bar
        {QStringLiteral(""), true, T::taskList},        // empty, unknown and value names open the list
        {QStringLiteral("nonsense"), false, T::taskList},
        {QStringLiteral("files"), false, T::taskList},
        {QStringLiteral("insights"), false, T::taskList},
        {QStringLiteral("taskList"), false, T::taskList},
        {QStringLiteral("Board"), false, T::taskList},  // case matters
    };
    // The tab name is added to the failure message because every case fails at this same line.
    for (const Case& c : cases)
        EXPECT_EQ(deskResolveProjectTab(c.tab, c.software), c.expected) << c.tab.value_or("(none)").toStdString();
}

// QList equality compares element by element, so the order of the tabs is pinned as well as their
// membership. Backlog, releases and reports appear only in the software set, workload and finance
// only in the other.
TEST(ProjectTabs, TabSetsAndLabels) {
    EXPECT_EQ(deskProjectTabsFor(true), (QList<T>{T::backlog, T::board, T::releases, T::reports, T::taskList, T::roadmap,
                                                  T::insights, T::files, T::members, T::updates, T::docs}));
    EXPECT_EQ(deskProjectTabsFor(false), (QList<T>{T::taskList, T::board, T::roadmap, T::workload, T::insights, T::files,
                                                   T::members, T::updates, T::docs, T::finance}));
    const auto en = lookupAppLocalizations(QLocale(QStringLiteral("en")));
    // The flag changes the label of one and the same tab, so a label cannot be looked up from the
    // tab alone.
    EXPECT_EQ(deskProjectTabLabel(*en, T::taskList, true), QStringLiteral("List"));
    EXPECT_EQ(deskProjectTabLabel(*en, T::taskList, false), QStringLiteral("Task List"));
    const auto de = lookupAppLocalizations(QLocale(QStringLiteral("de")));
    // The backlog has a label even with the flag off, although the tab set for false leaves it
    // out.
    EXPECT_EQ(deskProjectTabLabel(*de, T::backlog, false), QStringLiteral("Warteliste"));
    EXPECT_EQ(deskProjectTabLabel(*de, T::reports, true), QStringLiteral("Berichte"));
    EXPECT_EQ(deskProjectTabLabel(*de, T::releases, true), QStringLiteral("Versionen"));
    const auto sq = lookupAppLocalizations(QLocale(QStringLiteral("sq")));
    EXPECT_EQ(deskProjectTabLabel(*sq, T::backlog, true), QStringLiteral("Lista e pritjes"));
    EXPECT_EQ(deskProjectTabLabel(*sq, T::reports, true), QStringLiteral("Raportet"));
}

// The parameters have a fixed order, tab, then doc, then task, and an absent one leaves no empty
// key behind. The comparison is on the whole string, so reordering them breaks these cases.
TEST(ProjectTabs, BuildsLocations) {
    struct Case {
        T tab;
        std::optional<QString> doc, task;
        const char* expected;
    };
    const Case cases[] = {
        {T::taskList, std::nullopt, std::nullopt, "/projects/p1?tab=tasks-list"},
        {T::docs, QStringLiteral("d1"), QStringLiteral("t1"), "/projects/p1?tab=docs&doc=d1&task=t1"},
        {T::board, QStringLiteral("d1"), QStringLiteral("t1"), "/projects/p1?tab=board&task=t1"},  // doc on docs only
        {T::insights, std::nullopt, std::nullopt, "/projects/p1?tab=project-insights-member-overview"},
        // An id from outside cannot add a parameter.
        {T::board, std::nullopt, QStringLiteral("t1&tab=finance"), "/projects/p1?tab=board&task=t1%26tab%3Dfinance"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(deskProjectLocation(QStringLiteral("p1"), c.tab, c.doc, c.task), QString::fromUtf8(c.expected));
}

// The inputs start with every id filled in, so each handler shows what it drops as well as what it
// sets. The comment id c1 turns up in none of the expected locations.
TEST(ProjectTabs, NavigationKeepsWhatEachHandlerKeeps) {
    DeskProjectNav nav;
    nav.inputs = {.projectId = QStringLiteral("p1"), .tab = QStringLiteral("docs"), .taskId = QStringLiteral("t1"),
                  .commentId = QStringLiteral("c1"), .docId = QStringLiteral("d1")};
    EXPECT_EQ(nav.selectTab(T::board), QStringLiteral("/projects/p1?tab=board&task=t1"));   // the doc is dropped
    // Only the task is replaced; d1 stays because the current tab is docs.
    EXPECT_EQ(nav.openTask(QStringLiteral("t2")), QStringLiteral("/projects/p1?tab=docs&doc=d1&task=t2"));
    EXPECT_EQ(nav.closeTask(), QStringLiteral("/projects/p1?tab=docs&doc=d1"));              // no comment either
    EXPECT_EQ(nav.openDocument(QStringLiteral("d2")), QStringLiteral("/projects/p1?tab=docs&doc=d2&task=t1"));
    // Without a tab the handler falls back on the project's default, which isSoftware makes the
    // backlog. The inputs still hold d1, yet it is left out because the resolved tab is not docs.
    nav.inputs.tab.reset();
    nav.isSoftware = true;
    EXPECT_EQ(nav.closeTask(), QStringLiteral("/projects/p1?tab=backlog"));
}

TEST(ProjectTabs, PanelStepsThroughTopLevelTasksOfListedTabs) {
    // Row a1 has a as its parent and must be skipped. What remains is joined across groups in
    // order: a and b from g1, then c from g2.
    const QList<TaskGroup> groups = {
        TaskGroup({.id = QStringLiteral("g1"), .tasks = {tabsRow("a"), tabsRow("a1", QStringLiteral("a")), tabsRow("b")}}),
        TaskGroup({.id = QStringLiteral("g2"), .tasks = {tabsRow("c")}}),
    };
    const QList<std::pair<QString, QString>> expected = {
        {QStringLiteral("p"), QStringLiteral("a")}, {QStringLiteral("p"), QStringLiteral("b")}, {QStringLiteral("p"), QStringLiteral("c")}};
    EXPECT_EQ(deskPanelTasks(T::taskList, QStringLiteral("p"), groups), expected);
    EXPECT_EQ(deskPanelTasks(T::board, QStringLiteral("p"), groups), expected);
    EXPECT_EQ(deskPanelTasks(T::backlog, QStringLiteral("p"), groups), expected);
    // Tabs that show no such rows give an empty list, even though the same filled groups are
    // passed in.
    for (const T tab : {T::docs, T::roadmap, T::finance, T::members})
        EXPECT_TRUE(deskPanelTasks(tab, QStringLiteral("p"), groups).isEmpty());
}
