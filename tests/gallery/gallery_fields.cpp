// The task panel's field list as the info tab shows it: a plain task (recurring, custom fields), a task of
// a software project (story points, type, epic, release, blocked) and a weighted sub-task (weight and
// progress), each over a scripted service.
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include "core/state/clock_provider.h"
#include "core/storage/preferences.h"
#include "core/storage/storage_providers.h"
#include <QTemporaryDir>
#include "core/theme/tl_theme.h"
#include "core/widgets/tl_paint.h"
#include "features/auth/application/auth_controller.h"
#include "features/projects/application/project_actions.h"
#include "features/projects/data/project_detail.h"
#include "features/projects/data/project_epics_api.h"
#include "features/releases/data/releases_api.h"
#include "features/tasks/application/custom_columns_controller.h"
#include "features/tasks/application/project_updates.h"
#include "features/tasks/application/task_detail_controller.h"
#include "features/tasks/application/task_sections.h"
#include "features/tasks/presentation/panel/task_field_list.h"
#include "features/time/application/task_time.h"
#include "tests/gallery/gallery_pages.h"
#include "tests/support/async_wait.h"
#include "tests/support/fake_clock.h"
#include "tests/support/fake_transport.h"
#include "tests/support/service_scope.h"

namespace tallowen::gallery {

namespace {

// Shows the same field list for three kinds of task, each over a service scope of its own. A
// sample's JSON is spliced into a scripted reply, a container is set up with that transport, a
// fixed clock and fixed project data, and the providers are loaded before the list is built from
// them. The list keeps using the container after it is built, so container and clock are handed to
// a holder object owned by the page. Ids tie the parts together: routes, keys, overrides and the
// samples' JSON all have to name the same project, task, phase, epic, release and schedule.
struct FieldsSample {
    const char* title;
    const char* projectType;
    bool weighted;
    const char* task;  // the task record's JSON
};

// The project's values the field list reads, fixed for the gallery.
const QByteArray kSampleColumns = R"({"done": true, "body": [
    {"id": "c1", "key": "cost", "name": "Cost", "custom_column_obj": {"fieldType": "number", "numberType": "withLabel", "label": "EUR", "decimals": 2}},
    {"id": "c2", "key": "who", "name": "Reviewers", "custom_column_obj": {"fieldType": "people"}},
    {"id": "c3", "key": "kind", "name": "Kind", "custom_column_obj": {"fieldType": "selection", "selectionsList": [
        {"selection_id": "o1", "selection_name": "Feature", "selection_color": "#70A6F3"}]}},
    {"id": "c4", "key": "due", "name": "Sign-off", "custom_column_obj": {"fieldType": "date"}},
    {"id": "c5", "key": "note", "name": "Note", "custom_column_obj": {"fieldType": "text"}}]})";

// Keeps the sample's service scope until the page goes (made after the widgets, so it goes after them).
class ScopeHolder : public QObject {
public:
    ScopeHolder(std::unique_ptr<test::FakeClock> clock, std::unique_ptr<Container> container, QObject* parent)
        : QObject(parent), m_clock(std::move(clock)), m_container(std::move(container)) {}
    ~ScopeHolder() override {
        // The container's clock override holds a plain pointer to the clock, so the container has
        // to go first. The explicit resets keep that order even if the members are declared the
        // other way round.
        m_container.reset();
        m_clock.reset();
    }

private:
    std::unique_ptr<test::FakeClock> m_clock;
    std::unique_ptr<Container> m_container;
};

class FieldsSurface : public QWidget {
public:
    explicit FieldsSurface(QWidget* content) {
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(16, 16, 16, 16);
        column->addWidget(content);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const TlColors& c = TlContext::tl(this);
        p.setPen(QPen(c.border, 1));
        p.setBrush(c.surface);
        p.drawPath(tlRoundedPath(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 16));
    }
};

