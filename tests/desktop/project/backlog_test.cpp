// The backlog tab and its dialogs over a scripted service: the planning buttons per role and the query
// copies of the filters; the create issue dialog's bodies, limits, busy Return, "Create another" and the
// choices that leave their lists; the epic form's owner; the sprint rules (names, dates, form errors,
// completion notice) and the in-place rename.
#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>

#include "core/state/state.h"
#include "core/storage/preferences.h"
#include "core/storage/storage_providers.h"
#include "core/widgets/tl_button.h"
#include "core/widgets/tl_chip.h"
#include "core/widgets/tl_icon_button.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_notice.h"
#include "core/widgets/tl_text_area.h"
#include "core/widgets/tl_text_field.h"
#include "desktop/pages/project/backlog/desk_backlog.h"
#include "desktop/pages/project/backlog/desk_create_issue_dialog.h"
#include "desktop/pages/project/backlog/desk_epics_dialog.h"
#include "desktop/pages/project/planning_form.h"
#include "desktop/pages/project/backlog/sprint_actions.h"
#include "features/auth/application/auth_controller.h"
#include "features/projects/application/project_actions.h"
#include "features/tasks/application/project_updates.h"
#include "features/tasks/application/quick_add.h"
#include "features/tasks/application/task_query_controller.h"
#include "l10n/gen/app_localizations.h"
#include "tests/features/tasks/fake_task_socket.h"
#include "tests/support/async_wait.h"
#include "tests/support/fake_transport.h"
#include "tests/support/realtime_standin.h"
#include "tests/support/service_scope.h"

using namespace tallowen;
using namespace tallowen::test;

namespace {

// Takes the place of the home task target in the scope and yields 0 at once. The scope is given
// its address, so it has to outlive the containers, which it does at namespace scope.
const FutureProvider<int> backlogHomeTasks([](Ref) -> QCoro::Task<int> { co_return 0; });

// The signed-in user that start() supplies by default, m9, is deliberately not in this list; the
// epic form test relies on that.
const QByteArray kBacklogMembers = R"({"done": true, "body": [
    {"id": "m1", "name": "Ada Lovelace"}, {"id": "m2", "name": "Grace Hopper"}]})";
// Onboarding carries issue counts, Billing points, and Old is archived. Archived epics are not
// offered as a choice, yet Old still counts when the next epic's colour is picked.
const QByteArray kBacklogEpics = R"({"done": true, "body": [
    {"id": "e1", "name": "Onboarding", "color_code": "#722ed1", "issue_count": 4, "done_issue_count": 1},
    {"id": "e2", "name": "Billing", "color_code": "#1677ff", "total_points": 12.5, "done_points": 5},
    {"id": "e3", "name": "Old", "color_code": "#eb2f96", "is_archived": true}]})";
// Login has a key, Plain has none, and Child sits under Login. This shows how a parent is labelled
// with and without a key, and that a subtask is not offered as a parent.
const QByteArray kBacklogList = R"({"done": true, "body": {"groups": [{"id": "Unmapped", "title": "Unmapped",
    "tasks": [{"id": "t1", "name": "Login", "task_key": "TLW-1"}, {"id": "t2", "name": "Plain"},
              {"id": "t3", "name": "Child", "task_key": "TLW-3", "parent_task_id": "t1"}]}]}})";
const QByteArray kBacklogOk = R"({"done": true, "body": {}})";

// The fields up to manageSettings describe the user and the project; the last two say which
// buttons must then be there. An empty manageSettings means that the project detail says nothing
// about the right.
struct BacklogRole {
    const char* name;
    bool guest;
    bool admin;
    bool restricted;
    std::optional<bool> manageSettings;
    bool createIssue;
    bool createSprint;
};

