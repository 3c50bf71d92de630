// The project settings page over a scripted service: what Save sends from a raw project, the rules of the
// form (validation, dirty state, number fields, the manager's name), read-only mode, the leave guard; the
// phases, the task export polling, the GitHub status roll-back and the Slack dialog's checks.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <functional>

#include "core/widgets/tl_combo_field.h"
#include "core/state/clock_provider.h"
#include "core/state/state.h"
#include "core/widgets/tl_accessible.h"
#include "core/widgets/tl_button.h"
#include "core/widgets/tl_icon_button.h"
#include "core/widgets/tl_notice.h"
#include "core/widgets/tl_overlay.h"
#include "core/widgets/tl_state_views.h"
#include "core/widgets/tl_text_field.h"
#include "desktop/navigation/desk_router.h"
#include "desktop/pages/project/settings/desk_delivery_confidence.h"
#include "desktop/pages/project/settings/desk_estimation_section.h"
#include "desktop/pages/project/settings/desk_github_panel.h"
#include "desktop/pages/project/settings/desk_phases_section.h"
#include "desktop/pages/project/settings/desk_project_settings.h"
#include "desktop/pages/project/settings/desk_slack_project_dialog.h"
#include "desktop/pages/project/settings/desk_task_export_section.h"
#include "desktop/pages/project/planning_form.h"
#include "desktop/pages/project/settings/project_settings_form.h"
#include "desktop/pages/project/settings/project_settings_parts.h"
#include "desktop/utils/desk_export.h"
#include "features/github/data/github_api.h"
#include "features/project_members/data/project_member.h"
#include "features/projects/application/project_actions.h"
#include "features/settings/data/integrations_api.h"
#include "features/tasks/application/project_updates.h"
#include "tests/support/keyboard.h"
#include "tests/support/async_wait.h"
#include "tests/support/fake_clock.h"
#include "tests/support/fake_transport.h"
#include "tests/support/realtime_standin.h"
#include "tests/support/service_scope.h"

using namespace tallowen;
using namespace tallowen::test;

namespace {

// Exercises the settings page and its sections as real widgets over a scripted transport and a
// clock that moves only when told. The rule tests call plain functions; the others script replies,
// open a page or section inside the shared window, act on it and then read the recorded requests
// or the widget's state. Nothing progresses by itself: settle has to run the event loop and flush
// the container, so waits call it inside their condition. Holding a reply on the transport freezes
// a request midway, which is how the tests observe what happens before the answer.
const QByteArray kRawProject = R"({"done": true, "body": {"id": "p1", "name": "Website", "key": "web",
  "color_code": "#1890ff", "status_id": "s1", "health_id": null,
  "project_manager": {"id": "tm1", "name": "Ada Lovelace", "finance_access": false},
  "client_name": "Acme", "start_date": "2025-03-07", "end_date": "2025-03-10", "hours_per_day": 8, "man_days": 10,
  "working_days": 2, "notes": "Launch", "category_id": null, "priority_id": null, "use_manual_progress": true,
  "use_weighted_progress": false, "use_time_progress": true, "auto_assign_task_creator": "true",
  "restrict_task_creation": false, "phase_assignees_enabled": false, "restrict_tasks_to_assignee": false,
  "project_type": "general", "service_only": "kept on the service"}})";

// Only the manage right has to be named; the delete and assign rights are off unless given, so a
// test shows just the rights it depends on.
ProjectPermissions rights(bool manage, bool remove = false, bool assignPm = false) {
    ProjectPermissionsFields f;
    f.canManageSettings = manage;
    f.canDelete = remove;
    f.canAssignPm = assignPm;
    return ProjectPermissions(f);
}

// Every test gets a fresh transport, container and window. Replies scripted in SetUp are the
// common ground; a test replaces or adds to them before it opens its widget.
class ProjectSettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        transport->on("GET", "/csrf-token", FakeReply::json(200, R"({"token": "t"})"));
        // The raw project carries values the save test relies on: two progress flags that are both
        // true, a boolean given as text and a key the form does not know.
        transport->on("GET", QStringLiteral("/api/v1/projects/p1"), FakeReply::json(200, kRawProject));
        transport->on("PUT", QStringLiteral("/api/v1/projects/p1"), FakeReply::json(200, R"({"done": true, "body": {}})"));
        // A function instead of a fixed reply, so the phases are read from the member when asked
        // for and a test can change the list between two loads.
        transport->on("GET", QStringLiteral("/api/v1/task-phases"), [this](const HttpRequest&) {
            return FakeReply::json(200, phasesReply);
        });
        transport->on("PUT", QStringLiteral("/api/v1/task-phases/update-sort-order"),
                      FakeReply::json(200, R"({"done": true, "body": null})"));
        Container::Options options = scriptedScope(transport);
        // Reads the member when the provider is evaluated, not now, so a test can set its rights
        // after SetUp as long as it does so before opening the page.
        options.overrides.push_back(projectPermissionsProvider.overrideWith(
            [this](Ref, QString) { return permissions; }));
        options.overrides.push_back(clockProvider.overrideWithValue(&clock));
        container = std::make_unique<Container>(std::move(options));
        // The parent of all widgets the tests create; the window is built around it.
        content = new QWidget;
        window = std::make_unique<TlNoticeHost>(content);
        window->resize(1100, 900);
        // The qualified name calls QWidget's show, whatever TlNoticeHost itself declares under
        // that name.
        window->QWidget::show();
    }
    void TearDown() override {
        // Lets pending work finish while the widgets and the container both still exist.
        settle();
        // The window goes before the container, because the pages inside it were built with a
        // reference to that container.
        window.reset();
        container.reset();
    }
    // One round is not enough: handling an event can change state that needs a flush, and a flush
    // can queue new events. Ten rounds let such chains run out without looping forever on
    // something that repeats.
    void settle() {
        for (int i = 0; i < 10; ++i) {
            QCoreApplication::processEvents();
            if (container) container->flush();
        }
    }
    // The name field appears once the project has loaded, so it marks the page as ready. The check
    // is an EXPECT because a function that returns a value cannot use ASSERT; after a timeout the
    // caller still gets the page, without its fields.
    DeskProjectSettings* openPage() {
        auto* page = new DeskProjectSettings(*container, QStringLiteral("p1"), {}, content);
        page->resize(1000, 850);
        page->show();
        EXPECT_TRUE(waitUntil([&] {
            settle();
            return page->nameField() != nullptr;
        }, 5000));
        return page;
    }
    // The phases section with its rows loaded.
    DeskPhasesSection* openPhases() {
        auto* section = new DeskPhasesSection(*container, QStringLiteral("p1"), true, content);
        section->show();
        EXPECT_TRUE(waitUntil([&] {
            settle();
            // The row of phase b stands for the whole list, since the rows come from one reply.
            return section->findChild<QWidget*>(QStringLiteral("phase-b")) != nullptr;
        }, 5000));
        return section;
    }
    // Empties the field with a key and then types, so filters and limits act on each character as
    // they do for a person.
    static void retype(TlTextField* field, const QString& text) {
        field->lineEdit()->selectAll();
        QTest::keyClick(field->lineEdit(), Qt::Key_Backspace);
        QTest::keyClicks(field->lineEdit(), text);
    }
    // Waits for the first matching request and returns the body of the latest one. Without a
    // request, or with a body that is not a JSON object, the result is an empty object, so the
    // checks on its values fail instead of crashing.
    QJsonObject sentBody(const QByteArray& method, const QString& path) {
        EXPECT_TRUE(waitUntil([&] {
            settle();
            return transport->count(method, path) > 0;
        }, 5000));
        const QList<HttpRequest> sent = transport->requestsTo(method, path);
        if (sent.isEmpty()) return {};
        return QJsonDocument::fromJson(sent.last().body.value_or(QByteArray())).object();
    }

    // Shared with the container, so the test can go on reading the requests and changing the
    // replies.
    std::shared_ptr<FakeTransport> transport = std::make_shared<FakeTransport>();
    FakeClock clock;
    // Full rights unless a test lowers them.
    ProjectPermissions permissions = rights(true, true, true);
    QByteArray phasesReply = R"({"done": true, "body": [{"id": "a", "name": "Plan", "color_code": "#722ed1"},
      {"id": "b", "name": "Build", "color_code": "#1677ff"}, {"id": "c", "name": "Launch", "color_code": "#eb2f96"}]})";
    std::unique_ptr<Container> container;
    QWidget* content = nullptr;
    std::unique_ptr<TlNoticeHost> window;
};

