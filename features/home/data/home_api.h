#pragma once
// The Home service client: the member's Home preferences document, the summary counters, focus time,
// recent and time-logged tasks, recent projects, the my-tasks pages and their filter options, the tasks of
// a date range, and the team's projects and clients for pickers and filters.
#include <QByteArray>
#include <QCoroTask>
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <exception>
#include <memory>
#include <optional>

#include "core/state/providers.h"
#include "core/utils/record.h"
#include "features/calendar/data/calendar_task.h"
#include "features/home/data/home_task.h"
#include "features/home/data/home_widget_id.h"
#include "features/home/data/my_tasks_query.h"
#include "features/home/application/progress_logic.h"

namespace tallowen {

class HttpClient;
class JsonValue;
class JsonObjectWriter;

struct TeamProjectLookupFields {
    std::optional<QString> color;  // a hex colour
    QString id;
    QString name;
    std::optional<QDateTime> startDate;

    bool operator==(const TeamProjectLookupFields&) const = default;
    template <class Visit>
    void forEachField(Visit&& visit) const {
        visit("color", color), visit("id", id), visit("name", name), visit("startDate", startDate);
    }
};

// A project of the active team, for pickers and filters. Given by GET /api/v1/home/team-projects.
class TeamProjectLookup : public Record<TeamProjectLookup, TeamProjectLookupFields> {
public:
    static constexpr const char* kTypeName = "TeamProjectLookup";
    using Record::Record;

    // "id" and "name" in their text forms ("name" empty when null); "color_code" a text or null (another
    // type fails the reading); "start_date" read leniently as ISO-8601 (anything else gives none).
    static TeamProjectLookup fromJson(const JsonValue& json);
    JsonObjectWriter toJson() const;
};

// A client of the team, for filters: its id and name (empty when missing). Given by GET /api/v1/clients/lookup.
struct ClientLookup {
    QString id;
    QString name;
    bool operator==(const ClientLookup&) const = default;
};

// The stored Home preferences document. Given by GET /api/v1/home/preferences.
struct HomePreferencesReply {
    QByteArray preferences = QByteArrayLiteral("{}");  // the document as compact JSON text; "{}" when not a map
    std::optional<QDateTime> updatedAt;
    bool operator==(const HomePreferencesReply&) const = default;
};

// Billable and non-billable seconds of a period. Given by GET /api/v1/logs/user-time-logged-summary.
struct FocusTime {
    qint64 billable = 0;
    qint64 nonBillable = 0;
    bool operator==(const FocusTime&) const = default;
};

// The member's tasks of a period by state. Part of GET /api/v1/home/my-progress.
struct ProgressCounts {
    qint64 total = 0;
    qint64 todo = 0;
    qint64 doing = 0;
    qint64 done = 0;
    bool operator==(const ProgressCounts&) const = default;
};

// Today's and this week's progress. Given by GET /api/v1/home/my-progress.
struct MyProgress {
    ProgressCounts today;
    ProgressCounts week;
    bool operator==(const MyProgress&) const = default;
};

// Today's completed share. Given by GET /api/v1/personal-overview/completed-tasks-today-percentage.
struct TodayProgress {
    qint64 completed = 0;
    qint64 total = 0;
    bool operator==(const TodayProgress&) const = default;
};

// A person of the active team. Part of GET /api/v1/team-members.
struct TeamPerson {
    QString id;
    QString name;
    QString email;
    std::optional<QString> avatarUrl;
    std::optional<QString> jobTitle;
    std::optional<QString> role;
    bool isPending = false;  // invited, has not joined yet
    bool operator==(const TeamPerson&) const = default;
};

// One page of the team: its people in the service's order and the service's total.
struct TeamPage {
    QList<TeamPerson> people;
    qint64 total = 0;
    bool operator==(const TeamPage&) const = default;
};

// The summary counters. Given by GET /api/v1/home/task-stats.
struct HomeTaskStats {
    qint64 completedToday = 0;
    qint64 completedWeek = 0;
    qint64 overdue = 0;
    qint64 today = 0;
    qint64 week = 0;
    bool operator==(const HomeTaskStats&) const = default;
};

struct ActivityTaskFields {
    QString taskId;
    QString taskName;
    QString projectId;
    QString projectName;
    std::optional<QString> projectColor;  // a hex colour
    std::optional<QString> statusName;
    std::optional<QString> statusColor;
    std::optional<QDateTime> at;  // the last activity, or the last time logged
    qint64 loggedSeconds = 0;

