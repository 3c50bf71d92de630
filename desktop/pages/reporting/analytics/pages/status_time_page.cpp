/*
 * Shows how long tasks stay in each status as KPI tiles, a chart of horizontal bars and one of two
 * tables, by status or by task. The view, sort and weekend controls write a new filter set into
 * m_state; rebuild() then hands the filters to the shell, sets the controls from them and asks
 * m_body for the report. m_body calls contentFor(), which reuses the Content already shown and
 * fills it through setReport(). The filter set is the one source for these choices, so the
 * controls hold no state that has to be kept in step.
 */
#include "desktop/pages/reporting/analytics/pages/status_time_page.h"

#include <QHBoxLayout>
#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>
#include <cmath>

#include "core/state/container.h"
#include "core/state/state.h"
#include "core/state/state_watcher.h"
#include "core/theme/tl_colors.h"
#include "core/theme/tl_icon.h"
#include "core/theme/tl_theme.h"
#include "core/widgets/desk_report_cards.h"
#include "core/widgets/tl_chart_motion.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_menu_chip.h"
#include "core/widgets/tl_paint.h"
#include "core/widgets/tl_switch.h"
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

constexpr TlIcon kList{0xe896};
constexpr TlIcon kSort{0xe164};
constexpr int kLabelWidth = 200;
constexpr int kTotalWidth = 84;
constexpr int kBlockHeight = 16;
// A row is its 16 high block with 4 above and 4 below, 24 in all. Painting, both size hints and
// the tooltip's hit test share this step, so row 2 starts at y 48 in each of them.
constexpr int kRowHeight = kBlockHeight + 8;

QString elided(const QFontMetricsF& metrics, const QString& text, qreal width) {
    return metrics.elidedText(text, Qt::ElideRight, width);
}

}  // namespace

// The view matters only for the name sort, whose rows are statuses in one view and tasks in the
// other. The switch has no default, so a compiler that checks enum switches can report a new
// TisSort value without a label.
QString tisSortLabel(const AppLocalizations& l10n, TisSort sort, TisView view) {
    switch (sort) {
    case TisSort::avgDesc: return l10n.anTisSortAvgDesc();
    case TisSort::avgAsc: return l10n.anTisSortAvgAsc();
    case TisSort::medianDesc: return l10n.anTisSortMedianDesc();
    case TisSort::countDesc: return l10n.anTisSortCountDesc();
    case TisSort::nameAsc: return view == TisView::aggregate ? l10n.anTisSortNameAsc() : l10n.anTisSortTaskName();
    case TisSort::totalDesc: return l10n.anTisSortTotalDesc();
    case TisSort::totalAsc: return l10n.anTisSortTotalAsc();
    case TisSort::keyAsc: return l10n.anTisSortKeyAsc();
    }
    return {};
}

// ---- horizontal bars ----

AnalyticsHorizontalBars::AnalyticsHorizontalBars(const QList<AnalyticsBarRow>& rows,
                                                 std::function<QString(double)> format, QWidget* parent)
    : QWidget(parent), m_rows(rows), m_format(std::move(format)), m_longest(longestOf(rows)) {
    // The height stays at the size hint, 24 for each row, while the width takes what the layout
    // gives; the bars scale to it at each paint.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setMouseTracking(true);
    // Each widget has its own TlChartIn, so a replaced chart grows in anew. Content::setReport()
    // therefore replaces it only when the rows differ.
    m_in = new TlChartIn(this);
}

// Starts from 0, so rows whose sums are all negative also give 0. blockWidths() takes that as
// "nothing to scale by" and does not divide.
double AnalyticsHorizontalBars::longestOf(const QList<AnalyticsBarRow>& rows) {
    double longest = 0;
    for (const AnalyticsBarRow& row : rows) {
        double sum = 0;
        for (const AnalyticsBarPart& part : row.parts) sum += part.value;
        longest = std::max(longest, sum);
    }
    return longest;
}

