/*
 * Draws the pieces of the timeline's rows and turns clicks and keys on them into calls of the
 * functions they were built with. The widgets take their data at construction and have no setters
 * for it, so a changed project or task needs new widgets. The name cells take the keyboard focus,
 * the bar faces let the mouse through, and the undated strip turns a pointer position into a day
 * and then into a span to save. Nothing here writes to a service itself: a toggle, a focus move,
 * an opened task or a saved span leaves through its callback.
 */
#include "desktop/widgets/time_chart/timeline_charts.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

#include "core/theme/tl_colors.h"
#include "core/theme/tl_theme.h"
#include "core/utils/async.h"
#include "core/utils/date_texts.h"
#include "core/widgets/tl_button.h"
#include "core/widgets/tl_icon_button.h"
#include "core/widgets/tl_paint.h"
#include "core/widgets/tl_pill.h"
#include "core/widgets/tl_spinner.h"
#include "core/widgets/tl_text_binding.h"
#include "core/widgets/tl_texts.h"
#include "desktop/utils/desk_texts.h"
#include "desktop/widgets/time_chart/timeline_rules.h"
#include "l10n/gen/app_localizations.h"

namespace tallowen {

namespace {

// Returns true when the key was used; both name cells ask here first and stop on true. With any
// modifier held the key is left to the caller, so Shift+Down does not move the focus.
bool timelineMoveKey(QKeyEvent* event, const TimelineMoveFocus& move) {
    if (event->modifiers() != Qt::NoModifier) return false;
    if (event->key() == Qt::Key_Up) move(-1);
    else if (event->key() == Qt::Key_Down) move(1);
    else return false;
    return true;
}

// Names and labels of the rows: one line, cut with an ellipsis and shown whole on hover.
void timelineText(QPainter& p, const QRectF& box, const QString& text, const TlTextStyle& style, const QColor& ink) {
    tlDrawTextLine(p, box, style, text, Qt::AlignLeft, ink);
}


}  // namespace

TimelineProjectName::TimelineProjectName(const TimelineProject& project, bool expanded, std::function<void()> toggle,
                                         TimelineMoveFocus move, QWidget* parent)
    : QWidget(parent), m_project(project), m_expanded(expanded), m_toggle(std::move(toggle)), m_move(std::move(move)) {
    setFocusPolicy(Qt::StrongFocus);
    // The name is painted, not held in a label, so this is what a screen reader gets for the row.
    setAccessibleName(project.name);
    auto* row = new QHBoxLayout(this);
    // The left margin of 4 and the button's 32 are counted again in kNameX and in dotX of
    // paintEvent(); changed here alone, the painted dot and name would no longer line up with the
    // button.
    row->setContentsMargins(4, 0, 10, 0);
    row->setSpacing(0);
    auto* chevron = new TlIconButton(expanded ? TlIcons::expandMore : TlIcons::chevronRight, QString(), 32);
    chevron->setIconSize(20);
    // The row itself is the one tab stop, and keyPressEvent() offers the same toggle by key.
    chevron->setFocusPolicy(Qt::NoFocus);
    connect(chevron, &TlIconButton::clicked, this, [this] { m_toggle(); });
    row->addWidget(chevron);
    // Pushes the status pill to the right edge and leaves the middle free for the dot and the
    // name, which paintEvent() draws.
    row->addStretch(1);
    if (project.statusName) {
        // The project status in its own colour (the kit's blue when the service gives none).
        auto* pill = new TlPill(*project.statusName, TlTone::blue);
        if (project.statusColor) pill->setColor(colorFromHex(*project.statusColor));
        m_pill = pill;
        row->addWidget(pill);
    }
    tlBindTexts(this, [this, chevron](const AppLocalizations& l10n) {
        // Replaces the raw status name given at construction with its text in the current
        // language.
        if (m_pill && m_project.statusName) static_cast<TlPill*>(m_pill)->setLabel(deskProjectStatusText(l10n, *m_project.statusName));
        // The tip names what a click will do, not the present state. m_expanded stays as
        // constructed, so the text changes only with the language.
        const QString tip = m_expanded ? l10n.deskTlHideTasks() : l10n.deskTlShowTasks();
        chevron->setToolTip(tip);
        chevron->setAccessibleName(tip);
        setAccessibleDescription(tip);
    });
}

void TimelineProjectName::paintEvent(QPaintEvent*) {
    const TlColors& c = TlContext::tl(this);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(QRect(0, height() - 1, width(), 1), c.border);
    const QColor dot = m_project.color ? colorFromHex(*m_project.color) : tlDefaultHexFallback();
    p.setPen(Qt::NoPen);
    p.setBrush(dot);
    const qreal dotX = 4 + 32 + 4;
    // Centres the 9 px dot: in a row 40 px high it runs from 15.5 to 24.5.
    p.drawEllipse(QRectF(dotX, height() / 2.0 - 4.5, 9, 9));
    // Takes the pill's place from the layout, so the name ends 6 px before where the pill really
    // stands, or 10 px before the edge without one. The max() below keeps the box from a negative
    // width in a very narrow row.
    const qreal right = m_pill ? m_pill->geometry().left() - 6 : width() - 10;
    timelineText(p, QRectF(kNameX, 0, std::max<qreal>(0, right - kNameX), height() - 1), m_project.name,
                 tlTextRoles().bodyStrong, c.text);
    if (hasFocus()) {
        QPainterPath shape;
        shape.addRoundedRect(QRectF(rect()).adjusted(2, 2, -2, -3), 6, 6);
        tlPaintFocusMark(p, this, shape);
    }
}

// Shares the width between the pill and the name, the pill first, and decides whether the name
// needs its tooltip.
void TimelineProjectName::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The status keeps its whole word ("In Bearbeitung") and a long name is cut beside it, whole on hover;
    // only a row narrower than the pill itself cuts its label.
    const int left = int(width() - 10 - kNameX);
    int pill = 0;
    if (m_pill) {
        // The outer max() matters below 67 px, where the room right of the name's left edge turns
        // negative.
        pill = std::max(0, std::min(left, m_pill->sizeHint().width()));
        m_pill->setMaximumWidth(pill);
    }
    // At a width of 260 there are 260 - 10 - 57 = 193 px; a pill of 80 and its gap of 6 leave 107
    // for the name.
    const qreal room = width() - 10 - kNameX - (m_pill ? pill + 6 : 0);
    // The empty text takes the tooltip away again once the row is wide enough for the whole name.
    setToolTip(tlTextWidth(tlTextRoles().bodyStrong, m_project.name) > room ? m_project.name : QString());
}

