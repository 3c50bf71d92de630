/*
 * Shows a project's tasks as a grouped table, or as the backlog with its sprints, and turns what
 * the person does there into writes on shared controllers. rebuild() watches the providers and
 * buildTable() derives columns, groups, rows and selection from them; callbacks then change a
 * provider or a local field, and a local change queues the next rebuild. m_groups and
 * m_sectionRows run index for index, and shownIds() is a cache over the latter. A cell edit goes
 * to the task list's controller for a top-level task and to the controller of the parent's subtask
 * rows for a subtask. The floating bar and the row menu both draw on taskActions().
 */
#include "desktop/pages/project/task_list/desk_task_list.h"

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QShortcut>
#include <QStackedLayout>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>

#include "core/state/clock_provider.h"
#include "core/state/state.h"
#include "core/state/state_watcher.h"
#include "core/theme/tl_colors.h"
#include "core/theme/tl_icon.h"
#include "core/theme/tl_shadow.h"
#include "core/theme/tl_theme.h"
#include "core/utils/async.h"
#include "core/utils/build_settings.h"
#include "core/utils/clock.h"
#include "core/utils/errors.h"
#include "core/widgets/tl_accessible.h"
#include "core/widgets/tl_button.h"
#include "core/widgets/tl_dialog.h"
#include "core/widgets/tl_file_drop.h"
#include "core/widgets/tl_icon_button.h"
#include "core/widgets/tl_keyed.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_layer.h"
#include "core/widgets/tl_notice.h"
#include "core/widgets/tl_paint.h"
#include "core/widgets/tl_popover.h"
#include "core/widgets/tl_run_write.h"
#include "core/widgets/tl_sheet.h"
#include "core/widgets/tl_state_views.h"
#include "core/widgets/tl_text_binding.h"
#include "core/widgets/tl_texts.h"
#include "core/widgets/tl_wrap_layout.h"
#include "desktop/pages/project/backlog/desk_create_issue_dialog.h"
#include "desktop/pages/project/backlog/sprint_actions.h"
#include "desktop/pages/project/header/project_header_actions.h"
#include "desktop/widgets/task_cells.h"
#include "desktop/pages/project/task_list/task_convert.h"
#include "desktop/pages/project/task_list/task_duplicate_dialog.h"
#include "desktop/pages/project/task_list/task_group_header.h"
#include "desktop/pages/project/task_list/task_list_filters.h"
#include "desktop/pages/project/task_list/task_list_rules.h"
#include "desktop/widgets/desk_task_template_dialog.h"
#include "features/sprints/data/sprints_api.h"
#include "features/tasks/application/custom_columns_controller.h"
#include "features/tasks/application/project_updates.h"
#include "features/tasks/application/subtask_rows_controller.h"
#include "features/tasks/application/task_attachments_controller.h"
#include "features/tasks/application/task_columns_controller.h"
#include "features/tasks/application/task_list_controller.h"
#include "features/tasks/application/task_list_logic.h"
#include "features/tasks/application/task_query_controller.h"
#include "features/tasks/presentation/widgets/field_pickers.h"
#include "features/tasks/presentation/widgets/multi_pickers.h"
#include "l10n/gen/app_localizations.h"
#include "l10n/localization_scope.h"

namespace tallowen {

namespace {

// The value when there is one, else an empty list. Callers therefore treat a list that is still
// loading or has failed like one without entries, and fill in when a watched provider changes.
template <class T>
QList<T> loadedList(const AsyncValue<QList<T>>& value) {
    return value.hasValue() ? value.value() : QList<T>();
}

// The key column stays in place like the name column, so its id has to be kept out of the order
// that is saved for the movable columns.
const QString kKeyColumn = QStringLiteral("KEY");

// Dropped files go to the task's attachments, which upload them one after the other.
QCoro::Task<> attachDropped(Container* container, TlTaskRef task, QStringList files) {
    // The parameters are held by value in the coroutine's frame, so the paths outlive the drop
    // event. The container is only a pointer and has to outlive the upload.
    QList<PickedFile> picked;
    for (const QString& path : files) picked.append(PickedFile{.path = path});
    auto& attachments = container->notifier(taskAttachmentsProvider(TaskKey{task.projectId, task.taskId}));
    // The list is moved into the call, and awaiting it keeps this task unfinished until the upload
    // has ended.
    co_await attachments.upload(std::move(picked));
}

}  // namespace

// ---- add row ----

TaskAddRow::TaskAddRow(QWidget* parent) : QWidget(parent) {
    // The opener and the field share one row, and setOpen() shows just one of them. The fixed
    // height keeps the table's rows from shifting when they swap.
    setFixedHeight(38);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(44, 3, 12, 3);
    m_opener = new TlButton(QString(), TlButtonVariant::ghost);
    m_opener->setCompact(true);
    m_opener->setMinimumButtonHeight(32);
    m_opener->setLeadingIcon(TlIcons::add);
    m_field = new QLineEdit;
    m_field->setFrame(false);
    m_field->setTextMargins(8, 0, 12, 0);
    // The filter catches Escape before the line edit sees it; Return comes through the line edit's
    // own signal.
    m_field->installEventFilter(this);
    m_field->hide();
    layout->addWidget(m_opener, 0, Qt::AlignLeft);
    layout->addWidget(m_field, 1);
    connect(m_opener, &TlButton::clicked, this, [this] {
        // The actions are plain std::function members set by the list after construction. An empty
        // one throws when called, hence the test.
        if (openAction) openAction();
    });
    connect(m_field, &QLineEdit::returnPressed, this, [this] { send(); });
    tlBindTexts(this, [this](const AppLocalizations& l10n) {
        m_opener->setText(l10n.deskAddTask());
        m_field->setPlaceholderText(l10n.deskAddTaskHint());
        m_field->setAccessibleName(l10n.deskAddTask());  // a hint alone is not read as the field's name
    });
}

// An unchanged state returns at once. The list calls this on each rebuild, and without the test an
// open row would pull the focus back to its field each time.
void TaskAddRow::setOpen(bool open) {
    if (m_open == open) return;
    m_open = open;
    m_opener->setVisible(!open);
    m_field->setVisible(open);
    // The focus is asked for on the next turn of the event loop, when the field has been laid out
    // and shown. The field is the timer's context, so nothing runs if it is deleted first.
    if (open) QTimer::singleShot(0, m_field, [field = m_field] { field->setFocus(Qt::OtherFocusReason); });
}

bool TaskAddRow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_field && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        // Escape is consumed here, so it closes the add row only and does not go on to something
        // around the list.
        if (closeAction) closeAction();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// Sends the trimmed name through submit and keeps the row open, so several tasks can be typed one
// after the other.
void TaskAddRow::send() {
    // The busy flag stops a second Return from adding the same task twice while the first write is
    // still running.
    if (m_busy || !submit) return;
    const QString name = m_field->text().trimmed();
    // A Return on an empty or blank field is read as being done with adding: the row closes and
    // nothing is sent.
    if (name.isEmpty()) {
        if (closeAction) closeAction();
        return;
    }
    m_busy = true;
    m_field->setEnabled(false);
    // Shared by success and failure, so the row is usable again either way.
    const auto done = [this](bool ok) {
        m_busy = false;
        m_field->setEnabled(true);
        // After a failure the typed name stays in the field and can be sent again.
        if (ok) m_field->clear();
        // This has to follow setEnabled(true), since a disabled widget does not accept the focus;
        // disabling the field had taken it away.
        m_field->setFocus(Qt::OtherFocusReason);
    };
    runFor(this, submit(name), [done] { done(true); }, [this, done](const AppException& error) {
        done(false);
        TlMessenger::of(this).error(error);
    });
}

// ---- bulk bar ----

TaskBulkBar::TaskBulkBar(QWidget* parent) : QWidget(parent) {
    // The bar is a count, a box of action buttons that can wrap, and a clear button. It holds no
    // selection itself: the list sets the text and the actions, and learns of the clear button
    // through clearRequested.
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(16, 8, 8, 8);
    layout->setSpacing(8);
    m_count = new TlLabel;
    m_count->setFixedStyle(tlTextRoles().bodyStrong, &TlColors::onAccent);
    tlSetAccessibleRole(m_count, QAccessible::StatusBar);  // a polite live region: its changes are read out
    m_count->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);  // the actions wrap, the count stays whole
    m_actionBox = new QWidget;
    // On further lines when the area is narrower than the bar (long languages, a small window).
    m_actionList = new TlKeyedList<TaskBarEntry, TlButton>(
        new TlWrapLayout(m_actionBox, 4, 4), [](const TaskBarEntry& entry) { return entry.label; },
        [this](const TaskBarEntry& entry) {
            auto* button = new TlButton(entry.label, TlButtonVariant::ghost);
            button->setCompact(true);
            button->setMinimumButtonHeight(32);
            button->setForegroundRole(&TlColors::onAccent);
            // The button passes itself rather than its entry. A kept button may stand for a newer
            // entry by the time it is pressed, and run() looks up the current one.
            connect(button, &TlButton::clicked, this, [this, button] { run(button); });
            return button;
        },
        [](TlButton* button, const TaskBarEntry& entry) { button->setLeadingIcon(entry.icon); });
    auto* clear = new TlIconButton(TlIcons::close, QString(), 18);
    clear->setIconColorRole(&TlColors::onAccent);  // like the bar's text: the ink fill is dark in both themes
    m_clear = clear;
    connect(clear, &TlIconButton::clicked, this, &TaskBulkBar::clearRequested);
    layout->addWidget(m_count);
    layout->addWidget(m_actionBox);
    layout->addWidget(m_clear);
    // The shadow's radius of 14 matches the rounded path in paintEvent(), so the two outlines fall
    // together.
    TlLayer::of(this)->setShadows(TlContext::tl(this).shadowLg, 14);
    tlBindTexts(this, [clear](const AppLocalizations& l10n) {
        clear->setToolTip(l10n.deskClearSelection());
        clear->setAccessibleName(l10n.deskClearSelection());
    });
}

