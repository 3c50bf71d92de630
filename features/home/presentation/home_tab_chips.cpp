/*
 * Draws the selectable chips and the two-sided switch, and animates their change of look. Each
 * button keeps a selected flag and a tween between 0 and 1; fill, text colour and border are
 * computed from the tween's value at paint time, so a new selection just starts the tween and each
 * change of it asks for a repaint. A press does not alter the selection: it runs the caller's
 * action, and the look follows once the owner calls setSelected or setAssignedByMe.
 */
#include "features/home/presentation/home_tab_chips.h"

#include <QHBoxLayout>
#include <QPainter>
#include <cmath>

#include "core/theme/tl_motion.h"
#include "core/theme/tl_theme.h"
#include "core/widgets/tl_paint.h"
#include "core/widgets/tl_text_binding.h"
#include "core/widgets/tl_texts.h"
#include "l10n/gen/app_localizations.h"

namespace tallowen {

namespace {

// Used for measuring in both sizeHint methods and for drawing in both paintEvents; the two must
// share one style or labels would no longer fit their buttons.
const TlTextStyle kChipLabel = tlTextRoles().captionStrong.withHeight(1.2);
constexpr int kColourMs = 200;

// Sends checked = true for selecting and deselecting alike: the state says which flag changed, not
// its new value. Callers therefore run setChecked first, so that whoever asks for the value reads
// the new one.
void announceSelection(QWidget* widget) {
    QAccessible::State changed;
    changed.checked = true;
    tlNotifyStateChanged(widget, changed);
}

}  // namespace

// --- HomeTabChip --------------------------------------------------------------------------------------

HomeTabChip::HomeTabChip(const QString& label, std::optional<qint64> count, bool selected,
                         std::function<void()> action, QWidget* parent)
    : TlButtonBase(1, parent), m_selected(selected), m_selection(new TlTween(selected ? 1 : 0, this)) {
    setText(chipText(label, count));
    setCheckable(true);  // tells assistive technology whether the tab is the chosen one
    setChecked(selected);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(m_selection, &TlTween::changed, this, [this] { update(); });
    connect(this, &QAbstractButton::clicked, this, [action = std::move(action)] {
        if (action) action();
    });
}

// A missing count and a count of zero differ: no count gives "Today", zero gives "Today (0)".
QString HomeTabChip::chipText(const QString& label, std::optional<qint64> count) {
    if (!count) return label;
    return label + QStringLiteral(" (") + QString::number(*count) + u')';
}

// An unchanged value returns early, so an owner may call this on each refresh without restarting
// the tween or announcing a change that did not happen.
void HomeTabChip::setSelected(bool selected) {
    if (selected == m_selected) return;
    m_selected = selected;
    setChecked(selected);
    m_selection->animateTo(selected ? 1 : 0, TlMotion::of(this, kColourMs));
    announceSelection(this);
    update();
}

// Follows the tween and not m_selected: halfway through a change the colour lies between the two
// theme colours, while isSelected() already gives the new value.
QColor HomeTabChip::fillColor() const {
    const TlColors& c = TlTheme::of(this).colors();
    return tlLerpColor(c.surface, c.primarySoft, m_selection->value());
}

QColor HomeTabChip::textColor() const {
    const TlColors& c = TlTheme::of(this).colors();
    return tlLerpColor(c.text2, c.primaryText, m_selection->value());
}

QSize HomeTabChip::sizeHint() const {
    // The 24 is the 12 pixel inset that paintEvent leaves on each side of the text. Widths are
    // rounded up so a fraction is not cut off: a label of 50.3 gives 51 + 24 = 75.
    return QSize(int(std::ceil(tlTextWidth(kChipLabel, text()))) + 24, int(std::ceil(kChipLabel.lineHeight())) + 12);
}

void HomeTabChip::paintEvent(QPaintEvent*) {
    const TlColors& c = TlTheme::of(this).colors();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box(rect());
    const QPainterPath shape = tlRoundedPath(box, 9);
    p.fillPath(shape, fillColor());
    // The outline fades as the fill comes in: at a tween value of 0.25 it has 0.75 opacity, and at
    // 1 it is skipped.
    const qreal border = 1 - m_selection->value();
    if (border > 0) {
        p.setPen(QPen(tlWithAlpha(c.border, border), 1));
        p.setBrush(Qt::NoBrush);
        // Half a pixel inward puts the 1 pixel pen wholly inside the widget, where it stays sharp;
        // the radius shrinks by the same half to run parallel to the fill's edge.
        p.drawPath(tlRoundedPath(box.adjusted(0.5, 0.5, -0.5, -0.5), 8.5));
    }
    // Painted over the fill and under the label, so the press and hover effect does not tint the
    // text.
    tlPaintInk(p, this, shape, inkState());
    tlDrawTextLine(p, box.adjusted(12, 0, -12, 0), kChipLabel, text(), Qt::AlignCenter, textColor());
}

// --- HomeMineSegment ----------------------------------------------------------------------------------

HomeMineSegment::HomeMineSegment(const QString& label, bool selected, QWidget* parent)
    : TlButtonBase(1, parent), m_selected(selected), m_selection(new TlTween(selected ? 1 : 0, this)) {
    setText(label);
    setCheckable(true);
    setChecked(selected);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // The segment connects no action of its own; HomeToMeOrByMe listens to its clicks.
    connect(m_selection, &TlTween::changed, this, [this] { update(); });
}

void HomeMineSegment::setSelected(bool selected) {
    if (selected == m_selected) return;
    m_selected = selected;
    setChecked(selected);
    m_selection->animateTo(selected ? 1 : 0, TlMotion::of(this, kColourMs));
    announceSelection(this);
    update();
}

QColor HomeMineSegment::fillColor() const {
    const TlColors& c = TlTheme::of(this).colors();
    // Unselected means fully transparent, not a second colour: the box that HomeToMeOrByMe paints
    // behind shows through.
    return tlWithAlpha(c.surface, m_selection->value());
}

QColor HomeMineSegment::textColor() const {
    const TlColors& c = TlTheme::of(this).colors();
    return tlLerpColor(c.text3, c.text, m_selection->value());
}

QSize HomeMineSegment::sizeHint() const {
    return QSize(int(std::ceil(tlTextWidth(kChipLabel, text()))) + 24, int(std::ceil(kChipLabel.lineHeight())) + 10);
}

void HomeMineSegment::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box(rect());
    const QPainterPath shape = tlRoundedPath(box, 8);
    p.fillPath(shape, fillColor());
    tlPaintInk(p, this, shape, inkState());
    tlDrawTextLine(p, box.adjusted(12, 0, -12, 0), kChipLabel, text(), Qt::AlignCenter, textColor());
}

