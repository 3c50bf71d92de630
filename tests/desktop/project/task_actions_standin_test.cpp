// The task actions over the stand-in's demo project: the context menu with a submenu open, the bulk Edit
// menu, the parent picker, the duplicate, estimate and custom column dialogs and the project settings page,
// rendered in both themes and two languages; conversions that send only what the person picked; the parent
// search that waits for a pause and drops a slow older answer; and a duplicate without sub-tasks.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QKeySequence>
#include <QLineEdit>
#include <QPainter>
#include <QTest>

#include "core/state/state.h"
#include "core/widgets/tl_button.h"
#include "core/widgets/tl_overlay.h"
#include "core/widgets/tl_popover.h"
#include "core/widgets/tl_text_field.h"
#include "core/widgets/tl_texts.h"
#include "desktop/pages/project/settings/desk_custom_columns.h"
#include "desktop/pages/project/settings/desk_project_settings.h"
#include "desktop/pages/project/task_list/desk_estimate_dialog.h"
#include "desktop/pages/project/task_list/desk_task_list.h"
#include "desktop/pages/project/task_list/task_convert.h"
#include "desktop/pages/project/task_list/task_duplicate_dialog.h"
#include "core/widgets/tl_notice.h"
#include "features/tasks/application/custom_columns_controller.h"
#include "features/tasks/data/tasks_api.h"
#include "l10n/gen/app_localizations.h"
#include "tests/render/standin_screen_test.h"
#include "tests/support/async_wait.h"
#include "tests/support/fake_clock.h"
#include "tests/support/realtime_standin.h"

