/*
 * Shows the budget tracking report as figure tiles, a chart of budget against spending, and a
 * sortable table. The page's rebuild watches the report for the current filters and hands it to
 * m_body, whose builder, contentFor, creates or reuses one Content and calls setReport on it. The
 * sort belongs to the page: a click on a column goes to the page's setSort, and the order comes
 * back into the table as an argument of setReport. The free functions at the top choose the page
 * currency, the alert colours and names, and the row order.
 */
#include "desktop/pages/reporting/analytics/pages/project_pages.h"

#include <QHBoxLayout>
#include <QVBoxLayout>
#include <cmath>
#include <tuple>

#include "core/theme/tl_theme.h"
#include "core/utils/money_texts.h"
#include "core/widgets/desk_grouped_bars.h"
#include "core/widgets/desk_report_cards.h"
#include "core/widgets/tl_texts.h"
#include "desktop/pages/reporting/analytics/parts/project_parts.h"
#include "desktop/pages/reporting/analytics/parts/report_frame.h"
#include "desktop/pages/reporting/analytics/parts/table.h"
#include "features/reporting/application/analytics_report_filters.h"
#include "features/reporting/application/analytics_report_values.h"
#include "features/reporting/application/analytics_texts.h"
#include "l10n/gen/app_localizations.h"

namespace tallowen {

// ---- budget tracking ----

QString analyticsPageCurrency(const QList<AnalyticsBudgetRow>& rows) {
    // The first row that has a budget decides. With a EUR row without a budget followed by a GBP
    // row with one, the page reads in GBP; if no row has a budget, the first row's currency is
    // taken, and USD stands in when there are no rows.
    for (const AnalyticsBudgetRow& row : rows) {
        if (row.hasBudget) return row.currency;
    }
    return rows.isEmpty() ? QStringLiteral("USD") : rows.first().currency;
}

QColor analyticsAlertColor(const TlColors& c, BudgetAlert alert) {
    switch (alert) {
    case BudgetAlert::high: return c.red;
    case BudgetAlert::watch: return c.amber;
    case BudgetAlert::ok: return c.green;
    // Leaves the switch for the neutral colour below, which also catches a value outside the enum.
    case BudgetAlert::none: break;
    }
    return c.text3;
}

QString analyticsAlertName(const AppLocalizations& l10n, BudgetAlert alert) {
    switch (alert) {
    case BudgetAlert::high: return l10n.anBtAlertHigh();
    case BudgetAlert::watch: return l10n.anBtAlertWatch();
    case BudgetAlert::ok: return l10n.anBtAlertOk();
    case BudgetAlert::none: break;
    }
    return l10n.anBtAlertNone();
}

QList<AnalyticsBudgetRow> analyticsBudgetSorted(const QList<AnalyticsBudgetRow>& rows,
                                                const std::optional<TlSort>& sort) {
    using Row = AnalyticsBudgetRow;
    using analytics_parts::SortKey;
    // Built on the first call and shared by later ones, which works because the lambdas capture
    // nothing. The names must match the column keys in setColumns, or a click on that header finds
    // no sort key here. Names are lowered so that case does not split them, and a missing client
    // sorts as empty text. Alerts sort by the enum's numeric values, so reordering BudgetAlert
    // changes the table's order.
    static const QMap<QString, std::function<SortKey(const Row&)>> keys = {
        {QStringLiteral("project"), [](const Row& r) -> SortKey { return r.projectName.toLower(); }},
        {QStringLiteral("client"), [](const Row& r) -> SortKey { return r.client.value_or(QString()).toLower(); }},
        {QStringLiteral("budget"), [](const Row& r) -> SortKey { return r.budget; }},
        {QStringLiteral("spent"), [](const Row& r) -> SortKey { return r.spent; }},
        {QStringLiteral("remaining"), [](const Row& r) -> SortKey { return r.remaining; }},
        {QStringLiteral("burn"), [](const Row& r) -> SortKey { return r.burnPct; }},
        {QStringLiteral("alert"), [](const Row& r) -> SortKey { return double(int(r.alert)); }},
    };
    return sortedRows<Row, SortKey>(rows, sort, keys);
}

// The widget tree of one shown report. It outlives single reports: contentFor passes each new one
// to the same object, which remembers what its chart was built from.
class DeskAnBudgetPage::Content : public AnalyticsScroll {
public:
    Content(AnalyticsKpiRow* kpis, AnalyticsCard* chart, AnalyticsTable<AnalyticsBudgetRow>* table)
        : AnalyticsScroll({kpis, chart, table}), m_kpis(kpis), m_chart(chart), m_table(table) {}