// The row whose sum is `longest` fills the room and the others scale to it. With area 600, longest
// 10 and parts of 4 and 6, the room is 600 - 96 - 4 = 500 and the widths are 200 and 300. The list
// has one width for each part, in the same order, which painting and the tooltip rely on.
QList<qreal> AnalyticsHorizontalBars::blockWidths(const AnalyticsBarRow& row, double longest, qreal area) {
    QList<qreal> widths;
    // The 96 keeps the total (84 wide after a gap of 6) inside the widget. The 2 for each part
    // pays for the minimum width below: even if all the blocks of a row are raised to 2, the row
    // ends before the total's space. In a narrow area the room can turn negative, and then the
    // minimum decides each width.
    const qreal room = area - 96 - 2.0 * qreal(row.parts.size());
    for (const AnalyticsBarPart& part : row.parts)
        widths.append(longest > 0 ? std::max<qreal>(2, part.value / longest * room) : 0);
    return widths;
}

// What is left beside the label column and its gap of 10, not below 0 for a widget narrower than
// that.
qreal AnalyticsHorizontalBars::barArea() const {
    return std::max<qreal>(0, width() - kLabelWidth - 10);
}

QSize AnalyticsHorizontalBars::sizeHint() const {
    return QSize(600, int(m_rows.size()) * kRowHeight);
}

// 306 wide: the label, the gap and the total's space, with no room for the values. At that width
// each block is drawn at its minimum of 2.
QSize AnalyticsHorizontalBars::minimumSizeHint() const {
    return QSize(kLabelWidth + 10 + 96, int(m_rows.size()) * kRowHeight);
}

// Draws each row from left to right: label, blocks, total. x runs on through the blocks, so the
// total ends up right behind the last one, and moves along with it while the bars grow.
void AnalyticsHorizontalBars::paintEvent(QPaintEvent*) {
    const TlColors& c = TlContext::tl(this);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QFont labelFont = tlTextRoles().caption.font();
    const QFont totalFont = tlTextRoles().micro.font();
    const qreal area = barArea();
    const qreal t = m_in->t();
    for (int i = 0; i < m_rows.size(); ++i) {
        const AnalyticsBarRow& row = m_rows[i];
        const qreal top = i * kRowHeight + 4;
        p.setFont(labelFont);
        p.setPen(c.text2);
        p.drawText(QRectF(0, top - 2, kLabelWidth, kBlockHeight + 4), Qt::AlignLeft | Qt::AlignVCenter,
                   elided(QFontMetricsF(labelFont), row.label, kLabelWidth));
        qreal x = kLabelWidth + 10;
        const QList<qreal> widths = blockWidths(row, m_longest, area);
        double sum = 0;
        for (int k = 0; k < row.parts.size(); ++k) {
            // Scaling each width by t, and not only the last block, keeps the blocks touching
            // during the growth. The sum below is not scaled, so the total shows its final value
            // from the first frame.
            const qreal w = widths[k] * t;
            if (w > 0) p.fillRect(QRectF(x, top, w, kBlockHeight), row.parts[k].color);
            x += w;
            sum += row.parts[k].value;
        }
        p.setFont(totalFont);
        p.setPen(c.text3);
        p.drawText(QRectF(x + 6, top - 2, kTotalWidth, kBlockHeight + 4), Qt::AlignLeft | Qt::AlignVCenter,
                   elided(QFontMetricsF(totalFont), m_format(sum), kTotalWidth));
    }
}

// Answers only tooltip requests and leaves other events to QWidget. The hit test repeats the walk
// of paintEvent() with the full widths, so the areas do not depend on how far the growth has come.
bool AnalyticsHorizontalBars::event(QEvent* event) {
    if (event->type() != QEvent::ToolTip) return QWidget::event(event);
    const QPoint at = static_cast<QHelpEvent*>(event)->pos();
    // Integer division by the row step: y 50 gives row 2. The gaps above and below a block count
    // as part of its row.
    const int index = at.y() / kRowHeight;
    if (index >= 0 && index < m_rows.size()) {
        const AnalyticsBarRow& row = m_rows[index];
        const QList<qreal> widths = blockWidths(row, m_longest, barArea());
        qreal x = kLabelWidth + 10;
        for (int k = 0; k < row.parts.size(); ++k) {
            // The left edge belongs to the block and the right edge to the next one, so a point on
            // a border matches a single block. Labels and totals lie outside all blocks and give
            // no tooltip.
            if (at.x() >= x && at.x() < x + widths[k]) {
                QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(),
                                   row.parts[k].note + QStringLiteral(": ") + m_format(row.parts[k].value), this);
                return true;
            }
            x += widths[k];
        }
    }
    QToolTip::hideText();
    // Returning true says the event was dealt with here, while ignoring it lets Qt offer the
    // tooltip request to the parent widget.
    event->ignore();
    return true;
}

