/*
 * Builds the project health report page and the base class that project report pages share. A
 * state change runs rebuild(), which hands the filters to the shell, asks for the report and lets
 * the body call contentFor() with the loaded value. contentFor() reuses the Content widget already
 * shown, so a new report or a new order updates it in place. The sort is kept by the page, not by
 * the table: a header click goes through setSort() into the same rebuild. The free functions turn
 * tones, counts and budgets into the colours and texts shown by the ring, its legend and the
 * table.
 */
#include "desktop/pages/reporting/analytics/pages/project_pages.h"

#include <QHBoxLayout>
#include <QVBoxLayout>
#include <cmath>
#include <tuple>
#include <variant>

#include "core/state/state.h"
#include "core/state/state_watcher.h"
#include "core/theme/tl_theme.h"
#include "core/utils/field_numbers.h"
#include "core/utils/money_texts.h"
#include "core/widgets/desk_doughnut.h"
#include "core/widgets/desk_grouped_bars.h"
#include "core/widgets/desk_report_cards.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_texts.h"
#include "desktop/pages/reporting/analytics/parts/blocks.h"
#include "desktop/pages/reporting/analytics/parts/project_parts.h"
#include "desktop/pages/reporting/analytics/parts/report_frame.h"
#include "desktop/pages/reporting/analytics/parts/table.h"
#include "features/auth/application/auth_controller.h"
#include "features/reporting/application/analytics_report_filters.h"
#include "features/reporting/application/analytics_sources.h"
#include "features/reporting/application/analytics_report_values.h"
#include "features/reporting/application/analytics_texts.h"
#include "l10n/gen/app_localizations.h"

