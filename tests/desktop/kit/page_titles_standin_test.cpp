// A page is titled as the navigation names it, in the same words and the same case.
#include <gtest/gtest.h>

#include "core/widgets/tl_label.h"
#include "desktop/app/tallowen_desktop_app.h"
#include "desktop/navigation/desk_router_view.h"
#include "tests/render/standin_screen_test.h"

namespace tallowen {
namespace {

// Opens one screen per case and waits until a visible label on it reads exactly as the expected
// title in that case's language. Each case gets its own session, and the labels gathered by the
// last check become the failure message. The fixture adds nothing to its base.
class PageTitles : public render::StandinScreenTest {};

TEST_F(PageTitles, ReadAsTheNavigationNamesThePage) {
    const struct {
        const char* location;
        const char16_t* title;
        // Cases that name no locale run in English; the last three pass "sq" for the translated
        // titles.
        const char* locale = "en";
    } cases[] = {
        {"/reporting/time-sheet-logs", u"Time Logs"},
        {"/projects/recurring-tasks", u"Recurring Tasks"},
        {"/settings/password", u"Change Password"},
        {"/settings/language-and-region", u"Language and Region"},
        {"/settings/account-deletion", u"Delete Account"},
        {"/planner/workload", u"Ngarkesa e Punës", "sq"},
        {"/planner/timeline", u"Afati Kohor", "sq"},
        {"/projects/files", u"Skedarë", "sq"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.location);
        SCOPED_TRACE(c.locale);
        auto session = startScreen({.location = QString::fromLatin1(c.location),
                                    .locale = QString::fromLatin1(c.locale),
                                    .size = QSize(1280, 800)});
        // Declared outside the check so that a failure can print what the last try saw.
        QStringList shown;
        const bool titled = settleFor(*session, [&] {
            shown.clear();
            QWidget* screen = session->app()->routerView()->screen();
            if (!screen) return false;
            for (const TlLabel* label : screen->findChildren<TlLabel*>())
                if (label->isVisible()) shown << label->text();
            // The whole text must match, case included: "Time logs" would not do for "Time Logs".
            return shown.contains(QString::fromUtf16(c.title));
        }, 10000);
        EXPECT_TRUE(titled) << shown.join(QStringLiteral(" | ")).left(400).toStdString();
    }
}

}  // namespace
}  // namespace tallowen