void TaskBulkBar::setActions(const QList<TaskBarEntry>& actions) {
    // One button per action, kept by its label: a change of the selection that offers other actions keeps the
    // buttons still offered, with the focus and an open menu.
    m_entries = actions;
    m_actionList->setValues(actions);
    // m_actions is refilled in the keyed list's order, so that position i stands for m_entries[i];
    // run() and followInTabOrder() both rely on it.
    m_actions.clear();
    for (QWidget* button : m_actionList->widgets()) m_actions.append(static_cast<TlButton*>(button));
}

// Finds the entry by the button's position at the moment of the press. A button that is no longer
// offered gives -1 and does nothing.
void TaskBulkBar::run(TlButton* button) {
    const int at = int(m_actions.indexOf(button));
    if (at < 0 || at >= m_entries.size()) return;
    const TaskBarEntry& entry = m_entries.at(at);
    // A menu takes precedence: an entry that has one opens it, and its own action is not called.
    if (!entry.menu.isEmpty()) {
        // Under (or over) the button itself, not the whole bar: the bar floats at the bottom, so the menu opens
        // above the button, clear of it.
        TlPopover::toggle(button, buildTaskMenu(entry.menu), QPoint(0, -button->height() - 8));
    } else if (const std::function<void()> action = entry.action) {
        // This calls a copy of the action. It may change the selection, which can replace
        // m_entries and with it the entry that the reference points into.
        action();
    }
}

void TaskBulkBar::followInTabOrder(QWidget* before) {
    // The actions are made after everything else: Tab reaches them after `before`, in the order they
    // show, then the clear button.
    QWidget* previous = before;
    // Each button is chained to the one before it. With two actions the order is before, first,
    // second, clear; with none, the clear button follows before directly.
    for (TlButton* button : std::as_const(m_actions)) {
        QWidget::setTabOrder(previous, button);
        previous = button;
    }
    QWidget::setTabOrder(previous, m_clear);
}

void TaskBulkBar::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillPath(tlRoundedPath(QRectF(rect()), 14), TlContext::tl(this).ink);
}

// ---- list ----

DeskTaskList::DeskTaskList(Container& container, QString projectId, std::function<void(const TaskItem&)> openTask,
                           bool backlog, QWidget* parent)
    : QWidget(parent),
      m_container(container),
      m_projectId(std::move(projectId)),
      m_openTask(std::move(openTask)),
      m_backlog(backlog) {
    // The bar shows its add button only while the user may create tasks (the rights may come later).
    std::function<void()> add = [this] {
        // The right is checked at the moment of the press, so a permission that changed since the
        // bar was drawn is respected.
        if (m_permissions->canCreateTasks) deskOpenQuickAdd(this, m_container, m_projectId);
    };
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_filters = new TaskListFilters(container, m_projectId, true, add);
    column->addWidget(m_filters);
    auto* divider = new QWidget;
    divider->setFixedHeight(1);
    divider->setObjectName(QStringLiteral("taskListDivider"));
    divider->setAutoFillBackground(true);
    column->addWidget(divider);
    m_area = new QWidget;
    m_stack = new QStackedLayout(m_area);
    m_table = new TlDataTable<TaskItem>;
    m_table->setRowHeight(42);
    m_table->setStickyFirstColumn(true);
    // Rows are known to the table by task id, the same ids that m_selection, m_expanded and
    // shownIds() hold.
    m_table->setRowKey([](const TaskItem& t) { return t->id; });
    m_table->setSelection(QSet<QString>());
    m_table->onOpen([this](const TaskItem& row) {
        // The opener is optional: a list made without one ignores the request.
        if (m_openTask) m_openTask(row);
    });
    m_table->onContextMenu([this](const TaskItem& row, const QPoint& at) { openMenu(row, at); });
    m_table->setColumnMoveEnabled(true);
    m_table->setSortEnabled(true);
    // Read-only rows cannot be picked up at all; where the others may land is decided by
    // canDrop().
    m_table->setCanDrag([](const TaskItem& row) { return !row->isReadOnly; });
    m_table->setRowDecorator([this](const TaskItem& row, QWidget* rowWidget) { attachFileDrop(row, rowWidget); });
    m_table->setCanDrop([this](const TaskItem& row, int section, const TaskItem* before) {
        return canDrop(row, section, before);
    });
    connect(m_table, &TlDataTableBase::selectionChanged, this, [this](const QSet<QString>& shown) {
        // The table knows only the shown rows: selected rows it does not show stay selected.
        QSet<QString> next = shown;
        // With an empty selection there is nothing to carry over, so the ids are not hashed.
        // Otherwise: if a, b and c are selected, a filter shows only a and b, and b is unchecked,
        // the table reports {a}; c is not listed, so it is added and {a, c} results.
        if (!m_selection.isEmpty()) {
            const QStringList& ids = shownIds();
            const QSet<QString> listed(ids.begin(), ids.end());
            for (const QString& id : std::as_const(m_selection))
                if (!listed.contains(id)) next.insert(id);
        }
        setSelection(next);
    });
    connect(m_table, &TlDataTableBase::sortRequested, this, [this](const TlSort& sort) {
        const std::optional<TaskSort> picked = taskSortForColumn(sort.key);
        // A column without a matching sort leaves the query as it was.
        if (!picked) return;
        // The sort is written to the shared query, not to the table. The arrow follows in
        // buildTable() once the watched query has changed.
        m_container.notifier(taskQueryProvider(m_projectId)).update([&](const TaskQuery& q) {
            return q.copyWith([&](TaskQueryFields& f) {
                f.sort = *picked;
                f.isDescending = !sort.ascending;
            });
        });
    });
    connect(m_table, &TlDataTableBase::columnsReordered, this, [this](const QStringList& keys) {
        // The table reports the keys of its columns, the fixed ones among them. Those are left out
        // because setTableColumns() puts them first by itself.
        QList<QString> movable;
        for (const QString& key : keys)
            if (key != kNameColumnId && key != kKeyColumn) movable.append(key);
        run(m_container.notifier(taskColumnOrderProvider(m_projectId)).set(movable));
    });
    m_stack->addWidget(m_table);
    column->addWidget(m_area, 1);

    // The bar is a child of the area but not part of its stack layout, so it floats over the table
    // and placeBulkBar() has to set its geometry by hand.
    m_bulk = new TaskBulkBar(m_area);
    m_bulk->hide();
    connect(m_bulk, &TaskBulkBar::clearRequested, this, [this] { setSelection({}); });
    // The filter reports the area's resizes, after which the floating bar needs a new place.
    m_area->installEventFilter(this);

    // The shortcuts work only while the focus is in the area or in one of its children, so Alt
    // with an arrow stays free for the filter bar above.
    m_up = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_Up), m_area, nullptr, nullptr, Qt::WidgetWithChildrenShortcut);
    m_down = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_Down), m_area, nullptr, nullptr, Qt::WidgetWithChildrenShortcut);
    m_up->setAutoRepeat(true);
    m_down->setAutoRepeat(true);
    connect(m_up, &QShortcut::activated, this, [this] {
        // Checked again at the press, although rebuild() also disables the shortcuts: the move
        // needs exactly one selected task that the list holds, and the manual order.
        if (const std::optional<TaskItem> row = selectedTask(); row && mayReorder()) nudge(*row, -1);
    });
    connect(m_down, &QShortcut::activated, this, [this] {
        if (const std::optional<TaskItem> row = selectedTask(); row && mayReorder()) nudge(*row, +1);
    });

    // The watcher has to exist before the texts are bound, because the text callback calls it.
    m_watcher = new StateWatcher(container, this, [this] { rebuild(); });
    tlBindTexts(this, [this](const AppLocalizations&) { m_watcher->rebuild(); });

    if (m_backlog) {
        // Sprints are the phases of software projects: the backlog groups by phase, once, after the first frame.
        QTimer::singleShot(0, this, [this] {
            // The old grouping is noted before the update overwrites it; the destructor hands it
            // back. If the list goes away before this timer fires, the field stays empty and the
            // destructor leaves the query alone.
            m_groupingBefore = m_container.read(taskQueryProvider(m_projectId))->grouping;
            m_container.notifier(taskQueryProvider(m_projectId)).update([](const TaskQuery& q) {
                return q.copyWith([](TaskQueryFields& f) { f.grouping = TaskGrouping::phase; });
            });
        });
    }
}

