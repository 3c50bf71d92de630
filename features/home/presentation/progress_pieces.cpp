/*
 * Turns task counts into the painted parts of a progress card and passes clicks on through
 * callbacks. The week strip counts the tasks due on each day once, when it is built, and gives
 * each cell its share; a later selection only restyles the cells. The donut hands its counts to a
 * ring widget, which asks a free function for the arcs at the current animation progress and
 * strokes them over a track. Clicking a day, a check or a row changes nothing here by itself: the
 * owner's callback decides, and the strip shows a new selection only once setSelected is called.
 */
#include "features/home/presentation/progress_pieces.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>
#include <QVariantAnimation>
#include <algorithm>
#include <cmath>

#include "core/theme/tl_colors.h"
#include "core/theme/tl_motion.h"
#include "core/theme/tl_theme.h"
#include "core/utils/date_texts.h"
#include "core/widgets/tl_check.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_paint.h"
#include "core/widgets/tl_pill.h"
#include "core/widgets/tl_text_binding.h"
#include "core/widgets/tl_texts.h"
#include "l10n/gen/app_localizations.h"
#include "l10n/localization_scope.h"

namespace tallowen {

namespace {

constexpr qreal kPiecesPi = 3.14159265358979323846;
constexpr int kBarWidth = 12;
constexpr int kBarHeight = 44;
constexpr int kSelectMs = 240;
constexpr int kDonutMs = 700;
// The ring insets its circle by half of this width, so the two numbers have to change together.
constexpr qreal kDonutStroke = 11;
// In radians. On the ring's centre line, with a radius of 46.5, this is a gap of a little under 2
// pixels.
constexpr qreal kDonutGap = 0.04;

}  // namespace

// ---- day bar

ProgressDayBar::ProgressDayBar(int done, int total, QWidget* parent)
    : QWidget(parent), m_done(done), m_total(total) {
    setFixedSize(kBarWidth, kBarHeight);
}

// The share is clamped, so a done count above the total fills the bar and goes no further. With 3
// of 4 done this gives 33 of the 44 pixels and restHeight gives the other 11.
qreal ProgressDayBar::doneHeight() const {
    if (m_total <= 0) return 0;
    return kBarHeight * std::clamp(qreal(m_done) / m_total, 0.0, 1.0);
}

// Needs its own check for an empty day: doneHeight is 0 there, and the subtraction alone would
// report a full bar of unfinished work.
qreal ProgressDayBar::restHeight() const {
    if (m_total <= 0) return 0;
    return kBarHeight - doneHeight();
}

void ProgressDayBar::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r(0, 0, kBarWidth, kBarHeight);
    QPainterPath pill;
    pill.addRoundedRect(r, kBarWidth / 2.0, kBarWidth / 2.0);
    p.fillPath(pill, TlTheme::of(this).colors().surface2);
    if (m_total <= 0) return;
    // Both blocks are plain rectangles, and the clip is what gives them the pill's round ends. The
    // rest is laid from the top and the done part from the bottom, so they meet without
    // overlapping and the translucent colour lies on the track alone.
    p.setClipPath(pill);
    const qreal done = doneHeight();
    const qreal rest = restHeight();
    const TlColors& c = TlTheme::of(this).colors();
    if (rest > 0) p.fillRect(QRectF(0, 0, kBarWidth, rest), tlWithAlpha(c.progressActive, 0.55));
    if (done > 0) p.fillRect(QRectF(0, kBarHeight - done, kBarWidth, done), c.progressDone);
}

// ---- day cell

ProgressDayCell::ProgressDayCell(const QDateTime& day, const WorkCount& count, bool isToday, bool selected,
                                 QWidget* parent)
    : QAbstractButton(parent),
      m_day(day),
      m_work(count),
      m_today(isToday),
      m_selected(selected),
      m_letter(new TlLabel),
      m_count(new TlLabel),
      m_background(new TlTween(selected ? 1 : 0, this)) {
    tlEnsureAccessibility();
    setFocusPolicy(Qt::TabFocus);
    setCursor(Qt::PointingHandCursor);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(2, 8, 2, 8);
    column->setSpacing(6);
    column->addWidget(new ProgressDayBar(count.done, count.total()), 0, Qt::AlignHCenter);
    m_count->setFixedStyle(tlTextRoles().micro.withTabular().withHeight(1.2), &TlColors::text3);
    for (TlLabel* l : {m_letter, m_count}) {
        // The labels let the mouse through, so a press on the text reaches the cell and counts as
        // a click on the day.
        l->setAlignment(Qt::AlignHCenter);
        l->setAttribute(Qt::WA_TransparentForMouseEvents);
        column->addWidget(l, 0, Qt::AlignHCenter);
    }
    connect(m_background, &TlTween::changed, this, [this] { update(); });
    // The weekday follows the language of the window the cell stands in.
    tlBindTexts(this, [this](const AppLocalizations&) { applyTexts(); });
    // Called with the value m_selected already holds, so it sets the letter's style without
    // announcing a selection change.
    setSelectedDay(selected);
}

