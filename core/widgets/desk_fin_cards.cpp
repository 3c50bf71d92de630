/*
 * Builds the pieces of a finance screen: a header with actions, boxed cards, a figure card, an
 * alert pill and an export button. The cards share one box painter, and their captions come from
 * one label helper. The header moves its actions between the title row and a wrapping row below as
 * its width changes. The figure card keeps its accessible name in step with its texts and presents
 * itself to assistive technology as a single node.
 */
#include "core/widgets/desk_fin_cards.h"

#include <QAccessibleWidget>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "core/theme/tl_theme.h"
#include "core/widgets/tl_accessible.h"
#include "core/widgets/tl_count_up.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_paint.h"
#include "core/widgets/tl_text_binding.h"
#include "core/widgets/tl_wrap_layout.h"
#include "l10n/gen/app_localizations.h"

namespace tallowen {

namespace {

constexpr TlIcon kDownloadIcon{0xf090};

// A surface box with a 1 px border, inside the widget's rectangle.
void paintBox(QWidget* widget, qreal radius) {
    const TlColors& c = TlTheme::of(widget).colors();
    QPainter p(widget);
    p.setRenderHint(QPainter::Antialiasing);
    // A 1 px pen is centred on its path, so the box is inset by half a pixel to keep the whole
    // border inside. On a widget 200 px wide the path runs from 0.5 to 199.5 and the stroke fills
    // the outermost pixels.
    const QRectF box = QRectF(widget->rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(QPen(c.border, 1));
    p.setBrush(c.surface);
    p.drawRoundedRect(box, radius, radius);
}

// The label is created without a parent; it gets one when the layout holding it is attached to a
// widget's layout, so a caller must add it to one.
TlLabel* styledLabel(const QString& text, const TlTextStyle& style, TlColorRole color) {
    auto* label = new TlLabel(text);
    label->setFixedStyle(style, color);
    return label;
}

}  // namespace

DeskFinHeader::DeskFinHeader(const QString& title, const std::optional<QString>& subtitle,
                             const QList<QWidget*>& actions, QWidget* parent)
    : QWidget(parent),
      m_title(styledLabel(title, tlTextRoles().headline,
                          &TlColors::text)),
      m_actions(actions) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 20, 24, 12);
    column->setSpacing(12);
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    auto* left = new QVBoxLayout;
    left->setContentsMargins(0, 0, 0, 0);
    left->setSpacing(2);
    tlSetAccessibleRole(m_title, QAccessible::Heading);
    // With an Ignored width the title's length does not set a minimum for the header, which can
    // therefore become narrow enough for the actions to move below.
    m_title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    left->addWidget(m_title);
    if (subtitle) {
        m_subtitle = styledLabel(*subtitle, tlTextRoles().body, &TlColors::text3);
        m_subtitle->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        left->addWidget(m_subtitle);
    }
    row->addLayout(left, 1);
    m_inline = new QHBoxLayout;
    m_inline->setContentsMargins(0, 0, 0, 0);
    m_inline->setSpacing(8);
    if (!actions.isEmpty()) row->addSpacing(8);
    row->addLayout(m_inline);
    // Attaching the row hands the labels, so far without a parent, to the header. The actions are
    // added afterwards, when the inline layout already belongs to it.
    column->addLayout(row);
    for (QWidget* action : actions) m_inline->addWidget(action, 0, Qt::AlignTop);
}

void DeskFinHeader::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (m_actions.isEmpty()) return;
    // Decided from the width alone (never from the layout's own result), so it cannot swing back and forth.
    int needed = 48 + std::min(m_title->sizeHint().width(), 240);
    for (QWidget* action : m_actions)
        if (!action->isHidden()) needed += 8 + action->sizeHint().width();
    placeActions(width() < needed);
}

void DeskFinHeader::placeActions(bool below) {
    // Most resizes do not cross the limit; returning here spares the actions a needless move
    // between layouts.
    if (below == actionsBelow()) return;
    // The lower row is made the first time it is needed and afterwards only shown or hidden. The
    // cast below relies on the constructor having installed a QVBoxLayout.
    if (below && !m_below) {
        m_below = new QWidget(this);
        auto* wrap = new TlWrapLayout(m_below, 8, 8);
        wrap->setContentsMargins(0, 0, 0, 0);
        static_cast<QVBoxLayout*>(layout())->addWidget(m_below);
    }
    // Moving a widget between layouts keeps its place in the focus chain.
    for (QWidget* action : m_actions) {
        // Adding a widget to a layout takes it out of its former one, so no removal is needed.
        // Going through m_actions keeps the order the same in both places.
        if (below) m_below->layout()->addWidget(action);
        else m_inline->addWidget(action, 0, Qt::AlignTop);
    }
    m_below->setVisible(below);
}

