// The frame without a service: commands per role and their keys, history by keyboard, the New menu per role,
// the toolbar's and sidebar's counts, the open project, the team-switch location rule and the add-guest
// dialog's address rules and sends (over a scripted inviter).
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <QAction>
#include <QDir>
#include <QApplication>
#include <coroutine>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>

#include "core/storage/preferences.h"
#include "core/storage/storage_providers.h"
#include "core/state/state.h"
#include "core/theme/tl_theme.h"
#include "core/widgets/tl_button.h"
#include "core/widgets/tl_icon_button.h"
#include "core/widgets/tl_notice.h"
#include "core/widgets/tl_overlay.h"
#include "core/widgets/tl_popover.h"
#include "core/widgets/tl_text_area.h"
#include "core/widgets/tl_texts.h"
#include "desktop/navigation/desk_history.h"
#include "desktop/navigation/desk_router.h"
#include "desktop/pages/auth/desk_invite_page.h"
#include "desktop/navigation/desk_redirect.h"
#include "desktop/navigation/desk_router_view.h"
#include "desktop/app/feature_links.h"
#include "desktop/navigation/desk_routes.h"
#include "desktop/shell/desk_add_guest_dialog.h"
#include "desktop/shell/desk_commands.h"
#include "desktop/shell/desk_rail.h"
#include "desktop/shell/desk_shell.h"
#include "desktop/widgets/desk_survey_prompt.h"
#include "desktop/shell/desk_shell_sources.h"
#include "desktop/shell/desk_sidebar.h"
#include "desktop/shell/desk_team_menu.h"
#include "desktop/shell/desk_toolbar.h"
#include "features/auth/application/auth_controller.h"
#include "core/state/clock_provider.h"
#include "core/widgets/tl_button_base.h"
#include "core/widgets/tl_label.h"
#include "l10n/gen/app_localizations.h"
#include "l10n/localization_scope.h"
#include "tests/desktop/navigation/desk_users.h"
#include "tests/support/fake_clock.h"

