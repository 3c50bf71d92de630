/*
 * Shows a project's tasks as a row of columns and turns clicks, menu choices and drags into
 * writes. rebuild() watches the providers, buildColumns() hands each column its inputs and
 * callbacks, and the callbacks either change view state and queue a rebuild or start a write
 * through run(). Expanded cards, collapsed columns and the column being added to are kept in the
 * board, so they outlast a rebuild. During a drag the board itself holds the mouse and keyboard,
 * from beginCardDrag() or beginColumnDrag() until endDrag(), which runs before the drop is
 * written.
 */
#include "desktop/pages/project/board/desk_board.h"

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedLayout>
#include <QTimer>
#include <QVBoxLayout>

#include "core/state/clock_provider.h"
#include "core/state/state.h"
#include "core/state/state_watcher.h"
#include "core/widgets/tl_keyed.h"
#include "core/theme/tl_colors.h"
#include "core/theme/tl_icon.h"
#include "core/theme/tl_shadow.h"
#include "core/theme/tl_theme.h"
#include "core/utils/async.h"
#include "core/utils/build_settings.h"
#include "core/utils/clock.h"
#include "core/utils/errors.h"
#include "core/widgets/tl_button.h"
#include "core/widgets/tl_dialog.h"
#include "core/widgets/tl_notice.h"
#include "core/widgets/tl_paint.h"
#include "core/widgets/tl_state_views.h"
#include "core/widgets/tl_texts.h"
#include "core/widgets/tl_text_binding.h"
#include "desktop/navigation/desk_router.h"
#include "desktop/pages/project/board/board_rules.h"
#include "desktop/pages/project/task_list/task_actions.h"
#include "desktop/widgets/task_cells.h"
#include "desktop/pages/project/task_list/task_list_filters.h"
#include "desktop/pages/project/header/project_header_actions.h"
#include "features/tasks/application/board_columns.h"
#include "features/tasks/application/project_updates.h"
#include "features/tasks/application/subtask_rows_controller.h"
#include "features/tasks/application/task_detail_controller.h"
#include "features/tasks/application/task_list_controller.h"
#include "features/tasks/application/task_list_logic.h"
#include "features/tasks/application/task_query_controller.h"
#include "features/tasks/presentation/widgets/board_column_sheet.h"
#include "features/tasks/presentation/widgets/field_pickers.h"
#include "features/tasks/presentation/widgets/multi_pickers.h"
#include "l10n/gen/app_localizations.h"
#include "l10n/localization_scope.h"

