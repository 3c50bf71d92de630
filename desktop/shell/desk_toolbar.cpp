/*
 * Lays out the desktop toolbar and keeps it in step with the app: breadcrumb, search box, New
 * menu, what's-new pill, running timers and notification bell, with window drag areas in the gaps.
 * The shell passes in the place through setPlace() and two callbacks through setActions(); the
 * rest is read from watched providers in rebuild(), which refreshes every part in one pass. Width
 * is shared in a fixed order: fitSearch() shrinks the search box first, then
 * DeskBreadcrumb::place() shortens the crumbs. The running timers go from rebuild() both to the
 * pill and to its menu if that is open, and clicks in the menus lead to the router or to the
 * openers.
 */
#include "desktop/shell/desk_toolbar.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>
#include <cmath>

#include "core/state/clock_provider.h"
#include "core/state/state.h"
#include "core/state/state_watcher.h"
#include "core/theme/tl_theme.h"
#include "core/utils/clock.h"
#include "core/utils/routes.h"
#include "core/widgets/tl_button.h"
#include "core/widgets/tl_icon_button.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_motion_widgets.h"
#include "core/widgets/tl_popover.h"
#include "core/widgets/tl_texts.h"
#include "desktop/navigation/desk_nav.h"
#include "desktop/navigation/desk_router.h"
#include "desktop/shell/desk_add_guest_dialog.h"
#include "desktop/shell/desk_commands.h"
#include "desktop/shell/desk_drag_area.h"
#include "desktop/shell/desk_shell_sources.h"
#include "desktop/utils/desk_texts.h"
#include "features/auth/application/auth_controller.h"
#include "features/time/presentation/timer_views.h"
#include "features/whats_new/presentation/desk_whats_new.h"
#include "l10n/gen/app_localizations.h"

