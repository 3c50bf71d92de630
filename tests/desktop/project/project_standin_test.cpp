// The project page over the stand-in's demo project: the task list rendered in both themes and two
// languages, selection and a bulk delete with a filter hiding part of the selection, a task added from an
// add row, a due date picked and cleared on a row, another person's edit arriving in the open list, the
// assignee and label pickers opened from the cells, files dropped on a row, and the backlog's sprint headers.
#include <gtest/gtest.h>

#include <QDir>
#include <QDropEvent>
#include <QMimeData>
#include <QTemporaryDir>
#include <QJsonArray>
#include <QLayout>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>

#include "core/realtime/socket_providers.h"
#include "core/state/state.h"
#include "core/theme/tl_theme.h"
#include "core/theme/tl_tones.h"
#include "core/widgets/tl_button.h"
#include "core/widgets/tl_dialog.h"
#include "core/widgets/tl_file_drop.h"
#include "core/widgets/tl_table_parts.h"
#include "core/widgets/tl_text_field.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_overlay.h"
#include "core/widgets/tl_pill.h"
#include "desktop/pages/project/desk_project_page.h"
#include "desktop/pages/project/desk_task_list.h"
#include "desktop/pages/project/task_cells.h"
#include "features/sprints/data/sprints_api.h"
#include "features/tasks/presentation/widgets/multi_pickers.h"
#include "features/auth/application/auth_controller.h"
#include "features/auth/application/session_life.h"
#include "features/tasks/application/task_list_controller.h"
#include "features/tasks/application/task_query_controller.h"
#include "features/tasks/presentation/widgets/field_pickers.h"
#include "tests/render/screen_session.h"
#include "tests/support/async_wait.h"
#include "tests/support/realtime_standin.h"
#include "tests/support/service_scope.h"
#include "tests/support/standin_client.h"

namespace tallowen {
namespace {

using render::ScreenSession;

const QString kDemoProject = QStringLiteral("2e7efd38-79f8-426d-9809-13624a5be96e");

class ProjectStandinTest : public ::testing::Test {
protected:
    void SetUp() override {
        ScreenSession::installSettleDriver();
        standin = test::StandinClient::fromEnvironment();
        if (!standin) GTEST_SKIP() << "needs the stand-in fixture (TALLOWEN_STANDIN_STATE)";
        ASSERT_TRUE(standin->reset());
    }
    std::unique_ptr<ScreenSession> start(const QString& theme = QStringLiteral("light"),
                                         const QString& locale = QStringLiteral("en")) {
        render::SessionOptions options;
        options.standin = standin->baseUrl();
        options.user = ScreenSession::emailOf(QStringLiteral("owner"));
        options.theme = theme;
        options.locale = locale;
        options.size = QSize(1400, 860);
        auto session = ScreenSession::start(options);
        session->go(QStringLiteral("/projects/") + kDemoProject + QStringLiteral("?tab=tasks-list"));
        return session;
    }
    static QString file(const QString& name) {
        const QString dir = qEnvironmentVariable("TALLOWEN_RENDER_DIR", QStringLiteral("screens"));
        QDir().mkpath(dir);
        return QDir(dir).filePath(name);
    }
    static DeskTaskList* listOf(ScreenSession& session) { return session.window()->findChild<DeskTaskList*>(); }
    static TlOverlayRoute* topOverlay(ScreenSession& session) {
        TlOverlayHost* host = TlOverlayHost::find(session.window());
        return host ? host->top() : nullptr;
    }
    // The cell of a column in the first row.
    static TaskCell* firstRowCell(DeskTaskList* list, const QString& columnKey) {
        const QList<TlColumnSpec>& columns = list->table()->columnSpecs();
        for (int i = 0; i < columns.size(); ++i)
            if (columns.at(i).key == columnKey && list->table()->rowWidget(0))
                return qobject_cast<TaskCell*>(list->table()->rowWidget(0)->cellWidgetAt(i));
        return nullptr;
    }
    // The task's assignee ids or label ids as the list shows them.
    static QStringList firstRowIds(DeskTaskList* list, bool labels) {
        QStringList ids;
        const TaskItem row = list->table()->rowAt(0);
        if (labels) {
            for (const TaskLabel& l : row->labels) ids << l->id;
        } else {
            for (const TaskMember& m : row->assignees) ids << m->teamMemberId;
        }
        return ids;
    }

