#include "desktop/shell/desk_rail.h"

#include <QPainter>
#include <QVBoxLayout>

#include "core/widgets/tl_children.h"
#include "core/state/state.h"
#include "core/state/state_watcher.h"
#include "core/theme/tl_motion.h"
#include "core/theme/tl_shadow.h"
#include "core/theme/tl_theme.h"
#include "core/utils/async.h"
#include "core/widgets/tl_avatar.h"
#include "core/widgets/tl_button_base.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_paint.h"
#include "core/widgets/tl_popover.h"
#include "core/widgets/tl_texts.h"
#include "desktop/navigation/desk_nav.h"
#include "desktop/navigation/desk_router.h"
#include "desktop/shell/desk_drag_area.h"
#include "desktop/shell/desk_team_menu.h"
#include "desktop/utils/desk_texts.h"
#include "features/auth/application/auth_controller.h"
#include "l10n/gen/app_localizations.h"

namespace tallowen {

namespace {

constexpr TlIcon kSwapIcon{0xe8d4};    // swap_horiz
constexpr TlIcon kLogoutIcon{0xe9ba};  // logout
// A little wider than the tile's column, so that long single words ("Einstellungen") fit on their line.
constexpr int kItemWidth = 72;
constexpr int kMotionMs = 240;
const TlTextStyle kLabelStyle = tlTextRoles().microStrong.withHeight(1.15);

// The label's style: the rail's own, or, for a word too long for the tile ("Einstellungen", "Administrative"),
// the same with closer letters and then a size smaller, so that the word is read whole instead of cut.
TlTextStyle railLabelStyle(const QString& label) {
    TlTextStyle tight = kLabelStyle;
    tight.letterSpacing = -0.3;
    for (const TlTextStyle& style : {kLabelStyle, tight, tight.withSize(kLabelStyle.size - 1)}) {
        bool fits = true;
        // A line may break after a space or a hyphen ("Admin-" / "Center").
        for (const QString& word : QString(label).replace(QLatin1Char('-'), QStringLiteral("- ")).split(QLatin1Char(' '), Qt::SkipEmptyParts))
            if (tlTextWidth(style, word) > kItemWidth) fits = false;
        if (fits) return style;
    }
    return tight.withSize(kLabelStyle.size - 1);
}

// One area's button: a tile with the area's icon above its label.
class RailItem : public TlButtonBase {
public:
    RailItem(const DeskArea& area, QWidget* parent) : TlButtonBase(1.0, parent), m_area(&area) {
        setFocusPolicy(Qt::StrongFocus);
        setFixedWidth(kItemWidth);
        m_label = new TlLabel(QString(), this);
        m_label->setFixedStyle(railLabelStyle(QString()), &TlColors::text3);
        m_label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        m_label->setWrapping(true, 2);
        m_label->setWholeWords(true);
        m_label->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_label->setAccessibleName(QString());
        m_select = new TlTween(0, this);
        m_hover = new TlTween(1, this);
        m_pressScale = new TlTween(1, this);
        for (TlTween* t : {m_select, m_hover, m_pressScale}) connect(t, &TlTween::changed, this, [this] { update(); });
    }

    const DeskArea& area() const { return *m_area; }
    QString target() const { return m_target; }

    void setState(const QString& label, const QString& target, bool selected) {
        m_target = target;
        setText(label);
        m_label->setText(label);
        if (selected != m_selected) {
            m_selected = selected;
            m_select->animateTo(selected ? 1 : 0, TlMotion::of(this, kMotionMs), TlCurves::standard());
            syncHover();
        }
        // Two lines at most; a word too long for the tile even in the tight style ends in an ellipsis and
        // the tooltip shows the whole label.
        m_label->setFixedStyle(railLabelStyle(label), m_selected ? &TlColors::text : &TlColors::text3);
        updateGeometry();
        placeLabel();
    }

    bool isSelected() const { return m_selected; }

    QSize sizeHint() const override {
        const int label = m_label->heightForWidth(kItemWidth);
        return QSize(kItemWidth, 7 + 30 + 3 + label + 6 + 4);
    }

    QAccessible::Role accessibleRole() const override { return QAccessible::Button; }
    void accessibleState(QAccessible::State& state) const override {
        TlButtonBase::accessibleState(state);
        state.selectable = true;
        state.selected = m_selected;
    }

protected:
    void resizeEvent(QResizeEvent*) override { placeLabel(); }
    bool event(QEvent* e) override {
        if (e->type() == QEvent::Enter || e->type() == QEvent::Leave) {
            m_hovered = e->type() == QEvent::Enter;
            syncHover();
        }
        return TlButtonBase::event(e);
    }
    void pressedChanged(bool pressed) override {
        TlButtonBase::pressedChanged(pressed);
        m_pressScale->animateTo(pressed ? 0.92 : 1.0, TlMotion::of(this, 100), TlCurves::standard());
    }