// ---- rules ----

TEST(ProjectSettingsRules, NumberFieldsHoldTheirMaximum) {
    // An empty field counts as 0 and leading zeros are dropped, so "0007" is 7. "30" with a
    // maximum of 24 becomes 24. The twenty-digit text fits no built-in integer, and it ends at the
    // maximum, not at the 0 that a failed conversion gives.
    const struct {
        const char* text;
        int maximum;
        int expected;
    } cases[] = {{"", 24, 0}, {"8", 24, 8}, {"30", 24, 24}, {"0007", 24, 7}, {"99999999999999999999", 100000, 100000}};
    for (const auto& c : cases) EXPECT_EQ(deskPsClampNumber(QString::fromLatin1(c.text), c.maximum), c.expected) << c.text;
}

TEST(ProjectSettingsRules, DatesManagerFinanceAndColours) {
    // Made from a name alone, so it has neither dates nor a manager. Each case copies it with a
    // change and the original stays as it is.
    const ProjectForm form = ProjectForm::fromRaw(JsonMap{{"name", "X"}});
    auto dated = [&](std::optional<QDate> start, std::optional<QDate> end) {
        return form.copyWith([&](ProjectFormFields& f) { f.startDate = start, f.endDate = end; });
    };
    // A missing end date is in order, and so is an end on the start day itself; only an end before
    // the start is refused.
    EXPECT_TRUE(deskPsDatesInOrder(dated(QDate(2025, 3, 7), std::nullopt)));
    EXPECT_TRUE(deskPsDatesInOrder(dated(QDate(2025, 3, 7), QDate(2025, 3, 7))));
    EXPECT_FALSE(deskPsDatesInOrder(dated(QDate(2025, 3, 10), QDate(2025, 3, 7))));

    // The id in the raw project differs from the form's manager, which shows that the name is
    // taken from here without comparing ids.
    const JsonMap raw{{"project_manager", QVariantMap{{"id", "tm9"}, {"name", "From the project"}}}};
    const ProjectForm managed = form.copyWith([](ProjectFormFields& f) { f.managerId = QStringLiteral("tm1"); });
    const QList<ProjectMember> members{ProjectMember(ProjectMemberFields{.id = "m1", .teamMemberId = "tm1", .name = "Ada"})};
    // The member is found by the team-member id "tm1", not by its own id "m1", and comes before
    // the name in the raw project.
    EXPECT_EQ(deskPsManagerName(managed, members, raw, "No manager"), "Ada");
    EXPECT_EQ(deskPsManagerName(managed, {}, raw, "No manager"), "From the project");  // members still loading
    // A manager given as bare text holds no name, so the result is empty; the "No manager" text is
    // kept for a form without a manager id.
    EXPECT_EQ(deskPsManagerName(managed, {}, JsonMap{{"project_manager", "tm1"}}, "No manager"), "");
    EXPECT_EQ(deskPsManagerName(form, members, raw, "No manager"), "No manager");

    // Only a real false counts as no access. A missing manager or the text "no" reads as access
    // granted.
    EXPECT_TRUE(deskPsFinanceAccessSaved(JsonMap{}));
    EXPECT_TRUE(deskPsFinanceAccessSaved(JsonMap{{"project_manager", QVariantMap{{"finance_access", "no"}}}}));
    EXPECT_FALSE(deskPsFinanceAccessSaved(JsonMap{{"project_manager", QVariantMap{{"finance_access", false}}}}));

    // The palette has nine colours. "#1890ff" is not among them and is added at the end as a
    // tenth, so the project's own colour can still be shown as chosen; "#F37070" is already there
    // and adds nothing.
    EXPECT_EQ(deskPsColorChoices("#1890ff").size(), 10);
    EXPECT_EQ(deskPsColorChoices("#1890ff").last(), "#1890ff");
    EXPECT_EQ(deskPsColorChoices("#F37070").size(), 9);
}

TEST(ProjectSettingsRules, ACheckRowReadsAsACheckBoxAndAnnouncesItsState) {
    PlanningCheckRow row(QStringLiteral("Task Comments"));
    QList<QAccessible::Event> announced;
    // The hook sees the events of every widget, hence the comparison with the row. It captures two
    // locals by reference, so it has to be cleared before the test returns.
    tlSetAccessibleHook([&](QAccessibleEvent* event) {
        if (event->object() == &row) announced.append(event->type());
    });
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(&row);
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face->role(), QAccessible::CheckBox);
    EXPECT_EQ(face->text(QAccessible::Name), QStringLiteral("Task Comments"));
    EXPECT_TRUE(face->state().checkable);
    EXPECT_FALSE(face->state().checked);
    QTest::keyClick(&row, Qt::Key_Space);
    EXPECT_TRUE(row.isChecked());
    EXPECT_TRUE(face->state().checked);
    // Toggles the way a screen reader does, through the accessible interface and not by a key.
    face->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    EXPECT_FALSE(row.isChecked());
    // One announcement for the Space key and one for the toggle action.
    EXPECT_EQ(announced.count(QAccessible::StateChanged), 2);
    tlSetAccessibleHook({});
}