void ProgressDayCell::setSelectedDay(bool selected) {
    // Taken before m_selected is overwritten. There is no early return for an unchanged value,
    // because the constructor relies on this method for the first styling.
    const bool changed = selected != m_selected;
    m_selected = selected;
    // Today keeps the heavy weight even when another day is selected; only the colour then tells
    // the two apart, as selection wins over today.
    const bool strong = m_today || selected;
    m_letter->setFixedStyle(tlTextRoles().bodyStrong.withWeight(strong ? 800 : 600).withHeight(1.2),
                            selected ? &TlColors::primaryText : m_today ? &TlColors::text : &TlColors::text3);
    m_background->animateTo(selected ? 1 : 0, TlMotion::of(this, kSelectMs));
    // The bit is set for selecting and deselecting alike: it names the state that changed, while
    // accessibleState reports the present value.
    if (changed) tlNotifyStateChanged(this, [] {
        QAccessible::State s;
        s.selected = true;
        return s;
    }());
}

void ProgressDayCell::applyTexts() {
    const QLocale locale = tlLocale(this);
    m_letter->setText(formatDateSkeleton(m_day.date(), "EEEEE", locale));
    const int total = m_work.total();
    // A day with 2 of 5 done reads "2/5"; a day with nothing due gets a dash instead of "0/0".
    m_count->setText(total > 0 ? QStringLiteral("%1/%2").arg(m_work.done).arg(total) : QStringLiteral("\u2013"));
}

QString ProgressDayCell::spokenLabel() const {
    const AppLocalizations& l10n = tlCatalogue(this);
    // The full weekday is spoken, since a single letter can stand for two days, such as Tuesday
    // and Thursday in English.
    const QString weekday = formatDateSkeleton(m_day.date(), "EEEE", tlLocale(this));
    const int total = m_work.total();
    QString text = total > 0 ? l10n.dayProgressA11y(weekday, QString::number(m_work.done), total)
                             : l10n.dayNothingDueA11y(weekday);
    if (m_today) text += QStringLiteral(", ") + l10n.today();
    return text;
}

void ProgressDayCell::accessibleState(QAccessible::State& state) const {
    state.selectable = true;
    state.selected = m_selected;
}


void ProgressDayCell::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QPainterPath shape = tlRoundedPath(QRectF(rect()), 14);
    const qreal shown = m_background->value();
    // The tween's value is used as the opacity, so the background fades along with the selection.
    if (shown > 0) p.fillPath(shape, tlWithAlpha(TlTheme::of(this).colors().primarySoft, shown));
    if (tlShowsFocusMark(this)) tlPaintFocusMark(p, this, shape);
}

// ---- week strip

ProgressWeekStrip::ProgressWeekStrip(const QList<WorkItem>& tasks, const QDateTime& today,
                                     const QDateTime& selected, std::function<void(const QDateTime&)> select,
                                     QWidget* parent)
    : QWidget(parent) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(2);
    // Both times are reduced to their day first, because the cells are matched by equality and a
    // time of day left in would match none of them.
    const QDateTime todayStart = dayOf(today);
    const QDateTime selectedDay = dayOf(selected);
    // The week follows today and not the selection, so a selected day from another week highlights
    // no cell.
    for (const QDateTime& day : weekDays(weekStartOf(today))) {
        auto* cell = new ProgressDayCell(day, countWork(dueOn(tasks, day)), day == todayStart, day == selectedDay);
        // The callback and the day are captured by value, so they outlast this constructor. An
        // empty callback is allowed and makes the click do nothing.
        connect(cell, &QAbstractButton::clicked, this, [select, day] {
            if (select) select(day);
        });
        m_cells << cell;
        row->addWidget(cell, 1);
    }
}

void ProgressWeekStrip::setSelected(const QDateTime& day) {
    const QDateTime selected = dayOf(day);
    // Visits all cells, so the old selection is cleared in the same pass that sets the new one.
    for (ProgressDayCell* cell : std::as_const(m_cells)) cell->setSelectedDay(cell->day() == selected);
}

