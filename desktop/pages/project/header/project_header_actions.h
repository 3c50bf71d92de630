#pragma once
// The row of actions at the right end of a project's header, before its Settings button: save the project
// as a template, subscribe to its notifications, invite people, create a task, and a menu of more ways to
// add tasks. Each shows only as far as the signed-in person may use it; a guest sees an empty row.
#include <QCoroTask>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

#include "core/widgets/tl_button.h"
#include "core/widgets/tl_icon_button.h"

class QHBoxLayout;

namespace tallowen {

class TlKeyedChildren;

class Container;
class StateWatcher;

// Dialogs of other parts of the workspace that the row opens. Until they exist each shows the shell's
// coming-soon notice; the import of tasks from a file then completes with false.
QCoro::Task<> deskOpenCreateIssue(QWidget* context, Container& container, QString projectId);
QCoro::Task<> deskOpenAddProjectMember(QWidget* context, Container& container, QString projectId);
// True when tasks were imported.
QCoro::Task<bool> deskOpenImportTasks(QWidget* context, Container& container, QString projectId);
// The quick-add sheet for a new task of the project (the task bars' "Add task"); its notice's View opens the task.
void deskOpenQuickAdd(QWidget* context, Container& container, const QString& projectId);

// The work behind the row's buttons, for the page's own tests too.
// Creates `name` in the project over the realtime channel as the signed-in person, then reloads the
// project's task list; the new task's id.
QCoro::Task<QString> createUntitledProjectTask(Container& container, QString projectId, QString name);

class DeskProjectHeaderActions : public QWidget {
    Q_OBJECT
public:
    // `openTask` opens a task of the project in the page's side panel.
    DeskProjectHeaderActions(Container& container, QString projectId, std::function<void(const QString&)> openTask,
                             QWidget* parent = nullptr);
    ~DeskProjectHeaderActions() override;

    const QString& projectId() const { return m_projectId; }
    // The row's buttons; null while not shown.
    TlButton* saveAsTemplateButton() const { return m_saveTemplate; }
    TlButton* subscribeButton() const { return m_subscribe; }
    TlButton* inviteButton() const { return m_invite; }
    TlButton* createTaskButton() const { return m_create; }
    TlIconButton* moreButton() const { return m_more; }
    bool isCreating() const { return m_creating; }
    std::optional<bool> pendingSubscription() const { return m_pendingSubscription; }

    // Narrow: the buttons show their icons only (their names stay for tooltips and assistive technology).
    void setCompact(bool compact);
    bool isCompact() const { return m_compact; }
    // The row's width with its buttons named.
    int fullWidth() const { return m_fullWidth; }

    // The button presses, also for the menu and tests.
    void createTask(bool software);
    void toggleSubscribe(bool current);
    void openMoreMenu();

private:
    void rebuild();
    void importTemplate();
    void importCsv();
    void applyCompact();

    Container& m_container;
    QString m_projectId;
    std::function<void(const QString&)> m_openTask;
    StateWatcher* m_watcher;
    QHBoxLayout* m_row;
    TlKeyedChildren* m_parts;
    QString m_shownKey;
    // What the buttons show now, for their presses.
    bool m_shownSubscribed = false;
    bool m_shownSoftware = false;
    bool m_creating = false;
    std::optional<bool> m_pendingSubscription;
    QPointer<TlButton> m_saveTemplate;
    QPointer<TlButton> m_subscribe;
    QPointer<TlButton> m_invite;
    QPointer<TlButton> m_create;
    QPointer<TlIconButton> m_more;
    QList<std::pair<QPointer<TlButton>, QString>> m_named;  // each button with its name
    bool m_compact = false;
    int m_fullWidth = 0;
};

}  // namespace tallowen
