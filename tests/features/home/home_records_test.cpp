// The Home task records, the calendar task and the my-tasks query's request parameters.
#include <gtest/gtest.h>

#include <QByteArray>

#include "core/json/json_error.h"
#include "core/json/json_reader.h"
#include "core/json/json_writer.h"
#include "features/calendar/data/calendar_task.h"
#include "features/home/data/home_task.h"
#include "features/home/data/my_tasks_query.h"
#include "tests/support/scoped_time_zone.h"

namespace tallowen {
namespace {

// R can't be deduced from the text, so callers name it. A JsonError is not caught here but passes
// to the caller, which is what the refusal tests wait for.
template <class R>
R readRecord(const char* json) {
    const JsonDocument document = JsonDocument::parse(std::string_view(json));
    return R::fromJson(document.root());
}

// The record goes through real bytes, so the writer and the parser are both exercised before the
// caller compares with the record's own operator==. The text is a local declared before the
// document and therefore outlives it.
template <class R>
R writtenAndReadAgain(const R& record) {
    const QByteArray text = record.toJson().toBytes();
    const JsonDocument document = JsonDocument::parse(text);
    return R::fromJson(document.root());
}

TEST(HomeTaskTest, ReadsTheTableOfFields) {
    // Set before anything is read, because a date without a time is taken as midnight in the local
    // zone and the expected value below is built with Qt::LocalTime.
    const test::ScopedTimeZone zone("Europe/Berlin");
    // Just three keys are given, so what follows are the defaults: empty texts, zero, false, no
    // date and empty lists.
    const HomeTask bare = readRecord<HomeTask>(R"({"id": "t1", "name": "Plan", "project_id": "p1"})");
    EXPECT_EQ(bare->projectName, QString());
    EXPECT_EQ(bare->status, QString());
    EXPECT_EQ(bare->statusCategory, HomeStatusCategory::none());
    EXPECT_EQ(bare->subTasksCount, 0);
    EXPECT_FALSE(bare->isOverdue);
    EXPECT_FALSE(bare->isPinned);
    EXPECT_FALSE(bare->endDate.has_value());
    EXPECT_TRUE(bare->projectStatuses.isEmpty());
    EXPECT_TRUE(bare->assignees.isEmpty());

    // A null project_name or is_overdue is accepted and reads like a missing key, and the count
    // arrives as the text "3" but becomes the number 3.
    const HomeTask full = readRecord<HomeTask>(R"({"id": "t2", "name": "Ship", "project_id": "p1",
        "project_name": null, "project_color": "#fff", "task_key": "TL-2", "parent_task_id": null,
        "status_id": "s1", "status": "Doing", "status_category": {"is_done": true},
        "end_date": "2025-06-30", "priority_name": "High", "sub_tasks_count": "3", "is_overdue": null,
        "project_statuses": [{"id": "s1", "name": "Doing"}],
        "assignees": [{"team_member_id": "m1", "name": "Ada"}], "is_pinned": true})");
    // Flags missing inside status_category read as false, so {"is_done": true} alone gives a
    // category that is neither to do nor doing.
    EXPECT_EQ(full->statusCategory, HomeStatusCategory({.isTodo = false, .isDoing = false, .isDone = true}));
    EXPECT_EQ(full->subTasksCount, 3);
    // Berlin is two hours ahead of UTC in June, so local midnight on the 30th is 22:00 UTC on the
    // 29th. A reader that took the date as UTC would be two hours off and fail here.
    EXPECT_EQ(full->endDate, QDateTime(QDate(2025, 6, 30), QTime(0, 0), Qt::LocalTime));
    EXPECT_EQ(full->assignees.size(), 1);
    EXPECT_TRUE(full->isPinned);
    const QByteArray written = full.toJson().toBytes();
    // The date is written as local time with milliseconds and no offset, so reading it back gives
    // the same instant only in the same zone. The round trip below therefore runs under the same
    // scoped zone.
    EXPECT_TRUE(written.contains(R"("end_date":"2025-06-30T00:00:00.000")")) << written.constData();
    // The key order is fixed, and the null project name comes out as an empty text, not as null.
    // The calendar record below writes null for the same key.
    EXPECT_TRUE(written.startsWith(R"({"id":"t2","name":"Ship","project_id":"p1","project_name":"",)"));
    // Written and read again, every record is what it was.
    EXPECT_EQ(writtenAndReadAgain(full), full);
    EXPECT_EQ(writtenAndReadAgain(bare), bare);
}

TEST(HomeTaskTest, RefusesWhatTheTableDoesNotAllow) {
    // Each entry breaks one rule and is otherwise acceptable, so a throw points at that rule: a
    // missing or numeric id, a missing project_id, a wrong type for a text, flag, category or
    // list, a date in another format, and a list item that is not an object.
    const char* const refused[] = {
        R"({"name": "x", "project_id": "p"})",
        R"({"id": 7, "name": "x", "project_id": "p"})",
        R"({"id": "t", "name": "x"})",
        R"({"id": "t", "name": "x", "project_id": "p", "status": 3})",
        R"({"id": "t", "name": "x", "project_id": "p", "is_pinned": "yes"})",
        R"({"id": "t", "name": "x", "project_id": "p", "end_date": "30/06/2025"})",
        R"({"id": "t", "name": "x", "project_id": "p", "end_date": 20250630})",
        R"({"id": "t", "name": "x", "project_id": "p", "status_category": true})",
        R"({"id": "t", "name": "x", "project_id": "p", "assignees": {"a": 1}})",
        R"({"id": "t", "name": "x", "project_id": "p", "project_statuses": [1]})",
    };
    for (const char* json : refused) EXPECT_THROW(readRecord<HomeTask>(json), JsonError) << json;
}

TEST(HomeTaskTest, CountersAreLenient) {
    // Counters take what the strict fields refuse: the text "12" becomes 12, 2.6 is rounded to 3
    // instead of cut to 2, and null counts as not given.
    const HomeTaskCounts counts = readRecord<HomeTaskCounts>(R"({"total": "12", "overdue": 2.6, "today": null})");
    // The counters not named here keep their defaults, so the comparison also checks that the null
    // "today" left its field untouched.
    EXPECT_EQ(counts, HomeTaskCounts({.total = 12, .overdue = 3}));
    EXPECT_EQ(writtenAndReadAgain(counts), counts);
}

TEST(CalendarTaskTest, ReadsAndWritesTheSeventeenKeys) {
    // In this zone the clocks go forward at 02:00 on 9 March 2025, which is exactly 10:00 UTC, the
    // end date used below. A detour through local time that mishandles the missing hour would show
    // up in the comparisons.
    const test::ScopedTimeZone zone("America/Los_Angeles");
    const CalendarTask task = readRecord<CalendarTask>(R"({"id": "t1", "project_id": "p1", "client_id": "c1",
        "end_date": "2025-03-09T10:00:00Z", "is_doing": true, "is_completed": null, "assignees": null})");
    EXPECT_EQ(task->name, QString());
    EXPECT_EQ(task->clientId, QStringLiteral("c1"));
    // QDateTime compares instants, so this holds whether the record keeps the time as UTC or as
    // local time.
    EXPECT_EQ(task->endDate, QDateTime(QDate(2025, 3, 9), QTime(10, 0), Qt::UTC));
    EXPECT_TRUE(task->isDoing);
    EXPECT_FALSE(task->isCompleted);
    EXPECT_EQ(writtenAndReadAgain(task), task);
    EXPECT_TRUE(task.toJson().toBytes().startsWith(R"({"id":"t1","name":"","project_id":"p1","project_name":null,)"));
    // A task without a name was accepted above, but one without a project_id is refused. The next
    // two show that flags and dates are as strict here as in the Home task.
    EXPECT_THROW(readRecord<CalendarTask>(R"({"id": "t1"})"), JsonError);
    EXPECT_THROW(readRecord<CalendarTask>(R"({"id": "t1", "project_id": "p", "is_todo": "true"})"), JsonError);
    EXPECT_THROW(readRecord<CalendarTask>(R"({"id": "t1", "project_id": "p", "end_date": "soon"})"), JsonError);
}