DeskTaskList::~DeskTaskList() {
    // The list and the board share the query with the backlog: they get back the grouping they had, unless
    // the person chose another one meanwhile.
    if (!m_groupingBefore || *m_groupingBefore == TaskGrouping::phase) return;
    // The decision is made inside the update, on the query as it is at that moment. Returning q
    // unchanged leaves a grouping picked in the meantime in place.
    m_container.notifier(taskQueryProvider(m_projectId)).update([this](const TaskQuery& q) {
        if (q->grouping != TaskGrouping::phase) return q;
        return q.copyWith([this](TaskQueryFields& f) { f.grouping = *m_groupingBefore; });
    });
}

// Fills the header's sprint callbacks. inputs.group has to be set before the call, since its tasks
// are copied here. Each callback starts a coroutine and hands it to launch(), so the header does
// not wait for the outcome. The container is captured by reference and has to outlive the header.
void DeskTaskList::wireSprintActions(TaskGroupHeaderInputs& inputs) {
    const QString projectId = m_projectId;
    Container& container = m_container;
    inputs.start = [this, &container, projectId](const Sprint& sprint) {
        launch("sprints", startSprint(this, container, projectId, sprint));
    };
    // The unfinished items are the sprint's tasks without a completion time.
    const QList<TaskItem> tasks = inputs.group->tasks;
    // The tasks are the group's as of this rebuild and are counted only at the press: of five
    // tasks, two with a completion time, three are passed on as unfinished.
    inputs.complete = [this, &container, projectId, tasks](const Sprint& sprint) {
        const int unfinished = int(std::count_if(tasks.begin(), tasks.end(), [](const TaskItem& t) { return !t->completedAt; }));
        launch("sprints", completeSprint(this, container, projectId, sprint, unfinished));
    };
    inputs.edit = [this, &container, projectId](const Sprint& sprint) {
        launch("sprints", editSprint(this, container, projectId, sprint));
    };
    inputs.changeDates = [this, &container, projectId](const Sprint& sprint) {
        launch("sprints", changeSprintDates(this, container, projectId, sprint));
    };
    inputs.rename = [this, &container, projectId](const Sprint& sprint, QString name) {
        launch("sprints", renameSprint(this, container, projectId, sprint, std::move(name)));
    };
    // Without the right createIssue stays an empty function, which tells the header that there is
    // nothing to offer.
    if (m_permissions->canCreateTasks) {
        inputs.createIssue = [this, &container, projectId](const Sprint& sprint) {
            launch("sprints", showCreateIssueDialog(this, container, projectId, sprint.id, sprint.name));
        };
    }
}

// The one rule for changing the order, used by the shortcuts, the drag handler and the menus
// alike. Under another sort a new position would not show, as the sort decides where the row
// stands.
bool DeskTaskList::mayReorder() const {
    return m_permissions->canEditTasks && m_query->sort == TaskSort::manual && !m_query->isArchived;
}

// Setting the same ids again is a no-op. That ends the round trip in which a rebuild gives the
// table its selection and the table reports it back.
void DeskTaskList::setSelection(const QSet<QString>& selection) {
    if (m_selection == selection) return;
    m_selection = selection;
    rebuildSoon();
}

void DeskTaskList::rebuildSoon() {
    // Several changes in one turn of the event loop share one rebuild. The flag is cleared at the
    // start of rebuild(), so a change made during a rebuild can queue the next one.
    if (m_rebuildQueued) return;
    m_rebuildQueued = true;
    // Deferring also lets the handler that asked for it finish first: a rebuild may delete the
    // very header, row or editor whose callback is running.
    QTimer::singleShot(0, this, [this] { m_watcher->rebuild(); });
}

// Runs a write with the common handling of runWrite() and calls done after it. The callback may be
// left out, hence the test inside the wrapper.
void DeskTaskList::run(QCoro::Task<> write, std::function<void()> done) {
    runWrite(this, std::move(write), [done] {
        if (done) done();
    });
}

// Flattens a task tree into table rows, each parent followed by its open subtasks. With A and B at
// the top, A expanded and holding A1 and A2, the result is A, A1, A2, B. The function calls itself
// for the subtasks, so deeper levels open the same way.
QList<TaskItem> DeskTaskList::shownRows(const QList<TaskItem>& rows, bool watch) {
    QList<TaskItem> out;
    out.reserve(rows.size());
    for (const TaskItem& row : rows) {
        out.append(row);
        // The cheap tests come first, so in a long list most rows are done without a hash lookup.
        // Rows without subtasks are not asked for any, even if their id is still in m_expanded.
        if (row->subTasksCount <= 0 || m_expanded.isEmpty() || !row.canHaveSubtasks() || !m_expanded.contains(row->id))
            continue;
        const auto provider = subtaskRowsProvider(SubtaskRowsKey{row->id, m_projectId});
        // Watching makes the list rebuild when the subtasks arrive; until then loadedList() gives
        // none and only the parent shows. A plain read takes what is there and subscribes to
        // nothing.
        const AsyncValue<QList<TaskItem>> subtasks = watch ? m_watcher->watch(provider) : m_container.read(provider);
        out += shownRows(loadedList(subtasks), watch);
    }
    return out;
}