namespace tallowen {

namespace {

namespace icon {
constexpr TlIcon checkBox{0xe834}, eventBusy{0xe615}, personOutline{0xe7ff}, payments{0xef63};
constexpr TlIcon groupAdd{0xe7f0}, personAdd{0xe7fe}, stop{0xe047};
}  // namespace icon

const TlTextStyle kHintStyle = tlTextRoles().body;
// The search box is 300 px wide where the bar has room; on a narrow window it gives way first, down to
// 200 px (its hint ends in an ellipsis), before the breadcrumb shortens to its ellipses.
constexpr int kSearchWidth = 300;
constexpr int kSearchLeast = 200;

// Hours are not wrapped into days and grow past two digits: 3725 seconds give "01:02:05", 360000
// give "100:00:00". An invalid start, or one later than now, as with clocks that disagree, shows
// "00:00:00".
QString clockText(const QDateTime& start, const QDateTime& now) {
    qint64 seconds = start.isValid() ? start.secsTo(now) : 0;
    seconds = qMax<qint64>(0, seconds);
    return QStringLiteral("%1:%2:%3")
        .arg(seconds / 3600, 2, 10, QLatin1Char('0'))
        .arg((seconds / 60) % 60, 2, 10, QLatin1Char('0'))
        .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

// The search box: it only opens the palette.
class SearchBox : public TlButtonBase {
public:
    // The width set here is a starting value; DeskToolbar::fitSearch() changes it later. The
    // shortcut label lets mouse events through, so a click on it still presses the box.
    explicit SearchBox(QWidget* parent) : TlButtonBase(1.0, parent) {
        setFocusPolicy(Qt::StrongFocus);
        setFixedSize(kSearchWidth, 34);
        m_key = new DeskKey(deskShortcutLabel(tlCatalogue(parent), deskShortcut(Qt::Key_K)), this);
        m_key->setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void changeEvent(QEvent* event) override {
        TlButtonBase::changeEvent(event);
        // The box relabels just its shortcut; the hint is its button text, which
        // DeskToolbar::rebuild() sets.
        if (event->type() == QEvent::LanguageChange)
            m_key->setCaption(deskShortcutLabel(tlCatalogue(this), deskShortcut(Qt::Key_K)));
    }
    void resizeEvent(QResizeEvent*) override {
        const QSize key = m_key->sizeHint();
        // Ends 10 px before the right edge. paintEvent takes the key's x as the limit for the
        // hint, so the two cannot overlap.
        m_key->setGeometry(width() - 10 - key.width(), (height() - key.height()) / 2, key.width(), key.height());
    }
    void paintEvent(QPaintEvent*) override {
        const TlColors& c = TlTheme::of(this).colors();
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QPainterPath shape = tlRoundedPath(QRectF(rect()), 10);
        p.fillPath(shape, c.surface2);
        tlPaintInk(p, this, shape, inkState());
        const QRectF r(rect());
        TlIcons::search.paint(p, QRectF(10, r.center().y() - 8, 16, 16), 16, c.text3);
        // The hint starts after the icon and stops 8 px before the key: with the key at x 250 it
        // gets 208 px and is shortened to fit.
        tlDrawTextLine(p, QRectF(34, 0, m_key->x() - 8 - 34, height()), kHintStyle.withColor(c.text3), text());
    }

private:
    DeskKey* m_key;
};

// The running-timer pill: a live dot, the main timer's clock and "+n" for the others. The dot's glow and the
// clock are opaque on the pill's colour, so the glow's steps and the clock's tick each second repaint their
// own pixels and nothing of the toolbar beneath. The clock ticks with the page's clocks and the dots, in their
// frames.
class TimerPill : public TlButtonBase {
public:
    TimerPill(Clock& clock, QWidget* parent) : TlButtonBase(1.0, parent), m_clock(clock) {
        setFocusPolicy(Qt::StrongFocus);
        setFixedHeight(34);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        m_dot = new TlLiveDot(8, this);
        m_dot->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_face = new Face(this);
    }
    void setTimers(const QList<DeskRunningTimer>& timers) {
        m_timers = timers;
        // Rejoins the beat only while one is running, that is while the pill is shown; a hidden
        // pill joins in showEvent.
        if (m_tick.isActive()) followSeconds();  // another start turns its seconds at a moment of its own
        placeFace();
        updateGeometry();
        update();
    }
    QSize sizeHint() const override {
        // Padding, dot and gap add up to 28 px before the clock, the same 28 that placeFace() and
        // paintEvent use, so these must change together. A clock 60 px wide gives a pill of 100
        // px; a second timer adds 6 px and the width of "+1".
        qreal width = 12 + 8 + 8 + clockWidth() + 12;
        if (m_timers.size() > 1) width += 6 + tlTextWidth(moreStyle(), more());
        return QSize(int(std::ceil(width)), 34);
    }

protected:
    void showEvent(QShowEvent*) override { followSeconds(); }
    // Replacing the handle with an empty one ends the ticking, so a hidden pill costs no repaints.
    void hideEvent(QHideEvent*) override { m_tick = {}; }
    void resizeEvent(QResizeEvent*) override {
        m_dot->setGeometry(12, (height() - 8) / 2, 8, 8);
        placeFace();
    }
    void paintEvent(QPaintEvent*) override {
        const TlColors& c = TlTheme::of(this).colors();
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QPainterPath shape = tlRoundedPath(QRectF(rect()), height() / 2.0);
        p.fillPath(shape, c.ink);
        tlPaintInk(p, this, shape, inkState());
        // The dot's glow and the clock paint what lies under them: the pill's colour with its ink.
        const QColor under = tlUnderInk(this, c.ink, inkState());
        m_dot->setBackdrop(under);
        m_face->setBackdrop(under);
        // Without timers there is no "+n" to draw, and the pill keeps just its background.
        if (m_timers.isEmpty()) return;
        if (m_timers.size() > 1) {
            const qreal clockAt = clockWidth();
            tlDrawTextLine(p, QRectF(28 + clockAt + 6, 0, width() - (28 + clockAt + 6), height()),
                           moreStyle().withColor(tlWithAlpha(TlContext::tl(this).onAccent, 0.7)), more());
        }
    }

private:
    // The clock's digits on a patch of the pill's colour.
    class Face : public QWidget {
    public:
        explicit Face(TimerPill* pill) : QWidget(pill), m_pill(pill) {
            setAttribute(Qt::WA_TransparentForMouseEvents);
            // Promises Qt that the widget covers its whole area, so the pill beneath is not
            // repainted on each tick. The fillRect in paintEvent keeps that promise and must stay.
            setAttribute(Qt::WA_OpaquePaintEvent);
        }
        void setBackdrop(const QColor& color) {
            // The pill calls this from its own paintEvent. Without the early return each paint of
            // the pill would ask for another one of the face.
            if (color == m_backdrop) return;
            m_backdrop = color;
            update();
        }

    protected:
        void paintEvent(QPaintEvent*) override {
            QPainter p(this);
            p.fillRect(rect(), m_backdrop);
            tlDrawTextLine(p, QRectF(rect()), clockStyle().withColor(TlContext::tl(this).onAccent),
                           m_pill->clock());
        }

    private:
        TimerPill* m_pill;
        QColor m_backdrop;
    };

    void followSeconds() {  // joins the beat that shows the running seconds
        // The first function supplies the start whose seconds set the beat, the second runs on
        // each beat. Both read m_timers when called, so they see the current list.
        m_tick = tickTimerClock(
            m_clock, [this] { return m_timers.isEmpty() ? QDateTime() : m_timers.first().startTime; },
            [this] {
                // A timer past 99 hours gains a digit: the pill widens with it.
                if (clockDigits() != m_shownDigits) {
                    // Going from "99:59:59" to "100:00:00" makes 9 characters against the 8 last
                    // measured. The new size hint leads through the layout to resizeEvent and
                    // placeFace(), and measuring the clock there stores the 9, so this branch
                    // rests again.
                    updateGeometry();
                    update();
                }
                m_face->update();
            });
    }
    // As high as a line of the clock, inside the pill's rounded ends.
    void placeFace() {
        const int line = 18;
        // The extra pixel makes up for rounding, so the last digit is not cut. In a pill 34 px
        // high the 18 px line starts at y 8.
        const QRect place(28, (height() - line) / 2, int(std::ceil(clockWidth())) + 1, line);
        if (m_face->geometry() != place) m_face->setGeometry(place);
        m_face->setVisible(!m_timers.isEmpty());
    }
    static TlTextStyle clockStyle() { return tlTextRoles().bodyStrong.withTabular(); }
    static TlTextStyle moreStyle() { return tlTextRoles().captionStrong; }
    QString more() const { return QStringLiteral("+") + QString::number(m_timers.size() - 1); }
    QString clock() const {
        // The first timer in the list is the main one; the others are merely counted in more().
        return m_timers.isEmpty() ? QString() : clockText(m_timers.first().startTime, m_clock.now());
    }
    // Never below 8, so the empty clock of a pill without timers measures like "00:00:00" and the
    // room kept for the hidden pill fits one timer.
    qsizetype clockDigits() const { return qMax<qsizetype>(8, clock().size()); }
    // Wide enough for the clock's digits (tabular, so zeros measure any of them), at least "00:00:00".
    qreal clockWidth() const {
        // Remembers the length just measured, which followSeconds() compares with on each beat;
        // that is why the field is mutable. For 9 characters the sample becomes "000:00:00".
        m_shownDigits = clockDigits();
        const QString sample = QStringLiteral("00:00:00").rightJustified(m_shownDigits, QLatin1Char('0'));
        return tlTextWidth(clockStyle(), sample);
    }

    Clock& m_clock;
    TlLiveDot* m_dot;
    Face* m_face;
    mutable qsizetype m_shownDigits = 8;
    QList<DeskRunningTimer> m_timers;
    TimerHandle m_tick;
};

// One running timer in the pill's menu: project and task with the clock (opens the task), and Stop.
class TimerRow : public QWidget {
public:
    TimerRow(Clock& clock, const DeskRunningTimer& timer, std::function<void()> open, std::function<void()> stop) {
        setFixedWidth(360);
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(8, 2, 8, 2);
        row->setSpacing(8);
        auto* left = new OpenPart(clock, timer, std::move(open));
        row->addWidget(left, 1);
        auto* button = new TlButton(tlCatalogue(this).stopTimer(), TlButtonVariant::secondary);
        button->setCompact(true);
        button->setMinimumButtonHeight(30);
        button->setLeadingIcon(icon::stop);
        // The function is copied into the connection, since the constructor's argument is gone by
        // the time of a click.
        QObject::connect(button, &QAbstractButton::clicked, button, [stop] { stop(); });
        row->addWidget(button, 0, Qt::AlignVCenter);
    }

private:
    class OpenPart : public TlButtonBase {
    public:
        OpenPart(Clock& clock, const DeskRunningTimer& timer, std::function<void()> open)
            : TlButtonBase(1.0), m_clock(clock), m_timer(timer) {
            // A timer without a project has no task page to open: it takes no focus, its click is
            // not connected and paintEvent gives it no hover ink.
            setFocusPolicy(timer.projectId ? Qt::StrongFocus : Qt::NoFocus);
            setText(timer.taskName);
            if (timer.projectId) QObject::connect(this, &QAbstractButton::clicked, this, [open] { open(); });
            // The row keeps its own beat from its own start, so several rows may turn their
            // seconds at different moments.
            m_tick = tickTimerClock(m_clock, [this] { return m_timer.startTime; }, [this] { update(); });
        }
        QSize sizeHint() const override {
            // The height follows the lines paintEvent draws: 6 + 16 + 19 + 17 + 6 = 64 px with a
            // project name, 48 px without. A change to a line height belongs in both places.
            const int project = m_timer.projectName.isEmpty() ? 0 : 16;
            return QSize(200, 6 + project + 19 + 17 + 6);
        }

    protected:
        void paintEvent(QPaintEvent*) override {
            const TlColors& c = TlTheme::of(this).colors();
            QPainter p(this);
            p.setRenderHint(QPainter::Antialiasing);
            const QPainterPath shape = tlRoundedPath(QRectF(rect()), 8);
            if (m_timer.projectId) tlPaintInk(p, this, shape, inkState());
            qreal y = 6;
            const qreal w = width() - 16;
            if (!m_timer.projectName.isEmpty()) {
                tlDrawTextLine(p, QRectF(8, y, w, 16), tlTextRoles().micro.withColor(c.text3),
                               m_timer.projectName);
                y += 16;
            }
            tlDrawTextLine(p, QRectF(8, y, w, 19), tlTextRoles().bodyStrong.withColor(c.text), m_timer.taskName);
            y += 19;
            tlDrawTextLine(p, QRectF(8, y, w, 17), tlTextRoles().captionStrong.withColor(c.primaryText).withTabular(),
                           clockText(m_timer.startTime, m_clock.now()));
        }

    private:
        Clock& m_clock;
        DeskRunningTimer m_timer;
        TimerHandle m_tick;
    };
};

// The red count over the bell's corner; clicks go through to the bell.
class BellBadge : public TlLabel {
public:
    explicit BellBadge(QWidget* parent) : TlLabel(QString(), parent) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setStyleRole(&TlTextTheme::microStrong, &TlColors::onAccent);
        setAlignment(Qt::AlignCenter);
    }
    QSize sizeHint() const override {
        // A text 6 px wide would need 14 px and gets the minimum of 16, which the corner radius of
        // 8 turns into a circle. A text 20 px wide gives a pill of 28 px.
        return QSize(qMax(16, int(std::ceil(tlTextWidth(resolvedStyle(), text()))) + 8), 16);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        const TlColors& c = TlTheme::of(this).colors();
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.fillPath(tlRoundedPath(QRectF(rect()), 8), c.red);
        tlDrawTextLine(p, QRectF(rect()), resolvedStyle().withColor(c.onAccent), text(), Qt::AlignHCenter);
    }
};

}  // namespace

// ---- Breadcrumb ----

DeskBreadcrumb::DeskBreadcrumb(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("breadcrumb"));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    m_area = new TlLabel(QString(), this);
    m_area->setObjectName(QStringLiteral("areaCrumb"));
    m_slash = new TlLabel(QStringLiteral("/"), this);
    m_slash->setStyleRole(&TlTextTheme::body, &TlColors::text3);
    // The space around the slash is part of the label, so it counts in its natural width and
    // vanishes with it.
    m_slash->setContentsMargins(6, 0, 6, 0);
    m_second = new TlLabel(QString(), this);
    m_second->setObjectName(QStringLiteral("secondCrumb"));
    m_second->setStyleRole(&TlTextTheme::section, &TlColors::text);
}

// The width a crumb would like: nothing when hidden, and for the second crumb at most kSecondMax,
// so a very long title cannot claim the whole bar.
int DeskBreadcrumb::naturalWidth(const TlLabel* label) const {
    if (label->isHidden()) return 0;
    const int natural = label->sizeHint().width();
    return label == m_second ? qMin(natural, kSecondMax) : natural;
}

int DeskBreadcrumb::leastWidth(const TlLabel* label) const {
    if (label->isHidden()) return 0;
    // A short text can be narrower than the label's general minimum; it then asks for no more than
    // it needs.
    return qMin(naturalWidth(label), label->minimumSizeHint().width());
}

QSize DeskBreadcrumb::sizeHint() const {
    int height = 0;
    for (const TlLabel* label : {m_area, m_slash, m_second})
        if (!label->isHidden()) height = qMax(height, label->sizeHint().height());
    return QSize(naturalWidth(m_area) + naturalWidth(m_slash) + naturalWidth(m_second), height);
}

QSize DeskBreadcrumb::minimumSizeHint() const {
    // The slash counts in full here too, since place() does not shorten it. This is the limit down
    // to which the row may squeeze the breadcrumb.
    return QSize(leastWidth(m_area) + naturalWidth(m_slash) + leastWidth(m_second), sizeHint().height());
}

bool DeskBreadcrumb::areaCut() const {
    return !m_area->isHidden() && m_area->width() < naturalWidth(m_area);
}

bool DeskBreadcrumb::secondCut() const {
    // Measured against the capped width, so a title shortened by kSecondMax alone does not count
    // as cut here. The tooltip in place() asks the labels themselves instead.
    return !m_second->isHidden() && m_second->width() < naturalWidth(m_second);
}

void DeskBreadcrumb::refresh() {
    // Tells the row about the new widths, then places the crumbs at once: when the breadcrumb's
    // own size stays the same, no resizeEvent would follow to do it.
    updateGeometry();
    place();
}

void DeskBreadcrumb::resizeEvent(QResizeEvent*) {
    place();
}

void DeskBreadcrumb::place() {
    // The area crumb gives way first (down to an ellipsis), then the page title; the slash stays.
    int area = naturalWidth(m_area);
    const int slash = naturalWidth(m_slash);
    int second = naturalWidth(m_second);
    // Example: area 80 (at least 20), slash 16 and title 200 in 220 px are 76 too wide. The area
    // gives 60 and shrinks to 20, the title gives the other 16 and gets 184, and 20 + 16 + 184
    // fill the 220 exactly.
    int over = area + slash + second - width();
    if (over > 0) {
        const int cut = qMin(over, area - leastWidth(m_area));
        area -= cut;
        over -= cut;
    }
    if (over > 0) second = qMax(leastWidth(m_second), second - over);
    int x = 0;
    for (auto [label, w] : {std::pair{m_area, area}, std::pair{m_slash, slash}, std::pair{m_second, second}}) {
        if (label->isHidden()) continue;
        // Each crumb is centred by its own height, as the labels may use different text styles.
        const int h = label->sizeHint().height();
        label->setGeometry(x, (height() - h) / 2, w, h);
        x += w;
    }
    // A crumb that ends in an ellipsis shows the whole path on hover.
    const bool cut = (!m_area->isHidden() && m_area->isCut()) || (!m_second->isHidden() && m_second->isCut());
    setToolTip(cut ? accessibleName() : QString());
}

QList<DeskNewEntry> deskNewMenuEntries(const std::optional<AuthUser>& user, bool managesOpenProject) {
    // An empty list is more than an empty menu: rebuild() hides the New button and its gap for it.
    if (!user || (*user)->isGuest) return {};
    using E = DeskNewEntry;
    QList<E> entries{E::newTask, E::logTime, E::timeOff};
    if ((*user)->owner || (*user)->isAdmin) {
        entries << E::newProject << E::newClient << E::addExpense << E::addGuest << E::divider << E::inviteMember;
    } else if (managesOpenProject) {
        // Managing the open project adds this one entry for an ordinary member; owners and
        // administrators already have it from the branch above.
        entries << E::addGuest;
    }
    return entries;
}

std::optional<QString> deskBellBadgeText(int count) {
    // Zero and negative counts mean no badge at all. 99 is written out, 100 and more become "99+".
    if (count < 1) return std::nullopt;
    return count >= 100 ? QStringLiteral("99+") : QString::number(count);
}

DeskToolbar::DeskToolbar(Container& container, QWidget* parent) : QWidget(parent), m_container(container) {
    setFixedHeight(kHeight);
    auto* row = new QHBoxLayout(this);
    // The pixel left free at the bottom belongs to the border line that paintEvent draws.
    row->setContentsMargins(0, 0, 0, 1);
    row->setSpacing(0);
    auto* leftDrag = new DeskDragArea;
    leftDrag->setFixedWidth(20);
    row->addWidget(leftDrag);

    m_crumbs = new DeskBreadcrumb;
    // The labels belong to the breadcrumb; the toolbar keeps pointers to set texts and visibility,
    // and calls refresh() on the breadcrumb afterwards.
    m_areaLabel = m_crumbs->area();
    m_slash = m_crumbs->slash();
    m_second = m_crumbs->second();
    row->addWidget(m_crumbs);
    auto* middleDrag = new DeskDragArea;
    middleDrag->setMinimumWidth(12);  // the last crumb never touches the search box
    // This area alone carries a stretch factor, so spare width collects here and the controls stay
    // at the right.
    row->addWidget(middleDrag, 1);

    auto* search = new SearchBox(this);
    m_search = search;
    connect(search, &QAbstractButton::clicked, this, [this] {
        // Looked up at the click, so setActions() may come after construction; until then a click
        // does nothing.
        if (m_jump) m_jump();
    });
    row->addWidget(search);
    row->addSpacing(10);

    m_new = new TlButton(QString(), TlButtonVariant::primary);
    m_new->setCompact(true);
    m_new->setMinimumButtonHeight(34);
    m_new->setLeadingIcon(TlIcons::add);
    m_new->setTrailingIcon(TlIcons::expandMore);
    m_new->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);  // keeps its label: the breadcrumb gives way
    connect(m_new, &QAbstractButton::clicked, this, &DeskToolbar::toggleNewMenu);
    row->addWidget(m_new);
    // The gap is a widget so that it can be hidden together with the button; plain layout spacing
    // would remain.
    m_newGap = new QWidget;
    m_newGap->setFixedWidth(10);
    row->addWidget(m_newGap);

