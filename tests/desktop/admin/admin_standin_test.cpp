// The administration centre against the stand-in: both team dialogs with the demo team's owner, administrator,
// team lead, member and guest and a pending invitation, the overview without a logo, the security log with a
// custom range, and the log's exports (a CSV saved under its dated name, a job's notice, a refusal's error).
#include <gtest/gtest.h>

#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "core/widgets/tl_chip.h"
#include "core/widgets/tl_data_table.h"
#include "core/widgets/tl_text_field.h"
#include "core/widgets/tl_button.h"
#include "core/widgets/tl_clock.h"
#include "core/widgets/tl_notice.h"
#include "desktop/app/tallowen_desktop_app.h"
#include "desktop/navigation/desk_router_view.h"
#include "desktop/pages/admin/desk_admin_lists.h"
#include "desktop/pages/admin/desk_admin_overview_page.h"
#include "desktop/pages/admin/desk_admin_security_page.h"
#include "desktop/pages/admin/desk_admin_settings_page.h"
#include "desktop/pages/admin/desk_admin_team_dialogs.h"
#include "desktop/utils/desk_export.h"
#include "desktop/utils/desk_export_files.h"
#include "tests/desktop/client_portal/cp_seed_ids.h"
#include "tests/render/standin_screen_test.h"
#include "tests/support/keyboard.h"

