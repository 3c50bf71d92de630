// The hub's report cards and the grid that lays them out.
#include "desktop/pages/reporting/analytics/hub/hub_page.h"

#include <QPainter>
#include <QVBoxLayout>

#include "core/state/container.h"
#include "core/state/state.h"
#include "core/theme/tl_motion.h"
#include "core/theme/tl_theme.h"
#include "core/widgets/tl_button_base.h"
#include "core/widgets/tl_count_up.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_motion_widgets.h"
#include "core/widgets/tl_paint.h"
#include "core/widgets/tl_texts.h"
#include "desktop/navigation/desk_router.h"
#include "desktop/pages/reporting/analytics/parts/blocks.h"
#include "features/reporting/presentation/desk_report_preview.h"
#include "l10n/gen/app_localizations.h"

namespace tallowen {

namespace {

// Floor of a card's height, and the height at which a full hover lifts the card by exactly 1 pixel
// (see lift()).
constexpr int kCardMinHeight = 268;
// One column's share of the width: a card of at least 220 plus the gap of 14. columnsFor() divides
// by it, so a change here moves the widths at which the column count changes.
constexpr int kCardStep = 234;
constexpr int kGap = 14;

const QString kReportPrefix = QStringLiteral("/reporting/analytics/");

// Does nothing when the container yields no router.
void goFromHubCard(Container& container, const QString& location) {
    if (const auto router = container.read(deskRouterProvider)) router->go(location);
}

}  // namespace

namespace {

// The line under the figure. The switch has no default, and a value outside the listed cases falls
// through to an empty string.
QString metricSub(const AppLocalizations& l10n, AnalyticsReport report) {
    switch (report) {
    case AnalyticsReport::projectHealth: return l10n.anHubProjectHealthMetricSub();
    case AnalyticsReport::plannedVsActualTasks: return l10n.anHubPvaTasksMetricSub();
    case AnalyticsReport::plannedVsActualMilestones: return l10n.anHubPvaMsMetricSub();
    case AnalyticsReport::utilization: return l10n.anHubUtilizationMetricSub();
    case AnalyticsReport::timeReport: return l10n.anHubTimeBillingMetricSub();
    case AnalyticsReport::budgetTracking: return l10n.anHubBudgetBurnMetricSub();
    case AnalyticsReport::velocity: return l10n.anHubVelocityMetricSub();
    case AnalyticsReport::cumulativeFlow: return l10n.anHubCfdMetricSub();
    case AnalyticsReport::timeInStatus: return l10n.anHubTisMetricSub();
    }
    return {};
}

}  // namespace

// ---- the report card ----

AnalyticsHubCard::AnalyticsHubCard(Container& container, AnalyticsReport report, const AppLocalizations& l10n,
                                   QWidget* parent)
    : TlButtonBase(1, parent), m_container(container), m_report(report), m_values(analyticsHubSample(report)) {
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
    const QString title = analyticsReportTitle(l10n, report);
    setAccessibleName(l10n.anHubOpenReportAria(title));

    // The texts and the chart sit on a child widget, not on the card itself, so that the hover can
    // shift them all with one move. It lets mouse events through; otherwise it would take the
    // clicks meant for the button.
    m_face = new QWidget(this);
    m_face->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_column = new QVBoxLayout(m_face);
    m_column->setContentsMargins(16, 16, 16, 16);
    m_column->setSpacing(4);
    auto* titleLabel = analyticsText(title, tlTextRoles().section, &TlColors::text);
    titleLabel->setWrapping(true, 2);
    m_column->addWidget(titleLabel);
    auto* description = analyticsText(analyticsReportDescription(l10n, report), tlTextRoles().caption, &TlColors::text3);
    description->setWrapping(true, 3);
    // Keeps 34 pixels for a short description too, so the figure below does not move up when the
    // text is brief.
    description->setMinimumHeight(34);
    description->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_column->addWidget(description);
    m_column->addSpacing(6);
    m_metric = new TlCountUp(QStringLiteral("—"));
    m_metric->setFixedStyle(tlTextRoles().figureLarge.withHeight(1.2), &TlColors::text);
    m_column->addWidget(m_metric);
    m_column->addWidget(analyticsText(metricSub(l10n, report), tlTextRoles().caption, &TlColors::text3));
    // Takes up the spare height when the grid stretches the card to its row, which keeps the chart
    // and the link at the bottom edge.
    m_column->addStretch(1);
    m_preview = new DeskReportPreview(report, m_values);
    m_column->addWidget(m_preview);
    m_column->addSpacing(6);
    m_column->addWidget(analyticsText(l10n.anHubOpenReport(), tlTextRoles().captionStrong, &TlColors::primaryText));

    m_hover = new TlTween(0, this);
    connect(m_hover, &TlTween::changed, this, [this](qreal t) { applyLift(t); });
    connect(this, &QAbstractButton::clicked, this, [this] {
        goFromHubCard(m_container, kReportPrefix + analyticsKind(m_report));
    });
}

// Without a figure the card shows a dash and the report's sample values. With one, the sample
// still stays in the chart if reportSpark() gets no curve out of the numbers. The figure's text is
// shown either way.
void AnalyticsHubCard::setFigure(const std::optional<AnalyticsHubFigure>& figure) {
    QList<double> values = analyticsHubSample(m_report);
    if (figure) {
        if (std::optional<QList<double>> spark = reportSpark(figure->numbers)) values = *spark;
    }
    const QString metric = figure ? figure->metric : QStringLiteral("—");
    // Text and chart are compared separately, so calling this again with an equal figure touches
    // neither widget.
    if (m_metric->text() != metric) m_metric->setCountText(metric);
    if (values != m_values) {
        m_values = values;
        m_preview->setValues(values);
    }
}

QString AnalyticsHubCard::metricText() const {
    return m_metric->text();
}

const QList<double>& AnalyticsHubCard::chartValues() const {
    return m_values;
}

// Pixels the card is raised, in proportion to its height: at full hover a card 268 high rises 1
// pixel, one 536 high rises 2. Painting, face position and grid shadow all read it, which keeps
// them together.
qreal AnalyticsHubCard::lift() const {
    return m_hover->value() * height() / kCardMinHeight;
}

int AnalyticsHubCard::heightForWidth(int width) const {
    return std::max(kCardMinHeight, m_column->totalHeightForWidth(width));
}

QSize AnalyticsHubCard::sizeHint() const {
    // The narrowest cell of a multi-column grid: 234 - 14 = 220 wide.
    return QSize(kCardStep - kGap, heightForWidth(kCardStep - kGap));
}

// Runs on each change of the hover tween. The argument goes unused because lift() reads the
// tween's value itself. The face moves by whole pixels, while the box and the shadow follow the
// fraction.
void AnalyticsHubCard::applyLift(qreal) {
    m_face->move(0, -qRound(lift()));
    update();
    // The grid paints the shadow behind the card.
    if (QWidget* grid = parentWidget()) grid->update(geometry().adjusted(-24, -24, 24, 32));
}

qreal AnalyticsHubCard::hoverProgress() const {
    return m_hover->value();
}

void AnalyticsHubCard::paintEvent(QPaintEvent*) {
    const TlColors& c = TlContext::tl(this);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The inset of half a pixel centres the 1 pixel border on the pixel grid and keeps its outer
    // half inside the widget.
    const QRectF box = QRectF(rect()).translated(0, -lift()).adjusted(0.5, 0.5, -0.5, -0.5);
    const QPainterPath shape = tlRoundedPath(box, 14);
    p.fillPath(shape, c.surface);
    p.strokePath(shape, QPen(c.border, 1));
    if (inkState().keyboardFocus)
        tlPaintFocusMark(p, this, shape);
}

void AnalyticsHubCard::resizeEvent(QResizeEvent* event) {
    TlButtonBase::resizeEvent(event);
    // No layout of the card places the face, so it is sized here. Starting from the current lift
    // keeps it raised when the card is resized under the pointer.
    m_face->setGeometry(0, -qRound(lift()), width(), height());
}

void AnalyticsHubCard::enterEvent(QEnterEvent* event) {
    TlButtonBase::enterEvent(event);
    m_hover->animateTo(1, TlMotion::of(this, 180));
}

void AnalyticsHubCard::leaveEvent(QEvent* event) {
    TlButtonBase::leaveEvent(event);
    m_hover->animateTo(0, TlMotion::of(this, 180));
}

// ---- the grid ----

AnalyticsCardGrid::AnalyticsCardGrid(const QList<QWidget*>& cards, QWidget* parent)
    : QWidget(parent), m_cards(cards) {
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // Lets a parent layout ask heightForWidth(), since the number of rows depends on the width.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    for (int i = 0; i < m_cards.size(); ++i) {
        // The grid becomes the Qt parent and deletes the cards with itself. m_cards holds plain
        // pointers, so a card must not be deleted while the grid still uses it.
        m_cards[i]->setParent(this);
        new TlFadeIn(m_cards[i], i);
    }
}