    void paintEvent(QPaintEvent*) override {
        const TlColors& c = TlTheme::of(this).colors();
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const qreal sel = m_select->value();
        const QRectF tile((width() - 36) / 2.0, 7, 36, 30);
        p.save();
        const qreal scale = m_hover->value() * m_pressScale->value();
        p.translate(tile.center());
        p.scale(scale, scale);
        p.translate(-tile.center());
        if (sel > 0.01) {
            TlShadow shadow{tlWithAlpha(c.primary, 0.6 * sel), {0, 4}, 10, -4};
            tlPaintShadows(p, tile, 10, {shadow});
        }
        const QColor base = m_hovered && !m_selected ? c.muted : QColor(Qt::transparent);
        const QColor fill = tlLerpColor(base, c.primary, sel);
        p.fillPath(tlRoundedPath(tile, 10), fill);
        const QColor labelColor = m_selected ? c.text : c.text3;
        m_area->icon.paint(p, QRectF(tile.center().x() - 9.5, tile.center().y() - 9.5, 19, 19), 19,
                           tlLerpColor(labelColor, c.onAccent, sel));
        p.restore();
        if (tlShowsFocusMark(this)) tlPaintFocusMark(p, this, tlRoundedPath(QRectF(rect()).adjusted(1, 1, -1, -5), 10));
    }

private:
    void placeLabel() {
        m_label->setGeometry(0, 7 + 30 + 3, width(), m_label->heightForWidth(width()));
        setToolTip(m_label->isCut() ? text() : QString());
    }
    void syncHover() {
        const qreal target = m_hovered && !m_selected ? 1.06 : 1.0;
        if (!qFuzzyCompare(m_hover->target(), target))
            m_hover->animateTo(target, TlMotion::of(this, kMotionMs), TlCurves::easeOutBack());
        update();
    }

    const DeskArea* m_area;
    QString m_target;
    TlLabel* m_label;
    TlTween* m_select;
    TlTween* m_hover;
    TlTween* m_pressScale;
    bool m_selected = false;
    bool m_hovered = false;
};

// The signed-in user's avatar; opens the account menu.
class AccountButton : public TlButtonBase {
public:
    explicit AccountButton(QWidget* parent) : TlButtonBase(0.92, parent) {
        setFocusPolicy(Qt::StrongFocus);
        setFixedSize(38, 38);
        m_avatar = new TlAvatar(QString(), 34, this);
        m_avatar->setGeometry(2, 2, 34, 34);
        m_avatar->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    void setUser(const QString& name, const QString& avatarUrl) {
        m_avatar->setName(name);
        m_avatar->setImageUrl(avatarUrl);
    }
    QAccessible::Role accessibleRole() const override { return QAccessible::ButtonMenu; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath circle;
        circle.addEllipse(QRectF(rect()));
        if (tlShowsFocusMark(this)) tlPaintFocusMark(p, this, circle);
    }

private:
    TlAvatar* m_avatar;
};

class AccountHeader : public QWidget {
public:
    AccountHeader(const QString& name, const QString& email) {
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(12, 8, 12, 8);
        column->setSpacing(1);
        auto* title = new TlLabel(name);
        title->setStyleRole(&TlTextTheme::heading, &TlColors::text);
        auto* mail = new TlLabel(email);
        mail->setStyleRole(&TlTextTheme::caption, &TlColors::text3);
        column->addWidget(title);
        column->addWidget(mail);
    }
};

}  // namespace

DeskRail::DeskRail(Container& container, QWidget* parent) : QWidget(parent), m_container(container) {
    setFixedWidth(kWidth);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 1, 0);
    column->setSpacing(0);
    auto* topDrag = new DeskDragArea;
    topDrag->setFixedSize(kWidth - 1, 44);
    column->addWidget(topDrag);
    m_top = new QWidget;
    auto* top = new QVBoxLayout(m_top);
    top->setContentsMargins(0, 0, 0, 0);
    top->setSpacing(0);
    column->addWidget(m_top, 0, Qt::AlignHCenter);
    column->addWidget(new DeskDragArea, 1);
    m_bottom = new QWidget;
    auto* bottom = new QVBoxLayout(m_bottom);
    bottom->setContentsMargins(0, 0, 0, 0);
    bottom->setSpacing(0);
    column->addWidget(m_bottom, 0, Qt::AlignHCenter);
    column->addSpacing(6);
    auto* account = new AccountButton(this);
    m_account = account;
    column->addWidget(account, 0, Qt::AlignHCenter);
    column->addSpacing(14);
    connect(account, &QAbstractButton::clicked, this, &DeskRail::toggleAccountMenu);

