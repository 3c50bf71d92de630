/*
 * Lays out a page header from a back button and a column with the title and subtitle, then paints
 * the theme's background behind them. A click on the button is passed on as `backRequested`, so
 * whoever listens decides what going back means. The setters only hand text or visibility to these
 * child widgets, and the button stays hidden until `setCanGoBack(true)`.
 */
#include "core/widgets/tl_bar.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include "core/theme/tl_theme.h"
#include "core/widgets/tl_accessible.h"
#include "core/widgets/tl_icon_button.h"
#include "core/widgets/tl_label.h"

namespace tallowen {

TlBar::TlBar(const QString& title, const QString& subtitle, QWidget* parent)
    : QWidget(parent),
      m_back(new TlIconButton(TlIcons::chevronLeft, QString(), 44)),
      m_title(new TlLabel(title)),
      m_subtitle(new TlLabel(subtitle)) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 4, 12, 6);
    row->setSpacing(0);
    m_back->setStyle(TlIconButtonStyle::surface);
    m_back->setIconSize(26);
    m_back->hide();
    row->addWidget(m_back, 0, Qt::AlignVCenter);
    row->addSpacing(8);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(0);
    m_title->setStyleRole(&TlTextTheme::titleMedium);
    tlSetAccessibleRole(m_title, QAccessible::Heading);
    m_subtitle->setStyleRole(&TlTextTheme::caption, &TlColors::text3);
    // An empty subtitle is hidden, not left blank, so it takes no room in the column and the two
    // stretches centre the title alone.
    m_subtitle->setVisible(!subtitle.isEmpty());
    texts->addStretch(1);
    texts->addWidget(m_title);
    texts->addWidget(m_subtitle);
    texts->addStretch(1);
    row->addLayout(texts, 1);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(m_back, &TlIconButton::clicked, this, &TlBar::backRequested);
    updateBackTooltip();
}

void TlBar::setTitle(const QString& title) {
    m_title->setText(title);
}

void TlBar::setSubtitle(const QString& subtitle) {
    m_subtitle->setText(subtitle);
    m_subtitle->setVisible(!subtitle.isEmpty());
}

void TlBar::setCanGoBack(bool canGoBack) {
    m_back->setVisible(canGoBack);
}

void TlBar::updateBackTooltip() {
    // Qt's own translated text of a back button.
    const QString tip = QCoreApplication::translate("QFileDialog", "Back");
    m_back->setToolTip(tip);
    m_back->setAccessibleName(tip);
}

QSize TlBar::sizeHint() const {
    // The layout decides the width; with the Fixed vertical policy, 64 is also the height that a
    // layout gives the bar.
    return QSize(QWidget::sizeHint().width(), 64);
}

void TlBar::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), TlTheme::of(this).colors().background);
}

bool TlBar::event(QEvent* e) {
    // The tooltip holds text translated earlier, so a change of language has to fetch it again.
    if (e->type() == QEvent::LanguageChange) updateBackTooltip();
    return QWidget::event(e);
}

}  // namespace tallowen