namespace tallowen {

namespace {

// The one order for the spoken text, the ring's slices and the legend, so that the three agree. A
// tone left out here is missing from all three, even if the switches below handle it.
constexpr HealthTone kTones[] = {HealthTone::onTrack, HealthTone::atRisk, HealthTone::offTrack, HealthTone::notSet};

int countOf(const AnalyticsHealth& h, HealthTone tone) {
    switch (tone) {
    case HealthTone::onTrack: return h.onTrack;
    case HealthTone::atRisk: return h.atRisk;
    case HealthTone::offTrack: return h.offTrack;
    case HealthTone::notSet: return h.notSet;
    }
    return 0;
}

// The confidence the service names by colour: "green", "amber" or "red" exactly; none for anything else.
std::optional<HealthTone> confidenceTone(const std::optional<QString>& confidence) {
    if (!confidence) return std::nullopt;
    if (*confidence == u"green") return HealthTone::onTrack;
    if (*confidence == u"amber") return HealthTone::atRisk;
    if (*confidence == u"red") return HealthTone::offTrack;
    // The comparison respects case, so "Green" ends up here too and the table shows a dash for it.
    return std::nullopt;
}


}  // namespace

QColor analyticsToneColor(const TlColors& c, HealthTone tone) {
    switch (tone) {
    case HealthTone::onTrack: return c.green;
    case HealthTone::atRisk: return c.amber;
    case HealthTone::offTrack: return c.red;
    // Leaves the switch and shares the neutral colour with any value outside the enumeration.
    case HealthTone::notSet: break;
    }
    return c.text3;
}

QString analyticsToneName(const AppLocalizations& l10n, HealthTone tone) {
    switch (tone) {
    case HealthTone::onTrack: return l10n.anStatOnTrack();
    case HealthTone::atRisk: return l10n.anStatAtRisk();
    case HealthTone::offTrack: return l10n.anStatOffTrack();
    case HealthTone::notSet: break;
    }
    return l10n.anPhHealthNotSet();
}

QString analyticsShareText(int count, int total) {
    // Without a total there is no share, and the division below would be by zero.
    if (total <= 0) return QString::number(count);
    // The cast comes before the division: as integers 5 / 8 would be 0, while here it gives 62.5
    // and the text "5 (63%)". Each share is rounded by itself, so they need not add up to 100:
    // three tones with one project each read 33% three times.
    return QString::number(count) + QStringLiteral(" (") +
           QString::number(saturatedRound(double(count) / total * 100)) + QStringLiteral("%)");
}

QString analyticsHealthSpoken(const AppLocalizations& l10n, const AnalyticsHealth& health) {
    QStringList parts;
    for (HealthTone tone : kTones)
        parts.append(analyticsToneName(l10n, tone) + QLatin1Char(' ') + QString::number(countOf(health, tone)));
    return parts.join(QStringLiteral(", "));
}

QString analyticsBudgetUsedText(const QLocale& locale, const AnalyticsHealthRow& row) {
    // A budget that is not a number counts as one, like any above 0.
    if (row.budget > 0 || std::isnan(row.budget)) return analyticsPct(locale, row.budgetUsedPct);
    // Only the text is replaced by a dash. Sorting by budget still uses budgetUsedPct, so such a
    // row is placed by its stored percentage.
    return QStringLiteral("—");
}

QList<AnalyticsHealthRow> analyticsHealthSorted(const QList<AnalyticsHealthRow>& rows,
                                                const std::optional<TlSort>& sort) {
    using Row = AnalyticsHealthRow;
    using analytics_parts::SortKey;
    // Built on the first call and kept; the functions capture nothing, so they cannot go stale.
    // The names have to equal the keys of the sortable columns in Content::setColumns(). Counts
    // become doubles and so compare as numbers, 9 before 10. A missing due date becomes 0, the
    // same key as the start of 1970 in UTC, which puts it ahead of any later date when ascending.
    static const QMap<QString, std::function<SortKey(const Row&)>> keys = {
        {QStringLiteral("project"), [](const Row& r) -> SortKey { return r.projectName.toLower(); }},
        {QStringLiteral("progress"), [](const Row& r) -> SortKey { return r.progressPct; }},
        {QStringLiteral("due"),
         [](const Row& r) -> SortKey { return r.due ? double(r.due->toMSecsSinceEpoch()) : 0.0; }},
        {QStringLiteral("open"), [](const Row& r) -> SortKey { return double(r.openTasks); }},
        {QStringLiteral("overdue"), [](const Row& r) -> SortKey { return double(r.overdueTasks); }},
        {QStringLiteral("budget"), [](const Row& r) -> SortKey { return r.budgetUsedPct; }},
    };
    return sortedRows<Row, SortKey>(rows, sort, keys);
}

// ---- project health ----

class DeskAnProjectHealthPage::Content : public AnalyticsScroll {
public:
    // The two cards already sit in the layout of `charts`, so only the three top-level blocks go
    // to the base. The members point to the parts that setReport() updates later.
    Content(AnalyticsKpiRow* kpis, QWidget* charts, AnalyticsCard* progress, AnalyticsCard* health,
            AnalyticsTable<AnalyticsHealthRow>* table)
        : AnalyticsScroll({kpis, charts, table}), m_kpis(kpis), m_progress(progress), m_health(health),
          m_table(table) {}

    // Builds the widget tree once, without figures; setReport() fills it. Both cards start with a
    // plain QWidget as a placeholder, which the first report replaces. The columns are set here
    // because a report changes the rows only.
    static Content* make(DeskAnProjectHealthPage* page, std::shared_ptr<DeskBoundaryKey> key,
                         const AppLocalizations& l10n) {
        auto* kpis = new AnalyticsKpiRow({});
        auto* charts = new QWidget;
        // The capture key is tied to the strip with the two cards, which leaves the tiles and the
        // table outside it.
        if (key) {
            DeskBoundaryKey::markBoundary(charts);
            key->attach(charts);
        }
        auto* row = new QHBoxLayout(charts);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(16);
        auto* progress = new AnalyticsCard(new QWidget, l10n.anPhProgressBudgetTitle(), l10n.anPhCalcProgressBudget());
        auto* health = new AnalyticsCard(new QWidget, l10n.anPhDonutTitle(), l10n.anPhCalcHealthStatus(),
                                         l10n.anPhDonutHint());
        // The ring's card keeps this width, while the stretch of 2 against 0 below gives all
        // remaining width to the progress card.
        health->setFixedWidth(300);
        row->addWidget(progress, 2, Qt::AlignTop);
        row->addWidget(health, 0, Qt::AlignTop);
        auto* table = new AnalyticsTable<AnalyticsHealthRow>;
        // The project id stays the same when the order or the figures of a row change.
        table->setRowKey([](const AnalyticsHealthRow& r) { return r.projectId; });
        // The page is held as a plain pointer, which relies on the table living inside that page.
        // The click does not reorder anything here: the sorted rows come back through setReport().
        table->setSortHandler([page](const TlSort& sort) { page->setSort(sort); });
        auto* content = new Content(kpis, charts, progress, health, table);
        content->setColumns(l10n);
        return content;
    }

