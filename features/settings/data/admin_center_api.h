#pragma once
// The organisation's administration centre: its profile (name, logo, calculation method), its
// administrators, the users, teams and projects of all its teams page by page, one team's settings, and
// the working week and holiday settings with the countries and their states.
#include <QCoroTask>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

#include "core/network/http_types.h"
#include "core/state/state.h"

namespace tallowen {

class HttpClient;

struct OrgProfile {
    QString name;
    QString ownerName;
    QString ownerEmail;
    std::optional<QString> contactNumber;
    std::optional<QString> logoUrl;
    bool isManDays = false;
    int hoursPerDay = 8;
    friend bool operator==(const OrgProfile&, const OrgProfile&) = default;
};

struct OrgAdmin {
    QString name;
    QString email;
    bool isOwner = false;
    friend bool operator==(const OrgAdmin&, const OrgAdmin&) = default;
};

// One page of a server-paged list: the key of the users, teams and projects families.
struct AdminListQuery {
    int page = 1;
    int size = 10;
    QString search;
    QString field;
    bool descending = false;
    friend bool operator==(const AdminListQuery&, const AdminListQuery&) = default;
    friend size_t qHash(const AdminListQuery& query, size_t seed = 0) {
        return qHashMulti(seed, query.page, query.size, query.search, query.field, query.descending);
    }
};

template <class Row>
struct AdminPage {
    QList<Row> items;
    int total = 0;
    friend bool operator==(const AdminPage&, const AdminPage&) = default;
};

struct OrgUserRow {
    QString name;
    QString email;
    std::optional<QString> avatarUrl;
    std::optional<QDateTime> lastActive;
    friend bool operator==(const OrgUserRow&, const OrgUserRow&) = default;
};

struct OrgTeamRow {
    QString id;
    QString name;
    std::optional<QDateTime> createdAt;
    int members = 0;
    QStringList memberNames;
    friend bool operator==(const OrgTeamRow&, const OrgTeamRow&) = default;
};

struct OrgProjectRow {
    QString id;
    QString name;
    QString teamName;
    std::optional<QDateTime> createdAt;
    int members = 0;
    friend bool operator==(const OrgProjectRow&, const OrgProjectRow&) = default;
};

struct TeamSettingsMember {
    QString id;
    QString name;
    QString email;
    std::optional<QString> avatarUrl;
    // The service's role name ("Owner", "Admin", "Team Lead", "Member"), compared exactly.
    QString role = QStringLiteral("Member");
    // The invitation is not accepted yet.
    bool isPending = false;
    friend bool operator==(const TeamSettingsMember&, const TeamSettingsMember&) = default;
};

struct TeamSettings {
    QString name;
    QList<TeamSettingsMember> members;
    friend bool operator==(const TeamSettings&, const TeamSettings&) = default;
};

struct WorkSchedule {
    // The working days as the service names them ("Monday" ...).
    QStringList days;
    int hours = 0;
    friend bool operator==(const WorkSchedule&, const WorkSchedule&) = default;
};

struct HolidaySettings {
    bool autoSync = true;
    std::optional<QString> country;
    std::optional<QString> state;
    friend bool operator==(const HolidaySettings&, const HolidaySettings&) = default;
};

struct HolidayCountryState {
    QString code;
    QString name;
    friend bool operator==(const HolidayCountryState&, const HolidayCountryState&) = default;
};

struct HolidayCountry {
    QString code;
    QString name;
    QList<HolidayCountryState> states;
    friend bool operator==(const HolidayCountry&, const HolidayCountry&) = default;
};

// The query string of a list page: index, size, field, order, and the trimmed search when one is left.
HttpQuery adminPaging(const AdminListQuery& query);

// Stateless: every operation is one request through the shared HTTP client.
class AdminCenterApi {
public:
    explicit AdminCenterApi(std::shared_ptr<HttpClient> client) : client_(std::move(client)) {}

    QCoro::Task<OrgProfile> organization() const;
    QCoro::Task<QList<OrgAdmin>> admins() const;
    QCoro::Task<> renameOrganization(QString name) const;
    QCoro::Task<> setCalculationMethod(bool manDays) const;
    // Sends the "data:image/...;base64," address as it is.
    QCoro::Task<> uploadLogo(QString dataUrl) const;
    QCoro::Task<> removeLogo() const;
    QCoro::Task<AdminPage<OrgUserRow>> users(AdminListQuery query) const;
    QCoro::Task<AdminPage<OrgTeamRow>> teams(AdminListQuery query) const;
    QCoro::Task<AdminPage<OrgProjectRow>> projects(AdminListQuery query) const;
    QCoro::Task<> deleteTeam(QString id) const;
    // The projects catalogue's own call; this page names no current project.
    QCoro::Task<> deleteProject(QString id) const;
    QCoro::Task<> createTeam(QString name) const;
    QCoro::Task<TeamSettings> teamSettings(QString id) const;
    // Always the whole member list, each name trimmed.
    QCoro::Task<> saveTeamSettings(QString id, TeamSettings settings) const;
    // A "workingDays" value that is neither a list nor null fails the read (JsonError).
    QCoro::Task<WorkSchedule> schedule() const;
    QCoro::Task<> saveSchedule(WorkSchedule schedule) const;
    QCoro::Task<HolidaySettings> holidays() const;
    QCoro::Task<> saveHolidays(HolidaySettings settings) const;
    QCoro::Task<QList<HolidayCountry>> countries() const;

private:
    std::shared_ptr<HttpClient> client_;
};

extern const Provider<std::shared_ptr<AdminCenterApi>> adminCenterApiProvider;
TALLOWEN_EXTERN_PROVIDER(adminCenterApiProvider);
// Disposed when nothing watches them.
extern const FutureProvider<OrgProfile> organizationProvider;
TALLOWEN_EXTERN_FUTURE(organizationProvider);
extern const FutureProvider<QList<OrgAdmin>> orgAdminsProvider;
TALLOWEN_EXTERN_FUTURE(orgAdminsProvider);
extern const FutureProviderFamily<AdminPage<OrgUserRow>, AdminListQuery> orgUsersProvider;
TALLOWEN_EXTERN_FUTURE_FAMILY(orgUsersProvider);
extern const FutureProviderFamily<AdminPage<OrgTeamRow>, AdminListQuery> orgTeamsProvider;
TALLOWEN_EXTERN_FUTURE_FAMILY(orgTeamsProvider);
extern const FutureProviderFamily<AdminPage<OrgProjectRow>, AdminListQuery> orgProjectsProvider;
TALLOWEN_EXTERN_FUTURE_FAMILY(orgProjectsProvider);
extern const FutureProvider<WorkSchedule> workScheduleProvider;
TALLOWEN_EXTERN_FUTURE(workScheduleProvider);
extern const FutureProvider<HolidaySettings> holidaySettingsProvider;
TALLOWEN_EXTERN_FUTURE(holidaySettingsProvider);
extern const FutureProvider<QList<HolidayCountry>> countriesProvider;
TALLOWEN_EXTERN_FUTURE(countriesProvider);

}  // namespace tallowen
