/*
 * Shows a project's custom reports as a card with one line per report, a dialog that builds a new
 * one with a live preview, and a dialog that shows and exports a saved one. The card and both
 * dialogs work alike: a StateWatcher runs their rebuild method, which reads providers through
 * `watch` and swaps in a view for loading, error or data. Report data becomes coloured, labelled
 * items, and CustomReportVisualView picks the figure, bars, table, donut or line chart for them.
 * Creating or deleting a report invalidates the report list's provider, which is how the card
 * learns of the change.
 */
#include "desktop/pages/project/desk_custom_reports.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolTip>
#include <QVBoxLayout>
#include <cmath>

#include "core/state/container.h"
#include "core/state/state.h"
#include "core/state/state_watcher.h"
#include "core/theme/tl_icon.h"
#include "core/theme/tl_theme.h"
#include "core/utils/async.h"
#include "core/utils/errors.h"
#include "core/widgets/desk_chart_axes.h"
#include "core/widgets/desk_doughnut.h"
#include "core/widgets/tl_accessible.h"
#include "core/widgets/tl_button.h"
#include "core/widgets/tl_chart_motion.h"
#include "core/widgets/tl_dialog.h"
#include "core/widgets/tl_icon_button.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_menu_chip.h"
#include "core/widgets/tl_notice.h"
#include "core/widgets/tl_overlay.h"
#include "core/widgets/tl_page.h"
#include "core/widgets/tl_paint.h"
#include "core/widgets/tl_spinner.h"
#include "core/widgets/tl_state_views.h"
#include "core/widgets/tl_text_binding.h"
#include "core/widgets/tl_text_field.h"
#include "core/widgets/tl_texts.h"
#include "core/widgets/tl_wrap_layout.h"
#include "desktop/pages/project/planning_form.h"
#include "desktop/pages/project/task_dialog_frame.h"
#include "desktop/utils/desk_export.h"
#include "features/auth/application/auth_controller.h"
#include "l10n/gen/app_localizations.h"

namespace tallowen {

namespace {

// The horizontal policy is Ignored so that a long text can't widen its row or dialog: the label
// takes the width its layout leaves it. A label that must keep its own width has to set another
// policy afterwards, as the card's subtitle does.
TlLabel* crText(const QString& text, const TlTextStyle& style, TlColorRole role) {
    auto* label = new TlLabel(text);
    label->setFixedStyle(style, role);
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    return label;
}

TlTextStyle crStyle(qreal size, int weight = 400) {
    return TlTextStyle{size, weight, 1.3, 0, {}, false};
}

// Makes one CSV field: quotes inside are doubled and the whole is quoted, so commas and line
// breaks in a name stay within the field. With `guard`, a text whose first character a spreadsheet
// could take for the start of a formula gets an apostrophe in front, so =A1 is written as "'=A1".
// The apostrophe goes in before the quoting, or it would stand outside the field. An empty text
// becomes a pair of quotes.
QString crCell(const QString& text, bool guard) {
    QString cell = text;
    if (guard && !cell.isEmpty()) {
        const QChar first = cell.at(0);
        if (first == u'=' || first == u'+' || first == u'-' || first == u'@' || first == u'\t' || first == u'\r')
            cell.prepend(u'\'');
    }
    cell.replace(u'"', QStringLiteral("\"\""));
    return u'"' + cell + u'"';
}

// The order matters: customReportItems gives these colours out by row position and starts again
// after the last. The list must not be empty, because that position is taken modulo its size.
QList<QColor> crPalette(const TlColors& c) {
    return {c.primary, c.green, c.amber, c.red, c.violet, c.primaryText, c.greenText, c.amberText};
}

// The horizontal bars, the table or the donut's legend of a report, painted: only the lines in view cost
// anything, so a report of many thousand rows opens and scrolls as lightly as one of ten.
enum class CustomLines { bars, table, legend };

// `m_items` and `m_values` run in parallel: the value at an index is the formatted text of the
// item at that index, so both lists must have the same length. One widget paints the three kinds
// because they share the fixed line height, from which painting and tooltips work out the line at
// a given y.
class CustomLinesView : public QWidget {
public:
    CustomLinesView(QList<CustomReportItem> items, QStringList values, double maximum, CustomLines kind,
                    QString groupHead = {}, QString metricHead = {})
        : m_items(std::move(items)),
          m_values(std::move(values)),
          m_max(maximum),
          m_table(kind == CustomLines::table),
          m_legend(kind == CustomLines::legend),
          m_groupHead(std::move(groupHead)),
          m_metricHead(std::move(metricHead)) {
        // A legend line: a line of text and the gap below it.
        m_lineHeight = m_table ? 34 : m_legend ? 23 : 32;
        // The widget is as tall as its lines together and the scroll area around it moves it, so a
        // table of 10 items is 11 * 34 = 374 px tall. paintEvent relies on this when it turns the
        // exposed strip into line numbers.
        setFixedHeight(int(lines() * m_lineHeight));
        // The bars alone grow in, so `m_in` stays null for the table and the legend, and code that
        // reads it has to allow for that.
        if (kind == CustomLines::bars) {
            m_in = new TlChartIn(this);
            connect(m_in, &TlChartIn::progressed, this, [this] { update(); });
        }
        setMouseTracking(true);
    }
    int lines() const { return int(m_items.size()) + (m_table ? 1 : 0); }

protected:
    bool event(QEvent* event) override {
        // Tooltips belong to the bars, which have no heading line, so the line under the pointer
        // is the item's index: y 70 / 32 gives index 2, the third bar. The label may be elided in
        // its 150 px, and the tooltip gives it in full.
        if (event->type() == QEvent::ToolTip && !m_table && !m_legend) {
            auto* help = static_cast<QHelpEvent*>(event);
            const int index = int(help->pos().y() / m_lineHeight);
            if (index >= 0 && index < m_items.size())
                QToolTip::showText(help->globalPos(), m_items.at(index).label + QStringLiteral(": ") + m_values.at(index), this);
            return true;
        }
        return QWidget::event(event);
    }
    void paintEvent(QPaintEvent* event) override {
        const TlColors& c = TlContext::tl(this);
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRect exposed = event->rect();
        const int first = std::max(0, int(exposed.top() / m_lineHeight));
        const int last = std::min(lines() - 1, int(exposed.bottom() / m_lineHeight));
        const qreal w = width();
        for (int line = first; line <= last; ++line) {
            const QRectF r(0, line * m_lineHeight, w, m_lineHeight);
            if (m_legend) {
                // The dot, the label and the value as wide as it needs, on a line of text at the top.
                const QRectF text(r.left(), r.top(), w, m_lineHeight - 6);
                p.setPen(Qt::NoPen);
                p.setBrush(m_items.at(line).color);
                p.drawEllipse(QRectF(0, text.center().y() - 5, 10, 10));
                // The value takes its width first and the label gets what is left. At a width of
                // 200 with a value 50 wide, the value stands from 150 to 200 and the label from 18
                // to 142, which leaves 8 px between them. In a very narrow legend both widths stop
                // at 0 rather than turn negative.
                const qreal valueWidth = std::min(tlTextWidth(crStyle(12.5), m_values.at(line)), std::max<qreal>(0, w - 18));
                tlDrawTextLine(p, QRectF(w - valueWidth, text.top(), valueWidth, text.height()), crStyle(12.5),
                               m_values.at(line), Qt::AlignRight, c.text2);
                tlDrawTextLine(p, QRectF(18, text.top(), std::max<qreal>(0, w - valueWidth - 8 - 18), text.height()),
                               crStyle(12.5), m_items.at(line).label, Qt::AlignLeft, c.text);
                continue;
            }
            if (m_table) {
                p.fillRect(QRectF(r.left(), r.bottom() - 1, r.width(), 1), c.border);
                if (line == 0) {
                    tlDrawTextLine(p, r.adjusted(8, 0, -176, 0), crStyle(12, 600), m_groupHead, Qt::AlignLeft, c.text3);
                    tlDrawTextLine(p, QRectF(w - 168, r.top(), 160, r.height()), crStyle(12, 600), m_metricHead,
                                   Qt::AlignRight, c.text3);
                    continue;
                }
                const int i = line - 1;
                tlDrawTextLine(p, r.adjusted(8, 0, -176, 0), crStyle(13), m_items.at(i).label, Qt::AlignLeft, c.text);
                tlDrawTextLine(p, QRectF(w - 168, r.top(), 160, r.height()), TlTextStyle{13, 500, 1.3, 0, {}, true},
                               m_values.at(i), Qt::AlignRight, c.text);
                continue;
            }
            const CustomReportItem& item = m_items.at(line);
            tlDrawTextLine(p, QRectF(0, r.top(), 150, r.height()), crStyle(12.5), item.label, Qt::AlignRight, c.text2);
            // The bar's room is what the label (150), the value (70) and the two gaps of 10 leave.
            // Bars start at x 160, so the longest ends at w - 80, 10 px before its value. At a
            // width of 640 the room is 400, and a value of 5 with a maximum of 10 gives a bar of
            // 200 once the motion is complete.
            const qreal room = std::max<qreal>(0, w - 150 - 70 - 20);
            const qreal t = m_in ? m_in->t() : 1;
            // A maximum of 0 means that no item is above 0, so no bar is drawn and nothing is
            // divided by it. A negative value gets no bar either, but its label and number still
            // show.
            const qreal barWidth = m_max > 0 ? std::max<qreal>(0, room * item.value / m_max) * t : 0;
            if (barWidth > 0)
                p.fillPath(tlRoundedPath(QRectF(160, r.center().y() - 9, barWidth, 18), 4), item.color);
            tlDrawTextLine(p, QRectF(w - 70, r.top(), 70, r.height()), TlTextStyle{12.5, 500, 1.3, 0, {}, true},
                           m_values.at(line), Qt::AlignLeft, c.text2);
        }
    }

private:
    QList<CustomReportItem> m_items;
    QStringList m_values;
    // The largest value, counted from 0: CustomReportVisualView starts its search there, so this
    // is 0 when no value is positive.
    double m_max;
    bool m_table;
    bool m_legend;
    QString m_groupHead;
    QString m_metricHead;
    // The constructor sets this by kind before it fixes the widget's height; changing it later
    // would leave that height wrong.
    qreal m_lineHeight = 32;
    TlChartIn* m_in = nullptr;
};

// The line chart's canvas.
class CustomLineCanvas : public QWidget {
public:
    // `format` turns an axis value into its text and runs again on each paint, so it must stay
    // callable for as long as the canvas lives.
    CustomLineCanvas(QList<double> values, double maximum, std::function<QString(double)> format)
        : m_values(std::move(values)), m_max(maximum), m_format(std::move(format)) {
        m_in = new TlChartIn(this);
        connect(m_in, &TlChartIn::progressed, this, [this] { update(); });
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        const TlColors& c = TlContext::tl(this);
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The geometry is worked out anew on each paint from the current size and the motion's
        // progress, so a resize or a step of the motion needs no more than an update().
        const CustomLineGeometry g = customLineGeometry(m_values, m_max, QSizeF(size()), m_in->t());
        // The clip is in the widget's coordinates and has to be set before the translate below;
        // after it, the clip would move 56 px to the right. Growing with the progress, it uncovers
        // the plot from left to right, while the axis texts in the first 56 px show from the
        // start.
        p.setClipRect(g.clip);
        const qreal h = height();
        // Five axis texts from the bottom up, at quarters of the axis top. A maximum of 46 gives
        // an axis top of 50 and the texts 0, 12.5, 25, 37.5 and 50, before `m_format` rounds them
        // and adds the unit.
        for (int i = 0; i <= 4; ++i) {
            const qreal y = h * (1 - i / 4.0);
            deskAxisText(p, m_format(g.axisTop * i / 4.0), c.text3, 50, std::clamp<qreal>(y, 6, h - 6));
        }
        // From here on x is counted from the left edge of the plot, as customLineGeometry gives
        // its points.
        p.translate(56, 0);
        // The lowest grid line lies at y = h, just below the last row of pixels, so it is pulled
        // up by one to be seen.
        for (const qreal y : g.gridY) p.fillRect(QRectF(0, std::min(y, h - 1), width() - 56, 1), c.border);
        if (g.points.isEmpty()) return;
        QPainterPath path(g.points.first());
        for (qsizetype i = 1; i < g.points.size(); ++i) path.lineTo(g.points.at(i));
        // A single point has no line to draw, and its dot alone shows it.
        if (g.points.size() > 1) p.strokePath(path, QPen(c.primary, 2));
        p.setPen(Qt::NoPen);
        p.setBrush(c.primary);
        for (const QPointF& point : g.points) p.drawEllipse(point, 3.5, 3.5);
    }

private:
    QList<double> m_values;
    double m_max;
    std::function<QString(double)> m_format;
    TlChartIn* m_in;
};

// The line chart's labels under it, one per point in a column of its own, painted (elided to the column)
// rather than made: a chart of thousands of points costs what one of ten does. Each column's tooltip reads
// "label: value".
class CustomLineLabels : public QWidget {
public:
    // The same 56 is used by CustomLineCanvas when it shifts its plot and by customLineGeometry
    // when it takes the axis off the width. The three must agree, or the labels no longer stand
    // under their points.
    static constexpr int kLeft = 56;  // where the plot starts