namespace tallowen {
namespace {

using namespace test;

class ScriptedAuth : public AuthController {
public:
    explicit ScriptedAuth(std::optional<AuthUser> user) : user_(std::move(user)) {}
    QCoro::Task<std::optional<AuthUser>> build() override { co_return user_; }

private:
    std::optional<AuthUser> user_;
};

AuthUser withMemberId(AuthUser user, const char* id) {
    return user.copyWith([id](AuthUserFields& f) {
        f.teamMemberId = QString::fromLatin1(id);
        f.teamName = QStringLiteral("Demo Team");
    });
}

QStringList labels(const QList<DeskCommand>& commands) {
    QStringList out;
    for (const DeskCommand& c : commands) out << c.label;
    return out;
}

// ---- Commands ----

TEST(DeskCommands, AreaCommandsFollowTheUsersVisibleAreas) {
    const AppLocalizations& l10n = tlCatalogue(nullptr);
    struct Case {
        AuthUser user;
        QStringList areas;
    };
    const AuthUser leadOwner = deskUser(true, false, false, "Team Lead");
    const QList<Case> cases{
        {ownerUser(),
         {"Go to Home", "Go to Planner", "Go to Projects", "Go to Reports", "Go to Finance", "Go to Clients"}},
        {memberUser(), {"Go to Home", "Go to Projects"}},
        {guestUser(), {"Go to Projects"}},
        {leadOwner,
         {"Go to Home", "Go to Planner", "Go to Projects", "Go to Reports", "Go to Finance", "Go to Clients",
          "Go to " + deskLabel(l10n, deskTeamLead().label)}},
    };
    for (const Case& c : cases) {
        const DeskCommandSet set = deskCommands(l10n, c.user, {});
        EXPECT_EQ(labels(set.areas), c.areas) << c.user->roleName.value_or("").toStdString();
        for (int i = 0; i < set.areas.size(); ++i)
            EXPECT_EQ(set.areas[i].keys, deskShortcut(static_cast<Qt::Key>(Qt::Key_1 + i)));
    }
    // Settings, two file, one view, two go, six areas, one help: thirteen, in menu order.
    const DeskCommandSet owner = deskCommands(l10n, ownerUser(), {});
    EXPECT_EQ(owner.all().size(), 13);
    EXPECT_EQ(owner.all().first().label, l10n.deskMenuSettings());
    EXPECT_EQ(owner.all().last().label, l10n.deskMenuShortcuts());
}

TEST(DeskCommands, LabelsFollowTheInterfaceLanguage) {
    const auto en = lookupAppLocalizations(QLocale(QStringLiteral("en")));
    EXPECT_EQ(deskShortcutLabel(*en, deskShortcut(Qt::Key_Comma)), "Ctrl+,");
    EXPECT_EQ(deskShortcutLabel(*en, deskShortcut(Qt::Key_K, true)), "Ctrl+Shift+K");
    const DeskCommandSet set = deskCommands(*en, ownerUser(), {});
    EXPECT_EQ(deskShortcutLabel(*en, set.view.first().keys), "Ctrl+Alt+S");
    EXPECT_EQ(deskShortcutLabel(*en, set.go[0].keys), "Ctrl+[");
    EXPECT_EQ(deskShortcutLabel(*en, set.help.first().keys), "Ctrl+/");
    // The modifiers are written in the interface language, never in the system's.
    const auto de = lookupAppLocalizations(QLocale(QStringLiteral("de")));
    EXPECT_EQ(deskShortcutLabel(*de, deskShortcut(Qt::Key_K)), "Strg+K");
    EXPECT_EQ(deskShortcutLabel(*de, deskShortcut(Qt::Key_K, true)), "Strg+Umschalt+K");
    const auto sq = lookupAppLocalizations(QLocale(QStringLiteral("sq")));
    EXPECT_EQ(deskShortcutLabel(*sq, deskShortcut(Qt::Key_K)), "Ctrl+K");
}

TEST(DeskCommands, BackAndForwardGoOnlyWhereTheHistoryLeads) {
    DeskHistory history;
    QList<std::optional<QString>> went;
    DeskCommandActions actions;
    actions.go = [&went](const std::optional<QString>& l) { went.append(l); };
    actions.history = [&history] { return &history; };
    const DeskCommandSet set = deskCommands(tlCatalogue(nullptr), ownerUser(), actions);
    history.visit("/a");
    set.go[0].action();  // back on the first entry: none
    history.visit("/b");
    set.go[0].action();
    set.go[1].action();
    set.go[1].action();  // forward on the last entry: none
    EXPECT_EQ(went, (QList<std::optional<QString>>{std::nullopt, "/a", "/b", std::nullopt}));
}

// ---- Pure rules ----

TEST(DeskShellRules, NewMenuEntriesPerRole) {
    using E = DeskNewEntry;
    const QList<E> common{E::newTask, E::logTime, E::timeOff};
    const QList<E> owner = common + QList<E>{E::newProject, E::newClient, E::addExpense, E::addGuest, E::divider,
                                             E::inviteMember};
    EXPECT_EQ(deskNewMenuEntries(ownerUser(), false), owner);
    EXPECT_EQ(deskNewMenuEntries(adminUser(), true), owner);
    EXPECT_EQ(deskNewMenuEntries(memberUser(), false), common);
    EXPECT_EQ(deskNewMenuEntries(memberUser(), true), common + QList<E>{E::addGuest});
    EXPECT_TRUE(deskNewMenuEntries(guestUser(), true).isEmpty());
    EXPECT_TRUE(deskNewMenuEntries(std::nullopt, false).isEmpty());
}

TEST(DeskShellRules, BellBadgeText) {
    EXPECT_EQ(deskBellBadgeText(0), std::nullopt);
    EXPECT_EQ(deskBellBadgeText(1), "1");
    EXPECT_EQ(deskBellBadgeText(99), "99");
    EXPECT_EQ(deskBellBadgeText(100), "99+");
    EXPECT_EQ(deskBellBadgeText(2500), "99+");
}

TEST(DeskShellRules, OpenProjectOfALocation) {
    EXPECT_EQ(deskOpenProjectId("/projects"), std::nullopt);
    EXPECT_EQ(deskOpenProjectId("/projects/templates"), std::nullopt);
    EXPECT_EQ(deskOpenProjectId("/projects/files"), std::nullopt);
    EXPECT_EQ(deskOpenProjectId("/projects/abc/board"), "abc");
    EXPECT_EQ(deskOpenProjectId("/projects/3f2a/tasks/7"), "3f2a");
    EXPECT_EQ(deskOpenProjectId("/finance/abc"), std::nullopt);
}

TEST(DeskShellRules, TeamSafeLocationCutsAtTheRoutesParameters) {
    const DeskRouteTable table = deskRouteTable();
    const QList<std::pair<QString, QString>> cases{
        {"/home/my-tasks", "/home/my-tasks"},
        {"/home/inbox", "/home/inbox"},
        {"/projects/3f2a9c4e-1b2d-4c5e-8f90-a1b2c3d4e5f6", "/projects"},
        {"/projects/42/tasks/7", "/projects"},                       // numeric ids, not UUIDs
        {"/projects/42/tasks/7/time", "/projects"},
        {"/projects/tpl-7/settings", "/projects"},                    // any id shape
        {"/client-portal/quotes/create", "/client-portal/quotes/create"},  // no parameter in the path
        {"/client-portal/invoices/91/edit", "/client-portal/invoices"},
        {"/reporting/analytics/custom/12", "/reporting/analytics"},  // the analytics hub
        {"/t/123", "/"},
        {"/nowhere/3f2a9c4e-1b2d-4c5e-8f90-a1b2c3d4e5f6/x", "/nowhere"},  // no route: UUID-shaped segments
        {"/3F2A9C4E-1B2D-4C5E-8F90-A1B2C3D4E5F6", "/"},
    };
    for (const auto& [path, safe] : cases) EXPECT_EQ(teamSafeLocation(path, table), safe) << path.toStdString();
}

TEST(DeskShellRules, GuestAddressesSplitTrimAndKeepTheFirstOfEach) {
    EXPECT_EQ(deskGuestAddresses("a@x.io; b@x.io,,a@x.io\nc@x.io"), QStringList({"a@x.io", "b@x.io", "c@x.io"}));
    EXPECT_EQ(deskGuestAddresses("  \n ,; "), QStringList());
    EXPECT_EQ(deskGuestAddresses("one@x.io\ttwo@x.io  one@x.io"), QStringList({"one@x.io", "two@x.io"}));
}

// ---- The frame ----

class ShellFrameTest : public ::testing::Test {
protected:
    void start(AuthUser user, std::vector<Override> extra = {}) {
        Container::Options options;
        options.overrides.push_back(
            authControllerProvider.overrideWith([user] { return std::make_unique<ScriptedAuth>(user); }));
        // The Home page, where a signed-in user lands, keeps its layout in the preferences.
        options.overrides.push_back(
            sharedPreferencesProvider.overrideWithValue(Preferences::openFile(preferencesDir.filePath(QStringLiteral("prefs.ini")))));
        for (auto& o : extra) options.overrides.push_back(std::move(o));
        addFeatureLinks(options.overrides);
        container = std::make_unique<Container>(std::move(options));
        root = std::make_unique<QWidget>();
        if (!locale.isEmpty()) new LocalizationScope(QLocale(locale), root.get());
        theme = new TlTheme(root.get());
        theme->setReduceMotion(true);
        view = new DeskRouterView(*container, container->read(deskRouterProvider));
        notices = new TlNoticeHost(view);
        auto* layout = new QVBoxLayout(root.get());
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(notices);
        root->resize(1280, 800);
        root->show();
        root->activateWindow();
        QApplication::setActiveWindow(root.get());
        container->notifier(splashIntroDoneProvider).finish();
        container->read(deskRouterProvider)->start();
        settle();
    }
    void TearDown() override {
        root.reset();
        container.reset();
    }
    void settle() {
        for (int i = 0; i < 8; ++i) {
            container->flush();
            QCoreApplication::processEvents();
        }
    }
    void go(const QString& location) {
        router().go(location);
        settle();
    }
    DeskRouter& router() { return *container->read(deskRouterProvider); }
    DeskShell* shell() { return static_cast<DeskShell*>(view->frame()); }
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::ControlModifier) {
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : shell(), key, modifiers);
        settle();
    }

