/*
 * Builds the form that plans a task for one day, either a new task or an unassigned one picked
 * from a project, and sends the result as a single request. Its state sits in a few members
 * (project, mode, picked task, date, assignees), and the setters change them and then redraw what
 * shows them. A change of mode or project goes through m_watcher->rebuild(), because rebuild() is
 * where the providers are watched. rebuildMembers() and rebuildTasks() only read those providers,
 * so a search box or a tick can call them directly. submit() checks the state, builds the request
 * and starts the write, during which setBusy() locks the main controls.
 */
#include "desktop/pages/planner/planner_add_task_dialog.h"

#include <QHBoxLayout>
#include <QLocale>
#include <QScrollArea>
#include <QVBoxLayout>

#include "core/state/clock_provider.h"
#include "core/state/state.h"
#include "core/state/state_watcher.h"
#include "core/theme/tl_colors.h"
#include "core/theme/tl_icon.h"
#include "core/utils/async.h"
#include "core/utils/clock.h"
#include "core/utils/date_texts.h"
#include "core/utils/field_numbers.h"
#include "core/widgets/tl_button.h"
#include "core/widgets/tl_dialog.h"
#include "core/widgets/tl_dialog_write.h"
#include "core/widgets/tl_filter_bar.h"
#include "core/widgets/tl_keyed.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_menu_chip.h"
#include "core/widgets/tl_notice.h"
#include "core/widgets/tl_number_filter.h"
#include "core/widgets/tl_overlay.h"
#include "core/widgets/tl_popover.h"
#include "core/widgets/tl_tab_order.h"
#include "core/widgets/tl_text_field.h"
#include "core/widgets/tl_texts.h"
#include "features/auth/application/auth_controller.h"
#include "features/planner/application/workload_rules.h"
#include "features/planner/data/planner_api.h"
#include "features/tasks/data/task_socket.h"
#include "core/widgets/tl_date_sheet.h"
#include "core/widgets/tl_page.h"
#include "l10n/gen/app_localizations.h"

namespace tallowen {

namespace {

constexpr TlIcon kAddTaskChecked{0xe834};
constexpr TlIcon kAddTaskUnchecked{0xe835};
constexpr TlIcon kAddTaskPicked{0xe86c};
constexpr TlIcon kAddTaskEvent{0xe878};
// Upper limit for the member list and the task list alike; a longer list scrolls inside it instead
// of stretching the dialog.
constexpr int kAddTaskListHeight = 150;

TlLabel* addTaskCaption(const QString& text) {
    auto* label = new TlLabel(text);
    label->setStyleRole(&TlTextTheme::captionStrong, &TlColors::text3);
    return label;
}

// Puts a list's new entries in the Tab order right after its search box.
void addTaskChain(QWidget* search, QVBoxLayout* list) {
    const QList<QWidget*> stops = tlTabStops(search);
    if (!stops.isEmpty() && list->parentWidget()) tlChainTabStops(stops.last(), {list->parentWidget()});
}

// Hands back two things: the scroll area as the result, to be placed and shown or hidden, and
// through the reference the layout that takes the entries.
QScrollArea* addTaskScroll(QVBoxLayout*& list) {
    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    // Not a Tab stop of its own: Tab goes to its entries, which it scrolls into view.
    scroll->setFocusPolicy(Qt::NoFocus);
    // The body follows the width of the viewport, which goes with the horizontal bar being off:
    // entries have to fit the width, as there is no way to scroll sideways.
    scroll->setWidgetResizable(true);
    scroll->setMaximumHeight(kAddTaskListHeight);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Neither the viewport nor the body fills its background, so the surface of the dialog shows
    // through behind the entries.
    scroll->viewport()->setAutoFillBackground(false);
    auto* body = new QWidget;
    body->setAutoFillBackground(false);
    list = new QVBoxLayout(body);
    list->setContentsMargins(0, 0, 0, 0);
    list->setSpacing(0);
    list->addStretch(1);  // the entries go before it
    tlSetScrollContent(scroll, body);
    return scroll;
}

}  // namespace

// Builds every control first and fills them last. The search boxes are connected before m_watcher
// exists, which is why the two list rebuilds return early while it is null.
PlannerAddTaskDialog::PlannerAddTaskDialog(Container& container, QDate day, QString memberId,
                                           std::function<void()> planned, QWidget* parent)
    : QWidget(parent), m_container(container), m_day(day), m_memberId(std::move(memberId)),
      m_planned(std::move(planned)), m_date(day) {
    const AppLocalizations& l10n = tlCatalogue(this);
    // An empty member id opens the form with nobody ticked. A given one starts ticked, but it is
    // an ordinary entry of m_assignees and can be unticked.
    if (!m_memberId.isEmpty()) m_assignees.append(m_memberId);
    setMinimumWidth(380);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);

