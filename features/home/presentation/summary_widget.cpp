/*
 * Turns task counts and focus time into a summary card that can be dragged round to show another
 * style. SummaryWidget watches the state, packs it into one SummaryInputs value and passes that
 * through a HomeSection to SummaryPulseCard. The card then either updates its SummaryFace in place
 * or builds a new one, because a face fixes its style, palette and several labels at construction.
 * Style changes, whether picked on the dots or made by a drag, go out to the style notifier and
 * come back as new inputs. While the turn value is not zero the live face is hidden and the card
 * paints pictures of the faces instead. The desk row is a borrowed widget that passes between card
 * and classic face, so it must be taken out of a face before that face is deleted.
 */
#include "features/home/presentation/summary_widget.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>
#include <QVariantAnimation>
#include <chrono>
#include <cmath>

#include "core/state/state_watcher.h"
#include "core/theme/tl_icon.h"
#include "core/theme/tl_motion.h"
#include "core/theme/tl_shadow.h"
#include "core/theme/tl_theme.h"
#include "core/widgets/tl_accessible.h"
#include "core/widgets/tl_chip.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_paint.h"
#include "core/widgets/tl_section_title.h"
#include "core/widgets/tl_text_binding.h"
#include "core/widgets/tl_texts.h"
#include "features/home/application/home_preferences_controller.h"
#include "features/home/application/home_providers.h"
#include "features/home/presentation/home_widget_helpers.h"
#include "features/home/presentation/summary_card_state.h"
#include "features/home/presentation/summary_painters.h"
#include "features/tasks/presentation/widgets/task_flight.h"
#include "features/time/application/time_math.h"
#include "l10n/gen/app_localizations.h"

namespace tallowen {

namespace {

constexpr TlIcon kSwapIcon{0xe8d4};  // swap_horiz
const QString kDash = QStringLiteral("\u2013");
constexpr int kHeadPadding = 18;
constexpr int kTopRoom = 40;  // the dots and the hero chip stand over the face's top

// The colour of the face's body: the surface, or the ink of the dark hero.
QColor faceFill(const TlColors& colors, bool onSurface) {
    return onSurface ? colors.surface : colors.ink;
}

// An absent value gives the dash, whereas 0 seconds is a known value and is formatted as a
// duration.
QString durationText(std::optional<qint64> seconds) {
    return seconds ? TimeMath::shortText(std::chrono::seconds(*seconds)) : kDash;
}

// A widget that paints through a function (the face's small painted parts).
class PaintedBox : public QWidget {
public:
    using Paint = std::function<void(QPainter&, const QWidget*)>;
    // The function is kept and called for each paint event, so it must not be empty and must not
    // hold references to locals of the code that builds the box.
    explicit PaintedBox(Paint paint, QWidget* parent = nullptr) : QWidget(parent), m_paint(std::move(paint)) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        m_paint(p, this);
    }
    bool event(QEvent* event) override {
        // A repaint is enough here: a paint function that asks SummaryInk for its colours reads
        // them afresh each time it runs.
        if (event->type() == SummaryInk::changeEventType()) update();
        return QWidget::event(event);
    }

private:
    Paint m_paint;
};

// The hero chip: a stadium on the face's panel colour, its label in the face's ink.
class HeroChipButton : public QAbstractButton {
public:
    explicit HeroChipButton(QWidget* parent = nullptr) : QAbstractButton(parent) {
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::StrongFocus);
    }
    QSize sizeHint() const override {
        // Measured with the font that paintEvent() draws with; if the two differed, the label
        // could outgrow the room reserved for it.
        QFont f = labelFont();
        const int text = QFontMetrics(f).horizontalAdvance(this->text());
        // Left padding 12, the label, a gap of 6, the 15 px icon and right padding 12: a label 50
        // px wide gives a chip of 95 by 30. paintEvent() lays out with the same numbers, so change
        // them together.
        return {12 + text + 6 + 15 + 12, 30};
    }

protected:
    QFont labelFont() const {
        return tlTextRoles().bodyStrong.withWeight(700).font();
    }
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The half pixel inset keeps the 1 px outline, which is centred on the path, inside the
        // widget's edge.
        const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        QPainterPath path;
        path.addRoundedRect(box, box.height() / 2, box.height() / 2);
        p.fillPath(path, SummaryInk::panelOf(this));
        p.setPen(QPen(SummaryInk::ruleOf(this), 1));
        p.drawPath(path);
        if (tlShowsFocusMark(this)) tlPaintFocusMark(p, this, path);
        p.setFont(labelFont());
        p.setPen(SummaryInk::inkOf(this));
        const QRectF textBox(12, 0, width() - 12 - 6 - 15 - 12, height());
        p.drawText(textBox, Qt::AlignVCenter | Qt::AlignLeft, text());
        kSwapIcon.paint(p, QRectF(width() - 12 - 15, (height() - 15) / 2.0, 15, 15), 15, SummaryInk::ink2Of(this));
    }
    bool event(QEvent* event) override {
        if (event->type() == SummaryInk::changeEventType()) update();
        return QAbstractButton::event(event);
    }
};

}  // namespace

// ---- arithmetic

SummaryFigures summaryFigures(int tasks, int completed) {
    // The total is raised to the completed count when that is larger, so the open count can't go
    // negative and the fraction can't pass 1. With 3 tasks and 5 completed the total is 5, open is
    // 0 and the percent 100; with 8 and 3, open is 5 and 37.5 rounds to 38. A total of 0 skips the
    // division.
    SummaryFigures f;
    f.total = std::max(tasks, completed);
    f.open = f.total - completed;
    if (f.total > 0) {
        f.fraction = qreal(completed) / qreal(f.total);
        f.percent = int(std::lround(f.fraction * 100.0));
    }
    return f;
}

// Both parts must be known before there is a total: one alone leaves hasData false. 5400 billable
// and 1800 non-billable seconds give a total of 7200 and a share of 0.75. Two zeros do count as
// data, with a share of 0 in place of a division by zero.
SummaryFocus summaryFocus(std::optional<qint64> billable, std::optional<qint64> nonBillable) {
    SummaryFocus f;
    f.hasData = billable.has_value() && nonBillable.has_value();
    if (!f.hasData) return f;
    f.total = *billable + *nonBillable;
    f.share = f.total > 0 ? qreal(*billable) / qreal(f.total) : 0;
    return f;
}

// The colours are returned by position, so their order in both return statements has to match the
// fields of SummaryPalette. On a light surface the accent and alert are the plain primary and red;
// on a dark surface and on the dark hero they are mixed towards onAccent to stand out from the
// background.
SummaryPalette summaryPalette(const TlColors& c, bool lightTheme, bool onSurface) {
    const QColor white = c.onAccent;
    const QColor accentLight = tlLerpColor(c.primary, white, 0.28);
    const QColor alertLight = tlLerpColor(c.red, white, 0.22);
    if (onSurface) {
        return {c.text,    c.text3,
                c.text,    c.surface2,
                c.border,  lightTheme ? c.primary : accentLight,
                lightTheme ? c.red : alertLight};
    }
    const QColor faint = tlWithAlpha(white, 0.12);
    return {white, tlWithAlpha(white, 0.7), white, faint, faint, accentLight, alertLight};
}

