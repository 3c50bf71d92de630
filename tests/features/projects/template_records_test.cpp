// Task template trees and their JSON form, the settings of library templates and the overrides made from
// them.
#include "features/projects/data/task_template.h"

#include <gtest/gtest.h>

#include "core/json/json_error.h"
#include "core/json/json_reader.h"
#include "core/json/record_json.h"
#include "features/projects/data/project_template.h"
#include "tests/features/tasks/json_cases.h"

namespace tallowen {
namespace {

using test::written;

// Checks task template trees and the path that library settings take from stored JSON to the
// overrides for a new project. Reading yields the included groups and the raw values,
// libraryFormFrom turns such values into a form with defaults, and librarySettingsOverrides writes
// back only the groups that are included. Reading is lenient with numbers and flags, but text
// fields of the wrong kind throw. The helpers below build the same trees and maps from short
// literals, so results can be compared as whole values.
TemplateTask task(const char* name, QList<TemplateTask> subTasks = {}, int minutes = 0) {
    return TemplateTask({.name = name, .totalMinutes = minutes, .subTasks = std::move(subTasks)});
}

TemplateTask readTask(const char* json) {
    const JsonDocument doc = JsonDocument::parse(QByteArray(json));
    return TemplateTask::fromJson(doc.root());
}

JsonMap mapOf(const char* json) {
    const JsonDocument doc = JsonDocument::parse(QByteArray(json));
    return record_json::readJsonMap(doc.root());
}

TEST(TemplateTask, CountAndFlattenedTree) {
    const TemplateTask a = task("A", {task("B", {task("C", {}, 15)}, 30), task("D")}, 60);
    EXPECT_EQ(a.count(), 4);
    // Parents come before their children and siblings keep their order: A, B, C, D. Each entry
    // keeps its own minutes but loses its subtasks, so no minutes are summed up the tree.
    EXPECT_EQ(a.flattened(), QList<TemplateTask>({task("A", {}, 60), task("B", {}, 30), task("C", {}, 15), task("D")}));
    EXPECT_EQ(task("Leaf").count(), 1);
    EXPECT_EQ(task("Leaf").flattened(), QList<TemplateTask>({task("Leaf")}));
    // The same tasks in another order make a different tree.
    EXPECT_NE(a, task("A", {task("D"), task("B", {task("C", {}, 15)}, 30)}, 60));
}

TEST(TemplateTask, JsonForm) {
    // A leaf has no "sub_tasks" field at all, not an empty list, while minutes are written even
    // when they are 0.
    EXPECT_EQ(written(task("Leaf", {}, 45)), R"({"name":"Leaf","total_minutes":45})");
    EXPECT_EQ(written(task("A", {task("B")})),
              R"({"name":"A","total_minutes":0,"sub_tasks":[{"name":"B","total_minutes":0}]})");
    // Numbers are rounded, so 89.5 gives 90. Text counts only as a whole number: "120" is read but
    // "1.5" gives 0, unlike in a template definition, where "89.5" as text gives 90. Null, a
    // missing field and true give 0 as well.
    const struct {
        const char* json;
        int minutes;
    } minutes[] = {{R"({"total_minutes": 89.5})", 90}, {R"({"total_minutes": "120"})", 120},
                   {R"({"total_minutes": "1.5"})", 0},  {R"({"total_minutes": null})", 0},
                   {R"({})", 0},                        {R"({"total_minutes": true})", 0}};
    for (const auto& row : minutes) {
        SCOPED_TRACE(row.json);
        EXPECT_EQ(readTask(row.json)->totalMinutes, row.minutes);
    }
    // A number as name becomes text. The entry 3 is no object and is dropped, while the object
    // without a name stays as a task with an empty one; its "sub_tasks" is no list and counts as
    // none.
    const TemplateTask read = readTask(R"({"name": 7, "sub_tasks": [{"name": "B"}, 3, {"sub_tasks": "x"}]})");
    EXPECT_EQ(read, task("7", {task("B"), task("")}));
    EXPECT_EQ(test::roundTrip(read), read);
}

TEST(LibrarySettings, IncludedGroupsAndValues) {
    const JsonDocument doc = JsonDocument::parse(QByteArray(R"({"includes": {"projectSettings":
        {"category": true, "budget": "yes", "advanced": false}}, "settings": {"hours_per_day": 6}})"));
    const LibrarySettings settings = LibrarySettings::fromJson(doc.root());
    // Only a plain true includes a group; "yes" does not.
    EXPECT_EQ(settings->included, TextSet({"category"}));
    EXPECT_EQ(settings->values, JsonMap({{"hours_per_day", 6}}));
    const JsonDocument odd = JsonDocument::parse(QByteArray(R"({"includes": [], "settings": 3})"));
    // Parts of the wrong kind are read as empty, without an error.
    EXPECT_EQ(LibrarySettings::fromJson(odd.root()), LibrarySettings());
}

TEST(LibrarySettings, TheFormOfTheStoredValues) {
    const LibrarySettingsForm empty = libraryFormFrom(JsonMap());
    // All six flags are present even when nothing is stored, in this fixed order.
    EXPECT_EQ(empty->advanced.keys(),
              QStringList({"use_manual_progress", "use_weighted_progress", "use_time_progress",
                           "auto_assign_task_creator", "restrict_task_creation", "phase_assignees_enabled"}));
    for (const auto& [flag, on] : empty->advanced) EXPECT_EQ(on, false) << flag.toStdString();
    EXPECT_EQ(empty->budgetCurrency, "USD");
    EXPECT_EQ(empty->hoursPerDay, 8);
    EXPECT_EQ(empty->budgetAmount, std::nullopt);
    EXPECT_EQ(empty->categoryId, std::nullopt);
    EXPECT_EQ(empty->workingDays, std::nullopt);

    // Numbers may come as text, but flags may not: "true" in quotes leaves the flag off.
    // Unreadable man days become unset, whereas unreadable hours fall back to 8.
    const LibrarySettingsForm form = libraryFormFrom(mapOf(R"({"advanced": {"use_time_progress": true,
        "restrict_task_creation": "true"}, "budget": {"amount": "1200.5", "currency": "EUR"},
        "category_id": "c1", "project_manager_id": null, "hours_per_day": "7.5", "estimated_working_days": 20,
        "estimated_man_days": "abc"})"));
    EXPECT_EQ(form->advanced.value("use_time_progress"), true);
    EXPECT_EQ(form->advanced.value("restrict_task_creation"), false);
    EXPECT_EQ(form->budgetAmount, 1200.5);
    EXPECT_EQ(form->budgetCurrency, "EUR");
    EXPECT_EQ(form->categoryId, "c1");
    EXPECT_EQ(form->hoursPerDay, 7.5);
    EXPECT_EQ(form->workingDays, 20);
    EXPECT_EQ(form->manDays, std::nullopt);
    EXPECT_EQ(libraryFormFrom(mapOf(R"({"hours_per_day": "abc"})"))->hoursPerDay, 8);

