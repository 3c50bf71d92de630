// The project header's actions over the stand-in: which of them each person sees, subscribing with its
// immediate flip and a refusal, creating a task (and not in a software project), the more-ways menu while
// a task is being made; the save-as-template dialog (default name, quick selection, the body it sends) and
// the import task template dialog (counts, a late answer for another template, the body it sends), rendered
// in both themes and two languages.
#include <gtest/gtest.h>

#include <QPointer>
#include <optional>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QScrollArea>
#include <QTest>

#include "core/utils/async.h"
#include "core/widgets/tl_button.h"
#include "core/widgets/tl_icon_button.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_notice.h"
#include "core/widgets/tl_overlay.h"
#include "core/widgets/tl_popover.h"
#include "core/widgets/tl_text_field.h"
#include "desktop/navigation/desk_router.h"
#include "desktop/pages/project/desk_project_page.h"
#include "desktop/pages/project/finance/desk_project_finance.h"
#include "desktop/pages/project/reports/desk_project_reports.h"
#include "desktop/pages/project/header/import_task_template_dialog.h"
#include "desktop/pages/project/header/project_header_actions.h"
#include "tests/render/standin_screen_test.h"
#include "tests/support/async_wait.h"
#include "tests/support/realtime_standin.h"

namespace tallowen {
namespace {

using render::ScreenSession;

// The tests put these ids into locations, request paths and expected payloads. kWebsiteProject is
// also written out in full inside the expected body of SaveAsTemplateDialog, so a change here has
// to be made there as well.
const QString kLaunchProject = QStringLiteral("2e7efd38-79f8-426d-9809-13624a5be96e");    // software
const QString kWebsiteProject = QStringLiteral("375fc2ee-fb27-451e-aad7-f8dd54c7030b");   // general
const QString kPlaybookProject = QStringLiteral("3a1792ce-830a-4852-9db0-c31ac0c49466");  // restricts task creation
const QString kWarehouseProject = QStringLiteral("e09e6af0-8884-40ac-83a2-ee8d92d635a0");
// The import test gives this template a delayed answer and never expects its tasks. The one below
// is the template whose tree of four tasks the expected counts and the import body spell out.
const QString kReleaseTemplate = QStringLiteral("044980ec-0981-4bfe-953b-df8321d4131b");
const QString kLaunchTemplate = QStringLiteral("ef07b9fb-a628-45ff-b752-3b0125b2d087");

class ProjectHeaderStandinTest : public render::StandinScreenTest {
protected:
    // Opens the project on its task list tab and settles before returning, so callers can look up
    // widgets straight away. The caller owns the session; pointers taken from its window must not
    // be used after the session is gone.
    std::unique_ptr<ScreenSession> open(const QString& user, const QString& projectId,
                                        const QString& theme = QStringLiteral("light"),
                                        const QString& locale = QStringLiteral("en"), QSize size = QSize(1400, 860)) {
        auto session = startScreen({.location = QStringLiteral("/projects/") + projectId + QStringLiteral("?tab=tasks-list"),
                                    .user = user,
                                    .theme = theme,
                                    .locale = locale,
                                    .size = size});
        session->settle();
        return session;
    }
    // Returns null when the window holds no project page, so tests that may meet that case assert
    // on the result before using it.
    static DeskProjectHeaderActions* actionsOf(ScreenSession& session) {
        auto* page = session.window()->findChild<DeskProjectPage*>();
        return page ? page->headerActions() : nullptr;
    }
    QList<QJsonObject> sentEvents(const QString& event) {
        QList<QJsonObject> payloads;
        for (const QByteArray& raw : test::sentPayloads(*standin, event))
            payloads.append(QJsonDocument::fromJson(raw).object());
        return payloads;
    }
    // Gives an empty document when no such request was made, so a comparison with an expected body
    // fails as a plain mismatch and last() is not called on an empty list.
    QJsonDocument lastBody(const QString& path, const QByteArray& method) {
        const QList<test::StandinRequest> sent = standin->requests(path, method);
        return sent.isEmpty() ? QJsonDocument() : QJsonDocument::fromJson(sent.last().body);
    }
};

// Runs one table of person and project pairs. The same person can have different rights in
// different projects: lead is a plain member in one row and the manager in another, so a row is
// about the pair and not about the user.
TEST_F(ProjectHeaderStandinTest, ActionsFollowTheRights) {
    struct Case {
        const char* user;
        // The five flags are compared as one array, so their order must stay the same as in the
        // array built from the buttons below.
        QString projectId;
        // Save as template, subscribe, invite, create task, more.
        std::array<bool, 5> shown;
    };
    const QList<Case> cases{
        {"owner", kWebsiteProject, {true, true, true, true, true}},
        {"admin", kWebsiteProject, {true, true, true, true, true}},
        {"owner", kLaunchProject, {true, true, true, true, true}},
        // A member: subscribe and create, no menu.
        {"lead", kWebsiteProject, {false, true, false, true, false}},
        // The project's manager, held by the restriction on task creation.
        {"lead", kPlaybookProject, {true, true, true, false, false}},
        {"guest", kWarehouseProject, {false, false, false, false, false}},
    };
    for (const Case& c : cases) {
        // Names the user and the project in any failure message of this round, as the checks
        // themselves are the same for all rows.
        SCOPED_TRACE(std::string(c.user) + " " + c.projectId.toStdString());
        auto session = open(QString::fromLatin1(c.user), c.projectId);
        DeskProjectHeaderActions* actions = actionsOf(*session);
        ASSERT_NE(actions, nullptr);
        // A button counts as shown when its getter returns a widget. An action the person may not
        // use is expected to be null, not merely disabled or hidden.
        const std::array<bool, 5> shown{actions->saveAsTemplateButton() != nullptr, actions->subscribeButton() != nullptr,
                                        actions->inviteButton() != nullptr, actions->createTaskButton() != nullptr,
                                        actions->moreButton() != nullptr};
        EXPECT_EQ(shown, c.shown);
        // A value-initialised array is all false, which matches the guest's row. The actions
        // widget still exists there, as the assertion above needs it, but it has to be hidden as a
        // whole.
        if (c.shown == std::array<bool, 5>{}) {
            EXPECT_FALSE(actions->isVisible());
        }
    }
}

// Writes pictures of the header for three people in two themes, six files in all, then one of the
// owner's open menu. The expectations cover that the header exists and that each file could be
// saved; the pictures are not compared with anything here.
TEST_F(ProjectHeaderStandinTest, HeaderRendersForOwnerMemberAndGuest) {
    const QList<std::pair<QString, QString>> people{{QStringLiteral("owner"), kLaunchProject},
                                                    {QStringLiteral("member"), kLaunchProject},
                                                    {QStringLiteral("guest"), kWarehouseProject}};
    for (const auto& [user, projectId] : people) {
        for (const QString& theme : {QStringLiteral("light"), QStringLiteral("dark")}) {
            // The language goes with the theme instead of being crossed with it: light is rendered
            // in English and dark in German, which gives names such as
            // project-header-owner-light-en.png and project-header-owner-dark-de.png.
            const QString locale = theme == u"dark" ? QStringLiteral("de") : QStringLiteral("en");
            auto session = open(user, projectId, theme, locale);
            ASSERT_NE(actionsOf(*session), nullptr);
            EXPECT_TRUE(session->render().save(screenFile(QStringLiteral("project-header-%1-%2-%3.png").arg(user, theme, locale))));
        }
    }
    // The owner's menu, open.
    auto session = open(QStringLiteral("owner"), kWebsiteProject, QStringLiteral("light"), QStringLiteral("de"));
    actionsOf(*session)->moreButton()->click();
    session->settle();
    // The popover is looked up by the button it was opened from, so this fails if the click opened
    // nothing or if the menu closed again while settling.
    EXPECT_NE(TlPopover::openFor(actionsOf(*session)->moreButton()), nullptr);
    EXPECT_TRUE(session->render().save(screenFile(QStringLiteral("project-header-menu-light-de.png"))));
}

// Opens the same header at two widths, one on each side of the point where it turns compact. The
// exact switching width is not pinned, just that it lies above 1200 and at or below 1900.
TEST_F(ProjectHeaderStandinTest, ANarrowHeaderShowsTheActionsAsIconsAndKeepsTheirNames) {
    for (const auto& [width, compact] : {std::pair{1200, true}, std::pair{1900, false}}) {
        auto session = open(QStringLiteral("owner"), kWebsiteProject, QStringLiteral("light"), QStringLiteral("de"),
                            QSize(width, 860));
        DeskProjectHeaderActions* actions = actionsOf(*session);
        ASSERT_NE(actions, nullptr);
        EXPECT_EQ(actions->isCompact(), compact) << width;
        for (TlButton* button : {actions->saveAsTemplateButton(), actions->subscribeButton(), actions->inviteButton(),
                                 actions->createTaskButton()}) {
            ASSERT_NE(button, nullptr);
            // In compact form the button has no text, so the semantic label is the name that is
            // left. It must be filled at both widths.
            EXPECT_FALSE(button->semanticLabel().isEmpty());
            // Text and compact form have to be opposites: at 1200 the text is empty, at 1900 it is
            // there. A button that kept its text in the narrow header would fail as surely as one
            // that lost it in the wide one.
            EXPECT_EQ(button->text().isEmpty(), compact) << button->semanticLabel().toStdString();
        }
        // The project's name keeps its room either way.
        auto* heading = session->window()->findChild<QWidget*>(QStringLiteral("projectHeader"));
        ASSERT_NE(heading, nullptr);
        // The name is project data, so it reads the same in the German session. A width of at
        // least the size hint means the label has room for its whole text.
        for (TlLabel* label : heading->findChildren<TlLabel*>())
            if (label->text() == QStringLiteral("Website Redesign")) EXPECT_GE(label->width(), label->sizeHint().width());
    }
}

// The header and the tabs under it stand at one place whatever the tab shows: a tab whose content needs more
// height than the window has (the finance tab at 800 px) does not squeeze them.
TEST_F(ProjectHeaderStandinTest, HeaderStandsAtOnePlaceOnEveryTab) {
    // Holds the header and tab line rectangles from the first tab visited. Later tabs are compared
    // with these, so the first round sets the reference and passes by itself.
    std::optional<std::pair<QRect, QRect>> first;
    // The same idea for the gap below the tabs, set by the first tab whose page is measured.
    std::optional<int> pageGap;
    for (const char* tab : {"reports", "finance", "members", "insights"}) {
        SCOPED_TRACE(tab);
        // Starts the screen directly because open() fixes the tab to the task list. User, theme
        // and language are left at the defaults of startScreen().
        auto session = startScreen({.location = QStringLiteral("/projects/") + kLaunchProject +
                                                QStringLiteral("?tab=") + QString::fromLatin1(tab),
                                    .size = QSize(1280, 800)});
        session->settle();
        auto* heading = session->window()->findChild<QWidget*>(QStringLiteral("projectHeader"));
        auto* line = session->window()->findChild<QWidget*>(QStringLiteral("projectTabsLine"));
        ASSERT_NE(heading, nullptr);
        ASSERT_NE(line, nullptr);
        // Both rectangles are in window coordinates. Positions relative to the parent would not
        // show a shift of the parent itself.
        const std::pair<QRect, QRect> placed{QRect(heading->mapTo(session->window(), QPoint()), heading->size()),
                                             QRect(line->mapTo(session->window(), QPoint()), line->size())};
        // Comparing the tabs with each other would miss a header squeezed equally on all of them,
        // so its height is also checked against its own size hint.
        EXPECT_GE(heading->height(), heading->sizeHint().height());
        if (!first) first = placed;
        EXPECT_EQ(placed.first, first->first);
        EXPECT_EQ(placed.second, first->second);
        // The first row of a tab's page (the reports' title and choices, the finance tab's toolbar) stands the
        // same room below the tabs: the finance toolbar stood 12 px below them where the reports stand 16.
        QWidget* page = nullptr;
        // The reports keep their rows in a scroll area, so the widget inside it is measured; the
        // finance tab lays its rows out itself and is measured directly.
        if (auto* reports = session->window()->findChild<DeskProjectReports*>())
            page = reports->findChild<QScrollArea*>()->widget();
        if (auto* finance = session->window()->findChild<DeskProjectFinance*>()) page = finance;
        // The members and insights tabs have neither widget. They take part in the position checks
        // above and skip the gap.
        if (!page) continue;
        ASSERT_NE(page->layout(), nullptr);
        // The geometry of a layout item is relative to the widget that owns the layout, so its top
        // is mapped to the window before it is compared with the tab line.
        const int top = page->mapTo(session->window(), QPoint(0, page->layout()->itemAt(0)->geometry().top())).y();
        // QRect::bottom() is the last row inside the rectangle, so one is added to get the first
        // row below it. A line at top 100 with height 40 has bottom 139; a page row starting at
        // 156 then gives 156 - 140 = 16.
        const int below = top - (placed.second.bottom() + 1);
        if (!pageGap) pageGap = below;
        EXPECT_EQ(below, *pageGap);
        EXPECT_EQ(below, 16);
    }
}

// Follows one subscription there and one refused change back. Each half checks the state right
// after the click and then again once the answer is in.
TEST_F(ProjectHeaderStandinTest, SubscribeFlipsAtOnceAndFollowsTheDetail) {
    auto session = open(QStringLiteral("owner"), kWebsiteProject);
    DeskProjectHeaderActions* actions = actionsOf(*session);
    ASSERT_NE(actions->subscribeButton(), nullptr);
    EXPECT_EQ(actions->subscribeButton()->semanticLabel(), QStringLiteral("Subscribe"));
    // The buttons stay the same widgets through every change (so the one with the focus keeps it).
    const QPointer<TlButton> subscribe = actions->subscribeButton();
    // A QPointer turns null when its widget is destroyed. If the header rebuilt its buttons, the
    // later comparisons would fail even if a new button happened to get the old address.
    const QPointer<TlButton> create = actions->createTaskButton();
    actions->subscribeButton()->click();
    // Runs the pending events once instead of settling, because the state between click and answer
    // is what the next checks look at.
    QCoreApplication::processEvents();
    // The label flips before any answer, and the button waits for the reload.
    ASSERT_NE(actions->subscribeButton(), nullptr);
    EXPECT_EQ(actions->subscribeButton(), subscribe.data());
    EXPECT_EQ(actions->subscribeButton()->semanticLabel(), QStringLiteral("Unsubscribe"));
    EXPECT_FALSE(actions->subscribeButton()->isEnabled());
    // Waits for both conditions: the pending value being dropped and the button being usable
    // again. The second half of the test clicks this same button, and a click on a disabled one
    // would do nothing.
    ASSERT_TRUE(test::waitUntil([&] {
        session->settle();
        return !actions->pendingSubscription() && actions->subscribeButton()->isEnabled();
    }, 10000));
    EXPECT_EQ(actions->subscribeButton()->semanticLabel(), QStringLiteral("Unsubscribe"));
    EXPECT_EQ(actions->subscribeButton(), subscribe.data());
    EXPECT_EQ(actions->createTaskButton(), create.data());
    // Read before the refusal is scripted, so exactly one payload must be there: the disabled
    // button and the reload caused no second one.
    const QList<QJsonObject> sent = sentEvents(QStringLiteral("24"));
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent.at(0).value(QStringLiteral("project_id")).toString(), kWebsiteProject);
    // Subscribing sends mode 0 and unsubscribing, further down, mode 1. The default of -1 matters,
    // since a missing mode read with the usual default of 0 would pass for a subscription.
    EXPECT_EQ(sent.at(0).value(QStringLiteral("mode")).toInt(-1), 0);