    // The what's-new pill: shown only while a release is waiting for the user.
    m_whatsNew = new DeskWhatsNewTag(container);
    row->addWidget(m_whatsNew);

    auto* pill = new TimerPill(*container.read(clockProvider), this);
    m_pill = pill;
    connect(pill, &QAbstractButton::clicked, this, &DeskToolbar::toggleTimerMenu);
    row->addWidget(pill);
    m_pillGap = new QWidget;
    m_pillGap->setFixedWidth(6);
    row->addWidget(m_pillGap);
    // Without a timer the pill and the 6 px after it keep their room (a one-timer pill's), so a timer that
    // starts or stops moves nothing before it; only a second timer's "+n" widens it.
    for (QWidget* part : {static_cast<QWidget*>(pill), m_pillGap}) {
        QSizePolicy policy = part->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        part->setSizePolicy(policy);
    }

    m_bell = new TlIconButton(TlIcons::notificationsNone, QString(), 34);
    m_bell->setIconSize(18);
    connect(m_bell, &QAbstractButton::clicked, this, [this] {
        m_container.read(deskOpenersProvider).notifications(this, m_container);
    });
    row->addWidget(m_bell);
    // A child of the toolbar but not part of the row, because it overlaps the bell; placeBadge()
    // positions it by hand.
    m_badge = new BellBadge(this);
    m_badge->hide();
    auto* rightDrag = new DeskDragArea;
    rightDrag->setFixedWidth(20);
    row->addWidget(rightDrag);