// ---- the breakdown bar ----

AnalyticsMiniBar::AnalyticsMiniBar(QWidget* parent) : QWidget(parent) {
    setMouseTracking(true);
    setMinimumHeight(16);
}

// The weights are stored with the parts because painting and the hit test read m_parts[i] by the
// index of a weight; changing one list without the other would break that.
void AnalyticsMiniBar::setParts(const QList<AnalyticsBarPart>& parts) {
    m_parts = parts;
    m_weights = weights(parts);
    update();
}

// Values of 3, 1 and 0 have the sum 4 and give 750, 250 and 0. Parts of 0 keep their entry, so the
// result lines up with `parts`. A negative value lowers the sum but gets the weight 0.
QList<int> AnalyticsMiniBar::weights(const QList<AnalyticsBarPart>& parts) {
    double sum = 0;
    for (const AnalyticsBarPart& part : parts) sum += part.value;
    if (sum <= 0) return {};
    QList<int> out;
    // The minimum of 1 keeps a tiny positive part from rounding away: 0.001 beside 10 would give
    // 0.1 and so 0.
    for (const AnalyticsBarPart& part : parts)
        out.append(part.value > 0 ? std::max(1, int(std::round(part.value / sum * 1000))) : 0);
    return out;
}

// One rectangle for each weight, zero widths included, or none when there are no weights. Used by
// both painting and the tooltip so that they agree on the borders.
QList<QRectF> AnalyticsMiniBar::partRects() const {
    QList<QRectF> rects;
    int total = 0;
    // Divides by the real total and not by 1000, since rounding shifts it: three equal parts weigh
    // 333 each, 999 together. With this total they still fill the bar to its right end.
    for (int w : m_weights) total += w;
    if (total <= 0) return rects;
    const QRectF bar(0, (height() - 10) / 2.0, width(), 10);
    qreal x = bar.left();
    for (int w : m_weights) {
        // A bar 200 wide with the weights 750 and 250 gives 150 and 50.
        const qreal span = bar.width() * w / total;
        rects.append(QRectF(x, bar.top(), span, bar.height()));
        x += span;
    }
    return rects;
}

void AnalyticsMiniBar::paintEvent(QPaintEvent*) {
    const TlColors& c = TlContext::tl(this);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (m_weights.isEmpty()) {
        p.setFont(tlTextRoles().body.font());
        p.setPen(c.text3);
        p.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("—"));
        return;
    }
    const QRectF bar(0, (height() - 10) / 2.0, width(), 10);
    // The clip rounds only the outer ends of the bar; the borders between parts stay straight. It
    // needs the same bar geometry as partRects().
    p.setClipPath(tlRoundedPath(bar, 4));
    const QList<QRectF> rects = partRects();
    for (int i = 0; i < rects.size(); ++i) {
        // Parts without weight keep their place in the list but are not painted.
        if (m_weights[i] > 0) p.fillRect(rects[i], m_parts[i].color);
    }
}

// Tests x alone, so the full height of the cell responds and not just the 10 high bar. While the
// dash is shown there are no rectangles and any tooltip is hidden.
bool AnalyticsMiniBar::event(QEvent* event) {
    if (event->type() != QEvent::ToolTip) return QWidget::event(event);
    const QPoint at = static_cast<QHelpEvent*>(event)->pos();
    const QList<QRectF> rects = partRects();
    for (int i = 0; i < rects.size(); ++i) {
        if (m_weights[i] > 0 && at.x() >= rects[i].left() && at.x() < rects[i].right()) {
            QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), m_parts[i].note, this);
            return true;
        }
    }
    QToolTip::hideText();
    event->ignore();
    return true;
}

// ---- the page ----

class DeskAnStatusTimePage::Content : public AnalyticsScroll {
public:
    // The base class gets the four blocks in their order on the page. Both tables are there from
    // the start, and setReport() shows the one that fits the view.
    Content(AnalyticsKpiRow* kpis, AnalyticsCard* chart, AnalyticsTable<AnalyticsStatusTimeRow>* statuses,
            AnalyticsTable<AnalyticsStatusTimeIssue>* tasks)
        : AnalyticsScroll({kpis, chart, statuses, tasks}), m_kpis(kpis), m_chart(chart), m_statuses(statuses),
          m_tasks(tasks) {}

