// The projects list and its dialogs over a scripted service: what the list asks for when headers, view and
// grouping change; the cells and who sees Create and archive; the bodies the new project dialog sends
// (blank, built-in, the template choice while software is on); the library overrides sent at the moment of
// Create; the number fields of the library settings; and the deletion dialog with its flow.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QTest>
#include <QUrlQuery>

#include "core/utils/colour_codes.h"
#include "core/widgets/tl_button.h"
#include "core/widgets/tl_data_table.h"
#include "core/widgets/tl_filter_bar.h"
#include "core/widgets/tl_menu_chip.h"
#include "core/widgets/tl_text_field.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_overlay.h"
#include "core/widgets/tl_table_parts.h"
#include "desktop/pages/projects/desk_library_settings.h"
#include "desktop/pages/projects/desk_new_project_dialog.h"
#include "desktop/navigation/desk_router.h"
#include "desktop/pages/projects/desk_projects_page.h"
#include "desktop/pages/projects/desk_template_dialogs.h"
#include "features/projects/application/pinned_projects.h"
#include "l10n/gen/app_localizations.h"
#include "features/projects/application/project_list_state.h"
#include "features/projects/presentation/delete_project_dialog.h"
#include "tests/features/projects/projects_fixture.h"

namespace tallowen {
namespace {

// Two opposite rows. "p1" has no tasks and none of the optional fields, so its cells show dashes
// and 0%; "p2" has them filled in and 4 of 4 tasks done, so it shows 100% and no dash. The total
// of 2 is what the count label turns into "2 projects".
const QByteArray kScreensRows = R"({"done": true, "body": {"data": [
  {"id": "p1", "name": "Bare", "favorite": false, "archived": false, "all_tasks_count": 0, "completed_tasks_count": 0},
  {"id": "p2", "name": "Done", "status": "Open", "status_color": "#22c55e", "client_name": "Acme",
   "category_name": "Ops", "priority_name": "High", "priority_color": "#f97316",
   "all_tasks_count": 4, "completed_tasks_count": 4}], "total": 2}})";

// Puts the projects page and its dialogs on a scripted transport: a test says what the service
// answers, works the widgets or providers, settles, and reads back the requests that went out. The
// page needs a signed-in user first, since what it offers depends on the role.
class ProjectsScreens : public test::ProjectsFixture {
protected:
    ProjectsScreens() {
        // Gives the list, the grouped view and the lookups an answer before a page is built. A
        // test that needs another one scripts the same path again, as the new project test does
        // with the statuses. The grouped answer has no groups, which is what brings up the empty
        // view.
        transport->on("GET", "/api/v1/projects", test::FakeReply::json(200, kScreensRows));
        transport->on("GET", "/api/v1/projects/grouped",
                      test::FakeReply::json(200, R"({"done": true, "body": {"data": [], "total_groups": 0, "total_projects": 0}})"));
        for (const char* lookup : {"/api/v1/project-statuses", "/api/v1/project-priorities", "/api/v1/project-categories",
                                   "/api/v1/clients/lookup"})
            transport->on("GET", QString::fromLatin1(lookup), test::FakeReply::json(200, R"({"done": true, "body": []})"));
    }
    // Signs in to team "t1" as a plain member; for an owner the user is then replaced and the
    // sign-in state loaded again.
    void signInAsOwner(bool owner) {
        signInTo(QStringLiteral("t1"));
        if (!owner) return;
        *authUser = AuthUser({.id = "u1", .email = "ada@example.test", .name = "Ada", .teamId = "t1", .owner = true});
        scope().invalidate(authControllerProvider);
        // Waits until the owner flag has really arrived. A page built earlier could still read the
        // member's state and leave out Create. The value is checked for being there first, because
        // it can be loading or hold no user.
        settleUntil([&] {
            const auto auth = scope().read(authControllerProvider);
            return auth.hasData() && auth.value() && (*auth.value())->owner;
        });
        settle();
    }
    // The cells of both rows and the controls kept for owners and administrators.
    void checkCells(bool owner);
    // "field order index" of each list request, in order.
    QStringList listAsks(const QString& path = QStringLiteral("/api/v1/projects")) const {
        // A request with field=name, order=ascend and index=1 becomes "name ascend 1". A parameter
        // that was not sent leaves its place empty, so a missing one shows up in the comparison.
        QStringList out;
        for (const HttpRequest& request : transport->requestsTo("GET", path)) {
            const QUrlQuery q(request.url);
            out << q.queryItemValue("field") + " " + q.queryItemValue("order") + " " + q.queryItemValue("index");
        }
        return out;
    }
    // Every text shown in the first rows of the table.
    static QStringList rowTexts(TlDataTableBase* table, int row) {
        // Collects the texts of the TlLabel widgets only; what a cell shows by other means is not
        // in the list. A row without a widget gives an empty list.
        QStringList out;
        if (TlTableRow* widget = table->rowWidget(row))
            for (const TlLabel* label : widget->findChildren<TlLabel*>()) out << label->text();
        return out;
    }
    QString sentBody(const QByteArray& method, const QString& path) const {
        // Takes the body of the latest request, so a test that sends several in a loop sees the
        // one just made. Empty when nothing was sent and also when the request had no body.
        const QList<HttpRequest> sent = transport->requestsTo(method, path);
        return sent.isEmpty() ? QString() : QString::fromUtf8(sent.last().body.value_or(QByteArray()));
    }
};

