// The project finance, expense and rate-card requests of the finance client.
#include "core/json/json_writer.h"
#include "core/network/api_call.h"
#include "core/network/api_envelope.h"
#include "core/network/http_client.h"
#include "core/utils/field_numbers.h"
#include "features/finance/data/finance_api.h"

namespace tallowen {

namespace {

// The two project-finance prefixes end in a slash, so an encoded id is appended directly.
// kRateCard has no trailing slash because importRateRoles posts to it bare, and its other users
// bring their own slash.
const QString kProject = QStringLiteral("/api/v1/project-finance/project/");
const QString kTask = QStringLiteral("/api/v1/project-finance/task/");
const QString kRateCard = QStringLiteral("/api/v1/project-ratecard");

// Ids that become part of a path pass through here, whereas ids in a request body, such as
// project_id, are written as they come. A new request with an id in its path must do the same, or
// a slash in the id would change the address.
QString segment(const QString& id) {
    return encodePathSegment(id);
}

}  // namespace

// The parameters are taken by value because a coroutine can outlive the call that started it, and
// references could dangle once it is suspended. Grouping and filter are turned into their wire
// texts before the request starts.
QCoro::Task<ProjectFinanceData> FinanceApi::projectFinance(QString projectId, FinanceBillable billable,
                                                          FinanceGroup group) const {
    HttpQuery query;
    query.append({QStringLiteral("group_by"), financeGroupWire(group)});
    query.append({QStringLiteral("billable_filter"), financeBillableWire(billable)});
    const HttpResponse reply =
        co_await apiCall(client_, "GET", kProject + segment(projectId) + QStringLiteral("/tasks"), std::move(query));
    co_return ProjectFinanceData::fromJson(ApiEnvelope::bodyMap(reply));
}

// Fetches the children of one task, so both ids are path segments and no grouping is sent. Rows
// keep the order of the reply, and an empty list gives an empty result.
QCoro::Task<QList<FinanceTaskRow>> FinanceApi::projectSubTasks(QString projectId, QString taskId,
                                                              FinanceBillable billable) const {
    HttpQuery query;
    query.append({QStringLiteral("billable_filter"), financeBillableWire(billable)});
    const HttpResponse reply = co_await apiCall(
        client_, "GET", kProject + segment(projectId) + QStringLiteral("/tasks/") + segment(taskId) + QStringLiteral("/subtasks"),
        std::move(query));
    QList<FinanceTaskRow> rows;
    for (const JsonValue& item : ApiEnvelope::bodyList(reply)) rows.append(FinanceTaskRow::fromJson(item));
    co_return rows;
}

// Sends the budget as a JSON number in a PUT and yields no value, so a page that shows the project
// has to reload it separately.
QCoro::Task<> FinanceApi::setProjectBudget(QString projectId, double budget) const {
    JsonObjectWriter body;
    body.set("budget", budget);
    const HttpResponse reply = co_await apiCall(client_, "PUT", kProject + segment(projectId) + QStringLiteral("/budget"),
                                                HttpQuery(), body.toBytes());
    // The returned body is not needed. The call stays so that the reply's envelope is still read
    // before the coroutine completes, as in the other writes here.
    ApiEnvelope::body(reply);
}

// Sends the value as the new fixed cost and does no arithmetic. To add to the existing cost use
// addFixedCost, which works out the sum and then calls this method.
QCoro::Task<> FinanceApi::setFixedCost(QString taskId, double value) const {
    JsonObjectWriter body;
    body.set("fixed_cost", value);
    const HttpResponse reply = co_await apiCall(client_, "PUT", kTask + segment(taskId) + QStringLiteral("/fixed-cost"),
                                                HttpQuery(), body.toBytes());
    ApiEnvelope::body(reply);
}

QCoro::Task<> FinanceApi::setProjectCurrency(QString projectId, QString code) const {
    JsonObjectWriter body;
    // The code is sent in upper case, so "eur" goes out as "EUR" whatever the caller typed.
    body.set("currency", code.toUpper());
    const HttpResponse reply = co_await apiCall(client_, "PUT", kProject + segment(projectId) + QStringLiteral("/currency"),
                                                HttpQuery(), body.toBytes());
    ApiEnvelope::body(reply);
}

// Access is read from the general project record, not from an address under project-finance, and
// ProjectFinanceAccess takes what it needs from that larger object.
QCoro::Task<ProjectFinanceAccess> FinanceApi::projectAccess(QString projectId) const {
    const HttpResponse reply = co_await apiCall(client_, "GET", QStringLiteral("/api/v1/projects/") + segment(projectId));
    co_return ProjectFinanceAccess::fromJson(ApiEnvelope::bodyMap(reply));
}

// Takes the same grouping and filter as projectFinance, so an export can match what a page shows,
// but the result is raw bytes and not records.
QCoro::Task<QByteArray> FinanceApi::exportProjectFinance(QString projectId, FinanceBillable billable,
                                                        FinanceGroup group) const {
    HttpQuery query;
    // The key is spelled groupBy here and group_by in projectFinance, so sharing one query builder
    // between them would change what one of them sends.
    query.append({QStringLiteral("groupBy"), financeGroupWire(group)});
    query.append({QStringLiteral("billable_filter"), financeBillableWire(billable)});
    RequestOptions options;
    // The reply is requested as bytes, which is why exportReplyBytes reads it below and not
    // ApiEnvelope.
    options.responseType = ResponseType::Bytes;
    options.noCache = true;
    const HttpResponse reply = co_await apiCall(client_, "GET", kProject + segment(projectId) + QStringLiteral("/export"),
                                                std::move(query), std::nullopt, std::move(options));
    co_return exportReplyBytes(reply);
}

// addFixedCost requests this same address, but takes only the fixed cost from the reply.
QCoro::Task<TaskCostBreakdownData> FinanceApi::taskBreakdown(QString taskId) const {
    const HttpResponse reply = co_await apiCall(client_, "GET", kTask + segment(taskId) + QStringLiteral("/breakdown"));
    co_return TaskCostBreakdownData::fromJson(ApiEnvelope::bodyMap(reply));
}

// Both numbers go out as given, without clamping, so the caller is responsible for a valid page
// and size.
QCoro::Task<FinanceFixedCosts> FinanceApi::fixedCosts(int page, int pageSize) const {
    HttpQuery query;
    query.append({QStringLiteral("page"), QString::number(page)});
    query.append({QStringLiteral("page_size"), QString::number(pageSize)});
    const HttpResponse reply =
        co_await apiCall(client_, "GET", QStringLiteral("/api/v1/finance-overview/fixed-costs"), std::move(query));
    co_return FinanceFixedCosts::fromJson(ApiEnvelope::bodyMap(reply));
}

QCoro::Task<QList<FinanceOption>> FinanceApi::teamProjects() const {
    const HttpResponse reply = co_await apiCall(client_, "GET", QStringLiteral("/api/v1/home-page/team-projects"));
    QList<FinanceOption> projects;
    // Each item is reduced to its id and name, which is all a FinanceOption receives here.
    for (const JsonValue& item : ApiEnvelope::bodyList(reply))
        projects.append({financeText(item["id"]), financeName(item["name"])});
    co_return projects;
}

// Uses the address of projectFinance with grouping by status and the filter at all. With both
// fixed, the result depends on the project alone, so its provider can be keyed by a plain id.
QCoro::Task<FinanceExpenseTasks> FinanceApi::expenseTasks(QString projectId) const {
    HttpQuery query;
    query.append({QStringLiteral("group_by"), financeGroupWire(FinanceGroup::status)});
    query.append({QStringLiteral("billable_filter"), financeBillableWire(FinanceBillable::all)});
    const HttpResponse reply =
        co_await apiCall(client_, "GET", kProject + segment(projectId) + QStringLiteral("/tasks"), std::move(query));
    co_return FinanceExpenseTasks::fromJson(ApiEnvelope::bodyMap(reply));
}

// Adds to a task's fixed cost in two requests: it reads the current cost from the breakdown, then
// writes the sum. With 120.5 stored and an amount of 30.25, the sum before rounding is 150.75. The
// amount is taken to be in the given currency, as nothing is converted here.
QCoro::Task<> FinanceApi::addFixedCost(QString taskId, double amount, QString currency) const {
    const HttpResponse breakdown =
        co_await apiCall(client_, "GET", kTask + segment(taskId) + QStringLiteral("/breakdown"));
    const std::optional<double> current = breakdownFixedCost(ApiEnvelope::bodyMap(breakdown));
    // A cost that cannot be read stops the method before anything is written. Counting it as zero
    // would replace the stored cost with the new amount alone.
    if (!current) throw RequestException(std::nullopt, kFixedCostUnread.toString());
    // Adding doubles can leave a tiny remainder, as 0.1 + 0.2 gives 0.30000000000000004, so the
    // sum is rounded for its currency before it is sent.
    const double sum = roundToCurrency(*current + amount, currency);
    co_await setFixedCost(taskId, sum);
}

// Returns the project's own roles in reply order. The organisation's templates come from
// rateCardTemplates and rateCardTemplateRoles, under a different address.
QCoro::Task<QList<RateCardRole>> FinanceApi::rateCard(QString projectId) const {
    const HttpResponse reply = co_await apiCall(client_, "GET", kRateCard + QStringLiteral("/project/") + segment(projectId));
    QList<RateCardRole> roles;
    for (const JsonValue& item : ApiEnvelope::bodyList(reply)) roles.append(RateCardRole::fromJson(item));
    co_return roles;
}

// Creates a role without a real rate: it starts at 0 and setRateRole fills it in later. The
// project id travels in the body, so it is not encoded as a path segment.
QCoro::Task<> FinanceApi::addRateRole(QString projectId, QString jobTitleId, bool manDays) const {
    JsonObjectWriter body;
    body.set("project_id", projectId).set("job_title_id", jobTitleId).set("rate", 0);
    // The day rate is left out of the body entirely unless man-days are used, which differs from
    // sending it as 0.
    if (manDays) body.set("man_day_rate", 0);
    const HttpResponse reply = co_await apiCall(client_, "POST", kRateCard + QStringLiteral("/create-project-rate-card-role"),
                                                HttpQuery(), body.toBytes());
    ApiEnvelope::body(reply);
}

// The day rate comes before the hourly rate. Both are doubles, so swapped arguments would compile
// without complaint.
QCoro::Task<> FinanceApi::setRateRole(QString roleId, QString jobTitleId, double manDayRate, double rate) const {
    JsonObjectWriter body;
    // Job title and both rates are sent together, so a caller changing one of them must pass the
    // current values of the others.
    body.set("job_title_id", jobTitleId).set("rate", financeRateWire(rate)).set("man_day_rate", financeRateWire(manDayRate));
    const HttpResponse reply =
        co_await apiCall(client_, "PUT", kRateCard + u'/' + segment(roleId), HttpQuery(), body.toBytes());
    ApiEnvelope::body(reply);
}

QCoro::Task<> FinanceApi::deleteRateRole(QString roleId) const {
    const HttpResponse reply = co_await apiCall(client_, "DELETE", kRateCard + u'/' + segment(roleId));
    ApiEnvelope::body(reply);
}

// Project and member are named by the path, and the role by the body.
QCoro::Task<> FinanceApi::toggleRateMember(QString projectId, QString memberId, QString roleId) const {
    JsonObjectWriter body;
    body.set("project_rate_card_role_id", roleId);
    const HttpResponse reply = co_await apiCall(
        client_, "PUT",
        kRateCard + QStringLiteral("/project/") + segment(projectId) + QStringLiteral("/members/") + segment(memberId) +
            QStringLiteral("/rate-card-role"),
        HttpQuery(), body.toBytes());
    ApiEnvelope::body(reply);
}

QCoro::Task<QList<RateTemplate>> FinanceApi::rateCardTemplates() const {
    HttpQuery query;
    // Requests a single page, number 1 with up to 1000 templates by ascending name. No further
    // page is fetched, so the list holds what that page returns.
    query.append({QStringLiteral("index"), QStringLiteral("1")});
    query.append({QStringLiteral("size"), QStringLiteral("1000")});
    query.append({QStringLiteral("field"), QStringLiteral("name")});
    query.append({QStringLiteral("order"), QStringLiteral("asc")});
    query.append({QStringLiteral("search"), QString()});
    const HttpResponse reply = co_await apiCall(client_, "GET", QStringLiteral("/api/v1/ratecard"), std::move(query));
    QList<RateTemplate> templates;
    // The templates sit under "data" inside the body object, so the body is read as a map first
    // and the list taken from it.
    for (const JsonValue& item : asJsonList(ApiEnvelope::bodyMap(reply)["data"])) templates.append(RateTemplate::fromJson(item));
    co_return templates;
}

QCoro::Task<QList<RateTemplateRole>> FinanceApi::rateCardTemplateRoles(QString templateId) const {
    const HttpResponse reply = co_await apiCall(client_, "GET", QStringLiteral("/api/v1/ratecard/") + segment(templateId));
    QList<RateTemplateRole> roles;
    for (const JsonValue& item : asJsonList(ApiEnvelope::bodyMap(reply)["jobRolesList"]))
        roles.append(RateTemplateRole::fromJson(item));
    co_return roles;
}

// Sends all the roles in one POST to the bare rate-card address, so an import is one request
// however many roles it has.
QCoro::Task<> FinanceApi::importRateRoles(QString projectId, QList<ImportedRateRole> roles) const {
    JsonObjectWriter body;
    // Runs once per role and builds its JSON object. The rates are written as the role holds them,
    // without the financeRateWire step of setRateRole.
    body.set("project_id", projectId).setArray("roles", roles, [](const ImportedRateRole& role) {
        JsonObjectWriter entry;
        entry.set("job_title_id", role.jobTitleId).set("rate", role.rate).set("man_day_rate", role.manDayRate);
        return std::move(entry).take();
    });
    const HttpResponse reply = co_await apiCall(client_, "POST", kRateCard, HttpQuery(), body.toBytes());
    ApiEnvelope::body(reply);
}

// Defines a keyed provider that runs one FinanceApi method. The call argument is written without
// its object and may use key, the name of the lambda's parameter. Commas inside its parentheses do
// not split it, but a type with a comma between angle brackets would be taken as two macro
// arguments. The local api pointer keeps the object alive during the await.
#define FINANCE_FAMILY(T, K, var, call)                                   \
    const FutureProviderFamily<T, K> var(                                  \
        [](Ref ref, K key) -> QCoro::Task<T> {                             \
            const auto api = ref.watch(financeApiProvider);                \
            co_return co_await api->call;                                  \
        },                                                                 \
        ProviderOptions{.name = #var})

// The key joins project, filter and grouping, so each combination has a value of its own.
FINANCE_FAMILY(ProjectFinanceData, ProjectFinanceKey, projectFinanceProvider,
               projectFinance(key.projectId, key.billable, key.group));
FINANCE_FAMILY(ProjectFinanceAccess, QString, projectFinanceAccessProvider, projectAccess(key));
FINANCE_FAMILY(TaskCostBreakdownData, QString, taskBreakdownProvider, taskBreakdown(key));
FINANCE_FAMILY(FinanceFixedCosts, FinancePageKey, financeFixedCostsProvider, fixedCosts(key.page, key.pageSize));
FINANCE_FAMILY(FinanceExpenseTasks, QString, financeExpenseTasksProvider, expenseTasks(key));
FINANCE_FAMILY(QList<RateCardRole>, QString, projectRateCardProvider, rateCard(key));
FINANCE_FAMILY(QList<RateTemplateRole>, QString, rateCardTemplateRolesProvider, rateCardTemplateRoles(key));

#undef FINANCE_FAMILY

// Takes no key, so it is written out: the macro above makes families only.
const FutureProvider<QList<FinanceOption>> financeTeamProjectsProvider(
    [](Ref ref) -> QCoro::Task<QList<FinanceOption>> {
        const auto api = ref.watch(financeApiProvider);
        co_return co_await api->teamProjects();
    },
    ProviderOptions{.name = "financeTeamProjectsProvider"});

const FutureProvider<QList<RateTemplate>> rateCardTemplatesProvider(
    [](Ref ref) -> QCoro::Task<QList<RateTemplate>> {
        const auto api = ref.watch(financeApiProvider);
        co_return co_await api->rateCardTemplates();
    },
    ProviderOptions{.name = "rateCardTemplatesProvider"});

}  // namespace tallowen
