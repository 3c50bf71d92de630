/*
 * Supplies what the time-report pages share: number and time texts, the empty, error and loading
 * views, the bar line and the figure card. TimeBarRow sets a name, a bar area and a value side by
 * side; its inner Bars widget both paints and reports widths through timeBarWidth(), so the two
 * agree. The maximum comes from the caller and has to be the same for all lines of a chart, or
 * their bars cannot be compared.
 */
#include "desktop/pages/reporting/time/report_parts.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>
#include <algorithm>
#include <chrono>
#include <cmath>

#include "core/theme/tl_theme.h"
#include "core/utils/number_texts.h"
#include "core/widgets/tl_chart_motion.h"
#include "core/widgets/tl_count_up.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_state_views.h"
#include "features/time/application/time_math.h"
#include "l10n/gen/app_localizations.h"

namespace tallowen {

namespace {

namespace time_parts_icon {
constexpr TlIcon filter{0xe152};
constexpr TlIcon clock{0xe8b5};
}  // namespace time_parts_icon

}  // namespace

// With a maximum of 100 and 300 pixels, 50 gives 150; with a maximum of 1000, 1 would give 0.3 and
// is raised to 4 so that it stays visible. Values above the maximum stop at the full width. The
// negated test also turns NaN into 0, and the inner min keeps the lower bound from passing the
// upper one, which std::clamp requires.
double timeBarWidth(double value, double max, double available) {
    if (!(value > 0) || available <= 0) return 0;
    const double scale = max > 0 ? max : 1;
    return std::clamp(value * available / scale, std::min(4.0, available), available);
}

QString timeShort(qint64 seconds) {
    return TimeMath::shortText(std::chrono::seconds(seconds));
}

// Rounds to whole minutes before going back to seconds: 1.999 hours are 119.94 minutes, which
// become 120 and so 7200 seconds.
QString timeHoursShort(double hours) {
    return timeShort(qint64(std::llround(hours * 60)) * 60);
}

QString timeDayCount(double days, const QLocale& locale) {
    return patternNumber(days, QStringLiteral("0.##"), locale);
}

// Expects a percentage and not a fraction: 12.5 reads as 12.5%, in the locale's own notation.
QString timePercentText(double percent, const QLocale& locale) {
    return patternNumber(percent, QStringLiteral("#,##0.0"), locale) + u'%';
}

// `context` limits the connection: once it is destroyed, `retry` is no longer called, so a
// callback that captures the page cannot outlive it. The view has no parent yet, and the caller
// has to place it.
QWidget* timeErrorView(const std::exception_ptr& error, const QObject* context, std::function<void()> retry) {
    auto* view = new TlErrorState(error, true);
    QObject::connect(view, &TlErrorState::retry, context, std::move(retry));
    return view;
}

QWidget* timeSkeleton(int rows) {
    return new TlSkeletonList(rows);
}

QColor timeColorOf(const std::optional<QString>& hex) {
    return hex ? colorFromHex(*hex) : tlDefaultHexFallback();
}

// The Ignored policy lets a long text be squeezed below its natural width instead of widening its
// line. Labels that need a set width replace the policy afterwards.
TlLabel* timeText(const QString& text, const TlTextStyle& style, TlColorRole role, bool tabular) {
    auto* label = new TlLabel(text);
    label->setFixedStyle(style.withHeight(1.3).withTabular(tabular), role);
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    return label;
}

QWidget* timeNeedSelection(const AppLocalizations& l10n) {
    return new TlEmptyState(l10n.deskTrNeedSelection(), {.icon = time_parts_icon::filter, .compact = true});
}

QWidget* timeNoData(const AppLocalizations& l10n) {
    return new TlEmptyState(l10n.deskTrNoData(), {.icon = time_parts_icon::clock, .compact = true});
}

// The bar area: the bars stacked from the top, sized by the scale rule at the area's width.
class TimeBarRow::Bars : public QWidget {
public:
    Bars(QList<TimeBar> bars, double max, const Shape& shape)
        : m_bars(std::move(bars)), m_max(max), m_shape(shape), m_in(new TlChartIn(this)) {
        // Mouse events pass through to the line, so a tooltip set on the TimeBarRow also appears
        // over its bars.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        // There is one gap fewer than bars: two bars of 10 with a gap of 4 need 24. The max()
        // covers an empty list, where the number of gaps would be -1, and rounding up keeps the
        // last bar from being cut.
        const qreal height = m_bars.size() * shape.barHeight + std::max<qsizetype>(0, m_bars.size() - 1) * shape.barGap;
        setFixedHeight(int(std::ceil(height)));
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }
    // Gives the final widths at the current size, however far the entrance has come.
    QList<double> widths() const {
        QList<double> out;
        for (const TimeBar& bar : m_bars) out.append(timeBarWidth(bar.value, m_max, width()));
        return out;
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        // Revealed from the left with the chart entrance.
        painter.setClipRect(QRectF(0, 0, m_in->t() * width(), height()));
        qreal y = 0;
        for (const TimeBar& bar : m_bars) {
            const double w = timeBarWidth(bar.value, m_max, width());
            if (w > 0) {
                painter.setBrush(bar.color);
                // At most half the shorter side, so a bar 4 wide gets a radius of 2 or less.
                const qreal radius = std::min<qreal>(m_shape.radius, std::min<qreal>(w, m_shape.barHeight) / 2);
                painter.drawRoundedRect(QRectF(0, y, w, m_shape.barHeight), radius, radius);
            }
            // A bar without a width still uses up its place, so the ones below it do not move up.
            y += m_shape.barHeight + m_shape.barGap;
        }
    }

private:
    QList<TimeBar> m_bars;
    double m_max;
    Shape m_shape;
    TlChartIn* m_in;
};

// `value` becomes a child of this line through the layout, so each line needs a widget of its own.
// The name and value columns have fixed widths; lines of equal width and shape therefore get
// equally wide bar areas, and their bars start at the same x.
TimeBarRow::TimeBarRow(const QString& name, const QList<TimeBar>& bars, double max, QWidget* value, const Shape& shape,
                       const QString& accessibleText, QWidget* parent)
    : QWidget(parent) {
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(accessibleText);
    auto* line = new QHBoxLayout(this);
    line->setContentsMargins(0, 2, 0, 2);
    line->setSpacing(0);
    m_name = timeText(name, tlTextRoles().bodyEmphasis, &TlColors::text);
    m_name->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_name->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    m_name->setFixedWidth(int(shape.nameWidth));
    m_name->setAttribute(Qt::WA_TransparentForMouseEvents);
    line->addWidget(m_name);
    line->addSpacing(int(shape.nameGap));
    m_area = new Bars(bars, max, shape);
    line->addWidget(m_area, 1);
    line->addSpacing(int(shape.valueGap));
    value->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    value->setFixedWidth(int(shape.valueWidth));
    value->setAttribute(Qt::WA_TransparentForMouseEvents);
    line->addWidget(value, 0, Qt::AlignVCenter);
}

QWidget* TimeBarRow::barArea() const {
    return m_area;
}

QList<double> TimeBarRow::barWidths() const {
    return m_area->widths();
}

// Paints only the focus ring. The inset of 1 keeps the pen, 2 wide and centred on its path, inside
// the widget.
void TimeBarRow::paintEvent(QPaintEvent*) {
    if (!hasFocus()) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(TlTheme::of(this).colors().primary, 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 6, 6);
}

void TimeBarRow::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    update();
}

