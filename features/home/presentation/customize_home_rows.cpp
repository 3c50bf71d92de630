/*
 * Builds and paints the rows of the customise sheet: the frame, icon tile and buttons they share,
 * the rows of cards on the Home and the rows of cards that can be added. A row on the Home changes
 * no order itself; its handle, buttons and accessibility actions all end in the callbacks of
 * OnHomeRowActions or in the dragStarted signal, and the owner acts on them. Position and actions
 * are fixed when a row is constructed, so a changed order or offer needs new rows. Colours are
 * looked up in the theme at each paint, and titles and tooltips are set again through tlBindTexts.
 */
#include "features/home/presentation/customize_home_rows.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>
#include <optional>

#include "core/theme/tl_theme.h"
#include "core/theme/tl_tones.h"
#include "core/widgets/tl_icon_button.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_paint.h"
#include "core/widgets/tl_text_binding.h"
#include "core/widgets/tl_texts.h"
#include "features/home/presentation/home_widget_text.h"
#include "l10n/gen/app_localizations.h"

namespace tallowen {

namespace {

constexpr TlIcon kGridIcon{0xe9b0};      // grid_view
constexpr TlIcon kDonutIcon{0xe917};     // donut_large
constexpr TlIcon kHistoryIcon{0xe889};   // history
constexpr TlIcon kGroupsIcon{0xf233};    // groups
constexpr TlIcon kAssignIcon{0xe85e};    // assignment_ind
constexpr TlIcon kMentionIcon{0xe0e6};   // alternate_email
constexpr TlIcon kRowSwapIcon{0xe8d4};   // swap_horiz

const TlTextStyle kRowTitle = tlTextRoles().section;

// The grip at a row's start: dragging it with the pointer starts moving the row; with the keyboard, Up and
// Down move the row one place.
class RowHandle : public QWidget, public TlAccessibleControl {
public:
    RowHandle(std::function<void()> dragged, std::function<void(int)> step)
        : m_dragged(std::move(dragged)), m_step(std::move(step)) {
        tlEnsureAccessibility();
        setFixedSize(44, 48);
        setFocusPolicy(Qt::StrongFocus);
        setCursor(Qt::OpenHandCursor);
    }
    QAccessible::Role accessibleRole() const override { return QAccessible::Grip; }
    // The tooltip doubles as the spoken name; OnHomeRow::retranslate sets it, so the handle has no
    // name before that has run.
    QString accessibleNameText() const override { return toolTip(); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The inset makes the painted shape 36 by 36 px inside the 44 by 48 px widget, so the area
        // that takes the pointer is larger than the mark.
        const QPainterPath shape = tlRoundedPath(QRectF(rect()).adjusted(4, 6, -4, -6), 10);
        tlPaintInk(p, this, shape, TlInkState{.keyboardFocus = tlShowsFocusMark(this)});
        TlIcons::dragIndicator.paint(p, QRectF(rect()), 22, TlTheme::of(this).colors().text3);
    }
    // Only a left press arms the drag, but a press of any button is accepted, so it does not
    // travel on to the row behind the handle.
    void mousePressEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton) m_pressAt = event->position().toPoint();
        event->accept();
    }
    // Reports a drag once the pointer is at least startDragDistance() away from the press,
    // measured as horizontal plus vertical distance: 6 px across and 4 px down count as 10. The
    // press point is cleared before the callback runs, so one press reports one drag at most, even
    // if more moves arrive while the callback is running.
    void mouseMoveEvent(QMouseEvent* event) override {
        if (!m_pressAt || !(event->buttons() & Qt::LeftButton)) return;
        if ((event->position().toPoint() - *m_pressAt).manhattanLength() < QApplication::startDragDistance()) return;
        m_pressAt.reset();
        if (m_dragged) m_dragged();
    }
    void mouseReleaseEvent(QMouseEvent*) override { m_pressAt.reset(); }
    void keyPressEvent(QKeyEvent* event) override {
        if (event->modifiers() == Qt::NoModifier && (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down)) {
            // The key is consumed even when the row cannot move that way, so an arrow pressed at
            // the end of the list does not reach a parent widget and scroll it.
            if (m_step) m_step(event->key() == Qt::Key_Up ? -1 : 1);
            event->accept();
            return;
        }
        QWidget::keyPressEvent(event);
    }
    // The focus mark is drawn from the focus state at paint time, so gaining or losing focus has
    // to schedule a repaint.
    void focusInEvent(QFocusEvent* event) override {
        QWidget::focusInEvent(event);
        update();
    }
    void focusOutEvent(QFocusEvent* event) override {
        QWidget::focusOutEvent(event);
        update();
    }

private:
    std::function<void()> m_dragged;
    std::function<void(int)> m_step;
    // Set only between a left press and the drag or release that ends it; empty means that moves
    // are ignored.
    std::optional<QPoint> m_pressAt;
};

}  // namespace