    m_mode = new DeskSegmented({0, 1}, 0, [this](const QVariant& v) {
        const AppLocalizations& t = tlCatalogue(this);
        return v.toInt() == 0 ? t.pvhNewTask() : t.deskPaFromUnassigned();
    });
    connect(m_mode, &DeskSegmented::changed, this, [this](const QVariant& v) { setFromUnassigned(v.toInt() == 1); });
    column->addWidget(m_mode);

    column->addWidget(addTaskCaption(l10n.project()));
    m_project = new DeskMenuChip(QString(), TlIcon{}, false, {});
    m_project->setAccessibleName(l10n.project());
    column->addWidget(m_project, 0, Qt::AlignLeft);

    m_name = new TlTextField(l10n.taskName());
    m_name->setAutofocus(true);
    connect(m_name, &TlTextField::submitted, this, [this] {
        if (!m_busy) submit();
    });
    column->addWidget(m_name);

    // Stands in for the name field when an unassigned task is to be picked. rebuildTasks() decides
    // what it shows: the hint without a project, the search box and list with one.
    m_unassigned = new QWidget;
    auto* unassigned = new QVBoxLayout(m_unassigned);
    unassigned->setContentsMargins(0, 0, 0, 0);
    unassigned->setSpacing(6);
    m_pickFirst = new TlLabel(l10n.deskPaPickProjectFirst());
    m_pickFirst->setStyleRole(&TlTextTheme::body, &TlColors::text3);
    m_pickFirst->setWrapping(true);
    unassigned->addWidget(m_pickFirst);
    m_taskSearch = new TlSearchField(l10n.deskPaSearchTasks());
    connect(m_taskSearch, &TlSearchField::changed, this, [this] { rebuildTasks(); });
    unassigned->addWidget(m_taskSearch);
    m_taskScroll = addTaskScroll(m_taskList);
    unassigned->addWidget(m_taskScroll);
    m_unassigned->hide();
    column->addWidget(m_unassigned);

    auto* line = new QHBoxLayout;
    line->setSpacing(12);
    auto* dateColumn = new QVBoxLayout;
    dateColumn->setSpacing(6);
    dateColumn->addWidget(addTaskCaption(l10n.deskFinDate()));
    m_dateButton = new TlButton(QString(), TlButtonVariant::secondary);
    m_dateButton->setLeadingIcon(kAddTaskEvent);
    m_dateButton->setAccessibleName(l10n.deskFinDate());
    connect(m_dateButton, &TlButton::clicked, this, [this] {
        // Read at the click and not when the form is built, so a dialog left open past midnight
        // still gives the sheet the current day.
        const QDateTime now = m_container.read(clockProvider)->now();
        runFor(this, showDateSheet(this, QDateTime(m_date, QTime(0, 0)), now, tlCatalogue(this).deskFinDate()),
               [this](const std::optional<DateSheetResult>& result) {
                   // Both levels are checked: a sheet closed without a result and a result without
                   // a date each leave m_date as it was.
                   if (result && result->date) setDate(result->date->date());
               });
    });
    dateColumn->addWidget(m_dateButton);
    dateColumn->addStretch(1);
    line->addLayout(dateColumn, 1);
    m_hours = new TlTextField(l10n.deskTrEstimatedHours());
    // The filter uses the same locale and number of decimals as hoursText(), so the text the form
    // fills in itself follows the rules that typed text has to meet.
    tlNumberFilter(m_hours->lineEdit(), QLocale(l10n.localeName()), fieldDecimals(NumberKind::hours));
    m_hours->setText(hoursText(m_container.read(plannerDefaultEstimateProvider)));
    line->addWidget(m_hours, 1);
    column->addLayout(line);

    column->addWidget(addTaskCaption(l10n.deskColAssignees()));
    m_memberSearch = new TlSearchField(l10n.deskPaSearchMembers());
    connect(m_memberSearch, &TlSearchField::changed, this, [this] { rebuildMembers(); });
    column->addWidget(m_memberSearch);
    column->addWidget(addTaskScroll(m_memberList));

    m_error = new TlLabel;
    m_error->setStyleRole(&TlTextTheme::caption, &TlColors::red);
    m_error->setWrapping(true);
    m_error->hide();
    column->addWidget(m_error);