    QString locale;  // the interface language; empty for the built-in English
    QTemporaryDir preferencesDir;  // outlives the scope that writes into it
    std::unique_ptr<Container> container;
    std::unique_ptr<QWidget> root;
    TlTheme* theme = nullptr;
    DeskRouterView* view = nullptr;
    TlNoticeHost* notices = nullptr;
};

TEST_F(ShellFrameTest, CtrlBracketsWalkTheHistoryAndDigitsOpenAreas) {
    start(ownerUser());
    go("/home/inbox");
    go("/projects/all-projects");
    ASSERT_NE(shell(), nullptr);
    // The page stands inside the survey prompt, which follows the locations.
    EXPECT_EQ(shell()->surveyPrompt()->routeLocation(), "/projects/all-projects");
    EXPECT_TRUE(shell()->surveyPrompt()->isAncestorOf(shell()->page()));
    press(Qt::Key_BracketLeft);
    EXPECT_EQ(router().location(), "/home/inbox");
    press(Qt::Key_BracketLeft);
    EXPECT_EQ(router().location(), "/home/overview");
    press(Qt::Key_BracketLeft);  // the first entry: nothing
    EXPECT_EQ(router().location(), "/home/overview");
    press(Qt::Key_BracketRight);
    press(Qt::Key_BracketRight);
    EXPECT_EQ(router().location(), "/projects/all-projects");
    press(Qt::Key_BracketRight);  // the last entry: nothing
    EXPECT_EQ(router().location(), "/projects/all-projects");
    EXPECT_EQ(container->read(deskHistoryProvider)->entries(),
              QStringList({"/home/overview", "/home/inbox", "/projects/all-projects"}));
    // Alt+Left and Alt+Right do the same, as on every Linux desktop.
    press(Qt::Key_Left, Qt::AltModifier);
    EXPECT_EQ(router().location(), "/home/inbox");
    press(Qt::Key_Right, Qt::AltModifier);
    EXPECT_EQ(router().location(), "/projects/all-projects");

    press(Qt::Key_2);
    EXPECT_EQ(router().location(), deskPlanner().firstLocationFor(ownerUser()));
    press(Qt::Key_7);  // six area commands only
    EXPECT_EQ(router().location(), deskPlanner().firstLocationFor(ownerUser()));
}

