// The templates area over a scripted service: the recurring list's schedule texts and the queries its
// filters, sort and pager ask; the templates page's actions (share, rename, duplicate, tabs, a saved copy);
// the task template dialog's tree, hierarchy flag and body (golden file); the project template editor's
// checks, estimate, parent choices and the bodies it saves (golden files), and a keystroke in a template of
// 500 tasks.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QScrollArea>
#include <QLineEdit>
#include <QTest>
#include <QUrlQuery>

#include "core/widgets/tl_button.h"
#include "core/widgets/tl_data_table.h"
#include "core/widgets/tl_filter_bar.h"
#include "core/widgets/tl_icon_button.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_menu_chip.h"
#include "core/widgets/tl_overlay.h"
#include "core/widgets/tl_tab_order.h"
#include "core/widgets/tl_text_field.h"
#include "core/widgets/tl_texts.h"
#include "desktop/pages/projects/desk_project_template_dialog.h"
#include "desktop/pages/projects/desk_recurring_page.h"
#include "desktop/widgets/desk_task_template_dialog.h"
#include "desktop/pages/projects/desk_templates_page.h"
#include "features/tasks/data/task_item.h"
#include "l10n/gen/app_localizations.h"
#include "tests/features/projects/golden.h"
#include "tests/features/projects/projects_fixture.h"