// The switch has no default branch, so compilers can warn when a new kind is left out; a value
// outside the enum gets an empty icon.
TlIcon homeWidgetIcon(HomeWidgetId id) {
    switch (id) {
        case HomeWidgetId::summary: return kGridIcon;
        case HomeWidgetId::myTasks: return TlIcons::taskAlt;
        case HomeWidgetId::myProgress: return kDonutIcon;
        case HomeWidgetId::todo: return TlIcons::checklist;
        case HomeWidgetId::continueWork: return kHistoryIcon;
        case HomeWidgetId::teamMembers: return kGroupsIcon;
        case HomeWidgetId::assignedByMe: return kAssignIcon;
        case HomeWidgetId::mentions: return kMentionIcon;
    }
    return {};
}

HomeColumnLabel::HomeColumnLabel(const QString& caption, QWidget* parent)
    : QWidget(parent), m_label(new TlLabel(caption.toUpper())) {
    // The label was made without a parent; adding it to this layout makes the widget its owner.
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(4, 8, 4, 6);
    m_label->setStyleRole(&TlTextTheme::overline, &TlColors::text3);
    column->addWidget(m_label);
    tlSetAccessibleRole(m_label, QAccessible::Heading);
}

HomeRowFrame::HomeRowFrame(QWidget* content, QWidget* parent) : QWidget(parent) {
    auto* column = new QVBoxLayout(this);
    // Inside the 1 px border, and the gap under the box.
    column->setContentsMargins(1, 1, 1, 1 + 8);
    column->addWidget(content);
}

void HomeRowFrame::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const TlColors& c = TlTheme::of(this).colors();
    // A 1 px pen is centred on its path, so the half pixel inset keeps the border sharp and inside
    // the widget. The 8 must match the gap in the constructor's bottom margin: content 56 px high
    // gives a widget of 56 + 1 + 9 = 66 px and a box of 58 px, border included.
    const QRectF box = QRectF(0, 0, width(), height() - 8).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(QPen(c.border, 1));
    p.setBrush(c.surface);
    p.drawPath(tlRoundedPath(box, 20));
}

HomeWidgetIcon::HomeWidgetIcon(HomeWidgetId id, QWidget* parent) : QWidget(parent), m_id(id) {
    setFixedSize(38, 38);
}

void HomeWidgetIcon::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const TlPillColors colors = tlToneColors(TlTheme::of(this).colors(), homeWidgetTone(m_id));
    p.fillPath(tlRoundedPath(QRectF(0, 0, 38, 38), 12), colors.background);
    homeWidgetIcon(m_id).paint(p, QRectF(0, 0, 38, 38), 19, colors.foreground);
}

// The colours are kept as roles and resolved in paintEvent, so they follow the theme. The radius
// decides the shape of the 36 px button: 18 gives a circle, 10 a square with round corners.
HomeFilledIconButton::HomeFilledIconButton(const TlIcon& icon, TlColorRole fill, TlColorRole ink, qreal radius,
                                           QWidget* parent)
    : TlButtonBase(0.92, parent), m_icon(icon), m_fill(fill), m_ink(ink), m_radius(radius) {
    setFixedSize(36, 36);
}

void HomeFilledIconButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const TlColors& c = TlTheme::of(this).colors();
    const QPainterPath shape = tlRoundedPath(QRectF(rect()), m_radius);
    p.fillPath(shape, c.*m_fill);
    // The ink goes over the fill but under the icon, so hover or press feedback never dims the
    // icon.
    tlPaintInk(p, this, shape, inkState());
    m_icon.paint(p, QRectF(rect()), 18, c.*m_ink);
}

// With three rows, position 0 offers only down, 1 offers both and 2 only up, since 2 < 3 - 1 is
// false. A single row offers neither.
OnHomeRowOffer onHomeRowOffer(HomeWidgetId id, int position, int count, bool twoColumns) {
    return {.moveUp = position > 0,
            .moveDown = position < count - 1,
            .switchColumn = twoColumns && !homeWidgetMainOnly(id)};
}

QString onHomeSwitchLabel(const AppLocalizations& l10n, HomeColumn column) {
    return column == HomeColumn::main ? l10n.moveToSideColumn() : l10n.moveToMainColumn();
}

