/*
 * Holds a project template while it is edited: fromJson reads it, the edit methods change its
 * lists, and toPayload writes it back. Rows are identified by local keys from newKey. A task
 * points to its parent by key but to its status and phase by name, so renaming or removing one of
 * those has to visit the tasks too. Rows with blank names may stay in the lists during editing and
 * are left out of the payload. Parts that are not edited here, such as unknown task fields, travel
 * through as raw JSON.
 */
#include "features/projects/data/template_definition.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>

#include "core/json/record_json.h"
#include "core/network/loose_json.h"

namespace tallowen {

namespace {

// The keys of a task object that the definition reads itself; every other key is an extra field.
constexpr std::array<std::string_view, 11> kTaskKeys{
    "id",        "original_task_id", "name",      "status_name",   "priority_name", "phase_name",
    "phases",    "parent_task_id",   "description", "total_minutes", "labels"};

// A text as it is, null (or absent) as the empty text, anything else in its JSON form.
QString asText(const JsonValue& value) {
    if (value.isNullOrAbsent()) return QString();
    return record_json::textFormOf(value);
}

// The maps among a list's elements; anything that is not a list gives none.
QList<JsonValue> objectsOf(const JsonValue& list) {
    QList<JsonValue> out;
    if (!list.isArray()) return out;
    for (const JsonValue item : list.items()) {
        if (item.isObject()) out.push_back(item);
    }
    return out;
}

// The colour rule: blank gives the default; "#" and eight digits lose the alpha; anything else is kept.
QString colorOf(const JsonValue& value, const QString& fallback) {
    const QString text = asText(value).trimmed();
    if (text.isEmpty()) return fallback;
    // Nine characters are "#" and eight digits, so "#1890ff80" becomes "#1890ff", while "#18f" or
    // a colour name passes unchanged.
    if (text.startsWith(u'#') && text.size() == 9) return text.left(7);
    return text;
}

// The id a task is known by: "original_task_id", else "id"; none when both are absent or null.
std::optional<QString> taskIdOf(const JsonValue& task) {
    JsonValue id = task["original_task_id"];
    if (id.isNullOrAbsent()) id = task["id"];
    if (id.isNullOrAbsent()) return std::nullopt;
    return asText(id);
}

// A whole number when the value has no fraction, so 7 goes as 7 and 2.5 as 2.5.
OrderedJson numberJson(double value) {
    // The bound lies below 2^53 (about 9.007e15), up to which a double holds each whole number
    // exactly, so the cast loses nothing. Infinities and NaN must stay out of it, since converting
    // them to an integer is undefined.
    if (std::isfinite(value) && value == std::trunc(value) && std::fabs(value) < 9.0e15) {
        return OrderedJson(qint64(value));
    }
    return OrderedJson(value);
}

// One counter serves all definitions in the process, so rows of two open templates get different
// keys.
qint64 gKeyCounter = 0;

}  // namespace

// The first key is "k1". Reading the same JSON twice gives different keys, so they cannot be used
// to match rows across loads.
QString TemplateDefinition::newKey() {
    return QStringLiteral("k") + QString::number(++gKeyCounter);
}

TemplateDefinition TemplateDefinition::fromJson(const JsonValue& json) {
    record_json::requireMap(json);
    TemplateDefinition d;
    const QList<JsonValue> taskObjects = objectsOf(json["tasks"]);

    // Keys of the tasks that have ids first, so parents can be found by id in the second pass.
    QHash<QString, QString> keyOfId;
    // A task may be listed before its parent. If task 7 names 9 as its parent and comes first, a
    // single pass would have no key for 9 yet.
    for (const JsonValue& task : taskObjects) {
        if (const std::optional<QString> id = taskIdOf(task)) keyOfId.insert(*id, newKey());
    }

    d.name = asText(json["name"]);
    const QString phaseLabel = asText(json["phase_label"]);
    d.phaseLabel = phaseLabel.isEmpty() ? QStringLiteral("Phase") : phaseLabel;
    d.colorCode = colorOf(json["color_code"], QStringLiteral("#1890ff"));
    // The description steps in for absent or null notes; an empty text under "notes" counts as
    // present and stays empty.
    const JsonValue notes = json["notes"];
    d.notes = asText(notes.isNullOrAbsent() ? json["description"] : notes);

    for (const JsonValue& phase : objectsOf(json["phases"])) {
        d.phases.push_back({newKey(), asText(phase["name"]), colorOf(phase["color_code"], QStringLiteral("#722ed1"))});
    }
    const QList<JsonValue> statusObjects = objectsOf(json["status"]);
    for (qsizetype i = 0; i < statusObjects.size(); ++i) {
        const JsonValue& status = statusObjects[i];
        const QString sortText = asText(status["sort_order"]).trimmed();
        bool isInteger = false;
        const qint64 whole = sortText.toLongLong(&isInteger);
        // A whole number is read as an integer first, then LooseDouble is tried. "3" gives 3 and
        // "2.5" gives 2.5; a text without a finite number falls back to the row's index among the
        // status maps.
        const std::optional<double> real = isInteger ? std::optional<double>(double(whole))
                                                     : LooseDouble::readText(sortText);
        d.statuses.push_back({newKey(), asText(status["name"]), asText(status["category_id"]),
                              real && std::isfinite(*real) ? *real : double(i)});
    }
    for (const JsonValue& label : objectsOf(json["labels"])) {
        d.labels.push_back({newKey(), asText(label["name"]), colorOf(label["color_code"], QStringLiteral("#13c2c2"))});
    }

    for (const JsonValue& task : taskObjects) {
        TemplateDefTask t;
        const std::optional<QString> id = taskIdOf(task);
        // A task without an id was passed over in the first pass and gets its key here; no other
        // task can name it as parent.
        t.key = id ? keyOfId.value(*id) : newKey();
        t.name = asText(task["name"]);
        t.statusName = asText(task["status_name"]);
        t.priorityName = asText(task["priority_name"]);
        // "phase_name" wins when present. Otherwise the first element of "phases" supplies the
        // name, and the read fails if that element is not a map.
        const JsonValue phaseName = task["phase_name"];
        if (!phaseName.isNullOrAbsent()) {
            t.phaseName = asText(phaseName);
        } else if (const JsonValue phases = task["phases"]; phases.isArray() && phases.size() > 0) {
            const JsonValue first = *phases.items().begin();
            if (!first.isObject()) first.failExpected("a map");
            t.phaseName = asText(first["name"]);
        }
        const JsonValue parent = task["parent_task_id"];
        if (!parent.isNullOrAbsent()) {
            // Both sides are in text form, so a parent given as the number 7 finds a task whose id
            // is the text "7". A parent id that no task has leaves this task at the top level.
            const auto found = keyOfId.constFind(asText(parent));
            if (found != keyOfId.cend()) t.parentKey = *found;
        }
        const JsonValue description = task["description"];
        // Unlike the names, a description that is not a text is dropped instead of being kept in
        // its JSON form.
        t.description = description.isString() ? description.toString() : QString();
        const JsonValue minutes = task["total_minutes"];
        t.totalMinutes = minutes.isNullOrAbsent() ? 0 : LooseInt::readText(asText(minutes).trimmed());
        for (const auto& [key, value] : task.fields()) {
            // A field that this loop body starts to read belongs in kTaskKeys too, or it would
            // also be stored as an extra field and written from there.
            if (std::find(kTaskKeys.begin(), kTaskKeys.end(), key) != kTaskKeys.end()) continue;
            t.extraFields.push_back({QString::fromUtf8(key.data(), qsizetype(key.size())), value.rawJson()});
        }
        d.tasks.push_back(std::move(t));
    }

    const JsonValue includes = json["includes"];
    if (!includes.isNullOrAbsent()) d.includes = includes.rawJson();
    const JsonValue settings = json["settings"];
    if (!settings.isNullOrAbsent()) d.settings = settings.rawJson();
    return d;
}

// Builds the request body without changing the definition. Blank rows are skipped, and names of
// the template and its rows are trimmed on the way out, so the editor's own texts keep their
// spaces.
JsonObjectWriter TemplateDefinition::toPayload() const {
    JsonObjectWriter payload;
    payload.set("name", name.trimmed());
    const QString label = phaseLabel.trimmed();
    payload.set("phase_label", label.isEmpty() ? QStringLiteral("Phase") : label);
    payload.set("color_code", colorCode);
    if (!notes.isEmpty()) payload.set("notes", notes);

    OrderedJson phaseList = OrderedJson::array();
    for (const TemplatePhase& phase : phases) {
        if (phase.name.trimmed().isEmpty()) continue;
        phaseList.push_back(OrderedJson::object(
            {{"name", jsonOf(phase.name.trimmed())}, {"color_code", jsonOf(phase.colorCode)}}));
    }
    payload.set("phases", std::move(phaseList));

    OrderedJson statusList = OrderedJson::array();
    for (const TemplateStatus& status : statuses) {
        if (status.name.trimmed().isEmpty()) continue;
        OrderedJson entry = OrderedJson::object({{"name", jsonOf(status.name.trimmed())}});
        if (!status.categoryId.isEmpty()) entry["category_id"] = jsonOf(status.categoryId);
        // Counts the statuses already kept, not the rows passed, and an order of 0 is taken as
        // unset. With "To do", a blank row and "Done", a 0 on "Done" goes out as 1.
        const double position = double(statusList.size());
        entry["sort_order"] = numberJson(status.sortOrder == 0 ? position : status.sortOrder);
        statusList.push_back(std::move(entry));
    }
    payload.set("status", std::move(statusList));

    OrderedJson labelList = OrderedJson::array();
    for (const TemplateLabel& item : labels) {
        if (item.name.trimmed().isEmpty()) continue;
        labelList.push_back(OrderedJson::object(
            {{"name", jsonOf(item.name.trimmed())}, {"color_code", jsonOf(item.colorCode)}}));
    }
    payload.set("labels", std::move(labelList));

    // A task whose parent is left out (a blank name) hangs under the nearest ancestor that is sent.
    QHash<QString, const TemplateDefTask*> byKey;
    QSet<QString> sent;
    for (const TemplateDefTask& task : tasks) {
        // The map points into tasks, which stays valid because nothing in this const method
        // changes that list.
        byKey.insert(task.key, &task);
        if (!task.name.trimmed().isEmpty()) sent.insert(task.key);
    }
    const auto sentAncestor = [&](const TemplateDefTask& task) -> std::optional<QString> {
        // Starting with the task's own key stops a task that is its own parent, and adding each
        // step ends the walk when blank tasks form a loop.
        QSet<QString> seen{task.key};
        std::optional<QString> parent = task.parentKey;
        // If C hangs under blank B and B under A, the walk looks at B, finds it unsent, moves to A
        // and returns A. A parent key that belongs to no task ends the walk with none.
        while (parent && !seen.contains(*parent)) {
            if (sent.contains(*parent)) return parent;
            const TemplateDefTask* above = byKey.value(*parent);
            if (!above) return std::nullopt;
            seen.insert(*parent);
            parent = above->parentKey;
        }
        return std::nullopt;
    };

    OrderedJson taskList = OrderedJson::array();
    for (const TemplateDefTask& task : tasks) {
        if (task.name.trimmed().isEmpty()) continue;
        // Position among the tasks sent so far: with A, a blank task and C, C gets position 1 and
        // "task_no" 2.
        const qint64 position = qint64(taskList.size());
        OrderedJson entry = OrderedJson::object();
        // Extra fields go in first so that the fields set below overwrite them. A "sort_order"
        // that came with the task is kept as an extra field, and the new position must win over
        // it.
        for (const auto& [key, raw] : task.extraFields) {
            entry[key.toStdString()] = OrderedJson::parse(raw.cbegin(), raw.cend(), nullptr, false);
        }
        // Both ids carry the local key, the same value that "parent_task_id" uses, so the links
        // between tasks hold within the payload. fromJson replaces them with fresh keys when such
        // a definition is read.
        entry["id"] = jsonOf(task.key);
        entry["original_task_id"] = jsonOf(task.key);
        entry["name"] = jsonOf(task.name.trimmed());
        if (!task.statusName.isEmpty()) entry["status_name"] = jsonOf(task.statusName);
        if (!task.priorityName.isEmpty()) entry["priority_name"] = jsonOf(task.priorityName);
        if (!task.phaseName.isEmpty()) entry["phase_name"] = jsonOf(task.phaseName);
        // The phase goes out in both forms that fromJson understands; a task without one sends an
        // empty list and no "phase_name".
        entry["phases"] = task.phaseName.isEmpty()
                              ? OrderedJson::array()
                              : OrderedJson::array({OrderedJson::object({{"name", jsonOf(task.phaseName)}})});
        const std::optional<QString> parent = sentAncestor(task);
        entry["parent_task_id"] = parent ? jsonOf(*parent) : OrderedJson(nullptr);
        entry["description"] = task.description.isEmpty() ? OrderedJson(nullptr) : jsonOf(task.description);
        entry["total_minutes"] = task.totalMinutes;
        entry["task_no"] = position + 1;
        entry["sort_order"] = position;
        entry["status_sort_order"] = position;
        entry["priority_sort_order"] = position;
        entry["phase_sort_order"] = position;
        taskList.push_back(std::move(entry));
    }
    payload.set("tasks", std::move(taskList));

    // The kept text is parsed again so that it is embedded as JSON and not as a quoted string. The
    // last argument turns parse exceptions off.
    if (includes) payload.set("includes", OrderedJson::parse(includes->cbegin(), includes->cend(), nullptr, false));
    if (settings) payload.set("settings", OrderedJson::parse(settings->cbegin(), settings->cend(), nullptr, false));
    return payload;
}

TemplatePhase TemplateDefinition::newPhase() const {
    return {newKey(), QString(), QStringLiteral("#722ed1")};
}

TemplateLabel TemplateDefinition::newLabel() const {
    return {newKey(), QString(), QStringLiteral("#13c2c2")};
}

// The order is the current number of rows, which puts the new status last when the rows are
// numbered from 0: with two statuses it gets 2.
TemplateStatus TemplateDefinition::newStatus(const QString& defaultCategoryId) const {
    return {newKey(), QString(), defaultCategoryId, double(statuses.size())};
}

// Returns a task that belongs to no list until the caller adds it. Status and phase start as the
// first rows with a non-blank name, trimmed like the names in the payload; with no such row they
// stay empty. The task's own name is blank, so toPayload skips it until it is named.
TemplateDefTask TemplateDefinition::newTask(const QString& firstPriorityName) const {
    const auto firstNamed = [](const auto& items) {
        for (const auto& item : items) {
            if (!item.name.trimmed().isEmpty()) return item.name.trimmed();
        }
        return QString();
    };
    TemplateDefTask task;
    task.key = newKey();
    task.statusName = firstNamed(statuses);
    task.priorityName = firstPriorityName.trimmed();
    task.phaseName = firstNamed(phases);
    return task;
}

void TemplateDefinition::removeTask(const TemplateDefTask& task) {
    // Copied because the argument may be an element of tasks itself, and removeIf moves elements
    // while the key is still being compared.
    const QString key = task.key;
    for (TemplateDefTask& each : tasks) {
        // Direct children move to the top level, not up to the removed task's parent; their own
        // sub-tasks stay under them.
        if (each.parentKey == key) each.parentKey.reset();
    }
    tasks.removeIf([&key](const TemplateDefTask& each) { return each.key == key; });
}

void TemplateDefinition::removeStatus(const TemplateStatus& status) {
    const QString key = status.key;
    const QString name = status.name;
    for (TemplateDefTask& each : tasks) {
        // Tasks hold the status by name, so they have to let go of it here; otherwise they would
        // go on sending a status that has left the list.
        if (each.statusName == name) each.statusName.clear();
    }
    statuses.removeIf([&key](const TemplateStatus& each) { return each.key == key; });
}

void TemplateDefinition::renameStatus(const TemplateStatus& status, const QString& newName) {
    const QString key = status.key;
    QString current = status.name;
    // The argument may be an older copy of the row. Its current name is looked up by key, because
    // that is the name the tasks carry.
    for (const TemplateStatus& each : statuses) {
        if (each.key == key) current = each.name;
    }
    // A row without a name yet stands for nothing: the tasks without a status keep having none.
    const QString from = current.trimmed();
    if (!from.isEmpty()) {
        for (TemplateDefTask& each : tasks) {
            // Tasks take the trimmed name because toPayload sends their status as it stands but
            // trims the row's name; the two would differ otherwise. Renaming "To do" to "Open "
            // gives the tasks "Open", while the row keeps its space for the editor.
            if (each.statusName.trimmed() == from) each.statusName = newName.trimmed();
        }
    }
    for (TemplateStatus& each : statuses) {
        if (each.key == key) each.name = newName;
    }
}

void TemplateDefinition::removePhase(const TemplatePhase& phase) {
    const QString key = phase.key;
    const QString name = phase.name;
    for (TemplateDefTask& each : tasks) {
        // Tasks refer to a phase by name as they do to a status, so the reference is cleared
        // before the row goes.
        if (each.phaseName == name) each.phaseName.clear();
    }
    phases.removeIf([&key](const TemplatePhase& each) { return each.key == key; });
}

void TemplateDefinition::renamePhase(const TemplatePhase& phase, const QString& newName) {
    const QString key = phase.key;
    QString current = phase.name;
    for (const TemplatePhase& each : phases) {
        if (each.key == key) current = each.name;
    }
    const QString from = current.trimmed();
    // The same guard as for statuses: without it, naming a new blank phase would assign it to each
    // task that has no phase.
    if (!from.isEmpty()) {
        for (TemplateDefTask& each : tasks) {
            if (each.phaseName.trimmed() == from) each.phaseName = newName.trimmed();
        }
    }
    for (TemplatePhase& each : phases) {
        if (each.key == key) each.name = newName;
    }
}

// Fills gaps and leaves categories already chosen alone. After a call with a non-empty id,
// problem() no longer reports a missing status category.
void TemplateDefinition::fillMissingCategories(const QString& categoryId) {
    if (categoryId.isEmpty()) return;
    for (TemplateStatus& status : statuses) {
        if (status.categoryId.isEmpty()) status.categoryId = categoryId;
    }
}

// Collects a task and everything below it. Children are grouped by parent once, then visited from
// an open list, so the order of tasks does not matter. A key that no task has gives a set holding
// just that key.
QSet<QString> TemplateDefinition::subtreeKeys(const QString& key) const {
    QHash<QString, QList<QString>> children;
    for (const TemplateDefTask& each : tasks) {
        if (each.parentKey) children[*each.parentKey].append(each.key);
    }
    QSet<QString> seen{key};
    QList<QString> open{key};
    while (!open.isEmpty()) {
        const QString next = open.takeLast();
        for (const QString& child : children.value(next)) {
            // The check also ends the search when parents form a loop: with A under B and B under
            // A, A is already seen when B lists it.
            if (!seen.contains(child)) {
                seen.insert(child);
                open.append(child);
            }
        }
    }
    return seen;
}

// Leaves out the task and its descendants, since choosing one of them as parent would close a
// loop, and blank tasks, which are not sent. The pointers refer into tasks and hold only until
// that list changes.
QList<const TemplateDefTask*> TemplateDefinition::parentChoices(const QString& key) const {
    const QSet<QString> excluded = subtreeKeys(key);
    QList<const TemplateDefTask*> choices;
    for (const TemplateDefTask& each : tasks) {
        if (!excluded.contains(each.key) && !each.name.trimmed().isEmpty()) choices.append(&each);
    }
    return choices;
}

bool TemplateDefinition::hasParentCycle() const {
    QHash<QString, QString> parentOf;
    for (const TemplateDefTask& each : tasks) {
        if (each.parentKey) parentOf.insert(each.key, *each.parentKey);
    }
    // Walk up from every task; a chain longer than the task count has come round again.
    for (const TemplateDefTask& each : tasks) {
        QString at = each.key;
        // With A under B and B under A, the walk from A returns to A on its second step. The step
        // limit covers a start outside the loop, such as C under A, which would otherwise circle
        // without meeting C again. A parent key missing from the map ends the walk.
        for (qsizetype steps = 0; parentOf.contains(at); ++steps) {
            at = parentOf.value(at);
            if (at == each.key || steps > tasks.size()) return true;
        }
    }
    return false;
}

// Reports the first problem found, in the order name, status category, parent loop. A blank status
// needs no category because toPayload leaves it out.
TemplateDefinition::Problem TemplateDefinition::problem() const {
    if (name.trimmed().isEmpty()) return Problem::nameRequired;
    for (const TemplateStatus& status : statuses) {
        if (!status.name.trimmed().isEmpty() && status.categoryId.isEmpty()) return Problem::statusCategoryRequired;
    }
    if (hasParentCycle()) return Problem::parentCycle;
    return Problem::none;
}

QString allocateCopyName(const QString& name, const QStringList& existingNames) {
    static const QRegularExpression trailingNumber(QStringLiteral("\\s+\\(\\d+\\)$"),
                                                   QRegularExpression::UseUnicodePropertiesOption);
    static const QRegularExpression copyOf(QStringLiteral("^copy of\\s+"),
                                           QRegularExpression::CaseInsensitiveOption |
                                               QRegularExpression::UseUnicodePropertiesOption);
    QString base = name.trimmed();
    // Repeats until a pass changes nothing, because suffixes and prefixes can be stacked. "Copy of
    // Copy of Plan (2) (3)" becomes "Copy of Plan (2)" after one pass and "Plan" after the next,
    // so copies of copies do not grow longer names.
    for (;;) {
        const QString before = base;
        base = base.remove(trailingNumber).trimmed();
        base = base.remove(copyOf).trimmed();
        if (base == before) break;
    }
    if (base.isEmpty()) base = QStringLiteral("Template");

    // Names are compared trimmed and in lower case, so " copy of plan" already takes "Copy of
    // Plan".
    QSet<QString> taken;
    for (const QString& existing : existingNames) {
        const QString lowered = existing.trimmed().toLower();
        if (!lowered.isEmpty()) taken.insert(lowered);
    }
    const QString first = QStringLiteral("Copy of ") + base;
    if (!taken.contains(first.toLower())) return first;
    // Numbering starts at 2, as the unnumbered name is the first copy. With "Copy of Plan" and
    // "Copy of Plan (2)" taken, the result is "Copy of Plan (3)". The loop ends because the set of
    // taken names is finite.
    for (int n = 2;; ++n) {
        const QString candidate = first + QStringLiteral(" (") + QString::number(n) + u')';
        if (!taken.contains(candidate.toLower())) return candidate;
    }
}

}  // namespace tallowen
