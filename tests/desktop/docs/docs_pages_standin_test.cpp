// The docs pages against the stand-in's documents: the project's docs tab and the team docs page open the
// first page of the tree and write it into the location, an edit is saved before another page opens, a save
// made elsewhere raises the conflict banner; rendered to PNG in light and dark, English and German.
#include <gtest/gtest.h>

#include <QPainter>
#include <QLineEdit>
#include <QApplication>
#include <QTest>
#include <algorithm>

#include <QContextMenuEvent>
#include <QAccessible>
#include <QPushButton>
#include <QScrollBar>

#include "core/network/network_providers.h"
#include "core/widgets/tl_button.h"
#include "core/widgets/tl_clock.h"
#include "core/widgets/tl_icon_button.h"
#include "core/widgets/tl_state_views.h"
#include "core/widgets/tl_filter_bar.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_overlay.h"
#include "desktop/navigation/desk_router.h"
#include "core/widgets/tl_sheet.h"
#include "desktop/widgets/docs/desk_docs.h"
#include "desktop/widgets/docs/docs_content_editor.h"
#include "desktop/pages/docs/desk_team_docs_page.h"
#include "desktop/widgets/docs/docs_page_row.h"
#include "desktop/widgets/docs/docs_row_list.h"
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>

#include "features/docs/presentation/doc_editor.h"
#include "features/docs/presentation/doc_suggestion_menu.h"
#include "features/docs/application/doc_tree.h"
#include "features/docs/data/docs_api.h"
#include "tests/render/standin_screen_test.h"
#include "tests/support/realtime_standin.h"
#include "tests/support/async_wait.h"
#include "tests/support/fake_clock.h"

namespace tallowen {
namespace {

using render::ScreenSession;

const QString kDocsProject = QStringLiteral("2e7efd38-79f8-426d-9809-13624a5be96e");

// Whether a widget of the sidebar or header is a current one: a rebuild hides the widgets it replaces (on their
// way out) and the new ones show only once the event loop has run.
bool isCurrent(const QWidget* widget) {
    return !(widget->testAttribute(Qt::WA_WState_ExplicitShowHide) && widget->isHidden());
}

class DocsPagesStandin : public render::StandinScreenTest {
protected:
    std::unique_ptr<ScreenSession> start(const QString& location, const QString& theme = QStringLiteral("light"),
                                         const QString& locale = QStringLiteral("en")) {
        return startScreen({.location = location, .theme = theme, .locale = locale});
    }
    static DeskDocs* docsOf(ScreenSession& session) { return session.window()->findChild<DeskDocs*>(); }
    static QString idTitled(const QList<DocSummary>& pages, const QString& title) {
        for (const DocSummary& page : pages)
            if (page.title == title) return page.id;
        return {};
    }

    // The entry of the open row menu with that text.
    static QAbstractButton* entry(DeskDocs* docs, const QString& text) {
        if (!docs->rowMenu()) return nullptr;
        for (QAbstractButton* button : docs->rowMenu()->findChildren<QAbstractButton*>())
            if (button->text() == text) return button;
        return nullptr;
    }
    // The window with the open row menu (a popup of its own) painted over it.
    static QImage withMenu(ScreenSession& session, DeskDocs* docs) {
        QImage image = session.render();
        if (QWidget* menu = docs->rowMenu() ? docs->rowMenu() : docs->outlineMenu()) {
            QPainter painter(&image);
            menu->render(&painter, session.window()->mapFromGlobal(menu->mapToGlobal(QPoint(0, 0))), QRegion(),
                         QWidget::DrawChildren);
        }
        return image;
    }
    static void rightClick(QWidget* row) {
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(10, 10), row->mapToGlobal(QPoint(10, 10)));
        QApplication::sendEvent(row, &event);
    }