// A section's name too long for the navigation's line (Albanian "Kolonat e Personalizuara") takes a second
// line instead of an ellipsis; a short one keeps the one-line height.
TEST(ProjectSettingsRules, ALongSectionNameTakesASecondLine) {
    PsNavItem shortName(QStringLiteral("Custom columns"), TlIcons::settings, false, false, {});
    PsNavItem longName(QStringLiteral("Kolonat e Personalizuara"), TlIcons::settings, false, false, {});
    // The same width of 182 gives one line to the short name and more to the long one; at 400 the
    // long name fits on one line again, so the height depends on the width and not on the length
    // alone.
    EXPECT_EQ(shortName.heightForWidth(182), 38);
    EXPECT_GT(longName.heightForWidth(182), 38);
    EXPECT_EQ(longName.heightForWidth(400), 38);
}

TEST(ProjectSettingsRules, SectionsFollowTheProjectType) {
    // The argument tells whether it is a software project: phases and estimation replace each
    // other, and the danger section stays last.
    EXPECT_TRUE(deskPsSections(false).contains(DeskPsSection::phases));
    EXPECT_FALSE(deskPsSections(false).contains(DeskPsSection::estimation));
    EXPECT_TRUE(deskPsSections(true).contains(DeskPsSection::estimation));
    EXPECT_FALSE(deskPsSections(true).contains(DeskPsSection::phases));
    EXPECT_EQ(deskPsSections(true).last(), DeskPsSection::danger);
    // Takes a position and a step: "b" at 1 moved by -1 lands at 0. Moving the last entry further
    // down leaves the order as it was.
    EXPECT_EQ(deskPhasesMoved({"a", "b", "c"}, 1, -1), QStringList({"b", "a", "c"}));
    EXPECT_EQ(deskPhasesMoved({"a", "b", "c"}, 2, 1), QStringList({"a", "b", "c"}));
    // The result follows the fixed order of the types, not the order in which they were chosen.
    EXPECT_EQ(slackTypesInOrder({"comment_added", "task_created"}), QStringList({"task_created", "comment_added"}));
}

// ---- the page ----

TEST_F(ProjectSettingsTest, SaveSendsTheFormsKeysAsShown) {
    DeskProjectSettings* page = openPage();
    ASSERT_NE(page->nameField(), nullptr);
    EXPECT_FALSE(page->isDirty());
    EXPECT_FALSE(page->saveButton()->isEnabled());
    EXPECT_FALSE(page->resetButton()->isEnabled());
    // The raw project has both the manual and the time flag set. Manual wins, which is why the
    // save below sends the time flag as false.
    EXPECT_EQ(page->form()->progress, ProjectProgress::manual);  // the first flag that is true
    EXPECT_FALSE(page->form()->autoAssignTaskCreator);           // "true" as text is not true

    retype(page->nameField(), QStringLiteral("Website 2"));
    retype(page->keyField(), QStringLiteral("ab-c"));  // the dash is refused
    retype(page->hoursField(), QStringLiteral("30"));
    // What the form holds is what the field shows.
    EXPECT_EQ(page->hoursField()->text(), "24");
    EXPECT_EQ(page->form()->hoursPerDay, 24);
    EXPECT_EQ(page->keyField()->text(), "abc");
    EXPECT_TRUE(page->isDirty());
    EXPECT_TRUE(page->titleLabel()->text().endsWith("Website"));  // the title keeps the saved name
    // Asserted because a click on a disabled button does nothing, and the wait for the request
    // would then run out its time.
    ASSERT_TRUE(page->saveButton()->isEnabled());

    page->saveButton()->click();
    const QJsonObject body = sentBody("PUT", QStringLiteral("/api/v1/projects/p1"));
    EXPECT_EQ(body.value("name"), QJsonValue("Website 2"));
    // The field shows "abc" as typed; the capitals appear only in what is sent.
    EXPECT_EQ(body.value("key"), QJsonValue("ABC"));
    EXPECT_EQ(body.value("hours_per_day"), QJsonValue(24));
    EXPECT_EQ(body.value("project_manager").toObject().value("id"), QJsonValue("tm1"));
    EXPECT_EQ(body.value("use_manual_progress"), QJsonValue(true));
    EXPECT_EQ(body.value("use_time_progress"), QJsonValue(false));
    EXPECT_FALSE(body.contains("finance_access"));  // never moved
    // The body is built from the form's own keys and is not the raw project sent back, so a key
    // the form does not know stays out.
    EXPECT_FALSE(body.contains("service_only"));
    const HttpRequest sent = transport->requestsTo("PUT", QStringLiteral("/api/v1/projects/p1")).last();
    EXPECT_TRUE(QString::fromUtf8(encodeQuery(sent.query)).contains("current_project_id=p1"));
    // The request is already recorded at this point, but its answer may not be. The page counts as
    // clean only after the save has ended.
    ASSERT_TRUE(waitUntil([&] {
        settle();
        return !page->isSaving();
    }, 5000));
    EXPECT_FALSE(page->isDirty());
    EXPECT_TRUE(page->titleLabel()->text().endsWith("Website 2"));
}

