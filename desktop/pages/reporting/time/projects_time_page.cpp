/*
 * Draws the time per project as bars over a grid with a time axis below. rebuild() takes the
 * answer for the current filters, sorts a copy of it and passes it to the chart area with
 * projectTimeChart() as the builder. Rows, grid and axis are all measured against the same axis
 * top, which keeps a bar's end readable on the ticks. The page has no filters of its own and
 * leaves them to the shared bar.
 */
#include "desktop/pages/reporting/time/projects_time_page.h"

#include <QHBoxLayout>
#include <QVBoxLayout>
#include <algorithm>

#include "core/state/state.h"
#include "core/state/state_watcher.h"
#include "core/theme/tl_theme.h"
#include "core/widgets/desk_chart_axes.h"
#include "core/widgets/desk_report_cards.h"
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

// A caption of the chart: muted, 12 semi-bold, right-aligned in `width` (or ending `rightInset` from the
// right edge).
QWidget* caption(const QString& text, std::optional<int> width, int rightInset = 0) {
    // With a width the label sits at the left in a fixed column and a stretch takes the rest;
    // without one the label fills the line, and its text ends at the inset.
    auto* holder = new QWidget;
    auto* line = new QHBoxLayout(holder);
    line->setContentsMargins(0, 0, rightInset, 0);
    auto* label = timeText(text, tlTextRoles().captionStrong, &TlColors::text3);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    if (width) {
        // Replaces the Ignored policy that timeText() gives its labels, as this one has a set
        // width.
        label->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
        label->setFixedWidth(*width);
        line->addWidget(label);
        line->addStretch(1);
    } else {
        line->addWidget(label, 1);
    }
    return holder;
}

// Draws the bars in the order of `rows`; sorting is left to the caller.
DeskChartCard* projectTimeChart(std::shared_ptr<DeskBoundaryKey> key, const QList<ProjectTimeRow>& rows, const QWidget* context,
                                QList<TimeBarRow*>& bars) {
    const AppLocalizations& l10n = tlCatalogue(context);
    double most = 0;
    for (const ProjectTimeRow& row : rows) most = std::max(most, double(row.seconds));
    // The axis ends at a round span of time, so its ticks read as round spans (0 / 6h / 12h / 18h / 24h, not
    // 5h 45m apart); the bars and the grid are measured against it.
    const DeskNiceAxis axis = deskNiceDurationAxis(most);
    const double max = axis.top;
    const TlColors& c = TlTheme::of(context).colors();

    auto* lines = new QWidget;
    auto* lineColumn = new QVBoxLayout(lines);
    lineColumn->setContentsMargins(0, 0, 0, 0);
    lineColumn->setSpacing(10);
    for (const ProjectTimeRow& row : rows) {
        const QString time = timeShort(row.seconds);
        auto* line = new TimeBarRow(row.name, {{double(row.seconds), timeColorOf(row.color)}}, max,
                                    timeText(time, tlTextRoles().bodyStrong, &TlColors::text, true), TimeBarRow::Shape(),
                                    row.name + QStringLiteral(", ") + time);
        bars.append(line);
        lineColumn->addWidget(line);
    }
    // The grid and the axis strip get the same 234, 96 and ticks, so the labels stand under their
    // lines; the caption below ends at the same 96. Changing one of these means changing the
    // others.
    auto* grid = new DeskBarGrid(c.border, 234, 96, axis.ticks, lines);
    // Ticks are doubles in seconds. Rounding instead of cutting off keeps a tick of 21599.9999 at
    // 21600, a full 6 hours.
    auto* strip = new DeskBarAxis(
        max, [](double v) { return timeShort(qint64(std::llround(v))); }, c.text3, 234, 96, axis.ticks);
    return new DeskChartCard(std::move(key), {grid, strip, caption(l10n.deskRpdColLogged(), std::nullopt, 96)},
                             caption(l10n.deskProjects(), 220), 10, QMargins(0, 0, 0, 0));
}

}  // namespace

// The stable sort leaves projects with equal time in reply order: A 3600, B 7200, C 3600 becomes
// B, A, C. The list is taken by value, so the caller's rows keep their order.
QList<ProjectTimeRow> projectTimesSorted(QList<ProjectTimeRow> rows) {
    std::stable_sort(rows.begin(), rows.end(),
                     [](const ProjectTimeRow& a, const ProjectTimeRow& b) { return a.seconds > b.seconds; });
    return rows;
}

// The chart area comes first because the heading needs its key, and it is placed last so that it
// takes the remaining height.
DeskTimeProjectsPage::DeskTimeProjectsPage(Container& container, QWidget* parent)
    : QWidget(parent), m_container(container) {
    QVBoxLayout* column = reportPageColumn(this);
    m_area = new DeskTimeChartArea;
    const TimeReportHeading heading = timeReportHeading(column, m_area->key(), QStringLiteral("projects-time"));
    m_title = heading.title;
    m_export = heading.exportMenu;
    m_bar = new DeskTimeReportBar(container);
    column->addWidget(m_bar);

    column->addWidget(m_area, 1);

    // Created before the texts are bound, since that callback goes through m_watcher.
    m_watcher = new StateWatcher(container, this, [this] { rebuild(); });
    tlBindTexts(this, [this](const AppLocalizations&) {
        m_area->redraw();
        m_watcher->rebuild();
    });
}

DeskTimeProjectsPage::~DeskTimeProjectsPage() = default;

DeskChartCard* DeskTimeProjectsPage::chart() const {
    return m_area->chart();
}

QWidget* DeskTimeProjectsPage::stateView() const {
    return m_area->stateView();
}

const QList<TimeBarRow*>& DeskTimeProjectsPage::rows() const {
    return m_area->rows();
}

void DeskTimeProjectsPage::rebuild() {
    const AppLocalizations& l10n = tlCatalogue(this);
    m_title->setText(l10n.deskTrProjectsTime());
    m_title->setAccessibleName(m_title->text());
    const auto value = m_watcher->watch(projectTimesProvider);
    // The list may be an earlier answer kept in m_answer while a new one is on its way. Null means
    // there is no list to draw, and any state view has gone to the chart area through the
    // callback.
    const QList<ProjectTimeRow>* rows = timeReportResult<QList<ProjectTimeRow>>(
        value, m_answer, l10n, this, [this] { m_container.invalidate(projectTimesProvider); },
        [this](QWidget* view) { m_area->showState(view); }, [this](bool kept) { m_area->setKept(kept); });
    if (!rows) return;
    // An empty list is a finished answer without projects, which is not the same as null, so it
    // gets the no-data view instead of a chart with bare axes.
    if (rows->isEmpty()) {
        m_area->showState(timeNoData(l10n));
        return;
    }
    // Only the copy is sorted; the list behind `rows` stays in reply order. The builder receives
    // the sorted rows as its argument, so it does not depend on the pointer above.
    m_area->showChart<QList<ProjectTimeRow>>(projectTimesSorted(*rows),
                                             [this](const QList<ProjectTimeRow>& sorted, QList<TimeBarRow*>& lines) {
                                                 return projectTimeChart(m_area->key(), sorted, this, lines);
                                             });
}

}  // namespace tallowen

#include "moc_projects_time_page.cpp"
