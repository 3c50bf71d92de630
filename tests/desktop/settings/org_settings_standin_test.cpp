// The organisation's settings against the stand-in, as the owner: every place rendered in light English and
// dark German, the hierarchy's cards over the stand-in's reporting lines, 21 teams with the rename dialog,
// the catalogue dialog and the question for a label in use, and Slack connected through the stand-in's page.
#include <gtest/gtest.h>

#include "core/widgets/desk_fin_cards.h"
#include "core/widgets/tl_button.h"
#include "core/widgets/tl_data_table.h"
#include "core/widgets/tl_dialog.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_notice.h"
#include "core/widgets/tl_overlay.h"
#include "core/widgets/tl_texts.h"
#include "l10n/gen/app_localizations.h"
#include "desktop/app/tallowen_desktop_app.h"
#include "desktop/navigation/desk_router_view.h"
#include "desktop/widgets/desk_page_frame.h"
#include "desktop/pages/settings/desk_set_catalog_page.h"
#include "desktop/pages/settings/desk_set_hierarchy_page.h"
#include "desktop/pages/settings/desk_set_integrations_page.h"
#include "desktop/pages/settings/desk_set_teams_page.h"
#include "tests/render/standin_screen_test.h"

namespace tallowen {
namespace {

class OrgSettingsStandinTest : public render::StandinScreenTest {
protected:
    void control(const char* path, const char* body) {
        ASSERT_EQ(standin->send("POST", path, body, {{"content-type", "application/json"}}).status, 200);
    }
    // Gives a null string when there is no host or no notice, so a settleFor condition can call it
    // before the notice has appeared.
    static QString noticeOf(render::ScreenSession& session) {
        auto* host = session.window()->findChild<TlNoticeHost*>();
        return host && host->hasNotice() ? host->noticeText() : QString();
    }
    // Takes the last visible route in findChildren order as the top one and looks for the button
    // only there. The text must match exactly, so callers pass the catalogue's word. Null means no
    // overlay or no such button yet, which lets callers poll with it.
    static TlButton* topButton(render::ScreenSession& session, const QString& text) {
        TlOverlayRoute* top = nullptr;
        for (TlOverlayRoute* route : session.window()->findChildren<TlOverlayRoute*>())
            if (route->isVisible()) top = route;
        if (!top) return nullptr;
        for (TlButton* button : top->findChildren<TlButton*>())
            if (button->text() == text) return button;
        return nullptr;
    }
    // Unlike topButton, this gathers the labels of each visible route, not just the last. The bar
    // between the texts keeps a search from matching across the end of one label and the start of
    // the next.
    static QString topTexts(render::ScreenSession& session) {
        QStringList texts;
        for (TlOverlayRoute* route : session.window()->findChildren<TlOverlayRoute*>())
            if (route->isVisible())
                for (TlLabel* label : route->findChildren<TlLabel*>()) texts << label->text();
        return texts.join(u'|');
    }
};

// Theme first, locale second: the loops unpack the pairs in this order and put both into the names
// of the saved pictures.
const std::pair<const char*, const char*> kLooks[] = {{"light", "en"}, {"dark", "de"}};

// Twelve places in two looks give 24 sessions and 24 pictures. The trace names the place when a
// check inside the loop fails.
TEST_F(OrgSettingsStandinTest, EveryPlaceRendersWithItsContent) {
    control("/__standin/github", R"({"state": "connected"})");
    const char* places[] = {"configuration", "organization-currency", "team-hierarchy", "teams", "guest-members",
                            "job-titles", "departments", "practices", "clients", "categories", "labels",
                            "integrations"};
    for (const auto& [theme, locale] : kLooks) {
        for (const char* place : places) {
            SCOPED_TRACE(place);
            auto session = startScreen({.location = QStringLiteral("/settings/") + QString::fromLatin1(place),
                                        .theme = theme, .locale = locale});
            QWidget* screen = session->app()->routerView()->screen();
            ASSERT_NE(screen, nullptr);
            // Most places sit in a DeskPageFrame, whose form turns to "content" when there is
            // something to show. A screen that is no such frame has to be the integrations page,
            // otherwise the test stops.
            if (auto* frame = qobject_cast<DeskPageFrame*>(screen)) {
                ASSERT_TRUE(settleFor(*session, [frame] { return frame->form() == "content"; }, 10000));
            } else {
                auto* page = qobject_cast<DeskSetIntegrationsPage*>(screen);
                ASSERT_NE(page, nullptr);
                // A lone ellipsis stands in each status until it is known, so the wait ends only
                // when both statuses have other text and the channel list has rows.
                ASSERT_TRUE(settleFor(*session, [page] {
                    return page->slackStatusText() != "…" && page->githubStatusText() != "…" && !page->channelRows().isEmpty();
                }, 10000));
            }
            session->settle();
            // The place, theme and locale make each name unique, for example
            // settings-teams-dark-de.png, so no picture overwrites another.
            EXPECT_TRUE(session->render().save(
                screenFile(QStringLiteral("settings-%1-%2-%3.png").arg(QString::fromLatin1(place), theme, locale))));
        }
    }
}

TEST_F(OrgSettingsStandinTest, TheHierarchyShowsLeadsWithTheirReports) {
    // The demo team (Dritan reports to Carla, the team lead) and six more in reporting lines: a second lead
    // under Carla with a report and an indirect one, a report of Dritan, and a lower-case "team lead".
    control("/__standin/team/hierarchy", "{}");
    auto session = startScreen({.location = QStringLiteral("/settings/team-hierarchy")});
    auto* page = qobject_cast<DeskSetHierarchyPage*>(session->app()->routerView()->screen());
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(settleFor(*session, [page] { return !page->cardTitles().isEmpty(); }, 10000));
    // The order of the cards is checked along with their titles. The names use the typographic
    // apostrophe, and a straight one would not compare equal.
    EXPECT_EQ(page->cardTitles(),
              (QStringList{"Management", "Carla Mendes’s team", "Femi Adeyemi’s team", "Unassigned members"}));
    QStringList counts;
    for (const DeskKpiCard* card : page->counts()) counts << card->value();
    // Eleven people, two leads, six with a line, and Eve (the guest) and Jun reporting to nobody.
    EXPECT_EQ(counts, (QStringList{"11", "2", "6", "2"}));
    // The empty title is read straight after the search is set, with no wait, so the filter has to
    // work at once on the people already loaded.
    page->setSearch(QStringLiteral("nobody at all"));
    EXPECT_EQ(page->emptyTitle(), "No matching members");
}

TEST_F(OrgSettingsStandinTest, TwentyOneTeamsAndTheRenameDialog) {
    control("/__standin/teams", R"({"count": 21})");
    for (const auto& [theme, locale] : kLooks) {
        auto session = startScreen({.location = QStringLiteral("/settings/teams"), .theme = theme, .locale = locale});
        auto* page = qobject_cast<DeskSetTeamsPage*>(session->app()->routerView()->screen());
        ASSERT_NE(page, nullptr);
        // A page of the table holds 20 rows, so 21 teams give 20 rows on the first page and a
        // single one on the second.
        ASSERT_TRUE(settleFor(*session, [page] { return page->table() && page->table()->rowCount() == 20; }, 10000));
        // Pages count from 1. The row count is read without waiting, so turning the page must take
        // effect within the call.
        page->setPage(2);
        EXPECT_EQ(page->table()->rowCount(), 1);
        page->setPage(1);
        // The row to rename is taken after going back to page 1. The dialog counts as open once
        // its save button is found, under the word of the page's own language.
        page->rename(page->table()->rows().first());
        ASSERT_TRUE(settleFor(*session, [&] { return topButton(*session, tlCatalogue(page).save()) != nullptr; }, 5000));
        EXPECT_TRUE(session->render().save(screenFile(QStringLiteral("settings-team-rename-%1-%2.png").arg(theme, locale))));
        closeTopOverlay(*session);
    }
}

TEST_F(OrgSettingsStandinTest, ALabelIsCreatedAndOneInUseDeletedAfterTheSecondQuestion) {
    for (const auto& [theme, locale] : kLooks) {
        auto session = startScreen({.location = QStringLiteral("/settings/labels"), .theme = theme, .locale = locale});
        auto* page = qobject_cast<DeskSetCatalogPage*>(session->app()->routerView()->screen());
        ASSERT_NE(page, nullptr);
        ASSERT_TRUE(settleFor(*session, [page] { return page->table() && page->table()->rowCount() > 0; }, 10000));
        const AppLocalizations& l10n = tlCatalogue(page);
        // No item means a new entry, so the dialog is recognised by its create button. It is
        // closed again before the deletion starts, so that topButton does not find it later.
        page->edit(std::nullopt);
        ASSERT_TRUE(settleFor(*session, [&] { return topButton(*session, l10n.create()) != nullptr; }, 5000));
        EXPECT_TRUE(session->render().save(screenFile(QStringLiteral("settings-catalog-dialog-%1-%2.png").arg(theme, locale))));
        closeTopOverlay(*session);

        CatalogItem used;
        for (const CatalogItem& item : page->table()->rows())
            if (item.count > 0) used = item;
        ASSERT_FALSE(used.id.isEmpty());
        page->remove(used);
        // The first question. Its delete button is looked up again for the click, since topButton
        // hands out whatever is on top at that moment.
        ASSERT_TRUE(settleFor(*session, [&] { return topButton(*session, l10n.delete_()) != nullptr; }, 5000));
        topButton(*session, l10n.delete_())->click();
        // Waits for the text with the label's name and count, not for a delete button: both
        // questions have one, so the button alone could still belong to the first.
        ASSERT_TRUE(settleFor(*session, [&] {
            return topTexts(*session).contains(l10n.deskScLabelInUse(used.name, used.count));
        }, 5000));
        EXPECT_TRUE(session->render().save(screenFile(QStringLiteral("settings-label-in-use-%1-%2.png").arg(theme, locale))));
        topButton(*session, l10n.delete_())->click();
        ASSERT_TRUE(settleFor(*session, [&] { return noticeOf(*session) == l10n.deskScDeleted(); }, 5000));
        // The notice and the table are waited for separately, so the test does not depend on which
        // changes first. Rows are compared by id, as another label might carry a similar name.
        ASSERT_TRUE(settleFor(*session, [&] {
            for (const CatalogItem& item : page->table()->rows())
                if (item.id == used.id) return false;
            return true;
        }, 5000));
    }
}

TEST_F(OrgSettingsStandinTest, SlackConnectsThroughTheStandinsPage) {
    // Starts without a connection, so that the workspace name at the end can only come from the
    // steps below.
    control("/__standin/slack", R"({"connected": false})");
    auto session = startScreen({.location = QStringLiteral("/settings/integrations")});
    auto* page = qobject_cast<DeskSetIntegrationsPage*>(session->app()->routerView()->screen());
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(settleFor(*session, [page] { return page->slackStatusText() == "Not connected"; }, 10000));
    ASSERT_TRUE(page->slackButton()->isEnabled());
    page->slackButton()->click();
    // The click alone does not connect anything; it brings up the notice that asks for a check
    // once the browser part is done.
    ASSERT_TRUE(settleFor(*session, [page] { return page->showsCheckNotice(); }, 10000));
    // The person finishes in the browser: the stand-in's page (the address it handed out) connects the workspace.
    ASSERT_EQ(standin->send("GET", QStringLiteral("/__standin/install/slack")).status, 200);
    page->check();
    ASSERT_TRUE(settleFor(*session, [page] { return page->slackStatusText() == "Workspace: Tallowen Demo"; }, 10000));
    EXPECT_FALSE(page->showsCheckNotice());
}

}  // namespace
}  // namespace tallowen
