#pragma once
// Project templates as lists and previews show them, the settings a library template carries, and the
// form in which those settings are edited before a project is made from the template.
#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

#include "core/json/json_map.h"
#include "core/utils/ordered_set.h"
#include "core/utils/record.h"

namespace tallowen {

class JsonValue;
class JsonObjectWriter;

// The visibility of a library template or a task template: seen by the owning team, or shared with the
// whole organisation.
inline constexpr const char* kTemplateScopeTeam = "team";
inline constexpr const char* kTemplateScopeOrganization = "organization";
// Only "organization" counts as shared.
bool isSharedScope(const std::optional<QString>& scope);

struct ProjectTemplateFields {
    QString id;
    QString name;
    std::optional<QString> imageUrl;
    std::optional<QString> colorCode;
    int taskCount = 0;
    int phaseCount = 0;
    std::optional<QString> scope;  // "team" or "organization"
    bool canManage = false;  // the signed-in user may edit, rename, share, duplicate and delete it
    std::optional<QDateTime> createdAt;

    bool operator==(const ProjectTemplateFields&) const = default;
    template <class Visit>
    void forEachField(Visit&& visit) const {
        visit("id", id), visit("name", name), visit("imageUrl", imageUrl), visit("colorCode", colorCode);
        visit("taskCount", taskCount), visit("phaseCount", phaseCount), visit("scope", scope);
        visit("canManage", canManage), visit("createdAt", createdAt);
    }
};

// An entry of the built-in or the library template list. Strict: an id that is not a text, a text field
// or flag of another kind, or a creation instant that is not ISO-8601 fails the read.
class ProjectTemplate : public Record<ProjectTemplate, ProjectTemplateFields> {
public:
    static constexpr const char* kTypeName = "ProjectTemplate";
    using Record::Record;

    static ProjectTemplate fromJson(const JsonValue& json);
    JsonObjectWriter toJson() const;
};

struct TemplateSwatchFields {
    QString name;
    std::optional<QString> color;

    bool operator==(const TemplateSwatchFields&) const = default;
    template <class Visit>
    void forEachField(Visit&& visit) const {
        visit("name", name), visit("color", color);
    }
};

// A phase or a status of a template preview.
class TemplateSwatch : public Record<TemplateSwatch, TemplateSwatchFields> {
public:
    static constexpr const char* kTypeName = "TemplateSwatch";
    using Record::Record;
};

struct TemplatePreviewTaskFields {
    QString name;
    std::optional<QString> status;

    bool operator==(const TemplatePreviewTaskFields&) const = default;
    template <class Visit>
    void forEachField(Visit&& visit) const {
        visit("name", name), visit("status", status);
    }
};

// A top-level task of a template preview.
class TemplatePreviewTask : public Record<TemplatePreviewTask, TemplatePreviewTaskFields> {
public:
    static constexpr const char* kTypeName = "TemplatePreviewTask";
    using Record::Record;
};

struct TemplatePreviewFields {
    QString name;
    std::optional<QString> description;
    QList<TemplateSwatch> phases;
    QList<TemplateSwatch> statuses;
    QList<TemplatePreviewTask> tasks;

    bool operator==(const TemplatePreviewFields&) const = default;
    template <class Visit>
    void forEachField(Visit&& visit) const {
        visit("name", name), visit("description", description), visit("phases", phases);
        visit("statuses", statuses), visit("tasks", tasks);
    }
};

// What the preview of a template shows: its phases, statuses and top-level tasks (sub-tasks are left
// out). Entries whose name is not a text are skipped; a reply that is no map reads as an empty preview.
class TemplatePreview : public Record<TemplatePreview, TemplatePreviewFields> {
public:
    static constexpr const char* kTypeName = "TemplatePreview";
    using Record::Record;

    static TemplatePreview fromJson(const JsonValue& json);
};

struct LibrarySettingsFields {
    TextSet included;  // the project-setting groups the template carries ("category", "budget", ...)
    JsonMap values;    // the stored values, keyed as the service sends them

    bool operator==(const LibrarySettingsFields&) const = default;
    template <class Visit>
    void forEachField(Visit&& visit) const {
        visit("included", included), visit("values", values);
    }
};

// The settings stored with a library template (GET .../custom-template/{id}).
class LibrarySettings : public Record<LibrarySettings, LibrarySettingsFields> {
public:
    static constexpr const char* kTypeName = "LibrarySettings";
    using Record::Record;

    static LibrarySettings fromJson(const JsonValue& json);
};

struct LibrarySettingsFormFields {
    // The six advanced flags, in this order: "use_manual_progress", "use_weighted_progress",
    // "use_time_progress", "auto_assign_task_creator", "restrict_task_creation", "phase_assignees_enabled".
    JsonMap advanced;
    std::optional<double> budgetAmount;
    std::optional<QString> budgetCurrency = QStringLiteral("USD");  // none once the member clears it
    std::optional<QString> categoryId;
    std::optional<QString> managerId;
    std::optional<double> hoursPerDay = 8;  // none once the member clears it
    std::optional<double> manDays;
    std::optional<double> workingDays;

    bool operator==(const LibrarySettingsFormFields&) const = default;
    template <class Visit>
    void forEachField(Visit&& visit) const {
        visit("advanced", advanced), visit("budgetAmount", budgetAmount), visit("budgetCurrency", budgetCurrency);
        visit("categoryId", categoryId), visit("managerId", managerId), visit("hoursPerDay", hoursPerDay);
        visit("manDays", manDays), visit("workingDays", workingDays);
    }
};

// The library settings panel's form, edited before a project is made from a library template.
class LibrarySettingsForm : public Record<LibrarySettingsForm, LibrarySettingsFormFields> {
public:
    static constexpr const char* kTypeName = "LibrarySettingsForm";
    using Record::Record;
};

// The form of the stored values. Numbers are read leniently (a numeric text counts; anything unreadable is
// none, the hours per day then 8); the currency defaults to "USD". Throws JsonError when "category_id",
// "project_manager_id" or the budget's "currency" is neither a text nor null.
LibrarySettingsForm libraryFormFrom(const JsonMap& values);

// The "settings_overrides" of a project made from a library template: one entry per included group, in
// the order category, manager, working days, man-days, hours per day, advanced, budget; empty when nothing
// is included.
JsonMap librarySettingsOverrides(const TextSet& included, const LibrarySettingsForm& form);

}  // namespace tallowen
