/*
 * Puts together the velocity report and its CSV export. rebuild() drives it: it sends the filters
 * to the shell, watches the provider for those filters, hands the result to the body and sets the
 * date, the CSV source and the export state to match. The body's builder calls content(), which
 * keeps one VelocityContent and refills it through setReport(). The wording follows the report's
 * bucket, so it is chosen again for every result.
 */
#include "desktop/pages/reporting/analytics/pages/velocity_page.h"

#include <QVBoxLayout>
#include <cmath>

#include "core/state/container.h"
#include "core/state/state.h"
#include "core/state/state_watcher.h"
#include "core/theme/tl_theme.h"
#include "core/utils/csv_writer.h"
#include "core/widgets/desk_grouped_bars.h"
#include "core/widgets/desk_report_cards.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_texts.h"
#include "desktop/pages/reporting/analytics/parts/blocks.h"
#include "desktop/pages/reporting/analytics/parts/report_frame.h"
#include "desktop/pages/reporting/analytics/parts/table.h"
#include "features/auth/application/auth_controller.h"
#include "features/reporting/application/analytics_report_filters.h"
#include "features/reporting/application/analytics_texts.h"
#include "l10n/gen/app_localizations.h"

namespace tallowen {

namespace {

// "8.0", "12.5": the shortest text that reads back as the number, with a decimal always.
QString csvNumber(double value) {
    QString text = QString::number(value, 'g', QLocale::FloatingPointShortest);
    // Only plain whole numbers get the suffix: 8 becomes "8.0" and 12.5 stays. The letter tests
    // leave exponent forms alone, and "n" and "i" catch nan and inf, which would otherwise end in
    // ".0".
    if (!text.contains(QLatin1Char('.')) && !text.contains(QLatin1Char('e')) && !text.contains(QLatin1Char('n')) &&
        !text.contains(QLatin1Char('i')))
        text += QStringLiteral(".0");
    return text;
}

// Halves round away from zero, so 86.5 gives "87%". No locale is involved, so a large value has no
// group separators.
QString percentText(double value) {
    return QString::number(std::round(value), 'f', 0) + QLatin1Char('%');
}

// The texts that change with the bucket. bucketTexts() fills them by position and they are all
// strings, so a swapped pair would still compile; keep the field order and the three braced lists
// in step.
struct BucketTexts {
    QString perBucket;
    QString lastLabel;
    QString countLabel;
    QString firstColumn;
    QString emptyChart;
    QString fewTitle;
    QString fewMessage;
};

BucketTexts bucketTexts(const AppLocalizations& l10n, VelocityBucket bucket) {
    const QString metric = l10n.anMetricStoryPoints();
    switch (bucket) {
    case VelocityBucket::phase:
        return {l10n.anKpiPointsPerPhase(metric), l10n.anKpiLastPhase(), l10n.anKpiPhases(), l10n.anColPhase(),
                l10n.anVelocityChartEmptyPhases(), l10n.anVelocityMinPhasesTitle(),
                l10n.anVelocityMinPhasesDescription()};
    // The mixed bucket has its own labels and empty text but shares the "too few" notice with
    // sprints; only phases have a separate one.
    case VelocityBucket::mixed:
        return {l10n.anKpiPointsPerSprintOrPhase(metric), l10n.anKpiLastSprintOrPhase(), l10n.anKpiSprintsOrPhases(),
                l10n.anColSprintOrPhase(), l10n.anVelocityChartEmptyMixed(), l10n.anVelocityMinSprintsTitle(),
                l10n.anVelocityMinSprintsDescription()};
    // Sprint leaves the switch and is served by the return below, which is also the fallback for a
    // value not listed.
    case VelocityBucket::sprint: break;
    }
    return {l10n.anKpiPointsPerSprint(metric), l10n.anKpiLastSprint(), l10n.anKpiSprints(), l10n.anColSprint(),
            l10n.anVelocityChartEmpty(), l10n.anVelocityMinSprintsTitle(), l10n.anVelocityMinSprintsDescription()};
}

// The report body, built once per page and updated with every result.
class VelocityContent : public AnalyticsScroll {
public:
    VelocityContent(std::shared_ptr<DeskBoundaryKey> key, AnalyticsBanner* banner, AnalyticsKpiRow* kpis,
                    AnalyticsCard* chart, AnalyticsTable<AnalyticsVelocitySprint>* table)
        : AnalyticsScroll({banner, kpis, chart, table}), m_key(std::move(key)), m_banner(banner), m_kpis(kpis),
          m_chart(chart), m_table(table) {}

