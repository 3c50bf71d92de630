#pragma once
// The task panel's activity tab: the task's history as sentences, newest first, each with the person's
// avatar and the time; the creation of the task comes last.
#include <QDateTime>
#include <QList>
#include <QPointer>
#include <QLocale>
#include <QString>
#include <QWidget>
#include <optional>

#include "features/tasks/data/task_activity.h"
#include "features/tasks/data/task_key.h"

namespace tallowen {

class AppLocalizations;
class Container;
class StateWatcher;
class TlKeyedChildren;
template <class T>
class AsyncValueView;

// One change of the history as a sentence in the interface language ("Ada changed Status from To do to
// Done"). Start and due dates that read as date-times are written as local dates of the locale.
QString activitySentence(const AppLocalizations& l10n, const ActivityEntry& entry, const QLocale& locale);

// A line of the tab: when, who (name and picture) and what.
struct ActivityLine {
    std::optional<QDateTime> time;
    QString person;
    QString avatarUrl;
    QString sentence;
    bool operator==(const ActivityLine&) const = default;
};
// The lines of a history: the entries from the service's last to its first, then the creation (only when
// the creator's name is known).
QList<ActivityLine> activityLines(const AppLocalizations& l10n, const TaskActivity& activity, const QLocale& locale);

class TaskActivityView : public QWidget {
    Q_OBJECT
public:
    TaskActivityView(Container& container, TaskKey task, QWidget* parent = nullptr);

    // The lines shown (empty while loading, on an error or with no history).
    const QList<ActivityLine>& lines() const { return m_lines; }
    QString form() const;

private:
    void rebuild();
    QWidget* buildLines(const TaskActivity& activity, QWidget* shown);

    Container& m_container;
    TaskKey m_task;
    StateWatcher* m_watcher;
    AsyncValueView<TaskActivity>* m_view;
    QList<ActivityLine> m_lines;
    QPointer<TlKeyedChildren> m_rows;  // the lines in the list shown
};

}  // namespace tallowen
