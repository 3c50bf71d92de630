/*
 * Checks that task rows and groups are read from JSON, written back and compared as values. The
 * reading tests take named cases from JSON files or inline documents, pass them through fromJson,
 * and look at the fields or at the path an error carries. The list tests read one group plainly
 * and again while a SharedTextScope is alive, then hold the rows to fixed values, so sharing
 * repeated data must not change what a row holds. The writing tests compare exact text and read it
 * back, and the last tests cover equality, hashing and copyWith.
 */
#include "features/tasks/data/task_item.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QTimeZone>
#include <QStringList>
#include <QVariantList>
#include <cmath>
#include <functional>

#include "core/json/shared_texts.h"
#include "tests/features/tasks/json_cases.h"

namespace tallowen {
namespace {

using test::JsonCases;
using test::readError;
using test::roundTrip;
using test::written;

// Read anew for each use: its values live until the end of the expression that reads them.
JsonCases cases() {
    return JsonCases(QStringLiteral("tasks/task_items.json"));
}

// The temporary JsonCases lives to the end of the return expression, so fromJson has finished
// before the source behind the value goes. Keeping cases()[name] in a variable first would outlive
// it. Two calls with one name give two separate records, which the equality test relies on.
TaskItem item(std::string_view name) {
    return TaskItem::fromJson(cases()[name]);
}

// Month and day count from 1 as in QDate, and milliseconds come last: utc(2024, 2, 29, 17, 30, 0,
// 125) is 17:30:00.125. QDateTime compares moments, so equality with such a value says nothing
// about the time spec of the other side.
QDateTime utc(int y, int mo, int d, int h, int mi, int s = 0, int ms = 0) {
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s, ms), QTimeZone::utc());
}

TEST(TaskItemReading, EveryFieldOfAFullRow) {
    const TaskItem t = item("full");
    EXPECT_EQ(t->id, "t-1");
    EXPECT_EQ(t->name, QStringLiteral("Write the release notes 📝"));
    EXPECT_EQ(t->taskKey, "TLW-1");
    EXPECT_EQ(t->statusId, "st-doing");
    EXPECT_EQ(t->statusColor, "#3b82f6");
    EXPECT_EQ(t->priorityId, "pr-high");
    EXPECT_EQ(t->priorityColor, "#f97316");
    EXPECT_EQ(t->parentTaskId, "t-0");
    EXPECT_FALSE(t->parentIsSubtask);
    // The leap day and the 125 milliseconds must both survive the reading; the writing test
    // expects the same moment back as "17:30:00.125Z".
    EXPECT_EQ(t->endDate, utc(2024, 2, 29, 17, 30, 0, 125));
    // A start without zone is taken as local time, so the expected value is built without utc().
    EXPECT_EQ(t->startDate, QDateTime(QDate(2024, 2, 1), QTime(0, 0)));
    EXPECT_EQ(t->completedAt, std::nullopt);
    EXPECT_EQ(t->progress, 40);
    EXPECT_EQ(t->assigneeIds, QStringList({"m-1", "m-2"}));
    // An ASSERT, because the next check indexes the list. Two ids but one member is a valid row:
    // ids and members are separate lists and need not have the same length.
    ASSERT_EQ(t->assignees.size(), 1);
    EXPECT_EQ(t->assignees[0], TaskMember({.teamMemberId = "m-1",
                                           .name = "Ada Lindqvist",
                                           .avatarUrl = "https://cdn.example.com/a.png",
                                           .userId = "u-1",
                                           .email = "ada@example.com"}));
    EXPECT_EQ(t->labels, QList<TaskLabel>({TaskLabel({.id = "l-1", .name = "Bug", .colorCode = "#e11d48"})}));
    EXPECT_EQ(t->subTasksCount, 2);
    EXPECT_EQ(t->commentsCount, 3);
    EXPECT_EQ(t->attachmentsCount, 1);
    EXPECT_TRUE(t->hasDependencies);
    EXPECT_FALSE(t->isReadOnly);
    EXPECT_EQ(t->description, "<p>Notes</p>");
    EXPECT_EQ(t->phase, "Build");
    EXPECT_EQ(t->dueTime, "17:30");
    EXPECT_EQ(t->estimatedHours, 1.5);
    EXPECT_EQ(t->loggedHours, 2.0);
    EXPECT_EQ(t->createdAt, utc(2024, 1, 10, 6, 0));
    EXPECT_EQ(t->updatedAt, utc(2024, 1, 11, 9, 0));
    EXPECT_EQ(t->reporter, "Ben Okafor");
    EXPECT_EQ(t->storyPoints, 3.0);
    EXPECT_FALSE(t->isBlocked);
    EXPECT_EQ(t->issueType, "bug");
    EXPECT_EQ(t->latestComment, "Looks good");
    EXPECT_EQ(t->latestCommentAuthor, "Carla Mendes");
    EXPECT_EQ(t->latestCommentAt, utc(2024, 1, 12, 10, 0));
    // A null custom value stays in the map as an entry of its own; it is not treated as an absent
    // key.
    EXPECT_EQ(t->customValues,
              JsonMap({{"cost", 12.5}, {"owner", QVariantList{"m-1"}}, {"note", jsonNull()}}));
    // Map equality ignores the order of keys, so the order is checked by itself.
    EXPECT_EQ(t->customValues.keys(), QStringList({"cost", "owner", "note"}));
}