    // A factory rather than a plain constructor, because the base class needs the three blocks at
    // construction and they need some setup first.
    static Content* make(DeskAnBudgetPage* page, std::shared_ptr<DeskBoundaryKey> key, const AppLocalizations& l10n) {
        auto* kpis = new AnalyticsKpiRow({});
        // The empty widget only fills the card until the first setReport puts the bars or the
        // empty note in its place.
        auto* chart = new AnalyticsCard(new QWidget, l10n.anBudgetTracking(), std::nullopt, std::nullopt, std::move(key));
        auto* table = new AnalyticsTable<AnalyticsBudgetRow>;
        table->setRowKey([](const AnalyticsBudgetRow& r) { return r.projectId; });
        // The table does not reorder itself here; the page stores the choice and setReport
        // delivers rows already in that order.
        table->setSortHandler([page](const TlSort& sort) { page->setSort(sort); });
        auto* content = new Content(kpis, chart, table);
        // Must follow construction, since the column callbacks capture the Content to look up its
        // locale and colours.
        content->setColumns(l10n);
        return content;
    }

    void setReport(const AnalyticsBudget& r, bool projectsSelected, const std::optional<TlSort>& sort) {
        const AppLocalizations& l10n = tlCatalogue(this);
        const TlColors& c = TlContext::tl(this);
        const QLocale locale = tlLocale(this);
        const QString currency = analyticsPageCurrency(r.rows);
        // Captures the locale by value because copies of this lambda go into the chart, which can
        // call them after setReport has returned.
        const auto money = [locale](double amount, const QString& code) { return localeMoney(amount, code, locale); };
        // Exactly zero also counts as left. Only a value below zero turns the tile red and
        // switches its subtitle to the one for overspending.
        const bool left = !(r.remaining < 0);  // a remaining that is no number counts as left
        m_kpis->setTiles({
            {c.primary, l10n.anBtCalcTotalBudget(), l10n.anBtStatTotalBudget(), l10n.anBtStatTotalBudgetSub(),
             money(r.totalBudget, currency)},
            {c.violet, l10n.anBtCalcSpent(), l10n.anBtStatSpent(), l10n.anBtStatSpentSub(analyticsOne(locale, r.utilizationPct)),
             money(r.spent, currency)},
            {left ? c.green : c.red, l10n.anBtCalcRemaining(), l10n.anBtStatRemaining(),
             left ? l10n.anBtStatRemainingSub() : l10n.anBtStatRemainingOverSub(), money(r.remaining, currency)},
            {r.overBudget == 0 ? c.green : c.red, l10n.anBtCalcOverBudget(), l10n.anBtStatOverBudget(),
             r.overBudget == 0 ? l10n.anBtStatWithinBudgetSub() : l10n.anBtStatOverBudgetSub(),
             analyticsCount(locale, r.overBudget)},
        });
        const std::function<std::optional<QDateTime>(const AnalyticsBudgetRow&)> at =
            [](const AnalyticsBudgetRow& row) { return row.updatedAt; };
        // With projects selected the chart takes every row; otherwise it takes at most 20. For 35
        // rows and no selection, latestNote gets 35 and the size of the cut list, while the table
        // further down still receives all 35.
        const QList<AnalyticsBudgetRow> chart =
            latestUpdated<AnalyticsBudgetRow>(r.rows, at, projectsSelected ? r.rows.size() : 20);
        m_chart->setSubtitle(projectsSelected ? std::nullopt : latestNote(l10n, r.rows.size(), chart.size()));
        // New bars are built only when the charted rows or the page currency differ from the last
        // ones, so a changed sort leaves the chart widget alone. m_shownOnce forces the first
        // build whatever the other fields start with.
        if (!m_shownOnce || chart != m_chartRows || currency != m_currency) {
            m_shownOnce = true;
            m_chartRows = chart;
            m_currency = currency;
            if (chart.isEmpty()) {
                m_chart->setChild(new AnalyticsInlineEmpty(l10n.anBtChartEmpty()));
            } else {
                QStringList labels;
                QList<double> budget, spent;
                QList<DeskNumberFormat> formats;
                // The four lists run in parallel: index i in labels, budget, spent and formats is
                // the same project, so each pass must append to all of them.
                for (const AnalyticsBudgetRow& row : chart) {
                    labels.append(row.projectName);
                    budget.append(row.budget);
                    spent.append(row.spent);
                    // Each project's bars read in its own currency; the axis in the page's.
                    formats.append([money, code = row.currency](double v) { return money(v, code); });
                }
                auto* bars = new DeskGroupedBars(labels,
                                                 {{c.primary, l10n.anBtLegendBudget(), budget},
                                                  {c.violet, l10n.anBtLegendSpent(), spent}},
                                                 [money, currency](double v) { return money(v, currency); }, 300);
                bars->setGroupFormats(formats);
                m_chart->setChild(bars);
            }
        }
        // Two separate steps: the first tells the table which sort is in force, the second
        // supplies the rows in that order. Both use the same sort, so header and rows agree.
        m_table->setSort(sort);
        m_table->setRows(analyticsBudgetSorted(r.rows, sort));
    }

