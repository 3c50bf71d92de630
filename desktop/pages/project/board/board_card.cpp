// The board's card and its add field.
#include <QApplication>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QTextLayout>
#include <QTimer>
#include <QToolTip>
#include <QHelpEvent>
#include <QHash>
#include <QImage>
#include <array>
#include <cmath>
#include <limits>

#include "core/theme/tl_colors.h"
#include "core/theme/tl_icon.h"
#include "core/theme/tl_theme.h"
#include "core/theme/tl_tones.h"
#include "core/utils/date_texts.h"
#include "core/widgets/tl_accessible.h"
#include "core/widgets/tl_avatar.h"
#include "core/widgets/tl_button.h"
#include "core/widgets/tl_cut_texts.h"
#include "core/widgets/tl_paint.h"
#include "core/widgets/tl_texts.h"
#include "core/widgets/tl_text_binding.h"
#include "desktop/pages/project/board/desk_board.h"
#include "desktop/pages/project/task_list/task_table_columns.h"
#include "l10n/gen/app_localizations.h"

namespace tallowen {

namespace {

constexpr TlIcon kSubtaskIcon{0xe5da};     // subdirectory arrow right
constexpr TlIcon kPersonAddIcon{0xe7fe};
constexpr TlIcon kTwoBarsIcon{0xe25d};     // drag handle: two horizontal bars
constexpr TlIcon kDoubleUpIcon{0xeacf};    // double arrow up
constexpr TlIcon kExclamationIcon{0xe645};  // priority high

// In logical pixels. Laying out, measuring and painting share these values, so a height computed
// without a widget agrees with what the card later paints.
constexpr int kPad = 12;
constexpr int kTagHeight = 20;
constexpr int kFooterHeight = 24;
constexpr int kSubLine = 24;
constexpr int kRing = 20;

// Measuring and shaping must go through the same style and height factor; the name uses 1.35 in
// the layout, the shaping and the estimate alike.
TlTextStyle cardStyle(const TlTextStyle& style, qreal height = 1.3) {
    return style.withHeight(height);
}

TlIcon priorityIcon(int value) {
    // Four steps: 0 and below a dash, 1 two bars, 2 the double arrow, 3 and above the exclamation
    // mark. A value outside the known range thus still gets an icon.
    if (value <= 0) return TlIcons::remove;
    if (value == 1) return kTwoBarsIcon;
    if (value == 2) return kDoubleUpIcon;
    return kExclamationIcon;
}

bool cardIsDark(const TlColors& c) {
    // Lightness runs from 0 to 255, so the theme counts as dark when its background is in the
    // lower half.
    return c.background.lightness() < 128;
}

// The name in at most three lines of `width`, the last one elided when the name needs more.
QStringList nameLines(const QString& name, const QFont& font, qreal width) {
    QStringList lines;
    // Most names fit on one line: no layout is needed for them.
    if (!name.contains(u'\n') && QFontMetricsF(font).horizontalAdvance(name) <= width) return {name};
    QTextLayout layout(name, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    int count = 0;
    while (true) {
        QTextLine line = layout.createLine();
        if (!line.isValid()) break;
        line.setLineWidth(width);
        ++count;
        if (count == 3) {
            // The third line takes the whole rest of the name, not just what fits, so the ellipsis
            // appears exactly when text is left over. Line breaks in the rest become spaces first.
            const QString rest = name.mid(line.textStart());
            lines.append(QFontMetricsF(font).elidedText(rest.simplified(), Qt::ElideRight, width));
            break;
        }
        lines.append(name.mid(line.textStart(), line.textLength()).trimmed());
    }
    layout.endLayout();
    // At least one entry is returned, so the title keeps the height of a line.
    if (lines.isEmpty()) lines.append(QString());
    return lines;
}

}  // namespace

// One line of text a card paints, as tlDrawTextLine places it, elided and shaped once: a card keeps its lines
// until it lays itself out again.
struct BoardCardText {
    std::shared_ptr<QTextLayout> shaped;  // the shown text, its baseline at 0
    QPointF origin;                       // where its baseline starts
    QRectF rect;                          // the room it was given
    QString whole;                        // the text it was cut from, when cut
};

namespace {

BoardCardText shapeLine(const QRectF& rect, const TlTextStyle& style, const QString& text, Qt::Alignment horizontal,
                        Qt::LayoutDirection direction) {
    BoardCardText out;
    out.rect = rect;
    // Without text or room nothing is shaped, and drawLine passes over the result; callers need
    // not ask first.
    if (text.isEmpty() || rect.width() <= 0) return out;
    const QFont font = style.font();
    const QFontMetricsF fm(font);
    // Shaped once when it fits (most texts do); a text too wide is elided and the rest shaped.
    const auto shape = [&](const QString& shown, qreal& width) {
        auto layout = std::make_shared<QTextLayout>(shown, font);
        QTextOption option;
        option.setWrapMode(QTextOption::NoWrap);
        option.setTextDirection(direction);
        layout->setTextOption(option);
        layout->setCacheEnabled(true);  // keeps the shaped glyphs for every later paint
        layout->beginLayout();
        QTextLine line = layout->createLine();
        if (line.isValid()) {
            // The line is first given unlimited width to learn its natural one, then narrowed to
            // that. In a right-to-left text the glyphs would otherwise sit at the far end of the
            // huge line.
            line.setLineWidth(std::numeric_limits<float>::max());
            width = line.naturalTextWidth();
            line.setLineWidth(width);
            // Lifts the line by its ascent, so that drawing the layout at a point puts the
            // baseline on that point.
            line.setPosition(QPointF(0, -line.ascent()));
        }
        layout->endLayout();
        return layout;
    };
    qreal width = 0;
    out.shaped = shape(text, width);
    // Half a pixel of tolerance: a text of 100.3 in a room of 100 stays whole, where rounding in
    // the measured width would otherwise cost it its last letters.
    if (width > rect.width() + 0.5) {
        const QString shown = fm.elidedText(text, Qt::ElideRight, rect.width() + 0.5);
        out.shaped = shape(shown, width);
        // The full text is kept when something was really cut; an empty value tells drawLine there
        // is nothing to note.
        if (shown != text) out.whole = text;
    }
    qreal x = rect.left();
    if (horizontal & Qt::AlignHCenter)
        x = rect.center().x() - width / 2;
    else if (horizontal & Qt::AlignRight)
        x = rect.right() - width;
    // Centres the font's height in the room. With an ascent of 12, a descent of 4 and the centre
    // at 10 the baseline is at 14, and the text spans 2 to 18.
    out.origin = QPointF(x, rect.center().y() + (fm.ascent() - fm.descent()) / 2);
    return out;
}

void drawLine(QPainter& p, const BoardCardText& text, const QColor& color) {
    if (!text.shaped) return;
    p.setPen(color);
    text.shaped->draw(&p, text.origin);
    if (!text.whole.isEmpty()) tlNoteCutText(p, text.rect, text.whole);
}

// ---- pictures ----
//
// What many cards draw alike (the people's circles, the icons, the progress ring) is drawn once into a small
// image, at the device pixel ratio and the fraction of a device pixel where it stands, and copied after: a
// board's first frame paints a few dozen cards, and filling these shapes and setting the initials took most of
// a card's paint. Kept by what they show, in a cache of a bounded number of pictures.

QHash<QByteArray, QImage>& cardPictures() {
    // One cache serves all cards and has no lock, which relies on widgets painting in the GUI
    // thread.
    static QHash<QByteArray, QImage> cache;
    return cache;
}

constexpr qsizetype kMostPictures = 4000;
constexpr int kPictureSteps = 64;  // a picture's place within a device pixel, in steps of 1/64

// Paints what `draw` draws in `area` (draw(painter, area)) through its picture under `key`; a painter that
// turns or stretches draws it directly.
template <class Draw>
void paintPicture(QPainter& p, const QRectF& area, QByteArray key, Draw draw) {
    const QTransform t = p.deviceTransform();
    // A picture can be copied when the painter only moves and scales evenly. Rotation, shear,
    // uneven or mirrored scaling, or a painter without a device, draws the shape itself.
    if (t.type() > QTransform::TxScale || t.m11() != t.m22() || t.m11() <= 0 || !p.device()) {
        draw(p, area);
        return;
    }
    const qreal dpr = t.m11();
    // Where the corner falls in device pixels, split into the whole pixel and a fraction. Two
    // places with the same fraction can share a picture.
    const QPointF device = t.map(area.topLeft());
    qreal wholeX = std::floor(device.x()), wholeY = std::floor(device.y());
    int fx = qRound((device.x() - wholeX) * kPictureSteps), fy = qRound((device.y() - wholeY) * kPictureSteps);
    // Rounding can reach a full pixel: 10.995 has the fraction 0.995, which is 63.68 steps and
    // rounds to 64. That is carried over as pixel 11 with fraction 0.
    if (fx == kPictureSteps) {
        wholeX += 1;
        fx = 0;
    }
    if (fy == kPictureSteps) {
        wholeY += 1;
        fy = 0;
    }
    // Scale, fraction and size are added here. The caller's key must name whatever else changes
    // the picture, such as a colour or a person's name, or one card would show the picture of
    // another.
    key += ':' + QByteArray::number(qRound(dpr * 100)) + ':' + QByteArray::number(fx) + ':' + QByteArray::number(fy) + ':' +
           QByteArray::number(qRound(area.width() * 64)) + 'x' + QByteArray::number(qRound(area.height() * 64));
    QHash<QByteArray, QImage>& cache = cardPictures();
    auto it = cache.constFind(key);
    if (it == cache.constEnd()) {
        // Two extra device pixels leave room for the shift by a fraction and for the smoothed
        // edge.
        QImage image(int(std::ceil(area.width() * dpr)) + 2, int(std::ceil(area.height() * dpr)) + 2,
                     QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(dpr);
        image.fill(Qt::transparent);
        {
            QPainter ip(&image);
            ip.setRenderHint(QPainter::Antialiasing);
            // The fraction is turned back into logical units: 32 steps at a scale of 2 are 32 /
            // 128 = 0.25, which is half a device pixel.
            draw(ip, QRectF(QPointF(fx, fy) / (kPictureSteps * dpr), area.size()));
        }
        // Dropping the lot before inserting keeps the count within the limit without tracking use;
        // the pictures still needed are drawn again as cards repaint.
        if (cache.size() >= kMostPictures) cache.clear();
        it = cache.insert(key, image);
    }
    // Its corner on the whole device pixel at or before the area's.
    p.drawImage(area.topLeft() - QPointF(device.x() - wholeX, device.y() - wholeY) / dpr, *it);
}

QByteArray colourKey(const QColor& color) {
    // Includes the alpha, so a translucent shade and its opaque twin have different keys.
    return QByteArray::number(color.rgba(), 16);
}

// An icon of `size` centred in `rect`, as TlIcon::paint draws it.
void paintIcon(QPainter& p, TlIcon icon, const QRectF& rect, qreal size, const QColor& color) {
    const QPointF centre = rect.center();
    // One pixel of margin on each side keeps smoothed edges from being cut off. The lambda takes
    // the margin away again, so the glyph keeps its size and centre.
    const QRectF area(centre.x() - size / 2 - 1, centre.y() - size / 2 - 1, size + 2, size + 2);
    paintPicture(p, area, "icon:" + QByteArray::number(quint32(icon.codepoint), 16) + ':' + colourKey(color),
                 [icon, size, &color](QPainter& q, const QRectF& r) { icon.paint(q, r.adjusted(1, 1, -1, -1), size, color); });
}

}  // namespace

// A tag of the card's top line: the task's key, or a label with its optional colour. layOutCard
// sets the text and the place, shapeTexts the shaped text.
struct BoardCardTopItem {
    QString text;
    std::optional<QColor> color;
    bool key = false;
    QRectF rect;
    BoardCardText shaped;
};

// Where everything on a card stands, in the card's coordinates. Painting, clicks and tooltips read
// the same rectangles, so they agree on what is where. A measuring run fills in the height and the
// upper part and leaves the footer and the texts empty.
struct BoardCardLayout {
    QList<BoardCardTopItem> top;
    qreal topHeight = 0;
    QRectF title;  // the title block (priority icon and name)
    QStringList lines;
    qreal lineHeight = 0;
    // Absent without progress; paintEvent then skips the ring and the title has the full width.
    std::optional<QRectF> ringRect;
    qreal footerTop = 0;
    QRectF dueChip;
    QRectF subChip;
    QRectF commentBox;
    QRectF assigneeChip;
    // Negative means no divider, and so no sub-task area to shape or paint.
    qreal dividerTop = -1;
    QList<std::pair<QString, QRectF>> subLines;  // sub-task id, line
    // Stays null unless the sub-tasks failed to load, which is how spots knows whether to offer
    // it.
    QRectF retry;
    qreal height = 0;
    // What was laid out: the width, the language and the direction of the texts (the language, not the
    // catalogue's address, which the next catalogue may be given).
    int width = 0;
    QString language;
    Qt::LayoutDirection direction = Qt::LeftToRight;
    // The texts, shaped (none when only the height was measured).
    DueLabel due;
    QList<BoardCardText> nameTexts;
    BoardCardText dueText;
    BoardCardText subCountText;
    BoardCardText commentCountText;
    QRectF restCircle;  // the "+N" of assignees beyond the circles shown
    BoardCardText restText;
    QList<std::pair<BoardCardText, BoardCardText>> subTexts;  // each sub-task's name and due date
    BoardCardText retryText;
};

// ---- heights from the record ----

// The advances of one style's characters, each asked of the font once.
class BoardCardEstimate::Advances {
public:
    explicit Advances(const TlTextStyle& style) : m_metrics(style.font()), m_lineHeight(style.lineHeight()) {
        // A negative value marks a character not measured yet; 0 would not do, as a character may
        // really have no width.
        m_ascii.fill(-1);
    }
    qreal lineHeight() const { return m_lineHeight; }
    // A plain sum of single advances, without kerning. It is used for the key and the labels,
    // where it decides on which line a tag lands.
    qreal width(const QString& text) {
        qreal w = 0;
        for (qsizetype i = 0; i < text.size(); ++i) w += next(text, i);
        return w;
    }
    // The lines `text` wraps to at `width` (at word boundaries, a word longer than a line anywhere), counted
    // up to `most`.
    int lines(const QString& text, qreal width, int most) {
        // Starts at one, so an empty name still takes a line, as it does in nameLines.
        int count = 1;
        qreal x = 0;
        for (qsizetype i = 0; i < text.size() && count < most;) {
            // A line break is a space to the card's layout, as to this count.
            if (text.at(i).isSpace()) {
                // A space moves the position but does not wrap by itself; when the next word
                // wraps, the position goes back to 0 and the space no longer counts.
                x += next(text, i);
                ++i;
                continue;
            }
            const qsizetype start = i;
            while (i < text.size() && !text.at(i).isSpace()) ++i;
            qreal word = wordWidth(QStringView(text).sliced(start, i - start));
            // With a width of 100, words of 60 and 50 and a space of 4, the second word would end
            // at 114 and opens line two at 50. The first word of a line is exempt, since wrapping
            // it would gain nothing.
            if (x > 0 && x + word > width) {
                ++count;
                x = 0;
            }
            // Splits a word wider than a line: 250 at a width of 100 takes two more lines and
            // leaves 50 on the last, where the next word continues.
            for (; word > width && count < most; word -= width) ++count;
            x += word;
        }
        return std::min(count, most);
    }

private:
    // A word as the line lays it out, its letters kerned against each other: the sum of their advances
    // would be wider, and wrap a name a line earlier than the card does. Names share most of their words.
    qreal wordWidth(QStringView word) {
        const QString text = word.toString();
        const auto found = m_words.constFind(text);
        if (found != m_words.constEnd()) return *found;
        const qreal w = m_metrics.horizontalAdvance(text);
        // Once the table is full, further words are measured at each call and not stored, which
        // bounds the memory and leaves the result the same.
        if (m_words.size() < kMostWords) m_words.insert(text, w);
        return w;
    }
    static constexpr qsizetype kMostWords = 20000;