QWidget* fieldsSample(QWidget* page, const FieldsSample& sample) {
    auto transport = std::make_shared<test::FakeTransport>();
    transport->on("GET", "/csrf-token", test::FakeReply::json(200, R"({"token": "t"})"));
    // The prefix leaves two objects open, the reply and its body, and the "}}" closes them. The
    // sample's task therefore has to be one complete JSON object, braces included; a stray or
    // missing brace spoils the whole reply.
    transport->on("GET", QStringLiteral("/api/v1/tasks/info"),
                  test::FakeReply::json(200, QByteArray(R"({"done": true, "body": {"task": )") + sample.task + "}}"));
    // The ids in these paths match the key built further down (project p1, task t1), so a sample
    // with another id would ask for routes that have no reply here.
    transport->on("GET", QStringLiteral("/api/v1/task-dependencies/t1"), test::FakeReply::json(200, R"({"done": true, "body": [
        {"id": "d1", "task_name": "Design review", "task_key": "DEMO-3"}]})"));
    transport->on("GET", QStringLiteral("/api/v1/tasks/subscribers/t1"), test::FakeReply::json(200, R"({"done": true, "body": [
        {"id": "m1", "name": "Ada Lovelace", "user_id": "u1"}, {"id": "m2", "name": "Bo Chen", "user_id": "u2"}]})"));
    transport->on("GET", QStringLiteral("/api/v1/task-time-log/task/t1"),
                  test::FakeReply::json(200, R"({"done": true, "body": {"logs": [{"id": "l1", "time_spent": 5400, "created_at": "2026-12-15T09:00:00Z"}]}})"));
    transport->on("GET", QStringLiteral("/api/v1/custom-columns/project/p1/columns"), test::FakeReply::json(200, kSampleColumns));
    // Only the first sample names schedule r1, but the schedule is loaded for every sample below,
    // so the reply has to be there each time.
    transport->on("GET", QStringLiteral("/api/v1/task-recurring/r1"),
                  test::FakeReply::json(200, R"({"done": true, "body": {"schedule_type": "weekly", "days_of_week": [1, 3]}})"));
    // A fixed now keeps the picture the same from run to run. The plain task's dates are set
    // around it: it started two days earlier, on the 14th, and is due six days later, on the 22nd.
    auto clock = std::make_unique<test::FakeClock>(QDateTime(QDate(2026, 12, 16), QTime(10, 0), Qt::UTC));
    // Static, so the directory outlives this call and the containers that go on using the file in
    // it. The samples share the one prefs.ini.
    static QTemporaryDir preferencesDir;
    Container::Options options = test::scriptedScope(transport);
    options.overrides.push_back(sharedPreferencesProvider.overrideWithValue(
        Preferences::openFile(preferencesDir.filePath(QStringLiteral("prefs.ini")))));
    options.overrides.push_back(clockProvider.overrideWithValue(clock.get()));
    // User u1 is also the user behind member m1, so the signed-in person is one of the project's
    // members.
    options.overrides.push_back(currentUserProvider.overrideWithValue(AuthUser(
        {.id = QStringLiteral("u1"), .email = QStringLiteral("ada@demo.test"), .teamId = QStringLiteral("team1")})));
    const QString type = QString::fromLatin1(sample.projectType);
    const bool weighted = sample.weighted;
    // Captured by value, because the override lives in the container, which outlasts both this
    // call and the array the sample comes from; a reference to the sample would dangle.
    options.overrides.push_back(projectDetailProvider.overrideWith([type, weighted](Ref, QString) -> QCoro::Task<ProjectDetail> {
        ProjectDetailFields f;
        f.name = QStringLiteral("Demo");
        f.projectType = type;
        f.useWeightedProgress = weighted;
        f.storyPointScale = {1, 2, 3, 5, 8};
        co_return ProjectDetail(f);
    }));
    options.overrides.push_back(projectPhasesProvider.overrideWith([](Ref, QString) -> QCoro::Task<QList<PhaseOption>> {
        co_return QList<PhaseOption>{PhaseOption(
            {.id = QStringLiteral("ph1"), .name = QStringLiteral("Design"), .colorCode = QStringLiteral("#9b6bd6")})};
    }));
    // The first sample's Reviewers value lists m1, m2 and "gone". The last matches no member here,
    // which covers a value that points to someone no longer in the project.
    options.overrides.push_back(projectMembersProvider.overrideWith([](Ref, QString) -> QCoro::Task<QList<TaskMember>> {
        co_return QList<TaskMember>{
            TaskMember({.teamMemberId = QStringLiteral("m1"), .name = QStringLiteral("Ada Lovelace"), .userId = QStringLiteral("u1")}),
            TaskMember({.teamMemberId = QStringLiteral("m2"), .name = QStringLiteral("Bo Chen"), .userId = QStringLiteral("u2")})};
    }));
    options.overrides.push_back(projectEpicsProvider.overrideWith([](Ref, QString) -> QCoro::Task<QList<ProjectEpic>> {
        ProjectEpic epic;
        epic.id = QStringLiteral("e1");
        epic.name = QStringLiteral("Onboarding");
        epic.colorCode = QStringLiteral("#e0873a");
        co_return QList<ProjectEpic>{epic};
    }));
    options.overrides.push_back(releasesProvider.overrideWith([](Ref, QString) -> QCoro::Task<QList<ProjectRelease>> {
        ProjectRelease release;
        release.id = QStringLiteral("v1");
        release.name = QStringLiteral("v1.0.0");
        // Makes v1 a release that is already out, the case the software sample's title calls
        // read-only.
        release.isReleased = true;
        co_return QList<ProjectRelease>{release};
    }));
    auto container = std::make_unique<Container>(std::move(options));
    const TaskDetailKey key{QStringLiteral("p1"), QStringLiteral("t1")};
    const TaskKey taskKey{key.projectId, key.taskId};
    // Everything the list shows is loaded before it is built, so the picture shows data, not spinners.
    std::vector<Subscription> keep;
    // The callbacks are empty because the subscriptions matter only as listeners: they are held
    // through the waits and cancelled after the list is built, so no provider is left without one
    // between loading and being read.
    keep.push_back(container->listen(taskDetailProvider(key), [](const auto*, const auto&) {}));
    keep.push_back(container->listen(projectDetailProvider(key.projectId), [](const auto*, const auto&) {}));
    keep.push_back(container->listen(projectPhasesProvider(key.projectId), [](const auto*, const auto&) {}));
    keep.push_back(container->listen(projectMembersProvider(key.projectId), [](const auto*, const auto&) {}));
    keep.push_back(container->listen(projectEpicsProvider(key.projectId), [](const auto*, const auto&) {}));
    keep.push_back(container->listen(releasesProvider(key.projectId), [](const auto*, const auto&) {}));
    keep.push_back(container->listen(customColumnsProvider(key.projectId), [](const auto*, const auto&) {}));
    keep.push_back(container->listen(dependenciesProvider(key.taskId), [](const auto*, const auto&) {}));
    keep.push_back(container->listen(subscribersProvider(key.taskId), [](const auto*, const auto&) {}));
    keep.push_back(container->listen(taskTimeProvider(taskKey), [](const auto*, const auto&) {}));
    keep.push_back(container->listen(recurringScheduleProvider(QStringLiteral("r1")), [](const auto*, const auto&) {}));
    // This result is passed to the list as its task; the waits after it matter only for having
    // finished.
    const TaskDetail task = test::waitFor(container->future(taskDetailProvider(key)));
    test::waitFor(container->future(projectDetailProvider(key.projectId)));
    test::waitFor(container->future(projectPhasesProvider(key.projectId)));
    test::waitFor(container->future(projectMembersProvider(key.projectId)));
    test::waitFor(container->future(projectEpicsProvider(key.projectId)));
    test::waitFor(container->future(releasesProvider(key.projectId)));
    test::waitFor(container->future(customColumnsProvider(key.projectId)));
    test::waitFor(container->future(dependenciesProvider(key.taskId)));
    test::waitFor(container->future(subscribersProvider(key.taskId)));
    test::waitFor(container->future(taskTimeProvider(taskKey)));
    test::waitFor(container->future(recurringScheduleProvider(QStringLiteral("r1"))));

    TaskFieldHooks hooks;
    // The hook does nothing, but gives the list something to call for adding a custom column.
    hooks.addCustomColumn = [](QWidget*, QString) -> QCoro::Task<> { co_return; };
    // The list gets a reference to the container. Moving the unique_ptr into the holder later
    // leaves the Container object at its address, so that reference stays valid.
    auto* list = new TaskFieldList(*container, taskKey, task, true, hooks);
    list->setFixedWidth(560);
    QWidget* cell = titledCell(QString::fromLatin1(sample.title), new FieldsSurface(list));
    // QObject deletes children in the order they were added. Given its parent here, the cell comes
    // before the holder and is deleted first; left to the caller's addWidget, it would join the
    // page after the holder and outlive the container it uses.
    cell->setParent(page);
    for (Subscription& s : keep) s.cancel();
    // The page owns the holder through the parent argument, so the pointer need not be kept.
    // Without it the container and clock would end with this function while the list still used
    // them.
    new ScopeHolder(std::move(clock), std::move(container), page);
    return cell;
}