    CustomLineLabels(QStringList labels, QStringList values) : m_labels(std::move(labels)), m_values(std::move(values)) {
        setFixedHeight(int(std::ceil(crStyle(11).lineHeight())));
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

protected:
    bool event(QEvent* event) override {
        if (event->type() == QEvent::ToolTip) {
            auto* help = static_cast<QHelpEvent*>(event);
            // A column without a label, or the strip under the axis, gives -1, and then the
            // tooltip of the column left before is taken away rather than left standing.
            const int index = columnAt(help->pos().x());
            if (index >= 0) QToolTip::showText(help->globalPos(), m_labels.at(index) + QStringLiteral(": ") + m_values.at(index), this);
            else QToolTip::hideText();
            return true;
        }
        return QWidget::event(event);
    }
    void paintEvent(QPaintEvent* event) override {
        if (m_labels.isEmpty()) return;
        const TlColors& c = TlContext::tl(this);
        QPainter p(this);
        const qreal column = columnWidth();
        // Only columns touched by the exposed strip are painted. A strip that begins under the
        // axis gives a negative number here, which is raised to 0, and `last` is held to the last
        // label.
        const int first = std::max(0, int((event->rect().left() - kLeft) / column));
        const int last = std::min(int(m_labels.size()) - 1, int((event->rect().right() - kLeft) / column));
        for (int i = first; i <= last; ++i)
            tlDrawTextLine(p, QRectF(kLeft + i * column, 0, column, height()), crStyle(11), m_labels.at(i), Qt::AlignHCenter,
                           c.text3);
    }

private:
    // The floor keeps the width above 0 when the widget is no wider than the axis strip, since
    // callers divide by it. The count is taken as at least 1 for the same reason.
    qreal columnWidth() const { return std::max<qreal>(1e-6, qreal(width() - kLeft) / std::max<qsizetype>(1, m_labels.size())); }
    // Returns the label index under `x`, or -1 left of the plot and past the last column. At a
    // width of 356 with 3 labels a column is 100 wide: x 256 gives 2, and x 356 would give 3,
    // which is out of range and becomes -1.
    int columnAt(int x) const {
        if (x < kLeft || m_labels.isEmpty()) return -1;
        const int index = int((x - kLeft) / columnWidth());
        return index < m_labels.size() ? index : -1;
    }

    QStringList m_labels;
    QStringList m_values;
};

// A small rounded label of the report dialog's tags.
class CrTag : public QWidget {
public:
    explicit CrTag(QString text) : m_text(std::move(text)) {
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }
    // The 17 is the 8 px of padding on either side that paintEvent takes off again, and 1 px to
    // make up for the cut fraction: a text 40.6 wide gives 40 + 17 = 57, which leaves 41 for it.
    QSize sizeHint() const override { return QSize(int(tlTextWidth(crStyle(12, 500), m_text)) + 17, 22); }

protected:
    void paintEvent(QPaintEvent*) override {
        const TlColors& c = TlContext::tl(this);
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.fillPath(tlRoundedPath(QRectF(rect()), 6), c.surface2);
        tlDrawTextLine(p, QRectF(rect()).adjusted(8, 0, -8, 0), crStyle(12, 500), m_text, Qt::AlignLeft, c.text2);
    }

private:
    QString m_text;
};

// A step's number in a small filled circle.
class CrStepBadge : public QWidget {
public:
    explicit CrStepBadge(int number) : m_number(number) { setFixedSize(22, 22); }

protected:
    void paintEvent(QPaintEvent*) override {
        const TlColors& c = TlContext::tl(this);
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(c.primarySoft);
        p.drawEllipse(QRectF(rect()));
        tlDrawTextLine(p, QRectF(rect()), crStyle(12, 700), QString::number(m_number), Qt::AlignHCenter, c.primaryText);
    }

private:
    int m_number;
};

// A report's name that opens it: a click, Return or Space.
class CrLink : public TlLabel {
public:
    // The focus policy lets Tab reach the name, which a plain label would not allow, and the keys
    // below depend on that focus.
    CrLink(const QString& text, std::function<void()> onOpen) : TlLabel(text), m_open(std::move(onOpen)) {
        setFixedStyle(crStyle(13.5, 600), &TlColors::text);
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::StrongFocus);
        setAccessibleName(text);
    }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton && m_open) m_open();
    }
    void keyPressEvent(QKeyEvent* event) override {
        // A key that opens the report ends here; others, and these too when there is no handler,
        // go on to the label so that its own handling and the parents' still work.
        if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space) && m_open) {
            m_open();
            return;
        }
        TlLabel::keyPressEvent(event);
    }
    void paintEvent(QPaintEvent* event) override {
        // The label paints first, so the focus mark lies over it and isn't covered.
        TlLabel::paintEvent(event);
        if (hasFocus()) {
            QPainter p(this);
            p.setRenderHint(QPainter::Antialiasing);
            tlPaintFocusMark(p, this, tlRoundedPath(QRectF(rect()).adjusted(1, 1, -1, -1), 4));
        }
    }

