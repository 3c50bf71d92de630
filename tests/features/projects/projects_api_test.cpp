// The API classes of projects, project templates and task templates through the main HTTP client over a
// scripted transport: one golden request per operation, and how replies are read.
#include "features/projects/data/projects_api.h"

#include <gtest/gtest.h>

#include <QTimeZone>
#include <functional>

#include "core/json/json_error.h"
#include "core/utils/errors.h"
#include "features/projects/data/project_epics_api.h"
#include "features/projects/data/project_templates_api.h"
#include "features/projects/data/software_issues_api.h"
#include "features/projects/data/task_templates_api.h"
#include "tests/features/projects/projects_fixture.h"
#include "tests/features/tasks/json_cases.h"

namespace tallowen {
namespace {

using test::FakeReply;

// Turns a task with any result into one without, so that it fits Golden::call. Only the value is
// dropped: an exception from the awaited task still comes out of the co_await, so a failing
// operation fails its row. The task is taken by value because the coroutine frame must own it
// while suspended, and moved because a QCoro task cannot be copied.
template <class T>
QCoro::Task<> discard(QCoro::Task<T> task) {
    co_await std::move(task);
}

// One operation and the request it must send.
struct Golden {
    const char* name;
    // A function and not a ready task, because QCoro tasks start running as soon as they are
    // created. The request must go out only after the row's route is set and the request log is
    // cleared.
    std::function<QCoro::Task<>()> call;
    QByteArray method;
    QString path;      // as sent, with the query
    // This pointer does not own its text, so whatever it points to must live until expectGolden
    // has returned.
    const char* body;  // nullptr: no body
};

// Gives the API classes from the fixture's scope together with two ways to script the transport.
// expectGolden answers a whole table with one reply and checks what was sent; `reply` sets a
// single route, after which the test looks at what the API returns or throws.
class ApiTest : public test::ProjectsFixture {
protected:
    // Answers every route with `reply` and checks each row's request.
    void expectGolden(const QList<Golden>& table, const QByteArray& reply) {
        for (const Golden& row : table) {
            SCOPED_TRACE(row.name);
            // Routes are registered without the query, so the part from '?' on is cut off here,
            // while the full path with its query is compared below. All rows share one reply,
            // which must therefore satisfy the strictest reader in the table, such as a create
            // that needs an id.
            transport->on(row.method, row.path.section(u'?', 0, 0), FakeReply::json(200, reply));
            // Without this, a row that sends nothing would be judged by the request of the row
            // before it.
            transport->clearRequests();
            EXPECT_NO_THROW(test::waitFor(row.call()));
            // A fatal failure leaves only this helper, so the remaining rows are skipped but the
            // calling test goes on after the table. The check is needed because last() must not be
            // called on an empty list.
            ASSERT_FALSE(transport->requests().isEmpty());
            const HttpRequest& sent = transport->requests().last();
            EXPECT_EQ(sent.method, row.method);
            // The fully encoded form keeps escapes visible. The id "p 1/x" has to appear as
            // p%201%2Fx; with a bare slash it would be read as two path segments.
            EXPECT_EQ(sent.url.toString(QUrl::FullyEncoded), QStringLiteral("https://service.test") + row.path);
            if (row.body) {
                // A missing body becomes the text "(none)", so the row fails with a readable
                // difference instead of an exception from value(). The comparison is byte for
                // byte, which makes the key order part of the contract.
                EXPECT_EQ(sent.body.value_or("(none)").toStdString(), std::string(row.body));
            } else {
                EXPECT_EQ(sent.body, std::nullopt);
            }
        }
    }
    // Several tests call this again for the same method and path and rely on the newer answer
    // replacing the older one. The status stays 200 by default even for refusals, which are told
    // by "done": false in the body.
    void reply(const QByteArray& method, const QString& path, const QByteArray& body, int status = 200) {
        transport->on(method, path, FakeReply::json(status, body));
    }