    setTabOrder(m_search, m_new);
    setTabOrder(m_new, m_pill);
    setTabOrder(m_pill, m_bell);

    // The watcher has to exist before the texts are bound, as the bound function calls it.
    m_watcher = new StateWatcher(container, this, [this] { rebuild(); });
    deskBindTexts(this, [this](const AppLocalizations&) { m_watcher->rebuild(); });
}

void DeskToolbar::setPlace(const DeskArea* area, const DeskPage* page, const std::optional<QString>& projectId,
                           const std::optional<QString>& projectName) {
    // Area and page are kept as plain pointers, so they must stay valid for as long as they are
    // the current place.
    m_area = area;
    m_page = page;
    m_projectId = projectId;
    m_projectName = projectName;
    // Goes through the watcher, not straight to rebuild(), because another project id means
    // another provider to watch.
    m_watcher->rebuild();
}

// Either function may be empty; the places that call them check first.
void DeskToolbar::setActions(std::function<void()> jump, std::function<void()> newTask) {
    m_jump = std::move(jump);
    m_newTask = std::move(newTask);
}

QString DeskToolbar::areaCrumb() const {
    return m_areaLabel->text();
}

std::optional<QString> DeskToolbar::secondCrumb() const {
    // Visibility is what decides here: rebuild() hides the second crumb when there is nothing to
    // show and leaves it an empty text.
    if (m_second->isHidden()) return std::nullopt;
    return m_second->text();
}

