// The task panel's field list, its editors, the dependency picker and the all-fields page, over a scripted
// service and a task socket the test answers.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTimeZone>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

#include "core/state/clock_provider.h"
#include "core/storage/preferences.h"
#include "core/storage/storage_providers.h"
#include <QTemporaryDir>
#include "core/theme/tl_theme.h"
#include "core/widgets/tl_button.h"
#include "core/widgets/tl_chip.h"
#include "core/widgets/tl_combo_field.h"
#include "core/widgets/tl_dialog.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_overlay.h"
#include "core/widgets/tl_popover.h"
#include "core/widgets/tl_progress.h"
#include "core/widgets/tl_sheet.h"
#include "core/widgets/tl_switch.h"
#include "core/widgets/tl_section_title.h"
#include "features/auth/application/auth_controller.h"
#include "features/projects/application/project_actions.h"
#include "features/projects/data/project_detail.h"
#include "features/tasks/application/project_updates.h"
#include "features/tasks/application/task_sections.h"
#include "features/tasks/presentation/panel/task_custom_fields.h"
#include "features/tasks/presentation/panel/task_field_list.h"
#include "features/tasks/presentation/panel/task_field_values.h"
#include "features/tasks/presentation/panel/task_recurring.h"
#include "features/tasks/presentation/task_fields_screen.h"
#include "features/tasks/presentation/widgets/dependency_picker.h"
#include "features/tasks/presentation/widgets/field_pickers.h"
#include "l10n/localization_scope.h"
#include "features/tasks/application/custom_columns_controller.h"
#include "features/time/application/task_time.h"
#include "tests/features/tasks/fake_task_socket.h"
#include "tests/support/async_wait.h"
#include "tests/support/fake_clock.h"
#include "tests/support/fake_transport.h"
#include "tests/support/service_scope.h"

using namespace tallowen;
using namespace tallowen::test;

namespace {

// The canned replies and routes in start() and fieldsTaskReply() spell out p1 and t1 themselves,
// so a change here has to be made there as well.
const TaskKey kFieldsKey{QStringLiteral("p1"), QStringLiteral("t1")};

// The project settings that decide which rows the field list shows. The defaults describe a
// general project with all three progress modes off.
struct FieldsProject {
    QString type = QStringLiteral("general");
    bool manual = false;
    bool weighted = false;
    bool time = false;
};

// Global because the project override in start() is a lambda without captures that reads it each
// time it runs. A test can therefore change it and invalidate the provider to get a different
// project. start() assigns it anew, so one test's settings don't reach the next.
FieldsProject gFieldsProject;

// The extra text lands directly behind the assignees array, so it must be empty or begin with a
// comma, as in `, "schedule_id": "r1"`. Without the comma the reply is not valid JSON.
QByteArray fieldsTaskReply(const QString& extra) {
    return (QStringLiteral(R"({"done": true, "body": {"task": {"id": "t1", "name": "Plan", "project_id": "p1",
        "status_id": "s1", "phase_id": "ph1", "billable": true, "reporter": "Ada",
        "created_at": "2026-03-01T10:00:00Z", "assignees": [] %1}}})")
                .arg(extra))
        .toUtf8();
}

