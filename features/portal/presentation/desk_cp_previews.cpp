/*
 * Paints two miniature pictures from the caller's settings: a client portal and an invoice. Both
 * keep a copy of their parameters and repaint only when new ones differ. The portal has a fixed
 * height and takes its logo either from picked bytes, decoded in setParams(), or from an address
 * through the image cache, whose callback repaints the widget. The invoice's height depends on its
 * width and its footer, so heightForWidth() adds up the same steps that paintEvent() walks down;
 * change the one together with the other.
 */
#include "features/portal/presentation/desk_cp_previews.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QUrl>

#include "core/theme/tl_text_theme.h"
#include "core/theme/tl_theme.h"
#include "core/widgets/tl_image_cache.h"
#include "core/widgets/tl_paint.h"
#include "core/widgets/tl_texts.h"
#include "l10n/gen/app_localizations.h"

namespace tallowen {

namespace {

constexpr qreal kBandHeight = 60;
constexpr qreal kTile = 28;
constexpr qreal kPad = 14;
// Band 60, card 14 + 58 and button 14 + 32 end 178 pixels into the 234 inside the rim. The
// powered-by note starts at 208, so there is room for 30 more before they touch.
constexpr int kPortalHeight = 236;

QColor withOpacity(QColor color, qreal opacity) {
    // Scales the alpha the colour already has: 0.5 at an opacity of 0.7 gives 0.35.
    color.setAlphaF(float(color.alphaF() * opacity));
    return color;
}

QFont fontOf(const TlTextStyle& style) {
    return style.font();
}

void drawLine(QPainter& p, const QRectF& rect, const QString& text, const QFont& font, const QColor& color,
              Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter) {
    p.setFont(font);
    p.setPen(color);
    // Text wider than the rectangle ends in an ellipsis instead of running into what stands beside
    // it.
    p.drawText(rect, int(align), QFontMetricsF(font).elidedText(text, Qt::ElideRight, rect.width()));
}

}  // namespace

// ---- The portal ----

DeskCpPortalPreview::DeskCpPortalPreview(const Params& params, QWidget* parent) : QWidget(parent) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setParams(params);
}

void DeskCpPortalPreview::setParams(const Params& params) {
    // isSharedWith() compares the buffer, not the contents, so the check is cheap even for a large
    // image. Equal bytes read a second time count as a new pick and are decoded again. No logo
    // before and none now counts as the same.
    const bool samePick = m_params.logoBytes.has_value() == params.logoBytes.has_value() &&
                          (!params.logoBytes || m_params.logoBytes->isSharedWith(*params.logoBytes));
    // The same bytes of the same pick are not decoded again.
    if (!samePick) m_decoded = params.logoBytes ? QImage::fromData(*params.logoBytes) : QImage();
    // Equal parameters in a new buffer do not return here: the new buffer is stored, so that the
    // next call finds it shared and skips the decoding.
    if (params == m_params && samePick) return;
    m_params = params;
    update();
}

QString DeskCpPortalPreview::shownTitle() const {
    const QString title = m_params.title.trimmed();
    // Trimming only serves the test: a title of blanks gives the default, while any other title is
    // returned with its outer blanks.
    return title.isEmpty() ? tlCatalogue(this).deskCpvDefaultTitle() : m_params.title;
}

bool DeskCpPortalPreview::hasLogoTile() const {
    // True as soon as a logo is set, even while it loads or if it cannot be read. The tile then
    // stays white, and the title does not shift when the image arrives.
    return m_params.logoBytes.has_value() || (m_params.logoAddress && !m_params.logoAddress->isEmpty());
}

