/*
 * Draws an on/off switch and a settings row that holds one. A tap changes no value by itself:
 * TlSwitch emits changeRequested and TlSwitchRow emits changed, with the opposite of the value
 * shown, and the picture moves once the caller answers with setValue. The row stores no value of
 * its own but reads and writes the switch's, and passes the switch's requests on through its own
 * signal. setValue runs a tween between 0 and 1, and its steps repaint the track colour and the
 * thumb's place.
 */
#include "core/widgets/tl_switch.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

#include "core/theme/tl_motion.h"
#include "core/theme/tl_shadow.h"
#include "core/theme/tl_theme.h"
#include "core/widgets/tl_label.h"

namespace tallowen {

TlSwitch::TlSwitch(QWidget* parent) : TlButtonBase(1, parent), m_position(new TlTween(0, this)) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // The button base must not flip a checked state on a click, as m_value is the state shown and
    // only setValue writes it.
    setCheckable(false);
    connect(m_position, &TlTween::changed, this, [this] { update(); });
    connect(this, &QAbstractButton::clicked, this, [this] { emit changeRequested(!m_value); });
}

void TlSwitch::setValue(bool value) {
    if (value == m_value) return;
    m_value = value;
    m_position->animateTo(value ? 1 : 0, TlMotion::of(this, 200), TlCurves::standard());
    // This state names the flags that changed, not their new values, so checked is true here also
    // when the switch goes off. accessibleState gives the value itself.
    QAccessible::State changed;
    changed.checked = true;
    tlNotifyStateChanged(this, changed);
    update();
}

void TlSwitch::setBusy(bool busy) {
    if (busy == m_busy) return;
    m_busy = busy;
    setCursor(busy ? Qt::BusyCursor : Qt::PointingHandCursor);
    QAccessible::State changed;
    changed.busy = true;
    tlNotifyStateChanged(this, changed);
    update();
}

void TlSwitch::accessibleState(QAccessible::State& state) const {
    TlButtonBase::accessibleState(state);
    state.checkable = true;
    state.checked = m_value;
    state.busy = m_busy;
    // Replaces whatever the base put into disabled, so a busy switch counts as disabled only when
    // the widget really is.
    if (m_busy) state.disabled = !isEnabled();  // busy, not disabled
}

QStringList TlSwitch::accessibleActions() const {
    // A busy switch still lists its actions; only a disabled one has none.
    if (!isEnabled()) return {};
    return {QAccessibleActionInterface::toggleAction(), QAccessibleActionInterface::pressAction()};
}

void TlSwitch::paintEvent(QPaintEvent*) {
    const TlTheme& theme = TlTheme::of(this);
    const TlSwitchTheme& s = theme.components().switches;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Disabled wins over busy, so the two fades never multiply.
    if (!isEnabled()) p.setOpacity(0.5);
    else if (m_busy) p.setOpacity(0.65);
    // The track keeps its 51 by 31 size and is centred if the widget is given more room.
    const QRectF track = QRectF(0, 0, 51, 31).translated((width() - 51) / 2.0, (height() - 31) / 2.0);
    const qreal t = m_position->value();
    p.setPen(Qt::NoPen);
    p.setBrush(tlLerpColor(s.trackOff, s.trackOn, t));
    p.drawRoundedRect(track, track.height() / 2, track.height() / 2);
    const qreal d = 27;
    // The thumb keeps a gap of 2 at both ends. It travels 51 - 4 - 27 = 20, so its left edge goes
    // from 2 (off) to 22 (on), where its right edge is at 49 of 51.
    const QRectF thumb(track.left() + 2 + t * (track.width() - 4 - d), track.top() + 2, d, d);
    const QColor shade = TlTheme::of(this).colors().shade;
    const TlShadowList thumbShadow = {{tlWithAlpha(shade, 0.15), {0, 3}, 8, 0},
                                      {tlWithAlpha(shade, 0.06), {0, 3}, 1, 0}};
    tlPaintShadows(p, thumb, d / 2, thumbShadow);
    p.setBrush(s.thumb);
    p.drawEllipse(thumb);
    // Of the ink state only the keyboard focus is passed on, so hover and press leave no tint on
    // the track.
    tlPaintInk(p, this, tlRoundedPath(track, track.height() / 2), TlInkState{false, false, inkState().keyboardFocus});
}

// The tinted square in front of a row's texts. Its icon and tone are plain fields that setIcon
// overwrites, and it must be repainted after that. The colours are looked up at each paint, so
// they follow the theme.
class TlSwitchRow::IconTile : public QWidget {
public:
    IconTile(TlIcon icon, TlTone tone) : m_icon(icon), m_tone(tone) { setFixedSize(34, 34); }
    TlIcon m_icon;
    TlTone m_tone;

protected:
    void paintEvent(QPaintEvent*) override {
        const TlPillColors c = tlToneColors(TlTheme::of(this).colors(), m_tone);
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.fillPath(tlRoundedPath(QRectF(rect()), 11), c.background);
        m_icon.paint(p, QRectF(rect()), 18, c.foreground);
    }
};