class TaskFieldsViewTest : public ::testing::Test {
protected:
    // Scripts the replies, builds the container over them and returns once the task and its
    // project have loaded. Replies and overrides have to be in place before the container exists,
    // because the first listen already asks for data. Replies a test registers later count for
    // requests made after that point.
    void start(const QString& taskExtra = {}, FieldsProject project = {}) {
        gFieldsProject = project;
        // Writes are answered without the test's help by default. A test that wants to accept or
        // refuse a write itself turns this off after start() and answers through socket->last().
        socket->autoAnswer = true;
        transport->on("GET", "/csrf-token", FakeReply::json(200, R"({"token": "t"})"));
        transport->on("GET", QStringLiteral("/api/v1/tasks/info"), FakeReply::json(200, fieldsTaskReply(taskExtra)));
        transport->on("GET", QStringLiteral("/api/v1/task-dependencies/t1"),
                      FakeReply::json(200, R"({"done": true, "body": []})"));
        transport->on("GET", QStringLiteral("/api/v1/tasks/subscribers/t1"),
                      FakeReply::json(200, R"({"done": true, "body": []})"));
        Container::Options options = scriptedScope(transport);
        options.overrides.push_back(taskSocketProvider.overrideWithValue(socket));
        // The preferences file lies in the fixture's own temporary directory, so nothing stored by
        // one test is read by another.
        options.overrides.push_back(sharedPreferencesProvider.overrideWithValue(
            Preferences::openFile(preferencesDir.filePath(QStringLiteral("prefs.ini")))));
        // The container gets the address of the fixture's clock, so the clock must outlive it. It
        // does: it is declared before the container and is therefore destroyed after it.
        options.overrides.push_back(clockProvider.overrideWithValue(&clock));
        options.overrides.push_back(currentUserProvider.overrideWithValue(AuthUser(
            {.id = QStringLiteral("u1"), .email = QStringLiteral("a@b.c"), .teamId = QStringLiteral("team1")})));
        // The body runs again after an invalidate and reads gFieldsProject at that moment. Copying
        // the settings into the lambda would freeze them at their values from start().
        options.overrides.push_back(projectDetailProvider.overrideWith([](Ref, QString) -> QCoro::Task<ProjectDetail> {
            ProjectDetailFields f;
            f.name = QStringLiteral("Demo");
            f.projectType = gFieldsProject.type;
            f.useManualProgress = gFieldsProject.manual;
            f.useWeightedProgress = gFieldsProject.weighted;
            f.useTimeProgress = gFieldsProject.time;
            co_return ProjectDetail(f);
        }));
        // The order matters: tests click the phase sheet's rows by index, with row 0 being ph1,
        // the phase the task already has, and row 1 being ph2.
        options.overrides.push_back(projectPhasesProvider.overrideWith([](Ref, QString) -> QCoro::Task<QList<PhaseOption>> {
            co_return QList<PhaseOption>{PhaseOption({.id = QStringLiteral("ph1"), .name = QStringLiteral("Design")}),
                                         PhaseOption({.id = QStringLiteral("ph2"), .name = QStringLiteral("Build")})};
        }));
        // s3 is the one status in the Done category and deliberately not the first in the list, so
        // a test can tell "first done status" from "first status".
        options.overrides.push_back(taskStatusesProvider.overrideWith([](Ref, QString) -> QCoro::Task<QList<StatusOption>> {
            co_return QList<StatusOption>{
                StatusOption({.id = QStringLiteral("s1"), .name = QStringLiteral("To do"), .categoryName = QStringLiteral("To do")}),
                StatusOption({.id = QStringLiteral("s3"), .name = QStringLiteral("Shipped"), .categoryName = QStringLiteral("Done")})};
        }));
        container = std::make_unique<Container>(std::move(options));
        // Both subscriptions are kept in members so that reset() can cancel them before it lets
        // the container go.
        detail = container->listen(taskDetailProvider(TaskDetailKey{kFieldsKey.projectId, kFieldsKey.taskId}),
                                   [](const auto*, const auto&) {});
        project_ = container->listen(projectDetailProvider(kFieldsKey.projectId), [](const auto*, const auto&) {});
        // task() takes the value out of the provider's state without checking that there is one,
        // so start() must not return before the record has arrived.
        test::waitFor(container->future(taskDetailProvider(TaskDetailKey{kFieldsKey.projectId, kFieldsKey.taskId})));
        test::waitFor(container->future(projectDetailProvider(kFieldsKey.projectId)));
    }
    // The locale is fixed to English because the tests compare whole texts such as "No estimate ·
    // logged 1h 30m", which would otherwise follow the machine's language.
    TaskFieldsViewTest() {
        new TlTheme(&window);
        new LocalizationScope(QLocale(QStringLiteral("en")), &window);
        column = new QVBoxLayout(&window);
        window.resize(640, 900);
    }
    // Closes what the test showed and lets the service scope go.
    void reset() {
        window.hide();
        // Calls a test left unanswered are ended while the widgets and the container that may be
        // waiting for them still exist.
        if (socket) socket->failOpen();
        // The widgets hold a reference to the container, so they are deleted before it. The theme,
        // the localization scope and the layout belong to the window from the constructor on; the
        // loop picks out direct children that are widgets, and findChildren returns a separate
        // list, so deleting inside the loop doesn't disturb it.
        for (QWidget* child : window.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) delete child;
        // Lets work queued by the deletions run while the container is still there to flush.
        settle();
        detail.cancel();
        project_.cancel();
        container.reset();
        // A new socket drops the recorded calls, so counts from callsOf() would start at zero
        // again if a test called start() a second time.
        socket = std::make_shared<FakeTaskSocket>();
    }
    // GoogleTest also runs this after a failed ASSERT, so an early return from a test body still
    // tears down in the right order.
    void TearDown() override { reset(); }
    // One pass is not enough: an event can change a provider, the flush then notifies widgets, and
    // those post new events. Ten rounds let such chains run out. It doesn't wait for time to pass,
    // so work with a longer or unknown number of steps is polled by calling settle() in a bounded
    // loop until the expected result shows.
    void settle() {
        for (int i = 0; i < 10; ++i) {
            QCoreApplication::processEvents();
            if (container) container->flush();
        }
    }
    // Reads the record the container holds now, not a copy from start(), so after a write it
    // carries the new value. Tests pass it to setTask() to play the part of the host that hands
    // the changed record on.
    TaskDetail task() {
        return container->notifier(taskDetailProvider(TaskDetailKey{kFieldsKey.projectId, kFieldsKey.taskId})).state().value();
    }
    // Adding the list to the column makes the window its parent, so reset() deletes it unless the
    // test did so earlier. The task must be loaded, which start() sees to.
    TaskFieldList* fieldList(bool canEdit = true, TaskFieldHooks hooks = {}) {
        auto* list = new TaskFieldList(*container, kFieldsKey, task(), canEdit, std::move(hooks));
        column->addWidget(list);
        window.show();
        settle();
        return list;
    }
    // Finds the overlay content of type W that is currently open, or null. Content whose route is
    // closing may still be in the widget tree, so it is skipped; otherwise a test that opens the
    // same sheet twice could get hold of the old one.
    template <class W>
    W* open() {
        for (W* w : window.findChildren<W*>()) {
            TlOverlayRoute* route = TlOverlayRoute::of(w);
            if (route && !route->isClosing()) return w;
        }
        return nullptr;
    }
    // The texts of a row's labels, joined.
    static QString rowText(QWidget* row) {
        // findChildren searches all depths and doesn't look at visibility, so hidden labels are
        // included too. The bar between the texts means that an expected phrase has to come from a
        // single label to be found.
        QStringList texts;
        for (TlLabel* label : row->findChildren<TlLabel*>()) texts.append(label->text());
        return texts.join(u'|');
    }

