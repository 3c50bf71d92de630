#pragma once
// The client of the GitHub endpoints under "/api/v1/github" and its loaded values.
#include <QCoroTask>
#include <QString>
#include <QUrl>
#include <exception>
#include <memory>
#include <utility>

#include "core/state/family.h"
#include "core/state/providers.h"
#include "features/github/data/github_records.h"

namespace tallowen {

class HttpClient;

enum class GithubBranchFailure { generic, exists, baseMissing, permission };

// What createBranch raises in place of any failure.
class GithubBranchException : public std::exception {
public:
    explicit GithubBranchException(GithubBranchFailure failure) : failure_(failure) {}
    GithubBranchFailure failure() const noexcept { return failure_; }
    const char* what() const noexcept override { return "GithubBranchException"; }

private:
    GithubBranchFailure failure_;
};

// The failure a branch creation's error stands for: 409 exists, 404 base missing, 403 permission, any
// other status or error generic.
GithubBranchFailure githubBranchFailureOf(const std::exception_ptr& error);

class GithubApi {
public:
    explicit GithubApi(std::shared_ptr<HttpClient> client) : client_(std::move(client)) {}

    // The page where the GitHub connection is installed; only http and https addresses are taken.
    QCoro::Task<QUrl> installUrl(QString projectId) const;
    QCoro::Task<GithubProjectRepos> projectRepositories(QString projectId) const;
    QCoro::Task<> linkRepository(QString projectId, QString repositoryId) const;
    QCoro::Task<> unlinkRepository(QString projectId, QString linkId) const;
    // A blank branch is sent as null.
    QCoro::Task<> setBaseBranch(QString projectId, QString linkId, QString branch) const;
    // The whole map of the repository, unmapped transitions as null.
    QCoro::Task<> setStatusMap(QString projectId, GithubLinkedRepo repo) const;
    QCoro::Task<GithubTaskDevelopment> taskDevelopment(QString taskId) const;
    QCoro::Task<GithubRepoBranches> repositoryBranches(QString taskId, QString repositoryId) const;
    // Fails with GithubBranchException only.
    QCoro::Task<GithubCreatedBranch> createBranch(QString taskId, QString baseBranch, QString name,
                                                  QString repositoryId) const;
    QCoro::Task<> removeTaskLink(QString taskId, QString linkId) const;
    QCoro::Task<GithubSyncStatus> syncStatus() const;
    QCoro::Task<> retryEvent(QString eventId) const;

private:
    std::shared_ptr<HttpClient> client_;
};

extern const Provider<std::shared_ptr<GithubApi>> githubApiProvider;
TALLOWEN_EXTERN_PROVIDER(githubApiProvider);
extern const FutureProviderFamily<GithubProjectRepos, QString> githubProjectReposProvider;
TALLOWEN_EXTERN_FUTURE_FAMILY(githubProjectReposProvider);
extern const FutureProvider<GithubSyncStatus> githubSyncStatusProvider;
TALLOWEN_EXTERN_FUTURE(githubSyncStatusProvider);

}  // namespace tallowen