    // A button of the top dialog with that text.
    static TlButton* dialogButton(ScreenSession& session, const QString& text) {
        TlOverlayRoute* top = topOverlay(session);
        if (!top) return nullptr;
        for (TlButton* button : top->findChildren<TlButton*>())
            if (button->text() == text) return button;
        return nullptr;
    }
    static DocsPageRow* pageRow(DeskDocs* docs, const QString& id) { return qobject_cast<DocsPageRow*>(docs->rowOf(id)); }
    // Drags a row with the mouse onto another, `dx` pixels further right than it started, and drops it there.
    // Every event goes to the dragged row, which holds the pointer while the button is down.
    static void dragRow(QWidget* from, QWidget* onto, int dx, bool drop = true) {
        const auto send = [from](QEvent::Type type, QPoint global, Qt::MouseButton button, Qt::MouseButtons held) {
            QMouseEvent event(type, from->mapFromGlobal(QPointF(global)), from->window()->mapFromGlobal(QPointF(global)),
                              QPointF(global), button, held, Qt::NoModifier);
            QApplication::sendEvent(from, &event);
        };
        const QPoint start = from->mapToGlobal(QPoint(60, 16));
        const QPoint end = onto->mapToGlobal(QPoint(60 + dx, 16));
        send(QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton);
        send(QEvent::MouseMove, (start + end) / 2, Qt::NoButton, Qt::LeftButton);
        send(QEvent::MouseMove, end, Qt::NoButton, Qt::LeftButton);
        if (drop) send(QEvent::MouseButtonRelease, end, Qt::LeftButton, Qt::NoButton);
    }
    // Another user saves `first`; then the person types into it and asks for `other`: the save meets the
    // newer version and the banner goes up.
    void raiseConflict(ScreenSession& session, DeskDocs* docs, const QString& first, const QString& other,
                       const QString& typed) {
        ASSERT_EQ(standin->send("POST", QStringLiteral("/__standin/docs/%1/save-elsewhere").arg(first)).status, 200);
        docs->titleField()->setFocus();
        docs->titleField()->end(false);
        QTest::keyClicks(docs->titleField(), typed);
        docs->open(other);
        session.settle();
        ASSERT_TRUE(docs->conflict());
    }
    static QStringList topLevel(const QList<DocSummary>& pages) {
        QStringList titles;
        for (const DocTreeRow& row : docTree(pages))
            if (row.depth == 1) titles << row.page.title;
        return titles;
    }
};

TEST_F(DocsPagesStandin, TheTabOpensTheFirstPageSavesBeforeSwitchingAndShowsAConflict) {
    auto session = start(QStringLiteral("/projects/%1?tab=docs").arg(kDocsProject));
    DeskDocs* docs = docsOf(*session);
    ASSERT_NE(docs, nullptr);
    ASSERT_TRUE(docs->current());
    EXPECT_EQ(docs->current()->summary.title, "Sync service design notes");
    EXPECT_TRUE(session->router().location().contains(QStringLiteral("doc=") + docs->current()->summary.id));
    const QString first = docs->current()->summary.id;
    const QString other = idTitled(docs->pages(), QStringLiteral("Onboarding guide"));
    ASSERT_FALSE(other.isEmpty());
    EXPECT_NE(docs->rowOf(other), nullptr);

    // Typing, then at once another page: the edit goes out first, without waiting for the pause.
    docs->titleField()->setFocus();
    docs->titleField()->end(false);
    QTest::keyClicks(docs->titleField(), QStringLiteral(" v2"));
    // Return goes on to the start of the first line.
    QTest::keyClick(docs->titleField(), Qt::Key_Return);
    ASSERT_TRUE(docs->contentEditor()->editor());
    QTextEdit* text = docs->contentEditor()->editor()->textEdit();
    EXPECT_EQ(text->window()->focusWidget(), text);
    EXPECT_EQ(text->textCursor().position(), 0);
    docs->open(other);
    session->settle();
    ASSERT_TRUE(docs->current());
    EXPECT_EQ(docs->current()->summary.id, other);
    const auto api = session->container().read(docsApiProvider);
    EXPECT_EQ(test::waitFor(api->get(first)).summary.title, "Sync service design notes v2");

    // A query-only change keeps the page and opens the page it names.
    session->go(QStringLiteral("/projects/%1?tab=docs&doc=%2").arg(kDocsProject, first));
    EXPECT_EQ(docsOf(*session), docs);
    EXPECT_EQ(docs->current()->summary.id, first);
    EXPECT_TRUE(session->render().save(screenFile(QStringLiteral("docs-tab-light-en.png"))));

    // Another user saves the page; the next save meets the newer version: banner, and the page stays.
    ASSERT_EQ(standin->send("POST", QStringLiteral("/__standin/docs/%1/save-elsewhere").arg(first)).status, 200);
    QTest::keyClicks(docs->titleField(), QStringLiteral("!"));
    docs->open(other);
    session->settle();
    EXPECT_EQ(docs->current()->summary.id, first);
    ASSERT_TRUE(docs->conflict());
    EXPECT_TRUE(docs->conflictBanner()->isVisible());
    EXPECT_EQ(docs->saveLabel()->text(), "Needs reload");
    EXPECT_TRUE(session->render().save(screenFile(QStringLiteral("docs-conflict-light-en.png"))));
}

// A member picked from the editor's "@" list is the same person after the save and on opening the page again.
TEST_F(DocsPagesStandin, AMemberPickedInTheEditorIsStillThatMemberOnReopening) {
    auto session = start(QStringLiteral("/projects/%1?tab=docs").arg(kDocsProject));
    DeskDocs* docs = docsOf(*session);
    ASSERT_NE(docs, nullptr);
    ASSERT_TRUE(docs->current());
    const QString first = docs->current()->summary.id;
    const QString other = idTitled(docs->pages(), QStringLiteral("Onboarding guide"));
    ASSERT_TRUE(docs->contentEditor()->editor());
    DocEditor* editor = docs->contentEditor()->editor();
    QTextEdit* text = editor->textEdit();
    session->window()->activateWindow();
    QApplication::setActiveWindow(session->window());
    text->setFocus();
    text->moveCursor(QTextCursor::End);
    QTest::keyClicks(text, QStringLiteral(" @Carla"));
    ASSERT_TRUE(settleFor(*session, [&] {
        return editor->suggestionMenu() && !editor->suggestionMenu()->items().isEmpty();
    }, 10000));
    const DocMenuItem carla = editor->suggestionMenu()->items().first();
    EXPECT_EQ(carla.label, QStringLiteral("Carla Mendes"));
    QTest::keyClick(text, Qt::Key_Return);
    session->settle();
    EXPECT_EQ(editor->mentionChips()->directory.members.value(carla.id).name, QStringLiteral("Carla Mendes"));
    docs->open(other);  // leaving the page saves it
    session->settle();
    const auto api = session->container().read(docsApiProvider);
    const DocPage saved = test::waitFor(api->get(first));
    ASSERT_TRUE(saved.content);
    EXPECT_TRUE(saved.content->contains(carla.id.toUtf8()));
    ASSERT_TRUE(saved.mentions.members.contains(carla.id));
    EXPECT_FALSE(saved.mentions.members.value(carla.id).unavailable);
    EXPECT_EQ(saved.mentions.members.value(carla.id).name, QStringLiteral("Carla Mendes"));
    // Opened again, the chip names her.
    docs->open(first);
    session->settle();
    ASSERT_TRUE(docs->contentEditor()->editor());
    EXPECT_EQ(docs->contentEditor()->editor()->mentionChips()->directory.members.value(carla.id).name,
              QStringLiteral("Carla Mendes"));
    EXPECT_FALSE(docs->contentEditor()->editor()->mentionChips()->directory.members.value(carla.id).unavailable);
}

// The people offered after "@" in a page are gone through by Down and Up (wrapping) and one is taken by
// Return, as in the comment composer and the updates thread; the list announces the one marked.
TEST_F(DocsPagesStandin, MentionSuggestionsMoveByArrowsAndAreTakenByReturn) {
    auto session = start(QStringLiteral("/projects/%1?tab=docs").arg(kDocsProject));
    DeskDocs* docs = docsOf(*session);
    ASSERT_NE(docs, nullptr);
    ASSERT_TRUE(docs->contentEditor()->editor());
    DocEditor* editor = docs->contentEditor()->editor();
    QTextEdit* text = editor->textEdit();
    session->window()->activateWindow();
    QApplication::setActiveWindow(session->window());
    text->setFocus();
    text->moveCursor(QTextCursor::End);
    QTest::keyClicks(text, QStringLiteral(" @"));
    ASSERT_TRUE(settleFor(*session, [&] {
        return editor->suggestionMenu() && editor->suggestionMenu()->items().size() >= 2;
    }, 10000));
    DocSuggestionMenu* menu = editor->suggestionMenu();
    const QList<DocMenuItem> offered = menu->items();
    // Each key moves the mark, and the list's description (what assistive technology reads) follows it.
    QStringList described;
    const auto step = [&](Qt::Key key) {
        QTest::keyClick(text, key);
        described.append(menu->accessibleDescription());
    };
    EXPECT_EQ(menu->index(), 0);
    step(Qt::Key_Down);
    EXPECT_EQ(menu->index(), 1);
    step(Qt::Key_Up);
    step(Qt::Key_Up);
    EXPECT_EQ(menu->index(), int(offered.size()) - 1);  // Up from the first goes round to the last
    step(Qt::Key_Down);
    step(Qt::Key_Down);
    EXPECT_EQ(described, (QStringList{offered.at(1).label, offered.at(0).label, offered.last().label,
                                      offered.at(0).label, offered.at(1).label}));
    QTest::keyClick(text, Qt::Key_Return);
    session->settle();
    EXPECT_FALSE(editor->isMenuOpen());
    EXPECT_EQ(editor->mentionChips()->directory.members.value(offered.at(1).id).name, offered.at(1).label);
}

TEST_F(DocsPagesStandin, TheTeamPageWritesTheFirstPageIntoItsLocation) {
    auto session = start(QStringLiteral("/projects/docs"));
    DeskDocs* docs = docsOf(*session);
    ASSERT_NE(docs, nullptr);
    ASSERT_TRUE(docs->current());
    const QList<DocTreeRow> rows = docTree(docs->pages());
    ASSERT_FALSE(rows.isEmpty());
    EXPECT_EQ(docs->current()->summary.id, rows.first().page.id);
    EXPECT_EQ(session->router().location(), QStringLiteral("/projects/docs?doc=") + rows.first().page.id);
    EXPECT_TRUE(session->render().save(screenFile(QStringLiteral("docs-team-light-en.png"))));

    // A task mention opens the task in a 600 px side panel over the page; closing it keeps the page.
    auto* team = session->window()->findChild<DeskTeamDocsPage*>();
    ASSERT_NE(team, nullptr);
    const QString sync = idTitled(docs->pages(), QStringLiteral("Sync service design notes"));
    const auto api = session->container().read(docsApiProvider);
    const DocPage withTask = test::waitFor(api->get(sync));
    ASSERT_FALSE(withTask.mentions.tasks.isEmpty());
    const QString opened = docs->current()->summary.id;
    team->openTask(kDocsProject, withTask.mentions.tasks.keys().first());
    session->settle();
    ASSERT_NE(team->sidePanel(), nullptr);
    EXPECT_TRUE(team->sidePanel()->isVisible());
    EXPECT_EQ(team->sidePanel()->preferredWidth(), 600);
    ASSERT_TRUE(team->panel());
    EXPECT_EQ(team->panel()->second, withTask.mentions.tasks.keys().first());
    EXPECT_TRUE(session->render().save(screenFile(QStringLiteral("docs-team-task-light-en.png"))));
    emit team->sidePanel()->closeRequested();
    session->settle();
    EXPECT_FALSE(team->panel());
    EXPECT_EQ(team->sidePanel(), nullptr);
    EXPECT_EQ(docs->current()->summary.id, opened);

    // Dragging a page onto a page of another project moves nothing; within its project it moves.
    const QString retro = idTitled(docs->pages(), QStringLiteral("Retro notes"));
    const QString release = idTitled(docs->pages(), QStringLiteral("Release checklist"));
    const QString onboarding = idTitled(docs->pages(), QStringLiteral("Onboarding guide"));
    const qint64 before = standin->requests().isEmpty() ? -1 : standin->requests().last().seq;
    dragRow(pageRow(docs, retro), pageRow(docs, onboarding), 0);
    session->settle();
    EXPECT_TRUE(standin->requests(QStringLiteral("/api/v1/project-documents/reorder"), "PUT", before).isEmpty());
    dragRow(pageRow(docs, retro), pageRow(docs, release), 40);
    session->settle();
    EXPECT_EQ(standin->requests(QStringLiteral("/api/v1/project-documents/reorder"), "PUT", before).size(), 1);
    for (const DocSummary& page : docs->pages())
        if (page.id == retro) EXPECT_EQ(page.parentId, release);
}

TEST_F(DocsPagesStandin, ATitleWiderThanItsFieldShowsItsBeginning) {
    // A narrow window: the open page's title does not fit its field, which must not scroll to the title's end.
    const QString sync = QStringLiteral("5f75dc48-6601-4439-b44a-3b0e5db9a43e");
    auto session = startScreen({.location = QStringLiteral("/projects/docs?doc=") + sync,
                                .locale = QStringLiteral("sq"), .size = QSize(1000, 700)});
    DeskDocs* docs = docsOf(*session);
    ASSERT_NE(docs, nullptr);
    ASSERT_TRUE(docs->current());
    ASSERT_EQ(docs->current()->summary.title, "Sync service design notes");
    QLineEdit* title = docs->titleField();
    ASSERT_GT(title->fontMetrics().horizontalAdvance(title->text()), title->contentsRect().width());
    const int start = title->inputMethodQuery(Qt::ImCursorRectangle).toRect().left();
    EXPECT_LT(start, title->contentsRect().width() / 4);

    // Opening another page with a long title again shows its beginning.
    const QString release = idTitled(docs->pages(), QStringLiteral("Release checklist"));
    session->router().go(QStringLiteral("/projects/docs?doc=") + release);
    session->settle();
    session->router().go(QStringLiteral("/projects/docs?doc=") + sync);
    session->settle();
    ASSERT_EQ(docs->current()->summary.id, sync);
    EXPECT_EQ(title->inputMethodQuery(Qt::ImCursorRectangle).toRect().left(), start);
    EXPECT_TRUE(session->render().save(screenFile(QStringLiteral("docs-team-narrow-light-sq.png"))));
}

TEST_F(DocsPagesStandin, TheRowMenuDuplicatesAddsSubpagesAndKnowsWhatCannotMove) {
    auto session = start(QStringLiteral("/projects/%1?tab=docs").arg(kDocsProject));
    DeskDocs* docs = docsOf(*session);
    ASSERT_NE(docs, nullptr);
    const QString onboarding = idTitled(docs->pages(), QStringLiteral("Onboarding guide"));
    const QString deepest = idTitled(docs->pages(), QStringLiteral("Index tuning"));
    const QString meetings = idTitled(docs->pages(), QStringLiteral("Meeting notes"));
    ASSERT_FALSE(deepest.isEmpty());

    // The fifth level by keyboard (Shift+F10): no subpage, and no sibling to move past.
    docs->rowOf(deepest)->setFocus();
    QTest::keyClick(docs->rowOf(deepest), Qt::Key_F10, Qt::ShiftModifier);
    ASSERT_NE(docs->rowMenu(), nullptr);
    ASSERT_NE(entry(docs, "Add subpage"), nullptr);
    EXPECT_FALSE(entry(docs, "Add subpage")->isEnabled());
    EXPECT_FALSE(entry(docs, "Move up")->isEnabled());
    EXPECT_FALSE(entry(docs, "Move down")->isEnabled());
    EXPECT_TRUE(entry(docs, "Duplicate")->isEnabled());
    QTest::keyClick(docs->rowMenu(), Qt::Key_Escape);
    session->settle();
    EXPECT_EQ(docs->rowMenu(), nullptr);

    // Right click on a middle page of the top level: both moves; "Duplicate" opens the copy.
    rightClick(docs->rowOf(onboarding));
    ASSERT_NE(docs->rowMenu(), nullptr);
    EXPECT_TRUE(entry(docs, "Move up")->isEnabled());
    EXPECT_TRUE(entry(docs, "Move down")->isEnabled());
    EXPECT_TRUE(withMenu(*session, docs).save(screenFile(QStringLiteral("docs-row-menu-light-en.png"))));
    entry(docs, "Duplicate")->click();
    session->settle();
    EXPECT_EQ(docs->rowMenu(), nullptr);
    ASSERT_TRUE(docs->current());
    EXPECT_EQ(docs->current()->summary.title, "Onboarding guide copy");
    EXPECT_FALSE(idTitled(docs->pages(), QStringLiteral("Onboarding guide copy")).isEmpty());
    const auto api = session->container().read(docsApiProvider);
    EXPECT_EQ(test::waitFor(api->get(docs->current()->summary.id)).summary.title, "Onboarding guide copy");
    EXPECT_TRUE(session->router().location().contains(docs->current()->summary.id));

    // "Add subpage" creates an untitled child and opens it.
    rightClick(docs->rowOf(meetings));
    entry(docs, "Add subpage")->click();
    session->settle();
    ASSERT_TRUE(docs->current());
    EXPECT_EQ(docs->current()->summary.parentId, meetings);
    EXPECT_EQ(docs->current()->summary.title, "Untitled");
    ASSERT_NE(docs->rowOf(docs->current()->summary.id), nullptr);

    // Rename from the menu: leaving the field keeps the text; Escape drops it.
    rightClick(docs->rowOf(meetings));
    entry(docs, "Rename")->click();
    session->settle();
    QLineEdit* field = nullptr;
    for (QLineEdit* edit : docs->findChildren<QLineEdit*>())
        if (isCurrent(edit) && edit->property("docsRename").toBool()) field = edit;
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->selectedText(), "Meeting notes");
    QTest::keyClicks(field, QStringLiteral("Minutes"));
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);  // the focus went elsewhere
    QApplication::sendEvent(field, &out);
    session->settle();
    EXPECT_EQ(test::waitFor(api->get(meetings)).summary.title, "Minutes");
    EXPECT_EQ(qobject_cast<QAbstractButton*>(docs->rowOf(meetings))->text(), "Minutes");
    field = docs->startRename(meetings);
    ASSERT_NE(field, nullptr);
    QTest::keyClicks(field, QStringLiteral("Dropped"));
    QTest::keyClick(field, Qt::Key_Escape);
    session->settle();
    EXPECT_EQ(test::waitFor(api->get(meetings)).summary.title, "Minutes");
    EXPECT_EQ(session->window()->focusWidget(), docs->rowOf(meetings));
}