QImage DeskCpPortalPreview::logoImage() const {
    // Picked bytes win over the address. If they could not be decoded, the result is a null image,
    // with no fallback to the address.
    if (m_params.logoBytes) return m_decoded;
    if (!m_params.logoAddress || m_params.logoAddress->isEmpty()) return {};
    TlImageCache* cache = TlImageCache::of(this);
    if (!cache) return {};
    const QUrl url(*m_params.logoAddress);
    // The size is given in device pixels: 28 at a ratio of 1.5 gives 42.
    const QImage image = cache->image(url, int(kTile * devicePixelRatioF()));
    // This runs during painting, and the callback paints again. Without the test for a failure, a
    // broken address would be requested anew at each paint.
    if (image.isNull() && !cache->hasFailed(url)) {
        auto* self = const_cast<DeskCpPortalPreview*>(this);
        cache->request(url, self, [self] { self->update(); });
    }
    return image;
}

QString DeskCpPortalPreview::accessibleNameText() const {
    return tlCatalogue(this).deskCpvPreview();
}

QSize DeskCpPortalPreview::sizeHint() const {
    return QSize(300, kPortalHeight);
}

void DeskCpPortalPreview::paintEvent(QPaintEvent*) {
    const TlColors& c = TlContext::tl(this);
    const AppLocalizations& l10n = tlCatalogue(this);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The rim's pen is 2 wide and centred on this shape, so an inset of 1 lets the whole line fit
    // into the widget.
    const QRectF box = QRectF(rect()).adjusted(1, 1, -1, -1);
    const QPainterPath shape = tlRoundedPath(box, 14);
    const bool dark = m_params.dark;
    const QColor ink = dark ? Qt::white : Qt::black;
    p.save();
    p.setClipPath(shape);

    // The header band in the brand colour, in both themes.
    const QRectF band(box.left(), box.top(), box.width(), kBandHeight);
    p.fillRect(band, m_params.brand);
    qreal textLeft = band.left() + kPad;
    if (hasLogoTile()) {
        const QRectF tile(textLeft, band.center().y() - kTile / 2, kTile, kTile);
        p.fillPath(tlRoundedPath(tile, 6), Qt::white);
        const QImage logo = logoImage();
        if (!logo.isNull()) {
            // Two pixels stay free around the logo: one of 200 by 100 is fitted into 24 by 24 as
            // 24 by 12 and then centred in the tile.
            const QSizeF fitted = QSizeF(logo.size()).scaled(tile.size() - QSizeF(4, 4), Qt::KeepAspectRatio);
            const QRectF target(tile.center().x() - fitted.width() / 2, tile.center().y() - fitted.height() / 2,
                                fitted.width(), fitted.height());
            p.setRenderHint(QPainter::SmoothPixmapTransform);
            p.drawImage(target, logo);
        }
        textLeft = tile.right() + 10;
    }
    // At a widget width of 300 the text gets 270 pixels, or 232 beside a logo tile, which takes 28
    // and a gap of 10.
    const qreal textWidth = band.right() - kPad - textLeft;
    drawLine(p, QRectF(textLeft, band.top() + 11, textWidth, 20), shownTitle(), fontOf(tlTextRoles().section), Qt::white);
    drawLine(p, QRectF(textLeft, band.top() + 32, textWidth, 16), l10n.deskCpvWelcome(), fontOf(tlTextRoles().caption),
             withOpacity(Qt::white, 0.7));

    // The body: a sample invoice card, a button chip, the powered-by note.
    const QRectF body(box.left(), band.bottom(), box.width(), box.bottom() - band.bottom());
    p.fillRect(body, dark ? QColor(0x14, 0x14, 0x14) : QColor(Qt::white));
    const QRectF card(body.left() + kPad, body.top() + kPad, body.width() - 2 * kPad, 58);
    p.fillPath(tlRoundedPath(card, 10), dark ? QColor(0x1F, 0x1F, 0x1F) : QColor(0xF5, 0xF5, 0xF5));
    drawLine(p, QRectF(card.left() + 12, card.top() + 10, card.width() - 24, 18), l10n.deskCpvLatestInvoice(),
             fontOf(tlTextRoles().captionStrong), ink);
    drawLine(p, QRectF(card.left() + 12, card.top() + 31, card.width() - 24, 16), l10n.deskCpvInvoiceSample(),
             fontOf(tlTextRoles().micro), withOpacity(ink, 0.55));

    const QFont chipFont = fontOf(tlTextRoles().captionStrong);
    const QString chipText = l10n.deskCpvViewTasks();
    // The 28 are the 14 on each side that the text's rectangle leaves out below: a text 80 wide
    // gives a chip of 108. A longer translation stops at the card's width and is elided.
    const qreal chipWidth = std::min(card.width(), QFontMetricsF(chipFont).horizontalAdvance(chipText) + 28);
    const QRectF chip(card.left(), card.bottom() + 14, chipWidth, 32);
    p.fillPath(tlRoundedPath(chip, 8), m_params.brand);
    drawLine(p, chip.adjusted(14, 0, -14, 0), chipText, chipFont, Qt::white, Qt::AlignCenter);

    if (m_params.poweredBy) {
        drawLine(p, QRectF(body.left() + kPad, body.bottom() - 10 - 16, body.width() - 2 * kPad, 16),
                 l10n.deskCpvPoweredBy(), fontOf(tlTextRoles().micro), withOpacity(ink, 0.45), Qt::AlignRight | Qt::AlignVCenter);
    }
    // Lifts the clip before the rim is drawn, as it would cut off the outer half of the line. The
    // rim comes last to cover the edges of the fills.
    p.restore();

    QPen rim(c.border, 2);
    p.setPen(rim);
    p.setBrush(Qt::NoBrush);
    p.drawPath(shape);
}

