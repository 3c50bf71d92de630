/*
 * Turns the Home screens' questions into HTTP requests and the loosely typed JSON replies into
 * value types. A typical method builds its query, awaits apiCall on the shared client_, unwraps
 * the reply with ApiEnvelope and hands the rows to a reader. The readers differ in strictness:
 * some drop a row that lacks its ids, while a wrongly typed value elsewhere can fail the whole
 * load. Paging, sorting and limits are asked of the service and not applied again here.
 */
#include "features/home/data/home_api.h"

#include "core/json/record_json.h"
#include "core/network/api_call.h"
#include "core/network/api_envelope.h"
#include "core/network/http_client.h"
#include "core/network/loose_json.h"
#include "core/network/network_providers.h"
#include "core/utils/errors.h"
#include "core/utils/worker_thread.h"

namespace tallowen {

// A null or absent name becomes an empty text, so a reader of the value can't tell the two cases
// from a project whose name is really empty. The colour and the start date stay optional.
TeamProjectLookup TeamProjectLookup::fromJson(const JsonValue& json) {
    record_json::requireMap(json);
    TeamProjectLookupFields f;
    f.color = json["color_code"].toOptionalString();
    f.id = record_json::textFormOf(json["id"]);
    const JsonValue name = json["name"];
    f.name = name.isNullOrAbsent() ? QString() : record_json::textFormOf(name);
    f.startDate = LooseDate::read(json["start_date"]);
    return TeamProjectLookup(std::move(f));
}

// Writes the same four keys that fromJson reads, so a key changed in one has to change in the
// other. `**this` applies the type's own dereference operator, which gives the fields it holds.
JsonObjectWriter TeamProjectLookup::toJson() const {
    const TeamProjectLookupFields& f = **this;
    JsonObjectWriter json;
    json.setOptional("color_code", f.color).set("id", f.id).set("name", f.name);
    json.setOptional("start_date", f.startDate);
    return json;
}

namespace {

QString textOrEmpty(const JsonValue& value) {
    return value.isNullOrAbsent() ? QString() : record_json::textFormOf(value);
}

}  // namespace

HomeMention HomeMention::fromJson(const JsonValue& json) {
    record_json::requireMap(json);
    HomeMentionFields f;
    f.id = record_json::textFormOf(json["id"]);
    f.taskId = record_json::textFormOf(json["task_id"]);
    f.taskName = textOrEmpty(json["task_name"]);
    f.projectId = record_json::textFormOf(json["project_id"]);
    f.projectName = textOrEmpty(json["project_name"]);
    f.projectColor = json["project_color"].toOptionalString();
    f.authorName = textOrEmpty(json["author_name"]);
    f.authorAvatarUrl = json["author_avatar_url"].toOptionalString();
    f.authorTeamMemberId = json["author_team_member_id"].toOptionalString();
    f.excerpt = textOrEmpty(json["excerpt"]);
    const JsonValue createdAt = json["created_at"];
    // Only a text is tried as a date; with a number or null under the key, createdAt keeps its
    // default and the mention is still read.
    if (createdAt.isString()) f.createdAt = LooseDate::readText(createdAt.toString());
    return HomeMention(std::move(f));
}

// Stays alive while nothing watches it, so screens that come and go share one HomeApi built on the
// client from dioProvider.
const Provider<std::shared_ptr<HomeApi>> homeApiProvider(
    [](Ref ref) { return std::make_shared<HomeApi>(ref.watch(dioProvider)); },
    ProviderOptions{.autoDispose = false, .name = "homeApiProvider"});

QCoro::Task<QList<TeamProjectLookup>> HomeApi::teamProjects() const {
    const HttpResponse reply = co_await apiCall(client_, "GET", QStringLiteral("/api/v1/home/team-projects"));
    co_return readEach<TeamProjectLookup>(ApiEnvelope::bodyList(reply));
}

namespace {

QString twoDigits(int number) {
    return QStringLiteral("%1").arg(number, 2, 10, QLatin1Char('0'));
}

// A calendar day as year-month-day without a time, the form the date range requests send: the 7th
// of March ends in "-03-07". Month and day are padded to two digits, the year is written as it is.
QString dayText(QDate day) {
    return QString::number(day.year()) + u'-' + twoDigits(day.month()) + u'-' + twoDigits(day.day());
}

// The value of the query key "group_by": "1" asks for tasks the member gave to others, "0" for the
// member's own. Requests with a fixed side write the same digits directly.
QString groupBy(bool assignedByMe) {
    return assignedByMe ? QStringLiteral("1") : QStringLiteral("0");
}

// The text form of an id: a text as it is, anything else as written in JSON.
QString idOf(const JsonValue& value) {
    return record_json::textFormOf(value);
}

// A name: empty when absent or null, else its text form.
QString nameOf(const JsonValue& value) {
    return value.isNullOrAbsent() ? QString() : record_json::textFormOf(value);
}

// A row of the recent or time-logged tasks; none for a row that names no task or no project.
std::optional<ActivityTask> activityOf(const JsonValue& item, std::string_view instantKey) {
    const JsonValue taskId = item["task_id"];
    const JsonValue projectId = item["project_id"];
    // Checked before the other keys are read, so a dropped row can't fail the load through a
    // colour or status of the wrong type. readWorkItem deliberately reads in the opposite order.
    if (taskId.isNullOrAbsent() || projectId.isNullOrAbsent()) return std::nullopt;
    ActivityTaskFields f;
    f.taskId = idOf(taskId);
    f.taskName = nameOf(item["task_name"]);
    f.projectId = idOf(projectId);
    f.projectName = nameOf(item["project_name"]);
    f.projectColor = item["project_color"].toOptionalString();
    f.statusName = item["task_status"].toOptionalString();
    f.statusColor = item["status_color"].toOptionalString();
    // The only key that differs between the two lists: "last_activity_at" for recent tasks,
    // "last_logged_at" for time-logged ones.
    f.at = LooseDate::read(item[instantKey]);
    f.loggedSeconds = LooseInt::read(item["total_time_logged"]);
    return ActivityTask(std::move(f));
}

// Keeps the order of the reply and leaves out rows without a task or project, so the list can be
// shorter than the limit that was asked for.
QList<ActivityTask> activitiesOf(const HttpResponse& reply, std::string_view instantKey) {
    QList<ActivityTask> rows;
    for (const JsonValue& item : ApiEnvelope::bodyList(reply)) {
        if (std::optional<ActivityTask> row = activityOf(item, instantKey)) rows.push_back(std::move(*row));
    }
    return rows;
}

}  // namespace

QCoro::Task<QList<HomeMention>> HomeApi::mentions(int limit) const {
    const HttpQuery query{{QStringLiteral("limit"), QString::number(limit)}};
    const HttpResponse reply = co_await apiCall(client_, "GET", QStringLiteral("/api/v1/home/mentions"), query);
    co_return readEach<HomeMention>(ApiEnvelope::bodyList(reply));
}

// The arguments are taken by value because the coroutine suspends while the request runs; a
// reference could then point to something the caller has already destroyed. Both days are sent
// without a time, and the time zone goes along as its own key.
QCoro::Task<QList<CalendarTask>> HomeApi::calendarTasks(QDate start, QDate end, bool assignedByMe,
                                                         QString timeZone) const {
    const HttpQuery query{{QStringLiteral("start_date"), dayText(start)},
                          {QStringLiteral("end_date"), dayText(end)},
                          {QStringLiteral("group_by"), groupBy(assignedByMe)},
                          {QStringLiteral("time_zone"), timeZone}};
    const HttpResponse reply =
        co_await apiCall(client_, "GET", QStringLiteral("/api/v1/home/tasks-by-date-range"), query);
    // A busy month holds thousands of tasks: they are read on a worker while the interface thread goes on;
    // the worker lets go of its share of the reply before it ends (see TasksApi::list). Named before the
    // await, as the rule for awaited calls asks.
    std::function<QList<CalendarTask>()> read = [reply]() mutable {
        const HttpResponse kept = std::move(reply);
        // Needs a name: an unnamed temporary would end with its own statement, before the rows are
        // read.
        const SharedTextScope shared;
        return readEach<CalendarTask>(ApiEnvelope::bodyList(kept));
    };
    co_return co_await onWorkerThread<QList<CalendarTask>>(std::move(read));
}

// Has three outcomes: an item, none for a row that can't be used, which tasksDue skips, or an
// exception, which ends the loop there and fails the whole call.
static std::optional<WorkItem> readWorkItem(const JsonValue& json) {
    record_json::requireMap(json);
    const auto text = [](const JsonValue& value) {
        return value.isNullOrAbsent() ? QString()
               : value.isString()     ? value.toString()
                                      : record_json::textFormOf(value);
    };
    // Read first, so that a colour or status of the wrong kind fails the whole list even on a skipped item.
    WorkItem item;
    item.projectColor = record_json::sharedOptionalText(json["project_color"]);
    item.statusId = record_json::sharedOptionalText(json["status_id"]);
    item.statusColor = record_json::sharedOptionalText(json["status_color"]);
    const JsonValue id = json["id"];
    const JsonValue projectId = json["project_id"];
    // Without an id or a project the item could be neither opened nor completed.
    if (id.isNullOrAbsent() || projectId.isNullOrAbsent()) return std::nullopt;
    const JsonValue end = json["end_date"];
    // A due date counts only as a text that parses to a valid moment. An item that passes both
    // checks can therefore be placed on a local day by dueOn and withinWeek.
    if (!end.isString()) return std::nullopt;
    const std::optional<QDateTime> due = LooseDate::read(end);
    if (!due || !due->isValid()) return std::nullopt;
    item.due = *due;
    item.id = text(id);
    item.projectId = text(projectId);
    item.name = text(json["name"]);
    item.projectName = text(json["project_name"]);
    item.statusName = text(json["status_name"]);
    if (json["is_completed"].toOptionalBool().value_or(false)) {
        item.category = WorkState::done;
    } else if (json["is_doing"].toOptionalBool().value_or(false)) {
        item.category = WorkState::doing;
    }
    return item;
}

// The time zone stands between the two moments, so take care with the argument order: swapped
// moments would still compile. Only their local days are sent. For a week from Sunday the 3rd to
// Saturday the 9th with no clock change, weekRequestRange gives the 2nd and the 10th, and
// withinWeek later drops the extra days.
QCoro::Task<QList<WorkItem>> HomeApi::tasksDue(QDateTime start, QString timeZone, QDateTime end) const {
    const HttpQuery query{{QStringLiteral("start_date"), dayText(start.toLocalTime().date())},
                          {QStringLiteral("end_date"), dayText(end.toLocalTime().date())},
                          {QStringLiteral("group_by"), QStringLiteral("0")},
                          {QStringLiteral("time_zone"), timeZone}};
    const HttpResponse reply =
        co_await apiCall(client_, "GET", QStringLiteral("/api/v1/home/tasks-by-date-range"), query);
    QList<WorkItem> items;
    for (const JsonValue& element : ApiEnvelope::bodyList(reply)) {
        if (std::optional<WorkItem> item = readWorkItem(element)) items.push_back(std::move(*item));
    }
    co_return items;
}

QCoro::Task<HomePreferencesReply> HomeApi::preferences() const {
    // The service's own copy or nothing: an older answer from the cache would be taken for it and could
    // replace a newer layout.
    RequestOptions options;
    options.noCache = true;
    const HttpResponse reply =
        co_await apiCall(client_, "GET", QStringLiteral("/api/v1/home/preferences"), {}, std::nullopt, options);
    const JsonValue body = ApiEnvelope::bodyMap(reply);
    HomePreferencesReply result;
    const JsonValue document = body["preferences"];
    // Anything but an object under the key leaves the preferences at their default, while the time
    // of the last update is still read. The document is passed on as JSON bytes and its content is
    // not looked into here.
    if (document.isObject()) result.preferences = toJsonBytes(toOrderedJson(document));
    result.updatedAt = LooseDate::read(body["updated_at"]);
    co_return result;
}

// Takes the document already encoded and moves it into the request; its content is not checked
// before it is sent.
QCoro::Task<> HomeApi::savePreferences(QByteArray document) const {
    const HttpQuery none;
    co_await apiWrite(client_, "PUT", QStringLiteral("/api/v1/home/preferences"), none, std::move(document));
}

QCoro::Task<FocusTime> HomeApi::focusTime(HomePeriod period, QString timeZone) const {
    const HttpQuery query{{QStringLiteral("period"), homePeriodName(period)}, {QStringLiteral("time_zone"), timeZone}};
    const HttpResponse reply =
        co_await apiCall(client_, "GET", QStringLiteral("/api/v1/logs/user-time-logged-summary"), query);
    const JsonValue body = ApiEnvelope::bodyMap(reply);
    // Filled by position with two values of the same type, billable first: swapping them would
    // compile and mix up the two sums.
    co_return FocusTime{LooseInt::read(body["billable_seconds"]), LooseInt::read(body["non_billable_seconds"])};
}

// The five numbers are read one by one and taken as the service counts them, for the side chosen
// by `assignedByMe` and the given time zone.
QCoro::Task<HomeTaskStats> HomeApi::taskStats(bool assignedByMe, QString timeZone) const {
    const HttpQuery query{{QStringLiteral("group_by"), groupBy(assignedByMe)}, {QStringLiteral("time_zone"), timeZone}};
    const HttpResponse reply = co_await apiCall(client_, "GET", QStringLiteral("/api/v1/home/task-stats"), query);
    const JsonValue body = ApiEnvelope::bodyMap(reply);
    HomeTaskStats stats;
    stats.today = LooseInt::read(body["today"]);
    stats.week = LooseInt::read(body["week"]);
    stats.overdue = LooseInt::read(body["overdue"]);
    stats.completedToday = LooseInt::read(body["completed_today"]);
    stats.completedWeek = LooseInt::read(body["completed_week"]);
    co_return stats;
}

QCoro::Task<QList<ActivityTask>> HomeApi::recentTasks(int limit) const {
    const HttpQuery query{{QStringLiteral("limit"), QString::number(limit)}};
    const HttpResponse reply =
        co_await apiCall(client_, "GET", QStringLiteral("/api/v1/logs/user-recent-tasks"), query);
    // The key names the moment shown for a row and has to fit this request, as the other list
    // keeps its moment under another key.
    co_return activitiesOf(reply, "last_activity_at");
}

QCoro::Task<QList<ActivityTask>> HomeApi::timeLoggedTasks(int limit) const {
    const HttpQuery query{{QStringLiteral("limit"), QString::number(limit)}};
    const HttpResponse reply =
        co_await apiCall(client_, "GET", QStringLiteral("/api/v1/logs/user-time-logged-tasks"), query);
    co_return activitiesOf(reply, "last_logged_at");
}

namespace {

HomeTaskPage taskPageOf(const JsonValue& body) {
    HomeTaskPage page;
    const SharedTextScope shared;
    // The rows lie under "tasks" while the counts lie beside that key at the top level, which is
    // why the counts are read from the whole body.
    page.tasks = readEach<HomeTask>(asJsonList(body["tasks"]));
    page.counts = HomeTaskCounts::fromJson(body);
    return page;
}

}  // namespace

QCoro::Task<HomeTaskPage> HomeApi::myTasksPage(MyTasksQuery query, QString timeZone) const {
    // Unassigned tasks have a path of their own; the other views share one path, and the rest of
    // the query, page and filters included, travels in the keys that params builds.
    const QString path = query.view == MyTasksView::unassigned ? QStringLiteral("/api/v1/home/unassigned-tasks")
                                                               : QStringLiteral("/api/v1/home/tasks");
    const HttpResponse reply = co_await apiCall(client_, "GET", path, query.params(timeZone));
    co_return taskPageOf(ApiEnvelope::bodyMap(reply));
}

// Sends neither a page nor a size, unlike priorities and assignedByMe, so how many rows come back
// is up to the service.
QCoro::Task<HomeTaskPage> HomeApi::myTasks(QString timeZone) const {
    const HttpQuery query{{QStringLiteral("group_by"), QStringLiteral("0")},
                          {QStringLiteral("current_tab"), QStringLiteral("All")},
                          {QStringLiteral("time_zone"), timeZone}};
    const HttpResponse reply = co_await apiCall(client_, "GET", QStringLiteral("/api/v1/home/tasks"), query);
    co_return taskPageOf(ApiEnvelope::bodyMap(reply));
}

QCoro::Task<QList<StatusOption>> HomeApi::projectStatuses(QString projectId) const {
    const HttpQuery query{{QStringLiteral("project"), projectId}};
    const HttpResponse reply = co_await apiCall(client_, "GET", QStringLiteral("/api/v1/statuses"), query);
    co_return readEach<StatusOption>(ApiEnvelope::bodyList(reply));
}

// `currentTab` is sent unchanged, so it should be a text that homeTabWire gives. The page is fixed
// at the first 50 rows with pinned ones asked for first, and there is no parameter to reach a
// later page.
QCoro::Task<HomeTaskPage> HomeApi::priorities(bool assignedByMe, QString currentTab, QString timeZone) const {
    const HttpQuery query{{QStringLiteral("group_by"), groupBy(assignedByMe)},
                          {QStringLiteral("current_tab"), currentTab},
                          {QStringLiteral("time_zone"), timeZone},
                          {QStringLiteral("index"), QStringLiteral("1")},
                          {QStringLiteral("size"), QStringLiteral("50")},
                          {QStringLiteral("pin_first"), QStringLiteral("true")}};
    const HttpResponse reply = co_await apiCall(client_, "GET", QStringLiteral("/api/v1/home/tasks"), query);
    co_return taskPageOf(ApiEnvelope::bodyMap(reply));
}

QCoro::Task<> HomeApi::setPinned(QString taskId, bool pinned) const {
    // A 409 carries the limit in its body; every other status outside 2xx is a failure.
    RequestOptions options;
    options.lastValidStatus = 409;
    // The id is encoded so that a slash or question mark in it stays part of this one path
    // segment.
    const QString path = QStringLiteral("/api/v1/home/pinned-tasks/") + encodePathSegment(taskId);
    const HttpResponse reply = co_await apiCall(client_, pinned ? "POST" : "DELETE", path, {}, std::nullopt, options);
    // A reply whose body holds {"body": {"limit": 3}} throws PinLimitException with 3, which lets
    // the caller name the limit. A 409 without that inner object falls through to the range check
    // below and is raised as an ordinary failure.
    if (reply.status() == 409) {
        const JsonValue body = reply.body();
        const JsonValue inner = body.isObject() ? body["body"] : JsonValue();
        if (inner.isObject()) throw PinLimitException(LooseInt::read(inner["limit"]));
    }
    // Needed because the raised lastValidStatus lets more than the 409 through: a 404, for
    // instance, arrives here as a normal reply and would otherwise pass for success.
    if (reply.status() < 200 || reply.status() > 299)
        AppException::from(HttpFailure(HttpFailure::Kind::BadResponse, reply.request(), reply))->raise();
    (void)ApiEnvelope::body(reply);
}

QCoro::Task<MyProgress> HomeApi::myProgress(bool assignedByMe, QString timeZone) const {
    const HttpQuery query{{QStringLiteral("group_by"), groupBy(assignedByMe)}, {QStringLiteral("time_zone"), timeZone}};
    const HttpResponse reply = co_await apiCall(client_, "GET", QStringLiteral("/api/v1/home/my-progress"), query);
    const JsonValue body = ApiEnvelope::bodyMap(reply);
    const auto countsOf = [](const JsonValue& part) {
        if (!part.isObject()) return ProgressCounts{};
        return ProgressCounts{LooseInt::read(part["total"]), LooseInt::read(part["todo"]), LooseInt::read(part["doing"]),
                              LooseInt::read(part["done"])};
    };
    co_return MyProgress{countsOf(body["today"]), countsOf(body["week"])};
}

// Reads two counts, although the path speaks of a percentage. Working out the share, and the case
// of a total of zero, is left to the caller.
QCoro::Task<TodayProgress> HomeApi::todayProgress() const {
    const HttpResponse reply = co_await apiCall(
        client_, "GET", QStringLiteral("/api/v1/personal-overview/completed-tasks-today-percentage"));
    const JsonValue body = ApiEnvelope::bodyMap(reply);
    co_return TodayProgress{LooseInt::read(body["completed_tasks"]), LooseInt::read(body["total_tasks"])};
}

// Mind the order of the two numbers: the page size comes first, then the page. Both are plain
// ints, so a swap would go unnoticed.
QCoro::Task<TeamPage> HomeApi::teamMembers(int limit, int page, QString search) const {
    HttpQuery query{{QStringLiteral("index"), QString::number(page)},
                    {QStringLiteral("size"), QString::number(limit)},
                    {QStringLiteral("field"), QStringLiteral("name")},
                    {QStringLiteral("order"), QStringLiteral("ascend")}};
    // The key is left out entirely for an empty search, so no blank search term is sent.
    if (!search.isEmpty()) query.push_back({QStringLiteral("search"), search});
    const HttpResponse reply = co_await apiCall(client_, "GET", QStringLiteral("/api/v1/team-members"), query);
    const JsonValue body = ApiEnvelope::bodyMap(reply);
    TeamPage result;
    // The service's count, not lowered for rows skipped below: a page of 20 with two inactive
    // members gives 18 people. Paging should go by this total and the page size, not by the length
    // of the list.
    result.total = LooseInt::read(body["total"]);
    for (const JsonValue& row : asJsonList(body["data"])) {
        const bool pending = row["pending_invitation"].isBool() && row["pending_invitation"].toBool();
        // Drops a member only when "active" is really false and no invitation is pending. An
        // invited person marked inactive stays in the list, and so does a row without the key.
        if (row["active"].isBool() && !row["active"].toBool() && !pending) continue;
        TeamPerson person;
        person.id = record_json::textFormOf(row["id"]);
        person.name = textOrEmpty(row["name"]);
        person.email = textOrEmpty(row["email"]);
        // Another type than a text under these keys fails the whole load.
        person.avatarUrl = row["avatar_url"].toOptionalString();
        person.jobTitle = row["job_title"].toOptionalString();
        person.role = row["role_name"].toOptionalString();
        person.isPending = pending;
        result.people.push_back(std::move(person));
    }
    co_return result;
}

QCoro::Task<QList<RecentProject>> HomeApi::recentProjects() const {
    const HttpQuery query{{QStringLiteral("view"), QStringLiteral("0")}, {QStringLiteral("limit"), QStringLiteral("12")}};
    const HttpResponse reply = co_await apiCall(client_, "GET", QStringLiteral("/api/v1/home/projects"), query);
    co_return mapEach(ApiEnvelope::bodyList(reply), [](const JsonValue& item) {
        // The values go in by position, and the last field is left at its default because nothing
        // in this reply fills it.
        return RecentProject{item["color_code"].toOptionalString(), idOf(item["id"]), nameOf(item["name"]), {}};
    });
}

QCoro::Task<MyTasksFilterOptions> HomeApi::myTasksFilterOptions(MyTasksView view) const {
    const HttpQuery query{{QStringLiteral("group_by"), myTasksViewGroupBy(view)}};
    const HttpResponse reply =
        co_await apiCall(client_, "GET", QStringLiteral("/api/v1/home/tasks/filter-options"), query);
    const JsonValue body = ApiEnvelope::bodyMap(reply);
    MyTasksFilterOptions options;
    options.projects = mapEach(asJsonList(body["projects"]), [](const JsonValue& item) {
        return FilterChoice{idOf(item["project_id"]), nameOf(item["project_name"])};
    });
    // Statuses are offered by name and colour and carry no id, unlike the project and assignee
    // choices.
    options.statuses = mapEach(asJsonList(body["statuses"]), [](const JsonValue& item) {
        return StatusChoice{nameOf(item["name"]), item["color_code"].toOptionalString()};
    });
    options.assignees = mapEach(asJsonList(body["assignees"]), [](const JsonValue& item) {
        const JsonValue id = item["team_member_id"];
        const JsonValue name = item["name"];
        // An assignee without a name is labelled with the id, so the menu never shows a blank
        // entry for a null name. A project in the same case keeps an empty label.
        return FilterChoice{idOf(id), name.isNullOrAbsent() ? idOf(id) : record_json::textFormOf(name)};
    });
    co_return options;
}

QCoro::Task<QList<AssignedTask>> HomeApi::assignedByMe(QString timeZone) const {
    const HttpQuery query{{QStringLiteral("group_by"), QStringLiteral("1")},
                          {QStringLiteral("current_tab"), QStringLiteral("All")},
                          {QStringLiteral("time_zone"), timeZone},
                          {QStringLiteral("index"), QStringLiteral("1")},
                          {QStringLiteral("size"), QStringLiteral("5")},
                          {QStringLiteral("sort_field"), QStringLiteral("end_date")},
                          {QStringLiteral("sort_order"), QStringLiteral("asc")}};
    const HttpResponse reply = co_await apiCall(client_, "GET", QStringLiteral("/api/v1/home/tasks"), query);
    const JsonValue body = ApiEnvelope::bodyMap(reply);
    // Opened after the last await, so the coroutine never suspends while the scope is open, and it
    // lasts until the whole list has been built.
    const SharedTextScope shared;
    co_return mapEach(asJsonList(body["tasks"]), [](const JsonValue& item) {
        // Each row is read twice: HomeTask takes the task itself, and the loop below fills the
        // list of people, which starts out empty.
        AssignedTask assigned{{}, HomeTask::fromJson(item)};
        for (const JsonValue& person : asJsonList(item["assignees"])) {
            const JsonValue name = person["name"];
            std::optional<QString> avatar = person["avatar_url"].toOptionalString();
            // An empty address becomes none, so a view has a single case to test for a person
            // without a picture.
            if (avatar && avatar->isEmpty()) avatar.reset();
            assigned.assignees.push_back(
                AssignedPerson{name.isNullOrAbsent() ? QString() : record_json::textFormOf(name), avatar});
        }
        return assigned;
    });
}

QCoro::Task<QList<ClientLookup>> HomeApi::clients() const {
    const HttpResponse reply = co_await apiCall(client_, "GET", QStringLiteral("/api/v1/clients/lookup"));
    QList<ClientLookup> clients;
    for (const JsonValue& item : ApiEnvelope::bodyList(reply)) {
        const JsonValue id = item["id"];
        // A client without an id is skipped, while one without a name stays in the list with an
        // empty name.
        if (id.isNullOrAbsent()) continue;
        const JsonValue name = item["name"];
        clients.push_back(ClientLookup{record_json::textFormOf(id),
                                       name.isNullOrAbsent() ? QString() : record_json::textFormOf(name)});
    }
    co_return clients;
}

}  // namespace tallowen