    bool operator==(const ActivityTaskFields&) const = default;
    template <class Visit>
    void forEachField(Visit&& visit) const {
        visit("taskId", taskId), visit("taskName", taskName), visit("projectId", projectId);
        visit("projectName", projectName), visit("projectColor", projectColor), visit("statusName", statusName);
        visit("statusColor", statusColor), visit("at", at), visit("loggedSeconds", loggedSeconds);
    }
};

// A task the member worked on lately. Given by GET /api/v1/logs/user-recent-tasks and
// /api/v1/logs/user-time-logged-tasks.
class ActivityTask : public Record<ActivityTask, ActivityTaskFields> {
public:
    static constexpr const char* kTypeName = "ActivityTask";
    using Record::Record;
};

// One page of the my-tasks table. Given by GET /api/v1/home/tasks and /api/v1/home/unassigned-tasks.
struct HomeTaskPage {
    HomeTaskCounts counts{HomeTaskCountsFields{}};
    QList<HomeTask> tasks;
    bool operator==(const HomeTaskPage&) const = default;
};

// A project the member opened lately. Given by GET /api/v1/home/projects (which never sends a start).
struct RecentProject {
    std::optional<QString> color;  // a hex colour
    QString id;
    QString name;
    std::optional<QDateTime> startDate;
    bool operator==(const RecentProject&) const = default;
};

struct FilterChoice {
    QString id;
    QString name;
    bool operator==(const FilterChoice&) const = default;
};

struct StatusChoice {
    QString name;
    std::optional<QString> color;  // a hex colour
    bool operator==(const StatusChoice&) const = default;
};

// The choices of the my-tasks filter menus. Given by GET /api/v1/home/tasks/filter-options.
struct MyTasksFilterOptions {
    QList<FilterChoice> projects;
    QList<StatusChoice> statuses;
    QList<FilterChoice> assignees;
    bool operator==(const MyTasksFilterOptions&) const = default;
};

// Someone the member gave a task to, as the compact assigned-by-me card shows them.
struct AssignedPerson {
    QString name;
    std::optional<QString> avatarUrl;  // none when absent or empty
    bool operator==(const AssignedPerson&) const = default;
};

// A task the member assigned to others, with its assignees. Given by GET /api/v1/home/tasks (group_by 1).
struct AssignedTask {
    QList<AssignedPerson> assignees;
    HomeTask task;
    bool operator==(const AssignedTask&) const = default;
};

struct HomeMentionFields {
    std::optional<QString> authorAvatarUrl;
    QString authorName;
    std::optional<QString> authorTeamMemberId;
    std::optional<QDateTime> createdAt;
    QString excerpt;
    QString id;
    std::optional<QString> projectColor;  // a hex colour
    QString projectId;
    QString projectName;
    QString taskId;
    QString taskName;

    bool operator==(const HomeMentionFields&) const = default;
    template <class Visit>
    void forEachField(Visit&& visit) const {
        visit("authorAvatarUrl", authorAvatarUrl), visit("authorName", authorName);
        visit("authorTeamMemberId", authorTeamMemberId), visit("createdAt", createdAt), visit("excerpt", excerpt);
        visit("id", id), visit("projectColor", projectColor), visit("projectId", projectId);
        visit("projectName", projectName), visit("taskId", taskId), visit("taskName", taskName);
    }
};

// A task comment in which someone mentioned the member. Given by GET /api/v1/home/mentions.
class HomeMention : public Record<HomeMention, HomeMentionFields> {
public:
    static constexpr const char* kTypeName = "HomeMention";
    using Record::Record;

