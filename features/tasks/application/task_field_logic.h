#pragma once
// The decisions behind the task panel's field list and its editors, apart from any widget: which rows a task
// shows, what a typed percentage or custom value commits, how the recurring dialog edits its schedule, and
// the menus of the planning fields.
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>

#include "features/tasks/data/recurring_schedule.h"
#include "features/tasks/data/task_detail.h"
#include "features/tasks/data/task_options.h"

namespace tallowen {

class AppLocalizations;
class ProjectDetail;

// ---- rows ----

// The rows of the field list, in the order they are shown.
enum class TaskFieldRow {
    assignees,
    dates,
    estimate,
    labels,
    storyPoints,
    issueType,
    epic,
    release,
    blocked,
    weight,
    progress,
    phase,
    billable,
    recurring,
    blockedBy,
    reporter,
    watchers,
};

// Whether the weight and progress rows show. Neither while the project is not loaded, in a software project
// or for a task with sub-tasks; the weight for a sub-task of a project with weighted progress; the progress
// under time or manual progress, else with the weight.
struct ProgressRows {
    bool showWeight = false;
    bool showProgress = false;
    bool operator==(const ProgressRows&) const = default;
};
ProgressRows progressRows(const ProjectDetail* project, const TaskDetail& task);
// A loaded project of the software type.
bool isSoftwareProject(const ProjectDetail* project);
QList<TaskFieldRow> visibleFieldRows(bool software, ProgressRows progress);

// The field list flows in two columns from this width of its own on.
inline constexpr int kFieldListTwoColumnWidth = 480;
// The width of one row when the block is `width` wide: half the width less the gap, or the whole of it.
int fieldRowWidth(int width);

// The estimate row's bar: the logged share of the estimate (may pass 1), none without an estimate.
std::optional<double> estimateFraction(int estimateMinutes, qint64 loggedSeconds);

// ---- percentages ----

// What leaving or submitting a percentage field does: the text the field shows afterwards, and the number to
// send when there is one. Text that reads as no number puts the value's text back; a number is rounded and
// kept within 0..100; the same number as the last one committed (or, before any, the value) sends nothing.
struct PercentCommit {
    QString text;
    std::optional<int> send;
    bool operator==(const PercentCommit&) const = default;
};
PercentCommit commitPercent(const QString& typed, std::optional<int> value, std::optional<int> lastCommitted);
// Only digits and "%" may be typed or pasted.
bool acceptsPercentText(const QString& text);

// ---- custom field values ----

// The text a text or number field holds for a stored value: a number column writes the number without a
// needless decimal part; an empty text for no value.
QString customTextForm(bool numberColumn, const QVariant& value);

// What leaving or submitting a custom text or number field does. `reset` puts the stored value's text back
// (a number column given no number); `send` is the value to save (null clears); `lastCommitted` is what the
// editor remembers afterwards.
struct CustomTextCommit {
    std::optional<QString> reset;
    std::optional<QVariant> send;
    std::optional<QString> lastCommitted;
};
CustomTextCommit commitCustomText(const QString& typed, bool numberColumn, const QVariant& stored,
                                  const std::optional<QString>& lastCommitted);

// The ids after a member's tick is toggled: appended when absent, else every occurrence taken out. Ids of
// people who are not project members stay.
QStringList toggledPeople(const QStringList& ids, const QString& memberId);
// A date picked for a date column (local midnight) as the service stores it: the UTC instant in ISO-8601.
QVariant customDateWire(const std::optional<QDateTime>& localDay);

// ---- planning fields ----

// The story point menu: the scale (or the default scale when empty) with the current points added,
// each once, ascending.
QList<double> storyPointOptions(const QList<double>& scale, std::optional<double> current);
// The issue type a task is treated as: "task", "story" or "bug"; anything else is "task".
QString effectiveIssueType(const std::optional<QString>& issueType);
// The name of an issue type: story, bug, subtask or epic; any other text names a task.
QString issueTypeLabel(const AppLocalizations& l10n, const QString& type);

// ---- recurrence ----

QString repeatTypeLabel(const AppLocalizations& l10n, RepeatType type);
// The seven types in the order the dialog offers them.
QList<RepeatType> allRepeatTypes();
// The largest interval of an every-X type (365 days, 52 weeks, 12 months); 0 for the other types.
int maxInterval(RepeatType type);
// A typed interval: 1 when empty or unreadable, else within 1..maximum.
int readInterval(const QString& text, int maximum);
// The schedule with the interval of `type` set from the typed text (as readInterval).
RecurringSchedule withInterval(const RecurringSchedule& schedule, RepeatType type, const QString& text);
// The schedule with a weekday (0 Sunday) added (kept ascending) or taken out.
RecurringSchedule withWeekday(const RecurringSchedule& schedule, int day, bool on);
// A monthly schedule switched to a weekday (week and day default to the first and Sunday) or to a date
// (defaulting to the 1st; the weekday stays).
RecurringSchedule withMonthlyOnWeekday(const RecurringSchedule& schedule, bool onWeekday);
// What a save sends: in changeStatus mode without a target, the first of the statuses (when any).
RecurringSchedule scheduleToSave(const RecurringSchedule& working, const QList<StatusOption>& statuses);

}  // namespace tallowen
