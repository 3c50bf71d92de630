/*
 * Shows document lines as read-only text with markers, links and an optional collapsed height.
 * Everything rests on layoutAt, which places all lines and link rectangles for one width and
 * caches the result; painting, hit tests, height queries and keyboard focus read from it. Whatever
 * changes the lines, fonts or colours must drop that cache before anything measures again. measure
 * compares the full height with the collapsed one and syncToggle then updates the button under the
 * text. Links open through activateLink, which takes only addresses accepted by isSafeExternalUrl.
 */
#include "features/docs/presentation/description_view.h"

#include <QAccessible>
#include <QDesktopServices>
#include <QFontDatabase>
#include <QImage>
#include <QKeyEvent>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>
#include <QTextOption>
#include <cmath>

#include "core/theme/tl_theme.h"
#include "core/utils/external_url.h"
#include "core/widgets/tl_button.h"
#include "core/widgets/tl_paint.h"
#include "core/widgets/tl_texts.h"
#include "l10n/gen/app_localizations.h"

namespace tallowen {

namespace {

constexpr qreal kBaseSize = 13.5;
// A multiple of the font size: plain text gets rows of 13.5 * 1.55 = 20.925 at text scale 1.
constexpr qreal kLineHeight = 1.55;
constexpr qreal kIndentPerDepth = 20;
constexpr qreal kMarkerColumn = 22;
constexpr qreal kQuoteBar = 3;
constexpr qreal kQuoteGap = 10;
constexpr qreal kCodePadX = 10;
constexpr qreal kCodePadY = 6;
constexpr qreal kHeadingSpace = 6;
constexpr qreal kLineGap = 2;
constexpr qreal kDividerHeight = 17;
constexpr qreal kOverflowSlack = 8;

bool hasMarker(DocBlockKind kind) {
    return kind == DocBlockKind::bullet || kind == DocBlockKind::numbered || kind == DocBlockKind::check;
}

bool isHeading(DocBlockKind kind) {
    return kind == DocBlockKind::heading1 || kind == DocBlockKind::heading2 || kind == DocBlockKind::heading3;
}

QFont fixedFont(qreal px) {
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    // Pixel sizes must be whole and positive, so the scaled size is rounded and held at 1 or more:
    // 12.5 at scale 1 gives 13.
    font.setPixelSize(std::max(1, int(std::lround(px * tlTextScale()))));
    return font;
}

// The font of a line before marks: size and weight by kind.
QFont lineFont(DocBlockKind kind) {
    switch (kind) {
    case DocBlockKind::heading1: return tlFont(18, 800);
    case DocBlockKind::heading2: return tlFont(16, 700);
    case DocBlockKind::heading3: return tlFont(14.5, 700);
    case DocBlockKind::code: return fixedFont(12.5);
    default: return tlFont(kBaseSize, 400);
    }
}

// Row heights are computed from these sizes, so they have to match those in lineFont; a change to
// one alone would leave the rows too tight or too loose.
qreal lineSize(DocBlockKind kind) {
    switch (kind) {
    case DocBlockKind::heading1: return 18;
    case DocBlockKind::heading2: return 16;
    case DocBlockKind::heading3: return 14.5;
    case DocBlockKind::code: return 12.5;
    default: return kBaseSize;
    }
}

}  // namespace

// Gives one number per line, 0 for lines that are not numbered, so the result can be indexed like
// the lines. Numbered lines at depths 0, 1, 1, 0, 1 get 1, 1, 2, 2, 1.
QList<int> descriptionNumbers(const QList<DocLine>& lines) {
    QList<int> numbers;
    numbers.reserve(lines.size());
    QList<int> counters;  // by depth; 0: no run at that depth
    for (const DocLine& line : lines) {
        const int depth = std::max(0, line->depth);
        // Going back to a shallower line forgets the deeper counters, so the next nested list
        // starts at 1 again.
        if (counters.size() > depth + 1) counters.resize(depth + 1);
        if (counters.size() < depth + 1) counters.resize(depth + 1, 0);
        if (line->kind == DocBlockKind::numbered) {
            counters[depth] += 1;
            numbers.append(counters[depth]);
        } else {
            // Another kind of line ends the run at its own depth only: a bullet at depth 1 between
            // two numbered lines at depth 0 does not interrupt their count.
            counters[depth] = 0;
            numbers.append(0);
        }
    }
    return numbers;
}

QString descriptionMarker(const DocLine& line, int number) {
    switch (line->kind) {
    case DocBlockKind::bullet: return QStringLiteral("•");
    case DocBlockKind::numbered: return QString::number(number) + u'.';
    case DocBlockKind::check: return line->checked ? QStringLiteral("☑") : QStringLiteral("☐");
    default: return {};
    }
}

// Joins neighbouring characters of equal style into runs that cover the text without gaps; an
// empty text has none. The style list may be shorter than the text, and the rest then counts as
// plain: "abcd" with two bold styles gives 0 to 2 bold and 2 to 4 plain.
QList<DescriptionRun> descriptionRuns(const DocRichText& text) {
    QList<DescriptionRun> runs;
    const QList<DocCharStyle>& styles = text.styles();
    const qsizetype size = text.text().size();
    static const DocCharStyle kPlain;
    qsizetype start = 0;
    while (start < size) {
        const DocCharStyle& style = start < styles.size() ? styles[start] : kPlain;
        // Starts one past the first character, so every round consumes at least one and the loop
        // ends.
        qsizetype end = start + 1;
        while (end < size && (end < styles.size() ? styles[end] : kPlain) == style) ++end;
        runs.append({start, end - start, style});
        start = end;
    }
    return runs;
}

// Slightly too tall content is shown in full, since a button would take more room than it saves.
// With a collapsed height of 120, content of 128 stays whole and 129 is collapsed. Without a
// collapsed height the answer is always no.
bool descriptionOverflows(qreal height, std::optional<qreal> collapsedHeight) {
    return collapsedHeight && height > *collapsedHeight + kOverflowSlack;
}

// ---- layout ----

struct DescriptionView::Layout {
    // One styled run with an address, not one whole link: a link that is partly bold makes two
    // entries, each its own stop for the Tab key.
    struct Link {
        int line = 0;
        qsizetype start = 0;
        qsizetype length = 0;
        QString href;
        bool clickable = false;
        QList<QRectF> rects;  // in widget coordinates
    };
    struct Line {
        DocBlockKind kind = DocBlockKind::paragraph;
        QRectF box;  // the whole line, with the code box's padding
        QPointF textOrigin;
        QString marker;
        QPointF markerOrigin;
        // Null for a divider, as markerText is for a kind without a marker. A QTextLayout can't be
        // copied or moved, so it is held by pointer to let the lines move within the vector.
        std::unique_ptr<QTextLayout> text;
        std::unique_ptr<QTextLayout> markerText;
    };
    int width = -1;
    qreal height = 0;
    std::vector<Line> lines;
    QList<Link> links;
    // m_focusLink counts positions in this list, so reaching a link from it takes two lookups.
    QList<int> clickable;  // indexes into `links`, in reading order
};

namespace {

// Places the lines of `layout` `lineHeight` apart from `top`; returns the height used.
qreal placeLines(QTextLayout& layout, qreal width, qreal lineHeight) {
    QTextOption option;
    // Breaks inside a word when it has to, so a long address can't run out of the view.
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    qreal y = 0;
    for (;;) {
        QTextLine line = layout.createLine();
        if (!line.isValid()) break;
        line.setLineWidth(std::max<qreal>(1, width));
        // A row grows when its glyphs need more than the usual height, as tall fallback fonts may.
        const qreal height = std::max(lineHeight, line.height());
        // Centres the text in its row: a height of 17 in a row of 21 leaves 2 above and 2 below.
        line.setPosition(QPointF(0, y + (height - line.height()) / 2));
        y += height;
    }
    layout.endLayout();
    return y;
}

}  // namespace

// The reference points into m_layout and ends with the next rebuild: a call with another width,
// setLines or a theme change. Don't keep it across those. Only one width is cached, so a height
// query for another width also replaces the layout used for painting, and the next paint builds it
// anew.
const DescriptionView::Layout& DescriptionView::layoutAt(int width) const {
    if (m_layout && m_layout->width == width) return *m_layout;
    auto layout = std::make_unique<Layout>();
    layout->width = width;
    const TlColors& colors = TlTheme::of(this).colors();
    const QList<int> numbers = descriptionNumbers(m_lines);
    qreal y = 0;
    for (qsizetype i = 0; i < m_lines.size(); ++i) {
        const DocLine& source = m_lines[i];
        Layout::Line line;
        line.kind = source->kind;
        const qreal indent = std::max(0, source->depth) * kIndentPerDepth;
        // Headings get extra space above, except on the first line, which stays at the top edge.
        if (i > 0 && isHeading(line.kind)) y += kHeadingSpace;
        if (line.kind == DocBlockKind::divider) {
            line.box = QRectF(indent, y, std::max<qreal>(0, width - indent), kDividerHeight);
            y += kDividerHeight + kLineGap;
            // Each source line, dividers included, adds exactly one entry; the links rely on it,
            // as they refer to lines by source index.
            layout->lines.push_back(std::move(line));
            continue;
        }
        qreal x = indent;
        // Makes room for the bar that paintLines draws at the left edge of the box.
        if (line.kind == DocBlockKind::quote || line.kind == DocBlockKind::callout) x += kQuoteBar + kQuoteGap;
        const qreal lineHeight = lineSize(line.kind) * kLineHeight * tlTextScale();
        line.marker = descriptionMarker(source, numbers[i]);
        if (hasMarker(line.kind)) {
            line.markerText = std::make_unique<QTextLayout>(line.marker, tlFont(kBaseSize, 400));
            // The kinds with a marker all use the base size, so the marker's row is as high as the
            // text's first row and both sit level.
            placeLines(*line.markerText, kMarkerColumn, kBaseSize * kLineHeight * tlTextScale());
            line.markerOrigin = QPointF(x, y);
            x += kMarkerColumn;
        }
        const bool code = line.kind == DocBlockKind::code;
        const qreal padX = code ? kCodePadX : 0;
        const qreal padY = code ? kCodePadY : 0;
        const QFont font = lineFont(line.kind);
        line.text = std::make_unique<QTextLayout>(source->text.text(), font);
        QList<QTextLayout::FormatRange> formats;
        for (const DescriptionRun& run : descriptionRuns(source->text)) {
            QTextCharFormat format;
            const DocCharStyle& style = run.style;
            if (style.has(DocMark::bold)) format.setFontWeight(QFont::Bold);
            if (style.has(DocMark::italic)) format.setFontItalic(true);
            if (style.has(DocMark::underline)) format.setFontUnderline(true);
            if (style.has(DocMark::strike)) format.setFontStrikeOut(true);
            if (style.has(DocMark::code)) {
                const QFont mono = fixedFont(lineSize(line.kind) - 1);
                format.setFontFamilies(mono.families());
                format.setBackground(colors.surface2);
            }
            if (style.href) {
                format.setFontUnderline(true);
                format.setForeground(colors.primaryText);
                // An address that fails the check still looks like a link but is not clickable: no
                // hand cursor, no focus stop, no opening. The rectangles are filled in below, once
                // the text is laid out.
                layout->links.append({int(i), run.start, run.length, *style.href, isSafeExternalUrl(*style.href), {}});
            }
            if (format.propertyCount() > 0) formats.append({int(run.start), int(run.length), format});
        }
        line.text->setFormats(formats);
        // Takes off what lies left of the text and the padding on both sides: a code line at depth
        // 1 in a width of 300 has 300 - 20 - 20 = 260 left.
        const qreal textWidth = std::max<qreal>(1, width - x - 2 * padX);
        // Keeps every line at least one row high, even without text.
        const qreal textHeight = std::max(placeLines(*line.text, textWidth, lineHeight), lineHeight);
        line.textOrigin = QPointF(x + padX, y + padY);
        // Starts at the indent and not at the text, so the box also spans the marker and the quote
        // bar.
        line.box = QRectF(indent, y, std::max<qreal>(0, width - indent), textHeight + 2 * padY);
        y += line.box.height() + kLineGap;
        layout->lines.push_back(std::move(line));
    }
    // Each line added a gap after itself; the last one is taken back.
    layout->height = m_lines.isEmpty() ? 0 : std::ceil(y - kLineGap);
    // Where each link is drawn, for pointer and keyboard.
    for (qsizetype k = 0; k < layout->links.size(); ++k) {
        Layout::Link& link = layout->links[k];
        const Layout::Line& line = layout->lines[std::size_t(link.line)];
        for (int n = 0; n < line.text->lineCount(); ++n) {
            const QTextLine textLine = line.text->lineAt(n);
            // Cuts the link to the part on this row. Characters 10 to 30 over rows 0 to 24 and 24
            // to 40 give 10 to 24 and 24 to 30, so a wrapped link has one rectangle per row.
            const qsizetype from = std::max<qsizetype>(link.start, textLine.textStart());
            const qsizetype to = std::min<qsizetype>(link.start + link.length, textLine.textStart() + textLine.textLength());
            if (from >= to) continue;
            const qreal x1 = textLine.cursorToX(int(from));
            const qreal x2 = textLine.cursorToX(int(to));
            // In right-to-left text the end lies left of the start, hence the smaller x and the
            // absolute width.
            link.rects.append(QRectF(line.textOrigin.x() + std::min(x1, x2), line.textOrigin.y() + textLine.y(),
                                     std::abs(x2 - x1), textLine.height()));
        }
        if (link.clickable) layout->clickable.append(int(k));
    }
    m_layout = std::move(layout);
    return *m_layout;
}

// ---- the widget ----

DescriptionView::DescriptionView(QList<DocLine> lines, std::optional<qreal> collapsedHeight, QWidget* parent)
    : QWidget(parent), m_lines(std::move(lines)), m_collapsedHeight(collapsedHeight) {
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // Without this flag Qt's layouts would not ask heightForWidth, and wrapped text would not get
    // its height.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    // Move events are needed with no button down, to show the hand over links.
    setMouseTracking(true);
    m_toggle = new TlButton(QString(), TlButtonVariant::ghost, this);
    m_toggle->setCompact(true);
    m_toggle->hide();
    connect(m_toggle, &QAbstractButton::clicked, this, [this] { setExpanded(!m_expanded); });
    m_opener = [](const QUrl& url) { QDesktopServices::openUrl(url); };
    syncFocus();
    syncToggle();
}

// Defined here because destroying m_layout needs the complete Layout, which only this source has.
DescriptionView::~DescriptionView() = default;

void DescriptionView::setLines(QList<DocLine> lines) {
    m_lines = std::move(lines);
    // The old layout goes first, as measure would otherwise judge the new lines by the old height.
    // The focus index goes too, since it may point past the new links.
    m_layout.reset();
    m_focusLink = -1;
    syncFocus();
    measure();
    // Asked for again here because measure does so only when the overflow state flips, while the
    // height may change either way.
    updateGeometry();
    update();
}

qreal DescriptionView::contentHeight() const {
    return layoutAt(std::max(1, width())).height;
}

void DescriptionView::setExpanded(bool expanded) {
    if (m_expanded == expanded) return;
    m_expanded = expanded;
    syncToggle();
    updateGeometry();
    update();
}

void DescriptionView::setLinkOpener(std::function<void(const QUrl&)> opener) {
    m_opener = std::move(opener);
}

std::optional<QString> DescriptionView::linkAt(const QPoint& pos) const {
    // Rows below the collapsed edge are laid out but not visible, so they must not answer to the
    // pointer.
    if (pos.y() >= shownHeight()) return std::nullopt;
    for (const Layout::Link& link : layoutAt(std::max(1, width())).links) {
        for (const QRectF& rect : link.rects) {
            // Returns links that are not clickable as well; callers check the address themselves.
            if (rect.contains(pos)) return link.href;
        }
    }
    return std::nullopt;
}

// Checks the address again, whoever calls. True means that the opener was called, not that
// something opened; setting an empty opener turns opening off.
bool DescriptionView::activateLink(const QString& href) {
    if (!isSafeExternalUrl(href) || !m_opener) return false;
    m_opener(QUrl(href.trimmed(), QUrl::StrictMode));
    return true;
}

void DescriptionView::measure() {
    const bool overflow = descriptionOverflows(contentHeight(), m_collapsedHeight);
    if (overflow == m_overflow) return;
    m_overflow = overflow;
    syncToggle();
    updateGeometry();
    update();
}

qreal DescriptionView::shownHeight() const {
    const qreal full = layoutAt(std::max(1, width())).height;
    // descriptionOverflows is true only when there is a collapsed height, so with m_overflow set
    // the value can be read.
    if (m_overflow && !m_expanded) return *m_collapsedHeight;
    return full;
}

void DescriptionView::syncToggle() {
    const AppLocalizations& l10n = tlCatalogue(this);
    m_toggle->setText(m_expanded ? l10n.deskDescriptionShowLess() : l10n.deskDescriptionReadMore());
    m_toggle->setVisible(m_overflow);
    if (m_overflow) {
        const QSize hint = m_toggle->sizeHint();
        // The gap of 4 and the button's height are also counted in heightForWidth; change both
        // together or the button is cut off.
        m_toggle->setGeometry(0, int(std::ceil(shownHeight())) + 4, hint.width(), hint.height());
    }
}

void DescriptionView::syncFocus() {
    bool anyLink = false;
    for (const DocLine& line : m_lines) {
        for (const DocCharStyle& style : line->text.styles()) {
            if (style.href && isSafeExternalUrl(*style.href)) {
                anyLink = true;
                break;
            }
        }
        if (anyLink) break;
    }
    // A view without a clickable link is left out of the Tab order, as it would have nothing to
    // activate.
    setFocusPolicy(anyLink ? Qt::StrongFocus : Qt::NoFocus);
    QString reading;
    for (const DocLine& line : m_lines) {
        // The accessible name is limited to 2000 characters. Collecting stops once that is passed,
        // and the last line added is trimmed below.
        if (reading.size() > 2000) break;
        if (!reading.isEmpty()) reading += u'\n';
        reading += line->text.text();
    }
    setAccessibleName(reading.left(2000));
}

int DescriptionView::heightForWidth(int width) const {
    const qreal full = layoutAt(std::max(1, width)).height;
    // Judged afresh for the width asked about, as m_overflow belongs to the current one. With a
    // collapsed height of 120, a full height of 300 and a button of 28, the result is 120 + 4 + 28
    // = 152, or 332 when expanded.
    const bool overflow = descriptionOverflows(full, m_collapsedHeight);
    qreal height = overflow && !m_expanded ? *m_collapsedHeight : full;
    if (overflow) height += 4 + m_toggle->sizeHint().height();
    return int(std::ceil(height));
}

QSize DescriptionView::sizeHint() const {
    const int w = width() > 0 ? width() : 400;
    return {w, heightForWidth(w)};
}

QSize DescriptionView::minimumSizeHint() const {
    return {60, 0};
}

void DescriptionView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    measure();
    // Needed even after measure, which returns early if the overflow state stays: an expanded text
    // changes height with the width, and the button has to follow.
    syncToggle();
}