TEST_F(DocsPagesStandin, SearchNeedsTwoCharactersAndAChosenHitOpensItsPage) {
    // The search field's pause in the typing before it searches runs on this clock, which the test moves; it
    // outlives the session.
    test::FakeClock typing;
    auto session = start(QStringLiteral("/projects/%1?tab=docs").arg(kDocsProject));
    DeskDocs* docs = docsOf(*session);
    ASSERT_NE(docs, nullptr);
    const QString indexes = idTitled(docs->pages(), QStringLiteral("Indexes"));
    tlSetClock(docs->searchField(), &typing);
    QLineEdit* field = docs->searchField()->lineEdit();
    field->setFocus();

    // One character: the tree stays, nothing is searched.
    QTest::keyClicks(field, QStringLiteral("i"));
    typing.advance(300);
    session->settle();
    EXPECT_FALSE(docs->results());
    EXPECT_NE(docs->rowOf(indexes), nullptr);

    QTest::keyClicks(field, QStringLiteral("ndex"));
    typing.advance(300);
    ASSERT_TRUE(settleFor(*session, [&] { return docs->results().has_value(); }, 5000));
    ASSERT_TRUE(docs->results());
    ASSERT_FALSE(docs->results()->isEmpty());
    EXPECT_EQ(docs->rowOf(indexes), nullptr);  // the results replace the tree
    EXPECT_TRUE(session->render().save(screenFile(QStringLiteral("docs-search-light-en.png"))));
    QAbstractButton* hit = nullptr;
    for (QAbstractButton* button : docs->findChildren<QAbstractButton*>())
        if (isCurrent(button) && button->accessibleName() == "Indexes") hit = button;
    ASSERT_NE(hit, nullptr);
    hit->click();
    session->settle();
    ASSERT_TRUE(docs->current());
    EXPECT_EQ(docs->current()->summary.id, indexes);
    EXPECT_FALSE(docs->results());
    EXPECT_TRUE(field->text().isEmpty());
    EXPECT_NE(docs->rowOf(indexes), nullptr);

    // Its ancestors above the title; the top one opens its page.
    ASSERT_TRUE(docs->breadcrumbs()->isVisible());
    QStringList crumbs;
    QAbstractButton* top = nullptr;
    for (QAbstractButton* link : docs->breadcrumbs()->findChildren<QAbstractButton*>()) {
        if (!isCurrent(link)) continue;
        crumbs << link->text();
        if (!top) top = link;
    }
    EXPECT_EQ(crumbs, QStringList({"Sync service design notes", "Architecture", "Storage"}));
    // The links are the kit's controls: reached by Tab (with the focus mark) and named by their page.
    EXPECT_EQ(top->focusPolicy(), Qt::StrongFocus);
    QAccessibleInterface* named = QAccessible::queryAccessibleInterface(top);
    ASSERT_NE(named, nullptr);
    EXPECT_EQ(named->text(QAccessible::Name), "Sync service design notes");
    EXPECT_EQ(named->role(), QAccessible::Button);
    top->click();
    session->settle();
    EXPECT_EQ(docs->current()->summary.title, "Sync service design notes");
    EXPECT_FALSE(docs->breadcrumbs()->isVisible());

    // No match: the sidebar says so.
    QTest::keyClicks(field, QStringLiteral("qqzz"));
    typing.advance(300);
    ASSERT_TRUE(settleFor(*session, [&] { return docs->results() && docs->results()->isEmpty(); }, 5000));
    ASSERT_TRUE(docs->results());
    EXPECT_TRUE(docs->results()->isEmpty());
    bool said = false;
    for (TlLabel* label : docs->findChildren<TlLabel*>())
        said = said || (isCurrent(label) && label->text() == "No matching pages");
    EXPECT_TRUE(said);
}

