/*
 * Lays out a task's fields in one or two columns and opens the editor that belongs to each. A
 * state or language change, or a new task from the host, runs a rebuild through one StateWatcher:
 * it picks the visible fields, makes a row for each, and hands them to the grid, which places them
 * by height. Most rows are thrown away and made again, so focus is carried over by field and
 * position, while three rows with editors of their own are kept. Taps lead to coroutines that wait
 * for a sheet or dialog, check that the list still exists, and then write through a controller.
 */
#include "features/tasks/presentation/panel/task_field_list.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QPointer>
#include <QResizeEvent>
#include <QTimer>
#include <QVBoxLayout>

#include "core/state/clock_provider.h"
#include "core/state/state.h"
#include "core/state/state_watcher.h"
#include "core/theme/tl_colors.h"
#include "core/theme/tl_theme.h"
#include "core/utils/async.h"
#include "core/utils/clock.h"
#include "core/utils/date_texts.h"
#include "core/widgets/tl_avatar.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_pill.h"
#include "core/widgets/tl_progress.h"
#include "core/widgets/tl_switch.h"
#include "core/widgets/tl_text_binding.h"
#include "core/widgets/tl_texts.h"
#include "core/widgets/tl_wrap_layout.h"
#include "features/auth/application/auth_controller.h"
#include "features/projects/application/project_actions.h"
#include "features/projects/data/project_detail.h"
#include "features/projects/data/project_epics_api.h"
#include "features/releases/data/releases_api.h"
#include "features/tasks/application/project_updates.h"
#include "features/tasks/application/task_detail_controller.h"
#include "features/tasks/application/task_sections.h"
#include "features/tasks/presentation/panel/task_custom_fields.h"
#include "features/tasks/presentation/panel/task_field_values.h"
#include "core/widgets/tl_run_write.h"
#include "features/tasks/presentation/panel/task_recurring.h"
#include "features/tasks/presentation/widgets/dependency_picker.h"
#include "features/tasks/presentation/widgets/field_pickers.h"
#include "features/tasks/presentation/widgets/multi_pickers.h"
#include "features/time/application/task_time.h"
#include "features/time/application/time_math.h"
#include "l10n/gen/app_localizations.h"

namespace tallowen {

namespace {

// A pair of rows spans twice the row width plus this gap, so it has to agree with the room
// fieldRowWidth leaves: at a row width of 200 the second row starts at x 216 and ends at 416.
constexpr int kColumnGap = 16;
constexpr int kLineGap = 2;

// A row with wrapping content gets taller as it narrows, so its height is asked for at the width
// it will really have; other rows fall back on their size hint.
int rowHeight(const QWidget* row, int width) {
    return row->hasHeightForWidth() ? row->heightForWidth(width) : row->sizeHint().height();
}

// Widgets side by side that wrap, for values made of several pieces.
QWidget* wrapRow(const QList<QWidget*>& items, int spacing = 6) {
    auto* box = new QWidget;
    auto* wrap = new TlWrapLayout(box, spacing, 4);
    for (QWidget* item : items) wrap->addWidget(item);
    box->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    return box;
}

// The avatars of members with a count of the ones not resolved.
TlAvatarStack* memberStack(const QList<TaskMember>& members, int hidden) {
    // Unresolved members go in as nameless people after the real ones, and the maximum counts just
    // the resolved, up to 4. Two resolved and one hidden give a list of three with a maximum of 2;
    // none resolved gives a maximum of 0.
    auto* stack = new TlAvatarStack(22, 4);
    QList<TlPerson> people;
    for (const TaskMember& m : members) people.append({m->name, m->avatarUrl.value_or(QString())});
    for (int i = 0; i < hidden; ++i) people.append({QString(), QString()});
    stack->setMax(members.isEmpty() ? 0 : qMin(int(members.size()), 4));
    stack->setPeople(people);
    return stack;
}

// Returns a copy of the list, or an empty one when the state holds no value. Callers therefore
// can't tell a list that has not arrived from one that is really empty.
template <class T>
QList<T> listOr(const AsyncValue<QList<T>>& value) {
    return value.valueOrNull() ? *value.valueOrNull() : QList<T>{};
}

}  // namespace

// ---- grid ----

PanelFieldGrid::PanelFieldGrid(QWidget* parent) : QWidget(parent) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
}

