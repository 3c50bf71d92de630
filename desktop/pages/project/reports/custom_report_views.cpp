/*
 * Builds the widgets that show one report's data in its chosen visual, once, in the view's
 * constructor. The rows are turned into colours, a maximum and one shared text store, all indexed
 * by row, and handed to painted widgets that draw from them at each paint. Texts are formatted
 * during painting or for a tooltip, so the store must outlive the constructor, which the shared
 * pointer ensures. Bars and the line grow with an animation object: each progress signal asks for
 * a repaint, and the paint reads the current progress from it.
 */
#include "desktop/pages/project/reports/desk_custom_reports.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QToolTip>
#include <QBitArray>
#include <QVBoxLayout>
#include <cmath>
#include <memory>

#include "core/theme/tl_theme.h"
#include "core/widgets/desk_chart_axes.h"
#include "core/widgets/desk_doughnut.h"
#include "core/widgets/tl_chart_motion.h"
#include "core/widgets/tl_paint.h"
#include "core/widgets/tl_texts.h"
#include "core/widgets/tl_page.h"
#include "desktop/pages/project/reports/custom_report_parts.h"
#include "l10n/gen/app_localizations.h"

namespace tallowen {

namespace {

// These are copies of the theme's colours at the time of the call. A view built with them keeps
// them until it is built again, while its text colours are read from the theme at each paint.
QList<QColor> crPalette(const TlColors& c) {
    return {c.primary, c.green, c.amber, c.red, c.violet, c.primaryText, c.greenText, c.amberText};
}

// The texts of a report's rows, made when first asked for: a report of many thousand rows formats only the
// lines, legend entries and tooltips a person sees, so it opens as lightly as one of ten.
class CustomRowTexts {
public:
    // The caches take their size from m_data and not from the parameter, which has been moved from
    // by then. That works only because m_data is declared, and so initialised, before them.
    CustomRowTexts(std::shared_ptr<const AppLocalizations> l10n, CustomReportData data, CustomReportGroup group)
        : m_l10n(std::move(l10n)), m_data(std::move(data)), m_group(group), m_labels(m_data.rows.size()), m_values(m_data.rows.size()),
          m_haveLabel(m_data.rows.size()), m_haveValue(m_data.rows.size()) {}
    qsizetype size() const { return m_data.rows.size(); }
    double number(qsizetype i) const { return m_data.rows.at(i).value; }
    // The index must lie between 0 and size() - 1. A bit, not an empty string, tells whether the
    // text was made, so a label that is empty is not formatted again at every paint. The returned
    // reference stays valid as long as this object, since the list never changes its size.
    const QString& label(qsizetype i) const {
        if (!m_haveLabel.testBit(i)) {
            m_labels[i] = crRowLabel(*m_l10n, m_data.rows.at(i), m_group);
            m_haveLabel.setBit(i);
        }
        return m_labels.at(i);
    }
    const QString& value(qsizetype i) const {
        if (!m_haveValue.testBit(i)) {
            m_values[i] = crValue(*m_l10n, m_data.rows.at(i).value, m_data.unit);
            m_haveValue.setBit(i);
        }
        return m_values.at(i);
    }

private:
    // Kept: the texts are made while the report is painted, also after a change of language.
    std::shared_ptr<const AppLocalizations> m_l10n;
    // Held by value, so the painted views can go on asking for texts after the data given to the
    // constructor is gone.
    CustomReportData m_data;
    CustomReportGroup m_group;
    // Mutable because the views share this object as const and the getters still fill it. A text
    // made by a paint serves the tooltip too, and the other way round.
    mutable QList<QString> m_labels;
    mutable QList<QString> m_values;
    // Both bit arrays start with every bit off and run parallel to the two text lists.
    mutable QBitArray m_haveLabel;
    mutable QBitArray m_haveValue;
};
using CustomTexts = std::shared_ptr<const CustomRowTexts>;

// The horizontal bars, the table or the donut's legend of a report, painted: only the lines in view cost
// anything, so a report of many thousand rows opens and scrolls as lightly as one of ten.
enum class CustomLines { bars, table, legend };

// One widget for three looks, as tall as all its lines together and meant to sit in a scroll area.
// All lines have the same height, so a line is found by dividing y by it and no positions are
// stored.
class CustomLinesView : public QWidget {
public:
    // The maximum is the value whose bar fills the whole room and matters for bars only. The two
    // heads are drawn by the table only.
    CustomLinesView(CustomTexts texts, QList<QColor> colors, double maximum, CustomLines kind, QString groupHead = {},
                    QString metricHead = {})
        : m_texts(std::move(texts)),
          m_colors(std::move(colors)),
          m_max(maximum),
          m_table(kind == CustomLines::table),
          m_legend(kind == CustomLines::legend),
          m_groupHead(std::move(groupHead)),
          m_metricHead(std::move(metricHead)) {
        // A legend line: a line of text and the gap below it.
        m_lineHeight = m_table ? 34 : m_legend ? 23 : 32;
        // The fixed height is what gives the scroll area its range. Ten rows make 320 pixels as
        // bars, 230 as a legend and 374 as a table, whose head adds an eleventh line.
        setFixedHeight(int(lines() * m_lineHeight));
        // Only bars grow in. For the other two kinds m_in stays null, which the paint must allow
        // for.
        if (kind == CustomLines::bars) {
            m_in = new TlChartIn(this);
            connect(m_in, &TlChartIn::progressed, this, [this] { update(); });
        }
        setMouseTracking(true);
    }
    int lines() const { return int(m_texts->size()) + (m_table ? 1 : 0); }

protected:
    // Bars have just 150 pixels for a label, so the tooltip gives the text in full. A pointer at y
    // = 70 is in row 70 / 32 = 2, the third. The event counts as handled even when no row is hit.
    bool event(QEvent* event) override {
        if (event->type() == QEvent::ToolTip && !m_table && !m_legend) {
            auto* help = static_cast<QHelpEvent*>(event);
            const int index = int(help->pos().y() / m_lineHeight);
            if (index >= 0 && index < m_texts->size())
                QToolTip::showText(help->globalPos(), m_texts->label(index) + QStringLiteral(": ") + m_texts->value(index), this);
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
                p.setBrush(m_colors.at(line));
                p.drawEllipse(QRectF(0, text.center().y() - 5, 10, 10));
                const QString& value = m_texts->value(line);
                // The value takes the width it needs, at most all that is right of the dot, and
                // the label gets the rest. With w = 200 and a value 40 wide, the value starts at
                // 160 and the label runs from 18 to 152, 8 pixels short of it.
                const qreal valueWidth = std::min(tlTextWidth(crStyle(tlTextRoles().caption), value), std::max<qreal>(0, w - 18));
                tlDrawTextLine(p, QRectF(w - valueWidth, text.top(), valueWidth, text.height()), crStyle(tlTextRoles().caption), value,
                               Qt::AlignRight, c.text2);
                tlDrawTextLine(p, QRectF(18, text.top(), std::max<qreal>(0, w - valueWidth - 8 - 18), text.height()),
                               crStyle(tlTextRoles().caption), m_texts->label(line), Qt::AlignLeft, c.text);
                continue;
            }
            if (m_table) {
                p.fillRect(QRectF(r.left(), r.bottom() - 1, r.width(), 1), c.border);
                // The head is painted like a line of the content, so it scrolls away with the
                // rows.
                if (line == 0) {
                    // The right 176 pixels are kept for the value column: a gap of 8, the value's
                    // 160 and a margin of 8. Head and rows use the same numbers, which keeps them
                    // aligned.
                    tlDrawTextLine(p, r.adjusted(8, 0, -176, 0), crStyle(tlTextRoles().captionStrong), m_groupHead, Qt::AlignLeft, c.text3);
                    tlDrawTextLine(p, QRectF(w - 168, r.top(), 160, r.height()), crStyle(tlTextRoles().captionStrong), m_metricHead,
                                   Qt::AlignRight, c.text3);
                    continue;
                }
                const int i = line - 1;
                tlDrawTextLine(p, r.adjusted(8, 0, -176, 0), crStyle(tlTextRoles().body), m_texts->label(i), Qt::AlignLeft, c.text);
                tlDrawTextLine(p, QRectF(w - 168, r.top(), 160, r.height()), tlTextRoles().bodyEmphasis.withTabular(),
                               m_texts->value(i), Qt::AlignRight, c.text);
                continue;
            }
            tlDrawTextLine(p, QRectF(0, r.top(), 150, r.height()), crStyle(tlTextRoles().caption), m_texts->label(line), Qt::AlignRight,
                           c.text2);
            // The label ends at 150, the bar starts at 160 and the value takes the last 70 pixels.
            // The remaining 20 are the two gaps. With w = 640 the room is 400, so the longest bar
            // ends at 560 and the value starts at 570.
            const qreal room = std::max<qreal>(0, w - 150 - 70 - 20);
            const qreal t = m_in ? m_in->t() : 1;
            const double number = m_texts->number(line);
            // A value of 30 with a maximum of 60 and a room of 400 gives 200 pixels, or 100
            // halfway through the animation. A maximum of 0 must not be divided by, and a negative
            // value gets no bar, only its label and figure.
            const qreal barWidth = m_max > 0 ? std::max<qreal>(0, room * number / m_max) * t : 0;
            if (barWidth > 0)
                p.fillPath(tlRoundedPath(QRectF(160, r.center().y() - 9, barWidth, 18), 4), m_colors.at(line));
            tlDrawTextLine(p, QRectF(w - 70, r.top(), 70, r.height()), tlTextRoles().captionEmphasis.withTabular(),
                           m_texts->value(line), Qt::AlignLeft, c.text2);
        }
    }

private:
    CustomTexts m_texts;
    QList<QColor> m_colors;
    double m_max;
    bool m_table;
    bool m_legend;
    QString m_groupHead;
    QString m_metricHead;
    qreal m_lineHeight = 32;
    TlChartIn* m_in = nullptr;
};

// The line chart's canvas.
class CustomLineCanvas : public QWidget {
public:
    // The format function makes the axis texts and is called in every paint, so whatever it
    // captures must live as long as the canvas.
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
        // The geometry is worked out anew for each paint from the current size and progress, so
        // neither a resize nor an animation step needs stored points to be updated.
        const CustomLineGeometry g = customLineGeometry(m_values, m_max, QSizeF(size()), m_in->t());
        // Set before the translation below, so the clip is in the widget's own coordinates. After
        // it, the same rectangle would lie 56 pixels too far right.
        p.setClipRect(g.clip);
        const qreal h = height();
        // Five labels from the bottom up: with an axis top of 80 they read 0, 20, 40, 60 and 80,
        // and in a height of 200 the second stands at y = 150. The clamp keeps the outer two 6
        // pixels away from the edges.
        for (int i = 0; i <= 4; ++i) {
            const qreal y = h * (1 - i / 4.0);
            deskAxisText(p, m_format(g.axisTop * i / 4.0), c.text3, 50, std::clamp<qreal>(y, 6, h - 6));
        }
        // From here on x = 0 is the left edge of the plot, which is how the grid lines and points
        // are drawn.
        p.translate(56, 0);
        // A grid line at y = h would fall just below the widget, so it is moved up by its own
        // thickness.
        for (const qreal y : g.gridY) p.fillRect(QRectF(0, std::min(y, h - 1), width() - 56, 1), c.border);
        // Without points the axis and grid are still drawn. The path below needs a first point to
        // start from.
        if (g.points.isEmpty()) return;
        const QList<QPointF> trace = customLineTrace(g.points);
        QPainterPath path(trace.first());
        for (qsizetype i = 1; i < trace.size(); ++i) path.lineTo(trace.at(i));
        if (trace.size() < g.points.size()) {
            // Points closer than a pixel or two: their dots run together into a band along the line, which is
            // what a round-ended stroke as wide as a dot draws, at the cost of the pixels and not the points.
            p.strokePath(path, QPen(c.primary, 7, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            return;
        }
        // A single point has no line, only its dot.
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
    // The same 56 by which CustomLineCanvas shifts its plot. Both must change together, or the
    // labels no longer stand under the plot.
    static constexpr int kLeft = 56;  // where the plot starts

    explicit CustomLineLabels(CustomTexts texts) : m_texts(std::move(texts)) {
        setFixedHeight(int(std::ceil(crStyle(tlTextRoles().micro).lineHeight())));
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

protected:
    bool event(QEvent* event) override {
        if (event->type() == QEvent::ToolTip) {
            auto* help = static_cast<QHelpEvent*>(event);
            // Between the plot's left edge and the last column there is a row to show. Elsewhere
            // the index is -1 and a tooltip still open from a column is closed.
            const int index = columnAt(help->pos().x());
            if (index >= 0) QToolTip::showText(help->globalPos(), m_texts->label(index) + QStringLiteral(": ") + m_texts->value(index), this);
            else QToolTip::hideText();
            return true;
        }
        return QWidget::event(event);
    }
    void paintEvent(QPaintEvent* event) override {
        if (m_texts->size() == 0) return;
        const TlColors& c = TlContext::tl(this);
        QPainter p(this);
        const qreal column = columnWidth();
        // A column narrower than the cut-off mark would show only a sliver of it: nothing is drawn there.
        if (column < tlTextWidth(crStyle(tlTextRoles().micro), QStringLiteral("\u2026"))) return;
        // With a width of 656 and ten rows a column is 60 wide, so an exposed edge at x = 200
        // falls in column 144 / 60 = 2. An edge left of the plot gives a negative number, hence
        // the lower bound.
        const int first = std::max(0, int((event->rect().left() - kLeft) / column));
        const int last = std::min(int(m_texts->size()) - 1, int((event->rect().right() - kLeft) / column));
        for (int i = first; i <= last; ++i)
            tlDrawTextLine(p, QRectF(kLeft + i * column, 0, column, height()), crStyle(tlTextRoles().micro), m_texts->label(i), Qt::AlignHCenter,
                           c.text3);
    }

private:
    // Both lower bounds keep divisions valid: one for a report without rows, the other for a
    // widget no wider than the left margin.
    qreal columnWidth() const { return std::max<qreal>(1e-6, qreal(width() - kLeft) / std::max<qsizetype>(1, m_texts->size())); }
    int columnAt(int x) const {
        if (x < kLeft || m_texts->size() == 0) return -1;
        const int index = int((x - kLeft) / columnWidth());
        return index < m_texts->size() ? index : -1;
    }

    CustomTexts m_texts;
};

// The content is given the viewport's width, so it needs no horizontal bar and can lay itself out
// by width(). The scroll area is returned without a parent: the caller must add it to a layout,
// which gives it one.
QScrollArea* crScroll(QWidget* content) {
    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    tlSetScrollContent(scroll, content);
    return scroll;
}

}  // namespace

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
    // Handled before the check for rows, so a report without any shows its total and a count of 0
    // groups here and not the no-data text.
    if (visual == CustomReportVisual::kpi) {
        layout->addStretch(1);
        auto* name = crText(metric, crStyle(tlTextRoles().caption), &TlColors::text3);
        name->setAlignment(Qt::AlignCenter);
        layout->addWidget(name);
        auto* figure = crText(crValue(l10n, data.total, data.unit), tlTextRoles().display.withHeight(1.2), &TlColors::text);
        figure->setAlignment(Qt::AlignCenter);
        layout->addWidget(figure);
        auto* groups = crText(l10n.deskCrKpiGroups(data.rows.size()), crStyle(tlTextRoles().caption), &TlColors::text3);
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
    const QList<QColor> palette = crPalette(c);
    QList<QColor> colors;
    colors.reserve(data.rows.size());
    // Starting at 0 means negative values never count: 3 and -2 give 3, and a report of only
    // negative values gives 0. The painters look up colours by row, so the loop must add one for
    // each.
    double maximum = 0;
    for (qsizetype i = 0; i < data.rows.size(); ++i) {
        colors.append(customReportColor(palette, data.rows.at(i), i));
        maximum = std::max(maximum, data.rows.at(i).value);
    }
    // Given the handle of the catalogue and not the reference above, because texts are made long
    // after this constructor has returned.
    const auto texts = std::make_shared<const CustomRowTexts>(tlCatalogueHandle(this), data, definition.group);
    setAccessibleName(metric);
    if (visual == CustomReportVisual::table || visual == CustomReportVisual::bar) {
        const CustomLines kind = visual == CustomReportVisual::table ? CustomLines::table : CustomLines::bars;
        auto* lines = new CustomLinesView(texts, colors, maximum, kind, crGroupName(l10n, definition.group), metric);
        lines->setAccessibleName(metric);
        layout->addWidget(crScroll(lines));
        return;
    }
    if (visual == CustomReportVisual::donut) {
        DeskDonutPainter painter;
        painter.trackColor = c.border;
        painter.strokeWidth = 28;
        painter.slices.reserve(data.rows.size());
        for (qsizetype i = 0; i < data.rows.size(); ++i) {
            // The donut's shares are whole numbers. A negative value counts as 0, so it cannot
            // shrink the total, yet its row keeps a legend line with the real value.
            const int share = std::max(0, customReportTenths(data.rows.at(i).value));
            painter.slices.append({share, colors.at(i)});
            painter.total += share;
        }
        auto* row = new QHBoxLayout;
        row->setSpacing(24);
        auto* donut = new DeskDonutView(painter, 200);
        donut->setAccessibleName(metric);
        row->addWidget(donut, 0, Qt::AlignVCenter);
        auto* legend = new CustomLinesView(texts, colors, maximum, CustomLines::legend);
        legend->setAccessibleName(metric);
        // The scroll area stretches its content to the viewport. The holder's stretch takes up the
        // spare height, so a short legend stays at the top beside the donut.
        auto* holder = new QWidget;
        auto* entries = new QVBoxLayout(holder);
        entries->setContentsMargins(0, 0, 0, 0);
        entries->addWidget(legend);
        entries->addStretch(1);
        row->addWidget(crScroll(holder), 1);
        layout->addLayout(row);
        return;
    }
    // line
    QList<double> numbers;
    numbers.reserve(data.rows.size());
    for (const CustomReportRow& r : data.rows) numbers.append(r.value);
    const CustomReportUnit unit = data.unit;
    // The catalogue handle and the unit are captured by value, since the canvas calls this at each
    // paint, when the constructor's references are gone.
    auto* canvas = new CustomLineCanvas(numbers, maximum, [catalogue = tlCatalogueHandle(this), unit](double v) { return crValue(*catalogue, v, unit); });
    canvas->setAccessibleName(metric);
    layout->addWidget(canvas, 1);
    layout->addSpacing(6);
    // In the same layout as the canvas and so equally wide, which the labels' columns rely on.
    layout->addWidget(new CustomLineLabels(texts));
}

}  // namespace tallowen
