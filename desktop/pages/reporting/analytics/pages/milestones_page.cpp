/*
 * Turns a loaded milestones report into a row of figures, a bar chart of days late and a sortable
 * table, under the project page frame. A rebuild passes the current filters to the shell and, if
 * they allow loading, gives the watched report to the body, whose builder is contentFor. That
 * reuses the Content on show or makes one, then fills it through setReport with the page's m_sort.
 * The sort handler hands a new choice back to the page, so the order is kept there and not in
 * Content. The chart has its own choice of rows, independent of the table's sort.
 */
#include "desktop/pages/reporting/analytics/pages/project_pages.h"

#include <QHBoxLayout>
#include <QVBoxLayout>
#include <cmath>
#include <tuple>

#include "core/theme/tl_theme.h"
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

// ---- planned against actual milestones ----

namespace {

// A missing date becomes 0, the same value as the start of 1970 in UTC, so undated rows can be
// compared with dated ones and rank below every later date.
double msOf(const std::optional<QDateTime>& at) {
    return at ? double(at->toMSecsSinceEpoch()) : 0.0;
}

}  // namespace

// Picks the rows for the chart: at most the 20 with the latest planned dates, returned earliest
// first. With 25 dated rows, the 5 earliest are dropped. Rows without a planned date count as 0,
// so they are the first to fall out among present-day dates, and lead the result if they stay.
QList<AnalyticsMilestoneRow> analyticsMilestoneChartRows(const QList<AnalyticsMilestoneRow>& rows) {
    QList<AnalyticsMilestoneRow> out = rows;
    // The sort must be stable so that rows with equal planned dates are cut off at 20 by their
    // report order, giving the same choice each time.
    std::stable_sort(out.begin(), out.end(), [](const AnalyticsMilestoneRow& a, const AnalyticsMilestoneRow& b) {
        return msOf(a.planned) > msOf(b.planned);
    });
    // With fewer than 20 rows mid returns them all, so a short or empty list needs no check.
    out = out.mid(0, 20);
    // The descending order was needed only for the cut. Reversing gives ascending dates, and also
    // flips the report order among equal ones.
    std::reverse(out.begin(), out.end());
    return out;
}

QList<AnalyticsMilestoneRow> analyticsMilestonesSorted(const QList<AnalyticsMilestoneRow>& rows,
                                                       const std::optional<TlSort>& sort) {
    using Row = AnalyticsMilestoneRow;
    using analytics_parts::SortKey;
    // The map's keys must match the column keys in setColumns, since a sort names its column by
    // that string. Names are lowered so that case does not affect the order, and dates and days
    // compare as numbers instead of as their formatted text. The map is built once, and its
    // lambdas capture nothing, so it holds on to no page.
    static const QMap<QString, std::function<SortKey(const Row&)>> keys = {
        {QStringLiteral("milestone"), [](const Row& r) -> SortKey { return r.name.toLower(); }},
        {QStringLiteral("project"), [](const Row& r) -> SortKey { return r.projectName.toLower(); }},
        {QStringLiteral("planned"), [](const Row& r) -> SortKey { return msOf(r.planned); }},
        {QStringLiteral("actual"), [](const Row& r) -> SortKey { return msOf(r.actual); }},
        {QStringLiteral("variance"), [](const Row& r) -> SortKey { return r.varianceDays; }},
    };
    return sortedRows<Row, SortKey>(rows, sort, keys);
}

// The scrolling view of one loaded report. It outlives a single report: contentFor fills the same
// instance again, which is why it remembers the chart rows it last drew.
class DeskAnMilestonesPage::Content : public AnalyticsScroll {
public:
    Content(AnalyticsKpiRow* kpis, AnalyticsCard* chart, AnalyticsTable<AnalyticsMilestoneRow>* table)
        : AnalyticsScroll({kpis, chart, table}), m_kpis(kpis), m_chart(chart), m_table(table) {}

