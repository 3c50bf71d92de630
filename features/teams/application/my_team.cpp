/*
 * Holds the member page's query, loads the lists and details that depend on the members API, and
 * carries out changes to members. Data flows one way: the page provider watches the query, so a
 * new query loads a new page. The actions never edit a loaded value. They send the request and
 * then invalidate the page, and the member's detail where they handle it, so that watchers load
 * the service's answer; resending an invitation invalidates nothing. An action that uses its Ref
 * after an await copies it first.
 */
#include "features/teams/application/my_team.h"

#include <stdexcept>

#include "core/utils/errors.h"
#include "features/teams/data/team_members_api.h"

namespace tallowen {

MyTeamQuery MyTeamQueryController::setPage(int page) {
    setState(state().copyWith([&](MyTeamQueryFields& f) { f.page = page; }));
    return state();
}

// The old page number means nothing under another size: page 5 starts at row 81 with 20 rows a
// page, but at row 201 with 50.
MyTeamQuery MyTeamQueryController::setSize(int size) {
    setState(state().copyWith([&](MyTeamQueryFields& f) {
        f.page = 1;
        f.size = size;
    }));
    return state();
}

MyTeamQuery MyTeamQueryController::setSearch(QString search) {
    // Page and search change in one copy, so watchers never see the new text with the old page
    // number. From page 4, a search with a single page of hits would otherwise ask for a page that
    // does not exist.
    setState(state().copyWith([&](MyTeamQueryFields& f) {
        f.page = 1;
        f.search = search;
    }));
    return state();
}

// The true option marks the value as disposed automatically; build() then starts again from a
// default query.
const NotifierProvider<MyTeamQueryController> myTeamQueryProvider(ProviderOptions{true, "myTeamQueryProvider"});

const FutureProvider<MemberPage> myTeamPageProvider(
    [](Ref ref) -> QCoro::Task<MemberPage> {
        // Watched, not read: this is what makes a change of page, search or size run the request
        // again. The local copy gives the request one consistent set of the three values.
        const MyTeamQuery query = ref.watch(myTeamQueryProvider);
        const auto api = ref.watch(teamMembersApiProvider);
        co_return co_await api->page(query->page, query->search, query->size);
    },
    ProviderOptions{true, "myTeamPageProvider"});

// Each member id has its own value, so the actions can invalidate one member and leave the other
// loaded details alone.
const FutureProviderFamily<TeamMemberDetail, QString> memberDetailProvider(
    [](Ref ref, QString memberId) -> QCoro::Task<TeamMemberDetail> {
        const auto api = ref.watch(teamMembersApiProvider);
        co_return co_await api->detail(memberId);
    },
    ProviderOptions{true, "memberDetailProvider"});

const FutureProvider<QList<TeamMemberRow>> teamLeadsProvider(
    [](Ref ref) -> QCoro::Task<QList<TeamMemberRow>> {
        const auto api = ref.watch(teamMembersApiProvider);
        const QList<TeamMemberRow> everyone = co_await api->all();
        QList<TeamMemberRow> leads;
        for (const TeamMemberRow& row : everyone) {
            // The filter runs here over the whole member list, not over the current page. The role
            // name must match exactly: a row with "team lead" or with no role is left out.
            if (row.isTeamLead()) leads.push_back(row);
        }
        co_return leads;
    },
    ProviderOptions{true, "teamLeadsProvider"});

const FutureProvider<QList<NamedItem>> departmentsProvider(
    [](Ref ref) -> QCoro::Task<QList<NamedItem>> {
        const auto api = ref.watch(teamMembersApiProvider);
        co_return co_await api->departments();
    },
    ProviderOptions{true, "departmentsProvider"});

const FutureProvider<QList<NamedItem>> practicesProvider(
    [](Ref ref) -> QCoro::Task<QList<NamedItem>> {
        const auto api = ref.watch(teamMembersApiProvider);
        co_return co_await api->practices();
    },
    ProviderOptions{true, "practicesProvider"});

const FutureProvider<QList<NamedItem>> jobTitlesProvider(
    [](Ref ref) -> QCoro::Task<QList<NamedItem>> {
        const auto api = ref.watch(teamMembersApiProvider);
        co_return co_await api->jobTitles();
    },
    ProviderOptions{true, "jobTitlesProvider"});

// Watching the API orders the actions before the HTTP client when the scope is torn down.
const Provider<std::shared_ptr<MyTeamActions>> myTeamActionsProvider(
    [](Ref ref) {
        ref.watch(teamMembersApiProvider);
        return std::make_shared<MyTeamActions>(ref);
    },
    ProviderOptions{false, "myTeamActionsProvider"});

// The text is built from the members, not from the parameters, which have already been moved from.
// This relies on text_ being declared after memberName_ and cause_, since members are initialised
// in declaration order. Keeping the text as a std::string gives what() a pointer that stays valid
// as long as the object does.
BulkMemberFailure::BulkMemberFailure(QString memberName, std::exception_ptr cause)
    : memberName_(std::move(memberName)),
      cause_(std::move(cause)),
      text_((QStringLiteral("Could not update ") + memberName_ + QStringLiteral(": ") + describeError(cause_))
                .toStdString()) {}

std::shared_ptr<const AppException> BulkMemberFailure::error() const {
    return AppException::from(cause_);
}

QCoro::Task<> MyTeamActions::setJobTitle(TeamMemberRow row, std::optional<QString> jobTitle) {
    // A local copy lives in the coroutine's frame, so the code after the await does not go through
    // `this`, which may be gone by then.
    const Ref ref = ref_;
    const auto api = ref.read(teamMembersApiProvider);
    // A role name that is not exactly one of ours (a lower-case "admin") is left to the service as it is,
    // never replaced by a member's.
    co_await api->update(row->id, row->email, jobTitle, teamRoleFromName(row->roleName));
    // Reached only when the request succeeded; a failure leaves the loaded page as it is.
    ref.invalidate(myTeamPageProvider);
}

QCoro::Task<> MyTeamActions::rename(TeamMemberRow row, QString name) {
    const Ref ref = ref_;
    const auto api = ref.read(teamMembersApiProvider);
    co_await api->rename(row->id, name);
    ref.invalidate(myTeamPageProvider);
}

QCoro::Task<> MyTeamActions::remove(TeamMemberRow row) {
    const Ref ref = ref_;
    const auto api = ref.read(teamMembersApiProvider);
    co_await api->remove(row);
    ref.invalidate(myTeamPageProvider);
}

QCoro::Task<> MyTeamActions::toggleActive(TeamMemberRow row) {
    const Ref ref = ref_;
    const auto api = ref.read(teamMembersApiProvider);
    // The service flips the state on a GET: a failed request may still have flipped it, so the page loads
    // again either way (and the request is never repeated).
    try {
        co_await api->toggleActive(row);
    } catch (const CancelledException&) {
        // Must stand before the general handler, which would otherwise catch the cancellation too
        // and use a Ref whose scope may be gone.
        throw;
    } catch (...) {
        ref.invalidate(myTeamPageProvider);
        throw;
    }
    ref.invalidate(myTeamPageProvider);
}

// The Ref is needed only before the await, so no local copy is made.
QCoro::Task<> MyTeamActions::resendInvitation(QString memberId) {
    const auto api = ref_.read(teamMembersApiProvider);
    co_await api->resendInvitation(memberId);
}

QCoro::Task<> MyTeamActions::bulkSetTeamLead(QString leadId, QStringList memberIds) {
    const Ref ref = ref_;
    const auto api = ref.read(teamMembersApiProvider);
    // One request covers all the ids, so a failure reaches the caller as it is and names no single
    // member.
    co_await api->bulkSetTeamLead(leadId, memberIds);
    ref.invalidate(myTeamPageProvider);
}

QCoro::Task<> MyTeamActions::bulkSetOrganization(QList<TeamMemberRow> rows, bool department,
                                                 std::optional<QString> id) {
    const Ref ref = ref_;
    const auto api = ref.read(teamMembersApiProvider);
    // Kept instead of thrown at once, so that the page is invalidated before the error leaves. A
    // cancellation skips both steps.
    std::exception_ptr failure;
    for (const TeamMemberRow& row : rows) {
        try {
            // A row has no department or practice id, and the update sends both, so the current
            // detail is loaded first to supply the one that stays.
            const TeamMemberDetail detail = co_await api->detail(row->id);
            const std::optional<TeamRole> role = teamRoleFromName(detail->roleName);
            // Thrown before the update, so this member stays unchanged. The handler below wraps it
            // like a failed request; a missing role reads "Unknown role null".
            if (!role) {
                throw std::logic_error("Unknown role " + detail->roleName.value_or(QStringLiteral("null")).toStdString());
            }
            const QString email = detail->email.isEmpty() ? row->email : detail->email;
            // Only the chosen id is replaced. For a detail with d1 and p1, setting department d2
            // sends d2 and p1, while setting practice p2 sends d1 and p2. An `id` of none is
            // passed on as none for the chosen one.
            const std::optional<QString> departmentId = department ? id : detail->departmentId;
            const std::optional<QString> practiceId = department ? detail->practiceId : id;
            co_await api->update(row->id, email, detail->jobTitle, *role, departmentId, practiceId, true, true);
            // Done inside the loop, so members changed before a later failure get a fresh detail
            // as well.
            ref.invalidate(*memberDetailProvider(row->id));
        } catch (const CancelledException&) {
            throw;
        } catch (...) {
            failure = std::make_exception_ptr(
                BulkMemberFailure(row->name.isEmpty() ? row->email : row->name, std::current_exception()));
        }
        if (failure) break;
    }
    ref.invalidate(myTeamPageProvider);
    if (failure) std::rethrow_exception(failure);
}

QCoro::Task<> MyTeamActions::save(TeamMemberDetail detail, std::optional<QString> departmentId,
                                  std::optional<QString> jobTitle, QString name,
                                  std::optional<QString> practiceId, std::optional<TeamRole> role,
                                  std::optional<QString> managerId) {
    const Ref ref = ref_;
    const auto api = ref.read(teamMembersApiProvider);
    // Made none before the comparison below, so a title of spaces on a member without one counts
    // as unchanged.
    if (jobTitle && jobTitle->trimmed().isEmpty()) jobTitle = std::nullopt;

    const QString trimmedName = name.trimmed();
    // An empty name never renames, and "Ana " for a member called "Ana" sends nothing.
    if (!trimmedName.isEmpty() && trimmedName != detail->name) co_await api->rename(detail->id, trimmedName);

    // Two nones are equal, while going from d1 to none is a change. The flags go out with the ids
    // because none alone cannot tell a cleared department from one that was never set.
    const bool departmentChanged = departmentId != detail->departmentId;
    const bool practiceChanged = practiceId != detail->practiceId;
    // The detail's role is read in any letter case; the role goes out only when it changed, so saving a
    // lower-case "admin" or the owner never sends another role.
    const bool roleChanged = role && role != teamRoleMatching(detail->roleName);
    // One difference is enough to send the update. If only the practice changes, the job title
    // goes along as it is, the role as none and the department with a false flag.
    if (jobTitle != detail->jobTitle || roleChanged || departmentChanged || practiceChanged) {
        // Named before the await: GCC 12 destroys an optional made by a conditional inside a co_await twice.
        const auto sentRole = roleChanged ? role : std::nullopt;
        co_await api->update(detail->id, detail->email, jobTitle, sentRole, departmentId, practiceId,
                             departmentChanged, practiceChanged);
    }
    // The team lead has its own request, sent last; a managerId of none is passed on when the
    // member had a lead before.
    if (managerId != detail->reportsToMemberId) co_await api->setTeamLead(detail->id, managerId);

    ref.invalidate(*memberDetailProvider(detail->id));
    ref.invalidate(myTeamPageProvider);
}

}  // namespace tallowen
