/*
 * Shows the cumulative flow report: a breach notice, figure tiles, a stacked area chart beside a
 * legend of statuses, and a table by date. The page holds the display order, the hidden statuses
 * and a copy of the last report; Content draws from these in setReport. Hiding or moving a status
 * changes the page's state and redraws from that copy, without a new load. A limit takes the
 * longer way, through the filters and back into the legend. The legend rows know nothing of the
 * page and report through callbacks that setReport installs.
 */
#include "desktop/pages/reporting/analytics/pages/flow_page.h"

#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include "core/state/container.h"
#include "core/state/state.h"
#include "core/state/state_watcher.h"
#include "core/theme/tl_theme.h"
#include "core/utils/date_texts.h"
#include "core/widgets/desk_report_cards.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_menu_chip.h"
#include "core/widgets/tl_paint.h"
#include "core/widgets/tl_texts.h"
#include "desktop/pages/reporting/analytics/parts/blocks.h"
#include "desktop/pages/reporting/analytics/parts/report_frame.h"
#include "desktop/pages/reporting/analytics/parts/stacked_area.h"
#include "desktop/pages/reporting/analytics/parts/table.h"
#include "features/auth/application/auth_controller.h"
#include "features/reporting/application/analytics_report_filters.h"
#include "features/reporting/application/analytics_texts.h"
#include "l10n/gen/app_localizations.h"

namespace tallowen {

namespace {

constexpr int kLegendWidth = 280;

// The service's days ("2026-01-05") in the interface language, in `skeleton` ("MMMd": "Jan 5", "5. Jan."); a text
// that is no day stays as written.
QStringList shownDays(const QStringList& wire, const char* skeleton, const QLocale& locale) {
    QStringList days;
    days.reserve(wire.size());
    for (const QString& text : wire) {
        // Only the first ten characters are read, so "2026-01-05T00:00" still gives 5 January.
        // When they are no valid day, the whole text is appended, and the result keeps one entry
        // per input.
        const QDate day = QDate::fromString(text.left(10), Qt::ISODate);
        days.append(day.isValid() ? formatDateSkeleton(day, skeleton, locale) : text);
    }
    return days;
}

// A colour set on the status wins; the category only supplies a fallback. Chart and legend both
// call this, so a status has the same colour in both.
QColor statusColor(const TlColors& c, const AnalyticsFlowStatus& status) {
    if (status.color) return colorFromHex(*status.color);
    switch (status.category) {
    case FlowStatusCategory::todo: return c.text3;
    case FlowStatusCategory::doing: return c.primary;
    case FlowStatusCategory::done: return c.green;
    case FlowStatusCategory::other: break;
    }
    return c.violet;
}

}  // namespace

// Merges the order the user arranged with the statuses of a new report. Stored b, x, a with
// statuses a, b, c gives b, a, c: x is gone from the report and dropped, and c is new and goes to
// the end. The result holds each id of the report exactly once, which setReport relies on when it
// looks the ids up.
QStringList flowStatusOrder(const QStringList& stored, const QList<AnalyticsFlowStatus>& statuses) {
    QSet<QString> present;
    for (const AnalyticsFlowStatus& s : statuses) present.insert(s.id);
    QStringList order;
    for (const QString& id : stored) {
        if (present.contains(id) && !order.contains(id)) order.append(id);
    }
    for (const AnalyticsFlowStatus& s : statuses) {
        if (!order.contains(s.id)) order.append(s.id);
    }
    return order;
}

// Here to is a gap between rows, counted before the row is taken out: 0 is above the first and
// size is below the last. In A, B, C, D, moving 0 to gap 3 first leaves B, C, D, so the target
// drops to 2 and the result is B, C, A, D. The gaps on either side of a row, from and from + 1,
// leave the order unchanged.
QStringList flowMoved(const QStringList& order, int from, int to) {
    if (from < 0 || from >= order.size()) return order;
    QStringList next = order;
    const QString id = next.takeAt(from);
    const int at = std::clamp(from < to ? to - 1 : to, 0, int(next.size()));
    next.insert(at, id);
    return next;
}

// Gives a limit only for a whole number of at least 1. An empty field, "0" and a number too large
// for int all mean no limit.
std::optional<int> flowLimitOf(const QString& text) {
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    if (!ok || value < 1) return std::nullopt;
    return value;
}

// Builds the row with empty content; setStatus fills it. The callbacks are looked up when an event
// happens, so they can be assigned after construction.
AnalyticsStatusLegendRow::AnalyticsStatusLegendRow(const QString& id, QWidget* parent) : QWidget(parent), m_id(id) {
    setCursor(Qt::OpenHandCursor);
    setContextMenuPolicy(Qt::DefaultContextMenu);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 2, 0, 2);
    row->setSpacing(0);
    m_box = new AnalyticsCheckRow(QString(), [this](bool on) {
        if (onToggle) onToggle(on);
    }, false);
    row->addWidget(m_box, 0, Qt::AlignVCenter);
    row->addSpacing(4);
    // Only holds the place: paintEvent of the row draws the colour at this widget's geometry.
    m_swatch = new QWidget;
    m_swatch->setFixedSize(10, 10);
    // Lets presses on the swatch, and below on the name, fall through to the row, so a drag can
    // start there too.
    m_swatch->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(m_swatch, 0, Qt::AlignVCenter);
    row->addSpacing(6);
    m_name = new TlLabel;
    m_name->setStyleRole(&TlTextTheme::bodyEmphasis, &TlColors::text);
    // With its width ignored, a long name cannot push the row wider than the legend card; the
    // stretch gives it whatever space is left.
    m_name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_name->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(m_name, 1);
    row->addSpacing(6);
    m_field = new QLineEdit;
    m_field->setFixedWidth(64);
    m_field->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Up to six digits keeps the number well within int, and none at all must be allowed so that a
    // limit can be cleared.
    m_field->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,6}")), m_field));
    m_field->setInputMethodHints(Qt::ImhDigitsOnly);
    m_field->setFont(tlTextRoles().body.font());
    m_field->setPlaceholderText(tlCatalogue(this).anCfdWipLimit());
    // Qt sends this on Return and also when the field loses focus, so it can come without any
    // edit; commit sorts that out.
    connect(m_field, &QLineEdit::editingFinished, this, [this] { commit(); });
    row->addWidget(m_field, 0, Qt::AlignVCenter);
}

