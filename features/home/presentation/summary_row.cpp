/*
 * Builds the desk's row of four stat tiles, hands it to the summary card as one of its faces, and
 * floats an options button over the card's corner. One rebuild reads the period, the task counts
 * and the focus time through a watcher and pushes finished strings into the tiles, which hold no
 * state of the app themselves. The menu is remade when the period or the language changes, since
 * its entries are fixed once it exists. The button's place and visibility are settled in one
 * method, which hover, keyboard focus, resizing and a new menu all end in. The width of the row
 * decides whether the tiles stand in one line or two by two.
 */
#include "features/home/presentation/summary_row.h"

#include <QApplication>
#include <QEnterEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QResizeEvent>
#include <QPainter>
#include <QVBoxLayout>
#include <chrono>

#include "core/state/state_watcher.h"
#include "core/theme/tl_theme.h"
#include "core/widgets/tl_count_up.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_paint.h"
#include "core/widgets/tl_text_binding.h"
#include "core/widgets/tl_texts.h"
#include "features/home/application/home_preferences_controller.h"
#include "features/home/application/home_providers.h"
#include "features/home/presentation/desk_home_card.h"
#include "features/home/presentation/summary_widget.h"
#include "features/time/application/time_math.h"
#include "l10n/gen/app_localizations.h"