TEST_F(ProjectSettingsTest, SaveRefusesAnIncompleteFormAndResetPutsTextsBack) {
    DeskProjectSettings* page = openPage();
    // Each entry breaks one rule of a form that is otherwise valid, so a refusal can only come
    // from that rule. The loaded start is 7 March, which puts an end on 1 March before it.
    const QList<std::pair<std::function<ProjectForm(const ProjectForm&)>, QString>> refused{
        {[](const ProjectForm& f) { return f.copyWith([](ProjectFormFields& x) { x.key.clear(); }); }, "no key"},
        {[](const ProjectForm& f) { return f.copyWith([](ProjectFormFields& x) { x.statusId.reset(); }); }, "no status"},
        {[](const ProjectForm& f) {
             return f.copyWith([](ProjectFormFields& x) { x.endDate = QDate(2025, 3, 1); });
         },
         "end before start"}};
    for (const auto& [edit, why] : refused) {
        // Starts from the loaded form each time; building on the previous edit would leave several
        // faults in one form.
        page->setForm(edit(page->initialForm()));
        page->save();
        settle();
        // Checked after settling, so a request that was merely delayed would be counted too.
        EXPECT_EQ(transport->count("PUT", QStringLiteral("/api/v1/projects/p1")), 0) << why.toStdString();
        EXPECT_FALSE(page->isSaving());
    }
    retype(page->nameField(), QStringLiteral("Other"));
    // The form still holds the early end date from the last refused edit as well as the new name,
    // so a clean page afterwards shows that the reset took back more than the visible text.
    page->reset();
    EXPECT_EQ(page->nameField()->text(), "Website");
    EXPECT_EQ(page->manDaysField()->text(), "10");
    EXPECT_FALSE(page->isDirty());

    // Finance access moved and moved back stays a change: the loaded form held none.
    page->setForm(page->form().copyWith([](ProjectFormFields& f) { f.financeAccess = true; }));
    page->setForm(page->form().copyWith([](ProjectFormFields& f) { f.financeAccess = false; }));
    EXPECT_TRUE(page->isDirty());
}

TEST_F(ProjectSettingsTest, ReadOnlyWithoutTheManageRight) {
    // Set before the page opens, since the page asks for the rights as it loads. Managing is
    // refused and deleting allowed, to tell the two apart.
    permissions = rights(false, true);
    DeskProjectSettings* page = openPage();
    EXPECT_FALSE(page->nameField()->isEnabled());
    // Changes the form directly, as the disabled fields cannot be typed in. The page is dirty, so
    // the disabled Save can only be due to the missing right.
    page->setForm(page->form().copyWith([](ProjectFormFields& f) { f.name = QStringLiteral("Changed"); }));
    EXPECT_TRUE(page->isDirty());
    EXPECT_FALSE(page->saveButton()->isEnabled());
    // The danger zone goes by the delete right alone.
    page->selectSection(DeskPsSection::danger);
    settle();
    EXPECT_NE(page->content()->findChild<TlButton*>(QStringLiteral("ps-delete")), nullptr);
}

TEST_F(ProjectSettingsTest, ColourSwatchesReadAsRadiosAndLookOffWithoutTheManageRight) {
    for (const bool manage : {true, false}) {
        SCOPED_TRACE(manage ? "may manage" : "read only");
        permissions = rights(manage);
        DeskProjectSettings* page = openPage();
        const QList<ProjectColorSwatch*> swatches = page->content()->findChildren<ProjectColorSwatch*>();
        ASSERT_FALSE(swatches.isEmpty());
        int checked = 0;
        for (ProjectColorSwatch* swatch : swatches) {
            EXPECT_EQ(swatch->isEnabled(), manage);
            // A swatch without the right is also out of the tab order, so the keyboard does not
            // stop on controls that cannot be used.
            EXPECT_EQ(swatch->focusPolicy(), manage ? Qt::StrongFocus : Qt::NoFocus);
            QAccessibleInterface* face = QAccessible::queryAccessibleInterface(swatch);
            ASSERT_NE(face, nullptr);
            EXPECT_EQ(face->role(), QAccessible::RadioButton);
            // The bool conversion is there because these state flags are bit fields, and the
            // comparison is between plain values.
            EXPECT_EQ(bool(face->state().checked), swatch->isSelected());
            EXPECT_EQ(bool(face->state().disabled), !manage);
            checked += face->state().checked ? 1 : 0;
        }
        EXPECT_EQ(checked, 1);  // the project's own colour, #1890ff
        // Deleted at once and not later, so the page that read these rights is gone before the
        // next pass changes them.
        delete page;
        settle();
    }
}

TEST_F(ProjectSettingsTest, FieldCaptionsReachAssistiveTechnologyOnTheFocusedPart) {
    DeskProjectSettings* page = openPage();
    // Name and description are read through the accessible interface, as assistive technology gets
    // them, and not from the widget's own properties.
    const auto nameOf = [](QWidget* w) { return QAccessible::queryAccessibleInterface(w)->text(QAccessible::Name); };
    const auto descriptionOf = [](QWidget* w) {
        return QAccessible::queryAccessibleInterface(w)->text(QAccessible::Description);
    };
    // A text field's line, which takes the focus, carries the caption.
    EXPECT_EQ(nameOf(page->nameField()->lineEdit()), QStringLiteral("Project name"));
    // A pick names itself by its value; the caption describes it.
    auto* status = page->content()->findChild<QWidget*>(QStringLiteral("ps-status"));
    ASSERT_NE(status, nullptr);
    // The project has the status "s1", but this test scripts no list of statuses, so there is no
    // name to show for it.
    EXPECT_EQ(nameOf(status), QStringLiteral("Not set"));
    EXPECT_EQ(descriptionOf(status), QStringLiteral("Status"));
    auto* start = page->content()->findChild<QWidget*>(QStringLiteral("ps-start"));
    ASSERT_NE(start, nullptr);
    EXPECT_EQ(nameOf(start), QStringLiteral("Mar 7, 2025"));  // the value stays its name
    EXPECT_EQ(descriptionOf(start), QStringLiteral("Start date"));
}

TEST_F(ProjectSettingsTest, ADirtyPageHoldsLeavingUntilDiscard) {
    DeskProjectSettings* page = openPage();
    // The same router the page registers its leave guard with, because both read it from this
    // container.
    auto router = container->read(deskRouterProvider);
    const QString before = router->location();
    retype(page->nameField(), QStringLiteral("Renamed"));
    ASSERT_TRUE(page->isDirty());

    // A link, the rail or a history step: the page asks; declining keeps it and its edits.
    router->go(QStringLiteral("/home/inbox"));
    settle();
    TlOverlayRoute* question = TlOverlayHost::find(page)->top();
    ASSERT_NE(question, nullptr);
    // Closing plays an exit first, so the overlay lives on for a while. The guarded pointer turns
    // null once it is deleted; without that wait, the next look at the top overlay could find this
    // one.
    const QPointer<TlOverlayRoute> declined(question);
    question->close(QVariant(false));
    ASSERT_TRUE(test::waitUntil([&] { return !declined; }, 5000));  // its exit played and it is gone
    settle();
    // The address did not change, so the navigation was held back and not undone by a second one.
    EXPECT_EQ(router->location(), before);
    EXPECT_EQ(page->nameField()->text(), "Renamed");
    EXPECT_TRUE(router->hasLeaveGuard());

    // A team switch goes through the same guard; Discard lets it run.
    bool switched = false;
    // The step to take after leaving is passed as a function, and it runs only if the page agrees.
    // The flag shows whether it ran.
    router->leave([&] { switched = true; });
    settle();
    ASSERT_NE(TlOverlayHost::find(page)->top(), nullptr);
    const QPointer<TlOverlayRoute> discarded(TlOverlayHost::find(page)->top());
    discarded->close(QVariant(true));
    ASSERT_TRUE(test::waitUntil([&] { return !discarded; }, 5000));
    settle();
    EXPECT_TRUE(switched);
    // The guard goes with the discard, so later navigation is not asked about again.
    EXPECT_FALSE(router->hasLeaveGuard());
}

