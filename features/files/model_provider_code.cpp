// The code of this library's providers, compiled here once for the files that read them (their headers
// declare it compiled elsewhere: "Compiled once" in core/state/providers.h). A provider added to a header with
// its TALLOWEN_EXTERN_... line gets its type's lines here.

#include "features/files/data/team_files_api.h"

namespace tallowen {

TALLOWEN_STATE_CODE(std::shared_ptr<TeamFilesApi>);
TALLOWEN_PLAIN_CODE(std::shared_ptr<TeamFilesApi>);
TALLOWEN_ASYNC_CODE(TeamFilesPage);
TALLOWEN_FUTURE_CODE(TeamFilesPage);
TALLOWEN_FAMILY_CODE(teamFilesProvider);
TALLOWEN_ASYNC_CODE(ProjectFilesPage);
TALLOWEN_FUTURE_CODE(ProjectFilesPage);
TALLOWEN_FAMILY_CODE(projectFilesPageProvider);
TALLOWEN_ASYNC_CODE(QList<Uploader>);
TALLOWEN_FUTURE_CODE(QList<Uploader>);

}  // namespace tallowen