    QTemporaryDir preferencesDir;
    std::shared_ptr<FakeTransport> transport = std::make_shared<FakeTransport>();
    std::shared_ptr<FakeTaskSocket> socket = std::make_shared<FakeTaskSocket>();
    // Stands still until a test calls advance(), which makes delays such as the search pause exact
    // instead of dependent on the machine's speed.
    FakeClock clock{QDateTime(QDate(2026, 12, 16), QTime(10, 0), Qt::UTC)};
    std::unique_ptr<Container> container;
    Subscription detail;
    Subscription project_;
    // Declared after the container, so it is destroyed first, along with whatever child widgets it
    // still has.
    QWidget window;
    QVBoxLayout* column = nullptr;
};

}  // namespace

// Rows depend on two independently loaded sources, the project's settings and the task record, so
// each case changes both and reloads both before a fresh list is built.
TEST_F(TaskFieldsViewTest, RowsByProjectAndTaskAndTheTwoColumnWidth) {
    struct Case {
        const char* name;
        FieldsProject project;
        QString extra;
        bool software, weight, progress;
    };
    // The software case switches on all three progress modes and makes the task a sub-task, yet
    // expects neither weight nor progress: the project type outweighs the modes. The last case
    // shows that a task with two sub-tasks gets no progress row even though the project tracks
    // progress by time.
    const Case cases[] = {
        {"plain", {}, {}, false, false, false},
        {"software", {QStringLiteral("software"), true, true, true}, QStringLiteral(R"(, "parent_task_id": "par")"), true, false, false},
        {"weighted sub-task", {QStringLiteral("general"), false, true, false}, QStringLiteral(R"(, "parent_task_id": "par")"), false, true, true},
        {"manual", {QStringLiteral("general"), true, false, false}, {}, false, false, true},
        {"time, with sub-tasks", {QStringLiteral("general"), false, false, true}, QStringLiteral(R"(, "sub_tasks_count": 2)"), false, false, false},
    };
    start();
    for (const Case& c : cases) {
        // The new settings and the new reply are put in place before the two invalidates, because
        // the reloads read them. The other way round a case could be checked against the data of
        // the one before.
        gFieldsProject = c.project;
        transport->on("GET", QStringLiteral("/api/v1/tasks/info"), FakeReply::json(200, fieldsTaskReply(c.extra)));
        container->invalidate(*projectDetailProvider(kFieldsKey.projectId));
        container->invalidate(*taskDetailProvider(TaskDetailKey{kFieldsKey.projectId, kFieldsKey.taskId}));
        test::waitFor(container->future(taskDetailProvider(TaskDetailKey{kFieldsKey.projectId, kFieldsKey.taskId})));
        test::waitFor(container->future(projectDetailProvider(kFieldsKey.projectId)));
        TaskFieldList* list = fieldList();
        EXPECT_EQ(list->row(TaskFieldRow::storyPoints) != nullptr, c.software) << c.name;
        EXPECT_EQ(list->row(TaskFieldRow::recurring) != nullptr, !c.software) << c.name;
        EXPECT_EQ(list->row(TaskFieldRow::weight) != nullptr, c.weight) << c.name;
        EXPECT_EQ(list->row(TaskFieldRow::progress) != nullptr, c.progress) << c.name;
        // Removed at once so that the window's column holds one list at a time.
        delete list;
    }

    gFieldsProject = {};
    TaskFieldList* list = fieldList();
    // The grid changes to two columns somewhere above 470 and at the latest at 480. At 470 the
    // second row starts at x 0, below the first. At 480 each column is (480 - 16) / 2 = 232 wide,
    // and the second row starts at 232 + 16 = 248.
    list->grid()->resize(470, list->grid()->heightForWidth(470));
    EXPECT_EQ(list->grid()->rows()[1]->x(), 0);
    list->grid()->resize(480, list->grid()->heightForWidth(480));
    EXPECT_EQ(list->grid()->rows()[1]->x(), 248);
    EXPECT_EQ(list->grid()->rows()[0]->width(), 232);
}