void AnalyticsStatusLegendRow::setStatus(const QString& name, const QColor& color, bool visible, bool breached,
                                         std::optional<int> limit) {
    const AppLocalizations& l10n = tlCatalogue(this);
    m_color = color;
    m_swatch->update();
    m_name->setText(name);
    m_name->setStyleRole(&TlTextTheme::bodyEmphasis, breached ? &TlColors::redText : &TlColors::text);
    m_box->setChecked(visible);
    m_box->setAccessibleName(name);
    m_field->setAccessibleName(l10n.anCfdWipThresholdFor(name));
    m_field->setPlaceholderText(l10n.anCfdWipLimit());
    setAccessibleName(name);
    // A limit changed elsewhere (Clear, a template) shows here unless the user is typing one.
    const bool changed = limit != m_limit;
    // Stored even while the user is typing, because commit compares the text with it. If a limit
    // of 5 is cleared elsewhere, an unfocused field empties; a focused one keeps its text, and
    // that is compared with the new state when editing ends.
    m_limit = limit;
    if (changed && !m_field->hasFocus()) m_field->setText(limit ? QString::number(*limit) : QString());
}

void AnalyticsStatusLegendRow::commit() {
    const std::optional<int> limit = flowLimitOf(m_field->text());
    // Nothing is sent when the number is the one already known. m_limit is not set here: the new
    // value comes back through setStatus once the filters hold it.
    if (limit == m_limit) return;
    if (onLimit) onLimit(limit);
}

// The row paints before its children, so the drag shade lies beneath the checkbox, name and field.
// It covers the swatch, but at 12 percent opacity the colour stays visible.
void AnalyticsStatusLegendRow::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF swatch = QRectF(m_swatch->geometry());
    p.fillPath(tlRoundedPath(swatch, 3), m_color);
    if (m_dragging) {
        QColor shade = TlContext::tl(this).primary;
        shade.setAlphaF(0.12);
        p.fillPath(tlRoundedPath(QRectF(rect()), 6), shade);
    }
}

