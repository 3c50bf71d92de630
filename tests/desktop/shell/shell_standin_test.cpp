// The frame over the stand-in's demo team: the rail per role, the account and New menus, the shortcuts
// sheet, the team menu with its invitation and a switch from a project location, the add-guest dialog. The
// screens go to PNG files for review.
#include <gtest/gtest.h>

#include <QApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QTest>

#include "core/state/state.h"
#include "core/widgets/tl_notice.h"
#include "core/widgets/tl_overlay.h"
#include "core/widgets/tl_popover.h"
#include "core/widgets/tl_sheet.h"
#include "core/widgets/tl_text_area.h"
#include "desktop/app/tallowen_desktop_app.h"
#include "desktop/navigation/desk_router.h"
#include "desktop/navigation/desk_router_view.h"
#include "desktop/shell/desk_add_guest_dialog.h"
#include "desktop/shell/desk_commands.h"
#include "desktop/shell/desk_jump_palette.h"
#include "desktop/shell/desk_offline_banner.h"
#include "desktop/shell/desk_rail.h"
#include "desktop/shell/desk_shell.h"
#include "desktop/shell/desk_team_menu.h"
#include "desktop/shell/desk_toolbar.h"
#include "core/widgets/tl_button.h"
#include "core/widgets/tl_button_base.h"
#include "core/widgets/tl_icon_button.h"
#include "core/network/network_providers.h"
#include "core/realtime/socket_providers.h"
#include "features/whats_new/presentation/desk_whats_new.h"
#include "tests/render/standin_screen_test.h"
#include "tests/support/realtime_standin.h"

