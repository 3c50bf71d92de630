/*
 * Works out round value axes for charts and draws their labels, axis strip and background grid.
 * The arithmetic part turns a maximum into a top and a step count, and the drawing part takes both
 * as given, so a caller computes the axis first and passes the same pair on. Label text goes
 * through shared helpers that cut it to a width before it is placed. The strip and the grid repeat
 * one inset formula, which puts grid lines over ticks when both get the same insets, count and
 * width.
 */
#include "core/widgets/desk_chart_axes.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "core/theme/tl_colors.h"
#include "core/theme/tl_text_theme.h"
#include "core/utils/number_texts.h"

namespace tallowen {

namespace {

constexpr qreal kAxisFontSize = 10.5;
constexpr qreal kBelowMaxWidth = 60;

QFont axisFont() {
    return tlFont(kAxisFontSize, 400);
}

// One line of `text` elided to `maxWidth`, with its natural width.
QString elided(const QFontMetricsF& fm, const QString& text, qreal maxWidth, qreal* width) {
    // A negative limit counts as 0. The width is measured after the cut, so callers align what is
    // really drawn.
    const QString shown = fm.elidedText(text, Qt::ElideRight, qMax<qreal>(0, maxWidth));
    *width = fm.horizontalAdvance(shown);
    return shown;
}

// The painter must already carry the label font. drawText takes a baseline, so the ascent is added
// to turn `top` into one.
void drawLine(QPainter& p, const QString& text, const QColor& color, qreal left, qreal top) {
    const QFontMetricsF fm(p.font());
    p.setPen(color);
    p.drawText(QPointF(left, top + fm.ascent()), text);
}

}  // namespace

QString deskAxisNumber(double value) {
    return deskAxisNumberIn(value, QLocale::c());
}

QString deskAxisNumberIn(double value, const QLocale& locale) {
    // The locale's decimal mark without grouping; halves away from zero on the shortest decimal text.
    if (value >= 1000) {
        // The pattern is chosen from the undivided value: 1500 is below 10000 and gives "1.5k",
        // while 12500 becomes 12.5 and rounds to "13k".
        return patternNumber(value / 1000, value < 10000 ? QStringLiteral("0.0") : QStringLiteral("0"), locale) + u'k';
    }
    if (value < 10 && value != std::floor(value)) return patternNumber(value, QStringLiteral("0.0"), locale);
    return patternNumber(value, QStringLiteral("0"), locale);
}

double deskNiceTop(double maximum, int ticks, double minStep) {
    const int steps = qMax(1, ticks);
    const double least = minStep > 0 ? minStep : 0;
    // The negated test also catches NaN, which would otherwise run through the logarithm below.
    if (!(maximum > 0) || !std::isfinite(maximum)) return steps * (least > 0 ? least : 1);
    const double raw = qMax(maximum / steps, least);
    // For 14.3 in 3 steps raw is about 4.77 and the magnitude 1; 1, 2 and 2.5 are too small, so
    // the step is 5 and the top 15.
    const double magnitude = std::pow(10.0, std::floor(std::log10(raw)));
    // This stands when raw is above 5 magnitudes: a raw step of 7 gives 10.
    double step = 10 * magnitude;
    // A hair over a round step (a sum of fractions) still counts as that step.
    for (double factor : {1.0, 2.0, 2.5, 5.0}) {
        if (factor * magnitude >= raw * (1 - 1e-9)) {
            step = factor * magnitude;
            break;
        }
    }
    // raw is never below `least`, so this only lifts a step that the tolerance above let fall a
    // hair under it.
    if (least > 0 && step < least) step = least;
    return step * steps;
}

namespace {

// Of the axes `axisOver` gives for 4, 5 and 3 steps, the one whose top is least.
template <class AxisOver>
DeskNiceAxis leastNiceAxis(AxisOver axisOver) {
    DeskNiceAxis best{axisOver(4), 4};
    for (int ticks : {5, 3}) {
        const double top = axisOver(ticks);
        // A later count must win by more than rounding noise, so ties keep the earlier one. A
        // maximum of 9 gives tops of 10, 10 and 15 and stays at 4 steps.
        if (top < best.top * (1 - 1e-9)) best = {top, ticks};
    }
    return best;
}

// The least round span of time of at least `raw` seconds.
double niceDurationStep(double raw) {
    constexpr double kMinute = 60;
    constexpr double kHour = 3600;
    // Both lists ascend, so the first span that fits is the least. A raw step of 0 takes one
    // minute.
    for (double minutes : {1, 2, 5, 10, 15, 20, 30})
        if (minutes * kMinute >= raw * (1 - 1e-9)) return minutes * kMinute;
    for (double hours : {1, 2, 3, 4, 6, 8, 12})
        if (hours * kHour >= raw * (1 - 1e-9)) return hours * kHour;
    // Above 12 hours the step is rounded in hours as a single tick: 13 h gives 20 h.
    return deskNiceTop(raw / kHour, 1, 1) * kHour;
}

}  // namespace

DeskNiceAxis deskNiceAxis(double maximum, double minStep) {
    return leastNiceAxis([&](int ticks) { return deskNiceTop(maximum, ticks, minStep); });
}

DeskNiceAxis deskNiceDurationAxis(double seconds) {
    // Negative, infinite and NaN durations count as 0, which ends as 3 steps of one minute, a top
    // of 180.
    const double most = seconds > 0 && std::isfinite(seconds) ? seconds : 0;
    return leastNiceAxis([most](int ticks) { return niceDurationStep(most / ticks) * ticks; });
}

int deskLabelStep(qreal pitch, qreal widest, qreal gap) {
    // Also true for NaN, and keeps the division below away from zero.
    if (!(pitch > 0)) return 1;
    // With labels 50 wide, a gap of 8 and a pitch of 20, 58 / 20 = 2.9 gives every third label.
    // The small subtraction keeps an exact fit from rounding up.
    return qMax(1, int(std::ceil((widest + gap) / pitch - 1e-9)));
}

qreal deskLabelCentre(qreal centre, qreal width, qreal left, qreal right) {
    const qreal half = width / 2;
    // Must come before the clamp, whose lower bound would otherwise exceed its upper one; a label
    // wider than the room is centred in it.
    if (right - left <= width) return (left + right) / 2;
    return std::clamp(centre, left + half, right - half);
}

void deskAxisText(QPainter& p, const QString& text, const QColor& color, qreal rightX, qreal centerY) {
    p.save();
    p.setFont(axisFont());
    const QFontMetricsF fm(p.font());
    qreal width = 0;
    // The limit is rightX itself, so a long label starts at x = 0 at the earliest.
    const QString shown = elided(fm, text, rightX, &width);
    drawLine(p, shown, color, rightX - width, centerY - fm.height() / 2);
    p.restore();
}

void deskAxisTextBelow(QPainter& p, const QString& text, const QColor& color, qreal centerX, qreal topY) {
    p.save();
    p.setFont(axisFont());
    const QFontMetricsF fm(p.font());
    qreal width = 0;
    const QString shown = elided(fm, text, kBelowMaxWidth, &width);
    drawLine(p, shown, color, centerX - width / 2, topY);
    p.restore();
}

void deskYAxis(QPainter& p, qreal plotHeight, double top, qreal x, const QColor& color,
               const DeskNumberFormat& format, int ticks) {
    if (ticks <= 0) return;
    for (int i = 0; i <= ticks; ++i) {
        const double fraction = double(i) / ticks;
        // With a top of 40, 4 ticks and a height of 100, tick 1 reads 10 at y = 75. `format` is
        // called unchecked and must hold a function.
        deskAxisText(p, format(top * fraction), color, x - 6, (1 - fraction) * plotHeight);
    }
}

DeskBarAxis::DeskBarAxis(double max, DeskNumberFormat format, const QColor& color, qreal left, qreal right,
                         int ticks, QWidget* parent)
    : QWidget(parent),
      m_max(max),
      m_format(std::move(format)),
      m_color(color),
      m_left(left),
      m_right(right),
      m_ticks(qMax(1, ticks)) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // Decoration only: the chart's screen names the figures.
    setAccessibleName(QString());
    setAccessibleDescription(QString());
}