// Replaces the shown rows. An old row that is also in the new list stays, one named in keep is
// hidden but remains a child of the grid for a later call, and the rest are deleted. The caller
// must hold its own pointer to a hidden row, since m_rows drops it.
void PanelFieldGrid::setRows(const QList<QWidget*>& rows, const QList<QWidget*>& keep) {
    for (QWidget* old : std::as_const(m_rows)) {
        if (rows.contains(old)) continue;
        if (keep.contains(old)) {
            old->hide();
            continue;
        }
        // The rebuild may have been started by a control inside this very row, so it is left alive
        // until control is back in the event loop.
        old->deleteLater();
    }
    m_rows = rows;
    for (QWidget* row : std::as_const(m_rows)) {
        // A kept row stays where it is: moving it would take the focus from a field being typed in.
        if (row->parentWidget() != this) row->setParent(this);
        // Needed for both kinds of row: setParent hides a widget, and a kept row may have been
        // hidden by an earlier call.
        row->show();
    }
    // New rows don't change the grid's own size, so no resize event would place them. The parent
    // layout is told afterwards, because the height needed may differ.
    place(width(), true);
    updateGeometry();
}

// Walks the rows line by line and returns the total height; geometry is set just when apply is
// true. Measuring and placing share this walk so that the height reported is the height used. With
// two columns and heights 20, 30 and 24, the first line is 30 high, the second starts at y 32, and
// the result is 56.
int PanelFieldGrid::place(int width, bool apply) const {
    const int rowWidth = fieldRowWidth(width);
    // fieldRowWidth gives back the full width when there is one column, so a different value means
    // two.
    const bool two = rowWidth != width;
    int y = 0;
    for (int i = 0; i < m_rows.size(); i += two ? 2 : 1) {
        const int left = rowHeight(m_rows[i], rowWidth);
        // The last row of an odd count has no neighbour; it keeps the half width and sets the line
        // height alone.
        const int right = two && i + 1 < m_rows.size() ? rowHeight(m_rows[i + 1], rowWidth) : 0;
        const int line = qMax(left, right);
        if (apply) {
            m_rows[i]->setGeometry(0, y, rowWidth, line);
            if (two && i + 1 < m_rows.size()) m_rows[i + 1]->setGeometry(rowWidth + kColumnGap, y, rowWidth, line);
        }
        y += line + kLineGap;
    }
    // Takes off the gap after the last line. Without rows y is still 0, and the bound keeps the
    // result from being -2.
    return qMax(0, y - kLineGap);
}

int PanelFieldGrid::heightForWidth(int width) const {
    return place(width, false);
}

QSize PanelFieldGrid::sizeHint() const {
    // Before the first layout the current width may be tiny, which would make wrapping rows ask
    // for far too much height; 320 is the least width measured with.
    const int width = qMax(this->width(), 320);
    return QSize(width, place(width, false));
}

QSize PanelFieldGrid::minimumSizeHint() const {
    return QSize(240, 0);
}

void PanelFieldGrid::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    place(event->size().width(), true);
}

// ---- the field list ----

TaskFieldList::TaskFieldList(Container& container, TaskKey key, const TaskDetail& task, bool canEdit,
                             TaskFieldHooks hooks, QWidget* parent)
    : QWidget(parent), m_container(container), m_key(std::move(key)), m_task(task), m_canEdit(canEdit),
      m_hooks(std::move(hooks)), m_grid(new PanelFieldGrid) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    column->addWidget(m_grid);
    m_custom = new PanelCustomFields(
        container, m_key, task, canEdit,
        [](const QString& label, QWidget* value) -> QWidget* { return new PanelFieldRow(label, value, {}, 120); },
        m_hooks.addCustomColumn);
    column->addWidget(m_custom);
    column->addStretch(1);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // The callback can't do anything before m_watcher is assigned, because rebuild returns while
    // it is null. The text binding follows, as its callback goes through m_watcher too.
    m_watcher = new StateWatcher(container, this, [this] { rebuild(); });
    tlBindTexts(this, [this](const AppLocalizations&) {
        if (m_watcher) m_watcher->rebuild();
    });
}