// The logged time arrives in seconds: 5400 gives 1h 30m and 10800 gives 3h. Without an estimate
// there is nothing to measure against, so the row has text but no bar.
TEST_F(TaskFieldsViewTest, EstimateTextsAndBar) {
    start();
    transport->on("GET", QStringLiteral("/api/v1/task-time-log/task/t1"),
                  FakeReply::json(200, R"({"done": true, "body": {"logs": [{"id": "l1", "time_spent": 5400, "created_at": "2026-12-15T09:00:00Z"}]}})"));
    TaskFieldList* list = fieldList();
    test::waitFor(container->future(taskTimeProvider(kFieldsKey)));
    settle();
    EXPECT_TRUE(rowText(list->row(TaskFieldRow::estimate)).contains(QStringLiteral("No estimate · logged 1h 30m")));
    EXPECT_EQ(list->row(TaskFieldRow::estimate)->findChild<TlProgressBar*>(), nullptr);

    transport->on("GET", QStringLiteral("/api/v1/task-time-log/task/t1"),
                  FakeReply::json(200, R"({"done": true, "body": {"logs": [{"id": "l1", "time_spent": 10800, "created_at": "2026-12-15T09:00:00Z"}]}})"));
    container->invalidate(*taskTimeProvider(kFieldsKey));
    // The estimate is put on a copy of the record and handed straight to the list, so nothing is
    // written through the socket.
    list->setTask(task().withEstimate(std::chrono::hours(2)), true);
    test::waitFor(container->future(taskTimeProvider(kFieldsKey)));
    settle();
    EXPECT_TRUE(rowText(list->row(TaskFieldRow::estimate)).contains(QStringLiteral("2h · logged 3h")));
    auto* bar = list->row(TaskFieldRow::estimate)->findChild<TlProgressBar*>();
    ASSERT_NE(bar, nullptr);
    // 3h logged of 2h estimated is a ratio of 1.5, and the bar stops at full.
    EXPECT_DOUBLE_EQ(bar->value(), 1.0);
}

TEST_F(TaskFieldsViewTest, WritesOnlyOnAChange) {
    start();
    // While this is zero the hook below returns the estimate it was given, like a dialog confirmed
    // without a change. Another value is returned as the new estimate. The hook captures it by
    // reference, so setting it later changes the next answer.
    std::chrono::minutes offered{0};
    TaskFieldHooks hooks;
    hooks.showEstimateDialog = [&offered](QWidget*, std::chrono::minutes current) -> QCoro::Task<std::optional<std::chrono::minutes>> {
        co_return offered == std::chrono::minutes(0) ? std::optional(current) : std::optional(offered);
    };
    TaskFieldList* list = fieldList(true, hooks);

    // The same phase: nothing; another: one write.
    list->editPhase();
    ASSERT_NE(open<PhaseSheet>(), nullptr);
    // Row 0 is the phase the task already has, so the sheet closes with a choice that differs from
    // nothing.
    open<PhaseSheet>()->rows()[0]->click();
    settle();
    EXPECT_TRUE(socket->callsOf(QStringLiteral("setPhase")).isEmpty());
    list->editPhase();
    open<PhaseSheet>()->rows()[1]->click();
    settle();
    ASSERT_EQ(socket->callsOf(QStringLiteral("setPhase")).size(), 1);
    EXPECT_EQ(socket->callsOf(QStringLiteral("setPhase"))[0]->args[1], QStringLiteral("ph2"));

    // "No phase" removes it; dismissing the sheet sends nothing.
    list->editPhase();
    // Closing through the route leaves the sheet without a choice, which must not be mistaken for
    // choosing no phase. The count stays at the one write from before.
    TlOverlayRoute::of(open<PhaseSheet>())->close();
    settle();
    EXPECT_EQ(socket->callsOf(QStringLiteral("setPhase")).size(), 1);

    // The same estimate: nothing.
    list->editEstimate();
    settle();
    EXPECT_TRUE(socket->callsOf(QStringLiteral("setEstimate")).isEmpty());
    offered = std::chrono::minutes(90);
    list->editEstimate();
    settle();
    EXPECT_EQ(socket->callsOf(QStringLiteral("setEstimate")).size(), 1);

    // A dismissed date sheet: nothing; Clear: an empty date.
    list->setTask(task(), true);
    list->editDueDate();
    TlOverlayRoute::of(open<DateSheet>())->close();
    settle();
    EXPECT_TRUE(socket->callsOf(QStringLiteral("setEndDate")).isEmpty());
    list->editStartDate();
    ASSERT_NE(open<DateSheet>(), nullptr);
    open<DateSheet>()->saveButton()->click();  // nothing picked: Save is disabled
    settle();
    EXPECT_TRUE(socket->callsOf(QStringLiteral("setStartDate")).isEmpty());
    // The click on the disabled button had no effect, so the sheet is still open and has to be
    // closed here.
    TlOverlayRoute::of(open<DateSheet>())->close();
    settle();
}

