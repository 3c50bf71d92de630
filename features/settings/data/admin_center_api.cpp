/*
 * Turns the administration pages' operations into HTTP requests and the JSON replies into plain
 * value types. Reads go through apiCall, unwrap the reply with ApiEnvelope and convert it field by
 * field with the portal readers. Writes hand a JSON body, or none for a delete, to apiWrite and
 * return no new state; deleting a project goes through ProjectsApi instead. The three paged lists
 * share adminPaging for the request and pageOf for the reply. The providers at the end wrap the
 * reads, except teamSettings, which callers await on the api object.
 */
#include "features/settings/data/admin_center_api.h"

#include "core/json/json_writer.h"
#include "core/json/record_json.h"
#include "core/network/api_call.h"
#include "core/network/api_envelope.h"
#include "core/network/http_client.h"
#include "core/network/network_providers.h"
#include "features/portal/data/portal_readers.h"
#include "features/projects/data/projects_api.h"

namespace tallowen {

namespace {

// Root of nearly all paths below. Methods append to it, so it has no trailing slash and each
// suffix starts with one.
const QString kOrganization = QStringLiteral("/api/v1/admin-center/organization");
const QString kSchedule = QStringLiteral("/api/v1/schedule-gannt-v2/settings");

// The text form without entity decoding; null and absent give "".
QString adminPlainText(const JsonValue& value) {
    return value.isNullOrAbsent() ? QString() : record_json::textFormOf(value);
}

// Moves the parsed instant to the local time zone for display: 10:00 UTC reads as 12:00 on a
// machine at UTC+2. A value portalDate cannot give a date for stays none.
std::optional<QDateTime> instantOf(const JsonValue& value) {
    const std::optional<QDateTime> at = portalDate(value);
    if (!at) return std::nullopt;
    return at->toLocalTime();
}

// Shared by deleting, loading and saving a team. The id is encoded as a single path segment, so
// that a character such as a slash in it cannot change the route.
QString teamPath(const QString& id) {
    return kOrganization + QStringLiteral("/team/") + encodePathSegment(id);
}

// Reads one page in the order the service sent it; `read` turns one element of "data" into a Row.
// Nothing is sorted or filtered here.
template <class Row, class Read>
AdminPage<Row> pageOf(const HttpResponse& reply, Read&& read) {
    const JsonValue body = ApiEnvelope::bodyMap(reply);
    AdminPage<Row> page;
    for (const JsonValue& item : asJsonList(body["data"])) page.items.append(read(item));
    // The service's count over all pages, not the length of `items`: with 23 teams and a page size
    // of 10, page 3 holds 3 items and total is 23.
    page.total = portalInt(body["total"]);
    return page;
}

}  // namespace

// Page 2 of size 10 by "name", ascending, with the search " ann " gives index=2, size=10,
// field=name, order=asc and search=ann. Pages count from 1, as AdminListQuery's default does, and
// are sent unchanged. The catalogue lists use this too, so a change here reaches both.
HttpQuery adminPaging(const AdminListQuery& query) {
    HttpQuery params;
    params.append({QStringLiteral("index"), QString::number(query.page)});
    params.append({QStringLiteral("size"), QString::number(query.size)});
    params.append({QStringLiteral("field"), query.field});
    params.append({QStringLiteral("order"), query.descending ? QStringLiteral("desc") : QStringLiteral("asc")});
    const QString search = query.search.trimmed();
    // A search of spaces alone is left out, which makes the request the same as one without a
    // search.
    if (!search.isEmpty()) params.append({QStringLiteral("search"), search});
    return params;
}

QCoro::Task<OrgProfile> AdminCenterApi::organization() const {
    const HttpResponse reply = co_await apiCall(client_, "GET", kOrganization);
    const JsonValue body = ApiEnvelope::bodyMap(reply);
    OrgProfile profile;
    profile.name = portalText(body["name"]);
    profile.ownerName = portalText(body["owner_name"]);
    profile.ownerEmail = portalText(body["email"]);
    profile.contactNumber = portalOptionalText(body["contact_number"]);
    profile.logoUrl = portalOptionalText(body["logo_url"]);
    // Only the exact word "man_days" switches this on; null, an absent field or any other word
    // counts as hourly.
    profile.isManDays = adminPlainText(body["calculation_method"]) == u"man_days";
    const int hours = portalInt(body["hours_per_day"]);
    // Zero hours are read as the usual 8, so code dividing by the hours of a day never gets a zero
    // from here. Other numbers pass unchanged.
    profile.hoursPerDay = hours == 0 ? 8 : hours;
    co_return profile;
}

QCoro::Task<QList<OrgAdmin>> AdminCenterApi::admins() const {
    const HttpResponse reply = co_await apiCall(client_, "GET", kOrganization + QStringLiteral("/admins"));
    // Names go through the decoding text reader, while the address keeps its raw text form.
    co_return mapEach(ApiEnvelope::bodyList(reply), [](const JsonValue& item) {
        return OrgAdmin{portalText(item["name"]), adminPlainText(item["email"]),
                        portalFlag(item["is_owner"])};
    });
}

// A name of spaces alone is sent as an empty string; whether to send it is decided by the caller.
QCoro::Task<> AdminCenterApi::renameOrganization(QString name) const {
    JsonObjectWriter body;
    body.set("name", name.trimmed());
    co_await apiWrite(client_, "PUT", kOrganization, HttpQuery(), body.toBytes());
}

QCoro::Task<> AdminCenterApi::setCalculationMethod(bool manDays) const {
    JsonObjectWriter body;
    // These are the service's own words. "man_days" has to stay the same as the word
    // organization() compares with, or a saved choice would read back as hourly.
    body.set("calculation_method", manDays ? QStringLiteral("man_days") : QStringLiteral("hourly"));
    co_await apiWrite(client_, "PUT", kOrganization + QStringLiteral("/calculation-method"), HttpQuery(),
                      body.toBytes());
}

QCoro::Task<> AdminCenterApi::uploadLogo(QString dataUrl) const {
    JsonObjectWriter body;
    // The key is in camel case here, unlike most bodies in this client. The whole image travels
    // inside the JSON text.
    body.set("logoData", dataUrl);
    co_await apiWrite(client_, "POST", kOrganization + QStringLiteral("/logo"), HttpQuery(), body.toBytes());
}

QCoro::Task<> AdminCenterApi::removeLogo() const {
    co_await apiWrite(client_, "DELETE", kOrganization + QStringLiteral("/logo"));
}

// The query is taken by value because this is a coroutine: a reference parameter could dangle once
// the caller goes on while the request is pending. The other operations take their arguments the
// same way.
QCoro::Task<AdminPage<OrgUserRow>> AdminCenterApi::users(AdminListQuery query) const {
    const HttpResponse reply = co_await apiCall(client_, "GET", kOrganization + QStringLiteral("/users"), adminPaging(query));
    co_return pageOf<OrgUserRow>(reply, [](const JsonValue& row) {
        // The values follow the declaration order of OrgUserRow. Name and email are both QString,
        // so swapping them would still compile. The other row types are filled by position as
        // well.
        return OrgUserRow{portalText(row["name"]), adminPlainText(row["email"]),
                          portalOptionalText(row["avatar_url"]), instantOf(row["last_logged"])};
    });
}

QCoro::Task<AdminPage<OrgTeamRow>> AdminCenterApi::teams(AdminListQuery query) const {
    const HttpResponse reply = co_await apiCall(client_, "GET", kOrganization + QStringLiteral("/teams"), adminPaging(query));
    co_return pageOf<OrgTeamRow>(reply, [](const JsonValue& row) {
        QStringList names;
        for (const JsonValue& member : asJsonList(row["team_members"])) names.append(portalText(member["name"]));
        // The member count is the service's own number and is not derived from the names, so code
        // must not assume that it equals names.size().
        return OrgTeamRow{portalId(row["id"]), portalText(row["name"]), instantOf(row["created_at"]),
                          portalInt(row["members_count"]), names};
    });
}

QCoro::Task<AdminPage<OrgProjectRow>> AdminCenterApi::projects(AdminListQuery query) const {
    const HttpResponse reply =
        co_await apiCall(client_, "GET", kOrganization + QStringLiteral("/projects"), adminPaging(query));
    co_return pageOf<OrgProjectRow>(reply, [](const JsonValue& row) {
        return OrgProjectRow{portalId(row["id"]), portalText(row["name"]), portalText(row["team_name"]),
                             instantOf(row["created_at"]), portalInt(row["member_count"])};
    });
}

QCoro::Task<> AdminCenterApi::deleteTeam(QString id) const {
    co_await apiWrite(client_, "DELETE", teamPath(id));
}

QCoro::Task<> AdminCenterApi::deleteProject(QString id) const {
    // The local object lives in the coroutine frame, so it stays valid until the awaited deletion
    // has finished. Returning the inner task without awaiting it would destroy the object too
    // early.
    const ProjectsApi projects(client_);
    co_await projects.deleteProject(id, false);
}

QCoro::Task<> AdminCenterApi::createTeam(QString name) const {
    JsonObjectWriter body;
    body.set("name", name.trimmed());
    // Creation posts to the general teams route, while listing, loading, saving and deleting use
    // the routes under the organisation.
    co_await apiWrite(client_, "POST", QStringLiteral("/api/v1/teams"), HttpQuery(), body.toBytes());
}

QCoro::Task<TeamSettings> AdminCenterApi::teamSettings(QString id) const {
    const HttpResponse reply = co_await apiCall(client_, "GET", teamPath(id));
    const JsonValue body = ApiEnvelope::bodyMap(reply);
    TeamSettings settings;
    settings.name = portalText(body["name"]);
    for (const JsonValue& item : asJsonList(body["team_members"])) {
        TeamSettingsMember member;
        member.id = portalId(item["id"]);
        member.name = portalText(item["name"]);
        member.email = adminPlainText(item["email"]);
        member.avatarUrl = portalOptionalText(item["avatar_url"]);
        const JsonValue role = item["role_name"];
        // Only a missing or null role becomes "Member"; an empty string stays empty. The text is
        // otherwise kept exactly, because saveTeamSettings sends it back as the member's role.
        member.role = role.isNullOrAbsent() ? QStringLiteral("Member") : record_json::textFormOf(role);
        member.isPending = portalFlag(item["pending_invitation"]);
        settings.members.append(member);
    }
    co_return settings;
}

// Counterpart of teamSettings(): load, change the copy, then send it whole. The list is read as
// "team_members" but written as "teamMembers".
QCoro::Task<> AdminCenterApi::saveTeamSettings(QString id, TeamSettings settings) const {
    JsonObjectWriter body;
    body.set("name", settings.name.trimmed());
    body.setArray("teamMembers", settings.members, [](const TeamSettingsMember& member) {
        JsonObjectWriter entry;
        // Email and avatar are not part of the body, so changing them in a TeamSettingsMember has
        // no effect on the service.
        entry.set("id", member.id)
            .set("name", member.name.trimmed())
            .set("role_name", member.role)
            .set("pending_invitation", member.isPending);
        // Hands the finished object over by moving it out; `entry` must not be used after this.
        return std::move(entry).take();
    });
    co_await apiWrite(client_, "PUT", teamPath(id), HttpQuery(), body.toBytes());
}

QCoro::Task<WorkSchedule> AdminCenterApi::schedule() const {
    const HttpResponse reply = co_await apiCall(client_, "GET", kSchedule);
    const JsonValue body = ApiEnvelope::bodyMap(reply);
    WorkSchedule schedule;
    const JsonValue days = body["workingDays"];
    // Null or absent means no working days. Anything else that is not a list, such as the plain
    // string "Monday", stops the read here instead of being shown as an empty week.
    if (!days.isNullOrAbsent() && !days.isArray()) days.failExpected("a list of days or null");
    for (const JsonValue& day : days.itemsOrEmpty()) schedule.days.append(record_json::textFormOf(day));
    schedule.hours = portalInt(body["workingHours"]);
    co_return schedule;
}

QCoro::Task<> AdminCenterApi::saveSchedule(WorkSchedule schedule) const {
    JsonObjectWriter body;
    // Both keys match those read by schedule(). Each save sends days and hours together, so a
    // caller changing one passes the loaded value of the other.
    body.set("workingDays", schedule.days).set("workingHours", schedule.hours);
    co_await apiWrite(client_, "PUT", kSchedule, HttpQuery(), body.toBytes());
}

QCoro::Task<HolidaySettings> AdminCenterApi::holidays() const {
    const HttpResponse reply = co_await apiCall(client_, "GET", kOrganization + QStringLiteral("/holiday-settings"));
    const JsonValue body = ApiEnvelope::bodyMap(reply);
    const JsonValue sync = body["auto_sync_holidays"];
    // Syncing is off only for a real JSON false. Null, an absent field, the number 0 or the string
    // "false" all leave it on, in line with the default in HolidaySettings.
    co_return HolidaySettings{!(sync.isBool() && !sync.toBool()), portalOptionalText(body["country_code"]),
                              portalOptionalText(body["state_code"])};
}

QCoro::Task<> AdminCenterApi::saveHolidays(HolidaySettings settings) const {
    JsonObjectWriter body;
    body.setOptional("country_code", settings.country)
        .setOptional("state_code", settings.state)
        .set("auto_sync_holidays", settings.autoSync);
    co_await apiWrite(client_, "PUT", kOrganization + QStringLiteral("/holiday-settings"), HttpQuery(),
                      body.toBytes());
}

QCoro::Task<QList<HolidayCountry>> AdminCenterApi::countries() const {
    const HttpResponse reply = co_await apiCall(client_, "GET", QStringLiteral("/api/v1/admin-center/countries-with-states"));
    co_return mapEach(ApiEnvelope::bodyList(reply), [](const JsonValue& item) {
        // Starts with no states; the loop adds them in the order of the reply.
        HolidayCountry country{portalId(item["code"]), portalText(item["name"]), {}};
        for (const JsonValue& state : asJsonList(item["states"]))
            country.states.append({portalId(state["code"]), portalText(state["name"])});
        return country;
    });
}

const Provider<std::shared_ptr<AdminCenterApi>> adminCenterApiProvider(
    [](Ref ref) { return std::make_shared<AdminCenterApi>(ref.watch(dioProvider)); },
    ProviderOptions{false, "adminCenterApiProvider"});

const FutureProvider<OrgProfile> organizationProvider(
    [](Ref ref) -> QCoro::Task<OrgProfile> {
        // The local shared_ptr keeps the api object alive until the awaited call ends, since that
        // member coroutine works on it through a plain `this`. The providers below hold it for the
        // same reason.
        const auto api = ref.watch(adminCenterApiProvider);
        co_return co_await api->organization();
    },
    ProviderOptions{.name = "organizationProvider"});

const FutureProvider<QList<OrgAdmin>> orgAdminsProvider(
    [](Ref ref) -> QCoro::Task<QList<OrgAdmin>> {
        const auto api = ref.watch(adminCenterApiProvider);
        co_return co_await api->admins();
    },
    ProviderOptions{.name = "orgAdminsProvider"});

// Holds a separate value for each distinct query, so another page, size, search, sort field or
// direction is another request. The key compares the search untrimmed: "ann" and "ann " are two
// entries although they send the same query string.
const FutureProviderFamily<AdminPage<OrgUserRow>, AdminListQuery> orgUsersProvider(
    [](Ref ref, AdminListQuery query) -> QCoro::Task<AdminPage<OrgUserRow>> {
        const auto api = ref.watch(adminCenterApiProvider);
        co_return co_await api->users(query);
    },
    ProviderOptions{.name = "orgUsersProvider"});

const FutureProviderFamily<AdminPage<OrgTeamRow>, AdminListQuery> orgTeamsProvider(
    [](Ref ref, AdminListQuery query) -> QCoro::Task<AdminPage<OrgTeamRow>> {
        const auto api = ref.watch(adminCenterApiProvider);
        co_return co_await api->teams(query);
    },
    ProviderOptions{.name = "orgTeamsProvider"});

const FutureProviderFamily<AdminPage<OrgProjectRow>, AdminListQuery> orgProjectsProvider(
    [](Ref ref, AdminListQuery query) -> QCoro::Task<AdminPage<OrgProjectRow>> {
        const auto api = ref.watch(adminCenterApiProvider);
        co_return co_await api->projects(query);
    },
    ProviderOptions{.name = "orgProjectsProvider"});

const FutureProvider<WorkSchedule> workScheduleProvider(
    [](Ref ref) -> QCoro::Task<WorkSchedule> {
        const auto api = ref.watch(adminCenterApiProvider);
        co_return co_await api->schedule();
    },
    ProviderOptions{.name = "workScheduleProvider"});

const FutureProvider<HolidaySettings> holidaySettingsProvider(
    [](Ref ref) -> QCoro::Task<HolidaySettings> {
        const auto api = ref.watch(adminCenterApiProvider);
        co_return co_await api->holidays();
    },
    ProviderOptions{.name = "holidaySettingsProvider"});

const FutureProvider<QList<HolidayCountry>> countriesProvider(
    [](Ref ref) -> QCoro::Task<QList<HolidayCountry>> {
        const auto api = ref.watch(adminCenterApiProvider);
        co_return co_await api->countries();
    },
    ProviderOptions{.name = "countriesProvider"});

}  // namespace tallowen
