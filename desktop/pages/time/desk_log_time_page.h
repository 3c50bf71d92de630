#pragma once
// The log time page of the home area ("/home/log-time"): a form that logs time on a task (a duration or a
// time range on a day), today's and this week's totals, the week's bars and the latest logs, each of which
// opens its task in the side panel.
#include <QDate>
#include <QDateTime>
#include <QPointer>
#include <QString>
#include <QTime>
#include <QWidget>
#include <optional>

#include "features/tasks/data/task_key.h"

class QComboBox;
class QStackedWidget;
class QVBoxLayout;

namespace tallowen {

class Container;
class DeskSegmented;
class DeskSidePanel;
class StateWatcher;
class TlButton;
class TlLabel;
class TlTextArea;
class TlTextField;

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

class DeskLogTimePage : public QWidget {
    Q_OBJECT
public:
    explicit DeskLogTimePage(Container& container, QWidget* parent = nullptr);
    ~DeskLogTimePage() override;

    QComboBox* projectBox() const { return m_project; }
    QComboBox* taskBox() const { return m_task; }
    TlTextField* hours() const { return m_hours; }
    TlTextField* minutes() const { return m_minutes; }
    TlButton* submitButton() const { return m_submit; }
    TlLabel* problem() const { return m_problem; }
    void setDate(const QDate& day);
    void setMode(LogInputMode mode);
    void setRange(std::optional<QTime> start, std::optional<QTime> end);
    void submit();

private:
    void rebuild();
    void refreshForm();
    QWidget* buildForm();
    void openTask(const TaskKey& key);

    Container& m_container;
    StateWatcher* m_watcher;
    QDate m_date;
    LogInputMode m_mode = LogInputMode::duration;
    std::optional<QTime> m_start;
    std::optional<QTime> m_end;
    bool m_busy = false;
    QString m_projectsKey;
    QString m_tasksKey;
    QComboBox* m_project;
    QComboBox* m_task;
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
    QPointer<DeskSidePanel> m_panel;
};

}  // namespace tallowen
