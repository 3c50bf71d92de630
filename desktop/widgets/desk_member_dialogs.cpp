/*
 * Builds the dialogs that edit one team member, or pick a department, practice or team lead for
 * several. Each dialog gives a StateWatcher its rebuild(), which watches the lists it needs and
 * refills the drop-downs; a pick is stored in the dialog first and then shown by asking the
 * watcher to rebuild. The edit dialog saves the member itself through myTeamActionsProvider,
 * whereas the bulk dialogs only close with the picked id and leave the write to the code that
 * awaited them.
 */
#include "desktop/widgets/desk_member_dialogs.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QStackedLayout>
#include <QVBoxLayout>

#include "core/network/app_exception_text.h"
#include "core/state/state.h"
#include "core/state/state_watcher.h"
#include "core/utils/async.h"
#include "core/utils/errors.h"
#include "core/widgets/tl_combo_field.h"
#include "core/widgets/tl_button.h"
#include "core/widgets/tl_dialog.h"
#include "core/widgets/tl_dialog_write.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_menu_chip.h"
#include "core/widgets/tl_overlay.h"
#include "core/widgets/tl_page.h"
#include "core/widgets/tl_spinner.h"
#include "core/widgets/tl_state_views.h"
#include "core/widgets/tl_text_binding.h"
#include "core/widgets/tl_text_field.h"
#include "core/widgets/tl_texts.h"
#include "features/home/application/role_label.h"
#include "features/teams/application/my_team.h"
#include "l10n/gen/app_localizations.h"