private:
    std::function<void()> m_open;
};

QWidget* crCentredText(const QString& text, TlColorRole role) {
    auto* label = crText(text, crStyle(13), role);
    label->setAlignment(Qt::AlignCenter);
    label->setWrapping(true);
    return label;
}

// Takes ownership of `content`. The content follows the width of the view and scrolls vertically
// when it is taller, so it must cope with being narrow: there is no horizontal scroll bar to reach
// what lies beyond the edge.
QScrollArea* crScroll(QWidget* content) {
    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    scroll->setWidget(content);
    // This has to come after setWidget, which switches the background filling of its widget on.
    // Set earlier, it would be undone and the content would paint a background over the card.
    content->setAutoFillBackground(false);
    return scroll;
}

// A box with a 1 px border and rounded corners on the surface.
class CrCard : public QWidget {
public:
    explicit CrCard(qreal radius = 14) : m_radius(radius) {}

protected:
    void paintEvent(QPaintEvent*) override {
        const TlColors& c = TlContext::tl(this);
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // Half a pixel in on each side, so that the 1 px border lies on whole pixels and within
        // the widget instead of being blurred or cut at the edge.
        const QPainterPath path = tlRoundedPath(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), m_radius);
        p.fillPath(path, c.surface);
        p.strokePath(path, QPen(c.border, 1));
    }

private:
    qreal m_radius;
};

}  // namespace

// ---- labels ----

QString crSourceName(const AppLocalizations& l10n, CustomReportSource source) {
    // As in the name functions below, one value breaks out and is answered after the switch. That
    // gives a return on every path without a default label, so a compiler that checks enum
    // switches can point out a value added later and not handled here.
    switch (source) {
    case CustomReportSource::items: return l10n.deskCrSrcItems();
    case CustomReportSource::sprints: return l10n.deskCrSrcSprints();
    case CustomReportSource::releases: return l10n.deskCrSrcReleases();
    case CustomReportSource::time: break;
    }
    return l10n.deskTgTitle();
}

QString crMetricName(const AppLocalizations& l10n, CustomReportMetric metric, CustomReportSource source) {
    // The same metric has another name where a source counts finished work: points of sprints and
    // releases are completed points, and the count of sprints is a completed count. The count of
    // releases keeps the general name. These cases have to be settled before the switch, which
    // looks at the metric alone.
    const bool delivery = source == CustomReportSource::sprints || source == CustomReportSource::releases;
    if (metric == CustomReportMetric::points && delivery) return l10n.deskCrMCompletedPoints();
    if (metric == CustomReportMetric::count && source == CustomReportSource::sprints) return l10n.deskCrMCompletedCount();
    switch (metric) {
    case CustomReportMetric::count: return l10n.deskCrMCount();
    case CustomReportMetric::points: return l10n.deskCrMPoints();
    case CustomReportMetric::cycle: return l10n.deskSrCycle();
    case CustomReportMetric::blocked: return l10n.deskCrMBlocked();
    case CustomReportMetric::time: return l10n.timeLogged();
    case CustomReportMetric::committed: break;
    }
    return l10n.deskCrMCommitted();
}

QString crGroupName(const AppLocalizations& l10n, CustomReportGroup group) {
    switch (group) {
    case CustomReportGroup::assignee: return l10n.deskCrGAssignee();
    case CustomReportGroup::status: return l10n.deskColStatus();
    case CustomReportGroup::epic: return l10n.deskCrGEpic();
    case CustomReportGroup::priority: return l10n.priority();
    case CustomReportGroup::type: return l10n.deskCrGType();
    case CustomReportGroup::sprint: return l10n.deskSrSprint();
    case CustomReportGroup::release: break;
    }
    return l10n.deskCrGRelease();
}

QString crFilterName(const AppLocalizations& l10n, CustomReportFilter filter) {
    switch (filter) {
    case CustomReportFilter::all: return l10n.deskCrFAll();
    case CustomReportFilter::active: return l10n.deskCrFActive();
    case CustomReportFilter::bugs: return l10n.deskCrFBugs();
    case CustomReportFilter::blocked: break;
    }
    return l10n.deskCrFBlocked();
}

QString crVisualName(const AppLocalizations& l10n, CustomReportVisual visual) {
    switch (visual) {
    case CustomReportVisual::bar: return l10n.deskCrVBar();
    case CustomReportVisual::line: return l10n.deskCrVLine();
    case CustomReportVisual::donut: return l10n.deskCrVDonut();
    case CustomReportVisual::table: return l10n.deskCrVTable();
    case CustomReportVisual::kpi: break;
    }
    return l10n.deskCrVKpi();
}

QString crVisibilityName(const AppLocalizations& l10n, CustomReportVisibility visibility) {
    return visibility == CustomReportVisibility::project ? l10n.project() : l10n.deskCrPrivate();
}

QString crRowLabel(const AppLocalizations& l10n, const CustomReportRow& row, CustomReportGroup group) {
    // Types are named by their key, so they appear in the user's language whatever label came with
    // the row. An unknown key falls back to the row's label and, without one, to the key itself. A
    // type row without a key goes on to the rules below.
    if (group == CustomReportGroup::type && row.key) {
        const QString& key = *row.key;
        if (key == QLatin1String("story")) return l10n.deskCrTypeStory();
        if (key == QLatin1String("bug")) return l10n.deskCrTypeBug();
        if (key == QLatin1String("subtask")) return l10n.deskCrTypeSubtask();
        if (key == QLatin1String("epic")) return l10n.deskCrGEpic();
        if (key == QLatin1String("task")) return l10n.deskCpaTypeTask();
        return row.label ? *row.label : key;
    }
    // An empty label counts as no label. Such a row holds what belongs to no group, and it gets a
    // name that says so for the grouping in use, for instance the text for no assignee.
    if (row.label && !row.label->isEmpty()) return *row.label;
    switch (group) {
    case CustomReportGroup::assignee: return l10n.deskCrNoneAssignee();
    case CustomReportGroup::status: return l10n.deskCrNoneStatus();
    case CustomReportGroup::epic: return l10n.deskCrNoneEpic();
    case CustomReportGroup::priority: return l10n.deskCrNonePriority();
    case CustomReportGroup::type: return l10n.deskCpaTypeTask();
    case CustomReportGroup::sprint: return l10n.deskCrNoneSprint();
    case CustomReportGroup::release: break;
    }
    return l10n.deskCrNoneRelease();
}