// The limit is inclusive and applies to the body's width without its shadow room, which arrange()
// subtracts first. The dark hero stacks its parts at whatever width it has.
bool summarySideBySide(bool onSurface, int width) {
    return onSurface && width >= 640;
}

// At 600 px the four tiles share one row; at 599 px they form two rows of two.
int summaryClassicColumns(int width) {
    return width >= 600 ? 4 : 2;
}

// ---- period chips

SummaryPeriodChip::SummaryPeriodChip(Container& container, bool hero, QWidget* parent)
    : QWidget(parent), m_container(container), m_hero(hero) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    if (hero) {
        m_button = new HeroChipButton;
    } else {
        auto* chip = new TlChip(QString());
        chip->setLeadingIcon(kSwapIcon);
        m_button = chip;
    }
    row->addWidget(m_button);
    // The period is read at the moment of the click, so the switch starts from the current state
    // and not from the text on the button. The label isn't touched here: it changes when the
    // watcher sees the new period.
    connect(m_button, &QAbstractButton::clicked, this, [this] {
        const HomePeriod now = m_container.read(homePeriodProvider);
        m_container.notifier(homePreferencesProvider)
            .setPeriod(now == HomePeriod::today ? HomePeriod::week : HomePeriod::today);
    });
    // The watcher has to be created before the texts are bound, because the binding's callback
    // goes through m_watcher.
    m_watcher = new StateWatcher(container, this, [this] { rebuild(); });
    tlBindTexts(this, [this](const AppLocalizations&) { m_watcher->rebuild(); });
}

SummaryPeriodChip::~SummaryPeriodChip() {
    // Deleted while the chip's own members still exist, so that its callback can't reach rebuild()
    // on a partly destroyed chip.
    delete m_watcher;
    m_watcher = nullptr;
}

void SummaryPeriodChip::rebuild() {
    const AppLocalizations& l10n = tlCatalogue(this);
    // Read through the watcher and not the container, so that a later change of the period runs
    // rebuild() again.
    const HomePeriod period = m_watcher->watch(homePeriodProvider);
    const QString name = period == HomePeriod::today ? l10n.today() : l10n.deskFrWeek();
    m_button->setText(name);
    m_button->setAccessibleName(l10n.periodSwitch(name));
    m_button->setToolTip(l10n.periodSwitch(name));
    m_button->updateGeometry();
}

// ---- the face

SummaryFace::SummaryFace(Container* container, const SummaryInputs& inputs, SummaryMotion* motion,
                         SummaryStyle style, std::function<void(SummaryStyle)> select, QWidget* deskClassic,
                         QWidget* parent)
    : QWidget(parent),
      m_container(container),
      m_in(inputs),
      m_motion(motion),
      m_style(style),
      m_select(std::move(select)),
      m_deskClassic(deskClassic) {
    // Theme and palette are settled before the builders run, since buildAnimated() copies the
    // colours into the child widgets. A face is therefore bound to one style and one set of
    // colours; SummaryPulseCard replaces it when either changes.
    const TlColors& colors = TlTheme::of(parent ? parent : this).colors();
    m_dark = TlTheme::of(parent ? parent : this).isDark();
    m_palette = summaryPalette(colors, !m_dark, m_in.onSurface);
    if (style == SummaryStyle::classic) {
        buildClassic();
    } else {
        buildAnimated();
    }
}

SummaryFace::~SummaryFace() = default;

// Hands the desk row back to the caller and forgets it. A row standing inside the face is detached
// first, because deleting the face would delete its children along with it. The row comes back
// hidden and without a parent, so the caller must give it one or delete it. A second call returns
// null.
QWidget* SummaryFace::takeDeskClassic() {
    QWidget* row = m_deskClassic;
    if (row && isAncestorOf(row)) {
        row->setParent(nullptr);
        row->hide();
    }
    m_deskClassic = nullptr;
    return row;
}

// The painted card without the room kept for its shadow, inset by half a pixel so that the 1 px
// border falls on whole pixels.
QRectF SummaryFace::bodyRect() const {
    return QRectF(rect()).marginsRemoved(QMarginsF(m_shadowRoom)).adjusted(0.5, 0.5, -0.5, -0.5);
}

// The desk form wraps the borrowed row and sets the dots below it; the compact form makes its own
// header and four tiles. The tiles receive their texts here and setInputs() doesn't change them,
// so new figures for the compact form need a new face.
void SummaryFace::buildClassic() {
    const AppLocalizations& l10n = tlCatalogue(parentWidget() ? parentWidget() : this);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    const QColor dotsColor = TlTheme::of(parentWidget() ? parentWidget() : this).colors().text3;
    m_dots = new SummaryStyleDots(m_style, m_select, dotsColor);
    if (m_in.desk) {
        if (m_deskClassic) {
            column->addWidget(m_deskClassic);
            // The card keeps the row hidden while another style is shown, so it has to be shown
            // again here. Adding it to the layout also made the face its parent, which is what
            // takeDeskClassic() undoes.
            m_deskClassic->show();
        }
        column->addSpacing(10);
        column->addWidget(m_dots, 0, Qt::AlignHCenter);
        // The desk form ends without a tile grid, which is the case arrange() tests for before it
        // places tiles.
        return;
    }
    auto* header = new QHBoxLayout;
    header->setContentsMargins(0, 0, 0, 0);
    header->setSpacing(0);
    auto* title = new TlSectionTitle(l10n.widgetSummary());
    header->addWidget(title, 1, Qt::AlignVCenter);
    header->addWidget(m_dots, 0, Qt::AlignVCenter);
    header->addSpacing(10);
    // The chip reads and sets the period through the container, so a face made without one leaves
    // it out.
    if (m_container) {
        m_chip = new SummaryPeriodChip(*m_container, false);
        header->addWidget(m_chip, 0, Qt::AlignVCenter);
    }
    column->addLayout(header);
    column->addSpacing(8);

    const auto pairs = QList<SummaryTile::Pair>{{m_in.billableLabel, durationText(m_in.billable)},
                                                {m_in.nonBillableLabel, durationText(m_in.nonBillable)}};
    const TlColors& colors = TlTheme::of(parentWidget() ? parentWidget() : this).colors();
    auto* tasks = new SummaryTile(m_in.tasksLabel, QString::number(m_in.tasks));
    auto* overdue = new SummaryTile(m_in.overdueLabel, QString::number(m_in.overdue), colors.redText);
    auto* completed = new SummaryTile(m_in.completedLabel, QString::number(m_in.completed), colors.greenText);
    auto* focus = new SummaryTile(m_in.focusLabel, std::nullopt, std::nullopt, pairs);
    // These are the tiles themselves. The list below holds what actually stands in the grid, where
    // the completed tile is wrapped in its flight target, and arrange() must move the wrapper and
    // not the tile.
    m_classicTiles = {tasks, overdue, completed, focus};
    // The completed tile receives the flights of completed tasks.
    m_classicPlaced = {tasks, overdue, new TaskFlightTarget(QString::fromLatin1(kHomeDoneFlightTarget), completed), focus};
    m_classicGrid = new QWidget;
    auto* grid = new QGridLayout(m_classicGrid);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(10);
    column->addWidget(m_classicGrid);
    // This first pass works with whatever width the face has before it is laid out; resizeEvent()
    // arranges again once the real width is known.
    arrange();
}

