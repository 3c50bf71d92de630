/*
 * Turns operations on the team's members into REST requests and the replies into the records of
 * team_member.h. Reads go through apiCall and unwrap the envelope before readEach or fromJson
 * builds the rows; writes go through apiWrite with a JSON body or a query and give nothing back.
 * The three lookup lists share namedItems, the one place here that may send several requests for a
 * single answer. Texts, lists and rows are taken by value, so a caller's temporaries may end while
 * a request is under way.
 */
#include "features/teams/data/team_members_api.h"

#include <QSet>

#include "core/json/record_json.h"
#include "core/network/api_call.h"
#include "core/network/api_envelope.h"
#include "core/network/http_client.h"
#include "core/network/network_providers.h"

namespace tallowen {

namespace {

const QString kMembers = QStringLiteral("/api/v1/team-members");

// The id is encoded as one path segment, so a slash inside it cannot split the path: "a/b" goes
// out as "a%2Fb".
QString memberPath(const QString& memberId) {
    return kMembers + u'/' + encodePathSegment(memberId);
}

// Every department, practice or job title: the service answers pages of 100 with the total, so pages are
// read in turn until the total is reached or a page comes back short. A page that brings nothing new (a
// service that ignores "index" answers the first page again) ends the read as well, an item seen before is
// kept once, and no more than kMaxPages pages are asked for, whatever the total claims.
QCoro::Task<QList<NamedItem>> namedItems(std::shared_ptr<HttpClient> client, QString path) {
    constexpr int kPageSize = 100;
    constexpr int kMaxPages = 100;
    QList<NamedItem> items;
    // The ids already in items. The set answers the duplicate check without walking the list,
    // while the list keeps the service's order.
    QSet<QString> seen;
    for (int index = 1; index <= kMaxPages; ++index) {
        const HttpQuery query = {{QStringLiteral("index"), QString::number(index)},
                                 {QStringLiteral("size"), QString::number(kPageSize)}};
        // client and path are the coroutine's own copies because they are read again after each
        // suspension, when the caller's may be gone.
        const HttpResponse reply = co_await apiCall(client, "GET", path, query);
        const JsonValue body = ApiEnvelope::bodyMap(reply);
        const QList<NamedItem> page = readEach<NamedItem>(asJsonList(body["data"]));
        // Stays false for an empty page and for one whose rows were all seen before; either ends
        // the loop.
        bool fresh = false;
        for (const NamedItem& item : page) {
            if (seen.contains(item->id)) continue;
            seen.insert(item->id);
            items.append(item);
            fresh = true;
        }
        // With a total of 250 the pages bring 100, 100 and 50 rows, and the third ends the read.
        // With a total of 200 the second page ends it, which saves asking for an empty third. A
        // total of 0 ends it after the first page.
        if (!fresh || page.size() < kPageSize || items.size() >= record_json::looseInt(body["total"])) break;
    }
    co_return items;
}

}  // namespace

const Provider<std::shared_ptr<TeamMembersApi>> teamMembersApiProvider(
    [](Ref ref) { return std::make_shared<TeamMembersApi>(ref.watch(dioProvider)); },
    ProviderOptions{false, "teamMembersApiProvider"});

QCoro::Task<MemberPage> TeamMembersApi::page(int page, QString search, int size) const {
    HttpQuery query = {{QStringLiteral("index"), QString::number(page)},
                       {QStringLiteral("size"), QString::number(size)},
                       {QStringLiteral("field"), QStringLiteral("name")},
                       {QStringLiteral("order"), QStringLiteral("ascend")}};
    const QString trimmed = search.trimmed();
    // A search of nothing but spaces counts as none, so the whole list is paged.
    if (!trimmed.isEmpty()) query.push_back({QStringLiteral("search"), trimmed});
    const HttpResponse reply = co_await apiCall(client_, "GET", kMembers, std::move(query));
    const JsonValue body = ApiEnvelope::bodyMap(reply);
    MemberPageFields f;
    f.rows = readEach<TeamMemberRow>(asJsonList(body["data"]));
    // Counts all matches, not the rows of this page: 23 matches at size 10 give 10 rows and a
    // total of 23 on page 1.
    f.total = record_json::looseInt(body["total"]);
    co_return MemberPage(std::move(f));
}

QCoro::Task<QList<TeamMemberRow>> TeamMembersApi::all() const {
    const HttpQuery query = {{QStringLiteral("index"), QStringLiteral("1")},
                             {QStringLiteral("size"), QStringLiteral("1000")},
                             {QStringLiteral("field"), QStringLiteral("name")},
                             {QStringLiteral("order"), QStringLiteral("asc")},
                             {QStringLiteral("all"), QStringLiteral("true")}};
    const HttpResponse reply = co_await apiCall(client_, "GET", kMembers, query);
    // The list is read from the envelope's body itself here, where page() reads it from under
    // "data".
    co_return readEach<TeamMemberRow>(asJsonList(ApiEnvelope::body(reply)));
}

QCoro::Task<TeamMemberDetail> TeamMembersApi::detail(QString memberId) const {
    const HttpResponse reply = co_await apiCall(client_, "GET", memberPath(memberId));
    co_return TeamMemberDetail::fromJson(ApiEnvelope::bodyMap(reply));
}

QCoro::Task<> TeamMembersApi::update(QString memberId, QString email, std::optional<QString> jobTitle,
                                     std::optional<TeamRole> role, std::optional<QString> departmentId,
                                     std::optional<QString> practiceId, bool sendDepartment,
                                     bool sendPractice) const {
    JsonObjectWriter body;
    // The address goes out as a list of one. The job title has no flag of its own, unlike the
    // department and the practice, so it passes through setOptional on every update.
    body.set("emails", QStringList{email}).setOptional("job_title", jobTitle);
    // The name and the admin flag are both derived from the one role and sent together, so they
    // cannot disagree.
    if (role) body.set("role_name", teamRoleName(*role)).set("is_admin", teamRoleIsAdmin(*role));
    // The flag separates "leave as it is" from "set to none"; an absent departmentId alone could
    // mean either.
    if (sendDepartment) body.setOptional("department_id", departmentId);
    if (sendPractice) body.setOptional("practice_id", practiceId);
    co_await apiWrite(client_, "PUT", memberPath(memberId), HttpQuery(), body.toBytes());
}

QCoro::Task<> TeamMembersApi::rename(QString memberId, QString name) const {
    JsonObjectWriter body;
    body.set("name", name.trimmed());
    co_await apiWrite(client_, "PUT", memberPath(memberId) + QStringLiteral("/name"), HttpQuery(),
                      body.toBytes());
}

QCoro::Task<> TeamMembersApi::remove(TeamMemberRow row) const {
    // The request needs the address besides the id, which is why the whole row is taken.
    const HttpQuery query = {{QStringLiteral("email"), row->email}};
    co_await apiWrite(client_, "DELETE", memberPath(row->id), query);
}

QCoro::Task<> TeamMembersApi::toggleActive(TeamMemberRow row) const {
    // "active" carries the state the row has now, not the wanted one: an active member is sent as
    // "true" in order to be deactivated.
    const HttpQuery query = {
        {QStringLiteral("active"), row->active ? QStringLiteral("true") : QStringLiteral("false")},
        {QStringLiteral("email"), row->email}};
    // A GET that changes state: never stored in or served from the cache.
    RequestOptions options;
    options.noCache = true;
    co_await apiWrite(client_, "GET", kMembers + QStringLiteral("/deactivate/") + encodePathSegment(row->id),
                      query, std::nullopt, options);
}

QCoro::Task<> TeamMembersApi::resendInvitation(QString memberId) const {
    JsonObjectWriter body;
    // The id travels in the body here, so it is not path-encoded.
    body.set("id", memberId);
    co_await apiWrite(client_, "PUT", kMembers + QStringLiteral("/resend-invitation"), HttpQuery(),
                      body.toBytes());
}

QCoro::Task<> TeamMembersApi::bulkSetTeamLead(QString leadId, QStringList memberIds) const {
    JsonObjectWriter body;
    body.set("teamLeadId", leadId).set("memberIds", memberIds);
    co_await apiWrite(client_, "POST", QStringLiteral("/api/v1/team-management/bulk-assign-members"),
                      HttpQuery(), body.toBytes());
}

QCoro::Task<> TeamMembersApi::setTeamLead(QString memberId, std::optional<QString> managerId) const {
    JsonObjectWriter body;
    body.set("teamMemberId", memberId);
    // Only an absent manager selects the removal, whose body names just the member. A present but
    // empty id still counts as a manager and goes to assign-manager.
    if (managerId) {
        body.set("managerId", *managerId);
        co_await apiWrite(client_, "POST", QStringLiteral("/api/v1/team-management/assign-manager"),
                          HttpQuery(), body.toBytes());
    } else {
        co_await apiWrite(client_, "POST",
                          QStringLiteral("/api/v1/team-management/remove-manager-assignment"), HttpQuery(),
                          body.toBytes());
    }
}

QCoro::Task<QList<NamedItem>> TeamMembersApi::departments() const {
    // Hands on the task of namedItems, which holds its own share of the client, so the read does
    // not need this object after the call.
    return namedItems(client_, QStringLiteral("/api/v1/departments"));
}

QCoro::Task<QList<NamedItem>> TeamMembersApi::practices() const {
    return namedItems(client_, QStringLiteral("/api/v1/practices"));
}

QCoro::Task<QList<NamedItem>> TeamMembersApi::jobTitles() const {
    return namedItems(client_, QStringLiteral("/api/v1/job-titles"));
}

}  // namespace tallowen
