#pragma once
// The sheet that adds a task blocking the current one: a search over the project's tasks (sent 300 ms after
// the last keystroke) and a list to pick from. It closes once the service has recorded the dependency; a
// refusal keeps it open with its results.
//
//   showDependencyPicker(this, container, projectId, taskId);
#include <QHashFunctions>
#include <QList>
#include <QString>
#include <QWidget>

#include "core/state/state.h"
#include "core/utils/clock.h"
#include "features/tasks/data/task_options.h"

class QScrollArea;
class QVBoxLayout;

namespace tallowen {

class StateWatcher;
class TlOverlayRoute;
class TlSearchField;
class TlSheet;
class TlStatePart;
template <class Value, class Child>
class TlKeyedList;

struct DependencySearchKey {
    QString projectId;
    QString taskId;
    QString text;
    bool operator==(const DependencySearchKey&) const = default;
    friend size_t qHash(const DependencySearchKey& key, size_t seed = 0) {
        return qHashMulti(seed, key.projectId, key.taskId, key.text);
    }
};

// The tasks a search finds; one value per query, dropped when no picker shows it any more.
extern const FutureProviderFamily<QList<TaskRef>, DependencySearchKey> dependencySearchProvider;
TALLOWEN_EXTERN_FUTURE_FAMILY(dependencySearchProvider);

class DependencyPicker : public QWidget {
    Q_OBJECT
public:
    DependencyPicker(Container& container, QString projectId, QString taskId, QWidget* parent = nullptr);
    ~DependencyPicker() override;

    TlSearchField* searchField() const { return m_search; }
    // The query searched for (trimmed), empty before the first pause in typing.
    const QString& query() const { return m_query; }
    // The id of the task being added; empty when none.
    const QString& adding() const { return m_adding; }
    // The result rows shown, in order.
    QList<QWidget*> rows() const { return m_rows; }

    // What typing does: the search waits 300 ms after the last change.
    void setSearchText(const QString& text);
    // Adds the task; the picker closes after the service accepted it.
    void pick(const TaskRef& task);

    QSize sizeHint() const override;

private:
    void makeResults(QVBoxLayout* results);
    void rebuild();
    void showRows(const QList<TaskRef>& tasks);

    Container& m_container;
    QString m_projectId;
    QString m_taskId;
    QString m_query;
    QString m_adding;
    TimerHandle m_debounce;
    StateWatcher* m_watcher = nullptr;
    TlSheet* m_sheet;
    TlSearchField* m_search;
    QWidget* m_results;
    TlStatePart* m_state = nullptr;
    QScrollArea* m_list = nullptr;
    TlKeyedList<TaskRef, QWidget>* m_rowList = nullptr;
    QList<TaskRef> m_found;
    QList<QWidget*> m_rows;
};

TlOverlayRoute* showDependencyPicker(QWidget* context, Container& container, const QString& projectId,
                                     const QString& taskId);

}  // namespace tallowen