TEST_F(DocsPagesStandin, DeletingTheOpenPageOpensTheFirstAndADoubleStarSendsOnce) {
    auto session = start(QStringLiteral("/projects/%1?tab=docs").arg(kDocsProject));
    DeskDocs* docs = docsOf(*session);
    ASSERT_NE(docs, nullptr);
    const QString first = docs->current()->summary.id;
    const QString meetings = idTitled(docs->pages(), QStringLiteral("Meeting notes"));
    const QString weekly = idTitled(docs->pages(), QStringLiteral("Weekly sync"));
    docs->open(meetings);
    session->settle();
    ASSERT_EQ(docs->currentId(), meetings);

    // Full width lifts the column's limit and back.
    const bool wide = docs->fullWidth();
    docs->toggleFullWidth();
    EXPECT_EQ(docs->fullWidth(), !wide);
    EXPECT_EQ(docs->contentEditor()->maximumWidth(), wide ? 780 : QWIDGETSIZE_MAX);
    docs->toggleFullWidth();
    EXPECT_EQ(docs->contentEditor()->maximumWidth(), wide ? QWIDGETSIZE_MAX : 780);

    // Two quick clicks on the header's star: the second is ignored while the first is in flight (sent, it
    // would have taken the star away again).
    TlButton* star = nullptr;
    for (TlButton* button : docs->findChildren<TlButton*>())
        if (button->isVisible() && button->toolTip() == "Add to favorites") star = button;
    ASSERT_NE(star, nullptr);
    const qint64 before = standin->requests().isEmpty() ? -1 : standin->requests().last().seq;
    star->click();
    star->click();
    session->settle();
    const auto stars = standin->requests(QStringLiteral("/api/v1/project-documents/*/favorite"), "PUT", before);
    ASSERT_EQ(stars.size(), 1);
    EXPECT_TRUE(docs->favorites().contains(meetings));
    const auto api = session->container().read(docsApiProvider);
    EXPECT_TRUE(test::waitFor(api->favorites(kDocsProject)).contains(meetings));

    // Delete by keyboard, confirmed: the page and its subpage go, the tree's first page opens.
    docs->rowOf(meetings)->setFocus();
    QTest::keyClick(docs->rowOf(meetings), Qt::Key_Delete);
    ASSERT_TRUE(settleFor(*session, [&] { return topOverlay(*session) != nullptr; }, 5000));
    TlButton* confirm = nullptr;
    for (TlButton* button : topOverlay(*session)->findChildren<TlButton*>())
        if (button->text() == "Delete") confirm = button;
    ASSERT_NE(confirm, nullptr);
    confirm->click();
    session->settle();
    ASSERT_TRUE(docs->current());
    EXPECT_EQ(docs->currentId(), first);
    EXPECT_TRUE(idTitled(docs->pages(), QStringLiteral("Meeting notes")).isEmpty());
    EXPECT_TRUE(idTitled(docs->pages(), QStringLiteral("Weekly sync")).isEmpty());
    EXPECT_EQ(docs->rowOf(weekly), nullptr);
    EXPECT_TRUE(session->router().location().contains(QStringLiteral("doc=") + first));
}

