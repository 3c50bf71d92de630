#pragma once
// What GitHub knows about one task (its pull requests, branches and commits), kept current while a screen
// shows it: the project's realtime room is joined, and an announcement of GitHub activity ("92") that names
// the task reloads the value 400 ms after the last such announcement. Invalidating the value is the one way
// to ask for fresh data (after a link is removed, after a branch was created, from a retry).
#include <QString>

#include "core/state/family.h"
#include "core/state/providers.h"
#include "features/github/data/github_records.h"
#include "features/tasks/data/task_key.h"

namespace tallowen {

// How long GitHub activity announcements must pause before the task's value reloads.
inline constexpr qint64 kGithubActivityQuietMs = 400;

// By task; disposed when no screen watches it.
extern const FutureProviderFamily<GithubTaskDevelopment, TaskKey> githubTaskDevelopmentProvider;
TALLOWEN_EXTERN_FUTURE_FAMILY(githubTaskDevelopmentProvider);

}  // namespace tallowen