    static VelocityContent* make(std::shared_ptr<DeskBoundaryKey> key, const QString& title) {
        // Starts without texts and in the information style; setReport() fills in the words and
        // decides whether it is visible.
        auto* banner = new AnalyticsBanner(QString(), QString(), false);
        auto* kpis = new AnalyticsKpiRow({});
        auto* chart = new AnalyticsCard(new QWidget, title, std::nullopt, std::nullopt, key);
        auto* table = new AnalyticsTable<AnalyticsVelocitySprint>;
        table->setRowKey([](const AnalyticsVelocitySprint& s) { return s.id; });
        return new VelocityContent(key, banner, kpis, chart, table);
    }

    // May run any number of times on the same widgets. The banner, tiles, columns and rows are set
    // on every call, and only the chart is kept when its data is the same.
    void setReport(const AnalyticsVelocity& v) {
        const AppLocalizations& l10n = tlCatalogue(this);
        const TlColors& c = TlContext::tl(this);
        const QLocale locale = tlLocale(this);
        const BucketTexts texts = bucketTexts(l10n, v.bucket);
        // Holds its own copy of the locale, because the column lambdas copy this helper and run
        // after setReport() has returned.
        const auto one = [locale](double value) { return analyticsOne(locale, value); };

        m_banner->setVisible(!v.hasEnough);
        // The texts are set even while the banner is hidden, so they already fit the bucket when
        // it appears.
        m_banner->setTexts(texts.fewTitle, texts.fewMessage);

        // A dash means there is no figure, which differs from zero: a commitment of 0 shows "0%",
        // an absent one shows "—". The average is a plain number, so the count decides for it:
        // with a count of 0 it shows the dash and not a misleading zero.
        m_kpis->setTiles({
            {c.primary, l10n.anVelCalcAvg(), l10n.anKpiAvgVelocity(), texts.perBucket,
             v.count < 1 ? QStringLiteral("—") : one(v.avgVelocity)},
            {c.green, l10n.anVelCalcLast(), texts.lastLabel, std::nullopt,
             v.lastVelocity ? one(*v.lastVelocity) : QStringLiteral("—")},
            {c.amber, l10n.anVelCalcCommitment(), l10n.anKpiCommitmentMet(), std::nullopt,
             v.commitmentPct ? percentText(*v.commitmentPct) : QStringLiteral("—")},
            {c.text3, l10n.anVelCalcCount(), texts.countLabel, std::nullopt, QString::number(v.count)},
        });

        // The chart is rebuilt when the series or the average line changes. An empty series always
        // rebuilds, for two reasons: its text depends on the bucket, which is not compared here,
        // and a first empty report equals the initial m_shownSeries and would otherwise leave the
        // placeholder.
        if (v.series != m_shownSeries || v.average != m_shownAverage || v.series.isEmpty()) {
            m_shownSeries = v.series;
            m_shownAverage = v.average;
            m_chart->setChild(chartFor(v, texts, c, l10n, locale));
        }

        // The columns are set again with each report because the first header depends on the
        // bucket.
        QList<TlColumn<AnalyticsVelocitySprint>> columns;
        columns.append({.key = "sprint", .label = texts.firstColumn,
                        .text = [](const AnalyticsVelocitySprint& s) { return s.name; }, .width = 240});
        columns.append({.key = "completedAt", .label = l10n.anColCompletedAt(),
                        .text = [locale](const AnalyticsVelocitySprint& s) { return analyticsDate(locale, s.completedAt); },
                        .width = 140});
        columns.append({.key = "committed", .label = l10n.anLegendCommitted(),
                        .text = [one](const AnalyticsVelocitySprint& s) { return one(s.committed); }, .width = 120,
                        .numeric = true});
        columns.append({.key = "completed", .label = l10n.anLegendCompleted(),
                        .text = [one](const AnalyticsVelocitySprint& s) { return one(s.completed); }, .width = 120,
                        .numeric = true});
        const QString unavailable = l10n.anCommitmentUnavailable();
        // The shared handle keeps the catalogue alive for the tooltip lambda, which runs later
        // than this call.
        const std::shared_ptr<const AppLocalizations> catalogue = tlCatalogueHandle(this);
        columns.append({.key = "accuracy",
                        .label = l10n.anColCommitmentPct(),
                        .cell = [one, unavailable, catalogue](const AnalyticsVelocitySprint& s, QWidget* reuse) -> QWidget* {
                            // A label from an earlier cell is reused when there is one. Style and
                            // alignment are set only on creation, since they are the same for
                            // every row.
                            auto* label = dynamic_cast<TlLabel*>(reuse);
                            if (!label) {
                                label = new TlLabel;
                                label->setStyleRole(&TlTextTheme::bodyMedium);
                                label->setTabular(true);
                                label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
                            }
                            // Text and tooltip are both written in either case, so a reused label
                            // keeps nothing from the row it showed before.
                            label->setText(s.accuracy ? percentText(*s.accuracy) : QStringLiteral("—"));
                            label->setToolTip(s.accuracy ? catalogue->anTooltipCommitmentDetail(one(s.completed),
                                                                                               one(s.committed))
                                                         : unavailable);
                            return label;
                        },
                        .width = 140,
                        .numeric = true});
        m_table->setColumns(columns);
        m_table->setRows(v.series);
    }

private:
    // Returns a widget without a parent; AnalyticsCard::setChild() takes it over and deletes the
    // one it replaces.
    static QWidget* chartFor(const AnalyticsVelocity& v, const BucketTexts& texts, const TlColors& c,
                             const AppLocalizations& l10n, const QLocale& locale) {
        if (v.series.isEmpty()) return new AnalyticsInlineEmpty(texts.emptyChart);
        QStringList labels;
        QList<double> committed;
        QList<double> completed;
        // One pass fills the three lists, so a sprint has the same index in the labels and in both
        // bar series.
        for (const AnalyticsVelocitySprint& s : v.series) {
            labels.append(s.name);
            committed.append(s.committed);
            completed.append(s.completed);
        }
        QColor muted = c.text3;
        muted.setAlphaF(0.45);
        auto* bars = new DeskGroupedBars(labels,
                                         {{muted, l10n.anLegendCommitted(), committed},
                                          {c.primary, l10n.anLegendCompleted(), completed}},
                                         [locale](double value) { return analyticsOne(locale, value); }, 300);
        bars->setLine(DeskLineSeries{c.amber, l10n.anLegendAverage(), v.average});
        return bars;
    }