TEST_F(DocsPagesStandin, RowButtonsShowOnHoverAndFocusAndDraggingRowsMovesPages) {
    auto session = start(QStringLiteral("/projects/%1?tab=docs").arg(kDocsProject));
    DeskDocs* docs = docsOf(*session);
    ASSERT_NE(docs, nullptr);
    const QString sync = docs->current()->summary.id;
    const QString onboarding = idTitled(docs->pages(), QStringLiteral("Onboarding guide"));
    const QString meetings = idTitled(docs->pages(), QStringLiteral("Meeting notes"));
    const QString weekly = idTitled(docs->pages(), QStringLiteral("Weekly sync"));
    const QString architecture = idTitled(docs->pages(), QStringLiteral("Architecture"));
    const QString storage = idTitled(docs->pages(), QStringLiteral("Storage"));
    session->settle();

    // A page that is neither open nor a favourite shows its buttons only under the pointer or with the focus;
    // a favourite keeps its star; the open page shows them all the time.
    DocsPageRow* row = pageRow(docs, meetings);
    ASSERT_NE(row, nullptr);
    EXPECT_TRUE(row->starButton()->isHidden());
    EXPECT_TRUE(row->menuButton()->isHidden());
    EXPECT_FALSE(pageRow(docs, onboarding)->starButton()->isHidden());
    EXPECT_TRUE(pageRow(docs, onboarding)->menuButton()->isHidden());
    EXPECT_FALSE(pageRow(docs, sync)->menuButton()->isHidden());
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QApplication::sendEvent(row, &enter);
    EXPECT_FALSE(row->menuButton()->isHidden());
    EXPECT_TRUE(session->render().save(screenFile(QStringLiteral("docs-row-hover-light-en.png"))));
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(row, &leave);
    EXPECT_TRUE(row->menuButton()->isHidden());

    // By keyboard: the row, then its star and its menu button, each named; the buttons stay while the focus is
    // in the row.
    session->window()->activateWindow();
    QApplication::setActiveWindow(session->window());
    row->setFocus();
    EXPECT_FALSE(row->starButton()->isHidden());
    EXPECT_EQ(row->starButton()->accessibleName(), "Add to favorites");
    EXPECT_EQ(row->menuButton()->accessibleName(), "Page actions");
    EXPECT_EQ(row->dragHandle()->toolTip(), "Drag to reorder. Drag right to nest.");
    QTest::keyClick(row, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), row->starButton());
    QTest::keyClick(row->starButton(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), row->menuButton());
    EXPECT_FALSE(row->menuButton()->isHidden());
    QTest::keyClick(row->menuButton(), Qt::Key_Space);
    ASSERT_NE(docs->rowMenu(), nullptr);
    EXPECT_NE(entry(docs, "Rename"), nullptr);
    QTest::keyClick(docs->rowMenu(), Qt::Key_Escape);
    session->settle();
    EXPECT_EQ(docs->rowMenu(), nullptr);
    // The row's star stars the page.
    pageRow(docs, meetings)->starButton()->click();
    session->settle();
    EXPECT_TRUE(docs->favorites().contains(meetings));
    const auto api = session->container().read(docsApiProvider);
    EXPECT_TRUE(test::waitFor(api->favorites(kDocsProject)).contains(meetings));

    // Upwards onto a row with little sideways movement: before it; the service keeps the new order.
    dragRow(pageRow(docs, meetings), pageRow(docs, onboarding), 4);
    session->settle();
    const QStringList moved = {"Sync service design notes", "Meeting notes", "Onboarding guide"};
    EXPECT_EQ(topLevel(docs->pages()), moved);
    EXPECT_EQ(topLevel(test::waitFor(api->list(kDocsProject))), moved);

    // More than 28 px to the right: inside the target, as its last child.
    dragRow(pageRow(docs, weekly), pageRow(docs, onboarding), 40);
    session->settle();
    for (const DocSummary& page : test::waitFor(api->list(kDocsProject)))
        if (page.id == weekly) EXPECT_EQ(page.parentId, onboarding);

    // Refused without a request: onto its own child, and a five-level branch inside another page.
    const qint64 before = standin->requests().isEmpty() ? -1 : standin->requests().last().seq;
    dragRow(pageRow(docs, architecture), pageRow(docs, storage), 40);
    dragRow(pageRow(docs, sync), pageRow(docs, onboarding), 40);
    session->settle();
    EXPECT_TRUE(standin->requests(QStringLiteral("/api/v1/project-documents/reorder"), "PUT", before).isEmpty());
    EXPECT_EQ(topLevel(docs->pages()), moved);

    // The service refuses the move: the tree goes back and a notice says so.
    test::StandinFault fault;
    fault.method = "PUT";
    fault.path = QStringLiteral("/api/v1/project-documents/reorder");
    fault.status = 500;
    ASSERT_FALSE(standin->addFault(fault).isEmpty());
    dragRow(pageRow(docs, onboarding), pageRow(docs, sync), 0);
    session->settle();
    EXPECT_EQ(topLevel(docs->pages()), moved);
    EXPECT_EQ(topLevel(test::waitFor(api->list(kDocsProject))), moved);
}

// Moves overlap, each planned over the pages the one before showed. Both refused, the first answered first:
// the tree goes back to what the service keeps, with a rename that landed meanwhile. The first refused after
// the second went through: the second carried the first's places, and the tree shows what the service keeps.
TEST_F(DocsPagesStandin, ARefusedMoveTakesBackOnlyItselfFromTheTreeAsItIsThen) {
    auto session = start(QStringLiteral("/projects/%1?tab=docs").arg(kDocsProject));
    DeskDocs* docs = docsOf(*session);
    ASSERT_NE(docs, nullptr);
    const QString meetings = idTitled(docs->pages(), QStringLiteral("Meeting notes"));
    const QString weekly = idTitled(docs->pages(), QStringLiteral("Weekly sync"));
    const QString storage = idTitled(docs->pages(), QStringLiteral("Storage"));
    const QString architecture = idTitled(docs->pages(), QStringLiteral("Architecture"));
    session->settle();
    const QStringList shownFirst = topLevel(docs->pages());
    ASSERT_EQ(shownFirst, (QStringList{"Sync service design notes", "Onboarding guide", "Meeting notes"}));
    const QStringList meetingsUp{"Sync service design notes", "Meeting notes", "Onboarding guide"};
    const auto parentOf = [](const QList<DocSummary>& pages, const QString& id) {
        for (const DocSummary& page : pages)
            if (page.id == id) return page.parentId;
        return std::optional<QString>();
    };
    const auto api = session->container().read(docsApiProvider);
    const QString reorder = QStringLiteral("/api/v1/project-documents/reorder");
    // Meeting notes up, then (once the service holds that) Storage lifted beside Architecture.
    const auto twoMoves = [&] {
        const qint64 since = standin->requests().isEmpty() ? -1 : standin->requests().last().seq;
        docs->movePage(meetings, -1);
        EXPECT_EQ(topLevel(docs->pages()), meetingsUp);
        // Without settling, which waits for the held request.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !standin->requests(reorder, "PUT", since).isEmpty(); }, 5000));
        docs->nestPage(storage, -1);
        EXPECT_NE(parentOf(docs->pages(), storage), architecture);
    };

    // Both refused, the first before the second; Weekly sync renamed meanwhile.
    ASSERT_FALSE(standin->addFault({.method = "PUT", .path = reorder, .status = 500, .delayMs = 800}).isEmpty());
    ASSERT_FALSE(standin->addFault({.method = "PUT", .path = reorder, .status = 500, .delayMs = 2000}).isEmpty());
    twoMoves();
    docs->renamePage(weekly, QStringLiteral("Weekly sync notes"));
    ASSERT_TRUE(settleFor(*session, [&] {
        return docs->movesRunning() == 0 && !idTitled(docs->pages(), QStringLiteral("Weekly sync notes")).isEmpty();
    }, 8000));
    const QList<DocSummary> stored = test::waitFor(api->list(kDocsProject));
    EXPECT_EQ(topLevel(stored), shownFirst);
    EXPECT_EQ(topLevel(docs->pages()), shownFirst);
    EXPECT_EQ(parentOf(stored, storage), architecture);
    EXPECT_EQ(parentOf(docs->pages(), storage), architecture);
    EXPECT_EQ(idTitled(docs->pages(), QStringLiteral("Weekly sync notes")), weekly);

    // The first refused after the second went through with its places: they stay, as the service keeps them.
    ASSERT_FALSE(standin->addFault({.method = "PUT", .path = reorder, .status = 500, .delayMs = 1500}).isEmpty());
    twoMoves();
    ASSERT_TRUE(settleFor(*session, [&] { return docs->movesRunning() == 0; }, 8000));
    const QList<DocSummary> kept = test::waitFor(api->list(kDocsProject));
    EXPECT_EQ(topLevel(kept), meetingsUp);
    EXPECT_EQ(topLevel(docs->pages()), topLevel(kept));
    EXPECT_EQ(parentOf(docs->pages(), storage), parentOf(kept, storage));
}