void TimelineProjectName::keyPressEvent(QKeyEvent* event) {
    if (timelineMoveKey(event, m_move)) return;
    const int key = event->key();
    // Right works only on a collapsed row and Left only on an expanded one, so neither can undo
    // itself when pressed twice. In the other state they go to QWidget, which ignores them and
    // lets the parent have them.
    if (key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter || (key == Qt::Key_Right && !m_expanded) ||
        (key == Qt::Key_Left && m_expanded)) {
        m_toggle();
        return;
    }
    QWidget::keyPressEvent(event);
}

void TimelineProjectName::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    // The focus mark is part of paintEvent(), so it appears or goes only with a repaint.
    update();
}

void TimelineProjectName::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    update();
}

TimelineTaskName::TimelineTaskName(QString name, TimelineMoveFocus move, std::function<void()> open, QWidget* parent)
    : QWidget(parent), m_name(std::move(name)), m_move(std::move(move)), m_open(std::move(open)) {
    setFocusPolicy(Qt::StrongFocus);
    // Reads the member, because the parameter has been moved from by now.
    setAccessibleName(m_name);
}

void TimelineTaskName::paintEvent(QPaintEvent*) {
    const TlColors& c = TlContext::tl(this);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Half the border's opacity, so the lines between tasks stay weaker than the full line under a
    // project.
    p.fillRect(QRect(0, height() - 1, width(), 1), tlWithAlpha(c.border, c.border.alphaF() * 0.5));
    // Text starts at 48 and ends 10 px before the right edge. TimelineNote uses the same box,
    // which keeps notes in line with the task names.
    timelineText(p, QRectF(48, 0, width() - 58, height() - 1), m_name, tlTextRoles().caption, c.text2);
    if (hasFocus()) {
        QPainterPath shape;
        shape.addRoundedRect(QRectF(rect()).adjusted(40, 2, -2, -3), 6, 6);
        tlPaintFocusMark(p, this, shape);
    }
}

void TimelineTaskName::keyPressEvent(QKeyEvent* event) {
    if (timelineMoveKey(event, m_move)) return;
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space) {
        // m_open must hold a function, as calling an empty std::function throws; the same goes for
        // m_move and m_toggle.
        m_open();
        return;
    }
    QWidget::keyPressEvent(event);
}