TlSwitchRow::TlSwitchRow(const QString& title, const QString& subtitle, QWidget* parent)
    : QWidget(parent),
      m_title(new TlLabel(title)),
      m_subtitle(new TlLabel(subtitle)),
      m_switch(new TlSwitch) {
    // Repaints the row as the pointer enters and leaves; paintEvent reads underMouse() for the
    // tint.
    setAttribute(Qt::WA_Hover);
    setMinimumHeight(66);
    setCursor(Qt::PointingHandCursor);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 10, 16, 10);
    row->setSpacing(12);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->setContentsMargins(0, 0, 0, 0);
    m_title->setStyleRole(&TlTextTheme::section, &TlColors::text);
    // A title longer than the row beside its switch takes a second line rather than losing its end
    // (German and Albanian titles in a narrow dialog column).
    m_title->setWrapping(true);
    m_subtitle->setFixedStyle(tlTextRoles().caption.withHeight(1.4), &TlColors::text3);
    m_subtitle->setWrapping(true);
    // Without a subtitle the title alone sits centred beside the switch.
    if (subtitle.isEmpty()) m_subtitle->hide();
    // The texts stand together, centred beside the switch, whatever height the row is given.
    texts->addStretch(1);
    texts->addWidget(m_title);
    texts->addWidget(m_subtitle);
    texts->addStretch(1);
    // The texts take the width that the switch leaves over.
    row->addLayout(texts, 1);
    row->addWidget(m_switch, 0, Qt::AlignVCenter);
    // Signal to signal: a click or key press on the switch itself reaches the caller just as a tap
    // on the row does.
    connect(m_switch, &TlSwitch::changeRequested, this, &TlSwitchRow::changed);
    // The name belongs on the control that takes the focus and the key presses.
    m_switch->setAccessibleName(title);
    m_switch->setAccessibleDescription(subtitle);
}

void TlSwitchRow::setTexts(const QString& title, const QString& subtitle) {
    m_title->setText(title);
    m_subtitle->setText(subtitle);
    // A hidden label takes no room in the layout, so the title is centred again when the subtitle
    // becomes empty.
    m_subtitle->setHidden(subtitle.isEmpty());
    m_switch->setAccessibleName(title);
    m_switch->setAccessibleDescription(subtitle);
}

bool TlSwitchRow::value() const {
    return m_switch->value();
}
void TlSwitchRow::setValue(bool value) {
    m_switch->setValue(value);
}

void TlSwitchRow::setInteractive(bool interactive) {
    m_interactive = interactive;
    m_switch->setEnabled(interactive);
    if (interactive)
        setCursor(Qt::PointingHandCursor);
    else
        unsetCursor();
    update();
}

void TlSwitchRow::setIcon(const TlIcon& icon, TlTone tone) {
    // A null icon removes the tile, and deleting the widget also takes it out of the layout.
    if (icon.isNull()) {
        delete m_tile;
        m_tile = nullptr;
        return;
    }
    if (!m_tile) {
        m_tile = new IconTile(icon, tone);
        // The cast holds because the constructor gives the row a QHBoxLayout. Index 0 puts the
        // tile before the texts.
        static_cast<QHBoxLayout*>(layout())->insertWidget(0, m_tile, 0, Qt::AlignVCenter);
    }
    m_tile->m_icon = icon;
    m_tile->m_tone = tone;
    m_tile->update();
}

void TlSwitchRow::setBoxed(bool boxed) {
    m_boxed = boxed;
    update();
}

void TlSwitchRow::paintEvent(QPaintEvent*) {
    const TlColors& c = TlTheme::of(this).colors();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal radius = m_boxed ? 20 : 0;
    const QPainterPath shape = tlRoundedPath(QRectF(rect()), radius);
    if (m_boxed) p.fillPath(shape, c.surface);
    // No focus flag here, because the switch takes the focus and draws that mark itself.
    if (m_interactive) tlPaintInk(p, this, shape, TlInkState{underMouse(), m_mouseDown, false});
    if (m_boxed) {
        p.setPen(QPen(c.border, 1));
        p.setBrush(Qt::NoBrush);
        // Half a pixel in from the edge, a 1-pixel pen fills whole pixels inside the widget
        // instead of being cut in half. The radius shrinks by the same 0.5 (20 to 19.5) to stay
        // parallel with the fill.
        p.drawPath(tlRoundedPath(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius - 0.5));
    }
}

void TlSwitchRow::mousePressEvent(QMouseEvent* event) {
    if (m_interactive && event->button() == Qt::LeftButton) {
        m_mouseDown = true;
        update();
        return;
    }
    QWidget::mousePressEvent(event);
}

void TlSwitchRow::mouseReleaseEvent(QMouseEvent* event) {
    // A release counts only after a press that began on the row.
    if (m_interactive && event->button() == Qt::LeftButton && m_mouseDown) {
        m_mouseDown = false;
        update();
        // Letting go outside the row cancels the tap. The pressed state is already cleared, so a
        // handler finds the row at rest.
        if (rect().contains(event->position().toPoint())) emit changed(!value());
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

}  // namespace tallowen
