/*
 * Runs a project's sprint operations as coroutines and supplies the widgets they open. An action
 * that writes takes its messenger and catalogue handle from the widget first, awaits the service,
 * then invalidates the project's providers and shows a notice; a failure shows an error and skips
 * the refresh. Renaming and changing dates share one update that sends the untouched values along,
 * while the edit form writes by itself. Days travel as text between the service, the dialogs and
 * this code, and become QDate for comparing and showing. Dialogs answer through planningClose, and
 * the awaiting action unpacks that answer.
 */
#include "desktop/pages/project/backlog/sprint_actions.h"

#include <QButtonGroup>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QRadioButton>
#include <QStackedLayout>
#include <QVBoxLayout>

#include "core/state/clock_provider.h"
#include "core/state/container.h"
#include "core/utils/async.h"
#include "core/utils/calendar.h"
#include "core/utils/clock.h"
#include "core/utils/date_texts.h"
#include "core/widgets/tl_button.h"
#include "core/widgets/tl_date_range_picker.h"
#include "core/widgets/tl_dialog.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_notice.h"
#include "core/widgets/tl_dialog_write.h"
#include "core/widgets/tl_overlay.h"
#include "core/widgets/tl_text_area.h"
#include "core/widgets/tl_text_field.h"
#include "core/widgets/tl_texts.h"
#include "desktop/pages/project/planning_form.h"
#include "desktop/widgets/task_dialog_frame.h"
#include "features/tasks/application/project_updates.h"
#include "features/tasks/application/task_list_controller.h"
#include "core/widgets/tl_date_sheet.h"
#include "l10n/gen/app_localizations.h"
#include "l10n/localization_scope.h"

