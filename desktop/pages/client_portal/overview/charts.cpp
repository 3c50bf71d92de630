/*
 * Turns lists of labelled, coloured counts into two charts, a ring with a legend and a column of
 * horizontal bars, and builds the scrolling column that the bars stand in. Both charts keep their
 * own copy of the list and work by difference: an equal list is ignored, otherwise lines are
 * removed or added at the end until their number matches, and then every line is refilled by
 * position. The ring stores no figures itself but reads the owner's segments at each paint, so an
 * update only has to store the list before asking for a repaint.
 */
#include "desktop/pages/client_portal/overview/charts.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>
#include <algorithm>

#include "core/theme/tl_colors.h"
#include "core/theme/tl_theme.h"
#include "core/widgets/desk_doughnut.h"
#include "core/widgets/tl_chart_motion.h"
#include "core/widgets/tl_count_up.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_progress.h"
#include "core/widgets/tl_swatch.h"
#include "core/widgets/tl_page.h"

namespace tallowen {

namespace {

constexpr qreal kStroke = 22;
const TlTextStyle kLegendStyle = tlTextRoles().caption;
const TlTextStyle kTotalStyle = tlTextRoles().figure;
// Tabular digits are equally wide, so the counts of different rows line up under each other.
const TlTextStyle kCountStyle = tlTextRoles().captionStrong.withTabular();

}  // namespace

// The square ring: the track and one arc per positive count, clockwise from 12 o'clock, without gaps,
// growing together with the entrance; the total stands over its middle.
class DeskCpoDoughnut::Ring : public QWidget {
public:
    explicit Ring(DeskCpoDoughnut* owner) : QWidget(owner), m_owner(owner), m_in(new TlChartIn(this, 1000)) {
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        setMinimumSize(64, 64);
    }
    DeskDonutPainter painter(qreal progress) const {
        DeskDonutPainter ring;
        ring.trackColor = TlContext::tl(this).surface2;
        // The slices are collected afresh at each paint, which is why setSegments() needs no more
        // than update() to change the ring.
        for (const CpoCount& segment : m_owner->m_segments) ring.slices.push_back({segment.count, segment.color});
        ring.total = m_owner->total();
        ring.strokeWidth = kStroke;
        ring.progress = progress;
        ring.gap = 0;
        return ring;
    }
    QRectF square() const {
        // The shorter side decides and the rest is split evenly: 200 x 120 gives a side of 120 at
        // x = 40, y = 0.
        const qreal side = std::min(width(), height());
        return QRectF((width() - side) / 2, (height() - side) / 2, side, side);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        const QRectF box = square();
        // The donut painter is given only a size, so the origin has to move to the square's corner
        // first.
        p.translate(box.topLeft());
        painter(m_in->t()).paint(p, box.size());
    }
    // The total is in no layout, so it follows the ring's size here. Qt holds resize events back
    // until a widget is shown, and by then the constructor has set m_total.
    void resizeEvent(QResizeEvent*) override { m_owner->m_total->setGeometry(rect()); }

private:
    DeskCpoDoughnut* m_owner;
    TlChartIn* m_in;
};

DeskCpoDoughnut::DeskCpoDoughnut(const QList<CpoCount>& segments, QWidget* parent)
    : QWidget(parent), m_segments(segments) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(16);
    m_ring = new Ring(this);
    // As a child of the ring the total is painted over it.
    m_total = new TlCountUp(QString::number(total()), m_ring);
    m_total->setFixedStyle(kTotalStyle, &TlColors::text);
    m_total->setAlignment(Qt::AlignCenter);
    row->addWidget(m_ring, 1);
    m_legendBox = new QWidget(this);
    auto* legend = new QVBoxLayout(m_legendBox);
    legend->setContentsMargins(0, 0, 0, 0);
    legend->setSpacing(0);
    row->addWidget(m_legendBox, 0, Qt::AlignVCenter);
    rebuildLegend();
}

QWidget* DeskCpoDoughnut::ring() const {
    return m_ring;
}

int DeskCpoDoughnut::total() const {
    int sum = 0;
    // A negative count adds nothing: 3, -1 and 2 give 5.
    for (const CpoCount& segment : m_segments) sum += std::max(0, segment.count);
    return sum;
}

void DeskCpoDoughnut::setSegments(const QList<CpoCount>& segments) {
    if (segments == m_segments) return;
    m_segments = segments;
    m_total->setCountText(QString::number(total()));
    rebuildLegend();
    m_ring->update();
}

