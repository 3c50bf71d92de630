#pragma once
// Releases: named versions of a project with work items (issues and epics) that ship together. The
// confidence of a release is judged here from its counts and target date; the service never sees it.
#include <QCoroTask>
#include <QDate>
#include <QHashFunctions>
#include <QList>
#include <QString>
#include <memory>
#include <optional>
#include <utility>

#include "core/state/family.h"
#include "core/state/providers.h"

namespace tallowen {

class HttpClient;
class JsonValue;

struct ProjectRelease {
    int blockedCount = 0;
    std::optional<QString> description;
    int doneCount = 0;
    QString id;
    bool isReleased = false;
    int issueCount = 0;
    QString name;
    int openCriticalBugs = 0;
    std::optional<QString> targetDate;  // "yyyy-MM-dd"

    static ProjectRelease fromJson(const JsonValue& json);
    bool operator==(const ProjectRelease&) const = default;
};

struct ReleaseItem {
    std::optional<QString> assigneeAvatarUrl;
    std::optional<QString> assigneeName;
    std::optional<QString> epicColor;
    std::optional<QString> epicName;
    QString id;  // the task's id
    bool isBlocked = false;
    bool isDone = false;
    QString issueType;
    QString key;
    QString name;
    std::optional<QString> sprintName;
    std::optional<QString> statusColor;
    std::optional<QString> statusName;
    std::optional<double> storyPoints;

    static ReleaseItem fromJson(const JsonValue& json);
    bool operator==(const ReleaseItem&) const = default;
};

enum class ReleaseConfidence { released, planning, overdue, atRisk, onTrack };

// Done items over all items as a percent, rounded half away from zero; without items 100 once released,
// else 0.
int releaseProgress(const ProjectRelease& release);
// The first rule that applies: released; planning (no items, or no valid target date); on track when all
// is done; overdue after the target day; at risk within a week below 80 %, or with open critical bugs or
// blocked items; else on track. `today` is the local calendar date of the clock.
ReleaseConfidence releaseConfidence(const ProjectRelease& release, QDate today);
// "v<major>.<minor + 1>.0" of the greatest "v1.2.3"-style name, or "v1.0.0" without one.
QString suggestNextReleaseName(const QList<ProjectRelease>& releases);

class ReleasesApi {
public:
    explicit ReleasesApi(std::shared_ptr<HttpClient> client) : client_(std::move(client)) {}

    QCoro::Task<QList<ProjectRelease>> list(QString projectId) const;
    // Description and target date are always sent; none clears them.
    QCoro::Task<ProjectRelease> create(QString projectId, QString name, std::optional<QString> description,
                                std::optional<QString> targetDate) const;
    QCoro::Task<ProjectRelease> update(QString projectId, QString releaseId, QString name, std::optional<QString> description,
                                std::optional<QString> targetDate) const;
    QCoro::Task<> markReleased(QString projectId, QString releaseId) const;
    QCoro::Task<QList<ReleaseItem>> items(QString projectId, QString releaseId) const;
    // The work items that can still be added to a release.
    QCoro::Task<QList<ReleaseItem>> available(QString projectId) const;
    // The number added; the number of ids sent when the reply gives no whole number.
    QCoro::Task<int> addItems(QString projectId, QString releaseId, QList<QString> taskIds) const;
    QCoro::Task<> removeItem(QString projectId, QString releaseId, QString itemId) const;

private:
    std::shared_ptr<HttpClient> client_;
};

struct ReleaseItemsKey {
    QString projectId;
    QString releaseId;
    bool operator==(const ReleaseItemsKey&) const = default;
    friend size_t qHash(const ReleaseItemsKey& k, size_t seed = 0) { return qHashMulti(seed, k.projectId, k.releaseId); }
};

// Not disposed automatically.
extern const Provider<std::shared_ptr<ReleasesApi>> releasesApiProvider;
TALLOWEN_EXTERN_PROVIDER(releasesApiProvider);
extern const FutureProviderFamily<QList<ProjectRelease>, QString> releasesProvider;
TALLOWEN_EXTERN_FUTURE_FAMILY(releasesProvider);
extern const FutureProviderFamily<QList<ReleaseItem>, ReleaseItemsKey> releaseItemsProvider;
TALLOWEN_EXTERN_FUTURE_FAMILY(releaseItemsProvider);

}  // namespace tallowen
