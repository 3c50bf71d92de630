/*
 * Imports a project from another service and waits for things that finish elsewhere. A run creates
 * the project, takes or creates a job, gives it target, options, source and mapping in that order,
 * then ingests and commits; a failure deletes the project again. The consent wait repeats a check
 * on a timer until it yields a connection or the time is up. The watches poll jobs for their end,
 * each tied to an owner object whose deletion ends it, and a change of user or team ends them
 * together.
 */
#include "features/imports/application/tool_import_run.h"

#include <QRegularExpression>

#include "core/state/clock_provider.h"
#include "core/utils/async.h"
#include "core/utils/colour_codes.h"
#include "core/utils/errors.h"
#include "features/auth/application/auth_controller.h"
#include "features/auth/application/session_life.h"
#include "features/imports/application/csv_import_run.h"
#include "features/projects/application/project_list_state.h"
#include "features/projects/data/projects_api.h"
#include "features/teams/application/teams_controller.h"

namespace tallowen {

QString importSourceDisplayName(ImportSource source) {
    switch (source) {
        case ImportSource::asana:
            return QStringLiteral("Asana");
        case ImportSource::jira:
            return QStringLiteral("Jira");
        case ImportSource::trello:
            return QStringLiteral("Trello");
        case ImportSource::monday:
            return QStringLiteral("monday.com");
    }
    return {};
}

// The cleaned values are returned whatever the result is. Missing values are reported before
// malformed ones, and the e-mail before the domain, so one problem is named at a time.
JiraCredentialCheck checkJiraCredentials(const QString& domain, const QString& email, const QString& token) {
    static const QRegularExpression emailPattern(QStringLiteral("^[^@\\s]+@[^@\\s]+\\.[^@\\s]+$"));
    // Needs at least two labels joined by dots, in lower case, with hyphens only inside a label:
    // "acme.example.net" matches, while "acme" and "-acme.example.net" don't.
    static const QRegularExpression domainPattern(
        QStringLiteral("^[a-z0-9]([a-z0-9-]*[a-z0-9])?(\\.[a-z0-9]([a-z0-9-]*[a-z0-9])?)+$"));
    JiraCredentialCheck check{JiraCheck::ok, jiraDomainOf(domain), email.trimmed(), token.trimmed()};
    if (check.domain.isEmpty() || check.email.isEmpty() || check.token.isEmpty()) {
        check.result = JiraCheck::required;
    } else if (!emailPattern.match(check.email).hasMatch()) {
        check.result = JiraCheck::emailInvalid;
    } else if (!domainPattern.match(check.domain).hasMatch()) {
        check.result = JiraCheck::domainInvalid;
    }
    return check;
}

// The chosen item has a single id, which is copied into each id field its service uses: project id
// and key for Jira, project and board for monday.com. Fields that a service doesn't use keep their
// defaults.
ImportSourceRef toolImportSource(const ToolImportRequest& request) {
    const ImportSourceItem& item = request.item;
    ImportSourceRef ref;
    switch (request.source) {
        case ImportSource::asana:
            ref.projectId = item.id;
            ref.projectName = item.name;
            ref.workspaceId = request.workspaceId;
            break;
        case ImportSource::jira:
            ref.projectId = item.id;
            ref.projectKey = item.id;
            ref.projectName = item.name;
            break;
        case ImportSource::trello:
            ref.boardId = item.id;
            ref.boardName = item.name;
            break;
        case ImportSource::monday:
            ref.projectId = item.id;
            ref.boardId = item.id;
            ref.boardName = item.name;
            break;
    }
    return ref;
}

// Unlike the source reference, this map carries the request's credentials along with the ids,
// under different keys for each service.
JsonMap toolImportReference(const ToolImportRequest& request) {
    const ImportSourceItem& item = request.item;
    JsonMap ref;
    ref.insert(QStringLiteral("provider"), wireText(request.source));
    switch (request.source) {
        case ImportSource::asana:
            ref.insert(QStringLiteral("token"), request.token);
            ref.insert(QStringLiteral("projectId"), item.id);
            // A missing workspace is sent as an explicit null, so the key is present either way.
            ref.insert(QStringLiteral("workspaceId"), request.workspaceId ? QVariant(*request.workspaceId) : jsonNull());
            ref.insert(QStringLiteral("projectName"), item.name);
            break;
        case ImportSource::jira:
            ref.insert(QStringLiteral("token"), request.token);
            ref.insert(QStringLiteral("email"), request.email);
            ref.insert(QStringLiteral("domain"), request.domain);
            ref.insert(QStringLiteral("projectKey"), item.id);
            ref.insert(QStringLiteral("projectName"), item.name);
            break;
        case ImportSource::trello:
            ref.insert(QStringLiteral("key"), request.key);
            ref.insert(QStringLiteral("token"), request.token);
            ref.insert(QStringLiteral("boardId"), item.id);
            ref.insert(QStringLiteral("boardName"), item.name);
            break;
        case ImportSource::monday:
            ref.insert(QStringLiteral("token"), request.token);
            ref.insert(QStringLiteral("projectId"), item.id);
            ref.insert(QStringLiteral("boardId"), item.id);
            ref.insert(QStringLiteral("boardName"), item.name);
            break;
    }
    return ref;
}

QCoro::Task<ToolImportStarted> runToolImport(Container& scope, ToolImportRequest request) {
    Container* container = &scope;
    const auto imports = container->read(importsApiProvider);
    const auto projects = container->read(projectsApiProvider);
    std::optional<QString> created;
    ToolImportStarted started;
    std::exception_ptr failure;
    try {
        const QString colour = projectColourCodes().first();
        started.projectId = co_await createImportProject(container, request.projectName, colour, request.noStatusText);
        // Set only once the project exists; if its creation throws, there is nothing to delete and
        // the error simply goes on.
        created = started.projectId;
        if (request.job) {
            started.job = *request.job;
        } else {
            started.job = co_await imports->createJob(request.source);
        }
        const QString job = started.job;
        co_await imports->setTarget(job, started.projectId);
        co_await imports->setOptions(job, request.importMembers, request.importAttachments);
        const ImportSourceRef source = toolImportSource(request);
        co_await imports->setSource(job, source);
        co_await imports->autoMap(job, request.mapping);
        const JsonMap reference = toolImportReference(request);
        co_await imports->ingestAndCommit(job, reference);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        if (created) {
            try {
                co_await projects->deleteProject(*created);
            } catch (...) {  // the failure of the run is the one reported
            }
        }
        std::rethrow_exception(failure);
    }
    container->invalidate(projectsProvider);
    container->invalidate(projectListPageProvider);
    co_return started;
}

// Consent wait -------------------------------------------------------------------------------------------

ConsentWait::ConsentWait(Clock& clock, Check check, std::function<void(const AsanaConnection&)> connected,
                         std::function<void()> timedOut, QObject* parent)
    : QObject(parent), m_clock(clock), m_check(std::move(check)), m_connected(std::move(connected)),
      m_timedOut(std::move(timedOut)) {}

ConsentWait::~ConsentWait() = default;

// Can be called while a wait is running: the old timer and any pending answer are dropped, and the
// time limit counts from now.
void ConsentWait::start() {
    stop();
    m_startedMs = m_clock.elapsedMs();
    m_timer = m_clock.repeating(kConsentPollEvery, [this] { tick(); });
}

void ConsentWait::stop() {
    m_timer.cancel();
    // Makes an answer still on its way stale. A check begun in round 4 finds round 5 when it
    // returns and is ignored, even if a new wait has started meanwhile.
    ++m_round;
    m_checking = false;
}

void ConsentWait::tick() {
    // Checks never overlap within a round: a tick that comes while one is pending does nothing.
    if (m_checking) return;
    if (m_clock.elapsedMs() - m_startedMs > kConsentWaitLimit) {
        // Stopping comes before the callback, so a callback that calls start() again keeps its new
        // wait.
        stop();
        if (m_timedOut) m_timedOut();
        return;
    }
    m_checking = true;
    const int round = m_round;
    // The check is a parameter, not a capture: a coroutine's frame keeps its parameters, whereas
    // captures would stay in this local lambda, which is gone once tick() returns.
    auto ask = [](Check check) -> QCoro::Task<std::optional<AsanaConnection>> {
        try {
            co_return co_await check();
        } catch (const CancelledException&) {
            // Cancellation must not pass for "not connected yet", so it is thrown on instead of
            // becoming an empty answer.
            throw;
        } catch (...) {  // not yet reachable: the next tick asks again
            co_return std::nullopt;
        }
    };
    runFor(this, ask(m_check), [this, round](const std::optional<AsanaConnection>& connection) {
        if (round != m_round) return;
        m_checking = false;
        if (!connection) return;
        stop();
        if (m_connected) m_connected(*connection);
    });
}

// Watches ------------------------------------------------------------------------------------------------

ImportWatches::ImportWatches(Clock& clock) : m_clock(clock) {}

ImportWatches::~ImportWatches() { stopAll(); }

void ImportWatches::watch(const QString& job, Poll poll, Outcome outcome) {
    // One owner per watch: deleting it ends that watch's pause at once.
    auto* owner = new QObject(this);
    launch("imports", run(QPointer<QObject>(owner), job, std::move(poll), std::move(outcome)), QStringLiteral("watch"));
}

void ImportWatches::stopAll() {
    // The list is a copy, so deleting the owners doesn't disturb the loop. The direct children are
    // the owners made in watch().
    const QList<QObject*> owners = findChildren<QObject*>(Qt::FindDirectChildrenOnly);
    for (QObject* owner : owners) delete owner;
}

int ImportWatches::running() const { return int(findChildren<QObject*>(Qt::FindDirectChildrenOnly).size()); }

// Calls the outcome at most once, and not at all when the watch is stopped, since the owner is
// then gone. The clock's address is taken before the first suspension, and the loop doesn't touch
// the watches object afterwards.
QCoro::Task<> ImportWatches::run(QPointer<QObject> owner, QString job, Poll poll, Outcome outcome) {
    Clock* clock = &m_clock;
    auto finish = [&owner] {
        delete owner.data();
    };
    for (int n = 1; n <= kImportMaxPolls; ++n) {
        // The first poll goes out at once and pauses fall only between polls, so three polls take
        // two pauses.
        if (n > 1) co_await clock->delay(importPollEvery, owner.data());
        if (!owner) co_return;
        std::optional<ImportProgress> progress;
        try {
            progress = co_await poll(job);
        } catch (const CancelledException&) {
            throw;
        } catch (...) {  // asked again after the pause
        }
        // The owner may have been deleted while the poll was pending; a late answer must not
        // report an outcome then.
        if (!owner) co_return;
        // A failed poll uses up one of the allowed polls, as does a status other than the two
        // below.
        if (!progress) continue;
        if (progress->status == u"success") {
            // The owner goes first, so running() no longer counts this watch when the outcome is
            // called.
            finish();
            outcome(ImportWatchOutcome{ImportWatchOutcome::End::succeeded, std::nullopt});
            co_return;
        }
        if (progress->status == u"failed") {
            finish();
            outcome(ImportWatchOutcome{ImportWatchOutcome::End::failed, progress->error});
            co_return;
        }
    }
    finish();
    outcome(ImportWatchOutcome{ImportWatchOutcome::End::gaveUp, std::nullopt});
}

const Provider<std::optional<QString>> importWatchScopeProvider(
    [](Ref ref) -> std::optional<QString> {
        const std::optional<QString> user = carriedUserId(ref.watch(authControllerProvider));
        if (!user) return std::nullopt;
        // Both parts count as the scope: going from "u1\nt1" to "u1\nt2" is a change, and without
        // an active team the part after the line break is empty.
        return *user + u'\n' + ref.watch(activeTeamIdProvider).value_or(QString());
    },
    ProviderOptions{true, "importWatchScopeProvider"});

const Provider<std::shared_ptr<ImportWatches>> importWatchesProvider(
    [](Ref ref) {
        auto watches = std::make_shared<ImportWatches>(*ref.watch(clockProvider));
        // The callbacks hold a weak pointer so that they don't keep the watches alive themselves.
        const std::weak_ptr<ImportWatches> weak = watches;
        // Listened to, not watched: a change ends the watches at once, whether or not anybody reads this
        // value again.
        ref.listen(importWatchScopeProvider,
                   [weak](const std::optional<QString>* before, const std::optional<QString>& now) {
                       // Without an earlier value, or with an equal one, nothing has changed and
                       // running watches go on.
                       if (!before || *before == now) return;
                       if (const auto held = weak.lock()) held->stopAll();
                   });
        // Ends the polling on disposal even if somebody still holds the shared pointer.
        ref.onDispose([weak] {
            if (const auto held = weak.lock()) held->stopAll();
        });
        return watches;
    },
    ProviderOptions{false, "importWatchesProvider"});

}  // namespace tallowen
