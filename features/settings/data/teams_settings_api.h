#pragma once
// The team's reporting lines (who reports to whom) and the user's teams with their rename.
#include <QCoroTask>
#include <QList>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include "core/state/state.h"
#include "features/teams/data/team.h"

namespace tallowen {

class HttpClient;
class JsonValue;

// One member of the hierarchy reply. Role names are the service's, compared exactly ("Owner", "Admin",
// "Team Lead", "Member").
struct HierarchyMember {
    QString email;
    QString id;
    int level = 0;
    QString name;  // HTML entities decoded
    QString path;  // "hierarchy_path": only the search reads it
    std::optional<QString> reportsTo;  // set also when it is the empty text
    QString role;

    static HierarchyMember fromJson(const JsonValue& json);
    friend bool operator==(const HierarchyMember&, const HierarchyMember&) = default;
};

enum class HierarchyGroupType { management, team, unassigned };

// One card of the hierarchy page.
struct HierarchyGroup {
    HierarchyGroupType type = HierarchyGroupType::management;
    std::optional<HierarchyMember> lead;  // only for a team
    QList<HierarchyMember> members;       // a team's direct reports, else all members of the card
    QList<HierarchyMember> indirect;      // a team's reports one level further down
    friend bool operator==(const HierarchyGroup&, const HierarchyGroup&) = default;
};

struct HierarchyCounts {
    int total = 0;
    int leads = 0;
    int assigned = 0;    // anyone whose manager is set
    int unassigned = 0;  // plain members whose manager is not set
    friend bool operator==(const HierarchyCounts&, const HierarchyCounts&) = default;
};

namespace hierarchy {

// Lower case, then trimmed.
QString _norm(const QString& text);
// By lower-cased name, ascending in code-unit order.
QList<HierarchyMember> _byName(QList<HierarchyMember> members);
// Neither "Team Lead" nor "Owner" nor "Admin".
bool isPlain(const HierarchyMember& member);
// The management card, one card per team lead by name, then the members who report to nobody.
QList<HierarchyGroup> _organize(const QList<HierarchyMember>& members);
HierarchyCounts counts(const QList<HierarchyMember>& members);
// The name, e-mail, role name or path contains `needle` (already normalised).
bool _matches(const HierarchyMember& member, const QString& needle);
// The groups that match the search; `titleOf` gives a group's title as shown. A group whose title holds
// the text keeps all its rows, another kept group only its rows that match.
QList<HierarchyGroup> search(const QList<HierarchyGroup>& groups, const QString& text,
                             const std::function<QString(const HierarchyGroup&)>& titleOf);

}  // namespace hierarchy

class TeamsSettingsApi {
public:
    explicit TeamsSettingsApi(std::shared_ptr<HttpClient> client) : client_(std::move(client)) {}

    // GET /api/v1/team-management/team-hierarchy.
    QCoro::Task<QList<HierarchyMember>> hierarchy() const;
    // The user's teams: the teams client's one reader of GET /api/v1/teams.
    QCoro::Task<QList<Team>> teams() const;
    // PUT /api/v1/settings/team-name/<id> with the name trimmed.
    QCoro::Task<> rename(QString teamId, QString name) const;

private:
    std::shared_ptr<HttpClient> client_;
};

// The row of the teams table is the team record.
using TeamListRow = Team;

extern const Provider<std::shared_ptr<TeamsSettingsApi>> teamsSettingsApiProvider;
TALLOWEN_EXTERN_PROVIDER(teamsSettingsApiProvider);
// Disposed when nothing watches them.
extern const FutureProvider<QList<HierarchyMember>> teamHierarchyProvider;
TALLOWEN_EXTERN_FUTURE(teamHierarchyProvider);
extern const FutureProvider<QList<Team>> teamsSettingsProvider;
TALLOWEN_EXTERN_FUTURE(teamsSettingsProvider);

}  // namespace tallowen