// Joins the pairs in the order the query gives them, without percent-encoding, so the expected
// texts below also pin the order. A repeated key such as status[] stays repeated.
QString paramsText(const MyTasksQuery& query, const QString& timeZone = QStringLiteral("UTC")) {
    QStringList parts;
    for (const auto& [key, value] : query.params(timeZone)) parts << key + u'=' + value;
    return parts.join(u'&');
}

TEST(MyTasksQueryTest, ParamsFollowTheView) {
    const TextSet two{QStringLiteral("a"), QStringLiteral("b")};
    // Fields a case leaves out keep their defaults, which is why index=1 and size=25 appear
    // without being set. Search text is trimmed, and dropped when only spaces are left. The
    // unassigned view sends no group_by, tab or zone and leaves out its assignees, while
    // assignedToMe does send them. A sort order goes out only together with a sort field.
    const struct {
        MyTasksQuery query;
        const char* expected;
    } cases[] = {
        {{}, "group_by=2&current_tab=All&time_zone=UTC&index=1&size=25"},
        {{.view = MyTasksView::overdue, .search = QStringLiteral("  plan "), .page = 3},
         "group_by=0&current_tab=All&time_zone=UTC&overdue_only=true&index=3&size=25&search=plan"},
        {{.view = MyTasksView::noDueDate, .search = QStringLiteral("   ")},
         "group_by=0&current_tab=All&time_zone=UTC&no_due_only=true&index=1&size=25"},
        {{.view = MyTasksView::assignedByMe, .statuses = two, .sort = MyTasksSort::endDate, .isDescending = true},
         "group_by=1&current_tab=All&time_zone=UTC&index=1&size=25&status[]=a&status[]=b&sort_field=end_date&"
         "sort_order=desc"},
        {{.view = MyTasksView::unassigned, .priorityIds = {QStringLiteral("p")}, .projectIds = {QStringLiteral("j")},
          .assigneeIds = two, .sort = MyTasksSort::projectName},
         "index=1&size=25&priority_ids[]=p&project_ids[]=j&sort_field=project_name&sort_order=asc"},
        {{.view = MyTasksView::assignedToMe, .assigneeIds = two},
         "group_by=0&current_tab=All&time_zone=UTC&index=1&size=25&assignee_ids[]=a&assignee_ids[]=b"},
    };
    for (const auto& c : cases) EXPECT_EQ(paramsText(c.query).toStdString(), c.expected);
    // These two pick their queries by position in the table, so a case inserted before them
    // changes what is counted.
    EXPECT_EQ(cases[3].query.filterCount(), 2);
    EXPECT_EQ(cases[4].query.filterCount(), 4);
    // The filters are sets, so picking the same statuses in another order must not make a
    // different query.
    EXPECT_EQ(MyTasksQuery({.statuses = {QStringLiteral("a"), QStringLiteral("b")}}),
              MyTasksQuery({.statuses = {QStringLiteral("b"), QStringLiteral("a")}}));
    // The views are listed by hand, so a new one is checked for its filter key only when it is
    // added here.
    for (const MyTasksView view : {MyTasksView::everything, MyTasksView::assignedToMe, MyTasksView::assignedByMe,
                                   MyTasksView::overdue, MyTasksView::unassigned, MyTasksView::noDueDate}) {
        EXPECT_EQ(myTasksViewFromFilterKey(myTasksViewFilterKey(view)), view);
    }
}

}  // namespace
}  // namespace tallowen
