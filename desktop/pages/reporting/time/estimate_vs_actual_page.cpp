/*
 * Shows estimated against actual days as paired bars, one line per row, with a switch between
 * man-days and working days. The switch writes its provider, the watcher runs rebuild, and rebuild
 * passes the report's answer to the chart area as a state view or as rows to draw. The area calls
 * estimateChart only when the rows differ from those drawn or a redraw was asked for, so a change
 * of language must ask for one.
 */
#include "desktop/pages/reporting/time/estimate_vs_actual_page.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include "core/state/state.h"
#include "core/state/state_watcher.h"
#include "core/theme/tl_theme.h"
#include "core/widgets/desk_chart_axes.h"
#include "core/widgets/desk_report_cards.h"
#include "core/widgets/tl_filter_bar.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_state_views.h"
#include "core/widgets/tl_text_binding.h"
#include "core/widgets/tl_texts.h"
#include "desktop/pages/reporting/reports/paged_report_parts.h"
#include "desktop/pages/reporting/time/chart_area.h"
#include "desktop/pages/reporting/time/report_parts.h"
#include "desktop/utils/desk_export.h"
#include "features/reporting/application/time_report_providers.h"
#include "features/reporting/presentation/desk_time_report_bar.h"
#include "l10n/gen/app_localizations.h"