    // The advance of the character at `i`; a surrogate pair moves `i` onto its second half.
    qreal next(const QString& text, qsizetype& i) {
        const char16_t unit = text.at(i).unicode();
        if (unit < m_ascii.size()) {
            qreal& known = m_ascii[unit];
            // Measured on first use and kept in the slot of its code, so ASCII text needs no hash
            // lookup.
            if (known < 0) known = m_metrics.horizontalAdvance(QChar(unit));
            return known;
        }
        char32_t code = unit;
        // Two halves are joined into one code point before measuring, and the caller's index moves
        // along so that the pair counts once. A half without its partner is measured as it stands.
        if (QChar::isHighSurrogate(unit) && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            code = QChar::surrogateToUcs4(unit, text.at(++i).unicode());
        const auto found = m_other.constFind(code);
        if (found != m_other.constEnd()) return *found;
        const qreal advance = m_metrics.horizontalAdvance(QString::fromUcs4(&code, 1));
        m_other.insert(code, advance);
        return advance;
    }

    QFontMetricsF m_metrics;
    qreal m_lineHeight;
    // Indexed by the character's code; next checks the range before using it.
    std::array<qreal, 128> m_ascii;
    QHash<char32_t, qreal> m_other;
    QHash<QString, qreal> m_words;
};

// These styles have to match the ones layOutCard uses for the key, the labels and the name, or
// estimated heights drift from painted ones. The fonts are taken now: a later change of the text
// roles needs a new estimate.
BoardCardEstimate::BoardCardEstimate()
    : m_key(std::make_unique<Advances>(cardStyle(tlTextRoles().microStrong))),
      m_label(std::make_unique<Advances>(cardStyle(tlTextRoles().microStrong))),
      m_name(std::make_unique<Advances>(cardStyle(tlTextRoles().bodyStrong, 1.35))) {}

// Defined here, where Advances is complete, as the owning pointers need its destructor.
BoardCardEstimate::~BoardCardEstimate() = default;

// `measure`: only the height is wanted (no texts of the footer are formatted). With `estimate` the texts'
// widths come from it rather than from the fonts (measure only).
static void layOutCard(const BoardCardInputs& in, int width, const AppLocalizations& l10n, BoardCardLayout& out,
                       bool measure = false, BoardCardEstimate* estimate = nullptr);
// The texts of a laid-out card, shaped for painting.
static void shapeTexts(const BoardCardInputs& in, const AppLocalizations& l10n, BoardCardLayout& out);

int BoardCard::heightFor(const BoardCardInputs& inputs, int width, const AppLocalizations& l10n) {
    // Works on a layout of its own, so a height is available before any card widget exists. The
    // result is rounded up, 97.2 to 98, so that the last row of pixels is not lost.
    BoardCardLayout layout;
    layOutCard(inputs, width, l10n, layout, true);
    return int(std::ceil(layout.height));
}

int BoardCardEstimate::heightFor(const BoardCardInputs& inputs, int width, const AppLocalizations& l10n) {
    BoardCardLayout layout;
    // Runs the same code as BoardCard::heightFor; the estimate merely replaces where the text
    // widths and the number of name lines come from.
    layOutCard(inputs, width, l10n, layout, true, this);
    return int(std::ceil(layout.height));
}

// Lays out on demand and keeps the result until the width, the language or the direction differs,
// or setInputs or event drops it. The returned reference is good until then, so callers should not
// hold it across such a change.
const BoardCardLayout& BoardCard::layout() const {
    const AppLocalizations& l10n = tlCatalogue(this);
    if (m_layout && m_layout->width == width() && m_layout->language == l10n.localeName() && m_layout->direction == layoutDirection())
        return *m_layout;
    auto out = std::make_unique<BoardCardLayout>();
    out->width = width();
    out->language = l10n.localeName();
    out->direction = layoutDirection();
    layOutCard(m_in, width(), l10n, *out);
    // Stored when complete, so an exception during the layout leaves the former one in place.
    m_layout = std::move(out);
    ++m_layouts;
    return *m_layout;
}

// Works from top to bottom with y as the running edge: tags, title, footer, sub-tasks. The upper
// part is shared by measuring and painting, and the measuring branch ends before any footer text
// is formatted.
static void layOutCard(const BoardCardInputs& in, int width, const AppLocalizations& l10n, BoardCardLayout& out, bool measure,
                       BoardCardEstimate* estimate) {
    const TaskItem& row = in.row;
    const qreal inner = width - 2 * kPad;
    const bool ring = row->progress > 0;
    // The ring stands at the top right, so tags and title give way to it and its gap: a card 280
    // wide has 256 inside the padding and 230 beside the ring.
    const qreal blockWidth = inner - (ring ? kRing + 6 : 0);
    qreal y = kPad;
    // Key and the first three labels, wrapping.
    if ((row->taskKey && !row->taskKey->isEmpty()) || !row->labels.isEmpty()) {
        qreal x = 0;
        qreal lineTop = 0;
        const auto place = [&](BoardCardTopItem item, qreal w) {
            // A tag wider than the block is narrowed to it, and its text is elided later when it
            // is shaped.
            w = qMin(w, blockWidth);
            if (x > 0 && x + w > blockWidth) {
                x = 0;
                lineTop += kTagHeight + 4;
            }
            item.rect = QRectF(kPad + x, y + lineTop, w, kTagHeight);
            x += w + 4;
            out.top.append(item);
        };
        if (row->taskKey && !row->taskKey->isEmpty()) {
            const qreal w = estimate ? estimate->key().width(*row->taskKey) : tlTextWidth(cardStyle(tlTextRoles().microStrong), *row->taskKey);
            place(BoardCardTopItem{*row->taskKey, std::nullopt, true, {}}, w);
        }
        for (int i = 0; i < row->labels.size() && i < 3; ++i) {
            const TaskLabel& label = row->labels.at(i);
            // The 14 added to the text's width below is the pill's padding, 7 on either side;
            // shapeTexts insets the text by the same 7.
            const qreal w = estimate ? estimate->label().width(label->name) : tlTextWidth(cardStyle(tlTextRoles().microStrong), label->name);
            place(BoardCardTopItem{label->name, label->colorCode ? std::optional<QColor>(colorFromHex(*label->colorCode)) : std::nullopt,
                          false, {}},
                  w + 14);
        }
        out.topHeight = lineTop + kTagHeight;
        y += out.topHeight + 6;
    }
    // The title: the priority's icon, then the name in at most three lines.
    const bool hasPriority = in.priority.has_value();
    // Icon and gap make 20, the same offset shapeTexts uses for the name. Changing one without the
    // other would wrap the name for a width it does not get.
    const qreal nameLeft = hasPriority ? 14 + 6 : 0;
    // A floor of 20 keeps the wrapping from working with a zero or negative width on a very narrow
    // card.
    const qreal nameWidth = qMax<qreal>(20, blockWidth - nameLeft);
    if (estimate) {
        // Only their number counts.
        out.lineHeight = estimate->name().lineHeight();
        // Empty strings stand for the lines, as the title's height needs nothing but how many
        // there are.
        out.lines = QStringList(estimate->name().lines(row->name, nameWidth, 3), QString());
    } else {
        const TlTextStyle nameStyle = cardStyle(tlTextRoles().bodyStrong, 1.35);
        out.lineHeight = nameStyle.lineHeight();
        out.lines = nameLines(row->name, nameStyle.font(), nameWidth);
    }
    const qreal titleHeight = qMax<qreal>(out.lines.size() * out.lineHeight, hasPriority ? 14 : 0);
    out.title = QRectF(kPad, y, blockWidth, titleHeight);
    y += titleHeight;
    if (ring) {
        out.ringRect = QRectF(width - kPad - kRing, kPad, kRing, kRing);
        // A short title must not let the footer slide under the ring, so the footer begins below
        // whichever reaches further down.
        y = qMax(y, kPad + qreal(kRing));
    }
    y += 8;
    // The footer.
    out.footerTop = y;
    // These sums must stay equal to the steps of the full layout below. With three loaded
    // sub-tasks the height is the footer's top plus 24, 11, 72 and 12; while loading, or after a
    // failure, a single line of 24 takes the place of the 72.
    if (measure) {
        y += kFooterHeight;
        if (in.expanded && row->subTasksCount > 0) {
            y += 6 + 1 + 4;
            y += in.subtasks.hasValue() ? kSubLine * qreal(in.subtasks.value().size()) : kSubLine;
        }
        out.height = y + kPad;
        return;
    }
    // Without an end date the chip still appears with its own text, so there is something to click
    // for setting one.
    out.due = row->endDate ? dueLabel(l10n, *row->endDate, in.now, in.locale, in.done) : DueLabel{l10n.deskNoDate(), TlTone::gray};
    const QString& due = out.due.text;
    qreal x = kPad;
    // The chip reaches 4 pixels into the padding, so that its text, inset by 4, lines up with the
    // title above.
    out.dueChip = QRectF(x - 4, y, tlTextWidth(cardStyle(tlTextRoles().captionStrong), due) + 8, kFooterHeight);
    x = out.dueChip.right() + 4;
    if (row->subTasksCount > 0) {
        const QString count = QString::number(row->subTasksCount);
        // From left to right: margin 4, icon 14, gap 2, the number, margin 4. Painting and shaping
        // repeat these offsets.
        out.subChip = QRectF(x, y, 4 + 14 + 2 + tlTextWidth(cardStyle(tlTextRoles().caption), count) + 4, kFooterHeight);
        x = out.subChip.right();
    }
    if (row->commentsCount > 0) {
        const QString count = QString::number(row->commentsCount);
        out.commentBox = QRectF(x + 6, y, 13 + 3 + tlTextWidth(cardStyle(tlTextRoles().caption), count), kFooterHeight);
    }
    // The place holds the people's circles, except when nobody is assigned and the assignees may
    // be changed; then it holds the icon for adding one, 16 wide plus margins.
    const bool stack = !row->assignees.isEmpty() || !in.changeAssignees;
    qreal assigneeWidth = 16 + 8;
    if (stack) {
        const int shown = int(qMin<qsizetype>(row->assignees.size(), 3));
        // People beyond the third are added to those the row reports as hidden. Five assignees and
        // one hidden give 3 circles and "+3", so 4 circles and a width of 22 + 3 * 16 + 8 = 78.
        const int rest = int(row->assignees.size()) - shown + row.hiddenAssignees();
        const int circles = shown + (rest > 0 ? 1 : 0);
        assigneeWidth = circles > 0 ? 22 + (circles - 1) * 16 + 8 : 8;
    }
    // Reaches 4 pixels into the right padding, as the due chip does on the left, which puts the
    // last circle flush with the content.
    out.assigneeChip = QRectF(width - kPad + 4 - assigneeWidth, y, assigneeWidth, kFooterHeight);
    y += kFooterHeight;
    // Sub-tasks below a divider while expanded.
    if (in.expanded && row->subTasksCount > 0) {
        y += 6;
        out.dividerTop = y;
        y += 1 + 4;
        if (in.subtasks.hasValue()) {
            for (const TaskItem& sub : in.subtasks.value()) {
                // The id travels with the line, since spots builds the click target's name from
                // it.
                out.subLines.append({sub->id, QRectF(kPad - 4, y, inner + 8, kSubLine)});
                y += kSubLine;
            }
        } else if (in.subtasks.hasError()) {
            out.retry = QRectF(kPad - 4, y, inner + 8, kSubLine);
            y += kSubLine;
        } else {
            y += kSubLine;  // the spinner
        }
    }
    out.height = y + kPad;
    // Comes last, because the texts are cut to the rectangles set above.
    shapeTexts(in, l10n, out);
}

static void shapeTexts(const BoardCardInputs& in, const AppLocalizations& l10n, BoardCardLayout& out) {
    const TaskItem& row = in.row;
    const Qt::LayoutDirection dir = out.direction;
    for (BoardCardTopItem& item : out.top) {
        item.shaped = item.key ? shapeLine(item.rect, cardStyle(tlTextRoles().microStrong), item.text, Qt::AlignLeft, dir)
                               : shapeLine(item.rect.adjusted(7, 0, -7, 0), cardStyle(tlTextRoles().microStrong), item.text, Qt::AlignLeft, dir);
    }
    // The same 20 for the icon and its gap as in layOutCard.
    const qreal nameLeft = out.title.left() + (in.priority ? 20 : 0);
    const TlTextStyle nameStyle = cardStyle(tlTextRoles().bodyStrong, 1.35);
    for (int i = 0; i < out.lines.size(); ++i) {
        const QRectF rect(nameLeft, out.title.top() + i * out.lineHeight, out.title.right() - nameLeft, out.lineHeight);
        out.nameTexts.append(shapeLine(rect, nameStyle, out.lines.at(i), Qt::AlignLeft, dir));
    }
    out.dueText = shapeLine(out.dueChip.adjusted(4, 0, 0, 0), cardStyle(tlTextRoles().captionStrong), out.due.text, Qt::AlignLeft, dir);
    if (row->subTasksCount > 0)
        out.subCountText = shapeLine(out.subChip.adjusted(4 + 14 + 2, 0, 0, 0), cardStyle(tlTextRoles().caption), QString::number(row->subTasksCount),
                                     Qt::AlignLeft, dir);
    if (row->commentsCount > 0)
        out.commentCountText = shapeLine(out.commentBox.adjusted(16, 0, 0, 0), cardStyle(tlTextRoles().caption), QString::number(row->commentsCount),
                                         Qt::AlignLeft, dir);
    // Repeats the count of layOutCard, which sized the chip by it; the two must agree, or the last
    // circle would fall outside the chip.
    const int shown = int(qMin<qsizetype>(row->assignees.size(), 3));
    const int rest = int(row->assignees.size()) - shown + row.hiddenAssignees();
    if (rest > 0) {
        // Circles are 22 wide and 16 apart, so neighbours overlap by 6. The rest circle takes the
        // place after the last person shown.
        out.restCircle = QRectF(out.assigneeChip.left() + 4 + shown * 16, out.assigneeChip.center().y() - 11, 22, 22);
        out.restText = shapeLine(out.restCircle, cardStyle(tlTextRoles().microStrong), QStringLiteral("+%1").arg(rest), Qt::AlignHCenter, dir);
    }
    if (out.dividerTop < 0) return;
    if (in.subtasks.hasValue()) {
        const QList<TaskItem>& subs = in.subtasks.value();
        for (int i = 0; i < subs.size() && i < out.subLines.size(); ++i) {
            const QRectF r = out.subLines.at(i).second;
            // The due date is placed from the right and the name gets what is left. On a card 280
            // wide the line ends at 272: a date of 40 spans 228 to 268, and the name has 32 to
            // 222.
            qreal right = r.right() - 4;
            BoardCardText due;
            if (subs.at(i)->endDate) {
                const QString text = dueLabel(l10n, *subs.at(i)->endDate, in.now, in.locale, false).text;
                const qreal w = tlTextWidth(cardStyle(tlTextRoles().micro), text);
                due = shapeLine(QRectF(right - w, r.top(), w, r.height()), cardStyle(tlTextRoles().micro), text, Qt::AlignRight, dir);
                right -= w + 6;
            }
            // The name comes first in the pair and the date second. Without a date the second is
            // empty and draws nothing.
            out.subTexts.append({shapeLine(QRectF(r.left() + 24, r.top(), right - r.left() - 24, r.height()), cardStyle(tlTextRoles().caption),
                                           subs.at(i)->name, Qt::AlignLeft, dir),
                                 due});
        }
    } else if (in.subtasks.hasError()) {
        out.retryText = shapeLine(out.retry.adjusted(24, 0, -4, 0), cardStyle(tlTextRoles().captionEmphasis),
                                  l10n.deskSubtasksLoadFailed() + QStringLiteral(" · ") + l10n.tryAgain(), Qt::AlignLeft, dir);
    }
}

// ---- card ----

BoardCard::BoardCard(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    // Makes Qt send HoverMove and HoverLeave, on which event repaints the chip under the pointer.
    setAttribute(Qt::WA_Hover);
    tlSetAccessibleRole(this, QAccessible::Button);
}

// Defined here, where BoardCardLayout is complete, as the pointer that owns the layout needs it.
BoardCard::~BoardCard() = default;

namespace {

// Whether a card laid out for `a` shows `b` the same (what only paints, such as the priority's colour, aside).
bool sameLayout(const BoardCardInputs& a, const BoardCardInputs& b) {
    // The due texts depend on the day and not on the time, so a clock that moved on within the
    // same day keeps the layout.
    const bool sameDay = a.now == b.now || (a.now.isValid() && b.now.isValid() && dayDifference(a.now, b.now) == 0);
    // Callbacks cannot be compared, and only the presence of changeAssignees affects the layout,
    // by choosing between icon and circles. For the priority, too, it is the presence that moves
    // the name.
    return a.row == b.row && a.expanded == b.expanded && a.priority.has_value() == b.priority.has_value() && a.done == b.done &&
           a.locale == b.locale && sameDay && a.subtasks == b.subtasks && bool(a.changeAssignees) == bool(b.changeAssignees);
}

}  // namespace

void BoardCard::setInputs(BoardCardInputs inputs) {
    // The comparison needs the old inputs, so it comes before they are replaced.
    if (m_layout && !sameLayout(m_in, inputs)) m_layout.reset();
    m_in = std::move(inputs);
    setAccessibleName(tlCatalogue(this).openTask(m_in.row->name));
    // Repaints even with the layout kept, since the priority's icon and colour may have changed.
    update();
}

QStringList BoardCard::shownLabels() const {
    QStringList out;
    for (const BoardCardTopItem& item : layout().top)
        if (!item.key) out.append(item.text);
    return out;
}

bool BoardCard::showsTopLine() const {
    return !layout().top.isEmpty();
}

std::optional<QColor> BoardCard::priorityColor() const {
    if (!m_in.priority) return std::nullopt;
    return taskPriorityColor(TlContext::tl(this), (*m_in.priority)->value);
}

std::optional<std::pair<double, QColor>> BoardCard::ring() const {
    // Matches the condition under which layOutCard sets the ring's place, so paintEvent can use
    // the result without checking it.
    if (m_in.row->progress <= 0) return std::nullopt;
    const TlColors& c = TlContext::tl(this);
    // The share is capped at a full circle: 45 gives 0.45 in the primary colour, 130 gives 1.0 in
    // green.
    return std::pair<double, QColor>{qMin(1.0, m_in.row->progress / 100.0), m_in.row->progress >= 100 ? c.green : c.primary};
}

QString BoardCard::dueText() const {
    return layout().due.text;
}

bool BoardCard::showsAddAssignee() const {
    // The opposite of the stack condition in layOutCard, which sized the chip for the icon in this
    // very case.
    return m_in.row->assignees.isEmpty() && bool(m_in.changeAssignees);
}

QString BoardCard::subtaskState() const {
    if (!m_in.expanded || m_in.row->subTasksCount <= 0) return QString();
    // With the sub-tasks loaded this is their number as text; otherwise it names the state painted
    // in their place.
    if (m_in.subtasks.hasValue()) return QString::number(m_in.subtasks.value().size());
    return m_in.subtasks.hasError() ? QStringLiteral("error") : QStringLiteral("spinner");
}

QList<std::pair<QString, QRectF>> BoardCard::spots() const {
    // The places that react to a click, under the names clickAt tells apart. Chips without a
    // callback are left out, so a click there opens the card like the rest of it.
    const BoardCardLayout& l = layout();
    QList<std::pair<QString, QRectF>> out;
    if (m_in.pickDue) out.append({QStringLiteral("due"), l.dueChip});
    if (m_in.row->subTasksCount > 0) out.append({QStringLiteral("subtasks"), l.subChip});
    if (m_in.changeAssignees) out.append({QStringLiteral("assignees"), l.assigneeChip});
    if (!l.retry.isNull()) out.append({QStringLiteral("retry"), l.retry});
    // The prefix has four characters, which clickAt strips to get the id back.
    for (const auto& [id, rect] : l.subLines) out.append({QStringLiteral("sub:") + id, rect});
    return out;
}

void BoardCard::clickAt(const QPointF& pos) {
    // The first spot that contains the point wins, and the click ends there even when its callback
    // is missing; the card itself opens when no spot was hit.
    for (const auto& [name, rect] : spots()) {
        if (!rect.contains(pos)) continue;
        if (name == QLatin1String("due")) {
            if (m_in.pickDue) m_in.pickDue();
        } else if (name == QLatin1String("subtasks")) {
            if (m_in.toggle) m_in.toggle();
        } else if (name == QLatin1String("assignees")) {
            if (m_in.changeAssignees) m_in.changeAssignees();
        } else if (name == QLatin1String("retry")) {
            if (m_in.retrySubtasks) m_in.retrySubtasks();
        } else if (m_in.open && m_in.subtasks.hasValue()) {
            const QString id = name.mid(4);
            for (const TaskItem& sub : m_in.subtasks.value())
                if (sub->id == id) m_in.open(sub);
        }
        return;
    }
    if (m_in.open) m_in.open(m_in.row);
}

void BoardCard::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const TlColors& c = TlContext::tl(this);
    const BoardCardLayout& l = layout();
    // Half a pixel inwards, so that the border's one-pixel pen falls on whole pixels and inside
    // the widget.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const QPainterPath shape = tlRoundedPath(box, 10);
    p.fillPath(shape, c.surface);
    p.setPen(QPen(c.border, 1));
    p.drawPath(shape);
    const bool dark = cardIsDark(c);