class BacklogTest : public ::testing::Test {
protected:
    // Members, epics and the task list are answered by lambdas that read the fixture's fields at
    // each request. A test can therefore change a field, invalidate the provider and get the new
    // data; the other replies are fixed.
    void SetUp() override {
        transport->on("GET", "/csrf-token", FakeReply::json(200, R"({"token": "t"})"));
        transport->on("GET", QStringLiteral("/api/v1/team-members/all"), [this](const HttpRequest&) {
            return FakeReply::json(200, members);
        });
        transport->on("GET", QStringLiteral("/api/v1/project-epics"), [this](const HttpRequest&) {
            return FakeReply::json(200, epics);
        });
        transport->on("GET", QStringLiteral("/api/v1/tasks/list/v3/p1"), [this](const HttpRequest&) {
            return FakeReply::json(200, list);
        });
        transport->on("GET", QStringLiteral("/api/v1/task-phases"), FakeReply::json(200, R"({"done": true, "body": []})"));
        transport->on("POST", QStringLiteral("/api/v1/software-issues"),
                      FakeReply::json(200, R"({"done": true, "body": {"task_key": "TLW-9"}})"));
        transport->on("POST", QStringLiteral("/api/v1/project-epics"), FakeReply::json(200, kBacklogOk));
        transport->on("PUT", QStringLiteral("/api/v1/project-epics/e1"), FakeReply::json(200, kBacklogOk));
    }
    // Builds the container and the window from the given fields. The project's id and name are
    // overwritten, so a test sets only the rights and limits it cares about.
    void start(ProjectDetailFields detail = {}, AuthUserFields user = {}) {
        detail.id = QStringLiteral("p1");
        detail.name = QStringLiteral("Launch");
        // A user without an id is replaced by an owner with member id m9. A test that wants a
        // weaker role has to set an id, or it runs with the owner's rights.
        if (!user.id.size()) {
            user.id = QStringLiteral("u1");
            user.name = QStringLiteral("Me Myself");
            user.teamMemberId = QStringLiteral("m9");
            user.owner = true;
        }
        Container::Options options = scriptedScope(transport);
        options.overrides.push_back(taskSocketProvider.overrideWithValue(socket));
        options.overrides.push_back(sharedPreferencesProvider.overrideWithValue(preferences));
        options.overrides.push_back(homeTasksTargetProvider.overrideWithValue(&backlogHomeTasks));
        options.overrides.push_back(currentUserProvider.overrideWithValue(AuthUser(user)));
        // The detail is captured by value because the provider may run after start() has returned,
        // when the parameter no longer exists.
        options.overrides.push_back(projectDetailProvider.overrideWith(
            [detail](Ref, QString) -> QCoro::Task<ProjectDetail> { co_return ProjectDetail(detail); }));
        container = std::make_unique<Container>(std::move(options));
        content = new QWidget;
        window = std::make_unique<TlNoticeHost>(content);
        window->resize(1000, 800);
        // Qualified so that QWidget's show() is the one called and not a show() of the notice
        // host's own.
        window->QWidget::show();
    }
    // The pending socket opening is ended first and its waiters get a chance to finish. The window
    // goes before the container, since the widgets in it work with that container. A second call
    // does no harm: settle() skips a missing container and resetting an empty pointer does
    // nothing.
    void TearDown() override {
        socket->failOpen();
        settle();
        window.reset();
        container.reset();
    }
    // Several rounds are needed because an event can change a provider, whose flush can in turn
    // post new events. No time passes here by design; anything that takes longer is awaited with
    // waitUntil around this call.
    void settle() {
        for (int i = 0; i < 10; ++i) {
            QCoreApplication::processEvents();
            if (container) container->flush();
        }
    }
    // Returns once the lists behind the boxes have arrived. Assignee and epic start with an entry
    // for none, so they need more than one; the parent box has no such entry and needs just one. A
    // test that empties one of these lists cannot use this helper.
    DeskCreateIssueDialog* issueDialog(std::optional<QString> sprintId = std::nullopt,
                                       std::optional<QString> sprintName = std::nullopt) {
        auto* dialog = new DeskCreateIssueDialog(*container, QStringLiteral("p1"), sprintId, sprintName, content);
        dialog->show();
        EXPECT_TRUE(waitUntil([&] {
            settle();
            return dialog->assigneeBox()->count() > 1 && dialog->epicBox()->count() > 1 && dialog->parentBox()->count() > 0;
        }, 5000));
        return dialog;
    }
    // The count is the total of such requests since the test began, not the number still to come.
    // For a second request pass 2, otherwise the wait ends at once and the first body may be
    // returned. Without any request the result is an empty object.
    QJsonObject lastBody(const QByteArray& method, const QString& path, int count = 1) {
        EXPECT_TRUE(waitUntil([&] {
            settle();
            return transport->count(method, path) >= count;
        }, 5000));
        const QList<HttpRequest> sent = transport->requestsTo(method, path);
        if (sent.isEmpty()) return {};
        return QJsonDocument::fromJson(sent.last().body.value_or(QByteArray())).object();
    }
    static QJsonObject json(const QByteArray& text) { return QJsonDocument::fromJson(text).object(); }
    // Picks an entry by its id, where no id means the entry for none. An id that is not offered
    // fails the test here and leaves the box as it was.
    static void choose(PlanningChoiceBox* box, const std::optional<QString>& id) {
        for (int i = 0; i < box->choices().size(); ++i) {
            if (box->choices().at(i).id == id) {
                box->choose(i);  // as a click on its entry
                return;
            }
        }
        ADD_FAILURE() << "no choice " << id.value_or(QStringLiteral("none")).toStdString();
    }
    TaskQuery query() { return container->read(taskQueryProvider(QStringLiteral("p1"))); }

