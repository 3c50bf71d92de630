#pragma once
// The editable settings of one project: filled from the raw project object, changed field by field by the
// settings screen, checked before saving and turned into the body of the update request.
#include <QDate>
#include <QString>
#include <optional>

#include "core/json/json_map.h"
#include "core/utils/record.h"

namespace tallowen {

// How a project's progress is worked out: finished tasks out of all, each task's progress set by hand,
// tasks counted by their weight, or logged time against the estimate. Stored as three flags.
enum class ProjectProgress { tasks, manual, weighted, time };
QString fieldText(ProjectProgress progress);

struct ProjectFormFields {
    QString name;
    QString colorCode = QStringLiteral("#1890ff");
    QString key;
    std::optional<QString> statusId;
    std::optional<QString> healthId;
    std::optional<QString> managerId;  // a team-member id
    QString clientName;
    std::optional<QDate> startDate;
    std::optional<QDate> endDate;
    int hoursPerDay = 0;
    int manDays = 0;
    QString notes;
    std::optional<QString> categoryId;
    std::optional<QString> priorityId;
    ProjectProgress progress = ProjectProgress::tasks;
    bool autoAssignTaskCreator = false;     // the creator of a task becomes its assignee
    bool restrictTaskCreation = false;      // only administrators and team leads create and assign tasks
    bool phaseAssigneesEnabled = false;     // each phase can have its own assignee
    bool restrictTasksToAssignee = false;   // members see only the tasks assigned to them
    std::optional<bool> financeAccess;      // the manager may see and edit the finance; set only by the user

    bool operator==(const ProjectFormFields&) const = default;
    template <class Visit>
    void forEachField(Visit&& visit) const {
        visit("name", name), visit("colorCode", colorCode), visit("key", key), visit("statusId", statusId);
        visit("healthId", healthId), visit("managerId", managerId), visit("clientName", clientName);
        visit("startDate", startDate), visit("endDate", endDate), visit("hoursPerDay", hoursPerDay);
        visit("manDays", manDays), visit("notes", notes), visit("categoryId", categoryId);
        visit("priorityId", priorityId), visit("progress", progress);
        visit("autoAssignTaskCreator", autoAssignTaskCreator), visit("restrictTaskCreation", restrictTaskCreation);
        visit("phaseAssigneesEnabled", phaseAssigneesEnabled);
        visit("restrictTasksToAssignee", restrictTasksToAssignee), visit("financeAccess", financeAccess);
    }
};

// The settings screen keeps the form fromRaw() gave as its starting value: any unequal working form is an
// unsaved change.
class ProjectForm : public Record<ProjectForm, ProjectFormFields> {
public:
    static constexpr const char* kTypeName = "ProjectForm";
    using Record::Record;

    // The form of the raw project object (ProjectsApi::raw): texts trimmed, ids only when non-empty
    // texts, days as the calendar day (a text with a zone is read in UTC first), flags only when exactly
    // true, the progress mode from its three flags.
    static ProjectForm fromRaw(const JsonMap& raw);

    // A name, a key and a status are set.
    bool isValid() const;
    // Monday to Friday from the start to the end day, both included; none without both days or when the
    // end is before the start.
    std::optional<int> workingDays() const;

    // The update body: the fields this form edits, and nothing else of `raw`, so that a save never puts
    // back values others changed since the form was opened. Keys `raw` has keep its order; the others
    // follow in the form's order. "working_days" is sent only when workingDays() has a value,
    // "finance_access" only when the user set it.
    JsonMap toBody(const JsonMap& raw) const;
};

}  // namespace tallowen
