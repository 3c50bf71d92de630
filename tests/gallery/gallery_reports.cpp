// Gallery pages of the report screens' frames and the timeline pieces: report and finance cards, the
// drag bar in its states, the time scale at each zoom and the date-range picker.
#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>

#include "core/theme/tl_theme.h"
#include "core/utils/date_texts.h"
#include "core/widgets/desk_chart_axes.h"
#include "core/widgets/desk_drag_bar.h"
#include "core/widgets/desk_fin_cards.h"
#include "core/widgets/desk_grouped_bars.h"
#include "core/widgets/desk_report_cards.h"
#include "core/widgets/desk_time_scale.h"
#include "core/widgets/tl_date_range_picker.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_paint.h"
#include "core/widgets/tl_texts.h"
#include "core/state/state.h"
#include "core/widgets/tl_menu_chip.h"
#include "features/finance/presentation/desk_alert_style.h"
#include "features/finance/presentation/desk_fin_range_menu.h"
#include "features/reporting/application/report_filters.h"
#include "features/reporting/presentation/desk_report_duration.h"
#include "features/reporting/presentation/desk_time_report_bar.h"
#include "l10n/gen/app_localizations.h"
#include "tests/gallery/gallery_pages.h"

namespace tallowen::gallery {
// Named apart from the other pages' helpers: the gallery compiles as one batch.
namespace report_pages {

// Lays loose widgets out left to right in a new box. Entering its layout makes them children of
// the box, so callers can pass fresh objects. buildCards changes the margins through layout(), so
// the box must keep its layout.
QWidget* row(const QList<QWidget*>& widgets, int spacing = 12) {
    auto* box = new QWidget;
    auto* line = new QHBoxLayout(box);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(spacing);
    for (QWidget* w : widgets) line->addWidget(w);
    line->addStretch(1);
    return box;
}

TlLabel* body(const QString& text) {
    auto* label = new TlLabel(text);
    label->setStyleRole(&TlTextTheme::bodyMedium, &TlColors::text2);
    label->setWrapping(true);
    return label;
}

// Fills a two-column grid: grid rows 0 and 2 span both columns, rows 1 and 3 hold two cells.
void buildCards(QWidget* page) {
    const TlColors& c = TlTheme::of(page).colors();
    const AppLocalizations& l10n = tlCatalogue(page);
    auto* layout = new QGridLayout(page);
    layout->setContentsMargins(28, 24, 28, 28);
    layout->setHorizontalSpacing(36);
    layout->setVerticalSpacing(24);

    auto* header = new DeskFinHeader(l10n.deskFpHealthHigh() + QStringLiteral(" · ") + l10n.deskProjects(),
                                     QStringLiteral("Budgets, burn and health of every project this month"),
                                     {new DeskFinExportButton(true), new DeskFinExportButton(false)});
    header->setFixedWidth(980);
    layout->addWidget(titledCell(QStringLiteral("DeskFinHeader with export buttons (enabled, disabled)"), header), 0, 0, 1, 2);

    auto* kpis = row({new DeskKpiCard(l10n.billable(), QStringLiteral("1,284.5h"), &TlColors::text),
                      new DeskKpiCard(l10n.deskFpHealthNone(), QStringLiteral("USD 12,400"), &TlColors::redText),
                      new DeskKpiCard(l10n.nonBillable(), QStringLiteral("A value far too long for its card, cut"),
                                      &TlColors::greenText)});
    // The cards can be found through the box because row() has already made them its children. The
    // width of 190 is what makes the third value too long.
    for (DeskKpiCard* card : kpis->findChildren<DeskKpiCard*>()) card->setFixedWidth(190);
    layout->addWidget(titledCell(QStringLiteral("DeskKpiCard (the last one cut with an ellipsis)"), kpis), 1, 0);

    QList<QWidget*> pills;
    for (FinanceAlert alert : {FinanceAlert::high, FinanceAlert::watch, FinanceAlert::ok, FinanceAlert::none})
        pills.append(deskAlertPill(page, alert));
    layout->addWidget(titledCell(QStringLiteral("deskAlertStyle: high, watch, ok, none"), row(pills, 8)), 1, 1);

    auto* finCard = new DeskFinCard(l10n.deskFoExport(), body(QStringLiteral("The card's child, padded 16, 12 under the title.")),
                                    deskAlertPill(page, FinanceAlert::watch));
    finCard->setFixedWidth(360);
    auto* antTitled = new DeskAntCard(l10n.deskTeams(), body(QStringLiteral("Under a title bar of at least 56.")));
    antTitled->setFixedWidth(300);
    auto* antPlain = new DeskAntCard(std::nullopt, body(QStringLiteral("Without a title.")));
    antPlain->setFixedWidth(220);
    // The cell spans both columns because its cards need 360 + 300 + 220 plus two gaps of 16, 912
    // px together.
    layout->addWidget(titledCell(QStringLiteral("DeskFinCard with a trailing pill; DeskAntCard with and without a title"),
                           row({finCard, antTitled, antPlain}, 16)),
                      2, 0, 1, 2);

    // Held by shared pointer, since this function's own reference ends when it returns while the
    // card stays on the page.
    auto key = std::make_shared<DeskBoundaryKey>();
    auto* legend = row({new DeskChartLegendItem(c.primary, l10n.billable()),
                        new DeskChartLegendItem(c.green, l10n.nonBillable()),
                        new DeskChartLegendItem(c.amber, l10n.deskNoCategory())},
                       16);
    // Values are matched with the week labels by position: W1 gets 32 and 8. The legend above is
    // built separately, so its colours and names have to be kept in step with the series.
    auto* bars = new DeskGroupedBars({QStringLiteral("W1"), QStringLiteral("W2"), QStringLiteral("W3")},
                                     {{c.primary, l10n.billable(), {32, 28, 40}}, {c.green, l10n.nonBillable(), {8, 12, 6}}},
                                     [](double v) { return deskAxisNumber(v) + "h"; }, 180);
    auto* chartCard = new DeskChartCard(key, {bars, body(QStringLiteral("A second child, 14 px under the chart."))}, legend);
    chartCard->setFixedWidth(520);
    layout->addWidget(titledCell(QStringLiteral("DeskChartCard: legend header, chart, note"), chartCard), 3, 0);

    auto* rest = new DeskOverviewStatCard(TlIcons::folder, c.primary, QStringLiteral("24"),
                                          {{QStringLiteral("18 ") + l10n.deskProjects(), std::nullopt},
                                           {QStringLiteral("3 ") + l10n.deskFpHealthHigh(), c.redText}});
    rest->setFixedSize(280, 150);
    auto* hovered = new DeskOverviewStatCard(TlIcons::timer, c.green, QStringLiteral("1,284h"),
                                             {{l10n.billable(), c.greenText}, {l10n.nonBillable(), std::nullopt}});
    hovered->setFixedSize(280, 150);
    // The zero timer waits for the event loop, so the hover reaches the card after the page is put
    // together. With the card as context the call is dropped if the card is gone. sendEvent
    // delivers before it returns, so an event on the stack is enough.
    QTimer::singleShot(0, hovered, [hovered] {
        QEvent enter(QEvent::Enter);
        QCoreApplication::sendEvent(hovered, &enter);
    });
    auto* stats = row({rest, hovered}, 20);
    stats->layout()->setContentsMargins(0, 6, 0, 10);  // room for the shadows
    layout->addWidget(titledCell(QStringLiteral("DeskOverviewStatCard at rest and hovered"), stats), 3, 1);
}

// A day grid with a few bars, as the timeline draws its rows.
class TimelineRows : public QWidget {
public:
    // The size follows from the span: 24 days at 34 px give 816, four rows of 40 give 160.
    // buildTimeline places its bars with the same numbers, so they have to change together.
    TimelineRows(const QDateTime& origin, qreal dayWidth, int days) : m_origin(origin), m_dayWidth(dayWidth) {
        setFixedSize(int(days * dayWidth), 4 * 40);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        const TlColors& c = TlTheme::of(this).colors();
        QPainter p(this);
        // The day count comes from the width: at 816 px and 34 per day, i runs from 0 to 23.
        // Weekends are filled first, so the row lines drawn later stay visible across them.
        for (int i = 0; i * m_dayWidth < width(); ++i) {
            const QDate day = m_origin.addDays(i).date();
            // Qt numbers Monday as 1, so 6 and 7 are the weekend. With a Monday origin the first
            // shaded columns are i = 5 and 6.
            if (day.dayOfWeek() >= 6) p.fillRect(QRectF(i * m_dayWidth, 0, m_dayWidth, height()), c.surface2);
        }
        // The lines lie at y = 39, 79, 119 and 159, the last pixel of their row, so the bottom one
        // still fits into the 160.
        for (int r = 1; r <= 4; ++r) p.fillRect(QRectF(0, r * 40 - 1, width(), 1), c.border);
    }

private:
    QDateTime m_origin;
    qreal m_dayWidth;
};

// The host's face of a bar: a coloured capsule with the name.
class BarFace : public QWidget {
public:
    BarFace(QString name, QColor color) : m_name(std::move(name)), m_color(color) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.fillPath(tlRoundedPath(QRectF(rect()), 6), m_color);
        tlDrawTextLine(p, QRectF(rect()).adjusted(8, 0, -8, 0), tlTextRoles().captionStrong.withColor(Qt::white).withHeight(0.0),
                       m_name);
    }

private:
    QString m_name;
    QColor m_color;
};

// Stacks the chart, a scale for each zoom other than weeks, and the picker. Two drag states are
// produced by zero timers, so they appear once the event loop runs, not when this function
// returns.
void buildTimeline(QWidget* page) {
    const TlColors& c = TlTheme::of(page).colors();
    const AppLocalizations& l10n = tlCatalogue(page);
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(28, 24, 28, 28);
    column->setSpacing(10);
    // A Monday. In UTC a day is 24 hours long, so day offsets match column edges even across the
    // clock change that much of Europe has on 30 March 2025, inside this span.
    const QDateTime origin(QDate(2025, 3, 24), QTime(0, 0), Qt::UTC);

    // The drag bar in its states over a weeks-zoom grid.
    column->addWidget(wrappedCaption(QStringLiteral("DeskTimeScale (%1) with DeskDragBars: idle, stored (dimmed), dragging, "
                                             "one day, no store")
                                  .arg(deskTimeZoomLabel(l10n, DeskTimeZoom::weeks))));
    auto* chart = new QWidget;
    auto* chartColumn = new QVBoxLayout(chart);
    chartColumn->setContentsMargins(0, 34, 0, 0);  // room for the date chip above the first row
    chartColumn->setSpacing(0);
    // Scale and grid share the origin and the 24 days, and the column has no side margins, so
    // their days line up.
    chartColumn->addWidget(new DeskTimeScale(origin, 24, DeskTimeZoom::weeks));
    auto* rows = new TimelineRows(origin, 34, 24);
    chartColumn->addWidget(rows);
    column->addWidget(chart, 0, Qt::AlignLeft);
    // Captures by reference, which holds because it is called only inside this function. Bars are
    // children of the grid and placed by their config, not by a layout: rowIndex 2 gives top 88
    // and height 24, which leaves 8 px free on both sides in the row from 80 to 120.
    auto bar = [&](int rowIndex, int start, int end, const QString& name, const QColor& color, bool store) {
        auto* b = new DeskDragBar(new BarFace(name, color), rows);
        DeskDragBar::Config config;
        config.startDay = origin.addDays(start);
        config.endDay = origin.addDays(end);
        config.origin = origin;
        config.dayWidth = 34;
        config.top = rowIndex * 40 + 8;
        config.height = 24;
        config.tooltip = name;
        // The coroutine finishes at once, so a drag has a store to call though nothing is saved.
        // Without it the bar is the caption's "no store" case.
        if (store) config.onChanged = [](QDateTime, QDateTime) -> QCoro::Task<void> { co_return; };
        b->setConfig(config);
        return b;
    };
    bar(0, 1, 6, QStringLiteral("Website relaunch"), c.primary, true);
    DeskDragBar* stored = bar(1, 3, 9, QStringLiteral("Brand refresh"), c.violet, true);
    DeskDragBar* dragging = bar(2, 9, 14, QStringLiteral("Mobile app"), c.green, true);
    bar(3, 17, 17, QStringLiteral("Go"), c.amber, true);
    bar(3, 19, 22, QStringLiteral("Read only"), c.text3, false);
    // A complete drag, in the order begin, update, end. 68 px is two days at 34 each, so the move
    // aims from days 3 to 9 at days 5 to 11. The bar as context drops the call if it is destroyed
    // first.
    QTimer::singleShot(0, stored, [stored] {
        stored->beginDrag(DeskDragMode::move, 0);
        stored->updateDrag(68);
        stored->endDrag();
    });
    // There is no endDrag here, which leaves the bar in its dragging look. The offset is 73 px, 5
    // past the two-day mark, so the drag stands between two day edges.
    QTimer::singleShot(0, dragging, [dragging] {
        dragging->beginDrag(DeskDragMode::end, 0);
        dragging->updateDrag(2 * 34 + 5);
    });

    for (DeskTimeZoom zoom : {DeskTimeZoom::days, DeskTimeZoom::months, DeskTimeZoom::quarters, DeskTimeZoom::years}) {
        // The coarser the zoom, the longer the span, so that several units fit: 200 days pass six
        // months, 1800 come close to five years.
        const int days = zoom == DeskTimeZoom::days ? 21 : zoom == DeskTimeZoom::months ? 200 : zoom == DeskTimeZoom::quarters ? 400 : 1800;
        // Starting on 1 September leaves 122 days of 2024, so the years scale opens with a partial
        // year.
        const QDateTime first = zoom == DeskTimeZoom::years ? QDateTime(QDate(2024, 9, 1), QTime(0, 0), Qt::UTC) : origin;
        column->addWidget(wrappedCaption(QStringLiteral("%1: %2 per day").arg(deskTimeZoomLabel(l10n, zoom)).arg(deskZoomDayWidth(zoom))));
        column->addWidget(new DeskTimeScale(first, days, zoom), 0, Qt::AlignLeft);
    }

    column->addWidget(wrappedCaption(QStringLiteral("TlDateRangePicker: a range picked, Save enabled")));
    auto* picker = new TlDateRangePicker(QDate(2000, 1, 1), QDate(2100, 1, 1), QDate(2025, 3, 5), QDate(2025, 3, 19));
    picker->setFixedWidth(300);
    column->addWidget(picker, 0, Qt::AlignLeft);
    column->addStretch(1);
}

// Owns the scope the filter row reads; made last, so it goes after the widgets that watch it.
class ScopeHolder : public QObject {
public:
    // Takes over the container. Qt deletes an object's children in the order they were added,
    // which is why being created last under the page makes this one go last.
    ScopeHolder(std::unique_ptr<Container> container, QObject* parent) : QObject(parent), m_container(std::move(container)) {}

private:
    std::unique_ptr<Container> m_container;
};

// The order matters: overrides go in before the container is made, the filters are set before the
// bars are built, and the container goes to its holder after the last widget that refers to it.
void buildFilters(QWidget* page) {
    const AppLocalizations& l10n = tlCatalogue(page);
    Container::Options options;
    options.overrides.push_back(reportTeamsProvider.overrideWithValue(
        {ReportTeam({.id = "t1", .name = "Studio"}), ReportTeam({.id = "t2", .name = "Research Guild"}),
         ReportTeam({.id = "t3", .name = "Operations"})}));
    options.overrides.push_back(timeReportCategoriesProvider.overrideWithValue(
        {TimeReportOption({.color = "#80ca79", .id = "c1", .name = "Client work"}),
         TimeReportOption({.color = "#6366f1", .id = "c2", .name = "Internal"})}));
    options.overrides.push_back(timeReportProjectsProvider.overrideWithValue(
        {TimeReportOption({.id = "p1", .name = "Brand Refresh"}), TimeReportOption({.id = "p2", .name = "Mobile App"})}));
    auto container = std::make_unique<Container>(std::move(options));
    // Two teams of three, no time without a category, billable time only, a custom period.
    container->notifier(timeReportFiltersProvider).update([](const TimeReportFilters& f) {
        // Changes a copy, so fields not named here keep their values. The dates are year-month-day
        // text, the form DeskReportDuration is given further down.
        return f.copyWith([](TimeReportFiltersFields& x) {
            x.teamIds = TextSet{"t1", "t2"};
            x.noCategory = false;
            x.nonBillable = false;
            x.duration = ReportDuration::custom;
            x.from = QStringLiteral("2025-03-01");
            x.to = QStringLiteral("2025-03-31");
        });
    });

    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(28, 24, 28, 28);
    column->setSpacing(10);
    column->addWidget(wrappedCaption(QStringLiteral("DeskTimeReportBar: teams 2 of 3, categories without \"No category\", "
                                             "billable only (highlighted), custom period, a trailing export chip")));
    // Both bars take a reference to the container itself, not to the unique_ptr, so it stays valid
    // when the pointer is moved into the holder. Sharing one container gives both the same
    // filters.
    auto* bar = new DeskTimeReportBar(*container, {new DeskMenuChip(l10n.deskExport(), TlIcons::download, false, {})});
    bar->setFixedWidth(760);
    column->addWidget(bar);
    column->addWidget(wrappedCaption(QStringLiteral("The same row in a narrow page wraps, 8 between lines")));
    auto* narrow = new DeskTimeReportBar(*container);
    narrow->setFixedWidth(420);
    column->addWidget(narrow);

    column->addWidget(wrappedCaption(QStringLiteral("DeskReportDuration (preset, custom range), DeskFinRangeMenu")));
    column->addWidget(row({new DeskReportDuration(ReportDuration::lastQuarter),
                           new DeskReportDuration(ReportDuration::custom, QStringLiteral("2024-03-01"),
                                                  QStringLiteral("2024-03-31")),
                           new DeskReportDuration(ReportDuration::custom), new DeskFinRangeMenu(FinanceRange::lastMonth)},
                          8));

    column->addStretch(1);
    // The local pointer is empty after this move, so code that needs the container belongs above
    // it.
    new ScopeHolder(std::move(container), page);
}

}  // namespace report_pages

// Pairs each page name with its builder; nothing is built until a builder is called with a page.
QList<Page> reportPages() {
    return {{QStringLiteral("report_cards"), report_pages::buildCards},
            {QStringLiteral("timeline"), report_pages::buildTimeline},
            {QStringLiteral("report_filters"), report_pages::buildFilters}};
}

}  // namespace tallowen::gallery