    // The two buttons belong to the form but are in none of its layouts: showPlannerAddTask()
    // passes them to the dialog as its actions.
    m_cancel = new TlButton(l10n.cancel(), TlButtonVariant::secondary, this);
    m_cancel->setCompact(true);
    connect(m_cancel, &TlButton::clicked, this, [this] {
        // Looked up at the click because the form is built before its dialog is opened. Without a
        // route around the form the click does nothing.
        if (auto* route = TlOverlayRoute::of(this)) route->close();
    });
    m_primary = new TlButton(l10n.pvhCreateTask(), TlButtonVariant::primary, this);
    m_primary->setCompact(true);
    connect(m_primary, &TlButton::clicked, this, [this] { submit(); });

    // The date button was created without text, so this gives it its first label.
    setDate(m_date);
    // The pointer must be set before the first rebuild, since rebuild() calls watch() on m_watcher
    // itself.
    m_watcher = new StateWatcher(container, this, [this] { rebuild(); });
    m_watcher->rebuild();
}

// The watcher's callback runs rebuild() on this object, so the watcher goes first, while the
// members it uses still exist. The null pointer then makes rebuildMembers() and rebuildTasks()
// return early if they are still called during teardown.
PlannerAddTaskDialog::~PlannerAddTaskDialog() {
    delete m_watcher;
    m_watcher = nullptr;
}

// Drops the pick and the error of the mode being left, but keeps project, date and assignees. The
// name field is only hidden, so its text is back when the user returns to a new task.
void PlannerAddTaskDialog::setFromUnassigned(bool on) {
    if (m_busy) return;
    m_fromUnassigned = on;
    m_picked.reset();
    setError({});
    // Keeps the switch in step when the mode is set by a call and not by a click on it.
    m_mode->setSelected(on ? 1 : 0);
    m_name->setVisible(!on);
    m_unassigned->setVisible(on);
    const AppLocalizations& l10n = tlCatalogue(this);
    m_primary->setText(on ? l10n.deskPaAssign() : l10n.pvhCreateTask());
    // A full rebuild and not just rebuildTasks(): the unassigned tasks are watched only in this
    // mode, and that happens in rebuild().
    m_watcher->rebuild();
}

// The picked task came from the list of the previous project, so it is dropped; otherwise submit()
// could send it together with the new project's id. Ticked assignees stay.
void PlannerAddTaskDialog::selectProject(const QString& projectId) {
    if (m_busy) return;
    m_projectId = projectId;
    m_picked.reset();
    setError({});
    m_watcher->rebuild();
}

// Formats with the locale that submit() uses to read the field back, so a decimal comma written
// here is also understood there.
QString PlannerAddTaskDialog::hoursText(double hours) const {
    return fieldNumberText(hours, fieldDecimals(NumberKind::hours), QLocale(tlCatalogue(this).localeName()));
}

// Replaces whatever hours are in the field. A task estimated at 3 hours puts 3 there; one with an
// estimate of 0 gets the planner's default. The rebuild moves the mark to the picked row.
void PlannerAddTaskDialog::pickTask(const TaskItem& task) {
    m_picked = task;
    m_hours->setText(hoursText(task->estimatedHours > 0 ? task->estimatedHours
                                                        : m_container.read(plannerDefaultEstimateProvider)));
    rebuildTasks();
}

// The one place that changes m_date after construction, so the button shows the day that will be
// sent. The skeleton names only the parts of the date; the locale decides their order.
void PlannerAddTaskDialog::setDate(QDate date) {
    m_date = date;
    m_dateButton->setText(formatDateSkeleton(date, "yMMMd", QLocale(tlCatalogue(this).localeName())));
}

void PlannerAddTaskDialog::toggleAssignee(const QString& memberId) {
    if (m_busy) return;
    // removeOne() reports whether it found the id, so one call both tests and removes. With a and
    // b ticked, toggling a leaves b, and toggling c gives a, b, c.
    if (!m_assignees.removeOne(memberId)) m_assignees.append(memberId);
    rebuildMembers();
}

void PlannerAddTaskDialog::setError(const QString& text) {
    m_errorText = text;
    m_error->setText(text);
    m_error->setVisible(!text.isEmpty());
}

// m_busy has to be set before rebuildMembers() runs, because that is where the member entries are
// enabled or disabled from it.
void PlannerAddTaskDialog::setBusy(bool busy) {
    m_busy = busy;
    m_mode->setEnabled(!busy);
    m_project->setEnabled(!busy);
    m_dateButton->setEnabled(!busy);
    m_cancel->setEnabled(!busy);
    m_primary->setLoading(busy);
    rebuildMembers();
}

