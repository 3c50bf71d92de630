// The code of this library's providers, compiled here once for the files that read them (their headers
// declare it compiled elsewhere: "Compiled once" in core/state/providers.h). A provider added to a header with
// its TALLOWEN_EXTERN_... line gets its type's lines here.

#include "features/roadmap/data/roadmap_api.h"

namespace tallowen {

TALLOWEN_STATE_CODE(std::shared_ptr<RoadmapApi>);
TALLOWEN_PLAIN_CODE(std::shared_ptr<RoadmapApi>);
TALLOWEN_ASYNC_CODE(QList<RoadmapPhase>);
TALLOWEN_FUTURE_CODE(QList<RoadmapPhase>);
TALLOWEN_FAMILY_CODE(roadmapPhasesProvider);
TALLOWEN_ASYNC_CODE(QList<RoadmapTask>);
TALLOWEN_FUTURE_CODE(QList<RoadmapTask>);
TALLOWEN_FAMILY_CODE(roadmapTasksProvider);

}  // namespace tallowen