QString crNum(double value) {
    // Not a number or endless: the service sends neither; show them as 0 rather than as words.
    if (!std::isfinite(value)) return QStringLiteral("0");
    // Rounds to one decimal and drops it when it is 0: 12.34 becomes 123 tenths and shows as 12.3,
    // while 12.96 becomes 130 tenths and shows as 13.
    const double tenths = std::round(value * 10);  // std::round rounds halves away from zero
    // Catches small negative values too: -0.04 rounds to a negative zero, which would otherwise be
    // printed with a minus sign.
    if (tenths == 0) return QStringLiteral("0");
    const double shown = tenths / 10;
    const bool whole = std::fmod(tenths, 10) == 0;
    return QString::number(shown, 'f', whole ? 0 : 1);
}

QString crValue(const AppLocalizations& l10n, std::optional<double> value, CustomReportUnit unit) {
    // An absent value shows as a dash, which keeps it apart from a measured 0.
    if (!value) return QStringLiteral("–");
    switch (unit) {
    case CustomReportUnit::count: return crNum(*value);
    case CustomReportUnit::points: return l10n.deskCrPoints(crNum(*value));
    case CustomReportUnit::days:
        // Less than a day is shown in whole hours: 0.5 days gives 12 hours, and 1.5 days stays 1.5
        // days. Negative values also take the hours branch and end at 0.
        if (*value >= 1) return l10n.deskSrDays(crNum(*value));
        return l10n.deskSrHours(QString::number(std::max(0.0, std::round(*value * 24)), 'f', 0));
    case CustomReportUnit::hours: break;
    }
    return l10n.deskSrHours(crNum(*value));
}

// Makes a file name from a report's name: ASCII letters and digits stay, in lower case, and a run
// of anything else becomes one hyphen. The hyphen is written when the next kept character arrives,
// so none stands at either end. "Q3: Velocity!" gives q3-velocity, and "Café Report" gives
// caf-report since the accented letter is not kept. A name with nothing to keep becomes "report".
QString crSlug(const QString& name) {
    const QString lower = name.toLower();
    QString slug;
    bool gap = false;
    for (const QChar ch : lower) {
        if ((ch >= u'a' && ch <= u'z') || (ch >= u'0' && ch <= u'9')) {
            if (gap && !slug.isEmpty()) slug += u'-';
            gap = false;
            slug += ch;
        } else {
            gap = true;
        }
    }
    return slug.isEmpty() ? QStringLiteral("report") : slug;
}

QByteArray customReportCsv(const AppLocalizations& l10n, const CustomReport& report, const CustomReportData& data) {
    const CustomReportDefinition& d = report.definition;
    QStringList lines;
    lines.reserve(data.rows.size() + 1);
    lines.append(crCell(crGroupName(l10n, d.group), true) + u',' +
                 crCell(crMetricName(l10n, d.metric, d.source), true));
    // Labels are guarded against being read as formulas, but values are not: crNum writes digits,
    // a point and perhaps a minus sign, and an apostrophe before that minus would turn a negative
    // number into text. The unit is left out, so days below 1 stay a fraction here, unlike in
    // crValue.
    for (const CustomReportRow& row : data.rows)
        lines.append(crCell(crRowLabel(l10n, row, d.group), true) + u',' + crCell(crNum(row.value), false));
    // The byte order mark of UTF-8 comes first, so that spreadsheet programs which look for it
    // read accented names correctly. Lines are joined with CR LF, with none after the last.
    QByteArray bytes("\xEF\xBB\xBF");
    bytes += lines.join(QStringLiteral("\r\n")).toUtf8();
    return bytes;
}

// The owner, an admin or the report's creator. Without a recorded creator only the first two
// qualify. The card shows its delete button when this holds.
bool mayDeleteCustomReport(const AuthUser& user, const CustomReport& report) {
    return user->owner || user->isAdmin || (report.createdBy && *report.createdBy == user->id);
}

// What each source can be measured by, grouped by and whether it can be filtered. The first metric
// and the first group of a list are also the defaults customReportWithSource falls back to, so no
// list may be empty and reordering one changes a default as well as a menu.
CustomReportSourceRules customReportRules(CustomReportSource source) {
    using M = CustomReportMetric;
    using G = CustomReportGroup;
    const QList<G> allGroups{G::assignee, G::status, G::epic, G::priority, G::type, G::sprint, G::release};
    switch (source) {
    case CustomReportSource::items: return {{M::count, M::points, M::cycle, M::blocked}, allGroups, true};
    case CustomReportSource::sprints: return {{M::points, M::committed, M::count}, {G::sprint}, false};
    case CustomReportSource::releases: return {{M::count, M::points}, {G::release}, false};
    case CustomReportSource::time: break;
    }
    return {{M::time}, allGroups, true};
}

// Changes the source and keeps what the new source allows, so that a definition never holds a
// combination its rules exclude. Items measured by cycle, grouped by assignee and filtered to bugs
// become, for sprints, points grouped by sprint without a filter. The same change from points
// would keep the metric.
CustomReportDefinition customReportWithSource(CustomReportDefinition definition, CustomReportSource source) {
    const CustomReportSourceRules rules = customReportRules(source);
    definition.source = source;
    if (!rules.metrics.contains(definition.metric)) definition.metric = rules.metrics.first();
    if (!rules.groups.contains(definition.group)) definition.group = rules.groups.first();
    if (!rules.filterable) definition.filter = CustomReportFilter::all;
    return definition;
}

QList<CustomReportItem> customReportItems(const AppLocalizations& l10n, const QList<QColor>& palette,
                                          const CustomReportData& data, CustomReportGroup group) {
    QList<CustomReportItem> items;
    items.reserve(data.rows.size());
    for (qsizetype i = 0; i < data.rows.size(); ++i) {
        const CustomReportRow& row = data.rows.at(i);
        // A row's own colour wins; otherwise its position picks one from the palette. Rows with
        // their own colour still count as a position, and with 8 colours the ninth row starts
        // again at the first.
        const QColor color = row.color ? colorFromHex(*row.color) : palette.at(i % palette.size());
        items.append({color, crRowLabel(l10n, row, group), row.value});
    }
    return items;
}

QList<int> customReportTenths(const QList<CustomReportItem>& items) {
    QList<int> tenths;
    tenths.reserve(items.size());
    for (const CustomReportItem& item : items) tenths.append(int(std::round(item.value * 10)));
    return tenths;
}

CustomLineGeometry customLineGeometry(const QList<double>& values, double maximum, const QSizeF& size, qreal t) {
    CustomLineGeometry g;
    const qreal w = size.width();
    const qreal h = size.height();
    // The clip is in widget coordinates while the points below count from the plot's left edge. At
    // a width of 356 and half the progress its right edge lies at 56 + 150 = 206. The 4 px beyond
    // the other edges leave room for the dots.
    g.clip = QRectF(QPointF(-4, -4), QPointF(56 + t * (w - 56), h + 4));
    // The largest value stands at 92 % of the height, so the value at the very top is the maximum
    // divided by 0.92. Here and in the points' y it must be the same factor, or the axis texts no
    // longer match the line.
    g.axisTop = maximum / 0.92;
    for (int i = 0; i <= 4; ++i) g.gridY.append(h * i / 4.0);
    const qreal plot = w - 56;
    if (values.isEmpty()) return g;
    // Points stand in the middle of equal columns, the same columns in which CustomLineLabels
    // writes its texts. A plot 300 wide with 3 values has them at 50, 150 and 250.
    const qreal step = plot / values.size();
    for (qsizetype i = 0; i < values.size(); ++i) {
        // At a height of 200 and a maximum of 46, the value 46 lies at y 16 and 23 at y 108. With
        // a maximum of 0 the points lie on the bottom line, and nothing is divided by it.
        const qreal y = maximum > 0 ? h * (1 - 0.92 * values.at(i) / maximum) : h;
        g.points.append(QPointF(step * (i + 0.5), y));
    }
    return g;
}

