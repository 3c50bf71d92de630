/*
 * Sends the GitHub integration's requests: linking repositories to a project, reading a task's
 * development data, creating branches and following the sync state. Reads go through apiCall and
 * are turned into records, while most writes hand back the task of apiWrite. Only branch creation
 * translates its errors, into a GithubBranchFailure a screen can explain. The providers at the end
 * build the API on the shared HTTP client and expose two of its reads.
 */
#include "features/github/data/github_api.h"

#include "core/json/record_json.h"
#include "core/network/api_call.h"
#include "core/network/api_envelope.h"
#include "core/network/http_client.h"
#include "core/network/network_providers.h"
#include "core/utils/errors.h"
#include "features/projects/data/service_address.h"

namespace tallowen {

namespace {

const QString kBase = QStringLiteral("/api/v1/github");

// Gives the list address; callers working on one link append a slash and the encoded link id.
QString repositoriesPath(const QString& projectId) {
    return kBase + QStringLiteral("/projects/") + encodePathSegment(projectId) + QStringLiteral("/repositories");
}

QString taskPath(const QString& taskId) {
    return kBase + QStringLiteral("/tasks/") + encodePathSegment(taskId);
}

// Reads the status in terms of creating a branch: 409 means the name exists, 404 that the base is
// missing, 403 that permission is lacking. No status, or another such as 500, is generic.
GithubBranchFailure failureOfStatus(std::optional<int> status) {
    if (!status) return GithubBranchFailure::generic;
    switch (*status) {
        case 409:
            return GithubBranchFailure::exists;
        case 404:
            return GithubBranchFailure::baseMissing;
        case 403:
            return GithubBranchFailure::permission;
        default:
            return GithubBranchFailure::generic;
    }
}

}  // namespace

// An exception_ptr reveals its type only by being rethrown, so it is thrown and caught here. It
// must not be null, which rethrow_exception does not allow. Whatever the type, a failure value is
// returned and nothing escapes.
GithubBranchFailure githubBranchFailureOf(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const HttpFailure& failure) {
        return failureOfStatus(failure.status());
    } catch (const AppException& app) {
        // An envelope refusal has no transport failure: generic.
        const HttpFailure* failure = app.transportFailure();
        // An AppException may wrap a transport failure; its status then counts as if the failure
        // had come directly.
        return failureOfStatus(failure ? failure->status() : std::nullopt);
    } catch (...) {
        return GithubBranchFailure::generic;
    }
}

QCoro::Task<QUrl> GithubApi::installUrl(QString projectId) const {
    HttpQuery query{{QStringLiteral("project_id"), projectId}};
    const HttpResponse reply = co_await apiCall(client_, "GET", kBase + QStringLiteral("/install-url"), std::move(query));
    // The address from the server passes through requireWebAddress before a caller can open it.
    co_return requireWebAddress(record_json::textFormOf(ApiEnvelope::bodyMap(reply)["url"]));
}

QCoro::Task<GithubProjectRepos> GithubApi::projectRepositories(QString projectId) const {
    const HttpResponse reply = co_await apiCall(client_, "GET", repositoriesPath(projectId));
    co_return GithubProjectRepos::fromJson(ApiEnvelope::bodyMap(reply));
}

// Not a coroutine itself: it returns apiWrite's task. Its parameters and the body writer are gone
// after the return, so whatever the request needs must be handed over as arguments.
QCoro::Task<> GithubApi::linkRepository(QString projectId, QString repositoryId) const {
    JsonObjectWriter body;
    body.set("repository_id", repositoryId);
    return apiWrite(client_, "POST", repositoriesPath(projectId), HttpQuery(), body.toBytes());
}

QCoro::Task<> GithubApi::unlinkRepository(QString projectId, QString linkId) const {
    return apiWrite(client_, "DELETE", repositoriesPath(projectId) + QLatin1Char('/') + encodePathSegment(linkId));
}

QCoro::Task<> GithubApi::setBaseBranch(QString projectId, QString linkId, QString branch) const {
    // Surrounding spaces are dropped, so " main " is sent as "main". A name of spaces only becomes
    // no value, which stands for having no default base branch.
    const QString trimmed = branch.trimmed();
    JsonObjectWriter body;
    body.setOptional("default_base_branch", trimmed.isEmpty() ? std::nullopt : std::optional<QString>(trimmed));
    return apiWrite(client_, "PUT", repositoriesPath(projectId) + QLatin1Char('/') + encodePathSegment(linkId),
                    HttpQuery(), body.toBytes());
}

// Needs the whole repo because its id names the link and its map fills the body. The address is
// that of setBaseBranch; only the body key tells the two updates apart.
QCoro::Task<> GithubApi::setStatusMap(QString projectId, GithubLinkedRepo repo) const {
    JsonObjectWriter map;
    for (const auto& [key, status] : repo.wireStatusMap()) map.setOptional(key.toStdString(), status);
    JsonObjectWriter body;
    body.setObject("status_map", std::move(map));
    return apiWrite(client_, "PUT", repositoriesPath(projectId) + QLatin1Char('/') + encodePathSegment(repo.id),
                    HttpQuery(), body.toBytes());
}