namespace tallowen {

namespace {

// The name limit bounds both the in-place field and the form's field; the goal limit bounds the
// form's text area.
constexpr int kSprintNameLimit = 50;
constexpr int kSprintGoalLimit = 500;
// Reading, sending and the dialog answers share this one format, so a day written by sprintDayText
// reads back as the same day in sprintDay.
const QString kSprintDayFormat = QStringLiteral("yyyy-MM-dd");

// Takes what the provider holds at this moment and does not wait for a load. Without a value the
// result is an empty list, which nextSprintName counts as 0.
QList<Sprint> heldSprints(Container& container, const QString& projectId) {
    const AsyncValue<QList<Sprint>> held = container.read(sprintsProvider(projectId));
    return held.hasValue() ? held.value() : QList<Sprint>();
}

// The shared update of rename and date changes: the sprint's other values go along unchanged.
QCoro::Task<> updateSprint(QPointer<QWidget> view, Container& container, QString projectId, Sprint sprint,
                           std::optional<QString> name, std::optional<std::pair<QDate, QDate>> dates) {
    // Both are taken before the first await: the widget may be gone when the service answers, and
    // the notice must still have a place and a language.
    const TlMessenger messenger = TlMessenger::of(view);
    const auto l10n = tlCatalogueHandle(view);
    const QString newName = name.value_or(sprint.name);
    // Without new dates the sprint's own texts are sent back as they came, not parsed and written
    // again, so a rename cannot alter them.
    const std::optional<QString> start = dates ? sprintDayText(dates->first) : sprint.start;
    const std::optional<QString> end = dates ? sprintDayText(dates->second) : sprint.end;
    try {
        const auto api = container.read(sprintsApiProvider);
        // The end goes before the goal and the start comes last. Start and end have the same type,
        // so swapping them would still compile.
        co_await api->update(projectId, sprint.id, end, sprint.goal, newName, start);
    } catch (const CancelledException&) {
        // A cancelled coroutine passes its exception on, so that it does not end up as an error
        // notice in the handler below.
        throw;
    } catch (...) {
        // The service's own message is not shown here.
        messenger.show(l10n->spiSprintUpdateError(), TlNoticeOptions{.kind = TlNoticeKind::error});
        co_return;
    }
    // Reached after a successful write alone; a failed one has returned above and leaves the held
    // lists as they are.
    refreshSprints(container, projectId);
    messenger.success(l10n->deskSpUpdated());
}

}  // namespace

// ---- rules ----

QString nextSprintName(const AppLocalizations& l10n, qsizetype existing) {
    // Counts sprints and does not look at their names: with 3 held sprints the next one gets
    // number 4, whatever the three are called.
    return l10n.deskSpNewName(int(existing + 1));
}

std::optional<QDate> sprintDay(const std::optional<QString>& text) {
    if (!text) return std::nullopt;
    // Ten characters are the date part, so a full timestamp works too: "2024-03-05T10:00:00" gives
    // 5 March 2024. A day that does not exist, such as "2024-02-30", fails to parse and gives
    // none.
    const QDate day = QDate::fromString(text->trimmed().left(10), kSprintDayFormat);
    return day.isValid() ? std::optional<QDate>(day) : std::nullopt;
}

std::optional<QString> sprintDayText(const std::optional<QDate>& day) {
    // An invalid QDate counts as no day, so an empty text is not sent in place of a date.
    if (!day || !day->isValid()) return std::nullopt;
    return day->toString(kSprintDayFormat);
}

std::optional<std::pair<QDate, QDate>> sprintInitialRange(const Sprint& sprint) {
    const std::optional<QDate> start = sprintDay(sprint.start);
    const std::optional<QDate> end = sprintDay(sprint.end);
    // A sprint of a single day passes, since equal days are not refused. With one day missing or
    // the two reversed the picker opens without a range.
    if (!start || !end || *end < *start) return std::nullopt;
    return std::make_pair(*start, *end);
}

// Reports one error at a time, the name before the dates. Dates are compared when both are set, so
// a sprint with only a start or only an end may be saved, and so may one that starts and ends on
// the same day.
std::optional<QString> sprintFormError(const AppLocalizations& l10n, const QString& name,
                                       const std::optional<QDate>& start, const std::optional<QDate>& end) {
    if (name.trimmed().isEmpty()) return l10n.deskSpNameRequired();
    if (start && end && *end < *start) return l10n.deskSpEndBeforeStart();
    return std::nullopt;
}

QString sprintCompletionNotice(const AppLocalizations& l10n, const SprintCompletion& completion,
                               const QString& destinationName) {
    // The completion itself comes first, then a part for each thing that happened. With 3 moved, 0
    // archived and a sprint started, the notice has three parts: completed, moved, next started.
    QStringList parts{l10n.deskSpCompleted()};
    if (completion.moved > 0) parts.append(l10n.deskSpMoved(completion.moved, destinationName));
    if (completion.archived > 0) parts.append(l10n.deskSpArchived(completion.archived));
    if (completion.startedSprint) parts.append(l10n.deskSpNextStarted(*completion.startedSprint));
    return parts.join(QStringLiteral(". "));
}

// Bounds both the range picker of changeSprintDates and the day taken from the date sheet in
// SprintForm::pick, so the two ways of setting a date accept the same span.
QDate sprintFirstDay() {
    return QDate(2000, 1, 1);
}

QDate sprintLastDay() {
    return QDate(2100, 1, 1);
}

// ---- actions ----

void refreshSprints(Container& container, const QString& projectId) {
    // The form's write calls this as well as the actions, so a provider added here is reloaded
    // after each kind of sprint change.
    container.invalidate(*sprintsProvider(projectId));
    container.invalidate(*projectPhasesProvider(projectId));
    container.invalidate(*taskListProvider(projectId));
}

QCoro::Task<> createSprint(QWidget* context, Container& container, QString projectId) {
    const TlMessenger messenger = TlMessenger::of(context);
    const auto l10n = tlCatalogueHandle(context);
    // Fixed before the await, so the sprint is created and announced under the same name even if
    // the held list changes meanwhile.
    const QString name = nextSprintName(*l10n, heldSprints(container, projectId).size());
    try {
        const auto api = container.read(sprintsApiProvider);
        co_await api->create(projectId, name);
    } catch (const CancelledException&) {
        throw;
    } catch (...) {
        // Hands the caught exception to the messenger, unlike updateSprint, which shows a fixed
        // text.
        messenger.error(std::current_exception());
        co_return;
    }
    refreshSprints(container, projectId);
    messenger.success(l10n->deskSpCreated(name));
}

QCoro::Task<> renameSprint(QWidget* context, Container& container, QString projectId, Sprint sprint, QString newName) {
    const QString name = newName.trimmed();
    // Comparing comes before the check for an empty name: leaving the editor without a change, or
    // with spaces added around the name, ends here without a request or a notice.
    if (name == sprint.name) co_return;
    if (name.isEmpty()) {
        TlMessenger::of(context).show(tlCatalogue(context).spiSprintNameRequired(), TlNoticeOptions{.kind = TlNoticeKind::error});
        co_return;
    }
    // updateSprint starts running at once and takes its messenger before it suspends, so the
    // widget is still alive when it is asked. No dates are passed, which keeps the sprint's own.
    const QPointer<QWidget> view(context);
    const std::optional<QString> newNameValue = name;
    const std::optional<std::pair<QDate, QDate>> noDates;
    co_await updateSprint(view, container, projectId, sprint, newNameValue, noDates);
}

QCoro::Task<> changeSprintDates(QWidget* context, Container& container, QString projectId, Sprint sprint) {
    const QPointer<QWidget> view(context);
    const std::optional<std::pair<QDate, QDate>> initial = sprintInitialRange(sprint);
    const AppLocalizations& l10n = tlCatalogue(context);
    auto* picker = new TlDateRangePicker(sprintFirstDay(), sprintLastDay(),
                                         initial ? std::optional<QDate>(initial->first) : std::nullopt,
                                         initial ? std::optional<QDate>(initial->second) : std::nullopt);
    auto* dialog = new TlDialog(l10n.spiEditSprintDates(), {.content = picker});
    // The answer is a list of two texts, start then end, because the dialog closes with a
    // QVariant. The code after the await reads them in that order.
    QObject::connect(picker, &TlDateRangePicker::accepted, dialog, [dialog](const QDate& start, const QDate& end) {
        planningClose(dialog, QStringList{start.toString(kSprintDayFormat), end.toString(kSprintDayFormat)});
    });
    QObject::connect(picker, &TlDateRangePicker::cancelled, dialog, [dialog] { planningClose(dialog, QVariant()); });
    // Focus is set before the dialog is shown; Qt remembers it and gives the grid the keyboard
    // once the window is active.
    picker->grid()->setFocus(Qt::OtherFocusReason);
    const std::optional<QStringList> days = co_await showDeskDialog<QStringList>(context, dialog);
    // The view is checked here because updateSprint takes its messenger from it. A closed dialog
    // without an answer, or a widget gone during the choice, changes nothing.
    if (!days || days->size() != 2 || !view) co_return;
    const std::optional<QDate> start = sprintDay(days->at(0));
    const std::optional<QDate> end = sprintDay(days->at(1));
    if (!start || !end) co_return;
    // No name is passed, so updateSprint sends the present one; the goal goes along in the same
    // way.
    const std::optional<QString> sameName;
    const std::optional<std::pair<QDate, QDate>> range = std::make_pair(*start, *end);
    co_await updateSprint(view, container, projectId, sprint, sameName, range);
}

QCoro::Task<> editSprint(QWidget* context, Container& container, QString projectId, Sprint sprint) {
    // The form validates, writes, refreshes and reports by itself, so its answer is not looked at
    // here.
    co_await showDeskDialog<bool>(context, new SprintForm(container, projectId, sprint));
}

QCoro::Task<> startSprint(QWidget* context, Container& container, QString projectId, Sprint sprint) {
    // The widget is not touched again after the await, so it may be deleted while the service
    // works.
    const TlMessenger messenger = TlMessenger::of(context);
    const auto l10n = tlCatalogueHandle(context);
    try {
        const auto api = container.read(sprintsApiProvider);
        co_await api->start(projectId, sprint.id);
    } catch (const CancelledException&) {
        throw;
    } catch (...) {
        messenger.error(std::current_exception());
        co_return;
    }
    refreshSprints(container, projectId);
    messenger.success(l10n->deskSpStarted());
}

QCoro::Task<> completeSprint(QWidget* context, Container& container, QString projectId, Sprint sprint, int unfinished) {
    const TlMessenger messenger = TlMessenger::of(context);
    const auto l10n = tlCatalogueHandle(context);
    // The sprint being completed is handed over by its id, and the result becomes the choices of
    // the dialog, which puts the backlog before them.
    const QList<Sprint> destinations = completionDestinations(heldSprints(container, projectId), sprint.id);
    const std::optional<QStringList> answer =
        co_await showDeskDialog<QStringList>(context, new SprintCompleteDialog(sprint, destinations, unfinished));
    // Cancelling closes the dialog with an empty QVariant, which ends here before anything is
    // sent.
    if (!answer || answer->size() != 2) co_return;
    // The dialog writes "no sprint" as an empty id, since a string list has no absent entry; it
    // becomes an absent destination again for the service.
    const std::optional<QString> destination = answer->at(0).isEmpty() ? std::nullopt : std::optional<QString>(answer->at(0));
    // The label chosen in the dialog is kept for the notice, so the destination need not be looked
    // up again after the refresh.
    const QString destinationName = answer->at(1);
    SprintCompletion completion;
    try {
        const auto api = container.read(sprintsApiProvider);
        completion = co_await api->complete(projectId, sprint.id, destination);
    } catch (const CancelledException&) {
        throw;
    } catch (...) {
        messenger.error(std::current_exception());
        co_return;
    }
    refreshSprints(container, projectId);
    messenger.success(sprintCompletionNotice(*l10n, completion, destinationName));
}

// ---- the in-place name editor ----

SprintInlineName::SprintInlineName(QString name, QString label, std::function<void(QString)> rename, QWidget* parent)
    : QWidget(parent), m_name(std::move(name)), m_rename(std::move(rename)) {
    m_stack = new QStackedLayout(this);
    m_stack->setContentsMargins(0, 0, 0, 0);
    m_rest = new TlLabel(label);
    m_rest->setStyleRole(&TlTextTheme::heading, &TlColors::text);
    m_rest->setToolTip(tlCatalogue(this).spiEditSprintName());
    m_rest->setCursor(Qt::IBeamCursor);
    m_rest->setFocusPolicy(Qt::StrongFocus);
    m_rest->setAccessibleName(label);
    m_rest->setAccessibleDescription(tlCatalogue(this).spiEditSprintName());
    // This widget filters the events of both its parts, so the label and the field need no
    // subclasses of their own; see eventFilter.
    m_rest->installEventFilter(this);
    m_field = new QLineEdit(m_name);
    m_field->setFixedSize(190, 26);
    m_field->setMaxLength(kSprintNameLimit);
    QFont bold = m_field->font();
    bold.setBold(true);
    m_field->setFont(bold);
    m_field->setAccessibleName(tlCatalogue(this).deskSpName());
    m_field->installEventFilter(this);
    m_stack->addWidget(m_rest);
    m_stack->addWidget(m_field);
    // Maximum lets the widget shrink but not grow beyond its hint, so it takes no more width in a
    // row than the part it shows.
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
}

QSize SprintInlineName::sizeHint() const {
    // A stacked layout would report the largest of its pages. Asking the current page keeps a
    // short label from taking the field's 190 pixels; updateGeometry must follow each switch of
    // the page.
    return m_stack->currentWidget()->sizeHint();
}

QSize SprintInlineName::minimumSizeHint() const {
    return m_stack->currentWidget()->minimumSizeHint();
}

void SprintInlineName::setSprint(const QString& name, const QString& label) {
    m_name = name;
    m_rest->setText(label);
    m_rest->setAccessibleName(label);
    // A reload during editing leaves the typed text alone. The new name is still stored, so
    // cancelling afterwards restores it and not the old one.
    if (!m_editing) m_field->setText(name);
}

void SprintInlineName::startEditing() {
    // Filled from the name and not from the label, which may hold more than the name.
    m_field->setText(m_name);
    m_editing = true;
    m_stack->setCurrentWidget(m_field);
    updateGeometry();
    m_field->setFocus(Qt::OtherFocusReason);
    m_field->selectAll();
}

void SprintInlineName::commit() {
    if (!m_editing) return;
    // Cleared before the page switches: hiding the focused field sends FocusOut, and eventFilter
    // would otherwise call this again and rename twice.
    m_editing = false;
    const QString text = m_field->text();
    m_stack->setCurrentWidget(m_rest);
    updateGeometry();
    // The raw text is handed over last, when the label is already back. The label keeps its old
    // text until setSprint brings the new one.
    if (m_rename) m_rename(text);
}

void SprintInlineName::cancel() {
    // Cleared first for the same reason as in commit: the FocusOut caused by hiding the field must
    // not turn a cancel into a rename.
    m_editing = false;
    m_field->setText(m_name);
    m_stack->setCurrentWidget(m_rest);
    updateGeometry();
    m_rest->setFocus(Qt::OtherFocusReason);
}

bool SprintInlineName::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_rest) {
        if (event->type() == QEvent::MouseButtonRelease) {
            startEditing();
            return true;
        }
        // The press is taken so that it goes no further; editing starts on the release, when the
        // field can keep the focus it is given.
        if (event->type() == QEvent::MouseButtonPress) return true;
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            // Return, Enter and F2 open the editor from the keyboard; other keys go on to the
            // label.
            if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_F2) {
                startEditing();
                return true;
            }
        }
    }
    if (watched == m_field && m_editing) {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Escape) {
                cancel();
                // Taken here, so that Escape ends the editing and does not travel on to a parent
                // widget.
                return true;
            }
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                commit();
                return true;
            }
        }
        // Not swallowed: the line edit still needs the event for its own state, such as hiding the
        // cursor. After Escape or Return the editing flag is already off and this does nothing.
        if (event->type() == QEvent::FocusOut) commit();
    }
    return QWidget::eventFilter(watched, event);
}

