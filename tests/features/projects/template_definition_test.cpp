// The template definition: reading a template, the payload it sends (against the golden file
// tests/fixtures/projects/template_payload.json), the editing rules and the names of copies.
#include "features/projects/data/template_definition.h"

#include <gtest/gtest.h>

#include "core/json/json_error.h"
#include "core/json/json_reader.h"
#include "core/json/json_writer.h"
#include "tests/features/projects/golden.h"
#include "tests/features/tasks/json_cases.h"

namespace tallowen {
namespace {

using test::JsonCases;

// Checks how a template definition is read from JSON, edited in place and turned into the payload
// that is sent. Rows are tied together in two ways: tasks point to their parent by a generated
// key, but to their status and phase by name. Most tests therefore edit one row and then look at
// the tasks that refer to it. Keys are never compared with fixed text, only with each other or
// with the keys of the same definition. Edits build on each other within a test, so the order of
// the steps matters there.
JsonCases definitionCases() {
    return JsonCases(QStringLiteral("projects/template_definition.json"));
}

// The parsed document ends with this function while the definition is used long after, so the
// tests rely on the definition not pointing into it.
TemplateDefinition read(const char* json) {
    const JsonDocument doc = JsonDocument::parse(QByteArray(json));
    return TemplateDefinition::fromJson(doc.root());
}

// Compared byte for byte, so the order of the fields and the way numbers are written count as well
// as the values.
std::string payload(const TemplateDefinition& d) {
    return d.toPayload().toBytes().toStdString();
}

// Takes a key as one leading character followed by a number, which shows the order in which keys
// were handed out. Text that is no number gives 0.
int keyNumber(const QString& key) {
    return key.mid(1).toInt();
}

TEST(TemplateDefinition, ReadsATemplateAndWritesItsPayload) {
    const TemplateDefinition d = TemplateDefinition::fromJson(definitionCases()["full"]);
    EXPECT_EQ(d.name, " Launch plan ");
    EXPECT_EQ(d.phaseLabel, "Stage");
    EXPECT_EQ(d.colorCode, "#1890FF");
    EXPECT_EQ(d.notes, "From the launch team.");
    ASSERT_EQ(d.phases.size(), 2);
    EXPECT_EQ(d.phases[0].colorCode, "#abc");
    EXPECT_EQ(d.phases[1].colorCode, "#722ed1");
    ASSERT_EQ(d.statuses.size(), 4);
    // Sort orders are doubles, so a fraction such as 2.5 survives reading instead of being rounded
    // to a whole position.
    EXPECT_EQ((QList<double>{d.statuses[0].sortOrder, d.statuses[1].sortOrder, d.statuses[2].sortOrder,
                             d.statuses[3].sortOrder}),
              (QList<double>{0, 1, 2.5, 7}));
    EXPECT_EQ(d.statuses[2].categoryId, "");
    EXPECT_EQ(d.labels[0].colorCode, "#13c2c2");
    ASSERT_EQ(d.tasks.size(), 4);
    const TemplateDefTask& brief = d.tasks[0];
    EXPECT_EQ(brief.totalMinutes, 91);
    EXPECT_EQ(brief.extraFields.size(), 2);  // "assignees" and "sort_order"; "labels" is dropped
    EXPECT_EQ(d.tasks[1].phaseName, "Build");
    // Parent links are rewritten on reading: the parent's id in the JSON becomes the generated key
    // of that task.
    EXPECT_EQ(d.tasks[1].parentKey, brief.key);
    EXPECT_EQ(d.tasks[2].parentKey, d.tasks[1].key);
    EXPECT_EQ(d.tasks[2].totalMinutes, 0);
    EXPECT_EQ(d.tasks[3].parentKey, std::nullopt);  // its parent is no task of the template
    EXPECT_EQ(d.tasks[3].description, "");
    // Keys: the tasks with ids first, then phases, statuses and labels, the tasks without ids last.
    EXPECT_LT(keyNumber(d.tasks[2].key), keyNumber(d.phases[0].key));
    EXPECT_LT(keyNumber(d.labels[1].key), keyNumber(d.tasks[3].key));

    // The golden file cannot know the generated keys, so it holds marks in their place. A mark is
    // three characters long, hence the 3 in replace, and its number is one above the task's index:
    // $T3 stands for tasks[2]. The inner loop ends once no mark of that kind is left.
    std::string expected = test::golden("projects/template_payload.json");
    for (const auto& [mark, task] : {std::pair{"$T1", 0}, std::pair{"$T3", 2}, std::pair{"$T4", 3}}) {
        for (std::size_t at; (at = expected.find(mark)) != std::string::npos;) {
            expected.replace(at, 3, d.tasks[task].key.toStdString());
        }
    }
    EXPECT_EQ(payload(d), expected);
}

TEST(TemplateDefinition, DefaultsAndTheOneFailure) {
    const TemplateDefinition bare = TemplateDefinition::fromJson(definitionCases()["bare"]);
    EXPECT_EQ(payload(bare),
              R"({"name":"","phase_label":"Phase","color_code":"#1890ff","phases":[],"status":[],"labels":[],"tasks":[]})");
    EXPECT_THROW(TemplateDefinition::fromJson(definitionCases()["badPhases"]), JsonError);
    // The default "Phase" is for a missing label only; a label of blanks is kept as it is.
    // Colours, by contrast, are trimmed.
    EXPECT_EQ(read(R"({"phase_label": "  "})").phaseLabel, "  ");
    EXPECT_EQ(read(R"({"color_code": "  #abc  "})").colorCode, "#abc");
    // Two tasks with the same id share one key.
    const TemplateDefinition twins = read(R"({"tasks": [{"id": 1, "name": "A"}, {"id": "1", "name": "B"}]})");
    EXPECT_EQ(twins.tasks[0].key, twins.tasks[1].key);
    // A fraction given as text is read and rounded too: "89.5" becomes 90.
    EXPECT_EQ(read(R"({"tasks": [{"name": "A", "total_minutes": "89.5"}]})").tasks[0].totalMinutes, 90);
}

TEST(TemplateDefinition, ChildrenOfLeftOutTasksHangUnderTheNearestSentAncestor) {
    // The task "blank" has only a space for a name and is left out, so B moves up to A. The task
    // "top" is left out as well and has no parent, so D ends up without one.
    TemplateDefinition d = read(R"({"tasks": [
        {"id": "a", "name": "A"}, {"id": "blank", "name": " ", "parent_task_id": "a"},
        {"id": "b", "name": "B", "parent_task_id": "blank"}, {"id": "c", "name": "C", "parent_task_id": "b"},
        {"id": "top", "name": ""}, {"id": "d", "name": "D", "parent_task_id": "top"}]})");
    const JsonDocument doc = JsonDocument::parse(d.toPayload().toBytes());
    const JsonValue tasks = doc.root()["tasks"];
    ASSERT_EQ(tasks.size(), 4u);
    QStringList names, parents, numbers;
    for (const JsonValue task : tasks.items()) {
        names << task["name"].toString();
        parents << task["parent_task_id"].toOptionalString().value_or("-");
        numbers << QString::number(task["task_no"].toInt());
    }
    // Of six tasks four are sent, numbered 1 to 4 without gaps for those left out. In tasks, B is
    // still index 2, which is why C's parent is compared with tasks[2].
    EXPECT_EQ(names, QStringList({"A", "B", "C", "D"}));
    EXPECT_EQ(parents, QStringList({"-", d.tasks[0].key, d.tasks[2].key, "-"}));
    EXPECT_EQ(numbers, QStringList({"1", "2", "3", "4"}));

    // A cycle of parents ends without a parent.
    d.tasks[0].parentKey = d.tasks[3].key;
    // Without a name C is left out, so the search for A's parent passes through it to B, which
    // names itself as parent. A walk that did not notice the loop would never return.
    d.tasks[3].name.clear();
    d.tasks[2].parentKey = d.tasks[2].key;
    EXPECT_NO_THROW(d.toPayload());
}

TEST(TemplateDefinition, EditingFollowsNamesExactly) {
    TemplateDefinition d = read(R"({"status": [{"name": "Open"}, {"name": "Closed"}],
        "phases": [{"name": "Build"}, {"name": "build"}],
        "tasks": [{"id": "1", "name": "A", "status_name": "Open", "phase_name": "Build"},
                  {"id": "2", "name": "B", "status_name": "Closed", "phase_name": "build", "parent_task_id": "1"},
                  {"id": "3", "name": "C", "status_name": "Open ", "phase_name": "Build", "parent_task_id": "1"}]})");
    // Removing a status keeps its tasks and empties their status name. The match is exact: "Open "
    // with a trailing blank is another name and stays.
    d.removeStatus(d.statuses[0]);
    EXPECT_EQ(d.statuses.size(), 1);
    EXPECT_EQ(d.tasks[0].statusName, "");
    EXPECT_EQ(d.tasks[1].statusName, "Closed");
    EXPECT_EQ(d.tasks[2].statusName, "Open ");

    // Case counts as well: the task in "build" is not touched by renaming "Build".
    d.renamePhase(d.phases[0], "Make");
    EXPECT_EQ(d.phases[0].name, "Make");
    EXPECT_EQ((QStringList{d.tasks[0].phaseName, d.tasks[1].phaseName, d.tasks[2].phaseName}),
              QStringList({"Make", "build", "Make"}));
    // Each keystroke of a rename: the tasks follow the status's current name.
    d.renameStatus(d.statuses[0], "Close");
    // Works only because the first rename already moved the task from "Closed" to "Close"; each
    // call looks for the name that the row has at that moment.
    d.renameStatus(d.statuses[0], "Closing");
    EXPECT_EQ(d.tasks[1].statusName, "Closing");
    d.removePhase(d.phases[1]);
    EXPECT_EQ(d.tasks[1].phaseName, "");

    const QString aKey = d.tasks[0].key;
    // Children of a removed task are kept and move to the top level. The key was copied
    // beforehand, because afterwards index 0 is the former task B.
    d.removeTask(d.tasks[0]);
    ASSERT_EQ(d.tasks.size(), 2);
    EXPECT_EQ(d.tasks[0].parentKey, std::nullopt);
    EXPECT_EQ(d.tasks[1].parentKey, std::nullopt);
    EXPECT_NE(d.tasks[0].key, aKey);

    // A status of sort order 0 goes at its position.
    TemplateDefinition three = read(R"({"status": [{"name": "A", "sort_order": 4}, {"name": " "},
        {"name": "B", "sort_order": 9}, {"name": "C", "sort_order": 0}]})");
    // The position is counted over the statuses that are sent. B is at index 2 of the definition,
    // but the blank row before it is left out, so B gets 1 and C gets 2. A keeps its own 4.
    three.statuses[2].sortOrder = 0;
    EXPECT_TRUE(payload(three).find(R"("status":[{"name":"A","sort_order":4},{"name":"B","sort_order":1},)"
                                    R"({"name":"C","sort_order":2}])") != std::string::npos)
        << payload(three);
}

