// Gallery pages of the report screens' charts: axes and grouped bars, rings and doughnuts, and the
// analytics hub's report previews. Month names and catalogue texts follow the page's language.
#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>

#include "core/theme/tl_theme.h"
#include "core/utils/date_texts.h"
#include "core/widgets/desk_chart_axes.h"
#include "core/widgets/desk_doughnut.h"
#include "core/widgets/desk_grouped_bars.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_paint.h"
#include "core/widgets/tl_texts.h"
#include "features/reporting/presentation/desk_report_preview.h"
#include "l10n/gen/app_localizations.h"
#include "tests/gallery/gallery_pages.h"

namespace tallowen::gallery {
// Named apart from the other pages' helpers: the gallery compiles as one batch.
namespace chart_pages {

// Builds two gallery pages from fixed figures: one of chart widgets with their edge cases, one
// with three report previews for each analytics report. A builder receives an empty page, puts a
// two-column grid on it and adds titled cells, whose titles name the case shown. Widgets are made
// without a parent and get one from the layout that takes them. Colours and translated texts are
// read while the page is built, but the widgets painted here ask the theme again on each paint.
// The simulated hover is queued, because the layouts have not run while the builder is still at
// work.
QGridLayout* grid(QWidget* page) {
    auto* layout = new QGridLayout(page);
    layout->setContentsMargins(28, 24, 28, 28);
    layout->setHorizontalSpacing(36);
    layout->setVerticalSpacing(24);
    return layout;
}

QStringList months(const QWidget* page, int first, int count) {
    const QLocale locale(tlCatalogue(page).localeName());
    QStringList names;
    // QDate does not carry months into the next year, so first + i has to stay within 1 to 12:
    // months(page, 1, 4) names January to April, while month 13 would be an invalid date.
    for (int i = 0; i < count; ++i) names << formatDateSkeleton(QDate(2025, first + i, 1), "MMM", locale);
    return names;
}

// Sends the pointer to `pos` in `target` once the page is on screen.
void hoverLater(QWidget* target, QPointF pos) {
    // A zero timer fires once control is back in the event loop, after the builder has returned.
    // With the target as its context the call is dropped if the widget is destroyed first, so a
    // plain pointer can be captured.
    QTimer::singleShot(0, target, [target, pos] {
        QMouseEvent move(QEvent::MouseMove, pos, target->mapToGlobal(pos), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &move);
    });
}

// A value axis painted with deskYAxis beside a plain plot frame.
class YAxisSample : public QWidget {
public:
    YAxisSample() { setFixedSize(240, 130); }

protected:
    void paintEvent(QPaintEvent*) override {
        const TlColors& c = TlTheme::of(this).colors();
        QPainter p(this);
        p.translate(0, 8);
        deskYAxis(p, 110, 40, 36, c.text3, [](double v) { return deskAxisNumber(v) + QStringLiteral("h"); });
        // Five lines bound four equal steps, at 0, 27.5, 55, 82.5 and 110. They start at the same
        // x 36 that deskYAxis gets, so the two must change together.
        for (int i = 0; i <= 4; ++i) p.fillRect(QRectF(36, 110 * i / 4.0, width() - 36, 1), c.border);
    }
};

// Rows of a horizontal bar chart over its grid, with the value axis under it.
QWidget* horizontalBars(QWidget* page) {
    const TlColors& c = TlTheme::of(page).colors();
    const QLocale locale(tlCatalogue(page).localeName());
    auto* rows = new QWidget;
    auto* rowLayout = new QVBoxLayout(rows);
    rowLayout->setContentsMargins(0, 6, 0, 6);
    rowLayout->setSpacing(10);
    const std::pair<const char*, double> people[] = {
        {"Ada Lindqvist", 38}, {"Ben Okafor", 24.5}, {"Carla Mendes", 31}, {"Dritan Hoxha, a long name", 12}};
    // A row computes its bar by itself: the label width 160, the figure width 60 and the top value
    // 40 are repeated in the grid and axis calls below and have to agree with them.
    class Row : public QWidget {
    public:
        Row(QString name, double hours, QColor color) : m_name(std::move(name)), m_hours(hours), m_color(color) {
            setFixedHeight(22);
        }

    protected:
        void paintEvent(QPaintEvent*) override {
            const TlColors& c = TlTheme::of(this).colors();
            QPainter p(this);
            p.setRenderHint(QPainter::Antialiasing);
            tlDrawTextLine(p, QRectF(0, 0, 150, height()), tlTextRoles().captionEmphasis.withColor(c.text).withHeight(0.0),
                           m_name);
            // At a row width of 520 the plot is 300 px, so 24.5 hours give a bar of 300 * 24.5 /
            // 40 = 183.75 px. Nothing clamps it: a value above 40 would run past the plot.
            const qreal plot = width() - 160 - 60;
            p.fillRect(QRectF(160, 5, plot * m_hours / 40, 12), m_color);
            tlDrawTextLine(p, QRectF(width() - 56, 0, 56, height()),
                           tlTextRoles().captionStrong.withColor(c.text2).withHeight(0.0), QString::number(m_hours) + "h",
                           Qt::AlignRight);
        }

    private:
        QString m_name;
        double m_hours;
        QColor m_color;
    };
    for (const auto& [name, hours] : people) rowLayout->addWidget(new Row(QString::fromUtf8(name), hours, c.primary));
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(new DeskBarGrid(c.border, 160, 60, 4, rows));
    column->addWidget(new DeskBarAxis(40, [](double v) { return deskAxisNumber(v) + "h"; }, c.text3, 160, 60, 4));
    box->setFixedWidth(520);
    Q_UNUSED(locale);
    return box;
}

void buildCharts(QWidget* page) {
    const TlColors& c = TlTheme::of(page).colors();
    const AppLocalizations& l10n = tlCatalogue(page);
    QGridLayout* layout = grid(page);

    const QStringList sixMonths = months(page, 1, 6);
    // Each series has six values, one for each month label. The muted flags and the line set below
    // have six entries as well, so a change in the number of months touches all of them.
    auto* planned = new DeskGroupedBars(
        sixMonths,
        {{c.primary, l10n.billable(), {420, 515, 610, 380, 700, 760}},
         {c.green, l10n.nonBillable(), {120, 260, 180, 240, 300, 280}},
         {c.amber, l10n.deskProjects(), {60, 90, 75, 150, 140, 120}}},
        [](double v) { return deskAxisNumber(v) + "h"; }, 260);
    planned->setMuted({false, false, false, false, true, true});
    planned->setMutedLabel(l10n.deskTlZoomQuarters());
    planned->setLine(DeskLineSeries{c.violet, l10n.deskTeams(), {500, std::nullopt, 700, 640, 820, 900}});
    planned->setFixedWidth(560);
    layout->addWidget(titledCell(QStringLiteral("DeskGroupedBars: three series, line with a gap, last two muted"), planned),
                      0, 0);

    auto* margin = new DeskGroupedBars(months(page, 1, 4), {{c.green, QStringLiteral("Margin"), {120, -30, 45, 0}}},
                                       [](double v) { return QString::number(v); }, 220);
    margin->setFixedWidth(380);
    // With nothing but zeros the data spans no range, so the axis must come from a fallback, 0 to
    // 0.5 according to the cell's title.
    auto* zero = new DeskGroupedBars(months(page, 1, 3), {{c.primary, QStringLiteral("Hours"), {0, 0, 0}}},
                                     [](double v) { return QString::number(v); }, 200);
    zero->setFixedWidth(300);
    auto* pair = new QWidget;
    auto* pairRow = new QHBoxLayout(pair);
    pairRow->setContentsMargins(0, 0, 0, 0);
    pairRow->setSpacing(28);
    pairRow->addWidget(margin);
    pairRow->addWidget(zero);
    layout->addWidget(titledCell(QStringLiteral("Negative values (-50..150), all zero (0..0.5), compact tick labels"), pair),
                      0, 1);

    layout->addWidget(titledCell(QStringLiteral("DeskBarGrid + DeskBarAxis (160 | 60, 4 ticks)"), horizontalBars(page)), 1, 0);
    layout->addWidget(titledCell(QStringLiteral("deskYAxis (x 36, 4 ticks)"), new YAxisSample), 1, 1);

    auto* rings = new QWidget;
    auto* ringRow = new QHBoxLayout(rings);
    ringRow->setContentsMargins(0, 0, 0, 0);
    ringRow->setSpacing(24);
    // 3, 0 and 1 add up to the total of 4, shares of 270, 0 and 90 degrees; the zero covers a
    // slice without any share.
    ringRow->addWidget(new DeskDonutView({c.surface2, {{3, c.primary}, {0, c.red}, {1, c.green}}, 4, 16, 1}, 148));
    ringRow->addWidget(new DeskDonutView({c.surface2, {{5, c.primary}, {2, c.amber}, {1, c.red}, {1, c.green}}, 9, 28, 1}, 148));
    // The slice holds 3 but the total is 0, the case in which a share cannot be had by dividing.
    ringRow->addWidget(new DeskDonutView({c.surface2, {{3, c.primary}}, 0, 14, 1}, 100));
    layout->addWidget(titledCell(QStringLiteral("DeskDonutPainter: 3/0/1 of 4, four slices at 28, total 0"), rings), 2, 0);

    auto* doughnuts = new QWidget;
    auto* doughnutRow = new QHBoxLayout(doughnuts);
    doughnutRow->setContentsMargins(0, 0, 90, 0);  // room for the tooltip
    doughnutRow->setSpacing(24);
    auto* hovered = new DeskDoughnut({{c.primary, l10n.billable(), 32.5}, {c.green, l10n.nonBillable(), 12},
                                      {c.amber, l10n.deskNoCategory(), 6}},
                                     170, 0.62, [](double v) { return deskAxisNumber(v) + "h"; });
    doughnutRow->addWidget(hovered);
    // In a 170 px square with its centre at (85, 85) this point lies 65 px to the right and 25 px
    // up, about 70 px out, so near the rim and not in the middle. It has to move if the size
    // changes.
    hoverLater(hovered, QPointF(150, 60));
    doughnutRow->addWidget(new DeskDoughnut({{c.primary, QStringLiteral("A"), 2}, {c.violet, QStringLiteral("B"), 2.5},
                                             {c.red, QStringLiteral("C"), 1}},
                                            160, 0.5));
    doughnutRow->addWidget(new DeskDoughnut({{c.primary, QStringLiteral("Empty"), 0}}, 160, 0.5));
    layout->addWidget(titledCell(QStringLiteral("DeskDoughnut: hovered (pulled, tooltip), plain, all zero"), doughnuts), 2, 1);
}

void buildPreviews(QWidget* page) {
    QGridLayout* layout = grid(page);
    // Titles go by position: entry i names the i-th report of kAnalyticsReports, so the order must
    // match, and a report added there needs a name here or names[i] reads past the end.
    const char* names[] = {"projectHealth", "plannedVsActualTasks", "plannedVsActualMilestones",
                           "utilization",   "timeReport",           "budgetTracking",
                           "velocity",      "cumulativeFlow",       "timeInStatus"};
    // The result is dereferenced unchecked, so these eleven figures must be input for which
    // reportSpark yields a value.
    const QList<double> figures = *reportSpark({12, 30, 22, 45, 38, 52, 17, 60, 41, 58, 99});
    int i = 0;
    for (AnalyticsReport report : kAnalyticsReports) {
        auto* withValues = new DeskReportPreview(report, figures);
        withValues->setFixedWidth(200);
        auto* sample = new DeskReportPreview(report, {});
        sample->setFixedWidth(200);
        auto* narrow = new DeskReportPreview(report, {30});
        narrow->setFixedWidth(140);
        auto* row = new QWidget;
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(16);
        line->addWidget(withValues);
        line->addWidget(sample);
        line->addWidget(narrow);
        // Fills the grid row by row: the report at i = 5 goes to row 2, column 1, and the one at i
        // = 8 to row 4, column 0.
        layout->addWidget(titledCell(QString::fromLatin1(names[i]) + QStringLiteral(": values, sample, [30] at 140 wide"), row),
                          i / 2, i % 2);
        ++i;
    }
}

}  // namespace chart_pages

QList<Page> chartPages() {
    return {{QStringLiteral("charts"), chart_pages::buildCharts}, {QStringLiteral("report_previews"), chart_pages::buildPreviews}};
}

}  // namespace tallowen::gallery
