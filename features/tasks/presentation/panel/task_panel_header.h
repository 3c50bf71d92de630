#pragma once
// The two bands at the top of the task panel: the header (breadcrumb, stepper, copy link, open on the web,
// delete, close) and the title block (the parent task's link, the status, priority and due pills, and the
// task's name that edits in place).
#include <QColor>
#include <QCoroTask>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

#include "core/state/providers.h"
#include "core/theme/tl_colors.h"
#include "core/widgets/tl_button_base.h"
#include "features/tasks/data/task_detail.h"
#include "features/tasks/data/task_key.h"

class QHBoxLayout;
class QVBoxLayout;

namespace tallowen {

class Container;
class EditableTitle;
class StateWatcher;
class TaskStepper;
class TlIconButton;
class TlKeyedChildren;
class TlLabel;

// Builds the header's timer chip for a task (the time area's start and stop control), given the name of the
// task's project (empty while it loads); start-up puts it in, and without it the header shows none.
using TaskPanelTimerChip = std::function<QWidget*(Container& container, const TaskDetail& task, const QString& projectName)>;
extern const Provider<TaskPanelTimerChip> taskPanelTimerChipProvider;
TALLOWEN_EXTERN_PROVIDER(taskPanelTimerChipProvider);

// Marks `panel` as the widget the writes of the header's pills report to: it outlives a pill of a task left
// meanwhile. The outermost marked widget (or title block) around a pill owns the pill's writes.
void markTaskWriteOwner(QWidget* panel);

// The task's page in the web application: the base address, "/tallowen/projects/", the project id,
// "?tab=tasks-list&task=", the task id (ids percent-encoded).
QString taskWebUrl(const QString& webBase, const QString& projectId, const QString& taskId);
// The header's breadcrumb: the project's name and the task's key, those present, joined by " / ".
QString taskBreadcrumb(const std::optional<QString>& projectName, const std::optional<QString>& taskKey);

// A pill that opens a menu of coloured options (status, priority). Without `enabled` or without options it
// is the display alone.
class TaskMenuPill : public TlButtonBase {
    Q_OBJECT
public:
    struct Option {
        QColor color;
        bool selected = false;
        QString label;
        std::function<QCoro::Task<>()> action;
        TlColorRole colorRole = nullptr;  // the swatch in a palette colour, read when painted (in place of color)
    };
    TaskMenuPill(const QString& label, bool enabled, QList<Option> options, QWidget* display, QWidget* parent = nullptr);

    // New options (the task or the lists changed): the pill stays, with its focus.
    void setOptions(QList<Option> options);
    bool isMenuEnabled() const { return m_menu; }
    const QList<Option>& options() const { return m_options; }
    QWidget* display() const { return m_display; }
    // Opens (or closes) the menu; runs option `index` as if chosen there.
    void toggleMenu();
    void choose(int index);

    QAccessible::Role accessibleRole() const override { return QAccessible::Button; }
    QString accessibleNameText() const override { return m_label; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_label;
    bool m_enabled;
    bool m_menu = false;
    QList<Option> m_options;
    QWidget* m_display;
};

class TaskPanelHeader : public QWidget {
    Q_OBJECT
public:
    // `stepper` (owned) may be null.
    TaskPanelHeader(Container& container, TaskKey task, const TaskDetail& detail, bool canEdit, bool canDelete,
                    std::function<void()> onClose, TaskStepper* stepper, QWidget* parent = nullptr);

    TlLabel* breadcrumb() const { return m_breadcrumb; }
    TaskStepper* stepper() const { return m_stepper; }
    TlIconButton* copyButton() const { return m_copy; }
    TlIconButton* webButton() const { return m_web; }
    TlIconButton* moreButton() const { return m_more; }
    TlIconButton* closeButton() const { return m_close; }
    // The timer chip (null for a person who may not edit the task, or without the time area).
    QWidget* timerChip() const { return m_timer; }

    void copyLink();
    void openOnWeb();
    // Asks, deletes, closes the panel and then says so; a refusal leaves the panel open with the error.
    void confirmDelete();

signals:
    // A place the person asked for (the task's all-fields page).
    void navigateRequested(const QString& location);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void rebuild();

    Container& m_container;
    TaskKey m_task;
    TaskDetail m_detail;
    std::function<void()> m_onClose;
    StateWatcher* m_watcher;
    TlLabel* m_breadcrumb;
    TaskStepper* m_stepper;
    bool m_canEdit;
    QHBoxLayout* m_row;
    QWidget* m_timer = nullptr;
    QString m_timerProject;
    TlIconButton* m_copy;
    TlIconButton* m_web;
    TlIconButton* m_more;
    TlIconButton* m_close;
};

class TaskTitleBlock : public QWidget {
    Q_OBJECT
public:
    TaskTitleBlock(Container& container, TaskKey task, const TaskDetail& detail, bool canEdit,
                   std::function<void(const QString&)> onOpenTask, QWidget* parent = nullptr);

    // The task as loaded now (the name reaches the title only while nobody edits it).
    void setDetail(const TaskDetail& detail);

    QWidget* parentLink() const { return m_parentLink; }
    TaskMenuPill* statusPill() const { return m_status; }
    TaskMenuPill* priorityPill() const { return m_priority; }
    QWidget* duePill() const { return m_due; }
    EditableTitle* title() const { return m_title; }

private:
    void rebuild();

    Container& m_container;
    TaskKey m_task;
    TaskDetail m_detail;
    bool m_canEdit;
    std::function<void(const QString&)> m_onOpenTask;
    StateWatcher* m_watcher;
    QVBoxLayout* m_column;
    QWidget* m_pills;
    QHBoxLayout* m_pillRow;
    QPointer<QWidget> m_parentLink;
    TlLabel* m_parentText = nullptr;
    TlKeyedChildren* m_pillParts = nullptr;  // the status, priority and due pills
    TaskMenuPill* m_status = nullptr;
    TaskMenuPill* m_priority = nullptr;
    QWidget* m_due = nullptr;
    EditableTitle* m_title;
    QString m_shownKey;
};

}  // namespace tallowen