TEST_F(DocsPagesStandin, ALongTreeReachesEveryRowByKeyboardAndScrollsWhileARowIsDraggedAtItsEdge) {
    auto session = start(QStringLiteral("/projects/%1?tab=docs").arg(kDocsProject));
    {
        const auto api = session->container().read(docsApiProvider);
        for (int i = 0; i < 60; ++i)
            test::waitFor(api->create(kDocsProject, std::nullopt, QStringLiteral("Long page %1").arg(i, 2, 10, QChar('0'))));
    }
    session = start(QStringLiteral("/projects/%1?tab=docs").arg(kDocsProject));
    DeskDocs* docs = docsOf(*session);
    ASSERT_NE(docs, nullptr);
    session->settle();
    DocsRowList* list = docs->sidebarList();
    QScrollBar* bar = list->verticalScrollBar();
    const QList<QString> ids = list->rowIds();
    ASSERT_GT(ids.size(), 60);
    ASSERT_GT(bar->maximum(), 0);
    EXPECT_LT(list->madeRows().size(), ids.size());  // the rows far below are not made
    const auto inView = [list](QWidget* row) {
        const QRect at(row->mapTo(list->viewport(), QPoint(0, 0)), row->size());
        return list->viewport()->rect().contains(at);
    };

    // End, Home and Down move the focus through the whole tree, each row brought into view.
    session->window()->activateWindow();
    QApplication::setActiveWindow(session->window());
    bar->setValue(0);
    QWidget* first = docs->revealRow(ids.first());
    ASSERT_NE(first, nullptr);
    first->setFocus();
    QTest::keyClick(first, Qt::Key_End);
    QWidget* last = docs->rowOf(ids.last());
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(QApplication::focusWidget(), last);
    EXPECT_TRUE(inView(last));
    EXPECT_EQ(bar->value(), bar->maximum());
    QTest::keyClick(last, Qt::Key_Home);
    EXPECT_EQ(QApplication::focusWidget(), docs->rowOf(ids.first()));
    EXPECT_TRUE(inView(docs->rowOf(ids.first())));
    EXPECT_EQ(bar->value(), list->rowRect(ids.first()).top());  // the captions above it may scroll away
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    EXPECT_EQ(QApplication::focusWidget(), docs->rowOf(ids[1]));

    // The first row dragged down to the list's bottom edge: the list scrolls to the end by itself while the
    // drag stays there, the row under the pointer takes the drop background, and the drop lands below it.
    DocsPageRow* dragged = pageRow(docs, ids.first());
    ASSERT_NE(dragged, nullptr);
    const QString draggedTitle = dragged->text();
    const QPoint edge = list->viewport()->mapToGlobal(QPoint(60, list->viewport()->height() - 3));
    const auto send = [dragged](QEvent::Type type, QPoint global, Qt::MouseButton button, Qt::MouseButtons held) {
        QMouseEvent event(type, dragged->mapFromGlobal(QPointF(global)), dragged->window()->mapFromGlobal(QPointF(global)),
                          QPointF(global), button, held, Qt::NoModifier);
        QApplication::sendEvent(dragged, &event);
    };
    const QPoint start = dragged->mapToGlobal(QPoint(60, 16));
    send(QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton);
    send(QEvent::MouseMove, start + QPoint(0, 20), Qt::NoButton, Qt::LeftButton);
    send(QEvent::MouseMove, edge, Qt::NoButton, Qt::LeftButton);
    EXPECT_TRUE(list->autoScrolling());
    QTRY_VERIFY_WITH_TIMEOUT(bar->value() == bar->maximum(), test::scaledMs(10000));
    QTRY_VERIFY_WITH_TIMEOUT(!list->autoScrolling(), test::scaledMs(5000));  // the end is reached: the timer stops
    ASSERT_EQ(docs->rowOf(ids.first()), dragged);  // held while dragged, though far out of view
    auto* target = qobject_cast<DocsPageRow*>(list->widget()->childAt(list->widget()->mapFromGlobal(edge)));
    ASSERT_NE(target, nullptr);
    EXPECT_TRUE(target->dropHover());
    const QString targetId = target->id();
    send(QEvent::MouseButtonRelease, edge, Qt::LeftButton, Qt::NoButton);
    session->settle();
    EXPECT_FALSE(list->autoScrolling());
    const QList<DocTreeRow> rows = docTree(docs->pages());
    qsizetype draggedAt = -1;
    qsizetype targetAt = -1;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        if (rows[i].page.title == draggedTitle) draggedAt = i;
        if (rows[i].page.id == targetId) targetAt = i;
    }
    ASSERT_GE(targetAt, 0);
    EXPECT_GT(draggedAt, targetAt);  // after the target, which it stood above
    EXPECT_TRUE(session->render().save(screenFile(QStringLiteral("docs-long-tree-light-en.png"))));

    // The tab and the team page scrolled half-way, light and dark, in German.
    for (const QString& theme : {QStringLiteral("light"), QStringLiteral("dark")}) {
        for (const QString& location : {QStringLiteral("/projects/%1?tab=docs").arg(kDocsProject), QStringLiteral("/projects/docs")}) {
            session = this->start(location, theme, QStringLiteral("de"));
            DeskDocs* shown = docsOf(*session);
            ASSERT_NE(shown, nullptr);
            session->settle();
            QScrollBar* scroll = shown->sidebarList()->verticalScrollBar();
            scroll->setValue(scroll->maximum() / 2);
            session->settle();
            const QString name = location.contains(QStringLiteral("tab=")) ? QStringLiteral("tab") : QStringLiteral("team");
            EXPECT_TRUE(session->render().save(screenFile(QStringLiteral("docs-long-%1-%2-de.png").arg(name, theme))));
        }
    }
}

TEST_F(DocsPagesStandin, TheServiceDownShowsTheErrorViewAndRetryRecovers) {
    auto session = startScreen({});
    ASSERT_TRUE(standin->setDown(true));
    session->go(QStringLiteral("/projects/docs"));
    DeskDocs* docs = docsOf(*session);
    ASSERT_NE(docs, nullptr);
    EXPECT_FALSE(docs->current());
    auto* error = qobject_cast<TlErrorState*>(docs->stateView());
    ASSERT_NE(error, nullptr);
    ASSERT_NE(error->retryButton(), nullptr);
    EXPECT_TRUE(session->render().save(screenFile(QStringLiteral("docs-down-light-en.png"))));

    ASSERT_TRUE(standin->setDown(false));
    error->retryButton()->click();
    session->settle();
    ASSERT_TRUE(docs->current());
    EXPECT_EQ(docs->stateView(), nullptr);
    EXPECT_EQ(docs->current()->summary.id, docTree(docs->pages()).first().page.id);

    // Down again while typing: switching pages fails to save, so the page stays and says so; Retry saves once
    // the service is back.
    const QString first = docs->current()->summary.id;
    const QString firstTitle = docs->current()->summary.title;
    const QString other = idTitled(docs->pages(), QStringLiteral("Onboarding guide"));
    ASSERT_TRUE(standin->setDown(true));
    docs->titleField()->setFocus();
    docs->titleField()->end(false);
    QTest::keyClicks(docs->titleField(), QStringLiteral(" draft"));
    docs->open(other);
    session->settle();
    EXPECT_EQ(docs->currentId(), first);
    EXPECT_EQ(docs->saveLabel()->text(), "Couldn't save");
    ASSERT_TRUE(standin->setDown(false));
    TlButton* retry = nullptr;
    for (TlButton* button : docs->findChildren<TlButton*>())
        if (button->isVisible() && button->text() == "Retry") retry = button;
    ASSERT_NE(retry, nullptr);
    retry->click();
    session->settle();
    EXPECT_EQ(docs->saveLabel()->text(), "Saved");
    const auto api = session->container().read(docsApiProvider);
    EXPECT_EQ(test::waitFor(api->get(first)).summary.title, firstTitle + " draft");
}

