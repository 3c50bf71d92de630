/*
 * Builds and paints a small card of toggle buttons that reports clicks through two callbacks and
 * changes no text itself. The constructor lays out the mark buttons in the order of
 * kDocBubbleMarks and then the link button, and setState relies on that order to light them. The
 * widget is larger than the visible card by the margins in m_shadow, which layout, placing and
 * painting all have to take into account. The owner sets the callbacks, then calls setState and
 * place before showing the card.
 */
#include "features/docs/presentation/doc_format_bubble.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

#include "core/theme/tl_icon.h"
#include "core/theme/tl_shadow.h"
#include "core/theme/tl_theme.h"
#include "core/widgets/tl_icon_button.h"
#include "core/widgets/tl_texts.h"
#include "l10n/gen/app_localizations.h"

namespace tallowen {

namespace {

constexpr int kBubblePad = 4;
constexpr qreal kButton = 30;
constexpr qreal kIcon = 18;

}  // namespace

TlIcon docMarkIcon(DocMark mark) {
    switch (mark) {
    case DocMark::bold: return TlIcon(0xe238);
    case DocMark::italic: return TlIcon(0xe23f);
    case DocMark::underline: return TlIcon(0xe249);
    case DocMark::strike: return TlIcon(0xe257);
    case DocMark::code: return TlIcon(0xe86f);
    }
    return {};
}

QString docMarkLabel(const AppLocalizations& l10n, DocMark mark) {
    switch (mark) {
    case DocMark::bold: return l10n.docsBold();
    case DocMark::italic: return l10n.docsItalic();
    case DocMark::underline: return l10n.docsUnderline();
    case DocMark::strike: return l10n.docsStrike();
    case DocMark::code: return l10n.docsInlineCode();
    }
    return {};
}

// Climbs while the ancestors give the same theme, and stops below the first one with another theme
// or on the first one that is a window. Null in gives null out, and a widget without a parent is
// its own host.
QWidget* docPopupHost(QWidget* from) {
    if (!from) return nullptr;
    const TlTheme* theme = TlTheme::find(from);
    QWidget* host = from;
    for (QWidget* up = from->parentWidget(); up; up = up->parentWidget()) {
        if (TlTheme::find(up) != theme) break;
        host = up;
        if (up->isWindow()) break;
    }
    return host;
}

DocFormatBubble::DocFormatBubble(QWidget* parent) : QFrame(parent) {
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_ShowWithoutActivating);
    const AppLocalizations& l10n = tlCatalogue(this);
    setAccessibleName(l10n.docsFormatting());
    auto* row = new QHBoxLayout(this);
    // Room around the card for its shadow.
    const QMarginsF reach = tlShadowExtent(TlTheme::of(this).colors().shadowMd);
    // Rounded up, so that a reach of 7.2 reserves 8 pixels and the shadow is not cut at the
    // widget's edge.
    m_shadow = QMargins(int(std::ceil(reach.left())), int(std::ceil(reach.top())), int(std::ceil(reach.right())),
                        int(std::ceil(reach.bottom())));
    row->setContentsMargins(kBubblePad + m_shadow.left(), kBubblePad + m_shadow.top(),
                            kBubblePad + m_shadow.right(), kBubblePad + m_shadow.bottom());
    row->setSpacing(2);
    const auto add = [this, row](const TlIcon& icon, const QString& label, std::function<void()> run) {
        auto* button = new TlIconButton(icon, label, kButton, this);
        button->setStyle(TlIconButtonStyle::ghost);
        button->setIconSize(kIcon);
        button->setFocusPolicy(Qt::NoFocus);
        // A click flips a checkable button by itself before the callback runs; setState brings it
        // back in step with the text.
        button->setCheckable(true);
        connect(button, &QAbstractButton::clicked, this, [run = std::move(run)] { run(); });
        row->addWidget(button);
        m_buttons.append(button);
    };
    for (DocMark mark : kDocBubbleMarks) {
        add(docMarkIcon(mark), docMarkLabel(l10n, mark), [this, mark] {
            if (onMark) onMark(mark);
        });
    }
    add(kDocLinkIcon, l10n.docsLinkTitle(), [this] {
        if (onLink) onLink();
    });
    setState(0, false);
    resize(sizeHint());
}

void DocFormatBubble::setState(int marks, bool link) {
    m_marks = marks;
    m_link = link;
    // With five marks, buttons 0 to 4 read the mask and button 5 reads the link flag.
    for (qsizetype i = 0; i < m_buttons.size(); ++i) {
        const bool on =
            i < qsizetype(std::size(kDocBubbleMarks)) ? (marks & markBit(kDocBubbleMarks[i])) != 0 : link;
        m_buttons[i]->setChecked(on);
        m_buttons[i]->setIconColorRole(on ? &TlColors::primary : &TlColors::text2);
    }
}

// The card's edge, not the shadow's, keeps the gap. With a selection at y 100, a height of 50 and
// a bottom shadow of 8, top is 100 - 6 - 50 + 8 = 52, and the card ends at 52 + 50 - 8 = 94.
void DocFormatBubble::place(const QRect& selection) {
    const QWidget* host = parentWidget();
    if (!host) return;
    resize(sizeHint());
    // The card (without its shadow's room) sits kGap away from the selection.
    int top = selection.top() - kGap - height() + m_shadow.bottom();
    if (top + m_shadow.top() < 0) top = selection.bottom() + kGap - m_shadow.top();  // no room above
    // The inner max keeps the upper bound from falling below the lower one, which std::clamp does
    // not allow, when the parent is smaller than the card.
    top = std::clamp(top, -m_shadow.top(), std::max(0, host->height() - height() + m_shadow.bottom()));
    const int cardWidth = width() - m_shadow.left() - m_shadow.right();
    const int cardLeft =
        std::clamp(selection.center().x() - cardWidth / 2, 4, std::max(4, host->width() - cardWidth - 4));
    move(cardLeft - m_shadow.left(), top);
}

void DocFormatBubble::paintEvent(QPaintEvent*) {
    const TlColors& colors = TlTheme::of(this).colors();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF card = QRectF(rect().marginsRemoved(m_shadow));
    tlPaintShadows(p, card, 8, colors.shadowMd);
    QPainterPath shape;
    // Half a pixel in, so that the one-pixel border falls on whole pixels and stays sharp.
    shape.addRoundedRect(card.adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    // On a dark page the raised card is lifted by a lighter fill, where a shadow hardly shows.
    const QColor fill = TlTheme::of(this).isDark() ? tlOver(tlWithAlpha(colors.text, 0.08), colors.surface)
                                                   : colors.surface;
    p.fillPath(shape, fill);
    p.setPen(QPen(colors.border, 1));
    p.drawPath(shape);
}

}  // namespace tallowen