// The watcher's callback, and the only place that calls watch(). It should be reached through
// m_watcher->rebuild(), not called directly.
void PlannerAddTaskDialog::rebuild() {
    const AsyncValue<QList<TimelineProject>> projects = m_watcher->watch(plannerProjectsProvider);
    // The value is not needed here: rebuildMembers() reads it from the container. Watching it
    // makes the list follow when the members load or change.
    m_watcher->watch(plannerMembersProvider);
    QList<DeskChoice> choices;
    QString selectedName;
    // Without a value the chip has no choices and falls back to its general label, yet m_projectId
    // is kept, so the name returns once the projects are there.
    if (projects.hasValue()) {
        for (const TimelineProject& p : projects.value()) {
            const bool selected = m_projectId == p.id;
            if (selected) selectedName = p.name;
            // The id is copied into the action, since p refers to an entry of a list that is gone
            // by the time of the click.
            choices.append({p.name, selected, [this, id = p.id] { selectProject(id); }});
        }
    }
    m_project->setChildren(choices);
    m_project->setLabel(selectedName.isEmpty() ? tlCatalogue(this).project() : selectedName);
    m_project->setActive(!selectedName.isEmpty());
    if (m_fromUnassigned && m_projectId) m_watcher->watch(plannerUnassignedProvider(*m_projectId));
    rebuildMembers();
    rebuildTasks();
}

// Shows the members of the chosen project as a short list, and searches the whole team as soon as
// something is typed. Ticks live in m_assignees and not in the rows, so a ticked member whom the
// search hides stays assigned.
void PlannerAddTaskDialog::rebuildMembers() {
    if (!m_watcher) return;
    const AsyncValue<QList<PlannerMember>> loaded = m_container.read(plannerMembersProvider);
    const QList<PlannerMember> members = loaded.hasValue() ? loaded.value() : QList<PlannerMember>();
    const QString search = m_memberSearch->text().trimmed().toLower();
    QList<PlannerMember> ofProject;
    if (m_projectId) {
        for (const PlannerMember& m : members) {
            for (const PlannerMemberProject& p : m.projects) {
                if (p.id == *m_projectId) {
                    ofProject.append(m);
                    // One match is enough; going on could add the same member twice, and the ids
                    // serve as keys below.
                    break;
                }
            }
        }
    }
    QList<PlannerMember> shown;
    // With 5 members, 2 of them in the project, an empty search shows those 2, while a typed text
    // is matched against all 5 by name or email. If no project is chosen or none of its members
    // are found, an empty search shows all 5.
    if (search.isEmpty() && !ofProject.isEmpty()) {
        shown = ofProject;
    } else {
        for (const PlannerMember& m : members) {
            if (search.isEmpty() || m.name.toLower().contains(search) || m.email.toLower().contains(search)) shown.append(m);
        }
    }
    // The entries are kept by member: a tick just given keeps its entry and the focus on it.
    if (!m_memberEntries) m_memberEntries = new TlKeyedChildren(m_memberList);
    QStringList keys;
    for (const PlannerMember& m : shown) keys.append(m.id);
    m_memberEntries->sync(
        keys,
        [this, &shown](qsizetype i) {
            // The entry outlives this call, so its click handler copies the id. The list itself is
            // captured by reference and is valid only while sync() runs.
            return new TlPopoverItem({}, QString(), [this, id = shown.at(i).id] { toggleAssignee(id); });
        },
        [this, &shown](QWidget* w, qsizetype i) {
            auto* item = static_cast<TlPopoverItem*>(w);
            const PlannerMember& m = shown.at(i);
            const bool checked = m_assignees.contains(m.id);
            item->setText(m.name);
            // Text, icon and state are set here and not at creation, because a kept entry has to
            // show a tick that has changed since.
            item->setLook(checked ? kAddTaskChecked : kAddTaskUnchecked, checked ? &TlColors::primary : nullptr);
            item->setEnabled(!m_busy);
            // Says in words what the tick icon shows, for screen readers.
            item->setAccessibleDescription(checked ? tlCatalogue(this).deskColAssignees() : QString());
        });
    addTaskChain(m_memberSearch, m_memberList);
}