// ---- The invoice ----

namespace {

constexpr qreal kInvoicePad = 16;
constexpr qreal kHeaderHeight = 28;
constexpr qreal kRowHeight = 28;

// An empty footer adds nothing, just as paintEvent() then draws neither rule nor text. Otherwise
// gap, rule and gap make 23, so a text 14 high gives 37. The limit of 10000 leaves the text room
// to wrap in full.
qreal footerHeight(const QString& footer, qreal width) {
    if (footer.isEmpty()) return 0;
    const QRectF bound = QFontMetricsF(fontOf(tlTextRoles().micro))
                             .boundingRect(QRectF(0, 0, width, 10000), int(Qt::AlignHCenter | Qt::TextWordWrap), footer);
    return 12 + 1 + 10 + std::ceil(bound.height());
}

}  // namespace

DeskCpInvoicePreview::DeskCpInvoicePreview(const Params& params, QWidget* parent) : QWidget(parent), m_params(params) {
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // Layouts ask for heightForWidth() only when the size policy carries this flag.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void DeskCpInvoicePreview::setParams(const Params& params) {
    if (params == m_params) return;
    // The footer is the only parameter heightForWidth() reads; a new accent or logo switch needs a
    // repaint but no new layout.
    const bool relayout = params.footer != m_params.footer;
    m_params = params;
    if (relayout) updateGeometry();
    update();
}

QString DeskCpInvoicePreview::accessibleNameText() const {
    return tlCatalogue(this).deskCpvPreview();
}

int DeskCpInvoicePreview::heightForWidth(int width) const {
    const qreal inner = width - 2 * kInvoicePad;
    // Without a footer this comes to 16 + 28 + 8 + 2 + 10 + 84 + 12 + 20 + 16 = 196, whatever the
    // width.
    const qreal height = kInvoicePad + kHeaderHeight + 8 + 2 + 10 + 3 * kRowHeight + 12 + 20 +
                         footerHeight(m_params.footer, inner) + kInvoicePad;
    return int(std::ceil(height));
}

QSize DeskCpInvoicePreview::sizeHint() const {
    return QSize(300, heightForWidth(300));
}