    std::shared_ptr<DeskBoundaryKey> m_key;
    AnalyticsBanner* m_banner;
    AnalyticsKpiRow* m_kpis;
    AnalyticsCard* m_chart;
    AnalyticsTable<AnalyticsVelocitySprint>* m_table;
    // What the chart currently shows; setReport() compares new data with these two lists to decide
    // whether to redraw.
    QList<AnalyticsVelocitySprint> m_shownSeries;
    QList<std::optional<double>> m_shownAverage;
};

}  // namespace

QByteArray velocityCsv(const AnalyticsVelocity& velocity) {
    CsvWriter csv(CsvOptions{.quoting = CsvOptions::Quoting::needed, .lineEnd = CsvOptions::LineEnd::lf,
                             .byteOrderMark = false, .formulaGuard = true});
    csv.addRow({"Sprint", "Committed", "Completed", "Commitment %"});
    for (const AnalyticsVelocitySprint& s : velocity.series) {
        // A sprint without an accuracy gets an empty cell and not "0.0", which would read as
        // nothing completed. With 20 committed, 17 completed and an accuracy of 85, the numbers
        // are written as 20.0, 17.0 and 85.0.
        csv.addRow({CsvCell(s.name), CsvCell::number(csvNumber(s.committed)), CsvCell::number(csvNumber(s.completed)),
                    CsvCell::number(s.accuracy ? csvNumber(*s.accuracy) : QString())});
    }
    return csv.bytes();
}

DeskAnVelocityPage::DeskAnVelocityPage(Container& container, std::optional<AnalyticsTemplate> opened, QWidget* parent)
    : QWidget(parent), m_container(container), m_key(std::make_shared<DeskBoundaryKey>()) {
    const AppLocalizations& l10n = tlCatalogue(this);
    // The template is moved into the filter state here, so the shell options below read it back
    // from m_state and not from the parameter.
    m_state = new AnalyticsReportFilters(AnalyticsReport::velocity, container.read(currentUserProvider),
                                         std::move(opened), this);
    m_body = analyticsBody<AnalyticsVelocity>(
        [this](const AnalyticsVelocity& v, QWidget* shown) { return content(v, shown); });
    // The provider is looked up when the retry is requested, so the result for the current filters
    // is invalidated.
    connect(m_body, &AsyncValueViewBase::retryRequested, this,
            [this] { m_container.invalidate(*velocityReportProvider(m_state->filters())); });
    DeskAnalyticsShell::Options options;
    options.requireProjects = true;
    options.openedTemplate = m_state->openedTemplate();
    m_shell = new DeskAnalyticsShell(container, AnalyticsReport::velocity, l10n.anVelocity(), m_key, m_body, options);
    // Comes last because rebuild() uses the state, the body and the shell, and also dereferences
    // m_watcher, which is null until this point.
    analyticsPlacePage(this, container, m_shell, m_state, m_watcher, [this] { rebuild(); });
}

DeskAnVelocityPage::~DeskAnVelocityPage() = default;

void DeskAnVelocityPage::rebuild() {
    const AnalyticsFilters& filters = m_state->filters();
    m_shell->setFilters(filters);
    bool present = false;
    // Without a selected project nothing is watched, in line with requireProjects in the shell
    // options.
    if (m_state->shouldLoad() && !filters.projectIds.isEmpty()) {
        if (const AnalyticsVelocity* loaded = m_body->show(filters, m_watcher->watch(velocityReportProvider(filters)))) {
            present = true;
            // The export callback can run long after this call, so it captures a copy of the
            // report and does not depend on the pointer from the body.
            const AnalyticsVelocity data = *loaded;
            m_shell->setLastUpdated(data.lastUpdated);
            m_shell->setCsv([data] { return velocityCsv(data); });
        }
    }
    // Clears what an earlier result left behind; otherwise the shell would keep the date and CSV
    // of other filters while the new result is still absent.
    if (!present) {
        m_shell->setLastUpdated(std::nullopt);
        m_shell->setCsv({});
    }
    m_shell->setCanExport(present);
}

// A null or unrelated widget fails the cast and a new view is made. Reusing the old one keeps its
// chart when the data has not changed.
QWidget* DeskAnVelocityPage::content(const AnalyticsVelocity& velocity, QWidget* shown) {
    auto* view = dynamic_cast<VelocityContent*>(shown);
    if (!view) view = VelocityContent::make(m_key, tlCatalogue(this).anVelocity());
    view->setReport(velocity);
    return view;
}

}  // namespace tallowen

#include "moc_velocity_page.cpp"