namespace tallowen {
namespace {

// Local keys count up over the whole run: a body reads them renumbered from k1 in the order they appear.
std::string withKeysFromOne(const QByteArray& body) {
    // The quotes are part of the match, so only a whole string such as "k12" counts as a key. A
    // name that merely contains k12 among other text is left alone.
    static const QRegularExpression key(QStringLiteral("\"k(\\d+)\""));
    QHash<QString, QString> renamed;
    QString text = QString::fromUtf8(body);
    QString out;
    qsizetype at = 0;
    // Each key gets its number at its first appearance and keeps it after that: "k41", "k40",
    // "k41" becomes "k1", "k2", "k1". Links between tasks and parents thus survive the
    // renumbering, and the golden file does not depend on which tests ran before.
    for (auto it = key.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const QString name = m.captured(0);
        if (!renamed.contains(name)) renamed.insert(name, QStringLiteral("\"k%1\"").arg(renamed.size() + 1));
        // Copies the text between the last match and this one unchanged, then the new key. The
        // replacement carries its own quotes, as the match took them along.
        out += text.mid(at, m.capturedStart() - at) + renamed.value(name);
        at = m.capturedEnd();
    }
    // The rest after the last key; with no key in the body this is the whole text.
    out += text.mid(at);
    return out.toStdString();
}

QByteArray envelope(const QByteArray& body) {
    // The body is pasted in as it stands, so it must be valid JSON by itself: "[]" gives {"done":
    // true, "body": []}.
    return QByteArray(R"({"done": true, "body": )") + body + '}';
}

RecurringTaskRow scheduleRow(RepeatType type) {
    // Fields other than the type keep their defaults, which lets a test read the text of a
    // schedule whose day or interval was never set.
    RecurringTaskRow row;
    row.type = type;
    return row;
}

TEST(RecurringSummary, ReadsEverySchedule) {
    const AppLocalizations& l10n = tlCatalogue(nullptr);
    // The locale is given outright, so the weekday names do not change with the machine the test
    // runs on.
    const QLocale en(QLocale::English, QLocale::UnitedStates);
    struct Case {
        RecurringTaskRow row;
        const char* text;
    };
    // Each case holds its own copy of the row, so the same variable can be changed and appended
    // again for the next text.
    QList<Case> cases;
    cases.append({scheduleRow(RepeatType::daily), "Daily"});
    RecurringTaskRow weekly = scheduleRow(RepeatType::weekly);
    cases.append({weekly, "Weekly"});
    weekly.daysOfWeek = {3, 1};  // stored out of order
    cases.append({weekly, "Weekly on Mon, Wed"});
    // Day 0 is Sunday and day 6 is Saturday. The text lists the days in week order from Sunday,
    // whatever order they were stored in: {6, 0} reads "Sun, Sat".
    weekly.daysOfWeek = {6, 0};
    cases.append({weekly, "Weekly on Sun, Sat"});
    RecurringTaskRow monthly = scheduleRow(RepeatType::monthly);
    cases.append({monthly, "Monthly"});
    monthly.dateOfMonth = 15;
    cases.append({monthly, "Monthly on day 15"});
    cases.append({scheduleRow(RepeatType::yearly), "Yearly"});
    RecurringTaskRow days = scheduleRow(RepeatType::everyXDays);
    // No interval is set here, and the text reads as an interval of one: "Every day", without a
    // number. One week below reads the same way.
    cases.append({days, "Every day"});
    days.intervalDays = 3;
    cases.append({days, "Every 3 days"});
    RecurringTaskRow weeks = scheduleRow(RepeatType::everyXWeeks);
    weeks.intervalWeeks = 1;
    cases.append({weeks, "Every week"});
    RecurringTaskRow months = scheduleRow(RepeatType::everyXMonths);
    months.intervalMonths = 2;
    cases.append({months, "Every 2 months"});
    for (const Case& c : cases) EXPECT_EQ(recurringSummary(l10n, c.row, en), QString::fromUtf8(c.text));
}

TEST(TemplateRules, SearchSubtitleAndEstimate) {
    // The search is trimmed before it is compared, so blanks alone match every name. Case does not
    // matter either, as the next line shows.
    EXPECT_TRUE(templateMatches(QStringLiteral("Sprint plan"), QStringLiteral("   ")));
    EXPECT_TRUE(templateMatches(QStringLiteral("Sprint plan"), QStringLiteral(" PLAN ")));
    EXPECT_FALSE(templateMatches(QStringLiteral("Sprint plan"), QStringLiteral("launch")));
    // Zero takes the plural form and one the singular, for tasks and phases alike.
    EXPECT_EQ(builtInTemplateSubtitle(tlCatalogue(nullptr), 0, 0), QStringLiteral("0 tasks · 0 phases"));
    EXPECT_EQ(builtInTemplateSubtitle(tlCatalogue(nullptr), 1, 1), QStringLiteral("1 task · 1 phase"));
    // Only whole numbers count, with blanks around them allowed. "1.5" gives 0, neither 1 nor 15,
    // and text that is no number gives 0 as well.
    const struct {
        const char* text;
        qint64 minutes;
    } estimates[] = {{"90", 90}, {" 45 ", 45}, {"1.5", 0}, {"abc", 0}, {"", 0}};
    for (const auto& e : estimates) EXPECT_EQ(templateEstimateMinutes(QString::fromLatin1(e.text)), e.minutes) << e.text;
}

// Base of the screen tests here: it answers the two lookups for priorities and categories up
// front, and each test adds the replies for its own requests. Pages and dialogs live in or over
// one window, while the transport and the scope come from the base fixture.
class TemplatesScreens : public test::ProjectsFixture {
protected:
    TemplatesScreens() {
        transport->on("GET", "/api/v1/task-priorities",
                      test::FakeReply::json(200, envelope(R"([{"id": "pr1", "name": "High", "value": 2},
                                                                {"id": "pr2", "name": "Low", "value": 0}])")));
        transport->on("GET", "/api/v1/statuses/categories",
                      test::FakeReply::json(200, envelope(R"([{"id": "cat1", "name": "To do"},
                                                                {"id": "cat2", "name": "Done"}])")));
        window.resize(1200, 800);
        window.show();
    }
    // The overlay on top of the window, or null when the window has no overlay host. Callers that
    // poll must check it on each try, since an overlay may not be there yet.
    TlOverlayRoute* top() {
        TlOverlayHost* host = TlOverlayHost::find(&window);
        return host ? host->top() : nullptr;
    }
    // Reads the last request only. With none sent it returns an empty document, so a comparison
    // fails cleanly and last() is not called on an empty list.
    QJsonDocument lastBody(const QByteArray& method, const QString& path) {
        const QList<HttpRequest> sent = transport->requestsTo(method, path);
        return sent.isEmpty() ? QJsonDocument() : QJsonDocument::fromJson(sent.last().body.value_or(QByteArray()));
    }
    // The bytes as they were sent, for the golden files. Going through QJsonDocument would sort
    // the keys of each object, and a change in their order would not show.
    QByteArray lastRawBody(const QByteArray& method, const QString& path) {
        const QList<HttpRequest> sent = transport->requestsTo(method, path);
        return sent.isEmpty() ? QByteArray() : sent.last().body.value_or(QByteArray());
    }
    // A new task template dialog with two trees of tasks, shown over the window, which has the keyboard.
    struct OpenDialog {
        DeskTaskTemplateDialog* dialog;
        // Finishes when the dialog closes. A test closes the overlay and waits for this before it
        // returns, so that nothing is left running over a window that is about to go.
        QCoro::Task<std::optional<bool>> shown;
    };
    OpenDialog openTemplateDialogWithKeyboard();
    // A member of this class is destroyed before the base fixture is, so the pages that are
    // children of the window go while the scope they were built with is still there.
    QWidget window;
};

// --- Recurring tasks -----------------------------------------------------------------------------------

TEST_F(TemplatesScreens, RecurringFiltersSortAndPagesAskTheService) {
    signInTo(QStringLiteral("t1"));
    transport->on("GET", "/api/v1/task-recurring", test::FakeReply::json(200, envelope(R"({"data": [
        {"id": "t1", "name": "Standup notes", "task_key": "", "project_id": "p1", "project_name": "Launch",
         "schedule_type": "weekly", "days_of_week": [3, 1], "recurring_mode": "change_status",
         "assignees": [{"team_member_id": "m1", "name": "A"}, {"team_member_id": "m2", "name": "B"},
                       {"team_member_id": "m3", "name": "C"}, {"team_member_id": "m4", "name": "D"},
                       {"team_member_id": "m5", "name": "E"}]}], "total": 45})")));
    transport->on("GET", "/api/v1/home/team-projects", test::FakeReply::json(200, envelope("[]")));
    transport->on("GET", "/api/v1/team-members/all", test::FakeReply::json(200, envelope("[]")));
    // The window is the parent and deletes the page, so the test does not.
    auto* page = new DeskRecurringPage(scope(), &window);
    page->resize(1200, 800);
    page->show();
    settleUntil([&] { return page->table()->rowCount() == 1; });
    // Parses the query of the latest request each time it is called, so it must be read after a
    // settle; earlier it would still show the request before.
    const auto lastQuery = [&] {
        const QList<HttpRequest> sent = transport->requestsTo("GET", "/api/v1/task-recurring");
        return sent.isEmpty() ? QUrlQuery() : QUrlQuery(sent.last().url);
    };
    // The whole query is compared, which also shows that no filter or sort field is sent as long
    // as none is chosen.
    EXPECT_EQ(lastQuery().toString(), QStringLiteral("index=1&size=20&order=asc"));
    // The key cell reads "--"; five people show three faces and "+2".
    QWidget* rowWidget = page->table()->rowWidget(0);
    ASSERT_NE(rowWidget, nullptr);
    // The reply holds five assignees for this purpose: 5 people less 3 faces leaves the 2 in "+2".
    const QList<TlLabel*> more = rowWidget->findChildren<TlLabel*>(QStringLiteral("moreAssignees"));
    ASSERT_EQ(more.size(), 1);
    EXPECT_EQ(more.first()->text(), QStringLiteral("+2"));

    // The signals of the pager, the filters and the table are emitted directly, so the test covers
    // what the page does with them and not how the widgets are clicked. With a total of 45 and 20
    // per page, page 3 is the last one.
    emit page->pager()->pageRequested(3);
    settle();
    EXPECT_EQ(lastQuery().queryItemValue(QStringLiteral("index")), QStringLiteral("3"));
    // A filter goes back to page 1 and sends the wire texts.
    emit page->typesFilter()->changed({wireText(RepeatType::everyXDays)});
    settle();
    EXPECT_EQ(lastQuery().queryItemValue(QStringLiteral("index")), QStringLiteral("1"));
    EXPECT_EQ(lastQuery().queryItemValue(QStringLiteral("schedule_type")), QStringLiteral("every_x_days"));
    emit page->modesFilter()->changed({wireText(RecurringMode::changeStatus)});
    settle();
    EXPECT_EQ(lastQuery().queryItemValue(QStringLiteral("recurring_mode")), wireText(RecurringMode::changeStatus));
    // Sorting the estimate asks for "est_time"; the indicator stands on that column.
    emit page->pager()->pageRequested(2);
    // The page is moved to 2 first, because only then does an index of 1 after the sort show that
    // sorting went back to the start.
    settle();
    // The false in the sort means descending, which the service is asked for as "desc".
    emit page->table()->sortRequested(TlSort{QStringLiteral("estimate"), false});
    settle();
    EXPECT_EQ(lastQuery().queryItemValue(QStringLiteral("field")), QStringLiteral("est_time"));
    EXPECT_EQ(lastQuery().queryItemValue(QStringLiteral("order")), QStringLiteral("desc"));
    EXPECT_EQ(lastQuery().queryItemValue(QStringLiteral("index")), QStringLiteral("1"));
    // The table keeps the column's own key here, while the request used the service's field name;
    // the two must not be mixed up, or the indicator would find no column.
    EXPECT_EQ(page->table()->sort(), (TlSort{QStringLiteral("estimate"), false}));
    // The key, assignee and recurrence columns do not sort.
    for (const TlColumnSpec& column : page->table()->columnSpecs()) {
        const bool fixed = column.key == "key" || column.key == "assignee" || column.key == "recurrence";
        EXPECT_EQ(column.sortable, !fixed) << column.key.toStdString();
    }
    // A page size goes back to page 1.
    emit page->pager()->pageRequested(2);
    settle();
    emit page->pager()->pageSizeRequested(50);
    settle();
    EXPECT_EQ(lastQuery().queryItemValue(QStringLiteral("index")), QStringLiteral("1"));
    EXPECT_EQ(lastQuery().queryItemValue(QStringLiteral("size")), QStringLiteral("50"));
}

// --- Templates page ------------------------------------------------------------------------------------

class TemplatesPageScreens : public TemplatesScreens {
protected:
    TemplatesPageScreens() {
        transport->on("GET", "/api/v1/project-templates/tallowen-templates",
                      test::FakeReply::json(200, envelope(R"([{"id": "b1", "name": "Sprint"}])")));
        // Answered by a function and not by a fixed reply: the scope is read at each request, so a
        // test can change libraryScope and the next load returns the new value.
        transport->on("GET", "/api/v1/project-templates/custom-templates", [this](const HttpRequest&) {
            return test::FakeReply::json(200, envelope(QByteArray(R"([{"id": "c1", "name": "Website", "scope": ")") +
                                                       libraryScope + R"(", "can_manage": true}])"));
        });
        transport->on("GET", "/api/v1/task-templates",
                      test::FakeReply::json(200, envelope(R"([{"id": "tt1", "name": "Release", "can_manage": false}])")));
    }
    // Without an argument the page shows its tabs; with one it is limited to a single kind of
    // template. Signing in comes first, as the page is built from the signed-in scope.
    DeskTemplatesPage* open(std::optional<DeskTemplatesOnly> only = std::nullopt) {
        signInTo(QStringLiteral("t1"));
        auto* page = new DeskTemplatesPage(scope(), only, &window);
        page->resize(1200, 800);
        page->show();
        settle();
        return page;
    }
    // The cards are made once the templates have loaded, so tests wait for the number they expect
    // before they reach for a card by index.
    void settleCards(DeskTemplatesPage* page, int count) {
        settleUntil([&] { return page->cards().size() == count; });
    }
    // Finds an action by its visible label, so the label has to come from the same catalogue the
    // page uses. Null means the card does not offer the action. The result belongs to the card, so
    // look it up again after the cards have been reloaded.
    const TemplateCardAction* action(DeskTemplatesPage* page, int card, const QString& label) {
        for (const TemplateCardAction& each : page->cards().at(card)->data().actions)
            if (each.label == label) return &each;
        return nullptr;
    }
    // Starts as "team", which makes the share action unchecked; "organization" is the scope that
    // shows it checked.
    QByteArray libraryScope = "team";
};

TEST_F(TemplatesPageScreens, ShareSendsTheScopeAndReloads) {
    DeskTemplatesPage* page = open(DeskTemplatesOnly::project);
    settleCards(page, 1);
    const AppLocalizations& l10n = tlCatalogue(page);
    const TemplateCardAction* share = action(page, 0, l10n.deskTemplateShare());
    ASSERT_NE(share, nullptr);
    EXPECT_FALSE(share->checked);
    transport->on("PATCH", "/api/v1/project-templates/custom-template/c1/scope",
                  test::FakeReply::json(200, test::kDone));
    // Counted before the action runs, so the wait below ends on a load that came after it and not
    // on the one that opened the page.
    const int loads = transport->count("GET", "/api/v1/project-templates/custom-templates");
    // Must change before the action runs: the reload follows the PATCH at once, and its reply
    // already has to carry the new scope.
    libraryScope = "organization";
    share->run();
    settleUntil([&] { return transport->count("GET", "/api/v1/project-templates/custom-templates") > loads; });
    EXPECT_EQ(lastBody("PATCH", "/api/v1/project-templates/custom-template/c1/scope").toJson(QJsonDocument::Compact),
              QByteArray(R"({"scope":"organization"})"));
    settleCards(page, 1);
    // The cards are made again by the reload, so the action is looked up on each try and may be
    // missing for a moment.
    settleUntil([&] {
        const TemplateCardAction* again = action(page, 0, l10n.deskTemplateShare());
        return again && again->checked;
    });
    EXPECT_TRUE(page->cards().at(0)->data().subtitle.startsWith(l10n.deskCpvOrganization()));
}

TEST_F(TemplatesPageScreens, RenameSendsOnlyANewNameAndABlankOneKeepsTheDialog) {
    DeskTemplatesPage* page = open(DeskTemplatesOnly::project);
    settleCards(page, 1);
    const AppLocalizations& l10n = tlCatalogue(page);
    transport->on("PATCH", "/api/v1/project-templates/custom-template/c1", test::FakeReply::json(200, test::kDone));
    // Opens the rename dialog, types and submits. Null means the dialog has closed or is closing;
    // otherwise the result is the overlay that stayed open, for the test to look into.
    const auto rename = [&](const QString& typed) -> QWidget* {
        action(page, 0, l10n.rename())->run();
        settle();
        TlOverlayRoute* route = top();
        if (!route) return nullptr;
        auto* field = route->findChild<TlTextField*>(QStringLiteral("name"));
        field->setText(typed);
        route->findChild<TlButton*>(QStringLiteral("submit"))->click();
        settle();
        // A route that is on its way out can still be on top, so isClosing() decides and not its
        // mere presence.
        return route->isClosing() ? nullptr : route;
    };
    // Trimmed, this is the name the template already has: the dialog closes as after a rename, but
    // no request is sent.
    EXPECT_EQ(rename(QStringLiteral("  Website ")), nullptr);
    EXPECT_EQ(transport->count("PATCH", "/api/v1/project-templates/custom-template/c1"), 0);
    settle(40);
    // Blanks only: the dialog stays with its error, and the count below must still be 0.
    QWidget* open = rename(QStringLiteral("   "));
    ASSERT_NE(open, nullptr);
    EXPECT_EQ(open->findChild<TlTextField*>(QStringLiteral("name"))->errorText(), l10n.deskProjectNameRequired());
    EXPECT_EQ(transport->count("PATCH", "/api/v1/project-templates/custom-template/c1"), 0);
    // Typing clears the error; a new name is sent trimmed.
    auto* field = open->findChild<TlTextField*>(QStringLiteral("name"));
    // The field still holds the three blanks from before, so the typed text ends up with blanks on
    // both sides, and the request carries just "Site".
    QTest::keyClicks(field->lineEdit(), QStringLiteral(" Site "));
    EXPECT_TRUE(field->errorText().isEmpty());
    open->findChild<TlButton*>(QStringLiteral("submit"))->click();
    settleUntil([&] { return transport->count("PATCH", "/api/v1/project-templates/custom-template/c1") == 1; });
    EXPECT_EQ(lastBody("PATCH", "/api/v1/project-templates/custom-template/c1").toJson(QJsonDocument::Compact),
              QByteArray(R"({"name":"Site"})"));
}

TEST_F(TemplatesPageScreens, ASecondDuplicateWaitsForTheFirst) {
    DeskTemplatesPage* page = open(DeskTemplatesOnly::project);
    settleCards(page, 1);
    const AppLocalizations& l10n = tlCatalogue(page);
    transport->on("POST", "/api/v1/project-templates/custom-template/c1/duplicate", test::FakeReply::json(200, test::kDone));
    // Holds back the reply, so the first duplicate is still under way when the second one is asked
    // for. With an immediate reply the two might simply run one after the other.
    transport->hold("POST", "/api/v1/project-templates/custom-template/c1/duplicate");
    // Copied out of the card, because it is run again at the end, when the first duplicate may
    // have had the cards made anew and a pointer would no longer be good.
    const TemplateCardAction duplicate = *action(page, 0, l10n.deskCptMenuDuplicate());
    duplicate.run();
    duplicate.run();
    settle();
    EXPECT_EQ(transport->count("POST", "/api/v1/project-templates/custom-template/c1/duplicate"), 1);
    // A running action is known by the kind of template and its id together, here "project" and
    // "c1".
    EXPECT_TRUE(page->isRunning(QStringLiteral("project:c1")));
    transport->release("POST", "/api/v1/project-templates/custom-template/c1/duplicate");
    settleUntil([&] { return !page->isRunning(QStringLiteral("project:c1")); });
    // Runs the same action once more after the first has ended: the block lasts only as long as
    // the request, so the count goes to 2.
    duplicate.run();
    settleUntil([&] { return transport->count("POST", "/api/v1/project-templates/custom-template/c1/duplicate") == 2; });
}

TEST_F(TemplatesPageScreens, TabsKeyTheSearchAndASavedCopyShowsTheLibrary) {
    DeskTemplatesPage* page = open();
    settleCards(page, 1);
    EXPECT_EQ(page->tab(), DeskTemplatesPage::Tab::builtIn);
    page->searchField()->lineEdit()->setText(QStringLiteral("zzz"));
    // The page takes over the typed text with a delay, so the test waits for searchText() and does
    // not read it at once.
    settleUntil([&] { return page->searchText() == QStringLiteral("zzz"); });
    // With no match a state view stands in the place of the cards, and its object name tells the
    // empty search result from other states.
    ASSERT_NE(page->stateView(), nullptr);
    EXPECT_EQ(page->stateView()->objectName(), QStringLiteral("emptyText"));
    // Another tab: a new, empty search field and the whole list.
    emit page->tabs()->changed(int(DeskTemplatesPage::Tab::task));
    settleCards(page, 1);
    EXPECT_TRUE(page->searchText().isEmpty());
    EXPECT_TRUE(page->searchField()->text().isEmpty());
    // A task template the member may not manage has neither menu nor tap.
    EXPECT_EQ(page->cards().at(0)->menuButton(), nullptr);
    EXPECT_FALSE(page->cards().at(0)->data().tap);

    // Copy & Customize from a searched built-in tab; the save lands on the library tab, unfiltered.
    emit page->tabs()->changed(int(DeskTemplatesPage::Tab::builtIn));
    settleCards(page, 1);
    // "spr" still matches "Sprint", so the card stays and its action can be run with a search in
    // force. Without a search the check that the save clears it would prove nothing.
    page->searchField()->lineEdit()->setText(QStringLiteral("spr"));
    settleUntil([&] { return page->searchText() == QStringLiteral("spr"); });
    transport->on("GET", "/api/v1/project-templates/tallowen-templates/b1",
                  test::FakeReply::json(200, envelope(R"({"name": "Sprint", "status": [{"name": "Open"}]})")));
    transport->on("POST", "/api/v1/project-templates/custom-template/from-tallowen",
                  test::FakeReply::json(200, test::kDone));
    action(page, 0, tlCatalogue(page).ptdCopyAndCustomize())->run();
    // Three things must be there in turn: an overlay, the editor in it, and the definition the
    // editor loads. Each is checked before the next is asked for, as the first tries may come too
    // early.
    settleUntil([&] { return top() && top()->findChild<DeskProjectTemplateDialog*>() &&
                             top()->findChild<DeskProjectTemplateDialog*>()->definition(); });
    auto* editor = top()->findChild<DeskProjectTemplateDialog*>();
    EXPECT_EQ(editor->definition()->name, QStringLiteral("Copy of Sprint"));
    // Saved with nothing changed: the name that the editor proposed is enough for the save to go
    // through.
    editor->save();
    settleUntil([&] { return page->tab() == DeskTemplatesPage::Tab::project; });
    EXPECT_TRUE(page->searchText().isEmpty());
    EXPECT_TRUE(page->searchField()->text().isEmpty());
    // The one library template is shown again, which it would not be if the search "spr" still
    // applied: "Website" does not contain it.
    settleCards(page, 1);
}

// By keyboard: the title is a heading by role, Tab goes tabs, search, cards in reading order (also with the
// search field made anew by another tab), and a card's menu button names its template.
TEST_F(TemplatesPageScreens, TabReachesTheBarBeforeTheCards) {
    DeskTemplatesPage* page = open();
    settleCards(page, 1);
    auto* title = page->findChild<QWidget*>(QStringLiteral("title"));
    ASSERT_NE(title, nullptr);
    QAccessibleInterface* heading = QAccessible::queryAccessibleInterface(title);
    ASSERT_NE(heading, nullptr);
    // The role is what a screen reader goes by, so the title must say heading through its role and
    // not through a description; the next line checks that the description is empty.
    EXPECT_EQ(heading->role(), QAccessible::Heading);
    EXPECT_TRUE(title->accessibleDescription().isEmpty());

    window.activateWindow();
    QApplication::setActiveWindow(&window);
    // The second pass runs on another tab, where the search field has been made again. A new
    // widget joins the end of the tab chain unless it is put in its place, so this is where the
    // order could go wrong.
    for (auto tab : {DeskTemplatesPage::Tab::builtIn, DeskTemplatesPage::Tab::project}) {
        SCOPED_TRACE(int(tab));
        if (tab != page->tab()) {
            emit page->tabs()->changed(int(tab));
            settleCards(page, 1);
        }
        const QList<QAbstractButton*> tabs = page->tabs()->segments();
        tabs.first()->setFocus(Qt::TabFocusReason);
        QList<QWidget*> walk;
        // Five steps, one for each of the three tabs, one for the search field and one for the
        // grid. With the widget reached after the loop the walk holds 6 entries, so 5 are left
        // when the grid is taken out.
        for (int i = 0; i < 3 + 1 + 1; ++i) {
            walk << QApplication::focusWidget();
            QTest::keyClick(walk.last(), Qt::Key_Tab);
        }
        walk << QApplication::focusWidget();
        walk.removeAll(page->findChild<QWidget*>(QStringLiteral("templateGrid")));  // scrolls the grid by keys
        ASSERT_GE(walk.size(), 5);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(walk.at(i), tabs.at(i));
        EXPECT_EQ(walk.at(3), page->searchField()->lineEdit());
        DeskTemplateCard* card = page->cards().at(0);
        // Either the card or its menu button may be the first stop, as not every card can be
        // tapped.
        EXPECT_TRUE(walk.at(4) == card || walk.at(4) == static_cast<QWidget*>(card->menuButton()));
        // The button's label is the same on every card, so the template's title in the description
        // is what tells one from the other.
        if (card->menuButton()) EXPECT_EQ(card->menuButton()->accessibleDescription(), card->data().title);
    }
}

// --- Task template dialog ------------------------------------------------------------------------------

QList<TemplateTask> twoTrees() {
    const auto task = [](const char* name, int minutes, QList<TemplateTask> subs = {}) {
        return TemplateTask({.name = QString::fromLatin1(name), .totalMinutes = minutes, .subTasks = std::move(subs)});
    };
    // Five tasks in two trees, three levels deep. Read flat from the top they are Plan, Brief,
    // Draft, Review, Ship, and the tests below count on this order: index 1 is "Brief".
    return {task("Plan", 60, {task("Brief", 15, {task("Draft", 5)}), task("Review", 20)}), task("Ship", 30)};
}

TemplatesScreens::OpenDialog TemplatesScreens::openTemplateDialogWithKeyboard() {
    signInTo(QStringLiteral("t1"));
    window.show();
    window.activateWindow();
    QApplication::setActiveWindow(&window);
    // The three arguments are the scope, no existing template, and the tasks the new template
    // starts with.
    auto* dialog = new DeskTaskTemplateDialog(scope(), std::nullopt, twoTrees());
    auto shown = showDeskDialog<bool>(&window, dialog);
    settle();
    // The task can only be moved, not copied, so it is handed over to the test, which has to wait
    // for it.
    return {dialog, std::move(shown)};
}

TEST(TaskTemplateTree, ChosenTasksKeepTheirPlaceUnderAChosenParent) {
    // A null parent leaves the parent id unset, which makes the task a root. Hours are given
    // because the template turns them into minutes.
    const auto item = [](const char* id, const char* parent, double hours) {
        TaskItemFields f;
        f.id = QString::fromLatin1(id);
        f.name = QStringLiteral("Task ") + f.id;
        if (parent) f.parentTaskId = QString::fromLatin1(parent);
        f.estimatedHours = hours;
        return TaskItem(f);
    };
    // b under a, c under b, d's parent not chosen, e its own parent.
    const QList<TemplateTask> trees = templateTasksFrom(
        {item("a", nullptr, 1.5), item("b", "a", 0), item("c", "b", 0.25), item("d", "x", 0), item("e", "e", 0)});
    // Three roots: a has no parent, the parent of d is not among the chosen tasks, and e names
    // itself. A task whose parent cannot be used is kept as a root and not dropped.
    ASSERT_EQ(trees.size(), 3);
    EXPECT_EQ(trees[0]->name, QStringLiteral("Task a"));
    EXPECT_EQ(trees[0]->totalMinutes, 90);
    // count() includes the task itself and all levels below it: a, b and c make 3. The minutes
    // come from the hours, 1.5 giving 90 and 0.25 giving 15.
    EXPECT_EQ(trees[0].count(), 3);
    EXPECT_EQ(trees[0]->subTasks[0]->subTasks[0]->totalMinutes, 15);
    EXPECT_EQ(trees[1]->name, QStringLiteral("Task d"));
    EXPECT_EQ(trees[2]->name, QStringLiteral("Task e"));
    // Tasks that are each other's parents are all kept.
    const QList<TemplateTask> loop = templateTasksFrom({item("p", "q", 0), item("q", "p", 0)});
    // Neither p nor q is a root by the usual rule, yet no chosen task may get lost: one of them
    // becomes the root and the other goes under it, and the cycle ends there.
    ASSERT_EQ(loop.size(), 1);
    EXPECT_EQ(loop[0].count(), 2);
}

TEST_F(TemplatesScreens, TaskTemplateTreeFlagAndRemoval) {
    signInTo(QStringLiteral("t1"));
    DeskTaskTemplateDialog dialog(scope(), std::nullopt, twoTrees());
    EXPECT_EQ(dialog.count(), 5);
    // With the hierarchy on, shown() lists the two roots only, while count() covers all five
    // tasks.
    EXPECT_EQ(dialog.shown().size(), 2);
    EXPECT_EQ(dialog.removeButtons().size(), 2);  // sub-tasks under a row have none
    ASSERT_NE(dialog.hierarchyBox(), nullptr);
    // Turning the hierarchy off flattens the view into five rows. The count in the heading stays
    // the same, since no task is removed by it.
    dialog.setIncludeSubtasks(false);
    EXPECT_EQ(dialog.count(), 5);
    EXPECT_EQ(dialog.shown().size(), 5);
    EXPECT_EQ(dialog.heading()->text(), tlCatalogue(&dialog).ttdSelectedTasks() + QStringLiteral(" (5)"));
    // A removal without the hierarchy is final: four flat tasks and no check box.
    dialog.removeAt(1);  // "Brief"
    // Only "Brief" goes. Its sub-task "Draft" stays as a row of its own, as the flat list treats
    // each task by itself: Plan, Draft, Review and Ship are left.
    EXPECT_EQ(dialog.tasks().size(), 4);
    for (const TemplateTask& task : dialog.tasks()) EXPECT_TRUE(task->subTasks.isEmpty());
    EXPECT_EQ(dialog.hierarchyBox(), nullptr);
    // The trees cannot come back after a removal from the flat list, so switching the hierarchy on
    // again still shows four rows.
    dialog.setIncludeSubtasks(true);
    EXPECT_EQ(dialog.shown().size(), 4);
}

// By keyboard: Tab goes name, check box, the rows' remove buttons, Cancel, Save; removing a row by Space leaves
// the focus on the remove button now in its place, and on the last one the focus goes back to the name.
TEST_F(TemplatesScreens, TaskTemplateByKeyboard) {
    auto [dialog, shown] = openTemplateDialogWithKeyboard();
    QList<TlButton*> removes = dialog->removeButtons();
    ASSERT_EQ(removes.size(), 2);
    QWidget* name = dialog->findChild<QLineEdit*>();
    // The order a person reads the dialog in; comparing against this list fails at the exact stop
    // that is out of place.
    const QList<QWidget*> expected{name, dialog->hierarchyBox(), removes.at(0), removes.at(1),
                                   dialog->findChild<QWidget*>(QStringLiteral("cancel")),
                                   dialog->findChild<QWidget*>(QStringLiteral("save"))};
    name->setFocus(Qt::TabFocusReason);
    // The focus is checked before each Tab, so the name itself is the first stop checked and Save
    // the last.
    for (qsizetype i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(QApplication::focusWidget(), expected.at(i));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    removes.at(0)->setFocus(Qt::TabFocusReason);
    // A key click is a press and a release, and a button acts on the release of Space, so both are
    // needed here.
    QTest::keyClick(removes.at(0), Qt::Key_Space);
    settle();
    // The buttons are fetched again after the removal, as the list taken before still names the
    // one that is gone.
    removes = dialog->removeButtons();
    ASSERT_EQ(removes.size(), 1);
    EXPECT_EQ(QApplication::focusWidget(), removes.at(0));
    QTest::keyClick(removes.at(0), Qt::Key_Space);
    settle();
    EXPECT_TRUE(dialog->removeButtons().isEmpty());
    // No remove button is left to take the focus, so it must go to the name; otherwise a keyboard
    // user would be left with no place in the dialog.
    EXPECT_EQ(QApplication::focusWidget(), name);
    // Closed without an answer, then waited for: the dialog's task must have ended before the test
    // returns.
    TlOverlayRoute::of(dialog)->close();
    test::waitFor(std::move(shown));
}

// The dialog's Tab round visits only named controls and comes back to the name: no bare container (a scroll
// area) holds the keyboard on the way.
TEST_F(TemplatesScreens, TaskTemplateTabRoundHasOnlyNamedStops) {
    auto [dialog, shown] = openTemplateDialogWithKeyboard();
    QWidget* name = dialog->findChild<QLineEdit*>();
    name->setFocus(Qt::TabFocusReason);
    int stops = 0;
    // The check comes after the step, so the name is counted as the first stop and the loop does
    // not end on it at once. The bound of 20 stops a round that never gets back to the name.
    do {
        QWidget* stop = QApplication::focusWidget();
        ASSERT_NE(stop, nullptr);
        // A screen reader announces a control by its accessible name, so a stop without one fails,
        // and the message gives its class.
        QAccessibleInterface* named = QAccessible::queryAccessibleInterface(stop);
        EXPECT_TRUE(named && !named->text(QAccessible::Name).isEmpty()) << stop->metaObject()->className();
        QTest::keyClick(stop, Qt::Key_Tab);
    } while (++stops < 20 && QApplication::focusWidget() != name);
    EXPECT_EQ(QApplication::focusWidget(), name);
    EXPECT_EQ(stops, 6);  // the name, the check box, two remove buttons, Cancel and Save
    TlOverlayRoute::of(dialog)->close();
    test::waitFor(std::move(shown));
}

TEST_F(TemplatesScreens, TaskTemplateSavesTheTreeOnlyWithAName) {
    signInTo(QStringLiteral("t1"));
    transport->on("POST", "/api/v1/task-templates", test::FakeReply::json(200, test::kDone));
    // Set by the dialog's callback, which is separate from the answer of the overlay; the test
    // expects both.
    bool saved = false;
    auto* dialog = new DeskTaskTemplateDialog(scope(), std::nullopt, twoTrees(), [&] { saved = true; });
    auto shown = showDeskDialog<bool>(&window, dialog);
    settle();
    dialog->nameField()->setText(QStringLiteral("   "));
    // A name of blanks counts as none: the field shows the error, nothing is sent and the dialog
    // stays open for the second try.
    dialog->save();
    settle();
    EXPECT_EQ(dialog->nameField()->errorText(), tlCatalogue(dialog).ttdTemplateNameRequired());
    EXPECT_EQ(transport->count("POST", "/api/v1/task-templates"), 0);
    dialog->nameField()->setText(QStringLiteral(" Kick-off "));
    dialog->save();
    // Waits for the dialog to close by itself, which it does after the service has accepted the
    // template.
    const std::optional<bool> result = test::waitFor(std::move(shown));
    EXPECT_EQ(result, std::optional<bool>(true));
    EXPECT_TRUE(saved);
    // Compared as raw text, so the order of the keys and the nesting of the tasks must match the
    // golden file exactly.
    EXPECT_EQ(lastRawBody("POST", "/api/v1/task-templates").toStdString(),
              test::golden(QStringLiteral("projects/task_template_body.json")));
}

// --- Project template editor ---------------------------------------------------------------------------

const QByteArray kLibraryDefinition = R"({"name": "Website", "phase_label": "Stage", "color_code": "#164c9bff",
  "notes": "Our way", "phases": [{"name": "Build", "color_code": "#0ea5e980"}],
  "status": [{"name": "Open", "category_id": "cat1", "sort_order": 0}, {"name": "Blocked"}],
  "labels": [{"name": "Bug", "color_code": "#e11d48"}],
  "tasks": [{"id": "a", "name": "Design", "status_name": "Open", "priority_name": "High", "phase_name": "Build",
             "total_minutes": 90, "custom": 7},
            {"id": "b", "name": "Review", "parent_task_id": "a", "status_name": "Blocked"}]})";

// By keyboard: once loaded the name has the focus, Tab goes through the form in reading order (a phase added
// later comes before its section's add button) and then to the buttons; the scrolling form is no stop.
TEST_F(TemplatesScreens, EditorTabOrderFollowsTheForm) {
    signInTo(QStringLiteral("t1"));
    transport->on("GET", "/api/v1/project-templates/custom-template/c1",
                  test::FakeReply::json(200, envelope(kLibraryDefinition)));
    window.show();
    window.activateWindow();
    QApplication::setActiveWindow(&window);
    auto* dialog = new DeskProjectTemplateDialog(scope(), {.libraryId = QStringLiteral("c1")});
    auto shown = showDeskDialog<bool>(&window, dialog);
    // The definition is loaded from the service, and form() is only asked for after it has
    // arrived.
    settleUntil([&] { return dialog->definition() != nullptr; });
    settle();
    TemplateDefinitionForm* form = dialog->form();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(QApplication::focusWidget(), form->input(QStringLiteral("name")));
    // The phase is added before the order is read, because a row made later is the one that could
    // end up at the wrong place in the chain.
    form->addButton(QStringLiteral("phases"))->click();
    settle();
    // The order worked out from the dialog's widgets. The loop below then presses Tab for real and
    // compares, so that the two cannot drift apart.
    const QList<QWidget*> order = tlTabStops(dialog);
    ASSERT_GE(order.size(), 4);
    // Counted from the end, since the number of stops in the form depends on the template: Cancel
    // is the last but one.
    EXPECT_EQ(order.at(order.size() - 2), dialog->findChild<QWidget*>(QStringLiteral("cancel")));
    // Walk the whole order by Tab from the name.
    order.first()->setFocus(Qt::TabFocusReason);
    for (qsizetype i = 0; i < order.size(); ++i) {
        SCOPED_TRACE(i);
        QWidget* focused = QApplication::focusWidget();
        ASSERT_NE(focused, nullptr);
        EXPECT_EQ(focused, order.at(i)) << focused->objectName().toStdString();
        EXPECT_FALSE(qobject_cast<QScrollArea*>(focused));
        QTest::keyClick(focused, Qt::Key_Tab);
    }
    // The new phase's name comes right before "Add phase".
    const qsizetype add = order.indexOf(form->addButton(QStringLiteral("phases")));
    // Zero or -1 would mean that the button is first or not in the order at all, and the rows
    // before it could not be read.
    ASSERT_GT(add, 0);
    // Read backwards from the add button, the new phase's row is delete, swatch and name field.
    EXPECT_EQ(order.at(add - 1)->objectName(), QStringLiteral("delete"));
    EXPECT_EQ(order.at(add - 2)->objectName(), QStringLiteral("swatch"));
    EXPECT_NE(qobject_cast<QLineEdit*>(order.at(add - 3)), nullptr);
    TlOverlayRoute::of(dialog)->close();
    test::waitFor(std::move(shown));
}

TEST_F(TemplatesScreens, EditorChecksAndSavesTheDefinition) {
    signInTo(QStringLiteral("t1"));
    transport->on("GET", "/api/v1/project-templates/custom-template/c1",
                  test::FakeReply::json(200, envelope(kLibraryDefinition)));
    transport->on("PUT", "/api/v1/project-templates/custom-template/c1", test::FakeReply::json(200, test::kDone));
    int savedCalls = 0;
    auto* dialog = new DeskProjectTemplateDialog(scope(), {.libraryId = QStringLiteral("c1"), .onSaved = [&] { ++savedCalls; }});
    auto shown = showDeskDialog<bool>(&window, dialog);
    settleUntil([&] { return dialog->definition() != nullptr; });
    // A reference into the definition the dialog itself holds. Changes made through it are what
    // save() checks and sends, without going through the fields of the form. It is good only as
    // long as the dialog lives, so nothing uses it after the last save.
    TemplateDefinition& d = *dialog->definition();
    TemplateDefinitionForm* form = dialog->form();
    ASSERT_NE(form, nullptr);
    // "Blocked" had no category: it got the first one on load.
    EXPECT_EQ(d.statuses[1].categoryId, QStringLiteral("cat1"));
    // A named status without a category blocks the save.
    d.statuses[1].categoryId.clear();
    // A refused save sets the error and leaves the dialog open, so the same dialog can be put
    // right and saved again.
    dialog->save();
    EXPECT_EQ(dialog->saveError(), tlCatalogue(dialog).ptdDefinitionStatusCategoryRequired());
    d.statuses[1].categoryId = QStringLiteral("cat2");
    // The parent menu offers neither the task nor what hangs below it; a cycle is refused before saving.
    const QString design = d.tasks[0].key;
    // Review hangs below Design, so Design may take neither itself nor Review, and only the dash
    // for no parent is left. Review may take Design.
    EXPECT_EQ(form->parentChoices(design), QStringList({QStringLiteral("—")}));
    EXPECT_EQ(form->parentChoices(d.tasks[1].key), QStringList({QStringLiteral("—"), QStringLiteral("Design")}));
    // Set directly, as the menu would not offer it. Design and Review are now each other's parent,
    // and save() has to notice the cycle by itself.
    d.tasks[0].parentKey = d.tasks[1].key;
    dialog->save();
    EXPECT_EQ(dialog->saveError(), tlCatalogue(dialog).ptdDefinitionParentCycle());
    d.tasks[0].parentKey.reset();
    // Rows added and left blank stay in the editor but are not sent; the estimate keeps whole numbers only.
    form->addButton(QStringLiteral("phases"))->click();
    form->addButton(QStringLiteral("tasks"))->click();
    // The title counts all the rows of the section, the blank one too: "Build" and the new phase
    // make 2.
    EXPECT_EQ(form->sectionTitle(QStringLiteral("phases"))->text(), tlCatalogue(dialog).ptdDefinitionPhases() + " (2)");
    // Inputs are found by the local key of the task and a suffix, here "-min" for the estimate.
    auto* minutes = qobject_cast<QLineEdit*>(form->input(d.tasks[1].key + QStringLiteral("-min")));
    ASSERT_NE(minutes, nullptr);
    minutes->setText(QString());
    // Typed key by key, as a person would. The estimate of a text that is no whole number is 0,
    // the same rule as in templateEstimateMinutes.
    QTest::keyClicks(minutes, QStringLiteral("1.5"));
    EXPECT_EQ(d.tasks[1].totalMinutes, 0);
    minutes->setText(QString());
    QTest::keyClicks(minutes, QStringLiteral("45"));
    EXPECT_EQ(d.tasks[1].totalMinutes, 45);
    dialog->save();
    // The true comes from a save that went through; the two refused ones before it must not have
    // closed the dialog.
    EXPECT_EQ(test::waitFor(std::move(shown)), std::optional<bool>(true));
    EXPECT_EQ(savedCalls, 1);
    // The local keys count on through the whole run, so they are renumbered before the comparison.
    EXPECT_EQ(withKeysFromOne(lastRawBody("PUT", "/api/v1/project-templates/custom-template/c1")),
              test::golden(QStringLiteral("projects/template_update_body.json")));
}

TEST_F(TemplatesScreens, EditorCopiesABuiltInTemplateUnderAFreeName) {
    signInTo(QStringLiteral("t1"));
    transport->on("GET", "/api/v1/project-templates/tallowen-templates/b1",
                  test::FakeReply::json(200, envelope(R"({"name": "", "phases": [{"name": "Plan"}],
                      "status": [{"name": "To do"}], "tasks": [{"id": "1", "name": "Kick-off", "total_minutes": "30"}]})")));
    transport->on("POST", "/api/v1/project-templates/custom-template/from-tallowen",
                  test::FakeReply::json(200, test::kDone));
    // The existing name differs in case from the one the editor would propose, so the test also
    // shows that names are compared without regard to case.
    auto* dialog = new DeskProjectTemplateDialog(
        scope(), {.builtInId = QStringLiteral("b1"), .sourceName = QStringLiteral("Sprint (3)"),
                  .existingNames = {QStringLiteral("copy of sprint")}});
    auto shown = showDeskDialog<bool>(&window, dialog);
    settleUntil([&] { return dialog->definition() != nullptr; });
    // The "(3)" of the source name is dropped first, giving "Copy of Sprint". That name is taken,
    // so the first free number is added, which is 2.
    EXPECT_EQ(dialog->definition()->name, QStringLiteral("Copy of Sprint (2)"));
    // Replaces the proposed name with one that has blanks around it; the golden file holds the
    // body that is sent for it.
    dialog->definition()->name = QStringLiteral("  Lean sprint ");
    dialog->save();
    EXPECT_EQ(test::waitFor(std::move(shown)), std::optional<bool>(true));
    EXPECT_EQ(withKeysFromOne(lastRawBody("POST", "/api/v1/project-templates/custom-template/from-tallowen")),
              test::golden(QStringLiteral("projects/template_copy_body.json")));
}

TEST_F(TemplatesScreens, AKeystrokeInALargeTemplateMakesNoRowAgain) {
    TemplateDefinition definition;
    definition.name = QStringLiteral("Big");
    // Each task with an index divisible by 5 is a root, and each of the others hangs below the
    // task just before it, which makes 100 chains of five. Index 0 is a root, so last() is never
    // called on the empty list.
    for (int i = 0; i < 500; ++i) {
        TemplateDefTask task = definition.newTask(QString());
        task.name = QStringLiteral("Task %1").arg(i);
        if (i % 5) task.parentKey = definition.tasks.last().key;
        definition.tasks.append(task);
    }
    // The form works on this very definition and not on a copy: the keystroke below changes it,
    // and changes made to it from outside are taken up by sync(). It must therefore outlive the
    // form.
    TemplateDefinitionForm form(definition, false, QString());
    form.resize(760, 560);
    // Counts the rows made so far, so a row that is thrown away and made again raises it even if
    // the number of rows stays at 500.
    const int made = form.rowsMade();
    EXPECT_EQ(made, 500);
    auto* field = qobject_cast<QLineEdit*>(form.input(definition.tasks[250].key + QStringLiteral("-name")));
    ASSERT_NE(field, nullptr);
    field->setFocus();
    QElapsedTimer timer;
    // The time is printed for information and not checked, as it depends on the machine. What is
    // checked is that no row was made again.
    timer.start();
    QTest::keyClick(field, Qt::Key_X);
    const qint64 ms = timer.elapsed();
    std::printf("[templates] one keystroke in a template of 500 tasks: %lld ms\n", static_cast<long long>(ms));
    EXPECT_EQ(definition.tasks[250].name, QStringLiteral("Task 250x"));
    EXPECT_EQ(form.rowsMade(), made);
    // The same widget as before the keystroke. If the field were made again, the person typing
    // would lose the focus and the cursor.
    EXPECT_EQ(form.input(definition.tasks[250].key + QStringLiteral("-name")), field);
    // A removal and an addition keep every other row's widgets.
    definition.removeTask(definition.tasks[10]);
    // Both changes are made behind the form's back, so it shows them only after the sync() below.
    definition.tasks.append(definition.newTask(QString()));
    form.sync();
    // One more row than before, for the task that was added; the removal makes none.
    EXPECT_EQ(form.rowsMade(), made + 1);
    // The task typed into has moved from index 250 to 249, as exactly one entry before it is gone:
    // the tasks that hung below the removed one stay. Its key is unchanged, so it must still find
    // the same field.
    EXPECT_EQ(form.input(definition.tasks[249].key + QStringLiteral("-name")), field);
}

}  // namespace
}  // namespace tallowen