// The steps depend on each other: the shadow room feeds the margins in buildFrame(), the head
// widget must exist before a head builder fills it or fixes its height, and buildFrame() comes
// last because it arranges the head, statistics and footer made before it.
void SummaryFace::buildAnimated() {
    const TlColors& colors = TlTheme::of(parentWidget() ? parentWidget() : this).colors();
    const SummaryFigures figures = summaryFigures(m_in.tasks, m_in.completed);
    keepShadowRoom(colors);
    // Publishes the text, rule and panel colours on the face, from where the hero chip and the
    // footer panel look them up while painting.
    SummaryInk::set(this, {m_palette.ink, m_palette.ink2, m_palette.rule, m_palette.panel});
    const SummaryHeroColors heroColors{colors.primary, m_palette.strong, m_palette.alert, colors.onAccent,
                                       m_dark ? 0.42 : 0.22};

    m_head = new QWidget;
    auto* headColumn = new QVBoxLayout(m_head);
    headColumn->setContentsMargins(kHeadPadding, 0, kHeadPadding, 0);
    headColumn->setSpacing(0);
    // One head builder runs, so just one of m_tiles, m_orbit and m_dial gets made and setInputs()
    // has to test each pointer. A style other than tiles or orbit falls through to the dial.
    if (m_style == SummaryStyle::tiles) buildTilesHead(headColumn, figures, heroColors, colors);
    else if (m_style == SummaryStyle::orbit) buildOrbitHead(headColumn, figures, heroColors, colors);
    else buildDialHead(headColumn, figures, heroColors, colors);
    buildStatistics();
    buildFocusFooter();
    buildFrame();
}

// Works out the margin around the body in which paintEvent() draws the shadow. The shadow lists
// chosen here have to match the ones painted there. A desk card on the surface paints no shadow,
// so nothing is measured for it. An extent of 40 px on the left is cut to 12.
void SummaryFace::keepShadowRoom(const TlColors& colors) {
    if (!m_in.onSurface) {
        m_shadowRoom = QMargins(0, 0, 0, 0);
    } else if (!m_in.desk) {
        m_shadowRoom = tlShadowExtent(colors.shadowSm).toMargins();
    }
    if (!m_in.onSurface) {
        const TlShadowList shadows = m_style == SummaryStyle::orbit
                                         ? TlShadowList{TlShadow{tlWithAlpha(colors.primary, 0.22), {0, 14}, 30, 0}}
                                         : colors.shadowMd;
        m_shadowRoom = tlShadowExtent(shadows).toMargins();
    }
    // Room for the shadow, kept small so the card's body keeps the width of its column.
    m_shadowRoom = QMargins(std::min(m_shadowRoom.left(), 12), std::min(m_shadowRoom.top(), 8),
                            std::min(m_shadowRoom.right(), 12), std::min(m_shadowRoom.bottom(), 16));
}

// Makes the counting number with a percent sign at half its size, 28 for a number of 56, and
// remembers the number in m_percent for later updates. The returned layout has no parent yet: the
// caller must install it, and with that takes it over. The closing stretch pushes the pair to the
// left.
QHBoxLayout* SummaryFace::percentRow(int percent, qreal size) {
    auto* line = new QHBoxLayout;
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(2);
    m_percent = new SummaryCountUp(percent, TlTextStyle{size, 800, 1.0, -1.0, {}, true});
    m_percent->setColorOverride(m_palette.ink);
    auto* sign = new TlLabel(QStringLiteral("%"));
    sign->setFixedStyle(TlTextStyle{size * 0.5, 800, 1.0, 0, {}, false});
    sign->setColorOverride(m_palette.accent);
    line->addWidget(m_percent, 0, Qt::AlignBottom);
    line->addWidget(sign, 0, Qt::AlignBottom);
    line->addStretch(1);
    return line;
}

void SummaryFace::buildTilesHead(QVBoxLayout* headColumn, const SummaryFigures& figures, const SummaryHeroColors& heroColors,
                                 const TlColors& colors) {
    auto* row = new QWidget;
    row->setLayout(percentRow(figures.percent, 56));
    headColumn->addWidget(row);
    headColumn->addSpacing(12);
    m_tiles = new SummaryTilesView;
    m_tiles->setColors(heroColors);
    m_tiles->setBackdrop(faceFill(colors, m_in.onSurface));
    m_tiles->setCounts(m_in.completed, figures.open, m_in.overdue, m_in.completed);
    // The picture of a neighbouring face is made without a motion, in which case the view follows
    // no animation.
    if (m_motion) m_tiles->follow(m_motion->loop(), m_motion->intro(), m_motion->burst());
    auto* target = new TaskFlightTarget(QString::fromLatin1(kHomeDoneFlightTarget), m_tiles);
    headColumn->addWidget(target);
    // A tap on the tiles replays the intro, because m_tapBursts is set in the orbit head alone.
    m_tapTarget = target;
}

void SummaryFace::buildOrbitHead(QVBoxLayout* headColumn, const SummaryFigures& figures, const SummaryHeroColors& heroColors,
                                 const TlColors& colors) {
    m_head->setFixedHeight(176);
    tlSetAccessibleRole(m_head, QAccessible::NoRole);
    auto* stage = new QWidget;
    auto* stack = new QGridLayout(stage);
    stack->setContentsMargins(0, 0, 0, 0);
    // The flights' target is the sun's box, beneath the orbit, which paints the sun and its bump: the orbit is
    // opaque, so its frames never repaint the target.
    auto* sunBox = new QWidget;
    sunBox->setFixedSize(SummaryOrbitView::kSunBox, SummaryOrbitView::kSunBox);
    auto* target = new TaskFlightTarget(QString::fromLatin1(kHomeDoneFlightTarget), sunBox);
    stack->addWidget(target, 0, 0, Qt::AlignCenter);
    m_orbit = new SummaryOrbitView(m_in.completed);
    m_orbit->setColors(heroColors);
    m_orbit->setSunColors(colors.primary, colors.primaryPressed);
    m_orbit->setBackdrop(faceFill(colors, m_in.onSurface));
    m_orbit->setCounts(figures.open, m_in.overdue, figures.fraction);
    // The orbit keeps this function, and the target, being the earlier child of the stage, is
    // destroyed before it. The guarded pointer then reads as null and the scale falls back to 1.
    QPointer<TaskFlightTarget> bumped = target;
    m_orbit->setBump([bumped] { return bumped && bumped->isBumping() ? bumped->bumpScale() : 1.0; });
    if (m_motion) m_orbit->follow(m_motion->loop(), m_motion->intro(), m_motion->burst());
    // Placed in the same cell after the target, which puts the orbit above it in the stacking
    // order.
    stack->addWidget(m_orbit, 0, 0);
    m_sun = target;
    headColumn->addWidget(stage);
    // The whole head takes the tap, not just the sun, and a tap plays the burst instead of the
    // intro.
    m_tapTarget = m_head;
    m_tapBursts = true;
}

