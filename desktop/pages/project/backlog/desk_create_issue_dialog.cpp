/*
 * Collects a new issue or epic in m_entries and sends it. The chosen type steers the form:
 * applyType() shows the rows that fit it and sets the text limits, while rebuild() fills the
 * choice boxes from the watched project data and clears entries that are no longer offered.
 * create() checks the entries, turns them into a NewIssue or, for an epic, an EpicDraft, and hands
 * the write to runDialogWrite(). Once that has landed the lists concerned are invalidated, and the
 * dialog closes or, with "Create another" on, starts over through readyForNext().
 */
#include "desktop/pages/project/backlog/desk_create_issue_dialog.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>

#include "core/state/container.h"
#include "core/state/state_watcher.h"
#include "core/utils/async.h"
#include "core/widgets/tl_button.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_notice.h"
#include "core/widgets/tl_dialog_write.h"
#include "core/widgets/tl_overlay.h"
#include "core/widgets/tl_text_area.h"
#include "core/widgets/tl_text_field.h"
#include "core/widgets/tl_texts.h"
#include "desktop/pages/project/planning_form.h"
#include "desktop/widgets/task_dialog_frame.h"
#include "features/projects/application/project_actions.h"
#include "features/projects/data/project_detail.h"
#include "features/projects/data/story_points.h"
#include "features/tasks/application/project_updates.h"
#include "features/tasks/application/task_list_controller.h"
#include "l10n/gen/app_localizations.h"

namespace tallowen {

namespace {

constexpr int kIssueDialogWidth = 540;

// A list that is still loading or has failed counts as empty, so the form can be built before the
// data is there.
template <typename T>
QList<T> issueLoaded(const AsyncValue<QList<T>>& value) {
    return value.hasValue() ? value.value() : QList<T>();
}

bool isType(const QString& type, const char* wire) {
    return type == QLatin1String(wire);
}

// Both halves have the same stretch, so they share the width evenly.
QWidget* issuePair(QWidget* left, QWidget* right) {
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    layout->addWidget(left, 1);
    layout->addWidget(right, 1);
    return row;
}

}  // namespace

// The order is that of the type box, and setType() takes no type outside this list.
const QList<QString>& issueTypes() {
    static const QList<QString> types{QString::fromLatin1(kIssueTask), QString::fromLatin1(kIssueStory),
                                      QString::fromLatin1(kIssueBug), QString::fromLatin1(kIssueSubtask),
                                      QString::fromLatin1(kIssueEpic)};
    return types;
}

int issueSummaryLimit(const QString& type) {
    return isType(type, kIssueEpic) ? 100 : 250;
}

int issueDescriptionLimit(const QString& type) {
    return isType(type, kIssueEpic) ? 1000 : 5000;
}

// Leaves out entries that do not fit the type. A parent picked for a subtask stays in the entries
// when the type changes to story, and is dropped here: with parent "t1" and phase "s1" a subtask
// gets just t1, a story just s1. The name is trimmed, the description goes as typed.
NewIssue newIssueFrom(const IssueEntries& entries, const std::optional<QString>& phaseId) {
    NewIssue issue;
    issue.name = entries.summary.trimmed();
    issue.description = entries.description;
    issue.issueType = entries.type;
    issue.assigneeId = entries.assignee;
    issue.epicId = entries.epic;
    issue.storyPoints = entries.estimate;
    // A subtask sits under its parent and never in a phase; every other type the other way round.
    const bool subtask = isType(entries.type, kIssueSubtask);
    issue.parentTaskId = subtask ? entries.parent : std::nullopt;
    issue.phaseId = subtask ? std::nullopt : phaseId;
    return issue;
}

// The assignee entry becomes the owner; epic, parent and estimate entries are not used. The colour
// is picked by the number of epics already loaded, so with 7 of them it is epicColourFor(7).
EpicDraft newEpicFrom(const IssueEntries& entries, qsizetype loadedEpicCount) {
    EpicDraft epic;
    epic.name = entries.summary.trimmed();
    epic.description = entries.description;
    epic.colorCode = epicColourFor(loadedEpicCount);
    epic.ownerId = entries.assignee;
    epic.isArchived = false;
    return epic;
}

DeskCreateIssueDialog::DeskCreateIssueDialog(Container& container, QString projectId,
                                             std::optional<QString> sprintId, std::optional<QString> sprintName,
                                             QWidget* parent)
    : QWidget(parent),
      m_container(container),
      m_projectId(std::move(projectId)),
      m_sprintId(std::move(sprintId)),
      m_sprintName(std::move(sprintName)) {
    const AppLocalizations& l10n = tlCatalogue(this);
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);