TEST_F(TaskFieldsViewTest, ClearingADateSendsNoDate) {
    // The record needs an end date, since without one there would be nothing to clear.
    start(QStringLiteral(R"(, "end_date": "2026-12-20T00:00:00Z")"));
    TaskFieldList* list = fieldList();
    list->editDueDate();
    ASSERT_NE(open<DateSheet>(), nullptr);
    ASSERT_NE(open<DateSheet>()->clearButton(), nullptr);
    open<DateSheet>()->clearButton()->click();
    settle();
    const auto calls = socket->callsOf(QStringLiteral("setEndDate"));
    ASSERT_EQ(calls.size(), 1);
    // A cleared date still goes out as a call, with "-" in the date's place. That sets it apart
    // from a dismissed sheet, which makes no call.
    EXPECT_EQ(calls[0]->args[1], QStringLiteral("-"));
}

TEST_F(TaskFieldsViewTest, PercentFieldCommits) {
    start();
    QList<int> sent;
    PercentField field(QStringLiteral("Progress"), QStringLiteral("hint"), 20, true, [&sent](int p) { sent.append(p); });
    // The field lives on the stack although the window becomes its parent. Its destructor runs at
    // the end of the test body and takes it out of the window, before TearDown() deletes the
    // window's remaining children.
    field.setParent(&window);
    window.show();
    // Types key by key, so the text passes the field's input filter, which setText() would go
    // around. commit() then does what leaving the field would do.
    const auto type = [&](const QString& text) {
        field.lineEdit()->clear();
        QTest::keyClicks(field.lineEdit(), text);
        field.commit();
    };
    // Clamped to 100, and 100 is also what gets sent.
    type(QStringLiteral("150"));
    EXPECT_EQ(field.lineEdit()->text(), QStringLiteral("100"));
    // There is no number to commit, so nothing is sent and the field goes back to 20, the value it
    // was built with, not to the 100 just sent.
    type(QStringLiteral("%"));
    EXPECT_EQ(field.lineEdit()->text(), QStringLiteral("20"));
    type(QStringLiteral("40"));
    // Equal to the last number sent, so it is not sent again.
    type(QStringLiteral("40"));
    EXPECT_EQ(sent, (QList<int>{100, 40}));
    field.setValue(60);  // the service moved it
    // 40 was the last number sent, but setValue(60) has replaced the value to compare with, so it
    // counts as a change. Without that, a user could not set back a number that was changed from
    // elsewhere.
    type(QStringLiteral("40"));
    EXPECT_EQ(sent, (QList<int>{100, 40, 40}));
    field.lineEdit()->clear();
    QTest::keyClicks(field.lineEdit(), QStringLiteral("4,6"));
    EXPECT_EQ(field.lineEdit()->text(), QStringLiteral("46"));  // the comma is not taken
}

TEST_F(TaskFieldsViewTest, ProgressOf100OffersDoneAndConfirmingSetsTheFirstDoneStatus) {
    start(QStringLiteral(R"(, "parent_task_id": "par")"), {QStringLiteral("general"), true, false, false});
    // Must be set before the commit, because the socket answers by itself during the settle() that
    // follows.
    socket->progressPrompt = true;
    TaskFieldList* list = fieldList();
    auto* progress = list->row(TaskFieldRow::progress)->findChild<PercentField*>();
    ASSERT_NE(progress, nullptr);
    // Setting the text from code doesn't count as finishing an edit, so the commit is called by
    // hand.
    progress->lineEdit()->setText(QStringLiteral("100"));
    progress->commit();
    settle();
    ASSERT_EQ(socket->callsOf(QStringLiteral("setProgress")).size(), 1);
    TlDialog* confirm = open<TlDialog>();
    ASSERT_NE(confirm, nullptr);
    // The confirming button is the last of the dialog's actions, so reordering them would break
    // this step.
    static_cast<TlButton*>(confirm->actions().last())->click();
    // The status write comes several asynchronous steps after the click, so it is polled for, at
    // most 20 times, to end in a failed check rather than a hang.
    for (int i = 0; i < 20 && socket->callsOf(QStringLiteral("setStatus")).isEmpty(); ++i) settle();
    ASSERT_EQ(socket->callsOf(QStringLiteral("setStatus")).size(), 1);
    // s1 comes first in the status list but belongs to "To do"; the choice goes by category and
    // lands on s3.
    EXPECT_EQ(socket->callsOf(QStringLiteral("setStatus"))[0]->args[1], QStringLiteral("s3"));
}

