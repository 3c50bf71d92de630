#pragma once
// The small date and counting functions of the progress cards. Days are local calendar days at midnight;
// weeks start on Sunday.
#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

namespace tallowen {

enum class WorkState { todo, doing, done };

// One task due in the week, as the progress cards count it.
struct WorkItem {
    WorkState category = WorkState::todo;
    QDateTime due;
    QString id;
    QString name;
    std::optional<QString> projectColor;
    QString projectId;
    QString projectName;
    std::optional<QString> statusColor;
    std::optional<QString> statusId;
    QString statusName;
    bool operator==(const WorkItem&) const = default;
};

struct WorkCount {
    int doing = 0;
    int done = 0;
    int todo = 0;
    int total() const { return doing + done + todo; }
    bool operator==(const WorkCount&) const = default;
};

// Local midnight of the local day the instant falls on.
QDateTime dayOf(const QDateTime& instant);
// The Sunday on or before the instant's local day, at local midnight.
QDateTime weekStartOf(const QDateTime& instant);
// The seven local days from `start` (across month and year ends).
QList<QDateTime> weekDays(const QDateTime& start);
// The items due on the local day of `day`, in their order.
QList<WorkItem> dueOn(const QList<WorkItem>& items, const QDateTime& day);
WorkCount countWork(const QList<WorkItem>& items);

}  // namespace tallowen
