#pragma once
// The time of one task: the sheet that adds or edits one of its time logs (a day, a start and an end in
// quarter-hour steps, a note), the list of its logs under a card of the logged total against the estimate
// (the task panel's time tab shows it), and the full screen around that list.
//
//   launch("time", showLogTimeSheet(this, container, key));            // add
//   launch("time", showLogTimeSheet(this, container, key, log));       // edit one of the user's logs
#include <QCoroTask>
#include <QDate>
#include <QDateTime>
#include <QWidget>
#include <optional>

#include "features/tasks/data/task_key.h"
#include "features/time/application/time_math.h"
#include "features/time/data/time_records.h"

namespace tallowen {

class Container;
class StateWatcher;
class TlButton;
class TlLabel;
class TlTextArea;
class TlBar;

// The day and times a log sheet shows.
struct LogSheetSpan {
    QDate day;
    TimeOfDay from;
    TimeOfDay to;

    bool operator==(const LogSheetSpan&) const = default;
};

// Adding at `now` (local time): the last hour ending at the current quarter-hour; when that hour began
// before midnight the day is yesterday.
LogSheetSpan logSheetStart(const QDateTime& now);
// Editing: the log's local start and end, seconds dropped.
LogSheetSpan logSheetFor(const TimeLog& log);

class LogTimeSheet : public QWidget {
    Q_OBJECT
public:
    LogTimeSheet(Container& container, TaskKey key, std::optional<TimeLog> existing, QWidget* parent = nullptr);
    ~LogTimeSheet() override;

    const LogSheetSpan& span() const { return m_span; }
    void setSpan(const LogSheetSpan& span);
    // Moves the start (or the end) by quarter-hours.
    void stepFrom(int minutes);
    void stepTo(int minutes);
    std::pair<QDateTime, QDateTime> startAndEnd() const;
    QString durationText() const;
    bool endsNextDay() const;
    TlButton* saveButton() const { return m_save; }
    TlTextArea* note() const { return m_note; }
    TlLabel* nextDayLabel() const { return m_nextDay; }
    void save();

private:
    void refresh();
    QWidget* stepper(bool start);

    Container& m_container;
    TaskKey m_key;
    std::optional<TimeLog> m_existing;
    LogSheetSpan m_span;
    bool m_busy = false;
    TlLabel* m_pill;
    TlButton* m_day;
    TlButton* m_fromTime = nullptr;
    TlButton* m_toTime = nullptr;
    TlLabel* m_nextDay;
    TlTextArea* m_note;
    TlButton* m_save;
};

// Opens the log sheet for the task; completes when it closes.
QCoro::Task<> showLogTimeSheet(QWidget* context, Container& container, TaskKey key,
                               std::optional<TimeLog> existing = std::nullopt);

// A task's time: the hero card (logged against the estimate, the timer and "Add manually" for those who
// may) and the logs; the user's own logs open the sheet when clicked and are deleted from their context
// menu or with the Delete key, after a question.
class TaskTimeLog : public QWidget {
    Q_OBJECT
public:
    TaskTimeLog(Container& container, TaskKey key, QWidget* parent = nullptr);
    ~TaskTimeLog() override;

    const TaskKey& key() const { return m_key; }
    // Asks, then deletes the log (gone at once, back when the service refuses).
    void deleteLog(const TimeLog& log);
    QWidget* hero() const { return m_hero; }

private:
    void rebuild();
    QWidget* buildList(const TaskTimeLogs& logs);

    Container& m_container;
    TaskKey m_key;
    StateWatcher* m_watcher;
    QWidget* m_hero;
    QWidget* m_view;
};

// The page of a task's time: a top bar titled "Time log" with the task's key and name, and its log.
class TaskTimeScreen : public QWidget {
    Q_OBJECT
public:
    TaskTimeScreen(Container& container, QString projectId, QString taskId, QWidget* parent = nullptr);
    ~TaskTimeScreen() override;

    TlBar* bar() const { return m_bar; }
    TaskTimeLog* log() const { return m_log; }

private:
    Container& m_container;
    TaskKey m_key;
    StateWatcher* m_watcher;
    TlBar* m_bar;
    TaskTimeLog* m_log;
};

}  // namespace tallowen
