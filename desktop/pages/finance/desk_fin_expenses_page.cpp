/*
 * Lists fixed costs page by page and lets the user add one through a dialog. DeskFinExpensesPage
 * watches the list for the page number and size in m_paging and fills the table and pager that
 * buildContent() made. Its button opens DeskAddExpenseDialog, where the chosen project decides
 * which tasks are loaded, the loaded tasks bring the currency, and a chosen task opens the amount
 * field. A write that lands invalidates the cost list and the project figures, then calls the
 * added callback, which takes the page back to page 1.
 */
#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>

#include "core/state/state_watcher.h"
#include "core/theme/tl_theme.h"
#include "core/utils/async.h"
#include "core/utils/date_texts.h"
#include "core/utils/field_numbers.h"
#include "core/network/app_exception_text.h"
#include "core/utils/money_texts.h"
#include "core/utils/routes.h"
#include "core/widgets/desk_fin_cards.h"
#include "core/widgets/tl_accessible.h"
#include "core/widgets/tl_avatar.h"
#include "core/widgets/tl_button.h"
#include "core/widgets/tl_combo_field.h"
#include "core/widgets/tl_data_table.h"
#include "core/widgets/tl_dialog.h"
#include "core/widgets/tl_dialog_write.h"
#include "core/widgets/tl_filter_bar.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_notice.h"
#include "core/widgets/tl_number_filter.h"
#include "core/widgets/tl_overlay.h"
#include "core/widgets/tl_state_views.h"
#include "core/widgets/tl_text_field.h"
#include "core/widgets/tl_texts.h"
#include "desktop/navigation/desk_router.h"
#include "desktop/pages/finance/desk_fin_expenses.h"
#include "features/finance/application/project_finance_figures.h"
#include "features/finance/data/finance_api.h"
#include "features/portal/presentation/desk_cp_list_controls.h"
#include "l10n/gen/app_localizations.h"

namespace tallowen {

namespace {

constexpr TlIcon kDescription{0xe873};

// The label has no parent here; the layout it is added to takes it over.
TlLabel* styled(const QString& text, const TlTextStyle& style, TlColorRole role) {
    auto* label = new TlLabel(text);
    label->setFixedStyle(style, role);
    return label;
}

}  // namespace

// Reads the text by the locale's number rules and accepts amounts above zero. "0", "-5" and text
// that is not a number give nullopt, which keeps the submit button off and makes save() return.
// The test is written as !(x > 0) so that NaN fails it too.
std::optional<double> expenseAmount(const QString& text, const QString& localeTag) {
    const std::optional<double> value = parseLocaleNumber(text, QLocale(localeTag));
    if (!value || !(*value > 0)) return std::nullopt;
    return value;
}

// Builds the fields first and creates the watcher last, because rebuild() writes to the fields.
// The two combo callbacks use m_watcher as well, so a combo must not report a change before the
// last two lines have run.
DeskAddExpenseDialog::DeskAddExpenseDialog(Container& container, std::function<void()> added, QWidget* parent)
    : QWidget(parent), m_container(container), m_added(std::move(added)) {
    const AppLocalizations& l10n = tlCatalogue(this);
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    m_projects = new TlComboField(l10n.project(), {}, QString());
    m_projects->setHint(l10n.deskFeProjectHint());
    connect(m_projects, &TlComboField::changed, this, [this](const QString& value) {
        // Picking the project already chosen stops here and keeps its task. An empty value means
        // no project, so it equals an unset m_projectId.
        if (value == m_projectId.value_or(QString())) return;
        m_projectId = value.isEmpty() ? std::nullopt : std::optional<QString>(value);
        // A task belongs to the project it was loaded for, so the old choice goes before the new
        // project's tasks come in. Otherwise save() could send a task of the project left behind.
        m_taskId.reset();
        // A new task menu, so no earlier task text stays.
        m_tasks->setCurrent(QString());
        if (m_tasks->lineEdit()) m_tasks->lineEdit()->clear();
        m_watcher->rebuild();
    });
    column->addWidget(m_projects);
    m_tasks = new TlComboField(l10n.deskFinTask(), {}, QString());
    connect(m_tasks, &TlComboField::changed, this, [this](const QString& value) {
        m_taskId = value.isEmpty() ? std::nullopt : std::optional<QString>(value);
        m_watcher->rebuild();
    });
    column->addWidget(m_tasks);
    m_taskNote = styled(QString(), tlTextRoles().caption, &TlColors::text3);
    m_taskNote->setWrapping(true);
    m_taskNote->hide();
    column->addWidget(m_taskNote);
    m_amount = new TlTextField(l10n.deskFinAmount());
    m_amount->setHint(QStringLiteral("0.00"));
    // No project is chosen yet, so the field starts with the decimals for amounts in general;
    // rebuild() sets them again once a currency is known.
    setAmountDecimals(fieldDecimals(NumberKind::amount));
    connect(m_amount, &TlTextField::edited, this, [this] { updateState(); });
    connect(m_amount, &TlTextField::submitted, this, [this] { save(); });
    column->addWidget(m_amount);
    m_cancel = new TlButton(l10n.cancel(), TlButtonVariant::secondary);
    m_cancel->setCompact(true);
    // Closes without a result, which showAddExpenseDialog() turns into false.
    connect(m_cancel, &TlButton::clicked, this, [this] { TlOverlayRoute::of(this)->close(QVariant()); });
    m_submit = new TlButton(l10n.deskFeSubmit(), TlButtonVariant::primary);
    m_submit->setCompact(true);
    connect(m_submit, &TlButton::clicked, this, [this] { save(); });
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new TlDialog(l10n.deskFeDialogTitle(), {.content = content, .actions = {m_cancel, m_submit}, .width = 440}));
    m_watcher = new StateWatcher(container, this, [this] { rebuild(); });
    m_watcher->rebuild();
}