void SummaryFace::buildDialHead(QVBoxLayout* headColumn, const SummaryFigures& figures, const SummaryHeroColors& heroColors,
                                const TlColors& colors) {
    m_head->setFixedHeight(186);
    m_dial = new SummaryDialView;
    m_dial->setColors(heroColors);
    m_dial->setBackdrop(faceFill(colors, m_in.onSurface));
    m_dial->setDoneFraction(figures.fraction);
    if (m_motion) m_dial->follow(m_motion->loop(), m_motion->intro(), m_motion->burst());
    auto* stage = new QWidget;
    auto* stack = new QGridLayout(stage);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->addWidget(m_dial, 0, 0);
    // The percent and the "done / all" over the dial's middle: laid out on the dial, which paints them, so its
    // loop's frames repaint nothing over it.
    auto* centreColumn = new QVBoxLayout(m_dial);
    centreColumn->setContentsMargins(0, 44, 0, 0);
    centreColumn->setSpacing(2);
    QHBoxLayout* percent = percentRow(figures.percent, 50);
    // percentRow() ends with a stretch of 1; an equal one in front centres the number over the
    // dial.
    percent->insertStretch(0, 1);
    centreColumn->addLayout(percent);
    m_ofTotal = new TlLabel(QStringLiteral("%1 / %2").arg(m_in.completed).arg(figures.total));
    m_ofTotal->setFixedStyle(tlTextRoles().bodyStrong.withTabular().withHeight(1.2));
    m_ofTotal->setColorOverride(m_palette.ink2);
    m_ofTotal->setAlignment(Qt::AlignHCenter);
    centreColumn->addWidget(m_ofTotal);
    centreColumn->addStretch(1);
    // Collects the labels that are direct children of the dial at this moment, so it has to come
    // after the last label has been added to the column.
    m_dial->setCaptions(m_dial->findChildren<TlLabel*>(Qt::FindDirectChildrenOnly));
    auto* target = new TaskFlightTarget(QString::fromLatin1(kHomeDoneFlightTarget), stage);
    headColumn->addWidget(target);
    m_tapTarget = target;
}

void SummaryFace::buildStatistics() {
    m_stats = new QWidget;
    auto* statsRow = new QHBoxLayout(m_stats);
    statsRow->setContentsMargins(kHeadPadding, 12, kHeadPadding, 12);
    statsRow->setSpacing(12);
    struct Stat {
        int value;
        QString label;
        QColor dot;
        bool hollow;
        std::optional<QColor> number;
    };
    // setInputs() updates these by index, so the order of completed, tasks, overdue has to stay
    // the same in both places. The overdue number gets the alert colour from a count of 1; at 0 it
    // has no colour of its own.
    const QList<Stat> statList = {
        {m_in.completed, m_in.completedLabel, m_palette.accent, false, std::nullopt},
        {m_in.tasks, m_in.tasksLabel, m_palette.strong, true, std::nullopt},
        {m_in.overdue, m_in.overdueLabel, m_palette.alert, false,
         m_in.overdue >= 1 ? std::optional<QColor>(m_palette.alert) : std::nullopt},
    };
    for (int i = 0; i < statList.size(); ++i) {
        if (i > 0) statsRow->addWidget(new SummaryHeroRule);
        const Stat& s = statList[i];
        auto* stat = new SummaryOrbitStat(i + 1, s.value, s.label, s.dot, s.hollow, s.number);
        m_statItems << stat;
        statsRow->addWidget(stat, 1);
    }
}

// The total needs both durations, while each key formats its own. With 3600 billable seconds and
// the other part unknown, the total and the non-billable key show the dash and the billable key
// still shows its time.
void SummaryFace::buildFocusFooter() {
    const SummaryFocus focus = summaryFocus(m_in.billable, m_in.nonBillable);
    // Shared by the line's second part and its key, so that the key's colour matches what it
    // explains.
    const QColor nonBillableColor = tlWithAlpha(m_palette.strong, 0.38);
    m_footer = new PaintedBox([](QPainter& p, const QWidget* w) {
        QPainterPath path;
        path.addRoundedRect(QRectF(w->rect()), 10, 10);
        p.fillPath(path, SummaryInk::panelOf(w));
    });
    auto* footerColumn = new QVBoxLayout(m_footer);
    footerColumn->setContentsMargins(14, 12, 14, 12);
    footerColumn->setSpacing(8);
    auto* top = new QHBoxLayout;
    top->setSpacing(8);
    // A local copy for the paint function to capture by value, since the function lives on after
    // this method returns.
    const QColor accent = m_palette.accent;
    auto* bolt = new PaintedBox([accent](QPainter& p, const QWidget* w) {
        TlIcons::bolt.paint(p, QRectF(w->rect()), 16, accent);
    });
    bolt->setFixedSize(16, 16);
    top->addWidget(bolt, 0, Qt::AlignVCenter);
    auto* focusLabel = new TlLabel(m_in.focusLabel);
    focusLabel->setStyleRole(&TlTextTheme::captionEmphasis);
    focusLabel->setColorOverride(m_palette.ink2);
    // With no minimum and its size hint ignored, a long label gives way in a narrow footer and
    // leaves the total its full width.
    focusLabel->setMinimumWidth(0);
    focusLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    top->addWidget(focusLabel, 1, Qt::AlignVCenter);
    m_focusTotal = new TlLabel(focus.hasData ? durationText(focus.total) : kDash);
    m_focusTotal->setFixedStyle(tlTextRoles().section.withTabular().withHeight(1.2));
    m_focusTotal->setColorOverride(m_palette.ink);
    top->addWidget(m_focusTotal, 0, Qt::AlignVCenter);
    footerColumn->addLayout(top);
    m_line = new SummaryFocusLine;
    m_line->setFixedHeight(6);
    m_line->setColors(m_palette.accent, nonBillableColor, m_palette.rule);
    // A known total of 0 has no parts to draw, so the line is told there is no share, although the
    // total above it is still formatted as a duration.
    m_line->setShare(focus.share, focus.hasData && focus.total > 0);
    footerColumn->addWidget(m_line);
    auto* keys = new QHBoxLayout;
    keys->setSpacing(14);
    m_keys << new SummaryFocusKey(m_palette.accent, m_in.billableLabel + QLatin1Char(' ') + durationText(m_in.billable))
           << new SummaryFocusKey(nonBillableColor,
                                  m_in.nonBillableLabel + QLatin1Char(' ') + durationText(m_in.nonBillable));
    for (SummaryFocusKey* key : std::as_const(m_keys)) keys->addWidget(key);
    keys->addStretch(1);
    footerColumn->addLayout(keys);
}

