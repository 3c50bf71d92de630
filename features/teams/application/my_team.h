#pragma once
// The member page of the active team: its query, the current page, one member's detail, the team leads,
// departments, practices and job titles, and the changes an owner or administrator makes to members.
#include <QCoroTask>
#include <QList>
#include <QString>
#include <exception>
#include <memory>
#include <optional>
#include <string>

#include "core/state/state.h"
#include "features/teams/data/team.h"
#include "features/teams/data/team_member.h"

namespace tallowen {

class AppException;

// The page, search and size of the member page.
class MyTeamQueryController : public Notifier<MyTeamQuery> {
public:
    MyTeamQuery build() override { return MyTeamQuery(); }

    // Keeps search and size.
    MyTeamQuery setPage(int page);
    // Back to page 1, search kept.
    MyTeamQuery setSize(int size);
    // Back to page 1, size kept.
    MyTeamQuery setSearch(QString search);
};

extern const NotifierProvider<MyTeamQueryController> myTeamQueryProvider;
TALLOWEN_EXTERN_NOTIFIER(myTeamQueryProvider);
// The page of the current query.
extern const FutureProvider<MemberPage> myTeamPageProvider;
TALLOWEN_EXTERN_FUTURE(myTeamPageProvider);
// By member id.
extern const FutureProviderFamily<TeamMemberDetail, QString> memberDetailProvider;
TALLOWEN_EXTERN_FUTURE_FAMILY(memberDetailProvider);
// The members whose role is "Team Lead", in the service's order.
extern const FutureProvider<QList<TeamMemberRow>> teamLeadsProvider;
TALLOWEN_EXTERN_FUTURE(teamLeadsProvider);
extern const FutureProvider<QList<NamedItem>> departmentsProvider;
TALLOWEN_EXTERN_FUTURE(departmentsProvider);
extern const FutureProvider<QList<NamedItem>> practicesProvider;
TALLOWEN_EXTERN_FUTURE(practicesProvider);
extern const FutureProvider<QList<NamedItem>> jobTitlesProvider;
TALLOWEN_EXTERN_FUTURE(jobTitlesProvider);

// The failure of a change over several members: which member failed and why. Members before it keep
// their change, members after it were not touched.
class BulkMemberFailure : public std::exception {
public:
    // `memberName`: the member's name, or the e-mail when the name is empty.
    BulkMemberFailure(QString memberName, std::exception_ptr cause);

    const QString& memberName() const { return memberName_; }
    std::exception_ptr cause() const { return cause_; }
    // The underlying error in the error model, for its localised message.
    std::shared_ptr<const AppException> error() const;
    // "Could not update <name>: <the error's text>".
    QString text() const { return QString::fromStdString(text_); }
    const char* what() const noexcept override { return text_.c_str(); }

private:
    QString memberName_;
    std::exception_ptr cause_;
    std::string text_;
};

// Changes to members; holds no state. Each operation fails with the request's error and invalidates the
// values it changed only after success.
// The operations reach the scope through the Ref of the provider's build, copied before their first
// suspension: once the scope is gone an operation that resumes ends with CancelledException.
class MyTeamActions {
public:
    explicit MyTeamActions(Ref ref) : ref_(std::move(ref)) {}
    MyTeamActions(const MyTeamActions&) = delete;
    MyTeamActions& operator=(const MyTeamActions&) = delete;

    // The row's role is kept: sent as it is when it is one of ours, else not sent at all.
    QCoro::Task<> setJobTitle(TeamMemberRow row, std::optional<QString> jobTitle);
    QCoro::Task<> rename(TeamMemberRow row, QString name);
    QCoro::Task<> remove(TeamMemberRow row);
    // Never repeated; the page reloads after a failure too (the service may have flipped the state).
    QCoro::Task<> toggleActive(TeamMemberRow row);
    QCoro::Task<> resendInvitation(QString memberId);
    QCoro::Task<> bulkSetTeamLead(QString leadId, QStringList memberIds);
    // Sets the department (`department` true) or the practice of each row in turn, one member at a time.
    // A failure stops at that member and raises BulkMemberFailure; the page is reloaded either way.
    QCoro::Task<> bulkSetOrganization(QList<TeamMemberRow> rows, bool department, std::optional<QString> id);
    // Saves the edit form of `detail`: sends only what changed (a blank job title counts as none; the role
    // only when it differs from the detail's, read in any letter case; none keeps the role), then reloads
    // the member and the page. A failure stops at that step; earlier steps stay applied.
    QCoro::Task<> save(TeamMemberDetail detail, std::optional<QString> departmentId,
                       std::optional<QString> jobTitle, QString name, std::optional<QString> practiceId,
                       std::optional<TeamRole> role, std::optional<QString> managerId);

private:
    Ref ref_;
};

// One MyTeamActions bound to the scope; not disposed automatically.
extern const Provider<std::shared_ptr<MyTeamActions>> myTeamActionsProvider;
TALLOWEN_EXTERN_PROVIDER(myTeamActionsProvider);

}  // namespace tallowen