// ---- the visual ----

CustomReportVisualView::CustomReportVisualView(const CustomReportData& data, const CustomReportDefinition& definition,
                                               CustomReportVisual visual, QWidget* parent)
    : QWidget(parent), m_visual(visual) {
    const AppLocalizations& l10n = tlCatalogue(this);
    const TlColors& c = TlContext::tl(this);
    const QString metric = crMetricName(l10n, definition.metric, definition.source);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // This comes before the check for empty rows: the figure shows the report's total, which makes
    // sense without groups, and a missing total appears as a dash.
    if (visual == CustomReportVisual::kpi) {
        layout->addStretch(1);
        auto* name = crText(metric, crStyle(12.5), &TlColors::text3);
        name->setAlignment(Qt::AlignCenter);
        layout->addWidget(name);
        auto* figure = crText(crValue(l10n, data.total, data.unit), TlTextStyle{40, 800, 1.2, 0, {}, true}, &TlColors::text);
        figure->setAlignment(Qt::AlignCenter);
        layout->addWidget(figure);
        auto* groups = crText(l10n.deskCrKpiGroups(data.rows.size()), crStyle(12.5), &TlColors::text3);
        groups->setAlignment(Qt::AlignCenter);
        layout->addWidget(groups);
        layout->addStretch(1);
        setAccessibleName(metric);
        return;
    }
    if (data.rows.isEmpty()) {
        layout->addWidget(crCentredText(l10n.deskCrNoData(), &TlColors::text3));
        return;
    }
    const QList<CustomReportItem> items = customReportItems(l10n, crPalette(c), data, definition.group);
    // Starting at 0 anchors bars and line at zero and leaves the maximum at 0 when no value is
    // positive, a case the painting code tests for before it divides.
    double maximum = 0;
    QStringList values;
    values.reserve(items.size());
    for (const CustomReportItem& item : items) {
        maximum = std::max(maximum, item.value);
        values.append(crValue(l10n, item.value, data.unit));
    }
    setAccessibleName(metric);
    if (visual == CustomReportVisual::table || visual == CustomReportVisual::bar) {
        const CustomLines kind = visual == CustomReportVisual::table ? CustomLines::table : CustomLines::bars;
        auto* lines = new CustomLinesView(items, values, maximum, kind, crGroupName(l10n, definition.group), metric);
        lines->setAccessibleName(metric);
        layout->addWidget(crScroll(lines));
        return;
    }
    if (visual == CustomReportVisual::donut) {
        DeskDonutPainter painter;
        painter.trackColor = c.border;
        painter.strokeWidth = 28;
        const QList<int> tenths = customReportTenths(items);
        for (qsizetype i = 0; i < items.size(); ++i) {
            // A negative value can't have an arc, so it counts as 0. Its slice is still appended,
            // which keeps slices and legend lines in step. Values of 2.5, -1 and 4 give slices of
            // 25, 0 and 40 and a total of 65.
            const int share = tenths.at(i) > 0 ? tenths.at(i) : 0;
            painter.slices.append({share, items.at(i).color});
            painter.total += share;
        }
        auto* row = new QHBoxLayout;
        row->setSpacing(24);
        auto* donut = new DeskDonutView(painter, 200);
        donut->setAccessibleName(metric);
        row->addWidget(donut, 0, Qt::AlignVCenter);
        auto* legend = new CustomLinesView(items, values, maximum, CustomLines::legend);
        legend->setAccessibleName(metric);
        auto* holder = new QWidget;
        auto* entries = new QVBoxLayout(holder);
        entries->setContentsMargins(0, 0, 0, 0);
        entries->addWidget(legend);
        // The legend has a fixed height and the scroll area stretches the holder to its own, so
        // this takes up the rest and keeps a short legend at the top.
        entries->addStretch(1);
        row->addWidget(crScroll(holder), 1);
        layout->addLayout(row);
        return;
    }
    // line
    QList<double> numbers;
    for (const CustomReportItem& item : items) numbers.append(item.value);
    // Taken out of `data` because the canvas formats its axis on later paints, when the
    // constructor's argument may be gone.
    const CustomReportUnit unit = data.unit;
    auto* canvas = new CustomLineCanvas(numbers, maximum, [&l10n, unit](double v) { return crValue(l10n, v, unit); });
    canvas->setAccessibleName(metric);
    layout->addWidget(canvas, 1);
    layout->addSpacing(6);
    QStringList labels;
    labels.reserve(items.size());
    for (const CustomReportItem& item : items) labels.append(item.label);
    // Canvas and labels share this layout without margins and so have the same width, on which the
    // match between points and label columns depends.
    layout->addWidget(new CustomLineLabels(labels, values));
}

// ---- the card ----

DeskCustomReports::DeskCustomReports(Container& container, QString projectId, QWidget* parent)
    : QWidget(parent), m_container(container), m_projectId(std::move(projectId)) {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* card = new CrCard(14);
    outer->addWidget(card);
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(16, 16, 16, 12);
    column->setSpacing(12);
    auto* header = new QHBoxLayout;
    m_title = crText(QString(), crStyle(14, 700), &TlColors::text);
    tlSetAccessibleRole(m_title, QAccessible::Heading);
    header->addWidget(m_title, 1);
    m_subtitle = crText(QString(), crStyle(12.5), &TlColors::text3);
    // crText gave the label a policy that ignores its text's width. Beside the title, which takes
    // the stretch, it would not be given the width it needs.
    m_subtitle->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    header->addWidget(m_subtitle);
    column->addLayout(header);
    m_bodyLayout = new QVBoxLayout;
    m_bodyLayout->setContentsMargins(0, 0, 0, 0);
    column->addLayout(m_bodyLayout);
    // The watcher has to exist before the text binding below, whose callback runs through it. The
    // texts of the card are set in rebuild(), so a change of language rebuilds the whole table.
    m_watcher = new StateWatcher(container, this, [this] { rebuild(); });
    tlBindTexts(this, [this](const AppLocalizations&) { m_watcher->rebuild(); });
}

DeskCustomReports::~DeskCustomReports() = default;

// Puts a new view in place of the current one; the new one belongs to the card from then on. The
// old one is deleted later rather than at once, because the rebuild may have been set off by a
// click on a button inside it, whose handler must be able to return.
void DeskCustomReports::showBody(QWidget* body) {
    if (m_body) {
        // Hidden at once: a replaced view must not stand beside its successor until it is deleted.
        m_body->hide();
        m_body->deleteLater();
    }
    m_body = body;
    m_bodyLayout->addWidget(body);
}

