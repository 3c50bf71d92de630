/*
 * Draws an inline text button and lays out a one-row heading that can carry such a button and one
 * more widget at its end. The title takes the spare width, which pushes both to the far edge. The
 * action button exists only while it has a label, and its clicks leave as the heading's own
 * `action` signal.
 */
#include "core/widgets/tl_section_title.h"

#include <QHBoxLayout>
#include <QPainter>
#include <cmath>

#include "core/theme/tl_theme.h"
#include "core/widgets/tl_accessible.h"
#include "core/widgets/tl_label.h"

namespace tallowen {

TlTextButton::TlTextButton(const QString& label, StyleRole role, QWidget* parent)
    : TlButtonBase(1, parent), m_role(role) {
    setText(label);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

TlTextStyle TlTextButton::labelStyle() const {
    return (TlTheme::of(this).text().*m_role).withWeight(600).withHeight(1.3);
}

QSize TlTextButton::sizeHint() const {
    // The 24 is the 12 pixels that paintEvent() leaves on each side, and rounding up keeps a
    // fraction from cutting the label: a width of 50.2 gives 75.
    return QSize(int(std::ceil(tlTextWidth(labelStyle(), text()) + 24)), 40);
}

void TlTextButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QPainterPath shape = tlRoundedPath(QRectF(rect()), height() / 2.0);
    tlPaintInk(p, this, shape, inkState());
    const TlColors& c = TlTheme::of(this).colors();
    tlDrawTextLine(p, QRectF(rect()).adjusted(12, 0, -12, 0), labelStyle().withColor(isEnabled() ? c.primaryText : c.text3),
                   text(), Qt::AlignHCenter);
}

TlSectionTitle::TlSectionTitle(const QString& title, bool small, QWidget* parent)
    : QWidget(parent), m_row(new QHBoxLayout(this)), m_title(new TlLabel(title)) {
    m_row->setContentsMargins(4, 4, 4, 0);
    m_row->setSpacing(0);
    if (small)
        m_title->setStyleRole(&TlTextTheme::bodyStrong, &TlColors::text2);
    else
        m_title->setStyleRole(&TlTextTheme::titleMedium);
    m_title->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    tlSetAccessibleRole(m_title, QAccessible::Heading);
    m_row->addWidget(m_title, 1);
}

void TlSectionTitle::setTitle(const QString& title) {
    m_title->setText(title);
}

void TlSectionTitle::setActionLabel(const QString& label) {
    if (label.isEmpty()) {
        delete m_action;
        m_action = nullptr;
        return;
    }
    if (!m_action) {
        m_action = new TlTextButton(label);
        connect(m_action, &TlTextButton::clicked, this, &TlSectionTitle::action);
        // Index 1 puts the button right after the title even when a trailing widget was set first;
        // that one then moves to index 2.
        m_row->insertWidget(1, m_action);
    }
    m_action->setText(label);
    m_action->updateGeometry();
}

void TlSectionTitle::setTrailing(QWidget* trailing) {
    delete m_trailing;
    m_trailing = trailing;
    if (trailing) m_row->addWidget(trailing);
}

}  // namespace tallowen