// ---- the sprint form ----

SprintForm::SprintForm(Container& container, QString projectId, Sprint sprint, QWidget* parent)
    : QWidget(parent), m_container(container), m_projectId(std::move(projectId)), m_sprint(std::move(sprint)) {
    const AppLocalizations& l10n = tlCatalogue(this);
    // A text that names no day becomes none, as if the sprint had no such date. Saving sends the
    // parsed values, not the original texts.
    m_start = sprintDay(m_sprint.start);
    m_end = sprintDay(m_sprint.end);
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);
    m_name = new TlTextField(l10n.deskSpName());
    m_name->setText(m_sprint.name);
    m_name->lineEdit()->setMaxLength(kSprintNameLimit);
    m_name->setAutofocus(true);
    connect(m_name, &TlTextField::submitted, this, [this] { save(); });
    column->addWidget(m_name);
    // Start and end buttons differ in the flag alone, which is captured by value and tells pick
    // which date to set.
    auto makeDate = [this](bool end) {
        auto* button = new TlButton(QString(), TlButtonVariant::outline);
        button->setLeadingIcon(TlIcons::calendarToday);
        button->setExpand(true);
        connect(button, &TlButton::clicked, this, [this, end] { pick(end); });
        return button;
    };
    m_startButton = makeDate(false);
    m_endButton = makeDate(true);
    auto* dates = new QWidget;
    auto* row = new QHBoxLayout(dates);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    row->addWidget(planningLabelled(l10n.deskSpStartDate(), m_startButton), 1);
    row->addWidget(planningLabelled(l10n.deskSpEndDate(), m_endButton), 1);
    column->addWidget(dates);
    m_goal = new TlTextArea(QString(), 3, 3);
    m_goal->setText(m_sprint.goal.value_or(QString()));
    m_goal->setAccessibleName(l10n.deskSpGoal());
    planningLimitText(m_goal, [] { return kSprintGoalLimit; });
    column->addWidget(planningLabelled(l10n.deskSpGoal(), m_goal));
    m_errorLine = planningErrorLine();
    column->addWidget(m_errorLine);

    m_cancel = new TlButton(l10n.cancel(), TlButtonVariant::outline);
    m_cancel->setCompact(true);
    // Closes without writing; editSprint ignores the answer.
    connect(m_cancel, &TlButton::clicked, this, [this] { planningClose(this, false); });
    m_save = new TlButton(l10n.save(), TlButtonVariant::primary);
    m_save->setCompact(true);
    connect(m_save, &TlButton::clicked, this, [this] { save(); });
    auto* frame = new TaskDialogFrame(l10n.deskSpEdit(), content, {m_cancel, m_save}, 432);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(frame);
    // Comes last, because it fills both date buttons and reads the locale and catalogue through
    // this widget.
    showDates();
}