// The general section is handed every change of the form in place: the delivery confidence card keeps an
// unsaved choice and note, and a focused field its focus, through other edits, the lists arriving, Save and Reset.
TEST_F(ProjectSettingsTest, GeneralSectionKeepsUnsavedConfidenceAndFocusAcrossChanges) {
    transport->on("GET", QStringLiteral("/api/v1/projects/delivery-confidence/p1"),
                  FakeReply::json(200, R"({"done": true, "body": {"confidence": null, "confidence_note": null}})"));
    transport->on("GET", QStringLiteral("/api/v1/project-statuses"),
                  FakeReply::json(200, R"({"done": true, "body": [{"id": "s1", "name": "Active", "is_default": true}]})"));
    // Holds the statuses back until the card has unsaved input. Their arrival is one of the
    // changes the section has to survive.
    transport->hold("GET", QStringLiteral("/api/v1/project-statuses"));
    DeskProjectSettings* page = openPage();
    DeskDeliveryConfidence* confidence = nullptr;
    // The page's content may not exist yet, so it is checked on each round. The card counts as
    // ready only when loaded, since a choice made earlier could be overwritten by the reply.
    ASSERT_TRUE(waitUntil([&] {
        settle();
        confidence = page->content() ? page->content()->findChild<DeskDeliveryConfidence*>() : nullptr;
        return confidence && confidence->isLoaded();
    }, 5000));
    // Guarded pointers turn null if the section is rebuilt and its controls deleted, which is what
    // the checks below look for.
    const QPointer<DeskDeliveryConfidence> kept = confidence;
    confidence->choose(QStringLiteral("amber"));
    QTest::keyClicks(confidence->noteField()->editor(), "Slipping");
    ASSERT_TRUE(confidence->isDirty());
    auto* status = page->content()->findChild<PsPick*>(QStringLiteral("ps-status"));
    ASSERT_NE(status, nullptr);
    const QPointer<PsPick> keptStatus = status;

    // Run after each kind of change. A failed ASSERT in here leaves only this function, not the
    // test, and the trace names the change that was being checked.
    const auto expectKept = [&](const char* after) {
        SCOPED_TRACE(after);
        settle();
        ASSERT_FALSE(kept.isNull());
        // Existing is not enough: a replaced control can still be around, hidden, until it is
        // deleted.
        EXPECT_TRUE(kept->isVisibleTo(page));
        EXPECT_EQ(kept->chosen(), std::optional<QString>("amber"));
        EXPECT_EQ(kept->noteField()->text(), "Slipping");
        EXPECT_TRUE(kept->isDirty());
        // The lookup has to give the very same control, so a new one with the same name would
        // fail.
        EXPECT_EQ(page->content()->findChild<PsPick*>(QStringLiteral("ps-status")), keptStatus.data());
    };
    // A colour, with the note's focus.
    kept->noteField()->editor()->setFocus();
    page->setForm(page->form().copyWith([](ProjectFormFields& f) { f.colorCode = QStringLiteral("#9877CA"); }));
    expectKept("a colour");
    EXPECT_TRUE(kept->noteField()->editor()->hasFocus());
    // The statuses arrive: the status pick is the same control, now with its choices.
    transport->release("GET", QStringLiteral("/api/v1/project-statuses"));
    ASSERT_TRUE(waitUntil([&] {
        settle();
        // The pick now names "s1" by its entry in the list, which proves that the reply reached
        // the control already on screen.
        return keptStatus && keptStatus->text() == "Active";
    }, 5000));
    expectKept("the statuses arriving");
    // Save and Reset.
    retype(page->nameField(), QStringLiteral("Website 2"));
    page->save();
    // Both conditions are needed: before the request goes out its count is 0, and while it runs
    // the page is still saving.
    ASSERT_TRUE(waitUntil([&] {
        settle();
        return !page->isSaving() && transport->count("PUT", QStringLiteral("/api/v1/projects/p1")) == 1;
    }, 5000));
    expectKept("a save");
    page->setForm(page->form().copyWith([](ProjectFormFields& f) { f.restrictTaskCreation = true; }));
    // Reset takes back the project's form. The card's choice and note are a draft of their own,
    // saved elsewhere, and stay.
    page->reset();
    expectKept("a reset");
}

TEST_F(ProjectSettingsTest, PhaseMovesSendTheNewOrderOneAtATime) {
    // Keeps the first move unanswered, so the section is still busy when the second one is tried.
    transport->hold("PUT", QStringLiteral("/api/v1/task-phases/update-sort-order"));
    DeskPhasesSection* section = openPhases();
    // Each row's controls tell assistive technology which phase they act on.
    auto* removeBuild = section->findChild<TlIconButton*>(QStringLiteral("phase-delete-b"));
    ASSERT_NE(removeBuild, nullptr);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(removeBuild)->text(QAccessible::Description), QStringLiteral("Build"));
    // Moves phase b from position 1 to 0. The first argument is the position in the shown order,
    // the second the step.
    section->move(1, -1);
    section->move(2, -1);  // waits for the first: its positions came from the same shown order
    settle();
    EXPECT_TRUE(section->isMoving());
    EXPECT_EQ(transport->count("PUT", QStringLiteral("/api/v1/task-phases/update-sort-order")), 1);
    // The rows are made anew; the old ones are only hidden until they are deleted.
    TlIconButton* up = nullptr;
    for (TlIconButton* b : section->findChildren<TlIconButton*>(QStringLiteral("phase-up-c")))
        if (b->isVisibleTo(section)) up = b;
    ASSERT_NE(up, nullptr);
    // Phase c is last and could move up, so its button is off only because a move is running.
    EXPECT_FALSE(up->isEnabled());
    const QJsonObject body = sentBody("PUT", QStringLiteral("/api/v1/task-phases/update-sort-order"));
    // The request names both positions and carries the complete new order, b, a, c, so the service
    // gets the whole list and not only the pair that changed places.
    EXPECT_EQ(body.value("from_index"), QJsonValue(1));
    EXPECT_EQ(body.value("to_index"), QJsonValue(0));
    QStringList ids;
    for (const QJsonValue& v : body.value("phases").toArray()) ids << v.toObject().value("id").toString();
    EXPECT_EQ(ids, QStringList({"b", "a", "c"}));
    transport->release("PUT", QStringLiteral("/api/v1/task-phases/update-sort-order"));
    ASSERT_TRUE(waitUntil([&] {
        settle();
        return !section->isMoving();
    }, 5000));
}