    m_destination = new TlLabel;
    m_destination->setStyleRole(&TlTextTheme::bodySmall, &TlColors::text2);
    column->addWidget(m_destination);

    m_summary = new TlTextField(l10n.ciwCreateIssueSummary());
    m_summary->setHint(l10n.ciwCreateIssueSummaryPlaceholder());
    m_summary->setAutofocus(true);
    connect(m_summary, &TlTextField::edited, this, [this](const QString& text) { m_entries.summary = text; });
    // Return creates, except while a creation runs.
    connect(m_summary, &TlTextField::submitted, this, [this] { create(); });
    column->addWidget(m_summary);

    m_description = new TlTextArea(l10n.ciwCreateIssueDescriptionPlaceholder(), 3, 5);
    m_description->setAccessibleName(l10n.ciwCreateIssueDescription());
    // The limit is passed as a function because it depends on the type, which can change while the
    // dialog is open.
    planningLimitText(m_description, [this] { return issueDescriptionLimit(m_entries.type); });
    connect(m_description, &TlTextArea::edited, this, [this](const QString& text) { m_entries.description = text; });
    column->addWidget(planningLabelled(l10n.ciwCreateIssueDescription(), m_description));

    m_type = new PlanningChoiceBox(l10n.ciwCreateIssueType());
    QList<PlanningChoice> types;
    for (const QString& type : issueTypes()) types.append({issueTypeLabel(l10n, type), type});
    m_type->setChoices(types, m_entries.type);
    connect(m_type, &PlanningChoiceBox::chosen, this, [this](const std::optional<QString>& id) {
        setType(id.value_or(QString::fromLatin1(kIssueTask)));
    });
    m_assignee = new PlanningChoiceBox(l10n.ciwCreateIssueAssignee());
    connect(m_assignee, &PlanningChoiceBox::chosen, this,
            [this](const std::optional<QString>& id) { m_entries.assignee = id; });
    QWidget* assigneeBox = planningLabelled(l10n.ciwCreateIssueAssignee(), m_assignee);
    // The caption is the label inside the box just built. It is kept because applyType() turns it
    // into the owner's caption for an epic.
    m_assigneeCaption = assigneeBox->findChild<TlLabel*>();
    column->addWidget(issuePair(planningLabelled(l10n.ciwCreateIssueType(), m_type), assigneeBox));

    m_parent = new PlanningChoiceBox(l10n.ciwCreateIssueParent());
    connect(m_parent, &PlanningChoiceBox::chosen, this, [this](const std::optional<QString>& id) { m_entries.parent = id; });
    m_parentHint = new TlLabel;
    m_parentHint->setStyleRole(&TlTextTheme::bodySmall, &TlColors::text3);
    m_parentRow = planningLabelled(l10n.ciwCreateIssueParent(), m_parent);
    // Placed inside the parent's row, so it is hidden together with it.
    m_parentRow->layout()->addWidget(m_parentHint);
    column->addWidget(m_parentRow);

    m_epicHint = new TlLabel(l10n.ciwCreateIssueEpicHint());
    m_epicHint->setStyleRole(&TlTextTheme::bodySmall, &TlColors::text2);
    m_epicHint->setWrapping(true);
    column->addWidget(m_epicHint);
    m_epic = new PlanningChoiceBox(l10n.ciwCreateIssueEpic());
    connect(m_epic, &PlanningChoiceBox::chosen, this, [this](const std::optional<QString>& id) { m_entries.epic = id; });
    m_estimate = new PlanningChoiceBox(l10n.ciwCreateIssueEstimate());
    connect(m_estimate, &PlanningChoiceBox::chosen, this, [this](const std::optional<QString>& id) {
        // The ids are the numbers as text, written by rebuild(); no id means no estimate.
        m_entries.estimate = id ? std::optional<double>(id->toDouble()) : std::nullopt;
    });
    m_epicRow = issuePair(planningLabelled(l10n.ciwCreateIssueEpic(), m_epic),
                          planningLabelled(l10n.ciwCreateIssueEstimate(), m_estimate));
    column->addWidget(m_epicRow);