// The text is parsed again at each call, so updateState() and save() judge the field by the same
// rule and by what it holds now.
std::optional<double> DeskAddExpenseDialog::value() const {
    return expenseAmount(m_amount->text(), tlCatalogue(this).localeName());
}

// Derives what the dialog shows from m_projectId and the watched projects and tasks, and leaves
// the enabled states to updateState() at the end. The tasks are watched only while a project is
// chosen.
void DeskAddExpenseDialog::rebuild() {
    const AppLocalizations& l10n = tlCatalogue(this);
    const AsyncValue<QList<FinanceOption>> projects = m_watcher->watch(financeTeamProjectsProvider);
    QList<TlComboOption> projectOptions;
    if (const QList<FinanceOption>* list = projects.valueOrNull())
        for (const FinanceOption& p : *list) projectOptions.append({p.id, p.name});
    // Equal options are not set again, so a rebuild with another cause leaves the field alone. The
    // task options below follow the same rule.
    if (projectOptions != m_projects->options()) m_projects->setOptions(projectOptions);
    // Cleared first and filled again only from a loaded value, so the tasks and currency of an
    // earlier project cannot outlast it. While the tasks load, or after their read failed, the
    // task field stays disabled.
    m_tasksValue.reset();
    m_taskNote->hide();
    if (m_projectId) {
        const AsyncValue<FinanceExpenseTasks> tasks = m_watcher->watch(financeExpenseTasksProvider(*m_projectId));
        if (const FinanceExpenseTasks* value = tasks.valueOrNull()) {
            m_tasksValue = *value;
            // A project without tasks gets a plain note, a failed read the error text in red. With
            // tasks loaded the note stays hidden.
            if (value->tasks.isEmpty()) {
                m_taskNote->setText(l10n.deskFeNoTasks());
                m_taskNote->setColorOverride(TlTheme::of(this).colors().text3);
                m_taskNote->show();
            }
        } else if (tasks.hasError()) {
            m_taskNote->setText(errorMessage(l10n, tasks.error()));
            m_taskNote->setColorOverride(TlTheme::of(this).colors().redText);
            m_taskNote->show();
        }
    }
    QList<TlComboOption> taskOptions;
    if (m_tasksValue)
        for (const FinanceOption& t : m_tasksValue->tasks) taskOptions.append({t.id, t.name});
    if (taskOptions != m_tasks->options()) m_tasks->setOptions(taskOptions);
    m_tasks->setHint(m_projectId ? l10n.deskFeTaskHint() : l10n.deskFeTaskNoProject());
    m_amount->setLabel(m_tasksValue ? l10n.deskFeAmountCurrency(m_tasksValue->currency) : l10n.deskFinAmount());
    // An amount takes as many decimals as the project's currency has.
    setAmountDecimals(fieldDecimals(NumberKind::amount, m_tasksValue ? m_tasksValue->currency : QString()));
    updateState();
}

