/*
 * Turns the signed-in user and team into a preferences key, loads the project list stored under it
 * as the notifier's state and writes that list back when a project is unpinned. build() settles
 * key_, and save() writes under that same key, so a list goes back to the pair it was read for.
 * State changes first and the store follows without being waited for, so readers of the state can
 * be ahead of what is stored.
 */
#include "features/projects/application/pinned_projects.h"

#include <exception>
#include <utility>

#include "core/json/record_json.h"
#include "core/storage/preferences.h"
#include "core/storage/storage_providers.h"
#include "core/utils/async.h"
#include "core/utils/errors.h"
#include "core/utils/log.h"
#include "features/auth/application/auth_controller.h"

namespace tallowen {

namespace {

constexpr std::string_view kPinsArea = "pins";

using PinsOwner = std::optional<std::pair<QString, std::optional<QString>>>;

// The signed-in user reduced to (user id, team id): the pins follow a change of either and nothing else.
const Provider<PinsOwner> pinsOwnerProvider(
    [](Ref ref) -> PinsOwner {
        try {
            const AuthUser user = ref.watch(currentUserProvider);
            // Rethrown ahead of the general handler, so that a cancelled read is not taken for a
            // signed-out user.
            return std::pair{user->id, user->teamId};
        } catch (const CancelledException&) {
            throw;
        } catch (const std::exception&) {
            return std::nullopt;  // signed out
        }
    },
    ProviderOptions{true, "pinsOwnerProvider"});

std::shared_ptr<Preferences> pinsPreferencesOf(const Ref& ref) {
    try {
        return ref.read(sharedPreferencesProvider);
    } catch (const CancelledException&) {
        throw;
    } catch (const std::exception&) {
        return nullptr;
    }
}

QList<Project> decode(const QString& stored) {
    const JsonDocument doc = JsonDocument::parse(stored.toUtf8());
    QList<Project> projects;
    const JsonValue root = doc.root();
    // Another kind of root gives an empty list without a log line, and elements that are not
    // objects are skipped. An exception from parsing or from a single row leaves the whole list to
    // the handler in build().
    if (!root.isArray()) return projects;
    for (const JsonValue item : root.items()) {
        if (item.isObject()) projects.push_back(Project::fromJson(item));
    }
    return projects;
}

}  // namespace

const NotifierProvider<PinnedProjects> pinnedProjectsProvider(ProviderOptions{false, "pinnedProjectsProvider"});

QString PinnedProjects::storageKey(const QString& userId, const std::optional<QString>& teamId) {
    // No team and an empty team id give the same key.
    return QStringLiteral("pinned_projects:") + userId + u':' + teamId.value_or(QString());
}

QList<Project> PinnedProjects::build() {
    const Ref ref = this->ref();
    const PinsOwner owner = ref.watch(pinsOwnerProvider);
    // Set before the early returns, so signing out clears the previous user's key and a later
    // save() cannot write under it.
    key_ = owner ? std::optional<QString>(storageKey(owner->first, owner->second)) : std::nullopt;
    const std::shared_ptr<Preferences> prefs = pinsPreferencesOf(ref);
    if (!key_ || !prefs) return {};
    const std::optional<QString> stored = prefs->getString(*key_);
    if (!stored) return {};
    try {
        return decode(*stored);
    } catch (const std::exception& e) {
        logLine(kPinsArea, QStringLiteral("unreadable, starting empty: ") + QString::fromUtf8(e.what()));
        return {};
    }
}

bool PinnedProjects::isPinned(const QString& projectId) const {
    for (const Project& project : state()) {
        if (project->id == projectId) return true;
    }
    return false;
}

void PinnedProjects::unpin(const QString& projectId) {
    // Without this, an unpin of an unknown id would still set the state and rewrite the store.
    if (!isPinned(projectId)) return;
    QList<Project> rest;
    for (const Project& project : state()) {
        // Rows p1, p2, p1 with p1 unpinned leave p2 alone.
        if (project->id != projectId) rest.push_back(project);
    }
    save(std::move(rest));
}

void PinnedProjects::save(QList<Project> projects) {
    setState(projects);
    const std::shared_ptr<Preferences> prefs = pinsPreferencesOf(ref());
    if (!key_ || !prefs) return;
    launch(kPinsArea, prefs->setString(*key_, QString::fromUtf8(toJsonBytes(jsonOf(projects)))));
}

}  // namespace tallowen