void DeskBarAxis::setMax(double max) {
    // The size hints do not depend on the maximum, so a repaint is enough.
    m_max = max;
    update();
}

qreal DeskBarAxis::tickX(int i) const {
    // When the insets exceed the widget, the width is 0 and every tick falls on m_left.
    const qreal width = qMax<qreal>(0, this->width() - m_left - m_right);
    return m_left + width * i / m_ticks;
}

QSize DeskBarAxis::sizeHint() const {
    // The strip and the labels hanging 4 px into it and below it.
    const QFontMetricsF fm(axisFont());
    return QSize(int(m_left + m_right + 120), int(std::ceil(qMax(kStripHeight, 4 + fm.height()))));
}

QSize DeskBarAxis::minimumSizeHint() const {
    return QSize(int(m_left + m_right), sizeHint().height());
}

void DeskBarAxis::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal width = qMax<qreal>(0, this->width() - m_left - m_right);
    // The colour's own alpha is halved, so a translucent colour stays in proportion.
    p.setPen(QPen(tlWithAlpha(m_color, m_color.alphaF() * 0.5), 1));
    p.drawLine(QPointF(m_left, 0.5), QPointF(m_left + width, 0.5));
    for (int i = 0; i <= m_ticks; ++i) {
        const qreal x = m_left + width * i / m_ticks;
        p.drawLine(QPointF(x, 0), QPointF(x, 4));
    }
    for (int i = 0; i <= m_ticks; ++i) {
        const qreal x = m_left + width * i / m_ticks;
        // Without a formatter the marks are drawn and the labels stay empty.
        deskAxisTextBelow(p, m_format ? m_format(i * m_max / m_ticks) : QString(), m_color, x, 4);
    }
}

DeskBarGrid::DeskBarGrid(const QColor& color, qreal left, qreal right, int lines, QWidget* child, QWidget* parent)
    : QWidget(parent), m_color(color), m_left(left), m_right(right), m_lines(qMax(1, lines)), m_child(child) {
    auto* layout = new QVBoxLayout(this);
    // Without margins the child covers the whole grid, so both share the same x coordinates. The
    // lines are painted before the child and show behind it.
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    if (child) layout->addWidget(child);
}

qreal DeskBarGrid::lineX(int i) const {
    const qreal width = qMax<qreal>(0, this->width() - m_left - m_right);
    return m_left + i * width / m_lines;
}

void DeskBarGrid::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setPen(QPen(m_color, 1));
    for (int i = 0; i <= m_lines; ++i) {
        // On whole pixels, so every line is one crisp pixel wide.
        const qreal x = std::floor(lineX(i)) + 0.5;
        p.drawLine(QPointF(x, 0), QPointF(x, height()));
    }
}

}  // namespace tallowen