// Collects what the cells need: the rights, the cell being edited and the callbacks. It is made
// anew on each rebuild, so the values in it are a snapshot.
TaskTableScope DeskTaskList::scope() {
    TaskTableScope s;
    s.mayEdit = m_permissions->canEditTasks;
    // Chooses the controller for a row: the task list for a top-level task, the parent's subtask
    // rows otherwise. The two have different types, so write is a generic lambda, and a method
    // used through it has to exist on both.
    const auto edits = [this](const TaskItem& row, auto write) {
        if (!row->parentTaskId) run(write(m_container.notifier(taskListProvider(m_projectId))));
        else run(write(m_container.notifier(subtaskRowsProvider(SubtaskRowsKey{*row->parentTaskId, m_projectId}))));
    };
    s.setStatus = [edits](const TaskItem& row, const StatusOption& status) {
        // Capturing by reference is enough here, because edits() calls the lambda before it
        // returns.
        edits(row, [&](auto& c) { return c.setStatus(row, status); });
    };
    s.setPriority = [edits](const TaskItem& row, const PriorityOption& priority) {
        edits(row, [&](auto& c) { return c.setPriority(row, priority); });
    };
    s.editingCell = m_editing;
    s.startEditing = [this](const TaskItem& row, const QString& key) { startEditing(row, key); };
    s.cancelEditing = [this] {
        // The focus has to move while the editor still exists; once the rebuild has removed it, Qt
        // would have passed the focus on by itself.
        keepFocusInTable();
        m_editing.reset();
        rebuildSoon();
    };
    s.commitName = [this, edits](const TaskItem& row, const QString& name) {
        keepFocusInTable();
        // The editor closes without waiting for the write; a failure is reported through run().
        m_editing.reset();
        rebuildSoon();
        edits(row, [&](auto& c) { return c.rename(row, name); });
    };
    s.setCustomValue = [edits](const TaskItem& row, const CustomColumn& column, const QVariant& value) {
        edits(row, [&](auto& c) { return c.setCustomValue(row, column->key, value); });
    };
    wireDatePickers(s);
    s.expandedRows = m_expanded;
    s.toggleSubtasks = [this](const TaskItem& row) { toggleSubtasks(row); };
    wirePickers(s);
    // Without a localisation scope around the list, dates and numbers follow US English.
    if (LocalizationScope* localization = LocalizationScope::find(this)) s.locale = localization->locale();
    else s.locale = QLocale(QLocale::English, QLocale::UnitedStates);
    // The clock is read, not watched: passing time alone causes no rebuild, and what the cells
    // derive from now is as old as the last one.
    s.now = m_container.read(clockProvider)->now();
    return s;
}

void DeskTaskList::keepFocusInTable() {
    // A cell's editor that closes while it has the focus hands it to the table, not to the next stop.
    QWidget* focus = QApplication::focusWidget();
    // Only a focus inside the table is moved, so someone typing in the filter bar or a side panel
    // is not interrupted.
    if (focus && m_table->isAncestorOf(focus)) m_table->setFocus(Qt::OtherFocusReason);
}

void DeskTaskList::wirePickers(TaskTableScope& s) {
    // The cells offer these only where the row may be edited (not to a read-only assignee scope).
    s.assignees = [this](const TaskItem& row) { showAssigneesSheet(this, m_container, TaskDetailKey{m_projectId, row->id}); };
    s.labels = [this](const TaskItem& row) { showLabelsSheet(this, m_container, TaskDetailKey{m_projectId, row->id}); };
}

void DeskTaskList::attachFileDrop(const TaskItem& row, QWidget* rowWidget) {
    // Evaluated when the table hands over the row's widget, so it reflects the rights and the row
    // of that moment.
    const bool enabled = m_permissions->canEditTasks && !row->isReadOnly;
    // The handler captures the container instead of the list, so an upload does not depend on the
    // list still being there.
    Container* container = &m_container;
    TaskFileDrop::attach(rowWidget, TlTaskRef{m_projectId, row->id}, enabled,
                         [container](TlTaskRef task, QStringList files) {
                             return attachDropped(container, std::move(task), std::move(files));
                         });
}

// Runs for each change of a watched provider, of the texts or of local state. It chooses between
// the table and a view for loading or failure, and leaves the table's content to buildTable().
void DeskTaskList::rebuild() {
    m_rebuildQueued = false;
    const AsyncValue<QList<TaskGroup>> list = m_watcher->watch(taskListProvider(m_projectId));
    // The query and the permissions are stored before mayReorder() is asked, since it reads both
    // fields.
    m_query = m_watcher->watch(taskQueryProvider(m_projectId));
    m_permissions = m_watcher->watch(projectPermissionsProvider(m_projectId));
    m_up->setEnabled(mayReorder());
    m_down->setEnabled(mayReorder());

    // The value is tested before the error: a list that has rows to show keeps its table, and the
    // error view appears only when there is nothing else.
    if (!list.hasValue()) {
        QWidget* view = nullptr;
        if (list.hasError()) {
            auto* error = new TlErrorState(list.error(), true);
            connect(error, &TlErrorState::retry, this,
                    [this] { run(m_container.notifier(taskListProvider(m_projectId)).refresh()); });
            view = error;
        } else {
            view = new TlSkeletonList(8);
        }
        // The old view goes through deleteLater() because this may run while one of its own
        // signals is being handled, such as the retry button's.
        if (m_stateView) m_stateView->deleteLater();
        m_stateView = view;
        m_stack->addWidget(view);
        m_stack->setCurrentWidget(view);
        // There are no rows to act on in this state, so the bar is hidden; m_selection itself is
        // kept for when the table comes back.
        m_bulk->hide();
        return;
    }
    if (m_stateView) {
        m_stateView->deleteLater();
        m_stateView = nullptr;
    }
    m_stack->setCurrentWidget(m_table);
    buildTable(list.value());
}

// The steps depend on each other: loadedScope() stores the statuses that groupRows() needs for its
// titles, groupRows() fills the rows that groupSections() hands out, and the selection is matched
// once the new rows are known.
void DeskTaskList::buildTable(const QList<TaskGroup>& all) {
    const AppLocalizations& l10n = tlCatalogue(this);
    const AsyncValue<TaskColumnsState> columns = m_watcher->watch(taskColumnsProvider(m_projectId));
    // A pointer into columns, valid as long as that local lives. It is null while the column
    // choice has not loaded; the default columns and no phase label are used until then.
    const TaskColumnsState* chosen = columns.valueOrNull();
    const TaskTableScope s = loadedScope(chosen ? (*chosen)->phaseLabel : std::nullopt);
    groupRows(all);
    setTableColumns(s, chosen ? (*chosen)->visible : defaultTaskColumns());
    const std::optional<QString> sortKey = taskSortColumn(m_query->sort);
    // The table counts in ascending, the query in descending, hence the negation, the mirror of
    // the one in the sort handler. A sort without a column of its own, where sortKey is empty,
    // clears the arrow.
    m_table->setSort(sortKey ? std::optional<TlSort>(TlSort{*sortKey, !m_query->isDescending}) : std::nullopt);

    const bool mayAdd = m_permissions->canCreateTasks && !m_query->isArchived;
    // Two kinds of emptiness are kept apart: this one shows the view for a search or filter
    // without a match, while a project without groups goes to showNoGroups() and still gets its
    // add row.
    const bool empty = showsEmptyView(m_groups, m_query);
    QList<TlTableSection<TaskItem>> sections;
    // Cleared on each pass and set again only by showNoGroups(), so addRow() does not return the
    // row of a state that is over.
    m_noGroupsRow = nullptr;
    if (!empty) {
        sections = groupSections(mayAdd);
        if (m_groups.isEmpty()) showNoGroups(mayAdd);
    } else {
        // No sections are handed over in this case, so the headers and add rows kept for the
        // groups are let go.
        m_headers.clear();
        m_addRows.clear();
        m_noTasks = nullptr;  // the table deletes the empty view it replaces
        m_table->setEmptyView(new TlEmptyState(l10n.emptySearchTitle(),
                                               {.message = l10n.emptyFilteredBody(), .icon = TlIcons::checklist, .compact = true}));
    }
    m_table->setSections(sections);

    // The set of shown rows is made only for a selection to match (ten thousand rows' ids are hashed).
    QSet<QString> tableSelection;
    if (!m_selection.isEmpty()) {
        const QStringList& ids = shownIds();
        const QSet<QString> shown(ids.begin(), ids.end());
        // Only the shown part of the selection goes to the table. m_selection keeps the rest, and
        // the selectionChanged handler adds it back.
        for (const QString& id : std::as_const(m_selection))
            if (shown.contains(id)) tableSelection.insert(id);
    }
    m_table->setSelection(tableSelection);

    if (mayReorder() && !empty) {
        m_table->onReorder([this](const TaskItem& row, int section, const TaskItem* before) { moveBefore(row, section, before); });
    } else {
        // An empty handler turns dropping off, so a sorted, archived or empty list has no reorder
        // left over from an earlier rebuild.
        m_table->onReorder({});
    }

    showBulkBar();
}