    QTemporaryDir dir;
    // Members are initialised in the order they are declared, so the directory has to stand above
    // the preferences that open a file in it.
    std::shared_ptr<Preferences> preferences = Preferences::openFile(dir.filePath("prefs.ini"));
    QByteArray members = kBacklogMembers;
    QByteArray epics = kBacklogEpics;
    QByteArray list = kBacklogList;
    std::shared_ptr<FakeTransport> transport = std::make_shared<FakeTransport>();
    std::shared_ptr<FakeTaskSocket> socket = std::make_shared<FakeTaskSocket>();
    std::unique_ptr<Container> container;
    // Declared after the container so that it is destroyed before it, in the same order as in
    // TearDown().
    std::unique_ptr<TlNoticeHost> window;
    QWidget* content = nullptr;
};

TEST_F(BacklogTest, ButtonsFollowTheRoleAndTheSettingsRight) {
    // A restricted project takes issue creation from a plain member but not from an admin. The
    // right to manage settings brings back the sprint button alone, and a plain member in an open
    // project has the issue button alone.
    const BacklogRole roles[] = {
        {"guest", true, false, false, std::nullopt, false, false},
        {"member in a restricted project", false, false, true, std::nullopt, false, false},
        {"member who may manage settings", false, false, true, true, false, true},
        {"admin in a restricted project", false, true, true, std::nullopt, true, true},
        {"plain member", false, false, false, std::nullopt, true, false},
    };
    for (const BacklogRole& role : roles) {
        SCOPED_TRACE(role.name);
        ProjectDetailFields detail;
        detail.restrictTaskCreation = role.restricted;
        detail.canManageSettings = role.manageSettings;
        AuthUserFields user;
        // With an id set, start() keeps this user as described and does not swap in the owner.
        user.id = QStringLiteral("u1");
        user.teamMemberId = QStringLiteral("m1");
        user.isGuest = role.guest;
        user.isAdmin = role.admin;
        start(detail, user);
        auto* backlog = new DeskBacklog(*container, QStringLiteral("p1"), [](const TaskItem&) {}, content);
        backlog->show();
        // The buttons depend on the project detail. Checked earlier, a missing button could simply
        // mean that the detail had not loaded, and the cases expecting none would pass for the
        // wrong reason.
        ASSERT_TRUE(waitUntil([&] {
            settle();
            return container->read(projectDetailProvider(QStringLiteral("p1"))).hasValue();
        }, 5000));
        settle();
        // The accessors give null for a button that is not offered, so presence is compared and
        // not visibility.
        EXPECT_EQ(bool(backlog->createIssueButton()), role.createIssue);
        EXPECT_EQ(bool(backlog->createSprintButton()), role.createSprint);
        ASSERT_TRUE(backlog->epicsButton());
        EXPECT_EQ(backlog->epicsButton()->text(), "Epics");
        // Called by hand so that the next role starts without the last one's window and container.
        // GoogleTest calls it once more after the last round.
        TearDown();
    }
}