void AnalyticsStatusLegendRow::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) m_pressAt = event->position().toPoint();
    QWidget::mousePressEvent(event);
}

void AnalyticsStatusLegendRow::mouseMoveEvent(QMouseEvent* event) {
    // The distance adds both directions and must exceed 6, so a slightly shaky click is no drag: 3
    // across and 3 down is 6 and does nothing, 4 and 3 is 7 and starts one.
    if (m_pressAt && !m_dragging && (event->position().toPoint() - *m_pressAt).manhattanLength() > 6) {
        m_dragging = true;
        setCursor(Qt::ClosedHandCursor);
        update();
    }
    QWidget::mouseMoveEvent(event);
}

void AnalyticsStatusLegendRow::mouseReleaseEvent(QMouseEvent* event) {
    // Remembered before the reset, so the row is back at rest by the time onDrop reorders the
    // legend. A drop changes only the order and deletes no row, so this object still exists for
    // the base call at the end.
    const bool dropped = m_dragging;
    m_pressAt.reset();
    m_dragging = false;
    setCursor(Qt::OpenHandCursor);
    update();
    // The position is global because it is compared with the other rows, not with this one.
    if (dropped && onDrop) onDrop(int(event->globalPosition().y()));
    QWidget::mouseReleaseEvent(event);
}