    // Builds the blocks without data. The chart card starts with a plain QWidget, which the first
    // setReport() replaces. The columns are set once here and stay for later reports, so only the
    // rows change.
    static Content* make(std::shared_ptr<DeskBoundaryKey> key, const AppLocalizations& l10n, const QLocale& locale) {
        auto* kpis = new AnalyticsKpiRow({});
        auto* chart = new AnalyticsCard(new QWidget, l10n.anTimeInStatus(), std::nullopt, std::nullopt, std::move(key));
        auto* statuses = new AnalyticsTable<AnalyticsStatusTimeRow>;
        // Rows are identified by id and not by position, since another sort brings the same
        // statuses or tasks in a different order.
        statuses->setRowKey([](const AnalyticsStatusTimeRow& r) { return r.statusId; });
        auto* tasks = new AnalyticsTable<AnalyticsStatusTimeIssue>;
        tasks->setRowKey([](const AnalyticsStatusTimeIssue& r) { return r.taskId; });
        auto* content = new Content(kpis, chart, statuses, tasks);
        content->setColumns(l10n, locale);
        return content;
    }

    // Fills the tiles, the chart and the table of the view from one report. It can be called again
    // and again on the same content, also after the view has changed.
    void setReport(const AnalyticsStatusTime& r, TisView view) {
        const AppLocalizations& l10n = tlCatalogue(this);
        const TlColors& c = TlContext::tl(this);
        const QLocale locale = tlLocale(this);
        // A missing average cycle time is shown as 0.
        m_kpis->setTiles({
            {c.primary, l10n.anTisCalcIssues(), l10n.anTisKpiIssues(), std::nullopt, analyticsCount(locale, r.issueCount)},
            {c.violet, l10n.anTisCalcVisits(), l10n.anTisKpiVisits(), std::nullopt, analyticsCount(locale, r.visitCount)},
            {c.amber, l10n.anTisCalcAvgCycle(), l10n.anTisKpiAvgCycle(), l10n.anCfdKpiDaysSub(),
             analyticsOne(locale, r.avgCycleDays.value_or(0))},
            {c.red, l10n.anTisCalcOutliers(), l10n.anTisKpiOutliers(), std::nullopt,
             analyticsCount(locale, r.outlierCount)},
        });

        QList<AnalyticsBarRow> rows;
        if (view == TisView::aggregate) {
            // Each status is a row with a single part, so the bar lengths compare the average days
            // directly.
            for (const AnalyticsStatusTimeRow& s : r.statuses)
                rows.append({s.name, {{colorFromHex(s.color.value_or(QString())), s.name, s.avgDays}}});
        } else {
            // The chart stops at the first 20 tasks in the order received, so the sort decides
            // which ones appear: with 35 tasks the table lists 35 and the chart 20. Each segment
            // becomes a part, and a task without a key is labelled by its name alone.
            for (qsizetype i = 0; i < r.tasks.size() && i < 20; ++i) {
                const AnalyticsStatusTimeIssue& task = r.tasks[i];
                AnalyticsBarRow row{task.key.isEmpty() ? task.name : task.key + QLatin1Char(' ') + task.name, {}};
                for (const AnalyticsStatusTimeSegment& s : task.segments)
                    row.parts.append({colorFromHex(s.color.value_or(QString())), s.name, s.days});
                rows.append(row);
            }
        }
        // An equal chart is left in place, so a refresh with the same data does not restart the
        // growth. Colours and names are compared too. The optional tells "nothing shown yet" from
        // "shown and empty": a first report without rows still has to put in the empty notice.
        if (!m_shownRows || *m_shownRows != rows) {
            m_shownRows = rows;
            const QString days = l10n.anCfdKpiDaysSub();
            if (rows.isEmpty()) {
                m_chart->setChild(new AnalyticsInlineEmpty(l10n.anTisChartEmpty()));
            } else {
                m_chart->setChild(new AnalyticsHorizontalBars(rows, [locale, days](double v) {
                    // The locale and the unit are copied into the function, since the chart calls
                    // it at paint and tooltip time, after setReport() has returned.
                    return analyticsOne(locale, v) + QLatin1Char(' ') + days;
                }));
            }
        }
        m_statuses->setVisible(view == TisView::aggregate);
        m_tasks->setVisible(view == TisView::perIssue);
        // Only the visible table gets rows; the hidden one keeps what it had until its view is
        // shown again.
        if (view == TisView::aggregate) m_statuses->setRows(r.statuses);
        else m_tasks->setRows(r.tasks);
    }