TEST_F(ProjectsScreens, HeaderClicksViewAndGroupingAskTheServiceInOrder) {
    signInAsOwner(true);
    DeskProjectsPage page(scope());
    page.resize(1300, 800);
    settle();
    // The first load has already asked for the list; clearing makes listAsks() start with what the
    // steps below cause.
    transport->clearRequests();
    auto* table = page.table();
    // Sends the signal of a header click, with the sort that follows from the current one. Without
    // a sort it starts from one with an empty key, so the first click on any column sorts upwards;
    // a second click on the same column turns it round.
    const auto click = [&](const char* key) {
        emit table->sortRequested(table->sort().value_or(TlSort{QString(), true}).toggledFor(QString::fromLatin1(key)));
        settle();
    };
    // Goes to page 3 first, so that the index 1 in the requests below shows that a new sort
    // returns to the first page.
    scope().notifier(projectListQueryProvider).setPage(3);
    settle();
    click("name");
    click("name");
    click("client_name");
    const QStringList asks = listAsks();
    // One request for the page and three for the clicks. Only the last three are compared.
    ASSERT_GE(asks.size(), 4);
    EXPECT_EQ(asks.mid(asks.size() - 3), (QStringList{"name ascend 1", "name descend 1", "client_name ascend 1"}));

    // The grouped view by priority without a chosen sort asks for the priorities highest first.
    scope().notifier(projectListQueryProvider).setView(ProjectListView::group);
    settle();
    EXPECT_EQ(listAsks(QStringLiteral("/api/v1/projects/grouped")).value(0), "priority descend 1");
    // The order by priority is a default of the request alone: the table has no sort set, so its
    // header shows none as chosen by the user.
    EXPECT_FALSE(table->sort().has_value());
    click("name");
    scope().notifier(projectListQueryProvider).setGroupBy(ProjectGroupBy::client);
    settle();
    EXPECT_EQ(listAsks(QStringLiteral("/api/v1/projects/grouped")).last(), "name ascend 1");
    // Changing the grouping drops the sort chosen by the click on "name". That the last request
    // still says "name ascend" is then the default for clients and no longer the user's choice.
    EXPECT_FALSE(scope().read(projectListQueryProvider)->sort.has_value());
    // No groups on the page: the empty view and no pager.
    EXPECT_NE(page.stateView(), nullptr);
    EXPECT_TRUE(page.pager()->isHidden());
}