    // A refusal: an error notice, and the detail's own value (still subscribed) shows again.
    ASSERT_TRUE(test::realtimeControl(*standin, QStringLiteral("/__standin/realtime/script"),
                                      QStringLiteral(R"({"on": "24", "reply": "24", "times": 1, "payload":
                                          {"error": true, "message": "Not now", "project_id": "%1"}})")
                                          .arg(kWebsiteProject).toUtf8()));
    // The scripted refusal is already in place and holds for one reply. The label goes from
    // Unsubscribe to Subscribe at once, and the error must bring Unsubscribe back.
    actions->subscribeButton()->click();
    QCoreApplication::processEvents();
    EXPECT_EQ(actions->subscribeButton()->semanticLabel(), QStringLiteral("Subscribe"));
    ASSERT_TRUE(test::waitUntil([&] {
        session->settle();
        return !actions->pendingSubscription();
    }, 10000));
    EXPECT_EQ(actions->subscribeButton()->semanticLabel(), QStringLiteral("Unsubscribe"));
    EXPECT_EQ(TlNoticeHost::of(actions)->noticeText(), QStringLiteral("Not now"));
    const QList<QJsonObject> again = sentEvents(QStringLiteral("24"));
    // The list still holds the first payload, so two means that this click sent exactly one more.
    ASSERT_EQ(again.size(), 2);
    EXPECT_EQ(again.at(1).value(QStringLiteral("mode")).toInt(-1), 1);
}