TEST_F(BacklogTest, FiltersChangeOnlyTheirPartOfTheQuery) {
    start();
    auto* backlog = new DeskBacklog(*container, QStringLiteral("p1"), [](const TaskItem&) {}, content);
    backlog->show();
    settle();
    // Search, sort, member, epic and a quick filter are all set to something. With empty values, a
    // filter that wiped its neighbours would go unnoticed.
    container->notifier(taskQueryProvider(QStringLiteral("p1"))).update([](const TaskQuery& q) {
        return q.copyWith([](TaskQueryFields& f) {
            f.search = QStringLiteral("login");
            f.sort = TaskSort::name;
            f.memberIds.insert(QStringLiteral("m1"));
            f.epicId = QStringLiteral("e2");
            f.quickFilters.insert(QStringLiteral("mine"));
        });
    });
    // The chip shows once the epics have loaded.
    ASSERT_TRUE(waitUntil([&] {
        settle();
        return backlog->epicChip() != nullptr;
    }, 5000));
    // The query holds only the id e2; the name comes from the loaded epics.
    EXPECT_EQ(backlog->epicChip()->text(), "Epic: Billing");
    EXPECT_EQ(backlog->epicChipRemove()->toolTip(), "Remove epic filter Billing");
    const TaskQuery before = query();
    ASSERT_EQ(backlog->quickChips().size(), 3);
    TlChip* bugs = backlog->quickChips().at(1);
    EXPECT_EQ(bugs->text(), "Bugs");
    bugs->click();
    settle();
    // Whole queries are compared, so a change to the search, the sort or the members by this click
    // would show as well.
    EXPECT_EQ(query(), withQuickFilter(before, QStringLiteral("bugs"), true));
    EXPECT_TRUE(query()->quickFilters.contains(QStringLiteral("bugs")));
    // The chips are fetched again because the change of query may have replaced them. The second
    // click takes the filter off, and the query must be equal to the one before the first.
    backlog->quickChips().at(1)->click();
    settle();
    EXPECT_EQ(query(), before);
    backlog->epicChipRemove()->click();
    settle();
    // Only the epic goes: the expected value is the earlier query with that one field cleared, so
    // "mine" and the rest must still be in it.
    EXPECT_EQ(query(), before.copyWith([](TaskQueryFields& f) { f.epicId = std::nullopt; }));
    EXPECT_TRUE(query()->quickFilters.contains(QStringLiteral("mine")));
    EXPECT_EQ(backlog->epicChip(), nullptr);
}

// The backlog groups by phase while it is open; the list and the board, which share the query, get back
// the grouping they had when it closes, unless the person chose another one meanwhile.
TEST_F(BacklogTest, ClosingTheBacklogGivesBackTheListsGrouping) {
    start();
    // Stands in for the list and the board: the query keeps a listener after the backlog has been
    // deleted, and its grouping can be read then.
    const Subscription keep = container->listen(taskQueryProvider(QStringLiteral("p1")), [](const auto*, const auto&) {});
    const auto groupBy = [&](TaskGrouping grouping) {
        container->notifier(taskQueryProvider(QStringLiteral("p1"))).update([&](const TaskQuery& q) {
            return q.copyWith([&](TaskQueryFields& f) { f.grouping = grouping; });
        });
    };
    groupBy(TaskGrouping::priority);
    auto* backlog = new DeskBacklog(*container, QStringLiteral("p1"), [](const TaskItem&) {}, content);
    backlog->show();
    settle();
    EXPECT_EQ(query()->grouping, TaskGrouping::phase);
    // Deleting the widget is what closing the tab amounts to here. The grouping went from priority
    // to phase on opening and has to be priority again afterwards.
    delete backlog;
    settle();
    EXPECT_EQ(query()->grouping, TaskGrouping::priority);

    backlog = new DeskBacklog(*container, QStringLiteral("p1"), [](const TaskItem&) {}, content);
    backlog->show();
    settle();
    // Status is neither the backlog's phase nor the remembered priority, so the result tells the
    // cases apart: a backlog that always restored its memory would end on priority.
    groupBy(TaskGrouping::status);
    delete backlog;
    settle();
    EXPECT_EQ(query()->grouping, TaskGrouping::status);
}