void SummaryFace::buildFrame() {
    auto* outer = new QVBoxLayout(this);
    // The top margin adds kTopRoom to the shadow room: with 8 px of shadow the head starts 48 px
    // below the widget's top edge, which leaves 40 px of the body free for the dots and the chip.
    outer->setContentsMargins(m_shadowRoom + QMargins(0, kTopRoom, 0, 14));
    outer->setSpacing(0);
    auto* body = new QWidget;
    m_grid = new QGridLayout(body);
    m_grid->setContentsMargins(0, 0, 0, 0);
    m_grid->setHorizontalSpacing(0);
    m_grid->setVerticalSpacing(0);
    outer->addWidget(body);
    // This box serves the side by side arrangement and m_footerBox the stacked one. Both exist
    // from the start; arrange() moves the contents between them and hides the one not in use.
    m_rightBox = new QWidget(body);
    auto* rightColumn = new QVBoxLayout(m_rightBox);
    // The grid starts kTopRoom below the body's top, so that part is taken off again: 48 - 40 + 8
    // leaves 16 px above the statistics.
    rightColumn->setContentsMargins(0, 48 - kTopRoom + 8, kHeadPadding, 0);
    rightColumn->setSpacing(8);
    // Stays last because arrange() inserts the statistics and the footer at positions 0 and 1, so
    // both keep to the top of the column.
    rightColumn->addStretch(1);
    m_footerBox = new QWidget(body);
    auto* footerRow = new QHBoxLayout(m_footerBox);
    footerRow->setContentsMargins(kHeadPadding, 0, kHeadPadding, 0);

    m_dots = new SummaryStyleDots(m_style, m_select);
    // The dots stand in no layout, so nothing else would give them a parent; placeOverlay()
    // positions them by hand.
    m_dots->setParent(this);
    if (m_container) {
        m_chip = new SummaryPeriodChip(*m_container, true, this);
    }
    arrange();
    placeOverlay();
}

// Runs on each resize but moves widgets only when the number of columns or the side by side choice
// changes. m_arranged marks the first pass, which has to place everything even if the result
// equals the members' starting values.
void SummaryFace::arrange() {
    if (m_style == SummaryStyle::classic) {
        if (!m_classicGrid) return;
        auto* grid = static_cast<QGridLayout*>(m_classicGrid->layout());
        const int columns = summaryClassicColumns(width());
        if (m_arranged && columns == m_classicColumns) return;
        m_arranged = true;
        m_classicColumns = columns;
        // The tiles leave the grid before they are added again at their new cells. Removal from a
        // layout keeps their parent, so they stay children of the grid's widget.
        for (QWidget* tile : std::as_const(m_classicPlaced)) grid->removeWidget(tile);
        // In four columns the focus tile, index 3, lands in row 0, column 3; in two columns it
        // lands in row 1, column 1.
        for (int i = 0; i < m_classicPlaced.size(); ++i) grid->addWidget(m_classicPlaced[i], i / columns, i % columns);
        // Goes through four columns even when two are in use: a stretch left on columns 2 and 3
        // would keep claiming width after the row has narrowed.
        for (int c = 0; c < 4; ++c) grid->setColumnStretch(c, c < columns ? 1 : 0);
        return;
    }
    // The shadow doesn't count as room for content: a face 660 px wide with 12 px of shadow on
    // both sides has 636 px left and stays stacked.
    const bool side = summarySideBySide(m_in.onSurface, width() - m_shadowRoom.left() - m_shadowRoom.right());
    if (m_arranged && side == m_sideBySide) return;
    m_arranged = true;
    m_sideBySide = side;
    for (QWidget* w : {m_head, m_stats, m_footer, m_rightBox, m_footerBox}) m_grid->removeWidget(w);
    if (side) {
        // Head on the left (5 parts), the statistics over the footer on the right (6 parts, 48 px down).
        auto* right = static_cast<QVBoxLayout*>(m_rightBox->layout());
        // Insertion into this layout also makes the right box the parent of both widgets, taking
        // them out of wherever the stacked form had put them.
        right->insertWidget(0, m_stats);
        right->insertWidget(1, m_footer);
        // The right box already brings its own padding, so the statistics drop the side margins
        // they need when stacked.
        m_stats->layout()->setContentsMargins(0, 0, 0, 8);
        m_grid->addWidget(m_head, 0, 0);
        m_grid->addWidget(m_rightBox, 0, 1);
        m_grid->setColumnStretch(0, 5);
        m_grid->setColumnStretch(1, 6);
        m_rightBox->show();
        m_footerBox->hide();
    } else {
        m_stats->layout()->setContentsMargins(kHeadPadding, 12, kHeadPadding, 12);
        static_cast<QHBoxLayout*>(m_footerBox->layout())->addWidget(m_footer);
        m_grid->addWidget(m_head, 0, 0);
        m_grid->addWidget(m_stats, 1, 0);
        m_grid->addWidget(m_footerBox, 2, 0);
        m_grid->setColumnStretch(0, 1);
        // Clears the stretch of 6 from the side by side form, which would otherwise hold width
        // open for an empty column.
        m_grid->setColumnStretch(1, 0);
        m_rightBox->hide();
        m_footerBox->show();
    }
    // A change of parent hides a widget, so the two that may have moved are shown again.
    m_stats->show();
    m_footer->show();
}

// Places the dots and the hero chip relative to the body without its shadow room, and raises them
// because they overlap the widget that holds the face's content. In a body 400 px wide, dots of 60
// px start 170 px from its left edge.
void SummaryFace::placeOverlay() {
    const QRect body = rect().marginsRemoved(m_shadowRoom);
    if (m_dots) {
        const QSize size = m_dots->sizeHint();
        m_dots->setGeometry(body.left() + (body.width() - size.width()) / 2, body.top() + 10, size.width(), size.height());
        m_dots->raise();
    }
    if (m_chip && m_style != SummaryStyle::classic) {
        // Over the face's top room, clear of the head: the head's hero repaints on every frame of its loop, and
        // a chip reaching into it would repaint with each.
        const QSize size = m_chip->sizeHint();
        // The hero chip is 30 px high, so its top becomes the smaller of 12 and 10, and it ends at
        // 40, just where the head begins.
        const int top = std::min(12, kTopRoom - size.height());
        // QRect::right() is the last column inside the rectangle, hence the + 1 to reach the edge.
        // rightInset moves the chip further left, clear of whatever floats over the corner.
        m_chip->setGeometry(body.right() + 1 - (m_in.rightInset + 12) - size.width(), body.top() + top, size.width(),
                            size.height());
        m_chip->raise();
    }
}