// Each rebuild() ends up here, so an unchanged count returns before the filter is set on the line
// edit again.
void DeskAddExpenseDialog::setAmountDecimals(int decimals) {
    if (decimals == m_amountDecimals) return;
    m_amountDecimals = decimals;
    tlNumberFilter(m_amount->lineEdit(), QLocale(tlCatalogue(this).localeName()), decimals);
}

// Opens the fields in order: the task once the project's tasks are loaded, the amount once a task
// is chosen, submit once the amount is valid as well. While m_saving is set they are all disabled,
// cancel included, so the input cannot change under a running write.
void DeskAddExpenseDialog::updateState() {
    m_projects->setEnabled(!m_saving);
    m_tasks->setEnabled(m_projectId && !m_saving && m_tasksValue);
    m_amount->setEnabled(m_taskId && !m_saving);
    m_cancel->setEnabled(!m_saving);
    m_submit->setEnabled(m_taskId && value() && !m_saving);
    m_submit->setLoading(m_saving);
}

// Runs from the button and from the amount field's submitted signal. The second way does not
// depend on the button being enabled, so the conditions are checked again; m_saving stops a second
// write while the first one runs.
void DeskAddExpenseDialog::save() {
    const std::optional<double> amount = value();
    if (!amount || !m_taskId || m_saving) return;
    const auto api = m_container.read(financeApiProvider);
    // The landed callback uses this pointer and a copy of m_added instead of the dialog, because
    // the write may land after the dialog was closed. The container has to outlive the write.
    Container* store = &m_container;
    runDialogWrite(this, api->addFixedCost(*m_taskId, *amount, m_tasksValue ? m_tasksValue->currency : QString()),
                   TlDialogWrite<>{.busy =
                                       [this](bool saving) {
                                           m_saving = saving;
                                           updateState();
                                       },
                                   .landed =
                                       [store, added = m_added] {
                                           // No page key is given here: a new cost can shift rows
                                           // from one page to the next, and it changes the
                                           // project's figures too.
                                           store->invalidateFamily(&financeFixedCostsProvider);
                                           store->invalidateFamily(&projectFinanceProvider);
                                           if (added) added();
                                       },
                                   .notice = [](const AppLocalizations& l10n) { return l10n.deskFeAdded(); },
                                   .failureNotice = [](const AppLocalizations& l10n, const AppException& error) {
                                       const auto* request = dynamic_cast<const RequestException*>(&error);
                                       // One known code has its own text. The cast gives null for
                                       // other kinds of exception, so those and other codes get
                                       // the general message.
                                       if (request && request->code() == kFixedCostUnread.toString())
                                           return l10n.deskFeFixedUnread();
                                       return errorMessage(l10n, error);
                                   }});
}

// The added callback tells that the write landed, the returned bool how the dialog ended. Without
// a result from the dialog it is false.
QCoro::Task<bool> showAddExpenseDialog(QWidget* context, Container& container, std::function<void()> added) {
    const std::optional<bool> done =
        co_await showDeskDialog<bool>(context, new DeskAddExpenseDialog(container, std::move(added)));
    co_return done.value_or(false);
}

DeskFinExpensesPage::DeskFinExpensesPage(Container& container, QWidget* parent) : DeskPageFrame(container, false, 8, parent) {
    auto* add = new TlButton(tlCatalogue(this).deskFinAddExpense(), TlButtonVariant::primary);
    add->setCompact(true);
    add->setLeadingIcon(TlIcons::add);
    connect(add, &TlButton::clicked, this, [this] { addExpense(); });
    setHeader(deskPageHeader(this, &AppLocalizations::deskExpenses, &AppLocalizations::deskFeSubtitle, {add}));
    start();
}

void DeskFinExpensesPage::addExpense() {
    // Once the amount is added (also when the dialog was closed meanwhile) the list goes back to its first page.
    const QPointer<DeskFinExpensesPage> self(this);
    // self turns null when the page is deleted while the dialog or its write is still running, and
    // the callback then does nothing. The bool is ignored because the callback has already handled
    // the success.
    runFor(this, showAddExpenseDialog(this, container(), [self] {
               if (!self) return;
               self->m_paging.page = 1;
               self->watcher()->rebuild();
           }),
           [](bool) {});
}

