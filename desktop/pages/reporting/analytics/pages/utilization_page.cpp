/*
 * Shows how much of their capacity the members have logged, as key figures, a chart of capacity
 * against logged hours and a sortable table. The page hands rebuild() to place() as its callback;
 * rebuild() gives the current filters to the shell and the watched result to the body, and the
 * body's builder calls contentFor(). That keeps a single Content widget where it can and refills
 * it through setReport(). The sort lives in the page and is passed down with each report, while
 * the chart keeps the report's own row order.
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
#include "features/home/application/role_label.h"
#include "features/reporting/application/analytics_report_filters.h"
#include "features/reporting/application/analytics_report_values.h"
#include "features/reporting/application/analytics_texts.h"
#include "l10n/gen/app_localizations.h"

namespace tallowen {

// ---- utilization ----

QColor analyticsUtilizationColor(const TlColors& c, double pct) {
    // Every comparison with NaN is false, so without this line an undefined percentage would fall
    // through to amber.
    if (std::isnan(pct)) return c.green;
    // Both limits are strict: 100 is still green and 100.1 is red, while 80 is still amber and
    // 80.1 is green.
    if (pct > 100) return c.red;
    if (pct > 80) return c.green;
    return c.amber;
}

// The colour follows the level carried by the row; it is not worked out again from the percentage.
// The under case leaves the switch, so the final return serves it and any value not listed.
QColor analyticsLevelColor(const TlColors& c, UtilizationLevel level) {
    switch (level) {
    case UtilizationLevel::over: return c.red;
    case UtilizationLevel::optimal: return c.green;
    case UtilizationLevel::under: break;
    }
    return c.amber;
}

// Pairs with analyticsLevelColor(): the status cell takes its dot from that function and its words
// from this one, so a new level needs a case in both.
QString analyticsLevelName(const AppLocalizations& l10n, UtilizationLevel level) {
    switch (level) {
    case UtilizationLevel::over: return l10n.anUtilStatusOver();
    case UtilizationLevel::optimal: return l10n.anUtilStatusOptimal();
    case UtilizationLevel::under: break;
    }
    return l10n.anUtilStatusUnder();
}

QList<AnalyticsUtilizationRow> analyticsUtilizationSorted(const QList<AnalyticsUtilizationRow>& rows,
                                                          const std::optional<TlSort>& sort) {
    using Row = AnalyticsUtilizationRow;
    using analytics_parts::SortKey;
    // Built on the first call and then shared, which works because the lambdas capture nothing.
    // The map keys must equal the column keys in setColumns(). Names and roles are lowered so that
    // case does not split the order, a missing role sorts as empty text, and the status sorts by
    // the enum's numeric order, not by its translated name.
    static const QMap<QString, std::function<SortKey(const Row&)>> keys = {
        {QStringLiteral("member"), [](const Row& r) -> SortKey { return r.name.toLower(); }},
        {QStringLiteral("role"), [](const Row& r) -> SortKey { return r.role.value_or(QString()).toLower(); }},
        {QStringLiteral("capacity"), [](const Row& r) -> SortKey { return r.capacityHours; }},
        {QStringLiteral("logged"), [](const Row& r) -> SortKey { return r.loggedHours; }},
        {QStringLiteral("pct"), [](const Row& r) -> SortKey { return r.pct; }},
        {QStringLiteral("status"), [](const Row& r) -> SortKey { return double(int(r.level)); }},
    };
    return sortedRows<Row, SortKey>(rows, sort, keys);
}

// The report body. The base class puts the three widgets into its scrolling column, which makes
// them part of this widget's tree, so the members are plain pointers that are not deleted here.
class DeskAnUtilizationPage::Content : public AnalyticsScroll {
public:
    Content(AnalyticsKpiRow* kpis, AnalyticsCard* chart, AnalyticsTable<AnalyticsUtilizationRow>* table)
        : AnalyticsScroll({kpis, chart, table}), m_kpis(kpis), m_chart(chart), m_table(table) {}

    static Content* make(DeskAnUtilizationPage* page, std::shared_ptr<DeskBoundaryKey> key,
                         const AppLocalizations& l10n) {
        auto* kpis = new AnalyticsKpiRow({});
        // The empty widget only fills the card's child slot until setReport() puts a chart or the
        // empty notice there.
        auto* chart = new AnalyticsCard(new QWidget, l10n.anUtilization(), std::nullopt, std::nullopt, std::move(key));
        auto* table = new AnalyticsTable<AnalyticsUtilizationRow>;
        // Rows are identified by member id, so two members with the same name stay distinct.
        table->setRowKey([](const AnalyticsUtilizationRow& r) { return r.memberId; });
        // The chosen sort goes to the page instead of being applied here; contentFor() brings it
        // back as an argument of setReport().
        table->setSortHandler([page](const TlSort& sort) { page->setSort(sort); });
        auto* content = new Content(kpis, chart, table);
        // This comes after construction because some column lambdas capture the Content object
        // itself.
        content->setColumns(l10n);
        return content;
    }

    void setReport(const AnalyticsUtilization& r, const std::optional<TlSort>& sort) {
        const AppLocalizations& l10n = tlCatalogue(this);
        const TlColors& c = TlContext::tl(this);
        const QLocale locale = tlLocale(this);
        m_kpis->setTiles({
            {analyticsUtilizationColor(c, r.avgPct), l10n.anUtilCalcAvg(), l10n.anUtilStatAvg(),
             l10n.anUtilStatLoggedOfCapacity(analyticsOne(locale, r.loggedHours), analyticsOne(locale, r.capacityHours)),
             analyticsPct(locale, r.avgPct)},
            {c.primary, l10n.anUtilCalcTeamSize(), l10n.anUtilStatTeamSize(), l10n.anStatAcrossSelection(),
             analyticsCount(locale, r.teamSize)},
            {c.red, l10n.anUtilCalcOver(), l10n.anUtilStatOverutilized(), l10n.anUtilStatOverSub(),
             analyticsCount(locale, r.over)},
            {c.amber, l10n.anUtilCalcUnder(), l10n.anUtilStatUnderutilized(), l10n.anUtilStatUnderSub(),
             analyticsCount(locale, r.under)},
        });
        // Changing the sort alone leaves the rows equal, so the chart is kept. The flag covers a
        // first report without rows: it equals the initially empty m_chartRows, and without the
        // flag the blank placeholder would stay instead of the empty notice.
        if (!m_shownOnce || r.rows != m_chartRows) {
            m_shownOnce = true;
            m_chartRows = r.rows;
            if (r.rows.isEmpty()) {
                m_chart->setChild(new AnalyticsInlineEmpty(l10n.anUtilChartEmpty()));
            } else {
                QStringList labels;
                QList<double> capacity, logged;
                // The three lists run in parallel: index i is the same member in the labels and in
                // both series.
                for (const AnalyticsUtilizationRow& row : r.rows) {
                    labels.append(row.name);
                    capacity.append(row.capacityHours);
                    logged.append(row.loggedHours);
                }
                QColor muted = c.text3;
                muted.setAlphaF(0.45);
                m_chart->setChild(new DeskGroupedBars(labels,
                                                      {{muted, l10n.anUtilLegendCapacity(), capacity},
                                                       {c.primary, l10n.anUtilLegendLogged(), logged}},
                                                      [locale](double v) { return analyticsHours(locale, v); }, 300));
            }
        }
        m_table->setSort(sort);
        // Sorting starts from the report's order each time, not from the previously sorted list,
        // so an earlier sort leaves no trace.
        m_table->setRows(analyticsUtilizationSorted(r.rows, sort));
    }

    AnalyticsTable<AnalyticsUtilizationRow>* table() const { return m_table; }

private:
    void setColumns(const AppLocalizations& l10n) {
        using Row = AnalyticsUtilizationRow;
        using analytics_parts::dotCell;
        // The cell lambdas outlive this call, so they hold the catalogue through a shared pointer
        // and not through the l10n reference.
        const std::shared_ptr<const AppLocalizations> texts = tlCatalogueHandle(this);
        const QString noRole = l10n.anUtilNoRole();
        QList<TlColumn<Row>> columns;
        columns.append({.key = "member", .label = l10n.anUtilColMember(),
                        .text = [](const Row& r) { return r.name; }, .width = 220, .sortable = true});
        columns.append({.key = "role", .label = l10n.anUtilColRole(),
                        .text = [noRole, texts](const Row& r) { return r.role ? teamRoleName(*texts, *r.role) : noRole; },
                        .width = 140,
                        .sortable = true});
        // The locale is looked up whenever the text is asked for. The header labels, by contrast,
        // are fixed when the columns are set.
        columns.append({.key = "capacity", .label = l10n.anUtilColCapacity(),
                        .text = [this](const Row& r) { return analyticsHours(tlLocale(this), r.capacityHours); },
                        .width = 110, .numeric = true, .sortable = true});
        columns.append({.key = "logged", .label = l10n.anUtilColLogged(),
                        .text = [this](const Row& r) { return analyticsHours(tlLocale(this), r.loggedHours); },
                        .width = 110, .numeric = true, .sortable = true});
        columns.append({.key = "pct", .label = l10n.anUtilColPct(),
                        .text = [this](const Row& r) { return analyticsPct(tlLocale(this), r.pct); },
                        .width = 120, .numeric = true, .sortable = true});
        columns.append({.key = "status", .label = l10n.anUtilColStatus(),
                        .cell = [this, texts](const Row& r, QWidget* reuse) {
                            return dotCell(reuse, analyticsLevelColor(TlContext::tl(this), r.level),
                                           analyticsLevelName(*texts, r.level));
                        },
                        .width = 150, .sortable = true});
        m_table->setColumns(columns);
    }

    AnalyticsKpiRow* m_kpis;
    AnalyticsCard* m_chart;
    AnalyticsTable<AnalyticsUtilizationRow>* m_table;
    // The rows the chart was last built from, kept only to tell whether it must be built again.
    QList<AnalyticsUtilizationRow> m_chartRows;
    bool m_shownOnce = false;
};

DeskAnUtilizationPage::DeskAnUtilizationPage(Container& container, std::optional<AnalyticsTemplate> opened,
                                             QWidget* parent)
    : AnalyticsProjectPage(container, AnalyticsReport::utilization, std::move(opened), parent) {
    // The body has to exist before place(), since it is passed there and rebuild() uses it.
    m_body = analyticsBody<AnalyticsUtilization>(
        [this](const AnalyticsUtilization& r, QWidget* shown) { return contentFor(r, shown); });
    // The filters are read when the retry is requested, so it reloads the current selection and
    // not the one the page opened with.
    connect(m_body, &AsyncValueViewBase::retryRequested, this,
            [this] { reloadAnalyticsReport<AnalyticsUtilization>(m_container, m_state->filters()); });
    place(tlCatalogue(this).anUtilization(), m_body, false, [this] { rebuild(); });
}

DeskAnUtilizationPage::~DeskAnUtilizationPage() = default;

DeskAnUtilizationPage::Content* DeskAnUtilizationPage::content() const {
    return findChild<Content*>();
}

// Null when content() finds nothing, so callers have to check the result.
AnalyticsTable<AnalyticsUtilizationRow>* DeskAnUtilizationPage::table() const {
    Content* shown = content();
    return shown ? shown->table() : nullptr;
}

void DeskAnUtilizationPage::rebuild() {
    const AnalyticsFilters& filters = m_state->filters();
    m_shell->setFilters(filters);
    const AnalyticsUtilization* loaded = nullptr;
    // The report is watched only when the filter state allows loading. Otherwise, or when show()
    // returns null, the frame gets no date and two false flags; a loaded report without rows gives
    // true and then false.
    if (m_state->shouldLoad()) loaded = m_body->show(filters, watchAnalyticsReport<AnalyticsUtilization>(*m_watcher, filters));
    showFrame(loaded ? loaded->lastUpdated : std::nullopt, loaded != nullptr, loaded && !loaded->rows.isEmpty());
}

// A null or different widget fails the cast and leads to a new Content. An existing one is
// refilled, which is what lets setReport() compare the new rows with those already charted.
QWidget* DeskAnUtilizationPage::contentFor(const AnalyticsUtilization& report, QWidget* shown) {
    auto* view = dynamic_cast<Content*>(shown);
    if (!view) view = Content::make(this, m_key, tlCatalogue(this));
    view->setReport(report, m_sort);
    return view;
}

}  // namespace tallowen