namespace tallowen {

namespace {

// Stands in for a number while its state has no value, so that a missing count can't be read as a
// real 0.
const QString kRowDash = QStringLiteral("\u2013");
// Used both as the grid's spacing and in the width sum of resizeEvent, so the switch to two rows
// follows a change made here.
constexpr int kTileGap = 16;
constexpr int kBaseSize = 34;
constexpr int kBaseOffset = 6;

QString focusText(qint64 seconds) {
    return TimeMath::shortText(std::chrono::seconds(seconds));
}

// The circular base the options button sits on.
class MenuBase : public QWidget {
public:
    MenuBase() { setFixedSize(kBaseSize, kBaseSize); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const TlColors& c = TlTheme::of(this).colors();
        p.setPen(QPen(c.border, 1));
        p.setBrush(c.surface);
        // The 1 px pen is centred on the outline, so the half pixel inset keeps the whole stroke
        // inside the widget.
        p.drawEllipse(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
    }
};

}  // namespace

// The check icon marks the current period and the other entry gets an empty icon. Each entry keeps
// its own copy of setPeriod, so it can be triggered after the caller's function object is gone; an
// empty function makes the choice do nothing.
QList<DeskMenuEntry> deskPeriodItems(const AppLocalizations& l10n, HomePeriod current,
                                     const std::function<void(HomePeriod)>& setPeriod) {
    const auto entry = [&](HomePeriod period, const QString& label) {
        return DeskMenuEntry::item(period == current ? TlIcons::check : TlIcon(), label, [setPeriod, period] {
            if (setPeriod) setPeriod(period);
        });
    };
    return {DeskMenuEntry::heading(l10n.deskHwShow()), entry(HomePeriod::today, l10n.today()),
            entry(HomePeriod::week, l10n.deskHwThisWeek())};
}

// ---- tile

DeskStatTile::DeskStatTile(bool split, QWidget* parent) : QWidget(parent), m_title(new TlLabel) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(14, 12, 14, 12);
    column->setSpacing(4);
    m_header = new QWidget;
    auto* header = new QHBoxLayout(m_header);
    header->setContentsMargins(0, 0, 0, 0);
    header->setSpacing(4);
    m_title->setStyleRole(&TlTextTheme::caption, &TlColors::text3);
    m_title->setMinimumWidth(0);
    // With a minimum width of 0 the title can shrink in a narrow tile, and with Maximum it takes
    // no more than its text needs, which keeps the tip right beside it.
    m_title->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
    header->addWidget(m_title, 1, Qt::AlignVCenter);
    header->addStretch(0);
    column->addWidget(m_header);
    column->addStretch(1);
    // The kind of tile is settled here for good: a split tile gets the two halves, any other the
    // single counting value. The setters and text getters test for the part they need.
    if (split) {
        auto* line = new QHBoxLayout;
        line->setSpacing(0);
        for (int i = 0; i < 2; ++i) {
            auto* half = new QVBoxLayout;
            half->setSpacing(0);
            m_halfValue[i] = new TlLabel;
            m_halfValue[i]->setStyleRole(&TlTextTheme::figureSmall, i == 0 ? &TlColors::primary : &TlColors::text);
            m_halfLabel[i] = new TlLabel;
            m_halfLabel[i]->setStyleRole(&TlTextTheme::micro, &TlColors::text3);
            m_halfLabel[i]->setMinimumWidth(0);
            const Qt::Alignment align = i == 0 ? Qt::AlignLeft : Qt::AlignRight;
            half->addWidget(m_halfValue[i], 0, align);
            half->addWidget(m_halfLabel[i], 0, align);
            line->addLayout(half, 1);
            if (i == 0) {
                auto* rule = new QWidget;
                rule->setFixedSize(1, 34);
                rule->setAutoFillBackground(false);
                // The widget only reserves the place of the line. paintEvent finds it by this name
                // and draws the line itself, so the two strings must stay equal.
                rule->setObjectName(QStringLiteral("rule"));
                line->addWidget(rule, 0, Qt::AlignBottom);
            }
        }
        column->addLayout(line);
    } else {
        m_value = new TlCountUp;
        m_value->setStyleRole(&TlTextTheme::figure, &TlColors::text);
        column->addWidget(m_value);
    }
}

void DeskStatTile::setHeader(const QString& title, const QString& tip) {
    m_title->setText(title);
    // Rebuilds pass the same tip again and again; returning here keeps the existing tip widget,
    // and with it any focus it has.
    if (m_tip && m_tip->text() == tip) return;
    delete m_tip;
    m_tip = new DeskInfoTip(tip);
    // Index 1 is the slot between the title and the stretch. Deleting the old tip has already
    // taken it out of the layout, so the new one lands in the same place.
    static_cast<QHBoxLayout*>(m_header->layout())->insertWidget(1, m_tip, 0, Qt::AlignVCenter);
}

// A null colour role falls back to the normal text colour, and a missing value shows as empty
// text. On a split tile only the header changes.
void DeskStatTile::setValue(const QString& title, const QString& tip, const std::optional<QString>& value,
                            TlColorRole valueColor) {
    setHeader(title, tip);
    if (!m_value) return;
    m_value->setStyleRole(&TlTextTheme::figure, valueColor ? valueColor : &TlColors::text);
    m_value->setCountText(value.value_or(QString()));
}

void DeskStatTile::setSplit(const QString& title, const QString& tip, const Split& split) {
    setHeader(title, tip);
    if (!m_halfValue[0]) return;
    const Half halves[2] = {split.first, split.second};
    for (int i = 0; i < 2; ++i) {
        m_halfValue[i]->setText(halves[i].value);
        m_halfLabel[i]->setText(halves[i].label);
    }
}

QString DeskStatTile::valueText() const {
    return m_value ? m_value->text() : QString();
}

// The order is value then label, left half before right; empty for a tile that isn't split.
QStringList DeskStatTile::halfTexts() const {
    if (!m_halfValue[0]) return {};
    return {m_halfValue[0]->text(), m_halfLabel[0]->text(), m_halfValue[1]->text(), m_halfLabel[1]->text()};
}

void DeskStatTile::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const TlColors& c = TlTheme::of(this).colors();
    p.setPen(QPen(c.border, 1));
    p.setBrush(c.surface);
    p.drawPath(tlRoundedPath(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10));
    // Drawn after the card's fill, which would otherwise cover it. A tile without halves has no
    // such child and skips this.
    if (const auto* rule = findChild<QWidget*>(QStringLiteral("rule"))) {
        const QRect r(rule->mapTo(this, QPoint(0, 0)), rule->size());
        p.fillRect(r, c.border);
    }
}