void DeskCustomReports::rebuild() {
    const AppLocalizations& l10n = tlCatalogue(this);
    m_title->setText(l10n.deskCrTitle());
    m_subtitle->setText(l10n.deskCrSubtitle());
    const AuthUser user = m_watcher->watch(currentUserProvider);
    const AsyncValue<QList<CustomReport>> reports = m_watcher->watch(customReportsProvider(m_projectId));
    // Filled again below with the ids of the reports that get a delete button. It is cleared
    // before the early returns, so it stays empty while there is no list to show.
    m_deletable.clear();
    // A value is looked for first, so a list that is there is shown even if the state carries an
    // error as well. The skeleton appears when there is neither.
    if (!reports.hasValue()) {
        if (reports.hasError()) {
            auto* error = new TlErrorState(reports.error(), true);
            connect(error, &TlErrorState::retry, this,
                    [this] { m_container.invalidate(*customReportsProvider(m_projectId)); });
            showBody(error);
        } else {
            showBody(new TlSkeletonList(3));
        }
        return;
    }
    // An empty list gets a hint and a button for the first report in place of a table with a
    // heading alone. The button ignores how the builder ends: saving invalidates the list's
    // provider, and that brings this card up to date.
    if (reports.value().isEmpty()) {
        auto* empty = new QWidget;
        auto* column = new QVBoxLayout(empty);
        column->setContentsMargins(0, 16, 0, 16);
        column->setSpacing(6);
        auto* title = crText(l10n.deskCrEmptyTitle(), crStyle(14, 700), &TlColors::text);
        title->setAlignment(Qt::AlignCenter);
        column->addWidget(title);
        auto* hint = crText(l10n.deskCrEmptyHint(), crStyle(13), &TlColors::text3);
        hint->setAlignment(Qt::AlignCenter);
        hint->setWrapping(true);
        column->addWidget(hint);
        auto* create = new TlButton(l10n.deskCrCreate(), TlButtonVariant::secondary);
        create->setCompact(true);
        create->setLeadingIcon(TlIcons::add);
        connect(create, &TlButton::clicked, this,
                [this] { runFor(this, showCustomReportBuilder(this, m_container, m_projectId), [] {}); });
        column->addSpacing(6);
        column->addWidget(create, 0, Qt::AlignHCenter);
        showBody(empty);
        return;
    }
    auto* table = new QWidget;
    auto* rows = new QVBoxLayout(table);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);
    // Adds one line of cells and a divider. The first cell stretches and the others have fixed
    // widths by position, which is what lines up separate rows into columns without a grid. `rest`
    // may hold four widgets at most, one for each width, in the same order for the heading and the
    // reports.
    auto addLine = [rows](QWidget* first, QList<QWidget*> rest, bool header) {
        auto* line = new QWidget;
        auto* cells = new QHBoxLayout(line);
        cells->setContentsMargins(0, header ? 4 : 8, 0, header ? 4 : 8);
        cells->setSpacing(8);
        cells->addWidget(first, 1);
        const int widths[] = {190, 150, 140, 200};
        for (int i = 0; i < rest.size(); ++i) {
            rest[i]->setFixedWidth(widths[i]);
            rest[i]->setSizePolicy(QSizePolicy::Fixed, rest[i]->sizePolicy().verticalPolicy());
            cells->addWidget(rest[i]);
        }
        rows->addWidget(line);
        rows->addWidget(new TlDivider);
    };
    auto head = [](const QString& text) { return crText(text, crStyle(12, 600), &TlColors::text3); };
    addLine(head(l10n.deskCrColName()), {head(l10n.deskCrMetric()), head(l10n.deskTeGroupBy()), head(l10n.deskCrVisual()), head(QString())},
            true);
    // The handlers below take a copy of the report, since the list this loop runs over is gone
    // when a button is clicked.
    for (const CustomReport& report : reports.value()) {
        auto* nameCell = new QWidget;
        auto* nameLines = new QVBoxLayout(nameCell);
        nameLines->setContentsMargins(0, 0, 0, 0);
        nameLines->setSpacing(0);
        auto* nameLabel = new CrLink(report.name, [this, report] { open(report); });
        nameLines->addWidget(nameLabel);
        nameLines->addWidget(crText(l10n.deskCrVisibilityNote(crVisibilityName(l10n, report.visibility)), crStyle(11.5),
                                    &TlColors::text3));
        const CustomReportDefinition& d = report.definition;
        auto* actions = new QWidget;
        auto* buttons = new QHBoxLayout(actions);
        buttons->setContentsMargins(0, 0, 0, 0);
        buttons->setSpacing(4);
        // The stretch pushes the buttons to the right edge, so lines with and without a delete
        // button end at the same place.
        buttons->addStretch(1);
        auto* openButton = new TlButton(l10n.deskCrOpen(), TlButtonVariant::secondary);
        openButton->setCompact(true);
        openButton->setAccessibleDescription(report.name);  // which report, for assistive technology
        connect(openButton, &TlButton::clicked, this, [this, report] { open(report); });
        buttons->addWidget(openButton);
        auto* exportButton = new TlIconButton(TlIcons::download, l10n.deskAxExport(), 30);
        exportButton->setIconSize(18);
        exportButton->setAccessibleDescription(report.name);
        connect(exportButton, &TlIconButton::clicked, this, [this, report] { exportReport(report); });
        buttons->addWidget(exportButton);
        if (mayDeleteCustomReport(user, report)) {
            m_deletable.append(report.id);
            auto* remove = new TlIconButton(TlIcons::deleteIcon, l10n.delete_(), 30);
            remove->setIconSize(18);
            remove->setIconColorRole(&TlColors::redText);
            remove->setAccessibleDescription(report.name);
            connect(remove, &TlIconButton::clicked, this, [this, report] { deleteReport(report); });
            buttons->addWidget(remove);
        }
        addLine(nameCell,
                {crText(crMetricName(l10n, d.metric, d.source), crStyle(13), &TlColors::text),
                 crText(crGroupName(l10n, d.group), crStyle(13), &TlColors::text2),
                 crText(crVisualName(l10n, report.visual), crStyle(13), &TlColors::text), actions},
                false);
    }
    showBody(table);
}

void DeskCustomReports::open(const CustomReport& report) {
    runFor(this, showDeskDialog<bool>(this, new DeskCustomReportView(m_container, m_projectId, report)),
           [](const std::optional<bool>&) {});
}

// Fetches the report's data at the time of the export, since the card has the definitions but not
// the rows. The fetch runs inside the build action, so it starts when deskExport calls that.
void DeskCustomReports::exportReport(const CustomReport& report) {
    const auto api = m_container.read(softwareReportsApiProvider);
    QPointer<DeskCustomReports> self(this);
    const QString projectId = m_projectId;
    // A lambda that is a coroutine reads its captures from the lambda object even after a
    // co_await, so that object has to live until the coroutine ends. This is why it is moved into
    // deskExport rather than passed by reference to a local.
    DeskBuildAction build = [api, self, projectId, report]() -> QCoro::Task<QByteArray> {
        const CustomReportData data = co_await api->customReportData(projectId, report.id);
        // The card may have been closed or hidden during the request. The pointer has to be tested
        // first, because the catalogue below is looked up through the card; an empty result is
        // returned in that case.
        if (!self || !self->isVisible()) co_return QByteArray();
        co_return customReportCsv(tlCatalogue(self), report, data);
    };
    runFor(this, deskExport(this, std::move(build), crSlug(report.name), DeskExportFlags{.csv = true}), [] {});
}

// Asks first and deletes on a yes. The callbacks of the request use copies of the container's
// address, the project id, the messenger and the finished text, and nothing of the card itself.
// The line disappears through the invalidated list, not by being removed here, so a failed request
// leaves it standing and shows the error.
void DeskCustomReports::deleteReport(const CustomReport& report) {
    const AppLocalizations& l10n = tlCatalogue(this);
    const TlMessenger messenger = TlMessenger::of(this);
    Container* container = &m_container;
    const QString projectId = m_projectId;
    auto ask = showTlConfirm(this, l10n.delete_(), l10n.deskCrDeleteConfirm(),
                             {.message = report.name, .icon = TlIcons::deleteIcon, .destructive = true});
    runFor(this, std::move(ask), [this, container, projectId, messenger, report](bool confirmed) {
        if (!confirmed) return;
        const QString done = tlCatalogue(this).deskCrDeleted();
        runFor(this, container->read(softwareReportsApiProvider)->deleteCustomReport(projectId, report.id),
               [container, projectId, messenger, done] {
                   container->invalidate(*customReportsProvider(projectId));
                   messenger.success(done);
               },
               [messenger](const AppException& error) { messenger.error(error); });
    });
}

// ---- the builder ----