    m_another = new PlanningCheckRow(l10n.ciwCreateIssueAnother());
    column->addWidget(m_another);
    m_errorLine = planningErrorLine();
    column->addWidget(m_errorLine);

    m_cancel = new TlButton(l10n.cancel(), TlButtonVariant::outline);
    m_cancel->setCompact(true);
    connect(m_cancel, &TlButton::clicked, this, [this] { planningClose(this, QVariant()); });
    m_create = new TlButton(l10n.ciwCreateIssueSubmit(), TlButtonVariant::primary);
    m_create->setCompact(true);
    connect(m_create, &TlButton::clicked, this, [this] { create(); });
    auto* frame = new TaskDialogFrame(l10n.ciwCreateIssueTitle(), content, {m_cancel, m_create}, kIssueDialogWidth);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(frame);

    m_watcher = new StateWatcher(container, this, [this] { rebuild(); });
    // Needs all the widgets above. The rebuild after it fills the boxes for assignee, parent, epic
    // and estimate, which have no choices until then.
    applyType();
    m_watcher->rebuild();
}

DeskCreateIssueDialog::~DeskCreateIssueDialog() = default;

bool DeskCreateIssueDialog::createsAnother() const {
    return m_another->isChecked();
}

void DeskCreateIssueDialog::rebuild() {
    const AppLocalizations& l10n = tlCatalogue(this);
    const QList<TaskMember> members = issueLoaded(m_watcher->watch(projectMembersProvider(m_projectId)));
    m_allEpics = issueLoaded(m_watcher->watch(projectEpicsProvider(m_projectId)));
    const AsyncValue<ProjectDetail> detail = m_watcher->watch(projectDetailProvider(m_projectId));
    const QList<TaskGroup> groups = issueLoaded(m_watcher->watch(taskListProvider(m_projectId)));

    // A choice that leaves its list while the dialog is open (a member removed, an epic archived, a
    // parent that became a subtask) is cleared, so that what is sent is what the field shows.
    const bool epic = isType(m_entries.type, kIssueEpic);
    // The first choice has no id and stands for nobody. Its wording depends on the type, which is
    // why setType() asks for a rebuild as well.
    QList<PlanningChoice> people{{epic ? l10n.epcEpicNoOwner() : l10n.ciwCreateIssueUnassigned(), std::nullopt}};
    for (const TaskMember& member : members) people.append({member->name, member->teamMemberId});
    m_assignee->setChoices(people, m_entries.assignee);
    // showId() reports whether the id is among the choices. If member "m4" was chosen and has left
    // the project, the entry is emptied here and "m4" is not sent.
    if (!m_assignee->showId(m_entries.assignee)) m_entries.assignee.reset();

    QList<PlanningChoice> epics{{l10n.epclNoEpic(), std::nullopt}};
    // Archived epics can't be chosen, but they stay in m_allEpics.
    for (const ProjectEpic& e : std::as_const(m_allEpics))
        if (!e.isArchived) epics.append({e.name, e.id});
    m_epic->setChoices(epics, m_entries.epic);
    if (!m_epic->showId(m_entries.epic)) m_entries.epic.reset();

    QList<PlanningChoice> parents;
    for (const TaskGroup& group : groups) {
        for (const TaskItem& task : group->tasks) {
            // A task that has a parent is itself a subtask and can't be one's parent, which keeps
            // the nesting at one level. An empty parent id counts as none.
            if (task->parentTaskId && !task->parentTaskId->isEmpty()) continue;
            const QString key = task->taskKey.value_or(QString());
            // Key "TL-4" and name "Login" give "TL-4 Login"; without a key the name stands alone.
            parents.append({key.isEmpty() ? task->name.toString() : key + u' ' + task->name, task->id});
        }
    }
    m_parent->setChoices(parents, m_entries.parent);
    if (!m_parent->showId(m_entries.parent)) {
        m_entries.parent.reset();
        // This box has no "none" choice, unlike the others. It is set to show nothing, so that the
        // first task does not look chosen while the entry is empty.
        m_parent->setCurrentIndex(-1);
    }
    m_parent->setHint(parents.isEmpty() ? l10n.ciwCreateIssueNoParents() : l10n.ciwCreateIssueParentPlaceholder());
    m_parentHint->setText(parents.isEmpty() ? l10n.ciwCreateIssueNoParents() : QString());
    m_parentHint->setVisible(parents.isEmpty());

    QList<double> scale = detail.hasValue() ? detail.value()->storyPointScale : QList<double>();
    // Covers both a project not loaded yet and one without a scale of its own.
    if (scale.isEmpty()) scale = defaultStoryPointScale();
    QList<PlanningChoice> points{{l10n.ciwCreateIssueNoEstimate(), std::nullopt}};
    const QLocale locale(l10n.localeName());
    for (const double value : scale) points.append({formatPoints(value, locale), QString::number(value, 'g', 17)});
    // Must be written exactly as the ids above, or a chosen estimate would not be found and would
    // be cleared: 3 has to be "3" in both places.
    const std::optional<QString> shownPoints =
        m_entries.estimate ? std::optional<QString>(QString::number(*m_entries.estimate, 'g', 17)) : std::nullopt;
    m_estimate->setChoices(points, shownPoints);
    if (!m_estimate->showId(shownPoints)) m_entries.estimate.reset();
}

