/*
 * Draws a project-by-project comparison of estimated and logged days as paired bars on one shared
 * scale. A StateWatcher runs rebuild(), which reads the unit and the rows and ends either in
 * showState(), for a view without a chart, or in showChart() followed by showMain(). m_drawn holds
 * the rows the present card was built from, so an answer equal to it keeps the card. The export
 * menu and every new card are given the same m_key, which lives as long as the page.
 */
#include "desktop/pages/reporting/desk_est_vs_actual_page.h"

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
#include "desktop/pages/reporting/desk_paged_report_parts.h"
#include "desktop/pages/reporting/desk_time_report_parts.h"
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
        // m_color is a pointer to a member of TlColors, looked up at paint time, so a repaint
        // after a theme change uses the new colour.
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
    auto* estimated = timeText(l10n.deskTrEstimatedDays(), 12, 500, &TlColors::text3);
    // With the Preferred policy the label asks for the width of its text, and the stretch at the
    // end of the row takes what is left, so each square stays next to its label.
    estimated->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    line->addWidget(estimated);
    line->addSpacing(12);
    line->addWidget(new LegendSquare(&TlColors::green));
    auto* actual = timeText(l10n.deskTrActualDays(), 12, 500, &TlColors::text3);
    actual->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    line->addWidget(actual);
    line->addStretch(1);
    return row;
}

}  // namespace

DeskEstVsActualPage::DeskEstVsActualPage(Container& container, QWidget* parent)
    : QWidget(parent), m_container(container), m_key(std::make_shared<DeskBoundaryKey>()) {
    QVBoxLayout* column = reportPageColumn(this);
    auto* header = new QHBoxLayout;
    header->setSpacing(12);
    m_title = reportPageTitle();
    header->addWidget(m_title, 1);
    m_export = new DeskPngMenu(m_key, QStringLiteral("estimate-vs-actual"));
    header->addWidget(m_export, 0, Qt::AlignVCenter);
    column->addLayout(header);

    // The options are the provider's own bool values: true reads as man days, false as working
    // days. The start value is read without watching; rebuild() watches it and keeps the selection
    // in step.
    m_unit = new DeskSegmented({false, true}, container.read(estimateInManDaysProvider), [this](const QVariant& v) {
        const AppLocalizations& l10n = tlCatalogue(this);
        return v.toBool() ? l10n.deskTrManDays() : l10n.deskPsWorkingDays();
    });
    // A choice is written to the provider and nothing is redrawn here. The watch in rebuild()
    // picks the change up, so a change made elsewhere takes the same path.
    connect(m_unit, &DeskSegmented::changed, this,
            [this](const QVariant& v) { m_container.notifier(estimateInManDaysProvider).set(v.toBool()); });
    m_bar = new DeskTimeReportBar(container, {m_unit});
    column->addWidget(m_bar);

    auto* area = new QWidget;
    // The holder stays for the page's life and is the main widget of the state layout; cards are
    // swapped inside it.
    m_holder = new QWidget;
    auto* holderColumn = new QVBoxLayout(m_holder);
    holderColumn->setContentsMargins(0, 0, 0, 0);
    m_stack = new TlStateLayout(area, m_holder);
    column->addWidget(area, 1);

    // rebuild() uses the title, the switch and the stack, so the watcher is made after them. The
    // text binding follows because its callback needs m_watcher.
    m_watcher = new StateWatcher(container, this, [this] { rebuild(); });
    tlBindTexts(this, [this](const AppLocalizations&) {
        // The rows carry no translated text, so after a language change they would compare equal
        // and the old labels would stay. An empty m_drawn forces a new card.
        m_drawn.reset();
        m_watcher->rebuild();
    });
}

DeskEstVsActualPage::~DeskEstVsActualPage() = default;

DeskChartCard* DeskEstVsActualPage::chart() const {
    return m_chart;
}

QWidget* DeskEstVsActualPage::stateView() const {
    return m_stack->stateView();
}

void DeskEstVsActualPage::showState(QWidget* view) {
    if (m_chart) delete m_chart;
    // The rows belong to the deleted card, so these plain pointers must go with it; m_chart is a
    // QPointer and turns null by itself.
    m_rows.clear();
    // Without this, the same rows arriving after an error would count as drawn, and the page would
    // show an empty holder.
    m_drawn.reset();
    m_stack->showState(view);
}

void DeskEstVsActualPage::rebuild() {
    const AppLocalizations& l10n = tlCatalogue(this);
    m_title->setText(l10n.deskEstimateVsActual());
    m_title->setAccessibleName(m_title->text());
    m_unit->setSelected(m_watcher->watch(estimateInManDaysProvider));
    const auto value = m_watcher->watch(estimateVsActualProvider);
    const QList<EstimateActualRow>* rows = timeReportResult<QList<EstimateActualRow>>(
        value, m_shown, l10n, this, [this] { m_container.invalidate(estimateVsActualProvider); },
        [this](QWidget* view) { showState(view); });
    // Null means there are no rows to draw in this pass; any view to show instead goes through the
    // showState callback.
    if (!rows) return;
    if (rows->isEmpty()) {
        showState(timeNoData(l10n));
        return;
    }
    // An empty m_drawn differs from every list, so the first answer is always drawn.
    if (m_drawn != *rows) showChart(*rows);
    m_stack->showMain();
}

void DeskEstVsActualPage::showChart(const QList<EstimateActualRow>& rows) {
    const AppLocalizations& l10n = tlCatalogue(this);
    const QLocale locale = tlLocale(this);
    if (m_chart) delete m_chart;
    m_rows.clear();
    m_drawn = rows;
    // The small start value keeps the scale above zero when all days are 0. Rows of 4 and 6 days
    // and of 10 and 3 days give 10.
    double max = 0.01;
    for (const EstimateActualRow& row : rows) max = std::max({max, row.estimated, row.actual});
    const TlColors& c = TlTheme::of(this).colors();
    QList<QWidget*> children;
    TimeBarRow::Shape shape;
    shape.valueWidth = 96;
    shape.barHeight = 12;
    shape.radius = 6;
    for (const EstimateActualRow& row : rows) {
        const QString estimated = l10n.deskTrDays(timeDayCount(row.estimated, locale));
        const QString actual = l10n.deskTrDays(timeDayCount(row.actual, locale));
        auto* values = new QWidget;
        auto* lines = new QVBoxLayout(values);
        lines->setContentsMargins(0, 0, 0, 0);
        lines->setSpacing(0);
        lines->addWidget(timeText(estimated, 12, 400, &TlColors::text3, true));
        lines->addWidget(timeText(actual, 12, 700, &TlColors::text, true));
        auto* line = new TimeBarRow(row.name, {{row.estimated, c.primary}, {row.actual, c.green}}, max, values, shape,
                                    row.name + QStringLiteral(", ") + l10n.deskTrEstimatedDays() + u' ' + estimated +
                                        QStringLiteral(", ") + l10n.deskTrActualDays() + u' ' + actual);
        // A project without an end day gets an empty text, which means no tooltip.
        line->setToolTip(row.end ? l10n.deskTrEndsOn(*row.end) : QString());
        m_rows.append(line);
        children.append(line);
    }
    // The axis takes the same max as the bars, so its figures fit their lengths.
    children.append(new DeskBarAxis(
        max, [locale](double v) { return timeDayCount(v, locale); }, c.text3, 234, 108, 4));
    m_chart = new DeskChartCard(m_key, children, legend(l10n), 14, QMargins(0, 0, 0, 0));
    m_holder->layout()->addWidget(m_chart);
}

}  // namespace tallowen
