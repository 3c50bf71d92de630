/*
 * Turns a raw project map into typed form values and those values back into an update body.
 * Reading is lenient: ids, days and flags of an unexpected kind become none or false instead of
 * failing. toBody() trims the texts again, since they may have changed after fromRaw(), and uses
 * the raw map for key order alone. It does not call isValid(), so checking the form first is up to
 * the caller.
 */
#include "features/projects/data/project_form.h"

#include <QVariantMap>
#include <algorithm>
#include <climits>
#include <cmath>

#include "core/json/iso_date.h"
#include "core/network/loose_json.h"

namespace tallowen {

namespace {

// Counted in code points, after the notes are trimmed.
constexpr int kNotesLimit = 500;

// The usual text of a JSON value: a text as it is, null as the empty text, anything else as JSON (5 gives
// "5").
QString textForm(const QVariant& value) {
    if (isJsonNull(value)) return QString();
    if (value.typeId() == QMetaType::QString) return value.toString();
    return jsonValueText(value);
}

// A number is not accepted as an id here, unlike in managerOf(): 42 gives none. A text of spaces
// is not empty and is kept as it is.
std::optional<QString> nonEmptyText(const QVariant& value) {
    if (value.typeId() != QMetaType::QString || value.toString().isEmpty()) return std::nullopt;
    return value.toString();
}

// The type is tested first because QVariant::toBool() alone would also turn 1 or "true" into true.
bool exactlyTrue(const QVariant& value) {
    return value.typeId() == QMetaType::Bool && value.toBool();
}

// As LooseInt reads JSON: integers as they are, reals rounded half away from zero, numeric texts parsed,
// anything else 0; kept within the range of int.
int looseInt(const QVariant& value) {
    qint64 read = 0;
    switch (value.typeId()) {
        case QMetaType::Int:
        case QMetaType::LongLong:
            read = value.toLongLong();
            break;
        case QMetaType::UInt:
        case QMetaType::ULongLong:
            // Capped before the cast, since a value above the range of qint64 would come out
            // negative. 3000000000 gives 2147483647.
            read = qint64(std::min<quint64>(value.toULongLong(), quint64(INT_MAX)));
            break;
        case QMetaType::Double: {
            const double real = value.toDouble();
            // The clamp comes before the cast because converting a double outside the target range
            // is undefined; infinities and NaN, which it cannot help with, give 0. 7.5 gives 8 and
            // -7.5 gives -8.
            read = std::isfinite(real) ? qint64(std::clamp(std::round(real), double(INT_MIN), double(INT_MAX))) : 0;
            break;
        }
        case QMetaType::QString:
            read = LooseInt::readText(value.toString());
            break;
        default:
            break;
    }
    // Limits the signed integers and parsed texts, which the branches above pass on uncapped.
    return int(std::clamp<qint64>(read, INT_MIN, INT_MAX));
}

// The calendar day of an ISO-8601 text: a local date-time's own day; a text with a zone or an offset names
// an instant, whose day is taken in UTC.
std::optional<QDate> dayOf(const QVariant& value) {
    if (value.typeId() != QMetaType::QString) return std::nullopt;
    const std::optional<QDateTime> read = LooseDate::readText(value.toString());
    if (!read) return std::nullopt;
    // 23:30 at the offset -05:00 is 04:30 UTC of the next day, so the next day is returned; 23:30
    // without a zone keeps its own day.
    return read->timeSpec() == Qt::LocalTime ? read->date() : read->toUTC().date();
}

// Only a map is looked into, so a manager given as a plain text counts as none.
std::optional<QString> managerOf(const QVariant& value) {
    if (value.typeId() != QMetaType::QVariantMap) return std::nullopt;
    const QVariant id = value.toMap().value(QStringLiteral("id"));
    if (isJsonNull(id)) return std::nullopt;
    return textForm(id);
}

// The first `limit` characters (code points: a pair of surrogates is never cut apart).
QString firstCharacters(const QString& text, int limit) {
    // units counts UTF-16 units, the loop counts characters. For "a", a surrogate pair and "b"
    // with a limit of 2, units ends at 3 and the pair is kept whole. A lone surrogate counts as
    // one character.
    qsizetype units = 0;
    for (int count = 0; units < text.size() && count < limit; ++count) {
        const bool pair = text[units].isHighSurrogate() && units + 1 < text.size() && text[units + 1].isLowSurrogate();
        units += pair ? 2 : 1;
    }
    return text.left(units);
}

// None becomes an explicit null, so a field the user cleared is still present in the body.
QVariant textOrNull(const std::optional<QString>& text) {
    return text ? QVariant(*text) : jsonNull();
}

QVariant dayOrNull(const std::optional<QDate>& day) {
    return day ? QVariant(formatIsoDate(*day)) : jsonNull();
}

}  // namespace

QString fieldText(ProjectProgress progress) {
    switch (progress) {
        case ProjectProgress::tasks:
            return QStringLiteral("tasks");
        case ProjectProgress::manual:
            return QStringLiteral("manual");
        case ProjectProgress::weighted:
            return QStringLiteral("weighted");
        case ProjectProgress::time:
            return QStringLiteral("time");
    }
    // Reached only by a value outside the enumerators. The switch has no default, so a compiler
    // can warn when a new mode is not handled.
    return QStringLiteral("tasks");
}

ProjectForm ProjectForm::fromRaw(const JsonMap& raw) {
    const auto at = [&raw](const char* key) { return raw.value(QLatin1String(key)); };
    // financeAccess is not filled from the raw map: it stays none, and out of the body, until the
    // form is changed.
    ProjectFormFields f;
    f.name = textForm(at("name")).trimmed();
    // An absent, empty or non-text colour gives the same colour as a new ProjectFormFields.
    f.colorCode = nonEmptyText(at("color_code")).value_or(QStringLiteral("#1890ff"));
    f.key = textForm(at("key")).trimmed();
    f.statusId = nonEmptyText(at("status_id"));
    f.healthId = nonEmptyText(at("health_id"));
    f.managerId = managerOf(at("project_manager"));
    f.clientName = textForm(at("client_name")).trimmed();
    f.startDate = dayOf(at("start_date"));
    f.endDate = dayOf(at("end_date"));
    f.hoursPerDay = looseInt(at("hours_per_day"));
    f.manDays = looseInt(at("man_days"));
    f.notes = textForm(at("notes")).trimmed();
    f.categoryId = nonEmptyText(at("category_id"));
    f.priorityId = nonEmptyText(at("priority_id"));
    // The order decides when several flags are true: manual wins over weighted, and weighted over
    // time. With none of them true the default, tasks, stays.
    if (exactlyTrue(at("use_manual_progress"))) {
        f.progress = ProjectProgress::manual;
    } else if (exactlyTrue(at("use_weighted_progress"))) {
        f.progress = ProjectProgress::weighted;
    } else if (exactlyTrue(at("use_time_progress"))) {
        f.progress = ProjectProgress::time;
    }
    f.autoAssignTaskCreator = exactlyTrue(at("auto_assign_task_creator"));
    f.restrictTaskCreation = exactlyTrue(at("restrict_task_creation"));
    f.phaseAssigneesEnabled = exactlyTrue(at("phase_assignees_enabled"));
    f.restrictTasksToAssignee = exactlyTrue(at("restrict_tasks_to_assignee"));
    return ProjectForm(std::move(f));
}

bool ProjectForm::isValid() const {
    const ProjectFormFields& f = **this;
    // Trimmed here as well, because a name or key edited to spaces alone must not count as set.
    return !f.name.trimmed().isEmpty() && !f.key.trimmed().isEmpty() && f.statusId.has_value();
}

std::optional<int> ProjectForm::workingDays() const {
    const ProjectFormFields& f = **this;
    if (!f.startDate || !f.endDate || *f.endDate < *f.startDate) return std::nullopt;
    int count = 0;
    // Walks day by day, so the cost grows with the length of the project. Friday to the following
    // Monday gives 2; a Saturday to the Sunday after it gives 0, which is a value and not none.
    for (QDate day = *f.startDate; day <= *f.endDate; day = day.addDays(1)) {
        // Qt numbers the days from 1 for Monday to 7 for Sunday.
        if (day.dayOfWeek() <= 5) ++count;
    }
    return count;
}

JsonMap ProjectForm::toBody(const JsonMap& raw) const {
    const ProjectFormFields& f = **this;
    // The edits are collected in the form's own order first; the loops at the end only rearrange
    // them.
    JsonMap edits;
    const auto set = [&edits](const char* key, QVariant value) { edits.insert(QLatin1String(key), std::move(value)); };
    set("name", f.name.trimmed());
    set("color_code", f.colorCode);
    set("key", f.key.trimmed().toUpper());
    set("status_id", textOrNull(f.statusId));
    set("health_id", textOrNull(f.healthId));
    set("project_manager", f.managerId ? QVariant(QVariantMap{{QStringLiteral("id"), *f.managerId}}) : jsonNull());
    if (f.financeAccess) set("finance_access", *f.financeAccess);
    // A blank client name is sent as null, whereas blank notes are sent as an empty text.
    const QString client = f.clientName.trimmed();
    set("client_name", client.isEmpty() ? jsonNull() : QVariant(client));
    set("start_date", dayOrNull(f.startDate));
    set("end_date", dayOrNull(f.endDate));
    set("hours_per_day", qint64(f.hoursPerDay));
    set("man_days", qint64(f.manDays));
    // The test is for a value, not for a number above zero, so a range of weekend days still sends
    // 0.
    if (const std::optional<int> days = workingDays()) set("working_days", qint64(*days));
    set("notes", firstCharacters(f.notes.trimmed(), kNotesLimit));
    set("category_id", textOrNull(f.categoryId));
    set("priority_id", textOrNull(f.priorityId));
    set("use_manual_progress", f.progress == ProjectProgress::manual);
    set("use_weighted_progress", f.progress == ProjectProgress::weighted);
    set("use_time_progress", f.progress == ProjectProgress::time);
    set("auto_assign_task_creator", f.autoAssignTaskCreator);
    set("restrict_task_creation", f.restrictTaskCreation);
    set("phase_assignees_enabled", f.phaseAssigneesEnabled);
    set("restrict_tasks_to_assignee", f.restrictTasksToAssignee);

    // The service's own order first, for the keys it sent.
    JsonMap body;
    // Only the key order comes from the raw map, the values come from the edits. Raw keys "notes",
    // "id", "name" start the body with "notes", "name"; "id" is dropped because the form does not
    // edit it.
    for (const auto& [key, value] : raw) {
        if (edits.contains(key)) body.insert(key, edits.value(key));
    }
    for (const auto& [key, value] : edits) {
        // Keys placed by the first loop are skipped and keep their position; the rest, such as a
        // "finance_access" the raw map lacks, are appended.
        if (!body.contains(key)) body.insert(key, value);
    }
    return body;
}

}  // namespace tallowen
