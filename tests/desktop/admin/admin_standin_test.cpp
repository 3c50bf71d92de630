// The administration centre against the stand-in: both team dialogs with the owner, a pending invitation
// and a "Team Lead", the overview without a logo, the security log with a custom range, and the log's
// exports (a CSV saved under its dated name, a job's notice, a refusal's error).
#include <gtest/gtest.h>

#include "core/widgets/tl_data_table.h"
#include "core/widgets/tl_button.h"
#include "core/widgets/tl_clock.h"
#include "core/widgets/tl_notice.h"
#include "desktop/app/tallowen_desktop_app.h"
#include "desktop/navigation/desk_router_view.h"
#include "desktop/pages/admin/desk_admin_lists.h"
#include "desktop/pages/admin/desk_admin_overview_page.h"
#include "desktop/pages/admin/desk_admin_security_page.h"
#include "desktop/pages/admin/desk_admin_team_dialogs.h"
#include "desktop/utils/desk_export.h"
#include "desktop/utils/desk_export_files.h"
#include "tests/render/standin_screen_test.h"

namespace tallowen {
namespace {

class AdminStandinTest : public render::StandinScreenTest {
protected:
    void control(const char* path, const char* body) {
        ASSERT_EQ(standin->send("POST", path, body, {{"content-type", "application/json"}}).status, 200);
    }
    static QString noticeOf(render::ScreenSession& session) {
        auto* host = session.window()->findChild<TlNoticeHost*>();
        return host && host->hasNotice() ? host->noticeText() : QString();
    }
};

const std::pair<const char*, const char*> kLooks[] = {{"light", "en"}, {"dark", "de"}};

TEST_F(AdminStandinTest, BothTeamDialogsShowTheirMembersAndRoles) {
    for (const auto& [theme, locale] : kLooks) {
        auto session = startScreen({.location = QStringLiteral("/admin-center/teams"), .theme = theme, .locale = locale});
        auto* page = qobject_cast<DeskAdminTeamsPage*>(session->app()->routerView()->screen());
        ASSERT_NE(page, nullptr);
        ASSERT_TRUE(settleFor(*session, [page] { return page->table() && page->table()->rowCount() == 10; }, 10000));
        page->openDialog(std::nullopt);
        ASSERT_TRUE(settleFor(*session, [&] { return inTop<DeskAdminTeamNameDialog>(*session) != nullptr; }, 5000));
        EXPECT_TRUE(session->render().save(screenFile(QStringLiteral("admin-team-create-%1-%2.png").arg(theme, locale))));
        closeTopOverlay(*session);

        // "Core" (act-1) holds the owner, an administrator, a "Team Lead" and a pending invitation.
        page->searched(QStringLiteral("Core"));
        ASSERT_TRUE(settleFor(*session, [page] { return page->table()->rowCount() == 1; }, 10000));
        page->openDialog(OrgTeamRow{QStringLiteral("act-1"), QStringLiteral("Core"), {}, 5, {}});
        DeskAdminTeamSettingsDialog* dialog = nullptr;
        ASSERT_TRUE(settleFor(*session, [&] {
            dialog = inTop<DeskAdminTeamSettingsDialog>(*session);
            return dialog && dialog->isLoaded() && dialog->table()->rowCount() == 5;
        }, 10000));
        QStringList roles;
        for (const TeamSettingsMember& member : dialog->membersToSend()) roles << member.role;
        EXPECT_EQ(roles, (QStringList{"Owner", "Admin", "Team Lead", "Member", "Member"}));
        EXPECT_TRUE(session->render().save(screenFile(QStringLiteral("admin-team-settings-%1-%2.png").arg(theme, locale))));
        closeTopOverlay(*session);
    }
}

TEST_F(AdminStandinTest, TheOverviewWithoutALogoOffersTheUpload) {
    control("/__standin/admin-center/profile", R"({"logo": false, "contact": false})");
    for (const auto& [theme, locale] : kLooks) {
        auto session = startScreen({.location = QStringLiteral("/admin-center/overview"), .theme = theme, .locale = locale});
        auto* page = qobject_cast<DeskAdminOverviewPage*>(session->app()->routerView()->screen());
        ASSERT_NE(page, nullptr);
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
        ASSERT_TRUE(settleFor(*session, [page] { return page->table()->rowCount() == 20 && page->pager(); }, 10000));
        EXPECT_TRUE(session->render().save(screenFile(QStringLiteral("admin-security-range-%1-%2.png").arg(theme, locale))));
    }

    auto session = startScreen({.location = QStringLiteral("/admin-center/security")});
    auto* page = qobject_cast<DeskAdminSecurityPage*>(session->app()->routerView()->screen());
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(settleFor(*session, [page] { return page->table()->rowCount() == 20; }, 10000));
    QString saved;
    setDeskSaveDialog([&saved](QWidget*, QString fileName, QString) -> QCoro::Task<std::optional<QString>> {
        saved = fileName;
        co_return std::nullopt;
    });
    page->exportEvents();
    ASSERT_TRUE(settleFor(*session, [&saved] { return !saved.isEmpty(); }, 10000));
    EXPECT_EQ(saved, deskExportFileName(QStringLiteral("audit-log"), tlClock(page).now().toLocalTime().date(), QStringLiteral("csv")));

    control("/__standin/admin-center/export", R"({"mode": "job"})");
    page->exportEvents();
    const QString queued = QStringLiteral(
        "The export is being prepared on the server. Come back in a minute and choose Download last export.");
    EXPECT_TRUE(settleFor(*session, [&] { return noticeOf(*session) == queued; }, 10000));
    page->downloadLast();
    EXPECT_TRUE(settleFor(*session, [&] { return noticeOf(*session) == u"The last export isn’t ready yet."; }, 10000));

    control("/__standin/admin-center/export", R"({"mode": "refuse"})");
    page->exportEvents();
    EXPECT_TRUE(settleFor(*session, [&] { return noticeOf(*session) == u"An export is already being prepared."; }, 10000));
    setDeskSaveDialog({});
}

}  // namespace
}  // namespace tallowen
