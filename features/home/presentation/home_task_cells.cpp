/*
 * Lays out and paints the cells of a task row, mostly by hand with QPainter, and reports clicks
 * through callbacks without changing the task. Words that depend on the language are set in
 * tlBindTexts callbacks, which then ask for a new layout and repaint. The sizeHint methods add up
 * the same gaps and icon sizes that the paintEvents step through, so a change to one belongs in
 * the other. The status cell opens a popup menu that deletes itself on closing; the cell therefore
 * holds it by QPointer, and the menu closes before it hands over the chosen status.
 */
#include "features/home/presentation/home_task_cells.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLocale>
#include <QPainter>
#include <QScreen>
#include <cmath>

#include "core/theme/tl_colors.h"
#include "core/theme/tl_icon.h"
#include "core/theme/tl_theme.h"
#include "core/utils/date_texts.h"
#include "core/widgets/tl_avatar.h"
#include "core/widgets/tl_paint.h"
#include "core/widgets/tl_pill.h"
#include "core/widgets/tl_text_binding.h"
#include "l10n/gen/app_localizations.h"

namespace tallowen {

namespace {

const TlTextStyle kCellName = tlTextRoles().bodyStrong;
const TlTextStyle kCellSmall = tlTextRoles().caption;
const TlTextStyle kCellText = tlTextRoles().body;
const TlTextStyle kStatusEntry = tlTextRoles().bodyEmphasis;
constexpr qreal kCellGap = 8;
constexpr qreal kTreeIcon = 13;
constexpr qreal kProjectIcon = 18;
// Row height for drawing, hit testing and the menu's size; all of them go through entryRect or
// sizeHint.
constexpr int kStatusEntryHeight = 36;
constexpr int kStatusMenuPadding = 6;

// The fallback serves twice: it is returned when there is no colour, and passed on to colorFromHex
// when there is one.
QColor hexOr(const std::optional<QString>& hex, const QColor& fallback) {
    return hex ? colorFromHex(*hex, fallback) : fallback;
}

// Rounded up so that a rectangle of this width is not a fraction too narrow for its text. Empty
// text takes no room at all.
qreal textWidth(const TlTextStyle& style, const QString& text) {
    return text.isEmpty() ? 0 : std::ceil(tlTextWidth(style, text));
}

}  // namespace

// --- HomeTaskNameCell ---------------------------------------------------------------------------------

HomeTaskNameCell::HomeTaskNameCell(const HomeTask& task, QWidget* parent) : QWidget(parent), m_task(task) {
    tlEnsureAccessibility();
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // A narrow card cuts the name: the whole one shows on hover.
    setToolTip(task->name);
    // The parent's line is kept in a member because sizeHint, text and paintEvent need it without
    // having the translations at hand. It must be set before updateGeometry, which leads to a new
    // measurement.
    tlBindTexts(this, [this](const AppLocalizations& l10n) {
        m_parentText = m_task->parentTaskName ? l10n.subtaskOf(*m_task->parentTaskName) : QString();
        updateGeometry();
        update();
    });
}

// The spoken form of what is painted, in the same order. Key K-7, name "Fix login", no parent and
// 3 sub-tasks give "K-7, Fix login, 3"; parts that are absent leave no empty gap between commas.
QString HomeTaskNameCell::text() const {
    QStringList parts;
    if (m_task->taskKey) parts << *m_task->taskKey;
    parts << m_task->name;
    if (!m_parentText.isEmpty()) parts << m_parentText;
    if (m_task->subTasksCount > 0) parts << QString::number(m_task->subTasksCount);
    return parts.join(QStringLiteral(", "));
}

// Example with 300 free, a name of 250, a parent's line of 120 and a gap of 8: together 378, too
// wide. The name gets the larger of 300 - 8 - 120 = 172 and 300 * 2 / 3 = 200, so 200, and the
// parent's line the remaining 92. With 150 free, a name of 140 and a parent's line of 100, the
// name would get 100 and leave 42, under 56, so the parent's line goes and the name takes its full
// 140.
HomeTaskNameCell::Shares HomeTaskNameCell::shares(qreal free, qreal nameNatural, qreal parentNatural, qreal gap) {
    // Narrower than this the parent's line would read "S…".
    constexpr qreal kParentLeast = 56;
    free = qMax<qreal>(0, free);
    // Without a parent's line no gap is reserved either.
    if (parentNatural <= 0) return {qMin(nameNatural, free), 0};
    if (nameNatural + gap + parentNatural <= free) return {nameNatural, parentNatural};
    // The name keeps at least two thirds of the room (all it needs when that is less); the parent's line the rest.
    const qreal name = qMin(nameNatural, qMax(free - gap - parentNatural, free * 2 / 3));
    const qreal rest = free - name - gap;
    // Once the parent's line is dropped, the name is no longer held to its two-thirds share and
    // may use all the room.
    if (rest < kParentLeast) return {qMin(nameNatural, free), 0};
    return {name, qMin(parentNatural, rest)};
}

QSize HomeTaskNameCell::sizeHint() const {
    qreal w = textWidth(kCellName, m_task->name);
    if (m_task->taskKey) w += textWidth(kCellSmall, *m_task->taskKey) + kCellGap;
    if (!m_parentText.isEmpty()) w += kCellGap + textWidth(kCellSmall, m_parentText);
    if (m_task->subTasksCount > 0)
        w += kCellGap + kTreeIcon + 2 + textWidth(kCellSmall, QString::number(m_task->subTasksCount));
    return QSize(int(std::ceil(w)), int(std::ceil(kCellName.lineHeight())) + 8);
}

// Far less than sizeHint, so a layout can squeeze the column; paintEvent then shortens the texts
// to fit.
QSize HomeTaskNameCell::minimumSizeHint() const {
    return QSize(40, int(std::ceil(kCellName.lineHeight())) + 8);
}

void HomeTaskNameCell::paintEvent(QPaintEvent*) {
    const TlColors& c = TlTheme::of(this).colors();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box(rect());
    // x is the running left edge: each part is drawn at x and then moves it on by its width and
    // gap.
    qreal x = 0;
    qreal right = box.width();
    if (m_task->taskKey) {
        // The key is served before name and parent and gives way only when it is wider than the
        // whole cell.
        const qreal w = qMin(textWidth(kCellSmall, *m_task->taskKey), right);
        tlDrawTextLine(p, QRectF(x, 0, w, box.height()), kCellSmall, *m_task->taskKey, Qt::AlignLeft, c.text3);
        x += w + kCellGap;
    }
    // The sub-task count keeps its width at the end; name and parent share what is left.
    const QString count = m_task->subTasksCount > 0 ? QString::number(m_task->subTasksCount) : QString();
    const qreal countW = count.isEmpty() ? 0 : kCellGap + kTreeIcon + 2 + textWidth(kCellSmall, count);
    // In a very narrow cell the key, its gap and the count can exceed the width, so the difference
    // is held at zero.
    const qreal free = qMax<qreal>(0, right - x - countW);
    const Shares widths = shares(free, textWidth(kCellName, m_task->name),
                                 m_parentText.isEmpty() ? 0 : textWidth(kCellSmall, m_parentText), kCellGap);
    const qreal nameW = widths.name;
    const qreal parentW = widths.parent;
    tlDrawTextLine(p, QRectF(x, 0, nameW, box.height()), kCellName, m_task->name, Qt::AlignLeft, c.text);
    x += nameW;
    if (parentW > 0) {
        x += kCellGap;
        tlDrawTextLine(p, QRectF(x, 0, parentW, box.height()), kCellSmall, m_parentText, Qt::AlignLeft, c.text3);
        x += parentW;
    }
    // The count follows straight after the text drawn before it, so beside a short name it stands
    // next to the name and not at the cell's right edge.
    if (!count.isEmpty()) {
        x += kCellGap;
        TlIcons::accountTree.paint(p, QRectF(x, (box.height() - kTreeIcon) / 2, kTreeIcon, kTreeIcon), kTreeIcon, c.text3);
        x += kTreeIcon + 2;
        tlDrawTextLine(p, QRectF(x, 0, qMax<qreal>(0, right - x), box.height()), kCellSmall, count, Qt::AlignLeft, c.text2);
    }
}

// --- HomeTaskProjectCell ------------------------------------------------------------------------------

HomeTaskProjectCell::HomeTaskProjectCell(const HomeTask& task, std::function<void()> onTap, QWidget* parent)
    : TlButtonBase(1, parent),
      m_task(task),
      m_icon(new TlProjectIcon(task->projectName, colorFromHex(task->projectColor.value_or(QString())), kProjectIcon, this)) {
    // The name is drawn from the task in paintEvent; the button's own text is set so that the
    // button has a name beyond its painting.
    setText(task->projectName);
    setToolTip(task->projectName);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // Lets presses on the icon through to the button; otherwise the child widget would be the one
    // to receive them.
    m_icon->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(m_icon, 0, Qt::AlignVCenter);
    // The stretch keeps the icon at the left and leaves the rest of the row empty for the name
    // that paintEvent draws there.
    row->addStretch(1);
    connect(this, &QAbstractButton::clicked, this, [onTap = std::move(onTap)] {
        if (onTap) onTap();
    });
}

QSize HomeTaskProjectCell::sizeHint() const {
    return QSize(int(kProjectIcon + kCellGap + textWidth(kCellText, m_task->projectName)) + 2,
                 int(std::ceil(qMax(kProjectIcon, kCellText.lineHeight()))) + 8);
}

QSize HomeTaskProjectCell::minimumSizeHint() const {
    // The icon alone, its name then on hover.
    return QSize(int(kProjectIcon) + 4, sizeHint().height());
}

void HomeTaskProjectCell::paintEvent(QPaintEvent*) {
    const TlColors& c = TlTheme::of(this).colors();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box(rect());
    const QPainterPath shape = tlRoundedPath(box, 6);
    tlPaintInk(p, this, shape, inkState());
    // QRect::right() is the last pixel inside, one less than x + width. An icon 18 wide at 0 has
    // right() 17, so the name starts at 17 + 1 + 8 = 26.
    const qreal x = m_icon->geometry().right() + 1 + kCellGap;
    tlDrawTextLine(p, QRectF(x, 0, qMax<qreal>(0, box.width() - x), box.height()), kCellText, m_task->projectName,
                   Qt::AlignLeft, c.text);
    if (tlShowsFocusMark(this)) tlPaintFocusMark(p, this, shape);
}

// --- HomeTaskStatusCell -------------------------------------------------------------------------------

namespace {

// The click target around the tag: as large as the tag, with the kit's focus mark and pointer.
class HomeStatusTrigger : public TlButtonBase {
public:
    explicit HomeStatusTrigger(QWidget* parent) : TlButtonBase(1, parent) {}
    // The size is that of the first child widget, which is the tag once the cell has put it
    // inside; the fixed size stands in while there is no child.
    QSize sizeHint() const override {
        const QWidget* child = findChild<QWidget*>();
        return child ? child->sizeHint() : QSize(40, 22);
    }
    QSize minimumSizeHint() const override {
        const QWidget* child = findChild<QWidget*>();
        return child ? child->minimumSizeHint() : QSize(20, 22);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The tag paints itself as a child, so the trigger adds just the focus mark.
        if (tlShowsFocusMark(this)) tlPaintFocusMark(p, this, tlRoundedPath(QRectF(rect()), 7));
    }
};

}  // namespace

// The tag is created without a parent. Each of the two branches below gives it one, the cell
// itself or the trigger, and with it an owner.
HomeTaskStatusCell::HomeTaskStatusCell(const HomeTask& task, std::function<void(const StatusOption&)> onChanged,
                                       QWidget* parent)
    : QWidget(parent), m_task(task), m_onChanged(std::move(onChanged)), m_tag(new TlPill(task->status, TlTone::gray)) {
    if (task->statusColor) m_tag->setColor(colorFromHex(*task->statusColor));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    // m_trigger stays null in this branch, which is what canOpen and openMenu test.
    if (task->projectStatuses.isEmpty()) {
        m_tag->setParent(this);
        row->addWidget(m_tag, 0, Qt::AlignVCenter);
    } else {
        m_trigger = new HomeStatusTrigger(this);
        m_trigger->setText(task->status);
        m_tag->setParent(m_trigger);
        // The tag covers the trigger, so it has to let the mouse through for the trigger to be
        // clicked.
        m_tag->setAttribute(Qt::WA_TransparentForMouseEvents);
        auto* inner = new QHBoxLayout(m_trigger);
        inner->setContentsMargins(0, 0, 0, 0);
        inner->addWidget(m_tag);
        row->addWidget(m_trigger, 0, Qt::AlignVCenter);
        connect(m_trigger, &QAbstractButton::clicked, this, [this] {
            if (m_menu && m_menu->isVisible())
                closeMenu();
            else
                openMenu();
        });
    }
    row->addStretch(1);
}

QSize HomeTaskStatusCell::sizeHint() const {
    return QSize(m_tag->sizeHint().width(), m_tag->sizeHint().height() + 8);
}

void HomeTaskStatusCell::openMenu() {
    // An existing menu, open or closed and waiting to be deleted, rules out a second one.
    if (!m_trigger || m_menu) return;
    // The menu calls back after it has closed, when the cell may be gone; the QPointer is then
    // null and the choice is dropped.
    QPointer<HomeTaskStatusCell> self = this;
    m_menu = new HomeStatusMenu(m_task->projectStatuses, m_task->statusId,
                                [self](const StatusOption& status) {
                                    if (self && self->m_onChanged) self->m_onChanged(status);
                                },
                                m_trigger);
    const QSize size = m_menu->sizeHint();
    QPoint at = m_trigger->mapToGlobal(QPoint(0, m_trigger->height() + 4));
    if (QScreen* screen = m_trigger->screen()) {
        const QRect area = screen->availableGeometry();
        // Goes above the tag when the menu would pass the bottom of the screen. Tag at y 900 and
        // 22 high, five entries: the menu is 5 * 36 + 12 = 192 high and would start at 926. It
        // would end at 1118, past a screen bottom of 1079, so it starts at 900 - 4 - 192 = 704
        // instead.
        if (at.y() + size.height() > area.bottom()) at.setY(m_trigger->mapToGlobal(QPoint(0, -4 - size.height())).y());
        // Keeps the menu within the screen's sides. The inner qMax matters for a menu wider than
        // the screen: qBound needs its upper limit to be no less than the lower, and the menu then
        // starts at the left edge.
        at.setX(qBound(area.left(), at.x(), qMax(area.left(), area.right() - size.width())));
    }
    m_menu->setGeometry(QRect(at, size));
    m_menu->show();
    // Arrow keys and Escape are handled in the menu's own keyPressEvent, so it needs the focus.
    m_menu->setFocus(Qt::PopupFocusReason);
}

void HomeTaskStatusCell::closeMenu() {
    if (m_menu) m_menu->close();
}

// --- HomeStatusMenu -----------------------------------------------------------------------------------

HomeStatusMenu::HomeStatusMenu(const QList<StatusOption>& statuses, const std::optional<QString>& currentId,
                               std::function<void(const StatusOption&)> onChosen, QWidget* anchor)
    : QWidget(anchor, Qt::Popup | Qt::FramelessWindowHint),
      m_statuses(statuses),
      m_currentId(currentId),
      m_onChosen(std::move(onChosen)),
      m_anchor(anchor) {
    tlEnsureAccessibility();
    // Closing frees the menu through the event loop, so a plain pointer kept to it would dangle.
    setAttribute(Qt::WA_DeleteOnClose);
    // Without tracking, move events come only while a button is held, and the highlight would not
    // follow the pointer.
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    // Starts the highlight at the first entry that can be chosen. It stays -1 when there is none,
    // for example when the current status is the only one.
    for (int i = 0; i < m_statuses.size() && m_current < 0; ++i)
        if (isEntryEnabled(i)) m_current = i;
}

// Disabled covers two cases, the current status and an index out of range. That is why activate
// can be given -1, from a click on the padding or with nothing highlighted, and do nothing.
bool HomeStatusMenu::isEntryEnabled(int index) const {
    if (index < 0 || index >= m_statuses.size()) return false;
    return !m_currentId || m_statuses.at(index)->id != *m_currentId;
}

void HomeStatusMenu::activate(int index) {
    if (!isEntryEnabled(index)) return;
    // Entry and callback are copied first because closing starts the menu's deletion. Closing
    // before the call also means that hideEvent has already returned the focus, so it cannot take
    // it back from something the callback opens.
    const StatusOption chosen = m_statuses.at(index);
    auto onChosen = m_onChosen;
    close();
    if (onChosen) onChosen(chosen);
}

// Drawing, hit testing and accessibility share this geometry. Entry 2 in a menu 180 wide lies at x
// 6, y 6 + 2 * 36 = 78, and is 168 wide.
QRect HomeStatusMenu::entryRect(int index) const {
    return QRect(kStatusMenuPadding, kStatusMenuPadding + index * kStatusEntryHeight, width() - 2 * kStatusMenuPadding,
                 kStatusEntryHeight);
}

QSize HomeStatusMenu::sizeHint() const {
    qreal widest = 0;
    // Adds inset 12, square 9, gap 8, name, gap 8, check mark 16, inset 12 and the padding. The
    // check mark is counted for each entry, so the width does not depend on which status is
    // current. A name of 140.2 gives 217.2, rounded up to 218; short names end at the minimum of
    // 180.
    for (const StatusOption& s : m_statuses)
        widest = qMax(widest, 12 + 9 + 8 + tlTextWidth(kStatusEntry, s->name) + 8 + 16 + 12 + 2 * kStatusMenuPadding);
    return QSize(qMax(180, int(std::ceil(widest))), int(m_statuses.size()) * kStatusEntryHeight + 2 * kStatusMenuPadding);
}

QString HomeStatusMenu::accessibleItemName(int index) const {
    return index >= 0 && index < m_statuses.size() ? m_statuses.at(index)->name : QString();
}

void HomeStatusMenu::accessibleItemState(int index, QAccessible::State& state) const {
    state.checkable = true;
    // An index out of range also counts as not enabled, so the range is tested again here to keep
    // such an index from being reported as checked.
    state.checked = !isEntryEnabled(index) && index >= 0 && index < m_statuses.size();
    state.disabled = !isEntryEnabled(index);
    state.focusable = true;
    state.focused = hasFocus() && index == m_current;
}

int HomeStatusMenu::indexAt(const QPoint& pos) const {
    for (int i = 0; i < m_statuses.size(); ++i)
        if (entryRect(i).contains(pos)) return i;
    return -1;
}

// Moves to the next entry that can be chosen, wrapping at both ends. With four entries, the
// current status at 2 and the highlight at 1, a step of 1 skips 2 and lands on 3; the next gives
// (3 + 1 + 4) % 4 = 0.
void HomeStatusMenu::step(int delta) {
    const int count = int(m_statuses.size());
    if (count == 0) return;
    // With no highlight the walk starts just outside the list, so a step down first tries entry 0
    // and a step up the last one.
    int i = m_current < 0 ? (delta > 0 ? -1 : count) : m_current;
    // One round at most: when no entry can be chosen the loop ends and the highlight stays as it
    // was.
    for (int n = 0; n < count; ++n) {
        i = (i + delta + count) % count;
        if (isEntryEnabled(i)) {
            m_current = i;
            break;
        }
    }
    update();
}

void HomeStatusMenu::paintEvent(QPaintEvent*) {
    // Colours come from the theme at the anchor, as the popup is a window of its own; the menu
    // itself serves when the anchor is gone.
    const TlColors& c = TlTheme::of(m_anchor ? m_anchor.data() : this).colors();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), c.surface);
    p.setPen(QPen(c.border, 1));
    p.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
    for (int i = 0; i < m_statuses.size(); ++i) {
        const StatusOption& s = m_statuses.at(i);
        const QRectF r = entryRect(i);
        const bool enabled = isEntryEnabled(i);
        if (i == m_current && enabled) p.fillPath(tlRoundedPath(r, 8), c.surface2);
        qreal x = r.left() + 12;
        p.fillPath(tlRoundedPath(QRectF(x, r.center().y() - 4.5, 9, 9), 2), hexOr(s->colorCode, c.text3));
        x += 9 + 8;
        // The name ends before the place of the check mark in each row, also where no mark is
        // drawn.
        const qreal end = r.right() - 12 - 16 - 8;
        tlDrawTextLine(p, QRectF(x, r.top(), qMax<qreal>(0, end - x), r.height()), kStatusEntry, s->name, Qt::AlignLeft,
                       enabled ? c.text : c.text3);
        if (!enabled) TlIcons::check.paint(p, QRectF(r.right() - 12 - 16, r.center().y() - 8, 16, 16), 16, c.primary);
    }
}