void SummaryFace::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    arrange();
    // In the classic style the dots and the chip belong to layouts, and placing them by hand would
    // work against those.
    if (m_style != SummaryStyle::classic) placeOverlay();
}

// Updates the animated face in place, so its views and their animations carry on. The classic face
// is left alone: SummaryPulseCard builds the compact one anew when its inputs change. The footer's
// keys aren't updated here either, since a change in either duration makes the card build a new
// face.
void SummaryFace::setInputs(const SummaryInputs& inputs) {
    m_in = inputs;
    if (m_style == SummaryStyle::classic) return;
    const SummaryFigures figures = summaryFigures(inputs.tasks, inputs.completed);
    const SummaryFocus focus = summaryFocus(inputs.billable, inputs.nonBillable);
    if (m_percent) m_percent->setValue(figures.percent);
    if (m_orbit) m_orbit->setCompleted(inputs.completed);
    if (m_ofTotal) m_ofTotal->setText(QStringLiteral("%1 / %2").arg(inputs.completed).arg(figures.total));
    if (m_tiles) m_tiles->setCounts(inputs.completed, figures.open, inputs.overdue, inputs.completed);
    if (m_orbit) m_orbit->setCounts(figures.open, inputs.overdue, figures.fraction);
    if (m_dial) {
        m_dial->setDoneFraction(figures.fraction);
        m_dial->update();  // the texts it paints over itself
    }
    // The indices follow the order in buildStatistics(): completed, tasks, overdue.
    if (m_statItems.size() == 3) {
        m_statItems[0]->setValue(inputs.completed, inputs.completedLabel);
        m_statItems[1]->setValue(inputs.tasks, inputs.tasksLabel);
        m_statItems[2]->setValue(inputs.overdue, inputs.overdueLabel);
    }
    if (m_focusTotal) m_focusTotal->setText(focus.hasData ? durationText(focus.total) : kDash);
    if (m_line) m_line->setShare(focus.share, focus.hasData && focus.total > 0);
}

QString SummaryFace::focusTotalText() const {
    return m_focusTotal ? m_focusTotal->text() : QString();
}

QStringList SummaryFace::focusKeyTexts() const {
    QStringList out;
    for (SummaryFocusKey* key : m_keys) out << key->label()->text();
    return out;
}

// Takes a position in the face's own coordinates and returns whether the tap was used. Without a
// motion, or outside the tap target, nothing happens.
bool SummaryFace::tap(const QPoint& pos) {
    if (!m_tapTarget || !m_motion) return false;
    // The target can sit several widgets deep, so its corner is mapped up to the face before the
    // two are compared.
    const QRect box(m_tapTarget->mapTo(this, QPoint(0, 0)), m_tapTarget->size());
    if (!box.contains(pos)) return false;
    if (m_tapBursts) {
        m_motion->playBurst();
    } else {
        m_motion->replayIntro();
    }
    return true;
}

void SummaryFace::paintEvent(QPaintEvent*) {
    // The classic face has no body of its own to paint; its child widgets draw everything.
    if (m_style == SummaryStyle::classic) return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const TlColors& colors = TlTheme::of(this).colors();
    const QRectF body = bodyRect();
    const qreal radius = m_in.desk ? 12 : 28;
    if (m_in.onSurface) {
        if (!m_in.desk) tlPaintShadows(p, body, radius, colors.shadowSm);
        p.setPen(QPen(colors.border, 1));
        p.setBrush(faceFill(colors, true));
    } else {
        // The same choice of shadow as in keepShadowRoom(), which has measured the room for it.
        const TlShadowList shadows = m_style == SummaryStyle::orbit
                                         ? TlShadowList{TlShadow{tlWithAlpha(colors.primary, 0.22), {0, 14}, 30, 0}}
                                         : colors.shadowMd;
        tlPaintShadows(p, body, radius, shadows);
        p.setPen(Qt::NoPen);
        p.setBrush(faceFill(colors, false));
    }
    p.drawPath(tlRoundedPath(body, radius));
}

// ---- the card that turns

SummaryPulseCard::SummaryPulseCard(Container* container, const SummaryInputs& inputs,
                                   std::function<void(SummaryStyle)> select, std::function<void(int)> step,
                                   QWidget* deskClassic, QWidget* parent)
    : QWidget(parent),
      m_container(container),
      m_in(inputs),
      m_select(std::move(select)),
      m_step(std::move(step)),
      m_deskClassic(deskClassic),
      m_motion(new SummaryMotion(this, inputs.style, inputs.completed)) {
    // From here on the card owns the row. It stays a hidden child until a classic face borrows it.
    if (m_deskClassic) {
        m_deskClassic->setParent(this);
        m_deskClassic->hide();
    }
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    setAttribute(Qt::WA_Hover);
    connect(m_motion->turn(), &TlTween::changed, this, [this](qreal v) { turnChanged(v); });
    buildFace();
    m_motion->dependenciesChanged();
}

SummaryPulseCard::~SummaryPulseCard() {
    // The row is taken out of the face before it is deleted, so it is destroyed once, whether the
    // face held it or the card did.
    if (m_face) m_face->takeDeskClassic();
    delete m_deskClassic;
}

qreal SummaryPulseCard::turn() const {
    return m_motion->turn()->value();
}

// A turn to the positive side leads to the previous style and a turn to the negative side to the
// next; 0 counts as positive.
SummaryStyle SummaryPulseCard::neighbour(SummaryStyle style, qreal turn) {
    return summaryStyleStep(style, turn >= 0 ? -1 : 1);
}

SummaryStyle SummaryPulseCard::shownStyle() const {
    const qreal t = turn();
    return std::abs(t) > 0.5 ? neighbour(m_in.style, t) : m_in.style;
}

// Replaces the face at once. The desk row has to leave the old face before the delete, and it
// returns to the card as a child so that it keeps an owner while a style other than classic is
// shown. Because the old face dies inside this call, it must not run while an event is still being
// delivered to that face.
void SummaryPulseCard::buildFace() {
    QWidget* desk = m_deskClassic;
    if (m_face) {
        m_face->takeDeskClassic();
        delete m_face;
    }
    if (desk && desk->parentWidget() != this) desk->setParent(this);
    // Remembers the theme the face is built with; faceIsStale() compares against these two values.
    m_dark = TlTheme::of(this).isDark();
    m_builtText = TlTheme::of(this).colors().text;
    m_face = new SummaryFace(m_container, m_in, m_motion, m_in.style, m_select,
                             m_in.style == SummaryStyle::classic ? desk : nullptr, this);
    layout()->addWidget(m_face);
    m_face->show();
}