DeskCustomReportBuilder::DeskCustomReportBuilder(Container& container, QString projectId, QWidget* parent)
    : QWidget(parent), m_container(container), m_projectId(std::move(projectId)) {
    const AppLocalizations& l10n = tlCatalogue(this);
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    auto step = [&](int number, const QString& title) {
        auto* row = new QHBoxLayout;
        row->setSpacing(8);
        row->addWidget(new CrStepBadge(number));
        auto* label = crText(title, crStyle(13.5, 700), &TlColors::text);
        row->addWidget(label, 1);
        column->addSpacing(4);
        column->addLayout(row);
    };
    auto pair = [](QWidget* left, QWidget* right) {
        auto* row = new QHBoxLayout;
        row->setSpacing(12);
        // Top-aligned: a hint under one side must not push the other side's control down.
        row->addWidget(left, 1, Qt::AlignTop);
        row->addWidget(right, 1, Qt::AlignTop);
        return row;
    };
    // The chips start without a label or choices; rebuildMenus() fills them at the end of the
    // constructor and after each change.
    auto menu = [] {
        auto* chip = new DeskMenuChip(QString(), TlIcon{}, false, {});
        chip->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        return chip;
    };

    step(1, l10n.deskCrName());
    m_name = new TlTextField(QString());
    m_name->setAccessibleName(l10n.deskCrName());
    m_name->setText(l10n.deskCrDefaultName());
    m_name->setAutofocus(true);
    m_name->lineEdit()->setMaxLength(100);
    // Spaces alone don't count as a name. save() trims in the same way, so what passes here is not
    // empty there.
    m_name->setValidator([this](const QString& text) -> std::optional<QString> {
        if (text.trimmed().isEmpty()) return tlCatalogue(this).deskCrNameRequired();
        return std::nullopt;
    });
    // Typing while the error shows takes it away.
    connect(m_name, &TlTextField::edited, this, [this] {
        if (!m_name->errorText().isEmpty()) m_name->validate();
    });
    column->addWidget(m_name);

    step(2, l10n.deskCrSource());
    m_sourceMenu = menu();
    m_sourceMenu->setAccessibleName(l10n.deskCrSource());
    column->addWidget(m_sourceMenu);

    step(3, l10n.deskCrMeasure());
    m_metricMenu = menu();
    m_groupMenu = menu();
    column->addLayout(pair(planningLabelled(l10n.deskCrMetric(), m_metricMenu),
                           planningLabelled(l10n.deskTeGroupBy(), m_groupMenu)));
    m_metricMenu->setAccessibleName(l10n.deskCrMetric());
    m_groupMenu->setAccessibleName(l10n.deskTeGroupBy());

    step(4, l10n.deskCrFilter());
    m_filterMenu = menu();
    m_filterMenu->setAccessibleName(l10n.deskCrFilter());
    column->addWidget(m_filterMenu);
    m_filterNote = crText(l10n.deskCrFilterUnavailable(), crStyle(12), &TlColors::text3);
    column->addWidget(m_filterNote);

    step(5, l10n.deskCrDisplay());
    m_visualMenu = menu();
    m_visibilityMenu = menu();
    auto* visibility = planningLabelled(l10n.deskCrVisibility(), m_visibilityMenu);
    auto* hint = crText(l10n.deskCrVisibilityHint(), crStyle(12), &TlColors::text3);
    hint->setWrapping(true);
    // The hint goes into the layout of the labelled field itself, so it stands under the menu of
    // its own side and not under the pair.
    visibility->layout()->addWidget(hint);
    column->addLayout(pair(planningLabelled(l10n.deskCrVisual(), m_visualMenu), visibility));
    m_visualMenu->setAccessibleName(l10n.deskCrVisual());
    m_visibilityMenu->setAccessibleName(l10n.deskCrVisibility());

    column->addSpacing(8);
    auto* preview = new CrCard(12);
    preview->setAccessibleName(l10n.deskCrPreview());
    auto* previewColumn = new QVBoxLayout(preview);
    previewColumn->setContentsMargins(14, 12, 14, 12);
    previewColumn->setSpacing(4);
    previewColumn->addWidget(crText(l10n.deskCrPreview(), crStyle(13.5, 700), &TlColors::text));
    m_summary = crText(QString(), crStyle(12.5), &TlColors::text3);
    previewColumn->addWidget(m_summary);
    m_previewArea = new QWidget;
    // A fixed height keeps the dialog from changing size as the spinner, an error and the various
    // charts replace one another.
    m_previewArea->setFixedHeight(240);
    m_previewLayout = new QVBoxLayout(m_previewArea);
    m_previewLayout->setContentsMargins(0, 8, 0, 0);
    previewColumn->addWidget(m_previewArea);
    column->addWidget(preview);

    auto* cancel = new TlButton(l10n.cancel(), TlButtonVariant::ghost);
    cancel->setCompact(true);
    // Closing without a value tells a cancelled dialog from a saved one, which closes with true.
    connect(cancel, &TlButton::clicked, this, [this] { planningClose(this, QVariant()); });
    m_save = new TlButton(l10n.deskCrSave(), TlButtonVariant::primary);
    m_save->setCompact(true);
    connect(m_save, &TlButton::clicked, this, [this] { save(); });
    auto* frame = new TaskDialogFrame(l10n.deskCrBuilderTitle(), content, {cancel, m_save}, 712);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(frame);
    setMaximumHeight(820);

    // The menus, the filter note and the summary must have been made by now, since this fills
    // them. The watcher follows, because its first rebuild adds the preview to the layout made
    // above.
    rebuildMenus();
    m_watcher = new StateWatcher(container, this, [this] { rebuildPreview(); });
    m_watcher->rebuild();
}

DeskCustomReportBuilder::~DeskCustomReportBuilder() = default;

// Writes the whole state into the six menus, the filter note and the summary. All are done
// together because they depend on each other: the source decides which metrics, groups and filters
// are offered and what a metric is called. Each choice carries its tick from the time it is made,
// so a changed selection needs new choices.
void DeskCustomReportBuilder::rebuildMenus() {
    const AppLocalizations& l10n = tlCatalogue(this);
    const CustomReportSourceRules rules = customReportRules(m_definition.source);
    QList<DeskChoice> sources;
    for (const auto s : {CustomReportSource::items, CustomReportSource::sprints, CustomReportSource::releases,
                         CustomReportSource::time})
        sources.append({crSourceName(l10n, s), s == m_definition.source, [this, s] { setSource(s); }});
    m_sourceMenu->setLabel(crSourceName(l10n, m_definition.source));
    m_sourceMenu->setChildren(sources);
    QList<DeskChoice> metrics;
    for (const auto m : rules.metrics)
        metrics.append({crMetricName(l10n, m, m_definition.source), m == m_definition.metric, [this, m] { setMetric(m); }});
    m_metricMenu->setLabel(crMetricName(l10n, m_definition.metric, m_definition.source));
    m_metricMenu->setChildren(metrics);
    QList<DeskChoice> groups;
    for (const auto g : rules.groups)
        groups.append({crGroupName(l10n, g), g == m_definition.group, [this, g] { setGroup(g); }});
    m_groupMenu->setLabel(crGroupName(l10n, m_definition.group));
    m_groupMenu->setChildren(groups);
    // Sprints and releases have a single grouping, so their menu shows it but can't be opened.
    m_groupMenu->setEnabled(rules.groups.size() > 1);
    QList<DeskChoice> filters;
    for (const auto f : {CustomReportFilter::all, CustomReportFilter::active, CustomReportFilter::bugs,
                         CustomReportFilter::blocked})
        filters.append({crFilterName(l10n, f), f == m_definition.filter, [this, f] { setFilter(f); }});
    m_filterMenu->setLabel(crFilterName(l10n, m_definition.filter));
    m_filterMenu->setChildren(filters);
    // Where the source has no filter the menu is disabled and a note says why.
    // customReportWithSource has set the filter to `all` by then, so the label doesn't name one
    // that has no effect.
    m_filterMenu->setEnabled(rules.filterable);
    m_filterNote->setVisible(!rules.filterable);
    QList<DeskChoice> visuals;
    for (const auto v : {CustomReportVisual::bar, CustomReportVisual::line, CustomReportVisual::donut,
                         CustomReportVisual::table, CustomReportVisual::kpi})
        visuals.append({crVisualName(l10n, v), v == m_visual, [this, v] { setVisual(v); }});
    m_visualMenu->setLabel(crVisualName(l10n, m_visual));
    m_visualMenu->setChildren(visuals);
    QList<DeskChoice> visibilities;
    for (const auto v : {CustomReportVisibility::project, CustomReportVisibility::privateReport})
        visibilities.append({crVisibilityName(l10n, v), v == m_visibility, [this, v] { setVisibility(v); }});
    m_visibilityMenu->setLabel(crVisibilityName(l10n, m_visibility));
    m_visibilityMenu->setChildren(visibilities);
    m_summary->setText(l10n.deskCrPreviewSummary(crMetricName(l10n, m_definition.metric, m_definition.source),
                                                 crGroupName(l10n, m_definition.group).toLower()));
}

