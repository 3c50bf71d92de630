#pragma once
// A team's client-portal settings, over two generations of calls: the older settings map at
// "/api/v1/settings/client-portal" (company details, branding, invoice template; read and written whole,
// with a logo upload beside it) and the newer record under "/api/v1/clients/portal/v2/settings" (sharing
// defaults, client-admin self-management, e-mail events) with the counts of what is shared. The client
// roles and what each may do come from "/api/v1/clients/portal/v2/roles".
#include <QByteArray>
#include <QCoroTask>
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <utility>

#include "core/json/json_map.h"
#include "core/state/providers.h"
#include "features/portal/data/portal_readers.h"

namespace tallowen {

class HttpClient;
class JsonObjectWriter;
class JsonValue;

// Event keys of the e-mail maps, in their order.
const QStringList& portalClientEventKeys();  // 7: "approval_request" ... "access_changes"
const QStringList& portalTeamEventKeys();    // 4: "client_comment" ... "client_file_upload"
// Capability keys of a role, in their order: "view" ... "manage_users".
const QStringList& portalCapabilityKeys();

// An e-mail event map: the flag of each event key, in the order held. Two maps are equal when they hold
// the same keys with the same flags, whatever their order.
class PortalEventFlags {
public:
    PortalEventFlags() = default;
    explicit PortalEventFlags(QList<std::pair<QString, bool>> entries) : m_entries(std::move(entries)) {}
    // One entry per key, all off.
    static PortalEventFlags allOff(const QStringList& keys);

    const QList<std::pair<QString, bool>>& entries() const { return m_entries; }
    qsizetype size() const { return m_entries.size(); }
    // The flag under the key; off when it is missing.
    bool value(const QString& key) const;
    bool contains(const QString& key) const;
    // A copy in which `key` holds `on` (added last when missing).
    PortalEventFlags with(const QString& key, bool on) const;

    // Combines the entries without regard to their order, as equality does.
    std::size_t hash(std::size_t seed = 0) const;

    friend bool operator==(const PortalEventFlags& a, const PortalEventFlags& b);
    friend std::size_t qHash(const PortalEventFlags& flags, std::size_t seed = 0) { return flags.hash(seed); }

private:
    QList<std::pair<QString, bool>> m_entries;
};

// The v2 settings record; every field is always set.
struct PortalSettingsV2 {
    bool showInvoices = false;        // "show_invoices"
    bool allowClientUploads = false;  // "allow_client_uploads_default"
    bool adminsCanInvite = false;     // "admins_can_invite_users"
    bool adminsCanRemove = false;     // "admins_can_remove_users"
    PortalEventFlags clientEmail = PortalEventFlags::allOff(portalClientEventKeys());  // "client_email_events"
    PortalEventFlags teamEmail = PortalEventFlags::allOff(portalTeamEventKeys());      // "team_email_events"

    // Flags are true only for the JSON true; each event map holds exactly its listed keys, in their order.
    static PortalSettingsV2 fromJson(const JsonValue& json);
    // The six keys in the order above; the event maps as they are held.
    JsonObjectWriter toJson() const;
    QByteArray toJsonBytes() const;

    struct Changes {
        std::optional<bool> showInvoices;
        std::optional<bool> allowClientUploads;
        std::optional<bool> adminsCanInvite;
        std::optional<bool> adminsCanRemove;
        std::optional<PortalEventFlags> clientEmail;
        std::optional<PortalEventFlags> teamEmail;
    };
    // A copy with the given fields changed; the others keep their values.
    PortalSettingsV2 copyWith(const Changes& changes) const;

    std::size_t hash(std::size_t seed) const;
    friend bool operator==(const PortalSettingsV2&, const PortalSettingsV2&) = default;
    // Found only for this type (argument-dependent lookup), so it hides no other qHash.
    friend std::size_t qHash(const PortalSettingsV2& settings, std::size_t seed = 0) { return settings.hash(seed); }
};

// Items of one kind that clients see, out of all of that kind, over the portal projects.
using PortalShareCount = PortalSharedCount;

// What loading or saving the v2 settings answers.
struct PortalSettingsBundle {
    PortalShareCount files;
    PortalShareCount milestones;
    PortalShareCount tasks;
    PortalSettingsV2 settings;
    friend bool operator==(const PortalSettingsBundle&, const PortalSettingsBundle&) = default;
};

// One client role and what it may do; `can` holds the six capability keys in their order.
struct PortalRoleDefinition {
    QString role;
    QString label;
    QString description;
    QList<std::pair<QString, bool>> can;
    // Whether the role may do `capability`; false for a key it does not hold.
    bool allows(const QString& capability) const;

    static PortalRoleDefinition fromJson(const JsonValue& json);
    friend bool operator==(const PortalRoleDefinition&, const PortalRoleDefinition&) = default;
};

// Stateless; every failure reaches the caller.
class PortalSettingsApi {
public:
    explicit PortalSettingsApi(std::shared_ptr<HttpClient> client) : client_(std::move(client)) {}

    // GET the older settings map, in the order the service keeps its keys.
    QCoro::Task<JsonMap> legacy() const;
    // PUT the map without "visible_invoices", "poc_can_add_users" and "poc_can_remove_users"; a refusal
    // fails.
    QCoro::Task<> saveLegacy(JsonMap settings) const;
    // POST the picture as a data URL; the address of the stored logo, "" when the reply names none.
    QCoro::Task<QString> uploadLogo(QString dataUrl) const;
    QCoro::Task<PortalSettingsBundle> v2() const;
    QCoro::Task<PortalSettingsBundle> saveV2(PortalSettingsV2 settings) const;
    QCoro::Task<QList<PortalRoleDefinition>> roles() const;

    // The bodies and readers of the calls above, for them and their tests.
    static QByteArray legacyBody(const JsonMap& settings);
    // Throws JsonError when "settings" is present and neither a map nor null.
    static PortalSettingsBundle readV2(const JsonValue& body);
    static PortalShareCount readCount(const JsonValue& value);

private:
    std::shared_ptr<HttpClient> client_;
};

// Kept alive; rebuilt when the HTTP client changes.
extern const Provider<std::shared_ptr<PortalSettingsApi>> portalSettingsApiProvider;
TALLOWEN_EXTERN_PROVIDER(portalSettingsApiProvider);
// Fetched when first watched, dropped when nothing watches them.
extern const FutureProvider<JsonMap> portalLegacySettingsProvider;
TALLOWEN_EXTERN_FUTURE(portalLegacySettingsProvider);
extern const FutureProvider<PortalSettingsBundle> portalSettingsV2Provider;
TALLOWEN_EXTERN_FUTURE(portalSettingsV2Provider);
extern const FutureProvider<QList<PortalRoleDefinition>> portalRolesProvider;
TALLOWEN_EXTERN_FUTURE(portalRolesProvider);

}  // namespace tallowen