    // Null while the card holds the empty notice or its first plain widget.
    AnalyticsHorizontalBars* bars() const { return qobject_cast<AnalyticsHorizontalBars*>(m_chart->child()); }
    // Has to be asked for the view last set, as the other table may hold rows of an earlier
    // report.
    qsizetype tableRows(TisView view) const {
        return view == TisView::aggregate ? m_statuses->table()->rows().size() : m_tasks->table()->rows().size();
    }

private:
    // The cell functions run later, whenever a table fills its rows, so they capture the locale
    // and the texts by value. Widget cells take the offered widget if it has the right type and
    // create one otherwise; a reused widget must have all that depends on the row set again.
    void setColumns(const AppLocalizations& l10n, const QLocale& locale) {
        const auto one = [locale](double v) { return analyticsOne(locale, v); };
        QList<TlColumn<AnalyticsStatusTimeRow>> statusColumns;
        statusColumns.append({.key = "status", .label = l10n.anTisColStatus(),
                              .cell = [](const AnalyticsStatusTimeRow& s, QWidget* reuse) -> QWidget* {
                                  auto* cell = dynamic_cast<AnalyticsDotText*>(reuse);
                                  if (!cell) cell = new AnalyticsDotText;
                                  cell->setDot(colorFromHex(s.color.value_or(QString())), s.name);
                                  return cell;
                              },
                              .width = 200});
        statusColumns.append({.key = "avg", .label = l10n.anTisColAvgDays(),
                              .text = [one](const AnalyticsStatusTimeRow& s) { return one(s.avgDays); },
                              .width = 110, .numeric = true});
        statusColumns.append({.key = "median", .label = l10n.anTisColMedianDays(),
                              .text = [one](const AnalyticsStatusTimeRow& s) { return one(s.medianDays); },
                              .width = 110, .numeric = true});
        statusColumns.append({.key = "min", .label = l10n.anTisColMinDays(),
                              .text = [one](const AnalyticsStatusTimeRow& s) { return one(s.minDays); },
                              .width = 110, .numeric = true});
        statusColumns.append({.key = "max", .label = l10n.anTisColMaxDays(),
                              .text = [one](const AnalyticsStatusTimeRow& s) { return one(s.maxDays); },
                              .width = 110, .numeric = true});
        statusColumns.append({.key = "count", .label = l10n.anTisColCount(),
                              .text = [](const AnalyticsStatusTimeRow& s) { return QString::number(s.count); },
                              .width = 90, .numeric = true});
        // The value is already a percentage: 12.5 gets its sign without being multiplied by 100.
        statusColumns.append({.key = "pct", .label = l10n.anTisColPctCycle(),
                              .text = [one](const AnalyticsStatusTimeRow& s) { return one(s.pctCycle) + QLatin1Char('%'); },
                              .width = 120, .numeric = true});
        m_statuses->setColumns(statusColumns);

        const QString yes = l10n.anTisYes();
        const QString no = l10n.anTisNo();
        QList<TlColumn<AnalyticsStatusTimeIssue>> taskColumns;
        taskColumns.append({.key = "key", .label = l10n.anTisColKey(),
                            .text = [](const AnalyticsStatusTimeIssue& t) { return t.key; }, .width = 100});
        taskColumns.append({.key = "task", .label = l10n.anTisColTask(),
                            .text = [](const AnalyticsStatusTimeIssue& t) { return t.name; }, .width = 240});
        taskColumns.append({.key = "type", .label = l10n.anTisColType(),
                            .text = [](const AnalyticsStatusTimeIssue& t) { return t.type; }, .width = 90});
        taskColumns.append({.key = "assignee", .label = l10n.anTisColAssignee(),
                            .text = [](const AnalyticsStatusTimeIssue& t) { return t.assignee.value_or(QStringLiteral("—")); },
                            .width = 150});
        taskColumns.append({.key = "total", .label = l10n.anTisColTotalDays(),
                            .text = [one](const AnalyticsStatusTimeIssue& t) { return one(t.totalDays); },
                            .width = 110, .numeric = true});
        taskColumns.append({.key = "breakdown", .label = l10n.anTisColBreakdown(),
                            .cell = [one](const AnalyticsStatusTimeIssue& t, QWidget* reuse) -> QWidget* {
                                auto* bar = dynamic_cast<AnalyticsMiniBar*>(reuse);
                                if (!bar) bar = new AnalyticsMiniBar;
                                QList<AnalyticsBarPart> parts;
                                // The note carries the days, as in "Review: 2.5", because
                                // AnalyticsMiniBar shows a note as it is. The chart's parts carry
                                // the bare name, since AnalyticsHorizontalBars adds the value
                                // itself.
                                for (const AnalyticsStatusTimeSegment& s : t.segments)
                                    parts.append({colorFromHex(s.color.value_or(QString())),
                                                  s.name + QStringLiteral(": ") + one(s.days), s.days});
                                bar->setParts(parts);
                                return bar;
                            },
                            .width = 200});
        taskColumns.append({.key = "outlier", .label = l10n.anTisColOutlier(),
                            .cell = [yes, no](const AnalyticsStatusTimeIssue& t, QWidget* reuse) -> QWidget* {
                                auto* label = dynamic_cast<TlLabel*>(reuse);
                                if (!label) label = new TlLabel;
                                label->setText(t.isOutlier ? yes : no);
                                // Set for both outcomes, because a reused label may still have the
                                // red of an outlier.
                                label->setStyleRole(&TlTextTheme::body, t.isOutlier ? &TlColors::redText : &TlColors::text3);
                                return label;
                            },
                            .width = 90,
                            .tooltip = l10n.anTisOutlierFlag()});
        m_tasks->setColumns(taskColumns);
    }