TaskFieldList::~TaskFieldList() {
    // Deleted here, not left to ~QWidget, which deletes children after the members of this class
    // are gone; a callback at that point would use destroyed state.
    delete m_watcher;
    m_watcher = nullptr;
}

// The task and the edit right are stored before the watcher runs, since the row methods read them
// from the members. The custom fields keep their own copy and are updated separately.
void TaskFieldList::setTask(const TaskDetail& task, bool canEdit) {
    m_task = task;
    m_canEdit = canEdit;
    m_custom->setTask(task, canEdit);
    if (m_watcher) m_watcher->rebuild();
}

int TaskFieldList::heightForWidth(int width) const {
    return layout()->totalHeightForWidth(width);
}

// Gives the row from the latest rebuild, or null when the field is not shown. Don't hold on to the
// result: the next rebuild replaces it unless it is one of the three kept rows.
PanelFieldRow* TaskFieldList::row(TaskFieldRow field) const {
    for (const auto& entry : m_rowsByField)
        if (entry.first == field) return entry.second;
    return nullptr;
}

namespace {

// The controls of a row that Tab stops at, in the order they were made.
QList<QWidget*> rowStops(QWidget* row) {
    QList<QWidget*> stops;
    // A widget that has not been shown yet also reports itself hidden, and the rows of a rebuild
    // are examined in that state. The explicit flag singles out controls that were hidden on
    // purpose. Controls that take focus by click alone are left out.
    for (QWidget* w : row->findChildren<QWidget*>())
        if ((w->focusPolicy() & Qt::TabFocus) && w->isEnabled() &&
            !(w->isHidden() && w->testAttribute(Qt::WA_WState_ExplicitShowHide)))
            stops.append(w);
    return stops;
}

}  // namespace

// Reached through m_watcher, from a state change, setTask or the text binding. The order matters:
// the focus is noted while the old rows are still known, the rows are made, their label widths are
// evened out, and then the grid measures and places them.
void TaskFieldList::rebuild() {
    if (!m_watcher) return;
    // A control with the focus goes with its row: its counterpart in the new row takes the focus, so a change
    // made by keys (watching, a picked value) does not leave the keyboard nowhere.
    std::optional<TaskFieldRow> focusedField;
    qsizetype focusedStop = 0;
    if (QWidget* focus = QApplication::focusWidget(); focus && isAncestorOf(focus)) {
        for (const auto& [field, row] : std::as_const(m_rowsByField)) {
            if (row && row->isAncestorOf(focus)) {
                focusedField = field;
                // indexOf gives -1 when the focused widget is not a Tab stop, and that counts as
                // the first stop.
                focusedStop = qMax<qsizetype>(0, rowStops(row).indexOf(focus));
            }
        }
    }
    // loaded points into project, so this local has to live as long as the pointer is used. Until
    // the project has a value loaded is null, and the visible rows are chosen without it.
    const AsyncValue<ProjectDetail> project = m_watcher->watch(projectDetailProvider(m_key.projectId));
    const ProjectDetail* loaded = project.valueOrNull();
    const bool software = isSoftwareProject(loaded);
    const ProgressRows progress = progressRows(loaded, m_task);
    m_shown = visibleFieldRows(software, progress);

    QList<QWidget*> rows;
    QList<QPair<TaskFieldRow, PanelFieldRow*>> byField;
    for (TaskFieldRow field : std::as_const(m_shown)) {
        PanelFieldRow* row = makeRow(field);
        rows.append(row);
        byField.append({field, row});
    }
    // Replaced before the grid lets go of the old rows, so row() doesn't hand out one that is due
    // for deletion.
    m_rowsByField = byField;
    // One label column for all rows: 84 wide, or as wide as the longest word of a label (up to 120, so the
    // value keeps its room in a half-width row), so that no label is broken inside a word.
    int labelWidth = 84;
    for (const auto& entry : byField) labelWidth = qMax(labelWidth, entry.second->labelWordWidth());
    // Word widths of 70 and 97 give 97 for all rows; one of 140 gives 120.
    labelWidth = qMin(labelWidth, 120);
    for (const auto& entry : byField) entry.second->setLabelWidth(labelWidth);
    // Names the rows that must survive even when their field is not visible now, so the state in
    // their editors is there if the field comes back. One that has not been made yet is null and
    // is skipped.
    QList<QWidget*> keep;
    for (QWidget* kept : {static_cast<QWidget*>(m_weightRow.data()), static_cast<QWidget*>(m_progressRow.data()),
                          static_cast<QWidget*>(m_recurringRow.data())})
        if (kept) keep.append(kept);
    m_grid->setRows(rows, keep);
    updateGeometry();
    if (!focusedField) return;
    PanelFieldRow* now = row(*focusedField);
    // The new row may have fewer controls than the old one. Focus on index 2 of a row that now has
    // two stops goes to index 1; with no row or no stops the focus is not restored.
    const QList<QWidget*> stops = now ? rowStops(now) : QList<QWidget*>();
    if (stops.isEmpty()) return;
    // The new row shows once the layout has placed it; the focus follows then.
    QPointer<QWidget> target = stops.at(qMin(focusedStop, stops.size() - 1));
    QPointer<PanelFieldRow> shown = now;
    // The list as context cancels the call if it is destroyed first. Both pointers are guarded
    // because another rebuild may delete this row before the timer fires.
    QTimer::singleShot(0, this, [target, shown] {
        QWidget* focus = QApplication::focusWidget();
        // When a kept row held the focus it is still there, perhaps with text half typed, so a
        // focus already inside the row is left alone.
        if (target && shown && !(focus && shown->isAncestorOf(focus))) target->setFocus(Qt::OtherFocusReason);
    });
}

