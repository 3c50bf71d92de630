/*
 * Loads the reporting lines, turns them into the cards and counts of the hierarchy page, and lists
 * and renames teams. `TeamsSettingsApi::hierarchy` returns a flat list in which members point to
 * their managers by id; `_organize` groups it into cards, and `search` filters those cards without
 * a new request. The functions in the `hierarchy` namespace keep no state and leave their input
 * unchanged. `rename` doesn't refresh `teamsSettingsProvider`, so its caller invalidates it.
 */
#include "features/settings/data/teams_settings_api.h"

#include <QHash>
#include <algorithm>
#include <cmath>

#include "core/json/json_writer.h"
#include "core/json/record_json.h"
#include "core/network/api_call.h"
#include "core/network/api_envelope.h"
#include "core/network/http_client.h"
#include "core/network/network_providers.h"
#include "features/portal/data/portal_readers.h"
#include "features/teams/data/teams_api.h"

namespace tallowen {

namespace {

QString teamPlainText(const JsonValue& value) {
    return value.isNullOrAbsent() ? QString() : record_json::textFormOf(value);
}

const QString kLead = QStringLiteral("Team Lead");

bool isManagement(const HierarchyMember& member) {
    return member.role == u"Owner" || member.role == u"Admin";
}

}  // namespace

HierarchyMember HierarchyMember::fromJson(const JsonValue& json) {
    HierarchyMember member;
    // An entry that is not an object becomes a blank member instead of failing the list. Having no
    // role and no manager, it counts as a plain, unassigned member.
    if (!json.isObject()) return member;
    member.email = teamPlainText(json["email"]);
    member.id = teamPlainText(json["id"]);
    const JsonValue level = json["level"];
    // A text, NaN or infinite level keeps the default 0.
    if (level.isNumber() && std::isfinite(level.toDouble())) member.level = portalInt(level);
    member.name = portalText(json["name"]);
    member.path = teamPlainText(json["hierarchy_path"]);
    const JsonValue reportsTo = json["reports_to_member_id"];
    // An empty text is kept as a manager id, so such a member counts as assigned. Only null or
    // absent means reporting to nobody.
    if (!reportsTo.isNullOrAbsent()) member.reportsTo = record_json::textFormOf(reportsTo);
    member.role = teamPlainText(json["role_name"]);
    return member;
}

namespace hierarchy {

QString _norm(const QString& text) {
    return text.toLower().trimmed();
}

// Lower-cases each name once, sorts pairs of name and index, then moves the members out in that
// order. Each index occurs once, so no member is moved twice. The stable sort keeps equal names in
// their incoming order: "bob", "Ann", "ann" becomes "Ann", "ann", "bob".
QList<HierarchyMember> _byName(QList<HierarchyMember> members) {
    QList<std::pair<QString, qsizetype>> keys;
    keys.reserve(members.size());
    for (qsizetype i = 0; i < members.size(); ++i) keys.append({members[i].name.toLower(), i});
    std::stable_sort(keys.begin(), keys.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    QList<HierarchyMember> sorted;
    sorted.reserve(members.size());
    for (const auto& key : keys) sorted.append(std::move(members[key.second]));
    return sorted;
}

// Any role name other than the three fixed ones is plain, including an empty one or one spelt in
// another case.
bool isPlain(const HierarchyMember& member) {
    return member.role != kLead && !isManagement(member);
}

// One pass sorts the members into buckets, then the cards are built. Say A reports to lead L, and
// B to A: `direct[L]` holds A, `direct[A]` and `indirect[L]` hold B. Only buckets under a lead's
// id are read, so L's card shows A as direct and B as indirect, and A gets no card.
QList<HierarchyGroup> _organize(const QList<HierarchyMember>& members) {
    QHash<QString, qsizetype> byId;
    byId.reserve(members.size());
    // When an id occurs twice, the later member replaces the earlier one in this index.
    for (qsizetype i = 0; i < members.size(); ++i) byId.insert(members[i].id, i);

    QList<HierarchyMember> management, leads, unassigned;
    // The plain members by the member they report to, and by the member that one reports to.
    QHash<QString, QList<HierarchyMember>> direct, indirect;
    for (const HierarchyMember& member : members) {
        if (isManagement(member)) management.append(member);
        if (member.role == kLead) leads.append(member);
        // Leads and management stop here, so a lead who reports to another lead has a card of
        // their own but is no row on the other's.
        if (!isPlain(member)) continue;
        if (!member.reportsTo) {
            unassigned.append(member);
            continue;
        }
        direct[*member.reportsTo].append(member);
        // The manager may have any role: a plain member under lead M, who reports to lead L, is
        // direct for M and indirect for L. A manager missing from the list adds no indirect entry.
        const auto manager = byId.constFind(*member.reportsTo);
        if (manager != byId.constEnd() && members[*manager].reportsTo)
            indirect[*members[*manager].reportsTo].append(member);
    }

    QList<HierarchyGroup> groups;
    if (!management.isEmpty())
        groups.append({.type = HierarchyGroupType::management, .members = _byName(std::move(management))});
    // A lead gets a card even with no reports, whereas the management and unassigned cards appear
    // only when they have members.
    for (const HierarchyMember& lead : _byName(std::move(leads))) {
        groups.append({.type = HierarchyGroupType::team,
                       .lead = lead,
                       .members = _byName(direct.value(lead.id)),
                       .indirect = _byName(indirect.value(lead.id))});
    }
    if (!unassigned.isEmpty())
        groups.append({.type = HierarchyGroupType::unassigned, .members = _byName(std::move(unassigned))});
    return groups;
}

// `assigned` and `unassigned` need not add up to `total`, since a lead or manager who reports to
// nobody is in neither. An owner without a manager, a lead under the owner, one member under the
// lead and one under nobody give total 4, leads 1, assigned 2, unassigned 1.
HierarchyCounts counts(const QList<HierarchyMember>& members) {
    HierarchyCounts counts;
    counts.total = int(members.size());
    for (const HierarchyMember& member : members) {
        if (member.role == kLead) ++counts.leads;
        if (member.reportsTo) ++counts.assigned;
        else if (isPlain(member)) ++counts.unassigned;
    }
    return counts;
}

static bool asciiOnly(QStringView text) {
    for (const QChar c : text)
        if (c.unicode() >= 0x80) return false;
    return true;
}

bool _matches(const HierarchyMember& member, const QString& needle) {
    // In ASCII, lower case and case-blind comparison agree: no lowered copy of every field for every keystroke
    // (5,000 members, four fields each). Other text is lowered as before.
    const bool asciiNeedle = asciiOnly(needle);
    for (const QString* field : {&member.name, &member.email, &member.role, &member.path}) {
        // This branch doesn't trim the field, which changes no result: a normalised needle has no
        // white space at its ends. A field with any non-ASCII character takes the slower branch.
        if (asciiNeedle && asciiOnly(*field)) {
            if (field->contains(needle, Qt::CaseInsensitive)) return true;
        } else if (_norm(*field).contains(needle)) {
            return true;
        }
    }
    return false;
}

QList<HierarchyGroup> search(const QList<HierarchyGroup>& groups, const QString& text,
                             const std::function<QString(const HierarchyGroup&)>& titleOf) {
    const QString needle = _norm(text);
    // A search of nothing but spaces counts as no search and returns every group whole.
    if (needle.isEmpty()) return groups;
    QList<HierarchyGroup> kept;
    for (const HierarchyGroup& group : groups) {
        if (_norm(titleOf(group)).contains(needle)) {
            kept.append(group);
            continue;
        }
        // The lead is copied over at once, so a team card found through one of its members still
        // names its lead.
        HierarchyGroup shown{.type = group.type, .lead = group.lead};
        for (const HierarchyMember& member : group.members)
            if (_matches(member, needle)) shown.members.append(member);
        for (const HierarchyMember& member : group.indirect)
            if (_matches(member, needle)) shown.indirect.append(member);
        // A match on the lead alone keeps the card, with both lists empty unless their own rows
        // match.
        const bool byLead = group.lead && _matches(*group.lead, needle);
        if (byLead || !shown.members.isEmpty() || !shown.indirect.isEmpty()) kept.append(std::move(shown));
    }
    return kept;
}

}  // namespace hierarchy

QCoro::Task<QList<HierarchyMember>> TeamsSettingsApi::hierarchy() const {
    const HttpResponse reply =
        co_await apiCall(client_, "GET", QStringLiteral("/api/v1/team-management/team-hierarchy"));
    QList<HierarchyMember> members;
    for (const JsonValue& item : ApiEnvelope::bodyList(reply)) members.append(HierarchyMember::fromJson(item));
    co_return members;
}

QCoro::Task<QList<Team>> TeamsSettingsApi::teams() const {
    const TeamsApi teams(client_);
    // `teams` is a local that the request still uses, so the task is awaited here; the coroutine
    // keeps the client alive until the reply has been read.
    co_return co_await teams.teams();
}

QCoro::Task<> TeamsSettingsApi::rename(QString teamId, QString name) const {
    JsonObjectWriter body;
    body.set("name", name.trimmed());
    const HttpResponse reply = co_await apiCall(
        client_, "PUT", QStringLiteral("/api/v1/settings/team-name/") + encodePathSegment(teamId), HttpQuery(),
        body.toBytes());
    ApiEnvelope::body(reply);
}

const Provider<std::shared_ptr<TeamsSettingsApi>> teamsSettingsApiProvider(
    [](Ref ref) { return std::make_shared<TeamsSettingsApi>(ref.watch(dioProvider)); },
    ProviderOptions{false, "teamsSettingsApiProvider"});

const FutureProvider<QList<HierarchyMember>> teamHierarchyProvider(
    [](Ref ref) -> QCoro::Task<QList<HierarchyMember>> {
        const auto api = ref.watch(teamsSettingsApiProvider);
        co_return co_await api->hierarchy();
    },
    ProviderOptions{.name = "teamHierarchyProvider"});

const FutureProvider<QList<Team>> teamsSettingsProvider(
    [](Ref ref) -> QCoro::Task<QList<Team>> {
        const auto api = ref.watch(teamsSettingsApiProvider);
        co_return co_await api->teams();
    },
    ProviderOptions{.name = "teamsSettingsProvider"});

}  // namespace tallowen