DeskFinCard::DeskFinCard(const QString& title, QWidget* child, QWidget* trailing, QWidget* parent)
    : QWidget(parent), m_title(styledLabel(title, tlTextRoles().heading, &TlColors::text)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(12);
    auto* head = new QHBoxLayout;
    head->setContentsMargins(0, 0, 0, 0);
    head->setSpacing(8);
    m_title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    head->addWidget(m_title, 1);
    // The trailing widget and the child are optional; a null one is skipped and leaves no gap.
    if (trailing) head->addWidget(trailing, 0, Qt::AlignVCenter);
    column->addLayout(head);
    if (child) column->addWidget(child);
    column->addStretch(1);  // stretched taller, the content stays at the top
}

void DeskFinCard::paintEvent(QPaintEvent*) {
    paintBox(this, 14);
}

DeskKpiCard::DeskKpiCard(const QString& caption, const QString& value, const QColor& valueColor, QWidget* parent)
    : QWidget(parent),
      m_caption(styledLabel(caption, tlTextRoles().caption, &TlColors::text3)),
      m_value(new TlCountUp(value)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 12, 16, 12);
    column->setSpacing(2);
    m_caption->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    m_value->setStyleRole(&TlTextTheme::headline);
    m_value->setColorOverride(valueColor);
    m_value->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    column->addWidget(m_caption);
    column->addWidget(m_value);
    // In a row of cards made as tall as the tallest (a figure over two lines), the texts stay at the top.
    column->addStretch(1);
    tlEnsureAccessibility();
    updateAccessibleText();
}

// Passes an invalid colour, meaning no fixed one, to the other constructor and then sets the role.
DeskKpiCard::DeskKpiCard(const QString& caption, const QString& value, TlColorRole valueRole, QWidget* parent)
    : DeskKpiCard(caption, value, QColor(), parent) {
    m_value->setStyleRole(&TlTextTheme::headline, valueRole);
}

void DeskKpiCard::setValueRole(TlColorRole role) {
    // The fixed colour from the constructor is cleared along with the role change, so the figure
    // does not keep both.
    m_value->setColorOverride(QColor());
    m_value->setStyleRole(&TlTextTheme::headline, role);
}

void DeskKpiCard::setValue(const QString& value) {
    m_value->setCountText(value);
    // The accessible name is a copy of both texts and has to be rebuilt after each new value.
    updateAccessibleText();
}

QString DeskKpiCard::caption() const {
    return m_caption->text();
}

QString DeskKpiCard::value() const {
    return m_value->text();
}

void DeskKpiCard::updateAccessibleText() {
    setAccessibleName(m_caption->text() + u' ' + m_value->text());
}

namespace {
// The card as one node: its name is caption and value, its texts are not announced on their own.
class KpiAccessible : public QAccessibleWidget {
public:
    explicit KpiAccessible(QWidget* card) : QAccessibleWidget(card, QAccessible::StaticText) {}
    // These four overrides belong together: a count of 0 has to agree with no child by index, by
    // position or by search, or the labels would turn up as nodes of their own.
    int childCount() const override { return 0; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
};
}  // namespace

QAccessibleInterface* DeskKpiCard::createAccessibleInterface() {
    return new KpiAccessible(this);
}

void DeskKpiCard::paintEvent(QPaintEvent*) {
    paintBox(this, 12);
}

DeskAlertPill::DeskAlertPill(const QString& text, const QColor& color, const QColor& background, QWidget* parent)
    : QWidget(parent), m_text(text), m_color(color), m_background(background) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAccessibleName(text);
}

namespace {
// Measuring and painting both use this style; if they differed, the text would no longer fit the
// pill.
TlTextStyle pillStyle() {
    return tlTextRoles().captionStrong;
}
}  // namespace

QSize DeskAlertPill::sizeHint() const {
    const TlTextStyle style = pillStyle();
    // The 16 and 4 px match the insets of 8 and 2 per side in paintEvent(). A text 41.3 px wide
    // gives 57.3, rounded up to 58 so that its end is not cut.
    return QSize(int(std::ceil(tlTextWidth(style, m_text) + 16)), int(std::ceil(style.lineHeight() + 4)));
}

QSize DeskAlertPill::minimumSizeHint() const {
    return sizeHint();
}

void DeskAlertPill::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillPath(tlRoundedPath(QRectF(rect()), 6), m_background);
    tlDrawTextLine(p, QRectF(rect()).adjusted(8, 2, -8, -2), pillStyle(), m_text, Qt::AlignLeft, m_color);
}

DeskFinExportButton::DeskFinExportButton(bool enabled, QWidget* parent)
    : TlButton(QString(), TlButtonVariant::primary, parent) {
    setCompact(true);
    setLeadingIcon(kDownloadIcon);
    setEnabled(enabled);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // The button starts with an empty text and gets its label from this binding. The size policy
    // is Fixed, so a label of another length needs updateGeometry() for the layout to ask for the
    // size again.
    tlBindTexts(this, [this](const AppLocalizations& l10n) {
        setText(l10n.deskFoExport());
        updateGeometry();
    });
}

}  // namespace tallowen