namespace tallowen {
namespace {

using render::ScreenSession;

class ShellStandinTest : public render::StandinScreenTest {
protected:
    // Sets no location, so the session lands wherever start-up takes that user; tests that need a
    // certain page call go() afterwards. The fixed size keeps the saved pictures comparable
    // between themes and languages.
    std::unique_ptr<ScreenSession> start(const QString& user, const QString& theme = QStringLiteral("light"),
                                         const QString& locale = QStringLiteral("en")) {
        return startScreen({.user = user, .theme = theme, .locale = locale, .size = QSize(1280, 800)});
    }
    // A session that opens `location` as start-up ends.
    std::unique_ptr<ScreenSession> startAt(const QString& location,
                                           const QString& theme = QStringLiteral("light"),
                                           const QString& locale = QStringLiteral("en")) {
        // No user is named here, so the options' default user signs in. Callers count on that
        // being the owner: they expect the owner's New menu, the invite button and file names with
        // "-owner-".
        return startScreen(
            {.location = location, .theme = theme, .locale = locale, .size = QSize(1280, 800)});
    }
    static DeskShell* shellOf(ScreenSession& session) {
        // The cast is unchecked: the frame has to be a DeskShell. A null frame stays null through
        // the cast, which is why the first test asserts on it before use. The pointer belongs to
        // the session's widgets, so do not keep it longer than the session.
        return static_cast<DeskShell*>(session.app()->routerView()->frame());
    }
};

TEST_F(ShellStandinTest, RailShowsTheAreasOfEachRole) {
    // The number is the count of rail buttons, not of "Go to" commands: a guest's 2 are projects
    // and settings, though settings has no area command.
    const QList<std::pair<QString, int>> cases{{"owner", 8}, {"lead", 4}, {"member", 3}, {"guest", 2}};
    for (const auto& [user, buttons] : cases) {
        auto session = start(user);
        DeskShell* shell = shellOf(*session);
        // Fatal, because the next line dereferences the pointer; the count itself is only
        // expected, so one wrong role does not hide the results of the others.
        ASSERT_NE(shell, nullptr) << user.toStdString();
        EXPECT_EQ(shell->rail()->items().size(), buttons) << user.toStdString();
    }
}

TEST_F(ShellStandinTest, MenusAndSheetsOfTheOwner) {
    // Two languages by two themes make four sessions with five pictures each, 20 files. The suffix
    // carries theme and locale, as in "-owner-dark-de.png", so no round overwrites another's
    // picture.
    for (const QString& locale : {QStringLiteral("en"), QStringLiteral("de")}) {
        for (const QString& theme : {QStringLiteral("light"), QStringLiteral("dark")}) {
            auto session = startAt(QStringLiteral("/home/inbox"), theme, locale);
            DeskShell* shell = shellOf(*session);
            const QString suffix = QStringLiteral("-owner-%1-%2.png").arg(theme, locale);

            shell->rail()->toggleAccountMenu();
            session->settle();
            // Popovers are found by the button they hang on, and null means none is open for it.
            // The settle before this gives the menu time to appear.
            TlPopover* account = TlPopover::openFor(shell->rail()->accountButton());
            ASSERT_NE(account, nullptr);
            EXPECT_TRUE(account->grab().save(screenFile(QStringLiteral("shell-account-menu") + suffix)));
            // No settle is needed before the next menu: it is looked up by its own button, so an
            // account menu still closing cannot be mistaken for it.
            account->close();

            shell->toolbar()->toggleNewMenu();
            session->settle();
            TlPopover* newMenu = TlPopover::openFor(shell->toolbar()->newButton());
            // An owner has nine entries when the divider is counted, but items() leaves the
            // divider out, hence 3 + 4 + 1 = 8 below.
            ASSERT_NE(newMenu, nullptr);
            // Three for everyone, four more and Invite member after the divider for an owner.
            EXPECT_EQ(qobject_cast<TlPopoverMenu*>(newMenu->content())->items().size(), 8);
            EXPECT_TRUE(newMenu->grab().save(screenFile(QStringLiteral("shell-new-menu") + suffix)));
            newMenu->close();
            session->settle();

            // The sheet is handed the frame's own command list, so the picture shows the shortcuts
            // this user really has.
            showDeskShortcuts(shell, shell->commands().all());
            session->settle();
            EXPECT_TRUE(session->render().save(screenFile(QStringLiteral("shell-shortcuts") + suffix)));
            topOverlay(*session)->close();
            // The closing must be over before the next overlay opens, or the sheet could still be
            // in the next picture.
            session->settle();

            showAddGuestDialog(shell, session->container());
            session->settle();
            EXPECT_TRUE(session->render().save(screenFile(QStringLiteral("shell-add-guest") + suffix)));
            topOverlay(*session)->close();
            session->settle();

            showDeskTeamMenu(shell, session->container());
            session->settle();
            EXPECT_TRUE(session->render().save(screenFile(QStringLiteral("shell-team-menu") + suffix)));
        }
    }
}

TEST_F(ShellStandinTest, SwitchingTeamOnAProjectPageMovesUpAndSaysSo) {
    auto session = startAt(QStringLiteral("/projects/42/tasks/7"));
    // Checked first, because a redirect during start-up would leave the switch starting from some
    // other page and the location check at the end would prove nothing.
    ASSERT_EQ(session->router().location(), "/projects/42/tasks/7");
    DeskShell* shell = shellOf(*session);
    showDeskTeamMenu(shell, session->container());
    session->settle();
    // An overlay route wraps the widget it shows; body() gives that widget, and the cast yields
    // null if another kind of overlay is on top.
    auto* menu = qobject_cast<DeskTeamMenu*>(topOverlay(*session)->body());
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(menu->invitationsBlock()->isVisible());  // Open Source Crew invited Ada
    EXPECT_TRUE(menu->inviteButton()->isVisible());
    ASSERT_EQ(menu->tiles().size(), 2);

    // A query of spaces alone counts as no query, so both teams stay listed.
    menu->setQuery(QStringLiteral("  "));
    EXPECT_EQ(menu->tiles().size(), 2);
    // With no match the tiles go and the label appears, while the invitations stay: the query
    // filters only the user's own teams.
    menu->setQuery(QStringLiteral("zzz"));
    session->settle();
    EXPECT_TRUE(menu->tiles().isEmpty());
    EXPECT_TRUE(menu->noMatchLabel()->isVisible());
    EXPECT_TRUE(menu->invitationsBlock()->isVisible());
    // Lower case finds "Research Guild", so the search ignores case and accepts part of a name.
    // One tile must be left, since the click below takes the first.
    menu->setQuery(QStringLiteral("research"));
    session->settle();
    ASSERT_EQ(menu->tiles().size(), 1);

    menu->tiles().first()->click();
    // The notice lives 4 s on the window's real clock, while the projects list loads behind it: read it
    // when it comes, before everything settles.
    ASSERT_TRUE(test::waitUntil([&] { return session->app()->notices()->hasNotice(); }, 20000));
    EXPECT_EQ(session->app()->notices()->noticeText(), "Switched to Research Guild");
    session->settle();
    // The location is cut at the route's first parameter, because project 42 belongs to the team
    // just left: "/projects/42/tasks/7" becomes "/projects", which opens as
    // "/projects/all-projects".
    EXPECT_EQ(session->router().location(), "/projects/all-projects");
    // Choosing a team closes the menu by itself; null means that no overlay is left.
    EXPECT_EQ(topOverlay(*session), nullptr);
    EXPECT_TRUE(session->render().save(screenFile(QStringLiteral("shell-after-team-switch-owner-light-en.png"))));
}

TEST_F(ShellStandinTest, SwitchingTeamOnAPageWithoutRecordsStaysThere) {
    // This route has no parameter, so the cut that applies to project pages leaves the location as
    // it is.
    auto session = startAt(QStringLiteral("/home/my-tasks"));
    showDeskTeamMenu(shellOf(*session), session->container());
    session->settle();
    auto* menu = qobject_cast<DeskTeamMenu*>(topOverlay(*session)->body());
    ASSERT_NE(menu, nullptr);
    // The tile is picked by name, so the test does not depend on the order of the teams. If no
    // tile carries the name, the pointer stays null and the assertion stops the test before the
    // click.
    QAbstractButton* guild = nullptr;
    for (QAbstractButton* tile : menu->tiles())
        if (tile->text() == u"Research Guild") guild = tile;
    ASSERT_NE(guild, nullptr);
    guild->click();
    session->settle();
    EXPECT_EQ(session->router().location(), "/home/my-tasks");
}

TEST_F(ShellStandinTest, MemberSeesNoInviteButtonInTheTeamMenu) {
    auto session = start(QStringLiteral("member"));
    showDeskTeamMenu(shellOf(*session), session->container());
    session->settle();
    auto* menu = qobject_cast<DeskTeamMenu*>(topOverlay(*session)->body());
    ASSERT_NE(menu, nullptr);
    // The button exists for a member too and is merely hidden. isVisible() is also false while a
    // parent is hidden, so this check only means something once the menu has been shown.
    EXPECT_FALSE(menu->inviteButton()->isVisible());
    EXPECT_TRUE(session->render().save(screenFile(QStringLiteral("shell-team-menu-member-light-en.png"))));
}

// The demo project "Tallowen Launch" (the stand-in's stable id of the first project).
const QString kShellDemoProject = QStringLiteral("2e7efd38-79f8-426d-9809-13624a5be96e");

TEST_F(ShellStandinTest, AddGuestSendsEachAddressInTurnAndKeepsTheRefusedOnes) {
    auto session = start(QStringLiteral("owner"));
    DeskShell* shell = shellOf(*session);
    // Returns null instead of asserting, since googletest's fatal assertions work only in
    // functions returning void; each caller asserts on the result.
    const auto openDialog = [&]() -> DeskAddGuestDialog* {
        showAddGuestDialog(shell, session->container());
        session->settle();
        TlOverlayRoute* route = topOverlay(*session);
        auto* dialog = route ? qobject_cast<DeskAddGuestDialog*>(route->body()) : nullptr;
        // The project is set directly, not through the picker. Without one, invite() would stop at
        // its project check and send nothing.
        if (dialog) dialog->setProject({kShellDemoProject, QStringLiteral("Tallowen Launch")});
        return dialog;
    };
    const auto settleUntilIdle = [&](DeskAddGuestDialog* dialog) {
        // The dialog closes itself when every address went through and may be destroyed during the
        // wait. The QPointer turns null then, which counts as idle and keeps isBusy() from being
        // called on a deleted widget.
        QPointer<DeskAddGuestDialog> watched(dialog);
        settleFor(*session, [&] { return !watched || !watched->isBusy(); }, 25000);
    };

    DeskAddGuestDialog* first = openDialog();
    ASSERT_NE(first, nullptr);
    first->addressField()->setText(QStringLiteral("nora@guest.test"));
    first->invite();
    settleUntilIdle(first);
    // The notice is read before the full settle below, because it can run out while the window
    // settles. `first` is not touched again, as the dialog may be gone.
    ASSERT_TRUE(session->app()->notices()->hasNotice());
    EXPECT_EQ(session->app()->notices()->noticeText(), "1 guest invited");
    session->settle();
    ASSERT_EQ(topOverlay(*session), nullptr);

    // Drops the first round's invitation from the log; otherwise four requests would be counted
    // below instead of three.
    ASSERT_TRUE(standin->clearRequests());
    DeskAddGuestDialog* second = openDialog();
    ASSERT_NE(second, nullptr);
    // Nora is in the project already: the service refuses her, the others go through.
    second->addressField()->setText(QStringLiteral("omar@guest.test; nora@guest.test,,pia@guest.test\nomar@guest.test"));
    second->invite();
    settleUntilIdle(second);
    const QList<test::StandinRequest> sent = standin->requests(QStringLiteral("/api/v1/project-members/invite"), "POST");
    ASSERT_EQ(sent.size(), 3);
    QStringList order;
    for (const test::StandinRequest& request : sent) {
        const QJsonObject body = QJsonDocument::fromJson(request.body).object();
        order << body.value("email").toString();
        EXPECT_EQ(body.value("project_id").toString(), kShellDemoProject);
        EXPECT_EQ(body.value("role_name").toString(), "Member");
        // Compared as a JSON value on purpose: a missing key gives an undefined value and fails
        // here, whereas toBool() would read it as false and pass.
        EXPECT_EQ(body.value("is_admin"), QJsonValue(false));
        EXPECT_EQ(body.value("access_level").toString(), "GUEST");
    }
    // Sending follows the order of first appearance, and the refusal in the middle does not stop
    // the address after it.
    EXPECT_EQ(order, QStringList({"omar@guest.test", "nora@guest.test", "pia@guest.test"}));
    ASSERT_TRUE(second);
    // Only the refused address is left in the field, so inviting again would not repeat the two
    // that went through.
    EXPECT_EQ(second->addressField()->text(), "nora@guest.test");
    ASSERT_TRUE(session->app()->notices()->hasNotice());
    EXPECT_EQ(session->app()->notices()->noticeKind(), TlNoticeKind::error);
    EXPECT_EQ(session->app()->notices()->noticeText(), "Couldn't invite: nora@guest.test");
    EXPECT_TRUE(session->render().save(screenFile(QStringLiteral("shell-add-guest-refused-owner-light-en.png"))));
}

TEST_F(ShellStandinTest, JumpPaletteSearchesTheServiceAndGoesToTheChoice) {
    for (const auto& [theme, locale] : {std::pair{QStringLiteral("light"), QStringLiteral("en")},
                                        std::pair{QStringLiteral("dark"), QStringLiteral("de")}}) {
        auto session = start(QStringLiteral("owner"), theme, locale);
        session->go(QStringLiteral("/home/inbox"));
        DeskShell* shell = shellOf(*session);
        shell->jumpTo();  // what Ctrl+K and the toolbar's search box do
        session->settle();
        TlOverlayRoute* route = topOverlay(*session);
        ASSERT_NE(route, nullptr);
        auto* palette = qobject_cast<DeskJumpPalette*>(route->body());
        ASSERT_NE(palette, nullptr);
        // Asks the window for its focus widget, not the application: the window knows it even when
        // it is not the active one, so no activation is needed here.
        EXPECT_EQ(palette->window()->focusWidget(), palette->field());
        const QString suffix = QStringLiteral("-owner-%1-%2.png").arg(theme, locale);
        EXPECT_TRUE(session->render().save(screenFile(QStringLiteral("shell-palette-empty") + suffix)));

        QTest::keyClicks(palette->field(), QStringLiteral("launch"));
        // Both conditions are needed: a palette that is not loading may still have no hits, and
        // the checks below read the first entry. The wait's own result is not used; the assertion
        // after it reports a timeout.
        settleFor(*session, [&] { return !palette->isLoading() && !palette->hits().isEmpty(); }, 12500);
        ASSERT_FALSE(palette->hits().isEmpty());
        EXPECT_EQ(palette->entries().first().label, "Write the launch plan");
        EXPECT_TRUE(session->render().save(screenFile(QStringLiteral("shell-palette-results") + suffix)));

        // Return without any arrow key takes the first entry.
        QTest::keyClick(palette->field(), Qt::Key_Return);
        session->settle();
        EXPECT_EQ(topOverlay(*session), nullptr);
        // The hit is a task, so the location goes on after the project's id; only its beginning is
        // compared.
        EXPECT_TRUE(session->router().location().startsWith(QStringLiteral("/projects/") + kShellDemoProject))
            << session->router().location().toStdString();

        // Escape closes it without a choice.
        const QString before = session->router().location();
        shell->jumpTo();
        session->settle();
        ASSERT_NE(topOverlay(*session), nullptr);
        QTest::keyClick(qobject_cast<DeskJumpPalette*>(topOverlay(*session)->body())->field(), Qt::Key_Escape);
        session->settle();
        EXPECT_EQ(topOverlay(*session), nullptr);
        EXPECT_EQ(session->router().location(), before);
    }
}

// A task picked in the palette opens its project page with the task beside the list; the keyboard goes into
// the task's panel (Escape closes it from there), not onto the page's tabs.
TEST_F(ShellStandinTest, ATaskChosenInThePaletteTakesTheFocus) {
    auto session = startAt(QStringLiteral("/home/inbox"));
    session->window()->activateWindow();
    // QApplication::focusWidget() is null while none of the application's windows is active, and
    // the checks below rely on it.
    QApplication::setActiveWindow(session->window());
    DeskShell* shell = shellOf(*session);
    shell->jumpTo();
    session->settle();
    auto* palette = inTop<DeskJumpPalette>(*session);
    ASSERT_NE(palette, nullptr);
    QTest::keyClicks(palette->field(), QStringLiteral("launch"));
    // Fatal, because first() must not be called on an empty list.
    ASSERT_TRUE(waitRounds(*session, [&] { return !palette->isLoading() && !palette->hits().isEmpty(); }, 100));
    ASSERT_EQ(palette->entries().first().label, "Write the launch plan");
    QTest::keyClick(palette->field(), Qt::Key_Return);
    DeskSidePanel* side = nullptr;
    // The panel is only built by the navigation, so it is looked up anew at each try and kept in
    // `side` for the checks after the wait. The order of the tests matters: panel and focus widget
    // must be known to exist before isAncestorOf is asked.
    ASSERT_TRUE(settleFor(*session, [&] {
        side = shell->body()->findChild<DeskSidePanel*>();
        return side && side->isVisible() && QApplication::focusWidget() &&
               side->isAncestorOf(QApplication::focusWidget());
    }, 10000)) << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className() : "no focus");
    // The page's own first-control focus comes a turn later and leaves it there.
    session->settle();
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    EXPECT_TRUE(side->isAncestorOf(QApplication::focusWidget()))
        << QApplication::focusWidget()->metaObject()->className();
    // The key goes to the focused widget inside the panel, as a real key press would, so it has to
    // find its way up from there for the task to close.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_TRUE(settleFor(*session, [&] { return !session->router().location().contains(QStringLiteral("/tasks/")); },
                          5000))
        << session->router().location().toStdString();
}