void HomeStatusMenu::keyPressEvent(QKeyEvent* e) {
    switch (e->key()) {
        case Qt::Key_Down:
            step(1);
            return;
        case Qt::Key_Up:
            step(-1);
            return;
        case Qt::Key_Home:
            // Clearing the highlight makes step start from outside the list, so Home finds the
            // first entry that can be chosen and End, stepping up, the last.
            m_current = -1;
            step(1);
            return;
        case Qt::Key_End:
            m_current = -1;
            step(-1);
            return;
        case Qt::Key_Space:
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // Repeats from a held key are ignored; choosing takes a fresh press.
            if (!e->isAutoRepeat()) activate(m_current);
            return;
        case Qt::Key_Escape:
            close();
            return;
        default:
            QWidget::keyPressEvent(e);
    }
}

void HomeStatusMenu::mouseMoveEvent(QMouseEvent* e) {
    const int i = indexAt(e->position().toPoint());
    // The pointer and the arrow keys move the same highlight. Over the padding or the current
    // status it stays where it was.
    if (i >= 0 && i != m_current && isEntryEnabled(i)) {
        m_current = i;
        update();
    }
}

void HomeStatusMenu::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) return;
    activate(indexAt(e->position().toPoint()));
}

// Runs however the menu goes away, by a choice, by Escape or by closeMenu, so the focus returns to
// the tag in one place. The anchor may already be destroyed, hence the check.
void HomeStatusMenu::hideEvent(QHideEvent* e) {
    QWidget::hideEvent(e);
    if (m_anchor) {
        m_anchor->setFocus(Qt::PopupFocusReason);
        m_anchor->update();
    }
}