    AnalyticsTable<AnalyticsBudgetRow>* table() const { return m_table; }
    // Returns the bars or the empty note, whichever the card holds now. The pointer goes stale
    // once setReport replaces the chart.
    QWidget* chart() const { return m_chart->child(); }

private:
    void setColumns(const AppLocalizations& l10n) {
        using Row = AnalyticsBudgetRow;
        using analytics_parts::dotCell;
        using analytics_parts::textCell;
        // The callbacks below run long after this method, so they hold a shared handle to the
        // catalogue instead of the l10n reference.
        const std::shared_ptr<const AppLocalizations> texts = tlCatalogueHandle(this);
        // Unlike the lambda in setReport, this one asks for the locale on each call, because the
        // columns are set once and stay for the life of the table.
        const auto money = [this](double amount, const QString& code) {
            return localeMoney(amount, code, tlLocale(this));
        };
        QList<TlColumn<Row>> columns;
        // The table passes in the cell widget it may already have, and dotCell or textCell gets it
        // as the one to reuse.
        columns.append({.key = "project", .label = l10n.anBtColProject(),
                        .cell = [](const Row& r, QWidget* reuse) {
                            return dotCell(reuse, colorFromHex(r.color.value_or(QString())), r.projectName);
                        },
                        .width = 220, .sortable = true});
        // The dash is for display only: the sort reads a missing client as empty text, not as this
        // character.
        columns.append({.key = "client", .label = l10n.anBtColClient(),
                        .text = [](const Row& r) { return r.client.value_or(QStringLiteral("—")); }, .width = 160,
                        .sortable = true});
        // A row without a budget shows a muted note instead of an amount, so a missing budget
        // cannot be mistaken for a budget of zero. Sorting still uses the number stored in the
        // row.
        columns.append({.key = "budget", .label = l10n.anBtColBudget(),
                        .cell = [money, texts](const Row& r, QWidget* reuse) {
                            return r.hasBudget ? textCell(reuse, money(r.budget, r.currency), &TlColors::text, true)
                                               : textCell(reuse, texts->anBtNoBudgetSet(), &TlColors::text3, true);
                        },
                        .width = 130, .numeric = true, .sortable = true});
        columns.append({.key = "spent", .label = l10n.anBtColSpent(),
                        .text = [money](const Row& r) { return money(r.spent, r.currency); }, .width = 130,
                        .numeric = true, .sortable = true});
        columns.append({.key = "remaining", .label = l10n.anBtColRemaining(),
                        .cell = [money](const Row& r, QWidget* reuse) {
                            return textCell(reuse, r.hasBudget ? money(r.remaining, r.currency) : QStringLiteral("—"),
                                            r.remaining < 0 ? &TlColors::redText : &TlColors::text, true);
                        },
                        .width = 130, .numeric = true, .sortable = true});
        // A burn percentage means nothing without a budget, so hasBudget decides between the
        // number and a dash.
        columns.append({.key = "burn", .label = l10n.anBtColBurn(),
                        .text = [this](const Row& r) {
                            return r.hasBudget ? analyticsPct(tlLocale(this), r.burnPct) : QStringLiteral("—");
                        },
                        .width = 110, .numeric = true, .sortable = true});
        columns.append({.key = "alert", .label = l10n.anBtColAlert(),
                        .cell = [this, texts](const Row& r, QWidget* reuse) {
                            return dotCell(reuse, analyticsAlertColor(TlContext::tl(this), r.alert),
                                           analyticsAlertName(*texts, r.alert));
                        },
                        .width = 110, .sortable = true});
        m_table->setColumns(columns);
    }