void DescriptionView::paintLines(QPainter& p, const Layout& layout) const {
    const TlColors& colors = TlTheme::of(this).colors();
    for (const Layout::Line& line : layout.lines) {
        switch (line.kind) {
        case DocBlockKind::divider: {
            p.setPen(QPen(colors.border, 1));
            // A pen of width 1 centred on a half pixel fills one pixel row instead of blurring
            // over two: a centre of 28.8 is drawn at 28.5.
            const qreal y = std::floor(line.box.center().y()) + 0.5;
            p.drawLine(QPointF(line.box.left(), y), QPointF(line.box.right(), y));
            // Goes on to the next line, past the drawing below, because a divider has no text
            // layout.
            continue;
        }
        case DocBlockKind::code:
            p.setPen(Qt::NoPen);
            p.setBrush(colors.surface2);
            p.drawPath(tlRoundedPath(line.box, 6));
            break;
        case DocBlockKind::quote:
        case DocBlockKind::callout:
            p.fillRect(QRectF(line.box.left(), line.box.top(), kQuoteBar, line.box.height()), colors.border);
            break;
        default: break;
        }
        const bool strong = isHeading(line.kind) || line.kind == DocBlockKind::code;
        // This is the default colour only; link runs bring their own.
        p.setPen(strong ? colors.text : colors.text2);
        if (line.markerText) line.markerText->draw(&p, line.markerOrigin);
        line.text->draw(&p, line.textOrigin);
    }
}