// Adding one gap makes up for the last column, which has none after it: 688 gives 702 / 234 = 3
// columns, 687 gives 2. Never more columns than cards, and at least 1 even without cards, because
// callers divide by the result.
int AnalyticsCardGrid::columnsFor(int width, int count) {
    return std::clamp((width + kGap) / kCardStep, 1, std::max(1, count));
}

// Height of each row, with the cell width handed back through cell. At 701 wide with three or more
// cards, the cell is (701 - 28) / 3 = 224, and the pixel left over stays empty at the right.
QList<int> AnalyticsCardGrid::rowHeights(int width, int* cell) const {
    const int columns = columnsFor(width, int(m_cards.size()));
    *cell = std::max(0, (width - (columns - 1) * kGap) / columns);
    QList<int> heights;
    for (int i = 0; i < m_cards.size(); i += columns) {
        int tallest = 0;
        for (int k = i; k < std::min<int>(int(m_cards.size()), i + columns); ++k) {
            QWidget* card = m_cards[k];
            const int wanted = card->hasHeightForWidth() ? card->heightForWidth(*cell) : card->sizeHint().height();
            // The tallest card sets the height for its whole row.
            tallest = std::max({tallest, wanted, card->minimumHeight()});
        }
        heights.append(tallest);
    }
    return heights;
}