    static Content* make(DeskAnMilestonesPage* page, std::shared_ptr<DeskBoundaryKey> key,
                         const AppLocalizations& l10n) {
        // The tiles start empty and the card holds a bare placeholder widget. Both get their real
        // contents from the setReport call that follows in contentFor.
        auto* kpis = new AnalyticsKpiRow({});
        auto* chart = new AnalyticsCard(new QWidget, l10n.anPlannedVsActualMilestones(), std::nullopt, std::nullopt,
                                        std::move(key));
        auto* table = new AnalyticsTable<AnalyticsMilestoneRow>;
        // Rows are identified by id, since two milestones may share a name.
        table->setRowKey([](const AnalyticsMilestoneRow& r) { return r.id; });
        table->setSortHandler([page](const TlSort& sort) { page->setSort(sort); });
        auto* content = new Content(kpis, chart, table);
        // The columns are set on the finished object because their lambdas capture its this
        // pointer.
        content->setColumns(l10n);
        return content;
    }

    void setReport(const AnalyticsMilestones& r, const std::optional<TlSort>& sort) {
        const AppLocalizations& l10n = tlCatalogue(this);
        const TlColors& c = TlContext::tl(this);
        const QLocale locale = tlLocale(this);
        m_kpis->setTiles({
            {c.primary, l10n.anPvaMsCalcMilestones(), l10n.anPvaMsStatMilestones(), l10n.anStatAcrossSelection(),
             analyticsCount(locale, r.milestones)},
            {c.amber, l10n.anPvaMsCalcLate(), l10n.anPvaMsStatLate(), l10n.anPvaMsStatLateSub(),
             analyticsCount(locale, r.late)},
            {c.green, l10n.anPvaMsCalcOnTime(), l10n.anPvaMsStatOnTime(), l10n.anPvaMsStatOnTimeSub(),
             analyticsCount(locale, r.onTime)},
            {c.red, l10n.anPvaMsCalcAvgSlip(), l10n.anPvaMsStatAvgSlip(), l10n.anPvaMsVsPlannedDates(),
             l10n.anPvaMsAvgSlipValue(analyticsOne(locale, r.avgSlipDays))},
        });
        const QList<AnalyticsMilestoneRow> chart = analyticsMilestoneChartRows(r.rows);
        // The chart is replaced only when its rows differ, so a new sort, which changes just the
        // table, leaves it standing. m_shownOnce covers a first report without rows: its empty
        // list equals the initial m_chartRows, and without the flag the placeholder would stay
        // instead of the empty notice.
        if (!m_shownOnce || chart != m_chartRows) {
            m_shownOnce = true;
            m_chartRows = chart;
            if (chart.isEmpty()) {
                m_chart->setChild(new AnalyticsInlineEmpty(l10n.anPvaMsChartEmpty()));
            } else {
                QStringList labels;
                QList<double> late;
                // Both lists grow in the same pass, so a label and its bar share an index. The
                // variance goes in unclamped, negative values included.
                for (const AnalyticsMilestoneRow& row : chart) {
                    labels.append(row.name);
                    late.append(row.varianceDays);
                }
                const QString unit = l10n.anPvaMsDaysUnit();
                m_chart->setChild(new DeskGroupedBars(labels, {{c.red, l10n.anPvaMsLegendDaysLate(), late}},
                                                      [locale, unit](double v) { return analyticsDays(locale, unit, v); },
                                                      300));
            }
        }
        // The table is told the same sort its rows are put in, so the two agree. It receives every
        // row of the report, not only the 20 at most in the chart.
        m_table->setSort(sort);
        m_table->setRows(analyticsMilestonesSorted(r.rows, sort));
    }

