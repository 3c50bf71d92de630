/*
 * Draws the logged time of the projects as single bars, longest first, with a grid behind them and
 * a time axis below. The watcher runs rebuild(), which sorts the answer and passes it to
 * showChart() if it differs from m_drawn, the sorted list behind the present card. Waiting, failed
 * and empty answers go through showState(), which removes the card and forgets m_drawn. Export
 * menu and card are tied by the shared m_key, so replacing the card leaves the menu as it is.
 */
#include "desktop/pages/reporting/desk_time_projects_page.h"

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
#include "desktop/pages/reporting/desk_paged_report_parts.h"
#include "desktop/pages/reporting/desk_time_report_parts.h"
#include "desktop/utils/desk_export.h"
#include "features/reporting/application/time_report_providers.h"
#include "features/reporting/presentation/desk_time_report_bar.h"
#include "l10n/gen/app_localizations.h"

namespace tallowen {

namespace {

// A caption of the chart: muted, 12 semi-bold, right-aligned in `width` (or ending `rightInset` from the
// right edge).
QWidget* caption(const QString& text, std::optional<int> width, int rightInset = 0) {
    auto* holder = new QWidget;
    auto* line = new QHBoxLayout(holder);
    line->setContentsMargins(0, 0, rightInset, 0);
    auto* label = timeText(text, 12, 600, &TlColors::text3);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // With a width, the text ends that many pixels from the left and the stretch fills the rest.
    // Without one, the label fills the row: in a row 600 px wide with an inset of 96, the text
    // ends at 504.
    if (width) {
        label->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
        label->setFixedWidth(*width);
        line->addWidget(label);
        line->addStretch(1);
    } else {
        line->addWidget(label, 1);
    }
    return holder;
}

}  // namespace

// Takes the list by value and returns the sorted copy, so the provider's rows stay as they are.
// Equal times keep their incoming order: 300, 900, 300 becomes 900 and then the two 300s as they
// came.
QList<ProjectTimeRow> projectTimesSorted(QList<ProjectTimeRow> rows) {
    std::stable_sort(rows.begin(), rows.end(),
                     [](const ProjectTimeRow& a, const ProjectTimeRow& b) { return a.seconds > b.seconds; });
    return rows;
}

DeskTimeProjectsPage::DeskTimeProjectsPage(Container& container, QWidget* parent)
    : QWidget(parent), m_container(container), m_key(std::make_shared<DeskBoundaryKey>()) {
    QVBoxLayout* column = reportPageColumn(this);
    auto* header = new QHBoxLayout;
    header->setSpacing(12);
    m_title = reportPageTitle();
    header->addWidget(m_title, 1);
    m_export = new DeskPngMenu(m_key, QStringLiteral("projects-time"));
    header->addWidget(m_export, 0, Qt::AlignVCenter);
    column->addLayout(header);
    m_bar = new DeskTimeReportBar(container);
    column->addWidget(m_bar);

    auto* area = new QWidget;
    m_holder = new QWidget;
    auto* holderColumn = new QVBoxLayout(m_holder);
    holderColumn->setContentsMargins(0, 0, 0, 0);
    m_stack = new TlStateLayout(area, m_holder);
    column->addWidget(area, 1);

    // The widgets used by rebuild() exist by now, and m_watcher must be set before the text
    // binding, whose callback calls it.
    m_watcher = new StateWatcher(container, this, [this] { rebuild(); });
    tlBindTexts(this, [this](const AppLocalizations&) {
        // Project rows hold no language, so the captions would stay in the old one if the equal
        // list were taken as already drawn.
        m_drawn.reset();
        m_watcher->rebuild();
    });
}

DeskTimeProjectsPage::~DeskTimeProjectsPage() = default;

DeskChartCard* DeskTimeProjectsPage::chart() const {
    return m_chart;
}

QWidget* DeskTimeProjectsPage::stateView() const {
    return m_stack->stateView();
}

// Card, row pointers and m_drawn are dropped together. A stale m_drawn would make rebuild() skip
// showChart() for the same rows later, with no card left to show.
void DeskTimeProjectsPage::showState(QWidget* view) {
    if (m_chart) delete m_chart;
    m_rows.clear();
    m_drawn.reset();
    m_stack->showState(view);
}

void DeskTimeProjectsPage::rebuild() {
    const AppLocalizations& l10n = tlCatalogue(this);
    m_title->setText(l10n.deskTrProjectsTime());
    m_title->setAccessibleName(m_title->text());
    const auto value = m_watcher->watch(projectTimesProvider);
    const QList<ProjectTimeRow>* rows = timeReportResult<QList<ProjectTimeRow>>(
        value, m_shown, l10n, this, [this] { m_container.invalidate(projectTimesProvider); },
        [this](QWidget* view) { showState(view); });
    if (!rows) return;
    if (rows->isEmpty()) {
        showState(timeNoData(l10n));
        return;
    }
    const QList<ProjectTimeRow> sorted = projectTimesSorted(*rows);
    // Both sides are sorted, so the same projects arriving in another order, with no equal times,
    // keep the present card.
    if (m_drawn != sorted) showChart(sorted);
    m_stack->showMain();
}

void DeskTimeProjectsPage::showChart(const QList<ProjectTimeRow>& rows) {
    const AppLocalizations& l10n = tlCatalogue(this);
    if (m_chart) delete m_chart;
    m_rows.clear();
    m_drawn = rows;
    // Starting at 1 second keeps the scale above zero when nothing is logged. Rows of 5400 and
    // 1800 seconds give a max of 5400 for both bars.
    double max = 1;
    for (const ProjectTimeRow& row : rows) max = std::max(max, double(row.seconds));
    const TlColors& c = TlTheme::of(this).colors();

    auto* lines = new QWidget;
    auto* lineColumn = new QVBoxLayout(lines);
    lineColumn->setContentsMargins(0, 0, 0, 0);
    lineColumn->setSpacing(10);
    for (const ProjectTimeRow& row : rows) {
        // One formatted text serves both the visible value and the row's description, so the two
        // cannot differ.
        const QString time = timeShort(row.seconds);
        auto* line = new TimeBarRow(row.name, {{double(row.seconds), timeColorOf(row.color)}}, max,
                                    timeText(time, 13, 700, &TlColors::text, true), TimeBarRow::Shape(),
                                    row.name + QStringLiteral(", ") + time);
        m_rows.append(line);
        lineColumn->addWidget(line);
    }
    // Grid and axis are given the same 234, 96 and 4, and the caption below has the same inset of
    // 96. Change them together, or the grid lines and the axis figures no longer line up.
    auto* grid = new DeskBarGrid(c.border, 234, 96, 4, lines);
    auto* axis = new DeskBarAxis(
        max, [](double v) { return timeShort(qint64(std::llround(v))); }, c.text3, 234, 96, 4);
    m_chart = new DeskChartCard(m_key, {grid, axis, caption(l10n.deskRpdColLogged(), std::nullopt, 96)},
                                caption(l10n.deskProjects(), 220), 10, QMargins(0, 0, 0, 0));
    m_holder->layout()->addWidget(m_chart);
}

}  // namespace tallowen