// Shared by the owner and the member test. It has to return void, because the ASSERT macros leave
// a function with a plain return.
void ProjectsScreens::checkCells(bool owner) {
    signInAsOwner(owner);
    DeskProjectsPage page(scope());
    page.resize(1500, 800);
    // isVisible() is false for every child of a window that is not shown, so without this the
    // check of the Create button would fail for an owner.
    page.show();
    settle();
    ASSERT_EQ(page.table()->rowCount(), 2);
    EXPECT_EQ(page.countLabel()->text(), "2 projects");
    EXPECT_EQ(page.createButton()->isVisible(), owner);
    const QStringList bare = rowTexts(page.table(), 0);
    EXPECT_EQ(bare.count(QStringLiteral("—")), 4) << bare.join('|').toStdString();  // client, priority, status, category
    EXPECT_TRUE(bare.contains("0%"));
    const QStringList done = rowTexts(page.table(), 1);
    EXPECT_TRUE(done.contains("100%"));
    EXPECT_TRUE(done.contains("Acme"));
    EXPECT_EQ(done.count(QStringLiteral("—")), 0);  // the end date column is off until chosen
    const TlTableRow* row = page.table()->rowWidget(0);
    ASSERT_NE(row, nullptr);
    QStringList tips;
    // Starts as the opposite of what is expected. If no archive control is found in the row, the
    // value stays wrong and the check after the loop fails instead of passing unnoticed.
    bool archiveEnabled = !owner;
    for (const QWidget* w : row->findChildren<QWidget*>()) {
        tips << w->toolTip();
        // The control is known by its tooltip, which differs by role. For a member it stays in the
        // row, disabled, and the tooltip gives the reason.
        if (w->toolTip() == "Archive" || w->toolTip() == "Only owners and admins can archive") archiveEnabled = w->isEnabled();
    }
    EXPECT_TRUE(tips.contains("No tasks yet"));
    EXPECT_TRUE(tips.contains(owner ? "Archive" : "Only owners and admins can archive"));
    EXPECT_EQ(archiveEnabled, owner);
    page.openMenu(page.table()->rows().at(0), QPoint(10, 10));
    ASSERT_NE(page.rowMenu(), nullptr);
    QStringList entries;
    for (const DeskChoice& entry : page.rowMenu()->entries()) entries << entry.label;
    // Unlike the button in the row, the menu entry is left out altogether for a member; "Project
    // settings" is there for both.
    EXPECT_EQ(entries.contains("Archive"), owner);
    EXPECT_TRUE(entries.contains("Project settings"));
    page.rowMenu()->close();
}

// Tab from Create goes through the filter bar in the order it shows (the tabs, the search, the filters, the
// columns, the view), then into the table; every stop is named for assistive technology.
TEST_F(ProjectsScreens, TabCrossesTheFilterBarInReadingOrder) {
    signInAsOwner(true);
    DeskProjectsPage page(scope());
    page.resize(1500, 800);
    page.show();
    settle();
    page.activateWindow();
    // Without an active window there is no focus widget, and the Tab presses below would have
    // nowhere to go.
    QApplication::setActiveWindow(&page);
    page.createButton()->setFocus(Qt::TabFocusReason);
    // The search field is named by its hint text, so the expected name is taken from the same
    // translation.
    const QString search = lookupAppLocalizations(QLocale(QLocale::English))->searchProjectsHint();
    const QStringList expected = {"All", "Favourites", "Archived", search, "Status", "Category", "Priority", "Client",
                                  "Columns", "List", "Group"};
    QStringList names;
    for (int i = 0; i < expected.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget* now = QApplication::focusWidget();
        ASSERT_NE(now, nullptr);
        QAccessibleInterface* node = QAccessible::queryAccessibleInterface(now);
        // A stop without an accessible interface or a name adds an empty string, so the comparison
        // shows at which place in the order it is missing.
        names << (node ? node->text(QAccessible::Name) : QString());
    }
    EXPECT_EQ(names, expected);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    // Eleven Tabs crossed the filter bar and the twelfth enters the table, which is a single stop:
    // inside it the arrows move, not Tab.
    EXPECT_EQ(QApplication::focusWidget(), page.table());
    // In the table the arrows move from row to row and Return opens the project, as a new user tries.
    QTest::keyClick(page.table(), Qt::Key_Down);
    // The table had no cursor until now, so the first Down lands on row 0 and does not skip it.
    // Down and Up then go to row 1 and back, and Return opens "p1".
    EXPECT_EQ(page.table()->cursorState().cursor, std::optional<int>(0));
    QTest::keyClick(page.table(), Qt::Key_Down);
    EXPECT_EQ(page.table()->cursorState().cursor, std::optional<int>(1));
    QTest::keyClick(page.table(), Qt::Key_Up);
    QTest::keyClick(page.table(), Qt::Key_Return);
    settle();
    EXPECT_TRUE(scope().read(deskRouterProvider)->location().startsWith(QStringLiteral("/projects/")))
        << scope().read(deskRouterProvider)->location().toStdString();
}