TEST_F(ProjectSettingsTest, APhaseMoveHoldsTheLockUntilTheOrderHasLoadedAgain) {
    // A second move is computed from the shown order: it waits until the list shows the first move, not only
    // until the service answered it.
    DeskPhasesSection* section = openPhases();
    // Set after the section has loaded its rows, so the list that is held back is the one asked
    // for after the move.
    transport->hold("GET", QStringLiteral("/api/v1/task-phases"));
    section->move(1, -1);
    ASSERT_TRUE(waitUntil([&] {
        settle();
        // The first load was made when the section opened; the second is the reload that follows
        // the answered move.
        return transport->count("GET", QStringLiteral("/api/v1/task-phases")) == 2;
    }, 5000));
    // Answered, the list on its way: still locked, and a move now sends nothing.
    EXPECT_TRUE(section->isMoving());
    // On the old order this would have moved a from 0 to 1. The count of one PUT below shows that
    // it was dropped, not queued.
    section->move(0, 1);
    settle();
    EXPECT_EQ(transport->count("PUT", QStringLiteral("/api/v1/task-phases/update-sort-order")), 1);
    // The list as the service has it after the move, with b in front of a.
    phasesReply = R"({"done": true, "body": [{"id": "b", "name": "Build", "color_code": "#1677ff"},
      {"id": "a", "name": "Plan", "color_code": "#722ed1"}, {"id": "c", "name": "Launch", "color_code": "#eb2f96"}]})";
    transport->release("GET", QStringLiteral("/api/v1/task-phases"));
    ASSERT_TRUE(waitUntil([&] {
        settle();
        return !section->isMoving();
    }, 5000));
}