// The source is the one setting that can make others invalid, so it goes through
// customReportWithSource. The other setters store their value as it is, which holds as long as
// they are called from menus that offer what the rules allow. The definition has to be changed
// before both rebuilds, since they read it.
void DeskCustomReportBuilder::setSource(CustomReportSource source) {
    m_definition = customReportWithSource(m_definition, source);
    rebuildMenus();
    m_watcher->rebuild();
}

void DeskCustomReportBuilder::setMetric(CustomReportMetric metric) {
    m_definition.metric = metric;
    rebuildMenus();
    m_watcher->rebuild();
}

void DeskCustomReportBuilder::setGroup(CustomReportGroup group) {
    m_definition.group = group;
    rebuildMenus();
    m_watcher->rebuild();
}

void DeskCustomReportBuilder::setFilter(CustomReportFilter filter) {
    m_definition.filter = filter;
    rebuildMenus();
    m_watcher->rebuild();
}

// The visual is not part of the preview's key, so the watcher asks for the same data again and
// just draws it another way.
void DeskCustomReportBuilder::setVisual(CustomReportVisual visual) {
    m_visual = visual;
    rebuildMenus();
    m_watcher->rebuild();
}

// Who may see the report changes nothing in the preview, so the menus alone are rebuilt.
void DeskCustomReportBuilder::setVisibility(CustomReportVisibility visibility) {
    m_visibility = visibility;
    rebuildMenus();
}

void DeskCustomReportBuilder::rebuildPreview() {
    const AppLocalizations& l10n = tlCatalogue(this);
    const AsyncValue<CustomReportData> data =
        m_watcher->watch(customReportPreviewProvider(CustomReportPreviewKey{m_projectId, m_definition}));
    if (m_previewView) {
        // Hidden at once: a replaced view must not stand beside its successor until it is deleted.
        m_previewView->hide();
        m_previewView->deleteLater();
    }
    QWidget* view = nullptr;
    if (data.hasValue()) {
        view = new CustomReportVisualView(data.value(), m_definition, m_visual);
    } else if (data.hasError()) {
        view = crCentredText(l10n.deskCrPreviewError(), &TlColors::redText);
    } else {
        auto* holder = new QWidget;
        auto* centre = new QVBoxLayout(holder);
        centre->addWidget(new TlSpinner, 0, Qt::AlignCenter);
        view = holder;
    }
    // Remembered so that the next rebuild can remove it; the view has no parent until the layout
    // takes it on the next line.
    m_previewView = view;
    m_previewLayout->addWidget(view);
}

void DeskCustomReportBuilder::save() {
    // One save at a time: the flag stops a second call while the first request runs, which would
    // create the report twice. It is set once the name has passed and reset on failure. After a
    // success it stays set, because the dialog closes.
    if (m_saving) return;
    const QString name = m_name->text().trimmed();
    if (name.isEmpty()) {
        // Makes the field show its error. From then on each edit checks the name again until the
        // error is gone.
        m_name->validate();
        return;
    }
    m_saving = true;
    m_save->setEnabled(false);
    const TlMessenger messenger = TlMessenger::of(this);
    Container* container = &m_container;
    const QString projectId = m_projectId;
    const AppLocalizations* l10n = &tlCatalogue(this);
    runFor(this,
           m_container.read(softwareReportsApiProvider)
               ->createCustomReport(projectId, m_definition, name, m_visibility, m_visual),
           [this, container, projectId, messenger, l10n](const CustomReport& saved) {
               // The list is invalidated before the dialog closes, so the card behind it is
               // already on its way to showing the new report.
               container->invalidate(*customReportsProvider(projectId));
               messenger.success(l10n->deskCrSaved(saved.name));
               planningClose(this, QVariant(true));
           },
           [this, messenger](const AppException& error) {
               // The dialog stays open with its settings, and the button is enabled again so that
               // the user can retry.
               messenger.error(error);
               m_saving = false;
               m_save->setEnabled(true);
           });
}

QCoro::Task<> showCustomReportBuilder(QWidget* context, Container& container, QString projectId) {
    // The dialog's answer is dropped, since save() has already refreshed the list and shown its
    // message. A caller that waits for this task continues once the dialog has closed.
    co_await showDeskDialog<bool>(context, new DeskCustomReportBuilder(container, std::move(projectId)));
}

// ---- the report dialog ----

DeskCustomReportView::DeskCustomReportView(Container& container, QString projectId, CustomReport report,
                                           QWidget* parent)
    : QWidget(parent), m_container(container), m_projectId(std::move(projectId)), m_report(std::move(report)) {
    const AppLocalizations& l10n = tlCatalogue(this);
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    auto* tags = new QWidget;
    auto* wrap = new TlWrapLayout(tags, 6, 6);
    const CustomReportDefinition& d = m_report.definition;
    QStringList texts{crSourceName(l10n, d.source), crMetricName(l10n, d.metric, d.source),
                      l10n.deskCrGroupedBy(crGroupName(l10n, d.group).toLower())};
    // The filter gets a tag when it narrows the report; the absence of one stands for everything.
    if (d.filter != CustomReportFilter::all) texts.append(crFilterName(l10n, d.filter));
    for (const QString& text : texts) {
        wrap->addWidget(new CrTag(text));
    }
    column->addWidget(tags);
    auto* area = new QWidget;
    area->setFixedHeight(280);
    m_areaLayout = new QVBoxLayout(area);
    m_areaLayout->setContentsMargins(0, 0, 0, 0);
    column->addWidget(area);

    m_export = new TlButton(l10n.deskAxExport(), TlButtonVariant::secondary);
    m_export->setCompact(true);
    m_export->setLeadingIcon(TlIcons::download);
    // There is nothing to export until the first data arrives; rebuild() enables the button then.
    m_export->setEnabled(false);
    connect(m_export, &TlButton::clicked, this, [this] {
        if (!m_data) return;
        // The file is made from the data the dialog already holds, without the second request that
        // the card's export needs, so it matches what is on screen. The bytes are built at the
        // click, and the action merely hands them over.
        const QByteArray bytes = customReportCsv(tlCatalogue(this), m_report, *m_data);
        DeskBuildAction build = [bytes]() -> QCoro::Task<QByteArray> { co_return bytes; };
        runFor(this, deskExport(this, std::move(build), crSlug(m_report.name), DeskExportFlags{.csv = true}), [] {});
    });
    auto* done = new TlButton(l10n.done(), TlButtonVariant::primary);
    done->setCompact(true);
    connect(done, &TlButton::clicked, this, [this] { planningClose(this, QVariant(true)); });
    auto* frame = new TaskDialogFrame(m_report.name, content, {m_export, done}, 712);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(frame);
    // Comes last because rebuild() uses the export button and the area's layout, which must exist
    // by then.
    m_watcher = new StateWatcher(container, this, [this] { rebuild(); });
    m_watcher->rebuild();
}

DeskCustomReportView::~DeskCustomReportView() = default;

void DeskCustomReportView::rebuild() {
    const AsyncValue<CustomReportData> data =
        m_watcher->watch(customReportDataProvider(CustomReportDataKey{m_projectId, m_report.id}));
    if (m_areaView) {
        // Hidden at once: a replaced view must not stand beside its successor until it is deleted.
        m_areaView->hide();
        m_areaView->deleteLater();
    }
    QWidget* view = nullptr;
    if (data.hasValue()) {
        // Kept for the export button, and not cleared when a later reload is pending or fails.
        m_data = data.value();
        view = new CustomReportVisualView(data.value(), m_report.definition, m_report.visual);
    } else if (data.hasError()) {
        auto* error = new TlErrorState(data.error(), true);
        connect(error, &TlErrorState::retry, this, [this] {
            // The key must equal the one watched above; another would reload data this dialog
            // doesn't show.
            m_container.invalidate(*customReportDataProvider(CustomReportDataKey{m_projectId, m_report.id}));
        });
        view = error;
    } else {
        auto* holder = new QWidget;
        auto* centre = new QVBoxLayout(holder);
        centre->addWidget(new TlSpinner, 0, Qt::AlignCenter);
        view = holder;
    }
    // Asks whether data has ever arrived, not whether it shows now: after a failed reload the last
    // data can still be exported.
    m_export->setEnabled(m_data.has_value());
    m_areaView = view;
    m_areaLayout->addWidget(view);
}

}  // namespace tallowen
