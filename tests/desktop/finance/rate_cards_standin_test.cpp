// The rate-card templates against the stand-in: a template opens in its dialog with its rates as they
// are typed ("50.0", an empty 0), the add menu offers every job title the template does not hold (all of
// 120), and the dialog's picture.
#include <gtest/gtest.h>

#include "core/widgets/tl_data_table.h"
#include "core/widgets/tl_dialog.h"
#include "core/widgets/tl_menu_chip.h"
#include "core/widgets/tl_text_field.h"
#include "desktop/app/tallowen_desktop_app.h"
#include "desktop/navigation/desk_router_view.h"
#include "desktop/pages/settings/desk_set_rate_card_page.h"
#include "tests/render/standin_screen_test.h"

namespace tallowen {
namespace {

class RateCardsStandinTest : public render::StandinScreenTest {};

TEST_F(RateCardsStandinTest, ATemplateOpensWithItsRatesAndEveryOtherJobTitleOnOffer) {
    ASSERT_EQ(standin->send("POST", "/__standin/finance/job-titles", R"({"count": 120})",
                            {{"content-type", "application/json"}}).status,
              200);
    const std::pair<const char*, const char*> looks[] = {{"light", "en"}, {"dark", "de"}};
    for (const auto& [theme, locale] : looks) {
        auto session = startScreen({.location = QStringLiteral("/settings/ratecard"), .theme = theme, .locale = locale,
                                    .size = QSize(1280, 800)});
        auto* page = qobject_cast<DeskSetRateCardPage*>(session->app()->routerView()->screen());
        ASSERT_NE(page, nullptr);
        ASSERT_TRUE(settleFor(*session, [page] { return page->table() && page->table()->rowCount() == 3; }, 10000));
        page->open(page->table()->keyOf(0));  // "Agency standard": Engineer at 95 / 720, Designer at 50 / 0
        ASSERT_TRUE(settleFor(*session, [&] {
            for (TlTextField* field : session->window()->findChildren<TlTextField*>())
                if (field->text() == "50.0") return true;
            return false;
        }, 10000));
        QStringList rates;
        for (TlTextField* field : session->window()->findChildren<TlTextField*>())
            if (field->lineEdit()->accessibleName().contains("Designer")) rates << field->text();
        EXPECT_EQ(rates, (QStringList{"50.0", ""}));
        DeskMenuChip* add = nullptr;
        for (DeskMenuChip* chip : session->window()->findChildren<DeskMenuChip*>())
            if (chip->children().size() > 100) add = chip;
        ASSERT_NE(add, nullptr);
        EXPECT_EQ(add->children().size(), 118);
        EXPECT_TRUE(session->render().save(
            screenFile(QStringLiteral("settings-ratecard-dialog-%1-%2.png").arg(theme, locale))));
        closeTopOverlay(*session);
    }
}

}  // namespace
}  // namespace tallowen