OnHomeRow::OnHomeRow(HomeWidgetId id, int position, OnHomeRowActions actions, QWidget* parent)
    : QWidget(parent), m_id(id), m_position(position), m_actions(std::move(actions)), m_title(new TlLabel) {
    tlEnsureAccessibility();
    auto* content = new QWidget;
    auto* row = new QHBoxLayout(content);
    row->setContentsMargins(0, 4, 10, 4);
    row->setSpacing(0);
    m_handle = new RowHandle([this] { emit dragStarted(m_position); },
                             [this](int step) {
                                 // The handle sends -1 for Up and 1 for Down. At the ends of the
                                 // list the matching action is empty and the step does nothing.
                                 const auto& action = step < 0 ? m_actions.moveUp : m_actions.moveDown;
                                 if (action) action();
                             });
    row->addWidget(m_handle, 0, Qt::AlignVCenter);
    row->addWidget(new HomeWidgetIcon(id), 0, Qt::AlignVCenter);
    row->addSpacing(12);
    m_title->setFixedStyle(kRowTitle, &TlColors::text);
    m_title->setWrapping(true, 2);
    // Lets the title shrink below its natural width, so a long one does not push the buttons out
    // of the row.
    m_title->setMinimumWidth(0);
    row->addWidget(m_title, 1, Qt::AlignVCenter);
    // Without this action no button is made and switchButton() stays null, so callers have to
    // check it. The click handler needs no check, because m_actions does not change after
    // construction.
    if (m_actions.switchColumn) {
        row->addSpacing(6);
        m_switch = new TlIconButton(kRowSwapIcon, m_actions.switchColumnLabel, 36);
        m_switch->setIconColorRole(&TlColors::text2);
        m_switch->setIconSize(20);
        connect(m_switch, &QAbstractButton::clicked, this, [this] { m_actions.switchColumn(); });
        row->addWidget(m_switch, 0, Qt::AlignVCenter);
    }
    row->addSpacing(6);
    m_remove = new HomeFilledIconButton(TlIcons::remove, &TlColors::redSoft, &TlColors::redText, 10);
    connect(m_remove, &QAbstractButton::clicked, this, [this] {
        if (m_actions.remove) m_actions.remove();
    });
    row->addWidget(m_remove, 0, Qt::AlignVCenter);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(new HomeRowFrame(content));
    // Bound last, because retranslate uses the title, the handle and the remove button, which must
    // all exist by then.
    tlBindTexts(this, [this](const AppLocalizations& l10n) { retranslate(l10n); });
}

void OnHomeRow::retranslate(const AppLocalizations& l10n) {
    const QString title = homeWidgetTitle(l10n, m_id);
    m_title->setText(title);
    // The tooltips contain the title because they are also the spoken names; otherwise the handles
    // and remove buttons of different rows would sound alike.
    m_handle->setToolTip(l10n.reorderWidgetNamed(title));
    m_remove->setToolTip(l10n.removeWidgetNamed(title));
}

QString OnHomeRow::accessibleNameText() const {
    return m_title->text();
}

QStringList OnHomeRow::accessibleActions() const {
    const AppLocalizations& l10n = tlCatalogue(this);
    QStringList names;
    if (m_actions.moveUp) names << l10n.moveUp();
    if (m_actions.moveDown) names << l10n.moveDown();
    if (m_actions.switchColumn) names << m_actions.switchColumnLabel;
    return names;
}

// Actions are identified by their translated names, so these comparisons must use the same texts
// as accessibleActions. A name that matches nothing, or belongs to an action that is not offered,
// is ignored.
void OnHomeRow::doAccessibleAction(const QString& name) {
    const AppLocalizations& l10n = tlCatalogue(this);
    if (m_actions.moveUp && name == l10n.moveUp()) {
        m_actions.moveUp();
    } else if (m_actions.moveDown && name == l10n.moveDown()) {
        m_actions.moveDown();
    } else if (m_actions.switchColumn && name == m_actions.switchColumnLabel) {
        m_actions.switchColumn();
    }
}

HomeAddRow::HomeAddRow(HomeWidgetId id, std::function<void()> onAdd, QWidget* parent) : QWidget(parent), m_id(id) {
    auto* content = new QWidget;
    auto* row = new QHBoxLayout(content);
    row->setContentsMargins(12, 10, 10, 10);
    row->setSpacing(12);
    row->addWidget(new HomeWidgetIcon(id), 0, Qt::AlignVCenter);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* title = new TlLabel;
    title->setFixedStyle(kRowTitle, &TlColors::text);
    title->setWrapping(true);
    title->setMinimumWidth(0);
    texts->addWidget(title);
    auto* hint = new TlLabel;
    hint->setStyleRole(&TlTextTheme::caption, &TlColors::text3);
    hint->setWrapping(true);
    hint->setMinimumWidth(0);
    texts->addWidget(hint);
    row->addLayout(texts, 1);
    m_add = new HomeFilledIconButton(TlIcons::add, &TlColors::primarySoft, &TlColors::primary, 18);
    connect(m_add, &QAbstractButton::clicked, this, [onAdd = std::move(onAdd)] {
        if (onAdd) onAdd();
    });
    row->addWidget(m_add, 0, Qt::AlignVCenter);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(new HomeRowFrame(content));
    // The captured labels are children of this row, so they live as long as it does. The button's
    // tooltip reads the title back, so the title has to be set first.
    tlBindTexts(this, [this, title, hint](const AppLocalizations& l10n) {
        title->setText(homeWidgetTitle(l10n, m_id));
        hint->setText(homeWidgetHint(l10n, m_id));
        m_add->setToolTip(l10n.addWidgetNamed(title->text()));
    });
}

}  // namespace tallowen