    AnalyticsTable<AnalyticsMilestoneRow>* table() const { return m_table; }

private:
    void setColumns(const AppLocalizations& l10n) {
        using Row = AnalyticsMilestoneRow;
        using analytics_parts::textCell;
        const QString unit = l10n.anPvaMsDaysUnit();
        QList<TlColumn<Row>> columns;
        columns.append({.key = "milestone", .label = l10n.anPvaMsColMilestone(),
                        .text = [](const Row& r) { return r.name; }, .width = 240, .sortable = true});
        columns.append({.key = "project", .label = l10n.anPvaMsColProject(),
                        .text = [](const Row& r) { return r.projectName; }, .width = 200, .sortable = true});
        // The locale is read when a cell's text is asked for, not when the column is made, so
        // dates follow the locale in force at that time.
        columns.append({.key = "planned", .label = l10n.anPvaMsColPlanned(),
                        .text = [this](const Row& r) { return analyticsDate(tlLocale(this), r.planned); },
                        .width = 140, .sortable = true});
        columns.append({.key = "actual", .label = l10n.anPvaMsColActual(),
                        .text = [this](const Row& r) { return analyticsDate(tlLocale(this), r.actual); },
                        .width = 140, .sortable = true});
        // Red is for a variance above zero only: 2 days shows red, while 0 and -3 show green.
        columns.append({.key = "variance", .label = l10n.anPvaMsColVariance(),
                        .cell = [this, unit](const Row& r, QWidget* reuse) {
                            return textCell(reuse, analyticsDays(tlLocale(this), unit, r.varianceDays),
                                            r.varianceDays > 0 ? &TlColors::redText : &TlColors::greenText, true);
                        },
                        .width = 130, .numeric = true, .sortable = true});
        m_table->setColumns(columns);
    }

    AnalyticsKpiRow* m_kpis;
    AnalyticsCard* m_chart;
    AnalyticsTable<AnalyticsMilestoneRow>* m_table;
    QList<AnalyticsMilestoneRow> m_chartRows;
    bool m_shownOnce = false;
};

DeskAnMilestonesPage::DeskAnMilestonesPage(Container& container, std::optional<AnalyticsTemplate> opened,
                                           QWidget* parent)
    : AnalyticsProjectPage(container, AnalyticsReport::plannedVsActualMilestones, std::move(opened), parent) {
    // The body is made before place, which takes it as an argument. The retry handler reads the
    // filters when it fires, so it reloads the current selection, not the one the page opened
    // with.
    m_body = analyticsBody<AnalyticsMilestones>(
        [this](const AnalyticsMilestones& r, QWidget* shown) { return contentFor(r, shown); });
    connect(m_body, &AsyncValueViewBase::retryRequested, this,
            [this] { reloadAnalyticsReport<AnalyticsMilestones>(m_container, m_state->filters()); });
    place(tlCatalogue(this).anPlannedVsActualMilestones(), m_body, false, [this] { rebuild(); });
}

DeskAnMilestonesPage::~DeskAnMilestonesPage() = default;

// Searched for on each call and not stored, so no pointer is left behind when the body swaps its
// widget. A search that finds nothing gives null, which table() passes on.
DeskAnMilestonesPage::Content* DeskAnMilestonesPage::content() const {
    return findChild<Content*>();
}

AnalyticsTable<AnalyticsMilestoneRow>* DeskAnMilestonesPage::table() const {
    Content* shown = content();
    return shown ? shown->table() : nullptr;
}

// The filters reach the shell even when nothing may load yet. In that case loaded stays null and
// the frame gets no update time and false for both flags. A report that loaded without rows still
// passes its time and true for being loaded, but false for having rows.
void DeskAnMilestonesPage::rebuild() {
    const AnalyticsFilters& filters = m_state->filters();
    m_shell->setFilters(filters);
    const AnalyticsMilestones* loaded = nullptr;
    if (m_state->shouldLoad()) loaded = m_body->show(filters, watchAnalyticsReport<AnalyticsMilestones>(*m_watcher, filters));
    showFrame(loaded ? loaded->lastUpdated : std::nullopt, loaded != nullptr, loaded && !loaded->rows.isEmpty());
}

QWidget* DeskAnMilestonesPage::contentFor(const AnalyticsMilestones& report, QWidget* shown) {
    // The cast gives null both when nothing is shown and when the widget is of another type, and
    // either way a new Content is made. Reusing the old one keeps its chart and table objects.
    auto* view = dynamic_cast<Content*>(shown);
    if (!view) view = Content::make(this, m_key, tlCatalogue(this));
    view->setReport(report, m_sort);
    return view;
}

}  // namespace tallowen