TEST_F(ShellFrameTest, SidebarCommandHidesAndShowsTheSidebar) {
    start(ownerUser());
    ASSERT_NE(shell()->sidebar(), nullptr);
    press(Qt::Key_S, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_FALSE(container->read(deskSidebarProvider));
    EXPECT_EQ(shell()->sidebar(), nullptr);  // reduced motion: at once
    EXPECT_EQ(shell()->sidebarSlot()->width(), 0);
    go("/home/inbox");  // stays hidden across pages
    EXPECT_EQ(shell()->sidebar(), nullptr);
    press(Qt::Key_S, Qt::ControlModifier | Qt::AltModifier);
    ASSERT_NE(shell()->sidebar(), nullptr);
    EXPECT_EQ(shell()->sidebarSlot()->width(), DeskShell::kSidebarWidth);
}

TEST_F(ShellFrameTest, MenuBarCarriesTheCommands) {
    start(memberUser());
    const QList<QMenu*> menus = shell()->menus()->menus();
    ASSERT_EQ(menus.size(), 5);
    QStringList go;
    for (QAction* a : menus[2]->actions())
        if (!a->isSeparator()) go << a->text() + " | " + a->shortcut().toString();
    // The menu shows the shortcut written after the tab, in the interface language.
    EXPECT_EQ(go, QStringList({"Back\tCtrl+[ | Ctrl+[", "Forward\tCtrl+] | Ctrl+]", "Go to Home\tCtrl+1 | Ctrl+1",
                               "Go to Projects\tCtrl+2 | Ctrl+2"}));
}

TEST_F(ShellFrameTest, CountsTimersAndTheOpenProjectReachTheirPlaces) {
    const QDateTime start = QDateTime::currentDateTimeUtc().addSecs(-65);
    QList<DeskRunningTimer> timers{{"t1", "Write brief", QString("p1"), "Apollo", start},
                                   {"t2", "Review", std::nullopt, QString(), start},
                                   {"t3", "Deploy", QString("p2"), "Hermes", start}};
    std::vector<Override> overrides;
    overrides.push_back(deskUnreadBadgeProvider.overrideWithValue(250));
    overrides.push_back(deskRunningTimersProvider.overrideWithValue(timers));
    overrides.push_back(deskOpenProjectProvider.overrideWith([](Ref, QString id) -> std::optional<DeskOpenProject> {
        if (id == u"p1") return DeskOpenProject{"Apollo", QString("m-7")};
        return std::nullopt;
    }));
    this->start(withMemberId(memberUser(), "m-7"), std::move(overrides));
    go("/home/inbox");
    EXPECT_TRUE(shell()->inboxShown());
    go("/home/inbox?tab=read");  // the frame is given the path without the query
    EXPECT_TRUE(shell()->inboxShown());
    DeskToolbar* toolbar = shell()->toolbar();
    EXPECT_EQ(toolbar->badgeText(), "99+");
    DeskNavItem* inbox = nullptr;
    for (DeskNavItem* item : shell()->sidebar()->items())
        if (item->label() == u"Inbox") inbox = item;
    ASSERT_NE(inbox, nullptr);
    EXPECT_EQ(inbox->badge(), 250);
    EXPECT_TRUE(inbox->isSelected());
    EXPECT_TRUE(toolbar->timerPill()->isVisible());
    EXPECT_EQ(toolbar->timerPill()->toolTip(), "3 timers running");
    EXPECT_EQ(toolbar->timerPill()->accessibleName(), "Timer running on Write brief");
    EXPECT_EQ(toolbar->newEntries().size(), 3);  // no project open
    // For review: the toolbar with the pill and the badge, and the timer menu.
    const QString dir = qEnvironmentVariable("TALLOWEN_RENDER_DIR", QStringLiteral("screens"));
    QDir().mkpath(dir);
    EXPECT_TRUE(root->grab().save(QDir(dir).filePath("shell-timers-badge-member-light-en.png")));
    toolbar->toggleTimerMenu();
    settle();
    TlPopover* timerMenu = TlPopover::openFor(toolbar->timerPill());
    ASSERT_NE(timerMenu, nullptr);
    EXPECT_TRUE(timerMenu->grab().save(QDir(dir).filePath("shell-timer-menu-member-light-en.png")));
    timerMenu->close();

    go("/projects/p1/tasks/x");
    EXPECT_FALSE(shell()->inboxShown());
    EXPECT_EQ(shell()->projectId(), "p1");
    EXPECT_EQ(toolbar->areaCrumb(), "Projects");
    EXPECT_EQ(toolbar->secondCrumb(), "Apollo");
    EXPECT_EQ(toolbar->newEntries().last(), DeskNewEntry::addGuest);  // the member manages it

    go("/projects/p2");  // loading or failed: the area alone, and no "Add guest"
    EXPECT_EQ(toolbar->secondCrumb(), std::nullopt);
    EXPECT_EQ(toolbar->newEntries().size(), 3);
}

// The timer menu shows the timers as they are: one stopped while it is open leaves it, and the menu closes
// with the last one.
const StateProvider<QList<DeskRunningTimer>> shellTestTimersProvider([](Ref) { return QList<DeskRunningTimer>(); });

TEST_F(ShellFrameTest, TheOpenTimerMenuFollowsTheTimersAsTheyStop) {
    const QDateTime start = QDateTime::currentDateTimeUtc().addSecs(-65);
    const QList<DeskRunningTimer> two{{"t1", "Write brief", QString("p1"), "Apollo", start},
                                      {"t3", "Deploy", QString("p2"), "Hermes", start}};
    std::vector<Override> overrides;
    overrides.push_back(deskRunningTimersProvider.overrideWith([](Ref ref) { return ref.watch(shellTestTimersProvider); }));
    this->start(memberUser(), std::move(overrides));
    container->notifier(shellTestTimersProvider).set(two);
    go("/home/inbox");
    DeskToolbar* toolbar = shell()->toolbar();
    toolbar->toggleTimerMenu();
    settle();
    const auto stopButtons = [&] {
        TlPopover* menu = TlPopover::openFor(toolbar->timerPill());
        if (!menu) return -1;
        int count = 0;
        for (TlButton* button : menu->findChildren<TlButton*>())
            if (button->text() == u"Stop timer") ++count;
        return count;
    };
    ASSERT_EQ(stopButtons(), 2);
    container->notifier(shellTestTimersProvider).set({two.last()});
    settle();
    EXPECT_EQ(stopButtons(), 1);
    container->notifier(shellTestTimersProvider).set({});
    settle();
    EXPECT_EQ(stopButtons(), -1);
    EXPECT_FALSE(toolbar->timerPill()->isVisible());
}

// ---- The toolbar when room runs short ----

// Where the toolbar's parts give way between a 1600 px window and the smallest one (1100 px).
struct ToolbarSweep {
    int areaCutBelow = 0;    // the widest window at which the area crumb was cut
    int secondCutBelow = 0;  // the same for the project's name
    int pillWidth = 0;
};

class ToolbarRoomTest : public ShellFrameTest {
protected:
    ToolbarSweep sweep(bool withTimer) {
        // A timer that the scope's clock shows 25 minutes old, and one running for more than a day.
        clock.setNow(QDateTime(QDate(2026, 1, 15), QTime(9, 0), Qt::UTC));
        QList<DeskRunningTimer> timers;
        if (withTimer) {
            timers = {{"t1", "Write brief", QString("p1"), "Apollo", clock.now().addSecs(-25 * 60)},
                      {"t2", "Deploy", QString("p1"), "Apollo", clock.now().addSecs(-(26 * 3600 + 5))}};
        }
        std::vector<Override> overrides;
        overrides.push_back(clockProvider.overrideWithValue(&clock));
        overrides.push_back(deskRunningTimersProvider.overrideWithValue(timers));
        overrides.push_back(deskOpenProjectProvider.overrideWith([](Ref, QString) -> std::optional<DeskOpenProject> {
            return DeskOpenProject{"Northern Region Quarterly Planning and Budget Review", std::nullopt};
        }));
        start(ownerUser(), std::move(overrides));
        go("/projects/p1");
        DeskToolbar* toolbar = shell()->toolbar();
        DeskBreadcrumb* crumbs = toolbar->breadcrumb();
        ToolbarSweep found;
        EXPECT_EQ(toolbar->timerPill()->isVisible(), withTimer);
        found.pillWidth = withTimer ? toolbar->timerPill()->width() : toolbar->timerPill()->sizeHint().width();
        // The window at `width`, with what must hold at every width.
        const auto at = [&](int width) {
            root->resize(width, 800);
            settle();
            SCOPED_TRACE(width);
            // Buttons keep their labels.
            for (QWidget* part : {static_cast<QWidget*>(toolbar->newButton()), static_cast<QWidget*>(toolbar->timerPill()),
                                  static_cast<QWidget*>(toolbar->bell())}) {
                if (part->isVisible()) EXPECT_GE(part->width(), part->sizeHint().width());
            }
            // The search box gives way first, from 300 down to 200 px; the crumbs only once it has.
            const int search = toolbar->searchField()->width();
            EXPECT_GE(search, 200);
            EXPECT_LE(search, 300);
            if (search > 200) EXPECT_FALSE(crumbs->areaCut() || crumbs->secondCut());
            // Then the breadcrumb: the area, then the project's name; never below its least width.
            EXPECT_GE(crumbs->width(), crumbs->minimumSizeHint().width());
            EXPECT_FALSE(crumbs->secondCut() && !crumbs->areaCut());
            if (crumbs->areaCut() || crumbs->secondCut()) EXPECT_EQ(crumbs->toolTip(), crumbs->accessibleName());
        };
        for (int width : {1600, 1280, 1100}) at(width);
        // The widest window at which each crumb is cut (each is cut in every narrower one).
        const auto widestCut = [&](auto cut) {
            int low = 1100;    // cut here
            int high = 1600;   // whole here
            at(low);
            if (!cut()) return 0;
            while (high - low > 1) {
                const int middle = (low + high) / 2;
                at(middle);
                (cut() ? low : high) = middle;
            }
            return low;
        };
        found.areaCutBelow = widestCut([&] { return crumbs->areaCut(); });
        found.secondCutBelow = widestCut([&] { return crumbs->secondCut(); });
        return found;
    }

    void compare(const char* language, const char* newLabel) {
        locale = QString::fromLatin1(language);
        const ToolbarSweep without = sweep(false);
        EXPECT_EQ(shell()->toolbar()->newButton()->text(), newLabel);
        TearDown();
        const ToolbarSweep with = sweep(true);
        // Each crumb gives way somewhere between the widest and the smallest window, the area well before the name ...
        ASSERT_GT(without.areaCutBelow, 0);
        ASSERT_GT(without.secondCutBelow, 0);
        EXPECT_GT(without.areaCutBelow, without.secondCutBelow);
        // ... and the pill's room is kept while no timer runs: a one-timer pill's width. Two running timers move
        // both only by what their "+1" adds to it.
        EXPECT_GT(without.pillWidth, 0);
        EXPECT_GT(with.pillWidth, without.pillWidth);
        EXPECT_EQ(with.areaCutBelow - without.areaCutBelow, with.pillWidth - without.pillWidth);
        EXPECT_EQ(with.secondCutBelow - without.secondCutBelow, with.pillWidth - without.pillWidth);
    }

    test::FakeClock clock;
};

// In English and German (longer labels), with and without a running timer.
TEST_F(ToolbarRoomTest, BreadcrumbGivesWayBeforeButtonsInEnglish) {
    compare("en", "New");
}

TEST_F(ToolbarRoomTest, BreadcrumbGivesWayBeforeButtonsInGerman) {
    compare("de", "Neu");
}

// On a narrow window, in German and with a timer running, a page's two crumbs stay whole: the search box
// gave up the room they need.
TEST_F(ToolbarRoomTest, ThePagesCrumbsStayWholeOnANarrowWindow) {
    locale = "de";
    clock.setNow(QDateTime(QDate(2026, 1, 15), QTime(9, 0), Qt::UTC));
    std::vector<Override> overrides;
    overrides.push_back(clockProvider.overrideWithValue(&clock));
    overrides.push_back(deskRunningTimersProvider.overrideWithValue(QList<DeskRunningTimer>{
        {"t1", "Write brief", QString("p1"), "Apollo", clock.now().addSecs(-25 * 60)}}));
    start(ownerUser(), std::move(overrides));
    go("/projects/all-projects");
    DeskToolbar* toolbar = shell()->toolbar();
    root->resize(1000, 700);
    settle();
    ASSERT_TRUE(toolbar->secondCrumb());
    EXPECT_FALSE(toolbar->breadcrumb()->areaCut());
    EXPECT_FALSE(toolbar->breadcrumb()->secondCut());
    EXPECT_LT(toolbar->searchField()->width(), 300);
    root->resize(1600, 900);
    settle();
    EXPECT_EQ(toolbar->searchField()->width(), 300);
}

TEST_F(ToolbarRoomTest, TimerPillReadsTheScopesClockPastADay) {
    clock.setNow(QDateTime(QDate(2026, 1, 15), QTime(9, 0), Qt::UTC));
    std::vector<Override> overrides;
    overrides.push_back(clockProvider.overrideWithValue(&clock));
    overrides.push_back(deskRunningTimersProvider.overrideWithValue(QList<DeskRunningTimer>{
        {"t1", "Write brief", QString("p1"), "Apollo", clock.now().addSecs(-(99 * 3600 + 59 * 60 + 58))}}));
    start(ownerUser(), std::move(overrides));
    QAbstractButton* pill = shell()->toolbar()->timerPill();
    const int narrow = pill->width();
    const QImage before = pill->grab().toImage();
    // The pill ticks with the scope's clock (not the wall clock) and widens when the hours gain a digit.
    clock.advance(1000);
    settle();
    EXPECT_EQ(pill->width(), narrow);  // 99:59:59
    EXPECT_NE(pill->grab().toImage(), before);
    clock.advance(1000);
    settle();
    EXPECT_GT(pill->width(), narrow);  // 100:00:00
    EXPECT_GE(pill->width(), pill->sizeHint().width());
}

TEST_F(ShellFrameTest, SidebarScrollsItsCurrentEntryIntoView) {
    start(ownerUser());
    root->resize(1280, 360);  // shorter than the settings list
    settle();
    const QList<DeskGroup> groups = deskSettings().groupsFor(ownerUser());
    ASSERT_FALSE(groups.isEmpty());
    const DeskPage last = groups.last().pages.last();
    go(deskSettings().location(last));
    settle();
    auto* scroll = shell()->sidebar()->findChild<QScrollArea*>();
    ASSERT_NE(scroll, nullptr);
    DeskNavItem* current = nullptr;
    for (DeskNavItem* item : shell()->sidebar()->items())
        if (item->isSelected()) current = item;
    ASSERT_NE(current, nullptr);
    EXPECT_GT(scroll->verticalScrollBar()->value(), 0);
    const QRect at(current->mapTo(scroll->viewport(), QPoint()), current->size());
    EXPECT_TRUE(scroll->viewport()->rect().contains(at)) << at.y() << " of " << scroll->viewport()->height();
}

TEST_F(ShellFrameTest, TabGoesThroughRailSidebarToolbarThenBody) {
    start(ownerUser());
    go("/home/inbox");
    DeskShell* frame = shell();
    const QList<QWidget*> order = frame->frameFocusOrder();
    // Eight areas and the account button, the team button and seven pages, search, New and the bell.
    ASSERT_EQ(order.size(), 8 + 1 + 1 + 7 + 3);
    EXPECT_EQ(order.at(8), frame->rail()->accountButton());
    EXPECT_EQ(order.at(9), frame->sidebar()->teamButton());
    EXPECT_EQ(order.at(17), frame->toolbar()->searchField());
    EXPECT_EQ(order.last(), frame->toolbar()->bell());
    order.first()->setFocus(Qt::TabFocusReason);
    for (int i = 1; i < order.size(); ++i) {
        press(Qt::Key_Tab, Qt::NoModifier);
        EXPECT_EQ(QApplication::focusWidget(), order.at(i)) << i;
    }
    press(Qt::Key_Tab, Qt::NoModifier);  // on into the page
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    EXPECT_TRUE(frame->body()->isAncestorOf(QApplication::focusWidget()));
    press(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), order.last());
}

