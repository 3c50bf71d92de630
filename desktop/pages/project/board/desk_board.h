#pragma once
// The project board: one column per group of the project's task list (status, priority or phase), cards
// that open their task, show their sub-tasks and carry the task to another place when dragged, columns
// that collapse, move and take new tasks at their foot. The board keeps only view state (collapsed
// columns, expanded cards, the drag, the open add field); every write goes through the task list
// controller or the board columns of the task domain, and the board shows what they then hold.
//
// A column makes card widgets only for the cards in view: it lays every card out (top and height) and
// places widgets from a small pool over the part its scroll area shows. Drags stay inside the window: the
// board holds the pointer from the first move past the drag distance to the release.
#include <QCoroTask>
#include <QDateTime>
#include <QHash>
#include <QLocale>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

#include "core/state/async_value.h"
#include "features/tasks/data/project_permissions.h"
#include "features/tasks/data/task_item.h"
#include "features/tasks/data/task_options.h"
#include "features/tasks/data/task_query.h"
#include "core/widgets/tl_menu_chip.h"
#include "desktop/pages/project/task_list/task_actions.h"

class QElapsedTimer;
class QLineEdit;
class QScrollArea;
class QStackedLayout;
class QHBoxLayout;

namespace tallowen {

class AppLocalizations;
class Container;
class StateWatcher;
class TaskListFilters;
class TlButton;
class TlIconButton;
class TlKeyedChildren;
class TlTween;
class BoardColumnView;
class DeskBoard;

// What a card shows and whom it calls. `pickDue` and `changeAssignees` are absent without the edit right.
struct BoardCardInputs {
    QString projectId;
    TaskItem row;
    bool draggable = false;
    bool expanded = false;
    std::optional<PriorityOption> priority;  // the row's, when the priority list holds it
    bool done = false;                       // isDoneRow: its due date never shows as overdue
    QDateTime now;
    QLocale locale;
    // The sub-task rows while expanded: loading, loaded, or failed (with a retry).
    AsyncValue<QList<TaskItem>> subtasks = AsyncValue<QList<TaskItem>>::loading();
    std::function<void()> toggle;
    std::function<void(const TaskItem&)> open;
    std::function<void(const QPoint& globalPos)> openMenu;
    std::function<void()> pickDue;
    std::function<void()> changeAssignees;
    std::function<void()> retrySubtasks;
};

struct BoardCardLayout;

// One card: painted in one piece; its chips and sub-task lines are hot spots.
class BoardCard : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 272;

    explicit BoardCard(QWidget* parent = nullptr);
    ~BoardCard() override;
    // The card keeps its layout and shaped texts until inputs it shows differently, its width, font,
    // direction or language change.
    void setInputs(BoardCardInputs inputs);
    const BoardCardInputs& inputs() const { return m_in; }
    QString taskId() const { return m_in.row->id; }

    // The height of a card of `width` showing these inputs (measured, nothing laid out).
    static int heightFor(const BoardCardInputs& inputs, int width, const AppLocalizations& l10n);

    // What the card shows, for tests and assistive technology.
    QStringList shownLabels() const;
    bool showsTopLine() const;
    std::optional<QColor> priorityColor() const;
    // The ring's fill (progress / 100) and colour; none without a ring.
    std::optional<std::pair<double, QColor>> ring() const;
    QString dueText() const;
    bool dueClickable() const { return bool(m_in.pickDue); }
    bool assigneesClickable() const { return bool(m_in.changeAssignees); }
    // The person-add icon stands where the assignees would be.
    bool showsAddAssignee() const;
    // Below the divider: "spinner", "error", or the sub-task lines' count as text; empty when collapsed.
    QString subtaskState() const;
    // The hot spots, in card coordinates, by name ("due", "subtasks", "assignees", "retry", "sub:<id>").
    QList<std::pair<QString, QRectF>> spots() const;
    // Runs what a click at `pos` runs.
    void clickAt(const QPointF& pos);
    // How often the card has laid itself out.
    int layoutCount() const { return m_layouts; }

    // The board it belongs to (for drags).
    std::function<void(BoardCard*, const QPoint& pressPos)> startDrag;
    // Up and Down move the focus to the card above or below (the column scrolls to it).
    std::function<void(BoardCard*, int step)> stepFocus;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool event(QEvent* event) override;

private:
    const BoardCardLayout& layout() const;
    BoardCardInputs m_in;
    mutable std::unique_ptr<BoardCardLayout> m_layout;
    mutable int m_layouts = 0;
    std::optional<QPoint> m_press;
    bool m_dragging = false;
};