    std::optional<test::StandinClient> standin;
};

TEST_F(ProjectStandinTest, TaskListShowsTheProjectInBothThemesAndLanguages) {
    for (const QString& locale : {QStringLiteral("en"), QStringLiteral("de")}) {
        for (const QString& theme : {QStringLiteral("light"), QStringLiteral("dark")}) {
            auto session = start(theme, locale);
            auto* page = session->window()->findChild<DeskProjectPage*>();
            ASSERT_NE(page, nullptr);
            EXPECT_EQ(page->currentTab(), DeskProjectTab::taskList);
            EXPECT_TRUE(page->isSoftware());
            EXPECT_EQ(page->tabButtons().size(), 11);
            DeskTaskList* list = listOf(*session);
            ASSERT_NE(list, nullptr);
            EXPECT_GT(list->table()->rowCount(), 3);
            session->settle();
            // The status pill wears its status's own colour ("In progress" is #3b82f6), not one blue for all.
            TlPill* status = nullptr;
            for (TlPill* pill : page->findChildren<TlPill*>())
                if (pill->label() == QStringLiteral("In progress")) status = pill;
            ASSERT_NE(status, nullptr);
            EXPECT_EQ(status->colors(), tlPillColors(TlTheme::of(status).colors(), theme == QStringLiteral("dark"),
                                                     TlTone::gray, colorFromHex(QStringLiteral("#3b82f6"))));
            EXPECT_TRUE(session->render().save(file(QStringLiteral("project-task-list-%1-%2.png").arg(theme, locale))));
        }
    }
}

TEST_F(ProjectStandinTest, BulkDeleteNamesHiddenTasksAndSendsWhatItNamed) {
    auto session = start();
    DeskTaskList* list = listOf(*session);
    ASSERT_NE(list, nullptr);
    ASSERT_GE(list->shownIds().size(), 2);
    const QString first = list->shownIds().at(0), second = list->shownIds().at(1);
    const QString firstName = list->table()->rowAt(0)->name;
    list->setSelection({first, second});
    session->settle();
    ASSERT_TRUE(list->bulkBar()->isVisible());
    EXPECT_EQ(list->bulkBar()->countLabel()->text(), QStringLiteral("2 tasks selected"));

    // A search that hides the second selected task: it stays selected and counted.
    session->container().notifier(taskQueryProvider(kDemoProject)).update([&](const TaskQuery& q) {
        return q.copyWith([&](TaskQueryFields& f) { f.search = firstName; });
    });
    session->settle();
    ASSERT_FALSE(list->shownIds().contains(second));
    EXPECT_EQ(list->bulkBar()->countLabel()->text(), QStringLiteral("2 tasks selected"));

    ASSERT_TRUE(standin->clearRequests());
    list->deleteTasks(list->targets(std::nullopt));
    session->settle();
    TlOverlayRoute* route = topOverlay(*session);
    ASSERT_NE(route, nullptr);
    const QList<TlLabel*> labels = route->findChildren<TlLabel*>();
    const bool namesHidden = std::any_of(labels.begin(), labels.end(), [](TlLabel* l) {
        return l->text().contains(QStringLiteral("1 of them is hidden by the current filters."));
    });
    EXPECT_TRUE(namesHidden);
    EXPECT_TRUE(session->render().save(file(QStringLiteral("project-bulk-delete-confirm.png"))));
    route->close(QVariant(true));
    session->settle();

    const auto requests = standin->requests(QStringLiteral("/api/v1/tasks/bulk/delete"), "PUT");
    ASSERT_EQ(requests.size(), 1);
    const QJsonObject body = QJsonDocument::fromJson(requests.first().body).object();
    QStringList sent;
    for (const QJsonValue v : body.value(QStringLiteral("tasks")).toArray()) sent << v.toString();
    EXPECT_EQ(sent, (QStringList{first, second})) << requests.first().body.toStdString();
    EXPECT_TRUE(list->selection().isEmpty());
}

TEST_F(ProjectStandinTest, AddRowCreatesATask) {
    auto session = start();
    DeskTaskList* list = listOf(*session);
    ASSERT_NE(list, nullptr);
    const QString groupId = session->container().read(taskListProvider(kDemoProject)).value().first()->id;
    TaskAddRow* add = list->addRow(groupId);
    ASSERT_NE(add, nullptr);
    add->opener()->click();
    session->settle();
    add = list->addRow(groupId);
    ASSERT_TRUE(add->isOpen());
    add->field()->setText(QStringLiteral("  Prepare the demo  "));
    QTest::keyClick(add->field(), Qt::Key_Return);
    ASSERT_TRUE(test::waitUntil([&] {
        session->settle();
        for (const QString& id : list->shownIds()) Q_UNUSED(id);
        const auto rows = list->table()->rows();
        return std::any_of(rows.begin(), rows.end(), [](const TaskItem& r) { return r->name == QStringLiteral("Prepare the demo"); });
    }, 10000));
    EXPECT_TRUE(list->addRow(groupId)->isOpen());  // open for the next one, emptied
    EXPECT_TRUE(list->addRow(groupId)->field()->text().isEmpty());
}

// A project without a single group (no statuses): the list's empty state with its add row, and no
// sideways scroll bar over nothing (it used to show a header, white space and a scroll bar).
TEST_F(ProjectStandinTest, AProjectWithoutGroupsShowsTheEmptyStateAndItsAddRow) {
    test::StandinFault noGroups;
    noGroups.method = "GET";
    noGroups.path = QStringLiteral("/api/v1/tasks/list/v3/") + kDemoProject;
    noGroups.status = 200;
    noGroups.rawBody = R"({"done":true,"body":{"groups":[]}})";
    noGroups.sticky = true;
    ASSERT_FALSE(standin->addFault(noGroups).isEmpty());
    for (const QString& theme : {QStringLiteral("light"), QStringLiteral("dark")}) {
        auto session = start(theme, QStringLiteral("de"));
        session->settle();
        DeskTaskList* list = listOf(*session);
        ASSERT_NE(list, nullptr);
        EXPECT_TRUE(list->table()->rows().isEmpty());
        QStringList texts;
        for (TlLabel* label : list->findChildren<TlLabel*>())
            if (label->isVisibleTo(list)) texts << label->text();
        EXPECT_TRUE(texts.contains(QStringLiteral("Noch keine Aufgaben"))) << texts.join(u'|').toStdString();
        TaskAddRow* add = list->addRow(kUnmappedGroup);
        ASSERT_NE(add, nullptr);
        EXPECT_TRUE(add->isVisibleTo(list));
        EXPECT_EQ(list->table()->horizontalScrollBar()->maximum(), 0);
        EXPECT_TRUE(session->render().save(file(QStringLiteral("task-list-no-groups-%1-de.png").arg(theme))));
        add->opener()->click();
        session->settle();
        EXPECT_TRUE(list->addRow(kUnmappedGroup)->isOpen());
    }
    ASSERT_TRUE(standin->clearFaults());
}

TEST_F(ProjectStandinTest, DueDatePickedOnARowReachesTheService) {
    auto session = start();
    DeskTaskList* list = listOf(*session);
    ASSERT_NE(list, nullptr);
    const TaskItem row = list->table()->rowAt(0);
    const auto sheetOf = [&]() -> DateSheet* {
        TlOverlayRoute* route = topOverlay(*session);
        return route && !route->isClosing() ? route->findChild<DateSheet*>() : nullptr;
    };
    const auto serviceRow = [&] {
        test::waitFor(session->container().notifier(taskListProvider(kDemoProject)).refresh());
        const AsyncValue<QList<TaskGroup>> groups = session->container().read(taskListProvider(kDemoProject));
        for (const TaskGroup& group : groups.value())
            for (const TaskItem& r : group->tasks)
                if (r->id == row->id) return r;
        return TaskItem();
    };

    // A row this person may not change opens nothing.
    list->pickDate(row.copyWith([](TaskItemFields& f) { f.isReadOnly = true; }), true);
    session->settle();
    EXPECT_EQ(sheetOf(), nullptr);

    list->pickDate(row, true);
    session->settle();
    ASSERT_NE(sheetOf(), nullptr);
    EXPECT_TRUE(session->render().save(file(QStringLiteral("project-due-date-sheet.png"))));
    const QDate month = sheetOf()->month();
    const QDate picked(month.year(), month.month(), 11);
    sheetOf()->calendar()->dayCell(11)->click();
    sheetOf()->saveButton()->click();
    session->settle();
    const auto dueOnService = [&] {
        const std::optional<QDateTime> due = serviceRow()->endDate;
        return due ? std::optional<QDate>(due->toLocalTime().date()) : std::nullopt;
    };
    ASSERT_TRUE(test::waitUntil([&] { return dueOnService() == picked; }, 10000));

    // Dismissed after a pick: nothing is sent. Cleared: the date is gone.
    list->pickDate(serviceRow(), true);
    session->settle();
    ASSERT_NE(sheetOf(), nullptr);
    sheetOf()->calendar()->dayCell(20)->click();
    topOverlay(*session)->close();
    session->settle();
    EXPECT_EQ(dueOnService(), picked);
    list->pickDate(serviceRow(), true);
    session->settle();
    ASSERT_NE(sheetOf(), nullptr);
    ASSERT_NE(sheetOf()->clearButton(), nullptr);
    sheetOf()->clearButton()->click();
    session->settle();
    EXPECT_TRUE(test::waitUntil([&] { return !dueOnService(); }, 10000));
}

TEST_F(ProjectStandinTest, AnotherPersonsEditShowsInTheOpenList) {
    auto session = start();
    DeskTaskList* list = listOf(*session);
    ASSERT_NE(list, nullptr);
    const TaskItem row = list->table()->rowAt(0);

    Container::Options options = test::standinScope(*standin);
    options.overrides.push_back(socketUserIdProvider.overrideWith(
        [](Ref ref) { return carriedUserId(ref.watch(authControllerProvider)); }));
    auto other = std::make_unique<Container>(std::move(options));
    test::signInAs(*other, ScreenSession::emailOf(QStringLiteral("admin")));
    test::waitFor(other->future(authControllerProvider));
    Subscription socket = other->listen(socketProvider, [](const auto*, const auto&) {});
    Subscription tasks = other->listen(taskListProvider(kDemoProject), [](const auto*, const auto&) {});
    test::waitFor(other->future(taskListProvider(kDemoProject)));
    ASSERT_TRUE(test::waitUntil([&] {
        const auto value = other->read(socketProvider);
        return value.hasData() && value.value() && value.value()->isConnected();
    }, 8000));
    test::waitFor(other->notifier(taskListProvider(kDemoProject)).rename(row, QStringLiteral("Renamed elsewhere")));

    EXPECT_TRUE(test::waitUntil([&] {
        const auto rows = list->table()->rows();
        return std::any_of(rows.begin(), rows.end(), [](const TaskItem& r) { return r->name == QStringLiteral("Renamed elsewhere"); });
    }, 10000));
    tasks.cancel();
    socket.cancel();
    other.reset();
}

TEST_F(ProjectStandinTest, CellsOpenThePickersWhichWriteEachTap) {
    for (const auto& [theme, locale] : {std::pair{QStringLiteral("light"), QStringLiteral("de")},
                                        std::pair{QStringLiteral("dark"), QStringLiteral("sq")}}) {
        ASSERT_TRUE(standin->reset());
        auto session = start(theme, locale);
        DeskTaskList* list = listOf(*session);
        ASSERT_NE(list, nullptr);
        const QStringList assigned = firstRowIds(list, false);

        TaskCell* cell = firstRowCell(list, QStringLiteral("ASSIGNEES"));
        ASSERT_NE(cell, nullptr);
        ASSERT_TRUE(cell->isTappable());
        cell->tap();
        session->settle();
        TlOverlayRoute* route = topOverlay(*session);
        ASSERT_NE(route, nullptr);
        auto* people = route->findChild<TaskAssigneesPicker*>();
        ASSERT_NE(people, nullptr);
        ASSERT_FALSE(people->rows().isEmpty());
        EXPECT_TRUE(session->render().save(file(QStringLiteral("task-assignees-picker-%1-%2.png").arg(theme, locale))));
        // The first member not on the task yet: a tap assigns them, and the list shows it.
        TaskPickRow* pick = nullptr;
        for (TaskPickRow* row : people->rows())
            if (!row->isChecked() && !pick) pick = row;
        ASSERT_NE(pick, nullptr);
        pick->click();
        ASSERT_TRUE(test::waitUntil([&] {
            session->settle();
            return firstRowIds(list, false).size() == assigned.size() + 1;
        }, 10000));
        EXPECT_TRUE(pick->isChecked());
        people->doneButton()->click();
        session->settle();

        const QStringList labelled = firstRowIds(list, true);
        cell = firstRowCell(list, QStringLiteral("LABELS"));
        ASSERT_NE(cell, nullptr);
        cell->tap();
        session->settle();
        route = topOverlay(*session);
        ASSERT_NE(route, nullptr);
        auto* labels = route->findChild<TaskLabelsPicker*>();
        ASSERT_NE(labels, nullptr);
        QTest::keyClicks(labels->searchField()->lineEdit(), QStringLiteral("Launch blocker"));
        session->settle();
        ASSERT_TRUE(labels->createRow()->isVisible());
        labels->createRow()->click();
        ASSERT_TRUE(test::waitUntil([&] {
            session->settle();
            return firstRowIds(list, true).size() == labelled.size() + 1 && !labels->createRow()->isVisible();
        }, 10000));
        ASSERT_EQ(labels->rows().size(), 1);  // the new label, checked
        EXPECT_TRUE(labels->rows().first()->isChecked());
        EXPECT_EQ(labels->headingTags().size(), 1);
        EXPECT_TRUE(session->render().save(file(QStringLiteral("task-labels-picker-%1-%2.png").arg(theme, locale))));
        route->close();
        session->settle();
    }
}

TEST_F(ProjectStandinTest, FilesDroppedOnARowUploadToItsTask) {
    auto session = start();
    DeskTaskList* list = listOf(*session);
    ASSERT_NE(list, nullptr);
    QWidget* row = list->table()->rowWidget(0);
    ASSERT_NE(row, nullptr);
    TaskFileDrop* drop = TaskFileDrop::find(row);
    ASSERT_NE(drop, nullptr);
    const QString taskId = list->table()->rowAt(0)->id;
    EXPECT_TRUE(drop->isEnabled());
    EXPECT_EQ(drop->task(), (TlTaskRef{kDemoProject, taskId}));

    QTemporaryDir dir;
    QFile notes(dir.filePath(QStringLiteral("notes.txt")));
    ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
    notes.write("Launch notes");
    notes.close();
    ASSERT_TRUE(standin->clearRequests());
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(notes.fileName())});
    const QPoint at = row->rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(row, &enter);
    QDropEvent dropped(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(row, &dropped);
    ASSERT_TRUE(test::waitUntil([&] {
        session->settle();
        return !standin->requests(QStringLiteral("/api/v1/attachments/tasks/confirm"), "POST").isEmpty();
    }, 10000));
    const auto presigns = standin->requests(QStringLiteral("/api/v1/attachments/tasks/presign"), "POST");
    ASSERT_EQ(presigns.size(), 1);
    const QJsonObject body = QJsonDocument::fromJson(presigns.first().body).object();
    EXPECT_EQ(body.value(QStringLiteral("task_id")).toString(), taskId);
    EXPECT_EQ(body.value(QStringLiteral("filename")).toString(), QStringLiteral("notes.txt"));
}

TEST_F(ProjectStandinTest, BacklogShowsSprintHeadersWithoutCompletedSprints) {
    for (const auto& [theme, locale] : {std::pair{QStringLiteral("light"), QStringLiteral("sq")},
                                        std::pair{QStringLiteral("dark"), QStringLiteral("de")}}) {
        ASSERT_TRUE(standin->reset());
        auto session = start(theme, locale);
        DeskTaskList* list = listOf(*session);
        ASSERT_NE(list, nullptr);
        // The task list in its backlog mode, in the tab's place.
        auto* backlog = new DeskTaskList(session->container(), kDemoProject, {}, true);
        QWidget* holder = list->parentWidget();
        delete holder->layout()->replaceWidget(list, backlog);
        list->hide();
        ASSERT_TRUE(test::waitUntil([&] {
            session->settle();
            return session->container().read(sprintsProvider(kDemoProject)).hasValue() &&
                   backlog->groupHeader(QStringLiteral("Unmapped")) != nullptr;
        }, 10000));
        const QList<Sprint> sprints = session->container().read(sprintsProvider(kDemoProject)).value();
        int active = 0, completed = 0;
        for (const Sprint& sprint : sprints) {
            TaskGroupHeader* header = backlog->groupHeader(sprint.id);
            if (sprint.status == SprintStatus::completed) {
                ++completed;
                EXPECT_EQ(header, nullptr) << sprint.name.toStdString();
                continue;
            }
            if (!header) continue;  // a sprint without tasks has no group
            ASSERT_TRUE(header->inputs().sprint.has_value());
            EXPECT_EQ(header->inputs().sprint->id, sprint.id);
            if (sprint.status == SprintStatus::active) ++active;
        }
        EXPECT_EQ(completed, 1);
        EXPECT_EQ(active, 1);
        EXPECT_FALSE(backlog->groupHeader(QStringLiteral("Unmapped"))->inputs().sprint.has_value());
        EXPECT_TRUE(backlog->groupHeader(QStringLiteral("Unmapped"))->inputs().backlogGroup);
        EXPECT_TRUE(session->render().save(file(QStringLiteral("backlog-sprints-%1-%2.png").arg(theme, locale))));
    }
}

}  // namespace
}  // namespace tallowen