// The overlays by keyboard from the to-do page: Ctrl+K opens the palette, Space on the bell the notifications and
// on the pill the release notes; each takes the focus, Escape closes it and the focus goes back (to the pill's
// neighbour once the pill has gone with its release).
TEST_F(ShellStandinTest, OverlaysByKeyboardGiveTheFocusBack) {
    auto session = start(QStringLiteral("member"), QStringLiteral("light"), QStringLiteral("de"));
    session->go(QStringLiteral("/home/todo"));
    session->window()->activateWindow();
    QApplication::setActiveWindow(session->window());
    DeskShell* shell = shellOf(*session);
    DeskToolbar* toolbar = shell->toolbar();
    // findChild returns whichever line edit it meets first; the palette case only needs a text
    // field that can hold the focus.
    auto* field = shell->findChild<QLineEdit*>();
    ASSERT_NE(field, nullptr);
    auto* tag = qobject_cast<DeskWhatsNewTag*>(toolbar->whatsNewSlot());
    ASSERT_NE(tag, nullptr);
    // A hidden widget cannot take the focus, so the pill's case below depends on this.
    ASSERT_TRUE(tag->isVisible());
    const struct {
        const char* name;
        QWidget* from;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    } cases[] = {{"palette", field, Qt::Key_K, Qt::ControlModifier},
                 {"notifications", static_cast<QWidget*>(toolbar->bell()), Qt::Key_Space, Qt::NoModifier},
                 {"what's new", tag, Qt::Key_Space, Qt::NoModifier}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.from->setFocus(Qt::TabFocusReason);
        ASSERT_EQ(QApplication::focusWidget(), c.from);
        const bool pill = c.from == tag;
        // The neighbour is read before the key is pressed, while the pill is still shown.
        QWidget* after = pill ? c.from->nextInFocusChain() : c.from;
        QTest::keyClick(c.from, c.key, c.modifiers);
        session->settle();
        TlOverlayRoute* top = topOverlay(*session);
        ASSERT_NE(top, nullptr);
        ASSERT_NE(QApplication::focusWidget(), nullptr);
        // Escape is sent to the focused widget next, so it reaches the overlay only if the focus
        // really moved into it.
        EXPECT_TRUE(top->isAncestorOf(QApplication::focusWidget()));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        session->settle();
        EXPECT_EQ(topOverlay(*session), nullptr);
        ASSERT_NE(QApplication::focusWidget(), nullptr);
        // The pill is hidden by now and cannot take the focus back, so any visible widget will do.
        // In the other cases the focus must return to the very widget that had it.
        if (pill) {
            EXPECT_FALSE(tag->isVisible());
            EXPECT_TRUE(QApplication::focusWidget()->isVisible());
        } else {
            EXPECT_EQ(QApplication::focusWidget(), after);
        }
    }
}