// ---- donut

QList<ProgressDonutArc> progressDonutArcs(const ProgressDonutSegments& segments, const TlColors& colors,
                                          qreal t) {
    QList<ProgressDonutArc> arcs;
    // Negative counts add nothing here and are skipped below, so the shares of the drawn arcs
    // still add up to a full turn.
    qint64 total = 0;
    int nonEmpty = 0;
    for (const auto& s : segments) {
        total += std::max(0, s.first);
        if (s.first > 0) ++nonEmpty;
    }
    if (total <= 0) return arcs;
    // A single state gets no gap, so its ring closes completely.
    const qreal gap = nonEmpty >= 2 ? kDonutGap : 0;
    qreal start = -kPiecesPi / 2;
    for (const auto& s : segments) {
        if (s.first <= 0) continue;
        // At t = 1, counts of 3, 1 and 0 give sweeps of 4.71 and 1.57 radians, drawn as 4.67 and
        // 1.53 after the gap. At small t a sweep can be shorter than the gap and is held at 0.
        const qreal sweep = s.first * 2 * kPiecesPi / total * t;
        arcs.append({start + gap / 2, std::max(sweep - gap, 0.0), colors.*s.second});
        // Advances by the full sweep, not the shortened one, so half a gap lies on either side of
        // each boundary. As the sweep is scaled by t, later arcs slide round while the ring grows.
        start += sweep;
    }
    return arcs;
}

ProgressDonutRing::ProgressDonutRing(QWidget* parent) : QWidget(parent) {
    setFixedSize(104, 104);
}

void ProgressDonutRing::setSegments(const ProgressDonutSegments& segments) {
    if (segments == m_segments) return;
    m_segments = segments;
    update();
}

void ProgressDonutRing::setProgress(qreal t) {
    if (t == m_t) return;
    m_t = t;
    update();
}

void ProgressDonutRing::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Inset by half the stroke, so the outer edge of the ring touches the widget's edge and is not
    // cut off.
    const QRectF bounds = QRectF(rect()).adjusted(5.5, 5.5, -5.5, -5.5);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(TlTheme::of(this).colors().surface2, kDonutStroke, Qt::SolidLine, Qt::FlatCap));
    p.drawEllipse(bounds);
    for (const ProgressDonutArc& arc : progressDonutArcs(m_segments, TlTheme::of(this).colors(), m_t)) {
        if (arc.sweep <= 0) continue;
        // Flat caps end exactly at the arc's angles; caps that extend past them would fill the
        // gaps.
        p.setPen(QPen(arc.color, kDonutStroke, Qt::SolidLine, Qt::FlatCap));
        // Qt counts angles counter-clockwise from 3 o'clock in sixteenths of a degree.
        const int start = int(std::lround(-arc.start * 180 / kPiecesPi * 16));
        // Both angles are negated because the arcs run clockwise: a start of -π/2 becomes 1440,
        // which is 12 o'clock, and a sweep of π/2 becomes -1440, a quarter turn clockwise.
        const int span = int(std::lround(-arc.sweep * 180 / kPiecesPi * 16));
        p.drawArc(bounds, start, span);
    }
}

ProgressDonut::ProgressDonut(int todo, int doing, int done, int percent, QWidget* parent)
    : QWidget(parent),
      m_ring(new ProgressDonutRing(this)),
      m_percent(new TlLabel),
      m_label(new TlLabel),
      m_anim(tlProgressAnimation(this, kDonutMs, TlCurves::standard())) {
    setFixedSize(104, 104);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addStretch(1);
    m_percent->setFixedStyle(tlTextRoles().figure.withHeight(1.1), &TlColors::text);
    m_label->setFixedStyle(TlTheme::of(this).text().micro, &TlColors::text3);
    tlBindTexts(m_label, [this](const AppLocalizations& l10n) { m_label->setText(l10n.progressDone()); });
    for (TlLabel* l : {m_percent, m_label}) column->addWidget(l, 0, Qt::AlignHCenter);
    column->addStretch(1);
    // The ring is outside the layout and covers the whole donut, so it has to stay beneath the two
    // labels.
    m_ring->lower();
    // The ring's progress starts at 0, so only the track shows until the animation sends its first
    // value.
    connect(m_anim, &QVariantAnimation::valueChanged, m_ring, [this](const QVariant& v) { m_ring->setProgress(v.toReal()); });
    setCounts(todo, doing, done, percent);
    // The ring grows in once, after the donut is first painted (at once with reduced motion).
    TlMotion::playAfterFirstFrame(this, m_anim);
}