// Checks the guard against a second creation while the first one runs, then the result: the new
// task opens by way of the location and the list is fetched again.
TEST_F(ProjectHeaderStandinTest, CreateTaskOpensTheNewTask) {
    auto session = open(QStringLiteral("owner"), kWebsiteProject);
    DeskProjectHeaderActions* actions = actionsOf(*session);
    ASSERT_NE(actions->createTaskButton(), nullptr);
    // Opening the page has already loaded the list, so the count is taken before the click and the
    // final check asks for more than this, not for a fixed number.
    const int listLoads = int(standin->requests(QStringLiteral("/api/v1/tasks/list/**"), "GET").size());
    actions->createTaskButton()->click();
    QCoreApplication::processEvents();
    // While it runs neither the button nor the menu's New task starts another.
    EXPECT_TRUE(actions->isCreating());
    EXPECT_FALSE(actions->createTaskButton()->isEnabled());
    // The menu button stays usable while a task is being made; what is blocked is the first entry
    // inside the menu.
    actions->moreButton()->click();
    TlPopover* menu = TlPopover::openFor(actions->moreButton());
    ASSERT_NE(menu, nullptr);
    // The cast is not checked at run time. It relies on this button's popover having a
    // TlPopoverMenu as its content.
    const QList<TlPopoverItem*> items = static_cast<TlPopoverMenu*>(menu->content())->items();
    ASSERT_EQ(items.size(), 3);
    EXPECT_FALSE(items.at(0)->isEnabled());
    // The second entry, which opens the import dialog, does not depend on the running creation and
    // stays enabled.
    EXPECT_TRUE(items.at(1)->isEnabled());
    menu->close();
    ASSERT_TRUE(test::waitUntil([&] {
        session->settle();
        // The starting location has tab=tasks-list in it, which does not contain "task=", so the
        // wait cannot end before the new task is in the location.
        return session->router().location().contains(QStringLiteral("task="));
    }, 10000));
    EXPECT_FALSE(actions->isCreating());
    const QList<QJsonObject> sent = sentEvents(QStringLiteral("6"));
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent.at(0).value(QStringLiteral("name")).toString(), QStringLiteral("Untitled Task"));
    EXPECT_EQ(sent.at(0).value(QStringLiteral("project_id")).toString(), kWebsiteProject);
    // The list loaded again.
    EXPECT_GT(int(standin->requests(QStringLiteral("/api/v1/tasks/list/**"), "GET").size()), listLoads);
}