std::optional<QString> DeskToolbar::badgeText() const {
    if (m_badge->isHidden()) return std::nullopt;
    return m_badge->text();
}

void DeskToolbar::rebuild() {
    const AppLocalizations& l10n = tlCatalogue(this);
    // Breadcrumb: the page, else the open project's name.
    if (m_area) {
        // A page wins over the project's name. With neither, the area stands alone and takes the
        // stronger heading style; with a second crumb it steps back to the muted body style.
        std::optional<QString> second;
        if (m_page) second = deskLabel(l10n, m_page->label);
        else if (m_projectName) second = *m_projectName;
        m_areaLabel->setText(deskLabel(l10n, m_area->label));
        if (second) m_areaLabel->setStyleRole(&TlTextTheme::body, &TlColors::text3);
        else m_areaLabel->setStyleRole(&TlTextTheme::section, &TlColors::text);
        m_slash->setColorOverride(tlWithAlpha(TlTheme::of(this).colors().text3, 0.5));
        m_slash->setVisible(bool(second));
        m_second->setVisible(bool(second));
        m_second->setText(second.value_or(QString()));
        // Must be set before refresh(): place() uses the accessible name as the tooltip of a
        // shortened breadcrumb.
        m_crumbs->setAccessibleName(second ? m_areaLabel->text() + QStringLiteral(" / ") + *second
                                           : m_areaLabel->text());
        m_crumbs->refresh();
    }

    m_search->setText(l10n.deskSearchHint());
    m_search->setAccessibleName(l10n.deskSearchHint());

    // The New menu follows the sign-in state and, for members, whether they manage the open project.
    const AsyncValue<std::optional<AuthUser>> auth = m_watcher->watch(authControllerProvider);
    // While the sign-in state is loading or has failed there is no user, and the New button stays
    // hidden.
    const std::optional<AuthUser> user = auth.hasValue() ? auth.value() : std::nullopt;
    bool manages = false;
    // The project is watched only where its manager makes a difference: owners and administrators
    // get the full menu anyway.
    if (user && !(*user)->owner && !(*user)->isAdmin && m_projectId) {
        const std::optional<DeskOpenProject> project = m_watcher->watch(deskOpenProjectProvider(*m_projectId));
        // Both ids must be present before they are compared, so a project without a manager does
        // not match a user without a member id.
        manages = project && project->projectManagerId && (*user)->teamMemberId &&
                  *project->projectManagerId == *(*user)->teamMemberId;
    }
    // Kept for toggleNewMenu(), so the menu shows the same entries that decided whether the button
    // is visible.
    m_entries = deskNewMenuEntries(user, manages);
    m_new->setText(l10n.deskNew());
    m_new->setVisible(!m_entries.isEmpty());
    m_newGap->setVisible(!m_entries.isEmpty());

    const QList<DeskRunningTimer> timers = m_watcher->watch(deskRunningTimersProvider);
    followTimerMenu(timers);
    // The list goes in before the pill is shown, because showEvent joins the beat of the first
    // timer's start.
    static_cast<TimerPill*>(m_pill)->setTimers(timers);
    m_pill->setVisible(!timers.isEmpty());
    m_pillGap->setVisible(!timers.isEmpty());
    // first() needs a list that is not empty; a hidden pill keeps its former tooltip and name.
    if (!timers.isEmpty()) {
        m_pill->setToolTip(timers.size() == 1 ? timers.first().taskName : l10n.openTimers(timers.size()));
        m_pill->setAccessibleName(l10n.timerRunningOn(timers.first().taskName));
    }

    m_bell->setToolTip(l10n.deskNotificationsButton());
    m_bell->setAccessibleName(l10n.deskNotificationsButton());
    const std::optional<QString> badge = deskBellBadgeText(m_watcher->watch(deskUnreadBadgeProvider));
    m_badge->setText(badge.value_or(QString()));
    m_badge->setVisible(bool(badge));
    // Comes after text and visibility: the badge's width depends on its text, and a hidden badge
    // is not placed.
    placeBadge();
}