// After a navigation the focus is on the page's first control, not back on the rail; F6 and Shift+F6
// move between rail, sidebar, toolbar and page; Tab from a page widget that takes no Tab itself goes on in the
// page; F10 opens the menu bar.
TEST_F(ShellFrameTest, NavigationFocusesThePageAndF6MovesBetweenParts) {
    start(ownerUser());
    go("/home/inbox");
    DeskShell* frame = shell();
    QWidget* first = frame->firstPageControl();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(QApplication::focusWidget(), first);

    // From the rail too: the person went somewhere, the focus follows.
    const QList<QWidget*> order = frame->frameFocusOrder();
    order.first()->setFocus(Qt::TabFocusReason);
    press(Qt::Key_2);
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    EXPECT_TRUE(frame->body()->isAncestorOf(QApplication::focusWidget()));
    EXPECT_EQ(QApplication::focusWidget(), frame->firstPageControl());

    // Round the parts both ways: rail, sidebar, toolbar (its search first), page.
    const QList<QWidget*> parts{order.first(), frame->sidebar()->teamButton(), frame->toolbar()->searchField(),
                                frame->firstPageControl()};
    const int count = int(parts.size());
    for (int i = 1; i <= count; ++i) {
        press(Qt::Key_F6, Qt::NoModifier);
        EXPECT_EQ(QApplication::focusWidget(), parts.at((count - 1 + i) % count)) << "F6 " << i;
    }
    for (int i = 1; i <= count; ++i) {
        press(Qt::Key_F6, Qt::ShiftModifier);
        EXPECT_EQ(QApplication::focusWidget(), parts.at((count - 1 - i + count) % count)) << "Shift+F6 " << i;
    }
    // From a later control of the toolbar too.
    frame->toolbar()->bell()->setFocus(Qt::TabFocusReason);
    press(Qt::Key_F6, Qt::NoModifier);
    EXPECT_EQ(QApplication::focusWidget(), frame->firstPageControl());
    frame->toolbar()->bell()->setFocus(Qt::TabFocusReason);
    press(Qt::Key_F6, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), frame->sidebar()->teamButton());

    frame->page()->setFocus(Qt::OtherFocusReason);
    ASSERT_EQ(QApplication::focusWidget(), frame->page());
    press(Qt::Key_Tab, Qt::NoModifier);
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    EXPECT_TRUE(frame->body()->isAncestorOf(QApplication::focusWidget()));

    QMenuBar* bar = frame->menus()->menuBar();
    press(Qt::Key_F10, Qt::NoModifier);
    EXPECT_EQ(bar->activeAction(), bar->actions().first());
    if (QMenu* open = bar->actions().first()->menu()) open->close();
    settle();

    // Alt alone, pressed and let go, makes the bar active too; with another key it does not.
    frame->firstPageControl()->setFocus(Qt::TabFocusReason);
    settle();
    QTest::keyPress(QApplication::focusWidget(), Qt::Key_Alt, Qt::AltModifier);
    QTest::keyRelease(QApplication::focusWidget(), Qt::Key_Alt, Qt::NoModifier);
    settle();
    EXPECT_EQ(bar->activeAction(), bar->actions().first());
    QTest::keyClick(bar, Qt::Key_Escape);
    settle();
    frame->firstPageControl()->setFocus(Qt::TabFocusReason);
    QTest::keyPress(QApplication::focusWidget(), Qt::Key_Alt, Qt::AltModifier);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_J, Qt::AltModifier);
    QTest::keyRelease(QApplication::focusWidget(), Qt::Key_Alt, Qt::NoModifier);
    settle();
    EXPECT_EQ(bar->activeAction(), nullptr);

    // Alt and a menu's letter opens that menu: Alt+F the File menu, each title with a letter of its own.
    QStringList letters;
    for (QAction* menu : bar->actions()) {
        const qsizetype at = menu->text().indexOf(u'&');
        ASSERT_GE(at, 0) << menu->text().toStdString();
        letters << menu->text().mid(at + 1, 1).toLower();
    }
    letters.removeDuplicates();
    EXPECT_EQ(letters.size(), bar->actions().size());
    EXPECT_EQ(bar->actions().first()->text(), "&File");
    frame->firstPageControl()->setFocus(Qt::TabFocusReason);
    settle();
    press(Qt::Key_F, Qt::AltModifier);
    ASSERT_NE(bar->actions().first()->menu(), nullptr);
    EXPECT_TRUE(bar->actions().first()->menu()->isVisible());
    bar->actions().first()->menu()->close();
    settle();
}

