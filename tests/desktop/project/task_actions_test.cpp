// The task menus and the selection bar (which entries show for which ids, rows, flags and lists, and what
// they call), the estimate fields, and the duplicate dialog's answers.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>

#include "core/theme/tl_colors.h"
#include "core/widgets/tl_button.h"
#include "core/widgets/tl_overlay.h"
#include "desktop/pages/project/task_list/desk_estimate_dialog.h"
#include "desktop/pages/project/task_list/desk_task_list.h"
#include "desktop/pages/project/task_list/task_actions.h"
#include "core/widgets/tl_popover.h"
#include "desktop/pages/project/task_list/task_duplicate_dialog.h"
#include "l10n/gen/app_localizations.h"
#include "tests/core/widgets/kit_fixture.h"
#include "tests/support/async_wait.h"
#include "tests/support/realtime_standin.h"

namespace tallowen {
namespace {

// The translations are loaded on the first call and kept in a function static, so the returned
// reference stays good for the whole run and the tests need not hold an owner for it.
const AppLocalizations& actionsEnglish() {
    static const std::unique_ptr<AppLocalizations> l10n = lookupAppLocalizations(QLocale(QStringLiteral("en")));
    return *l10n;
}

// The row's place in the tree is given by hand: `parentIsSubtask` is not worked out from `parent`,
// so a row two levels down has to pass both, as `subSub` does below. No parent means a top-level
// task.
TaskItem actionsRow(const char* id, std::optional<QString> parent = std::nullopt, int subtasks = 0,
                    bool parentIsSubtask = false) {
    TaskItemFields f;
    f.id = QString::fromLatin1(id);
    f.name = QStringLiteral("Task ") + f.id;
    f.parentTaskId = std::move(parent);
    f.parentIsSubtask = parentIsSubtask;
    f.subTasksCount = subtasks;
    return TaskItem(f);
}

// The tests compare the whole log with a list, so the order of the calls and any extra call count
// as well. It must outlive the `TaskActions` built on it, whose handlers write to it by reference.
struct ActionsCalls {
    QStringList log;
};

// Every handler given; each call is written to the log with the ids (or the row) it received.
TaskActions fullActions(ActionsCalls& calls) {
    TaskActions a;
    // Priorities get two options where the other lists get one, so a test can tell the last entry
    // of a submenu from its first and check the colour that goes with the value 3.
    a.statuses = {StatusOption({.id = "s1", .name = "To do", .colorCode = QStringLiteral("#3b82f6")})};
    a.priorities = {PriorityOption({.id = "p0", .name = "Low", .value = 0}), PriorityOption({.id = "p3", .name = "Critical", .value = 3})};
    a.phases = {PhaseOption({.id = "ph1", .name = "Design"})};
    a.members = {TaskMember({.teamMemberId = "m1", .name = "Ada"})};
    a.labels = {TaskLabel({.id = "l1", .name = "Bug", .colorCode = QStringLiteral("#e53935")})};
    // The permissions start all on; a test takes away what it is about, so a new flag that hides
    // entries has to be switched on here too.
    a.mayEdit = a.mayDelete = a.mayAdd = a.mayReorder = true;
    // The handlers hold copies of this lambda, but it keeps a reference to `calls`: a copied
    // `TaskActions` still writes to the same log. With the ids a and b, the status handler adds
    // "status s1:a,b".
    auto log = [&calls](const QString& what, const QStringList& ids) { calls.log << what + u':' + ids.join(u','); };
    a.onStatus = [log](const QStringList& ids, const StatusOption& s) { log(QStringLiteral("status ") + s->id, ids); };
    a.onPriority = [log](const QStringList& ids, const PriorityOption& p) { log(QStringLiteral("priority ") + p->id, ids); };
    a.onPhase = [log](const QStringList& ids, const PhaseOption& p) { log(QStringLiteral("phase ") + p->id, ids); };
    a.onAssignToMe = [log](const QStringList& ids) { log(QStringLiteral("me"), ids); };
    a.onArchive = [log](const QStringList& ids) { log(QStringLiteral("archive"), ids); };
    a.onDelete = [log](const QStringList& ids) { log(QStringLiteral("delete"), ids); };
    a.onAssign = [log](const QStringList& ids, const TaskMember& m) { log(QStringLiteral("assign ") + m->teamMemberId, ids); };
    a.onLabel = [log](const QStringList& ids, const TaskLabel& l) { log(QStringLiteral("label ") + l->id, ids); };
    a.onDueDate = [log](const QStringList& ids) { log(QStringLiteral("due"), ids); };
    a.onStartDate = [log](const QStringList& ids) { log(QStringLiteral("start"), ids); };
    a.onSaveTemplate = [log](const QStringList& ids) { log(QStringLiteral("template"), ids); };
    // From here on the handlers receive the row instead of a list of ids. Its id is wrapped in a
    // list of one so that the log line has the same form, for example "duplicate:t2".
    a.onDuplicate = [log](const TaskItem& r) { log(QStringLiteral("duplicate"), {r->id}); };
    a.onConvertToSubtask = [log](const TaskItem& r) { log(QStringLiteral("to sub-task"), {r->id}); };
    a.onConvertToTask = [log](const TaskItem& r) { log(QStringLiteral("to task"), {r->id}); };
    a.onMoveSubtask = [log](const TaskItem& r) { log(QStringLiteral("move"), {r->id}); };
    return a;
}

// The entries as one line: dividers "|", submenus "Name>", disabled actions "(Name)".
QString menuLine(const QList<TaskMenuEntry>& entries) {
    QStringList parts;
    for (const TaskMenuEntry& e : entries) {
        // The kind is looked at before the action, because a divider or a submenu is not judged by
        // its `action`; an entry is put in parentheses just when it is a plain action whose
        // function is empty.
        if (e.kind == TaskMenuEntry::Kind::divider) parts << QStringLiteral("|");
        else if (e.kind == TaskMenuEntry::Kind::submenu) parts << e.label + u'>';
        else parts << (e.action ? e.label : u'(' + e.label + u')');
    }
    return parts.join(QStringLiteral(", "));
}

// The shared pieces of the expected lines. `kEnd` brings its own leading divider and the other two
// have none, so a case for one task writes the divider before `kPickers` itself.
const QString kSingleStart = QStringLiteral("Open, Copy link, Rename");
const QString kPickers = QStringLiteral("Status>, Priority>, Phase>, Assign to Me, Assign to>, Labels>, Start date, Due date");
const QString kEnd = QStringLiteral("|, Create Task Template, Archive, Delete");

// The window's top overlay once a dialog opened there, or null.
TlOverlayRoute* openedOn(QWidget& window) {
    // The host is looked up again at each poll because it can be null before a dialog has opened
    // in the window. The result of the wait is dropped: if nothing came, the lookup below gives
    // null and the caller's ASSERT_NE reports it.
    test::waitUntil([&] { return TlOverlayHost::find(&window) && TlOverlayHost::find(&window)->top(); });
    TlOverlayHost* host = TlOverlayHost::find(&window);
    return host ? host->top() : nullptr;
}

// Whether every dialog of the window played its exit and is gone.
bool allClosed(QWidget& window) {
    // A window without a host counts as closed. Call this between two dialogs of one window, or
    // `openedOn` may find the earlier dialog still on top and return that one.
    return test::waitUntil([&] { return !TlOverlayHost::find(&window) || TlOverlayHost::find(&window)->routes().isEmpty(); });
}

TEST(TaskActionsTest, MenuEntriesFollowIdsRowsFlagsAndLists) {
    // One line of the table: `change` alters a full set of actions before the menu is built from
    // `ids` and `row`, and `expected` is the text `menuLine` makes of the result.
    struct Case {
        const char* what;
        QStringList ids;
        std::optional<TaskItem> row;
        std::function<void(TaskActions&)> change;
        QString expected;
    };
    const TaskItem top = actionsRow("t1");
    const TaskItem sub = actionsRow("t2", QStringLiteral("t1"));
    // Its parent t2 is a sub-task itself. That flag takes "Add subtask" out of the menu, while the
    // entries for moving to another parent and converting to a task stay.
    const TaskItem subSub = actionsRow("t3", QStringLiteral("t2"), 0, true);
    // Two sub-tasks of its own are what removes "Convert to Sub task" here; the rest of the line
    // equals that of a plain top-level task.
    const TaskItem parent = actionsRow("t4", std::nullopt, 2);
    const auto none = [](TaskActions&) {};
    // The cases with two ids still pass a row, yet expect no entries for a single task: the number
    // of ids decides, not the presence of a row. In this table "Create Task Template" is missing
    // wherever `mayAdd` is off.
    const QList<Case> cases = {
        {"a top-level task without sub-tasks", {"t1"}, top, none,
         kSingleStart + ", Add subtask, Move up, Move down, Duplicate, Convert to Sub task, |, " + kPickers + ", " + kEnd},
        {"a sub-task", {"t2"}, sub, none,
         kSingleStart + ", Add subtask, Move up, Move down, Duplicate, Move to parent task, Convert to Task, |, " + kPickers + ", " + kEnd},
        {"a sub-task of a sub-task", {"t3"}, subSub, none,
         kSingleStart + ", Move up, Move down, Duplicate, Move to parent task, Convert to Task, |, " + kPickers + ", " + kEnd},
        {"a task with sub-tasks", {"t4"}, parent, none,
         kSingleStart + ", Add subtask, Move up, Move down, Duplicate, |, " + kPickers + ", " + kEnd},
        {"several tasks", {"t1", "t2"}, top, none, kPickers + ", " + kEnd},
        {"no task permissions, one task", {"t1"}, top,
         [](TaskActions& a) { a.mayEdit = a.mayDelete = a.mayAdd = a.mayReorder = false; }, "Open, Copy link, |"},
        {"no task permissions, several tasks", {"t1", "t2"}, top,
         [](TaskActions& a) { a.mayEdit = a.mayDelete = a.mayAdd = a.mayReorder = false; }, ""},
        {"archived tasks shown", {"t2"}, sub,
         [](TaskActions& a) {
             // Three changes together make up the archived view. Adding and reordering are off,
             // which leaves just the divider between "Rename" and the pickers, and `archived`
             // turns "Archive" into "Unarchive".
             a.mayAdd = a.mayReorder = false;
             a.archived = true;
         },
         kSingleStart + ", |, " + kPickers + ", |, Unarchive, Delete"},
        {"a read-only row", {"t1"}, TaskItem(top.copyWith([](TaskItemFields& f) { f.isReadOnly = true; })), none,
         "Open, Copy link, Add subtask, Move up, Move down, Duplicate, Convert to Sub task, |, " + kPickers + ", " + kEnd},
        {"no phases, members or labels", {"t1", "t2"}, top,
         [](TaskActions& a) {
             // An empty list does not act the same everywhere: "Phase" and "Assign to" vanish with
             // their options, whereas "Labels" stays as a submenu even without any label to offer.
             a.phases.clear();
             a.members.clear();
             a.labels.clear();
         },
         "Status>, Priority>, Assign to Me, Labels>, Start date, Due date, " + kEnd},
        {"no save-template handler (the board)", {"t1", "t2"}, top, [](TaskActions& a) { a.onSaveTemplate = {}; },
         kPickers + ", |, Archive, Delete"},
        {"a missing handler shows its entry disabled", {"t1"}, top, [](TaskActions& a) { a.onDuplicate = {}; },
         kSingleStart + ", Add subtask, Move up, Move down, (Duplicate), Convert to Sub task, |, " + kPickers + ", " + kEnd},
        {"edit only", {"t1", "t2"}, top, [](TaskActions& a) { a.mayDelete = a.mayAdd = false; }, kPickers + ", |, Archive"},
        {"delete only", {"t1", "t2"}, top, [](TaskActions& a) { a.mayEdit = a.mayAdd = false; }, "|, Delete"},
    };
    // Six functions that do nothing but are not empty, since an empty one is what `menuLine` would
    // show in parentheses. Their order is open, link, rename, add, up, down, as the next test
    // proves.
    TaskMenuCalls perCall{[] {}, [] {}, [] {}, [] {}, [] {}, [] {}};
    for (const Case& c : cases) {
        // Log and actions are made anew for each case, so what one `change` switched off cannot
        // leak into the next.
        ActionsCalls calls;
        TaskActions actions = fullActions(calls);
        c.change(actions);
        EXPECT_EQ(menuLine(actions.menu(actionsEnglish(), c.ids, perCall, c.row)), c.expected) << c.what;
    }
}

TEST(TaskActionsTest, EntriesCallTheirHandlerWithTheIdsOrTheRow) {
    ActionsCalls calls;
    const TaskActions actions = fullActions(calls);
    // These ids belong to no row in the test: the pickers work on ids alone and hand them through
    // unchanged.
    const QStringList ids{"a", "b"};
    const QList<TaskMenuEntry> pickers = actions.pickers(actionsEnglish(), ids);
    // Eight is the number of names in `kPickers`. The check has to stop the test on failure,
    // because the lines below read the list by index.
    ASSERT_EQ(pickers.size(), 8);
    // Submenus: one entry per option in list order, swatches in the option's colour or the priority's.
    EXPECT_EQ(pickers.at(0).entries.at(0).swatch, QColor(QStringLiteral("#3b82f6")));
    // A priority's square is the palette's level, read when the menu paints (it follows a change of theme).
    EXPECT_TRUE(pickers.at(1).entries.at(1).swatchRole == &TlColors::priorityCritical);
    // The fixed colour must be empty when a role is set; a colour stored here as well would be
    // frozen at the time the menu was built.
    EXPECT_FALSE(pickers.at(1).entries.at(1).swatch);
    EXPECT_EQ(pickers.at(5).entries.at(0).swatch, QColor(QStringLiteral("#e53935")));
    for (const TaskMenuEntry& e : pickers) {
        // A submenu is tried through its last option, which for the priorities is p3, the second
        // of two. That shows the chosen option reaches the handler and not simply the first one.
        if (e.kind == TaskMenuEntry::Kind::submenu) e.entries.last().action();
        else e.action();
    }
    EXPECT_EQ(calls.log, QStringList({"status s1:a,b", "priority p3:a,b", "phase ph1:a,b", "me:a,b", "assign m1:a,b",
                                      "label l1:a,b", "start:a,b", "due:a,b"}));

    // The picker calls above are still in the log and would otherwise stand in front of those
    // expected next.
    calls.log.clear();
    const TaskItem sub = actionsRow("t2", QStringLiteral("t1"));
    QStringList perCall;
    // These write to their own list, apart from `calls.log`, so the two comparisons below show
    // which entries go to the functions passed per call and which to the handlers of
    // `TaskActions`.
    const TaskMenuCalls handlers{[&] { perCall << "open"; }, [&] { perCall << "link"; }, [&] { perCall << "rename"; },
                                 [&] { perCall << "add"; },  [&] { perCall << "up"; },   [&] { perCall << "down"; }};
    // Runs the plain actions that the first half left out. Submenus and dividers fall away by
    // kind, "Start date" by its first letter, and "Due date", "Assign to Me" and "Delete" by name.
    for (const TaskMenuEntry& e : actions.menu(actionsEnglish(), {"t2"}, handlers, sub))
        if (e.kind == TaskMenuEntry::Kind::action && e.label != QStringLiteral("Delete") && !e.label.startsWith(u'S') &&
            e.label != QStringLiteral("Due date") && e.label != QStringLiteral("Assign to Me"))
            e.action();
    EXPECT_EQ(perCall, QStringList({"open", "link", "rename", "add", "up", "down"}));
    // The first three received the row, the last two a list holding its one id; both forms read
    // the same in the log.
    EXPECT_EQ(calls.log, QStringList({"duplicate:t2", "move:t2", "to task:t2", "template:t2", "archive:t2"}));

    // The bar: Edit holds the pickers; no single-task entries, no dividers.
    QStringList bar;
    for (const TaskBarEntry& b : actions.bar(actionsEnglish(), ids)) bar << b.label + (b.menu.isEmpty() ? "" : ">");
    EXPECT_EQ(bar, QStringList({"Edit>", "Assign to Me", "Create Task Template", "Archive", "Delete"}));
    // `actions` is const, so the archived state is set on a copy, and the bar is built again from
    // that.
    TaskActions archived = actions;
    archived.archived = true;
    archived.mayAdd = false;
    bar.clear();
    // This round leaves out the ">" mark, which is why "Edit" stands alone in the expected list.
    // The template entry is gone along with `mayAdd`.
    for (const TaskBarEntry& b : archived.bar(actionsEnglish(), ids)) bar << b.label;
    EXPECT_EQ(bar, QStringList({"Edit", "Assign to Me", "Unarchive", "Delete"}));
}

// The status menu of one task ticks that task's status (read as checked); a menu for several ticks none.
TEST(TaskActionsTest, TheStatusMenuMarksTheCurrentStatus) {
    ActionsCalls calls;
    TaskActions actions = fullActions(calls);
    actions.statuses.append(StatusOption({.id = "s2", .name = "Done"}));
    // Builds the full menu and picks out the entries of its "Status" submenu. Without such a
    // submenu the list is empty, which the size check below turns into a failure before anything
    // is indexed.
    const auto statusEntries = [&](const QStringList& ids, const std::optional<TaskItem>& row) {
        for (const TaskMenuEntry& e : actions.menu(actionsEnglish(), ids, {}, row))
            if (e.kind == TaskMenuEntry::Kind::submenu && e.label == QStringLiteral("Status")) return e.entries;
        return QList<TaskMenuEntry>();
    };
    // The status is the second option, s2, so that a tick put on the first entry by default would
    // be noticed.
    TaskItem row = actionsRow("t1", std::nullopt).copyWith([](TaskItemFields& f) { f.statusId = QStringLiteral("s2"); });
    QList<TaskMenuEntry> one = statusEntries({"t1"}, row);
    ASSERT_EQ(one.size(), 2);
    EXPECT_FALSE(one.at(0).current);
    EXPECT_TRUE(one.at(1).current);
    // The menu is built without a parent and belongs to the test, hence the delete below. Its
    // items stand in the order of the entries, so index 1 is "Done" in both.
    TlPopoverMenu* menu = buildTaskMenu(one);
    EXPECT_FALSE(menu->items().at(0)->isCurrent());
    EXPECT_TRUE(menu->items().at(1)->isCurrent());
    EXPECT_TRUE(menu->items().at(1)->isChecked());
    delete menu;
    // The same row with status s2 is passed again; with two ids it must not put a tick on that
    // status, as it speaks for one of the tasks at most.
    for (const TaskMenuEntry& e : statusEntries({"t1", "t2"}, row)) EXPECT_FALSE(e.current);
}

TEST(TaskActionsTest, EstimateFieldsGiveWholeHoursAndMinutes) {
    using std::chrono::minutes;
    struct Case {
        const char* hours;
        const char* minutes;
        qint64 expected;
    };
    // The total is hours times 60 plus minutes: "1" and "75" give 60 + 75 = 135. Each field is
    // read on its own, so an unreadable one counts as 0 without spoiling the other. Five nines in
    // both are accepted and give 6099939 minutes.
    const Case cases[] = {
        {"", "30", 30},
        {"0", "0", 0},
        {"2", "45", 165},
        {"1", "75", 135},       // the minutes past the hour are carried: 2 h 15 min
        {"", "75", 75},         // 1 h 15 min
        {"100", "", 6000},
        {" 3 ", "x", 180},      // unreadable minutes count as 0
        {"99999", "99999", 99999LL * 60 + 99999},
        {"123456", "5", 5},     // a sixth digit is more than the field takes
    };
    for (const Case& c : cases)
        EXPECT_EQ(estimateFromFields(QString::fromLatin1(c.hours), QString::fromLatin1(c.minutes)).count(), c.expected)
            << c.hours << " h " << c.minutes << " min";
    // The way back splits at 60: 165 is 2 h 45 min. Minutes are not padded, so 65 gives "1" and
    // "5" rather than "05", and zero gives "0" twice rather than empty fields.
    EXPECT_EQ(estimateFields(minutes(165)), std::make_pair(QStringLiteral("2"), QStringLiteral("45")));
    EXPECT_EQ(estimateFields(minutes(65)), std::make_pair(QStringLiteral("1"), QStringLiteral("5")));
    EXPECT_EQ(estimateFields(minutes(0)), std::make_pair(QStringLiteral("0"), QStringLiteral("0")));
}

TEST(TaskActionsTest, EstimateDialogRefusesASixthDigitAndSavesUnchangedValues) {
    QWidget window;
    window.resize(800, 600);
    window.show();
    // The call returns at once with an answer still to come. The test drives the open dialog in
    // the meantime and collects the answer with `waitFor` at the end.
    auto answer = showEstimateDialog(&window, std::chrono::minutes(165));
    TlOverlayRoute* route = openedOn(window);
    ASSERT_NE(route, nullptr);
    const QList<QLineEdit*> fields = route->findChildren<QLineEdit*>();
    // The fields are told apart by position alone, hours first and minutes second; the two texts
    // checked next confirm that order.
    ASSERT_EQ(fields.size(), 2);
    EXPECT_EQ(fields.at(0)->text(), "2");
    EXPECT_EQ(fields.at(1)->text(), "45");
    fields.at(1)->clear();
    // Typed as key presses because `setText` does not ask a line edit's validator. The letter is
    // refused, 1 2 3 4 5 fill the five places, and 6 and 7 are dropped.
    QTest::keyClicks(fields.at(1), QStringLiteral("12a34567"));
    EXPECT_EQ(fields.at(1)->text(), "12345");
    fields.at(1)->setText(QStringLiteral("45"));
    // Return in the minutes field confirms the dialog without a button. The values are those it
    // opened with, and it must still answer 165 instead of an empty optional.
    QTest::keyClick(fields.at(1), Qt::Key_Return);
    const std::optional<std::chrono::minutes> saved = test::waitFor(std::move(answer));
    ASSERT_TRUE(saved.has_value());
    EXPECT_EQ(saved->count(), 165);
}

TEST(TaskActionsTest, DuplicateDialogAnswersEveryKeyInOrderOrNothing) {
    QWidget window;
    window.resize(800, 600);
    window.show();
    // Looks at the top overlay anew on each call, as every dialog brings its own buttons. It uses
    // the host and its top without a check, so call it after `openedOn` has returned a route. The
    // first button cancels and the last one confirms.
    const auto buttons = [&window]() {
        return TlOverlayHost::find(&window)->top()->findChildren<TlButton*>();
    };
    // Confirmed at once: all eight keys on, in the dialog's order.
    auto first = showDuplicateTaskDialog(&window, QStringLiteral("A rather long task name ") + QString(200, u'x'));
    ASSERT_NE(openedOn(window), nullptr);
    buttons().last()->click();
    const std::optional<DuplicateOptions> all = test::waitFor(std::move(first));
    ASSERT_TRUE(all.has_value());
    QStringList keys;
    // The options come as a sequence of key and on/off pairs. Their order is checked too, since
    // the second dialog below is read by position.
    for (const auto& [key, on] : *all) {
        keys << key;
        EXPECT_TRUE(on) << key.toStdString();
    }
    EXPECT_EQ(keys, QStringList({"subtasks", "attachments", "dates", "dependencies", "assignees", "labels",
                                 "customFields", "subscribers"}));
    // The first dialog has to be gone before the next opens, because both `openedOn` and `buttons`
    // work on whatever overlay is on top.
    ASSERT_TRUE(allClosed(window));

    // Two rows cleared (a click and the space bar).
    auto second = showDuplicateTaskDialog(&window, QStringLiteral("Plan"));
    TlOverlayRoute* route = openedOn(window);
    ASSERT_NE(route, nullptr);
    QList<QWidget*> rows;
    // The rows have no type to search for here, so they are found by how they behave: focus by Tab
    // and click, an accessible name, a hand cursor, and not a `TlButton`. A change to one of these
    // traits in the dialog makes the count below fail.
    for (QWidget* w : route->findChildren<QWidget*>())
        if (w->focusPolicy() == Qt::StrongFocus && !qobject_cast<TlButton*>(w) && !w->accessibleName().isEmpty() &&
            w->cursor().shape() == Qt::PointingHandCursor)
            rows << w;
    ASSERT_EQ(rows.size(), 8);
    QTest::mouseClick(rows.at(1), Qt::LeftButton);
    // A key press needs the row to be focused as it would be for a user on the keyboard. Row 6 is
    // "customFields" and row 1, clicked above, is "attachments" in the order of the keys.
    rows.at(6)->setFocus();
    QTest::keyClick(rows.at(6), Qt::Key_Space);
    buttons().last()->click();
    const std::optional<DuplicateOptions> some = test::waitFor(std::move(second));
    ASSERT_TRUE(some.has_value());
    EXPECT_FALSE(some->at(1).second);
    EXPECT_FALSE(some->at(6).second);
    // A row nobody touched must stay on, so clearing two does not clear the rest.
    EXPECT_TRUE(some->at(0).second);
    ASSERT_TRUE(allClosed(window));

    // Cancel and Escape give nothing.
    auto third = showDuplicateTaskDialog(&window, QStringLiteral("Plan"));
    ASSERT_NE(openedOn(window), nullptr);
    buttons().first()->click();
    EXPECT_FALSE(test::waitFor(std::move(third)).has_value());
    ASSERT_TRUE(allClosed(window));
    auto fourth = showDuplicateTaskDialog(&window, QStringLiteral("Plan"));
    ASSERT_NE(openedOn(window), nullptr);
    // The key goes to the overlay itself rather than to a control inside it. Leaving this way must
    // give an empty optional, the same as Cancel, and not a list with all keys off.
    QTest::keyClick(TlOverlayHost::find(&window)->top(), Qt::Key_Escape);
    EXPECT_FALSE(test::waitFor(std::move(fourth)).has_value());
}


class TaskBulkBarTest : public test::KitTest {};

// The bulk bar's clear button stands out from the bar's dark fill in both themes (in the dark one it was
// drawn in the page colour, next to invisible).
TEST_F(TaskBulkBarTest, ClearButtonIsReadableOnTheBarInBothThemes) {
    auto* bar = add(new TaskBulkBar);
    show();
    // One bar goes through both themes, so the test also covers that it repaints when the mode
    // changes while it is on show.
    for (const TlThemeMode mode : {TlThemeMode::light, TlThemeMode::dark}) {
        theme->setMode(mode);
        settle();
        // Read after the mode was set, because `ink` differs between themes and the contrast has
        // to be taken against the fill of the current one.
        const QColor fill = theme->colors().ink;
        // Grabs just the button's area of the bar, so text or icons elsewhere cannot lend their
        // contrast. The loops use the image's own size, which on a scaled screen is larger than
        // the geometry.
        const QImage image = bar->grab(bar->clearButton()->geometry()).toImage();
        double best = 1;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor pixel = image.pixelColor(x, y);
                // Pixels that are clearly see-through are skipped, as their stored colour is not
                // what the eye gets. The best of the rest counts: the button's symbol covers few
                // pixels, and an average would be drowned by the fill around it.
                if (pixel.alpha() > 200) best = std::max(best, tlContrast(pixel, fill));
            }
        EXPECT_GE(best, 3.0) << (mode == TlThemeMode::dark ? "dark" : "light");
    }
}

}  // namespace
}  // namespace tallowen