void SummaryPulseCard::setInputs(const SummaryInputs& inputs) {
    // The old inputs are kept because the comparison below needs both sets after m_in has been
    // replaced.
    const SummaryInputs before = m_in;
    m_in = inputs;
    m_motion->update(inputs.style, inputs.completed);
    // Lists what a face fixes at construction: style, placement, most labels and the durations.
    // The compact classic face is rebuilt on whatever change comes. A completed count going from 3
    // to 4 in the orbit style isn't on the list, so that face stays and is updated through its own
    // setInputs().
    const bool rebuild = before.style != inputs.style || before.onSurface != inputs.onSurface ||
                         before.desk != inputs.desk || before.rightInset != inputs.rightInset ||
                         before.tasksLabel != inputs.tasksLabel || before.overdueLabel != inputs.overdueLabel ||
                         before.focusLabel != inputs.focusLabel || before.billableLabel != inputs.billableLabel ||
                         (inputs.style == SummaryStyle::classic && !inputs.desk && !(before == inputs)) ||
                         before.billable != inputs.billable || before.nonBillable != inputs.nonBillable;
    if (rebuild) {
        buildFace();
    } else if (!(before == inputs)) {
        m_face->setInputs(inputs);
    }
}

void SummaryPulseCard::dragStart() {
    m_motion->turn()->jumpTo(m_motion->turn()->value());
    // A drag may start while the card is still turning. The distance begins at the present turn
    // times the width, so a turn of 0.25 on a card 400 px wide starts at 100 px and the drag
    // carries on from there. The width counts as at least 1.
    m_dragDistance = m_motion->turn()->value() * std::max(1, width());
    // One picture serves the whole drag. The neighbour's picture is dropped, so turnChanged()
    // draws it anew from the current inputs when it is needed.
    m_ownShot = m_face->grab();
    m_neighbourShot = QPixmap();
    m_neighbourStyle.reset();
}

void SummaryPulseCard::dragBy(qreal dx) {
    // One drag reaches at most one full width to either side: at 350 px of 400, a further 100 px
    // stops at 400.
    m_dragDistance = std::clamp(m_dragDistance + dx, -qreal(width()), qreal(width()));
    m_motion->dragUpdate(m_dragDistance, width());
}

void SummaryPulseCard::dragEnd(qreal velocity) {
    // The callback may run after the card is gone, so it holds a guarded pointer. It only reports
    // the step; the new style arrives later through setInputs().
    QPointer<SummaryPulseCard> self(this);
    m_motion->dragEnd(velocity, [self](int delta) {
        if (!self) return;
        if (self->m_step) self->m_step(delta);
    });
}

void SummaryPulseCard::turnChanged(qreal value) {
    // Exactly 0 is the state of rest: the pictures are released and the live face returns. At
    // other values the face is hidden and paintEvent() draws a picture in its place.
    if (value == 0) {
        m_ownShot = QPixmap();
        m_neighbourShot = QPixmap();
        m_neighbourStyle.reset();
        if (m_face) m_face->show();
        update();
        return;
    }
    // A turn that didn't begin with a drag has no picture yet, so it is taken here.
    if (m_ownShot.isNull() && m_face) m_ownShot = m_face->grab();
    if (std::abs(value) > 0.5) {
        const SummaryStyle other = neighbour(m_in.style, value);
        // The picture is kept until the neighbour changes, for example when the turn swings from
        // 0.6 to -0.6 and the other side comes into view.
        if (m_neighbourStyle != other) {
            // The neighbouring face, drawn once at the card's size.
            SummaryInputs in = m_in;
            in.style = other;
            QWidget* desk = other == SummaryStyle::classic ? m_deskClassic : nullptr;
            auto* face = new SummaryFace(m_container, in, nullptr, other, {}, desk, this);
            // The face has to count as shown for its layout to work, but it must not appear on the
            // screen.
            face->setAttribute(Qt::WA_DontShowOnScreen);
            face->resize(size());
            face->show();
            // Layouts normally wait for a posted event; activating it now gives the children their
            // places before the picture is taken.
            if (QLayout* l = face->layout()) l->activate();
            m_neighbourShot = face->grab();
            // The row was lent just for the picture. It goes back to the card before the temporary
            // face is deleted, or it would be deleted with it.
            if (face->takeDeskClassic()) desk->setParent(this);
            delete face;
            m_neighbourStyle = other;
        }
    }
    if (m_face) m_face->hide();
    update();
}

void SummaryPulseCard::paintEvent(QPaintEvent*) {
    const qreal t = turn();
    if (t == 0) return;
    const bool past = std::abs(t) > 0.5;
    const QPixmap& shot = past ? m_neighbourShot : m_ownShot;
    if (shot.isNull()) return;
    // The first half turns the card's own picture away, the second brings in the neighbour's. At
    // 0.25 the angle is 45 degrees; at 0.75 it is 0.75 - 1, or -45 degrees, so the neighbour
    // arrives from the other side, unmirrored, and lies flat at 1.
    const qreal angle = M_PI * (past ? t - (t > 0 ? 1 : -1) : t);
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.setRenderHint(QPainter::Antialiasing);
    // Rotation about the vertical axis through the centre, with the perspective of the card's turn.
    const qreal cx = width() / 2.0;
    const qreal cy = height() / 2.0;
    // The third entry makes the divisor depend on x, which gives the depth. At 30 degrees a point
    // 200 px right of the centre is divided by 1 - 0.0012 * 0.5 * 200 = 0.88 and grows, while its
    // mirror point is divided by 1.12 and shrinks.
    const QTransform turnAbout(std::cos(angle), 0, -0.0012 * std::sin(angle), 0, 1, 0, 0, 0, 1);
    // QTransform products apply from left to right: the centre moves to the origin, the turn
    // happens there, and the centre moves back.
    const QTransform transform = QTransform::fromTranslate(-cx, -cy) * turnAbout * QTransform::fromTranslate(cx, cy);
    p.setTransform(transform);
    // The source rectangle is in the picture's own pixels and the target in widget units, so a
    // picture grabbed at a device pixel ratio of 2 still fills the card exactly.
    p.drawPixmap(QRectF(0, 0, width(), height()), shot, QRectF(shot.rect()));
}

void SummaryPulseCard::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
    m_pressed = true;
    m_dragging = false;
    m_pressAt = event->position().toPoint();
    m_lastPos = event->position();
    m_lastTime = qint64(event->timestamp());
    m_velocity = 0;
    event->accept();
}

void SummaryPulseCard::mouseMoveEvent(QMouseEvent* event) {
    if (!m_pressed) return QWidget::mouseMoveEvent(event);
    const QPointF pos = event->position();
    if (!m_dragging) {
        const QPoint moved = pos.toPoint() - m_pressAt;
        // With a drag distance of 10, a move of (12, 5) starts the drag and one of (12, 20)
        // doesn't. While this returns early m_lastPos stays at the press, so the first step of the
        // drag covers the whole way since then.
        if (std::abs(moved.x()) < QApplication::startDragDistance() || std::abs(moved.x()) < std::abs(moved.y())) return;
        m_dragging = true;
        dragStart();
    }
    const qint64 now = qint64(event->timestamp());
    const qreal dx = pos.x() - m_lastPos.x();
    // Pixels per second: 12 px in 16 ms make 750. Two events with the same time stamp keep the
    // earlier velocity, which avoids a division by zero.
    if (now > m_lastTime) m_velocity = dx * 1000.0 / qreal(now - m_lastTime);
    m_lastPos = pos;
    m_lastTime = now;
    dragBy(dx);
}

