#include "features/todo/application/todo_grouping.h"

#include <QMap>
#include <algorithm>

namespace tallowen {

std::optional<QDate> todoDay(const Todo& todo) {
    // A done to-do without an update time falls back to its creation time.
    const std::optional<QDateTime>& when = todo->done && todo->updatedAt ? todo->updatedAt : todo->createdAt;
    if (!when || !when->isValid()) return std::nullopt;
    return when->toLocalTime().date();
}

QList<Todo> todoWeekOrder(const QList<Todo>& todos, const QDateTime& now) {
    const QDate today = now.toLocalTime().date();
    QList<std::pair<qint64, Todo>> keyed;
    keyed.reserve(todos.size());
    for (const Todo& todo : todos) {
        const std::optional<QDate> day = todoDay(todo);
        qint64 key = 3145728;
        // Keys form bands: today 0, then the future from the nearest day, then the past from the
        // oldest, then undated. Tomorrow gets 1048577, three days ago 2097149 and yesterday
        // 2097151.
        if (day) {
            const qint64 d = today.daysTo(*day);
            key = d == 0 ? 0 : d > 0 ? 1048576 + d : 2097152 + d;
        }
        keyed.append({key, todo});
    }
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    QList<Todo> out;
    out.reserve(keyed.size());
    for (auto& [key, todo] : keyed) out.append(std::move(todo));
    return out;
}

namespace {

QList<std::pair<QDate, QList<Todo>>> todoGroups(const QList<Todo>& todos, QDate (*keyOf)(QDate), bool newestFirst) {
    QMap<QDate, QList<Todo>> groups;
    for (const Todo& todo : todos) {
        if (const std::optional<QDate> day = todoDay(todo)) groups[keyOf(*day)].append(todo);
    }
    QList<std::pair<QDate, QList<Todo>>> out;
    for (auto it = groups.cbegin(); it != groups.cend(); ++it) out.append({it.key(), it.value()});
    if (newestFirst) std::reverse(out.begin(), out.end());
    return out;
}

}  // namespace

QList<std::pair<QDate, QList<Todo>>> todoIsoWeeks(const QList<Todo>& todos) {
    // Each week is keyed by its Monday: a Wednesday, day 3, goes back two days.
    return todoGroups(todos, [](QDate day) { return day.addDays(1 - day.dayOfWeek()); }, false);
}

QList<std::pair<QDate, QList<Todo>>> todoMonths(const QList<Todo>& todos) {
    return todoGroups(todos, [](QDate day) { return QDate(day.year(), day.month(), 1); }, true);
}

int isoWeekNumber(QDate date) {
    // An ISO week belongs to the year of its Thursday. Friday 1 January 2027 gives Thursday 31
    // December 2026, 364 days into that year, so 364 / 7 + 1 = week 53.
    const QDate thursday = date.addDays(4 - date.dayOfWeek());
    return int(QDate(thursday.year(), 1, 1).daysTo(thursday) / 7 + 1);
}

}  // namespace tallowen