// Card heights from their rows alone, so that a column of thousands of cards is laid out at once: the
// texts' widths come from the advances of their characters, each asked of the font once, without shaping.
// Kerning and ligatures are left out, so a height may differ a little from BoardCard::heightFor, which a
// card measures before it is shown. One estimate serves many cards (it keeps what it has looked up).
class BoardCardEstimate {
public:
    BoardCardEstimate();
    ~BoardCardEstimate();
    BoardCardEstimate(const BoardCardEstimate&) = delete;
    BoardCardEstimate& operator=(const BoardCardEstimate&) = delete;

    int heightFor(const BoardCardInputs& inputs, int width, const AppLocalizations& l10n);

    // The advances of the styles of the key, the labels and the name.
    class Advances;
    Advances& key() { return *m_key; }
    Advances& label() { return *m_label; }
    Advances& name() { return *m_name; }

private:
    std::unique_ptr<Advances> m_key;
    std::unique_ptr<Advances> m_label;
    std::unique_ptr<Advances> m_name;
};

// The add field at a column's foot: "Add task" until opened, then a field that creates a task on Return,
// stays open for the next one and keeps the text when the creation failed.
class BoardAddTask : public QWidget {
    Q_OBJECT
public:
    explicit BoardAddTask(QWidget* parent = nullptr);
    ~BoardAddTask() override;
    void setAdding(bool adding);
    bool isAdding() const { return m_adding; }
    bool isSubmitting() const { return m_running; }
    QLineEdit* field() const { return m_field; }
    TlButton* opener() const { return m_opener; }
    std::function<void()> start;
    std::function<void()> cancel;
    // Answers through `done` whether the task was created.
    std::function<void(QString name, std::function<void(bool)> done)> submit;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void send();
    TlButton* m_opener;
    QLineEdit* m_field;
    bool m_adding = false;
    bool m_running = false;
};

// What a column is given by the board.
struct BoardColumnInputs {
    TaskGroup group;
    QString projectId;
    int index = 0;
    std::optional<int> dropIndex;
    std::optional<QString> draggedTask;
    bool acceptsCards = false;
    bool canAdd = false;
    bool adding = false;
    QSet<QString> expanded;
    QSet<QString> priorityIds;  // the loaded priorities (a card shows the icon of a known one)
    // Everything a card needs but its row.
    std::function<BoardCardInputs(const TaskItem&)> cardInputs;
    std::function<void()> startAdding;
    std::function<void()> cancelAdding;
    std::function<void(QString, std::function<void(bool)>)> submitAdd;
    std::function<void()> collapse;
    std::function<void()> editColumn;
    std::function<void()> moveLeft;
    std::function<void()> moveRight;
    bool showMoves = false;  // a move entry is shown (disabled when its handler is absent)
    std::function<void(const QString& groupId)> columnDropped;
    std::function<void(const QString& groupId, const QPoint& pressPos)> startColumnDrag;
};