// Makes the row for a field or, for weight, progress and recurring, refreshes the kept one. New
// rows have no parent until the grid adopts them in setRows. Must run within a rebuild, as most
// branches watch state through m_watcher.
PanelFieldRow* TaskFieldList::makeRow(TaskFieldRow field) {
    const AppLocalizations& l10n = tlCatalogue(this);
    const bool editable = m_canEdit;
    switch (field) {
        case TaskFieldRow::assignees: return assigneesRow();
        case TaskFieldRow::dates: return datesRow();
        case TaskFieldRow::estimate: return estimateRow();
        case TaskFieldRow::labels: return labelsRow();
        case TaskFieldRow::storyPoints:
            // Called for the subscription alone: a change of the project then leads to a rebuild
            // and a new value widget. The epic and release branches do the same with their lists.
            m_watcher->watch(projectDetailProvider(m_key.projectId));
            return new PanelFieldRow(l10n.deskStoryPoints(), new StoryPointsValue(m_container, m_key, m_task, editable, this));
        case TaskFieldRow::issueType:
            return new PanelFieldRow(l10n.deskCpaColType(), new IssueTypeValue(m_container, m_key, m_task, editable, this));
        case TaskFieldRow::epic:
            m_watcher->watch(projectEpicsProvider(m_key.projectId));
            return new PanelFieldRow(l10n.epcdEpic(), new EpicValue(m_container, m_key, m_task, editable, this));
        case TaskFieldRow::release:
            m_watcher->watch(releasesProvider(m_key.projectId));
            return new PanelFieldRow(l10n.tpxRelease(), new ReleaseValue(m_container, m_key, m_task, editable, this));
        case TaskFieldRow::blocked:
            return new PanelFieldRow(l10n.deskRlBlocked(), new BlockedValue(m_container, m_key, m_task, editable, this));
        case TaskFieldRow::weight:
            // Made the first time the field shows and reused from then on. Later passes must
            // therefore push in whatever may have changed: the edit right, and the label, whose
            // language can switch while the row lives. Unlike the other two kept editors, this one
            // is not given the task.
            if (!m_weightRow) {
                m_weight = new WeightValue(m_container, m_key, editable, this);
                m_weightRow = new PanelFieldRow(l10n.tpxWeight(), m_weight);
            }
            m_weight->setEditable(editable);
            m_weightRow->labelWidget()->setText(l10n.tpxWeight());
            return m_weightRow;
        case TaskFieldRow::progress:
            if (!m_progressRow) {
                m_progress = new ProgressValue(m_container, m_key, m_task, editable, this);
                m_progressRow = new PanelFieldRow(l10n.deskPsProgress(), m_progress);
            }
            // Also runs right after construction, so a new and a reused editor take the same path;
            // without it a kept editor would go on showing the old task.
            m_progress->setTask(m_task, editable);
            m_progressRow->labelWidget()->setText(l10n.deskPsProgress());
            return m_progressRow;
        case TaskFieldRow::phase: return phaseRow();
        case TaskFieldRow::billable: return billableRow();
        case TaskFieldRow::recurring:
            if (!m_recurringRow) {
                m_recurring = new RecurringValue(m_container, m_key, m_task, editable, this);
                m_recurringRow = new PanelFieldRow(l10n.deskRecurring(), m_recurring);
            }
            m_recurring->setTask(m_task, editable);
            m_recurringRow->labelWidget()->setText(l10n.deskRecurring());
            return m_recurringRow;
        case TaskFieldRow::blockedBy: return blockedByRow();
        case TaskFieldRow::reporter: return reporterRow();
        case TaskFieldRow::watchers: return watchersRow();
    }
    // Reached just for a value outside the cases above. An empty row keeps the result non-null,
    // which rebuild relies on when it calls methods on each row.
    return new PanelFieldRow(QString(), new QWidget);
}

