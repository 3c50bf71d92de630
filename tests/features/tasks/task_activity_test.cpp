/*
 * Checks how a task's activity record is read from JSON cases, how reading fails and how the
 * record is written back. Each test picks a case by name from one shared file and builds the typed
 * record from it, and the failure test compares the path carried by the error. The writing test
 * starts from the same full case as the first reading test, so a change to that case affects both.
 */
#include "features/tasks/data/task_activity.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QTimeZone>

#include "tests/features/tasks/json_cases.h"

namespace tallowen {
namespace {
namespace task_activity_test {  // names of its own: the test files of a program are compiled together

using test::JsonCases;
using test::readError;
using test::roundTrip;
using test::written;

// Read anew for each use: its values live until the end of the expression that reads them.
JsonCases cases() {
    return JsonCases(QStringLiteral("tasks/task_activity.json"));
}

TEST(TaskActivityReading, EntriesTheirValuesKindsAndFields) {
    const TaskActivity a = TaskActivity::fromJson(cases()["full"]);
    EXPECT_EQ(a->name, "Ada Lindqvist");
    EXPECT_EQ(a->avatarUrl, "https://cdn.example.com/a.png");
    // The zone is given explicitly, because a QDateTime built without one means local time and
    // would compare differently on machines outside UTC.
    EXPECT_EQ(a->createdAt, QDateTime(QDate(2024, 1, 10), QTime(8, 0), QTimeZone::utc()));
    // The loop below indexes the table by the position of the log, so a different number of logs
    // has to stop the test here.
    ASSERT_EQ(a->logs.size(), 7);

    // One row for each log, in the order of the case. Values are expected as text, even for a
    // number such as 2.5 or a list, and an unknown kind falls back to update, an unknown field to
    // other.
    const struct {
        std::optional<QString> previous, current;
        ActivityKind kind;
        ActivityField field;
    } table[] = {
        {std::nullopt, "2024-02-01T00:00:00Z", ActivityKind::update, ActivityField::endDate},  // "end date"
        {std::nullopt, std::nullopt, ActivityKind::unassign, ActivityField::assignee},
        {std::nullopt, std::nullopt, ActivityKind::assign, ActivityField::label},
        {"3", "5", ActivityKind::update, ActivityField::weight},                   // "UNASSIGN" names no kind
        {"true", R"([1,"a"])", ActivityKind::create, ActivityField::startDate},    // " start_date "
        {std::nullopt, "2.5", ActivityKind::delete_, ActivityField::other},        // "Status" differs in case
        {std::nullopt, std::nullopt, ActivityKind::update, ActivityField::other},  // an empty entry
    };
    for (qsizetype i = 0; i < a->logs.size(); ++i) {
        SCOPED_TRACE(i);
        const ActivityEntry& e = a->logs[i];
        EXPECT_EQ(e->previous, table[i].previous);
        EXPECT_EQ(e->current, table[i].current);
        // Kind and field are worked out by methods from the entry's texts, so an unfamiliar text
        // still leaves a readable entry.
        EXPECT_EQ(e.kind(), table[i].kind);
        EXPECT_EQ(e.field(), table[i].field);
    }

    const ActivityEntry& first = a->logs[0];
    EXPECT_EQ(first->createdAt, QDateTime(QDate(2024, 1, 11), QTime(9, 0), QTimeZone::utc()));
    // The original text is kept beside the field derived from it, so writing can give back "end
    // date" unchanged.
    EXPECT_EQ(first->attributeType, "end date");
    EXPECT_EQ(first->doneBy, ActivityPerson({.name = "Ben Okafor"}));
    EXPECT_EQ(a->logs[1]->assignedUser, ActivityPerson({.name = "Carla Mendes"}));
    EXPECT_EQ(a->logs[1]->doneBy, std::nullopt);
    // A label is read into the same type as a person, with a colour where a person has a picture.
    EXPECT_EQ(a->logs[2]->label, ActivityPerson({.name = "Bug", .colorCode = "#e11d48"}));
    EXPECT_EQ((*a->logs[2]->label)->avatarUrl, std::nullopt);
    EXPECT_EQ(a->logs[6], ActivityEntry());
}

TEST(TaskActivityReading, AReplyWithoutLogsStillNamesTheCreator) {
    const TaskActivity a = TaskActivity::fromJson(cases()["noLogs"]);
    EXPECT_EQ(a->name, "Ada Lindqvist");
    // Unlike the full case, this time is expected as midnight in local time, since no zone is
    // given.
    EXPECT_EQ(a->createdAt, QDateTime(QDate(2024, 1, 10), QTime(0, 0)));
    EXPECT_TRUE(a->logs.isEmpty());
    EXPECT_EQ(TaskActivity::fromJson(cases()["empty"]), TaskActivity());
}

// An error has to name the exact place, including the index of the log, because that path is what
// leads to the faulty value in a long reply.
TEST(TaskActivityReading, WrongTypesFail) {
    const struct {
        const char* name;
        const char* path;
    } table[] = {
        {"badDate", "badDate.created_at"},
        {"dateNumber", "dateNumber.logs[0].created_at"},
        {"nameNumber", "nameNumber.name"},
        {"logsMap", "logsMap.logs"},
        {"logNotMap", "logNotMap.logs[0]"},
        {"doneByText", "doneByText.logs[0].done_by"},
        {"attributeNumber", "attributeNumber.logs[0].attribute_type"},
        {"colorNumber", "colorNumber.logs[0].label_data.color_code"},
    };
    // The row's name picks the case and is also the first part of the expected path, as the path
    // starts at the root of the case file.
    for (const auto& row : table) {
        SCOPED_TRACE(row.name);
        const auto error = readError([&] { TaskActivity::fromJson(cases()[row.name]); });
        // Without this stop, a case that reads without error would lead to an empty optional being
        // dereferenced on the next line.
        ASSERT_TRUE(error.has_value());
        EXPECT_EQ(error->path(), row.path);
    }
}

TEST(TaskActivityWriting, KeepsTheKeyOrderAndReadsBackEqual) {
    const TaskActivity a = TaskActivity::fromJson(cases()["full"]);
    // Compares typed records, which would miss a changed key order or date format. The text check
    // below covers those.
    EXPECT_EQ(roundTrip(a), a);
    const std::string text = written(a);
    // Only the start of the text is compared, up to the end of the first log. Dates are written in
    // UTC with three digits of milliseconds and missing values as null, but the value of "current"
    // keeps its own form without milliseconds, as it is text and not a date.
    EXPECT_TRUE(
        text.starts_with(R"({"name":"Ada Lindqvist","avatar_url":"https://cdn.example.com/a.png",)"
                         R"("created_at":"2024-01-10T08:00:00.000Z","logs":[{"created_at":)"
                         R"("2024-01-11T09:00:00.000Z","attribute_type":"end date","log_type":"update",)"
                         R"("previous":null,"current":"2024-02-01T00:00:00Z",)"
                         R"("done_by":{"name":"Ben Okafor","avatar_url":null,"color_code":null},)"
                         R"("assigned_user":null,"label_data":null},)"))
        << text;
    // Missing single values are written as null, whereas missing logs become an empty list.
    EXPECT_EQ(written(TaskActivity()), R"({"name":null,"avatar_url":null,"created_at":null,"logs":[]})");
}

}  // namespace task_activity_test
}  // namespace
}  // namespace tallowen