// The scrolling card area of a column: lays every card out and makes widgets only for those in view.
class BoardCardList : public QWidget {
    Q_OBJECT
public:
    explicit BoardCardList(QScrollArea* scroll, QWidget* parent = nullptr);
    void setInputs(const BoardColumnInputs& inputs);
    // Only the drop line moves (a pointer step of a drag): nothing is measured again.
    void setDropIndex(std::optional<int> index);
    BoardAddTask* addTask() const { return m_add; }
    // The laid-out cards (the dragged one left out), in list coordinates, and their task ids.
    const QList<QRectF>& cardBoxes() const { return m_boxes; }
    const QStringList& cardIds() const { return m_ids; }
    // The drop index for a pointer at `y` in list coordinates.
    int indexAt(qreal y) const;
    // The card widgets made, shown or not.
    QList<BoardCard*> cards() const;
    BoardCard* cardFor(const QString& taskId) const { return m_live.value(taskId); }
    // Scrolls the card into view and gives it the focus.
    void focusCard(int position);
    bool hovered() const { return m_hovered; }
    void setHovered(bool hovered);
    // The cards whose height is still to be estimated (a long column's, in later turns of the event loop).
    qsizetype pendingEstimates() const { return m_pending.size() - m_pendingFrom; }
    // The current height of the drop line at position p (0 when hidden).
    qreal dropLineHeight(int p) const;
    QSize sizeHint() const override;
    // A card of this list starts being dragged (the point where it was pressed, in card coordinates).
    std::function<void(BoardCard*, const QPoint&)> onCardDrag;
    // The control that Tab leaves for the first card (the column's last header control).
    QPointer<QWidget> tabLead;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void applyDrop(std::optional<int> previousDrop);
    void relayout();
    // The boxes of every card, the list's height and the add field's place, from the heights.
    void layOutBoxes();
    void materialise();
    // The part of the list that has card widgets: the view and a margin on either side.
    std::pair<int, int> madeSpan() const;
    // Replaces the estimated heights of the cards in `madeSpan` by their measure, keeping what the view shows
    // in place.
    void measureMadeSpan();
    // What a collapsed card's height depends on: its row and whether the priority's icon shows.
    BoardCardInputs measuredInputs(const TaskItem& row) const;
    // Estimates the next of the cards setInputs left for later until `spent` reaches `untilNs` (one card at
    // least), and asks for another turn of the event loop while some are left.
    void continueEstimates(const QElapsedTimer& spent, qint64 untilNs);
    // Puts the list among those whose cards are estimated in the next turns (estimateTurn).
    void queueEstimates();
    // One turn's share of estimating: the waiting lists split a few milliseconds, so however many long
    // columns a board has, a turn holds the window no longer than that.
    static void estimateTurn();
    BoardColumnInputs m_in;
    QScrollArea* m_scroll;
    BoardAddTask* m_add;
    QList<TaskItem> m_rows;  // the tasks shown, without the dragged one
    QStringList m_ids;
    QHash<QString, int> m_position;  // of each id in m_ids
    QList<int> m_heights;
    QList<QRectF> m_boxes;
    QRectF m_emptyBox;
    QList<qreal> m_lineTops;  // the top of each drop line, 0 .. count
    QHash<QString, QPointer<BoardCard>> m_live;
    QList<QPointer<BoardCard>> m_pool;
    struct Measured {
        TaskItem row;
        bool expanded;
        int subtasks;  // -1 loading, -2 failed, else the count of lines
        int height;
        bool exact;  // measured, not estimated from the row
    };
    QHash<QString, Measured> m_measured;
    // Positions of the cards not yet estimated, in order, from m_pendingFrom on; they stand at m_standIn
    // meanwhile.
    QList<int> m_pending;
    qsizetype m_pendingFrom = 0;
    int m_standIn = 0;
    // The most card widgets shown at once: spare ones are kept up to that number, so scrolling makes none.
    int m_mostShown = 0;
    bool m_materialising = false;
    std::optional<int> m_shownDrop;
    std::optional<int> m_leavingDrop;
    TlTween* m_lineIn;
    TlTween* m_lineOut;
    bool m_hovered = false;
    int m_height = 0;
    // Whether the list has been painted, and whether its estimates wait for that.
    bool m_painted = false;
    bool m_estimateOnPaint = false;
};

// The header of a column: its colour, title, count, add button and menu.
class BoardColumnHeader : public QWidget {
    Q_OBJECT
public:
    explicit BoardColumnHeader(QWidget* parent = nullptr);
    void setInputs(const BoardColumnInputs& inputs);
    TlIconButton* addButton() const { return m_add; }
    TlIconButton* moreButton() const { return m_more; }
    // Opens the column's menu (or closes it when open); what it holds.
    void toggleMenu();
    QStringList menuLabels() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    BoardColumnInputs m_in;
    TlIconButton* m_add;
    TlIconButton* m_more;
    std::optional<QPoint> m_press;
};

// One expanded column.
class BoardColumnView : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 288;
    explicit BoardColumnView(QWidget* parent = nullptr);
    void setInputs(const BoardColumnInputs& inputs);
    const BoardColumnInputs& inputs() const { return m_in; }
    QString groupId() const { return m_in.group->id; }
    BoardColumnHeader* header() const { return m_header; }
    BoardCardList* list() const { return m_list; }
    QScrollArea* scrollArea() const { return m_scroll; }
    void setDropIndex(std::optional<int> index);
    // A dragged column hovers over this one.
    void setColumnHover(bool hover);
    bool columnHover() const { return m_columnHover; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    BoardColumnInputs m_in;
    BoardColumnHeader* m_header;
    QScrollArea* m_scroll;
    BoardCardList* m_list;
    bool m_columnHover = false;
};

// A collapsed column: a narrow strip with the count and the title turned a quarter turn.
class BoardCollapsedColumn : public QWidget {
    Q_OBJECT
public:
    explicit BoardCollapsedColumn(QWidget* parent = nullptr);
    void setGroup(const TaskGroup& group);
    QString groupId() const { return m_group->id; }
    std::function<void()> expand;
    QSize sizeHint() const override { return QSize(44, 200); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool event(QEvent* event) override;

private:
    TaskGroup m_group;
};

// The handlers of a card's menu. The entries are built by boardCardMenu (one place, so the menu can take
// its entries from elsewhere without touching the board).

class DeskBoard : public QWidget {
    Q_OBJECT
public:
    DeskBoard(Container& container, QString projectId, std::function<void(const TaskItem&)> openTask,
              QWidget* parent = nullptr);
    ~DeskBoard() override;