    // Ids in their text forms; names and the excerpt empty when absent or null, else their text forms;
    // "created_at" only from an ISO-8601 text. "project_color", "author_avatar_url" and
    // "author_team_member_id" are texts or absent: another type fails the reading.
    static HomeMention fromJson(const JsonValue& json);
};

// The service refused a pin: the member already has `limit` pinned tasks.
class PinLimitException : public std::exception {
public:
    explicit PinLimitException(qint64 limit) : limit_(limit) {}
    qint64 limit() const noexcept { return limit_; }
    const char* what() const noexcept override { return "pin limit reached"; }

private:
    qint64 limit_;
};

// Stateless; replies go through the envelope rules, and a reply that breaks a reading rule fails the
// whole operation. The time zone passed is the member's time-zone name, or "UTC" without one.
class HomeApi {
public:
    explicit HomeApi(std::shared_ptr<HttpClient> client) : client_(std::move(client)) {}

    // The tasks due from `start` to `end` (calendar days as given, no zone conversion).
    QCoro::Task<QList<CalendarTask>> calendarTasks(QDate start, QDate end, bool assignedByMe, QString timeZone) const;
    // The member's tasks due between the local days of `start` and `end`, as progress work items. Items
    // without a readable due moment, and items without an id or a project, are left out.
    QCoro::Task<QList<WorkItem>> tasksDue(QDateTime start, QString timeZone, QDateTime end) const;
    QCoro::Task<HomePreferencesReply> preferences() const;
    // Sends the document (JSON text of an object) as the whole body; a refusal fails.
    QCoro::Task<> savePreferences(QByteArray document) const;
    QCoro::Task<FocusTime> focusTime(HomePeriod period, QString timeZone) const;
    QCoro::Task<HomeTaskStats> taskStats(bool assignedByMe, QString timeZone) const;
    QCoro::Task<MyProgress> myProgress(bool assignedByMe, QString timeZone) const;
    QCoro::Task<TodayProgress> todayProgress() const;
    // A page of the team by name; people who left are skipped unless their invitation is open.
    QCoro::Task<TeamPage> teamMembers(int limit = 6, int page = 1, QString search = {}) const;
    // Rows without a task or project id are left out: they name nothing that could be opened.
    QCoro::Task<QList<ActivityTask>> recentTasks(int limit = 5) const;
    QCoro::Task<QList<ActivityTask>> timeLoggedTasks(int limit = 5) const;
    QCoro::Task<HomeTaskPage> myTasksPage(MyTasksQuery query, QString timeZone) const;
    QCoro::Task<QList<RecentProject>> recentProjects() const;
    QCoro::Task<MyTasksFilterOptions> myTasksFilterOptions(MyTasksView view) const;
    // The first five open tasks the member assigned to others, earliest due first. An "avatar_url" that is
    // neither a text nor absent fails the reading.
    QCoro::Task<QList<AssignedTask>> assignedByMe(QString timeZone) const;
    // The latest comments that mention the member, in the service's order.
    QCoro::Task<QList<HomeMention>> mentions(int limit = 5) const;

    // Every open task of the member ("All", assigned to the member), in the service's order.
    QCoro::Task<HomeTaskPage> myTasks(QString timeZone) const;
    // The statuses of a project, in the service's order.
    QCoro::Task<QList<StatusOption>> projectStatuses(QString projectId) const;
    // The first 50 tasks of a tab (its "current_tab" text) of the my-tasks card, pinned ones first, with the counters of every tab.
    QCoro::Task<HomeTaskPage> priorities(bool assignedByMe, QString currentTab, QString timeZone) const;
    // Pins (POST) or unpins (DELETE) a task. A 409 that names the limit under "body" throws
    // PinLimitException; any other status outside 2xx fails, and so does a "done": false reply.
    QCoro::Task<> setPinned(QString taskId, bool pinned) const;

    // In the service's order.
    QCoro::Task<QList<TeamProjectLookup>> teamProjects() const;
    // The team's clients in the service's order; items without an "id" are skipped.
    QCoro::Task<QList<ClientLookup>> clients() const;

private:
    std::shared_ptr<HttpClient> client_;
};

extern const Provider<std::shared_ptr<HomeApi>> homeApiProvider;
TALLOWEN_EXTERN_PROVIDER(homeApiProvider);

}  // namespace tallowen
