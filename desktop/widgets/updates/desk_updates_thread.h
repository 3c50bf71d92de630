#pragma once
// The updates thread of one project: messages from the oldest at the top to the newest at the bottom,
// with day lines, replies, mentions, links, attachments, reactions, pins, an inline editor and the edit
// history, and the composer under them. Rows are painted by a delegate as they scroll into view.
#include <QCoroTask>
#include <QHash>
#include <QList>
#include <QListView>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

#include "desktop/widgets/updates/updates_thread_rules.h"
#include "features/project_updates/data/project_update.h"


namespace tallowen {

class Container;
class TlStateLayout;
class StateWatcher;
class TlPopover;
class UpdateComposer;
class UpdatesList;

class DeskUpdatesThread : public QWidget {
    Q_OBJECT
public:
    DeskUpdatesThread(Container& container, QString projectId, std::function<void(const QString& taskId)> openTask,
                      QWidget* parent = nullptr);
    ~DeskUpdatesThread() override;

    const QList<ThreadRow>& rows() const { return m_rows; }
    UpdatesList* list() const { return m_list; }
    UpdateComposer* composer() const { return m_composer; }
    const std::optional<ProjectUpdate>& replyTarget() const { return m_reply; }
    const std::optional<QString>& editingId() const { return m_editing; }

    // The actions of one message, as its buttons and menu run them.
    void reply(const ProjectUpdate& update);
    void react(const ProjectUpdate& update, const QString& emoji);
    void togglePin(const ProjectUpdate& update);
    void startEditing(const ProjectUpdate& update);
    void cancelEditing();
    void saveEdit(const ProjectUpdate& update, const QString& text);
    void remove(const ProjectUpdate& update);
    void makeTask(const ProjectUpdate& update);
    void copy(const ProjectUpdate& update);
    void showHistory(const ProjectUpdate& update);
    // The message's menu (pin, task, copy, and on own messages edit and delete), below `anchor`.
    TlPopover* openMenu(const ProjectUpdate& update, QWidget* anchor);
    // The eight reactions in one row, below `anchor`.
    TlPopover* openReactions(const ProjectUpdate& update, QWidget* anchor);

private:
    void rebuild();
    void run(QCoro::Task<> action);
    void showView(QWidget* view);
    void openEditor();

    Container& m_container;
    QString m_projectId;
    std::function<void(const QString&)> m_openTask;
    StateWatcher* m_watcher = nullptr;
    TlStateLayout* m_stack = nullptr;  // the list, or a state view in its place
    UpdatesList* m_list = nullptr;
    UpdateComposer* m_composer = nullptr;
    QList<ThreadRow> m_rows;
    QString m_userId;
    std::optional<ProjectUpdate> m_reply;
    std::optional<QString> m_editing;
    bool m_scrolledOnce = false;
};

}  // namespace tallowen
