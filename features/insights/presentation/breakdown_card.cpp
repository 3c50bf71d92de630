/*
 * Shows a list of named counts in a card, under a heading, either as one stacked bar with a legend
 * or as one progress bar per item. The constructor reads the async value once and builds the whole
 * widget tree from it, so a changed value needs a new card. The stacked form keeps its own copy of
 * the items, from which the bar works out its segments again on each paint. The static helpers are
 * free of widget state, which lets both the private widgets here and outside callers use the same
 * selection, order and label rules.
 */
#include "features/insights/presentation/breakdown_card.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>
#include <algorithm>

#include "core/theme/tl_colors.h"
#include "core/theme/tl_theme.h"
#include "core/widgets/tl_accessible.h"
#include "core/widgets/tl_cards.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_pill.h"
#include "core/widgets/tl_progress.h"

namespace tallowen {

namespace {

constexpr int kBarHeight = 10;
// Empty pixels between neighbouring segments. They are taken off the width before it is shared
// out, so the segments and gaps together fill the strip exactly.
constexpr int kSegmentGap = 3;

// The stacked status bar: one rounded strip, a segment per item in proportion to its count.
class StackedBar : public QWidget {
public:
    // The bar keeps the full list, zero counts included: the accessible label names those items
    // too, although painting leaves them out. Since the label is set here once, it stays right
    // only because the items never change afterwards.
    explicit StackedBar(QList<BreakdownItem> items) : m_items(std::move(items)) {
        setFixedHeight(kBarHeight);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        setAccessibleName(BreakdownCard::stackedLabel(m_items));
        tlSetAccessibleRole(this, QAccessible::ProgressBar);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF r = QRectF(rect());
        // A radius of half the height turns the ends of the strip into half circles. Clipping to
        // that shape lets the segments be drawn as plain rectangles: the outer ends come out round
        // and the inner edges stay straight.
        QPainterPath clip;
        clip.addRoundedRect(r, r.height() / 2, r.height() / 2);
        p.setClipPath(clip);
        // Items without a count must go before the gaps are counted, or each of them would still
        // add a gap and leave a hole in the strip.
        const QList<BreakdownItem> parts = BreakdownCard::stackedSegments(m_items);
        // Summed in 64 bits, because several large int counts could overflow an int.
        qint64 total = 0;
        for (const BreakdownItem& item : parts) total += item.count;
        // With no segment to draw, the strip is filled with a neutral colour. Returning here also
        // keeps the division by `total` below from meeting a zero.
        if (total <= 0) {
            p.fillRect(r, TlContext::tl(this).surface2);
            return;
        }
        // For example, a width of 203 with counts 3 and 1 has one gap of 3 and a span of 200: the
        // segments are 150 and 50 wide and start at 0 and 153. The lower bound of 0 keeps a very
        // narrow widget from getting negative widths.
        const qreal gaps = kSegmentGap * qreal(parts.size() - 1);
        const qreal span = std::max<qreal>(0, r.width() - gaps);
        qreal x = 0;
        for (const BreakdownItem& item : parts) {
            const qreal w = span * qreal(item.count) / qreal(total);
            p.fillRect(QRectF(x, 0, w, r.height()), colorFromHex(item.color.value_or(QString())));
            x += w + kSegmentGap;
        }
    }

private:
    QList<BreakdownItem> m_items;
};

class Dot : public QWidget {
public:
    explicit Dot(QColor color) : m_color(color) { setFixedSize(8, 8); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // With the default pen an outline would be drawn around the disc.
        p.setPen(Qt::NoPen);
        p.setBrush(m_color);
        p.drawEllipse(rect());
    }

private:
    QColor m_color;
};

TlLabel* countLabel(int count, const TlTextStyle& style) {
    auto* label = new TlLabel(QString::number(count));
    label->setFixedStyle(style.withHeight(1.2), &TlColors::text);
    label->setTabular(true);
    return label;
}

// The legend lists the items with a count of 0 as well, so a status without a segment in the bar
// can still be read here. The returned widget has no parent; the caller has to put it into a
// layout.
QWidget* stackedContent(const QList<BreakdownItem>& items) {
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    column->addWidget(new StackedBar(items));
    // The legend wraps in rows of up to four entries.
    auto* legend = new QGridLayout;
    legend->setHorizontalSpacing(20);
    legend->setVerticalSpacing(12);
    constexpr int kPerRow = 4;
    for (int i = 0; i < items.size(); ++i) {
        const BreakdownItem& item = items[i];
        auto* entry = new QWidget;
        auto* lines = new QVBoxLayout(entry);
        lines->setContentsMargins(0, 0, 0, 0);
        lines->setSpacing(2);
        auto* head = new QHBoxLayout;
        head->setSpacing(6);
        head->addWidget(new Dot(colorFromHex(item.color.value_or(QString()))));
        auto* name = new TlLabel(item.name);
        name->setStyleRole(&TlTextTheme::captionEmphasis, &TlColors::text2);
        // Keeps the grid from squeezing a name below its full width. The hint is read after the
        // style role is set, and once only, so a longer text or larger style set later would need
        // a new minimum.
        name->setMinimumWidth(name->sizeHint().width());
        head->addWidget(name, 1);
        lines->addLayout(head);
        lines->addWidget(countLabel(item.count, tlTextRoles().headline));
        // Fills row by row: the entry at index 5 goes to row 1, column 1.
        legend->addWidget(entry, i / kPerRow, i % kPerRow, Qt::AlignLeft | Qt::AlignTop);
    }
    // The columns without an entry get the same stretch, so a legend of two entries still lines up
    // on quarters of the width instead of spreading over all of it.
    for (int c = 0; c < kPerRow; ++c) legend->setColumnStretch(c, 1);
    column->addLayout(legend);
    return box;
}

// Bars are scaled to the largest count, not to the total: counts of 4 and 2 give a full bar and a
// half one. The maximum is taken over the whole list before the first bar is made.
QWidget* priorityContent(const QList<BreakdownItem>& items) {
    int maximum = 0;
    for (const BreakdownItem& item : items) maximum = std::max(maximum, item.count);
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    for (const BreakdownItem& item : BreakdownCard::priorityLines(items)) {
        auto* line = new QHBoxLayout;
        line->setSpacing(12);
        auto* pill = new TlPill(item.name, TlTone::gray);
        pill->setColor(colorFromHex(item.color.value_or(QString())));
        auto* pillBox = new QWidget;
        // The fixed width makes the bars of all lines start at the same place whatever the name's
        // length; the stretch after the pill holds it at the left.
        pillBox->setFixedWidth(110);
        auto* pillRow = new QHBoxLayout(pillBox);
        pillRow->setContentsMargins(0, 0, 0, 0);
        pillRow->addWidget(pill);
        pillRow->addStretch(1);
        line->addWidget(pillBox);
        // When all counts are 0 the maximum is 0 too, and the bar is set to empty rather than
        // dividing by it.
        auto* bar = new TlProgressBar(maximum > 0 ? double(item.count) / maximum : 0.0, 6);
        bar->setColor(colorFromHex(item.color.value_or(QString())));
        line->addWidget(bar, 1);
        auto* count = countLabel(item.count, tlTextRoles().heading);
        count->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // Also fixed, so that the bars end at the same place for one digit or several.
        count->setFixedWidth(40);
        line->addWidget(count);
        // The line's widgets have no parent until now; adding the line to the column, which
        // belongs to `box`, hands them to `box`.
        column->addLayout(line);
    }
    return box;
}

}  // namespace

// Negative counts are dropped along with zeros, so the sum over a result that is not empty is
// always positive.
QList<BreakdownItem> BreakdownCard::stackedSegments(const QList<BreakdownItem>& items) {
    QList<BreakdownItem> out;
    for (const BreakdownItem& item : items)
        if (item.count > 0) out.push_back(item);
    return out;
}

// Only the order changes: items with a count of 0 stay and get a line with an empty bar.
QList<BreakdownItem> BreakdownCard::priorityLines(const QList<BreakdownItem>& items) {
    QList<BreakdownItem> out(items.rbegin(), items.rend());
    return out;
}

QString BreakdownCard::stackedLabel(const QList<BreakdownItem>& items) {
    QStringList parts;
    for (const BreakdownItem& item : items) parts << item.name + u' ' + QString::number(item.count);
    return parts.join(QStringLiteral(", "));
}

BreakdownCard::BreakdownCard(const QString& title, const AsyncValue<QList<BreakdownItem>>& value, bool stacked,
                             QWidget* parent)
    : QWidget(parent) {
    // A value that is not there, as while loading, reads as an empty list, so the card then shows
    // its heading and some blank space, the same as for a list without items.
    const QList<BreakdownItem> items = value.hasValue() ? value.value() : QList<BreakdownItem>();
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* card = new TlCard;
    outer->addWidget(card);
    auto* inner = new QWidget;
    auto* column = new QVBoxLayout(inner);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    auto* heading = new TlLabel(title);
    heading->setStyleRole(&TlTextTheme::section, &TlColors::text);
    tlSetAccessibleRole(heading, QAccessible::Heading);
    column->addWidget(heading);
    if (items.isEmpty()) {
        column->addSpacing(24);
    } else {
        column->addWidget(stacked ? stackedContent(items) : priorityContent(items));
    }
    // Takes up the spare height, so the content stays at the top when the card is stretched taller
    // than it needs.
    column->addStretch(1);
    card->setChild(inner);
}

}  // namespace tallowen