namespace tallowen {

namespace {

// One drop-down entry before it becomes a menu item. For roles the id is the name given by
// teamRoleName, not an id from the service.
struct Choice {
    QString id;
    QString name;
};

// A drop-down over `choices`: "None" first when `noneLabel` is given; the chip shows the current choice
// only when one of the choices has that id.
void fillPicker(DeskMenuChip* chip, const QList<Choice>& choices, const std::optional<QString>& current,
                const QString& noneLabel, const std::function<void(std::optional<QString>)>& pick) {
    QList<DeskChoice> entries;
    // With a `noneLabel` the label starts empty and is filled by "None" or by the matching choice.
    // If `current` is "d9" and no choice has that id, it stays empty and the chip shows the dash,
    // while the stored id is left alone.
    QString label = noneLabel.isEmpty() ? QStringLiteral("—") : QString();
    if (!noneLabel.isEmpty()) {
        entries.append(DeskChoice{noneLabel, !current, [pick] { pick(std::nullopt); }});
        if (!current) label = noneLabel;
    }
    for (const Choice& choice : choices) {
        const bool selected = current && *current == choice.id;
        if (selected) label = choice.name;
        // `pick` and the id are copied into the entry, because it is run from the menu after this
        // function has returned.
        entries.append(DeskChoice{choice.name, selected, [pick, id = choice.id] { pick(id); }});
    }
    chip->setLabel(label.isEmpty() ? QStringLiteral("—") : label);
    chip->setChildren(entries);
}

// The chip starts with no label and no entries; fillPicker supplies both on each rebuild. It has
// no parent until a form field takes it.
DeskMenuChip* newPicker() {
    auto* chip = new DeskMenuChip(QString(), TlIcon(), false, {});
    chip->setMinimumWidth(220);
    chip->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    return chip;
}

QList<Choice> choicesOf(const QList<NamedItem>& items) {
    QList<Choice> out;
    for (const NamedItem& item : items) out.append(Choice{item->id, item->name});
    return out;
}

// A list still loading or failed counts as empty, so the callers can fill their pickers at once
// and again when the list arrives.
template <class T>
QList<T> listOrEmpty(const AsyncValue<QList<T>>& value) {
    return value.hasValue() ? value.value() : QList<T>();
}

// Does nothing when the widget is in no overlay route. Cancel passes no value, so the route closes
// with an invalid QVariant; Assign passes the picked id.
void closeRoute(QWidget* widget, const QVariant& value = {}) {
    if (TlOverlayRoute* route = TlOverlayRoute::of(widget)) route->close(value);
}

}  // namespace

// Finds the typed text anywhere in a title, ignoring case, and keeps the order of the titles:
// "eng" finds "Senior Engineer". Empty text gives every title, which is how the edit dialog calls
// it.
QStringList jobTitleSuggestions(const QList<NamedItem>& titles, const QString& typed) {
    QStringList out;
    const QString needle = typed.toLower();
    for (const NamedItem& title : titles) {
        if (needle.isEmpty() || title->name.toLower().contains(needle)) out.append(title->name);
    }
    return out;
}

// Only the row's id is used. The dialog loads the member's detail itself, so the form does not
// depend on how current the row is.
QCoro::Task<> showEditMemberDialog(QWidget* context, Container& container, TeamMemberRow row) {
    co_await tlAwaitRoute(tlOpenDeskDialog(context, new DeskEditMemberDialog(container, row->id)));
}

// Gives the id of the chosen department (`department` true) or practice (false). Nothing has been
// written to the members when it returns.
QCoro::Task<std::optional<QString>> showBulkOrganizationDialog(QWidget* context, Container& container,
                                                               bool department, int count, bool ownerSkipped) {
    co_return co_await showDeskDialog<QString>(
        context, new DeskBulkOrganizationDialog(container, department, count, ownerSkipped));
}

QCoro::Task<std::optional<QString>> showBulkTeamLeadDialog(QWidget* context, Container& container,
                                                           QStringList memberIds) {
    co_return co_await showDeskDialog<QString>(context, new DeskBulkTeamLeadDialog(container, std::move(memberIds)));
}

// ---- edit member ----

DeskEditMemberDialog::DeskEditMemberDialog(Container& container, QString memberId, QWidget* parent)
    : QWidget(parent),
      m_container(container),
      m_memberId(std::move(memberId)),
      m_error(new TlLabel),
      m_cancel(new TlButton(QString(), TlButtonVariant::secondary)),
      m_save(new TlButton(QString(), TlButtonVariant::primary)) {
    const AppLocalizations& l10n = tlCatalogue(this);
    auto* content = new QWidget;
    m_stack = new QStackedLayout(content);
    // The first page of the stack, shown until the member's detail has arrived. Its minimum height
    // keeps the dialog from opening as a thin strip around the spinner.
    m_waiting = new QWidget;
    m_waiting->setMinimumHeight(320);
    auto* waitingColumn = new QVBoxLayout(m_waiting);
    waitingColumn->addWidget(new TlSpinner, 0, Qt::AlignCenter);
    m_stack->addWidget(m_waiting);

    m_cancel->setText(l10n.cancel());
    m_save->setText(l10n.save());
    // There is nothing to save before the detail has loaded; buildForm enables the button.
    m_save->setEnabled(false);
    auto* dialog = new TlDialog(l10n.deskEditMember(), {.content = content, .actions = {m_cancel, m_save}});
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(dialog);
    connect(m_cancel, &QAbstractButton::clicked, this, [this] { closeRoute(this); });
    connect(m_save, &QAbstractButton::clicked, this, [this] { save(); });

    // Made last, because rebuild() uses the stack and the waiting page. The first run is a
    // separate call, since rebuild() reads through m_watcher and needs it assigned.
    m_watcher = new StateWatcher(container, this, [this] { rebuild(); });
    m_watcher->rebuild();
}

DeskEditMemberDialog::~DeskEditMemberDialog() = default;

QSize DeskEditMemberDialog::sizeHint() const {
    return {480, QWidget::sizeHint().height()};
}

// Moves from waiting or error to the form once, then only refreshes the pickers. After m_detail is
// set, a newer detail or a failed reload no longer touches the form, so what the user has typed is
// not overwritten.
void DeskEditMemberDialog::rebuild() {
    const AsyncValue<TeamMemberDetail> detail = m_watcher->watch(memberDetailProvider(m_memberId));
    if (!m_detail) {
        if (detail.hasValue()) {
            m_detail = detail.value();
            buildForm();
        } else if (detail.hasError()) {
            auto* error = new TlErrorState(detail.error(), true);
            // Invalidating the provider makes it load again; the outcome comes back through
            // rebuild().
            connect(error, &TlErrorState::retry, this,
                    [this] { m_container.invalidate(*memberDetailProvider(m_memberId)); });
            // A second failure replaces the first error view. It is deleted later, not at once,
            // because this may run while that view is still emitting its retry signal.
            if (m_stateView) m_stateView->deleteLater();
            m_stateView = error;
            m_stack->addWidget(error);
            m_stack->setCurrentWidget(error);
            // The pickers do not exist before buildForm, so the error and waiting branches leave
            // before refreshPickers.
            return;
        } else {
            m_stack->setCurrentWidget(m_waiting);
            return;
        }
    }
    refreshPickers();
}

// Runs once, from rebuild(), with m_detail already set. The role, department, practice and lead
// are copied into members that the pickers change, while m_detail keeps the loaded values for
// save().
void DeskEditMemberDialog::buildForm() {
    const AppLocalizations& l10n = tlCatalogue(this);
    const TeamMemberDetail& detail = *m_detail;
    // Empty when the role name matches none of the roles, as for the owner; refreshPickers and
    // save() both handle that case.
    m_role = teamRoleMatching(detail->roleName);
    m_department = detail->departmentId;
    m_practice = detail->practiceId;
    m_lead = detail->reportsToMemberId;

    m_form = new QWidget;
    auto* column = new QVBoxLayout(m_form);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    m_email = new TlLabel(detail->email);
    m_email->setStyleRole(&TlTextTheme::body, &TlColors::text2);
    column->addWidget(m_email);
    m_name = new TlTextField(l10n.deskInsColName());
    m_name->setText(detail->name);
    column->addWidget(m_name);
    // Any title may be typed; the team's titles are offered as suggestions.
    m_job = new TlComboField(l10n.deskColJobTitle(), {}, detail->jobTitle.value_or(QString()));
    // The suggestions are filled in by refreshPickers, which rebuild() calls right after this
    // function.
    m_job->setFreeText(true);
    column->addWidget(m_job);
    m_rolePicker = newPicker();
    m_roleField = new TlFormField(l10n.deskColTeamAccess(), m_rolePicker);
    column->addWidget(m_roleField);
    m_departmentPicker = newPicker();
    m_departmentField = new TlFormField(l10n.deskDepartment(), m_departmentPicker);
    column->addWidget(m_departmentField);
    m_practicePicker = newPicker();
    m_practiceField = new TlFormField(l10n.deskPractice(), m_practicePicker);
    column->addWidget(m_practiceField);
    m_leadPicker = newPicker();
    m_leadField = new TlFormField(l10n.deskColTeamLead(), m_leadPicker);
    column->addWidget(m_leadField);
    m_error->setStyleRole(&TlTextTheme::bodyEmphasis, &TlColors::redText);
    m_error->setWrapping(true);
    m_error->hide();
    column->addWidget(m_error);
    m_stack->addWidget(m_form);
    m_stack->setCurrentWidget(m_form);
    // An error view left from an earlier failed load is dropped only after the form has taken its
    // place in the stack.
    if (m_stateView) {
        m_stateView->deleteLater();
        m_stateView = nullptr;
    }
    m_save->setEnabled(true);
    m_name->lineEdit()->setFocus(Qt::OtherFocusReason);
}

// Brings the pickers in line with the watched lists and the dialog's current picks. It runs after
// each pick and each change of a watched list, so it must not reset anything the user chose.
void DeskEditMemberDialog::refreshPickers() {
    if (!m_form) return;
    const AppLocalizations& l10n = tlCatalogue(this);
    const QList<NamedItem> titles = listOrEmpty(m_watcher->watch(jobTitlesProvider));
    const QList<NamedItem> departments = listOrEmpty(m_watcher->watch(departmentsProvider));
    const QList<NamedItem> practices = listOrEmpty(m_watcher->watch(practicesProvider));
    const QList<TeamMemberRow> leads = listOrEmpty(m_watcher->watch(teamLeadsProvider));
    QList<TlComboOption> suggestions;
    for (const QString& title : jobTitleSuggestions(titles, QString())) suggestions.append({title, title});
    m_job->setOptions(suggestions);

    QList<Choice> roles;
    // The roles that can be assigned; the owner's is not among them. Each id is the role's name,
    // which teamRoleFromName turns back into the role when it is picked.
    for (TeamRole role : {TeamRole::member, TeamRole::teamLead, TeamRole::admin}) {
        roles.append(Choice{teamRoleName(role), roleLabel(l10n, teamRoleName(role))});
    }
    // The empty `noneLabel` leaves out a "None" entry, so a role can be changed but not cleared.
    fillPicker(m_rolePicker, roles, m_role ? std::optional<QString>(teamRoleName(*m_role)) : std::nullopt, QString(),
               [this](std::optional<QString> name) {
                   if (const auto role = teamRoleFromName(name)) setRole(*role);
               });
    // A role none of ours (the owner's) stays as it is until one is picked.
    if (!m_role) m_rolePicker->setLabel(roleLabel(l10n, (*m_detail)->roleName));
    m_rolePicker->setAccessibleName(l10n.deskColTeamAccess());

    fillPicker(m_departmentPicker, choicesOf(departments), m_department, l10n.noneDepartment(),
               [this](std::optional<QString> id) { setDepartment(id); });
    m_departmentPicker->setAccessibleName(l10n.deskDepartment());
    // Hidden while the list is empty, which includes loading and failure. m_department keeps its
    // value meanwhile, and save() sends it unchanged.
    m_departmentField->setVisible(!departments.isEmpty());
    fillPicker(m_practicePicker, choicesOf(practices), m_practice, l10n.nonePractice(), [this](std::optional<QString> id) {
        // Stored before the rebuild, because the rebuild reads m_practice to tick the entry and
        // label the chip.
        m_practice = id;
        m_watcher->rebuild();
    });
    m_practicePicker->setAccessibleName(l10n.deskPractice());
    m_practiceField->setVisible(!practices.isEmpty());
    QList<Choice> leadChoices;
    // The member is left out of the leads, so nobody can be set to report to themselves here.
    for (const TeamMemberRow& lead : leads) {
        if (lead->id != m_memberId) leadChoices.append(Choice{lead->id, lead->name});
    }
    fillPicker(m_leadPicker, leadChoices, m_lead, l10n.noneTeamLead(), [this](std::optional<QString> id) {
        m_lead = id;
        m_watcher->rebuild();
    });
    m_leadPicker->setAccessibleName(l10n.deskColTeamLead());
    // Hiding the field does not clear m_lead: choosing team lead and then member again brings back
    // the lead picked before.
    m_leadField->setVisible(m_role != TeamRole::teamLead);
}

// The rebuild also shows or hides the lead picker, which depends on the role.
void DeskEditMemberDialog::setRole(TeamRole role) {
    m_role = role;
    m_watcher->rebuild();
}

void DeskEditMemberDialog::setDepartment(std::optional<QString> id) {
    m_department = std::move(id);
    m_watcher->rebuild();
}

void DeskEditMemberDialog::save() {
    // m_saving blocks a second save while one is running, and a save before the detail has loaded
    // has nothing to work on.
    if (!m_detail || m_saving) return;
    m_saving = true;
    m_error->hide();
    m_save->setLoading(true);
    m_cancel->setEnabled(false);
    const TeamMemberDetail& detail = *m_detail;
    // A title of only spaces is saved as no title: "  " trims to empty and becomes nullopt, while
    // " Designer " is saved as "Designer".
    const QString job = m_job->current().trimmed();
    const std::optional<QString> jobTitle = job.isEmpty() ? std::nullopt : std::optional<QString>(job);
    // The team lead role keeps the member's own lead (its picker is hidden).
    const std::optional<QString> lead = m_role == TeamRole::teamLead ? detail->reportsToMemberId : m_lead;
    // Sends the loaded detail along with the edited values. An empty m_role goes through as it is,
    // so an owner's role is not replaced by a guess.
    auto work = m_container.read(myTeamActionsProvider)
                    ->save(detail, m_department, jobTitle, m_name->text(), m_practice, m_role, lead);
    // The save reads the member and the team again itself; the dialog holds while it runs, and a failure
    // after it was closed is a notice.
    runDialogWrite(this, std::move(work),
                   TlDialogWrite<>{.busy = [this](bool busy) {
                                       // Once the write stops being busy, Save and Cancel work
                                       // again, so a failed save can be corrected and retried in
                                       // the same dialog.
                                       m_saving = busy;
                                       m_save->setLoading(busy);
                                       m_cancel->setEnabled(!busy);
                                   },
                                   .notice = [](const AppLocalizations& l10n) { return l10n.docsSaved(); },
                                   .failed = [this](const AppException& error) {
                                       // The error is shown under the fields and stays until the
                                       // next save hides it.
                                       m_error->setText(errorMessage(tlCatalogue(this), error));
                                       m_error->show();
                                   }});
}

// ---- bulk picks ----

DeskBulkPickDialog::DeskBulkPickDialog(Container& container, QWidget* parent)
    : QWidget(parent), m_container(container), m_picker(newPicker()) {}

// Completes the dialog and starts its first rebuild. A subclass calls it at the end of its own
// constructor: rebuild() is its override, which the base constructor could not reach, and it uses
// members the subclass has to set first.
void DeskBulkPickDialog::finish(const QString& title, QWidget* content, const QString& assign) {
    auto* cancel = new TlButton(tlCatalogue(this).cancel(), TlButtonVariant::outline);
    m_assign = new TlButton(assign, TlButtonVariant::primary);
    // Stays off until choose() has stored an id, so the dialog cannot close with an empty pick.
    m_assign->setEnabled(false);
    auto* dialog = new TlDialog(title, {.content = content, .actions = {cancel, m_assign}});
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(dialog);
    connect(cancel, &QAbstractButton::clicked, this, [this] { closeRoute(this); });
    connect(m_assign, &QAbstractButton::clicked, this, [this] {
        // The id is the dialog's result; the write is left to the code that opened it.
        if (m_choice) closeRoute(this, *m_choice);
    });
    m_watcher = new StateWatcher(m_container, this, [this] { rebuild(); });
    m_watcher->rebuild();
}

QSize DeskBulkPickDialog::sizeHint() const {
    return {400 + 48, QWidget::sizeHint().height()};
}

// Picking again replaces the earlier choice. The rebuild then ticks the entry and puts its name on
// the chip.
void DeskBulkPickDialog::choose(const QString& id) {
    m_choice = id;
    m_assign->setEnabled(true);
    m_watcher->rebuild();
}

// ---- bulk department or practice ----

DeskBulkOrganizationDialog::DeskBulkOrganizationDialog(Container& container, bool department, int count,
                                                       bool ownerSkipped, QWidget* parent)
    : DeskBulkPickDialog(container, parent), m_department(department) {
    const AppLocalizations& l10n = tlCatalogue(this);
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    auto* holder = new QWidget;
    m_stack = new QStackedLayout(holder);
    // Must be the first page added: showView returns to the picker by index 0.
    m_stack->addWidget(new TlFormField(department ? l10n.deskDepartment() : l10n.deskPractice(), m_picker));
    m_picker->setAccessibleName(department ? l10n.deskDepartment() : l10n.deskPractice());
    column->addWidget(holder);
    if (ownerSkipped) {
        m_note = new TlLabel(l10n.deskBulkOwnerSkipped());
        m_note->setStyleRole(&TlTextTheme::caption, &TlColors::text3);
        m_note->setWrapping(true);
        column->addWidget(m_note);
    }
    // Comes last because it runs rebuild(), which needs m_stack and the picker's page.
    finish(department ? l10n.deskBulkDepartmentTitle(count) : l10n.deskBulkPracticeTitle(count), content,
           department ? l10n.deskBulkDepartment() : l10n.deskBulkPractice());
}

void DeskBulkOrganizationDialog::rebuild() {
    const AppLocalizations& l10n = tlCatalogue(this);
    const AsyncValue<QList<NamedItem>> items = m_watcher->watch(m_department ? departmentsProvider : practicesProvider);
    // Swaps the page shown in place of the picker. The old state view is removed in each case; a
    // null view brings the picker back.
    const auto showView = [this](QWidget* view) {
        if (m_stateView) m_stateView->deleteLater();
        m_stateView = view;
        if (!view) {
            m_stack->setCurrentIndex(0);
            return;
        }
        m_stack->addWidget(view);
        m_stack->setCurrentWidget(view);
    };
    // Still loading or failed: a spinner or an error with a retry stands in for the picker, and
    // the picker is filled only when there are values.
    if (!items.hasValue()) {
        if (items.hasError()) {
            auto* error = new TlErrorState(items.error(), true);
            // Invalidates the same list that is watched above, chosen by the same flag.
            connect(error, &TlErrorState::retry, this, [this] {
                m_container.invalidate(m_department ? departmentsProvider : practicesProvider);
            });
            showView(error);
        } else {
            auto* waiting = new QWidget;
            auto* line = new QVBoxLayout(waiting);
            line->addWidget(new TlSpinner, 0, Qt::AlignCenter);
            showView(waiting);
        }
        return;
    }
    // With no departments or practices in the team, a text explains this instead of a drop-down
    // with nothing in it.
    if (items.value().isEmpty()) {
        auto* empty = new TlLabel(m_department ? l10n.deskScDepartmentsEmpty() : l10n.deskScPracticesEmpty());
        empty->setStyleRole(&TlTextTheme::body, &TlColors::text3);
        showView(empty);
        return;
    }
    // Skipped when the picker is already showing, as after a pick.
    if (m_stateView) showView(nullptr);
    // No "None" entry is offered, so the callback always gets an id; the test only unwraps the
    // optional.
    fillPicker(m_picker, choicesOf(items.value()), m_choice, QString(), [this](std::optional<QString> id) {
        if (id) choose(*id);
    });
}

// ---- bulk team lead ----

DeskBulkTeamLeadDialog::DeskBulkTeamLeadDialog(Container& container, QStringList memberIds, QWidget* parent)
    : DeskBulkPickDialog(container, parent), m_memberIds(std::move(memberIds)) {
    const AppLocalizations& l10n = tlCatalogue(this);
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(new TlFormField(l10n.deskBulkTeamLeadLabel(), m_picker));
    m_picker->setAccessibleName(l10n.deskBulkTeamLeadLabel());
    // m_memberIds is already set here, as both the count in the title and the first rebuild read
    // it.
    finish(l10n.deskBulkTeamLeadTitle(int(m_memberIds.size())), content, l10n.deskBulkTeamLead());
}

// There is no waiting or error page here: the drop-down has no entries until the leads arrive, and
// Assign stays off until one is picked.
void DeskBulkTeamLeadDialog::rebuild() {
    const QList<TeamMemberRow> leads = listOrEmpty(m_watcher->watch(teamLeadsProvider));
    QList<Choice> choices;
    for (const TeamMemberRow& lead : leads) {
        // A selected member who is a team lead is not offered as the lead.
        if (m_memberIds.contains(lead->id)) continue;
        // A lead without a name is listed by email, so the entry is never blank for want of a
        // name.
        choices.append(Choice{lead->id, lead->name.isEmpty() ? lead->email : lead->name});
    }
    fillPicker(m_picker, choices, m_choice, QString(), [this](std::optional<QString> id) {
        if (id) choose(*id);
    });
}

}  // namespace tallowen

#include "moc_desk_member_dialogs.cpp"
