#pragma once
// How the to-do page orders and groups its rows, on the member's local calendar.
#include <QDate>
#include <QDateTime>
#include <QList>
#include <optional>
#include <utility>

#include "features/todo/data/todo.h"

namespace tallowen {

// The local day a to-do belongs to: when it was finished (its update, else its creation) for a done one,
// when it was created for an open one; none without those dates.
std::optional<QDate> todoDay(const Todo& todo);
// Today's to-dos, then later days nearest first, then earlier days earliest first, then undated ones; equal
// days keep their order.
QList<Todo> todoWeekOrder(const QList<Todo>& todos, const QDateTime& now);
// Groups by the Monday of each to-do's week, oldest week first; undated to-dos are left out.
QList<std::pair<QDate, QList<Todo>>> todoIsoWeeks(const QList<Todo>& todos);
// Groups by the first day of each to-do's month, newest month first; undated to-dos are left out.
QList<std::pair<QDate, QList<Todo>>> todoMonths(const QList<Todo>& todos);
// The ISO-8601 week number of a date.
int isoWeekNumber(QDate date);

}  // namespace tallowen