// Makes m_table and m_pager, which rebuild() fills without a null check, so the content must exist
// before data is shown.
QWidget* DeskFinExpensesPage::buildContent() {
    const AppLocalizations& l10n = tlCatalogue(this);
    m_table = new TlDataTable<FinanceFixedCostRow>;
    m_table->setRowHeight(48);
    m_table->setRowKey([](const FinanceFixedCostRow& row) { return row.taskId; });
    m_table->setAccessibleName(l10n.deskExpenses());
    m_table->onOpen([this](const FinanceFixedCostRow& row) {
        // Both ids become parts of the route. If either fails the check, opening the row does
        // nothing.
        if (!Routes::isSafeId(row.projectId) || !Routes::isSafeId(row.taskId)) return;
        container().read(deskRouterProvider)->go(Routes::task(row.projectId, row.taskId));
    });
    m_table->setEmptyView(
        new TlEmptyState(l10n.deskFeEmptyTitle(), {.message = l10n.deskFeEmptyBody(), .icon = kDescription, .compact = true}));
    m_pager = makePager(m_paging);
    return deskFinTableContent({}, m_table, m_pager);
}

void DeskFinExpensesPage::rebuild() {
    const FinancePageKey key{m_paging.page, m_paging.pageSize};
    const AsyncValue<FinanceFixedCosts> value = watcher()->watch(financeFixedCostsProvider(key));
    // The retry holds a copy of the key, so it invalidates the page that was asked for even if
    // m_paging has moved on since.
    const FinanceFixedCosts* data = showValue(key, value, [this, key] { container().invalidate(*financeFixedCostsProvider(key)); },
                                                tlAskedPage(tlCatalogue(this), key.page));
    if (!data) return;
    const AppLocalizations& l10n = tlCatalogue(this);
    const QLocale locale(l10n.localeName());
    QList<TlColumn<FinanceFixedCostRow>> columns;
    columns.append({.key = "project", .label = l10n.project(),
                    .cell = [](const FinanceFixedCostRow& r, QWidget* reuse) -> QWidget* {
                        return deskNameCell(reuse, r.projectColor, r.projectName, 8, false);
                    },
                    .width = 220, .resizable = true, .fit = TlColumnFit::narrow});
    columns.append({.key = "task", .label = l10n.deskFinTask(),
                    .text = [](const FinanceFixedCostRow& r) { return r.taskName; },
                    .width = 280, .resizable = true, .tooltip = l10n.deskFeOpenTask(), .fit = TlColumnFit::narrow});
    columns.append({.key = "amount", .label = l10n.deskFinAmount(),
                    .cell = [locale](const FinanceFixedCostRow& r, QWidget* reuse) -> QWidget* {
                        // The amount stays in the row's own currency, with the code after it;
                        // nothing is converted here.
                        return deskTextCell(reuse, financeAmountText(r.amount, r.currency, locale) + u' ' + r.currency, tlTextRoles().bodyStrong, &TlColors::text, true);
                    },
                    .width = 160, .numeric = true, .resizable = true});
    columns.append({.key = "assignee", .label = l10n.deskFeColAssignee(),
                    .cell = [](const FinanceFixedCostRow& r, QWidget*) -> QWidget* {
                        // The column mixes plain text and avatar stacks, so the widget offered for
                        // reuse is left aside and a new one is made.
                        if (r.assignees.isEmpty()) return deskTextCell(nullptr, QStringLiteral("—"), tlTextRoles().body, &TlColors::text3);
                        auto* stack = new TlAvatarStack(24, 3);
                        QList<TlPerson> people;
                        for (const FinanceAssignee& a : r.assignees) people.append({a.name, a.avatarUrl.value_or(QString())});
                        stack->setPeople(people);
                        return stack;
                    },
                    .width = 150, .resizable = true});
    columns.append({.key = "date", .label = l10n.deskFinDate(),
                    .cell = [locale](const FinanceFixedCostRow& r, QWidget* reuse) -> QWidget* {
                        // The day shown is that of the row's last update; a row without one gets a
                        // dash.
                        const QString text = r.updatedAt ? formatDateSkeleton(r.updatedAt->date(), "MMMd", locale) : QStringLiteral("—");
                        return deskTextCell(reuse, text, tlTextRoles().caption, &TlColors::text2);
                    },
                    .width = 110, .resizable = true});
    m_table->setColumns(columns);
    m_table->setRows(data->rows);
    m_pager->setValues(m_paging.page, m_paging.pageSize, data->total);
}

}  // namespace tallowen