QCoro::Task<GithubTaskDevelopment> GithubApi::taskDevelopment(QString taskId) const {
    const HttpResponse reply = co_await apiCall(client_, "GET", taskPath(taskId) + QStringLiteral("/development"));
    co_return GithubTaskDevelopment::fromJson(ApiEnvelope::bodyMap(reply));
}

QCoro::Task<GithubRepoBranches> GithubApi::repositoryBranches(QString taskId, QString repositoryId) const {
    HttpQuery query{{QStringLiteral("repository_id"), repositoryId}};
    const HttpResponse reply =
        co_await apiCall(client_, "GET", taskPath(taskId) + QStringLiteral("/branches"), std::move(query));
    const JsonValue body = ApiEnvelope::bodyMap(reply);
    GithubRepoBranches branches;
    const JsonValue names = body["branches"];
    // Absent branches leave the list empty, and an absent default branch below gives an empty
    // string, so neither counts as an error.
    if (!names.isNullOrAbsent()) {
        for (const JsonValue name : names.items()) branches.branches.push_back(record_json::textFormOf(name));
    }
    const JsonValue defaultBranch = body["default_branch"];
    branches.defaultBranch = defaultBranch.isNullOrAbsent() ? QString() : record_json::textFormOf(defaultBranch);
    co_return branches;
}

// Creates a branch and reports failures as GithubBranchException, apart from cancellation. Reading
// the reply is inside the try as well, so a reply that cannot be read also ends as such an
// exception, even though the server answered.
QCoro::Task<GithubCreatedBranch> GithubApi::createBranch(QString taskId, QString baseBranch, QString name,
                                                         QString repositoryId) const {
    JsonObjectWriter body;
    body.set("repository_id", repositoryId).set("name", name).set("base_branch", baseBranch);
    // Keeps the caught error until the handlers are done; the translated exception is thrown after
    // them.
    std::exception_ptr error;
    try {
        const HttpResponse reply =
            co_await apiCall(client_, "POST", taskPath(taskId) + QStringLiteral("/branches"), HttpQuery(), body.toBytes());
        const JsonValue created = ApiEnvelope::bodyMap(reply);
        const JsonValue createdName = created["name"];
        const auto plain = [](const JsonValue& v) { return v.isNullOrAbsent() ? QString() : record_json::textFormOf(v); };
        // If the reply names no branch, the requested name is used. A name from the server wins,
        // as it may differ from the one asked for.
        co_return GithubCreatedBranch{
            .name = createdName.isNullOrAbsent() ? name : record_json::textFormOf(createdName),
            .url = plain(created["html_url"]),
            .checkoutCommand = plain(created["checkout_command"])};
    } catch (const CancelledException&) {
        // Cancellation passes through unchanged, so a caller can tell it from a branch that could
        // not be created.
        throw;
    } catch (...) {
        error = std::current_exception();
    }
    throw GithubBranchException(githubBranchFailureOf(error));
}

// Removes a link from a task, unlike unlinkRepository, which removes a repository from a project.
QCoro::Task<> GithubApi::removeTaskLink(QString taskId, QString linkId) const {
    return apiWrite(client_, "DELETE", taskPath(taskId) + QStringLiteral("/links/") + encodePathSegment(linkId));
}

QCoro::Task<GithubSyncStatus> GithubApi::syncStatus() const {
    const HttpResponse reply = co_await apiCall(client_, "GET", kBase + QStringLiteral("/sync-status"));
    co_return GithubSyncStatus::fromJson(ApiEnvelope::bodyMap(reply));
}

// Asks for one event to be retried and returns no new state, so the sync status has to be read
// again to see the effect.
QCoro::Task<> GithubApi::retryEvent(QString eventId) const {
    return apiWrite(client_, "POST", kBase + QStringLiteral("/events/") + encodePathSegment(eventId) +
                    QStringLiteral("/retry"));
}

// Builds the API on the client from dioProvider and shares it by pointer, so a running request can
// hold it.
const Provider<std::shared_ptr<GithubApi>> githubApiProvider(
    [](Ref ref) { return std::make_shared<GithubApi>(ref.watch(dioProvider)); },
    ProviderOptions{false, "githubApiProvider"});

// Keyed by project id. The local api pointer keeps the object alive while the request is awaited.
const FutureProviderFamily<GithubProjectRepos, QString> githubProjectReposProvider(
    [](Ref ref, QString projectId) -> QCoro::Task<GithubProjectRepos> {
        const auto api = ref.watch(githubApiProvider);
        co_return co_await api->projectRepositories(projectId);
    },
    ProviderOptions{.name = "githubProjectReposProvider"});

// Takes no key, as the sync status request names no project or task.
const FutureProvider<GithubSyncStatus> githubSyncStatusProvider(
    [](Ref ref) -> QCoro::Task<GithubSyncStatus> {
        const auto api = ref.watch(githubApiProvider);
        co_return co_await api->syncStatus();
    },
    ProviderOptions{.name = "githubSyncStatusProvider"});

}  // namespace tallowen