void TimelineTaskName::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    update();
}

void TimelineTaskName::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    update();
}

// The spinner and the text both begin at x = 48, so a note with a spinner is meant to come with an
// empty text.
TimelineNote::TimelineNote(bool spinner, QString text, QWidget* parent) : QWidget(parent), m_text(std::move(text)) {
    if (spinner) {
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(48, 0, 0, 0);
        row->addWidget(new TlSpinner(14), 0, Qt::AlignVCenter);
        row->addStretch(1);
    }
}

void TimelineNote::paintEvent(QPaintEvent*) {
    if (m_text.isEmpty()) return;
    QPainter p(this);
    timelineText(p, QRectF(48, 0, width() - 58, height()), m_text, tlTextRoles().caption, TlContext::tl(this).text3);
}

TimelineProjectFace::TimelineProjectFace(const TimelineProject& project, QWidget* parent)
    : QWidget(parent), m_project(project) {
    // Mouse events pass through to the widget beneath, so the face never receives them itself.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

// Fills the shares from left to right and notes on the way which one lies under the label's
// middle, since the label's ink is chosen for that ground at the end.
void TimelineProjectFace::paintEvent(QPaintEvent*) {
    const TlColors& c = TlContext::tl(this);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), 7, 7);
    // The shares are plain rectangles; the clip gives the outer ones the bar's round corners.
    p.setClipPath(shape);
    const QColor own = m_project.color ? colorFromHex(*m_project.color) : tlDefaultHexFallback();
    const auto& pr = m_project;
    // A share whose fill is too faint for the row (the remaining work in the project's own colour, a light
    // green on white) shows its extent by a rim in its colour.
    const QList<QColor> grounds{c.surface};
    // The label reads on the share under its middle: dark ink on the green of done work, in either theme.
    const QString label = pr.total > 0 ? QStringLiteral("%1/%2").arg(pr.done).arg(pr.total) : pr.name;
    const QRectF labelBox(8, 0, width() - 16, height());
    // The label is left-aligned, so its middle depends on its own width, up to that of the box: a
    // label 30 px wide has it at 8 + 15 = 23.
    const qreal labelMiddle =
        labelBox.left() + std::min(labelBox.width(), qreal(QFontMetricsF(tlTextRoles().captionStrong.font()).horizontalAdvance(label))) / 2;
    // The ground of a bar without tasks, and the fallback when no share covers the label's middle.
    QColor labelGround = tlOver(tlWithAlpha(own, 0.35), c.surface);
    if (pr.total > 0) {
        // Shares are measured against the sum of the three counts, not against total, so they fill
        // the bar even if the two differ. Counts of 2, 1 and 1 on 200 px give 0 to 100, 100 to 150
        // and 150 to 200.
        const qreal sum = qreal(pr.done + pr.doing + pr.todo);
        qreal x = 0;
        const struct {
            int count;
            QColor fill;
            QColor ink;
        } parts[] = {{pr.done, c.green, c.green}, {pr.doing, c.primary, c.primary}, {pr.todo, tlWithAlpha(own, 0.3), own}};
        for (const auto& part : parts) {
            // An empty share would still get a rim, and a sum of zero would divide by zero.
            if (part.count <= 0 || sum <= 0) continue;
            const QRectF share(x, 0, width() * part.count / sum, height());
            p.fillRect(share, part.fill);
            tlPaintBarRim(p, shape, tlBarRim(part.fill, part.ink, grounds), share);
            // The right edge is exclusive, so a middle on the border belongs to one share only.
            // tlOver() lays a translucent fill on the surface, because the ink has to suit the
            // colour that is seen.
            if (labelMiddle >= share.left() && labelMiddle < share.right()) labelGround = tlOver(part.fill, c.surface);
            x += share.width();
        }
    } else {
        p.fillRect(rect(), tlWithAlpha(own, 0.35));
        tlPaintBarRim(p, shape, tlBarRim(tlWithAlpha(own, 0.35), own, grounds));
    }
    // A bar of 70 px or less shows its colours without a label.
    if (width() > 70)
        timelineText(p, labelBox, label, tlTextRoles().captionStrong, tlReadableOn(c.text, labelGround, 4.5));
}