TEST(TemplateDefinition, RenamesCascadeOnlyFromANamedRow) {
    TemplateDefinition d = read(R"({"status": [{"name": " Open "}], "phases": [{"name": "Build"}],
        "tasks": [{"id": "1", "name": "A", "status_name": "Open", "phase_name": "Build"},
                  {"id": "2", "name": "B"}]})");
    // A new row is typed letter by letter: the task without a status or phase keeps none.
    d.statuses.append(d.newStatus("cat-1"));
    d.phases.append(d.newPhase());
    // The new rows start without a name, like the status and phase of task B. If an empty name
    // matched, the first letter would put B into the new status and phase, and the next letters
    // would carry it along.
    for (const QString& typed : {QStringLiteral("D"), QStringLiteral("Do"), QStringLiteral("Done")}) {
        d.renameStatus(d.statuses[1], typed);
        d.renamePhase(d.phases[1], typed);
    }
    EXPECT_EQ(d.statuses[1].name, "Done");
    EXPECT_EQ(d.tasks[1].statusName, "");
    EXPECT_EQ(d.tasks[1].phaseName, "");
    // A named row matches the tasks by its trimmed name and gives them the trimmed new one.
    d.renameStatus(d.statuses[0], "Opened ");
    d.renamePhase(d.phases[0], " Make");
    EXPECT_EQ(d.tasks[0].statusName, "Opened");
    EXPECT_EQ(d.tasks[0].phaseName, "Make");
    // The row keeps the text as typed, with its trailing blank, while the task received the
    // trimmed form. Trimming the row would disturb someone who is still typing the next word.
    EXPECT_EQ(d.statuses[0].name, "Opened ");
}

