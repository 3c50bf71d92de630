/*
 * Shows planned, completed and overdue tasks per project as a row of figures, a grouped bar chart
 * and a sortable table. A rebuild passes the filters to the shell, watches the scope they select
 * and, where loading is allowed, hands the watched report to the body. The body's builder,
 * contentFor, reuses or creates the Content and fills it with the report, the page's pick of chart
 * rows and its m_sort. The order is therefore kept by the page and applied anew at each fill,
 * while the chart is redrawn only when its own rows change.
 */
#include "desktop/pages/reporting/analytics/pages/project_pages.h"

#include <QHBoxLayout>
#include <QVBoxLayout>
#include <cmath>
#include <tuple>

#include "core/theme/tl_theme.h"
#include "core/utils/field_numbers.h"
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

// ---- planned against actual tasks ----

QString analyticsVarianceDays(const AppLocalizations& l10n, const QLocale& locale, double days) {
    return analyticsDays(locale, l10n.anPvaTasksDaysUnit(), days);
}

// The number is formatted in the locale of the catalogue that supplies the sentence, so the digits
// and the words around them always belong to the same language.
QString analyticsAverageVariance(const AppLocalizations& l10n, double days) {
    return l10n.anPvaTasksAvgVarianceValue(analyticsOne(QLocale(l10n.localeName()), days));
}

// Returns the rows in the order the table shows them, leaving the report's own list as it was.
QList<AnalyticsPlannedTasksRow> analyticsPlannedSorted(const QList<AnalyticsPlannedTasksRow>& rows,
                                                       const std::optional<TlSort>& sort) {
    using Row = AnalyticsPlannedTasksRow;
    using analytics_parts::SortKey;
    // Each key must equal the key of a column in setColumns, since that string is how a sort names
    // its column. Counts are compared as doubles, so 9 comes before 10, which their text would not
    // give. Project names are lowered to keep case out of the order. The map is built on first use
    // and shared by later calls.
    static const QMap<QString, std::function<SortKey(const Row&)>> keys = {
        {QStringLiteral("project"), [](const Row& r) -> SortKey { return r.projectName.toLower(); }},
        {QStringLiteral("planned"), [](const Row& r) -> SortKey { return double(r.planned); }},
        {QStringLiteral("completed"), [](const Row& r) -> SortKey { return double(r.completed); }},
        {QStringLiteral("overdue"), [](const Row& r) -> SortKey { return double(r.overdue); }},
        {QStringLiteral("variance"), [](const Row& r) -> SortKey { return r.varianceDays; }},
    };
    return sortedRows<Row, SortKey>(rows, sort, keys);
}

// The scrolling view of one loaded report, filled again for later reports while it stays on show.
// It keeps the chart rows it last drew to tell whether the bars need replacing.
class DeskAnPlannedTasksPage::Content : public AnalyticsScroll {
public:
    Content(AnalyticsKpiRow* kpis, AnalyticsCard* chart, AnalyticsTable<AnalyticsPlannedTasksRow>* table)
        : AnalyticsScroll({kpis, chart, table}), m_kpis(kpis), m_chart(chart), m_table(table) {}

    static Content* make(DeskAnPlannedTasksPage* page, std::shared_ptr<DeskBoundaryKey> key,
                         const AppLocalizations& l10n) {
        auto* kpis = new AnalyticsKpiRow({});
        // The card needs a child from the start, so it gets an empty widget, which the first
        // setReport replaces with the bars or the empty notice.
        auto* chart =
            new AnalyticsCard(new QWidget, l10n.anPlannedVsActualTasks(), std::nullopt, std::nullopt, std::move(key));
        auto* table = new AnalyticsTable<AnalyticsPlannedTasksRow>;
        // The project id identifies a row, as two projects may carry the same name.
        table->setRowKey([](const AnalyticsPlannedTasksRow& r) { return r.projectId; });
        // The choice goes to the page instead of being applied here. contentFor passes the page's
        // m_sort back in, so it also holds for a Content made later.
        table->setSortHandler([page](const TlSort& sort) { page->setSort(sort); });
        // The object must exist before its columns are set, because their lambdas capture it to
        // look up the locale.
        auto* content = new Content(kpis, chart, table);
        content->setColumns(l10n);
        return content;
    }