TEST_F(DocsPagesStandin, ReloadShowsTheNewerVersionAndCanKeepTheLocalEditsAsANewPage) {
    auto session = start(QStringLiteral("/projects/%1?tab=docs").arg(kDocsProject));
    DeskDocs* docs = docsOf(*session);
    ASSERT_NE(docs, nullptr);
    const QString first = docs->current()->summary.id;
    const QString other = idTitled(docs->pages(), QStringLiteral("Onboarding guide"));
    const auto pressReload = [&] {
        TlButton* reload = nullptr;
        for (TlButton* button : docs->conflictBanner()->findChildren<TlButton*>())
            if (button->text() == "Reload") reload = button;
        ASSERT_NE(reload, nullptr);
        reload->click();
        ASSERT_TRUE(settleFor(*session, [&] { return topOverlay(*session) != nullptr; }, 5000));
    };
    const auto editorText = [&] { return docs->contentEditor()->editor()->textEdit()->toPlainText(); };

    // Declining to keep the edits: the service's version replaces them and saving resumes.
    raiseConflict(*session, docs, first, other, QStringLiteral(" mine"));
    EXPECT_FALSE(editorText().contains("Edited elsewhere."));
    pressReload();
    ASSERT_NE(dialogButton(*session, "Keep as new page"), nullptr);
    ASSERT_NE(dialogButton(*session, "Cancel"), nullptr);
    dialogButton(*session, "Cancel")->click();
    session->settle();
    EXPECT_FALSE(docs->conflict());
    EXPECT_FALSE(docs->conflictBanner()->isVisible());
    EXPECT_EQ(docs->titleField()->text(), "Sync service design notes");
    EXPECT_TRUE(editorText().contains("Edited elsewhere."));
    EXPECT_EQ(docs->saveLabel()->text(), "Saved");
    EXPECT_TRUE(idTitled(docs->pages(), QStringLiteral("Sync service design notes mine copy")).isEmpty());

    // Keeping them: a new page beside it holds the local title and content; the newer version is shown.
    raiseConflict(*session, docs, first, other, QStringLiteral(" kept"));
    pressReload();
    ASSERT_NE(dialogButton(*session, "Keep as new page"), nullptr);
    dialogButton(*session, "Keep as new page")->click();
    session->settle();
    EXPECT_FALSE(docs->conflict());
    EXPECT_EQ(docs->currentId(), first);
    EXPECT_EQ(docs->titleField()->text(), "Sync service design notes");
    const QString copy = idTitled(docs->pages(), QStringLiteral("Sync service design notes kept copy"));
    ASSERT_FALSE(copy.isEmpty());
    const auto api = session->container().read(docsApiProvider);
    const DocPage kept = test::waitFor(api->get(copy));
    EXPECT_EQ(kept.summary.parentId, docs->current()->summary.parentId);
    ASSERT_TRUE(kept.content);
    EXPECT_TRUE(kept.content->contains("Goals"));
}

TEST_F(DocsPagesStandin, LeavingWithTheBannerUpAsksWhetherToKeepCopyOrDiscardTheEdits) {
    auto session = start(QStringLiteral("/projects/%1?tab=docs").arg(kDocsProject));
    DeskDocs* docs = docsOf(*session);
    ASSERT_NE(docs, nullptr);
    const QString first = docs->current()->summary.id;
    const QString other = idTitled(docs->pages(), QStringLiteral("Onboarding guide"));
    const auto api = session->container().read(docsApiProvider);
    const auto copies = [&](const QString& title) {
        const QList<DocSummary> pages = test::waitFor(api->list(kDocsProject));
        return int(std::count_if(pages.begin(), pages.end(), [&](const DocSummary& p) { return p.title == title; }));
    };

    // Another area: the way out is held and the person is asked; keeping on editing stays with the edits.
    raiseConflict(*session, docs, first, other, QStringLiteral(" mine"));
    session->go(QStringLiteral("/home"));
    session->settle();
    EXPECT_EQ(docsOf(*session), docs);
    ASSERT_NE(dialogButton(*session, "Keep editing"), nullptr);
    ASSERT_NE(dialogButton(*session, "Discard"), nullptr);
    ASSERT_NE(dialogButton(*session, "Keep as new page"), nullptr);
    EXPECT_TRUE(session->render().save(screenFile(QStringLiteral("docs-leave-light-en.png"))));
    dialogButton(*session, "Keep editing")->click();
    session->settle();
    EXPECT_EQ(docsOf(*session), docs);
    EXPECT_TRUE(docs->conflict());
    EXPECT_EQ(docs->titleField()->text(), "Sync service design notes mine");

    // Keeping them as a new page, then leaving: the copy holds the edits.
    session->go(QStringLiteral("/home"));
    session->settle();
    ASSERT_NE(dialogButton(*session, "Keep as new page"), nullptr);
    dialogButton(*session, "Keep as new page")->click();
    ASSERT_TRUE(settleFor(*session, [&] { return docsOf(*session) == nullptr; }, 10000));
    EXPECT_FALSE(session->router().location().contains(QStringLiteral("tab=docs")));
    EXPECT_EQ(copies(QStringLiteral("Sync service design notes mine copy")), 1);

    // Discarding them: the page is left and nothing is made.
    session->go(QStringLiteral("/projects/%1?tab=docs&doc=%2").arg(kDocsProject, first));
    session->settle();
    DeskDocs* again = docsOf(*session);
    ASSERT_NE(again, nullptr);
    raiseConflict(*session, again, first, other, QStringLiteral(" gone"));
    session->go(QStringLiteral("/home"));
    session->settle();
    ASSERT_NE(dialogButton(*session, "Discard"), nullptr);
    dialogButton(*session, "Discard")->click();
    ASSERT_TRUE(settleFor(*session, [&] { return docsOf(*session) == nullptr; }, 10000));
    EXPECT_EQ(copies(QStringLiteral("Sync service design notes gone copy")), 0);
}

TEST_F(DocsPagesStandin, KeysTypedWhileAnotherPageLoadsAreSavedBeforeItOpens) {
    auto session = start(QStringLiteral("/projects/%1?tab=docs").arg(kDocsProject));
    DeskDocs* docs = docsOf(*session);
    ASSERT_NE(docs, nullptr);
    const QString first = docs->current()->summary.id;
    const QString other = idTitled(docs->pages(), QStringLiteral("Onboarding guide"));
    // The other page comes back sooner than the typing pause ends: only the switch itself can save the keys.
    ASSERT_FALSE(standin->addFault(test::StandinFault{.method = "GET", .path = QStringLiteral("/api/v1/project-documents/") + other,
                                                        .delayMs = 700})
                     .isEmpty());
    docs->open(other);
    // The other page is on its way; typing goes on in the page on screen.
    const QString otherPath = QStringLiteral("/api/v1/project-documents/") + other;
    ASSERT_TRUE(test::waitUntil([&] { return !standin->requests(otherPath, "GET").isEmpty(); }, 2000));
    ASSERT_NE(docs->currentId(), other);
    docs->titleField()->setFocus();
    docs->titleField()->end(false);
    QTest::keyClicks(docs->titleField(), QStringLiteral(" late"));
    ASSERT_TRUE(settleFor(*session, [&] { return docs->currentId() == other; }, 10000));
    const auto api = session->container().read(docsApiProvider);
    EXPECT_EQ(test::waitFor(api->get(first)).summary.title, "Sync service design notes late");
}