TEST_F(ProjectsScreens, CellsAndControlsOfAnOwner) {
    checkCells(true);
}

TEST_F(ProjectsScreens, CellsAndControlsOfAMember) {
    checkCells(false);
}

TEST_F(ProjectsScreens, FavouriteWithTheServiceDownFallsBack) {
    signInAsOwner(true);
    DeskProjectsPage page(scope());
    settle();
    // Holds the answer back, so that the state between the click and the reply can be looked at.
    transport->hold("GET", "/api/v1/projects/favorite/p1");
    const auto actions = scope().read(projectListActionsProvider);
    bool failed = false;
    // The project, the actions and the flag are passed as parameters and not captured. A coroutine
    // copies its parameters into its own frame, while the captures of this temporary lambda would
    // be gone at the end of the statement, with the coroutine still suspended. `failed` lives
    // longer than the coroutine because the test waits for it.
    auto toggle = [](std::shared_ptr<ProjectListActions> a, Project p, bool* failed) -> QCoro::Task<> {
        try {
            co_await a->toggleFavorite(p);
        } catch (const AppException&) {
            *failed = true;
        }
    }(actions, page.table()->rows().at(0), &failed);
    settle();
    EXPECT_EQ(scope().read(projectFavoriteOverridesProvider).value("p1"), true);  // the star flips at once
    // The service goes down before the held request is let go, so that this very request fails.
    transport->setDown(true);
    transport->release("GET", "/api/v1/projects/favorite/p1");
    test::waitFor(std::move(toggle));
    settle();
    EXPECT_TRUE(failed);
    // The override is removed and not set to false: the star falls back to what the list itself
    // says about "p1".
    EXPECT_FALSE(scope().read(projectFavoriteOverridesProvider).contains("p1"));
}

