/*
 * Builds a scrolling row of tab buttons from a list of values and labels, and keeps one of them
 * marked as current. Clicks go to choose, and arrow, Home and End keys reach it through moveFrom;
 * choose only emits changed, and the mark moves when the caller passes the value back to
 * setCurrent. m_buttons runs parallel to m_tabs, index for index, and rebuild restores that
 * whenever the values change. syncCurrent then brings the marks, the focus stop and the scroll
 * position in line with m_current.
 */
#include "core/widgets/tl_tab_bar.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QVBoxLayout>
#include <cmath>

#include "core/theme/tl_colors.h"
#include "core/theme/tl_theme.h"
#include "core/widgets/tl_paint.h"
#include "core/widgets/tl_scroll_row.h"

namespace tallowen {

namespace {

const TlTextStyle kTabStyle = tlTextRoles().bodyStrong;
constexpr int kPageHeight = 42;
constexpr int kCompactHeight = 38;

}  // namespace

// ---- a tab ----

TlTabButton::TlTabButton(TlTabBar* bar, const QString& label, QWidget* parent) : TlButtonBase(1, parent), m_bar(bar) {
    setText(label);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void TlTabButton::setCurrent(bool current) {
    if (m_current == current) return;
    m_current = current;
    update();
    // Names the flag that changed, so it is set for a tab that loses the selection too.
    QAccessible::State changed;
    changed.selected = true;
    tlNotifyStateChanged(this, changed);
}

void TlTabButton::accessibleState(QAccessible::State& state) const {
    TlButtonBase::accessibleState(state);
    state.selectable = true;
    state.selected = m_current;
}

QSize TlTabButton::sizeHint() const {
    const int height = m_bar->isCompact() ? kCompactHeight : kPageHeight;
    // With an accent the current tab is bold: every tab is measured so, as any of them may become current.
    const TlTextStyle widest = m_bar->accent() ? kTabStyle.withWeight(700) : kTabStyle;
    // The 24 is the 12 on each side that paintEvent keeps free of text. A label 60.3 wide gives 61
    // + 24 + 1 = 86.
    return QSize(int(std::ceil(tlTextWidth(widest, text()))) + 24 + 1,
                 qMax(height, int(std::ceil(kTabStyle.lineHeight())) + 12));
}

void TlTabButton::paintEvent(QPaintEvent*) {
    const TlColors& c = TlTheme::of(this).colors();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r(rect());
    const std::optional<QColor>& accent = m_bar->accent();
    QColor ink = m_current ? c.text : c.text3;
    TlTextStyle style = kTabStyle;
    QColor line = c.primary;
    qreal lineHeight = 2;
    if (accent) {
        line = *accent;
        lineHeight = 3;
        // Only the label's ink is adjusted for contrast with the surface; the line takes the
        // accent as given.
        ink = m_current ? tlReadableOn(*accent, c.surface, 4.5) : c.text2;
        style = style.withWeight(m_current ? 700 : 500);
    }
    tlPaintInk(p, this, tlRoundedPath(r.adjusted(2, 4, -2, -4), 8), inkState());
    tlDrawTextLine(p, r.adjusted(12, 0, -12, -2), style, text(), Qt::AlignHCenter, ink);
    if (m_current) p.fillRect(QRectF(r.left() + 4, r.bottom() + 1 - lineHeight, r.width() - 8, lineHeight), line);
    if (tlShowsFocusMark(this)) tlPaintFocusMark(p, this, tlRoundedPath(r.adjusted(2, 4, -2, -4), 8));
}

void TlTabButton::keyPressEvent(QKeyEvent* event) {
    // A key with a modifier, or one the bar does not take, goes on to the button base.
    if (event->modifiers() == Qt::NoModifier && m_bar->moveFrom(this, event->key())) {
        event->accept();
        return;
    }
    TlButtonBase::keyPressEvent(event);
}

// ---- the bar ----

TlTabBar::TlTabBar(const QList<Tab>& tabs, const QVariant& current, QWidget* parent)
    : QWidget(parent), m_tabs(tabs), m_current(current), m_row(new TlScrollRow) {
    tlEnsureAccessibility();
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 1);  // the line under the row
    column->setSpacing(0);
    column->addWidget(m_row);
    auto* row = new QHBoxLayout(m_row->content());
    row->setContentsMargins(20, 0, 20, 0);
    row->setSpacing(0);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    rebuild();
}

// Should two tabs share a value, the first one counts as current.
int TlTabBar::currentIndex() const {
    for (int i = 0; i < m_tabs.size(); ++i)
        if (m_tabs.at(i).value == m_current) return i;
    return -1;
}

void TlTabBar::setTabs(const QList<Tab>& tabs) {
    // The order matters as well: the same values in another order make the buttons anew. With
    // unchanged values the buttons stay, and the focus with them.
    bool sameValues = tabs.size() == m_tabs.size();
    for (int i = 0; sameValues && i < tabs.size(); ++i) sameValues = tabs.at(i).value == m_tabs.at(i).value;
    // Stored before rebuild, which reads m_tabs. m_current is left alone, so if its value is gone
    // no tab is marked until setCurrent names another.
    m_tabs = tabs;
    if (!sameValues) {
        rebuild();
        return;
    }
    for (int i = 0; i < m_buttons.size(); ++i) {
        m_buttons.at(i)->setText(tabs.at(i).label);
        m_buttons.at(i)->updateGeometry();
    }
}

void TlTabBar::setCurrent(const QVariant& current) {
    if (current == m_current) return;
    m_current = current;
    syncCurrent();
}

void TlTabBar::setCompact(bool compact) {
    if (compact == m_compact) return;
    m_compact = compact;
    const int inset = compact ? 12 : 20;
    m_row->content()->layout()->setContentsMargins(inset, 0, inset, 0);
    // The height in each button's sizeHint depends on m_compact, so the layout has to ask again.
    for (TlTabButton* button : std::as_const(m_buttons)) button->updateGeometry();
    updateGeometry();
}

void TlTabBar::setAccent(std::optional<QColor> accent) {
    if (accent == m_accent) return;
    m_accent = accent;
    for (TlTabButton* button : std::as_const(m_buttons)) {
        // Setting or clearing an accent changes the weight the labels are measured in, and so
        // their width.
        button->updateGeometry();
        button->update();
    }
}

void TlTabBar::rebuild() {
    // Must be read before the buttons are deleted, since the focus goes with them.
    const bool hadFocus = isAncestorOf(QApplication::focusWidget());
    auto* row = static_cast<QHBoxLayout*>(m_row->content()->layout());
    // The proxy is one of the buttons about to be deleted; syncCurrent names a new one.
    setFocusProxy(nullptr);
    qDeleteAll(m_buttons);
    m_buttons.clear();
    while (QLayoutItem* item = row->takeAt(0)) delete item;
    for (int i = 0; i < m_tabs.size(); ++i) {
        auto* button = new TlTabButton(this, m_tabs.at(i).label, m_row->content());
        // The index is looked up at the click, from the button's place in m_buttons.
        connect(button, &QAbstractButton::clicked, this, [this, button] { choose(int(m_buttons.indexOf(button))); });
        row->addWidget(button);
        button->show();  // at once, so that it can take the focus
        m_buttons.append(button);
    }
    // Holds the tabs together at the start of the line. The loop above takes the old stretch out,
    // so repeated rebuilds do not pile them up.
    row->addStretch(1);
    syncCurrent();
    if (hadFocus) {
        // The focus returns to the current tab, whichever button had it before; with no current
        // tab it is not restored.
        const int at = currentIndex();
        if (at >= 0) m_buttons.at(at)->setFocus(Qt::OtherFocusReason);
    }
}

// Needs the finished button list, and runs after every change of m_current or of the buttons. It
// leaves a single Tab stop in the row; the other buttons still take the focus by click or by
// setFocus.
void TlTabBar::syncCurrent() {
    const int at = currentIndex();
    for (int i = 0; i < m_buttons.size(); ++i) {
        TlTabButton* button = m_buttons.at(i);
        button->setCurrent(i == at);
        // Tab reaches the current tab (the first while none is); the arrows reach the others.
        const bool stop = at >= 0 ? i == at : i == 0;
        button->setFocusPolicy(stop ? Qt::StrongFocus : Qt::ClickFocus);
        if (stop) setFocusProxy(button);  // focusing the row focuses its current tab
    }
    if (at >= 0) m_row->reveal(m_buttons.at(at));
}

void TlTabBar::choose(int index) {
    // Also catches the -1 that indexOf gives for a button no longer in the list.
    if (index < 0 || index >= m_tabs.size()) return;
    if (m_tabs.at(index).value == m_current) return;
    emit changed(m_tabs.at(index).value);
}

// Moves the focus and asks for the new tab in one step. It returns false for keys it does not
// handle, so that the button can.
bool TlTabBar::moveFrom(const TlTabButton* from, int key) {
    const int count = int(m_buttons.size());
    const int at = int(m_buttons.indexOf(const_cast<TlTabButton*>(from)));
    if (at < 0 || count == 0) return false;
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    int target;
    switch (key) {
    // Right to left, the next tab lies to the left: from tab 0 of 3, Left leads to 1, while left
    // to right it gives -1, which is bounded to 0 below.
    case Qt::Key_Left: target = rtl ? at + 1 : at - 1; break;
    case Qt::Key_Right: target = rtl ? at - 1 : at + 1; break;
    case Qt::Key_Home: target = 0; break;
    case Qt::Key_End: target = count - 1; break;
    default: return false;
    }
    // The ends do not wrap. At an end the key is still taken, but choose emits nothing if that tab
    // is already current.
    target = qBound(0, target, count - 1);
    TlTabButton* button = m_buttons.at(target);
    // The focus moves before the choice is reported. A handler that changes the tabs then finds
    // the focus inside the bar, and rebuild can hand it on.
    button->setFocus(Qt::TabFocusReason);
    choose(target);
    return true;
}

QSize TlTabBar::sizeHint() const {
    return QSize(m_row->sizeHint().width(), m_row->sizeHint().height() + 1);
}

QSize TlTabBar::minimumSizeHint() const {
    // The row may get narrower than its tabs, as it scrolls, but not lower. The 1 is the line at
    // the bottom.
    return QSize(m_row->minimumSizeHint().width(), m_row->sizeHint().height() + 1);
}

void TlTabBar::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // Falls in the bottom margin of 1 set in the constructor, so the tabs do not cover it.
    p.fillRect(QRectF(0, height() - 1, width(), 1), TlTheme::of(this).colors().border);
}

}  // namespace tallowen