TEST_F(ShellFrameTest, SavedReportsComeBeforeTheTeamReports) {
    std::vector<Override> overrides;
    overrides.push_back(deskSavedReportsProvider.overrideWithValue(
        QList<DeskSavedReport>{{"r1", "Weekly burn"}, {"r2", "Client hours"}}));
    start(ownerUser(), std::move(overrides));
    go("/reporting/analytics/custom/r2");
    DeskSidebar* sidebar = shell()->sidebar();
    const QStringList headings = sidebar->headings();
    const qsizetype custom = headings.indexOf("CUSTOM REPORTS");
    ASSERT_GE(custom, 0);
    EXPECT_EQ(headings.at(custom + 1), tlCatalogue(nullptr).deskClassicReports().toUpper());
    QStringList selected;
    for (DeskNavItem* item : sidebar->items())
        if (item->isSelected()) selected << item->label();
    EXPECT_EQ(selected, QStringList({"Client hours"}));
    EXPECT_EQ(shell()->toolbar()->areaCrumb(), "Reports");
}

// German, Albanian, Spanish and Portuguese have area names with a word too long for the rail's tile
// ("Einstellungen", "Administrative", "Configuración", "Administração") and a settings heading of one long
// compound: each is read whole, not cut.
TEST_F(ShellFrameTest, LongWordsOfTheRailAndTheSettingsHeadingsStayWhole) {
    for (const char* language : {"de", "sq", "es", "pt", "en"}) {
        SCOPED_TRACE(language);
        locale = QString::fromLatin1(language);
        start(ownerUser());
        go("/settings/clients");
        ASSERT_NE(shell(), nullptr);
        QStringList cut;
        for (TlButtonBase* item : shell()->rail()->items())
            for (const TlLabel* label : item->findChildren<TlLabel*>())
                if (label->isCut()) cut << label->text();
        for (const TlLabel* label : shell()->sidebar()->findChildren<TlLabel*>(QStringLiteral("sidebarHeading")))
            if (label->isVisible() && label->isCut()) cut << label->text();
        EXPECT_TRUE(cut.isEmpty()) << cut.join(u'|').toStdString();
        TearDown();
    }
}