    // Also runs with an unchanged report when just the sort is new. Tiles and table are set each
    // time, but the chart and the ring are rebuilt only if what they draw has changed, so a click
    // on a column header leaves them standing. `chart` holds the rows picked for the bars,
    // `h.rows` all of them.
    void setReport(const AnalyticsHealth& h, const QList<AnalyticsHealthRow>& chart, const std::optional<TlSort>& sort) {
        const AppLocalizations& l10n = tlCatalogue(this);
        const TlColors& c = TlContext::tl(this);
        const QLocale locale = tlLocale(this);
        const QString projects = l10n.anStatProjects();
        m_kpis->setTiles({
            {c.green, l10n.anPhCalcOnTrack(), l10n.anStatOnTrack(), projects, QString::number(h.onTrack)},
            {c.amber, l10n.anPhCalcAtRisk(), l10n.anStatAtRisk(), projects, QString::number(h.atRisk)},
            {c.red, l10n.anPhCalcOffTrack(), l10n.anStatOffTrack(), projects, QString::number(h.offTrack)},
            {c.red, l10n.anPhCalcOverdueTasks(), l10n.anStatOverdueTasks(), l10n.anStatAcrossSelection(),
             analyticsCount(locale, h.overdueTasks)},
        });

        const std::optional<QString> note = latestNote(l10n, h.rows.size(), chart.size());
        // The first pass has to be forced: for an empty report without a note, the comparisons
        // would match the members' initial values and the placeholder would stay in the card
        // instead of the empty text.
        if (note != m_note || chart != m_chartRows || !m_shownOnce) {
            m_note = note;
            m_chartRows = chart;
            m_progress->setSubtitle(note);
            if (chart.isEmpty()) {
                m_progress->setChild(new AnalyticsInlineEmpty(l10n.anPhChartEmpty()));
            } else {
                // Parallel lists: the same index stands for the same project in all three.
                QStringList labels;
                QList<double> progress;
                QList<double> budget;
                for (const AnalyticsHealthRow& r : chart) {
                    labels.append(r.projectName);
                    progress.append(r.progressPct);
                    budget.append(r.budgetUsedPct);
                }
                // The formatter is used after this function has returned, so it holds its own copy
                // of the locale.
                m_progress->setChild(new DeskGroupedBars(labels,
                                                         {{c.primary, l10n.anPhLegendProgress(), progress},
                                                          {c.amber, l10n.anPhLegendBudget(), budget}},
                                                         [locale](double v) { return analyticsPct(locale, v); }, 300));
            }
        }
        // The four counts decide everything in the ring and its legend, so they are compared
        // instead of the rows. A project going from 40 to 50 percent progress, for example, leaves
        // the ring alone. Both lists must name the counts in the same order.
        if (!m_shownOnce || m_counts != QList<int>{h.onTrack, h.atRisk, h.offTrack, h.notSet}) {
            m_counts = {h.onTrack, h.atRisk, h.offTrack, h.notSet};
            m_health->setChild(healthColumn(h, l10n, c));
        }
        // Set after both checks, because each of them reads it.
        m_shownOnce = true;
        m_table->setSort(sort);
        // Ordered by the same sort the table has just received, so header and rows agree.
        m_table->setRows(analyticsHealthSorted(h.rows, sort));
    }

