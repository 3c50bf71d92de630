// A page is titled as the navigation names it, in the same words and the same case.
#include <gtest/gtest.h>

#include "core/widgets/tl_label.h"
#include "desktop/app/tallowen_desktop_app.h"
#include "desktop/navigation/desk_router_view.h"
#include "tests/render/standin_screen_test.h"

namespace tallowen {
namespace {

class PageTitles : public render::StandinScreenTest {};

TEST_F(PageTitles, ReadAsTheNavigationNamesThePage) {
    const struct {
        const char* location;
        const char* title;
    } cases[] = {
        {"/reporting/time-sheet-logs", "Time Logs"},
        {"/projects/recurring-tasks", "Recurring Tasks"},
        {"/settings/password", "Change Password"},
        {"/settings/language-and-region", "Language and Region"},
        {"/settings/account-deletion", "Delete Account"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.location);
        auto session = startScreen({.location = QString::fromLatin1(c.location), .size = QSize(1280, 800)});
        QStringList shown;
        const bool titled = settleFor(*session, [&] {
            shown.clear();
            QWidget* screen = session->app()->routerView()->screen();
            if (!screen) return false;
            for (const TlLabel* label : screen->findChildren<TlLabel*>())
                if (label->isVisible()) shown << label->text();
            return shown.contains(QString::fromLatin1(c.title));
        }, 10000);
        EXPECT_TRUE(titled) << shown.join(QStringLiteral(" | ")).left(400).toStdString();
    }
}

}  // namespace
}  // namespace tallowen