TEST_F(ShellFrameTest, EscapeClosesTheAccountMenuAndTheFocusGoesBack) {
    start(memberUser());
    DeskRail* rail = shell()->rail();
    rail->accountButton()->setFocus(Qt::TabFocusReason);
    rail->toggleAccountMenu();
    settle();
    TlPopover* menu = TlPopover::openFor(rail->accountButton());
    ASSERT_NE(menu, nullptr);
    QStringList items;
    for (TlPopoverItem* item : qobject_cast<TlPopoverMenu*>(menu->content())->items()) items << item->label();
    EXPECT_EQ(items, QStringList({"Switch team", "Settings", "Sign out"}));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    settle();
    EXPECT_EQ(TlPopover::openFor(rail->accountButton()), nullptr);
    EXPECT_EQ(QApplication::focusWidget(), rail->accountButton());
    rail->toggleAccountMenu();  // and a second toggle closes an open one
    rail->toggleAccountMenu();
    settle();
    EXPECT_EQ(TlPopover::openFor(rail->accountButton()), nullptr);
}

TEST_F(ShellFrameTest, GuestHasNoNewButtonAndNoHomeButton) {
    start(guestUser());
    EXPECT_FALSE(shell()->toolbar()->newButton()->isVisible());
    EXPECT_EQ(shell()->rail()->items().size(), 2);  // projects, settings
    EXPECT_EQ(shell()->toolbar()->badgeText(), std::nullopt);
    EXPECT_FALSE(shell()->toolbar()->timerPill()->isVisible());
}

TEST_F(ShellFrameTest, AGuestsErrorPagesStayInTheGuestsOwnArea) {
    start(guestUser());
    const DeskArea& own = deskFirstVisibleArea(guestUser());
    ASSERT_NE(&own, &deskHome());
    for (const char* location : {"/no/such/place", "/unauthorized"}) {
        SCOPED_TRACE(location);
        go(QString::fromLatin1(location));
        EXPECT_EQ(shell()->rail()->area(), &own);
        ASSERT_NE(shell()->sidebar(), nullptr);
        EXPECT_EQ(shell()->sidebar()->area(), &own);
    }
    // "Go to Home" leads to the guest's first location.
    auto* refusal = shell()->page()->findChild<DeskUnauthorizedPage*>();
    ASSERT_NE(refusal, nullptr);
    refusal->homeButton()->click();
    settle();
    EXPECT_EQ(router().location(), deskFirstArea(guestUser()));
}

// ---- Add guest ----

// Every send waits until the test lets it go, so the test sees exactly which sends are under way.
struct InviteLog {
    QStringList started;
    QStringList sent;
    int inFlight = 0;
    std::coroutine_handle<> parked;
};

struct ParkedSend {
    InviteLog* log;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> handle) { log->parked = handle; }
    void await_resume() const noexcept {}
};