// ---- row

DeskStatCards::DeskStatCards(Container& container, HomeColumn column, Actions actions, QWidget* parent)
    : QWidget(parent), m_container(container), m_column(column), m_actions(std::move(actions)) {
    // The row is the classic face of the summary card, which the other styles turn to.
    m_row = new QWidget;
    auto* grid = new QGridLayout(m_row);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(kTileGap);
    // Only the last tile is split; rebuild relies on these positions when it fills the tiles by
    // index.
    for (int i = 0; i < 4; ++i) m_tiles << new DeskStatTile(i == 3);
    placeTiles(false);
    auto* outer = new QVBoxLayout(this);
    // Room above and right of the card for the options button that floats over the corner.
    outer->setContentsMargins(0, kBaseOffset, kBaseOffset, 0);
    m_summary = new SummaryWidget(container, {.desk = true, .deskClassic = m_row, .rightInset = kChipInset});
    outer->addWidget(m_summary);
    m_base = new MenuBase;
    // The base is a child of this widget but in no layout, so it can overlap the card; placeMenu
    // has to position it by hand.
    m_base->setParent(this);
    m_base->hide();
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { focusMoved(now); });
    m_watcher = new StateWatcher(container, this, [this] { rebuild(); });
    // The callback uses m_watcher, so the binding has to come after the watcher is made.
    tlBindTexts(this, [this](const AppLocalizations&) {
        m_menuStale = true;  // made again with the new texts
        m_watcher->rebuild();
    });
}

QList<DeskMenuEntry> DeskStatCards::periodEntries() const {
    return deskPeriodItems(tlCatalogue(this), m_period, m_actions.setPeriod);
}

void DeskStatCards::rebuild() {
    const AppLocalizations& l10n = tlCatalogue(this);
    const HomePeriod period = m_watcher->watch(homePeriodProvider);
    const AsyncValue<HomeTaskStats> stats = m_watcher->watch(taskStatsProvider);
    // The focus time is looked up per period, so the period has to be read first.
    const AsyncValue<FocusTime> focus = m_watcher->watch(focusTimeProvider(period));
    const bool today = period == HomePeriod::today;
    // Compared before m_period is overwritten on the next line. A missing or stale menu counts as
    // a change too, so the first run makes one.
    const bool periodChanged = period != m_period || !m_menu || m_menuStale;
    m_period = period;

    // Taking the field as a member pointer lets each tile pick its count by period: with 3 due
    // today and 12 this week, the week view shows "12", and the dash until the stats have a value.
    const auto number = [&stats](qint64 HomeTaskStats::*field) -> QString {
        return stats.hasValue() ? QString::number(stats.value().*field) : kRowDash;
    };
    m_tiles[0]->setValue(today ? l10n.deskHwTasksToday() : l10n.deskHwTasksWeek(),
                         today ? l10n.deskHwTasksTipToday() : l10n.deskHwTasksTipWeek(),
                         number(today ? &HomeTaskStats::today : &HomeTaskStats::week));
    m_tiles[1]->setValue(l10n.deskOverdue(), l10n.deskHwOverdueTip(), number(&HomeTaskStats::overdue),
                         &TlColors::redText);
    m_tiles[2]->setValue(today ? l10n.statCompletedToday() : l10n.statCompletedWeek(),
                         today ? l10n.deskHwCompletedTipToday() : l10n.deskHwCompletedTipWeek(),
                         number(today ? &HomeTaskStats::completedToday : &HomeTaskStats::completedWeek),
                         &TlColors::greenText);
    const QString billable = focus.hasValue() ? focusText(focus.value().billable) : kRowDash;
    const QString nonBillable = focus.hasValue() ? focusText(focus.value().nonBillable) : kRowDash;
    m_tiles[3]->setSplit(today ? l10n.deskHwFocusToday() : l10n.deskHwFocusWeek(),
                         today ? l10n.deskHwFocusTipToday() : l10n.deskHwFocusTipWeek(),
                         {{l10n.billable(), billable}, {l10n.nonBillable(), nonBillable}});
    // Comes after m_period is stored, because periodEntries marks the current entry from it. A
    // mere change of counts leaves the menu alone.
    if (periodChanged) syncMenu();
}