    m_watcher = new StateWatcher(container, this, [this] { rebuild(); });
    // Labels follow the language: every change of it builds the buttons' texts again.
    deskBindTexts(this, [this](const AppLocalizations&) { m_watcher->rebuild(); });
}

QList<TlButtonBase*> DeskRail::items() const {
    QList<TlButtonBase*> list;
    for (QWidget* block : {m_top, m_bottom})
        for (RailItem* item : tlChildrenOfType<RailItem>(block, Qt::FindDirectChildrenOnly)) list.append(item);
    // In layout order.
    std::sort(list.begin(), list.end(), [](TlButtonBase* a, TlButtonBase* b) {
        return a->mapTo(a->window(), QPoint()).y() < b->mapTo(b->window(), QPoint()).y();
    });
    return list;
}

void DeskRail::setArea(const DeskArea* area) {
    if (area == m_area) return;
    m_area = area;
    rebuild();
}

void DeskRail::rebuild() {
    const AuthUser user = m_watcher->watch(currentUserProvider);
    const AppLocalizations& l10n = tlCatalogue(this);
    static_cast<AccountButton*>(m_account)->setUser(user->name, user->avatarUrl.value_or(QString()));
    m_account->setAccessibleName(l10n.account());
    m_account->setToolTip(l10n.account());

    // Items are kept per area (with their hover state) and put in order again.
    QHash<QString, RailItem*> existing;
    for (QWidget* block : {m_top, m_bottom})
        for (RailItem* item : tlChildrenOfType<RailItem>(block, Qt::FindDirectChildrenOnly))
            existing.insert(item->area().id, item);
    QWidget* previous = nullptr;
    for (const DeskArea& area : deskAreas()) {
        QWidget* block = area.pinnedBottom ? m_bottom : m_top;
        if (!area.isVisibleTo(user)) continue;
        RailItem* item = existing.take(area.id);
        if (!item) {
            item = new RailItem(area, block);
            // The target is read at the click: it follows the user's rights.
            connect(item, &QAbstractButton::clicked, this,
                    [this, item] { m_container.read(deskRouterProvider)->go(item->target()); });
        }
        static_cast<QVBoxLayout*>(block->layout())->removeWidget(item);
        block->layout()->addWidget(item);
        item->setState(deskLabel(l10n, area.label), area.firstLocationFor(user), &area == m_area);
        item->show();
        if (previous) setTabOrder(previous, item);
        previous = item;
    }
    if (previous) setTabOrder(previous, m_account);
    for (RailItem* gone : existing) delete gone;
}

void DeskRail::toggleAccountMenu() {
    const AuthUser user = m_container.read(currentUserProvider);
    const AppLocalizations& l10n = tlCatalogue(this);
    auto* menu = new TlPopoverMenu(220);
    menu->addWidget(new AccountHeader(user->name, user->email));
    menu->addDivider();
    Container* container = &m_container;
    QPointer<DeskRail> self(this);
    menu->addItem(kSwapIcon, l10n.switchTeam(), [self, container] {
        if (self) showDeskTeamMenu(self, *container);
    });
    const QString settings = deskSettings().firstLocationFor(user);
    menu->addItem(TlIcons::settings, l10n.deskSettings(),
                  [container, settings] { container->read(deskRouterProvider)->go(settings); });
    menu->addDivider();
    menu->addItem(
        kLogoutIcon, l10n.signOut(),
        // Sign-out goes on when the frame closes under it (the redirect to the sign-in page does that).
        [container] { launch("shell", container->notifier(authControllerProvider).logout()); }, &TlColors::redText);
    TlPopover::toggle(m_account, menu, QPoint(56, -8));
}

void DeskRail::paintEvent(QPaintEvent*) {
    const TlColors& c = TlTheme::of(this).colors();
    QPainter p(this);
    p.fillRect(rect(), c.surface2);
    p.fillRect(QRectF(width() - 1, 0, 1, height()), c.border);
}

}  // namespace tallowen

#include "moc_desk_rail.cpp"