    // Unlike the numbers above, these fields are not converted: a category id of 5 throws instead
    // of becoming "5" or being ignored.
    for (const char* bad : {R"({"category_id": 5})", R"({"project_manager_id": true})",
                            R"({"budget": {"currency": 1}})"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(libraryFormFrom(mapOf(bad)), JsonError);
    }
}

TEST(LibrarySettings, OverridesOfTheIncludedGroups) {
    const LibrarySettingsForm form = libraryFormFrom(mapOf(R"({"advanced": {"use_manual_progress": true},
        "budget": {"amount": 500}, "category_id": "c1", "hours_per_day": 6, "estimated_man_days": 12})"));
    EXPECT_TRUE(librarySettingsOverrides({}, form).isEmpty());
    // The groups are named in another order than the output has them, so the order of the fields
    // does not depend on the set. Included fields without a value, such as the project manager,
    // are written as null.
    const JsonMap all = librarySettingsOverrides({"budget", "advanced", "hoursPerDay", "estimatedManDays",
                                                  "estimatedWorkingDays", "projectManager", "category"},
                                                 form);
    EXPECT_EQ(toJsonBytes(jsonOf(all)).toStdString(),
              R"({"category_id":"c1","project_manager_id":null,"estimated_working_days":null,)"
              R"("estimated_man_days":12.0,"hours_per_day":6.0,"advanced":{"auto_assign_task_creator":false,)"
              R"("phase_assignees_enabled":false,"restrict_task_creation":false,"use_manual_progress":true,)"
              R"("use_time_progress":false,"use_weighted_progress":false},)"
              R"("budget":{"amount":500.0,"currency":"USD"}})");
    // Cleared fields travel as null under their keys; groups not included stay out.
    const LibrarySettingsForm cleared = form.copyWith([](LibrarySettingsFormFields& f) {
        // Defaults such as 8 hours and USD are filled in when the form is read, not here, so a
        // field that was cleared afterwards stays null.
        f.hoursPerDay = std::nullopt;
        f.budgetCurrency = std::nullopt;
        f.budgetAmount = std::nullopt;
    });
    EXPECT_EQ(toJsonBytes(jsonOf(librarySettingsOverrides({"budget", "hoursPerDay"}, cleared))).toStdString(),
              R"({"hours_per_day":null,"budget":{"amount":null,"currency":null}})");
}

}  // namespace
}  // namespace tallowen
