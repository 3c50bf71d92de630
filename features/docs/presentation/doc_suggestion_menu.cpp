/*
 * Lays out and paints a vertical list by hand, without child widgets, and reports a clicked row
 * through onChoose. setContent replaces the whole state and then resizes, scrolls and repaints, so
 * the caller moves the highlight by calling it again with another index. Painting, hit testing and
 * the content height work from the same row constants and have to change together. m_scroll is the
 * number of pixels the content is shifted up, kept between 0 and the part that does not fit.
 */
#include "features/docs/presentation/doc_suggestion_menu.h"

#include "l10n/gen/app_localizations.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QWheelEvent>
#include <algorithm>

#include "core/theme/tl_icon.h"
#include "core/theme/tl_text_theme.h"
#include "core/theme/tl_theme.h"

namespace tallowen {

namespace {

constexpr int kMenuPad = 6;
constexpr int kHintHeight = 24;
constexpr int kRowHeight = 32;
constexpr int kEmptyHeight = 34;


}  // namespace

QString docKindLabel(const AppLocalizations& l10n, DocBlockKind kind) {
    switch (kind) {
    case DocBlockKind::heading1: return l10n.docsHeading1();
    case DocBlockKind::heading2: return l10n.docsHeading2();
    case DocBlockKind::heading3: return l10n.docsHeading3();
    case DocBlockKind::bullet: return l10n.docsBulletList();
    case DocBlockKind::numbered: return l10n.docsNumberedList();
    case DocBlockKind::check: return l10n.docsTaskList();
    case DocBlockKind::quote: return l10n.docsQuote();
    case DocBlockKind::callout: return l10n.docsCallout();
    case DocBlockKind::code: return l10n.docsCode();
    case DocBlockKind::divider: return l10n.docsDivider();
    // Paragraph leaves the switch and shares the fallback below.
    case DocBlockKind::paragraph: break;
    }
    return l10n.docsParagraph();
}

TlIcon docKindIcon(DocBlockKind kind) {
    switch (kind) {
    case DocBlockKind::paragraph: return TlIcon(0xe26c);
    case DocBlockKind::heading1: return TlIcon(0xe400);
    case DocBlockKind::heading2: return TlIcon(0xe401);
    case DocBlockKind::heading3: return TlIcon(0xe3fb);
    case DocBlockKind::bullet: return TlIcon(0xe241);
    case DocBlockKind::numbered: return TlIcon(0xe242);
    case DocBlockKind::check: return TlIcon(0xe6b1);
    case DocBlockKind::quote: return TlIcon(0xe244);
    case DocBlockKind::callout: return TlIcon(0xe0f0);
    case DocBlockKind::code: return TlIcon(0xe86f);
    case DocBlockKind::divider: return TlIcon(0xf108);
    }
    return {};
}

DocSuggestionMenu::DocSuggestionMenu(QWidget* parent) : QFrame(parent) {
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setMouseTracking(false);
}

void DocSuggestionMenu::setContent(const QString& accessibleName, const std::optional<QString>& hint,
                                   const QString& emptyText, bool loading, const QList<DocMenuItem>& items,
                                   int index) {
    setAccessibleName(accessibleName);
    m_hint = hint;
    m_empty = emptyText;
    m_loading = loading;
    m_items = items;
    // An index out of range is pulled to the nearest row, so the lookup below and the painting can
    // rely on it: 7 with three items becomes 2.
    m_index = items.isEmpty() ? 0 : std::clamp(index, 0, int(items.size()) - 1);
    // Assistive technology hears the highlighted entry (or the empty text).
    setAccessibleDescription(items.isEmpty() ? (loading ? QString() : emptyText) : items[m_index].label);
    // A real change of size scrolls through resizeEvent already; the call after this one covers a
    // new index in a card of the same size.
    resize(sizeHint());
    keepHighlightInView();
    update();
}

// The full height, neither scrolled nor capped. Ten items under a hint make 12 + 24 + 320 = 356,
// of which sizeHint grants 300, leaving 56 to scroll. An empty list still takes one line for its
// text or the ring.
int DocSuggestionMenu::contentHeight() const {
    int height = kMenuPad * 2 + (m_hint ? kHintHeight : 0);
    height += m_items.isEmpty() ? kEmptyHeight : int(m_items.size()) * kRowHeight;
    return height;
}

QSize DocSuggestionMenu::sizeHint() const {
    return {kWidth, std::min(contentHeight(), kMaxHeight)};
}

// In widget coordinates, so it can be negative for a row scrolled off the top.
int DocSuggestionMenu::rowTop(int row) const {
    return kMenuPad + (m_hint ? kHintHeight : 0) + row * kRowHeight - m_scroll;
}

void DocSuggestionMenu::keepHighlightInView() {
    const int maxScroll = std::max(0, contentHeight() - height());
    if (m_items.isEmpty()) {
        m_scroll = 0;
        return;
    }
    // Adding m_scroll back gives the row's place in the unscrolled content.
    const int top = rowTop(m_index) + m_scroll;
    // Going up to the first row also brings back the hint above it: that row starts at 30, so the
    // scroll becomes 30 - 6 - 24 = 0.
    if (top - m_scroll < kMenuPad) m_scroll = top - kMenuPad - (m_index == 0 && m_hint ? kHintHeight : 0);
    // Scrolls just far enough to show the whole row. Under a hint the tenth row starts at 318, and
    // a card of 300 then needs 318 + 32 - 300 + 6 = 56.
    if (top + kRowHeight - m_scroll > height() - kMenuPad) m_scroll = top + kRowHeight - height() + kMenuPad;
    m_scroll = std::clamp(m_scroll, 0, maxScroll);
}

void DocSuggestionMenu::paintEvent(QPaintEvent*) {
    const TlColors& colors = TlTheme::of(this).colors();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF card = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath shape;
    shape.addRoundedRect(card, 10, 10);
    p.fillPath(shape, colors.surface);
    p.setPen(QPen(colors.border, 1));
    p.drawPath(shape);
    // Keeps partly scrolled rows inside the rounded corners.
    p.setClipPath(shape);
    int y = kMenuPad - m_scroll;
    if (m_hint) {
        p.setFont(tlFont(11.5, 700));
        p.setPen(colors.text3);
        p.drawText(QRect(12, y, width() - 24, kHintHeight), Qt::AlignLeft | Qt::AlignVCenter, *m_hint);
        y += kHintHeight;
    }
    if (m_items.isEmpty()) {
        const QRect box(12, y, width() - 24, kEmptyHeight);
        if (m_loading) {
            p.setPen(QPen(colors.primary, 2));
            // Angles are in sixteenths of a degree: three quarters of a circle, starting at the
            // top.
            p.drawArc(QRectF(box.left() + 1, box.center().y() - 8, 16, 16), 90 * 16, 270 * 16);
        } else {
            p.setFont(tlFont(13, 400));
            p.setPen(colors.text3);
            p.drawText(box, Qt::AlignLeft | Qt::AlignVCenter, m_empty);
        }
        return;
    }
    for (int i = 0; i < m_items.size(); ++i, y += kRowHeight) {
        // Rows outside the card are skipped, while y still advances in the loop header.
        if (y + kRowHeight < 0 || y > height()) continue;
        const DocMenuItem& item = m_items[i];
        const QRectF row(kMenuPad, y, width() - 2 * kMenuPad, kRowHeight);
        if (i == m_index) {
            QPainterPath highlight;
            highlight.addRoundedRect(row, 6, 6);
            p.fillPath(highlight, colors.primarySoft);
        }
        qreal x = row.left() + 8;
        if (item.block) {
            docKindIcon(*item.block).paint(p, QRectF(x, row.top(), 18, row.height()), 17, colors.text2);
            x += 28;
        }
        if (item.detail && !item.detail->isEmpty()) {
            const QFont font = tlFont(12, 700);
            p.setFont(font);
            p.setPen(colors.text3);
            const QString detail = QFontMetrics(font).elidedText(*item.detail, Qt::ElideRight, 90);
            p.drawText(QRectF(x, row.top(), 90, row.height()), Qt::AlignLeft | Qt::AlignVCenter, detail);
            // The label follows the detail's real width, not the 90 pixels it may take at most.
            x += QFontMetrics(font).horizontalAdvance(detail) + 8;
        }
        const QFont font = tlFont(13.5, 400);
        p.setFont(font);
        p.setPen(colors.text);
        const int room = int(row.right() - 8 - x);
        p.drawText(QRectF(x, row.top(), room, row.height()), Qt::AlignLeft | Qt::AlignVCenter,
                   QFontMetrics(font).elidedText(item.label, Qt::ElideRight, room));
    }
}

void DocSuggestionMenu::mousePressEvent(QMouseEvent* event) {
    // Accepted beside the rows as well, so a click on the hint or the padding does not reach the
    // parent.
    event->accept();
    for (int i = 0; i < m_items.size(); ++i) {
        const int top = rowTop(i);
        if (event->position().y() >= top && event->position().y() < top + kRowHeight) {
            // Nothing is read from the items after this call, since the callback may replace them.
            if (onChoose) onChoose(i);
            return;
        }
    }
}

void DocSuggestionMenu::resizeEvent(QResizeEvent* event) {
    QFrame::resizeEvent(event);
    // The height decides how far the list can scroll, so the old offset may be out of range now.
    keepHighlightInView();
}

void DocSuggestionMenu::wheelEvent(QWheelEvent* event) {
    const int maxScroll = std::max(0, contentHeight() - height());
    // A usual wheel notch of 120 moves the list by 30 pixels, a little less than a row.
    m_scroll = std::clamp(m_scroll - event->angleDelta().y() / 4, 0, maxScroll);
    update();
    event->accept();
}

}  // namespace tallowen
