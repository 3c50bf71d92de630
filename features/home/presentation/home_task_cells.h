#pragma once
// The four cells that draw a Home task in a table row: its name, its project, its status with a status
// picker and its due date. They keep no state and write nothing: each takes the task and, where it can act,
// a callback; the table that places them decides what the callback does.
//
//   table->setCell(row, "name", new HomeTaskNameCell(task));
//   table->setCell(row, "status", new HomeTaskStatusCell(task, [=](const StatusOption& s) { edits.setStatus(task, s); }));
//   table->setCell(row, "due", new HomeTaskDueCell(task, clock.now(), [=] { pickDueDate(task); }));
#include <QDateTime>
#include <QPointer>
#include <QWidget>
#include <functional>

#include "core/widgets/tl_accessible.h"
#include "core/widgets/tl_button_base.h"
#include "features/home/data/home_task.h"

namespace tallowen {

class AppLocalizations;
class TlProjectIcon;
class TlPill;

// One line: the task key (when there is one), the name in semibold, "Subtask of {parent}" (when the task has
// a parent) and a tree icon with the number of sub-tasks (when there are any). Name and parent give way
// with an ellipsis when the width is short.
class HomeTaskNameCell : public QWidget, public TlAccessibleControl {
    Q_OBJECT
public:
    explicit HomeTaskNameCell(const HomeTask& task, QWidget* parent = nullptr);

    const HomeTask& task() const { return m_task; }
    // The parent's line ("Subtask of ..."), empty without a parent.
    QString parentText() const { return m_parentText; }
    bool showsSubTaskCount() const { return m_task->subTasksCount > 0; }
    QString text() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    QAccessible::Role accessibleRole() const override { return QAccessible::StaticText; }
    QString accessibleNameText() const override { return text(); }

    // The widths of the name and of the parent's line in `free` pixels (after the key and the count), from
    // their natural widths and the gap between them. The name, what the row is read by, gives way last: the
    // parent's line takes what the name leaves, and is left out when that is too little to read.
    struct Shares {
        qreal name = 0;
        qreal parent = 0;
    };
    static Shares shares(qreal free, qreal nameNatural, qreal parentNatural, qreal gap);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    HomeTask m_task;
    QString m_parentText;
};

// The project's tile and name; a click anywhere on the cell (or Space and Return) runs `onTap`.
class HomeTaskProjectCell : public TlButtonBase {
    Q_OBJECT
public:
    HomeTaskProjectCell(const HomeTask& task, std::function<void()> onTap, QWidget* parent = nullptr);

    const HomeTask& task() const { return m_task; }
    TlProjectIcon* projectIcon() const { return m_icon; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    HomeTask m_task;
    TlProjectIcon* m_icon;
};

class HomeStatusMenu;

// The status as a tag in the status colour. When the task's project has statuses, a click on the tag opens
// the menu of those statuses (or closes it when open); the current one cannot be chosen, any other closes
// the menu and is handed to `onChanged`. Without statuses the cell is the tag alone.
class HomeTaskStatusCell : public QWidget {
    Q_OBJECT
public:
    HomeTaskStatusCell(const HomeTask& task, std::function<void(const StatusOption&)> onChanged,
                       QWidget* parent = nullptr);

    const HomeTask& task() const { return m_task; }
    TlPill* tag() const { return m_tag; }
    // The button around the tag; none when the project has no statuses.
    TlButtonBase* trigger() const { return m_trigger; }
    bool canOpen() const { return m_trigger != nullptr; }
    HomeStatusMenu* menu() const { return m_menu; }
    void openMenu();
    void closeMenu();

    QSize sizeHint() const override;

private:
    HomeTask m_task;
    std::function<void(const StatusOption&)> m_onChanged;
    TlPill* m_tag;
    TlButtonBase* m_trigger = nullptr;
    QPointer<HomeStatusMenu> m_menu;
};

// The popup of the status cell: a colour square, the name and, at the current status, a check mark; the
// current entry is disabled. Arrows, Home, End, Space, Return and Escape work as in every kit menu.
class HomeStatusMenu : public QWidget, public TlAccessibleControl, public TlAccessibleItems {
    Q_OBJECT
public:
    HomeStatusMenu(const QList<StatusOption>& statuses, const std::optional<QString>& currentId,
                   std::function<void(const StatusOption&)> onChosen, QWidget* anchor);

    const QList<StatusOption>& statuses() const { return m_statuses; }
    bool isEntryEnabled(int index) const;
    int current() const { return m_current; }
    // Runs entry `index` as a click on it does; a disabled entry does nothing.
    void activate(int index);
    QRect entryRect(int index) const;
    QSize sizeHint() const override;

    QAccessible::Role accessibleRole() const override { return QAccessible::PopupMenu; }
    int accessibleItemCount() const override { return int(m_statuses.size()); }
    QAccessible::Role accessibleItemRole(int) const override { return QAccessible::MenuItem; }
    QString accessibleItemName(int index) const override;
    void accessibleItemState(int index, QAccessible::State& state) const override;
    QRect accessibleItemRect(int index) const override { return entryRect(index); }
    void pressAccessibleItem(int index) override { activate(index); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    int indexAt(const QPoint& pos) const;
    void step(int delta);

    QList<StatusOption> m_statuses;
    std::optional<QString> m_currentId;
    std::function<void(const StatusOption&)> m_onChosen;
    QPointer<QWidget> m_anchor;
    int m_current = -1;
};

// The due date: "No date", "Today" or the month and day, red only when the service flags the task overdue.
// The whole cell reacts to a click (and to Space and Return) by running `onTap`.
class HomeTaskDueCell : public TlButtonBase {
    Q_OBJECT
public:
    // `now` is the application clock's current time, which decides "Today".
    HomeTaskDueCell(const HomeTask& task, const QDateTime& now, std::function<void()> onTap, QWidget* parent = nullptr);

    const HomeTask& task() const { return m_task; }
    QColor textColor() const;
    QSize sizeHint() const override;

    // The cell's text in a language: "No date", "Today" or the "MMMd" form of the local date.
    static QString dueText(const HomeTask& task, const QDateTime& now, const AppLocalizations& l10n);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    HomeTask m_task;
    QDateTime m_now;
};

}  // namespace tallowen