// Both cases must give the same result, so a null in an optional key counts as a missing key and
// not as a value of the wrong type.
TEST(TaskItemReading, AbsentAndNullGiveTheDefaults) {
    for (const char* name : {"minimal", "nulls"}) {
        SCOPED_TRACE(name);
        const TaskItem t = item(name);
        EXPECT_EQ(t->taskKey, std::nullopt);
        EXPECT_FALSE(t->parentIsSubtask);
        EXPECT_EQ(t->progress, 0);
        EXPECT_TRUE(t->assigneeIds.isEmpty());
        EXPECT_TRUE(t->assignees.isEmpty());
        EXPECT_TRUE(t->labels.isEmpty());
        EXPECT_EQ(t->description, "");
        EXPECT_EQ(t->phase, std::nullopt);
        EXPECT_EQ(t->estimatedHours, 0.0);
        EXPECT_EQ(t->loggedHours, 0.0);
        // Story points stay without a value when none were sent, unlike the hours above, which
        // fall back to 0.0. A caller can therefore tell "no estimate in points" from zero points,
        // but not so for hours.
        EXPECT_EQ(t->storyPoints, std::nullopt);
        EXPECT_EQ(t->endDate, std::nullopt);
        EXPECT_TRUE(t->customValues.isEmpty());
        EXPECT_EQ(t.depth(), 0);
        EXPECT_EQ(t.hiddenAssignees(), 0);
    }
}

// The lenient and special fields, one case each.
TEST(TaskItemReading, SpecialAndLenientFields) {
    // Each entry pairs a case name with checks on the record read from it. The checks sit in void
    // lambdas, so a failed ASSERT leaves just that lambda and the loop goes on with the next
    // entry.
    const struct {
        const char* name;
        std::function<void(const TaskItem&)> check;
    } table[] = {
        {"subSubtask",
         [](const TaskItem& t) {
             // Nesting ends here: rows at depth 0 and 1 may have sub-tasks, a row at depth 2 may
             // not.
             EXPECT_EQ(t.depth(), 2);
             EXPECT_FALSE(t.canHaveSubtasks());
         }},
        {"subtask",
         [](const TaskItem& t) {
             EXPECT_EQ(t.depth(), 1);
             EXPECT_TRUE(t.canHaveSubtasks());
         }},
        {"minimal",
         [](const TaskItem& t) {
             EXPECT_EQ(t.depth(), 0);
             EXPECT_TRUE(t.canHaveSubtasks());
         }},
        {"hiddenAssignees",
         [](const TaskItem& t) {
             EXPECT_EQ(t->assigneeIds.size(), 3);
             ASSERT_EQ(t->assignees.size(), 1);
             EXPECT_EQ(t->assignees[0]->teamMemberId, "m-1");
             // Three ids less one member with details leaves 3 - 1 = 2 hidden.
             EXPECT_EQ(t.hiddenAssignees(), 2);
         }},
        {"moreMembersThanIds",
         [](const TaskItem& t) {
             EXPECT_EQ(t->assignees.size(), 3);  // "end": false keeps the entry
             // The hidden count does not go below 0, even where the difference of the two lists
             // would.
             EXPECT_EQ(t.hiddenAssignees(), 0);
         }},
        {"phaseEmpty", [](const TaskItem& t) { EXPECT_EQ(t->phase, std::nullopt); }},
        {"phaseNumber", [](const TaskItem& t) { EXPECT_EQ(t->phase, std::nullopt); }},
        {"phaseText", [](const TaskItem& t) { EXPECT_EQ(t->phase, " Build "); }},
        {"progressText", [](const TaskItem& t) { EXPECT_EQ(t->progress, 42); }},
        {"progressReal", [](const TaskItem& t) { EXPECT_EQ(t->progress, 42); }},
        {"progressBool", [](const TaskItem& t) { EXPECT_EQ(t->progress, 0); }},
        {"progressHalf", [](const TaskItem& t) { EXPECT_EQ(t->progress, 3); }},
        {"storyText", [](const TaskItem& t) { EXPECT_EQ(t->storyPoints, 3.5); }},
        {"storyJunk", [](const TaskItem& t) { EXPECT_EQ(t->storyPoints, std::nullopt); }},
        {"storyBool", [](const TaskItem& t) { EXPECT_EQ(t->storyPoints, std::nullopt); }},
        {"dateOnly",
         [](const TaskItem& t) {
             EXPECT_EQ(t->endDate, QDateTime(QDate(2024, 3, 5), QTime(0, 0)));
             // The comparison above looks at the moment alone and would also accept a UTC value on
             // a machine whose local zone is UTC, so the spec is checked too.
             EXPECT_EQ(t->endDate->timeSpec(), Qt::LocalTime);
         }},
        {"dateOffset", [](const TaskItem& t) { EXPECT_EQ(t->endDate, utc(2024, 3, 5, 10, 15)); }},
        {"dateLocal",
         [](const TaskItem& t) { EXPECT_EQ(t->endDate, QDateTime(QDate(2024, 3, 5), QTime(12, 15))); }},
        {"members",
         [](const TaskItem& t) {
             ASSERT_EQ(t->assignees.size(), 4);
             // A member without a usable name gets an empty text and does not fail the row.
             EXPECT_EQ(t->assignees[0], TaskMember({.teamMemberId = "m-9", .name = ""}));
             EXPECT_EQ(t->assignees[1]->teamMemberId, "m-8");
             EXPECT_EQ(t->assignees[2]->teamMemberId, "m-7");
             // An entry that yields nothing still takes its place in the list as a default member,
             // so the size stays 4 and the positions of the others hold.
             EXPECT_EQ(t->assignees[3], TaskMember());
         }},
        {"labelColor",
         [](const TaskItem& t) {
             // Both labels keep their place and get an empty name where none could be read. The
             // colour of l-2 was sent under "color", the key used when "color_code" gives nothing.
             EXPECT_EQ(t->labels,
                       QList<TaskLabel>({TaskLabel({.id = "l-2", .name = "", .colorCode = "#10b981"}),
                                         TaskLabel({.id = "l-3", .name = "", .colorCode = "#000000"})}));
         }},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.name);
        row.check(item(row.name));
    }
}