// The three parts use one container, so their requests add up: the story is the first call to
// software-issues and the subtask the second. The epic goes to an address of its own.
TEST_F(BacklogTest, IssueBodiesAndTheirTypes) {
    start();
    DeskCreateIssueDialog* dialog = issueDialog(QStringLiteral("s1"), QStringLiteral("Sprint 2"));
    EXPECT_EQ(dialog->destinationLabel()->text(), "in Sprint 2");
    // A story in the sprint: the trimmed name, a blank description as null, no parent.
    QTest::keyClicks(dialog->summaryField()->lineEdit(), QStringLiteral("  Sign up  "));
    dialog->descriptionField()->setText(QStringLiteral("   "));
    choose(dialog->typeBox(), QStringLiteral("story"));
    choose(dialog->assigneeBox(), QStringLiteral("m2"));
    choose(dialog->epicBox(), QStringLiteral("e1"));
    choose(dialog->estimateBox(), QStringLiteral("5"));
    dialog->createButton()->click();
    QJsonObject body = lastBody("POST", QStringLiteral("/api/v1/software-issues"));
    EXPECT_EQ(body.value("name").toString(), "Sign up");
    EXPECT_TRUE(body.value("description").isNull());
    EXPECT_EQ(body.value("issue_type").toString(), "story");
    EXPECT_EQ(body.value("assignee_id").toString(), "m2");
    EXPECT_EQ(body.value("epic_id").toString(), "e1");
    EXPECT_EQ(body.value("story_points").toDouble(), 5);
    EXPECT_EQ(body.value("phase_id").toString(), "s1");
    // Both forms are accepted, a missing key and a null; only an actual parent would be wrong.
    EXPECT_FALSE(body.contains("parent_task_id") && !body.value("parent_task_id").isNull());

    // A subtask goes under its parent and into no phase; the parents are the top-level tasks.
    DeskCreateIssueDialog* sub = issueDialog(QStringLiteral("s1"), QStringLiteral("Sprint 2"));
    choose(sub->typeBox(), QStringLiteral("subtask"));
    // The dialog was opened for Sprint 2, but a subtask is not placed in a sprint, so the line
    // naming the destination must not show.
    EXPECT_FALSE(sub->destinationLabel()->isVisibleTo(sub));
    QStringList parents;
    for (const PlanningChoice& c : sub->parentBox()->choices()) parents << c.label;
    EXPECT_EQ(parents, QStringList({"TLW-1 Login", "Plain"}));
    QTest::keyClicks(sub->summaryField()->lineEdit(), QStringLiteral("Part"));
    // No parent has been chosen yet. The error has to come from the dialog itself, and the count
    // of 1 below is still the story's request.
    sub->create();
    EXPECT_EQ(sub->error(), "Choose the issue this subtask belongs to.");
    EXPECT_EQ(transport->count("POST", QStringLiteral("/api/v1/software-issues")), 1);
    choose(sub->parentBox(), QStringLiteral("t1"));
    sub->create();
    body = lastBody("POST", QStringLiteral("/api/v1/software-issues"), 2);
    EXPECT_EQ(body.value("parent_task_id").toString(), "t1");
    EXPECT_FALSE(body.contains("phase_id") && !body.value("phase_id").isNull());

    // An epic: the owner label, its limits, the palette colour after the three held epics.
    DeskCreateIssueDialog* epic = issueDialog();
    // Epic, bug and epic again: captions and limits have to follow the type in both directions and
    // not only on the first change.
    choose(epic->typeBox(), QStringLiteral("epic"));
    EXPECT_EQ(epic->assigneeCaption()->text(), "Owner");
    EXPECT_EQ(epic->assigneeBox()->choices().first().label, "No owner");
    EXPECT_EQ(epic->summaryField()->lineEdit()->maxLength(), 100);
    EXPECT_FALSE(epic->epicRow()->isVisibleTo(epic));
    choose(epic->typeBox(), QStringLiteral("bug"));
    EXPECT_EQ(epic->summaryField()->lineEdit()->maxLength(), 250);
    EXPECT_EQ(epic->assigneeCaption()->text(), "Assignee");
    choose(epic->typeBox(), QStringLiteral("epic"));
    QTest::keyClicks(epic->summaryField()->lineEdit(), QStringLiteral(" Search "));
    choose(epic->assigneeBox(), QStringLiteral("m1"));
    epic->create();
    body = lastBody("POST", QStringLiteral("/api/v1/project-epics"));
    // The whole object is compared, so a leftover from the issue form, such as a type or a phase,
    // would fail here. The name has lost its spaces on the way.
    EXPECT_EQ(body, json(R"({"project_id": "p1", "name": "Search", "description": null, "color_code": "#13c2c2",
        "owner_id": "m1", "is_archived": false})"));
}