TimelineTaskFace::TimelineTaskFace(std::optional<QString> color, bool done, QWidget* parent)
    : QWidget(parent), m_color(std::move(color)), m_done(done) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void TimelineTaskFace::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor own = m_color ? colorFromHex(*m_color) : tlDefaultHexFallback();
    // The rim below is worked out from this faded fill, so done and open tasks can get different
    // rims.
    const QColor fill = tlWithAlpha(own, m_done ? 0.35 : 0.75);
    const QPainterPath shape = tlRoundedPath(QRectF(rect()), 5);
    p.fillPath(shape, fill);
    tlPaintBarRim(p, shape, tlBarRim(fill, own, {TlContext::tl(this).surface}));
}

TimelineUndated::TimelineUndated(QDate origin, qreal dayWidth, qreal todayX, std::function<void()> pick, Save save,
                                 QWidget* parent)
    : QWidget(parent), m_origin(origin), m_dayWidth(dayWidth), m_pick(std::move(pick)), m_save(std::move(save)) {
    // Without tracking Qt reports moves only while a button is held, and the preview would not
    // follow a hovering pointer.
    setMouseTracking(true);
    setCursor(Qt::PointingHandCursor);
    m_button = new TlButton(QString(), TlButtonVariant::secondary, this);
    m_button->setCompact(true);
    m_button->setMinimumButtonHeight(30);
    connect(m_button, &TlButton::clicked, this, [this] { m_pick(); });
    tlBindTexts(this, [this, todayX](const AppLocalizations& l10n) {
        m_button->setText(l10n.deskTlNoDates() + QStringLiteral(" · ") + l10n.deskTlSetDates());
        // The button is in no layout, so it has to be sized and placed here again after each
        // change of its text.
        m_button->adjustSize();
        m_button->move(int(todayX), 6);
    });
}

// Repaints only when the day changes, not at each move: with days 20 px wide, x = 41 and x = 49
// both round to day 2.
void TimelineUndated::hoverAt(std::optional<qreal> x) {
    std::optional<QDate> day;
    if (x) day = timelineDayAt(m_origin, *x, m_dayWidth);
    if (day == m_hover) return;
    m_hover = day;
    update();
}

// Saves the day that hoverAt() last set, so a caller has to set one first; without it nothing
// happens.
void TimelineUndated::click() {
    if (!m_hover) return;
    // The page reports a failure; nothing here changed before the service answered.
    runFor(this, m_save(*m_hover, timelineSpanEnd(*m_hover)), [] {}, [](const AppException&) {});
}

void TimelineUndated::paintEvent(QPaintEvent*) {
    if (!m_hover) return;
    const TlColors& c = TlContext::tl(this);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QDate end = timelineSpanEnd(*m_hover);
    // The last day counts in full, hence the + 1. With the origin on 1 March, 4 px a day and the
    // pointer on 11 March, the span ends on 10 May: the box starts at 40 and is 61 days or 244 px
    // wide.
    const QRectF box(qreal(m_origin.daysTo(*m_hover)) * m_dayWidth, 9, qreal(m_hover->daysTo(end) + 1) * m_dayWidth, 26);
    p.setPen(QPen(c.primary, 1.5));
    p.setBrush(c.primarySoft);
    p.drawRoundedRect(box, 4, 4);
    const QLocale locale(tlCatalogue(this).localeName());
    QFont font = tlTextRoles().microStrong.withWeight(600).font();
    p.setFont(font);
    p.setPen(c.primaryText);
    // With narrow days the dates can be wider than the box; they are cut at its edges.
    p.setClipRect(box);
    p.drawText(box, Qt::AlignCenter,
               formatDateSkeleton(*m_hover, "MMMd", locale) + QStringLiteral(" – ") + formatDateSkeleton(end, "MMMd", locale));
}

void TimelineUndated::mouseMoveEvent(QMouseEvent* event) {
    hoverAt(event->position().x());
}

void TimelineUndated::mouseReleaseEvent(QMouseEvent* event) {
    // Qt sends the release to the widget that was pressed even when the pointer has left it, so
    // letting go outside gives the click up.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        // Takes the day from the release itself, so the saved day is the one under the pointer
        // even if no move came before.
        hoverAt(event->position().x());
        click();
    }
}

void TimelineUndated::leaveEvent(QEvent*) {
    hoverAt(std::nullopt);
}

TimelineDivider::TimelineDivider(QWidget* parent) : QWidget(parent) {
    setFixedHeight(1);
}

void TimelineDivider::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), TlContext::tl(this).border);
}

}  // namespace tallowen

#include "moc_timeline_charts.cpp"
