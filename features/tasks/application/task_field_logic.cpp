/*
 * Decides which field rows a task shows and turns typed text into values to send, without sending
 * or storing anything itself. progressRows() feeds visibleFieldRows(), whose list order is the
 * order of the rows. The two commit functions compare typed text with the last committed value, so
 * the caller must hand that value back on the next call. The recurrence helpers return edited
 * copies of a schedule, and scheduleToSave() fills the last gap before saving.
 */
#include "features/tasks/application/task_field_logic.h"

#include <QTimeZone>
#include <algorithm>
#include <cmath>

#include "features/projects/data/project_detail.h"
#include "features/projects/data/story_points.h"
#include "features/tasks/data/custom_column.h"
#include "l10n/gen/app_localizations.h"

namespace tallowen {

namespace {

// A typed number: "," read as ".", an integer or a decimal; none otherwise.
std::optional<double> typedNumber(QString text) {
    text.replace(u',', u'.');
    return customNumber(QVariant(text));
}

}  // namespace

// ---- rows ----

bool isSoftwareProject(const ProjectDetail* project) {
    return project && project->isSoftware();
}

// Software projects and tasks with subtasks get neither row, whatever the project's settings.
// Weight also needs a parent, so with weighted progress alone a top-level task shows nothing and a
// subtask shows both rows.
ProgressRows progressRows(const ProjectDetail* project, const TaskDetail& task) {
    if (!project || project->isSoftware() || task->subTasksCount > 0) return {};
    ProgressRows rows;
    rows.showWeight = (*project)->useWeightedProgress && task->parentTaskId.has_value() && !task->parentTaskId->isEmpty();
    rows.showProgress = (*project)->useTimeProgress || (*project)->useManualProgress || rows.showWeight;
    return rows;
}

QList<TaskFieldRow> visibleFieldRows(bool software, ProgressRows progress) {
    QList<TaskFieldRow> rows{TaskFieldRow::assignees, TaskFieldRow::dates, TaskFieldRow::estimate, TaskFieldRow::labels};
    if (software)
        rows << TaskFieldRow::storyPoints << TaskFieldRow::issueType << TaskFieldRow::epic << TaskFieldRow::release
             << TaskFieldRow::blocked;
    if (progress.showWeight) rows << TaskFieldRow::weight;
    if (progress.showProgress) rows << TaskFieldRow::progress;
    rows << TaskFieldRow::phase << TaskFieldRow::billable;
    if (!software) rows << TaskFieldRow::recurring;
    rows << TaskFieldRow::blockedBy << TaskFieldRow::reporter << TaskFieldRow::watchers;
    return rows;
}

// Integer division rounds down, so two rows and the 16 between them never exceed the width: 1017
// in two columns gives 500 each, 1016 in total.
int fieldRowWidth(int width) {
    return width >= kFieldListTwoColumnWidth ? (width - 16) / 2 : width;
}

// The result is not capped: 5400 logged seconds against 60 minutes gives 1.5. No estimate gives
// none, which also avoids dividing by zero.
std::optional<double> estimateFraction(int estimateMinutes, qint64 loggedSeconds) {
    if (estimateMinutes <= 0) return std::nullopt;
    return double(loggedSeconds) / (double(estimateMinutes) * 60.0);
}

// ---- percentages ----

PercentCommit commitPercent(const QString& typed, std::optional<int> value, std::optional<int> lastCommitted) {
    // Percent signs are dropped and the rest is rounded and clamped: "12,5" becomes 13 and "150%"
    // becomes 100. Unreadable text falls back to the current value and commits nothing.
    QString text = typed.trimmed();
    text.remove(u'%');
    const std::optional<double> number = typedNumber(text.trimmed());
    if (!number || !std::isfinite(*number)) return {value ? QString::number(*value) : QString(), std::nullopt};
    // The finite check and the clamp come before the cast, because converting a double outside the
    // range of int is undefined.
    const int whole = int(std::clamp(std::round(*number), 0.0, 100.0));
    // The last commit outranks the value, which may still be the older one. With value 40 and last
    // commit 60, typing 60 commits nothing and typing 40 commits 40.
    const std::optional<int> previous = lastCommitted ? lastCommitted : value;
    return {QString::number(whole), previous == whole ? std::nullopt : std::optional<int>(whole)};
}

// Empty text passes, so the field can be cleared while typing. Separators and signs do not.
bool acceptsPercentText(const QString& text) {
    return std::all_of(text.begin(), text.end(), [](QChar c) { return (c >= u'0' && c <= u'9') || c == u'%'; });
}

// ---- custom field values ----

QString customTextForm(bool numberColumn, const QVariant& value) {
    if (numberColumn) {
        const std::optional<double> number = customNumber(value);
        if (!number) return {};
        // The bound keeps the conversion to qint64 in range. Other numbers get 15 significant
        // digits, which hides binary rounding: 0.1 + 0.2 reads 0.3.
        if (std::isfinite(*number) && *number == std::trunc(*number) && std::abs(*number) < 1e15)
            return QString::number(qint64(*number));
        return QString::number(*number, 'g', 15);
    }
    if (!value.isValid() || value.isNull()) return {};
    return value.toString();
}

// With 3 stored, typing "3" sends nothing and typing "4" sends 4 and remembers "4". Text that is
// no number in a number column restores the stored form and leaves the last commit as it was.
CustomTextCommit commitCustomText(const QString& typed, bool numberColumn, const QVariant& stored,
                                  const std::optional<QString>& lastCommitted) {
    const QString text = typed.trimmed();
    const QString last = lastCommitted.value_or(customTextForm(numberColumn, stored));
    if (text == last) return {std::nullopt, std::nullopt, lastCommitted};
    const std::optional<double> number = typedNumber(text);
    if (numberColumn && !text.isEmpty() && !number)
        return {customTextForm(numberColumn, stored), std::nullopt, lastCommitted};
    // Stays an invalid QVariant for empty text. That is a value to send, one that clears the
    // field, and differs from the nullopt above, which means send nothing.
    QVariant send;
    if (!text.isEmpty()) send = numberColumn ? QVariant(*number) : QVariant(text);
    return {std::nullopt, send, text};
}

QStringList toggledPeople(const QStringList& ids, const QString& memberId) {
    QStringList out = ids;
    if (out.contains(memberId))
        out.removeAll(memberId);
    else
        out.append(memberId);
    return out;
}

// The local day's start is sent as a UTC instant, so midnight on the 3rd at UTC+2 goes out as
// 22:00 on the 2nd. A reader has to convert back to local time to get the same day.
QVariant customDateWire(const std::optional<QDateTime>& localDay) {
    if (!localDay) return {};
    return localDay->toUTC().toString(Qt::ISODateWithMs);
}

// ---- planning fields ----

QList<double> storyPointOptions(const QList<double>& scale, std::optional<double> current) {
    QList<double> options = scale.isEmpty() ? defaultStoryPointScale() : scale;
    // Keeps a current value outside the scale selectable: 4 with the scale 1, 2, 3, 5 gives 1, 2,
    // 3, 4, 5.
    if (current) options.append(*current);
    std::sort(options.begin(), options.end());
    // unique removes only neighbouring duplicates, so the sort has to come first.
    options.erase(std::unique(options.begin(), options.end()), options.end());
    return options;
}

// Folds every other type, including "subtask", "epic" and none, into "task". issueTypeLabel()
// still names those two when given the raw type.
QString effectiveIssueType(const std::optional<QString>& issueType) {
    if (issueType && (*issueType == u"story" || *issueType == u"bug")) return *issueType;
    return QStringLiteral("task");
}

QString issueTypeLabel(const AppLocalizations& l10n, const QString& type) {
    if (type == u"story") return l10n.ciwIssueTypeStory();
    if (type == u"bug") return l10n.ciwIssueTypeBug();
    if (type == u"subtask") return l10n.ciwIssueTypeSubtask();
    if (type == u"epic") return l10n.ciwIssueTypeEpic();
    return l10n.ciwIssueTypeTask();
}

// ---- recurrence ----

QString repeatTypeLabel(const AppLocalizations& l10n, RepeatType type) {
    switch (type) {
        case RepeatType::daily: return l10n.deskRepeatDaily();
        case RepeatType::weekly: return l10n.deskRepeatWeekly();
        case RepeatType::monthly: return l10n.deskRepeatMonthly();
        case RepeatType::yearly: return l10n.deskRepeatYearly();
        case RepeatType::everyXDays: return l10n.deskRepeatEveryXDays();
        case RepeatType::everyXWeeks: return l10n.deskRepeatEveryXWeeks();
        case RepeatType::everyXMonths: return l10n.deskRepeatEveryXMonths();
    }
    return l10n.deskRepeatDaily();
}

QList<RepeatType> allRepeatTypes() {
    return {RepeatType::daily,      RepeatType::weekly,      RepeatType::monthly,     RepeatType::yearly,
            RepeatType::everyXDays, RepeatType::everyXWeeks, RepeatType::everyXMonths};
}

// Zero marks a type without an interval, so withInterval() raises it to 1 to keep the clamp's
// upper bound from falling below its lower one.
int maxInterval(RepeatType type) {
    switch (type) {
        case RepeatType::everyXDays: return 365;
        case RepeatType::everyXWeeks: return 52;
        case RepeatType::everyXMonths: return 12;
        default: return 0;
    }
}

int readInterval(const QString& text, int maximum) {
    bool ok = false;
    const qlonglong read = text.trimmed().toLongLong(&ok);
    if (!ok) {
        // More digits than a number holds are over any maximum.
        const QString digits = text.trimmed();
        const bool allDigits = !digits.isEmpty() && std::all_of(digits.begin(), digits.end(), [](QChar c) { return c.isDigit(); });
        return allDigits ? maximum : 1;
    }
    // For a maximum of 52, "0" and "-5" give 1 and "60" gives 52.
    return int(std::clamp<qlonglong>(read, 1, maximum));
}

RecurringSchedule withInterval(const RecurringSchedule& schedule, RepeatType type, const QString& text) {
    const int interval = readInterval(text, std::max(1, maxInterval(type)));
    return schedule.copyWith([&](auto& f) {
        if (type == RepeatType::everyXDays) f.intervalDays = interval;
        if (type == RepeatType::everyXWeeks) f.intervalWeeks = interval;
        if (type == RepeatType::everyXMonths) f.intervalMonths = interval;
    });
}

RecurringSchedule withWeekday(const RecurringSchedule& schedule, int day, bool on) {
    return schedule.copyWith([&](auto& f) {
        // Removing first keeps a day from appearing twice when it is switched on again.
        f.daysOfWeek.removeAll(day);
        if (on) f.daysOfWeek.append(day);
        std::sort(f.daysOfWeek.begin(), f.daysOfWeek.end());
    });
}

// The two monthly forms exclude each other: one has a date, the other a week. Switching to the
// weekday form turns date 15 into week 1, day 0; switching back starts at date 1 and leaves
// dayOfWeek in place for the next switch.
RecurringSchedule withMonthlyOnWeekday(const RecurringSchedule& schedule, bool onWeekday) {
    return schedule.copyWith([&](auto& f) {
        if (onWeekday) {
            f.dateOfMonth = std::nullopt;
            f.weekOfMonth = f.weekOfMonth.value_or(1);
            f.dayOfWeek = f.dayOfWeek.value_or(0);
        } else {
            f.dateOfMonth = f.dateOfMonth.value_or(1);
            f.weekOfMonth = std::nullopt;
        }
    });
}

// A status change without a chosen target takes the first status offered. With no statuses to
// offer, the schedule is returned still without a target.
RecurringSchedule scheduleToSave(const RecurringSchedule& working, const QList<StatusOption>& statuses) {
    if (working->mode != RecurringMode::changeStatus || working->targetStatusId || statuses.isEmpty()) return working;
    return working.copyWith([&](auto& f) { f.targetStatusId = statuses.first()->id; });
}

}  // namespace tallowen