// Choices follow the order of the tasks. A has B and C below it, so only D remains; B loses only
// C. Task 5 is never offered, as its name is blank.
TEST(TemplateDefinition, ParentChoicesLeaveOutTheTaskAndItsDescendants) {
    TemplateDefinition d = read(R"({"name": "Plan", "tasks": [
        {"id": "1", "name": "A"}, {"id": "2", "name": "B", "parent_task_id": "1"},
        {"id": "3", "name": "C", "parent_task_id": "2"}, {"id": "4", "name": "D"}, {"id": "5", "name": " "}]})");
    const auto namesOf = [&d](const QString& key) {
        QStringList names;
        for (const TemplateDefTask* each : d.parentChoices(key)) names << each->name;
        return names;
    };
    EXPECT_EQ(namesOf(d.tasks[0].key), QStringList({"D"}));
    EXPECT_EQ(namesOf(d.tasks[1].key), QStringList({"A", "D"}));
    EXPECT_EQ(namesOf(d.tasks[3].key), QStringList({"A", "B", "C"}));

    EXPECT_EQ(d.problem(), TemplateDefinition::Problem::none);
    // The chain now runs from A to C to B and back to A. A task that is its own parent, as set
    // further down, counts as a cycle too.
    d.tasks[0].parentKey = d.tasks[2].key;  // A under its own grandchild
    EXPECT_TRUE(d.hasParentCycle());
    EXPECT_EQ(d.problem(), TemplateDefinition::Problem::parentCycle);
    d.tasks[0].parentKey = d.tasks[0].key;
    EXPECT_EQ(d.problem(), TemplateDefinition::Problem::parentCycle);
    // D has no parent, so the chain from A ends there and the problem is gone without any reset.
    d.tasks[0].parentKey = d.tasks[3].key;
    EXPECT_EQ(d.problem(), TemplateDefinition::Problem::none);
}

