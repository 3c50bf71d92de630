#pragma once
// The projects pinned on this machine, one list per signed-in user and team, kept in the preferences store
// under "pinned_projects:<user id>:<team id>" as the JSON array of the rows' JSON form. A pinned project is
// the row as it was stored; nothing refreshes it. The only change this client makes is to unpin a project
// that was deleted.
#include <QList>
#include <QString>
#include <optional>

#include "core/state/state.h"
#include "features/projects/data/project.h"

namespace tallowen {

class PinnedProjects : public Notifier<QList<Project>> {
public:
    // Read again whenever the signed-in user or the active team changes; the lists of other pairs stay
    // stored. An unreadable stored list gives an empty one (and the debug line "[pins] unreadable,
    // starting empty: <error>") and stays stored until the next save. Signed out, or without a preferences
    // store, the list is empty and lives in memory only.
    QList<Project> build() override;

    bool isPinned(const QString& projectId) const;
    // Drops every pinned project of that id and stores the rest; nothing when it is not pinned.
    void unpin(const QString& projectId);

    // "pinned_projects:u1:t9"; "pinned_projects:u1:" without a team.
    static QString storageKey(const QString& userId, const std::optional<QString>& teamId);

private:
    void save(QList<Project> projects);

    std::optional<QString> key_;  // none while signed out
};

// Long-lived.
extern const NotifierProvider<PinnedProjects> pinnedProjectsProvider;
TALLOWEN_EXTERN_NOTIFIER(pinnedProjectsProvider);

}  // namespace tallowen