TEST_F(ProjectSettingsTest, AWriteKeepsItsRefreshAndNoticeWhenItsViewIsGone) {
    // Dismissed while saving: the record is made all the same, so the list it belongs to reloads and the
    // notice says so (the person would otherwise make it twice).
    transport->on("GET", QStringLiteral("/api/v1/slack/channels"),
                  FakeReply::json(200, R"({"done": true, "body": [{"id": "C1", "channel_name": "general"}]})"));
    transport->on("GET", QStringLiteral("/api/v1/slack/channel-configs/project/p1"), FakeReply::json(200, R"({"done": true, "body": []})"));
    transport->on("POST", QStringLiteral("/api/v1/slack/channel-configs"), FakeReply::json(200, R"({"done": true, "body": {}})"));
    transport->on("PUT", QStringLiteral("/api/v1/story-points/scale"), FakeReply::json(200, R"({"done": true, "body": [1, 2, 3]})"));
    // Listeners of the test itself, kept for its whole length. The deleted views take their own
    // along, and these make sure that someone still needs the two lists when they are refreshed.
    auto channels = container->listen(slackProjectChannelsProvider(QStringLiteral("p1")), [](const auto*, const auto&) {});
    auto detail = container->listen(projectDetailProvider(QStringLiteral("p1")), [](const auto*, const auto&) {});
    // One row for each kind of write: the request to hold, the list that has to load again and the
    // notice that has to appear. The start function returns the view, so the test can delete it
    // midway.
    struct Case {
        const char* name;
        QByteArray method;
        QString path;
        QString reloaded;
        QString notice;
        std::function<QWidget*()> start;  // opens the view and starts the write
    };
    const Case cases[] = {
        {"slack dialog", "POST", QStringLiteral("/api/v1/slack/channel-configs"),
         QStringLiteral("/api/v1/slack/channel-configs/project/p1"), QStringLiteral("Slack integration added successfully!"),
         [&]() -> QWidget* {
             auto* dialog = new DeskSlackProjectDialog(*container, QStringLiteral("p1"), QStringLiteral("Website"), content);
             dialog->show();
             // The channel can be chosen only once the list is there, so the dialog is filled in
             // after it has loaded.
             EXPECT_TRUE(waitUntil([&] {
                 settle();
                 return !dialog->channels().isEmpty();
             }, 5000));
             dialog->selectChannel(QStringLiteral("C1"));
             dialog->setChosen({QStringLiteral("task_created")});
             dialog->add();
             return dialog;
         }},
        {"estimation section", "PUT", QStringLiteral("/api/v1/story-points/scale"), QStringLiteral("/api/v1/projects/p1"),
         QStringLiteral("Point scale saved"),
         [&]() -> QWidget* {
             auto* section = new DeskEstimationSection(*container, QStringLiteral("p1"), true, content);
             section->show();
             settle();
             // Three values typed as text, enough for a save that is really sent.
             retype(section->field(), QStringLiteral("1, 2, 3"));
             section->save();
             return section;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both lists finish their first load here, so a later load can only be a refresh after the
        // write.
        test::waitFor(container->future(slackProjectChannelsProvider(QStringLiteral("p1"))));
        test::waitFor(container->future(projectDetailProvider(QStringLiteral("p1"))));
        transport->hold(c.method, c.path);
        // A guarded pointer, in case the view closes by itself; deleting it would then do nothing.
        QPointer<QWidget> view = c.start();
        ASSERT_TRUE(waitUntil([&] {
            settle();
            return transport->count(c.method, c.path) > 0;
        }, 5000));
        // Taken after the write was sent and before its answer, so only a reload that follows the
        // answer raises the count.
        const int loads = transport->count("GET", c.reloaded);
        delete view.data();  // dismissed, or left, while the write runs
        transport->release(c.method, c.path);
        EXPECT_TRUE(waitUntil([&] {
            settle();
            // The refresh and the notice come independently, so the wait ends only when both have
            // happened, although the view that began the write no longer exists.
            return transport->count("GET", c.reloaded) > loads && window->hasNotice();
        }, 5000));
        EXPECT_EQ(window->noticeText(), c.notice);
        // Clears the notice and the requests, or the next case would find the old notice and the
        // old counts and pass too early.
        window->dismiss();
        transport->clearRequests();
    }
}

TEST_F(ProjectSettingsTest, FailedPhaseListOffersRetryNotAdd) {
    // Replaces the fixture's reply before the section is created, so its very first load fails.
    // openPhases is not used here because it waits for a row that never comes.
    transport->on("GET", QStringLiteral("/api/v1/task-phases"), FakeReply::json(500, R"({"done": false, "message": "down"})"));
    auto* section = new DeskPhasesSection(*container, QStringLiteral("p1"), true, content);
    section->show();
    ASSERT_TRUE(waitUntil([&] {
        settle();
        return section->findChild<TlErrorState*>() != nullptr;
    }, 8000));
    // Without a list the section does not offer to add to it; only the error with its retry is
    // shown.
    EXPECT_EQ(section->findChild<QWidget*>(QStringLiteral("phase-add")), nullptr);
}

TEST_F(ProjectSettingsTest, FailedConfidenceAndExportListsShowTheFailureWithRetry) {
    transport->on("GET", QStringLiteral("/api/v1/projects/delivery-confidence/p1"),
                  FakeReply::json(500, R"({"done": false, "message": "down"})"));
    transport->on("GET", QStringLiteral("/api/v1/projects/p1/task-exports"), FakeReply::json(500, R"({"done": false, "message": "down"})"));
    // Functions that create the sections, so each is built in its own pass and the second does not
    // start loading during the first.
    const QList<std::pair<QString, std::function<QWidget*()>>> sections{
        {"confidence", [&] { return new DeskDeliveryConfidence(*container, QStringLiteral("p1"), true, content); }},
        {"exports", [&] { return new DeskTaskExportSection(*container, QStringLiteral("p1"), content); }}};
    for (const auto& [name, make] : sections) {
        QWidget* section = make();
        section->show();
        EXPECT_TRUE(waitUntil([&] {
            settle();
            // A notice counts only when it is visible and holds a button, which is the way to
            // retry; a hidden or merely informing notice does not end the wait.
            for (PsNotice* notice : section->findChildren<PsNotice*>())
                if (notice->isVisibleTo(section) && notice->findChild<TlButton*>()) return true;
            return false;
        }, 8000)) << name.toStdString();
        // Deleted by the event loop after this pass, which the next pass or TearDown runs.
        section->deleteLater();
    }
}

TEST_F(ProjectSettingsTest, ExportsSaveAFileAndPollAJobUntilReady) {
    // A file: offered to the save panel under the name the service gave.
    transport->on("POST", QStringLiteral("/api/v1/projects/p1/task-exports"), [](const HttpRequest&) {
        // The name offered later comes from the content-disposition header, so the reply needs its
        // headers as well as its text.
        FakeReply reply = FakeReply::json(200, "a,b\r\n");
        reply.headers = {{"content-type", "text/csv"}, {"content-disposition", "attachment; filename=\"WEB-tasks.csv\""}};
        return reply;
    });
    int polls = 0;
    transport->on("GET", QStringLiteral("/api/v1/projects/p1/task-exports"), [&polls](const HttpRequest&) {
        ++polls;
        // The first two loads report a job in progress and the third reports it ready, so the list
        // has to be asked three times before polling can end.
        const char* status = polls < 3 ? "Processing" : "Ready";
        return FakeReply::json(200, QByteArray(R"({"done": true, "body": [{"id": "j1", "status": ")") + status +
                                        R"(", "included": ["tasks"], "download_available": false}]})");
    });
    QString offered;
    // Replaces the save panel, which would otherwise wait for a person. It notes the suggested
    // name and returns no path, as if cancelled, so no file is written.
    setDeskSaveDialog([&offered](QWidget*, QString name, QString) -> QCoro::Task<std::optional<QString>> {
        offered = name;
        co_return std::nullopt;
    });
    auto* section = new DeskTaskExportSection(*container, QStringLiteral("p1"), content);
    section->show();
    // The first reply already reports a running job, which starts the polling before any export is
    // requested here.
    ASSERT_TRUE(waitUntil([&] {
        settle();
        return section->isPolling();
    }, 5000));
    section->startExport();
    ASSERT_TRUE(waitUntil([&] {
        settle();
        return !offered.isEmpty();
    }, 5000));
    EXPECT_EQ(offered, "WEB-tasks.csv");

    // The job list asks again every 5 s while a job is processing, then stops.
    const int first = polls;
    // The clock moves only here, so five seconds pass at once. With one load made so far, this
    // brings the second reply, still processing, and the next step brings the third, ready.
    clock.advance(5000);
    ASSERT_TRUE(waitUntil([&] {
        settle();
        return polls == first + 1;
    }, 5000));
    clock.advance(5000);
    ASSERT_TRUE(waitUntil([&] {
        settle();
        return !section->isPolling();
    }, 5000));
    const int settled = polls;
    // Long enough for three more polls, had the polling gone on.
    clock.advance(15000);
    settle();
    EXPECT_EQ(polls, settled);
    // The replaced panel refers to a local of this test, so it is taken out before that local
    // goes.
    setDeskSaveDialog({});
}

TEST_F(ProjectSettingsTest, GithubStatusChoiceRollsBackWhenRefused) {
    transport->on("GET", QStringLiteral("/api/v1/github/projects/p1/repositories"),
                  FakeReply::json(200, R"({"done": true, "body": {"configured": true, "connected": true, "can_connect": true,
      "linked": [{"id": "l1", "repository_id": "r1", "full_name": "demo/app", "default_base_branch": "main",
                  "status_map": {"pr_merged": "st2"}}],
      "available": [], "statuses": [{"id": "st1", "name": "Doing"}, {"id": "st2", "name": "Done"}]}})"));
    transport->on("PUT", QStringLiteral("/api/v1/github/projects/p1/repositories/l1"),
                  FakeReply::json(500, R"({"done": false, "message": "no"})"));
    auto* panel = new DeskGithubProjectPanel(*container, QStringLiteral("p1"), QStringLiteral("WEB"), true, content);
    panel->show();
    // The panel's change is made from a complete value, so the test takes the same loaded
    // repositories the panel reads.
    const GithubProjectRepos repos = test::waitFor(container->future(githubProjectReposProvider(QStringLiteral("p1"))));
    ASSERT_EQ(repos.linked.size(), 1);
    panel->setStatus(repos, repos.linked.first(), GithubTransition::branchCreated, QStringLiteral("st1"));
    // Read before anything settles: the choice shows at once, ahead of the service's answer.
    ASSERT_TRUE(panel->localValue().has_value());
    EXPECT_EQ(panel->localValue()->linked.first().statusMap.value(GithubTransition::branchCreated), "st1");
    const QJsonObject sent = sentBody("PUT", QStringLiteral("/api/v1/github/projects/p1/repositories/l1"));
    // The map is sent whole, with all three transitions. "pr_merged" keeps its earlier status, and
    // "pr_opened", which has none, goes as null instead of being left out.
    EXPECT_EQ(sent.value("status_map").toObject().keys(), QStringList({"branch_created", "pr_merged", "pr_opened"}));
    EXPECT_TRUE(sent.value("status_map").toObject().value("pr_opened").isNull());
    ASSERT_TRUE(waitUntil([&] {
        settle();
        // The refusal takes back only the new choice. The local value stays, without an entry for
        // branchCreated.
        return panel->localValue() && !panel->localValue()->linked.first().statusMap.contains(GithubTransition::branchCreated);
    }, 5000));
}