TEST_F(BacklogTest, ReturnWhileBusySendsOnceAndCreateAnotherKeepsTheSprint) {
    start();
    DeskCreateIssueDialog* dialog = issueDialog(QStringLiteral("s1"), QStringLiteral("Sprint 2"));
    EXPECT_EQ(dialog->summaryField()->lineEdit()->maxLength(), 250);
    dialog->create();
    EXPECT_EQ(dialog->error(), "Summary is required.");
    // From here the reply is kept back until release(), which keeps the dialog busy for as long as
    // the test needs.
    transport->hold("POST", QStringLiteral("/api/v1/software-issues"));
    dialog->anotherRow()->setChecked(true);
    QTest::keyClicks(dialog->summaryField()->lineEdit(), QStringLiteral("First"));
    choose(dialog->typeBox(), QStringLiteral("bug"));
    choose(dialog->assigneeBox(), QStringLiteral("m1"));
    QTest::keyClick(dialog->summaryField()->lineEdit(), Qt::Key_Return);
    settle();
    EXPECT_TRUE(dialog->isBusy());
    EXPECT_FALSE(dialog->cancelButton()->isEnabled());
    // The second Return arrives while the first request is still open. The count must stay at 1,
    // otherwise a quick double press would create the issue twice.
    QTest::keyClick(dialog->summaryField()->lineEdit(), Qt::Key_Return);
    settle();
    EXPECT_EQ(transport->count("POST", QStringLiteral("/api/v1/software-issues")), 1);
    transport->release("POST", QStringLiteral("/api/v1/software-issues"));
    ASSERT_TRUE(waitUntil([&] {
        settle();
        return !dialog->isBusy();
    }, 5000));
    // Open again, emptied, of type task; the sprint target stays.
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->summaryField()->text(), "");
    // The dialog's held entries and its boxes are checked separately: a box showing none over a
    // remembered assignee would still send the old one.
    EXPECT_EQ(dialog->entries().type, "task");
    EXPECT_EQ(dialog->entries().assignee, std::nullopt);
    EXPECT_EQ(dialog->assigneeBox()->currentIndex(), 0);
    EXPECT_TRUE(dialog->createsAnother());
    QTest::keyClicks(dialog->summaryField()->lineEdit(), QStringLiteral("Second"));
    dialog->create();
    // The count of 2 makes this wait for the new request and not return the body of "First". The
    // bug and its assignee must not carry over, while the sprint does.
    const QJsonObject body = lastBody("POST", QStringLiteral("/api/v1/software-issues"), 2);
    EXPECT_EQ(body.value("phase_id").toString(), "s1");
    EXPECT_EQ(body.value("issue_type").toString(), "task");
    EXPECT_TRUE(body.value("assignee_id").isNull());
}

// A selection is kept by id while its list can change underneath it. What is sent has to match
// what the box still shows.
TEST_F(BacklogTest, AChoiceThatLeavesItsListIsNotSent) {
    start();
    DeskCreateIssueDialog* dialog = issueDialog();
    choose(dialog->assigneeBox(), QStringLiteral("m2"));
    choose(dialog->epicBox(), QStringLiteral("e2"));
    // Grace leaves the project and Billing is archived while the dialog is open.
    members = R"({"done": true, "body": [{"id": "m1", "name": "Ada Lovelace"}]})";
    epics = R"({"done": true, "body": [{"id": "e1", "name": "Onboarding"}, {"id": "e2", "name": "Billing", "is_archived": true}]})";
    // Changing the reply alone alters nothing on screen: the container holds the old lists until
    // it is told to fetch them again.
    container->invalidate(*projectMembersProvider(QStringLiteral("p1")));
    container->invalidate(*projectEpicsProvider(QStringLiteral("p1")));
    // Both boxes go from three entries to two, none and the one that is left. Only then has the
    // dialog seen the new lists.
    ASSERT_TRUE(waitUntil([&] {
        settle();
        return dialog->assigneeBox()->count() == 2 && dialog->epicBox()->count() == 2;
    }, 5000));
    EXPECT_EQ(dialog->assigneeBox()->currentIndex(), 0);
    EXPECT_EQ(dialog->epicBox()->currentIndex(), 0);
    QTest::keyClicks(dialog->summaryField()->lineEdit(), QStringLiteral("Fix"));
    dialog->create();
    const QJsonObject body = lastBody("POST", QStringLiteral("/api/v1/software-issues"));
    // Null has to be sent, as the box shows none; m2 or e2 here would mean that the earlier choice
    // lived on unseen.
    EXPECT_TRUE(body.value("assignee_id").isNull());
    EXPECT_TRUE(body.value("epic_id").isNull());
}