// Redraws the picker of unassigned tasks. In the other mode, or without a project, the parts stay
// empty and setParts() clears the list.
void PlannerAddTaskDialog::rebuildTasks() {
    if (!m_watcher) return;
    const AppLocalizations& l10n = tlCatalogue(this);
    m_pickFirst->setVisible(!m_projectId);
    m_taskSearch->setVisible(m_projectId.has_value());
    m_taskScroll->setVisible(m_projectId.has_value());
    // The entries are kept by task: a pick keeps its entry and the focus on it.
    if (!m_taskEntries) m_taskEntries = new TlKeyedChildren(m_taskList);
    QList<TlKeyedPart> parts;
    if (m_projectId && m_fromUnassigned) {
        const AsyncValue<QList<TaskItem>> loaded = m_container.read(plannerUnassignedProvider(*m_projectId));
        const QString search = m_taskSearch->text().trimmed().toLower();
        if (loaded.hasValue()) {
            for (const TaskItem& task : loaded.value()) {
                // A task without a key gets an empty one, which no typed search matches, so such a
                // task is found by its name alone.
                const QString key = task->taskKey.value_or(QString());
                if (!search.isEmpty() && !task->name.toLower().contains(search) && !key.toLower().contains(search)) continue;
                const bool picked = m_picked && (*m_picked)->id == task->id;
                // The prefix keeps task ids apart from the fixed key of the message row: a task
                // whose id were "none" would become "task:none".
                parts.append({QStringLiteral("task:") + task->id,
                              [this, task] { return new TlPopoverItem({}, QString(), [this, task] { pickTask(task); }); },
                              [task, key, picked](QWidget* w) {
                                  auto* item = static_cast<TlPopoverItem*>(w);
                                  item->setText(task->name);
                                  item->setLook(picked ? kAddTaskPicked : TlIcon{}, picked ? &TlColors::primary : nullptr);
                                  item->setKeyHint(key);
                              }});
            }
        }
        // Puts a single line of text where the rows would be, for instance when the search matches
        // no task.
        if (parts.isEmpty()) {
            parts.append({QStringLiteral("none"),
                          [] {
                              auto* none = new TlLabel;
                              none->setStyleRole(&TlTextTheme::body, &TlColors::text3);
                              none->setAlignment(Qt::AlignCenter);
                              return none;
                          },
                          [&l10n](QWidget* w) { static_cast<TlLabel*>(w)->setText(l10n.deskPaNoUnassigned()); }});
        }
    }
    m_taskEntries->setParts(parts);
    addTaskChain(m_taskSearch, m_taskList);
}

// The checks run in a fixed order and stop at the first failure, so one message shows at a time:
// project first, then the name or the pick, depending on the mode. The busy check keeps a second
// press from sending the plan twice.
void PlannerAddTaskDialog::submit() {
    if (m_busy) return;
    const AppLocalizations& l10n = tlCatalogue(this);
    if (!m_projectId) {
        setError(l10n.deskPaPickProject());
        return;
    }
    // The name is trimmed before the test, so one made of spaces counts as empty; the same trimmed
    // text goes into the request.
    if (!m_fromUnassigned && m_name->text().trimmed().isEmpty()) {
        setError(l10n.deskPaNameRequired());
        return;
    }
    if (m_fromUnassigned && !m_picked) {
        setError(l10n.deskPaPickTask());
        return;
    }
    // Carries values taken now, so later edits in the form do not reach a write under way. The
    // date is the one on the button, which may differ from the day the dialog was opened for.
    PlannerAddTaskRequest request{.projectId = *m_projectId, .date = m_date,
                                  .minutes = plannerMinutesOf(m_hours->text(), QLocale(tlCatalogue(this).localeName())), .assignees = m_assignees};
    if (m_fromUnassigned) {
        // An existing task is named by its id along with its parent's, and request.name is left
        // unset; a new task sends only a name.
        request.existingTaskId = (*m_picked)->id;
        request.parentTaskId = (*m_picked)->parentTaskId;
    } else {
        request.name = m_name->text().trimmed();
    }
    // Clears the message of an earlier attempt before the write starts.
    setError({});
    // The plan goes through whatever became of the dialog meanwhile; its page hears of it once it landed.
    runDialogWrite<void>(this,
                         plannerAddTaskSubmit(m_container.read(plannerApiProvider), m_container.read(taskSocketProvider),
                                              m_container.read(currentUserProvider), std::move(request), m_progress),
                         {.busy = [this](bool busy) { setBusy(busy); }, .landed = m_planned});
}

// Opens the form in a dialog over the given widget. The planned callback is handed on to the form,
// which passes it to the write to be called when the plan has landed; cancelling does not call it.
void showPlannerAddTask(QWidget* context, Container& container, QDate day, QString memberId,
                        std::function<void()> planned) {
    auto* form = new PlannerAddTaskDialog(container, day, std::move(memberId), std::move(planned));
    const AppLocalizations& l10n = tlCatalogue(context);
    auto* dialog = new TlDialog(l10n.pvhNewTask(), {.content = form, .actions = {form->cancelButton(), form->primaryButton()}, .width = 460});
    tlOpenDeskDialog(context, dialog);
}

}  // namespace tallowen

#include "moc_planner_add_task_dialog.cpp"
