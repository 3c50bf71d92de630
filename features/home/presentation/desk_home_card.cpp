/*
 * Lays out and paints the frame of a Home card and the parts that go in it. DeskHomeCard sets a
 * title, an optional info tip and the options menu above a body it is handed. DeskHomeStatesBase
 * can be that body: it holds one face at a time and deletes the old one when another is shown. Its
 * error face is a DeskHomeMessage whose button runs the retry callback. Texts are replaced in
 * place through setTexts, setText and setTitle, so a change of language keeps the widgets.
 */
#include "features/home/presentation/desk_home_card.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QPainter>
#include <QToolTip>
#include <QVBoxLayout>

#include "core/theme/tl_theme.h"
#include "core/widgets/tl_button.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_paint.h"
#include "core/widgets/tl_spinner.h"
#include "core/widgets/tl_text_binding.h"
#include "core/widgets/tl_texts.h"
#include "l10n/gen/app_localizations.h"

namespace tallowen {

namespace {

constexpr TlIcon kInfoOutline{0xe88f};  // info_outline
constexpr int kTipWidth = 320;

}  // namespace

DeskHomeMessage::DeskHomeMessage(const QString& title, const std::optional<QString>& body,
                                 std::optional<Action> action, QWidget* parent)
    : QWidget(parent), m_title(new TlLabel(title)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 16, 12, 16);
    column->setSpacing(0);
    // The title's style is settled here by whether a body exists; setTexts does not choose it
    // again.
    m_title->setFixedStyle((body ? tlTextRoles().bodyStrong : tlTextRoles().body), &TlColors::text2);
    m_title->setWrapping(true);
    m_title->setAlignment(Qt::AlignHCenter);
    column->addWidget(m_title);
    if (body) {
        column->addSpacing(4);
        m_body = new TlLabel(*body);
        m_body->setStyleRole(&TlTextTheme::caption, &TlColors::text3);
        m_body->setWrapping(true);
        m_body->setAlignment(Qt::AlignHCenter);
        column->addWidget(m_body);
    }
    if (action) {
        column->addSpacing(10);
        m_button = new TlButton(action->label, TlButtonVariant::secondary);
        m_button->setCompact(true);
        m_button->setMinimumButtonHeight(30);
        m_button->setFixedHeight(30);
        // An action with an empty function still gets its button, and a click then does nothing.
        connect(m_button, &QAbstractButton::clicked, this, [run = std::move(action->run)] {
            if (run) run();
        });
        column->addWidget(m_button, 0, Qt::AlignHCenter);
    }
}

// Parts that were not built are skipped, so a caller can pass an empty string for them, as
// showError does for the body.
void DeskHomeMessage::setTexts(const QString& title, const QString& body, const QString& actionLabel) {
    m_title->setText(title);
    if (m_body) m_body->setText(body);
    if (m_button) {
        m_button->setText(actionLabel);
        m_button->updateGeometry();
    }
}

DeskHomeStatesBase::DeskHomeStatesBase(std::function<void()> retry, QWidget* parent)
    : QWidget(parent), m_column(new QVBoxLayout(this)), m_retry(std::move(retry)) {
    m_column->setContentsMargins(0, 0, 0, 0);
    showLoading();
}

// Takes the widget into the layout and deletes the face before it, along with everything inside
// that face. A widget that must survive the change has to be moved out first. Passing the widget
// already shown keeps it, which lets a builder update its content and return the same pointer.
void DeskHomeStatesBase::show(const QString& face, QWidget* widget) {
    m_face = face;
    if (widget == m_shown) return;
    delete m_shown;
    m_shown = widget;
    m_column->addWidget(widget);
}

void DeskHomeStatesBase::showLoading() {
    // Repeated loading calls keep the running spinner instead of starting a new one. On the first
    // call, from the constructor, m_face is still empty and the spinner is built.
    if (m_face == QLatin1String("loading")) return;
    auto* box = new QWidget;
    box->setFixedHeight(120);
    auto* centre = new QVBoxLayout(box);
    centre->setContentsMargins(0, 0, 0, 0);
    centre->addWidget(new TlSpinner(22), 0, Qt::AlignCenter);
    show(QStringLiteral("loading"), box);
}

void DeskHomeStatesBase::showError() {
    if (m_face == QLatin1String("error")) return;
    const AppLocalizations& l10n = tlCatalogue(this);
    auto* message = new DeskHomeMessage(l10n.deskHwError(), std::nullopt,
                                        DeskHomeMessage::Action{l10n.deskHwRetry(), [this] {
                                                                    if (m_retry) m_retry();
                                                                }});
    tlBindTexts(message, [message](const AppLocalizations& texts) {
        message->setTexts(texts.deskHwError(), QString(), texts.deskHwRetry());
    });
    show(QStringLiteral("error"), message);
}

// Has no early return like the other two faces: each new value may bring different content, and
// show() sorts out whether the widget is the same.
void DeskHomeStatesBase::showData(QWidget* content) {
    show(QStringLiteral("data"), content);
}