TEST_F(TaskFieldsViewTest, ARefusedWeightPutsTheLastWeightBack) {
    start(QStringLiteral(R"(, "parent_task_id": "par")"), {QStringLiteral("general"), false, true, false});
    // From here on each write stays open until the test answers it, which allows the first weight
    // to be accepted and the second refused.
    socket->autoAnswer = false;
    TaskFieldList* list = fieldList();
    auto* weight = list->row(TaskFieldRow::weight)->findChild<PercentField*>();
    ASSERT_NE(weight, nullptr);
    EXPECT_EQ(weight->lineEdit()->text(), QString());  // the record carries no weight
    weight->lineEdit()->setText(QStringLiteral("30"));
    weight->commit();
    settle();
    // last() is the most recent call, so the settle() before it is needed for the commit to have
    // reached the socket. This answer makes 30 the weight to return to.
    socket->last()->succeed();
    settle();
    weight->lineEdit()->setText(QStringLiteral("70"));
    weight->commit();
    settle();
    // The field shows 70 at this point. The refusal brings back 30, the last accepted weight, and
    // not the empty text it started with.
    socket->last()->fail(RequestException(QStringLiteral("refused")));
    settle();
    EXPECT_EQ(weight->lineEdit()->text(), QStringLiteral("30"));
}

TEST_F(TaskFieldsViewTest, CustomFieldsFoldAndCommitNumbers) {
    // "gone" is an id without a matching member. It is there to show at the end of the test that
    // editing the people keeps it.
    start(QStringLiteral(R"(, "custom_column_values": {"cost": 2, "who": ["gone", "m1"]})"));
    QByteArray columns = R"({"done": true, "body": [)";
    columns += R"({"id": "c1", "key": "cost", "name": "Cost", "custom_column_obj": {"fieldType": "number"}},)";
    columns += R"({"id": "c2", "key": "who", "name": "Who", "custom_column_obj": {"fieldType": "people"}},)";
    columns += R"({"id": "c3", "key": "note", "name": "Note", "custom_column_obj": {"fieldType": "text"}},)";
    // A field type the panel doesn't know. Its column is dropped before the fold is counted: six
    // columns, five supported, four shown, one behind the button.
    columns += R"({"id": "c4", "key": "odd", "name": "Odd", "custom_column_obj": {"fieldType": "formula"}},)";
    columns += R"({"id": "c5", "key": "due", "name": "Due", "custom_column_obj": {"fieldType": "date"}},)";
    columns += R"({"id": "c6", "key": "kind", "name": "Kind", "custom_column_obj": {"fieldType": "selection"}}]})";
    transport->on("GET", QStringLiteral("/api/v1/custom-columns/project/p1/columns"), FakeReply::json(200, columns));
    TaskFieldList* list = fieldList();
    test::waitFor(container->future(customColumnsProvider(QStringLiteral("p1"))));
    settle();
    PanelCustomFields* custom = list->customFields();
    // Five supported columns (the unknown type is left out): four rows and "Show 1 more fields".
    EXPECT_EQ(custom->shownColumns().size(), 4);
    EXPECT_TRUE(custom->moreButton()->isVisible());
    EXPECT_EQ(custom->moreButton()->text(), QStringLiteral("Show 1 more fields"));
    custom->toggleExpanded();
    settle();
    EXPECT_EQ(custom->shownColumns().size(), 5);
    EXPECT_EQ(custom->moreButton()->text(), QStringLiteral("Hide fields"));

    CustomValueEditor* cost = custom->editorFor(QStringLiteral("cost"));
    ASSERT_NE(cost, nullptr);
    ASSERT_NE(cost->lineEdit(), nullptr);
    // A decimal comma is accepted and written as a point, so "3,5" is sent as the text "3.5".
    cost->lineEdit()->setText(QStringLiteral("3,5"));
    cost->commitText();
    settle();
    ASSERT_EQ(socket->callsOf(QStringLiteral("setCustomValue")).size(), 1);
    EXPECT_EQ(socket->callsOf(QStringLiteral("setCustomValue"))[0]->args[2], QStringLiteral("3.5"));
    // The host passes the changed record on; the editor is the same one after the rebuild.
    list->setTask(task(), true);
    settle();
    EXPECT_EQ(custom->editorFor(QStringLiteral("cost")), cost);
    // Not a number, so the editor returns to the value from the record passed on above. This
    // happens within commitText(), which is why no settle() is needed before the check.
    cost->lineEdit()->setText(QStringLiteral("abc"));
    cost->commitText();
    EXPECT_EQ(cost->lineEdit()->text(), QStringLiteral("3.5"));
    EXPECT_EQ(socket->callsOf(QStringLiteral("setCustomValue")).size(), 1);

    // People: ticking keeps ids that name no member.
    custom->editorFor(QStringLiteral("who"))->togglePerson(QStringLiteral("m2"));
    settle();
    ASSERT_EQ(socket->callsOf(QStringLiteral("setCustomValue")).size(), 2);
    // The whole list is sent as JSON text, the existing ids first in their stored order and the
    // newly ticked one at the end.
    EXPECT_EQ(socket->callsOf(QStringLiteral("setCustomValue"))[1]->args[2], QStringLiteral("[\"gone\",\"m1\",\"m2\"]"));
}