    AnalyticsKpiRow* m_kpis;
    AnalyticsCard* m_chart;
    AnalyticsTable<AnalyticsBudgetRow>* m_table;
    QList<AnalyticsBudgetRow> m_chartRows;
    QString m_currency;
    bool m_shownOnce = false;
};

DeskAnBudgetPage::DeskAnBudgetPage(Container& container, std::optional<AnalyticsTemplate> opened, QWidget* parent)
    : AnalyticsProjectPage(container, AnalyticsReport::budgetTracking, std::move(opened), parent) {
    // The body comes first because place needs it. Its builder runs when there is a report to show
    // and receives the widget shown so far, which lets contentFor keep it.
    m_body = analyticsBody<AnalyticsBudget>(
        [this](const AnalyticsBudget& r, QWidget* shown) { return contentFor(r, shown); });
    // Reads the filters at the moment of the click, so a retry reloads what the page is set to
    // now.
    connect(m_body, &AsyncValueViewBase::retryRequested, this,
            [this] { reloadAnalyticsReport<AnalyticsBudget>(m_container, m_state->filters()); });
    place(tlCatalogue(this).anBudgetTracking(), m_body, false, [this] { rebuild(); });
}

DeskAnBudgetPage::~DeskAnBudgetPage() = default;

DeskAnBudgetPage::Content* DeskAnBudgetPage::content() const {
    return findChild<Content*>();
}

// Null as long as no report has been shown; callers must check. The same goes for chart.
AnalyticsTable<AnalyticsBudgetRow>* DeskAnBudgetPage::table() const {
    Content* shown = content();
    return shown ? shown->table() : nullptr;
}

QWidget* DeskAnBudgetPage::chart() const {
    Content* shown = content();
    return shown ? shown->chart() : nullptr;
}

void DeskAnBudgetPage::rebuild() {
    const AnalyticsFilters& filters = m_state->filters();
    m_shell->setFilters(filters);
    const AnalyticsBudget* loaded = nullptr;
    // When the state says not to load, the report is not even watched and loaded stays null, which
    // showFrame then receives as a page without a report.
    if (m_state->shouldLoad()) loaded = m_body->show(filters, watchAnalyticsReport<AnalyticsBudget>(*m_watcher, filters));
    // A report that arrived with no rows passes true and then false: it is loaded, but it has
    // nothing to list.
    showFrame(loaded ? loaded->lastUpdated : std::nullopt, loaded != nullptr, loaded && !loaded->rows.isEmpty());
}

QWidget* DeskAnBudgetPage::contentFor(const AnalyticsBudget& report, QWidget* shown) {
    // On the first report, or when something else was shown, the cast gives null and a new Content
    // is made. Otherwise the old one is refilled, which keeps its chart when the charted rows are
    // unchanged.
    auto* view = dynamic_cast<Content*>(shown);
    if (!view) view = Content::make(this, m_key, tlCatalogue(this));
    view->setReport(report, !m_state->filters().projectIds.isEmpty(), m_sort);
    return view;
}

}  // namespace tallowen