// The list order is the drawing order, clockwise from the top. The percentage is shown as given
// and not worked out from the counts, so the caller keeps the two consistent. The ring's progress
// is left alone, so new counts do not replay the growth.
void ProgressDonut::setCounts(int todo, int doing, int done, int percent) {
    m_ring->setSegments({{done, &TlColors::progressDone},
                         {doing, &TlColors::progressActive},
                         {todo, &TlColors::progressTodo}});
    m_percent->setText(QString::number(percent) + QLatin1Char('%'));
}

// ---- up next

ProgressUpNextRow::ProgressUpNextRow(const WorkItem& task, bool done, std::function<void(QWidget*)> complete,
                                     std::function<void(const QString&, const QString&)> open, QWidget* parent)
    : QAbstractButton(parent),
      m_task(task),
      m_done(done),
      m_check(new TlCheck(done)),
      m_name(new TlLabel(task.name)),
      m_status(new TlPill(task.statusName)) {
    setFocusPolicy(Qt::TabFocus);
    setCursor(Qt::PointingHandCursor);
    setAccessibleName(task.name);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(4, 4, 8, 4);
    row->setSpacing(8);
    const QColor statusColor = task.statusColor ? colorFromHex(*task.statusColor) : tlDefaultHexFallback();
    m_check->setIdleColor(statusColor);
    tlBindTexts(m_check, [this](const AppLocalizations& l10n) { m_check->setSemanticLabel(l10n.markComplete(m_task.name)); });
    // A done task cannot be unchecked from here.
    m_check->setInteractive(!done);
    m_check->setEnabled(!done);
    connect(m_check, &QAbstractButton::clicked, this, [this, complete] {
        // The row passes itself to the callback and does not restyle: m_done is fixed at
        // construction, so showing the task as done takes a new row.
        if (!m_done && complete) complete(this);
    });
    row->addWidget(m_check, 0, Qt::AlignVCenter);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    TlTextStyle nameStyle = tlTextRoles().heading;
    m_name->setFixedStyle(nameStyle, done ? &TlColors::text3 : &TlColors::text);
    if (done) {
        // Starts from a copy of the label's current font, so only the strike-out is added to it.
        QFont f = m_name->font();
        f.setStrikeOut(true);
        m_name->setFont(f);
    }
    m_name->setMinimumWidth(0);
    texts->addWidget(m_name);
    auto* project = new QHBoxLayout;
    project->setSpacing(6);
    auto* dot = new QWidget;
    dot->setFixedSize(8, 8);
    const QColor projectColor = task.projectColor ? colorFromHex(*task.projectColor) : tlDefaultHexFallback();
    // Paints the dot through an event filter, which spares a widget subclass. The filter is a
    // child of the dot and is deleted with it.
    struct Dot : QObject {
        QColor color;
        Dot(QObject* parent, QColor c) : QObject(parent), color(c) {}
        bool eventFilter(QObject* o, QEvent* e) override {
            if (e->type() != QEvent::Paint) return false;
            QPainter p(static_cast<QWidget*>(o));
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(Qt::NoPen);
            p.setBrush(color);
            p.drawEllipse(QRectF(0, 0, 8, 8));
            // Reports the paint event as handled, so the dot's own painting is skipped; other
            // events pass through.
            return true;
        }
    };
    dot->installEventFilter(new Dot(dot, projectColor));
    project->addWidget(dot, 0, Qt::AlignVCenter);
    auto* projectName = new TlLabel(task.projectName);
    projectName->setStyleRole(&TlTextTheme::bodySmall, &TlColors::text3);
    projectName->setMinimumWidth(0);
    project->addWidget(projectName, 1);
    texts->addLayout(project);
    row->addLayout(texts, 1);

    m_status->setColor(statusColor);
    row->addWidget(m_status, 0, Qt::AlignVCenter);
    connect(this, &QAbstractButton::clicked, this, [this, open] {
        if (open) open(m_task.id, m_task.projectId);
    });
}

void ProgressUpNextRow::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QPainterPath shape = tlRoundedPath(QRectF(rect()), 12);
    // Also holds while the pointer is over the labels or the check inside the row, so the tint
    // covers the row as a whole.
    if (underMouse()) p.fillPath(shape, tlWithAlpha(TlTheme::of(this).colors().muted, 0.5));
    if (tlShowsFocusMark(this)) tlPaintFocusMark(p, this, shape);
}

}  // namespace tallowen