void DeskToolbar::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    fitSearch();
    placeBadge();
}

bool DeskToolbar::event(QEvent* event) {
    // A part that came, went or changed its width (a crumb, the timer pill, the what's-new pill) asks the
    // row for a new layout: the search box's share is worked out again first.
    if (event->type() == QEvent::LayoutRequest) fitSearch();
    return QWidget::event(event);
}

void DeskToolbar::fitSearch() {
    // What the row needs with the breadcrumb whole and the search box at its present width.
    const int others = layout()->sizeHint().width() - m_search->maximumWidth();
    // If the row wants 1050 px with a box of 300, the rest needs 750. A toolbar of 1000 px then
    // gives the box 250. At 900 px just 150 would be left, so the box stops at 200 and the
    // breadcrumb gives up the remaining 50.
    const int fitted = qBound(kSearchLeast, width() - others, kSearchWidth);
    // The comparison also ends the cycle: setFixedWidth() makes the row request a new layout,
    // which comes back here through event().
    if (fitted != m_search->maximumWidth()) m_search->setFixedWidth(fitted);
}

void DeskToolbar::placeBadge() {
    if (m_badge->isHidden()) return;
    const QSize size = m_badge->sizeHint();
    // QRect::right() is one less than the true edge, hence the + 1 below. For a bell at x 900 and
    // 34 px wide the edge is 934, and a badge of 28 px starts at 904. A longer text therefore
    // grows to the left.
    const QRect bell = m_bell->geometry();
    // Its top-right corner 2 px inside the bell's; a wide count reaches past the bell's left part.
    m_badge->setGeometry(bell.right() + 1 - 2 - size.width(), bell.top() + 2, size.width(), size.height());
    // Badge and bell are siblings, so the badge has to be lifted above it.
    m_badge->raise();
}

