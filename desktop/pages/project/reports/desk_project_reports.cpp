/*
 * Builds the reports page of a software project: a header with a three-way switch, the sprint,
 * flow or cycle-time report picked there, and the card of custom reports under it. A state watcher
 * runs rebuild(), which asks one view function for a fresh widget and swaps it for the old one;
 * that function reads its provider through the same watcher and hands back an error or a skeleton
 * while there is no value. The sprint line stands outside this swap and is refilled instead.
 * Figures, notes and the burndown geometry come from free functions without widgets, and the chart
 * widgets repaint on the progress of their own TlChartIn. The watcher is made last in the
 * constructor, because its first run needs the layouts, the sprint line and the custom reports to
 * exist.
 */
#include "desktop/pages/project/reports/desk_project_reports.h"

#include <QDate>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QToolTip>
#include <QVBoxLayout>
#include <cmath>

#include "core/state/container.h"
#include "core/state/state.h"
#include "core/state/state_watcher.h"
#include "core/theme/tl_icon.h"
#include "core/theme/tl_theme.h"
#include "core/utils/async.h"
#include "core/utils/date_texts.h"
#include "core/utils/field_numbers.h"
#include "core/utils/number_texts.h"
#include "core/widgets/desk_chart_axes.h"
#include "core/widgets/tl_accessible.h"
#include "core/widgets/tl_button.h"
#include "core/widgets/tl_chart_motion.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_menu_chip.h"
#include "core/widgets/tl_outline_box.h"
#include "core/widgets/tl_paint.h"
#include "core/widgets/tl_segmented.h"
#include "core/widgets/tl_state_views.h"
#include "core/widgets/tl_tab_order.h"
#include "core/widgets/tl_text_binding.h"
#include "core/widgets/tl_texts.h"
#include "core/widgets/tl_wrap_layout.h"
#include "core/widgets/tl_page.h"
#include "desktop/pages/project/reports/desk_custom_reports.h"
#include "l10n/gen/app_localizations.h"
#include "l10n/localization_scope.h"

