// The rate-card templates against the stand-in: a template opens in its dialog with its rates as they
// are typed ("50.0", an empty 0, in the language's marks), the add menu offers every job title the template
// does not hold (all of 120), a Save of an untouched template in German sends every rate as stored, and the
// dialog's picture.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "core/widgets/tl_button.h"
#include "core/widgets/tl_data_table.h"
#include "core/widgets/tl_dialog.h"
#include "core/widgets/tl_menu_chip.h"
#include "core/widgets/tl_text_field.h"
#include "desktop/app/tallowen_desktop_app.h"
#include "desktop/navigation/desk_router_view.h"
#include "desktop/pages/settings/desk_set_rate_card_page.h"
#include "features/settings/data/rate_cards_api.h"
#include "tests/render/standin_screen_test.h"
#include "tests/support/async_wait.h"

namespace tallowen {
namespace {

class RateCardsStandinTest : public render::StandinScreenTest {};

TEST_F(RateCardsStandinTest, ATemplateOpensWithItsRatesAndEveryOtherJobTitleOnOffer) {
    // The job titles must be in place before a session starts, because the add menu's size is
    // checked against them further down.
    ASSERT_EQ(standin->send("POST", "/__standin/finance/job-titles", R"({"count": 120})",
                            {{"content-type", "application/json"}}).status,
              200);
    const std::pair<const char*, const char*> looks[] = {{"light", "en"}, {"dark", "de"}};
    for (const auto& [theme, locale] : looks) {
        auto session = startScreen({.location = QStringLiteral("/settings/ratecard"), .theme = theme, .locale = locale,
                                    .size = QSize(1280, 800)});
        auto* page = qobject_cast<DeskSetRateCardPage*>(session->app()->routerView()->screen());
        ASSERT_NE(page, nullptr);
        // The table pointer is tested as well as the row count, so the wait also covers the time
        // before the page has a table.
        ASSERT_TRUE(settleFor(*session, [page] { return page->table() && page->table()->rowCount() == 3; }, 10000));
        page->open(page->table()->keyOf(0));  // "Agency standard": Engineer at 95 / 720, Designer at 50 / 0
        // The wrapper makes this a comparison of text; two plain char pointers would be compared
        // by address.
        const QString fifty = QLatin1String(locale) == "de" ? "50,0" : "50.0";
        // A field showing the Designer's 50 means the dialog is open and its rates are filled in,
        // so the lookups below need no wait of their own.
        ASSERT_TRUE(settleFor(*session, [&] {
            for (TlTextField* field : session->window()->findChildren<TlTextField*>())
                if (field->text() == fifty) return true;
            return false;
        }, 10000));
        QStringList rates;
        for (TlTextField* field : session->window()->findChildren<TlTextField*>())
            if (field->lineEdit()->accessibleName().contains("Designer")) rates << field->text();
        // The Designer's stored rates are 50 and 0. The zero shows as an empty field, and the
        // hourly field comes before the daily one.
        EXPECT_EQ(rates, (QStringList{fifty, ""}));
        DeskMenuChip* add = nullptr;
        // The add menu is recognised by its size, as it is the one expected to hold more than 100
        // entries.
        for (DeskMenuChip* chip : session->window()->findChildren<DeskMenuChip*>())
            if (chip->children().size() > 100) add = chip;
        ASSERT_NE(add, nullptr);
        // 120 job titles less the two the template already holds, Engineer and Designer.
        EXPECT_EQ(add->children().size(), 118);
        EXPECT_TRUE(session->render().save(
            screenFile(QStringLiteral("settings-ratecard-dialog-%1-%2.png").arg(theme, locale))));
        closeTopOverlay(*session);
    }
}

TEST_F(RateCardsStandinTest, AnUntouchedTemplateSavedInGermanKeepsEveryRate) {
    auto session = startScreen({.location = QStringLiteral("/settings/ratecard"), .locale = "de", .size = QSize(1280, 800)});
    auto* page = qobject_cast<DeskSetRateCardPage*>(session->app()->routerView()->screen());
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(settleFor(*session, [page] { return page->table() && page->table()->rowCount() == 3; }, 10000));
    const QString id = page->table()->keyOf(0);
    // The Engineer's rate per hour stored with three decimals.
    const auto api = session->container().read(rateCardsApiProvider);
    const RateCardDetail stored = test::waitFor(api->get(id));
    // The roles are copied with one change, the Engineer's 95.125. Three decimals would be lost by
    // a field that rounds to fewer, and the German text "95,125" would become 95125 if it were
    // read back with English marks.
    QList<RateTemplateRole> roles;
    for (const RateTemplateRole& role : stored.roles)
        roles.append(RateTemplateRole({.jobTitle = role->jobTitle, .jobTitleId = role->jobTitleId,
                                       .manDayRate = role->manDayRate,
                                       .rate = role->jobTitle == "Engineer" ? 95.125 : role->rate}));
    test::waitFor(api->update(id, stored.name, stored.currency, roles));
    // The update above is itself a PUT to the path awaited below. Without clearing the log, that
    // wait would end at once on the test's own request.
    ASSERT_TRUE(standin->clearRequests());

    page->open(id);
    TlTextField* engineer = nullptr;
    ASSERT_TRUE(settleFor(*session, [&] {
        for (TlTextField* field : session->window()->findChildren<TlTextField*>())
            if (field->lineEdit()->accessibleName() == "Satz pro Stunde Engineer") engineer = field;
        return engineer != nullptr;
    }, 10000));
    EXPECT_EQ(engineer->text(), "95,125");
    TlButton* save = nullptr;
    for (TlButton* button : session->window()->findChildren<TlButton*>())
        if (button->text() == "Speichern" && button->isVisible()) save = button;
    ASSERT_NE(save, nullptr);
    save->click();
    // The click returns before the request has gone out, so the test waits for the PUT to appear
    // in the log.
    ASSERT_TRUE(settleFor(*session, [&] { return !standin->requests("/api/v1/ratecard/*", "PUT").isEmpty(); }, 10000));
    const nlohmann::json body =
        nlohmann::json::parse(standin->requests("/api/v1/ratecard/*", "PUT").last().body.toStdString());
    QList<std::pair<double, double>> sent;
    for (const auto& role : body["jobRolesList"]) sent.append({role["rate"].get<double>(), role["man_day_rate"].get<double>()});
    QList<std::pair<double, double>> expected;
    for (const RateTemplateRole& role : roles) expected.append({role->rate, role->manDayRate});
    // Order and values must match exactly. 95.125 is 95 plus 1/8, which a double holds without
    // rounding, so no tolerance is needed.
    EXPECT_EQ(sent, expected);
}

}  // namespace
}  // namespace tallowen