TEST_F(BacklogTest, TheEpicFormSendsTheOwnerItShows) {
    start();
    // Members not loaded yet: the signed-in user has an entry of their own and is what is sent.
    transport->hold("GET", QStringLiteral("/api/v1/team-members/all"));
    auto* form = new EpicFormDialog(*container, QStringLiteral("p1"), std::nullopt, content);
    form->show();
    settle();
    // With the member list held back, this entry can only come from the signed-in user, whose id
    // and name start() has set.
    EXPECT_EQ(form->ownerBox()->currentId(), "m9");
    EXPECT_EQ(form->ownerBox()->currentText(), "Me Myself");
    EXPECT_EQ(form->colour(), "#722ed1");
    // Three spaces count as no name, so the form reports the error and sends nothing; the request
    // checked below is the first one.
    QTest::keyClicks(form->nameField()->lineEdit(), QStringLiteral("   "));
    form->save();
    EXPECT_EQ(form->error(), "Please enter an Epic name");
    form->nameField()->setText(QStringLiteral(" Reporting "));
    form->descriptionField()->setText(QStringLiteral("  "));
    form->save();
    EXPECT_EQ(lastBody("POST", QStringLiteral("/api/v1/project-epics")),
              json(R"({"project_id": "p1", "name": "Reporting", "description": null, "color_code": "#722ed1",
                  "owner_id": "m9", "is_archived": false})"));
    // The second form needs the members, so the held request is answered before that form opens.
    transport->release("GET", QStringLiteral("/api/v1/team-members/all"));

    // An epic whose owner is no project member and whose colour is not offered: both kept as shown.
    ProjectEpic epic;
    epic.id = QStringLiteral("e1");
    epic.name = QStringLiteral("Onboarding");
    epic.colorCode = QStringLiteral("#123456");
    epic.ownerId = QStringLiteral("m7");
    epic.ownerName = QStringLiteral("Former Member");
    auto* edit = new EpicFormDialog(*container, QStringLiteral("p1"), epic, content);
    edit->show();
    // Waits until the members have joined the box. The former owner has to keep an entry of their
    // own next to them, or the box could not show who owns the epic.
    ASSERT_TRUE(waitUntil([&] {
        settle();
        return edit->ownerBox()->count() == 4;
    }, 5000));
    EXPECT_EQ(edit->ownerBox()->currentText(), "Former Member");
    // A square shows nothing but a colour, so a screen reader depends on its name.
    for (QWidget* square : edit->colourSquares()) EXPECT_FALSE(square->accessibleName().isEmpty());
    // Saved without touching anything: merely opening an epic and saving it must not change its
    // owner or its colour.
    edit->save();
    const QJsonObject body = lastBody("PUT", QStringLiteral("/api/v1/project-epics/e1"));
    EXPECT_EQ(body.value("owner_id").toString(), "m7");
    EXPECT_EQ(body.value("color_code").toString(), "#123456");
}

TEST_F(BacklogTest, EpicFigures) {
    // The catalogue is kept in a variable of its own because the reference below points into it.
    const auto catalogue = lookupAppLocalizations(QLocale(QStringLiteral("en")));
    const AppLocalizations& l10n = *catalogue;
    ProjectEpic counts;
    counts.issueCount = 4;
    counts.doneIssueCount = 1;
    EXPECT_EQ(epicFigures(l10n, counts), "1/4 done");
    ProjectEpic points;
    points.totalPoints = 12.5;
    points.donePoints = 5;
    // Billing's kind of figures: with points present they are shown in place of the issue counts,
    // with a decimal only where there is one. 5 of 12.5 is 40 percent.
    EXPECT_EQ(epicFigures(l10n, points), "5/12.5 pts");
    EXPECT_EQ(points.percent(), 40);
    // An epic without issues or points has a total of zero and must give 0, not a division by it.
    EXPECT_EQ(ProjectEpic().percent(), 0);
}