// The row has 1200 ids and no member details, so the plain difference is 1200 - 0 = 1200, which
// the upper limit cuts to 999.
TEST(TaskItemReading, HiddenAssigneesAreClampedTo999) {
    QByteArray json = R"({"id":"x","name":"N","assignees":[)";
    // The comma goes in front of every id but the first, giving "m0","m1" and so on; a comma
    // before the first or after the last would make the list invalid JSON.
    for (int i = 0; i < 1200; ++i) json += (i ? ",\"m" : "\"m") + QByteArray::number(i) + '"';
    json += "]}";
    const JsonDocument doc = JsonDocument::parse(json);
    EXPECT_EQ(TaskItem::fromJson(doc.root()).hiddenAssignees(), 999);
}

// Each bad value fails the reading, naming where it sits.
TEST(TaskItemReading, WrongTypesAndMalformedDatesFail) {
    // Held in a variable for the whole loop, unlike cases(), because each value is looked up
    // inside the lambda that reads it.
    const JsonCases bad(QStringLiteral("tasks/task_items_bad.json"));
    // A path starts with the case's own key, since the cases are entries of one map, and list
    // positions count from 0: "assigneeIdNumber.assignees[1]" is the second id of that case. A
    // missing required key is reported under the path it would have had, as in "idMissing.id".
    const struct {
        const char* name;
        const char* path;
    } table[] = {
        {"idNumber", "idNumber.id"},
        {"idMissing", "idMissing.id"},
        {"nameNull", "nameNull.name"},
        {"keyNumber", "keyNumber.task_key"},
        {"flagText", "flagText.is_blocked"},
        {"dueDateSlashes", "dueDateSlashes.dueDate"},
        {"dueDateNumber", "dueDateNumber.dueDate"},
        {"startDateMonth13", "startDateMonth13.startDate"},
        {"estimatedText", "estimatedText.timeTracking.estimated"},
        {"trackingList", "trackingList.timeTracking"},
        {"assigneeIdNumber", "assigneeIdNumber.assignees[1]"},
        {"assigneesMap", "assigneesMap.assignees"},
        {"assigneeNamesText", "assigneeNamesText.assignee_names"},
        {"memberIdNumber", "memberIdNumber.assignee_names[0].team_member_id"},
        {"labelNotMap", "labelNotMap.all_labels[0]"},
        {"labelIdMissing", "labelIdMissing.all_labels[0].id"},
        {"customList", "customList.custom_column_values"},
        {"notAMap", "notAMap"},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.name);
        const auto error = readError([&] { TaskItem::fromJson(bad[row.name]); });
        // The path is read through the optional next, so it must hold an error. This ASSERT sits
        // in the test body: a case that reads without error ends the test, and the entries after
        // it are not tried.
        ASSERT_TRUE(error.has_value());
        EXPECT_EQ(error->path(), row.path) << error->what();
    }
}