namespace tallowen {
namespace {

using render::ScreenSession;

const QString kActionsProject = QStringLiteral("2e7efd38-79f8-426d-9809-13624a5be96e");

class TaskActionsStandinTest : public render::StandinScreenTest {
protected:
    // The tab is named in the location because a project opened without one may start on its
    // backlog, where the tests would not be on the task list they need. The caller owns the
    // session, and widgets found through it are usable only while it lives.
    std::unique_ptr<ScreenSession> start(const QString& theme = QStringLiteral("light"),
                                         const QString& locale = QStringLiteral("en")) {
        return startScreen({.location = QStringLiteral("/projects/") + kActionsProject + QStringLiteral("?tab=tasks-list"),
                            .theme = theme,
                            .locale = locale});
    }
    // The window with its open popovers painted where they stand on the screen.
    static QImage withPopovers(ScreenSession& session, const QList<QWidget*>& popovers) {
        QImage image = session.render();
        // Popovers are placed in logical screen coordinates while the image is in pixels, so
        // positions and sizes are multiplied by this ratio. An image 2400 pixels wide of a window
        // 1200 wide gives 2, and a popover 10 to the right of the window's corner is drawn at x =
        // 20.
        const qreal scale = image.width() / qreal(session.window()->width());
        const QPoint origin = session.window()->mapToGlobal(QPoint(0, 0));
        QPainter p(&image);
        for (QWidget* popover : popovers) {
            if (!popover) continue;
            const QPixmap grabbed = popover->grab();
            // The source rectangle is the grabbed pixmap in its own pixels, so the popover is
            // fitted to its scaled size whatever density it was grabbed at.
            p.drawPixmap(QRectF(QPointF(popover->geometry().topLeft() - origin) * scale, QSizeF(popover->size()) * scale),
                         grabbed, QRectF(grabbed.rect()));
        }
        return image;
    }
    // An invalid QVariant is the answer of a cancelled dialog, which is why futures awaited after
    // this call hold no value. With no overlay open it only settles.
    static void closeTop(ScreenSession& session) {
        if (TlOverlayRoute* route = topOverlay(session)) route->close(QVariant());
        session.settle();
    }
    static DeskTaskList* actionsList(ScreenSession& session) { return session.window()->findChild<DeskTaskList*>(); }
    // The first shown top-level row without sub-tasks, and another top-level row.
    static std::pair<TaskItem, TaskItem> plainAndOther(DeskTaskList* list) {
        // The else branch keeps the two rows distinct: a row taken as plain is never also the
        // other one. With rows A (two sub-tasks), B (none) and C (none), A becomes other and B
        // plain; with B and C alone, B is plain and C other.
        std::optional<TaskItem> plain, other;
        for (int i = 0; i < list->table()->rowCount(); ++i) {
            const TaskItem row = list->table()->rowAt(i);
            if (row->parentTaskId) continue;
            if (!plain && row->subTasksCount == 0) plain = row;
            else if (!other) other = row;
        }
        // This expectation records a failure without stopping, so empty items are returned below
        // rather than dereferencing an optional that has no value.
        EXPECT_TRUE(plain && other);
        return {plain.value_or(TaskItem()), other.value_or(TaskItem())};
    }
    // Runs the first entry that has both this label and an action, and reports a failure if there
    // is none, so a renamed entry cannot pass silently. The label has to be in the session's
    // language.
    static void runEntry(DeskTaskList* list, const TaskItem& row, const QString& label) {
        for (const TaskMenuEntry& entry : list->menuEntries(row))
            if (entry.label == label && entry.action) return entry.action();
        ADD_FAILURE() << "no entry " << label.toStdString();
    }
};

TEST_F(TaskActionsStandinTest, MenusAndDialogsRenderInBothThemesAndLanguages) {
    for (const QString& locale : {QStringLiteral("en"), QStringLiteral("de")}) {
        for (const QString& theme : {QStringLiteral("light"), QStringLiteral("dark")}) {
            // Theme and language go into the file name, as in "-dark-de.png", so the four passes
            // do not overwrite each other's pictures.
            const QString suffix = QStringLiteral("-%1-%2.png").arg(theme, locale);
            auto session = start(theme, locale);
            DeskTaskList* list = actionsList(*session);
            ASSERT_NE(list, nullptr);
            ASSERT_GT(list->table()->rowCount(), 2);
            const auto [plain, other] = plainAndOther(list);

            // The context menu with its Status submenu open.
            list->openMenu(plain, list->table()->mapToGlobal(QPoint(240, 90)));
            session->settle();
            // A popover is looked up by the widget it was opened for: the table here, the Edit
            // button further down.
            TlPopover* menu = TlPopover::openFor(list->table());
            ASSERT_NE(menu, nullptr);
            const QList<TlPopoverItem*> items = qobject_cast<TlPopoverMenu*>(menu->content())->items();
            TlPopoverItem* status = nullptr;
            // Status is found as the first item with a submenu, not by its label, so the same
            // search works in the German passes. The labels themselves are checked only in
            // English.
            for (TlPopoverItem* item : items)
                if (!status && item->hasSubmenu()) status = item;
            ASSERT_NE(status, nullptr);
            if (locale == QStringLiteral("en")) {
                EXPECT_EQ(items.first()->label(), "Open");
                // The hint is compared in native text because the way the Return key is written
                // differs between platforms.
                EXPECT_EQ(items.first()->keyHint(), QKeySequence(Qt::Key_Return).toString(QKeySequence::NativeText));
                EXPECT_EQ(status->label(), "Status");
                EXPECT_EQ(items.last()->label(), "Delete");
            }
            TlPopover* sub = status->openSubmenu();
            session->settle();
            ASSERT_NE(sub, nullptr);
            EXPECT_GE(qobject_cast<TlPopoverMenu*>(sub->content())->items().size(), 2);
            // The picture is not compared with a reference; the check fails only if the file
            // cannot be saved.
            EXPECT_TRUE(withPopovers(*session, {menu, sub}).save(screenFile(QStringLiteral("task-menu-submenu") + suffix)));
            menu->close();
            session->settle();

            // The selection bar's Edit menu.
            list->setSelection({plain->id, other->id});
            session->settle();
            // The bar is read after the selection has settled, and the Edit button is taken by
            // position, as its first action.
            ASSERT_FALSE(list->bulkBar()->actions().isEmpty());
            TlButton* edit = list->bulkBar()->actions().first();
            edit->click();
            session->settle();
            TlPopover* editMenu = TlPopover::openFor(edit);
            ASSERT_NE(editMenu, nullptr);
            EXPECT_EQ(qobject_cast<TlPopoverMenu*>(editMenu->content())->items().size(), 8);
            EXPECT_TRUE(withPopovers(*session, {editMenu}).save(screenFile(QStringLiteral("task-bulk-edit-menu") + suffix)));
            editMenu->close();
            list->setSelection({});
            session->settle();

            // The parent picker (cancelled: nothing is sent).
            ASSERT_TRUE(standin->clearRequests());
            // The label comes from the catalogue in use, since this step also runs in German.
            runEntry(list, plain, tlCatalogue(list).cvtConvertToSubTask());
            session->settle();
            auto* picker = inTop<TaskParentPicker>(*session);
            ASSERT_NE(picker, nullptr);
            // The results have no value until a search has been answered, which differs from an
            // answered search that found nothing. The picture is worth taking only after that.
            ASSERT_TRUE(picker->results().has_value());
            EXPECT_TRUE(session->render().save(screenFile(QStringLiteral("task-parent-picker") + suffix)));
            closeTop(*session);
            EXPECT_TRUE(standin->requests(QStringLiteral("/api/v1/tasks/convert-to-subtask"), "POST").isEmpty());

            // The duplicate and estimate dialogs.
            auto duplicate = showDuplicateTaskDialog(list, plain->name);
            session->settle();
            EXPECT_TRUE(session->render().save(screenFile(QStringLiteral("task-duplicate-dialog") + suffix)));
            closeTop(*session);
            // The future is awaited after the dialog has been closed; waiting earlier would hang
            // on a question nobody answers. No value means cancelled.
            EXPECT_FALSE(test::waitFor(std::move(duplicate)).has_value());
            // 165 minutes is 2 hours 45 minutes, so the estimate has both an hour and a minute
            // part to show.
            auto estimate = showEstimateDialog(list, std::chrono::minutes(165));
            session->settle();
            EXPECT_TRUE(session->render().save(screenFile(QStringLiteral("task-estimate-dialog") + suffix)));
            closeTop(*session);
            EXPECT_FALSE(test::waitFor(std::move(estimate)).has_value());

            // The custom column dialog: a new number column, and the dependent selection column Component.
            auto adding = addCustomColumn(list, session->container(), kActionsProject);
            session->settle();
            auto* number = inTop<CustomColumnDialog>(*session);
            ASSERT_NE(number, nullptr);
            number->titleField()->lineEdit()->setText(QStringLiteral("Budget"));
            // The pair is a parent column id and a field type; with no parent this is a plain
            // number column. The dependent column further down carries a parent id in the same
            // place.
            number->pick({std::nullopt, CustomFieldType::number});
            number->setFormat(CustomNumberFormat::withLabel);
            number->setDecimals(2);
            session->settle();
            EXPECT_TRUE(session->render().save(screenFile(QStringLiteral("custom-column-number") + suffix)));
            closeTop(*session);
            // The result is not needed, but the add operation must have ended before the columns
            // are read and the next dialog opens.
            test::waitFor(std::move(adding));
            const QList<CustomColumn> columns = test::waitFor(session->container().future(customColumnsProvider(kActionsProject)));
            std::optional<CustomColumn> component;
            // The column is found by its key rather than its title, so the lookup does not depend
            // on the language.
            for (const CustomColumn& c : columns)
                if (c->key == QStringLiteral("component")) component = c;
            ASSERT_TRUE(component.has_value());
            auto editing = showDeskDialog<bool>(list, new CustomColumnDialog(session->container(), kActionsProject, component));
            session->settle();
            auto* dependent = topOverlay(*session)->findChild<CustomColumnDialog*>();
            ASSERT_NE(dependent, nullptr);
            // This relies on the order of the demo project's columns: the second one has to be the
            // column that Component depends on.
            EXPECT_EQ(dependent->choice().parentId, columns.at(1)->id);
            EXPECT_TRUE(session->render().save(screenFile(QStringLiteral("custom-column-dependent") + suffix)));
            closeTop(*session);
            test::waitFor(std::move(editing));

            // The project settings page.
            session->go(QStringLiteral("/projects/") + kActionsProject + QStringLiteral("/settings"));
            // The page is looked up before the settle, so it must be in the window by the time
            // go() returns. Its section is chosen only after the page has settled.
            auto* settings = session->window()->findChild<DeskProjectSettings*>();
            ASSERT_NE(settings, nullptr);
            session->settle();
            settings->selectSection(DeskPsSection::customColumns);
            session->settle();
            auto* section = settings->findChild<DeskCustomColumnsSection*>();
            ASSERT_NE(section, nullptr);
            EXPECT_TRUE(section->addButton()->isEnabled());
            EXPECT_TRUE(session->render().save(screenFile(QStringLiteral("project-settings") + suffix)));
        }
    }
}

TEST_F(TaskActionsStandinTest, ConversionsSendOnlyWhatThePersonPicked) {
    auto session = start();
    DeskTaskList* list = actionsList(*session);
    ASSERT_NE(list, nullptr);
    const auto rows = plainAndOther(list);
    const TaskItem plain = rows.first;
    const TaskItem other = rows.second;
    ASSERT_TRUE(standin->clearRequests());

    // Made a sub-task of the picked parent, with its status as the target group.
    runEntry(list, plain, QStringLiteral("Convert to Sub task"));
    session->settle();
    auto* picker = topOverlay(*session)->findChild<TaskParentPicker*>();
    ASSERT_NE(picker, nullptr);
    ASSERT_TRUE(picker->results().has_value());
    QStringList offered;
    // The ids are collected in the order of the results, so an index found in this list is also
    // valid in the results. The task itself must not be among its own possible parents.
    for (const TaskRef& ref : *picker->results()) offered << ref->id;
    EXPECT_FALSE(offered.contains(plain->id));
    ASSERT_TRUE(offered.contains(other->id));
    // Closing the route with a TaskRef stands for the person picking it: the waiting menu action
    // receives it as the dialog's answer.
    topOverlay(*session)->close(QVariant::fromValue((*picker->results()).at(int(offered.indexOf(other->id)))));
    session->settle();
    const auto converted = standin->requests(QStringLiteral("/api/v1/tasks/convert-to-subtask"), "POST");
    ASSERT_EQ(converted.size(), 1);
    const QJsonObject body = QJsonDocument::fromJson(converted.first().body).object();
    EXPECT_EQ(body.value("id").toString(), plain->id);
    EXPECT_EQ(body.value("parent_task_id").toString(), other->id);
    // A field absent from the JSON reads as an empty string, so a task without a status compares
    // equal to a request that names no group.
    EXPECT_EQ(body.value("to_group_id").toString(), plain->statusId.value_or(QString()));

    // Moved under its current parent: nothing is sent; cancelled: nothing either.
    const TaskItem moved = plain.copyWith([&](TaskItemFields& f) { f.parentTaskId = other->id; });
    // The changed copy exists only in this test; neither the table nor the server sees it. It is
    // enough because the menu entries and their actions are built from the row passed in.
    runEntry(list, moved, QStringLiteral("Move to parent task"));
    session->settle();
    picker = topOverlay(*session)->findChild<TaskParentPicker*>();
    ASSERT_NE(picker, nullptr);
    QStringList again;
    for (const TaskRef& ref : *picker->results()) again << ref->id;
    // The current parent is still offered, so picking it again is possible and has to be
    // recognised as no change.
    ASSERT_TRUE(again.contains(other->id));
    topOverlay(*session)->close(QVariant::fromValue((*picker->results()).at(int(again.indexOf(other->id)))));
    session->settle();
    runEntry(list, moved, QStringLiteral("Move to parent task"));
    session->settle();
    closeTop(*session);
    // One check covers both runs, the unchanged pick and the cancelled one, because the log is not
    // cleared between them.
    EXPECT_TRUE(standin->requests(QStringLiteral("/api/v1/tasks/move-subtask"), "POST").isEmpty());

    // A parent inside the task's own sub-tree is refused.
    const auto api = session->container().read(tasksApiProvider);
    // This depends on the first conversion, which has already put plain under other. Putting other
    // under plain would now close a circle. The refusal reaches the test as an exception thrown
    // while waiting.
    EXPECT_THROW(test::waitFor(api->convertToSubtask(kActionsProject, other->id, plain->id, std::nullopt)), AppException);

    // Back to a top-level task: no question, no success notice.
    runEntry(list, moved, QStringLiteral("Convert to Task"));
    session->settle();
    EXPECT_EQ(topOverlay(*session), nullptr);
    // The count of one also shows that paths are matched whole: by prefix, the earlier
    // convert-to-subtask requests would be counted here too.
    EXPECT_EQ(standin->requests(QStringLiteral("/api/v1/tasks/convert"), "POST").size(), 1);
}

TEST_F(TaskActionsStandinTest, ParentSearchWaitsForAPauseAndDropsASlowFirstAnswer) {
    auto session = start();
    DeskTaskList* list = actionsList(*session);
    ASSERT_NE(list, nullptr);
    const auto [plain, other] = plainAndOther(list);
    ASSERT_TRUE(standin->clearRequests());
    test::StandinFault slow;
    slow.method = "GET";
    slow.path = QStringLiteral("/api/v1/tasks/search");
    // This delay passes in real time on the server, while the pause between keystrokes is measured
    // on the fake clock. Advancing that clock therefore does not bring the slow answer any closer.
    slow.delayMs = 1500;
    ASSERT_FALSE(standin->addFault(slow).isEmpty());

    test::FakeClock clock;
    // The picker is built directly instead of through the menu so that it can be given the fake
    // clock.
    auto* picker = new TaskParentPicker(session->container().read(tasksApiProvider), clock, kActionsProject, plain->id,
                                        QStringLiteral("Pick"), QStringLiteral("A parent"));
    TlOverlayRoute* route = tlOpenDeskDialog(session->window(), picker);
    // At most five characters are typed, and trimming keeps a space at the cut out of the query:
    // "Plan the trip" gives "Plan " and then "Plan".
    const QString query = other->name.left(5).trimmed();
    QTest::keyClicks(picker->searchField()->lineEdit(), query);
    clock.advance(200);
    QCoreApplication::processEvents();
    EXPECT_EQ(picker->searchCount(), 1);  // only the first search, at once
    // With the earlier 200 this makes 450 ms since the last key. No new search had started at 200
    // and one has by 450, so the pause lies between the two, and the whole query costs a single
    // search.
    clock.advance(250);
    ASSERT_TRUE(test::waitUntil([&] { return picker->results().has_value(); }, 5000));
    EXPECT_EQ(picker->searchCount(), 2);
    QStringList found;
    for (const TaskRef& ref : *picker->results()) found << ref->name;
    EXPECT_TRUE(found.contains(other->name));
    // This also tells the two answers apart, since the unfiltered first one would bring in names
    // without the query.
    for (const QString& name : found) EXPECT_TRUE(name.contains(query, Qt::CaseInsensitive)) << name.toStdString();
    // The slow first answer (every task) arrives later and is dropped: a settle waits for it, under way until then.
    session->settle();
    QStringList after;
    for (const TaskRef& ref : *picker->results()) after << ref->name;
    EXPECT_EQ(after, found);
    // Both searches reached the server, so the first answer was discarded on arrival and not
    // avoided by never asking.
    EXPECT_EQ(standin->requests(QStringLiteral("/api/v1/tasks/search"), "GET").size(), 2);
    route->close(QVariant());
    session->settle();
}

TEST_F(TaskActionsStandinTest, DuplicateWithoutSubtasksCopiesNone) {
    auto session = start();
    DeskTaskList* list = actionsList(*session);
    ASSERT_NE(list, nullptr);
    std::optional<TaskItem> parent;
    // The loop ends at the first row with sub-tasks; a row without any could not show that they
    // were left out.
    for (int i = 0; i < list->table()->rowCount() && !parent; ++i)
        if (list->table()->rowAt(i)->subTasksCount > 0) parent = list->table()->rowAt(i);
    ASSERT_TRUE(parent.has_value());
    ASSERT_TRUE(standin->clearRequests());
    runEntry(list, *parent, QStringLiteral("Duplicate"));
    session->settle();
    TlOverlayRoute* route = topOverlay(*session);
    ASSERT_NE(route, nullptr);
    QWidget* subtasksRow = nullptr;
    // The name alone may fit more than one widget, so the one that takes keyboard focus is chosen
    // as the row to click. The name is the English label, which fits the default language of the
    // session.
    for (QWidget* w : route->findChildren<QWidget*>())
        if (!subtasksRow && w->accessibleName() == QStringLiteral("Subtasks") && w->focusPolicy() == Qt::StrongFocus) subtasksRow = w;
    ASSERT_NE(subtasksRow, nullptr);
    QTest::mouseClick(subtasksRow, Qt::LeftButton);
    // The confirming button is found by position, as the last one in the dialog, so a button added
    // after it would be clicked instead.
    route->findChildren<TlButton*>().last()->click();
    session->settle();
    const auto sent = standin->requests(QStringLiteral("/api/v1/task-duplicate/duplicate"), "POST");
    ASSERT_EQ(sent.size(), 1);
    const QJsonObject options = QJsonDocument::fromJson(sent.first().body).object().value("options").toObject();
    EXPECT_EQ(options.size(), 8);
    // Comparing with a QJsonValue requires the key to be present and a boolean, whereas toBool()
    // would read an absent key as false too. The options left alone are sent as well, which is why
    // eight arrive.
    EXPECT_EQ(options.value("subtasks"), QJsonValue(false));
    EXPECT_EQ(options.value("customFields"), QJsonValue(true));
    // The copy appears in the table only once the list has been refreshed, so the settle is
    // repeated inside the condition for up to 8 seconds.
    ASSERT_TRUE(test::waitUntil([&] {
        session->settle();
        for (int i = 0; i < list->table()->rowCount(); ++i)
            if (list->table()->rowAt(i)->name == (*parent)->name + QStringLiteral(" (copy)")) return true;
        return false;
    }, 8000));
    // The rows are searched again because the wait reports only that the copy exists, not where it
    // is.
    for (int i = 0; i < list->table()->rowCount(); ++i)
        if (list->table()->rowAt(i)->name == (*parent)->name + QStringLiteral(" (copy)"))
            EXPECT_EQ(list->table()->rowAt(i)->subTasksCount, 0);
    // ...and says so.
    TlNoticeHost* notices = TlNoticeHost::of(list);
    // The notice host is reached from the list, and the notice must still be showing at this
    // point, after the wait for the copy.
    ASSERT_NE(notices, nullptr);
    EXPECT_TRUE(notices->hasNotice());
    EXPECT_EQ(notices->noticeText(), QStringLiteral("Task duplicated"));
}

}  // namespace
}  // namespace tallowen
