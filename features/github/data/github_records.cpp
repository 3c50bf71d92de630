/*
 * Turns the service's JSON answers about GitHub into plain records, and turns a repository's
 * status map back into wire pairs. Each fromJson first passes its input to requireMap, then reads
 * the fields through small helpers that choose between none, an empty text and a default. Lists go
 * through readRows, which builds one record per item. The transition keys come from wireText both
 * ways, so what is read under a key is written back under the same key. Two helpers at the end
 * check a branch name and make one from free text.
 */
#include "features/github/data/github_records.h"

#include <QRegularExpression>
#include <cmath>

#include "core/json/record_json.h"
#include "core/network/api_envelope.h"
#include "core/network/loose_json.h"
#include "core/utils/field_numbers.h"
#include "core/utils/text_utils.h"
#include "features/projects/data/planning_json.h"

namespace tallowen {

namespace {

// The text form, HTML entities decoded; none for null or an empty text.
std::optional<QString> decoded(const JsonValue& value) {
    // Null is sorted out before the text form is taken, so a missing field and an empty text both
    // end as none and callers can chain a fallback with value_or.
    if (value.isNullOrAbsent()) return std::nullopt;
    const QString text = record_json::textFormOf(value);
    if (text.isEmpty()) return std::nullopt;
    // GitHub texts arrive encoded, so "R&amp;D" is stored as "R&D".
    return decodeHtmlEntities(text);
}

// For fields whose record member is a plain QString: none and empty are not told apart there.
QString decodedOrEmpty(const JsonValue& value) {
    return decoded(value).value_or(QString());
}

// A number rounded, else the text parsed as an integer, else 0.
int githubCount(const JsonValue& value) {
    // A number that is not finite, or whose size reaches INT_MAX, counts as 0 and is not clamped:
    // 3000000000 gives 0. The range test comes before the rounding, so only values that fit an int
    // get there.
    if (value.isNumber()) {
        const double d = value.toDouble();
        return std::isfinite(d) && std::fabs(d) < double(INT_MAX) ? saturatedRoundInt(d) : 0;
    }
    return planning_json::count(value);
}

// Gives none for null before any date reading; other values are read from their text form.
std::optional<QDateTime> timeOf(const JsonValue& value) {
    if (value.isNullOrAbsent()) return std::nullopt;
    return LooseDate::readText(record_json::textFormOf(value));
}

// The value when it is a map, else an empty map.
JsonValue mapOrEmpty(const JsonValue& value) {
    // Lets nested lookups be chained without a test at each level: with "settings" missing or a
    // plain text, the next key is looked up in an empty map and is simply absent.
    return value.isObject() ? value : emptyJsonObject();
}

// T stands first because callers must name it; the type of the reader is deduced. Rows keep the
// order of the JSON list, and an exception from the reader ends the whole list, not just its row.
template <class T, class Read>
QList<T> readRows(const JsonValue& value, Read&& read) {
    QList<T> out;
    for (const JsonValue& item : planning_json::list(value)) out.push_back(read(item));
    return out;
}

// The form for rows that have already gone through planning_json::withIds, which hands back a
// vector and not a JsonValue.
template <class T, class Read>
QList<T> readRows(const std::vector<JsonValue>& items, Read&& read) {
    QList<T> out;
    for (const JsonValue& item : items) out.push_back(read(item));
    return out;
}

}  // namespace

// These texts are the keys of "status_map" in both directions, so changing one breaks the reading
// of stored maps as well as the sending.
QString wireText(GithubTransition transition) {
    switch (transition) {
        case GithubTransition::branchCreated:
            return QStringLiteral("branch_created");
        case GithubTransition::prOpened:
            return QStringLiteral("pr_opened");
        case GithubTransition::prMerged:
            return QStringLiteral("pr_merged");
    }
    // Reached only by a value outside the enumerators. The switch has no default case, so a
    // compiler that checks enum switches can report a new transition left out here.
    return {};
}

// Reading and sending both loop over this list. A transition missing here is neither read from the
// settings nor sent, even when wireText knows it; the order is also the order of wireStatusMap.
QList<GithubTransition> githubTransitions() {
    return {GithubTransition::branchCreated, GithubTransition::prOpened, GithubTransition::prMerged};
}

GithubLinkedRepo GithubLinkedRepo::fromJson(const JsonValue& json) {
    record_json::requireMap(json);
    GithubLinkedRepo repo;
    repo.id = planning_json::idText(json["id"]);
    repo.repositoryId = planning_json::idText(json["repository_id"]);
    repo.fullName = decodedOrEmpty(json["full_name"]);
    repo.isPrivate = planning_json::flag(json["is_private"]);
    repo.isAvailable = planning_json::flagDefaultTrue(json["is_available"]);
    // The branch chosen for the link wins, else the repository's own default. An empty
    // "default_base_branch" counts as none, so "" with "default_branch" "main" gives "main".
    repo.baseBranch = decoded(json["default_base_branch"]).value_or(decodedOrEmpty(json["default_branch"]));
    const JsonValue map = mapOrEmpty(mapOrEmpty(json["settings"])["status_map"]);
    // Looks up the known keys instead of walking the map, so other keys in "status_map" are
    // dropped.
    for (const GithubTransition transition : githubTransitions()) {
        const JsonValue value = map[wireText(transition).toStdString()];
        if (value.isNullOrAbsent()) continue;
        const QString text = record_json::textFormOf(value);
        // An empty status is left out like a null one, so wireStatusMap later gives none for it.
        if (!text.isEmpty()) repo.statusMap.insert(transition, text);
    }
    return repo;
}

// Works on a copy, so the record a caller already shows stays as it was. None removes the entry
// instead of storing an empty text, since wireStatusMap tells unmapped from mapped by the entry's
// presence.
GithubLinkedRepo GithubLinkedRepo::withStatus(GithubTransition transition, std::optional<QString> statusId) const {
    GithubLinkedRepo copy = *this;
    if (statusId) {
        copy.statusMap.insert(transition, *statusId);
    } else {
        copy.statusMap.remove(transition);
    }
    return copy;
}

// Unmapped transitions keep their place in the result. With only prMerged mapped to "7" the pairs
// are branch_created none, pr_opened none, pr_merged "7".
QList<std::pair<QString, std::optional<QString>>> GithubLinkedRepo::wireStatusMap() const {
    QList<std::pair<QString, std::optional<QString>>> out;
    for (const GithubTransition transition : githubTransitions()) {
        const auto it = statusMap.constFind(transition);
        out.push_back({wireText(transition), it == statusMap.cend() ? std::nullopt : std::optional<QString>(*it)});
    }
    return out;
}

GithubProjectRepos GithubProjectRepos::fromJson(const JsonValue& json) {
    record_json::requireMap(json);
    GithubProjectRepos repos;
    repos.configured = planning_json::flagDefaultTrue(json["configured"]);
    repos.connected = planning_json::flag(json["connected"]);
    repos.canConnect = planning_json::flag(json["can_connect"]);
    repos.ownerName = decoded(json["owner_name"]);
    for (const JsonValue& linked : planning_json::withIds(planning_json::list(json["linked"])))
        repos.linked.push_back(GithubLinkedRepo::fromJson(linked));
    repos.available = readRows<GithubAvailableRepo>(
        planning_json::withIds(planning_json::list(json["available"])), [](const JsonValue& r) {
            // Designated initializers must follow the order in which the struct declares its
            // members, so reordering the struct means reordering these too.
            return GithubAvailableRepo{.id = planning_json::idText(r["id"]),
                                       .fullName = decodedOrEmpty(r["full_name"]),
                                       .isPrivate = planning_json::flag(r["is_private"])};
        });
    repos.statuses = readRows<GithubStatusOption>(
        planning_json::withIds(planning_json::list(json["statuses"])), [](const JsonValue& s) {
            return GithubStatusOption{.id = planning_json::idText(s["id"]),
                                      .name = decodedOrEmpty(s["name"])};
        });
    return repos;
}

// Matches on the link's id, not on repositoryId. When no entry has that id the copy equals this
// object; the repository is not appended.
GithubProjectRepos GithubProjectRepos::withLink(const GithubLinkedRepo& repo) const {
    GithubProjectRepos copy = *this;
    for (GithubLinkedRepo& entry : copy.linked) {
        if (entry.id == repo.id) entry = repo;
    }
    return copy;
}

GithubTaskDevelopment GithubTaskDevelopment::fromJson(const JsonValue& json) {
    record_json::requireMap(json);
    GithubTaskDevelopment dev;
    dev.hasLinkedRepositories = planning_json::flag(json["has_linked_repositories"]);
    // These rows are identified by "repository_id", so that key is named to withIds in place of
    // its default.
    dev.repositories = readRows<GithubTaskRepository>(
        planning_json::withIds(planning_json::list(json["repositories"]), "repository_id"),
        [](const JsonValue& r) {
            return GithubTaskRepository{.repositoryId = planning_json::idText(r["repository_id"]),
                                        .fullName = decodedOrEmpty(r["full_name"]),
                                        .baseBranch = decodedOrEmpty(r["default_base_branch"])};
        });
    dev.taskKey = decodedOrEmpty(json["task_key"]);
    dev.taskName = decodedOrEmpty(json["task_name"]);
    dev.branches = readRows<GithubBranch>(json["branches"], [](const JsonValue& b) {
        return GithubBranch{.linkId = planning_json::idText(b["link_id"]),
                            .name = decodedOrEmpty(b["name"]),
                            .repository = decodedOrEmpty(b["repository"]),
                            .isDeleted = planning_json::flag(b["is_deleted"]),
                            .url = planning_json::nameText(b["html_url"])};
    });
    dev.pullRequests = readRows<GithubPullRequest>(json["pull_requests"], [](const JsonValue& p) {
        const JsonValue state = p["state"];
        const JsonValue review = p["review_state"];
        // Stays none for a missing review state and for any text other than the three below.
        std::optional<GithubReviewState> reviewState;
        if (review.isString()) {
            const QString text = review.toString();
            if (text == QLatin1String("approved")) reviewState = GithubReviewState::approved;
            if (text == QLatin1String("changes_requested")) reviewState = GithubReviewState::changesRequested;
            if (text == QLatin1String("review_required")) reviewState = GithubReviewState::reviewRequired;
        }
        // A pull request is open unless its state is exactly the text "closed", so a missing state
        // counts as open, in line with the member's default.
        return GithubPullRequest{.linkId = planning_json::idText(p["link_id"]),
                                 .number = githubCount(p["number"]),
                                 .title = decodedOrEmpty(p["title"]),
                                 .isOpen = !(state.isString() && state.toString() == QLatin1String("closed")),
                                 .isDraft = planning_json::flag(p["is_draft"]),
                                 .merged = planning_json::flag(p["merged"]),
                                 .review = reviewState,
                                 .headBranch = decoded(p["head_branch"]),
                                 .authorLogin = decoded(p["author_login"]),
                                 .authorAvatar = decoded(p["author_avatar_url"]),
                                 .url = planning_json::nameText(p["html_url"]),
                                 .repository = decodedOrEmpty(p["repository"])};
    });
    dev.commits = readRows<GithubCommit>(json["commits"], [](const JsonValue& c) {
        std::optional<QString> author = decoded(c["author_name"]);
        // The login stands in when the author's name is null or empty; with neither, the author
        // stays none.
        if (!author) author = decoded(c["author_login"]);
        return GithubCommit{.linkId = planning_json::idText(c["link_id"]),
                            .sha = planning_json::nameText(c["sha"]),
                            .message = decodedOrEmpty(c["message"]),
                            .author = author,
                            .url = decoded(c["html_url"]),
                            .committedAt = timeOf(c["committed_at"]),
                            .repository = decodedOrEmpty(c["repository"])};
    });
    return dev;
}

GithubSyncStatus GithubSyncStatus::fromJson(const JsonValue& json) {
    record_json::requireMap(json);
    GithubSyncStatus status;
    status.connected = planning_json::flag(json["connected"]);
    // Without a "counts" map the lookups below find absent values in an empty one.
    const JsonValue counts = mapOrEmpty(json["counts"]);
    status.processed = githubCount(counts["processed"]);
    // Events being worked on are shown as still waiting: 3 pending and 2 processing give 5.
    status.pending = githubCount(counts["pending"]) + githubCount(counts["processing"]);
    status.ignored = githubCount(counts["ignored"]);
    // Taken from the counts and not from the length of the "failed" list read below, so the two
    // numbers may differ.
    status.failedCount = githubCount(counts["failed"]);
    status.lastEventAt = timeOf(json["last_event_at"]);
    status.failed = readRows<GithubFailedEvent>(json["failed"], [](const JsonValue& f) {
        return GithubFailedEvent{.id = planning_json::idText(f["id"]),
                                 .eventType = decodedOrEmpty(f["event_type"]),
                                 .error = decoded(f["error_message"]),
                                 .receivedAt = timeOf(f["received_at"])};
    });
    return status;
}

bool isValidGithubBranchName(const QString& text) {
    // Anchoring makes the pattern cover the whole text. Without it "my branch" would pass on the
    // part "my"; an empty text fails because at least one character is needed.
    static const QRegularExpression pattern(QRegularExpression::anchoredPattern(QStringLiteral("[A-Za-z0-9._/-]{1,200}")));
    return pattern.match(text).hasMatch();
}

// Lower case must come first, since the pattern treats capitals as separators: "Fix" would
// otherwise lose its "F". Letters outside a to z are separators too, so "Añadir login" gives
// "a-adir-login", and a text with no Latin letter or digit gives an empty result that callers must
// expect.
QString slugifyForBranch(const QString& text) {
    static const QRegularExpression others(QStringLiteral("[^a-z0-9]+"));
    static const QRegularExpression edges(QStringLiteral("^-+|-+$"));
    static const QRegularExpression trailing(QStringLiteral("-+$"));
    QString slug = text.toLower().replace(others, QStringLiteral("-")).remove(edges);
    // The cut can land just behind a separator, so the end is trimmed again: 39 letters, "-" and
    // more text are cut to 40 characters and end as the 39 letters. The start was trimmed above
    // and cannot change.
    if (slug.size() > 40) slug = slug.left(40).remove(trailing);
    return slug;
}

}  // namespace tallowen