TEST(TaskGroupReading, AMalformedRowFailsTheWholeList) {
    const JsonDocument doc = JsonDocument::parse(QByteArray(R"({"groups": [
        {"id": "g1", "title": "To do", "color": "#aaa", "category_id": "c1",
         "tasks": [{"id": "t1", "name": "A"}]},
        {"id": "g2", "title": "Done", "tasks": [{"id": "t2", "name": "B", "dueDate": "2024-13-01"}]}]})"));
    // The loop reads g1 without trouble and stops at g2, whose only row has month 13. The reading
    // of a group gives up as a whole; it does not return the group without the bad row.
    const auto error = readError([&] {
        for (const JsonValue group : doc.root()["groups"].items()) TaskGroup::fromJson(group);
    });
    ASSERT_TRUE(error.has_value());
    // The path runs from the root of the document, not from the group handed to fromJson.
    EXPECT_EQ(error->path(), "groups[1].tasks[0].dueDate");

    // The good group still reads by itself from the same document. Fields the JSON leaves out
    // equal the defaults, so the expected record names just the ones that were sent.
    const TaskGroup first = TaskGroup::fromJson(*doc.root()["groups"].items().begin());
    EXPECT_EQ(first, TaskGroup({.id = "g1",
                                .title = "To do",
                                .color = "#aaa",
                                .categoryId = "c1",
                                .tasks = {TaskItem({.id = "t1", .name = "A"})}}));
    // The document is local to the lambda and gone when the path is looked at below, so the error
    // has to carry its path itself. The path is plain "title" because the group is the root here.
    const auto noTitle = readError([] {
        const JsonDocument d = JsonDocument::parse(QByteArray(R"({"id": "g"})"));
        TaskGroup::fromJson(d.root());
    });
    ASSERT_TRUE(noTitle.has_value());
    EXPECT_EQ(noTitle->path(), "title");
}

// Rows of a group that repeat, change, drop and take up again their neighbour's texts each keep their
// own, inside a shared scope and without one; a bad value in such a field still fails at its path.
TEST(TaskGroupReading, RowsKeepTheirOwnTextsWhereTheyDifferFromTheirNeighbour) {
    // Against the row before it, b repeats the colour, changes the reporter and sends null for the
    // time; c changes the colour and leaves the reporter out; d returns to the three texts of a.
    // Null and a missing key must both end up as no value, and not as the neighbour's text.
    const JsonDocument doc = JsonDocument::parse(QByteArray(R"({"id": "g", "title": "T", "tasks": [
        {"id": "a", "name": "A", "statusColor": "#111", "reporter": "Ada", "due_time": "17:00"},
        {"id": "b", "name": "B", "statusColor": "#111", "reporter": "Grace", "due_time": null},
        {"id": "c", "name": "C", "statusColor": "#222", "due_time": "17:00"},
        {"id": "d", "name": "D", "statusColor": "#111", "reporter": "Ada", "due_time": "17:00"}]})"));
    // Puts each row on one line of text as id:colour:reporter:time. A dash marks a field without a
    // value, so it can't be mistaken for an empty text.
    const auto summary = [](const TaskGroup& group) {
        QStringList rows;
        for (const TaskItem& t : group->tasks) {
            rows.push_back(t->id + u':' + t->statusColor.value_or(QStringLiteral("-")) + u':' +
                           t->reporter.value_or(QStringLiteral("-")) + u':' + t->dueTime.value_or(QStringLiteral("-")));
        }
        return rows.join(u' ');
    };
    // Row c shows "-" for its reporter; a text carried over from b would show "Grace" there.
    const QString expected = QStringLiteral("a:#111:Ada:17:00 b:#111:Grace:- c:#222:-:17:00 d:#111:Ada:17:00");
    EXPECT_EQ(summary(TaskGroup::fromJson(doc.root())), expected);
    {
        // The scope lasts to the closing brace, so the malformed group below is read without one.
        const SharedTextScope shared;
        EXPECT_EQ(summary(TaskGroup::fromJson(doc.root())), expected);
    }

    // The number 7 stands where the row before has a text, so the kind of value must be checked
    // even when a neighbour's text is at hand for comparison.
    const JsonDocument bad = JsonDocument::parse(QByteArray(R"({"id": "g", "title": "T", "tasks": [
        {"id": "a", "name": "A", "statusColor": "#111"}, {"id": "b", "name": "B", "statusColor": 7}]})"));
    const auto error = readError([&] { TaskGroup::fromJson(bad.root()); });
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->path(), "tasks[1].statusColor");
}