    AnalyticsTable<AnalyticsHealthRow>* table() const { return m_table; }
    AnalyticsCard* progressCard() const { return m_progress; }
    AnalyticsCard* healthCard() const { return m_health; }

private:
    // Makes the ring and legend anew from the counts. With 5, 2, 1 and 0 the total is 8: the ring
    // gets three slices, the legend four lines, among them "5 (63%)", "2 (25%)" and "0 (0%)". The
    // total is the sum of the counts, not the number of rows.
    static QWidget* healthColumn(const AnalyticsHealth& h, const AppLocalizations& l10n, const TlColors& c) {
        const int total = h.onTrack + h.atRisk + h.offTrack + h.notSet;
        auto* box = new QWidget;
        auto* column = new QVBoxLayout(box);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        QList<DeskDoughnutSlice> slices;
        for (HealthTone tone : kTones) {
            const int count = countOf(h, tone);
            // A tone without projects gets no slice, but keeps its line in the legend below.
            if (count > 0) slices.append({analyticsToneColor(c, tone), analyticsToneName(l10n, tone), double(count)});
        }
        auto* donut = new DeskDoughnut(slices, 170, 0.62, [total](double v) {
            const qint64 rounded = saturatedRound(v);
            // Keeps the division below from running with a total of 0, which would give no usable
            // percentage.
            if (total == 0) return QString::number(rounded);
            return QString::number(rounded) + QStringLiteral(" (") + QString::number(saturatedRound(v / total * 100)) +
                   QStringLiteral("%)");
        });
        // One label for assistive technology in place of the ring's parts.
        donut->setAccessibleName(analyticsHealthSpoken(l10n, h));
        column->addWidget(donut, 0, Qt::AlignHCenter);
        column->addSpacing(14);
        for (HealthTone tone : kTones) {
            auto* line = new QWidget;
            auto* row = new QHBoxLayout(line);
            row->setContentsMargins(0, 3, 0, 3);
            row->setSpacing(8);
            auto* dot = new AnalyticsDotText(8);
            dot->setDot(analyticsToneColor(c, tone), analyticsToneName(l10n, tone));
            // The dot and name take the spare width, which pushes the share to the right edge.
            row->addWidget(dot, 1);
            auto* share = analyticsText(analyticsShareText(countOf(h, tone), total), tlTextRoles().captionEmphasis, &TlColors::text2);
            share->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
            row->addWidget(share);
            column->addWidget(line);
        }
        return box;
    }

