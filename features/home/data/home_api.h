#pragma once
// The Home service client: the reads of the home page and of the calendar. The team's project list and
// its clients so far.
#include <QCoroTask>
#include <QDateTime>
#include <QList>
#include <QString>
#include <memory>
#include <optional>

#include "core/state/providers.h"
#include "core/utils/record.h"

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

// Stateless; replies go through the envelope rules.
class HomeApi {
public:
    explicit HomeApi(std::shared_ptr<HttpClient> client) : client_(std::move(client)) {}

    // In the service's order.
    QCoro::Task<QList<TeamProjectLookup>> teamProjects() const;
    // The team's clients in the service's order; items without an "id" are skipped.
    QCoro::Task<QList<ClientLookup>> clients() const;

private:
    std::shared_ptr<HttpClient> client_;
};

extern const Provider<std::shared_ptr<HomeApi>> homeApiProvider;

}  // namespace tallowen
