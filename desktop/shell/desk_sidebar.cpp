/*
 * Shows the navigation column of the current area: its title, a team card where the area has one,
 * then headed groups of entries, with saved reports among them in reporting. setPlace() stores the
 * area, page and path and has the state watcher run rebuild(), which also runs for new texts and
 * watched values. rebuild() describes the column as keyed parts and hands them to m_entries, then
 * schedules a scroll to the selected entry. A click only sends the router to the entry's location;
 * the mark moves when setPlace() brings the new place. Nothing is listed until the first area is
 * set.
 */
#include "desktop/shell/desk_sidebar.h"

#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>

#include "core/state/state.h"
#include "core/state/state_watcher.h"
#include "core/theme/tl_motion.h"
#include "core/theme/tl_shadow.h"
#include "core/theme/tl_theme.h"
#include "core/utils/routes.h"
#include "core/widgets/tl_avatar.h"
#include "core/widgets/tl_keyed.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_layer.h"
#include "core/widgets/tl_texts.h"
#include "core/widgets/tl_page.h"
#include "desktop/navigation/desk_nav.h"
#include "desktop/navigation/desk_router.h"
#include "desktop/shell/desk_shell_sources.h"
#include "desktop/shell/desk_team_menu.h"
#include "desktop/utils/desk_texts.h"
#include "features/auth/application/auth_controller.h"
#include "l10n/gen/app_localizations.h"