    // Colours and locale are looked up through `this` whenever a cell is made, while the headings
    // and tooltips are fixed by the catalogue passed in.
    void setColumns(const AppLocalizations& l10n) {
        using Row = AnalyticsHealthRow;
        using analytics_parts::dotCell;
        using analytics_parts::textCell;
        // The cell functions outlive this call, so they share ownership of the catalogue instead
        // of keeping the reference.
        const std::shared_ptr<const AppLocalizations> texts = tlCatalogueHandle(this);
        QList<TlColumn<Row>> columns;
        // Each sortable column needs an entry under its key in analyticsHealthSorted(). Health,
        // confidence and lead have none and are not marked sortable.
        columns.append({.key = "project", .label = l10n.anPhColProject(),
                        .text = [](const Row& r) { return r.projectName; }, .width = 240, .sortable = true});
        columns.append({.key = "health", .label = l10n.anPhColHealth(),
                        .cell = [texts, this](const Row& r, QWidget* reuse) {
                            return dotCell(reuse, analyticsToneColor(TlContext::tl(this), r.tone),
                                           analyticsToneName(*texts, r.tone));
                        },
                        .width = 140, .tooltip = l10n.anPhCalcColHealth()});
        columns.append({.key = "confidence", .label = l10n.anPhColDeliveryConfidence(),
                        .cell = [texts, this](const Row& r, QWidget* reuse) -> QWidget* {
                            const std::optional<HealthTone> tone = confidenceTone(r.confidence);
                            // Missing and unknown values go through dotCell() as well, with an
                            // invalid colour, so the widget offered for reuse is handled by one
                            // helper in both cases.
                            if (!tone) return dotCell(reuse, QColor(), QStringLiteral("—"));
                            return dotCell(reuse, analyticsToneColor(TlContext::tl(this), *tone),
                                           analyticsToneName(*texts, *tone), r.confidenceNote.value_or(QString()));
                        },
                        .width = 170, .tooltip = l10n.anPhCalcColDeliveryConfidence()});
        columns.append({.key = "progress", .label = l10n.anPhColProgress(),
                        .text = [this](const Row& r) { return analyticsPct(tlLocale(this), r.progressPct); },
                        .width = 110, .numeric = true, .sortable = true, .tooltip = l10n.anPhCalcColProgress()});
        columns.append({.key = "due", .label = l10n.anPhColDue(),
                        .text = [this](const Row& r) { return analyticsDate(tlLocale(this), r.due); },
                        .width = 130, .sortable = true});
        columns.append({.key = "open", .label = l10n.anPhColOpenTasks(),
                        .text = [this](const Row& r) { return analyticsCount(tlLocale(this), r.openTasks); },
                        .width = 110, .numeric = true, .sortable = true, .tooltip = l10n.anPhCalcColOpenTasks()});
        // A cell rather than a text, because the colour depends on the row: 0 stays in the normal
        // text colour, 1 or more turns red.
        columns.append({.key = "overdue", .label = l10n.anPhColOverdue(),
                        .cell = [this](const Row& r, QWidget* reuse) {
                            return textCell(reuse, analyticsCount(tlLocale(this), r.overdueTasks),
                                            r.overdueTasks >= 1 ? &TlColors::redText : &TlColors::text, true);
                        },
                        .width = 100, .numeric = true, .sortable = true, .tooltip = l10n.anPhCalcColOverdue()});
        columns.append({.key = "budget", .label = l10n.anPhColBudgetUsed(),
                        .text = [this](const Row& r) { return analyticsBudgetUsedText(tlLocale(this), r); },
                        .width = 120, .numeric = true, .sortable = true, .tooltip = l10n.anPhCalcColBudgetUsed()});
        columns.append({.key = "lead", .label = l10n.anPhColLead(),
                        .text = [](const Row& r) { return r.lead.value_or(QStringLiteral("—")); }, .width = 160});
        m_table->setColumns(columns);
    }