// Two ways of ending with no new task: a refused creation, which must leave the page usable, and a
// software project, where the request must not be sent at all.
TEST_F(ProjectHeaderStandinTest, CreateTaskFailureOpensNothingAndSoftwareCreatesNothing) {
    auto session = open(QStringLiteral("owner"), kWebsiteProject);
    DeskProjectHeaderActions* actions = actionsOf(*session);
    ASSERT_TRUE(test::realtimeControl(*standin, QStringLiteral("/__standin/realtime/script"),
                                      QStringLiteral(R"({"on": "6", "reply": "6", "times": 1, "payload":
                                          {"error": true, "message": "No room", "project_id": "%1"}})")
                                          .arg(kWebsiteProject).toUtf8()));
    // Remembered so that the check after the refusal covers the whole location, and not just the
    // missing task parameter.
    const QString before = session->router().location();
    actions->createTaskButton()->click();
    ASSERT_TRUE(test::waitUntil([&] {
        session->settle();
        return !actions->isCreating();
    }, 10000));
    EXPECT_EQ(session->router().location(), before);
    EXPECT_EQ(TlNoticeHost::of(actions)->noticeText(), QStringLiteral("No room"));
    EXPECT_TRUE(actions->createTaskButton()->isEnabled());

    auto software = open(QStringLiteral("owner"), kLaunchProject);
    DeskProjectHeaderActions* launch = actionsOf(*software);
    const int created = int(sentEvents(QStringLiteral("6")).size());
    launch->createTaskButton()->click();
    // Called directly as well as through the button, so the rule has to hold in createTask()
    // itself and not just in the click handler.
    launch->createTask(true);
    software->settle();
    EXPECT_EQ(int(sentEvents(QStringLiteral("6")).size()), created);
    EXPECT_FALSE(launch->isCreating());
}