    AnalyticsKpiRow* m_kpis;
    AnalyticsCard* m_chart;
    AnalyticsTable<AnalyticsStatusTimeRow>* m_statuses;
    AnalyticsTable<AnalyticsStatusTimeIssue>* m_tasks;
    std::optional<QList<AnalyticsBarRow>> m_shownRows;
};

DeskAnStatusTimePage::DeskAnStatusTimePage(Container& container, std::optional<AnalyticsTemplate> opened,
                                           QWidget* parent)
    : QWidget(parent), m_container(container), m_key(std::make_shared<DeskBoundaryKey>()) {
    // The order matters here: the functions given to m_body read m_state, the shell takes the
    // chips and the body, and rebuild() uses all of them.
    const AppLocalizations& l10n = tlCatalogue(this);
    m_state = new AnalyticsReportFilters(AnalyticsReport::timeInStatus, container.read(currentUserProvider),
                                         std::move(opened), this);
    m_body = analyticsBody<AnalyticsStatusTime>(
        [this](const AnalyticsStatusTime& r, QWidget* shown) { return contentFor(r, shown); });
    // A retry invalidates just the provider of the current filters; reports for other filter sets
    // are left alone.
    connect(m_body, &AsyncValueViewBase::retryRequested, this,
            [this] { m_container.invalidate(*statusTimeReportProvider(m_state->filters())); });

    // The chips start without label or choices; refreshControls() fills both from the filters.
    m_viewChip = new DeskMenuChip(QString(), kList, false, {});
    m_sortChip = new DeskMenuChip(QString(), kSort, false, {});
    auto* weekends = new QWidget;
    auto* weekendRow = new QHBoxLayout(weekends);
    weekendRow->setContentsMargins(0, 0, 0, 0);
    weekendRow->setSpacing(4);
    m_weekends = new TlSwitch;
    m_weekends->setAccessibleName(l10n.anTisExcludeWeekends());
    weekendRow->addWidget(m_weekends);
    auto* weekendLabel = analyticsText(l10n.anTisExcludeWeekends(), tlTextRoles().caption, &TlColors::text2);
    weekendLabel->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    weekendRow->addWidget(weekendLabel);
    weekends->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // The switch only asks for a change. Its value is set in refreshControls() from the filters,
    // like the chips' labels.
    connect(m_weekends, &TlSwitch::changeRequested, this, [this](bool value) {
        m_state->setFilters(m_state->filters().copyWith({.excludeWeekends = value}));
    });

    DeskAnalyticsShell::Options options;
    options.extraFilters = {m_viewChip, m_sortChip, weekends};
    options.openedTemplate = m_state->openedTemplate();
    m_shell = new DeskAnalyticsShell(container, AnalyticsReport::timeInStatus, l10n.anTimeInStatus(), m_key, m_body,
                                     options);
    // Comes last because rebuild() needs all the members above. m_watcher is null until this call,
    // and rebuild() dereferences it.
    analyticsPlacePage(this, container, m_shell, m_state, m_watcher, [this] { rebuild(); });
}