namespace tallowen {

namespace {

// Room above a chart's plot for the half of its top label that stands over it.
constexpr qreal kRpTopRoom = 7;

TlLabel* rpText(const QString& text, const TlTextStyle& style, TlColorRole role) {
    auto* label = new TlLabel(text);
    label->setFixedStyle(style.withHeight(1.3), role);
    // With an ignored width hint a long text cannot widen its card or the page; it gets whatever
    // width the layout has left. Callers that need the text's natural width set the policy back to
    // Preferred.
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    return label;
}

// The chart card: title, optional subtitle, 12 px, then the content at the given height.
QWidget* rpBox(const QString& title, QWidget* content, int height = 260, const QString& subtitle = {}) {
    auto* card = new TlOutlineBox(14);
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(0);
    auto* heading = rpText(title, tlTextRoles().heading, &TlColors::text);
    tlSetAccessibleRole(heading, QAccessible::Heading);
    column->addWidget(heading);
    if (!subtitle.isEmpty()) column->addWidget(rpText(subtitle, tlTextRoles().caption, &TlColors::text3));
    column->addSpacing(12);
    // The height is fixed on the content and not on the card, so a card with a subtitle is taller
    // by that line. Whatever the content holds, a legend for instance, has to share this height.
    content->setFixedHeight(height);
    column->addWidget(content);
    return card;
}

// One figure card for rpStats. The views fill it by position, so a new or moved field changes what
// their brace lists mean.
struct RpStat {
    QString label;
    QString value;
    // An empty text leaves the note line out, and a null colour gives the muted text colour.
    ReportNote note;
    QWidget* extra = nullptr;  // beside the value
    // For a value that may be cut off or that stands for a longer name; when empty, no tooltip is
    // set.
    QString valueTip;
};

// The cards share the row in equal parts, whatever their texts, since each is added with the same
// stretch.
QWidget* rpStats(const QList<RpStat>& stats) {
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    for (const RpStat& stat : stats) {
        auto* card = new TlOutlineBox(12);
        auto* column = new QVBoxLayout(card);
        column->setContentsMargins(16, 12, 16, 12);
        column->setSpacing(2);
        column->addWidget(rpText(stat.label, tlTextRoles().caption, &TlColors::text3));
        auto* valueRow = new QHBoxLayout;
        valueRow->setSpacing(6);
        auto* value = rpText(stat.value, tlTextRoles().headline, &TlColors::text);
        if (!stat.valueTip.isEmpty()) value->setToolTip(stat.valueTip);
        // Alone, the value takes the whole row. With an extra it goes back to its natural width
        // and the extra gets the spare room, so the extra stands right beside the figure instead
        // of at the far edge.
        valueRow->addWidget(value, stat.extra ? 0 : 1);
        if (stat.extra) {
            value->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
            valueRow->addWidget(stat.extra, 1, Qt::AlignVCenter);
        }
        column->addLayout(valueRow);
        if (!stat.note.text.isEmpty()) {
            auto* note = rpText(stat.note.text, tlTextRoles().caption, stat.note.color ? stat.note.color : &TlColors::text3);
            note->setWrapping(true);
            column->addWidget(note);
        }
        // Cards in a row are as tall as the tallest one, so the spare height goes under the texts
        // and the figures stay level when a neighbour's note wraps.
        column->addStretch(1);
        layout->addWidget(card, 1);
    }
    return row;
}

// The colour square of a legend entry. It keeps the role and not a colour, so each paint takes the
// colour from the theme in force at that moment.
class RpSwatch : public QWidget {
public:
    explicit RpSwatch(TlColorRole role) : m_role(role) { setFixedSize(10, 10); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.fillPath(tlRoundedPath(QRectF(rect()), 2), TlContext::tl(this).*m_role);
    }

private:
    TlColorRole m_role;
};

QWidget* rpLegend(const QList<std::pair<QString, TlColorRole>>& entries) {
    auto* legend = new QWidget;
    auto* wrap = new TlWrapLayout(legend, 14, 6);
    for (const auto& [label, role] : entries) {
        auto* item = new QWidget;
        auto* row = new QHBoxLayout(item);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(5);
        row->addWidget(new RpSwatch(role), 0, Qt::AlignVCenter);
        auto* text = rpText(label, tlTextRoles().caption, &TlColors::text3);
        // A Qt layout counts a widget with an ignored width policy as 0 px wide, so the entry
        // would report room for its swatch alone and the wrap layout would have no true width to
        // break lines by.
        text->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        row->addWidget(text);
        wrap->addWidget(item);
    }
    return legend;
}

// The y axis column of a bar chart: labels for 0 to the maximum in three steps, over all but the 18 px
// band under the bars. Hidden from assistive technology.
class RpYAxis : public QWidget {
public:
    RpYAxis(double maximum, DeskNumberFormat format, int width) : m_max(maximum), m_format(std::move(format)) {
        setFixedWidth(width);
        setAccessibleName(QString());
        setFocusPolicy(Qt::NoFocus);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The top label is centred on the top of the plot: room above it, as above the bars.
        p.translate(0, kRpTopRoom);
        // This must stay the same sum as the bar area in RpBarColumn, or the labels no longer line
        // up with the bars. In a widget 260 px high both get 260 - 18 - 7 = 235 px.
        const qreal h = height() - 18 - kRpTopRoom;
        // The three steps match the step count that the velocity and cycle charts pass to
        // deskNiceTop when they round the maximum.
        deskYAxis(p, h, m_max, width(), TlContext::tl(this).text3, m_format, 3);
    }

private:
    double m_max;
    DeskNumberFormat m_format;
};

// One column of a bar chart: its bars stand on the bottom of the bar area and grow in; the label band
// under them. It takes the focus and reads its tooltip.
class RpBarColumn : public QWidget, public TlAccessibleControl {
public:
    // The colour role is dereferenced as soon as the bar has any height, so a bar with a positive
    // value must have one.
    struct Bar {
        double value = 0;
        TlColorRole color = nullptr;
    };
    // The maximum has to be the one given to the chart's RpYAxis, since each column scales its
    // bars by itself. The tip must make sense without the chart, because it also serves as the
    // accessible name.
    RpBarColumn(QList<Bar> bars, double maximum, qreal barWidth, QString label, QString tip)
        : m_bars(std::move(bars)), m_max(maximum), m_barWidth(barWidth), m_label(std::move(label)) {
        tlEnsureAccessibility();
        setToolTip(tip);
        setAccessibleName(tip);
        setFocusPolicy(Qt::StrongFocus);
        m_in = new TlChartIn(this);
        connect(m_in, &TlChartIn::progressed, this, [this] { update(); });
    }
    QAccessible::Role accessibleRole() const override { return QAccessible::StaticText; }

protected:
    void paintEvent(QPaintEvent*) override {
        const TlColors& c = TlContext::tl(this);
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.translate(0, kRpTopRoom);
        const qreal area = height() - 18 - kRpTopRoom;
        // Each bar takes its width plus a 3 px gap, half of it on either side, which centres the
        // group. Two 14 px bars make 34 px; in a column 60 px wide they start at 13 + 1.5 = 14.5
        // and at 31.5, evenly around the middle at 30.
        const qreal total = m_bars.size() * (m_barWidth + 3);
        qreal x = (width() - total) / 2 + 1.5;
        for (const Bar& bar : m_bars) {
            // A negative value counts as 0, and a maximum of 0 gives no bar instead of a division
            // by zero. With 235 px of area, a value of 6 out of 12 ends at 117.5 px once the
            // motion has reached 1.
            const qreal h = m_max > 0 ? area * std::max(0.0, bar.value) / m_max * m_in->t() : 0;
            if (h > 0) {
                QPainterPath path;
                const QRectF r(x, area - h, m_barWidth, h);
                // A low bar gets a smaller corner, at most half its height, so the curves do not
                // reach below its foot: a 4 px bar has a radius of 2. The two lower corners stay
                // square, as the bar stands on the axis.
                const qreal radius = std::min<qreal>(3, h / 2);
                path.moveTo(r.bottomLeft());
                path.lineTo(r.left(), r.top() + radius);
                path.quadTo(r.topLeft(), QPointF(r.left() + radius, r.top()));
                path.lineTo(r.right() - radius, r.top());
                path.quadTo(r.topRight(), QPointF(r.right(), r.top() + radius));
                path.lineTo(r.bottomRight());
                path.closeSubpath();
                p.fillPath(path, c.*bar.color);
            }
            x += m_barWidth + 3;
        }
        // The gap of 4 px and the line of 14 px fill exactly the 18 px kept free under the bars.
        tlDrawTextLine(p, QRectF(0, area + 4, width(), 14), tlTextRoles().micro, m_label,
                       Qt::AlignHCenter, c.text3);
        // The shift is taken back first, because the focus mark goes around the whole widget, the
        // room above the plot included.
        p.translate(0, -kRpTopRoom);
        if (tlShowsFocusMark(this)) tlPaintFocusMark(p, this, tlRoundedPath(QRectF(rect()).adjusted(1, 1, -1, -1), 6));
    }
    void focusInEvent(QFocusEvent* event) override {
        QWidget::focusInEvent(event);
        // The keyboard shows what the pointer would: the column's tooltip (also its accessible name).
        QToolTip::showText(mapToGlobal(QPoint(width() / 2, height() / 2)), toolTip(), this);
        // The focus mark is drawn in paintEvent, so gaining or losing the focus needs a repaint of
        // its own.
        update();
    }
    void focusOutEvent(QFocusEvent* event) override {
        QWidget::focusOutEvent(event);
        update();
    }

private:
    QList<Bar> m_bars;
    double m_max;
    qreal m_barWidth;
    QString m_label;
    TlChartIn* m_in;
};

// Draws the burndown from geometry worked out anew at each paint, so a resize or a step of the
// motion needs no stored positions to be brought up to date.
class RpBurndownCanvas : public QWidget {
public:
    explicit RpBurndownCanvas(QList<BurndownPoint> points) : m_points(std::move(points)) {
        m_in = new TlChartIn(this);
        connect(m_in, &TlChartIn::progressed, this, [this] { update(); });
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        const TlColors& c = TlContext::tl(this);
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.translate(0, kRpTopRoom);
        const QLocale locale = tlLocale(this);
        // The painter has already moved down by the top room, so the geometry gets the height
        // without it; otherwise the date labels would fall below the widget.
        const BurndownGeometry g = burndownGeometry(m_points, QSizeF(width(), height() - kRpTopRoom), m_in->t(), locale);
        // The motion lies in this clip alone: the points stand at their final places from the
        // first frame and the growing clip uncovers them from left to right.
        p.setClipRect(g.clip);
        // For an empty list the geometry holds nothing but the clip, so there is no maximum or
        // plot height to draw an axis with.
        if (m_points.isEmpty()) return;
        // Four steps here, as in the rounding of the maximum and in the five grid lines, so each
        // label stands beside a line. The locale may be captured by reference, as the function is
        // used within this paint.
        deskYAxis(p, g.plotHeight, g.maximum, 36, c.text3, [&locale](double v) { return deskAxisNumberIn(v, locale); }, 4);
        for (const BurndownGeometry::Label& label : g.dateLabels)
            deskAxisTextBelow(p, label.text, c.text3, label.x, g.plotHeight + 4);
        const qreal right = width();
        for (const qreal y : g.gridY) p.fillRect(QRectF(36, y, right - 36, 1), c.border);
        auto line = [&p](const QList<QPointF>& points, const QColor& color, qreal width) {
            if (points.size() < 2) return;
            QPainterPath path(points.first());
            for (qsizetype i = 1; i < points.size(); ++i) path.lineTo(points.at(i));
            p.strokePath(path, QPen(color, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        };
        // The order decides what covers what: the remaining line comes last and runs over the
        // scope dots, which in turn lie over the ideal line. The strokes bring their own pen, so
        // the pen switched off in between just takes the outline off the dots.
        line(g.ideal, c.text3, 1.5);
        p.setPen(Qt::NoPen);
        p.setBrush(c.amber);
        for (const QPointF& dot : g.scopeDots) p.drawEllipse(dot, 4.5, 4.5);
        line(g.remaining, c.primary, 2.5);
    }

private:
    QList<BurndownPoint> m_points;
    TlChartIn* m_in;
};

// A horizontal bar of the flow card, grown in from the left.
class RpFlowBar : public QWidget {
public:
    RpFlowBar(int count, int maximum, QColor color) : m_count(count), m_max(maximum), m_color(std::move(color)) {
        m_in = new TlChartIn(this);
        connect(m_in, &TlChartIn::progressed, this, [this] { update(); });
        setMinimumWidth(20);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        // Without this the minimum width below would give a status with no issues a small bar.
        if (m_count <= 0) return;
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const qreal room = width();
        // A small count still gets 4 px to be visible: 1 of 200 in 300 px would be 1.5 px wide. In
        // a room narrower than 4 px the lower bound shrinks with it, since std::clamp requires the
        // lower bound not to exceed the upper one.
        const qreal full = std::clamp<qreal>(m_count * room / std::max(1, m_max), std::min<qreal>(4, room), room);
        p.fillPath(tlRoundedPath(QRectF(0, height() / 2.0 - 10, full * m_in->t(), 20), 4), m_color);
    }

private:
    int m_count;
    int m_max;
    QColor m_color;
    TlChartIn* m_in;
};

// The text that takes a chart's place when there is nothing to draw. rpBox gives it the chart's
// height, so the card keeps its size.
QWidget* rpCentred(const QString& text) {
    auto* label = rpText(text, tlTextRoles().body, &TlColors::text3);
    label->setAlignment(Qt::AlignCenter);
    label->setWrapping(true);
    return label;
}

}  // namespace

// Reads the first ten characters, so a full timestamp such as "2024-03-05T22:10:00Z" counts as the
// 5th as written, without a shift to local time. A missing or unreadable date gives a dash.
QString reportShort(const std::optional<QString>& date, const QLocale& locale) {
    const QDate day = QDate::fromString(date.value_or(QString()).left(10), Qt::ISODate);
    if (!day.isValid()) return QStringLiteral("–");
    return formatDateSkeleton(day, "MMMd", locale);
}

// Compares two medians in days, where a longer cycle is the worse one. Without a current value
// there is nothing to compare; without a previous one the note just names the period. A result
// without a colour is drawn in the muted default of rpStats.
ReportNote reportCycleDelta(const AppLocalizations& l10n, std::optional<double> current, std::optional<double> previous) {
    if (!current) return {l10n.deskSrNoCompleted30()};
    if (!previous) return {l10n.deskSrLast30()};
    const double d = *current - *previous;
    // Less than 0.05 of a day, 72 minutes, counts as no change: 3.2 against 3.17 reads as the
    // same, while 4 against 2.5 reads as 1.5 days slower.
    if (d == 0 || std::abs(d) < 0.05) return {l10n.deskSrCycleSame()};
    if (d > 0) return {l10n.deskSrCycleSlower(daySpanText(l10n, d)), &TlColors::amberText};
    // The sign is dropped here because the sentence itself says which way the change went.
    return {l10n.deskSrCycleFaster(daySpanText(l10n, -d)), &TlColors::greenText};
}

// Points decide where the sprint has any, otherwise the number of issues, and an empty sprint
// gives 0. With 13 of 20 points done it gives 65, even if most of the issues are still open.
int sprintProgress(const SprintSummary& sprint) {
    if (sprint.totalPoints > 0) return saturatedRoundInt(sprint.donePoints / sprint.totalPoints * 100);
    // The cast keeps this from being an integer division, which would turn 3 of 4 issues into 0
    // instead of 75.
    if (sprint.issues >= 1) return saturatedRoundInt(double(sprint.doneIssues) / sprint.issues * 100);
    return 0;
}

// Picks the note under the progress figure. A completed sprint gets its date whatever its burndown
// says; a running one is judged by the burndown, and by its issue counts where that has no
// remaining value at all.
ReportNote sprintPaceNote(const AppLocalizations& l10n, const SprintSummary& sprint, const QList<BurndownPoint>& burndown,
                          const QLocale& locale) {
    if (sprint.isCompleted)
        return {l10n.deskSrCompletedOn(reportShort(sprint.completedAt ? sprint.completedAt : sprint.end, locale))};
    // Goes from the newest point backwards and stops at the first one that has a remaining value,
    // so days without a figure yet at the end of the list do not decide.
    for (qsizetype i = burndown.size() - 1; i >= 0; --i) {
        const BurndownPoint& point = burndown.at(i);
        if (!point.remaining) continue;
        // The margin of 0.01 absorbs rounding in the ideal line: 10.005 left against an ideal of
        // 10 is on pace, 12 left is behind.
        if (*point.remaining > point.ideal + 0.01) return {l10n.deskSrBehind(), &TlColors::amberText};
        return {l10n.deskSrOnPace(), &TlColors::greenText};
    }
    return {l10n.deskSrIssuesDone(sprint.doneIssues, sprint.issues)};
}

// Turns the points into pixel positions without painting. The plot begins 36 px in, after the axis
// labels, and ends 18 px above the bottom, where the dates go; y is 0 at the top of the plot. The
// progress t affects the clip and nothing else.
BurndownGeometry burndownGeometry(const QList<BurndownPoint>& points, const QSizeF& size, qreal t,
                                   const QLocale& locale) {
    BurndownGeometry g;
    const qreal w = size.width();
    const qreal h = size.height();
    // At the start the clip ends at 36, so the axis labels show at once, and it reaches the full
    // width at t = 1. On a canvas 436 px wide, t = 0.5 puts its right edge at 36 + 200 = 236. The
    // 4 px around it keep strokes and dots at the rim from being cut.
    g.clip = QRectF(QPointF(-4, -4), QPointF(36 + t * (w - 36), h + 4));
    const qsizetype n = points.size();
    if (n == 0) return g;
    // Starting at 1 keeps a burndown full of zeros from dividing by zero in the scaling below.
    double maximum = 1;
    for (const BurndownPoint& point : points) maximum = std::max({maximum, point.ideal, point.remaining.value_or(0)});
    // The top of the axis is a round figure, so its four steps read as round figures too.
    maximum = deskNiceTop(maximum, 4);
    g.maximum = maximum;
    const qreal plotWidth = w - 36;
    const qreal plotHeight = h - 18;
    g.plotHeight = plotHeight;
    // Dates stand under the first, middle and last point. A short list would name a point twice,
    // so repeats are dropped: one point gives one label, two points give two.
    QList<qsizetype> indices;
    for (const qsizetype k : {qsizetype(0), n / 2, n - 1})
        if (!indices.contains(k)) indices.append(k);
    for (const qsizetype k : indices) {
        // A single point stands at the left edge, since there is no step to divide by. Labels are
        // then moved in from the edges: at a width of 436 the last one goes from 436 to 416, away
        // from its point but inside the canvas.
        qreal x = n == 1 ? 36 : 36 + k * plotWidth / (n - 1);
        // Too narrow for the clamp range: keep the label at its own place.
        if (w - 20 >= 56) x = std::clamp<qreal>(x, 56, w - 20);
        const QString& date = points.at(k).date;
        const QDate day = QDate::fromString(date.left(10), Qt::ISODate);
        // A date that cannot be read is shown as it came, so the axis keeps its label.
        g.dateLabels.append({x, day.isValid() ? formatDateSkeleton(day, "MMMd", locale) : date});
    }
    const qreal step = n == 1 ? 0 : plotWidth / (n - 1);
    // Turns the scale over, as y grows downwards: with a plot 200 px high and a maximum of 20, a
    // value of 5 lies at 150 and the maximum at 0.
    auto y = [&](double v) { return plotHeight - v * plotHeight / maximum; };
    for (int i = 0; i <= 4; ++i) g.gridY.append(plotHeight * i / 4.0);
    for (qsizetype i = 0; i < n; ++i) {
        const BurndownPoint& point = points.at(i);
        const qreal x = 36 + i * step;
        g.ideal.append(QPointF(x, y(point.ideal)));
        // The ideal line has every point, the remaining line leaves out those without a value. A
        // gap in the middle is therefore bridged by a straight line, and one at the end makes the
        // line stop early.
        if (!point.remaining) continue;
        const QPointF at(x, y(*point.remaining));
        // The dot sits on the remaining line, so scope added on a day without a remaining value
        // gets no dot.
        if (point.scopeAdded > 0) g.scopeDots.append(at);
        g.remaining.append(at);
    }
    return g;
}

// One row of 36 px for each status and 24 px for the axis: 3 statuses give 132. Short lists are
// raised to 80, and 15 statuses would need 564, so the card stops at 560 and its rows scroll. The
// 36 must match the row height in flowView().
int flowCardHeight(int statuses) {
    return std::clamp(statuses * 36 + 24, 80, 560);
}

// One step for each issue up to four, so a small maximum does not put labels on fractions: a
// maximum of 2 gives two steps, where four would fall on halves. The lower bound of 1 keeps an
// axis for a maximum of 0.
int flowTicks(int maximum) {
    return std::clamp(maximum, 1, 4);
}

// ---- the tab ----

DeskProjectReports::DeskProjectReports(Container& container, QString projectId, QWidget* parent)
    : QWidget(parent), m_container(container), m_projectId(std::move(projectId)) {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    // The saved reports' fixed columns need more width than a narrow window gives: the page then scrolls
    // sideways too, instead of cutting off its right side (the create button, the last statistic).
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The viewport would otherwise fill itself with the palette's colour and hide the page behind
    // it.
    scroll->viewport()->setAutoFillBackground(false);
    outer->addWidget(scroll);
    auto* page = new QWidget;
    tlSetScrollContent(scroll, page);
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(24, 16, 24, 24);
    column->setSpacing(16);

    auto* header = new QHBoxLayout;
    auto* titles = new QVBoxLayout;
    titles->setSpacing(2);
    auto* title = rpText(QString(), tlTextRoles().section, &TlColors::text);
    tlSetAccessibleRole(title, QAccessible::Heading);
    auto* subtitle = rpText(QString(), tlTextRoles().body, &TlColors::text3);
    titles->addWidget(title);
    titles->addWidget(subtitle);
    header->addLayout(titles, 1);
    // Starts without options; the text binding below fills them in. The option values are the
    // numbers of the Report enum and are cast both ways, so a change to that enum's order has to
    // be made in the options too.
    m_segments = new TlSegmented({}, QVariant(0));
    connect(m_segments, &TlSegmented::changed, this, [this](const QVariant& value) { setReport(Report(value.toInt())); });
    header->addWidget(m_segments);
    header->addSpacing(8);
    auto* create = new TlButton(QString(), TlButtonVariant::primary);
    create->setCompact(true);
    create->setLeadingIcon(TlIcons::add);
    connect(create, &TlButton::clicked, this,
            [this] { runFor(this, showCustomReportBuilder(this, m_container, m_projectId), [] {}); });
    header->addWidget(create);
    column->addLayout(header);
    m_viewLayout = new QVBoxLayout;
    m_viewLayout->setContentsMargins(0, 0, 0, 0);
    m_viewLayout->setSpacing(12);
    column->addLayout(m_viewLayout);
    // Has to run before the first rebuild and while the view layout is still empty: the line
    // becomes its first item, and each view added later stands below it.
    makeSprintLine();
    // Kept as a member because rebuild() starts the tab order from this button.
    m_create = create;
    m_customReports = new DeskCustomReports(container, m_projectId);
    column->addWidget(m_customReports);
    column->addStretch(1);

    tlBindTexts(this, [this, title, subtitle, create](const AppLocalizations& l10n) {
        title->setText(l10n.deskSrTitle());
        subtitle->setText(l10n.deskSrSubtitle());
        create->setText(l10n.deskCrCreate());
        m_segments->setOptions({{0, l10n.deskSrSprint()}, {1, l10n.deskSrFlow()}, {2, l10n.deskSrCycle()}});
        m_segments->setSelected(int(m_report));
        // The views take their texts when they are built, so a new language needs a new view. On a
        // run before the watcher exists there is nothing to build again.
        if (m_watcher) m_watcher->rebuild();
    });
    // The callback uses the members set above, among them the create button and the custom reports
    // for the tab order, so nothing that rebuild() needs may move below this line.
    m_watcher = new StateWatcher(container, this, [this] { rebuild(); });
    m_watcher->rebuild();
}

DeskProjectReports::~DeskProjectReports() = default;

// Picking the report already shown does nothing, so its view is not rebuilt and its charts do not
// grow in again. The switch is set here as well, for calls that do not come from it.
void DeskProjectReports::setReport(Report report) {
    if (report == m_report) return;
    m_report = report;
    m_segments->setSelected(int(report));
    m_watcher->rebuild();
}

// Stores the pick and rebuilds; the new id changes the key sprintView() watches, and that is what
// brings in the other report. Without an id the sprint is the one the answer names.
void DeskProjectReports::setSprint(const std::optional<QString>& sprintId) {
    m_sprintId = sprintId;
    m_watcher->rebuild();
}

// Runs on each change of a watched value, of the report or of the sprint. The new view is built
// completely before the old one goes, and the tab order is chained again because it names the view
// by its pointer.
void DeskProjectReports::rebuild() {
    QWidget* view = m_report == Report::sprint ? sprintView() : m_report == Report::flow ? flowView() : cycleView();
    // The sprint view shows or hides the line itself, depending on its answer; the other two
    // reports have no use for it.
    if (m_report != Report::sprint) m_sprintLine->hide();
    if (m_view) {
        // Hidden at once: a replaced view must not stand beside its successor until it is deleted.
        m_view->hide();
        // Not deleted on the spot, because the rebuild may have been set off by a widget inside
        // the old view, such as the retry button, whose signal is still being handled.
        m_view->deleteLater();
    }
    m_view = view;
    m_viewLayout->addWidget(view);
    // Tab goes through the header, the sprint line, the report and the custom reports, as they read.
    tlChainTabStops(m_create, {m_sprintLine, m_view, m_customReports});
}

// The sprint line is made once and handed each answer: the picker a person just used keeps the focus, and an
// open menu stays open, while the report of the sprint picked loads under it.
void DeskProjectReports::makeSprintLine() {
    m_sprintLine = new QWidget;
    auto* wrap = new TlWrapLayout(m_sprintLine, 12, 6);
    // The chip starts without a text or choices; showSprintLine() supplies both.
    m_sprintPicker = new DeskMenuChip(QString(), TlIcon{}, false, {});
    wrap->addWidget(m_sprintPicker);
    m_sprintDates = rpText(QString(), tlTextRoles().caption, &TlColors::text3);
    m_sprintDates->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    wrap->addWidget(m_sprintDates);
    m_sprintGoal = rpText(QString(), tlTextRoles().caption, &TlColors::text2);
    m_sprintGoal->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    wrap->addWidget(m_sprintGoal);
    // Stays hidden until an answer holds a sprint, so a page that is still loading does not show
    // an empty picker.
    m_sprintLine->hide();
    m_viewLayout->addWidget(m_sprintLine);
}

// Hands the kept picker the sprints there are, the one shown ticked; while the picked one loads, the last
// answer's sprints stand with the pick ticked, and its dates and goal wait for its answer.
void DeskProjectReports::showSprintLine(const SprintReport* report) {
    const AppLocalizations& l10n = tlCatalogue(this);
    const QLocale locale = tlLocale(this);
    // The list is kept because a report still loading has none of its own, and the menu must go on
    // offering the other sprints. Calls with a report must be made with one that holds a sprint,
    // as it is dereferenced from here on.
    if (report) m_sprintChoices = report->sprints;
    // The answer's own sprint is ticked, not the pick, so the right one is marked even when nobody
    // has picked yet.
    const std::optional<QString> shownId = report ? std::optional(report->sprint->id) : m_sprintId;
    auto optionLabel = [&l10n](const SprintChoice& option) {
        return option.isActive ? l10n.deskSrActiveOption(option.name) : option.name;
    };
    // A first guess that the loop replaces when the sprint is in the list. It matters when it is
    // not: with a report the label is made from the sprint itself, while loading the chip keeps
    // its present text.
    QString label = report ? optionLabel(SprintChoice{report->sprint->id, !report->sprint->isCompleted, report->sprint->name})
                           : m_sprintPicker->text();
    QList<DeskChoice> choices;
    for (const SprintChoice& option : std::as_const(m_sprintChoices)) {
        const bool shown = option.id == shownId;
        if (shown) label = optionLabel(option);
        // The id is copied into the action, as the option belongs to a list that the next answer
        // replaces while the menu may still be open.
        choices.append({optionLabel(option), shown, [this, id = option.id] { setSprint(id); }});
    }
    m_sprintPicker->setChildren(choices);
    m_sprintPicker->setLabel(label);
    if (report) {
        const SprintSummary& sprint = *report->sprint;
        // The text for no dates needs both to be missing. With just one of them the range is still
        // shown, with a dash on the open side.
        m_sprintDates->setText(!sprint.start && !sprint.end
                                   ? l10n.deskSrNoDates()
                                   : reportShort(sprint.start, locale) + QStringLiteral(" – ") + reportShort(sprint.end, locale));
        m_sprintGoal->setText(sprint.goal ? l10n.deskSrGoal(*sprint.goal) : QString());
    }
    m_sprintDates->setVisible(report != nullptr);
    m_sprintGoal->setVisible(report && report->sprint->goal);
    m_sprintLine->show();
}

// Gives the widget to show instead of a report, or null when there is a value and the caller can
// go on to read it. The value is asked for first, so data that comes along with an error is still
// shown.
template <class T>
QWidget* reportLoadState(DeskProjectReports* owner, Container& container, const AsyncValue<T>& value,
                         std::function<void()> retry) {
    (void)container;
    if (value.hasValue()) return nullptr;
    if (value.hasError()) {
        auto* error = new TlErrorState(value.error(), true);
        // The page is the receiver, so the connection ends with it and the retry action cannot run
        // on a page already destroyed.
        QObject::connect(error, &TlErrorState::retry, owner, std::move(retry));
        return error;
    }
    return new TlSkeletonList(6);
}

// Builds the sprint report and also looks after the sprint line, which has to be right on every
// way out: kept or hidden while loading, hidden without a sprint, refilled with an answer.
QWidget* DeskProjectReports::sprintView() {
    const AppLocalizations& l10n = tlCatalogue(this);
    const QLocale locale = tlLocale(this);
    // The pick is part of the key, so each sprint has its own provider and a retry asks again for
    // exactly the one that failed.
    const SprintReportKey key{m_projectId, m_sprintId};
    const AsyncValue<SprintReport> value = m_watcher->watch(sprintReportProvider(key));
    if (QWidget* state = reportLoadState(this, m_container, value,
                                         [this, key] { m_container.invalidate(*sprintReportProvider(key)); })) {
        // A sprint picked from the line: the line stays while its report loads or fails.
        if (m_sprintChoices.isEmpty()) m_sprintLine->hide();
        else showSprintLine(nullptr);
        return state;
    }
    const SprintReport report = value.value();
    if (!report.sprint) {
        m_sprintLine->hide();
        // With the choices gone, a later load counts as a first one and hides the line, instead of
        // offering sprints from an older answer.
        m_sprintChoices.clear();
        return new TlEmptyState(l10n.deskSrNoSprintTitle(),
                                {.message = l10n.deskSrNoSprintHint(), .icon = TlIcons::directionsRun});
    }
    const SprintSummary& sprint = *report.sprint;
    auto* view = new QWidget;
    auto* column = new QVBoxLayout(view);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);