namespace tallowen {

namespace {

// A legend entry: a 10 px rounded square in its colour, then the muted label.
class LegendSquare : public QWidget {
public:
    explicit LegendSquare(TlColorRole color) : m_color(color) { setFixedSize(10, 10); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        // The role is a pointer to a member of the colours, looked up at each paint, so the square
        // follows the theme in force instead of keeping a colour from when it was made.
        painter.setBrush(TlTheme::of(this).colors().*m_color);
        painter.drawRoundedRect(QRectF(rect()), 3, 3);
    }

private:
    TlColorRole m_color;
};

QWidget* legend(const AppLocalizations& l10n) {
    auto* row = new QWidget;
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(6);
    line->addWidget(new LegendSquare(&TlColors::primary));
    auto* estimated = timeText(l10n.deskTrEstimatedDays(), tlTextRoles().captionEmphasis, &TlColors::text3);
    estimated->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    line->addWidget(estimated);
    line->addSpacing(12);
    line->addWidget(new LegendSquare(&TlColors::green));
    auto* actual = timeText(l10n.deskTrActualDays(), tlTextRoles().captionEmphasis, &TlColors::text3);
    actual->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    line->addWidget(actual);
    // The trailing stretch takes the spare width, so the two entries stay together at the start of
    // the line.
    line->addStretch(1);
    return row;
}

// Makes the card for rows that rebuild has found not to be empty. Each bar row goes both into the
// card and into `lines`, the area's own list behind rows().
DeskChartCard* estimateChart(std::shared_ptr<DeskBoundaryKey> key, const QList<EstimateActualRow>& rows, const QWidget* context,
                             QList<TimeBarRow*>& lines) {
    const AppLocalizations& l10n = tlCatalogue(context);
    const QLocale locale = tlLocale(context);
    double most = 0;
    // One scale serves both bars of every row, so the largest of all the figures counts: rows of 3
    // estimated and 5 actual, then 8 and 2, give 8.
    for (const EstimateActualRow& row : rows) most = std::max({most, row.estimated, row.actual});
    // The axis ends at a round count of days (quarter days at the least), so its ticks read as round counts
    // (0 / 10 / 20 / 30, not 0 / 6.31 / 12.63); the bars are measured against it.
    const DeskNiceAxis axis = deskNiceAxis(most, 0.25);
    const double max = axis.top;
    const TlColors& c = TlTheme::of(context).colors();
    QList<QWidget*> children;
    TimeBarRow::Shape shape;
    shape.valueWidth = 96;
    shape.barHeight = 12;
    shape.radius = 6;
    for (const EstimateActualRow& row : rows) {
        const QString estimated = l10n.deskTrDays(timeDayCount(row.estimated, locale));
        const QString actual = l10n.deskTrDays(timeDayCount(row.actual, locale));
        auto* values = new QWidget;
        auto* texts = new QVBoxLayout(values);
        texts->setContentsMargins(0, 0, 0, 0);
        texts->setSpacing(0);
        texts->addWidget(timeText(estimated, tlTextRoles().caption, &TlColors::text3, true));
        texts->addWidget(timeText(actual, tlTextRoles().captionStrong, &TlColors::text, true));
        // The estimated bar comes first in primary and the actual one second in green, the order
        // and colours of the legend and of the two value texts. The last argument joins the name
        // and both labelled figures into one text.
        auto* line = new TimeBarRow(row.name, {{row.estimated, c.primary}, {row.actual, c.green}}, max, values, shape,
                                    row.name + QStringLiteral(", ") + l10n.deskTrEstimatedDays() + u' ' + estimated +
                                        QStringLiteral(", ") + l10n.deskTrActualDays() + u' ' + actual);
        // A row without an end date gets an empty string, which in Qt means no tooltip.
        line->setToolTip(row.end ? l10n.deskTrEndsOn(*row.end) : QString());
        lines.append(line);
        children.append(line);
    }
    // The locale is captured by value because the axis can call this after the function has
    // returned. Its end and ticks come from the same nice axis the bars are measured against, so
    // both must change together.
    children.append(new DeskBarAxis(
        max, [locale](double v) { return timeDayCount(v, locale); }, c.text3, 234, 108, axis.ticks));
    return new DeskChartCard(std::move(key), children, legend(l10n), 14, QMargins(0, 0, 0, 0));
}

}  // namespace

DeskEstVsActualPage::DeskEstVsActualPage(Container& container, QWidget* parent)
    : QWidget(parent), m_container(container) {
    QVBoxLayout* column = reportPageColumn(this);
    // Made before the heading, which needs its key, but added to the column last so that it sits
    // below the filters.
    m_area = new DeskTimeChartArea;
    const TimeReportHeading heading = timeReportHeading(column, m_area->key(), QStringLiteral("estimate-vs-actual"));
    m_title = heading.title;
    m_export = heading.exportMenu;

    // False stands for working days and true for man-days, and the label callback looks the words
    // up in the current catalogue.
    m_unit = new DeskSegmented({false, true}, container.read(estimateInManDaysProvider), [this](const QVariant& v) {
        const AppLocalizations& l10n = tlCatalogue(this);
        return v.toBool() ? l10n.deskTrManDays() : l10n.deskPsWorkingDays();
    });
    // A choice only sets the provider; rebuild watches that same provider and puts its value back
    // on the switch, so the provider holds the truth.
    connect(m_unit, &DeskSegmented::changed, this,
            [this](const QVariant& v) { m_container.notifier(estimateInManDaysProvider).set(v.toBool()); });
    m_bar = new DeskTimeReportBar(container, {m_unit});
    column->addWidget(m_bar);

    column->addWidget(m_area, 1);

    m_watcher = new StateWatcher(container, this, [this] { rebuild(); });
    // The redraw has to come before the rebuild: with equal rows the area would otherwise keep the
    // old card, whose legend and day texts are in the former language.
    tlBindTexts(this, [this](const AppLocalizations&) {
        m_area->redraw();
        m_watcher->rebuild();
    });
}

DeskEstVsActualPage::~DeskEstVsActualPage() = default;

DeskChartCard* DeskEstVsActualPage::chart() const {
    return m_area->chart();
}

QWidget* DeskEstVsActualPage::stateView() const {
    return m_area->stateView();
}

// The pointers last only as long as the current card; a state view or a new card empties this
// list, so fetch it again after a rebuild.
const QList<TimeBarRow*>& DeskEstVsActualPage::rows() const {
    return m_area->rows();
}

void DeskEstVsActualPage::rebuild() {
    const AppLocalizations& l10n = tlCatalogue(this);
    m_title->setText(l10n.deskEstimateVsActual());
    m_title->setAccessibleName(m_title->text());
    m_unit->setSelected(m_watcher->watch(estimateInManDaysProvider));
    const auto value = m_watcher->watch(estimateVsActualProvider);
    const QList<EstimateActualRow>* rows = timeReportResult<QList<EstimateActualRow>>(
        value, m_answer, l10n, this, [this] { m_container.invalidate(estimateVsActualProvider); },
        [this](QWidget* view) { m_area->showState(view); }, [this](bool kept) { m_area->setKept(kept); });
    // Null means there are no rows to draw on this pass, so the chart is left to what the
    // callbacks above did.
    if (!rows) return;
    if (rows->isEmpty()) {
        m_area->showState(timeNoData(l10n));
        return;
    }
    // The type is spelled out because a lambda cannot be deduced as the std::function parameter.
    m_area->showChart<QList<EstimateActualRow>>(*rows, [this](const QList<EstimateActualRow>& shown, QList<TimeBarRow*>& lines) {
        return estimateChart(m_area->key(), shown, this, lines);
    });
}

}  // namespace tallowen

#include "moc_estimate_vs_actual_page.cpp"