void DeskCreateIssueDialog::setType(const QString& type) {
    m_entries.type = issueTypes().contains(type) ? type : QString::fromLatin1(kIssueTask);
    // Before the rebuild, so that the rows and limits already match the type when the boxes are
    // refilled.
    applyType();
    m_watcher->rebuild();
}

void DeskCreateIssueDialog::applyType() {
    const AppLocalizations& l10n = tlCatalogue(this);
    const QString& type = m_entries.type;
    const bool epic = isType(type, kIssueEpic);
    const bool subtask = isType(type, kIssueSubtask);
    // Keeps the box in step when the type was set by code, as after a creation with "Create
    // another" on.
    m_type->showId(type);
    m_destination->setText(l10n.ciwCreateIssueDestination(m_sprintName.value_or(l10n.deskCrNoneSprint())));
    // Shown for just those types that newIssueFrom() puts in a phase.
    m_destination->setVisible(!epic && !subtask);
    // QLineEdit cuts a text that is over the new limit: a summary of 180 characters is left with
    // 100 when the type becomes epic, and going back to story does not restore the rest.
    m_summary->lineEdit()->setMaxLength(issueSummaryLimit(type));
    const QString caption = epic ? l10n.ciwCreateIssueOwner() : l10n.ciwCreateIssueAssignee();
    if (m_assigneeCaption) m_assigneeCaption->setText(caption);
    m_assignee->setAccessibleName(caption);
    m_parentRow->setVisible(subtask);
    m_epicHint->setVisible(epic);
    m_epicRow->setVisible(!epic);
    // A lowered limit cuts what is over it.
    const int most = issueDescriptionLimit(type);
    if (m_description->text().size() > most) m_description->setText(m_description->text().left(most));
    // Read back from the fields because either may just have been cut.
    m_entries.summary = m_summary->text();
    m_entries.description = m_description->text();
    // Rows were shown or hidden, so the height needed has changed.
    adjustSize();
}

// The two text fields stay enabled, so Return can still reach create(); m_busy stops it there.
// Text typed meanwhile does not alter the running write, whose data was copied before.
void DeskCreateIssueDialog::setBusy(bool busy) {
    m_busy = busy;
    m_create->setLoading(busy);
    for (QWidget* w : std::initializer_list<QWidget*>{m_type, m_assignee, m_parent, m_epic, m_estimate, m_another, m_cancel})
        w->setEnabled(!busy);
}

void DeskCreateIssueDialog::setError(std::optional<QString> error) {
    m_error = std::move(error);
    setPlanningError(m_errorLine, m_error);
}

