// The templates pages against the stand-in's demo team, rendered to PNG in both themes and in German: a
// library card's menu, the editor copying a built-in template, the task template dialog, the recurring list;
// and a person's path: duplicate a library template, then edit and save its copy.
#include <gtest/gtest.h>


#include "core/widgets/tl_button.h"
#include "core/widgets/tl_data_table.h"
#include "core/widgets/tl_overlay.h"
#include "core/widgets/tl_popover.h"
#include "core/widgets/tl_texts.h"
#include "desktop/pages/projects/desk_project_template_dialog.h"
#include "desktop/pages/projects/desk_recurring_page.h"
#include "desktop/widgets/desk_task_template_dialog.h"
#include "desktop/pages/projects/desk_templates_page.h"
#include "l10n/gen/app_localizations.h"
#include "tests/render/standin_screen_test.h"
#include "tests/support/async_wait.h"

namespace tallowen {
namespace {

using render::ScreenSession;

class TemplatesStandin : public render::StandinScreenTest {
protected:
    std::unique_ptr<ScreenSession> start(const QString& location, const QString& theme, const QString& locale) {
        return startScreen({.location = location, .theme = theme, .locale = locale});
    }
};

TEST_F(TemplatesStandin, MenuEditorAndTaskDialogInBothThemes) {
    for (const QString& theme : {QStringLiteral("light"), QStringLiteral("dark")}) {
        SCOPED_TRACE(theme.toStdString());
        auto session = start(QStringLiteral("/projects/templates"), theme, QStringLiteral("de"));
        auto* page = session->window()->findChild<DeskTemplatesPage*>();
        ASSERT_NE(page, nullptr);
        page->setTab(DeskTemplatesPage::Tab::project);
        session->settle();
        ASSERT_FALSE(page->cards().isEmpty());
        // The pointer is checked after settling, once the card has had time to put its menu up.
        QWidget* menu = page->cards().first()->toggleMenu();
        session->settle();
        ASSERT_NE(menu, nullptr);
        // The menu is a popover, so the picture is composed of the session and the popup together.
        EXPECT_TRUE(withPopup(*session, TlPopover::of(menu)).save(screenFile(QStringLiteral("templates-card-menu-%1-de.png").arg(theme))));
        // A second toggle puts the menu away before the tab changes, or it could show up in the
        // editor's picture.
        page->cards().first()->toggleMenu();
        session->settle();

        page->setTab(DeskTemplatesPage::Tab::builtIn);
        session->settle();
        // The call hands back something to wait for, which is kept until the dialog has been
        // closed below. Waiting for it here would stall, as nothing else in the test closes the
        // dialog.
        auto editor = showProjectTemplateDialog(page, session->container(),
                                                {.builtInId = page->cardData().first().key,
                                                 .sourceName = page->cardData().first().title});
        session->settle();
        TlOverlayRoute* route = topOverlay(*session);
        ASSERT_NE(route, nullptr);
        auto* dialog = route->findChild<DeskProjectTemplateDialog*>();
        ASSERT_NE(dialog, nullptr);
        ASSERT_NE(dialog->definition(), nullptr);
        // The session runs in German, yet the copy's name is expected to start with the English
        // words.
        EXPECT_TRUE(dialog->definition()->name.startsWith(QStringLiteral("Copy of ")));
        EXPECT_TRUE(session->render().save(screenFile(QStringLiteral("templates-editor-copy-%1-de.png").arg(theme))));
        route->close();
        // Waited for after the close, so the first dialog is done with before the task dialog
        // opens over the same page.
        test::waitFor(std::move(editor));
        session->settle();

        page->setTab(DeskTemplatesPage::Tab::task);
        session->settle();
        ASSERT_FALSE(page->cardData().isEmpty());
        auto task = showTaskTemplateDialog(page, session->container(), page->cardData().first().key, {});
        session->settle();
        // The earlier route has been closed, so the variable must be pointed at the new dialog's
        // overlay before it is searched.
        route = topOverlay(*session);
        ASSERT_NE(route, nullptr);
        auto* taskDialog = route->findChild<DeskTaskTemplateDialog*>();
        ASSERT_NE(taskDialog, nullptr);
        EXPECT_FALSE(taskDialog->tasks().isEmpty());
        EXPECT_TRUE(session->render().save(screenFile(QStringLiteral("templates-task-dialog-%1-de.png").arg(theme))));
        route->close();
        test::waitFor(std::move(task));
    }
}

TEST_F(TemplatesStandin, DuplicateALibraryTemplateAndEditItsCopy) {
    auto session = start(QStringLiteral("/settings/project-templates"), QStringLiteral("light"), QStringLiteral("en"));
    auto* page = session->window()->findChild<DeskTemplatesPage*>();
    ASSERT_NE(page, nullptr);
    // The count is taken first and compared as before + 1, so the test does not depend on how many
    // templates the demo team has.
    const int before = int(page->cardData().size());
    ASSERT_GT(before, 0);
    const AppLocalizations& l10n = tlCatalogue(page);
    for (const TemplateCardAction& action : page->cardData().first().actions)
        if (action.label == l10n.deskCptMenuDuplicate()) action.run();
    session->settle();
    ASSERT_EQ(int(page->cardData().size()), before + 1);
    // The duplicate is expected at the end of the list. It is held by value because its key is
    // needed for the request path after the save.
    const TemplateCardData copy = page->cardData().last();
    EXPECT_TRUE(copy.title.startsWith(QStringLiteral("Copy of ")));
    for (const TemplateCardAction& action : copy.actions)
        if (action.label == l10n.edit()) action.run();
    session->settle();
    TlOverlayRoute* route = topOverlay(*session);
    ASSERT_NE(route, nullptr);
    auto* dialog = route->findChild<DeskProjectTemplateDialog*>();
    ASSERT_NE(dialog, nullptr);
    ASSERT_NE(dialog->definition(), nullptr);
    // The name is written straight into the definition the dialog edits, without going through its
    // text field.
    dialog->definition()->name = QStringLiteral("Website, lean");
    // Emptied just before saving, so that loading and duplicating do not count among the requests
    // checked below.
    standin->clearRequests();
    dialog->save();
    session->settle();
    // One PUT under the copy's own key: the copy itself is updated, and no further template is
    // made.
    EXPECT_EQ(standin->requests(QStringLiteral("/api/v1/project-templates/custom-template/") + copy.key, "PUT").size(), 1);
    EXPECT_EQ(topOverlay(*session), nullptr);
    EXPECT_EQ(page->cardData().last().title, QStringLiteral("Website, lean"));
}

TEST_F(TemplatesStandin, RecurringListShowsEverySchedule) {
    for (const QString& theme : {QStringLiteral("light"), QStringLiteral("dark")}) {
        auto session = start(QStringLiteral("/projects/recurring-tasks"), theme, QStringLiteral("sq"));
        auto* page = session->window()->findChild<DeskRecurringPage*>();
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->table()->rowCount(), 10);
        EXPECT_TRUE(session->render().save(screenFile(QStringLiteral("recurring-%1-sq.png").arg(theme))));
    }
}

}  // namespace
}  // namespace tallowen