    const QString& projectId() const { return m_projectId; }
    TaskListFilters* filters() const { return m_filters; }
    QWidget* stateView() const { return m_stateView; }
    QScrollArea* row() const { return m_rowScroll; }
    BoardColumnView* column(const QString& groupId) const;
    BoardCollapsedColumn* collapsedColumn(const QString& groupId) const;
    QWidget* addColumnButton() const { return m_addColumn; }
    const QList<TaskGroup>& groups() const { return m_groups; }

    const QSet<QString>& collapsed() const { return m_collapsed; }
    const QSet<QString>& expanded() const { return m_expanded; }
    const std::optional<QString>& addingColumn() const { return m_adding; }
    const std::optional<QString>& draggedTask() const { return m_dragged; }
    std::optional<std::pair<QString, int>> dropTarget() const { return m_dropTarget; }
    bool isDragging() const { return m_drag.has_value(); }
    // The card widgets that exist now, over every column.
    int cardWidgetCount() const;

    // What the columns and the menu run.
    void toggleCard(const QString& taskId);
    void setCollapsed(const QString& groupId, bool collapsed);
    void startAdding(const QString& groupId);
    void cancelAdding();
    void openMenu(const TaskItem& row, const QPoint& globalPos);
    QList<TaskMenuEntry> menuEntries(const TaskItem& row);
    void nudge(const TaskItem& row, int delta);
    void moveColumn(const QString& groupId, int target);
    void drop(const TaskItem& row, const QString& groupId, int index);
    void copyLink(const TaskItem& row);
    // The pointer of a drag over the window, in global coordinates (the board's mouse events call these).
    void dragMoved(const QPoint& globalPos);
    void dragReleased(const QPoint& globalPos);
    void dragCancelled();

protected:
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    struct Drag {
        bool column = false;
        TaskItem row;
        QString groupId;  // the dragged column
        QPoint grab;      // where the image is held, from its top-left
    };
    void rebuild();
    void rebuildSoon();
    void buildColumns();
    void beginCardDrag(BoardCard* card, const QPoint& pressPos);
    void beginColumnDrag(const QString& groupId, const QPoint& pressPos);
    void endDrag();
    BoardColumnView* columnAt(const QPoint& globalPos) const;
    void run(QCoro::Task<> write, std::function<void(bool)> done = {});
    void pickDue(const TaskItem& row);
    void bulkDate(const QStringList& ids, bool due);
    void rename(const TaskItem& row);
    void addSubtask(const TaskItem& row);
    void deleteTasks(const QStringList& ids);
    void comingSoon(const QString& what);
    BoardCardInputs cardInputs(const TaskItem& row);

    Container& m_container;
    QString m_projectId;
    std::function<void(const TaskItem&)> m_openTask;
    StateWatcher* m_watcher;
    TaskListFilters* m_filters;
    QWidget* m_area;
    QStackedLayout* m_stack;
    QScrollArea* m_rowScroll;
    QWidget* m_rowWidget;
    QHBoxLayout* m_rowLayout;
    QPointer<QWidget> m_stateView;
    QPointer<QWidget> m_addColumn;
    TlKeyedChildren* m_boardParts = nullptr;  // the row's columns, strips and "Add column", kept by group
    QHash<QString, QPointer<BoardColumnView>> m_columns;  // looked up by group id
    QHash<QString, QPointer<BoardCollapsedColumn>> m_strips;
    QWidget* m_dragImage = nullptr;

    QSet<QString> m_collapsed;
    QSet<QString> m_expanded;
    std::optional<QString> m_adding;
    std::optional<QString> m_dragged;
    std::optional<std::pair<QString, int>> m_dropTarget;
    std::optional<TaskItem> m_menuTarget;
    std::optional<Drag> m_drag;
    std::optional<QString> m_columnHover;

    QList<TaskGroup> m_groups;
    TaskQuery m_query;
    ProjectPermissions m_permissions;
    QList<PriorityOption> m_priorities;
    QList<StatusOption> m_statuses;
    QList<PhaseOption> m_phases;
    QList<TaskMember> m_members;
    QList<TaskLabel> m_labels;
    bool m_rebuildQueued = false;
};

}  // namespace tallowen
