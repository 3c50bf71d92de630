// The code of this library's providers, compiled here once for the files that read them (their headers
// declare it compiled elsewhere: "Compiled once" in core/state/providers.h). A provider added to a header with
// its TALLOWEN_EXTERN_... line gets its type's lines here.

#include "features/projects/application/pinned_projects.h"
#include "features/projects/application/project_actions.h"
#include "features/projects/application/project_list_state.h"
#include "features/projects/application/template_providers.h"
#include "features/projects/data/project_delivery_api.h"
#include "features/projects/data/project_epics_api.h"
#include "features/projects/data/project_templates_api.h"
#include "features/projects/data/projects_api.h"
#include "features/projects/data/software_issues_api.h"
#include "features/projects/data/software_reports.h"
#include "features/projects/data/task_templates_api.h"

namespace tallowen {

// Continues the list of provider code with the report, delivery, export, epic and service-class
// types. Two shapes make up the list: a shared_ptr to a service class has a state line and a plain
// line, while loaded data has an async line and a future line, followed by its family providers.
// No notifiers occur here. A type belongs in just one of the two lists, because its code is meant
// to be compiled once.
TALLOWEN_STATE_CODE(std::shared_ptr<SoftwareReportsApi>);
TALLOWEN_PLAIN_CODE(std::shared_ptr<SoftwareReportsApi>);
TALLOWEN_ASYNC_CODE(SprintReport);
TALLOWEN_FUTURE_CODE(SprintReport);
TALLOWEN_FAMILY_CODE(sprintReportProvider);
TALLOWEN_ASYNC_CODE(CycleTimeReport);
TALLOWEN_FUTURE_CODE(CycleTimeReport);
TALLOWEN_FAMILY_CODE(cycleReportProvider);
TALLOWEN_ASYNC_CODE(FlowReport);
TALLOWEN_FUTURE_CODE(FlowReport);
TALLOWEN_FAMILY_CODE(flowReportProvider);
TALLOWEN_ASYNC_CODE(QList<CustomReport>);
TALLOWEN_FUTURE_CODE(QList<CustomReport>);
TALLOWEN_FAMILY_CODE(customReportsProvider);
TALLOWEN_ASYNC_CODE(CustomReportData);
TALLOWEN_FUTURE_CODE(CustomReportData);
// Two family providers yield CustomReportData, the preview and the data one, so they share the
// single async and future pair above. A further family with the same value type needs only its own
// family line.
TALLOWEN_FAMILY_CODE(customReportPreviewProvider);
TALLOWEN_FAMILY_CODE(customReportDataProvider);
TALLOWEN_STATE_CODE(std::shared_ptr<DeliveryConfidenceApi>);
TALLOWEN_PLAIN_CODE(std::shared_ptr<DeliveryConfidenceApi>);
TALLOWEN_ASYNC_CODE(DeliveryConfidence);
TALLOWEN_FUTURE_CODE(DeliveryConfidence);
TALLOWEN_FAMILY_CODE(deliveryConfidenceProvider);
TALLOWEN_STATE_CODE(std::shared_ptr<TaskExportApi>);
TALLOWEN_PLAIN_CODE(std::shared_ptr<TaskExportApi>);
TALLOWEN_ASYNC_CODE(QList<ExportJob>);
TALLOWEN_FUTURE_CODE(QList<ExportJob>);
TALLOWEN_FAMILY_CODE(taskExportsProvider);
// The service classes from here on have no family line, except that the epics' loaded list, which
// follows its service class, has one.
TALLOWEN_STATE_CODE(std::shared_ptr<ProjectTemplatesApi>);
TALLOWEN_PLAIN_CODE(std::shared_ptr<ProjectTemplatesApi>);
TALLOWEN_STATE_CODE(std::shared_ptr<ProjectEpicsApi>);
TALLOWEN_PLAIN_CODE(std::shared_ptr<ProjectEpicsApi>);
TALLOWEN_ASYNC_CODE(QList<ProjectEpic>);
TALLOWEN_FUTURE_CODE(QList<ProjectEpic>);
TALLOWEN_FAMILY_CODE(projectEpicsProvider);
TALLOWEN_STATE_CODE(std::shared_ptr<TaskTemplatesApi>);
TALLOWEN_PLAIN_CODE(std::shared_ptr<TaskTemplatesApi>);
TALLOWEN_STATE_CODE(std::shared_ptr<ProjectsApi>);
TALLOWEN_PLAIN_CODE(std::shared_ptr<ProjectsApi>);
TALLOWEN_STATE_CODE(std::shared_ptr<SoftwareIssuesApi>);
TALLOWEN_PLAIN_CODE(std::shared_ptr<SoftwareIssuesApi>);

}  // namespace tallowen
