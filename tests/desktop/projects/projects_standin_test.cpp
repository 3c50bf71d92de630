// The projects list against the stand-in's demo team, rendered to PNG: the list and the grouped view in both
// themes, the row menu, the new project dialog on the built-in and the library list, a template's preview,
// the library confirmation and the deletion dialog; a project opened from the list, and one created blank
// from the New menu's dialog, which lands on the new project.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include "core/widgets/tl_button.h"
#include "core/widgets/tl_data_table.h"
#include "core/widgets/tl_filter_bar.h"
#include "core/widgets/tl_menu_chip.h"
#include "core/widgets/tl_overlay.h"
#include "core/widgets/tl_pill.h"
#include "core/widgets/tl_table_parts.h"
#include "core/widgets/tl_text_field.h"
#include "desktop/navigation/desk_router.h"
#include "desktop/pages/projects/desk_new_project_dialog.h"
#include "desktop/pages/projects/desk_projects_page.h"
#include "desktop/pages/projects/desk_template_dialogs.h"
#include "desktop/shell/desk_shell_sources.h"
#include "features/projects/application/template_providers.h"
#include "features/projects/presentation/delete_project_dialog.h"
#include "tests/render/standin_screen_test.h"
#include "tests/support/async_wait.h"

namespace tallowen {
namespace {

using render::ScreenSession;

// Shared base of the tests below: each session starts on the all-projects route, and theme,
// language and view are chosen per test. A test looks up the page after the start and asserts it
// is there before reading from it.
class ProjectsListStandin : public render::StandinScreenTest {
protected:
    std::unique_ptr<ScreenSession> start(const QString& theme = QStringLiteral("light"),
                                         const QString& locale = QStringLiteral("en"), const QString& view = QString()) {
        // An empty view inserts no preference at all, so the page then opens in the view it picks
        // by itself. Tests that compare list and group must therefore pass the view by name.
        render::ScreenStart start{.location = QStringLiteral("/projects/all-projects"), .theme = theme, .locale = locale};
        if (!view.isEmpty()) start.preferences.insert(QStringLiteral("desk_projects_view"), view);
        return startScreen(start);
    }
    // Looks the page up by type at the time of the call and gives null once another page has taken
    // its place. The keyboard test uses the same lookup to see that the list is gone.
    static DeskProjectsPage* pageOf(ScreenSession& session) { return session.window()->findChild<DeskProjectsPage*>(); }
    static void activate(ScreenSession& session) {
        // QApplication::focusWidget() only answers for an active window, so a test that follows
        // the focus must activate the window first. A test that sends its keys straight to the
        // table can do without.
        session.window()->activateWindow();
        QApplication::setActiveWindow(session.window());
        session.settle();
    }
};

TEST_F(ProjectsListStandin, ListAndGroupsInBothThemes) {
    // Two themes by two views make four sessions and four images, for example
    // projects-group-dark-sq.png. The session is new on each pass, so no state of one view carries
    // over to the next.
    for (const QString& theme : {QStringLiteral("light"), QStringLiteral("dark")}) {
        for (const QString& view : {QStringLiteral("list"), QStringLiteral("group")}) {
            SCOPED_TRACE((theme + " " + view).toStdString());
            auto session = start(theme, QStringLiteral("sq"), view);
            DeskProjectsPage* page = pageOf(*session);
            ASSERT_NE(page, nullptr);
            // The row count is asserted before the picture is taken, so that an image of an empty
            // table cannot pass for the list.
            ASSERT_GT(page->table()->rowCount(), 0);
            EXPECT_TRUE(page->pager()->isVisible());
            EXPECT_TRUE(page->createButton()->isVisible());
            EXPECT_TRUE(session->render().save(screenFile(QStringLiteral("projects-%1-%2-sq.png").arg(view, theme))));
        }
    }
}

// In the shell, as a person meets the list: Tab from the filter bar reaches the rows, and Down on a column
// header goes into them (it moved along the headers, never into the rows); the arrows move from row to row and
// Return opens the project, in the list and the grouped view.
TEST_F(ProjectsListStandin, TheRowsTakeTheKeyboardAsInEveryTable) {
    for (const QString& view : {QStringLiteral("list"), QStringLiteral("group")}) {
        SCOPED_TRACE(view.toStdString());
        auto session = start(QStringLiteral("light"), QStringLiteral("en"), view);
        activate(*session);
        DeskProjectsPage* page = pageOf(*session);
        ASSERT_NE(page, nullptr);
        ASSERT_GT(page->table()->rowCount(), 0);
        session->settle();
        // The walk starts from a known control, so its length does not depend on where the focus
        // was after the start.
        page->createButton()->setFocus(Qt::TabFocusReason);
        QStringList walked;
        QWidget* reached = nullptr;
        // The bound of 40 ends the walk when the table is not in the tab chain. The class names
        // gathered on the way then go into the failure message, which shows where the focus went
        // instead.
        for (int i = 0; i < 40; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QWidget* now = QApplication::focusWidget();
            ASSERT_NE(now, nullptr);
            walked << QString::fromLatin1(now->metaObject()->className());
            // A child of the table also ends the walk, but the check after the loop accepts only
            // the table itself: a cell or header that took the focus first would be reported by
            // its class name.
            if (page->table() == now || page->table()->isAncestorOf(now)) {
                reached = now;
                break;
            }
        }
        ASSERT_NE(reached, nullptr) << walked.join(u' ').toStdString();
        EXPECT_EQ(reached, page->table()) << walked.join(u' ').toStdString();
        // Tab once more reaches the column headers; Down there goes into the rows, not along the headers.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        ASSERT_NE(qobject_cast<TlTableHeaderCell*>(QApplication::focusWidget()), nullptr)
            << QApplication::focusWidget()->metaObject()->className();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        EXPECT_EQ(QApplication::focusWidget(), page->table());
        EXPECT_EQ(page->table()->cursorState().cursor, std::optional<int>(0));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
        // The cursor is read again after Up, and the next Down is checked against this value. The
        // test thus fixes a step of one row without fixing what Up does on the first row.
        const std::optional<int> first = page->table()->cursorState().cursor;
        ASSERT_TRUE(first.has_value()) << QApplication::focusWidget()->metaObject()->className();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        EXPECT_EQ(page->table()->cursorState().cursor, std::optional<int>(*first + 1));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        // The list's own address also starts with "/projects/", so the prefix alone would hold
        // before anything happened. That no projects page is left in the window is what shows the
        // project has opened.
        EXPECT_TRUE(settleFor(*session, [&] {
            return session->container().read(deskRouterProvider)->location().startsWith(QStringLiteral("/projects/")) &&
                   !session->window()->findChild<DeskProjectsPage*>();
        }, 10000)) << session->container().read(deskRouterProvider)->location().toStdString();
    }
}

// The service's fixed project statuses and priorities come in English; a German list names them in German,
// in the rows and in the filters, and so does the project's own header.
TEST_F(ProjectsListStandin, FixedStatusesAndPrioritiesReadInTheInterfaceLanguage) {
    auto session = start(QStringLiteral("light"), QStringLiteral("de"), QStringLiteral("list"));
    DeskProjectsPage* page = pageOf(*session);
    ASSERT_NE(page, nullptr);
    ASSERT_GT(page->table()->rowCount(), 0);
    QStringList pills;
    // Hidden pills are left out, since only what a person can see counts for the language of the
    // list.
    for (const TlPill* pill : page->table()->findChildren<TlPill*>())
        if (pill->isVisible()) pills << pill->label();
    EXPECT_TRUE(pills.contains(QStringLiteral("In Bearbeitung"))) << pills.join(u'|').toStdString();
    EXPECT_TRUE(pills.contains(QStringLiteral("Hoch"))) << pills.join(u'|').toStdString();
    // The list is searched for whole labels, not for parts of them. Finding the German words is
    // not enough: a row or filter left in English would show up here.
    for (const char* english : {"In progress", "Planned", "Completed", "High", "Medium"})
        EXPECT_FALSE(pills.contains(QString::fromLatin1(english))) << english;

    session->go(QStringLiteral("/projects/2e7efd38-79f8-426d-9809-13624a5be96e"));
    QStringList header;
    // The labels are gathered anew on each try, because the header fills in after the navigation.
    // When the wait runs out, the message holds the labels of the last try and not a mixture of
    // all.
    EXPECT_TRUE(settleFor(*session, [&] {
        header.clear();
        for (const TlPill* pill : session->window()->findChildren<TlPill*>(QStringLiteral("projectStatus")))
            if (pill->isVisible()) header << pill->label();
        return header.contains(QStringLiteral("In Bearbeitung"));
    }, 10000)) << header.join(u'|').toStdString();
}

TEST_F(ProjectsListStandin, RowMenuAndOpeningAProject) {
    auto session = start(QStringLiteral("light"), QStringLiteral("de"));
    DeskProjectsPage* page = pageOf(*session);
    ASSERT_NE(page, nullptr);
    // Kept as a value of its own, because opening the project takes the list away and the id is
    // still needed for the last check.
    const Project first = page->table()->rows().at(0);
    // The menu is opened by a direct call at a point inside the table, turned into screen
    // coordinates, so no mouse event is involved.
    page->openMenu(first, page->table()->mapToGlobal(QPoint(260, 120)));
    session->settle();
    ASSERT_NE(page->rowMenu(), nullptr);
    EXPECT_EQ(page->rowMenu()->entries().size(), 4);  // open, favourite, settings, archive
    EXPECT_TRUE(withPopup(*session, page->rowMenu()).save(screenFile(QStringLiteral("projects-row-menu-light-de.png"))));
    page->rowMenu()->activate(0);  // Open
    session->settle();
    EXPECT_EQ(session->router().location(), QStringLiteral("/projects/") + first->id);
}

// By keys: the arrows move between the rows, Return opens the project of the row.
TEST_F(ProjectsListStandin, ArrowsMoveBetweenRowsAndReturnOpensTheProject) {
    auto session = start();
    DeskProjectsPage* page = pageOf(*session);
    ASSERT_NE(page, nullptr);
    // More than two rows are needed to tell a right walk from a wrong one. From no cursor, Down,
    // Down, Up, Down gives rows 0, 1, 0, 1; if the first Down already went to row 1, the walk
    // would end on row 2.
    ASSERT_GT(page->table()->rowCount(), 2);
    // The screen session's window is never the active one: the keys go straight to the table.
    for (Qt::Key key : {Qt::Key_Down, Qt::Key_Down, Qt::Key_Up, Qt::Key_Down}) {
        QTest::keyClick(page->table(), key);
        session->settle();
    }
    ASSERT_TRUE(page->table()->cursorState().cursor);
    const int row = *page->table()->cursorState().cursor;
    EXPECT_EQ(row, 1);
    // The id is read before Return, as the page may be gone afterwards.
    const QString id = page->table()->rows().at(row)->id;
    QTest::keyClick(page->table(), Qt::Key_Return);
    session->settle();
    EXPECT_EQ(session->router().location(), QStringLiteral("/projects/") + id);
}

TEST_F(ProjectsListStandin, NewProjectDialogPreviewAndLibrary) {
    for (const QString& theme : {QStringLiteral("light"), QStringLiteral("dark")}) {
        SCOPED_TRACE(theme.toStdString());
        auto session = start(theme, QStringLiteral("sq"));
        DeskProjectsPage* page = pageOf(*session);
        ASSERT_NE(page, nullptr);
        // Goes through the same opener that the shell offers to its pages, so the wiring of the
        // dialog is tested along with the dialog.
        session->container().read(deskOpenersProvider).newProject(page, session->container());
        session->settle();
        DeskNewProjectDialog* dialog = inTop<DeskNewProjectDialog>(*session);
        ASSERT_NE(dialog, nullptr);
        EXPECT_TRUE(session->render().save(screenFile(QStringLiteral("projects-new-builtin-%1-sq.png").arg(theme))));
        // Read only after the dialog has settled: by then the templates must have loaded, and
        // hasValue() tells that apart from a list still loading or failed.
        const AsyncValue<QList<ProjectTemplate>> builtInValue = session->container().read(tallowenTemplatesProvider);
        ASSERT_TRUE(builtInValue.hasValue());
        const QList<ProjectTemplate> builtIn = builtInValue.value();
        ASSERT_FALSE(builtIn.isEmpty());

        // The preview is a task that ends when its overlay closes. It is kept in a variable so
        // that the picture can be taken while it is open, and is waited for after the close.
        auto preview = showTemplatePreview(dialog, session->container(), builtIn.first(), false);
        session->settle();
        EXPECT_TRUE(session->render().save(screenFile(QStringLiteral("projects-template-preview-%1-sq.png").arg(theme))));
        // The value given to close() is the answer of the preview, so the wait on the next line
        // must yield true.
        topOverlay(*session)->close(true);
        EXPECT_TRUE(test::waitFor(std::move(preview)));
        session->settle();

        // The same dialog is switched over to the library list after the preview has closed; it is
        // not opened a second time.
        dialog->setLibrary(true);
        session->settle();
        EXPECT_TRUE(session->render().save(screenFile(QStringLiteral("projects-new-library-%1-sq.png").arg(theme))));
        const AsyncValue<QList<ProjectTemplate>> libraryValue = session->container().read(libraryTemplatesProvider);
        ASSERT_TRUE(libraryValue.hasValue());
        const QList<ProjectTemplate> library = libraryValue.value();
        ASSERT_FALSE(library.isEmpty());
        dialog->select(NewProjectStart{library.first(), true});
        dialog->create();  // no name: the confirmation opens with the template's name
        session->settle();
        DeskLibraryConfirmDialog* confirm = inTop<DeskLibraryConfirmDialog>(*session);
        ASSERT_NE(confirm, nullptr);
        EXPECT_EQ(confirm->nameField()->text(), library.first()->name);
        EXPECT_NE(confirm->settingsBlock(), nullptr);
        EXPECT_TRUE(session->render().save(screenFile(QStringLiteral("projects-library-confirm-%1-sq.png").arg(theme))));
        // The dark pass ends here: it adds pictures only, and the creation is checked once, in the
        // light theme.
        if (theme == QLatin1String("dark")) continue;
        // Created from the library template: the overrides go with it, and the user lands on the project.
        standin->clearRequests();
        confirm->createButton()->click();
        session->settle();
        const QList<test::StandinRequest> sent =
            standin->requests(QStringLiteral("/api/v1/project-templates/import-custom-template"), "POST");
        // Exactly one request, so a click that sent the import twice would fail. The assertion
        // also guards the first() below.
        ASSERT_EQ(sent.size(), 1);
        EXPECT_TRUE(sent.first().body.contains("\"settings_overrides\""));
        EXPECT_TRUE(session->router().location().startsWith(QStringLiteral("/projects/")));
        // The list the session started on shares the prefix tested above, so it has to be ruled
        // out by name.
        EXPECT_NE(session->router().location(), QStringLiteral("/projects/all-projects"));
    }
}

TEST_F(ProjectsListStandin, BlankProjectFromTheNewMenu) {
    auto session = start();
    DeskProjectsPage* page = pageOf(*session);
    ASSERT_NE(page, nullptr);
    session->container().read(deskOpenersProvider).newProject(page, session->container());
    session->settle();
    DeskNewProjectDialog* dialog = inTop<DeskNewProjectDialog>(*session);
    ASSERT_NE(dialog, nullptr);
    dialog->nameField()->setText(QStringLiteral("Harbour rebuild"));
    standin->clearRequests();
    dialog->createButton()->click();
    session->settle();
    const QList<test::StandinRequest> sent = standin->requests(QStringLiteral("/api/v1/projects"), "POST");
    ASSERT_EQ(sent.size(), 1);
    // The body is searched as raw text, so these checks rely on JSON written without spaces after
    // the colon.
    EXPECT_TRUE(sent.first().body.contains("\"name\":\"Harbour rebuild\""));
    // The test chooses no type; "general" is what the dialog sends by itself for a blank project.
    EXPECT_TRUE(sent.first().body.contains("\"project_type\":\"general\""));
    const QString location = session->router().location();
    EXPECT_TRUE(location.startsWith(QStringLiteral("/projects/"))) << location.toStdString();
    // No overlay may remain over the new project once the creation has gone through.
    EXPECT_EQ(topOverlay(*session), nullptr);
}

TEST_F(ProjectsListStandin, DeletionDialog) {
    for (const QString& theme : {QStringLiteral("light"), QStringLiteral("dark")}) {
        auto session = start(theme, QStringLiteral("sq"));
        DeskProjectsPage* page = pageOf(*session);
        ASSERT_NE(page, nullptr);
        const Project first = page->table()->rows().at(0);
        // The flow stays open as long as the dialog does, and its callback refers to the session.
        // It must therefore be finished before the session ends with this pass of the loop.
        auto flow = confirmDeleteProject(page, session->container(), first->id, first->name,
                                         [&](const QString& to) { session->router().go(to); });
        session->settle();
        DeleteProjectDialog* dialog = inTop<DeleteProjectDialog>(*session);
        ASSERT_NE(dialog, nullptr);
        // Sets the confirmation before the picture, so the image shows the dialog in its confirmed
        // state.
        dialog->setConfirmed(true);
        session->settle();
        EXPECT_TRUE(session->render().save(screenFile(QStringLiteral("projects-delete-%1-sq.png").arg(theme))));
        // Answers the dialog with false instead of pressing its button, then waits for the flow to
        // end.
        topOverlay(*session)->close(false);
        test::waitFor(std::move(flow));
    }
}

}  // namespace
}  // namespace tallowen
