#pragma once
// The backlog tab of a software project: the hint and the planning buttons (create an issue, the epics,
// create a sprint), the epic filter's chip, the quick filters, and the task list in its backlog mode. It
// holds no state of its own: every change replaces the project's task query by a copy with one part
// changed, or opens a dialog.
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

#include "core/widgets/tl_button.h"
#include "core/widgets/tl_chip.h"
#include "core/widgets/tl_icon_button.h"
#include "core/widgets/tl_keyed.h"
#include "features/tasks/data/task_item.h"
#include "features/tasks/data/task_query.h"

namespace tallowen {

class Container;
class DeskTaskList;
class StateWatcher;
class TlButton;
class TlChip;
class TlIconButton;
class TlLabel;

// The quick filters in the order shown: "mine", "bugs", "blocked".
const QList<QString>& backlogQuickFilters();
// The query with only its epic filter changed.
TaskQuery withEpicFilter(const TaskQuery& query, std::optional<QString> epicId);
// The query with only the quick filter `key` turned on or off.
TaskQuery withQuickFilter(const TaskQuery& query, const QString& key, bool on);

class DeskBacklog : public QWidget {
    Q_OBJECT
public:
    DeskBacklog(Container& container, QString projectId, std::function<void(const TaskItem&)> openTask,
                QWidget* parent = nullptr);
    ~DeskBacklog() override;

    DeskTaskList* taskList() const { return m_list; }
    // Absent while the user may not use them.
    TlButton* createIssueButton() const { return m_createIssue; }
    TlButton* epicsButton() const { return m_epics; }
    TlButton* createSprintButton() const { return m_createSprint; }
    // The epic filter's chip and its remove button, while shown.
    TlChip* epicChip() const { return m_epicChip; }
    TlIconButton* epicChipRemove() const { return m_epicRemove; }
    QList<TlChip*> quickChips() const;

    void setEpicFilter(std::optional<QString> epicId);
    void setQuickFilter(const QString& key, bool on);
    void openEpics();

private:
    void rebuild();

    Container& m_container;
    QString m_projectId;
    StateWatcher* m_watcher;
    QWidget* m_header;
    QWidget* m_quickRow;
    DeskTaskList* m_list;
    QPointer<TlButton> m_createIssue;
    QPointer<TlButton> m_epics;
    QPointer<TlButton> m_createSprint;
    QPointer<TlChip> m_epicChip;
    QPointer<TlIconButton> m_epicRemove;
    TlLabel* m_hint;
    TlKeyedChildren* m_headerParts;          // after the hint: the epic's chip and the buttons
    TlKeyedList<QString, TlChip>* m_quick;  // the quick filters
    // What the last build showed, so that a query change elsewhere does not rebuild the frame.
    struct Shown {
        std::optional<QString> epicId;
        std::optional<QString> epicName;
        QList<QString> quick;
        bool mayCreate = false;
        bool mayManage = false;
        bool operator==(const Shown&) const = default;
    };
    std::optional<Shown> m_shown;
};

}  // namespace tallowen
