/*
 * Lists the budgets of the projects in a paged table. buildContent() makes the table and the pager
 * without figures, and rebuild() fills them from financeBudgetsProvider. The provider gives the
 * whole list, so the page of rows is cut here and a change of page needs no rows from elsewhere.
 * The cell callbacks outlive the rebuild that made them, so they hold copies of what they need.
 */
#include <QScrollBar>
#include <QVBoxLayout>

#include "core/state/state_watcher.h"
#include "core/theme/tl_theme.h"
#include "core/utils/money_texts.h"
#include "core/widgets/desk_fin_cards.h"
#include "core/widgets/tl_data_table.h"
#include "core/widgets/tl_filter_bar.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_state_views.h"
#include "core/widgets/tl_texts.h"
#include "desktop/pages/finance/desk_fin_pages.h"
#include "features/portal/presentation/desk_cp_list_controls.h"
#include "features/finance/application/finance_overview.h"
#include "features/finance/data/finance_api.h"
#include "features/finance/presentation/desk_alert_style.h"
#include "l10n/gen/app_localizations.h"

namespace tallowen {

namespace {
constexpr TlIcon kPieChart{0xe6c4};
}  // namespace

DeskFinBudgetsPage::DeskFinBudgetsPage(Container& container, QWidget* parent)
    : DeskPageFrame(container, false, 8, parent) {
    setHeader(deskPageHeader(this, &AppLocalizations::deskBudgets, &AppLocalizations::deskFbSubtitle));
    // Called from this constructor and not from the base's: while the base is being built, virtual
    // calls do not yet reach this class's buildContent() and rebuild().
    start();
}

// The columns are left to rebuild(). The table and the pager are stored in members because
// rebuild() fills them.
QWidget* DeskFinBudgetsPage::buildContent() {
    const AppLocalizations& l10n = tlCatalogue(this);
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(24, 4, 24, 16);
    m_table = new TlDataTable<FinanceBudgetRow>;
    m_table->setRowHeight(48);
    // A row is known by its project's id and not by its position, which changes its meaning from
    // page to page.
    m_table->setRowKey([](const FinanceBudgetRow& row) { return row->id; });
    m_table->setAccessibleName(l10n.deskBudgets());
    m_table->onOpen([this](const FinanceBudgetRow& row) { deskFinOpenProject(this->container(), row->id); });
    m_table->setEmptyView(new TlEmptyState(l10n.deskFpEmpty(), {.icon = kPieChart, .compact = true}));
    m_pager = makePager(m_paging);
    column->addWidget(new DeskCpCard(m_table, m_pager), 1);
    return content;
}

void DeskFinBudgetsPage::rebuild() {
    const AsyncValue<QList<FinanceBudgetRow>> value = watcher()->watch(financeBudgetsProvider);
    // Null means there are no rows to show now. The retry only invalidates the provider and does
    // not load anything itself.
    const QList<FinanceBudgetRow>* rows = showValue(value, [this] { container().invalidate(financeBudgetsProvider); });
    // The table and the pager keep what they had; going on would read through a null pointer.
    if (!rows) return;
    const AppLocalizations& l10n = tlCatalogue(this);
    // A copy of its own, which the money formatter below takes along, so that cells filled later
    // do not depend on the catalogue reference.
    const QString tag = l10n.localeName();
    const TlColors& c = TlTheme::of(this).colors();
    const QPointer<QWidget> context(this);
    // Each amount is written in its own row's currency, so projects with different currencies can
    // stand in one list.
    const auto money = [tag](const FinanceBudgetRow& r, double amount) { return deskMoney(r->currency, tag, amount); };
    QList<TlColumn<FinanceBudgetRow>> columns;
    columns.append({.key = "name", .label = l10n.project(),
                    .cell = [](const FinanceBudgetRow& r, QWidget* reuse) { return deskNameCell(reuse, r->color, r->name); },
                    .width = 250, .resizable = true, .fit = TlColumnFit::narrow});
    // A budget of 0 or less counts as not set: the cell then shows the "no budget" text, smaller
    // and paler, and not an amount of 0.
    columns.append({.key = "budget", .label = l10n.deskFbColBudget(),
                    .cell = [money, none = l10n.deskFoNoBudget()](const FinanceBudgetRow& r, QWidget* reuse) -> QWidget* {
                        if (r->budget > 0) return deskTextCell(reuse, money(r, r->budget), tlTextRoles().body, &TlColors::text, true);
                        return deskTextCell(reuse, none, tlTextRoles().caption, &TlColors::text3, true);
                    },
                    .width = 140, .minWidth = 110, .numeric = true, .resizable = true, .fit = TlColumnFit::narrow});
    // The colour follows the burn figure and not the amount: at 85.9 the sum has the normal text
    // colour, from 86 on it is red.
    columns.append({.key = "spent", .label = l10n.deskFbColSpent(),
                    .cell = [money](const FinanceBudgetRow& r, QWidget* reuse) -> QWidget* {
                        return deskTextCell(reuse, money(r, r->spent), tlTextRoles().bodyStrong, r->burn >= 86 ? &TlColors::redText : &TlColors::text, true);
                    },
                    .width = 140, .minWidth = 110, .numeric = true, .resizable = true, .fit = TlColumnFit::narrow});
    // Exactly 0 still counts as within the budget and is green; -0.01 is red.
    columns.append({.key = "remaining", .label = l10n.deskFbColRemaining(),
                    .cell = [money](const FinanceBudgetRow& r, QWidget* reuse) -> QWidget* {
                        return deskTextCell(reuse, money(r, r->remaining), tlTextRoles().bodyStrong, r->remaining >= 0 ? &TlColors::greenText : &TlColors::redText, true);
                    },
                    .width = 140, .minWidth = 110, .numeric = true, .resizable = true, .fit = TlColumnFit::narrow});
    // Captures the colours by value, as they are at this rebuild, because the bar takes a finished
    // colour. The text cells take a colour role instead.
    columns.append({.key = "burn", .label = l10n.deskFbColBurn(),
                    .cell = [c](const FinanceBudgetRow& r, QWidget* reuse) -> QWidget* {
                        // Without a budget there is nothing to measure the burn against, so a dash
                        // stands in for the bar. Written as !(budget > 0), the test also catches a
                        // budget that is not a number. As a cell can pass from a row with a budget
                        // to one without, both helpers must cope with a `reuse` the other one
                        // made.
                        if (!(r->budget > 0)) return deskTextCell(reuse, QStringLiteral("—"), tlTextRoles().body, &TlColors::text3);
                        return deskBarCell(reuse, r->burn, deskFinBarColor(c, r->burn), 38);
                    },
                    // The bar and the sums (whose room is wider than their figures) give way before the project's
                    // name is cut short or the alert is pushed off the edge at 1280 px.
                    .width = 190, .minWidth = 120, .resizable = true, .fit = TlColumnFit::narrow});
    columns.append({.key = "etc", .label = l10n.deskFbColEtc(),
                    .cell = [money](const FinanceBudgetRow& r, QWidget* reuse) -> QWidget* {
                        return deskTextCell(reuse, money(r, r->etc), tlTextRoles().body, &TlColors::text3, true);
                    },
                    .width = 130, .minWidth = 110, .numeric = true, .resizable = true, .tooltip = l10n.deskFbEtcTip(),
                    .fit = TlColumnFit::narrow});
    // The alert column is as wide as its longest pill in this language, so that no alert is cut.
    const double alertWidth = deskAlertColumnWidth(this, 120);
    // The style is looked up when a cell is filled, and it supplies the label and both colours
    // together, so they cannot come from different alerts. This is the one column that does not
    // ask for the narrow fit.
    columns.append({.key = "alert", .label = l10n.deskFbColAlert(),
                    .cell = [context](const FinanceBudgetRow& r, QWidget* reuse) {
                        const DeskAlertStyle style = deskAlertStyle(context, r->alert);
                        return deskPillCell(reuse, style.label, style.color, style.background);
                    },
                    .width = alertWidth, .resizable = true});
    // Set again on each rebuild that has rows, because the labels and the captured language tag
    // and colours belong to this run.
    m_table->setColumns(columns);
    // The table gets one page and the pager the full count. With 45 rows and a page size of 20 the
    // table holds at most 20 at a time, while the pager is told 45 and can offer three pages.
    // Passing the size of the slice instead would hide the other pages.
    m_table->setRows(financeSlice(*rows, m_paging.page, m_paging.pageSize));
    m_pager->setValues(m_paging.page, m_paging.pageSize, rows->size());
}

}  // namespace tallowen