// Wraps an action so that it does nothing once the list is gone, and returns an empty function
// when the action is not offered. The action receives the list as an argument, so it works on the
// current task and rights and needs no captured this.
std::function<void()> TaskFieldList::tapWhileAlive(bool offered, std::function<void(TaskFieldList&)> run) {
    if (!offered) return {};
    return [self = QPointer<TaskFieldList>(this), run = std::move(run)] {
        if (self) run(*self);
    };
}

PanelFieldRow* TaskFieldList::assigneesRow() {
    const AppLocalizations& l10n = tlCatalogue(this);
    const QList<TaskMember> members = listOr(m_watcher->watch(projectMembersProvider(m_key.projectId)));
    QList<TaskMember> resolved;
    // Assignees lead the outer loop, so the avatars follow the task's order and not the member
    // list's.
    for (const QString& id : m_task->assignees)
        for (const TaskMember& m : members)
            if (m->teamMemberId == id) resolved.append(m);
    // Assignees without a matching member: three ids of which two are found leave 1. While the
    // members have no value, all of them count here.
    const int hidden = int(m_task->assignees.size() - resolved.size());
    QWidget* value;
    // The text for no assignee depends on the task's own ids, so a member list that has not
    // arrived yet gives a stack with a count instead of claiming nobody is assigned.
    if (resolved.isEmpty() && m_task->assignees.isEmpty()) {
        value = panelValueText(l10n.deskCrNoneAssignee(), true);
    } else {
        auto* box = new QWidget;
        auto* row = new QHBoxLayout(box);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(6);
        row->addWidget(memberStack(resolved, hidden));
        // Looks at resolved members alone: one known and two hidden still show the known name
        // beside the stack.
        if (resolved.size() == 1) row->addWidget(panelValueText(resolved.first()->name, false), 1);
        else row->addStretch(1);
        value = box;
    }
    return new PanelFieldRow(l10n.assigneesLabel(), value, tapWhileAlive(m_canEdit, [](TaskFieldList& list) {
                                 showAssigneesSheet(&list, list.m_container, TaskDetailKey{list.m_key.projectId, list.m_key.taskId});
                             }));
}

PanelFieldRow* TaskFieldList::datesRow() {
    const AppLocalizations& l10n = tlCatalogue(this);
    const QLocale locale(l10n.localeName());
    // Captures locals by reference, which is fine because it runs just within this method. The tap
    // outlives the method and so takes start by value.
    const auto link = [&](const std::optional<QDateTime>& date, bool start) {
        const QString text = date ? formatSkeleton(*date, "MMMd", locale) : l10n.notSet();
        auto* l = new PanelFieldLink(text, tapWhileAlive(m_canEdit, [start](TaskFieldList& list) { list.editDate(start); }), !date);
        // The visible text is a bare date, the same for both links, so the accessible name says
        // which date it is.
        l->setAccessibleName((start ? l10n.fieldStartDate() : l10n.fieldDueDate()) + QStringLiteral(": ") + text);
        return l;
    };
    auto* arrow = new PanelFieldLink(QStringLiteral("→"), {}, true);
    return new PanelFieldRow(l10n.deskDates(), wrapRow({link(m_task->startDate, true), arrow, link(m_task->endDate, false)}, 2));
}