// The scope the cells work in, with the lists they choose from (kept for the pickers and the bulk actions).
TaskTableScope DeskTaskList::loadedScope(const std::optional<QString>& phaseLabel) {
    TaskTableScope s = scope();
    // Each list is watched, so a provider that loads later brings another rebuild; until then its
    // entries are simply missing from the cells' choices.
    s.statuses = loadedList(m_watcher->watch(taskStatusesProvider(m_projectId)));
    s.priorities = loadedList(m_watcher->watch(taskPrioritiesProvider));
    s.phases = loadedList(m_watcher->watch(projectPhasesProvider(m_projectId)));
    s.customColumns = loadedList(m_watcher->watch(customColumnsProvider(m_projectId)));
    s.members = loadedList(m_watcher->watch(projectMembersProvider(m_projectId)));
    // The fields hold the same lists as the scope, because taskActions() is called between
    // rebuilds and has no scope at hand.
    m_statuses = s.statuses;
    m_priorities = s.priorities;
    m_phases = s.phases;
    m_members = s.members;
    m_labels = loadedList(m_watcher->watch(projectLabelsProvider(m_projectId)));
    s.phaseLabel = phaseLabel;
    return s;
}

// The groups and the rows each shows.
void DeskTaskList::groupRows(const QList<TaskGroup>& all) {
    // The sprints are watched only in the backlog; the plain list neither loads them nor rebuilds
    // when they change.
    m_sprints = m_backlog ? loadedList(m_watcher->watch(sprintsProvider(m_projectId))) : QList<Sprint>();
    m_groups = withDistinctStatusTitles(m_backlog ? backlogGroups(all, m_sprints) : all, m_statuses);
    m_sectionRows.clear();
    // The cached ids belong to the old rows. Left in place, they would make the hidden count and
    // the targets of a bulk action wrong.
    m_shownIds.reset();
    for (const TaskGroup& group : m_groups) m_sectionRows.append(shownRows(group->tasks, true));
}

// Collects the ids on first use and keeps them until groupRows() resets them, so a reference to
// the list must not be held across a rebuild. Rows of a collapsed group are included, since
// m_sectionRows does not look at m_collapsed; they do not count as hidden.
const QStringList& DeskTaskList::shownIds() const {
    if (!m_shownIds) {
        m_shownIds.emplace();
        for (const QList<TaskItem>& rows : m_sectionRows)
            for (const TaskItem& row : rows) m_shownIds->append(row->id);
    }
    return *m_shownIds;
}

// The fixed columns first, the movable ones in the saved order.
void DeskTaskList::setTableColumns(const TaskTableScope& s, const OrderedSet<TaskColumn>& chosen) {
    // The saved order is watched, so moving a column comes back here through the provider, from
    // this table or from elsewhere.
    const QList<QString> order = m_watcher->watch(taskColumnOrderProvider(m_projectId));
    QSet<TaskColumn> visible;
    for (const TaskColumn c : chosen) visible.insert(c);
    const QList<TlColumn<TaskItem>> built = taskTableColumns(tlCatalogueHandle(this), s, visible);
    QList<TlColumn<TaskItem>> fixed;
    QHash<QString, TlColumn<TaskItem>> movable;
    QList<QString> offered;
    for (const TlColumn<TaskItem>& c : built) {
        // offered keeps the built order of the movable keys, which the hash loses;
        // orderedColumnIds() gets it together with the saved order.
        if (c.movable) {
            movable.insert(c.key, c);
            offered.append(c.key);
        } else {
            fixed.append(c);
        }
    }
    // value() gives a blank column for an unknown key, so the ids returned here have to come from
    // offered and not from the saved order alone.
    for (const QString& key : orderedColumnIds(offered, order)) fixed.append(movable.value(key));
    m_table->setColumns(fixed);
}

// The row for projects without groups is kept outside m_addRows, so it is looked at first, and
// only for the unmapped group's id. For a group without an add row the result is null.
TaskAddRow* DeskTaskList::addRow(const QString& groupId) const {
    return m_noGroupsRow && groupId == kUnmappedGroup ? m_noGroupsRow.data() : m_addRows.child(groupId);
}

// A section a group: its header and add row kept by the group's id, handed their new inputs.
QList<TlTableSection<TaskItem>> DeskTaskList::groupSections(bool mayAdd) {
    QList<TlTableSection<TaskItem>> sections;
    for (int i = 0; i < m_groups.size(); ++i) {
        const TaskGroup& group = m_groups.at(i);
        // The id is copied because the callbacks below outlive this loop, whereas the reference to
        // the group is gone after the next regrouping.
        const QString id = group->id;
        TaskGroupHeaderInputs inputs;
        inputs.group = group;
        if (m_backlog) inputs.sprint = sprintOfGroup(id, m_sprints);
        inputs.backlogGroup = m_backlog && id == kUnmappedGroup;
        inputs.mayManage = m_permissions->canManageSettings;
        // inputs.group and inputs.sprint are set by now. A group without a sprint, the unmapped
        // one for example, gets no sprint callbacks.
        if (inputs.sprint) wireSprintActions(inputs);
        inputs.collapsed = m_collapsed.contains(id);
        inputs.toggle = [this, id] {
            // remove() tells whether the id was there: a collapsed group opens, an open one is
            // inserted and collapses.
            if (!m_collapsed.remove(id)) m_collapsed.insert(id);
            rebuildSoon();
        };
        bool made = false;
        // Reusing the header keeps its widget state, such as the focus, across rebuilds. A new one
        // takes the inputs in its constructor, and made keeps them from being set a second time.
        TaskGroupHeader* header = m_headers.take(id, [&] {
            made = true;
            return new TaskGroupHeader(inputs);
        });
        if (!made) header->setInputs(inputs);
        TaskAddRow* addRow = nullptr;
        if (mayAdd) {
            addRow = m_addRows.take(id, [] { return new TaskAddRow; });
            // The callbacks are assigned on each pass, to new and kept rows alike. They hold only
            // the group's id, so an earlier assignment would mean the same.
            addRow->openAction = [this, id] {
                // m_addGroup holds a single id, so opening the row of one group closes another's
                // at the next rebuild.
                m_addGroup = id;
                rebuildSoon();
            };
            addRow->closeAction = [this, id] {
                // The focus goes back to the list before the field hides (else to the next stop, the rail).
                if (m_addRows.child(id) && m_addRows.child(id)->field()->hasFocus()) m_table->setFocus(Qt::OtherFocusReason);
                // Only its own group is cleared: if another group's row was opened in the
                // meantime, that one stays open.
                if (m_addGroup == id) m_addGroup.reset();
                rebuildSoon();
            };
            addRow->submit = [this, id](QString name) {
                return m_container.notifier(taskListProvider(m_projectId)).add(std::move(name), id);
            };
            addRow->setOpen(m_addGroup == id);
        }
        // m_sectionRows.at(i) belongs to m_groups.at(i) because groupRows() fills both in one go.
        // Without the right to add, addRow is null and the section ends with its last task.
        sections.append(TlTableSection<TaskItem>{header, m_sectionRows.at(i), addRow, inputs.collapsed});
    }
    // Both passes end after the loop, when the header and add row of each current group have been
    // taken.
    m_headers.endPass();
    m_addRows.endPass();
    return sections;
}