void DeskToolbar::toggleNewMenu() {
    const AppLocalizations& l10n = tlCatalogue(this);
    // Built anew on each click, so it has the current entries and language.
    auto* menu = new TlPopoverMenu(220);
    QPointer<DeskToolbar> self(this);
    for (DeskNewEntry entry : m_entries) {
        // Goes through a QPointer, so an entry chosen after the toolbar has gone does nothing.
        const auto run = [self, entry] {
            if (self) self->runEntry(entry);
        };
        switch (entry) {
            case DeskNewEntry::newTask:
                menu->addItem(icon::checkBox, l10n.deskMenuNewTask(), run);
                break;
            case DeskNewEntry::logTime:
                menu->addItem(TlIcons::schedule, l10n.deskLogTime(), run);
                break;
            case DeskNewEntry::timeOff:
                menu->addItem(icon::eventBusy, l10n.deskMarkTimeOff(), run);
                break;
            case DeskNewEntry::newProject:
                menu->addItem(TlIcons::folder, l10n.newProject(), run);
                break;
            case DeskNewEntry::newClient:
                menu->addItem(icon::personOutline, l10n.deskNewClient(), run);
                break;
            case DeskNewEntry::addExpense:
                menu->addItem(icon::payments, l10n.deskNewExpense(), run);
                break;
            case DeskNewEntry::addGuest:
                menu->addItem(icon::groupAdd, l10n.deskAddGuest(), run);
                break;
            case DeskNewEntry::divider:
                // A divider is drawn without the action prepared above.
                menu->addDivider(8);
                break;
            case DeskNewEntry::inviteMember:
                menu->addItem(icon::personAdd, l10n.deskInviteMember(), run);
                break;
        }
    }
    TlPopover::toggle(m_new, menu);
}

