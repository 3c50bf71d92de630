/*
 * Computes new group lists, sort orders and status choices from the values passed in, without
 * touching state or the service. The functions that edit groups never change their input: they
 * copy the outer list and rebuild only the groups whose rows or title differ, so the others stay
 * the same records. An unknown task or group id is no error and gives the groups back unchanged.
 * TaskSortKeys prepares its keys once and can then sort the same rows in either direction.
 */
#include "features/tasks/application/task_list_logic.h"

#include <QHash>
#include <algorithm>
#include <limits>

namespace tallowen {

namespace {

// The index of the first record with that id (a row or a group), or -1.
template <class R>
qsizetype indexOfId(const QList<R>& records, const QString& id) {
    for (qsizetype i = 0; i < records.size(); ++i) {
        if (records[i]->id == id) return i;
    }
    return -1;
}

// Works on its own copy of the list and takes out the first match only; an absent id returns the
// rows as they were.
QList<TaskItem> withoutRow(QList<TaskItem> rows, const QString& taskId) {
    const qsizetype i = indexOfId(rows, taskId);
    if (i >= 0) rows.removeAt(i);
    return rows;
}

TaskGroup withRows(const TaskGroup& group, QList<TaskItem> rows) {
    return group.copyWith([&](TaskGroupFields& f) { f.tasks = std::move(rows); });
}

// The first group holding the task, or -1. Moving and placing act on this group alone, while
// updateTaskIn and removeTaskFrom go through every group.
qsizetype indexOfSource(const QList<TaskGroup>& groups, const QString& taskId) {
    for (qsizetype i = 0; i < groups.size(); ++i) {
        if (indexOfId(groups[i]->tasks, taskId) >= 0) return i;
    }
    return -1;
}

// Every group holding a row with that id rebuilt with editRows(its rows); the other groups stay the same
// records.
template <class EditRows>
QList<TaskGroup> withGroupsHolding(const QList<TaskGroup>& groups, const QString& taskId,
                                   EditRows&& editRows) {
    QList<TaskGroup> out = groups;
    for (qsizetype g = 0; g < groups.size(); ++g) {
        if (indexOfId(groups[g]->tasks, taskId) < 0) continue;
        QList<TaskItem> rows = groups[g]->tasks;
        editRows(rows);
        out[g] = withRows(groups[g], std::move(rows));
    }
    return out;
}

}  // namespace

std::optional<QString> groupIdOf(const QList<TaskGroup>& groups, const QString& taskId) {
    const qsizetype i = indexOfSource(groups, taskId);
    if (i < 0) return std::nullopt;
    return groups[i]->id;
}

// The index applies to the target rows without the moved row. It is clamped: with two other rows,
// 9 becomes 2 (the end) and -1 becomes 0.
QList<TaskGroup> placeTask(const QList<TaskGroup>& groups, const QString& taskId,
                           const QString& targetGroupId, int index) {
    const qsizetype source = indexOfSource(groups, taskId);
    const qsizetype target = indexOfId(groups, targetGroupId);
    if (source < 0 || target < 0) return groups;

    const QList<TaskItem>& sourceRows = groups[source]->tasks;
    const TaskItem row = sourceRows[indexOfId(sourceRows, taskId)];

    QList<TaskGroup> out = groups;
    QList<TaskItem> targetRows = withoutRow(groups[target]->tasks, taskId);
    const qsizetype at = std::clamp<qsizetype>(index, 0, targetRows.size());
    targetRows.insert(at, row);
    out[target] = withRows(groups[target], std::move(targetRows));
    // Skipped within one group, where this second rebuild would overwrite out[target] with a list
    // that lacks the row.
    if (source != target) out[source] = withRows(groups[source], withoutRow(sourceRows, taskId));
    return out;
}

// Puts `replacement` at the head of the target group, so the caller can pass the row already
// carrying its new status or priority. A task already in that group keeps its place, and the
// replacement is then not used.
QList<TaskGroup> moveTaskTo(const QList<TaskGroup>& groups, const QString& taskId,
                            const QString& targetGroupId, const TaskItem& replacement) {
    const qsizetype source = indexOfSource(groups, taskId);
    const qsizetype target = indexOfId(groups, targetGroupId);
    if (source < 0 || target < 0 || groups[source]->id == targetGroupId) return groups;

    QList<TaskGroup> out = groups;
    out[source] = withRows(groups[source], withoutRow(groups[source]->tasks, taskId));
    QList<TaskItem> targetRows;
    targetRows.reserve(groups[target]->tasks.size() + 1);
    targetRows.push_back(replacement);
    targetRows.append(groups[target]->tasks);
    out[target] = withRows(groups[target], std::move(targetRows));
    return out;
}

// Numbers the rows from 0 without gaps, so [X, Y, Z] gives X 0, Y 1, Z 2; an unknown group gives
// an empty list.
QList<SortOrderEntry> orderOf(const QList<TaskGroup>& groups, const QString& groupId) {
    QList<SortOrderEntry> out;
    const qsizetype g = indexOfId(groups, groupId);
    if (g < 0) return out;
    const QList<TaskItem>& rows = groups[g]->tasks;
    out.reserve(rows.size());
    for (qsizetype i = 0; i < rows.size(); ++i) out.push_back({int(i), rows[i]->id});
    return out;
}

QList<TaskGroup> updateTaskIn(const QList<TaskGroup>& groups, const QString& taskId,
                              const std::function<TaskItem(const TaskItem&)>& edit) {
    return withGroupsHolding(groups, taskId, [&](QList<TaskItem>& rows) {
        for (TaskItem& row : rows) {
            if (row->id == taskId) row = edit(row);
        }
    });
}

QList<TaskGroup> removeTaskFrom(const QList<TaskGroup>& groups, const QString& taskId) {
    return withGroupsHolding(groups, taskId, [&](QList<TaskItem>& rows) {
        rows.removeIf([&](const TaskItem& row) { return row->id == taskId; });
    });
}

TaskSortKeys::TaskSortKeys(QList<TaskItem> rows) : rows_(std::move(rows)) {
    keys_.reserve(std::size_t(rows_.size()));
    names_.reserve(std::size_t(rows_.size()));
    for (const TaskItem& row : rows_) {
        const OptionalDateTime& due = row->endDate;
        // A missing or invalid date counts as the smallest value, so such rows come first in
        // ascending order and last in descending order.
        keys_.push_back({due && due->isValid() ? due->toMSecsSinceEpoch() : std::numeric_limits<qint64>::min(),
                         int(names_.size())});
        // Appended after the key, which took names_.size() as its row number; the other way round
        // each key would point one row too far.
        names_.push_back(row->name.toString().toCaseFolded());
    }
}

QList<TaskItem> TaskSortKeys::byDueDate(bool descending) const {
    // The dates sit beside the row numbers, so most comparisons read only this array; names are looked at
    // for rows due at the same moment.
    std::vector<Key> order = keys_;
    const auto before = [this](const Key& x, const Key& y) {
        if (x.due != y.due) return x.due < y.due;
        return QStringView(names_[std::size_t(x.row)]).compare(QStringView(names_[std::size_t(y.row)])) < 0;
    };
    // Descending swaps the arguments instead of reversing the result. Rows due together then run
    // from z to a, but rows equal in both date and name keep their original order, which a
    // reversal would flip.
    if (descending) {
        std::stable_sort(order.begin(), order.end(), [&](const Key& x, const Key& y) { return before(y, x); });
    } else {
        std::stable_sort(order.begin(), order.end(), before);
    }
    QList<TaskItem> out;
    out.reserve(rows_.size());
    for (const Key& key : order) out.push_back(rows_[key.row]);
    return out;
}

// A null value removes the key instead of being stored under it.
JsonMap withCustomValue(const JsonMap& values, const QString& key, const QVariant& value) {
    JsonMap out = values;
    if (isJsonNull(value)) {
        out.remove(key);
    } else {
        out.insert(key, value);
    }
    return out;
}

bool isDoneStatus(const QList<StatusOption>& statuses, const QString& statusId) {
    for (const StatusOption& status : statuses) {
        if (status->id == statusId) return status.isDone();
    }
    return false;
}

// Returns one name per status, in the same order, which withDistinctStatusTitles relies on. Names
// are compared trimmed and without case: "Review" in Doing and "review " in Done become "Review
// (Doing)" and "review (Done)". A repeated name without a category stays as it is.
QStringList distinctStatusNames(const QList<StatusOption>& statuses) {
    QHash<QString, int> uses;
    for (const StatusOption& status : statuses) ++uses[status->name.trimmed().toCaseFolded()];
    QStringList names;
    names.reserve(statuses.size());
    for (const StatusOption& status : statuses) {
        const bool repeated = uses.value(status->name.trimmed().toCaseFolded()) > 1;
        const QString category = status->categoryName.value_or(QString()).trimmed();
        names.append(repeated && !category.isEmpty() ? status->name.trimmed() + QStringLiteral(" (") + category + u')'
                                                     : status->name);
    }
    return names;
}

// Groups are matched to statuses by id, so a group whose id is no status id keeps its title.
QList<TaskGroup> withDistinctStatusTitles(QList<TaskGroup> groups, const QList<StatusOption>& statuses) {
    const QStringList names = distinctStatusNames(statuses);
    for (TaskGroup& group : groups) {
        for (qsizetype i = 0; i < statuses.size(); ++i) {
            if (statuses.at(i)->id != group->id) continue;
            if (names.at(i) != statuses.at(i)->name) {
                group = group.copyWith([&](TaskGroupFields& f) { f.title = names.at(i); });
            }
            break;
        }
    }
    return groups;
}

bool isDoneRow(const TaskItem& row, const QList<StatusOption>& statuses) {
    return row->completedAt.has_value() || (row->statusId && isDoneStatus(statuses, *row->statusId));
}

// From a done status the target is the first one in the "to do" category, else the first that is
// not done. From any other status, an unknown one or none, it is the first done status. Empty when
// the list has no such status.
std::optional<StatusOption> toggleDoneTarget(const QList<StatusOption>& statuses,
                                             const std::optional<QString>& currentStatusId) {
    const auto first = [&](auto&& predicate) -> std::optional<StatusOption> {
        for (const StatusOption& status : statuses) {
            if (predicate(status)) return status;
        }
        return std::nullopt;
    };
    const bool currentIsDone = currentStatusId && isDoneStatus(statuses, *currentStatusId);
    if (currentIsDone) {
        if (auto toDo = first([](const StatusOption& s) {
                return s->categoryName &&
                       s->categoryName->compare(QLatin1String("to do"), Qt::CaseInsensitive) == 0;
            })) {
            return toDo;
        }
        return first([](const StatusOption& s) { return !s.isDone(); });
    }
    return first([](const StatusOption& s) { return s.isDone(); });
}

}  // namespace tallowen