DeskInfoTip::DeskInfoTip(const QString& text, QWidget* parent) : QWidget(parent), m_text(text) {
    tlEnsureAccessibility();
    setFixedSize(18, 18);
    setFocusPolicy(Qt::TabFocus);
    setToolTip(tooltipMarkup(text, QToolTip::font()));
}

void DeskInfoTip::setText(const QString& text) {
    m_text = text;
    setToolTip(tooltipMarkup(text, QToolTip::font()));
}

// The limit is 320 - 8 = 312 px: a text 312 px wide stays on one line, one of 313 px goes into a
// table 312 px wide and wraps. The raw text is measured, since an escape such as "&lt;" shows as a
// single character.
QString DeskInfoTip::tooltipMarkup(const QString& text, const QFont& font) {
    const QString escaped = text.toHtmlEscaped();
    // Rich text either way, so that nothing in the text is read as markup.
    if (QFontMetricsF(font).horizontalAdvance(text) <= kTipWidth - 8) return QStringLiteral("<qt>%1</qt>").arg(escaped);
    // The text is filled in last, so a "%1" inside it is not taken for a place marker by a later
    // arg call.
    return QStringLiteral("<qt><table width=\"%1\"><tr><td>%2</td></tr></table></qt>").arg(kTipWidth - 8).arg(escaped);
}

void DeskInfoTip::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (tlShowsFocusMark(this)) tlPaintFocusMark(p, this, tlRoundedPath(QRectF(rect()), 9));
    kInfoOutline.paint(p, QRectF(rect()), 14, TlTheme::of(this).colors().text3);
}

void DeskInfoTip::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    // The tip opens on focus only in keyboard input mode; the update() below repaints because the
    // focus mark depends on the focus.
    if (tlKeyboardInputMode()) QToolTip::showText(mapToGlobal(rect().bottomLeft()), toolTip(), this);
    update();
}

void DeskInfoTip::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    QToolTip::hideText();
    update();
}

DeskDot::DeskDot(const std::optional<QString>& hex, QWidget* parent) : QWidget(parent), m_hex(hex) {
    setFixedSize(8, 8);
}

// Without a hex text the colour is read from the theme at each call, so a repaint picks up the
// current theme.
QColor DeskDot::color() const {
    if (!m_hex) return TlTheme::of(this).colors().text3;
    return colorFromHex(*m_hex);
}

void DeskDot::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(color());
    p.drawEllipse(QRectF(0, 0, 8, 8));
}

DeskHomeCard::DeskHomeCard(HomeWidgetId id, HomeColumn column, const QString& title,
                           const std::optional<QString>& info, QList<DeskMenuEntry> entries, QWidget* body,
                           DeskWidgetMenuActions actions, QWidget* parent)
    : QWidget(parent),
      m_id(id),
      m_column(column),
      m_title(new TlLabel(title)),
      m_menu(new DeskWidgetMenu(id, column, title, std::move(entries), std::move(actions))),
      m_body(body) {
    // The top and right margins are 4 px smaller to let the menu sit further out. With a blockGap
    // of 16 the margins are 16 left, 12 top, 12 right and 16 bottom, and the body row adds 4 on
    // the right to come back to 16.
    const int padding = TlTheme::of(this).metrics().blockGap;
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(padding, padding - 4, padding - 4, padding);
    layout->setSpacing(10);
    auto* header = new QHBoxLayout;
    header->setSpacing(0);
    m_title->setStyleRole(&TlTextTheme::heading, &TlColors::text);
    m_title->setMinimumWidth(0);
    // Maximum stops the title from growing past its own width, so the info tip stays right beside
    // it; the minimum of 0 lets it shrink in a narrow card.
    m_title->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
    tlSetAccessibleRole(m_title, QAccessible::Heading);
    header->addWidget(m_title, 0, Qt::AlignVCenter);
    if (info) {
        header->addSpacing(6);
        m_info = new DeskInfoTip(*info);
        header->addWidget(m_info, 0, Qt::AlignVCenter);
    }
    header->addStretch(1);
    header->addWidget(m_menu, 0, Qt::AlignVCenter);
    layout->addLayout(header);
    if (m_body) {
        // The body keeps the right padding of the card, the header's menu sits a little further out.
        auto* bodyRow = new QHBoxLayout;
        bodyRow->setContentsMargins(0, 0, 4, 0);
        bodyRow->addWidget(m_body);
        layout->addLayout(bodyRow, 1);
    }
}

// The info text changes only if the card was built with a tip and a new text is given; a tip is
// neither added nor removed here.
void DeskHomeCard::setTitle(const QString& title, const std::optional<QString>& info) {
    m_title->setText(title);
    m_menu->setTitle(title);
    if (m_info && info) m_info->setText(*info);
}

void DeskHomeCard::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const TlColors& c = TlTheme::of(this).colors();
    p.setPen(QPen(c.border, 1));
    p.setBrush(c.surface);
    // The 1 px pen is centred on the path, so the half-pixel inset keeps the whole stroke inside:
    // on a card 200 px wide the path runs from 0.5 to 199.5 and the border covers 0 to 1 and 199
    // to 200.
    p.drawPath(tlRoundedPath(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12));
}

}  // namespace tallowen