// Custom values that repeat an earlier row's are shared; values that differ in any way (a number's kind or
// sign, a key, the order of keys, a nested value or its shape) are each row's own, and a bad value still fails
// at its path.
TEST(TaskGroupReading, RowsKeepTheirOwnCustomValuesWhereTheyDifferFromTheirNeighbour) {
    // Each row sets a trap for sharing: c and d differ in 12 against 12.0, e and f in the sign of
    // zero, f and g in key order, h and i in a flag, j and k in a nested text. Rows p and q hold
    // the same two texts nested differently, and the "op" of s is the start of the earlier "ops".
    // Rows o and r repeat a and j from further up, with other values in between.
    const JsonDocument doc = JsonDocument::parse(QByteArray(R"({"id": "g", "title": "T", "tasks": [
        {"id": "a", "name": "A", "custom_column_values": {"cost": 12.5, "owner": "ops"}},
        {"id": "b", "name": "B", "custom_column_values": {"cost": 12.5, "owner": "ops"}},
        {"id": "c", "name": "C", "custom_column_values": {"cost": 12, "owner": "ops"}},
        {"id": "d", "name": "D", "custom_column_values": {"cost": 12.0, "owner": "ops"}},
        {"id": "e", "name": "E", "custom_column_values": {"cost": -0.0, "owner": "ops"}},
        {"id": "f", "name": "F", "custom_column_values": {"cost": 0.0, "owner": "ops"}},
        {"id": "g", "name": "G", "custom_column_values": {"owner": "ops", "cost": 0.0}},
        {"id": "h", "name": "H", "custom_column_values": {"owner": "ops", "cost": 0.0, "done": true}},
        {"id": "i", "name": "I", "custom_column_values": {"owner": "ops", "cost": 0.0, "done": false}},
        {"id": "j", "name": "J", "custom_column_values": {"owner": ["m-1"]}},
        {"id": "k", "name": "K", "custom_column_values": {"owner": ["m-2"]}},
        {"id": "l", "name": "L", "custom_column_values": {"owner": null}},
        {"id": "m", "name": "M", "custom_column_values": {}},
        {"id": "n", "name": "N", "custom_column_values": null},
        {"id": "o", "name": "O", "custom_column_values": {"cost": 12.5, "owner": "ops"}},
        {"id": "p", "name": "P", "custom_column_values": {"owner": [["m-1"], "m-2"]}},
        {"id": "q", "name": "Q", "custom_column_values": {"owner": ["m-1", ["m-2"]]}},
        {"id": "r", "name": "R", "custom_column_values": {"owner": ["m-1"]}},
        {"id": "s", "name": "S", "custom_column_values": {"owner": "op"}}]})"));
    // Lists each key with the type id of its value, so an integer 12 and a real 12.0 show as
    // different. Nested values show just the type of the list that holds them; their content is
    // left to the other comparisons.
    const auto kinds = [](const JsonMap& map) {
        QStringList out;
        for (const auto& [key, value] : map) out.push_back(key + u'=' + QString::number(value.typeId()));
        return out.join(u',');
    };
    // Compares every row of a group with the same row read by itself, then with fixed values. It
    // is used for both readings, so the same expectations hold with and without a shared scope.
    const auto check = [&](const TaskGroup& group) {
        const QList<JsonValue> rows = [&] {
            QList<JsonValue> out;
            for (const JsonValue row : doc.root()["tasks"].items()) out.push_back(row);
            return out;
        }();
        // Guards the indexes used below, both in the loop and in the fixed checks.
        ASSERT_EQ(group->tasks.size(), rows.size());
        for (qsizetype i = 0; i < rows.size(); ++i) {
            SCOPED_TRACE(group->tasks[i]->id.toStdString());
            // On the second run this reading happens inside the scope as well, so the fixed values
            // after the loop are the checks that don't lean on another reading. The map is copied
            // because the record it comes from is a temporary.
            const JsonMap alone = TaskItem::fromJson(rows[i])->customValues;  // read without neighbours
            const JsonMap& read = group->tasks[i]->customValues;
            EXPECT_EQ(read, alone);
            // The text shows the order of keys and nested content, which plain map equality does
            // not tell in full.
            EXPECT_EQ(read.toString(), alone.toString());
            EXPECT_EQ(kinds(read), kinds(alone));
        }
        EXPECT_EQ(group->tasks[1]->customValues.value(QStringLiteral("cost")), 12.5);
        // Row c sent 12 without a fraction and must keep an integer, although the row before it
        // holds a real number under the same key.
        EXPECT_EQ(group->tasks[2]->customValues.value(QStringLiteral("cost")).typeId(), QMetaType::LongLong);
        // -0.0 == 0.0 is true in floating-point comparison, so only the sign bit tells row e from
        // row f.
        EXPECT_TRUE(std::signbit(group->tasks[4]->customValues.value(QStringLiteral("cost")).toDouble()));
        EXPECT_FALSE(std::signbit(group->tasks[5]->customValues.value(QStringLiteral("cost")).toDouble()));
        // Row g has the same two pairs as f in the other order, and must show its own order.
        EXPECT_EQ(group->tasks[6]->customValues.keys(), QStringList({"owner", "cost"}));
        EXPECT_EQ(group->tasks[7]->customValues.value(QStringLiteral("done")), true);
        EXPECT_EQ(group->tasks[8]->customValues.value(QStringLiteral("done")), false);
        EXPECT_EQ(group->tasks[10]->customValues.value(QStringLiteral("owner")), QVariantList({"m-2"}));
        // An empty map (row m) and null (row n) both give an empty map, not the values of a row
        // before them.
        EXPECT_TRUE(group->tasks[12]->customValues.isEmpty());
        EXPECT_TRUE(group->tasks[13]->customValues.isEmpty());
    };
    check(TaskGroup::fromJson(doc.root()));
    {
        const SharedTextScope shared;
        check(TaskGroup::fromJson(doc.root()));
    }

    // The list in row b contains a map just like the one in row a, yet a list is the wrong kind
    // for this field and the error names the field itself.
    const JsonDocument bad = JsonDocument::parse(QByteArray(R"({"id": "g", "title": "T", "tasks": [
        {"id": "a", "name": "A", "custom_column_values": {"cost": 1}},
        {"id": "b", "name": "B", "custom_column_values": [{"cost": 1}]}]})"));
    const auto error = readError([&] { TaskGroup::fromJson(bad.root()); });
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->path(), "tasks[1].custom_column_values");
}