    for (const BoardCardTopItem& item : l.top) {
        if (item.key) {
            drawLine(p, item.shaped, c.text3);
            continue;
        }
        // A label without a colour of its own falls back to the gray tone.
        const TlPillColors colors = tlPillColors(c, dark, TlTone::gray, item.color);
        p.fillPath(tlRoundedPath(item.rect, 6), colors.background);
        drawLine(p, item.shaped, colors.foreground);
    }
    // Title.
    if (m_in.priority) {
        const QColor color = taskPriorityColor(c, (*m_in.priority)->value);
        // Centred on the first line of the name and not on the whole title, so the icon stays
        // beside the first words of a longer name.
        paintIcon(p, priorityIcon((*m_in.priority)->value), QRectF(l.title.left(), l.title.top() + (l.lineHeight - 14) / 2, 14, 14), 14, color);
    }
    for (const BoardCardText& line : l.nameTexts) drawLine(p, line, c.text);
    // Progress ring.
    if (l.ringRect) {
        const auto [fill, shade] = *ring();
        const QColor color = shade;
        // Qt counts arcs in sixteenths of a degree, and negative runs clockwise: 25 percent is
        // -1440, starting from the top at 90 * 16.
        const int span = -int(360 * 16 * fill);
        const QColor track = tlWithAlpha(c.text3, 0.28);  // the track shows on light and dark cards
        paintPicture(p, l.ringRect->adjusted(-1, -1, 1, 1),
                     "ring:" + QByteArray::number(span) + ':' + colourKey(color) + ':' + colourKey(track),
                     [span, color, track](QPainter& q, const QRectF& area) {
                         // One pixel takes back the picture's margin, and 1.25 is half the pen, so
                         // the stroke's outer edge ends at the ring's rectangle.
                         const QRectF r = area.adjusted(2.25, 2.25, -2.25, -2.25);
                         q.setPen(QPen(track, 2.5));
                         q.drawEllipse(r);
                         q.setPen(QPen(color, 2.5, Qt::SolidLine, Qt::RoundCap));
                         q.drawArc(r, 90 * 16, span);
                     });
    }
    // Footer.
    const auto chipInk = [&](const QRectF& r) {
        // Asks for the pointer's position at paint time, so no hovered chip has to be remembered.
        // It is used for places that react to a click.
        if (underMouse() && r.contains(mapFromGlobal(QCursor::pos()))) p.fillPath(tlRoundedPath(r, 6), tlWithAlpha(c.muted, 0.6));
    };
    if (m_in.pickDue) chipInk(l.dueChip);
    drawLine(p, l.dueText, m_in.row->endDate ? tlToneColors(c, l.due.tone).foreground : c.text3);
    if (m_in.row->subTasksCount > 0) {
        chipInk(l.subChip);
        paintIcon(p, kSubtaskIcon, QRectF(l.subChip.left() + 4, l.subChip.center().y() - 7, 14, 14), 14, c.text3);
        drawLine(p, l.subCountText, c.text3);
    }
    if (m_in.row->commentsCount > 0) {
        paintIcon(p, TlIcons::chatBubbleOutline, QRectF(l.commentBox.left(), l.commentBox.center().y() - 6.5, 13, 13), 13, c.text3);
        drawLine(p, l.commentCountText, c.text3);
    }
    if (m_in.changeAssignees) chipInk(l.assigneeChip);
    if (showsAddAssignee()) {
        paintIcon(p, kPersonAddIcon, QRectF(l.assigneeChip.center().x() - 8, l.assigneeChip.center().y() - 8, 16, 16), 16, c.text3);
    } else {
        const QList<TaskMember>& people = m_in.row->assignees;
        const int shown = int(qMin<qsizetype>(people.size(), 3));
        qreal x = l.assigneeChip.left() + 4;
        const qreal top = l.assigneeChip.center().y() - 11;
        for (int i = 0; i < shown; ++i) {
            // The circle on a ring of the card's colour, which parts it from the one it overlaps.
            const QString& name = people.at(i)->name;
            const QColor surface = c.surface;
            // The picture is 27 wide: the circle of 22 and 2.5 around it, of which the ring in the
            // card's colour takes 1.5. It depends on the name and that colour alone, so these make
            // up the key.
            paintPicture(p, QRectF(x - 2.5, top - 2.5, 27, 27), "avatar:" + name.toUtf8() + ':' + colourKey(surface),
                         [&name, surface](QPainter& q, const QRectF& area) {
                             const QRectF circle = area.adjusted(2.5, 2.5, -2.5, -2.5);
                             q.setPen(Qt::NoPen);
                             q.setBrush(surface);
                             q.drawEllipse(circle.adjusted(-1.5, -1.5, 1.5, 1.5));
                             tlPaintAvatar(q, circle, name, TlAvatar::colorFor(name), QImage());
                         });
            x += 16;
        }
        if (!l.restCircle.isNull()) {
            p.setPen(Qt::NoPen);
            p.setBrush(c.surface2);
            p.drawEllipse(l.restCircle);
            drawLine(p, l.restText, c.text2);
        }
        // The loading ring below is drawn with whatever brush is set and would come out filled.
        p.setBrush(Qt::NoBrush);
    }
    // Sub-tasks.
    if (l.dividerTop >= 0) {
        p.fillRect(QRectF(kPad, l.dividerTop, width() - 2 * kPad, 1), c.border);
        if (m_in.subtasks.hasValue()) {
            for (int i = 0; i < l.subTexts.size(); ++i) {
                // Texts and lines were built in the same order, so one index serves both.
                const QRectF r = l.subLines.at(i).second;
                chipInk(r);
                paintIcon(p, kSubtaskIcon, QRectF(r.left() + 4, r.center().y() - 7, 14, 14), 14, c.text3);
                drawLine(p, l.subTexts.at(i).second, c.text3);
                drawLine(p, l.subTexts.at(i).first, c.text);
            }
        } else if (m_in.subtasks.hasError()) {
            const QRectF r = l.retry;
            chipInk(r);
            paintIcon(p, TlIcons::errorOutline, QRectF(r.left() + 4, r.center().y() - 7, 14, 14), 14, c.redText);
            drawLine(p, l.retryText, c.redText);
        } else {
            // A small still ring: the list shows the rows once they are loaded.
            const QRectF r(width() / 2.0 - 8, l.dividerTop + 5 + (kSubLine - 16) / 2.0, 16, 16);
            p.setPen(QPen(c.muted, 2));
            p.drawEllipse(r.adjusted(1, 1, -1, -1));
            p.setPen(QPen(c.primary, 2, Qt::SolidLine, Qt::RoundCap));
            // A quarter of the circle, clockwise from the top; nothing animates it.
            p.drawArc(r.adjusted(1, 1, -1, -1), 90 * 16, -90 * 16);
        }
    }
    // Drawn last, so that no chip covers the mark.
    if (hasFocus() && tlShowsFocusMark(this)) tlPaintFocusMark(p, this, shape);
}

bool BoardCard::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const AppLocalizations& l10n = tlCatalogue(this);
        // Laying out first makes the rectangles match what is on screen. The chain below stops at
        // the first match, in the same order as the first spots.
        const BoardCardLayout& l = layout();
        QString tip;
        if (m_in.pickDue && l.dueChip.contains(help->pos())) tip = l10n.deskChangeDueDate();
        else if (m_in.row->subTasksCount > 0 && l.subChip.contains(help->pos()))
            tip = m_in.expanded ? l10n.deskHideSubtasks() : l10n.deskShowSubtasks();
        else if (m_in.changeAssignees && l.assigneeChip.contains(help->pos())) tip = l10n.deskChangeAssignees();
        else if (l.ringRect && l.ringRect->contains(help->pos())) tip = l10n.deskTaskProgress(m_in.row->progress);
        else if (m_in.priority && QRectF(l.title.topLeft(), QSizeF(14, l.lineHeight)).contains(help->pos()))
            tip = (*m_in.priority)->name;
        // A tooltip left from another part of the card is taken down when the pointer rests where
        // there is nothing to explain.
        if (tip.isEmpty()) QToolTip::hideText();
        else QToolTip::showText(help->globalPos(), tip, this);
        return true;
    }
    // The tinted chip follows the pointer, so moves within the card need a repaint too, not just
    // entering and leaving.
    if (event->type() == QEvent::HoverMove || event->type() == QEvent::HoverLeave) update();
    // Texts are shaped in the card's font and direction.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::LayoutDirectionChange ||
        event->type() == QEvent::LanguageChange || event->type() == QEvent::StyleChange)
        m_layout.reset();
    return QWidget::event(event);
}