    showSprintLine(&report);

    // The figures.
    QWidget* estimated = nullptr;
    // The mark goes beside the committed figure as the card's extra widget; left null, the figure
    // has the row to itself.
    if (sprint.isCommittedEstimated) {
        auto* mark = rpText(l10n.deskSrEstimatedMark(), tlTextRoles().micro.withWeight(500), &TlColors::text3);
        mark->setToolTip(l10n.deskSrEstimatedHint());
        estimated = mark;
    }
    const ReportNote scope = sprint.scopeAddedPoints > 0
                                 ? ReportNote{l10n.deskSrScopeAddedNote(oneDecimalNumber(sprint.scopeAddedPoints, locale)), &TlColors::amberText}
                                 : ReportNote{l10n.deskSrNoScopeAdded()};
    // The cards are filled in the order of the RpStat fields: label, value, note, extra, tip. The
    // critical-bugs note passes a null colour when there are none and so stays muted.
    column->addWidget(rpStats({
        {l10n.deskSrProgress(), QString::number(sprintProgress(sprint)) + u'%', sprintPaceNote(l10n, sprint, report.burndown, locale)},
        {l10n.deskSrCommittedCompleted(), oneDecimalNumber(sprint.committedPoints, locale) + QStringLiteral(" / ") + oneDecimalNumber(sprint.donePoints, locale),
         scope, estimated},
        {l10n.deskSrOpenBugs(), QString::number(sprint.openBugs),
         {l10n.deskSrCritical(sprint.criticalBugs), sprint.criticalBugs >= 1 ? &TlColors::redText : nullptr}},
        {l10n.deskSrMedianCycle(), daySpanText(l10n, report.medianCycleDays),
         reportCycleDelta(l10n, report.medianCycleDays, report.previousMedianCycleDays)},
    }));