    // Fills the view from a report. The chart rows come from the caller and may be fewer than the
    // report's, whereas the figures and the table use the whole report.
    void setReport(const AnalyticsPlannedTasks& r, const QList<AnalyticsPlannedTasksRow>& chart,
                   const std::optional<TlSort>& sort) {
        const AppLocalizations& l10n = tlCatalogue(this);
        const TlColors& c = TlContext::tl(this);
        const QLocale locale = tlLocale(this);
        m_kpis->setTiles({
            {c.primary, l10n.anPvaTkCalcPlanned(), l10n.anPvaTasksStatPlanned(), l10n.anStatAcrossSelection(),
             analyticsCount(locale, r.planned)},
            {c.green, l10n.anPvaTkCalcCompleted(), l10n.anPvaTasksStatCompleted(),
             l10n.anPvaTasksPctOfPlan(analyticsOne(locale, r.completedPct)), analyticsCount(locale, r.completed)},
            {c.red, l10n.anPvaTkCalcOverdue(), l10n.anPvaTasksStatOverdue(), l10n.anStatAcrossSelection(),
             analyticsCount(locale, r.overdue)},
            {r.avgVarianceDays > 0 ? c.amber : c.green, l10n.anPvaTkCalcAvgVariance(), l10n.anPvaTasksStatAvgVariance(),
             l10n.anPvaTasksVsPlannedDates(), analyticsAverageVariance(l10n, r.avgVarianceDays)},
        });
        // Equal rows keep the existing chart, so sorting the table does not rebuild it. The flag
        // forces the first pass: an empty first chart equals the initial m_chartRows, and the
        // comparison alone would leave the placeholder in the card.
        if (!m_shownOnce || chart != m_chartRows) {
            m_shownOnce = true;
            m_chartRows = chart;
            m_chart->setSubtitle(latestNote(l10n, r.rows.size(), chart.size()));
            if (chart.isEmpty()) {
                m_chart->setChild(new AnalyticsInlineEmpty(l10n.anPvaTasksChartEmpty()));
            } else {
                QStringList labels;
                QList<double> planned, completed, overdue;
                // One pass fills the labels and the three series, so index i refers to the same
                // project in all four lists, as the grouped bars require.
                for (const AnalyticsPlannedTasksRow& row : chart) {
                    labels.append(row.projectName);
                    planned.append(row.planned);
                    completed.append(row.completed);
                    overdue.append(row.overdue);
                }
                m_chart->setChild(new DeskGroupedBars(labels,
                                                      {{c.primary, l10n.anPvaTasksLegendPlanned(), planned},
                                                       {c.green, l10n.anPvaTasksLegendCompleted(), completed},
                                                       {c.red, l10n.anPvaTasksLegendOverdue(), overdue}},
                                                      [locale](double v) {
                                                          // The chart works in doubles, so a value is rounded
                                                          // back to a whole number before it is formatted as a
                                                          // count.
                                                          return analyticsCount(locale, saturatedRound(v));
                                                      },
                                                      300));
            }
        } else {
            // The note also depends on the total number of rows, which can change while the chart
            // rows do not: going from 30 to 31 projects with the same bars must still update it.
            m_chart->setSubtitle(latestNote(l10n, r.rows.size(), chart.size()));
        }
        // The sort mark and the row order come from the same value, so they cannot disagree. All
        // rows of the report go in, including those the chart leaves out.
        m_table->setSort(sort);
        m_table->setRows(analyticsPlannedSorted(r.rows, sort));
    }

