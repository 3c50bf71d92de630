/*
 * Loads and saves the client-portal settings and reads the role definitions, turning JSON into
 * records whose flags and keys follow fixed lists. The providers hand out one shared API object,
 * and each loading provider awaits a call on it; the static readers and body builders hold the
 * JSON rules, so the calls themselves only join address, body and reader. The older map travels
 * whole and keeps its keys, while the v2 record is rebuilt from known keys on load and written out
 * in full on save.
 */
#include "features/portal/data/portal_settings_api.h"

#include <algorithm>

#include "core/json/json_writer.h"
#include "core/json/record_json.h"
#include "core/network/api_call.h"
#include "core/network/api_envelope.h"
#include "core/network/http_client.h"
#include "core/network/network_providers.h"

namespace tallowen {

using record_json::textFormOf;

namespace {

const QString kLegacy = QStringLiteral("/api/v1/settings/client-portal");
const QString kUploadLogo = QStringLiteral("/api/v1/settings/client-portal/upload-logo");
const QString kSettingsV2 = QStringLiteral("/api/v1/clients/portal/v2/settings");
const QString kRoles = QStringLiteral("/api/v1/clients/portal/v2/roles");

// Keys of the older map that the service keeps elsewhere; a save never sends them back.
const QStringList& withheldLegacyKeys() {
    static const QStringList keys{QStringLiteral("visible_invoices"), QStringLiteral("poc_can_add_users"),
                                  QStringLiteral("poc_can_remove_users")};
    return keys;
}

JsonValue fieldOf(const JsonValue& map, const QString& key) {
    // The string_view only borrows these bytes, so they sit in a named local that lives until the
    // lookup is done.
    const QByteArray utf8 = key.toUtf8();
    return portalField(map, std::string_view(utf8.constData(), size_t(utf8.size())));
}

// The flag of each listed key: true only where the map holds the JSON true; other keys are dropped.
PortalEventFlags eventsOf(const JsonValue& value, const QStringList& keys) {
    const JsonValue map = portalMap(value);
    QList<std::pair<QString, bool>> entries;
    entries.reserve(keys.size());
    // Walking the listed keys instead of the map's own fixes both order and count: a client map of
    // {"file_shared": true, "x": true} gives seven entries with only file_shared on.
    for (const QString& key : keys) entries.push_back({key, portalFlag(fieldOf(map, key))});
    return PortalEventFlags(std::move(entries));
}

OrderedJson eventsJson(const PortalEventFlags& flags) {
    OrderedJson out = OrderedJson::object();
    for (const auto& [key, on] : flags.entries()) out[key.toStdString()] = on;
    return out;
}

}  // namespace

const QStringList& portalClientEventKeys() {
    // This order becomes the order of the entries that fromJson builds and, through eventsJson, of
    // the keys in the saved body.
    static const QStringList keys{QStringLiteral("approval_request"),  QStringLiteral("comment_or_reply"),
                                  QStringLiteral("file_shared"),       QStringLiteral("milestone_change"),
                                  QStringLiteral("project_update"),    QStringLiteral("change_request_update"),
                                  QStringLiteral("access_changes")};
    return keys;
}

const QStringList& portalTeamEventKeys() {
    static const QStringList keys{QStringLiteral("client_comment"), QStringLiteral("approval_decision"),
                                  QStringLiteral("change_request"), QStringLiteral("client_file_upload")};
    return keys;
}

const QStringList& portalCapabilityKeys() {
    static const QStringList keys{QStringLiteral("view"),    QStringLiteral("comment"),
                                  QStringLiteral("upload"),  QStringLiteral("submit_change_request"),
                                  QStringLiteral("approve"), QStringLiteral("manage_users")};
    return keys;
}

// ---- Event flags ----

PortalEventFlags PortalEventFlags::allOff(const QStringList& keys) {
    QList<std::pair<QString, bool>> entries;
    entries.reserve(keys.size());
    for (const QString& key : keys) entries.push_back({key, false});
    return PortalEventFlags(std::move(entries));
}

bool PortalEventFlags::contains(const QString& key) const {
    return std::any_of(m_entries.begin(), m_entries.end(), [&](const auto& entry) { return entry.first == key; });
}

// A missing key and a key that is held but off both answer false; contains tells them apart.
bool PortalEventFlags::value(const QString& key) const {
    for (const auto& [name, on] : m_entries)
        if (name == key) return on;
    return false;
}

PortalEventFlags PortalEventFlags::with(const QString& key, bool on) const {
    PortalEventFlags copy = *this;
    // Changes the entry in place when the key is there, so its position stays and no second entry
    // with the same key arises.
    for (auto& entry : copy.m_entries) {
        if (entry.first == key) {
            entry.second = on;
            return copy;
        }
    }
    copy.m_entries.push_back({key, on});
    return copy;
}

bool operator==(const PortalEventFlags& a, const PortalEventFlags& b) {
    if (a.m_entries.size() != b.m_entries.size()) return false;
    return std::all_of(a.m_entries.begin(), a.m_entries.end(), [&](const auto& entry) {
        // The contains test is needed because value answers false for a missing key: without it
        // {a: off} and {b: off} would be equal. With the sizes already equal and keys held once
        // each, looking from one side is enough.
        return b.contains(entry.first) && b.value(entry.first) == entry.second;
    });
}

std::size_t PortalEventFlags::hash(std::size_t seed) const {
    // Equal maps may hold their keys in another order: the entries are summed.
    std::size_t sum = 0;
    // The flag serves as the seed of its key, so the same key gives different terms for on and
    // off. The unsigned sum may wrap around, which does no harm to a hash.
    for (const auto& [key, on] : m_entries) sum += ::qHash(key, on ? 1u : 0u);
    return ::qHash(sum, seed);
}

// ---- The v2 record ----

PortalSettingsV2 PortalSettingsV2::fromJson(const JsonValue& json) {
    // readV2 lets null or absent settings through to here, so the fields are fetched with
    // portalField instead of being indexed on the value directly.
    PortalSettingsV2 settings;
    settings.showInvoices = portalFlag(portalField(json, "show_invoices"));
    settings.allowClientUploads = portalFlag(portalField(json, "allow_client_uploads_default"));
    settings.adminsCanInvite = portalFlag(portalField(json, "admins_can_invite_users"));
    settings.adminsCanRemove = portalFlag(portalField(json, "admins_can_remove_users"));
    settings.clientEmail = eventsOf(portalField(json, "client_email_events"), portalClientEventKeys());
    settings.teamEmail = eventsOf(portalField(json, "team_email_events"), portalTeamEventKeys());
    return settings;
}

// Writes the full record, not a difference. A save must therefore start from loaded settings: a
// default-constructed record would send false for every flag the user never touched.
JsonObjectWriter PortalSettingsV2::toJson() const {
    JsonObjectWriter out;
    out.set("show_invoices", showInvoices)
        .set("allow_client_uploads_default", allowClientUploads)
        .set("admins_can_invite_users", adminsCanInvite)
        .set("admins_can_remove_users", adminsCanRemove)
        .set("client_email_events", eventsJson(clientEmail))
        .set("team_email_events", eventsJson(teamEmail));
    return out;
}

QByteArray PortalSettingsV2::toJsonBytes() const {
    return toJson().toBytes();
}

// An empty optional means unchanged and a held false means switch off, so the two never mix. An
// event map is replaced as a whole, not merged; to flip one event, pass the result of with on the
// current map.
PortalSettingsV2 PortalSettingsV2::copyWith(const Changes& changes) const {
    PortalSettingsV2 copy = *this;
    if (changes.showInvoices) copy.showInvoices = *changes.showInvoices;
    if (changes.allowClientUploads) copy.allowClientUploads = *changes.allowClientUploads;
    if (changes.adminsCanInvite) copy.adminsCanInvite = *changes.adminsCanInvite;
    if (changes.adminsCanRemove) copy.adminsCanRemove = *changes.adminsCanRemove;
    if (changes.clientEmail) copy.clientEmail = *changes.clientEmail;
    if (changes.teamEmail) copy.teamEmail = *changes.teamEmail;
    return copy;
}

std::size_t PortalSettingsV2::hash(std::size_t seed) const {
    // Each flag has its own bit, so different combinations give different numbers: invoices and
    // inviting on, the rest off, is 1 + 4 = 5. The event hashes ignore entry order, as equality
    // does, so equal records hash alike.
    const unsigned flags = (showInvoices ? 1u : 0u) | (allowClientUploads ? 2u : 0u) | (adminsCanInvite ? 4u : 0u) |
                           (adminsCanRemove ? 8u : 0u);
    return ::qHash(flags, clientEmail.hash(teamEmail.hash(seed)));
}

// ---- Roles ----

bool PortalRoleDefinition::allows(const QString& capability) const {
    for (const auto& [key, on] : can)
        if (key == capability) return on;
    return false;
}

PortalRoleDefinition PortalRoleDefinition::fromJson(const JsonValue& json) {
    PortalRoleDefinition role;
    role.role = textFormOf(json["role"]);
    role.label = portalText(json["label"]);
    role.description = portalText(json["description"]);
    const JsonValue can = json["can"];
    for (const QString& key : portalCapabilityKeys())
        role.can.push_back({key, can.isObject() && portalFlag(fieldOf(can, key))});
    return role;
}

// ---- Calls ----

const Provider<std::shared_ptr<PortalSettingsApi>> portalSettingsApiProvider(
    [](Ref ref) { return std::make_shared<PortalSettingsApi>(ref.watch(dioProvider)); },
    ProviderOptions{.autoDispose = false, .name = "portalSettingsApiProvider"});

const FutureProvider<JsonMap> portalLegacySettingsProvider(
    [](Ref ref) -> QCoro::Task<JsonMap> {
        // The shared pointer lives in the coroutine, so the API object stays until the reply is
        // read even if its provider is rebuilt meanwhile.
        const auto api = ref.watch(portalSettingsApiProvider);
        co_return co_await api->legacy();
    },
    ProviderOptions{.name = "portalLegacySettingsProvider"});

const FutureProvider<PortalSettingsBundle> portalSettingsV2Provider(
    [](Ref ref) -> QCoro::Task<PortalSettingsBundle> {
        const auto api = ref.watch(portalSettingsApiProvider);
        co_return co_await api->v2();
    },
    ProviderOptions{.name = "portalSettingsV2Provider"});

const FutureProvider<QList<PortalRoleDefinition>> portalRolesProvider(
    [](Ref ref) -> QCoro::Task<QList<PortalRoleDefinition>> {
        const auto api = ref.watch(portalSettingsApiProvider);
        co_return co_await api->roles();
    },
    ProviderOptions{.name = "portalRolesProvider"});

PortalShareCount PortalSettingsApi::readCount(const JsonValue& value) {
    return portalSharedCount(value);
}

PortalSettingsBundle PortalSettingsApi::readV2(const JsonValue& body) {
    const JsonValue shared = portalMap(portalField(body, "shared"));
    const JsonValue settings = portalField(body, "settings");
    // The one strict place of the reply: settings are a map or nothing.
    if (!settings.isNullOrAbsent() && !settings.isObject()) settings.failExpected("a map or null");
    // The values fill the bundle by position. The three counts have the same type, so a swap here
    // or in the struct would compile and show wrong numbers.
    return PortalSettingsBundle{readCount(portalField(shared, "files")), readCount(portalField(shared, "milestones")),
                                readCount(portalField(shared, "tasks")), PortalSettingsV2::fromJson(settings)};
}

QByteArray PortalSettingsApi::legacyBody(const JsonMap& settings) {
    // Works on a copy, so the caller's map keeps the withheld keys. All other keys go back,
    // including ones this code knows nothing about, which is why the map to save should be the
    // loaded one with edits applied.
    JsonMap sent = settings;
    for (const QString& key : withheldLegacyKeys()) sent.remove(key);
    return toJsonBytes(jsonOf(sent));
}

QCoro::Task<JsonMap> PortalSettingsApi::legacy() const {
    const HttpResponse reply = co_await apiCall(client_, "GET", kLegacy);
    co_return record_json::readJsonMap(ApiEnvelope::bodyMap(reply));
}

QCoro::Task<> PortalSettingsApi::saveLegacy(JsonMap settings) const {
    // Not a coroutine itself: the body is built during the call, and the task handed back is the
    // one of apiWrite.
    return apiWrite(client_, "PUT", kLegacy, {}, legacyBody(settings));
}

QCoro::Task<QString> PortalSettingsApi::uploadLogo(QString dataUrl) const {
    JsonObjectWriter body;
    body.set("logoData", dataUrl);
    const HttpResponse reply = co_await apiCall(client_, "POST", kUploadLogo, {}, body.toBytes());
    const JsonValue address = ApiEnvelope::bodyMap(reply)["logo_url"];
    co_return address.isNullOrAbsent() ? QString() : textFormOf(address);
}

QCoro::Task<PortalSettingsBundle> PortalSettingsApi::v2() const {
    const HttpResponse reply = co_await apiCall(client_, "GET", kSettingsV2);
    co_return readV2(ApiEnvelope::bodyMap(reply));
}

QCoro::Task<PortalSettingsBundle> PortalSettingsApi::saveV2(PortalSettingsV2 settings) const {
    const HttpResponse reply = co_await apiCall(client_, "PUT", kSettingsV2, {}, settings.toJsonBytes());
    // The reply goes through the same reader as v2(), so a save also brings the counts and the
    // caller can replace its loaded bundle without another GET.
    co_return readV2(ApiEnvelope::bodyMap(reply));
}

QCoro::Task<QList<PortalRoleDefinition>> PortalSettingsApi::roles() const {
    const HttpResponse reply = co_await apiCall(client_, "GET", kRoles);
    co_return readEach<PortalRoleDefinition>(ApiEnvelope::bodyList(reply));
}

}  // namespace tallowen