// --- HomeToMeOrByMe -----------------------------------------------------------------------------------

HomeToMeOrByMe::HomeToMeOrByMe(bool assignedByMe, std::function<void(bool)> action, QWidget* parent)
    : QWidget(parent),
      m_toMe(new HomeMineSegment(QString(), !assignedByMe, this)),
      m_byMe(new HomeMineSegment(QString(), assignedByMe, this)) {
    // The 3 pixel margin leaves a rim of the box visible around the chosen segment.
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(3, 3, 3, 3);
    row->setSpacing(2);
    row->addWidget(m_toMe);
    row->addWidget(m_byMe);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // Both click handlers need the one callable, which can be moved only once, so they share it
    // through a pointer. It lives as long as either connection.
    auto run = std::make_shared<std::function<void(bool)>>(std::move(action));
    connect(m_toMe, &QAbstractButton::clicked, this, [run] {
        // Calling an empty std::function would throw, so a switch built without an action ignores
        // presses.
        if (*run) (*run)(false);
    });
    connect(m_byMe, &QAbstractButton::clicked, this, [run] {
        if (*run) (*run)(true);
    });
    // The segments are built with empty labels and get their words here. Their fixed width comes
    // from the text, hence the new layout after it is set.
    tlBindTexts(this, [this](const AppLocalizations& l10n) {
        m_toMe->setText(l10n.assignedToMe());
        m_byMe->setText(l10n.deskAssignedByMe());
        m_toMe->updateGeometry();
        m_byMe->updateGeometry();
    });
}

// The two sides get opposite values, as in the constructor, so one of them is chosen at any time.
// A side whose value stays the same ignores the call.
void HomeToMeOrByMe::setAssignedByMe(bool assignedByMe) {
    m_toMe->setSelected(!assignedByMe);
    m_byMe->setSelected(assignedByMe);
}

void HomeToMeOrByMe::paintEvent(QPaintEvent*) {
    const TlColors& c = TlTheme::of(this).colors();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillPath(tlRoundedPath(QRectF(rect()), 10), c.surface2);
}

}  // namespace tallowen
