/*
 * Reads templates, previews and a library template's stored settings from JSON, and carries those
 * settings through an editable form into request overrides. LibrarySettings::fromJson keeps the
 * stored values as a plain map beside the set of groups that are switched on. libraryFormFrom
 * turns that map into typed form fields, and librarySettingsOverrides writes the fields back under
 * the same service keys, dropping groups outside the set. A key changed in one of these two
 * functions has to change in the other.
 */
#include "features/projects/data/project_template.h"

#include <QVariantMap>
#include <array>

#include "core/json/json_error.h"
#include "core/json/record_json.h"
#include "core/network/api_envelope.h"
#include "core/network/loose_json.h"

namespace tallowen {

namespace {

// These texts are both the keys looked up in the stored "advanced" map and the keys of the form's
// map, so the form gets an entry for each flag whatever the template stored.
constexpr std::array kAdvancedFlags{"use_manual_progress", "use_weighted_progress", "use_time_progress",
                                    "auto_assign_task_creator", "restrict_task_creation",
                                    "phase_assignees_enabled"};

QString templateNameText(const JsonValue& value) {
    return value.isNullOrAbsent() ? QString() : record_json::textFormOf(value);
}

// Entries without a text name are dropped, so the result can be shorter than the list and
// positions in the two need not match.
QList<TemplateSwatch> swatchesOf(const JsonValue& list) {
    QList<TemplateSwatch> out;
    for (const JsonValue& item : asJsonList(list)) {
        const JsonValue name = item["name"];
        if (!name.isString()) continue;
        out.push_back(TemplateSwatch({.name = name.toString(), .color = item["color_code"].toOptionalString()}));
    }
    return out;
}

// A number read leniently: a JSON number as it is; anything else in its text form (null as the empty
// text) read as a number; none when that fails.
std::optional<double> numberOf(const QVariant& value) {
    switch (value.typeId()) {
        case QMetaType::Int:
        case QMetaType::LongLong:
        case QMetaType::UInt:
        case QMetaType::ULongLong:
        case QMetaType::Double:
            return value.toDouble();
        case QMetaType::QString:
            return LooseDouble::readText(value.toString().trimmed());
        default:
            return std::nullopt;  // null, flags, lists and maps read as no number
    }
}

// A text or null; anything else fails naming where it sat.
std::optional<QString> textOrNone(const QVariant& value, const char* path) {
    if (isJsonNull(value)) return std::nullopt;
    if (value.typeId() != QMetaType::QString) throw JsonError(path, "expected a text or null");
    return value.toString();
}

// A missing number becomes JSON null rather than a missing key, so clearing a value in the form
// can be told apart from not sending it.
QVariant numberOrNull(const std::optional<double>& value) {
    return value ? QVariant(*value) : jsonNull();
}

}  // namespace

bool isSharedScope(const std::optional<QString>& scope) {
    // An empty optional equals no text, so a template without a scope does not count as shared.
    return scope == QLatin1String(kTemplateScopeOrganization);
}

ProjectTemplate ProjectTemplate::fromJson(const JsonValue& json) {
    record_json::requireMap(json);
    ProjectTemplateFields f;
    f.id = json["id"].toString();
    f.name = json["name"].toStringOr(QString());
    f.imageUrl = json["image_url"].toOptionalString();
    f.colorCode = json["color_code"].toOptionalString();
    f.taskCount = record_json::looseInt(json["task_count"]);
    f.phaseCount = record_json::looseInt(json["phase_count"]);
    f.scope = json["scope"].toOptionalString();
    // Without the flag the template reads as not manageable, so managing it takes an explicit
    // true.
    f.canManage = json["can_manage"].toBoolOr(false);
    f.createdAt = json["created_at"].toOptionalDateTime();
    return ProjectTemplate(std::move(f));
}

// Writes under the keys that fromJson reads; the two lists have to change together.
JsonObjectWriter ProjectTemplate::toJson() const {
    const ProjectTemplateFields& f = **this;
    JsonObjectWriter json;
    json.set("id", f.id).set("name", f.name).setOptional("image_url", f.imageUrl);
    json.setOptional("color_code", f.colorCode).set("task_count", f.taskCount).set("phase_count", f.phaseCount);
    json.setOptional("scope", f.scope).set("can_manage", f.canManage).setOptional("created_at", f.createdAt);
    return json;
}

TemplatePreview TemplatePreview::fromJson(const JsonValue& json) {
    // With an empty object in place of any other kind, the lookups below need no separate branch.
    const JsonValue map = json.isObject() ? json : emptyJsonObject();
    TemplatePreviewFields f;
    f.name = templateNameText(map["name"]);
    f.description = map["description"].toOptionalString();
    f.phases = swatchesOf(map["phases"]);
    // The service's key is the singular "status", although it holds a list.
    f.statuses = swatchesOf(map["status"]);
    for (const JsonValue& task : asJsonList(map["tasks"])) {
        const JsonValue name = task["name"];
        // Any parent id that is not null marks a sub-task; the parent itself is not looked up, so
        // a sub-task is left out even when its parent is not in the list.
        if (!name.isString() || !task["parent_task_id"].isNullOrAbsent()) continue;
        f.tasks.push_back(
            TemplatePreviewTask({.name = name.toString(), .status = task["status_name"].toOptionalString()}));
    }
    return TemplatePreview(std::move(f));
}

LibrarySettings LibrarySettings::fromJson(const JsonValue& json) {
    const JsonValue map = json.isObject() ? json : emptyJsonObject();
    LibrarySettingsFields f;
    const JsonValue includes = map["includes"];
    if (includes.isObject()) {
        const JsonValue groups = includes["projectSettings"];
        if (groups.isObject()) {
            for (const auto& [key, value] : groups.fields()) {
                // isBool comes first so that toBool is asked of flags only. {"budget": true,
                // "category": false, "advanced": 1} leaves just "budget" in the set.
                if (value.isBool() && value.toBool()) {
                    f.included.insert(QString::fromUtf8(key.data(), qsizetype(key.size())));
                }
            }
        }
    }
    const JsonValue settings = map["settings"];
    // Settings of another kind leave the values empty, while the groups collected above stay
    // included.
    if (settings.isObject()) f.values = record_json::readJsonMap(settings);
    return LibrarySettings(std::move(f));
}

LibrarySettingsForm libraryFormFrom(const JsonMap& values) {
    const QVariant advancedValue = values.value(QStringLiteral("advanced"));
    const QVariant budgetValue = values.value(QStringLiteral("budget"));
    // A group stored as something other than a map is replaced by an empty map, so its kind alone
    // raises no error.
    const QVariantMap advanced =
        advancedValue.typeId() == QMetaType::QVariantMap ? advancedValue.toMap() : QVariantMap();
    const QVariantMap budget = budgetValue.typeId() == QMetaType::QVariantMap ? budgetValue.toMap() : QVariantMap();

    LibrarySettingsFormFields f;
    for (const char* flag : kAdvancedFlags) {
        const QVariant value = advanced.value(QLatin1String(flag));
        // A flag that is missing or not stored as a boolean becomes false, so neither 1 nor the
        // text "true" switches it on.
        f.advanced.insert(QLatin1String(flag), value.typeId() == QMetaType::Bool && value.toBool());
    }
    f.budgetAmount = numberOf(budget.value(QStringLiteral("amount")));
    // value_or replaces only none: a null currency becomes "USD", but an empty text stays empty.
    f.budgetCurrency = textOrNone(budget.value(QStringLiteral("currency")), "settings.budget.currency")
                           .value_or(QStringLiteral("USD"));
    f.categoryId = textOrNone(values.value(QStringLiteral("category_id")), "settings.category_id");
    f.managerId = textOrNone(values.value(QStringLiteral("project_manager_id")), "settings.project_manager_id");
    // The fallback is for unreadable or missing hours only; a stored 0 is a number and stays 0.
    f.hoursPerDay = numberOf(values.value(QStringLiteral("hours_per_day"))).value_or(8);
    f.workingDays = numberOf(values.value(QStringLiteral("estimated_working_days")));
    f.manDays = numberOf(values.value(QStringLiteral("estimated_man_days")));
    return LibrarySettingsForm(std::move(f));
}

JsonMap librarySettingsOverrides(const TextSet& included, const LibrarySettingsForm& form) {
    const LibrarySettingsFormFields& f = *form;
    JsonMap out;
    const auto add = [&](const char* group, const char* key, QVariant value) {
        // The group is the name looked up in the included set, the key is the one the value is
        // sent under, and they can differ: "projectManager" guards "project_manager_id". The value
        // of a group outside the set is dropped even if the form holds one.
        if (included.contains(QLatin1String(group))) out.insert(QLatin1String(key), std::move(value));
    };
    const auto textOrNull = [](const std::optional<QString>& text) { return text ? QVariant(*text) : jsonNull(); };
    add("category", "category_id", textOrNull(f.categoryId));
    add("projectManager", "project_manager_id", textOrNull(f.managerId));
    add("estimatedWorkingDays", "estimated_working_days", numberOrNull(f.workingDays));
    add("estimatedManDays", "estimated_man_days", numberOrNull(f.manDays));
    // Hours cleared in the form go out as null here; the default of 8 is applied only when stored
    // values are read.
    add("hoursPerDay", "hours_per_day", numberOrNull(f.hoursPerDay));
    QVariantMap advanced;
    // QVariantMap orders its entries by key, so the form's flag order is not kept:
    // "auto_assign_task_creator" comes before "use_manual_progress".
    for (const auto& [flag, value] : f.advanced) advanced.insert(flag, value);
    add("advanced", "advanced", advanced);
    // Amount and currency form one entry, so including the budget sends both, with null for the
    // one that is not set.
    add("budget", "budget",
        QVariantMap{{QStringLiteral("amount"), numberOrNull(f.budgetAmount)},
                    {QStringLiteral("currency"), textOrNull(f.budgetCurrency)}});
    return out;
}

}  // namespace tallowen