TEST_F(TaskFieldsViewTest, RecurringDialogEditsAndSaves) {
    start(QStringLiteral(R"(, "schedule_id": "r1")"));
    QByteArray sentBody;
    // Answered by a function instead of a fixed reply so that the test can read the body that was
    // sent.
    transport->on("PUT", QStringLiteral("/api/v1/task-recurring/r1"), [&sentBody](const HttpRequest& request) {
        sentBody = request.body.value_or(QByteArray());
        return FakeReply::json(200, R"({"done": true, "body": {}})");
    });
    RecurringSchedule weekly = RecurringSchedule().copyWith([](auto& f) { f.type = RepeatType::weekly; });
    auto* dialog = new RecurringDialog(*container, kFieldsKey, weekly);
    column->addWidget(dialog);
    window.show();
    settle();
    ASSERT_EQ(dialog->weekdayChips().size(), 7);
    // The chips run from Sunday at index 0, so an index is also the day number that gets stored.
    // Wednesday is clicked before Monday to show that the stored days are sorted and not kept in
    // click order.
    dialog->weekdayChips()[3]->click();  // Wednesday
    dialog->weekdayChips()[1]->click();  // Monday
    EXPECT_EQ(dialog->working()->daysOfWeek, (QList<int>{1, 3}));

    // Monthly on a weekday with nothing stored shows the first week and Sunday.
    dialog->setWorking(dialog->working().copyWith([](auto& f) { f.type = RepeatType::monthly; }));
    dialog->monthlyChips()[1]->click();
    ASSERT_NE(dialog->weekBox(), nullptr);
    EXPECT_EQ(dialog->weekBox()->current(), QStringLiteral("1"));
    EXPECT_EQ(dialog->weekdayBox()->current(), QStringLiteral("0"));

    // An interval over the maximum is stored and shown clamped once the field is left.
    dialog->setWorking(dialog->working().copyWith([](auto& f) { f.type = RepeatType::everyXDays; }));
    ASSERT_NE(dialog->intervalField(), nullptr);
    dialog->intervalField()->setFocus();
    QTest::keyClicks(dialog->intervalField(), QStringLiteral("400"));
    // The stored interval is clamped while typing, but the text stays as typed until the edit is
    // finished. Rewriting it on each key would get in the typist's way.
    EXPECT_EQ(dialog->working()->intervalDays, 365);
    // Emitted by hand to stand for leaving the field, so the test doesn't depend on real focus
    // changes.
    emit dialog->intervalField()->editingFinished();
    EXPECT_EQ(dialog->intervalField()->text(), QStringLiteral("365"));

    dialog->save();
    for (int i = 0; i < 20 && sentBody.isEmpty(); ++i) settle();
    EXPECT_TRUE(sentBody.contains("\"schedule_type\":\"every_x_days\""));
    EXPECT_TRUE(sentBody.contains("\"interval_days\":365"));
}

