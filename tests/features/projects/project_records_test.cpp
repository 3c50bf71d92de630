// The project records: readers as tables over the named cases of tests/fixtures/projects/project_records.json,
// writers as golden JSON text, and the round trip of the stored form.
#include "features/projects/data/project.h"

#include <gtest/gtest.h>

#include <QTimeZone>

#include "features/projects/data/project_detail.h"
#include "tests/features/tasks/json_cases.h"

namespace tallowen {
namespace {

using test::JsonCases;
using test::readError;
using test::roundTrip;
using test::written;

// Builds a new JsonCases by value on each call. Inside a single expression the temporary lives
// long enough, but before C++23 a temporary in the head of a range-for is destroyed before the
// first pass. That is why the tests that loop over a list of cases first keep the result in a
// local named `all`.
JsonCases recordCases() {
    return JsonCases(QStringLiteral("projects/project_records.json"));
}

TEST(ProjectReading, EveryFieldOfAFullRow) {
    const Project p = Project::fromJson(recordCases()["fullRow"]);
    EXPECT_EQ(p->id, "p-1");
    EXPECT_EQ(p->name, "Website Redesign");
    EXPECT_EQ(p->colorCode, "#164c9b");
    EXPECT_EQ(p->status, "In progress");
    EXPECT_EQ(p->statusColor, "#3b82f6");
    EXPECT_TRUE(p->favorite);
    EXPECT_FALSE(p->archived);
    EXPECT_EQ(p->allTasksCount, 12);
    EXPECT_EQ(p->completedTasksCount, 5);
    EXPECT_EQ(p->membersCount, 4);
    EXPECT_EQ(p->clientName, "Brightline Studio");
    EXPECT_EQ(p->categoryName, "Client work");
    EXPECT_EQ(p->categoryColor, "#0ea5e9");
    EXPECT_EQ(p->projectOwner, "Ada Lindqvist");
    EXPECT_EQ(p->endDate, QDateTime(QDate(2026, 3, 31), QTime(0, 0), QTimeZone::utc()));
    EXPECT_EQ(p->priorityId, "pr-2");
    EXPECT_EQ(p->priorityName, "High");
    EXPECT_EQ(p->priorityColor, "#f97316");
    EXPECT_EQ(p->priorityColorDark, "#fb923c");
    EXPECT_EQ(p->updatedAt, QDateTime(QDate(2026, 1, 14), QTime(16, 20), QTimeZone::utc()));
    EXPECT_FALSE(p->isGuest);
    EXPECT_EQ(p->projectManagerId, "tm-2");
    EXPECT_EQ(p->names, QList<MemberFace>({MemberFace({.name = "Ada"}), MemberFace({.name = "Ben", .avatarUrl = "b.png"})}));
}

TEST(ProjectReading, DefaultsOfABareRow) {
    const Project p = Project::fromJson(recordCases()["minimalRow"]);
    // The comparison covers the whole value, so whatever the bare row does not give must equal
    // what a default-built Project holds. The three checks after it pin the flags to false,
    // because the equality alone would still hold if a default changed on both sides.
    EXPECT_EQ(p, Project({.id = "p-2", .name = "Bare"}));
    EXPECT_FALSE(p->favorite);
    EXPECT_FALSE(p->archived);
    EXPECT_FALSE(p->isGuest);
    // A date that is no date is none in a list row.
    EXPECT_EQ(Project::fromJson(recordCases()["rowEndDateText"])->endDate, std::nullopt);
}

TEST(ProjectReading, CountsAreLenient) {
    const JsonCases all = recordCases();
    for (const JsonValue row : all["counts"].items()) {
        SCOPED_TRACE(row["value"].rawJson().toStdString());
        // The raw JSON of the case is spliced in without added quotes, so a text keeps its own
        // quotes and a number or null stays bare. Each case can thus give the count a different
        // JSON kind, while id and name are present so that only the count is under test.
        const QByteArray json = R"({"id": "p", "name": "N", "all_tasks_count": )" + row["value"].rawJson() + "}";
        const JsonDocument doc = JsonDocument::parse(json);
        EXPECT_EQ(Project::fromJson(doc.root())->allTasksCount, row["expected"].toInt());
    }
}

TEST(ProjectReading, TheManagerIsReadOnlyFromItsMap) {
    const JsonCases all = recordCases();
    for (const JsonValue row : all["managers"].items()) {
        SCOPED_TRACE(row["value"].rawJson().toStdString());
        const QByteArray json = R"({"id": "p", "name": "N", "project_manager": )" + row["value"].rawJson() + "}";
        const JsonDocument doc = JsonDocument::parse(json);
        // An expected null in the fixture becomes an empty optional, which stands for "no
        // manager". The same document then goes through ProjectDetail, so the list row and the
        // detail must agree on every case.
        EXPECT_EQ(Project::fromJson(doc.root())->projectManagerId, row["expected"].toOptionalString());
        EXPECT_EQ(ProjectDetail::fromJson(doc.root())->projectManagerId, row["expected"].toOptionalString());
    }
}

TEST(ProjectReading, FacesSkipWhatIsNoNamedMap) {
    // Entries that are not maps with a name are dropped without failing the row, and the remaining
    // faces keep their order. A `names` value that is not a list gives an empty list.
    const Project p = Project::fromJson(recordCases()["faces"]);
    EXPECT_EQ(p->names,
              QList<MemberFace>({MemberFace({.name = "Ann"}), MemberFace({.name = "Bo", .avatarUrl = "a.png"})}));
    EXPECT_TRUE(Project::fromJson(recordCases()["facesNotAList"])->names.isEmpty());

    // The order of the faces counts.
    const Project reversed = p.copyWith([](ProjectFields& f) { f.names = {f.names[1], f.names[0]}; });
    // The copy differs from p only in the order of two faces, [Ann, Bo] against [Bo, Ann]. The
    // check would also fail if copyWith changed p itself, as both would then hold the same order.
    EXPECT_NE(p, reversed);
}

TEST(ProjectReading, AValueOfTheWrongKindFailsTheRow) {
    // `name` serves both as the key under "badRows" and as the trace label, and `path` is the full
    // path from the root of the fixture, list index included. The avatar case marks the limit of
    // the leniency for faces: an entry without a name is skipped, but a named one whose avatar_url
    // is a number fails the entire row.
    const struct {
        const char* name;
        const char* path;
    } table[] = {
        {"nameMissing", "badRows.nameMissing.name"},
        {"idNumber", "badRows.idNumber.id"},
        {"favoriteText", "badRows.favoriteText.favorite"},
        {"statusNumber", "badRows.statusNumber.status"},
        {"avatarNumber", "badRows.avatarNumber.names[0].avatar_url"},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.name);
        const auto error = readError([&] { Project::fromJson(recordCases()["badRows"][row.name]); });
        // Fatal on purpose, since the next line dereferences the optional. It also leaves the test
        // function, so the rows after a failing one are not run.
        ASSERT_TRUE(error.has_value());
        EXPECT_EQ(error->path(), row.path);
    }
}

TEST(ProjectWriting, KeepsTheKeyOrderAndTheManagerComesBack) {
    const Project p = Project::fromJson(recordCases()["fullRow"]);
    // The comparison is on exact text, so moving a field in the writer breaks it. The manager is
    // held as a plain id but written as {"id":"tm-2"}, because the reader takes it only from a
    // map. A face without an avatar is written with an explicit null.
    EXPECT_EQ(written(p),
              R"({"id":"p-1","name":"Website Redesign","color_code":"#164c9b","status":"In progress",)"
              R"("status_color":"#3b82f6","favorite":true,"archived":false,"all_tasks_count":12,)"
              R"("completed_tasks_count":5,"members_count":4,"client_name":"Brightline Studio",)"
              R"("category_name":"Client work","category_color":"#0ea5e9","project_owner":"Ada Lindqvist",)"
              R"("end_date":"2026-03-31T00:00:00.000Z","priority_id":"pr-2","priority_name":"High",)"
              R"("priority_color":"#f97316","priority_color_dark":"#fb923c",)"
              R"("updated_at":"2026-01-14T16:20:00.000Z","is_guest":false,"project_manager":{"id":"tm-2"},)"
              R"("names":[{"name":"Ada","avatar_url":null},{"name":"Ben","avatar_url":"b.png"}]})");
    // Every field comes back, the manager included.
    EXPECT_EQ(roundTrip(p), p);
    const Project bare = Project::fromJson(recordCases()["minimalRow"]);
    // Fields without a value are written rather than left out: null for optional ones, 0 for
    // counts, false for flags and [] for the faces. The round trip below therefore also proves
    // that the reader treats those nulls like absent keys.
    EXPECT_EQ(written(bare),
              R"({"id":"p-2","name":"Bare","color_code":null,"status":null,"status_color":null,"favorite":false,)"
              R"("archived":false,"all_tasks_count":0,"completed_tasks_count":0,"members_count":0,)"
              R"("client_name":null,"category_name":null,"category_color":null,"project_owner":null,)"
              R"("end_date":null,"priority_id":null,"priority_name":null,"priority_color":null,)"
              R"("priority_color_dark":null,"updated_at":null,"is_guest":false,"project_manager":null,"names":[]})");
    EXPECT_EQ(roundTrip(bare), bare);
}

TEST(ProjectGroupReading, ReadsItsProjectsInOrder) {
    const ProjectGroup g = ProjectGroup::fromJson(recordCases()["group"]);
    EXPECT_EQ(g->groupKey, "pr-2");
    EXPECT_EQ(g->groupName, "High");
    EXPECT_EQ(g->projectCount, 2);
    // Stops the test before index 1 is used on a shorter list. projectCount is a field of its own,
    // read from the group and not taken from the size of the list, so both are checked.
    ASSERT_EQ(g->projects.size(), 2);
    EXPECT_EQ(g->projects[1]->name, "B");
    EXPECT_EQ(ProjectGroup::fromJson(recordCases()["groupBare"]), ProjectGroup());
    // Every element of "projects" must be a map.
    EXPECT_TRUE(readError([] { ProjectGroup::fromJson(recordCases()["groupBadProject"]); }).has_value());
    EXPECT_EQ(roundTrip(g), g);
    EXPECT_EQ(written(ProjectGroup()),
              R"({"group_key":null,"group_name":null,"group_color":null,"project_count":0,"projects":[]})");
}

TEST(ProjectLookupReading, LookupsStatusesAndHealths) {
    const ProjectLookup lookup = ProjectLookup::fromJson(recordCases()["lookup"]);
    // No colour is given here, so colorCode stays unset, and the writer below still prints the key
    // as null.
    EXPECT_EQ(lookup, ProjectLookup({.id = "c-1", .name = "Internal"}));
    EXPECT_EQ(written(lookup), R"({"id":"c-1","name":"Internal","color_code":null})");

    const ProjectStatus status = ProjectStatus::fromJson(recordCases()["status"]);
    EXPECT_TRUE(status->isDefault);
    EXPECT_EQ(written(status), R"({"id":"s-1","name":"In progress","color_code":"#3b82f6","is_default":true})");
    EXPECT_EQ(roundTrip(status), status);

    // Healths take ids and names in text form; an entry without an id is left out.
    QList<ProjectHealthOption> healths;
    const JsonCases all = recordCases();
    for (const JsonValue item : all["healths"].items()) {
        // fromJson returns an optional here, unlike the readers of lookups and statuses, and the
        // caller does the filtering by adding only the entries that hold a value.
        if (auto health = ProjectHealthOption::fromJson(item)) healths.push_back(*health);
    }
    EXPECT_EQ(healths, QList<ProjectHealthOption>({ProjectHealthOption({.id = "3", .name = "", .colorCode = "#fff"}),
                                                   ProjectHealthOption({.id = "h-2", .name = "7"})}));
}

TEST(ProjectStatusDefault, TheMarkedOneElseTheFirstElseNone) {
    const ProjectStatus first({.id = "s1", .name = "Proposed"});
    // The marked status stands second in the list below, so the test tells "the marked one" apart
    // from "the first one". With no mark in the list the answer is the first entry, and an empty
    // list gives nullopt instead of a made-up status.
    const ProjectStatus marked({.id = "s2", .name = "Active", .isDefault = true});
    EXPECT_EQ(defaultProjectStatus({first, marked}), marked);
    EXPECT_EQ(defaultProjectStatus({first, ProjectStatus({.id = "s3", .name = "Done"})}), first);
    EXPECT_EQ(defaultProjectStatus({}), std::nullopt);
}

TEST(ProjectDetailReading, RightsFromThePermissionPathOrTheFlatKey) {
    const ProjectDetail d = ProjectDetail::fromJson(recordCases()["detail"]);
    EXPECT_EQ(d->key, "TLW");
    // Built without a time zone, so this is local time, whereas the end date of a list row is
    // expected in UTC. The writers show the same difference: the detail's date is printed without
    // the trailing Z.
    EXPECT_EQ(d->endDate, QDateTime(QDate(2026, 4, 30), QTime(0, 0)));
    EXPECT_TRUE(d->restrictTaskCreation);
    EXPECT_EQ(d->projectManagerId, "tm-3");
    // Rights have three states: true, false and unknown (nullopt). They are compared with
    // EXPECT_EQ because an optional used as a condition only tells whether it holds a value, so a
    // held false would count as true there.
    EXPECT_EQ(d->canManageSettings, false);  // the path's false wins over the flat true
    EXPECT_EQ(d->canAddMembers, false);
    EXPECT_EQ(d->canRemoveMembers, true);
    EXPECT_EQ(d->canManageStatuses, std::nullopt);
    EXPECT_EQ(d->canArchive, std::nullopt);  // flat null: unknown
    EXPECT_EQ(d->canDelete, true);
    EXPECT_EQ(d->canAssignPm, false);  // the path ends in a text: the flat key decides
    EXPECT_EQ(d->canSaveAsTemplate, std::nullopt);
    EXPECT_TRUE(d->subscribed);
    EXPECT_TRUE(d.isSoftware());
    EXPECT_EQ(d->storyPointScale, QList<double>({1.0, 2.0, 3.5}));
    EXPECT_TRUE(d->useWeightedProgress);

    // A broken path falls back to the flat key.
    EXPECT_EQ(ProjectDetail::fromJson(recordCases()["detailBrokenPath"])->canAddMembers, true);
    const ProjectDetail bare = ProjectDetail::fromJson(recordCases()["detailMinimal"]);
    // A right that is given nowhere stays unknown and is not turned into a denial.
    EXPECT_EQ(bare->canAddMembers, std::nullopt);
    EXPECT_FALSE(bare.isSoftware());
    // The project type is compared exactly, case included: "software" in the full detail gives
    // true, while "Software", "general" and a missing type all give false.
    EXPECT_FALSE(bare.copyWith([](ProjectDetailFields& f) { f.projectType = "Software"; }).isSoftware());
    EXPECT_FALSE(bare.copyWith([](ProjectDetailFields& f) { f.projectType = "general"; }).isSoftware());
}

TEST(ProjectDetailReading, StrictWhereTheRowIsLenient) {
    // Two of these cases are accepted elsewhere. An end date that is no date is simply none in a
    // list row but fails here, and a text at the end of a permission path falls back to the flat
    // key, while a text in the flat key itself is an error.
    const struct {
        const char* name;
        const char* path;
    } table[] = {
        {"endDateText", "badDetails.endDateText.end_date"},
        {"endDateNumber", "badDetails.endDateNumber.end_date"},
        {"scaleText", "badDetails.scaleText.story_point_scale[1]"},
        {"flatRightText", "badDetails.flatRightText.can_delete"},
        {"restrictText", "badDetails.restrictText.restrict_task_creation"},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.name);
        const auto error = readError([&] { ProjectDetail::fromJson(recordCases()["badDetails"][row.name]); });
        ASSERT_TRUE(error.has_value());
        EXPECT_EQ(error->path(), row.path);
    }
}

TEST(ProjectDetailWriting, FlatRightsWithUnknownAsNull) {
    const ProjectDetail d = ProjectDetail::fromJson(recordCases()["detail"]);
    // Rights may be read from nested permission paths but are written under flat keys only, with
    // the value that won: can_manage_settings is false here although the flat key in the input was
    // true. The round trip works because the reader accepts flat keys and takes a flat null as
    // unknown.
    EXPECT_EQ(written(d),
              R"({"id":"p-1","name":"Tallowen Launch","color_code":"#6366f1","key":"TLW","status":"In progress",)"
              R"("client_name":"Northwind Health","end_date":"2026-04-30T00:00:00.000",)"
              R"("restrict_task_creation":true,"project_manager":{"id":"tm-3"},"can_manage_settings":false,)"
              R"("can_add_members":false,"can_remove_members":true,"can_manage_statuses":null,"can_archive":null,)"
              R"("can_delete":true,"can_assign_pm":false,"can_save_as_template":null,"subscribed":true,)"
              R"("project_type":"software","story_point_scale":[1.0,2.0,3.5],"use_manual_progress":false,)"
              R"("use_weighted_progress":true,"use_time_progress":false})");
    EXPECT_EQ(roundTrip(d), d);
    const QString text = d.toString();
    EXPECT_TRUE(text.startsWith("ProjectDetail(id: p-1, name: Tallowen Launch, colorCode: #6366f1, key: TLW,"));
    // An unset optional is printed as the word null, which keeps it apart from false. Only the
    // start and this middle part of the text are pinned.
    EXPECT_TRUE(text.contains(", canArchive: null, canDelete: true,"));
}

}  // namespace
}  // namespace tallowen