PanelFieldRow* TaskFieldList::estimateRow() {
    const AppLocalizations& l10n = tlCatalogue(this);
    const AsyncValue<TaskTimeLogs> time = m_watcher->watch(taskTimeProvider(m_key));
    // Without a value yet the logged time counts as zero, so the row can be shown at once and is
    // rebuilt when the logs arrive.
    const std::chrono::seconds logged = time.valueOrNull() ? totalLogged(*time.valueOrNull()) : std::chrono::seconds(0);
    const std::chrono::minutes estimate = m_task.estimate();
    const QString loggedText = TimeMath::shortText(logged);
    QWidget* value;
    // Zero means no estimate: the logged time stands alone and no bar is made, as there is nothing
    // to measure it against.
    if (estimate.count() == 0) {
        value = panelValueText(l10n.deskNoEstimateLogged(loggedText), false);
    } else {
        auto* box = new QWidget;
        auto* column = new QVBoxLayout(box);
        column->setContentsMargins(0, 2, 0, 2);
        column->setSpacing(4);
        column->addWidget(panelValueText(l10n.deskEstimateLogged(TimeMath::shortText(estimate), loggedText), false));
        // The two arguments differ in unit: the estimate is passed in minutes, the logged time in
        // seconds.
        const double fraction = estimateFraction(int(estimate.count()), logged.count()).value_or(0);
        auto* bar = new TlProgressBar(fraction, 6);
        bar->setFixedSize(120, 6);
        bar->setObjectName(QStringLiteral("estimateBar"));
        // Red starts above the estimate: a fraction of 1.5 is red, exactly 1 is not.
        bar->setColorRole(fraction > 1 ? &TlColors::red : &TlColors::progressActive);
        column->addWidget(bar);
        value = box;
    }
    // Offered when the host supplied a dialog as well as the edit right; editEstimate repeats both
    // checks because it can be called without the tap.
    return new PanelFieldRow(l10n.estimate(), value, tapWhileAlive(m_canEdit && m_hooks.showEstimateDialog, [](TaskFieldList& list) {
                                 list.editEstimate();
                             }));
}

PanelFieldRow* TaskFieldList::labelsRow() {
    const AppLocalizations& l10n = tlCatalogue(this);
    QWidget* value;
    if (m_task->labels.isEmpty()) {
        value = panelValueText(l10n.none(), true);
    } else {
        QList<QWidget*> tags;
        for (const TaskLabel& label : m_task->labels) {
            auto* tag = new TlTag(label->name, TlTone::gray);
            tag->setColor(colorFromHex(label->colorCode.value_or(QString())));
            tags.append(tag);
        }
        value = wrapRow(tags);
    }
    return new PanelFieldRow(l10n.deskLabels(), value, tapWhileAlive(m_canEdit, [](TaskFieldList& list) {
                                 showLabelsSheet(&list, list.m_container, TaskDetailKey{list.m_key.projectId, list.m_key.taskId});
                             }));
}

PanelFieldRow* TaskFieldList::phaseRow() {
    const AppLocalizations& l10n = tlCatalogue(this);
    const QList<PhaseOption> phases = listOr(m_watcher->watch(projectPhasesProvider(m_key.projectId)));
    // Points into phases, so that list must not be changed or go out of scope while current is in
    // use. The first match wins.
    const PhaseOption* current = nullptr;
    for (const PhaseOption& p : phases)
        if (!current && m_task->phaseId && p->id == *m_task->phaseId) current = &p;
    QWidget* value;
    if (current) {
        auto* tag = new TlTag((*current)->name, TlTone::gray);
        tag->setColor(colorFromHex((*current)->colorCode.value_or(QString())));
        value = wrapRow({tag});
    } else {
        // A phase id that is not in the list lands here too, for example while the phases have no
        // value.
        value = panelValueText(l10n.taskNoPhase(), true);
    }
    // Without phases there is nothing to pick from, so the tap is not offered.
    return new PanelFieldRow(l10n.phase(), value,
                             tapWhileAlive(m_canEdit && !phases.isEmpty(), [](TaskFieldList& list) { list.editPhase(); }));
}