TEST_F(ShellStandinTest, OfflineBannerAndWhatsNew) {
    for (const auto& [theme, locale] : {std::pair{QStringLiteral("light"), QStringLiteral("en")},
                                        std::pair{QStringLiteral("dark"), QStringLiteral("sq")}}) {
        // Closing the release notes in the first round takes the pill away, so the second round
        // needs the service back at its starting state. The reset comes before the session, which
        // reads the waiting release as it starts.
        ASSERT_TRUE(standin->reset());
        auto session = start(QStringLiteral("member"), theme, locale);
        session->go(QStringLiteral("/projects/all-projects"));
        DeskShell* shell = shellOf(*session);
        const QString suffix = QStringLiteral("-member-%1-%2.png").arg(theme, locale);

        // The release waiting for the member shows its pill; the dialog renders its notes.
        auto* tag = qobject_cast<DeskWhatsNewTag*>(shell->toolbar()->whatsNewSlot());
        ASSERT_NE(tag, nullptr);
        ASSERT_TRUE(tag->release());
        EXPECT_TRUE(tag->isVisible());
        EXPECT_TRUE(session->render().save(screenFile(QStringLiteral("shell-whats-new-pill") + suffix)));
        tag->click();
        session->settle();
        ASSERT_NE(topOverlay(*session), nullptr);
        EXPECT_TRUE(session->render().save(screenFile(QStringLiteral("shell-whats-new-dialog") + suffix)));
        topOverlay(*session)->close();
        session->settle();
        // The tag is hidden, not deleted, so the pointer can still be asked.
        EXPECT_FALSE(tag->isVisible());

        // The service goes away: the banner opens; it comes back: a probe closes it.
        auto* banner = shell->bannerSlot()->findChild<DeskOfflineBanner*>();
        ASSERT_NE(banner, nullptr);
        ASSERT_TRUE(standin->setDown(true));
        // The offline state is set by hand, so the banner does not have to wait for a failing
        // request. The service is taken down first, so that a check made while the banner is open
        // finds it gone.
        session->container().notifier(isOfflineProvider).set(true);
        session->settle();
        EXPECT_TRUE(banner->isOpen());
        EXPECT_TRUE(session->render().save(screenFile(QStringLiteral("shell-offline-banner") + suffix)));
        // The service must be up again before the probe, or the probe would fail and leave the
        // banner open.
        ASSERT_TRUE(standin->setDown(false));
        banner->probe();
        settleFor(*session, [&] { return !banner->isOpen(); }, 5000);
        EXPECT_FALSE(banner->isOpen());
    }
}

