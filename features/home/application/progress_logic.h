#pragma once
// The small date and counting functions of the progress cards. Days are local calendar days at midnight;
// weeks start on Sunday.
#include <QDateTime>
#include <QList>
#include <QPair>
#include <QString>
#include <optional>

namespace tallowen {

class AppLocalizations;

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
// The moments the week's request asks between: 24 hours before the first day of the week of `now` and
// 24 hours after its last day (both at local midnight).
QPair<QDateTime, QDateTime> weekRequestRange(const QDateTime& now);
// The items whose local due day lies within the week of `now`, in their order.
QList<WorkItem> withinWeek(const QList<WorkItem>& items, const QDateTime& now);
// The items not done, doing first, then by due moment, then by name.
QList<WorkItem> upNext(const QList<WorkItem>& items);
// The progress card's one-line verdict on the period's counts.
QString progressVerdict(const AppLocalizations& l10n, const WorkCount& counts, bool todayMode);

}  // namespace tallowen