// Takes the days without checking their order; an end before the start can stand here until save
// refuses it. That lets the two dates be changed one after the other.
void SprintForm::setDates(const std::optional<QDate>& start, const std::optional<QDate>& end) {
    m_start = start;
    m_end = end;
    showDates();
}

void SprintForm::showDates() {
    const QLocale locale = tlLocale(this);
    auto text = [&locale](const std::optional<QDate>& day) {
        return day ? formatDateSkeleton(*day, "yMMMd", locale) : QString();
    };
    const AppLocalizations& l10n = tlCatalogue(this);
    m_startButton->setText(text(m_start));
    // The button shows the day alone, so its accessible name puts the field's name in front.
    // Without a day just the field's name remains.
    m_startButton->setSemanticLabel(l10n.deskSpStartDate() + (m_start ? u' ' + text(m_start) : QString()));
    m_endButton->setText(text(m_end));
    m_endButton->setSemanticLabel(l10n.deskSpEndDate() + (m_end ? u' ' + text(m_end) : QString()));
}

void SprintForm::pick(bool end) {
    const QDate today = localToday(*m_container.read(clockProvider));  // the picker opens on today without a date
    const QDate initial = (end ? m_end : m_start).value_or(today);
    const QString title = end ? tlCatalogue(this).deskSpEndDate() : tlCatalogue(this).deskSpStartDate();
    QPointer<SprintForm> self(this);
    const QDateTime now = m_container.read(clockProvider)->now();
    // The lambda captures nothing and takes its values as parameters. Parameters are kept in the
    // coroutine's frame, while captures would sit in the lambda object, which is gone once this
    // statement ends.
    launch("sprints", [](QPointer<SprintForm> form, QDate initialDay, QDateTime reference, QString heading,
                         bool isEnd) -> QCoro::Task<> {
        const std::optional<QDateTime> current = QDateTime(initialDay, QTime(0, 0));
        const std::optional<DateSheetResult> result = co_await showDateSheet(form, current, reference, heading);
        // A date cannot be cleared here: a cleared sheet changes nothing.
        if (!form || !result || !result->date) co_return;
        QDate day = result->date->date();
        // Holds the day within the allowed span: 31 December 1999 becomes 1 January 2000.
        day = qBound(sprintFirstDay(), day, sprintLastDay());
        // The other date is read after the await, so a change made to it in the meantime is kept.
        if (isEnd) form->setDates(form->m_start, day);
        else form->setDates(day, form->m_end);
    }(self, initial, now, title, end));
}