void TimeBarRow::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    update();
}

TimeFigureCard::TimeFigureCard(QWidget* parent) : QWidget(parent) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 14, 16, 14);
    column->setSpacing(6);
    m_label = timeText(QString(), tlTextRoles().captionEmphasis, &TlColors::text3);
    column->addWidget(m_label);
    m_value = new TlCountUp(QStringLiteral("—"));
    m_value->setStyleRole(&TlTextTheme::figure, &TlColors::text);
    column->addWidget(m_value);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void TimeFigureCard::setLabel(const QString& label) {
    m_label->setText(label);
}

// The label has to be set first: the accessible name is put together here, and setLabel() does not
// refresh it. An unchanged text is not handed to the count-up again.
void TimeFigureCard::setValue(const QString& value, TlColorRole role) {
    m_value->setStyleRole(&TlTextTheme::figure, role);
    if (m_value->text() != value) m_value->setCountText(value);
    setAccessibleName(m_label->text() + QStringLiteral(": ") + value);
}

QString TimeFigureCard::valueText() const {
    return m_value->text();
}

void TimeFigureCard::paintEvent(QPaintEvent*) {
    const TlColors& c = TlTheme::of(this).colors();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(c.border, 1));
    painter.setBrush(c.surface);
    // Half a pixel of inset keeps the 1 wide border wholly inside the card.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
}

}  // namespace tallowen

#include "moc_report_parts.cpp"