PanelFieldRow* TaskFieldList::billableRow() {
    const AppLocalizations& l10n = tlCatalogue(this);
    auto* toggle = new TlSwitch;
    // Set before the signal is connected, so that filling in the value can't start a write.
    toggle->setValue(m_task->billable);
    toggle->setAccessibleName(l10n.billable());
    toggle->setEnabled(m_canEdit);
    connect(toggle, &TlSwitch::changeRequested, this, [self = QPointer<TaskFieldList>(this)](bool on) {
        if (self) self->setBillable(on);
    });
    auto* box = new QWidget;
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(toggle);
    row->addStretch(1);
    return new PanelFieldRow(l10n.billable(), box);
}

PanelFieldRow* TaskFieldList::blockedByRow() {
    const AppLocalizations& l10n = tlCatalogue(this);
    const QList<TaskDependency> dependencies = listOr(m_watcher->watch(dependenciesProvider(m_key.taskId)));
    QList<QWidget*> pills;
    for (const TaskDependency& d : dependencies) {
        // A key "AB-7" and a name "Draft plan" give "AB-7 Draft plan"; a missing or empty key
        // leaves the name with no leading space.
        const QString text = d->taskKey && !d->taskKey->isEmpty() ? *d->taskKey + QStringLiteral(" ") + d->taskName : d->taskName;
        pills.append(new TlPill(text, TlTone::gray));
    }
    // An editor gets the add link even with no dependencies, so the text for none is needed just
    // for readers.
    if (m_canEdit) {
        pills.append(new PanelFieldLink(l10n.add(), tapWhileAlive(true, [](TaskFieldList& list) { list.addDependency(); })));
    } else if (dependencies.isEmpty()) {
        // A wrapping row gives an item its preferred width, which an ignored width would make nothing.
        TlLabel* none = panelValueText(l10n.none(), true);
        none->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        pills.append(none);
    }
    return new PanelFieldRow(l10n.blockedByTitle(), wrapRow(pills));
}

PanelFieldRow* TaskFieldList::reporterRow() {
    const AppLocalizations& l10n = tlCatalogue(this);
    // Collected first so that the separator stands between two parts and not beside a missing one;
    // with neither part the value is empty.
    QStringList parts;
    if (m_task->reporter && !m_task->reporter->isEmpty()) parts.append(*m_task->reporter);
    if (m_task->createdAt) parts.append(formatSkeleton(*m_task->createdAt, "MMMd", QLocale(l10n.localeName())));
    return new PanelFieldRow(l10n.deskPanelReporter(), panelValueText(parts.join(QStringLiteral(" · ")), false));
}

PanelFieldRow* TaskFieldList::watchersRow() {
    const AppLocalizations& l10n = tlCatalogue(this);
    const QList<TaskMember> subscribers = listOr(m_watcher->watch(subscribersProvider(m_key.taskId)));
    // Read and not watched: a change of user does not by itself rebuild the row, while a change of
    // the subscribers does.
    const QString userId = m_container.read(currentUserProvider)->id;
    bool watching = false;
    for (const TaskMember& s : subscribers)
        if (s->userId == userId) watching = true;
    QList<QWidget*> items;
    if (!subscribers.isEmpty()) items.append(memberStack(subscribers, 0));
    // Offered whatever m_canEdit says, unlike the other actions, since watching concerns the user
    // and not the task's content.
    items.append(new PanelFieldLink(watching ? l10n.deskStopWatching() : l10n.deskWatch(),
                                    tapWhileAlive(true, [](TaskFieldList& list) { list.toggleWatching(); })));
    return new PanelFieldRow(l10n.deskWatchers(), wrapRow(items));
}

// ---- editors ----