// First renders the dialog in two themes, two languages and two widths, eight pictures, checking
// the default name each time. Then one more session goes through quick selection, a name that is
// too short and a successful save.
TEST_F(ProjectHeaderStandinTest, SaveAsTemplateDialog) {
    // The default name ends with the current day, so the clock is set before any session opens.
    // Without it the expected "Dec 15" would hold on one day of the year.
    ASSERT_TRUE(standin->setClock(QDateTime(QDate(2026, 12, 15), QTime(10, 0), Qt::UTC)));
    for (const QString& theme : {QStringLiteral("light"), QStringLiteral("dark")}) {
        for (const QString& locale : {QStringLiteral("en"), QStringLiteral("de")}) {
            for (const QSize size : {QSize(1400, 900), QSize(820, 900)}) {
                auto session = open(QStringLiteral("owner"), kWebsiteProject, theme, locale, size);
                actionsOf(*session)->saveAsTemplateButton()->click();
                session->settle();
                QWidget* dialog = inTop<QWidget>(*session);
                ASSERT_NE(dialog, nullptr);
                auto* name = session->window()->findChild<TlTextField*>(QStringLiteral("templateName"));
                ASSERT_NE(name, nullptr);
                // US English dates whatever the language.
                EXPECT_EQ(name->text(), QStringLiteral("Website Redesign - Dec 15"));
                EXPECT_TRUE(session->render().save(screenFile(QStringLiteral("save-as-template-%1-%2-%3.png")
                                                            .arg(theme, locale, size.width() > 1000 ? "wide" : "narrow"))));
            }
        }
    }
    auto session = open(QStringLiteral("owner"), kWebsiteProject);
    actionsOf(*session)->saveAsTemplateButton()->click();
    session->settle();
    QWidget* window = session->window();
    auto* footer = window->findChild<TlLabel*>(QStringLiteral("templateFooter"));
    ASSERT_NE(footer, nullptr);
    // The counts tie the quick selection together: 19 items are chosen at the start, clearing
    // leaves 4 that stay selected, and selecting all gives 23.
    EXPECT_EQ(footer->text(), QStringLiteral("19 items selected · Ready to save"));
    window->findChild<TlButton*>(QStringLiteral("clearAll"))->click();
    // There is no settling between the click and this check, so the footer has to be updated
    // within the click itself.
    EXPECT_EQ(footer->text(), QStringLiteral("4 items selected · Ready to save"));
    window->findChild<TlButton*>(QStringLiteral("selectAll"))->click();
    // A name too short: the message, nothing sent.
    auto* name = window->findChild<TlTextField*>(QStringLiteral("templateName"));
    // The old name is selected first so that the typed text replaces it instead of being added to
    // it.
    name->lineEdit()->selectAll();
    // Four characters are typed, but two remain without the outer spaces, which is below the
    // minimum of three. The length therefore has to be judged on the trimmed name, and the footer
    // drops its "Ready to save" part.
    QTest::keyClicks(name->lineEdit(), QStringLiteral(" ab "));
    EXPECT_EQ(footer->text(), QStringLiteral("23 items selected"));
    window->findChild<TlButton*>(QStringLiteral("save"))->click();
    EXPECT_EQ(window->findChild<TlLabel*>(QStringLiteral("templateError"))->text(),
              QStringLiteral("Template name must be at least 3 characters"));
    name->lineEdit()->selectAll();
    QTest::keyClicks(name->lineEdit(), QStringLiteral("  Site kit  "));
    // The name typed has spaces around it, while the expected body has plain "Site kit", so
    // trimming applies to what is sent too.
    window->findChild<TlButton*>(QStringLiteral("save"))->click();
    ASSERT_TRUE(test::waitUntil([&] {
        session->settle();
        return inTop<QWidget>(*session) == nullptr;
    }, 10000));
    const QJsonDocument body = lastBody(QStringLiteral("/api/v1/project-templates/custom-template"), "POST");
    // The body is parsed and written out again, and QJsonObject keeps its keys sorted. The
    // expected text is therefore in sorted key order, whatever order the dialog sent. All flags
    // are true because everything was selected before saving.
    EXPECT_EQ(body.toJson(QJsonDocument::Compact),
              QByteArray(R"({"includeCustomColumns":true,"projectIncludes":{"customColumns":true,"labels":true,)"
                         R"("phases":true,"statuses":true},"projectSettingsIncludes":{"advanced":true,"budget":true,)"
                         R"("category":true,"estimatedManDays":true,"estimatedWorkingDays":true,"hoursPerDay":true,)"
                         R"("projectManager":true},"project_id":"375fc2ee-fb27-451e-aad7-f8dd54c7030b",)"
                         R"("taskIncludes":{"assignees":true,"billable":true,"dateOffsets":true,"dependencies":true,)"
                         R"("description":true,"estimation":true,"labels":true,"phase":true,"recurrence":true,)"
                         R"("status":true,"subtasks":true},"templateName":"Site kit"})"));
    EXPECT_EQ(TlNoticeHost::of(window)->noticeText(), QStringLiteral("Template Created"));
}