TEST_F(ProjectsScreens, NewProjectBodies) {
    signInAsOwner(true);
    // The two ways to create a project answer differently, one with "id" and the other with
    // "project_id". The checks for "n1" and "n2" show that each is read from the right key.
    transport->on("POST", "/api/v1/projects", test::FakeReply::json(200, R"({"done": true, "body": {"id": "n1"}})"));
    transport->on("POST", "/api/v1/project-templates/import-template",
                  test::FakeReply::json(200, R"({"done": true, "body": {"project_id": "n2"}})"));
    struct Case {
        const char* name;
        QByteArray statuses;
        const char* expected;
    };
    // In the first case "s2" is taken although it comes second, because it is marked as default;
    // without a mark the first in the list, "s1", is used.
    const Case cases[] = {
        {"the first default status", R"([{"id": "s1", "name": "A"}, {"id": "s2", "name": "B", "is_default": true}])",
         R"({"name":"Alpha","color_code":"#164c9b","status_id":"s2","project_type":"general"})"},
        {"else the first status", R"([{"id": "s1", "name": "A"}, {"id": "s2", "name": "B"}])",
         R"({"name":"Alpha","color_code":"#164c9b","status_id":"s1","project_type":"general"})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        transport->on("GET", "/api/v1/project-statuses",
                      test::FakeReply::json(200, R"({"done": true, "body": )" + c.statuses + "}"));
        // The provider keeps the statuses it has loaded. Without this the second case would still
        // be answered with the list of the first.
        scope().invalidate(projectStatusesProvider);
        EXPECT_EQ(test::waitFor(createNewProject(scope(), std::nullopt, "Alpha", "#164c9b", false, "none")), "n1");
        // Compares the text of the whole body, so a key too many or another order fails as well.
        // The project type is "general" because the software argument is false.
        EXPECT_EQ(sentBody("POST", "/api/v1/projects").toStdString(), c.expected);
    }
    // No status at all: nothing is sent and the attempt fails with the given text.
    transport->on("GET", "/api/v1/project-statuses", test::FakeReply::json(200, R"({"done": true, "body": []})"));
    scope().invalidate(projectStatusesProvider);
    transport->clearRequests();
    try {
        test::waitFor(createNewProject(scope(), std::nullopt, "Alpha", "#164c9b", true, "Please try again in a moment."));
        // Reached only when no exception was thrown, which would mean that a project was made
        // without a status.
        ADD_FAILURE() << "created without a status";
    } catch (const RequestException& error) {
        EXPECT_EQ(error.message(), "Please try again in a moment.");
    }
    EXPECT_EQ(transport->count("POST", "/api/v1/projects"), 0);

    // A built-in template with an empty name leaves the name to the service.
    const NewProjectStart builtIn{ProjectTemplate({.id = "t9", .name = "Kanban"}), false};
    // The status list is still the empty one from the step above, and yet this request goes out: a
    // template needs no status from the client. The empty name leaves the key out of the body and
    // is not sent as "".
    EXPECT_EQ(test::waitFor(createNewProject(scope(), builtIn, QString(), "#3b7ad4", false, "none")), "n2");
    EXPECT_EQ(sentBody("POST", "/api/v1/project-templates/import-template").toStdString(),
              R"({"template_id":"t9","color_code":"#3b7ad4"})");
}

TEST_F(ProjectsScreens, SoftwareKeepsAndRestoresTheTemplateChoice) {
    signInAsOwner(true);
    transport->on("GET", "/api/v1/project-templates/tallowen-templates", test::FakeReply::json(200, R"({"done": true, "body": []})"));
    DeskNewProjectDialog dialog(scope());
    settle();
    const NewProjectStart kanban{ProjectTemplate({.id = "t9", .name = "Kanban"}), false};
    dialog.select(kanban);
    ASSERT_TRUE(dialog.effectiveSelection().has_value());
    dialog.setSoftware(true);
    // Software projects use no template, so the effective choice is empty while the switch is on.
    // The choice itself is kept underneath and comes back when the switch goes off.
    EXPECT_FALSE(dialog.effectiveSelection().has_value());
    dialog.setSoftware(false);
    ASSERT_TRUE(dialog.effectiveSelection().has_value());
    EXPECT_EQ(dialog.effectiveSelection()->project->id, "t9");
    // Neither a name nor a template: the name is asked for and nothing is sent.
    dialog.select(std::nullopt);
    dialog.nameField()->setText(QStringLiteral("   "));
    transport->clearRequests();
    // With no template chosen and a name of spaces only, create() stops at its own check: it sets
    // the status text and sends no request.
    dialog.create();
    settle();
    EXPECT_EQ(dialog.statusText(), "Enter a project name to continue.");
    EXPECT_EQ(transport->count("POST", "/api/v1/projects"), 0);
}

// The dialog by keyboard: Tab reads the form, then the chooser, then Cancel and Create; picking a colour or a
// template with Space keeps the focus on what was picked.
TEST_F(ProjectsScreens, NewProjectDialogByKeyboard) {
    signInAsOwner(true);
    transport->on("GET", "/api/v1/project-templates/tallowen-templates",
                  test::FakeReply::json(200, R"({"done": true, "body": [{"id": "t1", "name": "Kanban"}]})"));
    DeskNewProjectDialog dialog(scope());
    dialog.resize(980, 700);
    dialog.show();
    dialog.activateWindow();
    QApplication::setActiveWindow(&dialog);
    settle();
    const auto nameOf = [](QWidget* w) {
        QAccessibleInterface* node = w ? QAccessible::queryAccessibleInterface(w) : nullptr;
        return node ? node->text(QAccessible::Name) : QString();
    };
    ASSERT_EQ(QApplication::focusWidget(), dialog.nameField()->lineEdit());
    // Two project types, the 24 colours and the eleven names below make 37 stops. The colours take
    // their names from their codes, so the list follows projectColourCodes() if colours are added.
    QStringList expected = {"General", "Software"};
    expected << projectColourCodes();
    expected << QStringList{"Customize before creating", "Import tasks from a CSV file", "Create a project by importing tasks",
                            "Templates", "Your library", "Search templates", "Blank project", "Kanban", "Preview Kanban",
                            "Cancel", "Create"};
    QStringList names;
    for (int i = 0; i < expected.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        names << nameOf(QApplication::focusWidget());
    }
    EXPECT_EQ(names, expected);

    const QString colour = projectColourCodes().at(2);
    dialog.nameField()->lineEdit()->setFocus(Qt::TabFocusReason);
    // From the name field five Tabs pass General, Software and the colours 0 and 1, and arrive at
    // colour 2, the one picked above.
    for (int i = 0; i < 5; ++i) QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(nameOf(QApplication::focusWidget()), colour);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    settle();
    // Picking may redraw the colours to move the mark; the focus has to be on the same colour
    // afterwards, or the user would lose the place in the dialog.
    EXPECT_EQ(nameOf(QApplication::focusWidget()), colour);

    // 60 is more than the 37 stops of a full round, so the template is found wherever the focus
    // starts, and the loop still ends if it is not there.
    for (int i = 0; i < 60 && nameOf(QApplication::focusWidget()) != "Kanban"; ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(nameOf(QApplication::focusWidget()), "Kanban");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    settle();
    ASSERT_TRUE(dialog.effectiveSelection().has_value());
    EXPECT_EQ(dialog.effectiveSelection()->project->id, "t1");
    EXPECT_EQ(nameOf(QApplication::focusWidget()), "Kanban");
}

TEST_F(ProjectsScreens, LibraryOverridesAtTheMomentOfCreate) {
    const LibrarySettingsForm form = libraryFormFrom(JsonMap{});
    // Two groups are included, and the empty form has a value for only one of them: hours per day
    // has its default, while no category is chosen.
    const LibrarySettings settings({.included = TextSet{QStringLiteral("hoursPerDay"), QStringLiteral("category")}});
    // Still loading or failed: nothing is sent.
    EXPECT_FALSE(libraryOverridesNow(AsyncValue<LibrarySettings>::loading(), form).has_value());
    EXPECT_FALSE(libraryOverridesNow(AsyncValue<LibrarySettings>::error(std::make_exception_ptr(ServerException())), form));
    // Arrived: exactly the included groups, none written as null.
    const std::optional<JsonMap> sent = libraryOverridesNow(AsyncValue<LibrarySettings>::data(settings), form);
    ASSERT_TRUE(sent.has_value());
    // The groups are named in one way in the settings and in another in the request: "hoursPerDay"
    // goes out as "hours_per_day".
    EXPECT_EQ(sent->keys(), (QStringList{"category_id", "hours_per_day"}));
    // An included group without a value is sent as an explicit null and not left out. The keys are
    // checked first, because value() gives null for a missing key too.
    EXPECT_TRUE(sent->value("category_id").isNull());
    // No group included: an empty map, which the request leaves out.
    EXPECT_TRUE(libraryOverridesNow(AsyncValue<LibrarySettings>::data(LibrarySettings()), form)->isEmpty());
}

TEST_F(ProjectsScreens, NumberFieldsStoreTheClampedValueAndShowItAfterLeaving) {
    signInAsOwner(true);
    std::optional<LibrarySettingsForm> reported;
    // Only the two named groups get a field. Each change is reported through the callback with the
    // whole form, which is how the test sees the stored value apart from the text shown.
    DeskLibrarySettings block(scope(), TextSet{QStringLiteral("hoursPerDay"), QStringLiteral("estimatedManDays")},
                              libraryFormFrom(JsonMap{}), [&](const LibrarySettingsForm& f) { reported = f; });
    QLineEdit* hours = block.numberField(QStringLiteral("hoursPerDay"));
    ASSERT_NE(hours, nullptr);
    // The form was made from an empty map, so this 8 is the default and not something the service
    // sent.
    EXPECT_EQ(hours->text(), "8");
    // Clears the field and types by key, so the text passes through the field's own handling of
    // input. The block is never shown and has no real focus to lose; the event that makes the
    // field rewrite its text on leaving is therefore sent by hand.
    const auto typeInto = [&](QLineEdit* edit, const QString& text) {
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Backspace);
        QTest::keyClicks(edit, text);
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(edit, &out);
    };
    typeInto(hours, QStringLiteral("30"));
    ASSERT_TRUE(reported.has_value());
    // Hours are kept between 1 and 24, so 30 becomes 24 and 0 becomes 1. The text is rewritten to
    // match, and the user sees what was stored.
    EXPECT_EQ((*reported)->hoursPerDay, 24);
    EXPECT_EQ(hours->text(), "24");
    typeInto(hours, QStringLiteral("0"));
    EXPECT_EQ((*reported)->hoursPerDay, 1);
    EXPECT_EQ(hours->text(), "1");
    typeInto(hours, QString());
    // An emptied field means no value. It is not raised to the lower bound of 1 as a typed 0 is.
    EXPECT_EQ((*reported)->hoursPerDay, std::nullopt);
    QLineEdit* manDays = block.numberField(QStringLiteral("estimatedManDays"));
    ASSERT_NE(manDays, nullptr);
    typeInto(manDays, QStringLiteral("1.2.3"));
    EXPECT_EQ((*reported)->manDays, std::nullopt);
    EXPECT_EQ(manDays->text(), "");
    EXPECT_EQ(block.numberField(QStringLiteral("estimatedWorkingDays")), nullptr);  // not included
}

TEST_F(ProjectsScreens, DeletionFollowsTheBoxAndSendsOnlyWhenConfirmed) {
    signInAsOwner(true);
    DeleteProjectDialog gate(QStringLiteral("Alpha"));
    EXPECT_FALSE(gate.deleteButton()->isEnabled());
    QTest::mouseClick(gate.confirmRow(), Qt::LeftButton);
    EXPECT_TRUE(gate.deleteButton()->isEnabled());
    // A second click takes the confirmation back, and the button has to follow it in both
    // directions.
    QTest::mouseClick(gate.confirmRow(), Qt::LeftButton);
    EXPECT_FALSE(gate.deleteButton()->isEnabled());

    transport->on("DELETE", "/api/v1/projects/p1", test::FakeReply::json(200, test::kDone));
    // The key ends in the user and the team, "u1" and "t1", which are those signInAsOwner() set
    // up. The provider is invalidated afterwards so that it reads the stored pins again.
    test::waitFor(preferences->setString(QStringLiteral("pinned_projects:u1:t1"),
                                         QStringLiteral(R"([{"id": "p1", "name": "Alpha"}, {"id": "p2", "name": "Beta"}])")));
    scope().invalidate(pinnedProjectsProvider);
    ASSERT_TRUE(scope().notifier(pinnedProjectsProvider).isPinned(QStringLiteral("p1")));
    QWidget window;
    window.resize(900, 700);
    window.show();
    QStringList went;
    // Looks for the overlay host anew at each call, since the window may have none before the
    // first dialog opens. Null when no dialog is on top.
    const auto topDialog = [&]() -> DeleteProjectDialog* {
        TlOverlayHost* host = TlOverlayHost::find(&window);
        return host && host->top() ? host->top()->findChild<DeleteProjectDialog*>() : nullptr;
    };
    // Escape sends nothing.
    auto first = confirmDeleteProject(&window, scope(), "p1", "Alpha", [&](const QString& to) { went << to; });
    settle();
    ASSERT_NE(topDialog(), nullptr);
    // The key goes to the top overlay, which closes and so ends the first flow. Nothing may have
    // been sent or navigated by then.
    QTest::keyClick(TlOverlayHost::find(&window)->top(), Qt::Key_Escape);
    test::waitFor(std::move(first));
    EXPECT_EQ(transport->count("DELETE", "/api/v1/projects/p1"), 0);
    EXPECT_TRUE(went.isEmpty());
    // Confirmed: the project is deleted, unpinned, and the user lands on the list.
    settle(40);
    auto second = confirmDeleteProject(&window, scope(), "p1", "Alpha", [&](const QString& to) { went << to; });
    settle();
    DeleteProjectDialog* dialog = topDialog();
    ASSERT_NE(dialog, nullptr);
    dialog->setConfirmed(true);
    dialog->deleteButton()->click();
    test::waitFor(std::move(second));
    EXPECT_EQ(sent("DELETE", "/api/v1/projects/p1"), QStringList{"/api/v1/projects/p1?current_project_id=p1"});
    // Only the confirmed flow navigates, and it does so once: `went` is shared by both flows and
    // was still empty after Escape.
    EXPECT_EQ(went, QStringList{"/projects"});
    EXPECT_FALSE(scope().notifier(pinnedProjectsProvider).isPinned(QStringLiteral("p1")));
    // Only the deleted project loses its pin; the other one stored under the same key stays.
    EXPECT_TRUE(scope().notifier(pinnedProjectsProvider).isPinned(QStringLiteral("p2")));
}

}  // namespace
}  // namespace tallowen