TEST_F(DocsPagesStandin, AWrittenTaskRefreshesTheOpenPagesTaskMentionsWithoutSaving) {
    auto session = start(QStringLiteral("/projects/%1?tab=docs").arg(kDocsProject));
    DeskDocs* docs = docsOf(*session);
    ASSERT_NE(docs, nullptr);
    ASSERT_TRUE(docs->current());
    ASSERT_FALSE(docs->current()->mentions.tasks.isEmpty());
    const QString task = docs->current()->mentions.tasks.keys().first();
    const auto members = docs->current()->mentions.members;
    const auto content = docs->current()->content;
    ASSERT_EQ(standin->send("POST", QStringLiteral("/__standin/docs/tasks/%1/rename").arg(task),
                            R"({"name":"Renamed elsewhere"})", {{"Content-Type", "application/json"}})
                  .status,
              200);
    const qint64 before = standin->requests().isEmpty() ? -1 : standin->requests().last().seq;
    session->container().notifier(taskWritesSignalProvider).fire();
    session->settle();
    EXPECT_EQ(docs->current()->mentions.tasks.value(task).name, "Renamed elsewhere");
    // The chips drawn in the page read the new name too.
    ASSERT_TRUE(docs->contentEditor()->editor());
    EXPECT_EQ(docs->contentEditor()->editor()->mentionChips()->directory.tasks.value(task).name, "Renamed elsewhere");
    EXPECT_EQ(docs->current()->mentions.members, members);
    EXPECT_EQ(docs->current()->content, content);
    EXPECT_EQ(docs->saveState(), DocSaveState::saved);
    EXPECT_TRUE(standin->requests(QStringLiteral("/api/v1/project-documents/*"), "PUT", before).isEmpty());
    EXPECT_EQ(standin->requests(QStringLiteral("/api/v1/project-documents/*"), "GET", before).size(), 1);
}

// The outline lists the page's headings by level; a chosen heading takes the caret, and a page without
// headings says how to get some.
TEST_F(DocsPagesStandin, TheOutlineListsTheHeadingsAndRevealsTheChosenOne) {
    auto session = start(QStringLiteral("/projects/%1?tab=docs").arg(kDocsProject));
    DeskDocs* docs = docsOf(*session);
    ASSERT_NE(docs, nullptr);
    ASSERT_TRUE(docs->current());
    ASSERT_EQ(docs->current()->summary.title, "Sync service design notes");
    docs->outlineButton()->setFocus();
    QTest::keyClick(docs->outlineButton(), Qt::Key_Space);
    session->settle();
    QWidget* menu = docs->outlineMenu();
    ASSERT_NE(menu, nullptr);
    QStringList entries;
    QAbstractButton* questions = nullptr;
    for (QAbstractButton* entry : menu->findChildren<QAbstractButton*>()) {
        entries.append(entry->text());
        if (entry->text() == "Open questions") questions = entry;
    }
    EXPECT_EQ(entries, QStringList({"Goals", "Open questions"}));
    ASSERT_NE(questions, nullptr);
    EXPECT_EQ(questions->contentsMargins().left(), 24);  // a second-level heading stands in
    EXPECT_TRUE(withMenu(*session, docs).save(screenFile(QStringLiteral("docs-outline-light-en.png"))));
    QTest::keyClick(menu->focusWidget(), Qt::Key_Down);
    QTest::keyClick(menu->focusWidget(), Qt::Key_Return);
    session->settle();
    EXPECT_EQ(docs->outlineMenu(), nullptr);
    DocEditor* editor = docs->contentEditor()->editor();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->textEdit()->textCursor().block().text(), "Open questions");
    EXPECT_EQ(editor->window()->focusWidget(), editor->textEdit());

    docs->open(idTitled(docs->pages(), QStringLiteral("Architecture")));
    session->settle();
    docs->toggleOutlineMenu();
    session->settle();
    ASSERT_NE(docs->outlineMenu(), nullptr);
    EXPECT_TRUE(docs->outlineMenu()->findChildren<QAbstractButton*>().isEmpty());
    bool hint = false;
    for (TlLabel* label : docs->outlineMenu()->findChildren<TlLabel*>())
        hint = hint || label->text() == "Add headings to navigate this page.";
    EXPECT_TRUE(hint);
    QTest::keyClick(docs->outlineMenu(), Qt::Key_Escape);
    session->settle();
    EXPECT_EQ(docs->outlineMenu(), nullptr);
}

// The tab and the team page in dark and in German, for looking at.
TEST_F(DocsPagesStandin, RendersInDarkAndGerman) {
    for (const auto& [theme, locale] : {std::pair{QStringLiteral("dark"), QStringLiteral("de")},
                                        std::pair{QStringLiteral("light"), QStringLiteral("de")},
                                        std::pair{QStringLiteral("dark"), QStringLiteral("en")}}) {
        auto tab = start(QStringLiteral("/projects/%1?tab=docs").arg(kDocsProject), theme, locale);
        DeskDocs* docs = docsOf(*tab);
        ASSERT_NE(docs, nullptr);
        EXPECT_TRUE(tab->render().save(screenFile(QStringLiteral("docs-tab-%1-%2.png").arg(theme, locale))));
        rightClick(docs->rowOf(idTitled(docs->pages(), QStringLiteral("Onboarding guide"))));
        tab->settle();
        EXPECT_TRUE(withMenu(*tab, docs).save(screenFile(QStringLiteral("docs-menu-%1-%2.png").arg(theme, locale))));
        if (docs->rowMenu()) docs->rowMenu()->close();
        tab->settle();
        docs->toggleOutlineMenu();
        tab->settle();
        EXPECT_TRUE(withMenu(*tab, docs).save(screenFile(QStringLiteral("docs-outline-%1-%2.png").arg(theme, locale))));
        if (docs->outlineMenu()) docs->outlineMenu()->close();
        tab->settle();
        // A row under the pointer, then a drag in progress over another row, 40 px to the right.
        DocsPageRow* meetings = pageRow(docs, idTitled(docs->pages(), QStringLiteral("Meeting notes")));
        QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
        QApplication::sendEvent(meetings, &enter);
        EXPECT_TRUE(tab->render().save(screenFile(QStringLiteral("docs-hover-%1-%2.png").arg(theme, locale))));
        DocsPageRow* weekly = pageRow(docs, idTitled(docs->pages(), QStringLiteral("Weekly sync")));
        dragRow(weekly, pageRow(docs, idTitled(docs->pages(), QStringLiteral("Onboarding guide"))), 40, false);
        EXPECT_TRUE(tab->render().save(screenFile(QStringLiteral("docs-drag-%1-%2.png").arg(theme, locale))));
        QTest::keyClick(weekly, Qt::Key_Escape);
        // The conflict banner.
        const QString open = docs->current()->summary.id;
        ASSERT_EQ(standin->send("POST", QStringLiteral("/__standin/docs/%1/save-elsewhere").arg(open)).status, 200);
        QTest::keyClicks(docs->titleField(), QStringLiteral("!"));
        docs->open(idTitled(docs->pages(), QStringLiteral("Meeting notes")));
        tab->settle();
        EXPECT_TRUE(docs->conflict());
        EXPECT_TRUE(tab->render().save(screenFile(QStringLiteral("docs-conflict-%1-%2.png").arg(theme, locale))));
        docs->searchField()->lineEdit()->setText(QStringLiteral("sync"));
        docs->search(QStringLiteral("sync"));
        tab->settle();
        EXPECT_TRUE(tab->render().save(screenFile(QStringLiteral("docs-search-%1-%2.png").arg(theme, locale))));
        // Leaving with the banner up asks first; the page is then left without its edits.
        tab->go(QStringLiteral("/home"));
        tab->settle();
        TlOverlayRoute* leave = topOverlay(*tab);
        ASSERT_NE(leave, nullptr);
        EXPECT_TRUE(tab->render().save(screenFile(QStringLiteral("docs-leave-%1-%2.png").arg(theme, locale))));
        leave->close(QVariant(2));
        ASSERT_TRUE(settleFor(*tab, [&] { return docsOf(*tab) == nullptr; }, 10000));
        tab.reset();
        auto team = start(QStringLiteral("/projects/docs"), theme, locale);
        ASSERT_NE(docsOf(*team), nullptr);
        EXPECT_TRUE(team->render().save(screenFile(QStringLiteral("docs-team-%1-%2.png").arg(theme, locale))));
    }
}

}  // namespace
}  // namespace tallowen