// A project without a single group (no statuses yet): the list's empty state, and the add row, which leaves
// the group to the service.
void DeskTaskList::showNoGroups(bool mayAdd) {
    const AppLocalizations& l10n = tlCatalogue(this);
    // The add row is found again inside the kept view, so no second pointer has to be kept in step
    // with it.
    TaskAddRow* addRow = m_noTasks ? m_noTasks->findChild<TaskAddRow*>() : nullptr;
    // The view is rebuilt only when it is missing or the right to add has changed. Otherwise it
    // stays, and with it a name that is half typed.
    if (!m_noTasks || bool(addRow) != mayAdd) {
        m_noTasks = new QWidget;
        auto* column = new QVBoxLayout(m_noTasks);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(4);
        column->addWidget(new TlEmptyState(l10n.deskProjectNoTasks(), {.icon = TlIcons::checklist, .compact = true}));
        // The row found above belongs to the old view, which is about to be replaced, so it must
        // not be used any further.
        addRow = nullptr;
        if (mayAdd) {
            addRow = new TaskAddRow;
            addRow->setMinimumWidth(360);
            addRow->layout()->setContentsMargins(12, 3, 12, 3);  // no row indent to line up with
            addRow->openAction = [this] {
                m_addGroup = kUnmappedGroup;
                rebuildSoon();
            };
            addRow->closeAction = [this] {
                m_addGroup.reset();
                rebuildSoon();
            };
            addRow->submit = [this](QString name) {
                return m_container.notifier(taskListProvider(m_projectId)).add(std::move(name), kUnmappedGroup);
            };
            column->addWidget(addRow, 0, Qt::AlignHCenter);
        }
        m_table->setEmptyView(m_noTasks);  // deletes the view it replaces
    }
    if (addRow) {
        // Lets addRow() find this row under the unmapped group's id.
        m_noGroupsRow = addRow;
        addRow->setOpen(m_addGroup == kUnmappedGroup);
    }
}

// Shown for a non-empty selection, whose count includes selected rows that a filter hides. The
// contents are set before placeBulkBar() measures the bar, and the tab order after setActions(),
// which may have made new buttons.
void DeskTaskList::showBulkBar() {
    const AppLocalizations& l10n = tlCatalogue(this);
    if (!m_selection.isEmpty()) {
        m_bulk->countLabel()->setText(l10n.deskTasksSelected(int(m_selection.size())));
        const QList<TaskBarEntry> actions = taskActions().bar(l10n, targets(std::nullopt));
        m_bulk->setActions(actions);
        m_bulk->followInTabOrder(m_table);
        m_bulk->show();
        m_bulk->raise();
        placeBulkBar();
    } else {
        m_bulk->hide();
    }
}

void DeskTaskList::placeBulkBar() {
    // Centred in the part of the area an open side panel (the task panel) leaves in view, at most as wide
    // as that part leaves beside a margin of 16; narrower, its actions wrap.
    int shown = m_area->width();
    // Panels are searched in the whole window because they are not children of the list; their
    // left edge is converted through global coordinates into the area's own.
    for (DeskSidePanel* panel : window()->findChildren<DeskSidePanel*>()) {
        if (!panel->isVisible()) continue;
        const int left = m_area->mapFromGlobal(panel->mapToGlobal(QPoint(0, 0))).x();
        // Takes the leftmost edge that cuts into the area. A panel starting at or left of the
        // area's edge, or beyond its right side, changes nothing.
        if (left > 0 && left < shown) shown = left;
    }
    QSize size = m_bulk->sizeHint();
    // In an area 1000 wide with a panel from x = 600, shown is 600 and room 568. A bar that wants
    // 640 gets 568 and starts at 16; one that wants 400 keeps it and starts at 100. The lower
    // bound of 0 covers areas narrower than both margins.
    const int room = std::max(0, shown - 2 * 16);
    if (size.width() > room) size = QSize(room, m_bulk->heightForWidth(room));
    // The bar's bottom stays 22 above the area's, so a bar that wraps onto more lines grows
    // upwards.
    m_bulk->setGeometry((shown - size.width()) / 2, m_area->height() - 22 - size.height(), size.width(), size.height());
}

// Serves two kinds of watched objects: the area, for its size, and the list's ancestors, for
// children that come and go. The events are only observed and continue on their way.
bool DeskTaskList::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_area && event->type() == QEvent::Resize) placeBulkBar();
    // A side panel comes or goes beside the list: the bar moves out from under it once it is placed.
    if (watched != m_area && (event->type() == QEvent::ChildAdded || event->type() == QEvent::ChildRemoved) &&
        m_bulk->isVisible()) {
        // ChildAdded arrives before the new child has its place, so measuring waits for the next
        // turn; by then the bar may have been hidden, hence the second test.
        QTimer::singleShot(0, this, [this] {
            if (m_bulk->isVisible()) placeBulkBar();
        });
    }
    return QWidget::eventFilter(watched, event);
}

void DeskTaskList::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The page that holds the list also holds its side panels.
    for (QWidget* up = parentWidget(); up && !m_panelHostWatched; up = up->parentWidget()) {
        // The walk ends below the window, which gets no filter itself. The flag makes this happen
        // at the first show only, when the list has its parents; in the constructor they may still
        // be missing.
        if (up->isWindow()) break;
        up->installEventFilter(this);
    }
    m_panelHostWatched = true;
}

void DeskTaskList::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The area's own resize is caught by the filter; this covers the list as a whole.
    placeBulkBar();
}

// With a row, the call is for that row's menu; with nullopt, for the bar, which works on the
// selection alone. The ids on show go along as the third input.
QStringList DeskTaskList::targets(const std::optional<TaskItem>& row) const {
    return taskTargets(row ? std::optional<QString>((*row)->id) : std::nullopt, m_selection, shownIds());
}

std::optional<TaskItem> DeskTaskList::selectedTask() const {
    // Moving by keyboard needs one clear row, so two or more selected tasks give nothing.
    if (m_selection.size() != 1) return std::nullopt;
    const QString id = *m_selection.begin();
    for (const QList<TaskItem>& rows : m_sectionRows)
        for (const TaskItem& row : rows)
            if (row->id == id) return row;
    // The one selected task is not among the current rows, for example because a filter hides it.
    return std::nullopt;
}

void DeskTaskList::startEditing(const TaskItem& row, const QString& key) {
    // The column comes first, then the row. There is one such field, so starting to edit a cell
    // ends the editing of another.
    m_editing = TaskEditingCell{key, row->id};
    rebuildSoon();
}

void DeskTaskList::toggleSubtasks(const TaskItem& row) {
    // Only the set of open rows changes here. The rebuild then watches the subtasks of a newly
    // opened row, which is what gets them loaded.
    if (!m_expanded.remove(row->id)) m_expanded.insert(row->id);
    rebuildSoon();
}

void DeskTaskList::copyLink(const TaskItem& row) {
    // Slashes at the end are cut so that the joined path has exactly one. The id is
    // percent-encoded, so a "/" in it becomes %2F and does not start a new path segment.
    QString base = build_settings::webAppUrl();
    while (base.endsWith(u'/')) base.chop(1);
    const QString link = base + QStringLiteral("/tallowen/t/") + QString::fromLatin1(QUrl::toPercentEncoding(row->id));
    QGuiApplication::clipboard()->setText(link);
    TlMessenger::of(this).show(tlCatalogue(this).deskTaskLinkCopied());
}

void DeskTaskList::addSubtask(const TaskItem& row) {
    const AppLocalizations& l10n = tlCatalogue(this);
    runFor(this, showTlTextDialog(this, l10n.add(), l10n.addSubtask(), {.hint = l10n.taskNameHint()}),
           [this, row](const std::optional<QString>& name) {
               // No name means that the dialog was left; nothing is opened or written.
               if (!name) return;
               // The parent is opened before the write, so the new subtask is in view as soon as
               // its rows arrive.
               m_expanded.insert(row->id);
               rebuildSoon();
               run(m_container.notifier(taskListProvider(m_projectId)).addSubtask(row, *name));
           });
}