void DeskToolbar::runEntry(DeskNewEntry entry) {
    const DeskOpeners openers = m_container.read(deskOpenersProvider);
    switch (entry) {
        case DeskNewEntry::newTask:
            if (m_newTask) m_newTask();
            return;
        case DeskNewEntry::logTime:
            m_container.read(deskRouterProvider)->go(QStringLiteral("/home/log-time"));
            return;
        case DeskNewEntry::timeOff:
            openers.timeOff(this, m_container);
            return;
        case DeskNewEntry::newProject:
            openers.newProject(this, m_container);
            return;
        case DeskNewEntry::newClient:
            openers.addClient(this, m_container);
            return;
        case DeskNewEntry::addExpense:
            openers.addExpense(this, m_container);
            return;
        case DeskNewEntry::addGuest: {
            // The rights are read again when the entry runs, not taken from the moment the menu
            // was built.
            const AuthUser user = m_container.read(currentUserProvider);
            // An owner or administrator may pick any project; a manager only the projects they manage.
            const bool anyProject = user->owner || user->isAdmin;
            showAddGuestDialog(this, m_container, anyProject ? std::nullopt : user->teamMemberId);
            return;
        }
        case DeskNewEntry::inviteMember:
            openers.inviteTeam(this, m_container);
            return;
        case DeskNewEntry::divider:
            // Without a default branch the compiler can warn when a new kind of entry is not
            // handled here.
            return;
    }
}

void DeskToolbar::toggleTimerMenu() {
    const QList<DeskRunningTimer> timers = m_container.read(deskRunningTimersProvider);
    // Remembers what the menu is about to show; followTimerMenu() compares later lists with it.
    m_menuTimers = timers;
    TlPopover::toggle(m_pill, timerMenu(timers));
}

void DeskToolbar::followTimerMenu(const QList<DeskRunningTimer>& timers) {
    // An open menu follows the timers at once: a stopped timer leaves it, and it closes with the last one.
    TlPopover* open = TlPopover::openFor(m_pill);
    // rebuild() also runs for changes that have nothing to do with timers, such as a new unread
    // count. Without the comparison each of them would replace the open menu under the pointer.
    if (!open || timers == m_menuTimers) return;
    m_menuTimers = timers;
    if (timers.isEmpty())
        open->close();
    else
        TlPopover::open(m_pill, timerMenu(timers));
}

QWidget* DeskToolbar::timerMenu(const QList<DeskRunningTimer>& timers) {
    auto* menu = new TlPopoverMenu(360);
    Container* container = &m_container;
    QPointer<DeskToolbar> self(this);
    for (const DeskRunningTimer& timer : timers) {
        // Takes copies of the timer and the container's address, because the list passed in is
        // gone when a row is clicked.
        auto open = [self, container, timer] {
            // Both ids become parts of a path, so they are checked first; a missing project or an
            // id that fails the check makes the click do nothing.
            if (!timer.projectId || !Routes::isSafeId(*timer.projectId) || !Routes::isSafeId(timer.taskId)) return;
            if (self)
                if (TlPopover* popover = TlPopover::openFor(self->m_pill)) popover->close();
            // Uses the captured container, so the navigation does not depend on the toolbar still
            // being there.
            container->read(deskRouterProvider)->go(Routes::task(*timer.projectId, timer.taskId));
        };
        // Does not close the menu: once the timer has left the watched list, followTimerMenu()
        // updates or closes it. The toolbar is needed here as the context for the opener.
        auto stop = [self, container, taskId = timer.taskId] {
            if (self) container->read(deskOpenersProvider).stopTimer(self, *container, taskId);
        };
        menu->addWidget(new TimerRow(*m_container.read(clockProvider), timer, std::move(open), std::move(stop)));
    }
    return menu;
}

void DeskToolbar::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // Paints nothing but the line along the bottom edge, in the pixel that the row's lower margin
    // leaves free.
    p.fillRect(QRectF(0, height() - 1, width(), 1), TlTheme::of(this).colors().border);
}

}  // namespace tallowen

#include "moc_desk_toolbar.cpp"