void BoardCard::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::RightButton) {
        // The menu opens on the press; nothing is remembered, so the matching release does not
        // count as a click.
        if (m_in.openMenu) m_in.openMenu(event->globalPosition().toPoint());
        event->accept();
        return;
    }
    // Remembered until it becomes a drag or a click. Accepting the event keeps it from the widgets
    // behind the card.
    if (event->button() == Qt::LeftButton) m_press = event->position().toPoint();
    m_dragging = false;
    event->accept();
}

void BoardCard::mouseMoveEvent(QMouseEvent* event) {
    if (!m_press || !(event->buttons() & Qt::LeftButton) || m_dragging || !m_in.draggable) return;
    // A shaky click stays a click: the pointer has to travel the platform's drag distance first.
    if ((event->position().toPoint() - *m_press).manhattanLength() < QApplication::startDragDistance()) return;
    m_dragging = true;
    const QPoint press = *m_press;
    // Forgotten before the drag begins, so a release that arrives during or after it finds no
    // press and does not open the task. The point is copied first for startDrag.
    m_press.reset();
    if (startDrag) startDrag(this, press);
}

void BoardCard::mouseReleaseEvent(QMouseEvent* event) {
    // Without a remembered press, after a drag or a right click, the release is not a click.
    if (event->button() != Qt::LeftButton || !m_press) return;
    m_press.reset();
    if (m_dragging) return;
    clickAt(event->position());
}