namespace tallowen {

namespace {

// Gives an empty list while the value is loading or has failed. A caller can't tell that from a
// list that is really empty, which is why rebuild() tests the task list itself before it uses it.
template <class T>
QList<T> boardLoaded(const AsyncValue<QList<T>>& value) {
    return value.hasValue() ? value.value() : QList<T>();
}

// Keeps the board columns alive while their move runs.
QCoro::Task<> runColumnMove(std::shared_ptr<const BoardColumns> columns, BoardColumnMove move) {
    // Both parameters are taken by value, so the coroutine owns them across the wait. A move of
    // kind none ends without a call.
    if (move.kind == BoardColumnMove::Kind::status) co_await columns->move(move.order, move.id, move.target);
    else if (move.kind == BoardColumnMove::Kind::phase) co_await columns->movePhase(move.order, move.id, move.target);
}

// The picture that follows the pointer while something is dragged.
class BoardDragImage : public QWidget {
public:
    BoardDragImage(const QPixmap& picture, QWidget* parent) : QWidget(parent), m_picture(picture) {
        // The picture lies under the pointer for the whole drag, so it must not take part in mouse
        // handling itself.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        // The size is in logical pixels: a picture 600 pixels wide with a device pixel ratio of 2
        // makes a widget 300 wide.
        resize(picture.deviceIndependentSize().toSize());
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.drawPixmap(0, 0, m_picture);
    }

private:
    QPixmap m_picture;
};

// The card's picture for a drag: 272 wide with its shadow, turned by 0.03 radians around its centre.
QPixmap cardDragPicture(BoardCard* card, QPoint& grab) {
    const qreal dpr = card->devicePixelRatioF();
    const QPixmap face = card->grab();
    const QSizeF size = face.deviceIndependentSize();
    // Room for the shadow, which reaches 12 below the card and 6 to each side, and for the corners
    // that the turn pushes outwards.
    const int margin = 28;
    // The pixmap is allocated in device pixels and then told its ratio, so all the drawing below
    // can use logical units and stays sharp on a dense screen.
    QPixmap out((size + QSizeF(2 * margin, 2 * margin)).toSize() * dpr);
    out.setDevicePixelRatio(dpr);
    out.fill(Qt::transparent);
    QPainter p(&out);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // The origin goes to the card's centre for the turn and then back to its top-left corner.
    // Without the first step the card would swing around the picture's corner. The angle comes to
    // about 1.7 degrees.
    p.translate(margin + size.width() / 2, margin + size.height() / 2);
    p.rotate(0.03 * 180.0 / M_PI);
    p.translate(-size.width() / 2, -size.height() / 2);
    const QColor shade = tlWithAlpha(TlContext::tl(card).shade, TlContext::isDark(card) ? 0.45 : 0.16);
    // Six rounded shapes lie on top of each other, each one larger on every side and moved 6 down
    // as a whole. Near the card they all overlap and further out fewer do, so the shadow fades.
    // The last one starts level with the card's top and ends 12 below its bottom.
    for (int i = 1; i <= 6; ++i)
        p.fillPath(tlRoundedPath(QRectF(QPointF(-i, -i + 6), size + QSizeF(2 * i, 2 * i)), 10 + i), tlWithAlpha(shade, 0.16));
    p.drawPixmap(QPointF(0, 0), face);
    p.end();
    // With the margin this is (68, 48). For a pointer at (300, 200) the picture goes to (232,
    // 152), and the card inside it, before the turn, starts at (260, 180).
    grab = QPoint(40 + margin, 20 + margin);  // the card's top-left 40 left of and 20 above the pointer
    return out;
}

}  // namespace

// ---- board ----

DeskBoard::DeskBoard(Container& container, QString projectId, std::function<void(const TaskItem&)> openTask, QWidget* parent)
    : QWidget(parent), m_container(container), m_projectId(std::move(projectId)), m_openTask(std::move(openTask)) {
    // The bar shows its add button only while the user may create tasks (the rights may come later).
    std::function<void()> add = [this] {
        // The rights are read at the click and not when the callback is made, so a later change of
        // rights counts.
        if (m_permissions->canCreateTasks) deskOpenQuickAdd(this, m_container, m_projectId);
    };
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_filters = new TaskListFilters(container, m_projectId, false, add);
    column->addWidget(m_filters);
    auto* divider = new QWidget;
    divider->setFixedHeight(1);
    divider->setObjectName(QStringLiteral("taskListDivider"));
    divider->setAutoFillBackground(true);
    column->addWidget(divider);
    m_area = new QWidget;
    m_stack = new QStackedLayout(m_area);
    m_rowScroll = new QScrollArea;
    m_rowScroll->setFrameShape(QFrame::NoFrame);
    m_rowScroll->setFocusPolicy(Qt::NoFocus);  // the cards and column controls take the keys; a stop here shows nothing
    // The row takes the height of the viewport and scrolls only sideways.
    m_rowScroll->setWidgetResizable(true);
    m_rowScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_rowScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_rowWidget = new QWidget;
    m_rowLayout = new QHBoxLayout(m_rowWidget);
    m_rowLayout->setContentsMargins(16, 14, 16, 14);
    m_rowLayout->setSpacing(12);
    m_rowScroll->setWidget(m_rowWidget);
    m_stack->addWidget(m_rowScroll);
    column->addWidget(m_area, 1);
    setFocusPolicy(Qt::NoFocus);

    // Made after the layout, because rebuild() works on the stack, the scroll area and the row
    // layout created above.
    m_watcher = new StateWatcher(container, this, [this] { rebuild(); });
    // New texts are applied by a full rebuild through the watcher, so the watcher has to exist
    // before this binding.
    tlBindTexts(this, [this](const AppLocalizations&) { m_watcher->rebuild(); });
}

DeskBoard::~DeskBoard() {
    if (m_drag) releaseMouse();
}

// Null for an unknown group and also for a collapsed one, which has a strip in place of a column
// view. Callers have to check the result.
BoardColumnView* DeskBoard::column(const QString& groupId) const {
    return m_columns.value(groupId);
}

BoardCollapsedColumn* DeskBoard::collapsedColumn(const QString& groupId) const {
    return m_strips.value(groupId);
}

int DeskBoard::cardWidgetCount() const {
    int count = 0;
    // Collapsed columns are not in this map, so their tasks add nothing to the count.
    for (const auto& c : m_columns)
        if (c) count += int(c->list()->cards().size());
    return count;
}

void DeskBoard::rebuildSoon() {
    // Several changes before the event loop turns again share one rebuild. The delay also lets the
    // control whose click caused the change finish its event before the rebuild may remove it.
    if (m_rebuildQueued) return;
    m_rebuildQueued = true;
    // With the board as the timer's context, the call is dropped if the board is destroyed first.
    QTimer::singleShot(0, this, [this] { m_watcher->rebuild(); });
}

// Runs a write and reports how it went: `done` gets true on success and false on failure, after
// the error has been shown. Callers therefore add no error notice of their own, and `done` may be
// empty.
void DeskBoard::run(QCoro::Task<> write, std::function<void(bool)> done) {
    runFor(this, std::move(write), [done] {
        if (done) done(true);
    }, [this, done](const AppException& error) {
        TlMessenger::of(this).error(error);
        if (done) done(false);
    });
}

void DeskBoard::comingSoon(const QString& what) {
    TlMessenger::of(this).show(tlCatalogue(this).deskComingSoonTitle(what));
}

void DeskBoard::rebuild() {
    // Cleared first, so a change made while this rebuild runs can queue another one.
    m_rebuildQueued = false;
    // All the providers are watched before the first early return below. A board that still shows
    // its loading or error view thus already follows everything the columns will need.
    const AsyncValue<QList<TaskGroup>> list = m_watcher->watch(taskListProvider(m_projectId));
    m_query = m_watcher->watch(taskQueryProvider(m_projectId));
    m_permissions = m_watcher->watch(projectPermissionsProvider(m_projectId));
    m_priorities = boardLoaded(m_watcher->watch(taskPrioritiesProvider));
    m_statuses = boardLoaded(m_watcher->watch(taskStatusesProvider(m_projectId)));
    m_phases = boardLoaded(m_watcher->watch(projectPhasesProvider(m_projectId)));
    m_members = boardLoaded(m_watcher->watch(projectMembersProvider(m_projectId)));
    m_labels = boardLoaded(m_watcher->watch(projectLabelsProvider(m_projectId)));
    m_watcher->watch(boardColumnsProvider(m_projectId));  // kept while the board is shown

    // Only one state view exists at a time. The old one goes through deleteLater, because the
    // error view may still be inside its own retry signal when it is replaced.
    const auto showState = [this](QWidget* view) {
        if (m_stateView) m_stateView->deleteLater();
        m_stateView = view;
        m_stack->addWidget(view);
        m_stack->setCurrentWidget(view);
    };
    // On this path m_groups and the column widgets stay as they were, hidden behind the state
    // view, so the columns find their widgets again once the list has a value.
    if (!list.hasValue()) {
        if (list.hasError()) {
            auto* error = new TlErrorState(list.error(), true);
            connect(error, &TlErrorState::retry, this, [this] { run(m_container.notifier(taskListProvider(m_projectId)).refresh()); });
            showState(error);
        } else {
            showState(new TlSkeletonList(6));
        }
        return;
    }
    // The drags, column moves and menu entries all work on this list, so their indexes refer to
    // the columns as they are shown.
    m_groups = withDistinctStatusTitles(list.value(), m_statuses);
    bool allEmpty = true;
    for (const TaskGroup& g : std::as_const(m_groups)) allEmpty = allEmpty && g->tasks.isEmpty();
    // The empty view appears only when a search or a filter is set. A project without tasks and
    // without filters still gets its columns, so a first task can be added there. A search of
    // blanks alone does not count as one.
    if (allEmpty && (!m_query->search.trimmed().isEmpty() || m_query.filterCount() >= 1)) {
        const AppLocalizations& l10n = tlCatalogue(this);
        // An empty view that is already up is kept, so typing on in the search does not replace it
        // with each rebuild.
        if (!qobject_cast<TlEmptyState*>(m_stateView.data()))
            showState(new TlEmptyState(l10n.emptySearchTitle(), {.message = l10n.emptyFilteredBody(), .icon = TlIcons::viewKanban}));
        return;
    }
    if (m_stateView) {
        m_stateView->deleteLater();
        m_stateView = nullptr;
    }
    m_stack->setCurrentWidget(m_rowScroll);
    buildColumns();
}

// Gathers what one card shows and may do. The columns get this method as a callback and ask it for
// each row, so it reads the board's state at the time of the call. Pickers that are left unset
// mean that the user may not edit.
BoardCardInputs DeskBoard::cardInputs(const TaskItem& row) {
    BoardCardInputs in;
    in.projectId = m_projectId;
    in.row = row;
    // beginCardDrag() tests this flag again. An archived view and a read-only task each rule out
    // dragging, even for a user who may edit.
    in.draggable = m_permissions->canEditTasks && !m_query->isArchived && !row->isReadOnly;
    in.expanded = m_expanded.contains(row->id);
    // A task without a priority, or with one that is not in the loaded options, leaves the field
    // unset.
    for (const PriorityOption& p : std::as_const(m_priorities))
        if (row->priorityId && p->id == *row->priorityId) in.priority = p;
    in.done = isDoneRow(row, m_statuses);
    in.now = m_container.read(clockProvider)->now();
    if (LocalizationScope* localization = LocalizationScope::find(this)) in.locale = localization->locale();
    else in.locale = QLocale(QLocale::English, QLocale::UnitedStates);
    const QString id = row->id;
    // The subtask rows are watched only for an open card that has subtasks, so closed cards hold
    // no subscription.
    if (in.expanded && row->subTasksCount > 0) {
        const auto provider = subtaskRowsProvider(SubtaskRowsKey{id, m_projectId});
        in.subtasks = m_watcher->watch(provider);
        // The key is built again from copies, because this callback may run long after this method
        // has returned.
        in.retrySubtasks = [this, id] { m_container.invalidate(*subtaskRowsProvider(SubtaskRowsKey{id, m_projectId})); };
    }
    in.toggle = [this, id] { toggleCard(id); };
    in.open = [this](const TaskItem& r) {
        if (m_openTask) m_openTask(r);
    };
    in.openMenu = [this, row](const QPoint& at) { openMenu(row, at); };
    if (m_permissions->canEditTasks) {
        in.pickDue = [this, row] { pickDue(row); };
        in.changeAssignees = [this, id] { showAssigneesSheet(this, m_container, TaskDetailKey{m_projectId, id}); };
    }
    return in;
}

// Builds one part per group in the order of m_groups and lets the keyed children match them to the
// existing widgets. Called by rebuild(), and directly by beginCardDrag() when the card's place has
// to empty without waiting for the queue.
void DeskBoard::buildColumns() {
    const bool mayEdit = m_permissions->canEditTasks;
    const bool mayAdd = m_permissions->canCreateTasks && !m_query->isArchived;
    const bool cardsMovable = mayEdit && !m_query->isArchived;
    const bool phase = m_query->grouping == TaskGrouping::phase;
    const bool columnsEditable = canEditColumns(m_query->grouping, m_permissions);
    // Phase columns have a second way to become movable: the right to manage the settings is
    // enough there, even where the columns can't be edited.
    const bool columnsMovable = columnsEditable || (phase && m_permissions->canManageSettings);
    QSet<QString> priorityIds;
    for (const PriorityOption& p : std::as_const(m_priorities)) priorityIds.insert(p->id);

    // The row's columns are kept by their group (a collapsed one as its strip): a change hands the kept ones
    // their inputs, so a column's scroll position, a card being added and the focus stay.
    if (!m_boardParts) {
        // The stretch goes in once, on the first build; adding it in each build would pile up
        // stretches in the row.
        m_rowLayout->addStretch(1);
        m_boardParts = new TlKeyedChildren(m_rowLayout);
    }
    QList<TlKeyedPart> parts;
    for (int i = 0; i < m_groups.size(); ++i) {
        const TaskGroup& group = m_groups.at(i);
        const QString id = group->id;
        if (m_collapsed.contains(id)) {
            // The prefix is part of the key, so collapsing a group swaps its widget: `column:`
            // plus the id disappears and `strip:` plus the id takes its place.
            parts.append({QStringLiteral("strip:") + id, [] { return new BoardCollapsedColumn; },
                          [this, group, id](QWidget* w) {
                              auto* strip = static_cast<BoardCollapsedColumn*>(w);
                              strip->setGroup(group);
                              strip->expand = [this, id] { setCollapsed(id, false); };
                          }});
            continue;
        }
        BoardColumnInputs in;
        in.group = group;
        in.projectId = m_projectId;
        in.index = i;
        // dragMoved() sets the drop line straight on the view. Passing it here as well keeps the
        // line when a rebuild happens in the middle of a drag.
        if (m_dropTarget && m_dropTarget->first == id) in.dropIndex = m_dropTarget->second;
        in.draggedTask = m_dragged;
        in.acceptsCards = cardsMovable;
        in.canAdd = mayAdd;
        in.adding = m_adding == id;
        in.expanded = m_expanded;
        in.priorityIds = priorityIds;
        // Handed on as a function, so the column asks for a card's inputs when it needs them.
        in.cardInputs = [this](const TaskItem& row) { return cardInputs(row); };
        in.startAdding = [this, id] { startAdding(id); };
        in.cancelAdding = [this] { cancelAdding(); };
        // The result goes back to the column through `done`, so it learns whether the task was
        // added.
        in.submitAdd = [this, id](QString name, std::function<void(bool)> done) {
            run(m_container.notifier(taskListProvider(m_projectId)).add(std::move(name), id), std::move(done));
        };
        in.collapse = [this, id] { setCollapsed(id, true); };
        if (columnsEditable)
            in.editColumn = [this, group] { showBoardColumnSheet(this, m_container, m_groups, m_projectId, group); };
        // The first column asks about a move to -1 and the last about one past the end. Both are
        // refused, and the matching callback stays empty.
        const bool left = boardCanMove(m_groups, i, i - 1, columnsMovable, phase);
        const bool right = boardCanMove(m_groups, i, i + 1, columnsMovable, phase);
        if (left) in.moveLeft = [this, id, i] { moveColumn(id, i - 1); };
        if (right) in.moveRight = [this, id, i] { moveColumn(id, i + 1); };
        // Shown even where one direction is blocked. The first of three movable columns still gets
        // the controls, with only moveRight set.
        in.showMoves = columnsMovable && !(phase && id == kUnmappedGroup);
        if (columnsMovable && !(phase && id == kUnmappedGroup)) {
            // Left empty for a column that may not move. dragMoved() reads an empty callback as
            // "no highlight here" and dragReleased() as "nothing to call".
            in.columnDropped = [this, i](const QString& dropped) { moveColumn(dropped, i); };
            in.startColumnDrag = [this](const QString& groupId, const QPoint& press) { beginColumnDrag(groupId, press); };
        }
        parts.append({QStringLiteral("column:") + id,
                      [this] {
                          auto* view = new BoardColumnView;
                          // Set once, when the view is created: the handler gets the card as an
                          // argument, so it does not depend on the inputs of one build.
                          view->list()->onCardDrag = [this](BoardCard* card, const QPoint& at) { beginCardDrag(card, at); };
                          return view;
                      },
                      [in](QWidget* w) { static_cast<BoardColumnView*>(w)->setInputs(in); }});
    }
    if (columnsEditable) {
        parts.append({QStringLiteral("add-column"),
                      [this] {
                          auto* button = new TlButton(QString(), TlButtonVariant::outline);
                          button->setLeadingIcon(TlIcons::add);
                          button->setFixedSize(BoardColumnView::kWidth, 48);
                          connect(button, &TlButton::clicked, this,
                                  [this] { showBoardColumnSheet(this, m_container, m_groups, m_projectId); });
                          return button;
                      },
                      [this](QWidget* w) { static_cast<TlButton*>(w)->setText(tlCatalogue(this).addColumn()); }});
    }
    m_boardParts->setParts(parts);
    // The lookups by group.
    m_columns.clear();
    m_strips.clear();
    for (const TaskGroup& group : std::as_const(m_groups)) {
        if (auto* view = static_cast<BoardColumnView*>(m_boardParts->child(QStringLiteral("column:") + group->id)))
            m_columns.insert(group->id, view);
        if (auto* strip = static_cast<BoardCollapsedColumn*>(m_boardParts->child(QStringLiteral("strip:") + group->id)))
            m_strips.insert(group->id, strip);
    }
    m_addColumn = m_boardParts->child(QStringLiteral("add-column"));
    // Without an alignment the layout would centre the fixed 48-high button vertically in the tall
    // row.
    if (m_addColumn) m_rowLayout->setAlignment(m_addColumn, Qt::AlignTop);
}

// ---- view state ----

void DeskBoard::toggleCard(const QString& taskId) {
    // remove() tells whether the id was there, so one call both tests and closes; only a card that
    // was not open is inserted.
    if (!m_expanded.remove(taskId)) m_expanded.insert(taskId);
    rebuildSoon();
}

void DeskBoard::setCollapsed(const QString& groupId, bool collapsed) {
    if (collapsed) m_collapsed.insert(groupId);
    else m_collapsed.remove(groupId);
    rebuildSoon();
}

void DeskBoard::startAdding(const QString& groupId) {
    // A single value, so starting in one column ends the adding in another.
    m_adding = groupId;
    rebuildSoon();
}

void DeskBoard::cancelAdding() {
    m_adding.reset();
    rebuildSoon();
}

// ---- writes ----

void DeskBoard::nudge(const TaskItem& row, int delta) {
    // The current list is read from the container, not from m_groups, so the step starts from the
    // task's latest place. While the list has no value it is empty and nothing is sent.
    const QList<TaskGroup> groups = boardLoaded(m_container.read(taskListProvider(m_projectId)));
    const std::optional<std::pair<int, int>> place = boardTaskPlace(groups, row->id);
    if (!place) return;
    const TaskGroup& group = groups.at(place->first);
    // The index counts the group without the task, as in a drop. In A, B, C, moving B down gives
    // 2, which is the end of A, C. Moving A up gives -1 and stops below.
    const int next = place->second + delta;
    if (next < 0 || next >= group->tasks.size()) return;
    run(m_container.notifier(taskListProvider(m_projectId)).reorder(row, group->id, next));
}

// The move controls and a dropped column both end here, so the Unmapped rule is applied once more
// by boardColumnMove() before anything is sent.
void DeskBoard::moveColumn(const QString& groupId, int target) {
    const BoardColumnMove move = boardColumnMove(m_groups, groupId, target, m_query->grouping);
    if (move.kind == BoardColumnMove::Kind::none) return;
    run(runColumnMove(m_container.read(boardColumnsProvider(m_projectId)), move));
}

// Writes the result of a card drag. The index has to come from the list's own hit test, which
// leaves out the dragged card.
void DeskBoard::drop(const TaskItem& row, const QString& groupId, int index) {
    m_dropTarget.reset();
    m_dragged.reset();
    rebuildSoon();
    const bool cardsMovable = m_permissions->canEditTasks && !m_query->isArchived;
    // Only a manual sort has an order that a drop can set. Under another sort the index is ignored
    // and a drop changes at most the group.
    const bool mayReorder = cardsMovable && m_query->sort == TaskSort::manual;
    const BoardDrop what = boardDrop(m_groups, row->id, groupId, index, cardsMovable, mayReorder);
    auto& list = m_container.notifier(taskListProvider(m_projectId));
    if (what.kind == BoardDrop::Kind::reorder) run(list.reorder(row, groupId, what.index));
    else if (what.kind == BoardDrop::Kind::move) run(list.moveTo(row, groupId));
}

void DeskBoard::copyLink(const TaskItem& row) {
    QGuiApplication::clipboard()->setText(boardTaskLink(build_settings::webAppUrl(), m_projectId, row->id));
    TlMessenger::of(this).show(tlCatalogue(this).deskTaskLinkCopied());
}

// Only offered on a card while the user may edit; see cardInputs().
void DeskBoard::pickDue(const TaskItem& row) {
    const QDateTime now = m_container.read(clockProvider)->now();
    runFor(this, showDateSheet(this, row->endDate, now, tlCatalogue(this).fieldDueDate()),
           [this, row](const std::optional<DateSheetResult>& result) {
               // No result leaves the date as it is, while a result without a date goes on as an
               // empty day.
               if (!result) return;
               // The day is taken in local time: 22:30 UTC on a Monday is already Tuesday in a
               // zone two hours ahead.
               const std::optional<QDate> day = result->date ? std::optional<QDate>(result->date->toLocalTime().date()) : std::nullopt;
               run(m_container.notifier(taskListProvider(m_projectId)).setEndDate(row, day));
           });
}

void DeskBoard::bulkDate(const QStringList& ids, bool due) {
    const AppLocalizations& l10n = tlCatalogue(this);
    const QDateTime now = m_container.read(clockProvider)->now();
    // The sheet opens without a date, since only ids are known here and the tasks may have
    // different ones.
    runFor(this, showDateSheet(this, std::nullopt, now, due ? l10n.fieldDueDate() : l10n.fieldStartDate()),
           [this, ids, due](const std::optional<DateSheetResult>& result) {
               if (!result) return;
               const std::optional<QDate> day = result->date ? std::optional<QDate>(result->date->toLocalTime().date()) : std::nullopt;
               auto& list = m_container.notifier(taskListProvider(m_projectId));
               if (due) run(list.bulkSetDueDate(ids, day));
               else run(list.bulkSetStartDate(ids, day));
           });
}

void DeskBoard::rename(const TaskItem& row) {
    const AppLocalizations& l10n = tlCatalogue(this);
    runFor(this, showTlTextDialog(this, l10n.save(), l10n.rename(), {.initial = row->name}),
           [this, row](const std::optional<QString>& name) {
               if (!name) return;
               const QString trimmed = name->trimmed();
               // An empty name and one that differs only by blanks around it cause no write.
               if (trimmed.isEmpty() || trimmed == row->name) return;
               run(m_container.notifier(taskListProvider(m_projectId)).rename(row, trimmed));
           });
}

void DeskBoard::addSubtask(const TaskItem& row) {
    const AppLocalizations& l10n = tlCatalogue(this);
    runFor(this, showTlTextDialog(this, l10n.add(), l10n.addSubtask(), {.hint = l10n.taskNameHint()}),
           [this, row](const std::optional<QString>& name) {
               if (!name || name->trimmed().isEmpty()) return;
               // The card is opened before the write starts, so the new subtask has a place to
               // show up.
               m_expanded.insert(row->id);
               rebuildSoon();
               run(m_container.notifier(taskListProvider(m_projectId)).addSubtask(row, name->trimmed()));
           });
}

void DeskBoard::deleteTasks(const QStringList& ids) {
    const AppLocalizations& l10n = tlCatalogue(this);
    runFor(this,
           showTlConfirm(this, l10n.delete_(), l10n.deskDeleteTasksTitle(int(ids.size())),
                         {.message = l10n.deskDeleteTasksBody(), .icon = TlIcons::deleteIcon, .destructive = true}),
           [this, ids](bool confirmed) {
               if (!confirmed) return;
               // Success is reported only after the write has finished; a failure has already been
               // shown by run().
               run(m_container.notifier(taskListProvider(m_projectId)).bulkDelete(ids), [this, ids](bool ok) {
                   if (ok) TlMessenger::of(this).success(tlCatalogue(this).deskTasksDeleted(int(ids.size())));
               });
           });
}

// Builds the menu for one card. The handlers take lists of ids, so the card goes in as a list of
// one, and calls that need the whole row capture a copy of it.
QList<TaskMenuEntry> DeskBoard::menuEntries(const TaskItem& row) {
    const AppLocalizations& l10n = tlCatalogue(this);
    const QStringList ids{row->id};
    const bool mayEdit = m_permissions->canEditTasks;
    // The same condition as in drop(), so moving up and down is offered exactly where a drop may
    // set the order.
    const bool mayReorder = mayEdit && m_query->sort == TaskSort::manual && !m_query->isArchived;
    // Looks the notifier up at each call, so no handler keeps a reference to it while the menu is
    // open.
    const auto list = [this]() -> TaskListController& { return m_container.notifier(taskListProvider(m_projectId)); };
    TaskActions a;
    a.statuses = m_statuses;
    a.priorities = m_priorities;
    a.phases = m_phases;
    a.members = m_members;
    a.labels = m_labels;
    a.mayEdit = mayEdit;
    a.mayDelete = m_permissions->canDeleteTasks;
    a.mayAdd = m_permissions->canCreateTasks && !m_query->isArchived;
    a.mayReorder = mayReorder;
    a.archived = m_query->isArchived;
    a.onStatus = [this, list](const QStringList& ids, const StatusOption& status) { run(list().bulkSetStatus(ids, status->id)); };
    a.onPriority = [this, list](const QStringList& ids, const PriorityOption& priority) {
        run(list().bulkSetPriority(ids, priority->id));
    };
    a.onPhase = [this, list](const QStringList& ids, const PhaseOption& phase) { run(list().bulkSetPhase(ids, phase->id)); };
    a.onAssignToMe = [this, list](const QStringList& ids) { run(list().bulkAssignToMe(ids)); };
    // The flag is read when the entry is chosen and tells the controller which of the two views
    // the tasks are in.
    a.onArchive = [this, list](const QStringList& ids) { run(list().bulkArchive(ids, m_query->isArchived)); };
    a.onDelete = [this](const QStringList& ids) { deleteTasks(ids); };
    a.onAssign = [this, list](const QStringList& ids, const TaskMember& member) {
        run(list().bulkAssign(ids, member->teamMemberId));
    };
    a.onLabel = [this, list](const QStringList& ids, const TaskLabel& label) { run(list().bulkAddLabel(ids, label->id)); };
    a.onDueDate = [this](const QStringList& ids) { bulkDate(ids, true); };
    a.onStartDate = [this](const QStringList& ids) { bulkDate(ids, false); };
    // The shared handlers send their writes through run() too, so their errors are shown in the
    // same way.
    setTaskRowHandlers(a, this, m_container, m_projectId, [this](QCoro::Task<> write) { run(std::move(write)); });
    TaskMenuCalls calls;
    calls.open = [this, row] {
        if (m_openTask) m_openTask(row);
    };
    calls.copyLink = [this, row] { copyLink(row); };
    calls.rename = [this, row] { rename(row); };
    calls.addSubtask = [this, row] { addSubtask(row); };
    calls.moveUp = [this, row] { nudge(row, -1); };
    calls.moveDown = [this, row] { nudge(row, +1); };
    QList<TaskMenuEntry> entries = a.menu(l10n, ids, calls, row);

    // The twin of dragging the card across: one entry per column, the card's own shown but disabled. They
    // follow the single-task entries.
    if (mayEdit && !m_query->isArchived && !row->isReadOnly) {
        const std::optional<std::pair<int, int>> place = boardTaskPlace(m_groups, row->id);
        QList<TaskMenuEntry> columns;
        for (int g = 0; g < m_groups.size(); ++g) {
            const TaskGroup& group = m_groups.at(g);
            TaskMenuEntry entry;
            entry.label = group->title;
            if (group->color) entry.swatch = colorFromHex(*group->color);
            // An entry without an action is the disabled one. A task that is in no group has no
            // place, and then all the columns stay available.
            if (!(place && place->first == g))
                entry.action = [this, row, groupId = group->id] { run(m_container.notifier(taskListProvider(m_projectId)).moveTo(row, groupId)); };
            columns.append(entry);
        }
        // The block goes in at the first divider, or at the end if there is none. With open, link,
        // divider, delete and two columns, the result is open, link, divider, column, column,
        // divider, delete.
        qsizetype at = 0;
        while (at < entries.size() && entries.at(at).kind != TaskMenuEntry::Kind::divider) ++at;
        columns.prepend(TaskMenuEntry::divider());
        for (qsizetype i = 0; i < columns.size(); ++i) entries.insert(at + i, columns.at(i));
    }
    return entries;
}

void DeskBoard::openMenu(const TaskItem& row, const QPoint& globalPos) {
    // While a state view covers the row there is no card to open a menu for.
    if (!m_rowScroll->isVisible()) return;
    m_menuTarget = row;
    // The card is the menu's anchor (the focus goes back to it); the menu opens at the pointer.
    QWidget* anchor = nullptr;
    // The search stops at the first column that has the card. If none has it, the scroll area
    // serves as the anchor.
    for (const auto& view : std::as_const(m_columns))
        if (view && !anchor) anchor = view->list()->cardFor(row->id);
    openTaskActionsMenu(menuEntries(row), anchor ? anchor : m_rowScroll, globalPos);
}

// ---- dragging ----

BoardColumnView* DeskBoard::columnAt(const QPoint& globalPos) const {
    const QPoint inViewport = m_rowScroll->viewport()->mapFromGlobal(globalPos);
    // A column scrolled out of the row keeps its geometry and still counts as visible, so the
    // viewport is tested first. Otherwise a pointer beside the board could hit a hidden column.
    if (!m_rowScroll->viewport()->rect().contains(inViewport)) return nullptr;
    for (const auto& view : m_columns) {
        if (!view || !view->isVisible()) continue;
        if (view->rect().contains(view->mapFromGlobal(globalPos))) return view;
    }
    return nullptr;
}

void DeskBoard::beginCardDrag(BoardCard* card, const QPoint& pressPos) {
    // One drag at a time: a second start would replace m_drag while the first picture is still
    // shown.
    if (m_drag || !card->inputs().draggable) return;
    Q_UNUSED(pressPos);
    QPoint grab;
    // The picture has to be taken before buildColumns() below empties the card's place.
    const QPixmap picture = cardDragPicture(card, grab);
    // The row is copied, because the card widget may change or go away before the drop needs it.
    m_drag = Drag{false, card->inputs().row, {}, grab};
    m_dragged = card->inputs().row->id;
    m_dragImage = new BoardDragImage(picture, this);
    m_dragImage->move(mapFromGlobal(QCursor::pos()) - grab);
    m_dragImage->show();
    m_dragImage->raise();
    // From here on the mouse events come to the board, whichever widget the press began on. The
    // keyboard is taken so that Escape can cancel.
    grabMouse(Qt::ClosedHandCursor);
    grabKeyboard();
    buildColumns();  // the card's place empties at once
    // A first step right away shows the drop place before the pointer moves again.
    dragMoved(card->isVisible() ? card->mapToGlobal(pressPos) : QCursor::pos());
}

void DeskBoard::beginColumnDrag(const QString& groupId, const QPoint& pressPos) {
    BoardColumnView* view = m_columns.value(groupId);
    if (m_drag || !view) return;
    const QPixmap face = view->header()->grab();
    QPixmap faded(face.size());
    faded.setDevicePixelRatio(face.devicePixelRatio());
    // A new pixmap has undefined content, so it is cleared before the half-transparent header is
    // drawn on it.
    faded.fill(Qt::transparent);
    {
        // The inner block ends the painter before the pixmap is passed on.
        QPainter p(&faded);
        p.setOpacity(0.85);
        p.drawPixmap(0, 0, face);
    }
    // The press point serves as the grab offset, so the header picture stays under the pointer
    // where it was taken hold of. Unlike a card, the column keeps its place during the drag.
    m_drag = Drag{true, {}, groupId, pressPos};
    m_dragImage = new BoardDragImage(faded, this);
    m_dragImage->move(mapFromGlobal(view->header()->mapToGlobal(QPoint(0, 0))));
    m_dragImage->show();
    m_dragImage->raise();
    grabMouse(Qt::ClosedHandCursor);
    grabKeyboard();
}

void DeskBoard::dragMoved(const QPoint& globalPos) {
    if (!m_drag) return;
    if (m_dragImage) m_dragImage->move(mapFromGlobal(globalPos) - m_drag->grab);
    BoardColumnView* over = columnAt(globalPos);
    if (m_drag->column) {
        // Every column is set on each step, so the one the pointer has just left loses its
        // highlight. The dragged column itself is never marked.
        for (const auto& view : std::as_const(m_columns))
            if (view) view->setColumnHover(view == over && view->inputs().columnDropped && view->groupId() != m_drag->groupId);
        return;
    }
    // Outside the columns, or over one that takes no cards, the drop line is removed and a release
    // there does nothing.
    if (!over || !over->inputs().acceptsCards) {
        if (m_dropTarget) {
            const QString was = m_dropTarget->first;
            m_dropTarget.reset();
            if (BoardColumnView* view = m_columns.value(was)) {
                view->list()->setHovered(false);
                view->setDropIndex(std::nullopt);
            }
        }
        return;
    }
    const int index = over->list()->indexAt(over->list()->mapFromGlobal(globalPos).y());
    // Most steps stay within the same gap between cards; they end here without touching a column.
    if (m_dropTarget && m_dropTarget->first == over->groupId() && m_dropTarget->second == index) return;
    const std::optional<std::pair<QString, int>> was = m_dropTarget;
    m_dropTarget = std::pair<QString, int>{over->groupId(), index};
    // Only the columns whose drop line changes take new inputs.
    if (was && was->first != over->groupId()) {
        if (BoardColumnView* view = m_columns.value(was->first)) {
            view->list()->setHovered(false);
            view->setDropIndex(std::nullopt);
        }
    }
    over->list()->setHovered(true);
    over->setDropIndex(index);
}

// Decides everything first, then ends the drag, then writes. endDrag() clears m_drag, so the drag
// is copied, and so is the column's callback, which a rebuild could replace.
void DeskBoard::dragReleased(const QPoint& globalPos) {
    if (!m_drag) return;
    const Drag drag = *m_drag;
    BoardColumnView* over = columnAt(globalPos);
    std::optional<std::pair<QString, int>> target;
    // Measured again at the release point, which may differ from the last move that dragMoved()
    // saw.
    if (!drag.column && over && over->inputs().acceptsCards)
        target = std::pair<QString, int>{over->groupId(), over->list()->indexAt(over->list()->mapFromGlobal(globalPos).y())};
    std::function<void(const QString&)> columnDropped;
    // A column released over itself leaves the callback empty, so nothing is sent.
    if (drag.column && over && over->groupId() != drag.groupId) columnDropped = over->inputs().columnDropped;
    endDrag();
    if (target) drop(drag.row, target->first, target->second);
    if (columnDropped) columnDropped(drag.groupId);
}

void DeskBoard::dragCancelled() {
    endDrag();
}

void DeskBoard::endDrag() {
    // Makes a second call harmless, for instance Escape after the drag has already ended.
    if (!m_drag) return;
    // Cleared before the grabs are released, so an event that arrives through the release finds no
    // drag.
    m_drag.reset();
    releaseMouse();
    releaseKeyboard();
    if (m_dragImage) {
        m_dragImage->deleteLater();
        m_dragImage = nullptr;
    }
    for (const auto& view : std::as_const(m_columns))
        if (view) {
            view->setColumnHover(false);
            view->list()->setHovered(false);
        }
    m_dragged.reset();
    m_dropTarget.reset();
    // The card returns to its place and the drop line disappears with this rebuild, which passes
    // neither a dragged task nor a drop index.
    rebuildSoon();
}

void DeskBoard::mouseMoveEvent(QMouseEvent* event) {
    if (m_drag) {
        dragMoved(event->globalPosition().toPoint());
        return;
    }
    QWidget::mouseMoveEvent(event);
}

void DeskBoard::mouseReleaseEvent(QMouseEvent* event) {
    // Releasing another button during a drag does not end it; only the left one drops.
    if (m_drag && event->button() == Qt::LeftButton) {
        dragReleased(event->globalPosition().toPoint());
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

void DeskBoard::keyPressEvent(QKeyEvent* event) {
    // Reaches the board during a drag because of the keyboard grab. Without a drag, Escape goes to
    // the base class like any other key.
    if (m_drag && event->key() == Qt::Key_Escape) {
        dragCancelled();
        return;
    }
    QWidget::keyPressEvent(event);
}

}  // namespace tallowen

#include "moc_desk_board.cpp"
