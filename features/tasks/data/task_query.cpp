#include "features/tasks/data/task_query.h"

namespace tallowen {

QString toWire(TaskGrouping grouping) {
    switch (grouping) {
        case TaskGrouping::status:
            return QStringLiteral("status");
        case TaskGrouping::priority:
            return QStringLiteral("priority");
        case TaskGrouping::phase:
            return QStringLiteral("phase");
    }
    return QStringLiteral("status");
}

std::optional<QString> sortField(TaskSort sort) {
    switch (sort) {
        case TaskSort::manual:
            return std::nullopt;
        case TaskSort::name:
            return QStringLiteral("name");
        case TaskSort::dueDate:
            return QStringLiteral("end_date");
        case TaskSort::startDate:
            return QStringLiteral("start_date");
        case TaskSort::priority:
            return QStringLiteral("priority");
        case TaskSort::status:
            return QStringLiteral("status");
        case TaskSort::created:
            return QStringLiteral("created_at");
        case TaskSort::updated:
            return QStringLiteral("updated_at");
        case TaskSort::completed:
            return QStringLiteral("completed_at");
    }
    return std::nullopt;
}

QString fieldText(TaskGrouping grouping) {
    return toWire(grouping);
}

QString fieldText(TaskSort sort) {
    return sortField(sort).value_or(QStringLiteral("manual"));
}

int TaskQuery::filterCount() const {
    const TaskQueryFields& f = **this;
    return int(!f.statusIds.isEmpty()) + int(!f.memberIds.isEmpty()) + int(!f.labelIds.isEmpty()) +
           int(!f.priorityIds.isEmpty()) + int(f.isArchived);
}

TaskQuery TaskQuery::clearFilters() const {
    return copyWith([](TaskQueryFields& f) {
        f.sort = TaskSort::manual;
        f.isDescending = false;
        f.isArchived = false;
        f.statusIds = {};
        f.memberIds = {};
        f.labelIds = {};
        f.priorityIds = {};
    });
}

QList<std::pair<QString, QString>> TaskQuery::listParameters() const {
    const TaskQueryFields& f = **this;
    QList<std::pair<QString, QString>> out;
    out.push_back({QStringLiteral("group"), toWire(f.grouping)});
    if (const std::optional<QString> field = sortField(f.sort)) {
        out.push_back({QStringLiteral("field"), *field});
        out.push_back(
            {QStringLiteral("order"), f.isDescending ? QStringLiteral("desc") : QStringLiteral("asc")});
    }
    const QString search = f.search.trimmed();
    if (!search.isEmpty()) out.push_back({QStringLiteral("search"), search});
    const auto addSet = [&out](const char* key, const TextSet& ids) {
        if (!ids.isEmpty()) out.push_back({QLatin1String(key), joined(ids, u" ")});
    };
    addSet("statuses", f.statusIds);
    addSet("members", f.memberIds);
    addSet("labels", f.labelIds);
    addSet("priorities", f.priorityIds);
    if (f.isArchived) out.push_back({QStringLiteral("archived"), QStringLiteral("true")});
    if (f.epicId) out.push_back({QStringLiteral("epics"), *f.epicId});
    addSet("quick_filters", f.quickFilters);
    return out;
}

}  // namespace tallowen