void AnalyticsStatusLegendRow::contextMenuEvent(QContextMenuEvent* event) {
    const AppLocalizations& l10n = tlCatalogue(this);
    // The menu stays open after this method returns, and a new report can delete the row
    // meanwhile; the guarded pointer makes the entries do nothing then.
    QPointer<AnalyticsStatusLegendRow> self(this);
    auto* menu = new TlMenu({DeskChoice{l10n.moveUp(), false, [self] { if (self && self->onMoveBy) self->onMoveBy(-1); }},
                             DeskChoice{l10n.moveDown(), false, [self] { if (self && self->onMoveBy) self->onMoveBy(1); }}},
                            this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popUp(this);
    event->accept();
}

// The body: the breach notice, the figures, the chart beside the legend, and the daily table.
class DeskAnFlowPage::Content : public AnalyticsScroll {
public:
    Content(std::shared_ptr<DeskBoundaryKey> key, AnalyticsBanner* banner, AnalyticsKpiRow* kpis, QWidget* cards,
            AnalyticsCard* chart, QVBoxLayout* legend, AnalyticsTable<int>* table)
        : AnalyticsScroll({banner, kpis, cards, table}), m_key(std::move(key)), m_banner(banner), m_kpis(kpis),
          m_chart(chart), m_legend(legend), m_table(table) {}

    static Content* make(std::shared_ptr<DeskBoundaryKey> key, const AppLocalizations& l10n) {
        auto* banner = new AnalyticsBanner(QString(), QString(), true);
        auto* kpis = new AnalyticsKpiRow({});
        auto* cards = new QWidget;
        auto* row = new QHBoxLayout(cards);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(16);
        // The card gets a copy of the key; the original is moved into Content at the end, so that
        // move has to stay last.
        auto* chart = new AnalyticsCard(new QWidget, l10n.anCumulativeFlow(), std::nullopt, std::nullopt, key);
        row->addWidget(chart, 1, Qt::AlignTop);
        auto* legendBox = new QWidget;
        auto* legend = new QVBoxLayout(legendBox);
        legend->setContentsMargins(0, 0, 0, 0);
        legend->setSpacing(2);
        auto* legendCard =
            new AnalyticsCard(legendBox, l10n.anCfdStatusesTitle(), std::nullopt, l10n.anCfdStatusesLegendHint());
        legendCard->setFixedWidth(kLegendWidth);
        row->addWidget(legendCard, 0, Qt::AlignTop);
        auto* table = new AnalyticsTable<int>;
        // The table's rows are plain indexes into the report's dates, and the column callbacks
        // look the values up by index.
        table->setRowKey([](const int& index) { return QString::number(index); });
        return new Content(std::move(key), banner, kpis, cards, chart, legend, table);
    }

    // Runs for a new report and also after a status is hidden or moved. The page's m_order must
    // already match the statuses of this flow, as content sees to before calling.
    void setReport(DeskAnFlowPage& page, const AnalyticsFlow& flow) {
        const AppLocalizations& l10n = tlCatalogue(this);
        const TlColors& c = TlContext::tl(this);
        const QLocale locale = tlLocale(this);
        const auto one = [locale](double value) { return analyticsOne(locale, value); };

        m_banner->setVisible(!flow.breachedNow.isEmpty());
        m_banner->setTexts(l10n.anCfdWipBreachTitle(),
                           l10n.anCfdWipBreachDescription(flow.breachedNow.size()));
        m_kpis->setTiles({
            {c.primary, l10n.anCfdCalcWip(), l10n.anCfdKpiWip(), l10n.anCfdKpiWipSub(), QString::number(flow.currentWip)},
            {c.green, l10n.anCfdCalcThroughput(), l10n.anCfdKpiThroughput(), l10n.anCfdKpiThroughputSub(),
             one(flow.throughput)},
            {c.amber, l10n.anCfdCalcCycle(), l10n.anCfdKpiCycle(), l10n.anCfdKpiDaysSub(),
             flow.cycleDays ? one(*flow.cycleDays) : QStringLiteral("—")},
            {c.violet, l10n.anCfdCalcLead(), l10n.anCfdKpiLead(), l10n.anCfdKpiDaysSub(),
             flow.leadDays ? one(*flow.leadDays) : QStringLiteral("—")},
        });

        QHash<QString, AnalyticsFlowStatus> byId;
        for (const AnalyticsFlowStatus& s : flow.statuses) byId.insert(s.id, s);
        // The shown statuses in legend order; the chart and the table columns both come from this
        // list.
        QList<AnalyticsFlowStatus> visible;
        for (const QString& id : page.m_order) {
            if (!page.m_hidden.contains(id)) visible.append(byId.value(id));
        }

        // The chart: the first status of the legend on top, so the series go bottom layer first.
        if (flow.dates.isEmpty() || flow.statuses.isEmpty()) {
            if (!m_emptyChart) m_chart->setChild(new AnalyticsInlineEmpty(l10n.anCfdChartEmpty()));
            m_emptyChart = true;
            m_chartSeries.reset();
        } else {
            QList<AnalyticsAreaSeries> series;
            for (auto it = visible.crbegin(); it != visible.crend(); ++it) {
                QList<double> values = flow.counts.value(it->id);
                // A status without counts gets a zero for each date, so its series is as long as
                // the others.
                if (!flow.counts.contains(it->id)) values = QList<double>(flow.dates.size(), 0.0);
                series.append({statusColor(c, *it), it->name, values});
            }
            const QStringList days = shownDays(flow.dates, "MMMd", locale);
            // Equal series and days keep the chart widget, for instance when only a limit has
            // changed. The days are compared as shown text, so a change of language also rebuilds
            // the chart.
            if (m_emptyChart || m_chartSeries != series || m_chartDates != days) {
                m_chart->setChild(new AnalyticsStackedArea(days, series));
                m_chartSeries = series;
                m_chartDates = days;
            }
            m_emptyChart = false;
        }

        // The legend: rows kept by status id, put in the display order.
        QHash<QString, AnalyticsStatusLegendRow*> kept;
        for (const QString& id : page.m_order) {
            // Taking the row out of m_rows means that what is left after the loop belongs to
            // statuses no longer in the report.
            AnalyticsStatusLegendRow* row = m_rows.take(id);
            if (!row) {
                row = new AnalyticsStatusLegendRow(id);
                QPointer<DeskAnFlowPage> owner(&page);
                // Installed once, when the row is made, so the callbacks capture the id and look
                // up the page's current state on each call, never a position or a report that may
                // have changed since.
                row->onToggle = [owner, id](bool on) {
                    if (!owner) return;
                    if (on) owner->m_hidden.remove(id);
                    else owner->m_hidden.insert(id);
                    // Redraws from the stored report, since hiding a status needs no new data.
                    if (owner->m_shown && owner->m_content) owner->m_content->setReport(*owner, *owner->m_shown);
                };
                row->onLimit = [owner, id](std::optional<int> limit) {
                    if (owner) owner->setLimit(id, limit);
                };
                row->onMoveBy = [owner, id](int step) {
                    if (!owner) return;
                    const int from = int(owner->m_order.indexOf(id));
                    // Steps become gaps: up is from - 1, but down is from + 2, as from + 1 is the
                    // gap right below the row itself. Row 2 moved down goes to gap 4 and lands at
                    // index 3. Past either end the gap falls outside the range that move accepts.
                    owner->move(from, step < 0 ? from - 1 : from + 2);
                };
                row->onDrop = [owner, id, this](int globalY) {
                    if (!owner) return;
                    owner->move(int(owner->m_order.indexOf(id)), gapAt(owner->m_order, globalY));
                };
            }
            const AnalyticsFlowStatus& status = byId[id];
            row->setStatus(status.name, statusColor(c, status), !page.m_hidden.contains(id),
                           flow.breachedNow.contains(id), page.m_state->filters().wipLimits.contains(id)
                                                              ? std::optional<int>(page.m_state->filters().wipLimits.value(id))
                                                              : std::nullopt);
            kept.insert(id, row);
        }
        // Deleting a widget also takes it out of its layout, so the placing below sees only rows
        // that stay.
        for (AnalyticsStatusLegendRow* gone : std::as_const(m_rows)) delete gone;
        m_rows = kept;
        for (int i = 0; i < page.m_order.size(); ++i) {
            AnalyticsStatusLegendRow* row = m_rows.value(page.m_order[i]);
            // Works from the top, so every position before i is already right. A new row has index
            // -1 and is always inserted, while a row in its place is not touched.
            if (m_legend->indexOf(row) != i) {
                m_legend->removeWidget(row);
                m_legend->insertWidget(i, row);
            }
        }

        // The table: a row per date, a column per shown status.
        QList<TlColumn<int>> columns;
        // A row per day of the series: headed as what it lists.
        const QStringList dates = shownDays(flow.dates, "yMMMd", locale);
        columns.append({.key = "week", .label = l10n.deskFinDate(),
                        .text = [dates](const int& i) { return dates.value(i); }, .width = 120});
        for (const AnalyticsFlowStatus& status : visible) {
            // Copied for the callback, which outlives this call. A list shorter than the dates
            // reads as 0 beyond its end.
            const QList<double> counts = flow.counts.value(status.id);
            columns.append({.key = status.id, .label = status.name,
                            .text = [counts, one](const int& i) { return one(i < counts.size() ? counts[i] : 0); },
                            .width = 120, .numeric = true});
        }
        QList<int> rows;
        for (int i = 0; i < flow.dates.size(); ++i) rows.append(i);
        m_table->setColumns(columns);
        m_table->setRows(rows);
    }

    AnalyticsStatusLegendRow* row(const QString& id) const { return m_rows.value(id); }

private:
    // The gap of the legend nearest the global vertical position.
    int gapAt(const QStringList& order, int globalY) const {
        // The first row whose middle lies below the drop gives the gap above it. With middles at
        // 100, 130 and 160, a drop at 140 returns 2, between the second and third rows; below 160
        // it returns 3, the end of the list.
        for (int i = 0; i < order.size(); ++i) {
            const AnalyticsStatusLegendRow* row = m_rows.value(order[i]);
            if (!row) continue;
            const int middle = row->mapToGlobal(QPoint(0, row->height() / 2)).y();
            if (globalY < middle) return i;
        }
        return int(order.size());
    }

    std::shared_ptr<DeskBoundaryKey> m_key;
    AnalyticsBanner* m_banner;
    AnalyticsKpiRow* m_kpis;
    AnalyticsCard* m_chart;
    QVBoxLayout* m_legend;
    AnalyticsTable<int>* m_table;
    QHash<QString, AnalyticsStatusLegendRow*> m_rows;
    bool m_emptyChart = true;
    // Optional, so that no chart yet differs from a chart with an empty series list, which is what
    // hiding every status produces.
    std::optional<QList<AnalyticsAreaSeries>> m_chartSeries;
    QStringList m_chartDates;
};

DeskAnFlowPage::DeskAnFlowPage(Container& container, std::optional<AnalyticsTemplate> opened, QWidget* parent)
    : QWidget(parent), m_container(container), m_key(std::make_shared<DeskBoundaryKey>()) {
    const AppLocalizations& l10n = tlCatalogue(this);
    m_state = new AnalyticsReportFilters(AnalyticsReport::cumulativeFlow, container.read(currentUserProvider),
                                         std::move(opened), this);
    m_body = analyticsBody<AnalyticsFlow>([this](const AnalyticsFlow& flow, QWidget* shown) { return content(flow, shown); });
    // Drops the report for the filters in force at the click, so that it is fetched afresh.
    connect(m_body, &AsyncValueViewBase::retryRequested, this,
            [this] { m_container.invalidate(*cumulativeFlowReportProvider(m_state->filters())); });
    DeskAnalyticsShell::Options options;
    // Asked from m_state because the constructor's own argument has been moved into it.
    options.openedTemplate = m_state->openedTemplate();
    m_shell = new DeskAnalyticsShell(container, AnalyticsReport::cumulativeFlow, l10n.anCumulativeFlow(), m_key,
                                     m_body, options);
    analyticsPlacePage(this, container, m_shell, m_state, m_watcher, [this] { rebuild(); });
}

DeskAnFlowPage::~DeskAnFlowPage() = default;

// Null before the first report and for an id that has no row in the legend.
AnalyticsStatusLegendRow* DeskAnFlowPage::legendRow(const QString& statusId) const {
    return m_content ? m_content->row(statusId) : nullptr;
}

void DeskAnFlowPage::rebuild() {
    const AnalyticsFilters& filters = m_state->filters();
    m_shell->setFilters(filters);
    bool present = false;
    if (m_state->shouldLoad()) {
        if (const AnalyticsFlow* loaded = m_body->show(filters, m_watcher->watch(cumulativeFlowReportProvider(filters)))) {
            present = true;
            m_shell->setLastUpdated(loaded->lastUpdated);
        }
    }
    // Without a loaded report, the time and the export left from earlier filters must not linger,
    // so both are reset.
    if (!present) m_shell->setLastUpdated(std::nullopt);
    m_shell->setCanExport(present);
}

QWidget* DeskAnFlowPage::content(const AnalyticsFlow& flow, QWidget* shown) {
    auto* view = dynamic_cast<Content*>(shown);
    if (!view) view = Content::make(m_key, tlCatalogue(this));
    m_content = view;
    m_shown = flow;
    // Must come before setReport, which draws in this order. Starting from the present m_order is
    // what keeps the user's arrangement across reloads.
    m_order = flowStatusOrder(m_order, flow.statuses);
    view->setReport(*this, flow);
    return view;
}

void DeskAnFlowPage::setLimit(const QString& statusId, std::optional<int> limit) {
    AnalyticsWipLimits limits = m_state->filters().wipLimits;
    // Removed first in either case, so no value simply means the status ends up without a limit.
    limits.remove(statusId);
    if (limit) limits.insert(statusId, *limit);
    m_state->setFilters(m_state->filters().copyWith({.wipLimits = limits}));
}

void DeskAnFlowPage::move(int from, int to) {
    // A from of -1 arrives when the id is no longer in the order. The gap may equal size, which
    // means below the last row.
    if (from < 0 || to < 0 || to > m_order.size()) return;
    const QStringList next = flowMoved(m_order, from, to);
    // A row dropped next to where it was changes nothing, so the redraw is skipped.
    if (next == m_order) return;
    m_order = next;
    if (m_shown && m_content) m_content->setReport(*this, *m_shown);
}

}  // namespace tallowen

#include "moc_flow_page.cpp"
