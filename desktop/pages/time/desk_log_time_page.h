#pragma once
#include <QDate>
#include <QHash>
// The log time page of the home area ("/home/log-time"): a form that logs time on a task (a duration or a
// time range on a day), today's and this week's totals, the week's bars and the latest logs (filtered and
// sorted on the page), each of which opens its task in the side panel. From 900 px on, the form stands
// beside the totals and the bars; narrower, they are stacked.
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QTime>
#include <QWidget>
#include <optional>

#include "core/widgets/tl_table_logic.h"
#include "features/tasks/data/task_key.h"
#include "features/time/data/time_records.h"

class QBoxLayout;
class QStackedWidget;
class QVBoxLayout;

namespace tallowen {

class TlKeyedChildren;
class TlStatePart;

class Container;
class DeskMultiFilter;
class DeskSegmented;
class DeskSidePanel;
class StateWatcher;
class TlButton;
class TlComboField;
class TlLabel;
class TlTextArea;
class TlTextButton;
class TlTextField;
template <class Row>
class TlDataTable;

enum class LogInputMode { duration, timeRange };

// The minutes the form would log: hours 0..24 and minutes 0..59 as typed (anything else counts 0); a
// range from its start to its end within the day, zero while either is unset or the end is not after the
// start.
int logTimeMinutes(LogInputMode mode, const QString& hours, const QString& minutes, std::optional<QTime> start,
                   std::optional<QTime> end);
// Where a logged span starts. A range starts at its start time on the day. A duration ends now when the day
// is today, else at the end of the day, and starts that long before (today it never reaches past now).
QDateTime logTimeStart(LogInputMode mode, const QDate& day, int minutes, std::optional<QTime> start,
                       const QDateTime& now);

// The recent logs' filters: project ids, status names, priority names and "yes"/"no" by the billable flag.
// An empty set lets every log through; a log without a status or priority never passes a set of them.
struct RecentLogFilters {
    QSet<QString> projects;
    QSet<QString> statuses;
    QSet<QString> priorities;
    QSet<QString> billable;
    int count() const { return int(projects.size() + statuses.size() + priorities.size() + billable.size()); }
};
// The logs that pass the filters, ordered by the sort: "task" and "project" by name ignoring case,
// "priority" by name, "time" by the time spent, anything else by the moment logged; ties keep the
// service's order.
QList<RecentTimeLog> recentLogsShown(const QList<RecentTimeLog>& logs, const RecentLogFilters& filters,
                                     const TlSort& sort);

class DeskLogTimePage : public QWidget {
    Q_OBJECT
public:
    explicit DeskLogTimePage(Container& container, QWidget* parent = nullptr);
    ~DeskLogTimePage() override;

    TlComboField* projectBox() const { return m_project; }
    TlComboField* taskBox() const { return m_task; }
    TlTextField* hours() const { return m_hours; }
    TlTextField* minutes() const { return m_minutes; }
    TlButton* submitButton() const { return m_submit; }
    TlLabel* problem() const { return m_problem; }
    void setDate(const QDate& day);
    void setMode(LogInputMode mode);
    void setRange(std::optional<QTime> start, std::optional<QTime> end);
    void submit();

    // The recent logs' table (none while they load or failed), its filters (project, status, priority,
    // billable) and the button that clears them.
    TlDataTable<RecentTimeLog>* recentTable() const;
    QList<DeskMultiFilter*> recentFilters() const { return m_filters; }
    TlTextButton* clearFiltersButton() const { return m_clearFilters; }
    const RecentLogFilters& recentLogFilters() const { return m_recentFilters; }
    // The week's bars (none without days) and the block of the form.
    QWidget* weekBars() const { return m_bars; }
    QWidget* formCard() const { return m_formCard; }
    QWidget* summaryBlock() const { return m_summary; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void rebuild();
    // The parts of a rebuild, top to bottom.
    void showProjectChoices();
    void showTaskChoices();
    void showTiles();
    void showWeek();
    void showRecentLogs();
    void offerRecentFilters(const QList<RecentTimeLog>& logs);
    QWidget* makeRecentTable();
    void refreshForm();
    QWidget* buildForm();
    void openTask(const TaskKey& key, const QList<TaskKey>& steps = {});
    void setRecentFilters(const RecentLogFilters& filters);
    void showRecent();
    void placeBlocks();

    Container& m_container;
    StateWatcher* m_watcher;
    QDate m_date;
    LogInputMode m_mode = LogInputMode::duration;
    std::optional<QTime> m_start;
    std::optional<QTime> m_end;
    bool m_busy = false;
    QString m_projectsKey;
    QString m_tasksKey;
    TlComboField* m_project;
    TlComboField* m_task;
    QHash<QString, QDate> m_projectStarts;  // the projects that have a start date, by id
    TlButton* m_addTask;
    DeskSegmented* m_modeSwitch;
    TlButton* m_day;
    QWidget* m_durationRow;
    QWidget* m_rangeRow;
    TlTextField* m_hours;
    TlTextField* m_minutes;
    TlButton* m_startButton;
    TlButton* m_endButton;
    TlTextArea* m_note;
    TlLabel* m_problem;
    TlButton* m_submit;
    QList<TlLabel*> m_tiles;
    QWidget* m_week;
    QWidget* m_recent;
    QBoxLayout* m_top = nullptr;
    QWidget* m_formCard = nullptr;
    QWidget* m_summary = nullptr;
    QPointer<QWidget> m_bars;
    QList<WeekDayTime> m_barDays;
    int m_barsMade = 0;                        // new days, new bars
    TlKeyedChildren* m_weekParts = nullptr;    // the bars, or the note that there is nothing yet
    TlStatePart* m_recentState = nullptr;      // the recent logs' loading or failure
    QList<DeskMultiFilter*> m_filters;
    TlTextButton* m_clearFilters = nullptr;
    RecentLogFilters m_recentFilters;
    std::optional<TlSort> m_recentSort;
    QList<RecentTimeLog> m_logs;
    QPointer<QWidget> m_recentTable;
    QPointer<DeskSidePanel> m_panel;
};

}  // namespace tallowen
