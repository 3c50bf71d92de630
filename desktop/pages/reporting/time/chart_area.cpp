/*
 * Builds the heading line of a chart report and runs the area that swaps between a state view and
 * a chart card. The stack shows one or the other: showState drops the card first, while the
 * showChart template drops the old card, stores the new rows, then calls setChart and showMain.
 * The drawn rows, the card and its list of bar rows must change together.
 */
#include "desktop/pages/reporting/time/chart_area.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "core/widgets/desk_report_cards.h"
#include "core/widgets/tl_answer.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_state_views.h"
#include "desktop/pages/reporting/reports/paged_report_parts.h"
#include "desktop/pages/reporting/time/report_parts.h"
#include "desktop/utils/desk_export.h"

namespace tallowen {

TimeReportHeading timeReportHeading(QVBoxLayout* column, std::shared_ptr<DeskBoundaryKey> key, const QString& fileName) {
    auto* header = new QHBoxLayout;
    header->setSpacing(12);
    TlLabel* title = reportPageTitle();
    header->addWidget(title, 1);
    auto* exportMenu = new DeskPngMenu(std::move(key), fileName);
    header->addWidget(exportMenu, 0, Qt::AlignVCenter);
    column->addLayout(header);
    return {title, exportMenu};
}

DeskTimeChartArea::DeskTimeChartArea(QWidget* parent)
    : QWidget(parent), m_key(std::make_shared<DeskBoundaryKey>()) {
    m_holder = new QWidget;
    auto* holderColumn = new QVBoxLayout(m_holder);
    holderColumn->setContentsMargins(0, 0, 0, 0);
    m_stack = new TlStateLayout(this, m_holder);
}

DeskTimeChartArea::~DeskTimeChartArea() = default;

DeskChartCard* DeskTimeChartArea::chart() const {
    return m_chart;
}

QWidget* DeskTimeChartArea::stateView() const {
    return m_stack->stateView();
}

void DeskTimeChartArea::showState(QWidget* view) {
    dropChart();
    // The same rows arriving after a state view then build a new card.
    m_drawn.reset();
    m_stack->showState(view);
}

void DeskTimeChartArea::dropChart() {
    // Deleting the card also nulls the QPointer; the raw row pointers must go with it or rows()
    // would hand out dangling ones.
    if (m_chart) delete m_chart;
    m_rows.clear();
}

void DeskTimeChartArea::setChart(DeskChartCard* chart) {
    m_chart = chart;
    m_holder->layout()->addWidget(chart);
}

void DeskTimeChartArea::setKept(bool kept) {
    tlMarkKept(m_holder, kept);
}

bool DeskTimeChartArea::isKept() const {
    return tlIsMarkedKept(m_holder);
}

void DeskTimeChartArea::showMain() {
    m_stack->showMain();
}

}  // namespace tallowen

#include "moc_chart_area.cpp"
