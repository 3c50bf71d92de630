/*
 * Builds the shared frame and small pieces of the Home cards. A section swaps loading, error and
 * data faces inside one state switcher, and m_face names the current one, so each show method can
 * tell whether anything has to change. A group header reports presses through its callback and
 * waits for setExpanded() to change its look, while a tween drives the chevron that paintEvent()
 * draws. A group body chooses between a list card and an empty card once, when it is built.
 */
#include "features/home/presentation/home_widget_helpers.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include "core/theme/tl_motion.h"
#include "core/theme/tl_theme.h"
#include "core/widgets/tl_cards.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_motion_widgets.h"
#include "core/widgets/tl_paint.h"
#include "core/widgets/tl_pill.h"
#include "core/widgets/tl_section_title.h"
#include "core/widgets/tl_state_views.h"
#include "core/widgets/tl_text_binding.h"
#include "core/widgets/tl_texts.h"
#include "l10n/gen/app_localizations.h"

namespace tallowen {

HomeSectionBase::HomeSectionBase(const QString& title, QWidget* trailing, std::function<void()> retry,
                                 QWidget* parent)
    : QWidget(parent), m_switcher(new TlStateSwitcher), m_retry(std::move(retry)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(TlTheme::of(this).metrics().titleGap);
    if (!title.isEmpty()) {
        m_title = new TlSectionTitle(title);
        if (trailing) m_title->setTrailing(trailing);
        column->addWidget(m_title);
    } else {
        // The section owns `trailing`, and without a title line nothing else would take it, so it
        // is freed here. Deleting null does nothing.
        delete trailing;
    }
    column->addWidget(m_switcher);
    showLoading();
}

void HomeSectionBase::showLoading() {
    // A repeated call keeps the present skeleton. The retry button belongs to the error card being
    // replaced, so its pointer is cleared as well.
    if (m_face == QLatin1String("loading")) return;
    m_face = QStringLiteral("loading");
    m_retryButton = nullptr;
    m_switcher->setChild(false, new TlSkeletonList(2));
}

void HomeSectionBase::showError() {
    if (m_face == QLatin1String("error")) return;
    m_face = QStringLiteral("error");
    auto* card = new TlCard;
    auto* content = new QWidget;
    auto* row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    auto* message = new TlLabel;
    message->setStyleRole(&TlTextTheme::bodySmall);
    message->setWrapping(true);
    row->addWidget(message, 1);
    m_retryButton = new TlTextButton(QString());
    connect(m_retryButton, &QAbstractButton::clicked, this, [this] {
        if (m_retry) m_retry();
    });
    row->addWidget(m_retryButton, 0, Qt::AlignVCenter);
    TlTextButton* button = m_retryButton;
    tlBindTexts(content, [message, button](const AppLocalizations& l10n) {
        message->setText(l10n.widgetLoadFailed());
        button->setText(l10n.tryAgain());
        button->updateGeometry();
    });
    card->setChild(content);
    m_switcher->setChild(false, card);
}

void HomeSectionBase::showData(QWidget* content) {
    m_face = QStringLiteral("data");
    m_retryButton = nullptr;
    // A builder that updated and returned the shown widget leaves the switcher alone; only a new
    // widget is handed over, under the key true that sets data apart from the other two faces.
    if (content != m_switcher->currentChild()) m_switcher->setChild(true, content);
}

// HomeSection asks for this before showData() changes m_face, so a builder receives null after a
// loading or error face and does not mistake that face's widget for its own.
QWidget* HomeSectionBase::dataWidget() const {
    return m_face == QLatin1String("data") ? m_switcher->currentChild() : nullptr;
}

QWidget* homeEmptyCard(const QString& asset, const QString& title, const QString& message) {
    auto* card = new TlCard;
    card->setChild(new TlEmptyState(title, TlEmptyState::Options{.message = message, .asset = asset, .compact = true}));
    return card;
}

HomeGroupHeader::HomeGroupHeader(const QString& title, TlTone tone, int count, bool expanded,
                                 std::function<void()> onTap, QWidget* parent)
    : TlButtonBase(1, parent),
      m_expanded(expanded),
      m_turn(new TlTween(expanded ? 1 : 0, this)),
      m_title(new TlLabel(title)),
      m_count(new TlPill(QString::number(count), tone)) {
    setText(title);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(8, 8, 8, 8);
    row->setSpacing(8);
    row->addSpacing(22);  // the chevron, painted
    m_title->setFixedStyle(TlTheme::of(this).text().section, &TlColors::text);
    m_title->setMinimumWidth(0);
    m_title->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(m_title, 1);
    m_count->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(m_count, 0, Qt::AlignVCenter);
    connect(m_turn, &TlTween::changed, this, qOverload<>(&QWidget::update));
    connect(this, &QAbstractButton::clicked, this, [onTap = std::move(onTap)] {
        if (onTap) onTap();
    });
}

void HomeGroupHeader::setExpanded(bool expanded) {
    if (m_expanded == expanded) return;
    m_expanded = expanded;
    m_turn->animateTo(expanded ? 1 : 0, TlMotion::of(this, 250));
    // Both flags are marked because expanded and collapsed flip together. m_expanded already holds
    // the new value, so accessibleState() answers with the new state when it is asked.
    QAccessible::State changed;
    changed.expanded = true;
    changed.collapsed = true;
    tlNotifyStateChanged(this, changed);
}

qreal HomeGroupHeader::chevronAngle() const {
    // The tween's 0 to 1 maps to -90 to 0 degrees: halfway, at 0.5, the angle is (0.5 - 1) * 90 =
    // -45.
    return (m_turn->value() - 1) * 90;
}

QString HomeGroupHeader::accessibleNameText() const {
    return m_title->text() + QStringLiteral(", ") + m_count->label();
}

void HomeGroupHeader::accessibleState(QAccessible::State& state) const {
    TlButtonBase::accessibleState(state);
    state.expandable = true;
    state.expanded = m_expanded;
    state.collapsed = !m_expanded;
}

void HomeGroupHeader::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    tlPaintInk(p, this, tlRoundedPath(QRectF(rect()), 12), inkState());
    // The box fills the 22 px kept free after the 8 px margin, centred vertically: at a height of
    // 40 it spans y from 9 to 31. Moving the origin to its centre makes the chevron turn on the
    // spot.
    const QRectF box(8, height() / 2.0 - 11, 22, 22);
    p.translate(box.center());
    p.rotate(chevronAngle());
    p.translate(-box.center());
    TlIcons::expandMore.paint(p, box, 22, TlTheme::of(this).colors().text3);
}

HomeGroupBody::HomeGroupBody(const QList<QWidget*>& rows, QWidget* parent) : QWidget(parent), m_empty(rows.isEmpty()) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    if (m_empty) {
        auto* card = new TlCard;
        auto* label = new TlLabel;
        label->setStyleRole(&TlTextTheme::bodySmall);
        tlBindTexts(label, [label](const AppLocalizations& l10n) { label->setText(l10n.emptyGroup()); });
        card->setChild(label);
        column->addWidget(card);
        return;
    }
    auto* list = new TlListCard;
    list->setRows(rows);
    column->addWidget(list);
}

// The wrapper tolerates an empty callback, since calling an empty std::function throws. The link
// is returned without a parent, so the caller has to place it.
TlTextButton* homeLink(const QString& label, std::function<void()> onPress) {
    auto* link = new TlTextButton(label, &TlTextTheme::body);
    link->setMinimumHeight(30);
    QObject::connect(link, &QAbstractButton::clicked, link, [onPress = std::move(onPress)] {
        if (onPress) onPress();
    });
    return link;
}

}  // namespace tallowen