void SummaryPulseCard::mouseReleaseEvent(QMouseEvent* event) {
    if (!m_pressed) return QWidget::mouseReleaseEvent(event);
    m_pressed = false;
    if (m_dragging) {
        m_dragging = false;
        // A pointer that rested before the release flings nothing.
        const bool rested = qint64(event->timestamp()) - m_lastTime > 80;
        dragEnd(rested ? 0 : m_velocity);
        return;
    }
    // A press that never became a drag counts as a tap, passed on in the face's coordinates.
    if (m_face) m_face->tap(m_face->mapFrom(this, event->position().toPoint()));
}

bool SummaryPulseCard::faceIsStale() const {
    const TlTheme& theme = TlTheme::of(this);
    // The text colour is compared as well as the dark flag, since it also changes during the steps
    // of a blend, while the flag has just two values.
    return theme.isDark() != m_dark || theme.colors().text != m_builtText;
}

bool SummaryPulseCard::event(QEvent* event) {
    // The face paints with the colours of the theme it stands in: known for sure once the card is placed and
    // shown there, and blended step by step while the theme changes.
    const QEvent::Type type = event->type();
    if (type == TlThemeChangeEvent::eventType() && m_face && faceIsStale()) {
        // The theme is still sending the change to the face's widgets: the new face is made after that.
        if (!m_rebuildQueued) {
            // Several theme changes can arrive before the queued call runs; the flag folds them
            // into one rebuild.
            m_rebuildQueued = true;
            QMetaObject::invokeMethod(
                this,
                [this] {
                    m_rebuildQueued = false;
                    // Checked again, because the face may have been rebuilt by another path in the
                    // meantime. With the card as context object, Qt drops the call if the card is
                    // destroyed first.
                    if (m_face && faceIsStale()) buildFace();
                },
                Qt::QueuedConnection);
        }
        return QWidget::event(event);
    }
    if ((type == QEvent::Show || type == QEvent::ParentChange) && m_face && faceIsStale()) {
        // The base class handles the event first, so the new face is built into a card that is
        // already shown or has its new parent.
        const bool result = QWidget::event(event);
        buildFace();
        return result;
    }
    return QWidget::event(event);
}

// ---- the summary

SummaryWidget::SummaryWidget(Container& container, Options options, QWidget* parent)
    : QWidget(parent), m_container(container), m_options(options) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    Container& scope = container;
    auto* section = new HomeSection<HomeTaskStats>(
        QString(), nullptr,
        [this](const HomeTaskStats&, QWidget* shown) -> QWidget* {
            // If the section still shows the card, it is updated in place, which keeps its motion
            // and a turn in progress. Otherwise a new card is made. Both paths read m_inputs and
            // not the value the section passes in.
            if (shown && shown == m_card) {
                m_card->setInputs(m_inputs);
                return m_card;
            }
            QWidget* desk = m_options.deskClassic;
            // The row changes owner here. Clearing the option keeps the destructor from deleting
            // it a second time, and a later card gets no row.
            m_options.deskClassic = nullptr;
            SummaryPulseCard* card = new SummaryPulseCard(
                &m_container, m_inputs,
                [this](SummaryStyle style) { m_container.notifier(summaryStyleProvider).select(style); },
                [this](int delta) { m_container.notifier(summaryStyleProvider).step(delta); }, desk);
            m_card = card;
            return card;
        },
        [&scope] { scope.invalidate(taskStatsProvider); });
    m_section = section;
    column->addWidget(section);
    m_watcher = new StateWatcher(container, this, [this] { rebuild(); });
    tlBindTexts(this, [this](const AppLocalizations&) { m_watcher->rebuild(); });
}

SummaryWidget::~SummaryWidget() {
    delete m_watcher;
    m_watcher = nullptr;
    // Takes effect only if no card was ever built; after the handover the pointer is null and the
    // delete does nothing.
    delete m_options.deskClassic;
}

bool SummaryWidget::event(QEvent* event) {
    // The compact card shows the dark hero in the dark theme.
    if ((event->type() == TlThemeChangeEvent::eventType() || event->type() == QEvent::Show) && m_watcher &&
        !m_options.desk &&
        m_inputs.onSurface == TlTheme::of(this).isDark()) {
        // A compact card belongs on the surface exactly when the theme is light, so equal flags
        // mean that the inputs were made for the other theme.
        m_watcher->rebuild();
    }
    return QWidget::event(event);
}

void SummaryWidget::rebuild() {
    const AppLocalizations& l10n = tlCatalogue(this);
    const HomePeriod period = m_watcher->watch(homePeriodProvider);
    const AsyncValue<HomeTaskStats> stats = m_watcher->watch(taskStatsProvider);
    // The provider depends on the period, so a switch of period makes this watch the focus time of
    // the new one.
    const AsyncValue<FocusTime> focus = m_watcher->watch(focusTimeProvider(period));
    const SummaryStyle style = m_watcher->watch(summaryStyleProvider);
    const bool today = period == HomePeriod::today;

    SummaryInputs in;
    in.style = style;
    in.tasksLabel = today ? l10n.statTasksToday() : l10n.statTasksWeek();
    in.completedLabel = today ? l10n.statCompletedToday() : l10n.statCompletedWeek();
    in.focusLabel = today ? l10n.statFocusToday() : l10n.statFocusWeek();
    in.overdueLabel = l10n.statOverdue();
    in.billableLabel = l10n.billable();
    in.nonBillableLabel = l10n.nonBillable();
    // Without a value the counts keep the defaults of SummaryInputs, and absent focus times end up
    // as dashes on the face.
    if (const HomeTaskStats* s = stats.valueOrNull()) {
        in.tasks = int(today ? s->today : s->week);
        in.completed = int(today ? s->completedToday : s->completedWeek);
        in.overdue = int(s->overdue);
    }
    if (const FocusTime* f = focus.valueOrNull()) {
        in.billable = f->billable;
        in.nonBillable = f->nonBillable;
    }
    in.desk = m_options.desk;
    // The desk card stands on the surface in both themes; the compact one does so in the light
    // theme only.
    in.onSurface = m_options.desk || !TlTheme::of(this).isDark();
    in.rightInset = m_options.rightInset;
    // Has to be stored before setValue(), whose builder reads m_inputs. The task statistics alone
    // are handed to the section, so missing focus time doesn't hold the card back.
    m_inputs = in;
    static_cast<HomeSection<HomeTaskStats>*>(m_section)->setValue(stats);
}

}  // namespace tallowen
