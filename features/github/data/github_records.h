#pragma once
// What the service tells about GitHub: the repositories linked to a project with the statuses a task moves
// to on branch and pull-request events, a task's branches, pull requests and commits, and the state of
// the event queue. Texts from GitHub come HTML-encoded and are decoded on reading.
#include <QDateTime>
#include <QList>
#include <QMap>
#include <QString>
#include <optional>

namespace tallowen {

class JsonValue;

enum class GithubTransition { branchCreated, prOpened, prMerged };
QString wireText(GithubTransition transition);
QList<GithubTransition> githubTransitions();

enum class GithubReviewState { approved, changesRequested, reviewRequired };

struct GithubLinkedRepo {
    QString id;  // the link's id
    QString repositoryId;
    QString fullName;
    bool isPrivate = false;
    bool isAvailable = true;
    QString baseBranch;
    QMap<GithubTransition, QString> statusMap;

    static GithubLinkedRepo fromJson(const JsonValue& json);
    // A copy with the transition mapped to the status, or unmapped for none.
    GithubLinkedRepo withStatus(GithubTransition transition, std::optional<QString> statusId) const;
    // Every transition by wire key in order, unmapped ones as none (sent as null).
    QList<std::pair<QString, std::optional<QString>>> wireStatusMap() const;
    bool operator==(const GithubLinkedRepo&) const = default;
};

struct GithubAvailableRepo {
    QString id;
    QString fullName;
    bool isPrivate = false;
    bool operator==(const GithubAvailableRepo&) const = default;
};

struct GithubStatusOption {
    QString id;
    QString name;
    bool operator==(const GithubStatusOption&) const = default;
};

struct GithubProjectRepos {
    bool configured = true;
    bool connected = false;
    bool canConnect = false;
    std::optional<QString> ownerName;
    QList<GithubLinkedRepo> linked;
    QList<GithubAvailableRepo> available;
    QList<GithubStatusOption> statuses;

    static GithubProjectRepos fromJson(const JsonValue& json);
    // A copy with `repo` in place of every linked entry of the same id.
    GithubProjectRepos withLink(const GithubLinkedRepo& repo) const;
    bool operator==(const GithubProjectRepos&) const = default;
};

struct GithubTaskRepository {
    QString repositoryId;
    QString fullName;
    QString baseBranch;
    bool operator==(const GithubTaskRepository&) const = default;
};

struct GithubBranch {
    QString linkId;
    QString name;
    QString repository;
    bool isDeleted = false;
    QString url;
    bool operator==(const GithubBranch&) const = default;
};

struct GithubPullRequest {
    QString linkId;
    int number = 0;
    QString title;
    bool isOpen = true;
    bool isDraft = false;
    bool merged = false;
    std::optional<GithubReviewState> review;
    std::optional<QString> headBranch;
    std::optional<QString> authorLogin;
    std::optional<QString> authorAvatar;
    QString url;
    QString repository;
    bool operator==(const GithubPullRequest&) const = default;
};

struct GithubCommit {
    QString linkId;
    QString sha;
    QString message;
    std::optional<QString> author;
    std::optional<QString> url;
    std::optional<QDateTime> committedAt;
    QString repository;
    bool operator==(const GithubCommit&) const = default;
};

struct GithubTaskDevelopment {
    bool hasLinkedRepositories = false;
    QList<GithubTaskRepository> repositories;
    QString taskKey;
    QString taskName;
    QList<GithubBranch> branches;
    QList<GithubPullRequest> pullRequests;
    QList<GithubCommit> commits;

    static GithubTaskDevelopment fromJson(const JsonValue& json);
    bool operator==(const GithubTaskDevelopment&) const = default;
};

struct GithubRepoBranches {
    QList<QString> branches;
    QString defaultBranch;
    bool operator==(const GithubRepoBranches&) const = default;
};

struct GithubCreatedBranch {
    QString name;
    QString url;
    QString checkoutCommand;
    bool operator==(const GithubCreatedBranch&) const = default;
};

struct GithubFailedEvent {
    QString id;
    QString eventType;
    std::optional<QString> error;
    std::optional<QDateTime> receivedAt;
    bool operator==(const GithubFailedEvent&) const = default;
};

struct GithubSyncStatus {
    bool connected = false;
    int processed = 0;
    int pending = 0;  // pending and processing
    int ignored = 0;
    int failedCount = 0;
    std::optional<QDateTime> lastEventAt;
    QList<GithubFailedEvent> failed;

    static GithubSyncStatus fromJson(const JsonValue& json);
    bool operator==(const GithubSyncStatus&) const = default;
};

// Branch names: one to 200 Latin letters, digits, ".", "_", "/" or "-".
inline constexpr const char* githubBranchNamePattern = "^[A-Za-z0-9._/-]{1,200}$";
bool isValidGithubBranchName(const QString& text);
// "Fix: Login -- Bug!!" gives "fix-login-bug": lower case, runs of other characters as one "-", at most
// 40 characters, no "-" at either end.
QString slugifyForBranch(const QString& text);

}  // namespace tallowen