// --- HomeTaskDueCell ----------------------------------------------------------------------------------

HomeTaskDueCell::HomeTaskDueCell(const HomeTask& task, const QDateTime& now, std::function<void()> onTap,
                                 QWidget* parent)
    : TlButtonBase(1, parent), m_task(task), m_now(now) {
    // Fills the height of the row as well as the width, which makes all of that area clickable.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // sizeHint and paintEvent read text(), so it is set before both are requested. m_now is the
    // moment given at construction, so a later language change judges "Today" by that same time.
    tlBindTexts(this, [this](const AppLocalizations& l10n) {
        setText(dueText(m_task, m_now, l10n));
        updateGeometry();
        update();
    });
    connect(this, &QAbstractButton::clicked, this, [onTap = std::move(onTap)] {
        if (onTap) onTap();
    });
}

QString HomeTaskDueCell::dueText(const HomeTask& task, const QDateTime& now, const AppLocalizations& l10n) {
    if (!task->endDate) return l10n.deskNoDate();
    // Both times are turned to local time before their dates are compared. A due time of 23:30 UTC
    // on 4 May is already 5 May two hours east of UTC, and counts as that day.
    const QDateTime due = task->endDate->toLocalTime();
    if (due.date() == now.toLocalTime().date()) return l10n.today();
    return formatSkeleton(due, "MMMd", QLocale(l10n.localeName()));
}

// The missing date is tested first, so a task without one is grey whatever its overdue flag says.
QColor HomeTaskDueCell::textColor() const {
    const TlColors& c = TlTheme::of(this).colors();
    if (!m_task->endDate) return c.text3;
    // The service's flag; a done task is never overdue (a task just ticked keeps its old flag until reloaded).
    if (m_task->isOverdue && !m_task->statusCategory->isDone) return c.redText;
    return c.text;
}

QSize HomeTaskDueCell::sizeHint() const {
    return QSize(int(textWidth(kCellText, text())) + 4, int(std::ceil(kCellText.lineHeight())) + 8);
}

void HomeTaskDueCell::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box(rect());
    const QPainterPath shape = tlRoundedPath(box, 6);
    tlPaintInk(p, this, shape, inkState());
    tlDrawTextLine(p, box, kCellText, text(), Qt::AlignLeft, textColor());
    if (tlShowsFocusMark(this)) tlPaintFocusMark(p, this, shape);
}

}  // namespace tallowen