void DescriptionView::paintEvent(QPaintEvent*) {
    const Layout& layout = layoutAt(std::max(1, width()));
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (!(m_overflow && !m_expanded)) {
        paintLines(p, layout);
    } else {
        // Clipped to the collapsed height and faded out from the middle down.
        const qreal dpr = devicePixelRatioF();
        const int h = int(std::ceil(*m_collapsedHeight));
        // Sized in device pixels to stay sharp: 300 by 120 at a ratio of 2 makes 600 by 240.
        // Setting the ratio next lets the painter go on using widget coordinates.
        QImage image(QSize(width(), h) * dpr, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(dpr);
        // A new QImage holds undefined pixels, and the fade would keep any that show between the
        // letters.
        image.fill(Qt::transparent);
        {
            // Lives in its own block so that it has finished before the image is drawn onto the
            // widget.
            QPainter ip(&image);
            ip.setRenderHint(QPainter::Antialiasing);
            ip.setClipRect(QRectF(0, 0, width(), h));
            paintLines(ip, layout);
            // Keeps what is already drawn, scaled by the alpha of the fill, so only the gradient's
            // opacity matters, not its colour. At a height of 120 the text is full down to 60,
            // about half at 90 and gone at 120.
            ip.setCompositionMode(QPainter::CompositionMode_DestinationIn);
            QLinearGradient fade(0, 0, 0, h);
            fade.setColorAt(0, Qt::black);
            fade.setColorAt(0.5, Qt::black);
            fade.setColorAt(1, Qt::transparent);
            ip.fillRect(QRectF(0, 0, width(), h), fade);
        }
        p.drawImage(QPointF(0, 0), image);
    }
    if (hasFocus() && m_focusLink >= 0 && m_focusLink < layout.clickable.size()) {
        for (const QRectF& rect : layout.links[layout.clickable[m_focusLink]].rects) {
            // A row cut by the collapsed edge gets no focus mark; the half pixel allows for
            // rounding.
            if (rect.bottom() > shownHeight() + 0.5) continue;
            tlPaintFocusMark(p, this, tlRoundedPath(rect.adjusted(-2, 0, 2, 0), 3));
        }
    }
}

void DescriptionView::mouseMoveEvent(QMouseEvent* event) {
    const std::optional<QString> href = linkAt(event->position().toPoint());
    if (href && isSafeExternalUrl(*href)) {
        setCursor(Qt::PointingHandCursor);
    } else {
        unsetCursor();  // whatever holds the view decides (the preview is one button)
    }
    QWidget::mouseMoveEvent(event);
}

void DescriptionView::mousePressEvent(QMouseEvent* event) {
    const std::optional<QString> href = linkAt(event->position().toPoint());
    // Remembers the address for the release; an empty text stands for no link pressed.
    m_pressedLink = href && isSafeExternalUrl(*href) ? *href : QString();
    if (m_pressedLink.isEmpty()) {
        event->ignore();  // a click on the text belongs to whatever holds the view
        return;
    }
    event->accept();
}

void DescriptionView::mouseReleaseEvent(QMouseEvent* event) {
    // Cleared whatever follows, so a release away from the link leaves nothing behind for the next
    // one.
    const QString pressed = std::exchange(m_pressedLink, QString());
    if (pressed.isEmpty()) {
        event->ignore();
        return;
    }
    const std::optional<QString> href = linkAt(event->position().toPoint());
    // Opens only if the pointer is still over the same address. Comparing addresses lets a link be
    // pressed on one row and released on another.
    if (href && *href == pressed) activateLink(pressed);
    event->accept();
}

void DescriptionView::keyPressEvent(QKeyEvent* event) {
    const Layout& layout = layoutAt(std::max(1, width()));
    const bool activate = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter ||
                          event->key() == Qt::Key_Space;
    // Keys are consumed only while a link is focused; otherwise they go on to the base class and
    // may reach the parent.
    if (activate && m_focusLink >= 0 && m_focusLink < layout.clickable.size()) {
        activateLink(layout.links[layout.clickable[m_focusLink]].href);
        return;
    }
    QWidget::keyPressEvent(event);
}

void DescriptionView::focusInEvent(QFocusEvent* event) {
    const Layout& layout = layoutAt(std::max(1, width()));
    if (m_focusLink < 0 && !layout.clickable.isEmpty()) {
        // Going backwards enters at the last link and any other way at the first, matching the
        // order in which Tab walks them.
        m_focusLink = event->reason() == Qt::BacktabFocusReason ? int(layout.clickable.size()) - 1 : 0;
    }
    QWidget::focusInEvent(event);
    update();
}

void DescriptionView::focusOutEvent(QFocusEvent* event) {
    // Forgotten so that the next entry picks its link by the direction it comes from.
    m_focusLink = -1;
    QWidget::focusOutEvent(event);
    update();
}

bool DescriptionView::focusNextPrevChild(bool next) {
    // Tab walks the links of the view first, then leaves it.
    const Layout& layout = layoutAt(std::max(1, width()));
    if (hasFocus() && m_focusLink >= 0) {
        const int target = m_focusLink + (next ? 1 : -1);
        if (target >= 0 && target < layout.clickable.size()) {
            m_focusLink = target;
            update();
            // True tells Qt that the focus stays in this widget. With three links Tab goes 0, 1, 2
            // and then falls through to the base class, which moves on.
            return true;
        }
    }
    return QWidget::focusNextPrevChild(next);
}

bool DescriptionView::event(QEvent* event) {
    if (event->type() == TlThemeChangeEvent::eventType() || event->type() == QEvent::LanguageChange ||
        event->type() == QEvent::FontChange) {
        // The cached layout holds fonts and colours, so it is dropped before syncToggle, which may
        // ask for the height. That call also reads the button's text again in the new language.
        m_layout.reset();
        syncToggle();
        update();
    }
    return QWidget::event(event);
}

}  // namespace tallowen