// Builds the actions for the bar and the row menu from the lists and rights of the last rebuild.
// Handlers that change many tasks at once go through confirmHidden(), while archiving and deleting
// ask their own questions.
TaskActions DeskTaskList::taskActions() {
    const auto confirmed = [this](QStringList ids, std::function<void()> go) {
        confirmHidden(ids, tlCatalogue(this).update(), std::move(go));
    };
    // A function instead of a stored reference: the controller is looked up when the write starts,
    // which may be long after, once a question has been answered.
    const auto list = [this]() -> TaskListController& { return m_container.notifier(taskListProvider(m_projectId)); };
    TaskActions a;
    a.statuses = m_statuses;
    a.priorities = m_priorities;
    a.phases = m_phases;
    a.mayEdit = m_permissions->canEditTasks;
    a.mayDelete = m_permissions->canDeleteTasks;
    a.mayAdd = m_permissions->canCreateTasks && !m_query->isArchived;
    a.mayReorder = mayReorder();
    a.archived = m_query->isArchived;
    a.onStatus = [this, confirmed, list](const QStringList& ids, const StatusOption& status) {
        // The ids and the option's id are copied, because a dialog may stay open across rebuilds
        // that replace the lists they came from.
        confirmed(ids, [this, list, ids, id = status->id] { run(list().bulkSetStatus(ids, id)); });
    };
    a.onPriority = [this, confirmed, list](const QStringList& ids, const PriorityOption& priority) {
        confirmed(ids, [this, list, ids, id = priority->id] { run(list().bulkSetPriority(ids, id)); });
    };
    a.onPhase = [this, confirmed, list](const QStringList& ids, const PhaseOption& phase) {
        confirmed(ids, [this, list, ids, id = phase->id] { run(list().bulkSetPhase(ids, id)); });
    };
    a.onAssignToMe = [this, confirmed, list](const QStringList& ids) {
        confirmed(ids, [this, list, ids] { run(list().bulkAssignToMe(ids)); });
    };
    a.onArchive = [this](const QStringList& ids) { archiveTasks(ids); };
    a.onDelete = [this](const QStringList& ids) { deleteTasks(ids); };
    a.members = m_members;
    a.labels = m_labels;
    a.onAssign = [this, confirmed, list](const QStringList& ids, const TaskMember& member) {
        confirmed(ids, [this, list, ids, id = member->teamMemberId] { run(list().bulkAssign(ids, id)); });
    };
    a.onLabel = [this, confirmed, list](const QStringList& ids, const TaskLabel& label) {
        confirmed(ids, [this, list, ids, id = label->id] { run(list().bulkAddLabel(ids, id)); });
    };
    // "Create Task Template": the chosen tasks, as the list holds them, shaped as trees.
    a.onSaveTemplate = [this](const QStringList& ids) {
        // Removing an id when its task is found means that a task is taken once, even if it turns
        // up again in a later list.
        QSet<QString> wanted(ids.begin(), ids.end());
        QList<TaskItem> chosen;
        const auto take = [&](const QList<TaskItem>& rows) {
            for (const TaskItem& task : rows)
                if (wanted.remove(task->id)) chosen.append(task);
        };
        // Reads the controllers and not the table's rows: first the groups' tasks, then the
        // subtasks of the parents that are open.
        for (const TaskGroup& group : loadedList(m_container.read(taskListProvider(m_projectId)))) take(group->tasks);
        for (const QString& parent : std::as_const(m_expanded))
            take(loadedList(m_container.read(subtaskRowsProvider(SubtaskRowsKey{parent, m_projectId}))));
        // If none of the ids is held any longer, no dialog opens.
        if (chosen.isEmpty()) return;
        runFor(this, showTaskTemplateDialog(this, m_container, std::nullopt, templateTasksFrom(chosen)), [](bool) {});
    };
    a.onDueDate = [this](const QStringList& ids) { bulkDate(ids, true); };
    a.onStartDate = [this](const QStringList& ids) { bulkDate(ids, false); };
    // The row handlers get run() as a function, so their writes are handled like the ones started
    // here.
    setTaskRowHandlers(a, this, m_container, m_projectId, [this](QCoro::Task<> write) { run(std::move(write)); });
    return a;
}

// The calls hold a copy of the row, as the menu may outlive the list of rows it was opened from.
// The entries act on targets(row), while open, rename, copy link and the moves concern this one
// row.
QList<TaskMenuEntry> DeskTaskList::menuEntries(const TaskItem& row) {
    TaskMenuCalls calls;
    calls.open = [this, row] {
        if (m_openTask) m_openTask(row);
    };
    calls.copyLink = [this, row] { copyLink(row); };
    calls.rename = [this, row] { startEditing(row, kNameColumnId); };
    calls.addSubtask = [this, row] { addSubtask(row); };
    calls.moveUp = [this, row] { nudge(row, -1); };
    calls.moveDown = [this, row] { nudge(row, +1); };
    return taskActions().menu(tlCatalogue(this), targets(row), calls, row);
}

void DeskTaskList::openMenu(const TaskItem& row, const QPoint& globalPos) {
    m_menuTarget = row;
    openTaskActionsMenu(menuEntries(row), m_table, globalPos);
}

// Moves a row one place among its siblings: step is -1 for up and +1 for down.
void DeskTaskList::nudge(const TaskItem& row, int step) {
    if (!row->parentTaskId) {
        const AsyncValue<QList<TaskGroup>> list = m_container.read(taskListProvider(m_projectId));
        for (const TaskGroup& group : loadedList(list)) {
            // The index counts the group's own tasks and not the table's rows, where open subtasks
            // lie in between: with A, A1, A2, B on show, B is at 3 in the table but at 1 in
            // group->tasks.
            for (int i = 0; i < group->tasks.size(); ++i) {
                if (group->tasks.at(i)->id != row->id) continue;
                // At the end of its group a row has no next place; nudgeIndex() then gives nothing
                // and no write starts.
                if (const std::optional<int> next = nudgeIndex(i, step, int(group->tasks.size())))
                    run(m_container.notifier(taskListProvider(m_projectId)).reorder(row, group->id, *next));
                return;
            }
        }
        return;
    }
    // Subtasks move only among the rows of their own parent, and the parent's controller stores
    // the order.
    const auto provider = subtaskRowsProvider(SubtaskRowsKey{*row->parentTaskId, m_projectId});
    const QList<TaskItem> rows = loadedList(m_container.read(provider));
    for (int i = 0; i < rows.size(); ++i) {
        if (rows.at(i)->id != row->id) continue;
        if (const std::optional<int> next = nudgeIndex(i, step, int(rows.size())))
            run(m_container.notifier(provider).reorder(row, *next));
        return;
    }
}

// Asked by the table during a drag, so it only computes. A top-level task may go to another group;
// a subtask only where subtaskDropIndex() finds a place for it, the same test that moveBefore()
// applies.
bool DeskTaskList::canDrop(const TaskItem& dragged, int section, const TaskItem* before) const {
    if (!dragged->parentTaskId) return true;
    if (section < 0 || section >= m_sectionRows.size()) return false;
    return subtaskDropIndex(dragged, m_sectionRows.at(section), before).has_value();
}

void DeskTaskList::moveBefore(const TaskItem& dragged, int section, const TaskItem* before) {
    // A section number that no longer matches a group, for instance after a regrouping during the
    // drag, is ignored.
    if (section < 0 || section >= m_groups.size()) return;
    const TaskGroup group = m_groups.at(section);
    const QList<TaskItem>& rows = m_sectionRows.at(section);
    if (!dragged->parentTaskId) {
        // The drop is seen in terms of table rows, but the controller counts top-level tasks. Both
        // lists are passed, so that open subtasks between them do not shift the index.
        const std::optional<int> index = topLevelDropIndex(dragged, group->tasks, rows, before);
        if (index) run(m_container.notifier(taskListProvider(m_projectId)).reorder(dragged, group->id, *index));
        return;
    }
    const std::optional<int> index = subtaskDropIndex(dragged, rows, before);
    // No index means that the drop would not be a valid move, and nothing is written.
    if (!index) return;
    run(m_container.notifier(subtaskRowsProvider(SubtaskRowsKey{*dragged->parentTaskId, m_projectId})).reorder(dragged, *index));
}