// Checks in order: no write running, a summary, a parent for a subtask. A failed check shows its
// message and sends nothing.
void DeskCreateIssueDialog::create() {
    if (m_busy) return;
    const AppLocalizations& l10n = tlCatalogue(this);
    m_entries.summary = m_summary->text();
    m_entries.description = m_description->text();
    // A summary of nothing but spaces counts as missing.
    const QString name = m_entries.summary.trimmed();
    if (name.isEmpty()) return setError(l10n.ciwCreateIssueSummaryRequired());
    if (isType(m_entries.type, kIssueSubtask) && !m_entries.parent) return setError(l10n.ciwCreateIssueParentRequired());
    // Takes away the message of an earlier attempt before the new one starts.
    setError(std::nullopt);
    const QString projectId = m_projectId;
    // The landed functions below hold this pointer and a copy of the project id instead of the
    // dialog, so they can still refresh the lists when the dialog is gone. The container has to
    // outlive the write.
    Container* store = &m_container;
    // With "Create another" on the dialog stays, emptied for the next one, once the write landed.
    const bool another = m_another->isChecked();
    // Null without "Create another", and it turns null if the dialog is deleted during the write;
    // in both cases readyForNext() is skipped.
    const QPointer<DeskCreateIssueDialog> next = another ? QPointer(this) : QPointer<DeskCreateIssueDialog>();
    // nullopt leaves the dialog open. An optional that holds an empty QVariant is something else:
    // it closes the dialog, without a result.
    const std::optional<QVariant> closeWith = another ? std::nullopt : std::optional<QVariant>(QVariant());
    const auto busy = [this](bool on) { setBusy(on); };
    const auto failed = [this](const AppException&) { setError(tlCatalogue(this).ciwCreateIssueError()); };
    if (isType(m_entries.type, kIssueEpic)) {
        const AsyncValue<QList<ProjectEpic>> held = m_container.read(projectEpicsProvider(projectId));
        // Epics that are not loaded count as 0, which affects nothing but the colour.
        const EpicDraft epic = newEpicFrom(m_entries, held.hasValue() ? held.value().size() : 0);
        runDialogWrite<void>(this, m_container.read(projectEpicsApiProvider)->create(projectId, epic),
                             {.busy = busy,
                              .landed =
                                  [store, projectId, next] {
                                      store->invalidate(*projectEpicsProvider(projectId));
                                      if (next) next->readyForNext();
                                  },
                              .notice = [name](const AppLocalizations& l10n) { return l10n.ciwCreateIssueEpicCreated(name); },
                              .failed = failed,
                              .closeWith = closeWith});
        return;
    }
    // The sprint goes in as the phase. Without one the issue is sent with no phase.
    const NewIssue issue = newIssueFrom(m_entries, m_sprintId);
    runDialogWrite<std::optional<QString>>(
        this, m_container.read(softwareIssuesApiProvider)->create(projectId, issue),
        {.busy = busy,
         .landed =
             [store, projectId, next](const std::optional<QString>&) {
                 store->invalidate(*taskListProvider(projectId));
                 store->invalidate(*projectEpicsProvider(projectId));
                 if (next) next->readyForNext();
             },
         .notice = [](const AppLocalizations& l10n, const std::optional<QString>& key) {
             // The answer may come without a key, which has a message of its own.
             return key ? l10n.ciwCreateIssueCreated(*key) : l10n.ciwCreateIssueCreatedNoKey();
         },
         .failed = failed,
         .closeWith = closeWith});
}

void DeskCreateIssueDialog::readyForNext() {
    // Empty entries of type task; the sprint target stays.
    m_summary->setText(QString());
    m_description->setText(QString());
    m_entries = IssueEntries();
    applyType();
    m_watcher->rebuild();
    m_summary->lineEdit()->setFocus(Qt::OtherFocusReason);
}

// The strings are taken by value, so the coroutine owns them while it waits; the container is a
// reference and must live until the dialog closes.
QCoro::Task<> showCreateIssueDialog(QWidget* context, Container& container, QString projectId,
                                    std::optional<QString> sprintId, std::optional<QString> sprintName) {
    // Waits for the dialog to close and drops its result: the refresh after a creation is done by
    // create() itself.
    co_await showDeskDialog<bool>(context, new DeskCreateIssueDialog(container, std::move(projectId), std::move(sprintId),
                                                                    std::move(sprintName)));
}

}  // namespace tallowen

#include "moc_desk_create_issue_dialog.cpp"