DeskGuestInviter scriptedInviter(std::shared_ptr<InviteLog> log) {
    return [log](QString projectId, QString email) -> QCoro::Task<> {
        ++log->inFlight;
        log->started << projectId + ":" + email;
        ParkedSend park{log.get()};
        co_await park;
        --log->inFlight;
        log->sent << projectId + ":" + email;
        if (email.startsWith(u"bad")) throw RequestException(QStringLiteral("refused"));
    };
}

class AddGuestTest : public ShellFrameTest {
protected:
    void open() {
        log = std::make_shared<InviteLog>();
        std::vector<Override> overrides;
        overrides.push_back(deskGuestInviterProvider.overrideWithValue(scriptedInviter(log)));
        start(ownerUser(), std::move(overrides));
        showAddGuestDialog(shell(), *container);
        settle();
        TlOverlayRoute* route = TlOverlayHost::of(shell())->top();
        ASSERT_NE(route, nullptr);
        dialog = qobject_cast<DeskAddGuestDialog*>(route->body());
        ASSERT_NE(dialog, nullptr);
    }
    // Lets the send under way finish; the next one (if any) starts and waits in turn.
    void releaseOne() {
        ASSERT_TRUE(log->parked);
        std::exchange(log->parked, {}).resume();
        settle();
    }
    // Lets every send finish, checking that no two are ever under way together.
    void releaseAll() {
        while (log->parked) {
            EXPECT_EQ(log->inFlight, 1);
            releaseOne();
        }
        EXPECT_EQ(log->inFlight, 0);
    }

    std::shared_ptr<InviteLog> log;
    QPointer<DeskAddGuestDialog> dialog;
};

TEST_F(AddGuestTest, ChecksTheProjectThenTheAddressesBeforeSendingAnything) {
    open();
    dialog->addressField()->setText("a@x.io");
    dialog->invite();
    EXPECT_EQ(dialog->errorText(), "Choose a project first");
    dialog->setProject({"p1", "Apollo"});
    EXPECT_EQ(dialog->projectButton()->text(), "Apollo");
    dialog->addressField()->setText(" ,; ");
    dialog->invite();
    EXPECT_EQ(dialog->errorText(), "Please enter your email");
    dialog->addressField()->setText("a@x.io, not-an-address");
    dialog->invite();
    EXPECT_EQ(dialog->errorText(), "Please enter a valid email");
    settle();
    EXPECT_TRUE(log->sent.isEmpty());
    EXPECT_FALSE(dialog->isBusy());
}

TEST_F(AddGuestTest, SendsOneAfterAnotherAndKeepsTheFailedAddresses) {
    open();
    dialog->setProject({"p1", "Apollo"});
    dialog->addressField()->setText("bad1@x.io; ok@x.io\nbad2@x.io");
    dialog->invite();
    EXPECT_TRUE(dialog->isBusy());
    EXPECT_FALSE(dialog->cancelButton()->isEnabled());
    EXPECT_FALSE(dialog->projectButton()->isEnabled());
    EXPECT_FALSE(dialog->addressField()->isEnabled());
    EXPECT_TRUE(dialog->inviteButton()->isLoading());
    // While the sends run, neither the scrim nor Escape dismisses the dialog.
    EXPECT_TRUE(TlOverlayRoute::of(dialog)->isHeld());
    // The second waits for the first, even when the first fails.
    EXPECT_EQ(log->started, QStringList({"p1:bad1@x.io"}));
    dialog->invite();  // a second run cannot start while busy
    EXPECT_EQ(log->started.size(), 1);
    releaseOne();
    EXPECT_EQ(log->started, QStringList({"p1:bad1@x.io", "p1:ok@x.io"}));
    releaseAll();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(log->sent, QStringList({"p1:bad1@x.io", "p1:ok@x.io", "p1:bad2@x.io"}));
    EXPECT_FALSE(dialog->isBusy());
    EXPECT_FALSE(TlOverlayRoute::of(dialog)->isHeld());
    EXPECT_TRUE(dialog->cancelButton()->isEnabled());
    EXPECT_EQ(dialog->addressField()->text(), "bad1@x.io\nbad2@x.io");
    EXPECT_EQ(dialog->project()->id, "p1");
    ASSERT_TRUE(notices->hasNotice());
    EXPECT_EQ(notices->noticeKind(), TlNoticeKind::error);
    EXPECT_EQ(notices->noticeText(), "Couldn't invite: bad1@x.io, bad2@x.io");
}

TEST_F(AddGuestTest, AllSentClosesWithTheCount) {
    open();
    dialog->setProject({"p1", "Apollo"});
    dialog->addressField()->setText("a@x.io b@x.io");
    dialog->invite();
    releaseAll();
    EXPECT_EQ(log->sent.size(), 2);
    const TlOverlayRoute* route = dialog ? TlOverlayRoute::of(dialog) : nullptr;
    EXPECT_TRUE(!dialog || (route && route->isClosing()));
    ASSERT_TRUE(notices->hasNotice());
    EXPECT_EQ(notices->noticeText(), "2 guests invited");
}

TEST_F(AddGuestTest, ClosedWhileSendingStillSendsAllAndReportsTheOutcome) {
    open();
    dialog->setProject({"p1", "Apollo"});
    dialog->addressField()->setText("a@x.io, bad@x.io, c@x.io");
    dialog->invite();
    TlOverlayRoute::of(dialog)->close();  // Escape or a click beside it
    settle();
    releaseAll();
    EXPECT_EQ(log->sent, QStringList({"p1:a@x.io", "p1:bad@x.io", "p1:c@x.io"}));
    ASSERT_TRUE(notices->hasNotice());
    EXPECT_EQ(notices->noticeKind(), TlNoticeKind::error);
    EXPECT_EQ(notices->noticeText(), "Couldn't invite: bad@x.io");
}

}  // namespace
}  // namespace tallowen