void DeskTaskList::deleteTasks(const QStringList& ids) {
    if (ids.isEmpty()) return;
    const AppLocalizations& l10n = tlCatalogue(this);
    const QSet<QString> shown(shownIds().begin(), shownIds().end());
    // Selected tasks that the table does not show are counted and named in the question, so nobody
    // deletes more than they think.
    const int hidden = hiddenCount(ids, shown);
    QString message = l10n.deskDeleteTasksBody();
    if (hidden > 0) message += u' ' + l10n.deskSelectedHidden(hidden);
    runFor(this,
           showTlConfirm(this, l10n.delete_(), l10n.deskDeleteTasksTitle(int(ids.size())),
                         {.message = message, .icon = TlIcons::deleteIcon, .destructive = true}),
           [this, ids](bool confirmed) {
               if (!confirmed) return;
               // The tasks the question named, whatever changed while it was open.
               run(m_container.notifier(taskListProvider(m_projectId)).bulkDelete(ids), [this, ids] {
                   // The selection is read again after the write, and only the deleted ids leave
                   // it; tasks selected in the meantime stay. A failed write does not get here, so
                   // the selection remains for another try.
                   QSet<QString> next = m_selection;
                   for (const QString& id : ids) next.remove(id);
                   setSelection(next);
                   TlMessenger::of(this).success(tlCatalogue(this).deskTasksDeleted(int(ids.size())));
               });
           });
}

// Asks before a change that reaches tasks out of view, and otherwise runs go at once, before
// returning. With three ids of which two are shown, hidden is 1 and the question appears; go runs
// only after a yes.
void DeskTaskList::confirmHidden(const QStringList& ids, const QString& confirmLabel, std::function<void()> go) {
    const QSet<QString> shown(shownIds().begin(), shownIds().end());
    const int hidden = hiddenCount(ids, shown);
    if (hidden == 0) {
        go();
        return;
    }
    const AppLocalizations& l10n = tlCatalogue(this);
    runFor(this,
           showTlConfirm(this, confirmLabel, l10n.deskBulkChangeTasksTitle(int(ids.size())),
                         {.message = l10n.deskSelectedHidden(hidden)}),
           [go = std::move(go)](bool confirmed) {
               if (confirmed) go();
           });
}

void DeskTaskList::archiveTasks(const QStringList& ids) {
    if (ids.isEmpty()) return;
    const AppLocalizations& l10n = tlCatalogue(this);
    // Noted once, so the label, the question and the write agree even if the person switches to
    // the other view before answering.
    const bool archivedView = m_query->isArchived;
    confirmHidden(ids, archivedView ? l10n.deskUnarchive() : l10n.deskArchive(), [this, ids, archivedView] {
        // The tasks the question named, whatever changed while it was open.
        run(m_container.notifier(taskListProvider(m_projectId)).bulkArchive(ids, archivedView), [this, ids] {
            // Archived or restored tasks leave the current view, so they leave the selection too.
            QSet<QString> next = m_selection;
            for (const QString& id : ids) next.remove(id);
            setSelection(next);
        });
    });
}

// ---- dates ----

void DeskTaskList::wireDatePickers(TaskTableScope& s) {
    s.pickStartDate = [this](const TaskItem& row) { pickDate(row, false); };
    s.pickDueDate = [this](const TaskItem& row) { pickDate(row, true); };
    s.pickCustomDate = [this](const TaskItem& row, const CustomColumn& column) { pickCustomDate(row, column); };
}

void DeskTaskList::pickDate(const TaskItem& row, bool due) {
    // Checked here as well as in the cells, since the rights are those of now and may differ from
    // when the cell was drawn.
    if (!m_permissions->canEditTasks || row->isReadOnly) return;
    const AppLocalizations& l10n = tlCatalogue(this);
    const std::optional<QDateTime> current = due ? row->endDate : row->startDate;
    const QDateTime now = m_container.read(clockProvider)->now();
    runFor(this, showDateSheet(this, current, now, due ? l10n.fieldDueDate() : l10n.fieldStartDate()),
           [this, row, due](const std::optional<DateSheetResult>& result) {
               // Two different outcomes: no result means that the sheet was left and nothing
               // changes, while a result without a date means that the date was cleared and is
               // written as nullopt.
               if (!result) return;
               // The day is the one on the person's own calendar: an instant of 23:00 UTC on 4 May
               // is 5 May for someone two hours ahead, and taking the UTC date would store the day
               // before.
               const std::optional<QDate> day =
                   result->date ? std::optional<QDate>(result->date->toLocalTime().date()) : std::nullopt;
               if (!row->parentTaskId) {
                   auto& list = m_container.notifier(taskListProvider(m_projectId));
                   if (due) run(list.setEndDate(row, day));
                   else run(list.setStartDate(row, day));
               } else {
                   auto& rows = m_container.notifier(subtaskRowsProvider(SubtaskRowsKey{*row->parentTaskId, m_projectId}));
                   if (due) run(rows.setEndDate(row, day));
                   else run(rows.setStartDate(row, day));
               }
           });
}

void DeskTaskList::pickCustomDate(const TaskItem& row, const CustomColumn& column) {
    if (!m_permissions->canEditTasks || row->isReadOnly) return;
    // A row without a value for this column gives an empty QVariant, and the sheet is meant to
    // start from what customDateValue() makes of it.
    const std::optional<QDateTime> current = customDateValue(row->customValues.value(column->key));
    const QDateTime now = m_container.read(clockProvider)->now();
    // The callback needs only the key, so it does not hold on to the column, which may be renamed
    // or removed while the sheet is open.
    const QString key = column->key;
    runFor(this, showDateSheet(this, current, now, column->name), [this, row, key](const std::optional<DateSheetResult>& result) {
        if (!result) return;
        // The service keeps the day as an instant in UTC; a cleared value is null.
        const QVariant value = result->date ? QVariant(result->date->toUTC().toString(Qt::ISODateWithMs)) : QVariant();
        if (!row->parentTaskId) {
            run(m_container.notifier(taskListProvider(m_projectId)).setCustomValue(row, key, value));
        } else {
            run(m_container.notifier(subtaskRowsProvider(SubtaskRowsKey{*row->parentTaskId, m_projectId}))
                    .setCustomValue(row, key, value));
        }
    });
}

void DeskTaskList::bulkDate(const QStringList& ids, bool due) {
    if (ids.isEmpty()) return;
    const AppLocalizations& l10n = tlCatalogue(this);
    const QDateTime now = m_container.read(clockProvider)->now();
    // The sheet starts without a date, because the chosen tasks may each have a different one.
    runFor(this, showDateSheet(this, std::nullopt, now, due ? l10n.fieldDueDate() : l10n.fieldStartDate()),
           [this, ids, due](const std::optional<DateSheetResult>& result) {
               if (!result) return;
               const std::optional<QDate> day =
                   result->date ? std::optional<QDate>(result->date->toLocalTime().date()) : std::nullopt;
               // The date comes first and the question about hidden tasks second, so leaving the
               // sheet ends the matter without a question. The cleared date goes through the same
               // path and clears it for the tasks in ids.
               confirmHidden(ids, tlCatalogue(this).update(), [this, ids, due, day] {
                   auto& list = m_container.notifier(taskListProvider(m_projectId));
                   if (due) run(list.bulkSetDueDate(ids, day));
                   else run(list.bulkSetStartDate(ids, day));
               });
           });
}

}  // namespace tallowen

#include "moc_desk_task_list.cpp"