// The repository picker keeps the focus, and what is typed in it, while the arrows change the choice and while
// the list loads again; only the Link button follows the choice.
TEST_F(ProjectSettingsTest, GithubPickerKeepsTheFocusWhileTheChoiceChanges) {
    // One repository is linked already and three more are available, so the picker has three
    // options and leaves the linked one out.
    transport->on("GET", QStringLiteral("/api/v1/github/projects/p1/repositories"),
                  FakeReply::json(200, R"({"done": true, "body": {"configured": true, "connected": true, "can_connect": true,
      "linked": [{"id": "l1", "repository_id": "r9", "full_name": "demo/site", "default_base_branch": "main"}],
      "available": [{"id": "r1", "full_name": "demo/app"}, {"id": "r2", "full_name": "demo/api", "is_private": true},
                    {"id": "r3", "full_name": "demo/docs"}],
      "statuses": [{"id": "st1", "name": "Doing"}]}})"));
    auto* panel = new DeskGithubProjectPanel(*container, QStringLiteral("p1"), QStringLiteral("WEB"), true, content);
    panel->show();
    ASSERT_TRUE(waitUntil([&] {
        settle();
        return panel->picker() != nullptr && panel->picker()->options().size() == 3;
    }, 5000));
    TlComboField* picker = panel->picker();
    // Turns null if the picker is rebuilt, which would also lose the focus and the typed text.
    const QPointer<TlComboField> kept = picker;
    auto* link = panel->findChild<TlButton*>(QStringLiteral("github-link"));
    ASSERT_NE(link, nullptr);
    // Nothing is chosen yet, so there is nothing to link.
    EXPECT_FALSE(link->isEnabled());
    picker->lineEdit()->setFocus(Qt::TabFocusReason);
    test::press(Qt::Key_Down);  // opens the list
    test::press(Qt::Key_Down);
    test::press(Qt::Key_Return);
    settle();
    ASSERT_FALSE(kept.isNull());
    EXPECT_EQ(panel->picker(), kept.data());
    EXPECT_EQ(kept->current(), "r1");
    // The focus may sit in the box or in a part of it, such as its line edit, so both count.
    EXPECT_TRUE(kept->hasFocus() || kept->isAncestorOf(QApplication::focusWidget()));
    EXPECT_TRUE(link->isEnabled());
    // The same keys again: the first opens the list, the second goes on from r1 to r2.
    test::press(Qt::Key_Down);
    test::press(Qt::Key_Down);
    test::press(Qt::Key_Return);
    settle();
    EXPECT_EQ(kept->current(), "r2");
    EXPECT_TRUE(kept->hasFocus() || kept->isAncestorOf(QApplication::focusWidget()));

    // The list loads again (a link elsewhere): the same box, the same choice, the focus still in it.
    container->invalidate(*githubProjectReposProvider(QStringLiteral("p1")));
    // Counted before the next settle, so the wait ends only with a request made after this point.
    const int gets = transport->count("GET", QStringLiteral("/api/v1/github/projects/p1/repositories"));
    ASSERT_TRUE(waitUntil([&] {
        settle();
        return transport->count("GET", QStringLiteral("/api/v1/github/projects/p1/repositories")) > gets;
    }, 5000));
    // The wait ends when the request is made; this gives its answer time to reach the panel before
    // the checks.
    settle();
    EXPECT_EQ(panel->picker(), kept.data());
    EXPECT_EQ(kept->current(), "r2");
    EXPECT_TRUE(kept->hasFocus() || kept->isAncestorOf(QApplication::focusWidget()));
    // The row of the linked repository is there after the reload too, so the whole panel was
    // updated and not only the picker.
    EXPECT_NE(panel->findChild<QWidget*>(QStringLiteral("github-branch-l1")), nullptr);
}

TEST_F(ProjectSettingsTest, SlackDialogRefusesWithoutChannelOrTypesAndSendsTableOrder) {
    transport->on("GET", QStringLiteral("/api/v1/slack/channels"),
                  FakeReply::json(200, R"({"done": true, "body": [{"id": "C1", "channel_name": "general"},
      {"id": "C2", "channel_name": "old", "is_archived": true}]})"));
    transport->on("POST", QStringLiteral("/api/v1/slack/channel-configs"), FakeReply::json(200, R"({"done": true, "body": {}})"));
    auto* dialog = new DeskSlackProjectDialog(*container, QStringLiteral("p1"), QStringLiteral("Website"), content);
    dialog->show();
    ASSERT_TRUE(waitUntil([&] {
        settle();
        return !dialog->channels().isEmpty();
    }, 5000));
    // The check on the number of channels also makes sure that C1 is the one left to choose.
    EXPECT_EQ(dialog->channels().size(), 1);  // the archived channel is left out
    dialog->add();
    // The missing channel is the first thing reported, before the notification types are looked
    // at.
    EXPECT_EQ(dialog->errorText(), "Please select a Slack channel");
    dialog->selectChannel(QStringLiteral("C1"));
    dialog->setChosen({});
    dialog->add();
    EXPECT_EQ(dialog->errorText(), "Please select at least one notification type");
    settle();
    // Settled first, so a request from either refused attempt would have been sent and counted by
    // now.
    EXPECT_EQ(transport->count("POST", QStringLiteral("/api/v1/slack/channel-configs")), 0);
    // Chosen in the reverse of the order expected in the request, which shows that the dialog
    // sorts them.
    dialog->setChosen({QStringLiteral("comment_added"), QStringLiteral("task_created")});
    dialog->add();
    const QJsonObject body = sentBody("POST", QStringLiteral("/api/v1/slack/channel-configs"));
    EXPECT_EQ(body.value("notificationTypes").toArray(), QJsonArray({"task_created", "comment_added"}));
    // The test never sets this, so false is what the dialog sends by default.
    EXPECT_EQ(body.value("autoJoin"), QJsonValue(false));
    EXPECT_EQ(body.value("slackChannelId"), QJsonValue("C1"));
}

}  // namespace