TEST(TemplateDefinition, NewItemsAndChecks) {
    TemplateDefinition d = read(R"({"name": "Plan", "status": [{"name": " "}, {"name": " Open "}],
        "phases": [{"name": "Build"}]})");
    const TemplateStatus added = d.newStatus("cat-1");
    EXPECT_EQ(added.categoryId, "cat-1");
    // Equals the number of statuses present, the blank one included. The new status is only
    // returned; it joins the definition when the caller appends it.
    EXPECT_EQ(added.sortOrder, 2);
    const TemplateDefTask task = d.newTask(" High ");
    // The first status is blank and is passed over, so the new task takes the second one, with its
    // name trimmed.
    EXPECT_EQ(task.statusName, "Open");
    EXPECT_EQ(task.phaseName, "Build");
    EXPECT_EQ(task.priorityName, "High");
    EXPECT_EQ(task.parentKey, std::nullopt);
    EXPECT_NE(d.newPhase().key, d.newLabel().key);
    EXPECT_EQ(d.newLabel().colorCode, "#13c2c2");

    EXPECT_EQ(d.problem(), TemplateDefinition::Problem::statusCategoryRequired);
    // An empty category fills nothing, so the problem has to remain until a real id is given.
    d.fillMissingCategories("");
    EXPECT_EQ(d.problem(), TemplateDefinition::Problem::statusCategoryRequired);
    d.fillMissingCategories("cat-1");
    EXPECT_EQ(d.problem(), TemplateDefinition::Problem::none);
    d.name = "  ";
    EXPECT_EQ(d.problem(), TemplateDefinition::Problem::nameRequired);
}

// Earlier "Copy of " beginnings and " (n)" endings are all taken off before one "Copy of " is put
// in front. "Plan (2) (3)" becomes "Plan", and as "Copy of Plan" exists, the result is "Copy of
// Plan (2)". Numbers start at 2 and go up to the first free one. Existing names are compared
// without regard to case or outer blanks. An ending needs a blank before its bracket, so "Plan(2)"
// stays whole, and a blank name counts as "Template".
TEST(AllocateCopyName, NamesANewCopy) {
    const struct {
        const char* name;
        QStringList existing;
        const char* expected;
    } table[] = {
        {"Copy of Copy of Plan (2)", {}, "Copy of Plan"},
        {"Plan", {"copy of plan", "Copy of Plan (2)"}, "Copy of Plan (3)"},
        {"   ", {}, "Copy of Template"},
        {"Copy of (3)", {}, "Copy of Copy of"},  // "Copy of" alone is a name, not a beginning
        {" Launch ", {" COPY OF LAUNCH ", ""}, "Copy of Launch (2)"},
        {"Plan(2)", {}, "Copy of Plan(2)"},
        {"Copy ofPlan", {}, "Copy of Copy ofPlan"},
        {"Plan (2) (3)", {"Copy of Plan"}, "Copy of Plan (2)"},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(allocateCopyName(row.name, row.existing).toStdString(), row.expected);
    }
}

}  // namespace
}  // namespace tallowen