namespace tallowen {

namespace {

constexpr int kItemMs = 160;
// Must keep its leading slash: rebuild() uses the whole location as the entry of a saved report,
// and selectedKey tells reports from pages by that first character.
const QString kSavedReportPrefix = QStringLiteral("/reporting/analytics/custom/");

TlTextStyle labelStyle(bool dense, bool selected) {
    const TlTextTheme& roles = tlTextRoles();
    if (dense) return selected ? roles.captionStrong : roles.captionEmphasis;
    return selected ? roles.bodyStrong : roles.bodyEmphasis;
}
// Shared by labelRight(), which measures the count, and paintEvent(), which draws it, so the room
// kept free matches the drawn text. Tabular digits keep counts of equal length equally wide.
const TlTextStyle kBadgeStyle = tlTextRoles().microStrong.withTabular();

// The active team's name on a card; opens the team menu.
class TeamButton : public TlButtonBase {
public:
    TeamButton(const QString& teamName, QWidget* parent) : TlButtonBase(1.0, parent), m_name(teamName) {
        setFocusPolicy(Qt::StrongFocus);
        setFixedHeight(46);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        // The 30 px icon sits 8 px from the left and top of the 46 px card (8 + 30 + 8). It lets
        // the mouse through, so a click on it still reaches the button.
        m_icon = new TlProjectIcon(teamName, TlContext::tl(this).accentBright, 30, this);
        m_icon->setGeometry(8, 8, 30, 30);
        m_icon->setAttribute(Qt::WA_TransparentForMouseEvents);
        setText(teamName);
        TlLayer::of(this)->setShadows(TlTheme::of(this).colors().shadowSm, 12);
    }
    // The card shows only the team's name, so a screen reader is given the action first, then the
    // name.
    QString accessibleNameText() const override {
        return tlCatalogue(this).switchTeam() + QStringLiteral(", ") + m_name;
    }

protected:
    // The shadow is handed to the layer as a value of the theme's colours, so it is set again
    // after a theme change.
    void themeChanged() override { TlLayer::of(this)->setShadows(TlTheme::of(this).colors().shadowSm, 12); }
    void paintEvent(QPaintEvent*) override {
        const TlColors& c = TlTheme::of(this).colors();
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QPainterPath card = tlRoundedPath(QRectF(rect()), 12);
        p.fillPath(card, c.surface);
        tlPaintInk(p, this, card, inkState());
        const QRectF r(rect());
        // The name runs from x = 48, past the icon and a 10 px gap, to 30 px before the right
        // edge, where the arrow and its margins begin. A 200 px card leaves it 122 px.
        tlDrawTextLine(p, r.adjusted(8 + 30 + 10, 0, -(8 + 16 + 6), 0), tlTextRoles().heading.withColor(c.text),
                       m_name);
        TlIcons::expandMore.paint(p, QRectF(r.right() - 8 - 16, r.center().y() - 8, 16, 16), 16, c.text2);
    }

private:
    QString m_name;
    TlProjectIcon* m_icon;
};

TlLabel* heading(const QString& text, bool dense) {
    auto* label = new TlLabel(text.toUpper());
    label->setStyleRole(&TlTextTheme::overline, &TlColors::text3);
    label->setContentsMargins(10, dense ? 9 : 16, 10, dense ? 3 : 6);
    // headings() finds group headings by this name; without it they could not be told from the
    // area's title, which is a TlLabel too.
    label->setObjectName(QStringLiteral("sidebarHeading"));
    label->setWrapping(true);  // long group names in German or Albanian take a second line, not an ellipsis
    return label;
}

}  // namespace

// ---- Entry ----

DeskNavItem::DeskNavItem(const TlIcon& icon, const QString& label, bool selected, bool dense, int badge,
                         QWidget* parent)
    : TlButtonBase(0.98, parent), m_icon(icon), m_selected(selected), m_dense(dense), m_badge(badge) {
    setText(label);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_fill = new TlTween(selected ? 1 : 0, this);
    m_hover = new TlTween(0, this);
    connect(m_fill, &TlTween::changed, this, [this] { update(); });
    connect(m_hover, &TlTween::changed, this, [this] { update(); });
}

// Icon and label change colour at once because paintEvent() reads m_selected, while the fill fades
// through m_fill. The hover target is worked out again as well: a selected entry has none, and one
// that loses the selection under the pointer gets it back.
void DeskNavItem::setSelected(bool selected) {
    if (selected == m_selected) return;
    m_selected = selected;
    m_fill->animateTo(selected ? 1 : 0, TlMotion::of(this, kItemMs), TlCurves::standard());
    m_hover->animateTo(m_hovered && !m_selected ? 1 : 0, TlMotion::of(this, kItemMs), TlCurves::standard());
}

void DeskNavItem::setBadge(int badge) {
    if (badge == m_badge) return;
    m_badge = badge;
    // The count takes room from the label, so a label that fitted before may now be cut and need
    // its tooltip.
    updateTip();
    update();
}

// The 2 px added to the row (29 dense, 36 otherwise) are the gap below it: the list has no
// spacing, and paintEvent() leaves them unpainted.
QSize DeskNavItem::sizeHint() const {
    return QSize(200, (m_dense ? 27 : 34) + 2);
}

void DeskNavItem::accessibleState(QAccessible::State& state) const {
    TlButtonBase::accessibleState(state);
    state.selectable = true;
    state.selected = m_selected;
}

// Right end of the label's room. At a width of 200 it is 190 without a count; a count 7 px wide
// moves it to 190 - 7 - 8 = 175. The 10 px margin has to agree with where paintEvent() puts the
// count.
qreal DeskNavItem::labelRight() const {
    qreal right = width() - 10;
    if (m_badge > 0) right -= tlTextWidth(kBadgeStyle, QString::number(m_badge)) + 8;
    return right;
}

void DeskNavItem::updateTip() {
    // Measured in the selected (heavier) weight, so that selecting an entry never cuts it without a tip.
    const bool cut = tlTextWidth(labelStyle(m_dense, true), text()) > labelRight() - 36;
    // The 36 subtracted above is the x at which paintEvent() starts the label. An empty tooltip
    // removes an earlier one once the label fits again.
    setToolTip(cut ? text() : QString());
}

void DeskNavItem::resizeEvent(QResizeEvent* event) {
    TlButtonBase::resizeEvent(event);
    updateTip();
}

bool DeskNavItem::event(QEvent* e) {
    if (e->type() == QEvent::Enter || e->type() == QEvent::Leave) {
        m_hovered = e->type() == QEvent::Enter;
        // The pointer is remembered even over a selected entry, whose hover stays at 0, so that
        // setSelected() can restore the hover later.
        m_hover->animateTo(m_hovered && !m_selected ? 1 : 0, TlMotion::of(this, kItemMs), TlCurves::standard());
    }
    return TlButtonBase::event(e);
}

void DeskNavItem::paintEvent(QPaintEvent*) {
    const TlColors& c = TlTheme::of(this).colors();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF row(0, 0, width(), height() - 2);
    const QPainterPath shape = tlRoundedPath(row, 9);
    const qreal sel = m_fill->value();
    const QColor hoverFill = tlWithAlpha(c.surface2, m_hover->value() * c.surface2.alphaF());
    // Blends from the hover fill to the selected fill, so both fades can run together; at sel = 1
    // nothing of the hover fill is left.
    p.fillPath(shape, tlLerpColor(hoverFill, c.primarySoft, sel));
    const QColor iconColor = m_selected ? c.primaryText : c.text3;
    // At full hover the icon moves 16 * 0.12 = 1.92 px to the right; the label stays where it is.
    const qreal slide = 16 * 0.12 * m_hover->value();
    m_icon.paint(p, QRectF(10 + slide, row.center().y() - 8, 16, 16), 16, iconColor);
    const qreal right = labelRight();
    if (m_badge > 0) {
        const QString count = QString::number(m_badge);
        const qreal w = tlTextWidth(kBadgeStyle, count);
        tlDrawTextLine(p, QRectF(row.right() - 10 - w, row.top(), w + 1, row.height()), kBadgeStyle.withColor(c.text3),
                       count);
    }
    // The label keeps its size; a long one ends in an ellipsis and is shown whole in the tooltip.
    tlDrawTextLine(p, QRectF(36, row.top(), right - 36, row.height()),
                   labelStyle(m_dense, m_selected).withColor(m_selected ? c.primaryText : c.text2), text());
    if (tlShowsFocusMark(this)) tlPaintFocusMark(p, this, shape);
}

// ---- Sidebar ----

DeskSidebar::DeskSidebar(Container& container, QWidget* parent) : QWidget(parent), m_container(container) {
    setFixedWidth(kWidth);
    auto* outer = new QVBoxLayout(this);
    // The 1 px on the right stays free of the scroll area for the border line that paintEvent()
    // draws.
    outer->setContentsMargins(0, 0, 1, 0);
    auto* scroll = new QScrollArea;
    m_scroll = scroll;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setFocusPolicy(Qt::NoFocus);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Viewport and content stay unfilled so that the background painted by the sidebar itself
    // shows through.
    scroll->viewport()->setAutoFillBackground(false);
    m_content = new QWidget;
    m_content->setAutoFillBackground(false);
    m_list = new QVBoxLayout(m_content);
    m_list->setContentsMargins(10, 16, 10, 12);
    m_list->setSpacing(0);
    m_list->addStretch(1);  // the entries go before it
    tlSetScrollContent(scroll, m_content);
    outer->addWidget(scroll);
    // The list's height follows its entries a moment after they are made: the current one is shown again then.
    connect(scroll->verticalScrollBar(), &QScrollBar::rangeChanged, this, [this] { showSelected(); });

    // Made after m_list, which rebuild() fills, and before the texts are bound, since that
    // callback uses the watcher.
    m_watcher = new StateWatcher(container, this, [this] { rebuild(); });
    deskBindTexts(this, [this](const AppLocalizations&) { m_watcher->rebuild(); });
}

void DeskSidebar::setPlace(const DeskArea* area, const DeskPage* page, const QString& path) {
    // A repeated call with the same place does nothing. Areas and pages are compared by address,
    // so they must be the lasting objects of the navigation, not copies; the sidebar keeps the
    // pointers without owning them.
    if (area == m_area && page == m_page && path == m_path) return;
    m_area = area;
    m_page = page;
    m_path = path;
    m_watcher->rebuild();
}

// Empty until the first rebuild with an area creates m_entries; showSelected() can be called
// before that by a change of the scroll range.
QList<DeskNavItem*> DeskSidebar::items() const {
    QList<DeskNavItem*> list;
    for (QWidget* w : m_entries ? m_entries->widgets() : QList<QWidget*>())
        if (auto* item = qobject_cast<DeskNavItem*>(w)) list.append(item);
    return list;
}

// The texts come back in capitals, as heading() stored them.
QStringList DeskSidebar::headings() const {
    QStringList list;
    for (QWidget* w : m_entries ? m_entries->widgets() : QList<QWidget*>()) {
        auto* label = qobject_cast<TlLabel*>(w);
        if (label && label->objectName() == u"sidebarHeading") list.append(label->text());
    }
    return list;
}

void DeskSidebar::rebuild() {
    if (!m_area) return;
    const DeskArea& area = *m_area;
    const AuthUser user = m_watcher->watch(currentUserProvider);
    const int unread = m_watcher->watch(deskUnreadBadgeProvider);
    const QList<DeskSavedReport> saved =
        &area == &deskReporting() ? m_watcher->watch(deskSavedReportsProvider) : QList<DeskSavedReport>();
    const QList<DeskGroup> groups = area.groupsFor(user);

    // The entries are kept by what they show (an entry under its page or location and its label), so a change
    // of the current page, the counts or the saved reports keeps every other entry, with hover and motion.
    const auto selectedKey = [this](const QString& entry) {
        // A saved report is selected by the full path: "/reporting/analytics/custom/7" marks
        // report 7 alone. A page is matched by its id and then by address, so a page of another
        // area with the same id marks nothing.
        if (entry.startsWith(QLatin1Char('/'))) return m_path == entry;
        return m_page && m_page->id == entry && m_area->page(entry) == m_page;
    };
    const AppLocalizations& l10n = tlCatalogue(this);
    const bool dense = area.dense;
    if (!m_entries) m_entries = new TlKeyedChildren(m_list);
    QList<TlKeyedPart> parts;
    // Density is part of the key because the widgets take it when they are created and cannot
    // change it afterwards.
    const QString areaKey = area.id + u'|' + QString::number(int(dense));
    parts.append({QStringLiteral("title|") + areaKey,
                  [dense] {
                      auto* title = new TlLabel;
                      title->setStyleRole(&TlTextTheme::title, &TlColors::text);
                      title->setContentsMargins(8, 2, 8, dense ? 6 : 12);
                      return title;
                  },
                  [text = deskLabel(l10n, area.label)](QWidget* w) { static_cast<TlLabel*>(w)->setText(text); }});
    if (area.teamSwitcher) {
        const QString teamName = user->teamName.value_or(QString());
        // The name is in the key since the card takes it only at creation: a renamed or switched
        // team gets a new card.
        parts.append({QStringLiteral("team|") + teamName, [this, teamName] {
                          auto* team = new TeamButton(teamName, nullptr);
                          Container* container = &m_container;
                          connect(team, &QAbstractButton::clicked, this, [this, container] { showDeskTeamMenu(this, *container); });
                          return team;
                      }});
        parts.append({QStringLiteral("team-gap"), [] {
                          auto* gap = new QWidget;
                          gap->setFixedHeight(14);
                          return gap;
                      }});
    }
    const auto addHeading = [&](const QString& text) {
        parts.append({QStringLiteral("heading|") + areaKey + u'|' + text, [text, dense] { return heading(text, dense); }});
    };
    const auto addItem = [&](const TlIcon& icon, const QString& label, const QString& entry, const QString& target,
                             int badge) {
        const bool selected = selectedKey(entry);
        // Icon, label and target are fixed when the entry is created, so a label in another
        // language means a new key and a new widget. Selection and count are left out of the key
        // and set by the second function on the kept widget.
        parts.append({QStringLiteral("item|") + areaKey + u'|' + entry + u'|' + label,
                      [this, icon, label, entry, target, dense] {
                          auto* item = new DeskNavItem(icon, label, false, dense, 0);
                          item->setProperty("entry", entry);
                          Container* container = &m_container;
                          connect(item, &QAbstractButton::clicked, this,
                                  [container, target] { container->read(deskRouterProvider)->go(target); });
                          return item;
                      },
                      [selected, badge](QWidget* w) {
                          auto* item = static_cast<DeskNavItem*>(w);
                          item->setSelected(selected);
                          item->setBadge(badge);
                      }});
    };

    for (const DeskGroup& group : groups) {
        // Saved reports go just before the group that starts with the overview page, under their
        // own heading. With none loaded the heading is left out too.
        if (!saved.isEmpty() && &area == &deskReporting() && !group.pages.isEmpty() &&
            group.pages.first().id == u"overview") {
            addHeading(l10n.deskCustomReports());
            for (const DeskSavedReport& report : saved) {
                // An id that cannot stand as one segment of a location is not offered.
                if (!Routes::isSafeId(report.id)) continue;
                const QString location = kSavedReportPrefix + Routes::segment(report.id);
                addItem(TlIcons::bookmarkBorder, report.name, location, location, 0);
            }
        }
        if (group.label) addHeading(deskLabel(l10n, group.label));
        for (const DeskPage& page : group.pages) {
            // Only the inbox page of the home area carries the unread count; other entries pass 0,
            // which draws no count.
            const bool inbox = &area == &deskHome() && page.id == u"inbox";
            addItem(page.icon, deskLabel(l10n, page.label), page.id, area.location(page), inbox ? unread : 0);
        }
    }
    m_entries->setParts(parts);
    // Looked up afresh because setParts() may have replaced the card; it stays null in an area
    // without a team switcher. TeamButton has no Q_OBJECT, so this takes dynamic_cast, not
    // qobject_cast.
    m_teamButton = nullptr;
    for (QWidget* w : m_entries->widgets())
        if (auto* team = dynamic_cast<TeamButton*>(w)) m_teamButton = team;
    revealSelected();
}

void DeskSidebar::revealSelected() {
    // Once the entries are laid out: a current entry below the fold (a long list, a short window) is scrolled
    // into view, with a little of its neighbours.
    if (m_revealPending) return;
    // Several rebuilds before the event loop runs again share one scroll. With the sidebar as
    // context, the call is dropped if the sidebar is destroyed first.
    m_revealPending = true;
    QTimer::singleShot(0, this, [this] {
        m_revealPending = false;
        showSelected();
    });
}

void DeskSidebar::showSelected() {
    // Applies any pending layout first; otherwise the scroll would use the entries' old positions.
    // The margin below is one entry's height, so a 36 px entry is shown with 36 px of its
    // surroundings above or below.
    m_list->activate();
    for (DeskNavItem* item : items())
        if (item->isSelected()) m_scroll->ensureWidgetVisible(item, 0, item->height());
}

void DeskSidebar::paintEvent(QPaintEvent*) {
    const TlColors& c = TlTheme::of(this).colors();
    QPainter p(this);
    p.fillRect(rect(), c.background);
    p.fillRect(QRectF(width() - 1, 0, 1, height()), c.border);
}

}  // namespace tallowen

#include "moc_desk_sidebar.cpp"