void SprintForm::save() {
    // Return in the name field also calls this, so the flag, not just the state of the button,
    // must stop a second write.
    if (m_busy) return;
    m_error = sprintFormError(tlCatalogue(this), m_name->text(), m_start, m_end);
    // Called without an error too, which lets the line drop a message from an earlier attempt.
    setPlanningError(m_errorLine, m_error);
    if (m_error) return;
    const QString goal = m_goal->text().trimmed();
    const auto api = m_container.read(sprintsApiProvider);
    // The landed callback gets this pointer and a copy of the project id, not the form, because it
    // may run after the form is gone. The container has to outlive the write.
    Container* store = &m_container;
    // The sprint and the backlog's reload go through whatever becomes of the form meanwhile.
    runDialogWrite<void>(this,
                         api->update(m_projectId, m_sprint.id, sprintDayText(m_end),
                                     goal.isEmpty() ? std::nullopt : std::optional<QString>(goal), m_name->text().trimmed(),
                                     sprintDayText(m_start)),
                         {.busy =
                              [this](bool busy) {
                                  m_busy = busy;
                                  m_save->setLoading(busy);
                                  // Cancel is off during the write and comes back when it ends, so
                                  // a failed save can be retried or left.
                                  m_cancel->setEnabled(!busy);
                              },
                          .landed = [store, projectId = m_projectId] { refreshSprints(*store, projectId); },
                          .notice = [](const AppLocalizations& l10n) { return l10n.deskSpUpdated(); }});
}