void DeskCpInvoicePreview::paintEvent(QPaintEvent*) {
    const TlColors& c = TlContext::tl(this);
    const AppLocalizations& l10n = tlCatalogue(this);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const QPainterPath shape = tlRoundedPath(box, 12);
    p.fillPath(shape, c.surface);
    p.setPen(QPen(c.border, 1));
    p.drawPath(shape);

    const qreal left = box.left() + kInvoicePad;
    const qreal width = box.width() - 2 * kInvoicePad;
    qreal y = box.top() + kInvoicePad;

    // The header, over a rule in the accent colour.
    qreal x = left;
    if (m_params.showLogo) {
        // The tile's 24 pixels fit into the header's 28, so showing it moves the company name 34
        // to the right and leaves the height alone.
        p.fillPath(tlRoundedPath(QRectF(x, y + 2, 24, 24), 4), m_params.accent);
        x += 24 + 10;
    }
    const QFont titleFont = fontOf(tlTextRoles().bodyLarge.withWeight(300));
    const QString invoice = l10n.deskCpvInvoice();
    const qreal invoiceWidth = QFontMetricsF(titleFont).horizontalAdvance(invoice);
    // The word on the right is measured first and the name gets what is left, less a gap of 8. At
    // a widget width of 300, with the logo and a word 60 wide, that is 165.
    drawLine(p, QRectF(x, y, left + width - invoiceWidth - 8 - x, kHeaderHeight), l10n.deskCpvYourCompany(),
             fontOf(tlTextRoles().captionStrong), c.text);
    drawLine(p, QRectF(left + width - invoiceWidth, y, invoiceWidth, kHeaderHeight), invoice, titleFont, c.text,
             Qt::AlignRight | Qt::AlignVCenter);
    y += kHeaderHeight + 8;
    p.fillRect(QRectF(left, y, width, 2), m_params.accent);
    y += 2 + 10;

    // Three table rows; the amounts are fixed sample texts.
    struct Row {
        QString description;
        QString amount;
        bool head;
    };
    const Row rows[] = {{l10n.deskCpvColDescription(), l10n.deskCpvColAmount(), true},
                        {l10n.deskCpvRowDesign(), QStringLiteral("$1,200.00"), false},
                        {l10n.deskCpvRowDev(), QStringLiteral("$800.00"), false}};
    for (const Row& row : rows) {
        const QFont font = fontOf((row.head ? tlTextRoles().microStrong : tlTextRoles().micro));
        const QColor ink = row.head ? c.text2 : c.text;
        // Measured per row, since the head row has a stronger font; the description is elided 8
        // pixels before its own amount.
        const qreal amountWidth = QFontMetricsF(font).horizontalAdvance(row.amount);
        drawLine(p, QRectF(left, y, width - amountWidth - 8, kRowHeight - 1), row.description, font, ink);
        drawLine(p, QRectF(left + width - amountWidth, y, amountWidth, kRowHeight - 1), row.amount, font, ink,
                 Qt::AlignRight | Qt::AlignVCenter);
        // The rule takes the last of the row's 28 pixels, which is why the texts get 27.
        p.fillRect(QRectF(left, y + kRowHeight - 1, width, 1), c.border);
        y += kRowHeight;
    }
    y += 12;
    drawLine(p, QRectF(left, y, width, 20), l10n.deskCpvTotal(), fontOf(tlTextRoles().bodyStrong), m_params.accent,
             Qt::AlignRight | Qt::AlignVCenter);
    y += 20;

    if (!m_params.footer.isEmpty()) {
        y += 12;
        p.fillRect(QRectF(left, y, width, 1), c.border);
        y += 1 + 10;
        p.setFont(fontOf(tlTextRoles().micro));
        p.setPen(c.text2);
        // Wraps where drawLine() would shorten, so a long footer shows in several lines, for which
        // footerHeight() has made room.
        p.drawText(QRectF(left, y, width, box.bottom() - y), int(Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap),
                   m_params.footer);
    }
}

}  // namespace tallowen