void BoardCard::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Space:
            if (m_in.open) m_in.open(m_in.row);
            // Returns without passing the key on, so it does not reach a parent even when there is
            // nothing to open.
            return;
        case Qt::Key_Up:
        case Qt::Key_Down:
            // Up asks for the previous card and Down for the next; the owner of the callback
            // decides which card that is.
            if (stepFocus) stepFocus(this, event->key() == Qt::Key_Up ? -1 : 1);
            return;
        case Qt::Key_Menu:
            // No pointer is involved, so the menu opens at a fixed point near the card's left
            // edge, halfway down.
            if (m_in.openMenu) m_in.openMenu(mapToGlobal(QPoint(24, height() / 2)));
            return;
        case Qt::Key_F10:
            // Shift+F10 is the other usual key for context menus; plain F10 goes on to the base
            // class.
            if (event->modifiers() & Qt::ShiftModifier) {
                if (m_in.openMenu) m_in.openMenu(mapToGlobal(QPoint(24, height() / 2)));
                return;
            }
            break;
        default:
            break;
    }
    QWidget::keyPressEvent(event);
}

void BoardCard::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    // The focus mark is part of the card's painting, so gaining or losing the focus needs a
    // repaint.
    update();
}

void BoardCard::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    update();
}

// ---- add field ----