// The people, labels and counts of rows read in a list are those of each row read alone, whether an entry
// repeats an earlier row's, differs from it in one field, names a field twice, falls back to another key or
// is the closing entry; counts sent as texts keep their lenient reading.
TEST(TaskGroupReading, RowsKeepTheirOwnPeopleLabelsAndCounts) {
    // Row b repeats the people and labels of a. Rows c and h send a null "team_member_id", so "id"
    // is used, and a null "color_code", so "color" is used. In row d the second member names
    // "name" twice, and from {"end": true} on nothing is read as a member, not even the 7, which
    // would be no valid entry.
    const JsonDocument doc = JsonDocument::parse(QByteArray(R"({"id": "g", "title": "T", "tasks": [
        {"id": "a", "name": "A", "assignees": ["m1", "m2"], "comments_count": "17",
         "assignee_names": [{"team_member_id": "m1", "name": "Ada", "avatar_url": "a.png", "user_id": "u1",
                             "email": "ada@example.com"}],
         "all_labels": [{"id": "l1", "name": "Bug", "color_code": "#e11d48"}]},
        {"id": "b", "name": "B", "assignees": ["m1", "m2"], "comments_count": " 17 ",
         "assignee_names": [{"team_member_id": "m1", "name": "Ada", "avatar_url": "a.png", "user_id": "u1",
                             "email": "ada@example.com"}],
         "all_labels": [{"id": "l1", "name": "Bug", "color_code": "#e11d48"}]},
        {"id": "c", "name": "C", "assignees": ["m2"], "comments_count": "007",
         "assignee_names": [{"team_member_id": null, "id": "m2", "name": "Grace", "user_id": null},
                            {"team_member_id": "m1", "name": "Ada", "avatar_url": "a.png", "user_id": "u1"}],
         "all_labels": [{"id": "l1", "name": "Bug", "color_code": null, "color": "#222"},
                        {"id": "l1", "name": "Bug"}]},
        {"id": "d", "name": "D", "assignees": ["m1", "m1"], "comments_count": "1e2",
         "assignee_names": [{"team_member_id": "m1", "name": "Ada", "end": false},
                            {"team_member_id": "m1", "name": "Ada", "name": "Other"}, {"end": true}, 7],
         "all_labels": [{"id": "l1", "name": "Bug", "name": "Feature", "color": "#333"}]},
        {"id": "e", "name": "E", "assignees": [], "comments_count": "-3", "assignee_names": [], "all_labels": []},
        {"id": "f", "name": "F", "comments_count": "99999999999999999999"},
        {"id": "g", "name": "G", "comments_count": ""},
        {"id": "h", "name": "H", "assignees": ["m2"],
         "assignee_names": [{"team_member_id": null, "id": "m2", "name": "Grace", "user_id": null},
                            {"team_member_id": "m1", "name": "Ada", "avatar_url": "a.png", "user_id": "u1"}],
         "all_labels": [{"id": "l1", "name": "Bug", "color_code": null, "color": "#222"},
                        {"id": "l1", "name": "Bug"}]}]})"));
    const QList<JsonValue> rows = [&] {
        QList<JsonValue> out;
        for (const JsonValue row : doc.root()["tasks"].items()) out.push_back(row);
        return out;
    }();
    // Writes members as id/name and labels as name/colour, in list order, with a dash for a label
    // without colour.
    const auto names = [](const TaskItem& t) {
        QStringList out;
        for (const TaskMember& m : t->assignees) out.push_back(m->teamMemberId + u'/' + m->name);
        for (const TaskLabel& l : t->labels) out.push_back(l->name + u'/' + l->colorCode.value_or(QStringLiteral("-")));
        return out.join(u' ');
    };
    const auto check = [&](const TaskGroup& group) {
        ASSERT_EQ(group->tasks.size(), rows.size());
        for (qsizetype i = 0; i < rows.size(); ++i) {
            // The row read by itself is the reference; the field checks come first so that a
            // failure tells which list differs, and the whole record is compared last.
            const TaskItem alone = TaskItem::fromJson(rows[i]);
            const TaskItem& read = group->tasks[i];
            SCOPED_TRACE(read->id.toStdString());
            EXPECT_EQ(read->assignees, alone->assignees);
            EXPECT_EQ(read->labels, alone->labels);
            EXPECT_EQ(read->assigneeIds, alone->assigneeIds);
            EXPECT_EQ(read->commentsCount, alone->commentsCount);
            EXPECT_EQ(read, alone);
        }
        const QList<TaskItem>& t = group->tasks;
        EXPECT_EQ(names(t[0]), "m1/Ada Bug/#e11d48");
        // Row c: the first member takes m2 from "id", the first label takes #222 from "color". The
        // second label sends no colour and must stay without one, though two other labels with the
        // same id and name have a colour.
        EXPECT_EQ(names(t[2]), "m2/Grace m1/Ada Bug/#222 Bug/-");
        EXPECT_EQ(names(t[3]), "m1/Ada m1/Other Feature/#333");  // a field named twice: its last value
        EXPECT_EQ(t[2]->assignees[0]->userId, std::nullopt);
        // The Ada of row c was sent without an email, while the one in row a has one; agreeing on
        // the other fields is not enough to take over the earlier record.
        EXPECT_EQ(t[2]->assignees[1]->email, std::nullopt);
        // The texts "17", " 17 ", "007", "1e2" and "-3" read as 17, 17, 7, 100 and -3, and an
        // empty text as 0. The very long number in row f is compared with itself here, so it is
        // held just to its reading alone.
        const QList<int> counts = {17, 17, 7, 100, -3, t[5]->commentsCount, 0};
        for (qsizetype i = 0; i < counts.size(); ++i) EXPECT_EQ(t[i]->commentsCount, counts[i]) << i;
    };
    check(TaskGroup::fromJson(doc.root()));
    {
        const SharedTextScope shared;
        // Kept in a variable so that the identity checks below look at the same records that were
        // just compared.
        const TaskGroup group = TaskGroup::fromJson(doc.root());
        check(group);
        // Entries that repeat an earlier row's are the very same records.
        EXPECT_TRUE(group->tasks[1]->assignees[0].isSameAs(group->tasks[0]->assignees[0]));
        EXPECT_TRUE(group->tasks[1]->labels[0].isSameAs(group->tasks[0]->labels[0]));
        // Row h repeats row c with four other rows between them, so sharing has to reach further
        // back than the row directly before.
        EXPECT_TRUE(group->tasks[7]->assignees[0].isSameAs(group->tasks[2]->assignees[0]));
        EXPECT_TRUE(group->tasks[7]->labels[1].isSameAs(group->tasks[2]->labels[1]));
        EXPECT_EQ(names(group->tasks[7]), names(group->tasks[2]));
    }
}

