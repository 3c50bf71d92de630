/*
 * Shows logged against estimated hours as KPI tiles, grouped bars by project and a table with a
 * row for each member and project. rebuild() takes the filters from m_state and asks m_body for
 * the report, and contentFor() passes it to a reused Content together with the page's m_sort. The
 * rows are sorted here, before they go into the table, so a new sort needs no new report. The sort
 * keys and the column keys are the same strings in two places and must match.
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

// ---- time report ----

QList<AnalyticsTimeProject> analyticsTimeChartProjects(const QList<AnalyticsTimeProject>& projects,
                                                       bool projectsSelected) {
    // With a project selection the limit is the size of the list, so none of the chosen projects
    // is cut; without one it is 20. For 35 projects that means a limit of 35 or of 20.
    const std::function<std::optional<QDateTime>(const AnalyticsTimeProject&)> at =
        [](const AnalyticsTimeProject& p) { return p.updatedAt; };
    return latestUpdated<AnalyticsTimeProject>(projects, at, projectsSelected ? projects.size() : 20);
}

// Joins both ids, because a member can have rows in several projects and a project rows of several
// members. Member "m1" in project "p2" gives "m1:p2".
QString analyticsTimeRowKey(const AnalyticsTimeRow& row) {
    return row.memberId + QLatin1Char(':') + row.projectId;
}

QList<AnalyticsTimeRow> analyticsTimeSorted(const QList<AnalyticsTimeRow>& rows, const std::optional<TlSort>& sort) {
    using Row = AnalyticsTimeRow;
    using analytics_parts::SortKey;
    // Built once, on the first call. Names are compared in lower case, so "anna" and "Bert" sort
    // by letter and not by case; hours are compared as numbers, so 9 comes before 10. The keys
    // must match those in Content::setColumns(), as the sort arrives with the key of a column.
    static const QMap<QString, std::function<SortKey(const Row&)>> keys = {
        {QStringLiteral("member"), [](const Row& r) -> SortKey { return r.memberName.toLower(); }},
        {QStringLiteral("project"), [](const Row& r) -> SortKey { return r.projectName.toLower(); }},
        {QStringLiteral("logged"), [](const Row& r) -> SortKey { return r.logged; }},
        {QStringLiteral("estimated"), [](const Row& r) -> SortKey { return r.estimated; }},
        {QStringLiteral("billable"), [](const Row& r) -> SortKey { return r.billable; }},
        {QStringLiteral("nonbillable"), [](const Row& r) -> SortKey { return r.nonBillable; }},
    };
    return sortedRows<Row, SortKey>(rows, sort, keys);
}

class DeskAnTimeReportPage::Content : public AnalyticsScroll {
public:
    Content(AnalyticsKpiRow* kpis, AnalyticsCard* chart, AnalyticsTable<AnalyticsTimeRow>* table)
        : AnalyticsScroll({kpis, chart, table}), m_kpis(kpis), m_chart(chart), m_table(table) {}

    // Builds the blocks without data; the card's plain QWidget is replaced by the first
    // setReport().
    static Content* make(DeskAnTimeReportPage* page, std::shared_ptr<DeskBoundaryKey> key,
                         const AppLocalizations& l10n) {
        auto* kpis = new AnalyticsKpiRow({});
        auto* chart = new AnalyticsCard(new QWidget, l10n.anTimeReport(), std::nullopt, std::nullopt, std::move(key));
        auto* table = new AnalyticsTable<AnalyticsTimeRow>;
        table->setRowKey(analyticsTimeRowKey);
        // The page owns the sort and the table only reports the wish for one. It comes back
        // through contentFor() as an argument of setReport(), so it outlives any single Content.
        table->setSortHandler([page](const TlSort& sort) { page->setSort(sort); });
        auto* content = new Content(kpis, chart, table);
        content->setColumns(l10n);
        return content;
    }

    // Fills the tiles, the chart and the table from one report. It also serves a change of sort
    // alone, in which case the chart is left as it is.
    void setReport(const AnalyticsTimeReport& r, bool projectsSelected, const std::optional<TlSort>& sort) {
        const AppLocalizations& l10n = tlCatalogue(this);
        const TlColors& c = TlContext::tl(this);
        const QLocale locale = tlLocale(this);
        // Exactly 0 counts as within the estimate: the tile is green then and turns red, with
        // another subtitle, only above 0.
        const bool over = r.overEstimate > 0;
        m_kpis->setTiles({
            {c.primary, l10n.anTrCalcLogged(), l10n.anTrStatLogged(), l10n.anTrStatLoggedSub(),
             analyticsHours(locale, r.logged)},
            {c.violet, l10n.anTrCalcEstimated(), l10n.anTrStatEstimated(), l10n.anTrStatEstimatedSub(),
             analyticsHours(locale, r.estimated)},
            {c.green, l10n.anTrCalcBillable(), l10n.anTrStatBillable(),
             l10n.anTrStatBillableSub(analyticsOne(locale, r.billablePct)), analyticsHours(locale, r.billable)},
            {over ? c.red : c.green, l10n.anTrCalcOverEstimate(), l10n.anTrStatOverEstimate(),
             over ? l10n.anTrStatOverEstimateSub() : l10n.anTrStatWithinEstimateSub(),
             analyticsHours(locale, r.overEstimate)},
        });
        const QList<AnalyticsTimeProject> chart = analyticsTimeChartProjects(r.projects, projectsSelected);
        // The note compares the number of projects with the number drawn, for example 35 and 20.
        // With a selection nothing is cut, so the subtitle is removed.
        m_chart->setSubtitle(projectsSelected ? std::nullopt : latestNote(l10n, r.projects.size(), chart.size()));
        // Equal projects keep the chart that is there. m_chartRows starts empty, so a first report
        // without projects would look unchanged; m_shownOnce makes sure that it still puts in the
        // empty notice.
        if (!m_shownOnce || chart != m_chartRows) {
            m_shownOnce = true;
            m_chartRows = chart;
            if (chart.isEmpty()) {
                m_chart->setChild(new AnalyticsInlineEmpty(l10n.anTrChartEmpty()));
            } else {
                // The three lists run in parallel: entry i of each belongs to project i, so they
                // have to be filled in the same pass.
                QStringList labels;
                QList<double> logged, estimated;
                for (const AnalyticsTimeProject& p : chart) {
                    labels.append(p.projectName);
                    logged.append(p.logged);
                    estimated.append(p.estimated);
                }
                m_chart->setChild(new DeskGroupedBars(labels,
                                                      {{c.primary, l10n.anTrLegendLogged(), logged},
                                                       {c.violet, l10n.anTrLegendEstimated(), estimated}},
                                                      [locale](double v) { return analyticsHours(locale, v); }, 300));
            }
        }
        // The sort mark and the order of the rows come from the same value, so the header cannot
        // name one order while the rows show another.
        m_table->setSort(sort);
        m_table->setRows(analyticsTimeSorted(r.rows, sort));
    }

    AnalyticsTable<AnalyticsTimeRow>* table() const { return m_table; }

private:
    void setColumns(const AppLocalizations& l10n) {
        using Row = AnalyticsTimeRow;
        using analytics_parts::dotCell;
        QList<TlColumn<Row>> columns;
        columns.append({.key = "member", .label = l10n.anTrColMember(),
                        .text = [](const Row& r) { return r.memberName; }, .width = 200, .sortable = true});
        columns.append({.key = "project", .label = l10n.anTrColProject(),
                        .cell = [](const Row& r, QWidget* reuse) {
                            return dotCell(reuse, colorFromHex(r.projectColor.value_or(QString())), r.projectName);
                        },
                        .width = 220, .sortable = true});
        // The four hour columns differ only in key, header and field, so a pointer to member picks
        // the field. Another column of this kind needs a line here and one with the same key in
        // analyticsTimeSorted().
        const QList<std::tuple<QString, QString, double Row::*>> hours = {
            {QStringLiteral("logged"), l10n.anTrColLogged(), &Row::logged},
            {QStringLiteral("estimated"), l10n.anTrColEstimated(), &Row::estimated},
            {QStringLiteral("billable"), l10n.anTrColBillable(), &Row::billable},
            {QStringLiteral("nonbillable"), l10n.anTrColNonBillable(), &Row::nonBillable},
        };
        for (const auto& [key, header, field] : hours) {
            columns.append({.key = key, .label = header,
                            .text = [this, field = field](const Row& r) {
                                return analyticsHours(tlLocale(this), r.*field);
                            },
                            .width = 120, .numeric = true, .sortable = true});
        }
        m_table->setColumns(columns);
    }

    AnalyticsKpiRow* m_kpis;
    AnalyticsCard* m_chart;
    AnalyticsTable<AnalyticsTimeRow>* m_table;
    QList<AnalyticsTimeProject> m_chartRows;
    bool m_shownOnce = false;
};

DeskAnTimeReportPage::DeskAnTimeReportPage(Container& container, std::optional<AnalyticsTemplate> opened,
                                           QWidget* parent)
    : AnalyticsProjectPage(container, AnalyticsReport::timeReport, std::move(opened), parent) {
    // The body has to exist before place(), which receives it along with rebuild().
    m_body = analyticsBody<AnalyticsTimeReport>(
        [this](const AnalyticsTimeReport& r, QWidget* shown) { return contentFor(r, shown); });
    connect(m_body, &AsyncValueViewBase::retryRequested, this,
            [this] { reloadAnalyticsReport<AnalyticsTimeReport>(m_container, m_state->filters()); });
    place(tlCatalogue(this).anTimeReport(), m_body, false, [this] { rebuild(); });
}

DeskAnTimeReportPage::~DeskAnTimeReportPage() = default;

DeskAnTimeReportPage::Content* DeskAnTimeReportPage::content() const {
    return findChild<Content*>();
}

// Null before the first report.
AnalyticsTable<AnalyticsTimeRow>* DeskAnTimeReportPage::table() const {
    Content* shown = content();
    return shown ? shown->table() : nullptr;
}

// Loads only when the filters call for it; `loaded` stays null otherwise, and also when show() has
// no report to give.
void DeskAnTimeReportPage::rebuild() {
    const AnalyticsFilters& filters = m_state->filters();
    m_shell->setFilters(filters);
    const AnalyticsTimeReport* loaded = nullptr;
    if (m_state->shouldLoad()) loaded = m_body->show(filters, watchAnalyticsReport<AnalyticsTimeReport>(*m_watcher, filters));
    // "Loaded" and "has rows" are passed separately, since a loaded report can be empty. Without a
    // report the time is cleared and both flags are false.
    showFrame(loaded ? loaded->lastUpdated : std::nullopt, loaded != nullptr, loaded && !loaded->rows.isEmpty());
}

QWidget* DeskAnTimeReportPage::contentFor(const AnalyticsTimeReport& report, QWidget* shown) {
    auto* view = dynamic_cast<Content*>(shown);
    if (!view) view = Content::make(this, m_key, tlCatalogue(this));
    // Any project id in the filters counts as a selection, which lifts the chart's limit and drops
    // its note.
    view->setReport(report, !m_state->filters().projectIds.isEmpty(), m_sort);
    return view;
}

}  // namespace tallowen