    // The rows capture the returned shared pointer by copy, so each stored call keeps its API
    // object alive.
    std::shared_ptr<ProjectsApi> projects() { return scope().read(projectsApiProvider); }
    std::shared_ptr<ProjectTemplatesApi> templates() { return scope().read(projectTemplatesApiProvider); }
    std::shared_ptr<TaskTemplatesApi> taskTemplates() { return scope().read(taskTemplatesApiProvider); }
};

TEST_F(ApiTest, ProjectsSendTheirGoldenRequests) {
    const auto api = projects();
    // Only the view is changed from the default query, yet the grouped request sorts by priority
    // in descending order and adds groupBy, while the plain page sorts by name in ascending order.
    // The two views thus do not share one sort setting.
    const ProjectListQuery grouped =
        ProjectListQuery().copyWith([](ProjectListQueryFields& f) { f.view = ProjectListView::group; });
    // Shared by `page` and `list`, because `list` sends the same default query. Its search text is
    // trimmed first: "  " leaves no search parameter at all, and " ab " adds search=ab at the end.
    const QString listQuery = "index=1&size=20&field=name&order=ascend&filter=0";
    // The archive and favourite toggles are GET requests, although they change the project.
    // Update, delete and archive repeat the project id as current_project_id in the query, while
    // the favourite toggle does not. Create trims the name and sends "general" unless its last
    // argument asks for software. The update body keeps the order in which the map was filled,
    // zeta before name.
    expectGolden(
        {
            {"grouped", [=] { return discard(api->grouped(grouped)); }, "GET",
             "/api/v1/projects/grouped?index=1&size=20&field=priority&order=descend&filter=0&groupBy=priority",
             nullptr},
            {"page", [=] { return discard(api->page(ProjectListQuery())); }, "GET", "/api/v1/projects?" + listQuery,
             nullptr},
            {"list, blank search", [=] { return discard(api->list("  ")); }, "GET", "/api/v1/projects?" + listQuery,
             nullptr},
            {"list, search", [=] { return discard(api->list(" ab ")); }, "GET",
             "/api/v1/projects?" + listQuery + "&search=ab", nullptr},
            {"detail", [=] { return discard(api->detail("p 1/x")); }, "GET", "/api/v1/projects/p%201%2Fx", nullptr},
            {"raw", [=] { return discard(api->raw("p1")); }, "GET", "/api/v1/projects/p1", nullptr},
            {"create", [=] { return discard(api->create(" Alpha ", "#164c9b", "s1")); }, "POST", "/api/v1/projects",
             R"({"name":"Alpha","color_code":"#164c9b","status_id":"s1","project_type":"general"})"},
            {"create, software", [=] { return discard(api->create("B", "#fff", "s2", true)); }, "POST",
             "/api/v1/projects", R"({"name":"B","color_code":"#fff","status_id":"s2","project_type":"software"})"},
            {"update", [=] { return api->update("p1", JsonMap{{"zeta", 1}, {"name", "A"}}); }, "PUT",
             "/api/v1/projects/p1?current_project_id=p1", R"({"zeta":1,"name":"A"})"},
            {"delete", [=] { return api->deleteProject("p1"); }, "DELETE", "/api/v1/projects/p1?current_project_id=p1",
             nullptr},
            {"archive", [=] { return api->toggleArchive("p1"); }, "GET",
             "/api/v1/projects/archive-all/p1?current_project_id=p1", nullptr},
            {"favourite", [=] { return api->toggleFavorite("p1"); }, "GET", "/api/v1/projects/favorite/p1", nullptr},
            {"priorities", [=] { return discard(api->priorities()); }, "GET", "/api/v1/project-priorities", nullptr},
            {"statuses", [=] { return discard(api->statuses()); }, "GET", "/api/v1/project-statuses", nullptr},
            {"categories", [=] { return discard(api->categories()); }, "GET", "/api/v1/project-categories", nullptr},
            {"healths", [=] { return discard(api->healths()); }, "GET", "/api/v1/project-healths", nullptr},
        },
        R"({"done": true, "body": {"id": "p1", "name": "N"}})");
}

TEST_F(ApiTest, TheTaskDetailsIssueTypeAndEpic) {
    const auto epics = scope().read(projectEpicsApiProvider);
    const auto issues = scope().read(softwareIssuesApiProvider);
    // The task id goes into the path, escaped, and the project id into the body. Taking a task out
    // of its epic sends an explicit "epic_id":null; the key is not left out.
    expectGolden(
        {
            {"issue type", [=] { return issues->setType("p1", "t 1", kIssueBug); }, "PUT",
             "/api/v1/software-issues/t%201/type", R"({"project_id":"p1","issue_type":"bug"})"},
            {"epic", [=] { return epics->assign("p1", "t1", QString("e1")); }, "PUT", "/api/v1/project-epics/assign/t1",
             R"({"project_id":"p1","epic_id":"e1"})"},
            {"no epic", [=] { return epics->assign("p1", "t1", std::nullopt); }, "PUT",
             "/api/v1/project-epics/assign/t1", R"({"project_id":"p1","epic_id":null})"},
        },
        R"({"done": true, "body": {}})");
    // The refusal arrives with HTTP status 200, so the exception can only come from "done": false
    // in the envelope. The call returns no value, and the reply has to be checked all the same.
    reply("PUT", "/api/v1/software-issues/t1/type", R"({"done": false, "message": "A sub-task keeps its type"})");
    EXPECT_THROW(test::waitFor(issues->setType("p1", "t1", kIssueStory)), RequestException);
}

TEST_F(ApiTest, ProjectRepliesAreReadAsTheyCome) {
    const auto api = projects();
    reply("GET", "/api/v1/projects",
          R"({"done": true, "body": {"data": [{"id": "1", "name": "A"}, 7], "total": "15"}})");
    // The stray 7 in the list is skipped instead of failing the page, and the total is accepted as
    // text, so "15" becomes 15. The total is the service's own figure and is not corrected to the
    // single item that was read.
    const ProjectPage page = test::waitFor(api->page(ProjectListQuery()));
    EXPECT_EQ(page->items, QList<Project>({Project({.id = "1", .name = "A"})}));
    EXPECT_EQ(page->total, 15);

    reply("GET", "/api/v1/projects/grouped",
          R"({"done": true, "body": {"data": {"data": [{"group_name": "High", "projects": []}]}, "total_projects": 4}})");
    // In this reply the groups sit two levels down, under data.data, while total_projects stands
    // beside the outer "data". No total for the groups is given, so totalGroups is 0 even though
    // one group was read: it is not counted from the list.
    const ProjectGroupPage groups = test::waitFor(api->grouped(ProjectListQuery()));
    ASSERT_EQ(groups->groups.size(), 1);
    EXPECT_EQ(groups->groups[0]->groupName, "High");
    EXPECT_EQ(groups->totalGroups, 0);
    EXPECT_EQ(groups->totalProjects, 4);

    reply("GET", "/api/v1/project-healths",
          R"({"done": true, "body": [{"id": 3, "name": null, "color_code": "#fff"}, {"name": "No id"}]})");
    // The number 3 becomes the id "3" and the null name becomes an empty text, while the entry
    // without an id is dropped and the call still succeeds.
    EXPECT_EQ(test::waitFor(api->healths()),
              QList<ProjectHealthOption>({ProjectHealthOption({.id = "3", .name = "", .colorCode = "#fff"})}));

    // The raw object keeps the service's key order.
    reply("GET", "/api/v1/projects/p1", R"({"done": true, "body": {"id": "p1", "zeta": 1, "alpha": [2]}})");
    // A container that sorts its keys, as QJsonObject does, would give alpha before id and zeta,
    // so this order shows that the raw object is not passed through one.
    EXPECT_EQ(test::waitFor(api->raw("p1")).keys(), QStringList({"id", "zeta", "alpha"}));
}

TEST_F(ApiTest, MissingProjectsAndIdsFail) {
    const auto api = projects();
    reply("GET", "/api/v1/projects/gone", R"({"done": true, "body": {}})");
    // The envelope reports success here, but an empty body means there is no project. Both
    // `detail` and `raw` turn that into NotFoundException, which keeps it apart from a refusal by
    // the service.
    EXPECT_THROW(test::waitFor(api->detail("gone")), NotFoundException);
    EXPECT_THROW(test::waitFor(api->raw("gone")), NotFoundException);
    reply("GET", "/api/v1/projects/nope", R"({"done": false, "message": "No access"})");
    // Written as try and catch because the message is checked too: the service's own text must
    // reach the caller. If nothing is thrown, ADD_FAILURE reports it; an exception of another type
    // leaves the test body, and GoogleTest counts that as a failure.
    try {
        test::waitFor(api->detail("nope"));
        ADD_FAILURE() << "read";
    } catch (const RequestException& e) {
        EXPECT_EQ(e.message(), "No access");
    }
    // A create whose reply names no project is no success.
    reply("POST", "/api/v1/projects", R"({"done": true, "body": {"name": "Alpha"}})");
    // The same JsonError is expected for an id that is missing, null or empty. The caller can
    // therefore rely on a returned id never being blank, and the last reply shows that "p9" comes
    // back unchanged.
    EXPECT_THROW(test::waitFor(api->create("Alpha", "#fff", "s1")), JsonError);
    reply("POST", "/api/v1/projects", R"({"done": true, "body": {"id": null}})");
    EXPECT_THROW(test::waitFor(api->create("Alpha", "#fff", "s1")), JsonError);
    reply("POST", "/api/v1/projects", R"({"done": true, "body": {"id": ""}})");
    EXPECT_THROW(test::waitFor(api->create("Alpha", "#fff", "s1")), JsonError);
    reply("POST", "/api/v1/projects", R"({"done": true, "body": {"id": "p9"}})");
    EXPECT_EQ(test::waitFor(api->create("Alpha", "#fff", "s1")), "p9");
    // Writes check the envelope too.
    reply("DELETE", "/api/v1/projects/p1", R"({"done": false, "message": "Locked"})");
    EXPECT_THROW(test::waitFor(api->deleteProject("p1")), RequestException);
}

TEST_F(ApiTest, TemplatesSendTheirGoldenRequests) {
    const auto api = templates();
    TemplateDefinition plan;
    // The blanks around the name check the trimming: both "name" and "templateName" must be sent
    // as "Plan".
    plan.name = " Plan ";
    const QString base = "/api/v1/project-templates";
    // The opening brace is left out on purpose, so that each row can put its own start in front: a
    // bare "{" for the update, or the template id and templateName for the copy. The phase label
    // and colour in it are what an otherwise untouched TemplateDefinition writes.
    const char* emptyPayload =
        R"("name":"Plan","phase_label":"Phase","color_code":"#1890ff","phases":[],"status":[],"labels":[],"tasks":[]})";
    // Used by one of three library rows that differ in their overrides. Both nullopt and an empty
    // map leave settings_overrides out of the body, and only a map with entries adds the key.
    const JsonMap overrides{{"category_id", "c1"}};
    // Some bodies below are c_str() of temporary strings. They stay valid because the temporaries
    // live until the end of this whole call expression; moving the table into a local variable
    // would leave those pointers dangling. The shared reply carries a project_id because the calls
    // that make a project fail without one.
    expectGolden(
        {
            {"tallowen", [=] { return discard(api->tallowen()); }, "GET", base + "/tallowen-templates", nullptr},
            {"library", [=] { return discard(api->library()); }, "GET", base + "/custom-templates", nullptr},
            {"detail, library", [=] { return discard(api->detail("t 1", true)); }, "GET",
             base + "/custom-template/t%201", nullptr},
            {"detail, built-in", [=] { return discard(api->detail("b1", false)); }, "GET",
             base + "/tallowen-templates/b1", nullptr},
            {"definition", [=] { return discard(api->definition("b1", false)); }, "GET",
             base + "/tallowen-templates/b1", nullptr},
            {"library settings", [=] { return discard(api->librarySettings("t1")); }, "GET",
             base + "/custom-template/t1", nullptr},
            {"update definition", [=] { return api->updateDefinition("t1", plan); }, "PUT",
             base + "/custom-template/t1", (std::string("{") + emptyPayload).c_str()},
            {"copy from a built-in one", [=] { return api->copyFromTallowen("b1", plan); }, "POST",
             base + "/custom-template/from-tallowen",
             (std::string(R"({"tallowen_template_id":"b1","templateName":"Plan",)") + emptyPayload).c_str()},
            {"from a project",
             [=] {
                 // dateOffsets is missing from the task choices given here, yet the request must
                 // contain it as true, added after the others. includeCustomColumns is derived
                 // from the project choices and is false because they hold no customColumns.
                 return api->createFromProject(" Kit ", "p1", {{"statuses", true}, {"labels", false}},
                                               {{"budget", true}}, {{"status", true}, {"billable", false}});
             },
             "POST", base + "/custom-template",
             R"({"project_id":"p1","templateName":"Kit","projectIncludes":{"statuses":true,"labels":false},)"
             R"("projectSettingsIncludes":{"budget":true},)"
             R"("taskIncludes":{"status":true,"billable":false,"dateOffsets":true},"includeCustomColumns":false})"},
            {"from a project, custom columns, offsets given",
             [=] {
                 // Here dateOffsets is given as false and must still be sent as true, in the place
                 // where the caller put it. The customColumns choice appears twice, once inside
                 // projectIncludes and once as includeCustomColumns. Empty settings are sent as {}
                 // and not dropped.
                 return api->createFromProject("Kit", "p1", {{"customColumns", true}}, {},
                                               {{"dateOffsets", false}, {"status", true}});
             },
             "POST", base + "/custom-template",
             R"({"project_id":"p1","templateName":"Kit","projectIncludes":{"customColumns":true},)"
             R"("projectSettingsIncludes":{},"taskIncludes":{"dateOffsets":true,"status":true},)"
             R"("includeCustomColumns":true})"},
            {"a project from a built-in one, blank name",
             [=] { return discard(api->createFromTallowen("b1", "#164c9b", "   ")); }, "POST",
             base + "/import-template", R"({"template_id":"b1","color_code":"#164c9b"})"},
            {"a project from a built-in one", [=] { return discard(api->createFromTallowen("b1", "#164c9b", " Alpha ")); },
             "POST", base + "/import-template",
             R"({"template_id":"b1","project_name":"Alpha","color_code":"#164c9b"})"},
            {"a project from the library, no overrides",
             [=] { return discard(api->createFromLibrary("t1", "#fff", " Alpha ", std::nullopt, QDate(2025, 3, 5))); },
             "POST", base + "/import-custom-template",
             R"({"template_id":"t1","project_name":"Alpha","color_code":"#fff","start_date":"2025-03-05"})"},
            {"a project from the library, empty overrides",
             [=] { return discard(api->createFromLibrary("t1", "#fff", "A", JsonMap(), QDate(2025, 3, 5))); },
             "POST", base + "/import-custom-template",
             R"({"template_id":"t1","project_name":"A","color_code":"#fff","start_date":"2025-03-05"})"},
            {"a project from the library, overrides",
             [=] { return discard(api->createFromLibrary("t1", "#fff", "A", overrides, QDate(2025, 3, 5))); },
             "POST", base + "/import-custom-template",
             R"({"template_id":"t1","project_name":"A","color_code":"#fff","start_date":"2025-03-05",)"
             R"("settings_overrides":{"category_id":"c1"}})"},
            {"rename", [=] { return api->rename("t1", " New "); }, "PATCH", base + "/custom-template/t1",
             R"({"name":"New"})"},
            {"share", [=] { return api->setScope("t1", kTemplateScopeOrganization); }, "PATCH",
             base + "/custom-template/t1/scope", R"({"scope":"organization"})"},
            {"duplicate", [=] { return api->duplicate("t1"); }, "POST", base + "/custom-template/t1/duplicate",
             nullptr},
            {"delete", [=] { return api->deleteTemplate("t1"); }, "DELETE", base + "/custom-template/t1", nullptr},
        },
        R"({"done": true, "body": {"project_id": 42}})");
}

TEST_F(ApiTest, ProjectsMadeFromTemplatesNeedAnId) {
    const auto api = templates();
    reply("POST", "/api/v1/project-templates/import-template", R"({"done": true, "body": {"project_id": 42}})");
    // The service may send the id as a number; it is returned as text, 42 becoming "42". A null or
    // absent project_id is an error, because the caller would otherwise have no project to work
    // with.
    EXPECT_EQ(test::waitFor(api->createFromTallowen("b1", "#fff", "A")), "42");
    reply("POST", "/api/v1/project-templates/import-template", R"({"done": true, "body": {"project_id": null}})");
    EXPECT_THROW(test::waitFor(api->createFromTallowen("b1", "#fff", "A")), JsonError);
    reply("POST", "/api/v1/project-templates/import-custom-template", R"({"done": true, "body": {}})");
    EXPECT_THROW(test::waitFor(api->createFromLibrary("t1", "#fff", "A", std::nullopt, QDate(2025, 1, 1))), JsonError);
}

TEST_F(ApiTest, TaskTemplatesSendTheirGoldenRequests) {
    const auto api = taskTemplates();
    // Only the name and the minutes are set, and only these two keys may appear in the bodies
    // below. Unlike the project records, a template task does not write its unset fields as null.
    const QList<TemplateTask> tasks{TemplateTask({.name = "A", .totalMinutes = 30})};
    const QString base = "/api/v1/task-templates";
    // Create and update wrap the tasks in an object with the name. The import sends the bare task
    // list as its body, with the project in the path and the template id in the query.
    expectGolden(
        {
            {"list", [=] { return discard(api->list()); }, "GET", base, nullptr},
            {"detail", [=] { return discard(api->detail("t1")); }, "GET", base + "/t1", nullptr},
            {"create", [=] { return api->create(" Sprint set ", tasks); }, "POST", base,
             R"({"name":"Sprint set","tasks":[{"name":"A","total_minutes":30}]})"},
            {"update", [=] { return api->update("t1", "Kit", tasks); }, "PUT", base + "/t1",
             R"({"name":"Kit","tasks":[{"name":"A","total_minutes":30}]})"},
            {"import", [=] { return api->importInto("p1", "t1", tasks); }, "POST", base + "/import/p1?templateId=t1",
             R"([{"name":"A","total_minutes":30}])"},
            {"duplicate", [=] { return api->duplicate("t1"); }, "POST", base + "/t1/duplicate", nullptr},
            {"unshare", [=] { return api->setScope("t1", kTemplateScopeTeam); }, "PATCH", base + "/t1/scope",
             R"({"scope":"team"})"},
            {"delete", [=] { return api->deleteTemplate("t1"); }, "DELETE", base + "/t1", nullptr},
        },
        R"({"done": true, "body": {}})");
}

TEST_F(ApiTest, TemplateListsAndPreviews) {
    reply("GET", "/api/v1/project-templates/custom-templates",
          R"({"done": true, "body": [{"id": "t1", "name": null, "task_count": "12", "phase_count": null,
              "scope": "organization", "can_manage": true, "created_at": "2026-01-02T03:04:05Z"}]})");
    const QList<ProjectTemplate> library = test::waitFor(templates()->library());
    ASSERT_EQ(library.size(), 1);
    // A null name is read as empty text, the text "12" as the number 12 and a null count as 0, so
    // these fields do not fail a template.
    EXPECT_EQ(library[0]->name, "");
    EXPECT_EQ(library[0]->taskCount, 12);
    EXPECT_EQ(library[0]->phaseCount, 0);
    EXPECT_TRUE(isSharedScope(library[0]->scope));
    EXPECT_FALSE(isSharedScope(std::optional<QString>("team")));
    EXPECT_TRUE(library[0]->canManage);
    EXPECT_EQ(library[0]->createdAt, QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5), QTimeZone::utc()));
    // The writer gives the normalised values and not the received ones: the count that came as
    // text is now a number, and the time gains milliseconds, 03:04:05Z becoming 03:04:05.000Z.
    EXPECT_EQ(test::written(library[0]),
              R"({"id":"t1","name":"","image_url":null,"color_code":null,"task_count":12,"phase_count":0,)"
              R"("scope":"organization","can_manage":true,"created_at":"2026-01-02T03:04:05.000Z"})");
    // One bad element fails the list.
    for (const char* bad : {R"({"id": 5})", R"({"id": "t", "scope": 3})", R"({"id": "t", "can_manage": "yes"})",
                            R"({"id": "t", "created_at": "soon"})"}) {
        SCOPED_TRACE(bad);
        reply("GET", "/api/v1/project-templates/tallowen-templates",
              QByteArray(R"({"done": true, "body": [)") + bad + "]}");
        EXPECT_THROW(test::waitFor(templates()->tallowen()), JsonError);
    }

    reply("GET", "/api/v1/project-templates/tallowen-templates/b1",
          R"({"done": true, "body": {"name": "Launch", "description": null,
              "phases": [{"name": "Plan", "color_code": "#0ea5e9"}, {"name": 4}],
              "status": [{"name": "To do"}],
              "tasks": [{"name": "Brief", "status_name": "To do"}, {"name": "Sub", "parent_task_id": "t1"},
                        {"name": 3}, {"name": "Ship", "parent_task_id": null}]}})");
    // The second argument picks the source: false asks for the built-in template, whose route is
    // scripted above, and true would ask for the library one. Phases and tasks whose name is not a
    // text are left out, and so is "Sub", which has a parent. "Ship" stays because a null parent
    // counts as none.
    const TemplatePreview preview = test::waitFor(templates()->detail("b1", false));
    EXPECT_EQ(preview->name, "Launch");
    EXPECT_EQ(preview->phases, QList<TemplateSwatch>({TemplateSwatch({.name = "Plan", .color = "#0ea5e9"})}));
    EXPECT_EQ(preview->statuses, QList<TemplateSwatch>({TemplateSwatch({.name = "To do"})}));
    EXPECT_EQ(preview->tasks, QList<TemplatePreviewTask>({TemplatePreviewTask({.name = "Brief", .status = "To do"}),
                                                          TemplatePreviewTask({.name = "Ship"})}));
    reply("GET", "/api/v1/project-templates/tallowen-templates/odd", R"({"done": true, "body": [1]})");
    // A body that is a list instead of a map gives an empty preview, not an exception.
    EXPECT_EQ(test::waitFor(templates()->detail("odd", false)), TemplatePreview());
}

TEST_F(ApiTest, TaskTemplateListSkipsEntriesWithoutAnId) {
    reply("GET", "/api/v1/task-templates",
          R"({"done": true, "body": [{"id": 42, "name": null, "can_manage": "true", "created_at": "later"},
              {"name": "No id"}, {"id": "t2", "name": "Kit", "scope": "team", "can_manage": true}]})");
    const QList<TaskTemplateSummary> list = test::waitFor(taskTemplates()->list());
    // The first entry shows what this reader lets pass: the number 42 becomes the id "42", the
    // text "true" does not grant can_manage, and the date "later" is read as no date. All of these
    // end up as defaults, so the expected value names only id and name.
    EXPECT_EQ(list, QList<TaskTemplateSummary>({TaskTemplateSummary({.id = "42", .name = ""}),
                                                TaskTemplateSummary({.id = "t2", .name = "Kit", .scope = "team",
                                                                     .canManage = true})}));
    reply("GET", "/api/v1/task-templates", R"({"done": true, "body": [{"id": "t", "scope": 1}]})");
    // The leniency does not extend to the scope, where a number fails the whole list.
    EXPECT_THROW(test::waitFor(taskTemplates()->list()), JsonError);
    reply("GET", "/api/v1/task-templates/x", R"({"done": true, "body": "none"})");
    // Content of the wrong kind, here a text in place of a map, is read as an empty template.
    EXPECT_EQ(test::waitFor(taskTemplates()->detail("x")), TaskTemplateContent());
}

}  // namespace
}  // namespace tallowen