// The open screen learns of the service going away from the realtime channel: the banner opens within moments
// without the person doing anything, and closes again when the channel is back.
TEST_F(ShellStandinTest, TheOfflineBannerFollowsTheRealtimeChannelOnTheOpenScreen) {
    auto session = start(QStringLiteral("member"));
    session->go(QStringLiteral("/home/overview"));
    DeskShell* shell = shellOf(*session);
    auto* banner = shell->bannerSlot()->findChild<DeskOfflineBanner*>();
    ASSERT_NE(banner, nullptr);
    const auto connected = [&] { return test::realtimeConnected(session->container()); };
    // The channel has to be connected first: a lost connection can only be noticed where there was
    // one.
    ASSERT_TRUE(settleFor(*session, connected, 10000));
    // Shows that the banner was closed beforehand, so its opening below comes from the service
    // going down.
    ASSERT_FALSE(banner->isOpen());
    ASSERT_TRUE(standin->setDown(true));
    EXPECT_TRUE(settleFor(*session, [&] { return banner->isOpen(); }, 5000));
    ASSERT_TRUE(standin->setDown(false));
    // Both must hold at the same moment: a banner that closes while the channel is still down does
    // not satisfy the wait.
    EXPECT_TRUE(settleFor(*session, [&] { return connected() && !banner->isOpen(); }, 15000));
}

}  // namespace
}  // namespace tallowen