void TaskFieldList::editDate(bool start) {
    // editStartDate and editDueDate come here without passing the link's check, so the right is
    // tested again.
    if (!m_canEdit) return;
    const AppLocalizations& l10n = tlCatalogue(this);
    const QDateTime now = m_container.read(clockProvider)->now();
    // The coroutine lambda captures nothing and gets its data as parameters. Parameters are copied
    // into the coroutine's frame, while captures would live in the lambda object, which is gone
    // once this statement ends and the sheet is still open. Keep that form in the other editors
    // too.
    runWrite(this, [](QPointer<TaskFieldList> self, bool isStart, std::optional<QDateTime> current, QDateTime reference,
                           QString title) -> QCoro::Task<> {
        const std::optional<DateSheetResult> result = co_await showDateSheet(self, current, reference, title);
        // The sheet may close without a result, and the list may be destroyed while it is open;
        // self must be tested before m_container is touched.
        if (!result || !self) co_return;
        TaskDetailController& detail =
            self->m_container.notifier(taskDetailProvider(TaskDetailKey{self->m_key.projectId, self->m_key.taskId}));
        if (isStart)
            co_await detail.setStartDate(result->date);
        else
            co_await detail.setEndDate(result->date);
    }(QPointer<TaskFieldList>(this), start, start ? m_task->startDate : m_task->endDate, now,
                                          start ? l10n.fieldStartDate() : l10n.fieldDueDate()));
}

void TaskFieldList::editStartDate() {
    editDate(true);
}

void TaskFieldList::editDueDate() {
    editDate(false);
}

void TaskFieldList::editEstimate() {
    if (!m_canEdit || !m_hooks.showEstimateDialog) return;
    // The hooks are passed as a copy, so the dialog function stays valid even if the list is
    // destroyed while the dialog is open.
    runWrite(this, [](QPointer<TaskFieldList> self, TaskFieldHooks hooks, std::chrono::minutes current) -> QCoro::Task<> {
        const std::optional<std::chrono::minutes> chosen = co_await hooks.showEstimateDialog(self, current);
        // Confirming the estimate that was already set writes nothing. The comparison is with the
        // value from when the dialog opened.
        if (!chosen || !self || *chosen == current) co_return;
        // Named before the await: GCC 12 destroys a braced temporary inside a co_await expression twice.
        const TaskDetailKey key{self->m_key.projectId, self->m_key.taskId};
        co_await self->m_container.notifier(taskDetailProvider(key)).setEstimate(*chosen);
    }(QPointer<TaskFieldList>(this), m_hooks, m_task.estimate()));
}

void TaskFieldList::editPhase() {
    if (!m_canEdit) return;
    // The phases are read at the moment of the tap, so the sheet offers the current list and not
    // the one the row was built from.
    const AsyncValue<QList<PhaseOption>> phases = m_container.read(projectPhasesProvider(m_key.projectId));
    runWrite(this, [](QPointer<TaskFieldList> self, QList<PhaseOption> options, std::optional<QString> current) -> QCoro::Task<> {
        const std::optional<PhaseChoice> choice = co_await showPhaseSheet(self, options, current);
        // Closing the sheet and picking the phase the task already has both end here without a
        // write.
        if (!choice || !self || choice->id == current) co_return;
        // Named before the await, as above.
        const TaskDetailKey key{self->m_key.projectId, self->m_key.taskId};
        co_await self->m_container.notifier(taskDetailProvider(key)).setPhase(choice->id);
    }(QPointer<TaskFieldList>(this), listOr(phases), m_task->phaseId));
}

void TaskFieldList::setBillable(bool billable) {
    // Also stops a request that matches the task's value, so no needless write goes out.
    if (!m_canEdit || billable == m_task->billable) return;
    runWrite(this, m_container.notifier(taskDetailProvider(TaskDetailKey{m_key.projectId, m_key.taskId})).setBillable(billable));
}

void TaskFieldList::toggleWatching() {
    // Asks for a flip and not for a given state, so each call reverses the last; there is no check
    // of m_canEdit, in line with the link.
    runWrite(this, m_container.notifier(subscribersProvider(m_key.taskId)).toggleMe());
}

void TaskFieldList::addDependency() {
    if (!m_canEdit) return;
    // The picker gets ids and the container, not the task. A change it makes to the dependencies
    // shows up through the watch in blockedByRow.
    showDependencyPicker(this, m_container, m_key.projectId, m_key.taskId);
}

}  // namespace tallowen