int AnalyticsCardGrid::heightForWidth(int width) const {
    int cell = 0;
    const QList<int> heights = rowHeights(width, &cell);
    int total = 0;
    for (int h : heights) total += h;
    // Gaps lie only between rows: two rows of 268 give 550. The max() keeps an empty grid at 0
    // instead of -14.
    return total + std::max<int>(0, int(heights.size()) - 1) * kGap;
}

QSize AnalyticsCardGrid::sizeHint() const {
    // The width that just fits three columns of 220.
    const int width = 3 * kCardStep - kGap;
    return QSize(width, heightForWidth(width));
}

void AnalyticsCardGrid::paintEvent(QPaintEvent*) {
    // The shadow of a card under the pointer: black, 8 below, softened over 24.
    const bool dark = TlTheme::of(this).isDark();
    const QColor shade = TlTheme::of(this).colors().shade;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    for (QWidget* widget : m_cards) {
        // Cards of another type stay in the layout but get no shadow.
        auto* card = qobject_cast<AnalyticsHubCard*>(widget);
        if (!card || card->hoverProgress() <= 0) continue;
        const qreal alpha = card->hoverProgress() * (dark ? 0.35 : 0.08);
        const QRectF box = QRectF(card->geometry()).translated(0, 8 - card->lift());
        constexpr int kSteps = 8;
        // Eight translucent shapes from the widest, 12 pixels out, to the narrowest, 1.5 out. They
        // overlap towards the card, so the shade thickens there and fades outwards. On a light
        // theme at full hover each has an alpha of 0.08 / 8 * 1.6 = 0.016.
        for (int k = kSteps; k >= 1; --k) {
            const qreal spread = 12.0 * k / kSteps;
            const QColor color = tlWithAlpha(shade, alpha / kSteps * 1.6);
            p.setBrush(color);
            // The radius grows with the spread to keep the corners parallel to the card's.
            p.drawPath(tlRoundedPath(box.adjusted(-spread, -spread, spread, spread), 14 + spread));
        }
    }
}

// Places the cards from the same rowHeights() and columnsFor() that heightForWidth() relies on;
// the two must agree or the last row would not fit the height asked for.
void AnalyticsCardGrid::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    int cell = 0;
    const QList<int> heights = rowHeights(width(), &cell);
    const int columns = columnsFor(width(), int(m_cards.size()));
    int y = 0;
    for (int i = 0; i < m_cards.size(); ++i) {
        const int row = i / columns;
        const int column = i % columns;
        // Moves down once per row, at its first card. With three columns and a first row of 268,
        // card 3 starts at y = 282.
        if (column == 0 && row > 0) y += heights[row - 1] + kGap;
        m_cards[i]->setGeometry(column * (cell + kGap), y, cell, heights[row]);
    }
    updateGeometry();
}

}  // namespace tallowen