    // The charts.
    auto* charts = new QHBoxLayout;
    charts->setSpacing(16);
    QWidget* burndown = nullptr;
    if (report.burndown.isEmpty()) {
        burndown = rpCentred(l10n.deskSrBurndownEmpty());
    } else {
        burndown = new QWidget;
        auto* chart = new QVBoxLayout(burndown);
        chart->setContentsMargins(0, 0, 0, 0);
        chart->setSpacing(8);
        auto* canvas = new RpBurndownCanvas(report.burndown);
        canvas->setAccessibleName(l10n.deskSrBurndown());
        chart->addWidget(canvas, 1);
        chart->addWidget(rpLegend({{l10n.deskSrIdeal(), &TlColors::text3},
                                   {l10n.deskSrRemaining(), &TlColors::primary},
                                   {l10n.deskSrScopeAdded(), &TlColors::amber}}));
    }
    // The burndown gets three fifths of the width and the velocity two. Both are aligned to the
    // top, so neither card is stretched to the height of the other.
    charts->addWidget(rpBox(l10n.deskSrBurndown(), burndown), 3, Qt::AlignTop);
    QWidget* velocity = nullptr;
    if (report.velocity.isEmpty()) {
        velocity = rpCentred(l10n.deskSrVelocityEmpty());
    } else {
        // Starts at 1 so the scale has a height even when no sprint has any points.
        double maximum = 1;
        for (const VelocityEntry& entry : report.velocity)
            maximum = std::max({maximum, entry.committed.value_or(0), entry.completed});
        // Counted work: whole steps.
        maximum = deskNiceTop(maximum, 3, 1);
        velocity = new QWidget;
        auto* chart = new QVBoxLayout(velocity);
        chart->setContentsMargins(0, 0, 0, 0);
        chart->setSpacing(8);
        auto* bars = new QHBoxLayout;
        bars->setSpacing(0);
        // The axis calls this at each paint, long after this function has returned, so the locale
        // is captured by value.
        bars->addWidget(new RpYAxis(maximum, [locale](double v) { return deskAxisNumberIn(v, locale); }, 40));
        for (const VelocityEntry& entry : report.velocity) {
            // A sprint without a committed figure reads as 0 here and gets no bar for it. The
            // result has the form "Sprint 4: 20 / 17", committed before completed, in the order of
            // the two bars.
            const QString tip = entry.name + QStringLiteral(": ") + oneDecimalNumber(entry.committed.value_or(0), locale) +
                                QStringLiteral(" / ") + oneDecimalNumber(entry.completed, locale);
            // Equal stretch gives each sprint the same width; the maximum is the rounded one that
            // the axis got.
            bars->addWidget(new RpBarColumn({{entry.committed.value_or(0), &TlColors::text3}, {entry.completed, &TlColors::primary}},
                                            maximum, 14, entry.name, tip),
                            1);
        }
        chart->addLayout(bars, 1);
        chart->addWidget(rpLegend({{l10n.deskSrCommitted(), &TlColors::text3}, {l10n.deskSrCompleted(), &TlColors::primary}}));
    }
    charts->addWidget(rpBox(l10n.deskSrVelocity(), velocity), 2, Qt::AlignTop);
    column->addLayout(charts);
    return view;
}

// Builds the flow report: four figures and one bar for each status. The figures that are not in
// the answer itself, work in progress and the longest queue, are worked out from the statuses
// here.
QWidget* DeskProjectReports::flowView() {
    const AppLocalizations& l10n = tlCatalogue(this);
    const AsyncValue<FlowReport> value = m_watcher->watch(flowReportProvider(m_projectId));
    if (QWidget* state = reportLoadState(this, m_container, value,
                                         [this] { m_container.invalidate(*flowReportProvider(m_projectId)); }))
        return state;
    const FlowReport report = value.value();
    int wip = 0;
    // Starts at 1 for the scale, which is why a separate flag has to tell whether any status holds
    // an issue.
    int maximum = 1;
    std::optional<FlowStatus> queue;
    bool anyCount = false;
    for (const FlowStatus& status : report.statuses) {
        if (status.category == QLatin1String("doing")) wip += status.count;
        maximum = std::max(maximum, status.count);
        anyCount = anyCount || status.count > 0;
        // Done work is no queue, and on a tie the earlier status stays, as the comparison is
        // strict. With 5 in a first open status, 5 in "doing" and 9 in "done", the queue is the
        // first one, while the bars are still scaled to 9.
        if (status.category != QLatin1String("done") && status.count > 0 && (!queue || status.count > queue->count))
            queue = status;
    }
    const int delta = report.throughput - report.previousThroughput;
    auto* view = new QWidget;
    auto* column = new QVBoxLayout(view);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    column->addWidget(rpText(report.sprintName ? l10n.deskSrFlowScopeSprint(*report.sprintName) : l10n.deskSrFlowScopeAll(), tlTextRoles().caption, &TlColors::text3));
    // A negative number brings its own minus sign, so just the plus has to be added: 15 against 12
    // reads "+3", 12 against 15 reads "-3".
    const QString deltaText = delta > 0 ? u'+' + QString::number(delta) : QString::number(delta);
    column->addWidget(rpStats({
        {l10n.deskSrWip(), QString::number(wip), {l10n.deskSrWipNote()}},
        {l10n.deskSrQueue(), queue ? queue->name : QStringLiteral("–"),
         {queue ? l10n.deskSrIssueCount(queue->count) : l10n.deskSrNoOpen()}, nullptr, queue ? queue->name : QString()},
        {l10n.deskSrBlocked(), QString::number(report.blocked),
         report.blocked >= 1 ? ReportNote{l10n.deskSrNeedsAttention(), &TlColors::redText} : ReportNote{l10n.deskSrNothingBlocked()}},
        {l10n.deskSrThroughput(), QString::number(report.throughput),
         delta == 0 ? ReportNote{l10n.deskSrThroughputNote(report.throughputDays)}
                    : ReportNote{l10n.deskSrThroughputDelta(deltaText, report.throughputDays),
                                 delta > 0 ? &TlColors::greenText : &TlColors::amberText}},
    }));
    // Depends on the number of statuses and not on their counts, so the card keeps its height when
    // the last issue is gone and the empty text takes the place of the bars.
    const int height = flowCardHeight(int(report.statuses.size()));
    QWidget* content = nullptr;
    if (!anyCount) {
        content = rpCentred(l10n.deskSrFlowEmpty());
    } else {
        auto* rowsHost = new QWidget;
        auto* rows = new QVBoxLayout(rowsHost);
        rows->setContentsMargins(0, 0, 0, 0);
        rows->setSpacing(0);
        const TlColors& c = TlContext::tl(this);
        for (const FlowStatus& status : report.statuses) {
            auto* row = new QWidget;
            row->setFixedHeight(36);
            row->setAccessibleName(status.name + QStringLiteral(": ") + QString::number(status.count));
            auto* line = new QHBoxLayout(row);
            line->setContentsMargins(0, 0, 0, 0);
            line->setSpacing(0);
            auto* name = rpText(status.name, tlTextRoles().caption, &TlColors::text2);
            name->setFixedWidth(180);
            // Replaces the ignored width policy from rpText, so the column counts with its 180 px
            // in the layout and all bars start at the same place. The vertical policy is left as
            // it was.
            name->setSizePolicy(QSizePolicy::Fixed, name->sizePolicy().verticalPolicy());
            name->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            name->setToolTip(status.name);
            line->addWidget(name);
            line->addSpacing(12);
            const QColor color = status.color ? colorFromHex(*status.color) : tlDefaultHexFallback();
            line->addWidget(new RpFlowBar(status.count, maximum, color), 1);
            line->addSpacing(10);
            auto* count = rpText(QString::number(status.count), tlTextRoles().bodyStrong, &TlColors::text);
            count->setFixedWidth(40);
            count->setSizePolicy(QSizePolicy::Fixed, count->sizePolicy().verticalPolicy());
            line->addWidget(count);
            rows->addWidget(row);
        }
        // Keeps the axis at the bottom where the card is taller than its rows: a single status
        // needs 60 px but the card has at least 80.
        rows->addStretch(1);
        const QLocale locale = tlLocale(this);
        // The two insets repeat the row's measures and must change with them: 180 px of name and
        // 12 px of space make 192 on the left, 10 px of space and 40 px of count make 50 on the
        // right. Otherwise the ticks no longer stand under the bars.
        rows->addWidget(new DeskBarAxis(maximum, [locale](double v) { return deskAxisNumberIn(v, locale); }, c.text3, 192, 50,
                                        flowTicks(maximum)));
        // A long list of statuses scrolls inside the card, the axis under its rows.
        auto* scroll = new QScrollArea;
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setWidgetResizable(true);
        // With no sideways scrolling the bars give way in a narrow card, down to their minimum
        // width of 20 px, while names and counts keep theirs.
        scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        scroll->viewport()->setAutoFillBackground(false);
        tlSetScrollContent(scroll, rowsHost);
        content = scroll;
    }
    column->addWidget(rpBox(l10n.deskSrFlowTitle(), content, height));
    return view;
}

// Builds the cycle-time report: a sentence that defines the measure, four figures and a bar for
// each week's median.
QWidget* DeskProjectReports::cycleView() {
    const AppLocalizations& l10n = tlCatalogue(this);
    const QLocale locale = tlLocale(this);
    const AsyncValue<CycleTimeReport> value = m_watcher->watch(cycleReportProvider(m_projectId));
    if (QWidget* state = reportLoadState(this, m_container, value,
                                         [this] { m_container.invalidate(*cycleReportProvider(m_projectId)); }))
        return state;
    const CycleTimeReport report = value.value();
    auto* view = new QWidget;
    auto* column = new QVBoxLayout(view);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    auto* definition = rpText(l10n.deskSrCycleDefinition(), tlTextRoles().caption, &TlColors::text3);
    definition->setWrapping(true);
    column->addWidget(definition);
    const std::optional<OldestActiveItem>& oldest = report.oldest;
    // The oldest item is shown by its key, with its name as the tooltip, and its note turns amber
    // from an age of 10 days. Without such an item the value is a dash and the tooltip stays
    // empty.
    column->addWidget(rpStats({
        {l10n.deskSrMedianCycle(), daySpanText(l10n, report.median), reportCycleDelta(l10n, report.median, report.previousMedian)},
        {l10n.deskSrP85(), daySpanText(l10n, report.p85), {l10n.deskSrCompleted30(report.completed)}},
        {l10n.deskSrOldest(), oldest ? oldest->key : QStringLiteral("–"),
         oldest ? ReportNote{l10n.deskSrInProgressFor(daySpanText(l10n, oldest->ageDays)),
                             oldest->ageDays >= 10 ? &TlColors::amberText : nullptr}
                : ReportNote{l10n.deskSrNothingInProgress()},
         nullptr, oldest ? oldest->name : QString()},
        {l10n.deskSrReopened(), QString::number(report.reopened),
         {l10n.deskSrLast30(), report.reopened >= 1 ? &TlColors::amberText : nullptr}},
    }));
    QWidget* content = nullptr;
    if (report.trend.isEmpty()) {
        content = rpCentred(l10n.deskSrCycleTrendEmpty());
    } else {
        // The floor is far below a day because medians may be fractions of one: with a floor of 1,
        // a median of 0.2 days would fill a fifth of the height at best. It still keeps weeks with
        // a median of 0 from giving an empty scale.
        double maximum = 0.01;
        for (const CycleTrendWeek& week : report.trend) maximum = std::max(maximum, week.median);
        maximum = deskNiceTop(maximum, 3);
        content = new QWidget;
        auto* bars = new QHBoxLayout(content);
        bars->setContentsMargins(0, 0, 0, 0);
        bars->setSpacing(0);
        // The axis keeps this handle in its format function and uses it at later paints, so the
        // catalogue stays alive for it after the reference taken above has gone out of use.
        const std::shared_ptr<const AppLocalizations> texts = tlCatalogueHandle(this);
        bars->addWidget(new RpYAxis(maximum, [texts](double v) { return daySpanText(*texts, v); }, 64));
        for (const CycleTrendWeek& week : report.trend) {
            const QString label = reportShort(week.week, locale);
            // The column has room for a short date alone, so the median and the number behind it
            // are given in the tip, which is read out as well.
            const QString tip = l10n.deskSrCycleTrendTip(label, daySpanText(l10n, week.median), week.count);
            bars->addWidget(new RpBarColumn({{week.median, &TlColors::primary}}, maximum, 18, label, tip), 1);
        }
    }
    column->addWidget(rpBox(l10n.deskSrCycleTrend(), content, 260, l10n.deskSrCycleTrendRange()));
    return view;
}

}  // namespace tallowen

#include "moc_desk_project_reports.cpp"