// Goes through the dialog from the menu entry to the import: two quick picks, removing tasks until
// none is left, then a fresh pick that is imported as a whole.
TEST_F(ProjectHeaderStandinTest, ImportTaskTemplateDialog) {
    auto session = open(QStringLiteral("owner"), kWebsiteProject);
    DeskProjectHeaderActions* actions = actionsOf(*session);
    actions->moreButton()->click();
    TlPopover* menu = TlPopover::openFor(actions->moreButton());
    ASSERT_NE(menu, nullptr);
    static_cast<TlPopoverMenu*>(menu->content())->items().at(1)->click();
    session->settle();
    auto* dialog = inTop<ImportTaskTemplateDialog>(*session);
    ASSERT_NE(dialog, nullptr);
    ASSERT_NE(dialog->templateBox(), nullptr);
    // Nothing is picked yet, so there is nothing to import. The button is off here and again
    // further down when the last task has been removed.
    EXPECT_FALSE(dialog->importButton()->isEnabled());

    // The first template answers slowly; the second, picked meanwhile, is what shows.
    test::StandinFault slow;
    slow.method = "GET";
    slow.path = QStringLiteral("/api/v1/task-templates/") + kReleaseTemplate;
    slow.delayMs = 1500;
    ASSERT_FALSE(standin->addFault(slow).isEmpty());
    // Both picks happen without the event loop running in between, so the second is made while the
    // first is still unanswered.
    dialog->pick(kReleaseTemplate);
    dialog->pick(kLaunchTemplate);
    ASSERT_TRUE(test::waitUntil([&] {
        session->settle();
        // The first part makes sure the slow template was really requested; otherwise the test
        // could pass without the two answers ever competing.
        return standin->requests(QStringLiteral("/api/v1/task-templates/") + kReleaseTemplate, "GET").size() == 1 &&
               dialog->tasks().has_value();
    }, 10000));
    session->settle();
    ASSERT_TRUE(dialog->tasks());
    // The count covers the whole tree: "Plan the launch" with "Draft the timeline" and, below
    // that, "Confirm the dates", plus "Announce the launch", makes 4. The first of them has 2
    // tasks under it, which is the number in the subtasks label.
    EXPECT_EQ(templateTaskCount(*dialog->tasks()), 4);
    EXPECT_FALSE(dialog->loadError());
    auto* heading = dialog->findChild<TlLabel*>(QStringLiteral("selectedTasks"));
    ASSERT_NE(heading, nullptr);
    EXPECT_EQ(heading->text(), QStringLiteral("Selected Tasks (4)"));
    auto* descendants = dialog->findChild<TlLabel*>(QStringLiteral("descendants"));
    ASSERT_NE(descendants, nullptr);
    EXPECT_EQ(descendants->text(), QStringLiteral("2 subtasks"));
    EXPECT_TRUE(dialog->importButton()->isEnabled());
    EXPECT_TRUE(session->render().save(screenFile(QStringLiteral("import-task-template-light-en.png"))));

    // The index is one of the top-level tasks, and a task goes together with everything below it:
    // 4 less the first task and its 2 descendants leaves 1.
    dialog->removeAt(0);
    session->settle();
    EXPECT_EQ(dialog->findChild<TlLabel*>(QStringLiteral("selectedTasks"))->text(), QStringLiteral("Selected Tasks (1)"));
    dialog->removeAt(0);
    session->settle();
    EXPECT_EQ(dialog->findChild<TlLabel*>(QStringLiteral("selectedTasks"))->text(), QStringLiteral("Selected Tasks (0)"));
    EXPECT_FALSE(dialog->importButton()->isEnabled());

    // Picked again and imported whole: the tree as the template holds it, the text minutes as a number.
    dialog->pick(kLaunchTemplate);
    ASSERT_TRUE(test::waitUntil([&] {
        session->settle();
        return dialog->tasks().has_value();
    }, 10000));
    dialog->importButton()->click();
    ASSERT_TRUE(test::waitUntil([&] {
        session->settle();
        return inTop<ImportTaskTemplateDialog>(*session) == nullptr;
    }, 10000));
    const QList<test::StandinRequest> sent =
        standin->requests(QStringLiteral("/api/v1/task-templates/import/") + kWebsiteProject, "POST");
    // A single request carries the whole tree, with the subtasks nested inside their parents.
    ASSERT_EQ(sent.size(), 1);
    // The project is in the path and the template in the query, so the body is just the array of
    // tasks.
    EXPECT_EQ(sent.at(0).query, "templateId=" + kLaunchTemplate.toUtf8());
    // Unlike the save test, this compares the raw bytes sent, so the key order name,
    // total_minutes, sub_tasks matters. A task without subtasks has no sub_tasks key at all.
    EXPECT_EQ(sent.at(0).body,
              QByteArray(R"([{"name":"Plan the launch","total_minutes":60,"sub_tasks":[{"name":"Draft the timeline",)"
                         R"("total_minutes":30,"sub_tasks":[{"name":"Confirm the dates","total_minutes":45}]}]},)"
                         R"({"name":"Announce the launch","total_minutes":20}])"));
    EXPECT_EQ(TlNoticeHost::of(session->window())->noticeText(), QStringLiteral("4 tasks imported"));
}

TEST_F(ProjectHeaderStandinTest, ImportDialogRendersInBothThemes) {
    for (const QString& theme : {QStringLiteral("light"), QStringLiteral("dark")}) {
        const QString locale = theme == u"dark" ? QStringLiteral("de") : QStringLiteral("en");
        auto session = open(QStringLiteral("owner"), kWebsiteProject, theme, locale);
        // Opens the dialog by its function instead of through the menu. The callback is empty
        // because the test closes nothing and needs no result; it works on the dialog while that
        // is open.
        runFor(session->window(), showImportTaskTemplateDialog(session->window(), session->container(), kWebsiteProject),
               [] {});
        session->settle();
        auto* dialog = inTop<ImportTaskTemplateDialog>(*session);
        ASSERT_NE(dialog, nullptr);
        dialog->pick(kLaunchTemplate);
        ASSERT_TRUE(test::waitUntil([&] {
            session->settle();
            // Waits for the tasks so that the picture shows the loaded list and not the state
            // before the answer.
            return dialog->tasks().has_value();
        }, 10000));
        session->settle();
        EXPECT_TRUE(session->render().save(screenFile(QStringLiteral("import-task-template-%1-%2.png").arg(theme, locale))));
    }
}

}  // namespace
}  // namespace tallowen