TEST_F(TaskFieldsViewTest, DependencyPickerSearchesOnceAndClosesAfterTheAdd) {
    start();
    int searches = 0;
    transport->on("GET", QStringLiteral("/api/v1/tasks/search"), [&searches](const HttpRequest&) {
        ++searches;
        return FakeReply::json(200, R"({"done": true, "body": [{"id": "t7", "name": "Ship", "task_key": "DEMO-7"}]})");
    });
    int adds = 0;
    transport->on("POST", QStringLiteral("/api/v1/task-dependencies"), [&adds](const HttpRequest&) {
        ++adds;
        return FakeReply::json(200, R"({"done": true, "body": {}})");
    });
    // This subscription is local to the test and unknown to reset(), so it is cancelled at the end
    // of the body, before the container goes.
    auto deps = container->listen(dependenciesProvider(QStringLiteral("t1")), [](const auto*, const auto&) {});
    showDependencyPicker(&window, *container, QStringLiteral("p1"), QStringLiteral("t1"));
    window.show();
    DependencyPicker* picker = open<DependencyPicker>();
    ASSERT_NE(picker, nullptr);
    // Each change of the text starts the pause again. With changes at 0, 100 and 200 ms no request
    // has gone out by 200, and the 300 ms that follow let exactly one through, for the last text.
    picker->setSearchText(QStringLiteral("S"));
    clock.advance(100);
    picker->setSearchText(QStringLiteral("Sh"));
    clock.advance(100);
    picker->setSearchText(QStringLiteral(" Shi "));
    settle();
    EXPECT_EQ(searches, 0);
    clock.advance(300);
    for (int i = 0; i < 20 && picker->rows().isEmpty(); ++i) settle();
    EXPECT_EQ(searches, 1);
    // The spaces around the typed text are trimmed, and the trimmed text is also the key under
    // which the result is kept. The invalidate below must use the same spelling to hit it.
    EXPECT_EQ(picker->query(), QStringLiteral("Shi"));
    ASSERT_EQ(picker->rows().size(), 1);
    // The same search answered again keeps the row found (and a focus on it).
    QWidget* found = picker->rows().first();
    container->invalidate(*dependencySearchProvider(DependencySearchKey{QStringLiteral("p1"), QStringLiteral("t1"), QStringLiteral("Shi")}));
    for (int i = 0; i < 20 && searches < 2; ++i) settle();
    EXPECT_EQ(searches, 2);
    ASSERT_EQ(picker->rows().size(), 1);
    // Compares the pointers: the row widget itself has to survive the reload, not just an equal
    // one take its place.
    EXPECT_EQ(picker->rows().first(), found);

    // The dependency list fails to reload after the add: the add stood, so the picker closes.
    transport->on("GET", QStringLiteral("/api/v1/task-dependencies/t1"), FakeReply::json(500, R"({"done": false})"));
    picker->pick(TaskRef({.id = QStringLiteral("t7"), .name = QStringLiteral("Ship")}));
    // Checked without a settle() in between: the picked task is marked as being added at once,
    // while the picker stays open until the request has been answered.
    EXPECT_EQ(picker->adding(), QStringLiteral("t7"));
    EXPECT_TRUE(TlOverlayRoute::of(picker) && !TlOverlayRoute::of(picker)->isClosing());
    for (int i = 0; i < 30 && open<DependencyPicker>(); ++i) settle();
    EXPECT_EQ(open<DependencyPicker>(), nullptr);
    EXPECT_EQ(adds, 1);
    deps.cancel();
}

TEST_F(TaskFieldsViewTest, AllFieldsPageIsReadOnlyWithoutTheRight) {
    // This flag on the task record is what takes the right to edit away here.
    start(QStringLiteral(R"(, "assignee_scope_readonly": true)"));
    auto* screen = new TaskFieldsScreen(*container, QStringLiteral("p1"), QStringLiteral("t1"));
    column->addWidget(screen);
    window.show();
    settle();
    EXPECT_FALSE(screen->canEdit());
    ASSERT_NE(screen->startRow(), nullptr);
    EXPECT_FALSE(screen->startRow()->isTappable());
    EXPECT_FALSE(screen->phaseRow()->isTappable());
    EXPECT_EQ(screen->phaseRow()->value(), QStringLiteral("Design"));
    EXPECT_EQ(screen->addBlockerButton(), nullptr);
    EXPECT_TRUE(screen->removeButtons().isEmpty());
    ASSERT_NE(screen->footer(), nullptr);
    // The rest of the footer is left unchecked, so the test doesn't depend on how the creation
    // date is formatted.
    EXPECT_TRUE(screen->footer()->text().startsWith(QStringLiteral("Created by Ada · ")));
    // Clicks the row although it isn't tappable, to show that the click itself is ignored and
    // opens no sheet.
    screen->startRow()->click();
    settle();
    EXPECT_EQ(open<DateSheet>(), nullptr);
}

TEST_F(TaskFieldsViewTest, AReadOnlyListSaysNoneWhereNothingBlocksTheTask) {
    start();
    TaskFieldList* list = fieldList(false);
    test::waitFor(container->future(dependenciesProvider(kFieldsKey.taskId)));
    settle();
    QWidget* row = list->row(TaskFieldRow::blockedBy);
    ASSERT_NE(row, nullptr);
    TlLabel* none = nullptr;
    for (TlLabel* label : row->findChildren<TlLabel*>())
        if (label->text() == QStringLiteral("None")) none = label;
    ASSERT_NE(none, nullptr);
    // Shown, and wide enough for its text.
    EXPECT_TRUE(none->isVisible());
    EXPECT_GE(none->width(), none->sizeHint().width());
    // Guards the check above, which a label with an empty size hint and no width would pass as
    // well.
    EXPECT_GT(none->width(), 0);
}