void buildTaskFields(QWidget* page) {
    QVBoxLayout* column = pageColumn(page);
    auto* row = new QHBoxLayout;
    row->setSpacing(24);
    column->addLayout(row);
    const FieldsSample samples[] = {
        {"A plain task: dates, estimate with logged time, labels, phase, billable, recurring, custom fields", "general",
         false,
         R"({"id": "t1", "name": "Plan", "project_id": "p1", "phase_id": "ph1", "billable": true, "reporter": "Ada Lovelace",
             "created_at": "2026-03-01T10:00:00Z", "start_date": "2026-12-14T00:00:00Z", "end_date": "2026-12-22T00:00:00Z",
             "assignees": ["m1"], "labels": [{"id": "l1", "name": "Backend", "color_code": "#3b82f6"}],
             "total_hours": 2, "total_minutes": 0, "schedule_id": "r1",
             "custom_column_values": {"cost": 1250, "who": ["m1", "m2", "gone"], "kind": "Feature",
                                      "due": "2026-12-30T00:00:00Z", "note": "Needs the legal text"}})"},
        {"A software task: story points, type, epic, a released release (read-only), blocked", "software", false,
         R"({"id": "t1", "name": "Plan", "project_id": "p1", "billable": false, "reporter": "Bo Chen",
             "created_at": "2026-03-01T10:00:00Z", "assignees": ["m1", "m2"], "story_points": 5, "issue_type": "bug",
             "epic_id": "e1", "release_id": "v1", "is_blocked": true})"},
        {"A weighted sub-task: weight (empty on opening) and progress", "general", true,
         R"({"id": "t1", "name": "Plan", "project_id": "p1", "parent_task_id": "par", "complete_ratio": 40,
             "billable": true, "assignees": []})"},
    };
    // Each call builds a separate transport and container, which is why all samples can use the
    // same task id t1 without mixing their data.
    for (const FieldsSample& sample : samples) row->addWidget(fieldsSample(page, sample), 0, Qt::AlignTop);
    row->addStretch(1);
}

}  // namespace

QList<Page> fieldPages() {
    return {{QStringLiteral("taskFields"), buildTaskFields}};
}

}  // namespace tallowen::gallery