BoardAddTask::BoardAddTask(QWidget* parent) : QWidget(parent) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_opener = new TlButton(QString(), TlButtonVariant::ghost);
    m_opener->setCompact(true);
    m_opener->setMinimumButtonHeight(32);
    m_opener->setLeadingIcon(TlIcons::add);
    m_opener->setForegroundRole(&TlColors::text3);
    m_field = new QLineEdit;
    m_field->setTextMargins(6, 0, 6, 0);
    m_field->setMinimumHeight(34);
    // Lets eventFilter see Escape before the line edit does.
    m_field->installEventFilter(this);
    m_field->hide();
    layout->addWidget(m_opener, 0, Qt::AlignLeft);
    layout->addWidget(m_field, 1);
    // The callback is looked up when clicked, so it can be set after the widget was built.
    connect(m_opener, &TlButton::clicked, this, [this] {
        if (start) start();
    });
    connect(m_field, &QLineEdit::returnPressed, this, [this] { send(); });
    tlBindTexts(this, [this](const AppLocalizations& l10n) {
        m_opener->setText(l10n.deskAddTask());
        m_field->setPlaceholderText(l10n.deskAddTaskHint());
        m_field->setAccessibleName(l10n.deskAddTask());
    });
}

BoardAddTask::~BoardAddTask() {
    // The filter on the application is in place while adding, so it is taken off here if the
    // widget goes before the adding ends.
    if (m_adding) qApp->removeEventFilter(this);
}