TEST_F(BacklogTest, SprintRules) {
    const auto english = lookupAppLocalizations(QLocale(QStringLiteral("en")));
    const auto german = lookupAppLocalizations(QLocale(QStringLiteral("de")));
    const AppLocalizations& en = *english;
    const AppLocalizations& de = *german;
    // The name is one more than the number of sprints given; names already in use play no part.
    EXPECT_EQ(nextSprintName(en, 3), "Sprint 4");
    EXPECT_EQ(nextSprintName(en, 0), "Sprint 1");

    Sprint sprint;
    sprint.start = QStringLiteral("2026-03-10");
    sprint.end = QStringLiteral("2026-03-09");
    // The end lies a day before the start, so the form gets no range at all and not a reversed
    // one. The text "soon" further down, which is no date, ends the same way.
    EXPECT_EQ(sprintInitialRange(sprint), std::nullopt);
    sprint.end = QStringLiteral("2026-03-24");
    EXPECT_EQ(sprintInitialRange(sprint), std::make_pair(QDate(2026, 3, 10), QDate(2026, 3, 24)));
    sprint.end = QStringLiteral("soon");
    EXPECT_EQ(sprintInitialRange(sprint), std::nullopt);

    struct FormCase {
        const char* name;
        std::optional<QDate> start;
        std::optional<QDate> end;
        std::optional<QString> error;
    };
    const QDate day(2026, 5, 4);
    // A sprint of a single day is valid, and so is one with one date or none, since the order is
    // checked only when both are there. A name made of spaces is refused even with good dates.
    for (const FormCase& c : {FormCase{"Sprint 1", day, day, std::nullopt},
                              FormCase{"Sprint 1", day, day.addDays(-1), QStringLiteral("The end date can't be before the start date.")},
                              FormCase{"Sprint 1", std::nullopt, day, std::nullopt},
                              FormCase{"Sprint 1", std::nullopt, std::nullopt, std::nullopt},
                              FormCase{"   ", day, day, QStringLiteral("Enter a sprint name")}}) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(sprintFormError(en, QString::fromUtf8(c.name), c.start, c.end), c.error);
    }
    EXPECT_EQ(sprintDayText(day), "2026-05-04");
    EXPECT_EQ(sprintDayText(std::nullopt), std::nullopt);

    const SprintCompletion completion{.archived = 2, .moved = 3, .startedSprint = std::nullopt};
    // The target's name is passed in ready for display. With no sprint started, the sentence about
    // starting one is left out.
    EXPECT_EQ(sprintCompletionNotice(en, completion, en.deskCrNoneSprint()),
              "Sprint completed. 3 unfinished items moved to Backlog. 2 done items archived");
    EXPECT_EQ(sprintCompletionNotice(de, completion, de.deskCrNoneSprint()),
              "Sprint abgeschlossen. 3 offene Elemente nach " + de.deskCrNoneSprint() + " verschoben. 2 erledigte Elemente archiviert");
    // The opposite case: nothing archived drops that part, a single item takes the singular, and a
    // started sprint adds its own sentence at the end.
    EXPECT_EQ(sprintCompletionNotice(en, SprintCompletion{.archived = 0, .moved = 1, .startedSprint = QStringLiteral("Sprint 3")},
                                     QStringLiteral("Sprint 3")),
              "Sprint completed. 1 unfinished item moved to Sprint 3. Sprint 3 started");
}

TEST_F(BacklogTest, InlineRenameCommitsOnceAndEscapeKeepsTheName) {
    start();
    QStringList renamed;
    // The first text is what gets edited, the second what is shown at rest. The callback collects
    // the committed texts, so the list shows both what was sent and how often.
    auto* name = new SprintInlineName(QStringLiteral("Sprint 2"), QStringLiteral("Current sprint · Sprint 2"),
                                      [&renamed](QString text) { renamed << text; }, content);
    name->show();
    EXPECT_EQ(name->restLabel()->toolTip(), "Click to rename");
    QTest::mouseClick(name->restLabel(), Qt::LeftButton);
    ASSERT_TRUE(name->isEditing());
    EXPECT_EQ(name->field()->text(), "Sprint 2");
    EXPECT_EQ(name->field()->maxLength(), 50);
    name->field()->setText(QStringLiteral("Other"));
    // Escape drops "Other" without calling back. Opening the editor again must offer the old name
    // and not the abandoned text.
    QTest::keyClick(name->field(), Qt::Key_Escape);
    EXPECT_FALSE(name->isEditing());
    EXPECT_TRUE(renamed.isEmpty());
    name->startEditing();
    EXPECT_EQ(name->field()->text(), "Sprint 2");
    name->field()->setText(QStringLiteral(" Sprint 2 "));
    QTest::keyClick(name->field(), Qt::Key_Return);
    // Exactly one entry, although Return both commits and ends the editing. The spaces are still
    // there because this widget passes the text on as typed; trimming and refusing are left to
    // renameSprint.
    EXPECT_EQ(renamed, QStringList({" Sprint 2 "}));

    // The same name with spaces sends nothing; an empty one is refused with a notice.
    Sprint sprint;
    sprint.id = QStringLiteral("s2");
    sprint.name = QStringLiteral("Sprint 2");
    // Trimmed, this is the name the sprint already has, so there is nothing to send.
    test::waitFor(renameSprint(content, *container, QStringLiteral("p1"), sprint, QStringLiteral("  Sprint 2 ")));
    test::waitFor(renameSprint(content, *container, QStringLiteral("p1"), sprint, QStringLiteral("   ")));
    settle();
    // Both calls have been awaited to their end, so 0 means that neither sent a request and not
    // that one is still on its way.
    EXPECT_EQ(transport->count("PUT", QStringLiteral("/api/v1/task-phases/s2")), 0);
}

}  // namespace
