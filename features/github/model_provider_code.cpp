// The code of this library's providers, compiled here once for the files that read them (their headers
// declare it compiled elsewhere: "Compiled once" in core/state/providers.h). A provider added to a header with
// its TALLOWEN_EXTERN_... line gets its type's lines here.

#include "features/github/application/task_development.h"
#include "features/github/data/github_api.h"

namespace tallowen {

TALLOWEN_ASYNC_CODE(GithubTaskDevelopment);
TALLOWEN_FUTURE_CODE(GithubTaskDevelopment);
TALLOWEN_FAMILY_CODE(githubTaskDevelopmentProvider);
TALLOWEN_STATE_CODE(std::shared_ptr<GithubApi>);
TALLOWEN_PLAIN_CODE(std::shared_ptr<GithubApi>);
TALLOWEN_ASYNC_CODE(GithubProjectRepos);
TALLOWEN_FUTURE_CODE(GithubProjectRepos);
TALLOWEN_FAMILY_CODE(githubProjectReposProvider);
TALLOWEN_ASYNC_CODE(GithubSyncStatus);
TALLOWEN_FUTURE_CODE(GithubSyncStatus);

}  // namespace tallowen