namespace tallowen {
namespace {

class AdminStandinTest : public render::StandinScreenTest {
protected:
    void control(const char* path, const char* body) {
        ASSERT_EQ(standin->send("POST", path, body, {{"content-type", "application/json"}}).status, 200);
    }
    // Gives a null string both when the window has no notice host and when the host shows nothing,
    // so it can be polled before the first notice appears; comparing that with a text is simply
    // false.
    static QString noticeOf(render::ScreenSession& session) {
        auto* host = session.window()->findChild<TlNoticeHost*>();
        return host && host->hasNotice() ? host->noticeText() : QString();
    }
};

// Two pairs cover both themes and both languages without running all four combinations. The
// strings also go into the image names, so the first pair gives admin-team-create-light-en.png.
const std::pair<const char*, const char*> kLooks[] = {{"light", "en"}, {"dark", "de"}};

TEST_F(AdminStandinTest, BothTeamDialogsShowTheirMembersAndRoles) {
    // The owner's organisation holds 21 teams (the demo team and 20 of her own), and the demo team a pending
    // invitation and two more members (an administrator whose role is "admin", one deactivated).
    control("/__standin/teams", R"({"count": 21})");
    // Both controls are sent once, before the loop, so the light and the dark session open on the
    // same teams and members.
    control("/__standin/team-pages/members", "{}");
    for (const auto& [theme, locale] : kLooks) {
        auto session = startScreen({.location = QStringLiteral("/admin-center/teams"), .theme = theme, .locale = locale});
        // The cast gives null when the router shows another page than the one asked for, so the
        // assertion below stops the test before the pointer is used.
        auto* page = qobject_cast<DeskAdminTeamsPage*>(session->app()->routerView()->screen());
        ASSERT_NE(page, nullptr);
        // Polling begins while the page may still be loading, so the table is tested for null
        // before its rows are counted. Ten rows out of 21 teams means the list has loaded and
        // shows a part of them at a time.
        ASSERT_TRUE(settleFor(*session, [page] { return page->table() && page->table()->rowCount() == 10; }, 10000));
        // Without a row the page opens the name dialog for a new team; with a row, as further
        // down, it opens that team's settings dialog.
        page->openDialog(std::nullopt);
        ASSERT_TRUE(settleFor(*session, [&] { return inTop<DeskAdminTeamNameDialog>(*session) != nullptr; }, 5000));
        EXPECT_TRUE(session->render().save(screenFile(QStringLiteral("admin-team-create-%1-%2.png").arg(theme, locale))));
        // The name dialog is closed before the settings dialog opens, so that the later look at
        // the top overlay finds the right one and the second image shows one dialog.
        closeTopOverlay(*session);

        // The demo team: its owner, administrators, team lead, member, guest and the pending invitation (the
        // deactivated member is no longer of the team).
        page->searched(QStringLiteral("Demo Team"));
        // The list stood at ten rows before the search, so a count of exactly one shows that the
        // search has taken effect and that the text matches a single team.
        ASSERT_TRUE(settleFor(*session, [page] { return page->table()->rowCount() == 1; }, 10000));
        page->openDialog(OrgTeamRow{test::seedId("team", 1), QStringLiteral("Demo Team"), {}, 7, {}});
        DeskAdminTeamSettingsDialog* dialog = nullptr;
        // The lambda stores the dialog as it polls, and the lines after the wait use that pointer.
        // Seven rows are the owner, two administrators, the team lead, the member, the guest and
        // the invitation; a deactivated member listed by mistake would make eight.
        ASSERT_TRUE(settleFor(*session, [&] {
            dialog = inTop<DeskAdminTeamSettingsDialog>(*session);
            return dialog && dialog->isLoaded() && dialog->table()->rowCount() == 7;
        }, 10000));
        QStringList roles;
        // Nothing has been edited, so this is what the dialog would send back for an untouched
        // team. The lists are compared in order and by exact spelling: "Admin" and "admin" must
        // both come through as the service gave them.
        for (const TeamSettingsMember& member : dialog->membersToSend()) roles << member.role;
        EXPECT_EQ(roles, (QStringList{"Owner", "Admin", "Team Lead", "Member", "Member", "admin", "Member"}));
        EXPECT_TRUE(session->render().save(screenFile(QStringLiteral("admin-team-settings-%1-%2.png").arg(theme, locale))));
        closeTopOverlay(*session);
    }
}

// A team added and the working week changed with the keys alone: Tab reaches the button, Space opens the
// dialog with the focus in its name, Return saves; on the settings page Space toggles a day, the hours are
// typed, and Space on Save sends the week.
TEST_F(AdminStandinTest, ATeamAndTheWorkingWeekByTheKeysAlone) {
    // No theme or language is given here, and the button is looked up by its English text below,
    // so this test relies on the session's default language being English.
    auto session = startScreen({.location = QStringLiteral("/admin-center/teams")});
    auto* page = qobject_cast<DeskAdminTeamsPage*>(session->app()->routerView()->screen());
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(settleFor(*session, [page] { return page->table() && page->table()->rowCount() > 0; }, 10000));
    // Qt reports a focus widget only while one of its windows is active. activateWindow() asks the
    // window system for that, and setActiveWindow() sets it within Qt, so the keys below have
    // somewhere to go.
    session->window()->activateWindow();
    QApplication::setActiveWindow(session->window());
    TlButton* add = nullptr;
    for (TlButton* button : page->findChildren<TlButton*>())
        if (button->text() == u"Add team") add = button;
    ASSERT_NE(add, nullptr);
    ASSERT_TRUE(test::tabTo(add, 80));
    test::press(Qt::Key_Space);
    DeskAdminTeamNameDialog* dialog = nullptr;
    // The assignment inside the condition keeps the dialog for the lines below; the wait ends on
    // the first poll that finds it.
    ASSERT_TRUE(settleFor(*session, [&] { return (dialog = inTop<DeskAdminTeamNameDialog>(*session)) != nullptr; }, 5000));
    // Nothing clicks into the field before the name is typed, so the dialog itself must have put
    // the focus there.
    EXPECT_EQ(QApplication::focusWidget(), dialog->nameField()->lineEdit()) << "the dialog opens in its field";
    test::type(QStringLiteral("Harbour crew"));
    test::press(Qt::Key_Return);
    // Asking for POST keeps the page's own reads of the team list from satisfying the wait. The
    // body is then searched as raw bytes, where -1 would mean that the name is missing.
    ASSERT_TRUE(settleFor(*session, [&] { return !standin->requests(QStringLiteral("/api/v1/teams"), "POST").isEmpty(); }, 5000));
    EXPECT_NE(standin->requests(QStringLiteral("/api/v1/teams"), "POST").first().body.indexOf("Harbour crew"), -1);

    session->go(QStringLiteral("/admin-center/settings"));
    auto* settings = qobject_cast<DeskAdminSettingsPage*>(session->app()->routerView()->screen());
    ASSERT_NE(settings, nullptr);
    // The card is null until the settings have loaded, so the wait is on the pointer itself.
    ASSERT_TRUE(settleFor(*session, [settings] { return settings->scheduleCard() != nullptr; }, 10000));
    DeskAdminScheduleCard* week = settings->scheduleCard();
    ASSERT_FALSE(week->chips().isEmpty());
    TlChip* last = week->chips().last();
    // A copy of the set, not a view of it: the card's own days change with the key press, and the
    // check below needs the old ones. Comparing for a difference works whether the last day was on
    // or off.
    const QSet<QString> before = week->days();
    // Clears what was recorded so far, so the PUT found below can only come from the Save pressed
    // in this part of the test.
    standin->clearRequests();
    ASSERT_TRUE(test::tabTo(last, 80));
    test::press(Qt::Key_Space);
    EXPECT_NE(week->days(), before);
    ASSERT_TRUE(test::tabTo(week->hoursField(), 10));
    // The typed digit has to replace the hours already in the field. If an 8 stayed there, the
    // body would carry 78 or 87 and the comparison with 7 below would fail.
    test::type(QStringLiteral("7"));
    ASSERT_TRUE(test::tabTo(week->saveButton(), 10));
    test::press(Qt::Key_Space);
    const QString schedule = QStringLiteral("/api/v1/schedule-gannt-v2/settings");
    ASSERT_TRUE(settleFor(*session, [&] { return !standin->requests(schedule, "PUT").isEmpty(); }, 5000));
    const QByteArray sent = standin->requests(schedule, "PUT").last().body;
    // A body that isn't valid JSON gives an empty object, from which toInt() reads 0 and the array
    // has no entries. The raw bytes are printed with a failure to tell such a case from a wrong
    // value.
    const QJsonObject body = QJsonDocument::fromJson(sent).object();
    EXPECT_EQ(body.value("workingHours").toInt(), 7) << sent.toStdString();
    // Compared with the card's own days after the toggle, so no fixed number of working days is
    // assumed.
    EXPECT_EQ(body.value("workingDays").toArray().size(), week->days().size()) << sent.toStdString();
}

TEST_F(AdminStandinTest, TheOverviewWithoutALogoOffersTheUpload) {
    control("/__standin/admin-center/profile", R"({"logo": false, "contact": false})");
    for (const auto& [theme, locale] : kLooks) {
        auto session = startScreen({.location = QStringLiteral("/admin-center/overview"), .theme = theme, .locale = locale});
        auto* page = qobject_cast<DeskAdminOverviewPage*>(session->app()->routerView()->screen());
        ASSERT_NE(page, nullptr);
        // The hidden button means something only once the page shows its content: before that it
        // could be missing because the page is still loading, not because there is no logo to
        // remove.
        ASSERT_TRUE(settleFor(*session, [page] { return page->form() == "content"; }, 10000));
        EXPECT_FALSE(page->removeButton()->isVisible());
        EXPECT_TRUE(session->render().save(screenFile(QStringLiteral("admin-overview-nologo-%1-%2.png").arg(theme, locale))));
    }
}

TEST_F(AdminStandinTest, TheSecurityLogWithACustomRangeAndItsExports) {
    for (const auto& [theme, locale] : kLooks) {
        auto session = startScreen({.location = QStringLiteral("/admin-center/security"), .theme = theme, .locale = locale});
        auto* page = qobject_cast<DeskAdminSecurityPage*>(session->app()->routerView()->screen());
        ASSERT_NE(page, nullptr);
        ASSERT_TRUE(settleFor(*session, [page] { return page->table()->rowCount() == 20; }, 10000));
        page->setCustomRange(QDate(2025, 10, 1), QDate(2025, 11, 30));
        // The two months also hold enough events to fill 20 rows. The pager is part of the
        // condition so that it exists by the time the image is taken.
        ASSERT_TRUE(settleFor(*session, [page] { return page->table()->rowCount() == 20 && page->pager(); }, 10000));
        EXPECT_TRUE(session->render().save(screenFile(QStringLiteral("admin-security-range-%1-%2.png").arg(theme, locale))));
    }

    // The exports run once, in a fresh session without the custom range and in the default look,
    // since the notices below are compared with their English texts.
    auto session = startScreen({.location = QStringLiteral("/admin-center/security")});
    auto* page = qobject_cast<DeskAdminSecurityPage*>(session->app()->routerView()->screen());
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(settleFor(*session, [page] { return page->table()->rowCount() == 20; }, 10000));
    QString saved;
    // Takes the place of the file dialog: it notes the suggested name and answers with no path, so
    // the export is given nowhere to write. The name is enough for the check below.
    setDeskSaveDialog([&saved](QWidget*, QString fileName, QString) -> QCoro::Task<std::optional<QString>> {
        saved = fileName;
        co_return std::nullopt;
    });
    page->exportEvents();
    ASSERT_TRUE(settleFor(*session, [&saved] { return !saved.isEmpty(); }, 10000));
    // The expected date comes from the page's own clock, turned to local time before the day is
    // taken. At UTC+2, for example, 23:30 UTC on 1 October is already 2 October in the file name.
    EXPECT_EQ(saved, deskExportFileName(QStringLiteral("audit-log"), tlClock(page).now().toLocalTime().date(), QStringLiteral("csv")));

    // The mode holds until the next control. The same call to exportEvents() now ends in a notice
    // that the export is queued instead of a file name.
    control("/__standin/admin-center/export", R"({"mode": "job"})");
    page->exportEvents();
    const QString queued = QStringLiteral(
        "The export is being prepared on the server. Come back in a minute and choose Download last export.");
    EXPECT_TRUE(settleFor(*session, [&] { return noticeOf(*session) == queued; }, 10000));
    page->downloadLast();
    // The text has a typographic apostrophe, hence the u"" literal; a plain one would not compare
    // equal. Each notice awaited here differs from the one before, so an older notice still on
    // show can't end the wait early.
    EXPECT_TRUE(settleFor(*session, [&] { return noticeOf(*session) == u"The last export isn’t ready yet."; }, 10000));

    control("/__standin/admin-center/export", R"({"mode": "refuse"})");
    page->exportEvents();
    EXPECT_TRUE(settleFor(*session, [&] { return noticeOf(*session) == u"An export is already being prepared."; }, 10000));
    // An empty function takes the replacement out again. It holds a reference to `saved`, which
    // ends with this test, so a later export calling it would write into a string that is gone.
    setDeskSaveDialog({});
}

}  // namespace
}  // namespace tallowen