// ---- the complete dialog ----

SprintCompleteDialog::SprintCompleteDialog(const Sprint& sprint, const QList<Sprint>& destinations, int unfinished,
                                           QWidget* parent)
    : QWidget(parent) {
    const AppLocalizations& l10n = tlCatalogue(this);
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    m_body = new TlLabel(l10n.deskSpCompleteBody(unfinished));
    m_body->setStyleRole(&TlTextTheme::bodyMedium, &TlColors::text2);
    m_body->setWrapping(true);
    column->addWidget(m_body);
    auto* choice = new PlanningChoiceBox(l10n.deskSpMoveTo());
    // The backlog is the first entry and has no id. The first destination is preselected when
    // there is one; otherwise the backlog is.
    QList<PlanningChoice> choices{{l10n.deskCrNoneSprint(), std::nullopt}};
    for (const Sprint& s : destinations) choices.append({s.name, s.id});
    choice->setChoices(choices, destinations.isEmpty() ? std::nullopt : std::optional<QString>(destinations.first().id));
    m_choice = choice;
    column->addWidget(planningLabelled(l10n.deskSpMoveTo(), choice));

    auto* cancel = new TlButton(l10n.cancel(), TlButtonVariant::outline);
    cancel->setCompact(true);
    connect(cancel, &TlButton::clicked, this, [this] { planningClose(this, QVariant()); });
    m_complete = new TlButton(l10n.deskSpComplete(), TlButtonVariant::primary);
    m_complete->setCompact(true);
    connect(m_complete, &TlButton::clicked, this, [this, choice] {
        const int index = choice->currentIndex();
        // An index outside the list gives an empty choice, which is sent as an empty id and so
        // means the backlog.
        const PlanningChoice chosen = index >= 0 && index < choice->choices().size() ? choice->choices().at(index)
                                                                                     : PlanningChoice{};
        // Id first, name second: completeSprint reads them by position and refuses a list of
        // another length.
        planningClose(this, QStringList{chosen.id.value_or(QString()), chosen.label});
    });
    auto* frame = new TaskDialogFrame(l10n.deskSpCompleteTitle(sprint.name), content, {cancel, m_complete}, 392);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(frame);
}

}  // namespace tallowen

#include "moc_sprint_actions.cpp"