void BoardAddTask::setAdding(bool adding) {
    // Setting the same state again changes nothing, which keeps installing and removing the
    // application filter in pairs.
    if (m_adding == adding) return;
    m_adding = adding;
    m_opener->setVisible(!adding);
    m_field->setVisible(adding);
    if (adding) {
        qApp->installEventFilter(this);  // a press outside the field with nothing typed cancels
        // The focus is set from the event loop, after the click that opened the field has been
        // dealt with. The field is the timer's context, so nothing runs if it is deleted first.
        QTimer::singleShot(0, m_field, [field = m_field] { field->setFocus(Qt::OtherFocusReason); });
    } else {
        qApp->removeEventFilter(this);
    }
}

bool BoardAddTask::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_field && event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        if (cancel) cancel();
        return true;
    }
    // While adding, the filter sees presses on widgets all over the application; the checks below
    // narrow them to this window, outside the field.
    if (m_adding && event->type() == QEvent::MouseButtonPress && watched->isWidgetType()) {
        auto* target = static_cast<QWidget*>(watched);
        if (target != m_field && !m_field->isAncestorOf(target) && target->window() == window() &&
            m_field->text().trimmed().isEmpty() && !m_running) {
            // Deferred so that the press reaches its target first, as cancelling may rebuild the
            // widgets around it. The state is asked again, since the adding may have ended by
            // then.
            QTimer::singleShot(0, this, [this] {
                if (m_adding && cancel) cancel();
            });
        }
    }
    return QWidget::eventFilter(watched, event);
}

void BoardAddTask::send() {
    const QString name = m_field->text().trimmed();
    // A second Return while the first task is being sent does nothing, and neither does a name of
    // spaces.
    if (name.isEmpty() || m_running || !submit) return;
    m_running = true;
    m_field->setEnabled(false);
    // The answer may come after the widget is gone; the guarded pointer turns the callback into a
    // no-op then.
    QPointer<BoardAddTask> self(this);
    submit(name, [self](bool ok) {
        if (!self) return;
        self->m_running = false;
        self->m_field->setEnabled(true);
        // A failed attempt keeps the typed name for another try. The field stays open either way,
        // ready for the next task.
        if (ok) self->m_field->clear();
        // Disabling the field took its focus away, so it is given back after enabling.
        self->m_field->setFocus(Qt::OtherFocusReason);
    });
}

}  // namespace tallowen