TEST(TaskItemWriting, KeepsTheKeyOrderAndTheHoursWhereTheReaderFindsThem) {
    // The text is compared byte for byte. An empty date is written as null and not left out, the
    // UTC moment ends in "Z" while the local start has no zone, and whole real numbers keep their
    // fraction (2.0, 3.0), which lets them read back as reals. The hours go under "timeTracking",
    // where the reader looks for them.
    EXPECT_EQ(
        written(item("full")),
        R"({"id":"t-1","name":"Write the release notes 📝","task_key":"TLW-1","originalStatusId":"st-doing",)"
        R"("statusColor":"#3b82f6","originalPriorityId":"pr-high","priorityColor":"#f97316",)"
        R"("parent_task_id":"t-0","parent_is_subtask":false,"dueDate":"2024-02-29T17:30:00.125Z",)"
        R"("startDate":"2024-02-01T00:00:00.000","completed_at":null,"progress":40,"assignees":["m-1","m-2"],)"
        R"("assignee_names":[{"team_member_id":"m-1","name":"Ada Lindqvist",)"
        R"("avatar_url":"https://cdn.example.com/a.png","user_id":"u-1","email":"ada@example.com"}],)"
        R"("all_labels":[{"id":"l-1","name":"Bug","color_code":"#e11d48"}],"sub_tasks_count":2,)"
        R"("comments_count":3,"attachments_count":1,"has_dependencies":true,"assignee_scope_readonly":false,)"
        R"("description":"<p>Notes</p>","phase":"Build","due_time":"17:30",)"
        R"("timeTracking":{"estimated":1.5,"logged":2.0},"createdAt":"2024-01-10T06:00:00.000Z",)"
        R"("updatedAt":"2024-01-11T09:00:00.000Z","reporter":"Ben Okafor","story_points":3.0,)"
        R"("is_blocked":false,"issue_type":"bug","latest_comment":"Looks good",)"
        R"("latest_comment_author":"Carla Mendes","latest_comment_at":"2024-01-12T10:00:00.000Z",)"
        R"("custom_column_values":{"cost":12.5,"owner":["m-1"],"note":null}})");
}