    AnalyticsTable<AnalyticsPlannedTasksRow>* table() const { return m_table; }

private:
    void setColumns(const AppLocalizations& l10n) {
        using Row = AnalyticsPlannedTasksRow;
        using analytics_parts::textCell;
        // The variance cells are made long after this call returns, so their lambda holds a shared
        // handle that keeps the catalogue alive, not the l10n reference.
        const std::shared_ptr<const AppLocalizations> texts = tlCatalogueHandle(this);
        QList<TlColumn<Row>> columns;
        columns.append({.key = "project", .label = l10n.anPvaTasksColProject(),
                        .text = [](const Row& r) { return r.projectName; }, .width = 280, .sortable = true});
        columns.append({.key = "planned", .label = l10n.anPvaTasksColPlanned(),
                        .text = [this](const Row& r) { return analyticsCount(tlLocale(this), r.planned); },
                        .width = 130, .numeric = true, .sortable = true});
        columns.append({.key = "completed", .label = l10n.anPvaTasksColCompleted(),
                        .text = [this](const Row& r) { return analyticsCount(tlLocale(this), r.completed); },
                        .width = 120, .numeric = true, .sortable = true});
        // A count of 0 keeps the normal text colour and 1 or more turns red, so only projects with
        // overdue tasks stand out.
        columns.append({.key = "overdue", .label = l10n.anPvaTasksColOverdue(),
                        .cell = [this](const Row& r, QWidget* reuse) {
                            return textCell(reuse, analyticsCount(tlLocale(this), r.overdue),
                                            r.overdue >= 1 ? &TlColors::redText : &TlColors::text, true);
                        },
                        .width = 110, .numeric = true, .sortable = true});
        // Only a variance above zero is amber. On time and early, such as 0 or -2 days, both use
        // the normal text colour.
        columns.append({.key = "variance", .label = l10n.anPvaTasksColVariance(),
                        .cell = [this, texts](const Row& r, QWidget* reuse) {
                            return textCell(reuse, analyticsVarianceDays(*texts, tlLocale(this), r.varianceDays),
                                            r.varianceDays > 0 ? &TlColors::amberText : &TlColors::text, true);
                        },
                        .width = 130, .numeric = true, .sortable = true});
        m_table->setColumns(columns);
    }

    AnalyticsKpiRow* m_kpis;
    AnalyticsCard* m_chart;
    AnalyticsTable<AnalyticsPlannedTasksRow>* m_table;
    QList<AnalyticsPlannedTasksRow> m_chartRows;
    bool m_shownOnce = false;
};

DeskAnPlannedTasksPage::DeskAnPlannedTasksPage(Container& container, std::optional<AnalyticsTemplate> opened,
                                               QWidget* parent)
    : AnalyticsProjectPage(container, AnalyticsReport::plannedVsActualTasks, std::move(opened), parent) {
    // The builder receives the widget now on show, which lets contentFor update it in place. The
    // body has to exist before place is called with it.
    m_body = analyticsBody<AnalyticsPlannedTasks>(
        [this](const AnalyticsPlannedTasks& r, QWidget* shown) { return contentFor(r, shown); });
    connect(m_body, &AsyncValueViewBase::retryRequested, this,
            [this] { reloadAnalyticsReport<AnalyticsPlannedTasks>(m_container, m_state->filters()); });
    place(tlCatalogue(this).anPlannedVsActualTasks(), m_body, false, [this] { rebuild(); });
}

DeskAnPlannedTasksPage::~DeskAnPlannedTasksPage() = default;

// Looks the view up afresh each time, since the body may have replaced it. Null means none was
// found, and table() then returns null too, so callers must check.
DeskAnPlannedTasksPage::Content* DeskAnPlannedTasksPage::content() const {
    return findChild<Content*>();
}

AnalyticsTable<AnalyticsPlannedTasksRow>* DeskAnPlannedTasksPage::table() const {
    Content* shown = content();
    return shown ? shown->table() : nullptr;
}

void DeskAnPlannedTasksPage::rebuild() {
    const AnalyticsFilters& filters = m_state->filters();
    m_shell->setFilters(filters);
    // The scope is watched on every rebuild, even when the report may not load, and is assigned
    // before the body is given the report.
    m_scope = watchAnalyticsScope(*m_watcher, filters);
    const AnalyticsPlannedTasks* loaded = nullptr;
    if (m_state->shouldLoad()) loaded = m_body->show(filters, watchAnalyticsReport<AnalyticsPlannedTasks>(*m_watcher, filters));
    // With no report loaded, the frame gets no time and two false flags. A loaded report without
    // rows gives its time, true and then false, so the frame can tell an empty result from a
    // missing one.
    showFrame(loaded ? loaded->lastUpdated : std::nullopt, loaded != nullptr, loaded && !loaded->rows.isEmpty());
}

QWidget* DeskAnPlannedTasksPage::contentFor(const AnalyticsPlannedTasks& report, QWidget* shown) {
    // A null or differently typed widget casts to null and leads to a new Content. Otherwise the
    // one on show is filled again, keeping its chart when the chart rows are unchanged.
    auto* view = dynamic_cast<Content*>(shown);
    if (!view) view = Content::make(this, m_key, tlCatalogue(this));
    view->setReport(report, chartOf(report.rows), m_sort);
    return view;
}

}  // namespace tallowen