void DeskStatCards::syncMenu() {
    // The menu's entries are fixed when it is made: a new period (or language) makes a new one.
    const bool hadFocus = m_menu && m_menu->hasFocus();
    // Whether the menu had focus is read before this, as deleting it loses that answer.
    delete m_menu;
    // The layout is made on the first call and reused after; a widget can hold only one. Its 2 px
    // margins leave 30 of the base's 34 px for the menu.
    auto* layout = m_base->layout() ? m_base->layout() : new QVBoxLayout(m_base);
    layout->setContentsMargins(2, 2, 2, 2);
    m_menu = new DeskWidgetMenu(HomeWidgetId::summary, m_column, tlCatalogue(this).widgetSummary(), periodEntries(),
                                m_actions.menu);
    layout->addWidget(m_menu);
    m_menu->show();
    m_menuStale = false;
    if (hadFocus) m_menu->setFocus();
    placeMenu();
}

// The base sits flush with the top right corner: at a width of 1000 it starts at 966, while the
// card ends at 994, so it juts out 6 px. Hover and keyboard focus are kept apart, so losing one
// doesn't hide the button while the other holds.
void DeskStatCards::placeMenu() {
    m_base->move(width() - m_base->width(), 0);
    m_base->raise();
    m_base->setVisible(m_hovered || m_focusInside);
}

void DeskStatCards::enterEvent(QEnterEvent* event) {
    QWidget::enterEvent(event);
    m_hovered = true;
    placeMenu();
}

void DeskStatCards::leaveEvent(QEvent* event) {
    QWidget::leaveEvent(event);
    m_hovered = false;
    placeMenu();
}

void DeskStatCards::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // What is left for four tiles side by side after the right margin and three gaps: 854 px gives
    // 854 - 6 - 48 = 800, or 200 a tile.
    const int room = event->size().width() - kBaseOffset - 3 * kTileGap;
    placeTiles(room < 4 * kTileMinWidth);
    placeMenu();
}

void DeskStatCards::placeTiles(bool twoRows) {
    auto* grid = static_cast<QGridLayout*>(m_row->layout());
    // The count check lets the first call through while the grid is still empty; later calls with
    // the same arrangement do nothing.
    if (twoRows == m_twoRows && grid->count() == m_tiles.size()) return;
    m_twoRows = twoRows;
    for (DeskStatTile* tile : std::as_const(m_tiles)) grid->removeWidget(tile);
    // In two rows tile 3 goes to row 1, column 1; in one row it goes to row 0, column 3.
    for (int i = 0; i < m_tiles.size(); ++i) grid->addWidget(m_tiles.at(i), twoRows ? i / 2 : 0, twoRows ? i % 2 : i);
    // Columns 2 and 3 are empty in two rows. Their stretch must drop to 0, or they would go on
    // taking a share of the width.
    for (int c = 0; c < 4; ++c) grid->setColumnStretch(c, twoRows && c >= 2 ? 0 : 1);
}

void DeskStatCards::focusMoved(QWidget* now) {
    // Keyboard users reach the button too: it shows while keyboard focus is in the row (on a tile's tip
    // or on the button).
    const bool inside = now && isAncestorOf(now) && tlKeyboardInputMode();
    // The signal reports focus changes in the whole application, so those that don't alter the
    // answer end here.
    if (inside == m_focusInside) return;
    m_focusInside = inside;
    placeMenu();
}

}  // namespace tallowen