void DeskCpoDoughnut::rebuildLegend() {
    auto* column = static_cast<QVBoxLayout*>(m_legendBox->layout());
    // The lines stay; only their texts and colours follow the counts.
    while (m_legend.size() > m_segments.size()) {
        // Lines go from the end, so m_legend and the layout keep the same order. takeAt() hands
        // over the layout item but not its widget, so both are deleted; the line takes its swatch
        // and label with it, and the pointer left in m_legend is dropped at once.
        QLayoutItem* item = column->takeAt(column->count() - 1);
        delete item->widget();
        delete item;
        m_legend.removeLast();
    }
    while (m_legend.size() < m_segments.size()) {
        auto* line = new QWidget(m_legendBox);
        auto* lineRow = new QHBoxLayout(line);
        lineRow->setContentsMargins(0, 4, 0, 4);
        lineRow->setSpacing(8);
        // The swatch must stay the first item of its line, because the loop below finds it by
        // index 0. Its colour is set there too.
        lineRow->addWidget(new TlSwatch(QColor(), 10, 3, line), 0, Qt::AlignVCenter);
        auto* label = new TlLabel(QString(), line);
        label->setFixedStyle(kLegendStyle, &TlColors::text2);
        lineRow->addWidget(label);
        column->addWidget(line);
        m_legend.push_back(label);
    }
    for (qsizetype i = 0; i < m_segments.size(); ++i) {
        const CpoCount& segment = m_segments[i];
        m_legend[i]->setText(segment.label + QStringLiteral(" · ") + QString::number(segment.count));
        static_cast<TlSwatch*>(m_legend[i]->parentWidget()->layout()->itemAt(0)->widget())->setColor(segment.color);
    }
}

QWidget* cpoScrollingColumn(QWidget* owner, int spacing) {
    // The layout is installed on `owner`, which must not have one yet.
    auto* outer = new QVBoxLayout(owner);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(owner);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setFocusPolicy(Qt::NoFocus);
    scroll->viewport()->setAutoFillBackground(false);
    auto* column = new QWidget;
    auto* lines = new QVBoxLayout(column);
    lines->setContentsMargins(0, 0, 0, 0);
    lines->setSpacing(spacing);
    // The stretch keeps short content at the top. It has to stay last, so rows are inserted in
    // front of it.
    lines->addStretch(1);
    tlSetScrollContent(scroll, column);
    outer->addWidget(scroll);
    return column;
}

DeskCpoBars::DeskCpoBars(const QList<CpoCount>& bars, QWidget* parent)
    : QWidget(parent), m_column(cpoScrollingColumn(this, 0)) {
    setBars(bars);
}

int DeskCpoBars::scaleOf(const QList<CpoCount>& bars) {
    // Starting at 1 keeps the division in setBars() valid for an empty list or one of zeros only.
    int scale = 1;
    for (const CpoCount& bar : bars) scale = std::max(scale, bar.count);
    return scale;
}

QList<TlProgressBar*> DeskCpoBars::progressBars() const {
    QList<TlProgressBar*> out;
    for (const Row& row : m_rows) out.push_back(row.bar);
    return out;
}

void DeskCpoBars::setBars(const QList<CpoCount>& bars) {
    if (bars == m_bars && !m_rows.isEmpty()) return;
    m_bars = bars;
    // The cast holds because cpoScrollingColumn() gives its column a QVBoxLayout. Deleting a
    // surplus row's widget also deletes its labels and bar, and Qt takes it out of the layout.
    auto* column = static_cast<QVBoxLayout*>(m_column->layout());
    while (m_rows.size() > bars.size()) delete m_rows.takeLast().widget;
    while (m_rows.size() < bars.size()) {
        Row row;
        row.widget = new QWidget(m_column);
        auto* line = new QHBoxLayout(row.widget);
        line->setContentsMargins(0, 4, 0, 4);
        line->setSpacing(8);
        row.label = new TlLabel(QString(), row.widget);
        row.label->setFixedStyle(kLegendStyle, &TlColors::text2);
        row.label->setFixedWidth(110);
        row.bar = new TlProgressBar(0, 10, row.widget);
        row.count = new TlLabel(QString(), row.widget);
        row.count->setFixedStyle(kCountStyle, &TlColors::text);
        row.count->setFixedWidth(32);
        row.count->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        line->addWidget(row.label);
        line->addWidget(row.bar, 1, Qt::AlignVCenter);
        line->addWidget(row.count);
        // The last item is the closing stretch: with two rows the layout counts three items, and
        // the new row goes in at index 2.
        column->insertWidget(column->count() - 1, row.widget);
        m_rows.push_back(row);
    }
    const int scale = scaleOf(bars);
    for (qsizetype i = 0; i < bars.size(); ++i) {
        const Row& row = m_rows[i];
        row.label->setText(bars[i].label);
        row.label->setToolTip(bars[i].label);
        row.bar->setColor(bars[i].color);
        // The cast comes before the division, as whole numbers would give 0 for all but the
        // largest bar. Counts 4, 10 and 5 have the scale 10 and fill 0.4, 1 and 0.5. A negative
        // count gives an empty bar, while the text beside it shows the number as given.
        row.bar->setValue(double(std::max(0, bars[i].count)) / scale);
        row.bar->setAccessibleName(bars[i].label + QStringLiteral(" · ") + QString::number(bars[i].count));
        row.count->setText(QString::number(bars[i].count));
    }
}

}  // namespace tallowen

#include "moc_charts.cpp"