DeskAnStatusTimePage::~DeskAnStatusTimePage() = default;

DeskAnStatusTimePage::Content* DeskAnStatusTimePage::content() const {
    return findChild<Content*>();
}

// Null before the first report and also while the chart shows its empty notice.
AnalyticsHorizontalBars* DeskAnStatusTimePage::bars() const {
    Content* shown = content();
    return shown ? shown->bars() : nullptr;
}

qsizetype DeskAnStatusTimePage::tableRows() const {
    Content* shown = content();
    return shown ? shown->tableRows(m_state->filters().tisView) : 0;
}

// Sets the controls from the filters, whoever changed them. The choices are built again each time,
// because their marks and the list of sorts depend on the view.
void DeskAnStatusTimePage::refreshControls() {
    const AppLocalizations& l10n = tlCatalogue(this);
    const AnalyticsFilters& filters = m_state->filters();
    const TisView view = filters.tisView;
    m_viewChip->setLabel(view == TisView::aggregate ? l10n.anTisViewAggregate() : l10n.anTisViewPerIssue());
    QList<DeskChoice> views;
    for (TisView candidate : {TisView::aggregate, TisView::perIssue}) {
        views.append(DeskChoice{candidate == TisView::aggregate ? l10n.anTisViewAggregate() : l10n.anTisViewPerIssue(),
                                candidate == view, [this, candidate] {
                                    // The filters are read when the choice is made and not
                                    // captured with it, so the choice changes one field of the
                                    // current set and keeps the others. Only the candidate is
                                    // captured, by value, as the loop variable is gone by then.
                                    m_state->setFilters(m_state->filters().copyWith({.tisView = candidate}));
                                }});
    }
    m_viewChip->setChildren(views);
    // The label and the mark both go by the effective sort and not by the stored tisSort, so they
    // name the same one.
    const TisSort effective = filters.effectiveTisSort();
    m_sortChip->setLabel(tisSortLabel(l10n, effective, view));
    QList<DeskChoice> sorts;
    for (TisSort candidate : tisSortsOf(view)) {
        sorts.append(DeskChoice{tisSortLabel(l10n, candidate, view), candidate == effective, [this, candidate] {
                                    m_state->setFilters(m_state->filters().copyWith({.tisSort = candidate}));
                                }});
    }
    m_sortChip->setChildren(sorts);
    m_weekends->setValue(filters.excludeWeekends);
}

// Brings the whole page in line with the filters. The shell and the controls are updated even when
// nothing is loaded, so a choice shows at once and not only with its report.
void DeskAnStatusTimePage::rebuild() {
    const AnalyticsFilters& filters = m_state->filters();
    m_shell->setFilters(filters);
    refreshControls();
    bool present = false;
    // The provider is watched only when the filters call for loading; otherwise no report is asked
    // for. show() returns the report to use, or null when there is none.
    if (m_state->shouldLoad()) {
        if (const AnalyticsStatusTime* loaded = m_body->show(filters, m_watcher->watch(statusTimeReportProvider(filters)))) {
            present = true;
            m_shell->setLastUpdated(loaded->lastUpdated);
        }
    }
    // Clears the time of an earlier report, which would otherwise stay beside filters it does not
    // belong to. Export follows the same flag.
    if (!present) m_shell->setLastUpdated(std::nullopt);
    m_shell->setCanExport(present);
}

// Called by m_body with the widget it shows now, or null. Keeping a Content keeps its tables and
// its record of the drawn chart, on which the comparison in setReport() depends; a different
// widget gives null in the cast and leads to a new Content.
QWidget* DeskAnStatusTimePage::contentFor(const AnalyticsStatusTime& report, QWidget* shown) {
    auto* view = dynamic_cast<Content*>(shown);
    if (!view) view = Content::make(m_key, tlCatalogue(this), tlLocale(this));
    view->setReport(report, m_state->filters().tisView);
    return view;
}

}  // namespace tallowen

#include "moc_status_time_page.cpp"