TEST(TaskItemWriting, WrittenRowsReadBackEqual) {
    for (const char* name : {"full", "minimal", "nulls", "hiddenAssignees", "dateOnly", "dateOffset",
                             "dateLocal", "labelColor", "customOrderB", "storyText"}) {
        SCOPED_TRACE(name);
        const TaskItem t = item(name);
        // The written text may differ from the text first read, as with dates and label colours
        // below; what must match is the record.
        EXPECT_EQ(roundTrip(t), t);
    }
    // A date alone is written back as local midnight without zone; a UTC time with "Z".
    EXPECT_NE(written(item("dateOnly")).find(R"("dueDate":"2024-03-05T00:00:00.000")"), std::string::npos);
    // A moment is written in UTC, so the form in which the date arrived is not kept, just the time
    // it stands for.
    EXPECT_NE(written(item("dateOffset")).find(R"("dueDate":"2024-03-05T10:15:00.000Z")"), std::string::npos);
    // A label read from "color" is written under "color_code".
    EXPECT_NE(written(item("labelColor")).find(R"({"id":"l-2","name":"","color_code":"#10b981"})"),
              std::string::npos);
}

TEST(TaskItemValue, EqualityAndHashFollowEveryField) {
    EXPECT_EQ(item("full"), item("full"));
    EXPECT_EQ(qHash(item("full")), qHash(item("full")));
    // Each call reads a new record, so the equality above comes from comparing fields and not from
    // both sides being one object.
    EXPECT_FALSE(item("full").isSameAs(item("full")));

    // Lists keep their order.
    EXPECT_NE(item("labelsAB"), item("labelsBA"));
    // Maps compare by keys and values, numbers by value, never across kinds.
    EXPECT_EQ(item("customOrderA"), item("customOrderB"));
    // Equal values must hash alike or lookups in a hash table would miss them, so the hash may not
    // depend on the order of keys.
    EXPECT_EQ(qHash(item("customOrderA")), qHash(item("customOrderB")));
    EXPECT_NE(item("customOrderA"), item("customKinds"));

    const TaskItem t = item("full");
    EXPECT_NE(t, t.copyWith([](TaskItemFields& f) { f.loggedHours = 2.5; }));
    // The value under "note" is null, and taking the key out still makes the rows unequal: a key
    // with null and no key are different.
    EXPECT_NE(t, t.copyWith([](TaskItemFields& f) { f.customValues.remove("note"); }));
}

TEST(TaskItemValue, CopyWithReplacesTheNamedFieldsOnly) {
    const TaskItem t = item("full");
    // The function passed to copyWith changes the fields of a copy; t itself stays as it was read.
    const TaskItem renamed = t.copyWith([](TaskItemFields& f) { f.name = "Renamed"; });
    EXPECT_EQ(renamed->name, "Renamed");
    // With the old name put back the record equals its source again, which shows that no other
    // field moved.
    EXPECT_EQ(renamed.copyWith([&](TaskItemFields& f) { f.name = t->name; }), t);
    // Untouched collections are shared with the source.
    EXPECT_EQ(renamed->assignees.constData(), t->assignees.constData());

    // An explicit none clears an optional field; the others keep their values.
    const TaskItem undated = t.copyWith([](TaskItemFields& f) { f.endDate = std::nullopt; });
    EXPECT_EQ(undated->endDate, std::nullopt);
    EXPECT_EQ(undated->startDate, t->startDate);
    EXPECT_EQ(t->endDate, utc(2024, 2, 29, 17, 30, 0, 125));  // the source is unchanged
}

}  // namespace
}  // namespace tallowen