    AnalyticsKpiRow* m_kpis;
    AnalyticsCard* m_progress;
    AnalyticsCard* m_health;
    AnalyticsTable<AnalyticsHealthRow>* m_table;
    // This and the next two fields record what the chart and the ring were last built from, for
    // the comparisons in setReport().
    std::optional<QString> m_note;
    QList<AnalyticsHealthRow> m_chartRows;
    // On track, at risk, off track, not set, in that order; empty until the first report.
    QList<int> m_counts;
    bool m_shownOnce = false;
};

// ---- the shared page ----

AnalyticsProjectPage::AnalyticsProjectPage(Container& container, AnalyticsReport report,
                                           std::optional<AnalyticsTemplate> opened, QWidget* parent)
    : QWidget(parent), m_container(container), m_key(std::make_shared<DeskBoundaryKey>()), m_report(report) {
    // The user is read once, not watched. The opened template moves into the filter state, from
    // which place() reads it back.
    m_state = new AnalyticsReportFilters(report, container.read(currentUserProvider), std::move(opened), this);
}

AnalyticsProjectPage::~AnalyticsProjectPage() = default;

// Has to run before showFrame() or any rebuild: m_shell is null until then, and so is m_watcher,
// which is handed to analyticsPlacePage(). The shell is created first because the rebuild uses it.
void AnalyticsProjectPage::place(const QString& title, QWidget* body, bool showHealth, std::function<void()> rebuild) {
    DeskAnalyticsShell::Options options;
    options.showHealth = showHealth;
    options.openedTemplate = m_state->openedTemplate();
    m_shell = new DeskAnalyticsShell(m_container, m_report, title, m_key, body, options);
    analyticsPlacePage(this, m_container, m_shell, m_state, m_watcher, std::move(rebuild));
}

// Without a report the time is cleared and export is switched off, whatever the other arguments
// say, so nothing of an earlier report lingers in the frame.
void AnalyticsProjectPage::showFrame(const std::optional<QDateTime>& lastUpdated, bool present, bool exportable) {
    m_shell->setLastUpdated(present ? lastUpdated : std::nullopt);
    m_shell->setCanExport(present && exportable);
}

const QList<QString>& AnalyticsProjectPage::selectedProjects() const {
    return m_state->filters().projectIds;
}

// Stores the sort before the rebuild, which passes it on to the table. While there is no watcher
// yet, the value just waits for the first rebuild.
void AnalyticsProjectPage::setSort(const std::optional<TlSort>& sort) {
    m_sort = sort;
    if (m_watcher) m_watcher->rebuild();
}

// ---- project health ----

DeskAnProjectHealthPage::DeskAnProjectHealthPage(Container& container, std::optional<AnalyticsTemplate> opened,
                                                 QWidget* parent)
    : AnalyticsProjectPage(container, AnalyticsReport::projectHealth, std::move(opened), parent) {
    m_body = analyticsBody<AnalyticsHealth>(
        [this](const AnalyticsHealth& h, QWidget* shown) { return contentFor(h, shown); });
    // Reads the filters when retry is requested, so the reload matches the current selection and
    // not the one at construction.
    connect(m_body, &AsyncValueViewBase::retryRequested, this,
            [this] { reloadAnalyticsReport<AnalyticsHealth>(m_container, m_state->filters()); });
    // Comes last, since the rebuild passed here uses m_body.
    place(tlCatalogue(this).anProjectHealth(), m_body, true, [this] { rebuild(); });
}

DeskAnProjectHealthPage::~DeskAnProjectHealthPage() = default;

// Searches the page's descendants, so no separate pointer has to be kept in step with the body.
// Null until a report has been shown.
DeskAnProjectHealthPage::Content* DeskAnProjectHealthPage::content() const {
    return findChild<Content*>();
}

AnalyticsTable<AnalyticsHealthRow>* DeskAnProjectHealthPage::table() const {
    Content* shown = content();
    return shown ? shown->table() : nullptr;
}


void DeskAnProjectHealthPage::rebuild() {
    const AnalyticsFilters& filters = m_state->filters();
    m_shell->setFilters(filters);
    // Must precede show(): that can lead to contentFor(), where chartOf() reads m_scope to choose
    // the chart's rows.
    m_scope = watchAnalyticsScope(*m_watcher, filters);
    const AnalyticsHealth* loaded = nullptr;
    // If the filter state says not to load, the report is neither watched nor shown, and `loaded`
    // stays null.
    if (m_state->shouldLoad()) loaded = m_body->show(filters, watchAnalyticsReport<AnalyticsHealth>(*m_watcher, filters));
    // A loaded report without rows still shows its time but cannot be exported.
    showFrame(loaded ? loaded->lastUpdated : std::nullopt, loaded != nullptr, loaded && !loaded->rows.isEmpty());
}

QWidget* DeskAnProjectHealthPage::contentFor(const AnalyticsHealth& report, QWidget* shown) {
    // Gives null both for no widget and for one of another type, and then a new Content is made.
    // Reusing the old one keeps its record of what was last drawn, which lets setReport() skip
    // unchanged parts.
    auto* view = dynamic_cast<Content*>(shown);
    if (!view) view = Content::make(this, m_key, tlCatalogue(this));
    view->setReport(report, chartOf(report.rows), m_sort);
    return view;
}

}  // namespace tallowen

#include "moc_project_pages.cpp"
