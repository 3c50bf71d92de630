/*
 * Paints plain text in a theme text style, doing its own line breaking, cutting and placing
 * instead of leaving them to QLabel. resolvedStyle() works out the style anew at each use, and
 * layoutLines() breaks the text for painting, for the wrapped height and for the test whether
 * anything is cut. Sizes are measured from text(), while painting and the cut test use
 * displayText(). The measured sizes are kept in m_measures and dropped by measures() as soon as
 * something they depend on differs.
 */
#include "core/widgets/tl_label.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QHelpEvent>
#include <QTextLayout>
#include <QToolTip>
#include <algorithm>
#include <cmath>

#include "core/theme/tl_theme.h"
#include "core/widgets/tl_paint.h"

namespace tallowen {

// The format is set before the text, so markup in it is taken as plain characters from the start.
TlLabel::TlLabel(const QString& text, QWidget* parent) : QLabel(parent) {
    setTextFormat(Qt::PlainText);
    setText(text);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

// Drops a fixed style, which would otherwise win over the role in resolvedStyle(). The colour role
// is replaced too, also by a null one.
void TlLabel::setStyleRole(StyleRole role, TlColorRole color) {
    m_role = role;
    m_fixed.reset();
    m_colorRole = color;
    updateGeometry();
    update();
}

void TlLabel::setFixedStyle(const TlTextStyle& style, TlColorRole color) {
    m_fixed = style;
    m_colorRole = color;
    updateGeometry();
    update();
}

void TlLabel::setTabular(bool tabular) {
    m_tabular = tabular;
    updateGeometry();
    update();
}

// Reserves width for the widest text expected, so the size hint stays put while shorter texts come
// and go. It has no part in painting, so no update() is needed.
void TlLabel::setWidestText(const QString& widest) {
    if (m_widest == widest) return;
    m_widest = widest;
    updateGeometry();
}

// An invalid colour ends the override. Colour does not affect the size, so a repaint is enough.
void TlLabel::setColorOverride(const QColor& color) {
    m_override = color;
    update();
}

// A `maxLines` of 0 or less sets no limit. A wrapped label's height depends on its width, so its
// vertical policy is loosened from Fixed.
void TlLabel::setWrapping(bool wrap, int maxLines) {
    m_wrap = wrap;
    m_maxLines = maxLines;
    setSizePolicy(QSizePolicy::Preferred, wrap ? QSizePolicy::Preferred : QSizePolicy::Fixed);
    updateGeometry();
    update();
}

// Later steps win: the fixed style or the role gives the base, then the colour role and then the
// override replace its colour, and the theme's text colour fills in if none is valid. m_tabular
// can only switch tabular figures on; a style that has them keeps them.
TlTextStyle TlLabel::resolvedStyle() const {
    const TlTheme& theme = TlTheme::of(this);
    TlTextStyle s = m_fixed ? *m_fixed : theme.text().*m_role;
    if (m_colorRole) s.color = theme.colors().*m_colorRole;
    if (m_override.isValid()) s.color = m_override;
    if (!s.color.isValid()) s.color = theme.colors().text;
    if (m_tabular) s.tabular = true;
    return s;
}

QList<TlLabel::Line> TlLabel::layoutLines(qreal width) const {
    return layoutLines(width, displayText());
}

QList<TlLabel::Line> TlLabel::layoutLines(qreal width, const QString& text) const {
    QList<Line> lines;
    const TlTextStyle style = resolvedStyle();
    const QFont font = style.font();
    const QFontMetricsF fm(font);
    const QStringList paragraphs = text.split(u'\n');
    for (const QString& paragraph : paragraphs) {
        const qsizetype before = lines.size();
        QTextLayout layout(paragraph, font);
        QTextOption option;
        const bool whole = wholeWords();
        option.setWrapMode(whole ? QTextOption::WordWrap : QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        layout.beginLayout();
        for (;;) {
            QTextLine line = layout.createLine();
            if (!line.isValid()) break;
            line.setLineWidth(width);
            Line shown{paragraph.mid(line.textStart(), line.textLength()).trimmed(), line.naturalTextWidth()};
            // With whole words only, a word wider than the line sticks out instead of breaking, so
            // it is shortened here. The half pixel keeps rounding from cutting text that just
            // fits.
            if (whole && shown.width > width + 0.5) {
                shown.text = fm.elidedText(shown.text, Qt::ElideRight, width + 0.5);
                shown.width = fm.horizontalAdvance(shown.text);
                shown.cut = true;
            }
            lines.append(shown);
        }
        layout.endLayout();
        // An empty paragraph is one blank line (the layout may or may not have made one for it).
        if (lines.size() == before) lines.append({QString(), 0});
    }
    if (m_maxLines > 0 && lines.size() > m_maxLines) {
        // The last shown line takes the rest of the text and is cut with an ellipsis.
        QString rest;
        // With m_maxLines 2 and the lines "a", "b", "c", "d", the rest is "b c d": it starts at
        // the last line that stays and runs across paragraph breaks.
        for (qsizetype i = m_maxLines - 1; i < lines.size(); ++i) {
            if (!rest.isEmpty()) rest += u' ';
            rest += lines[i].text;
        }
        lines.resize(m_maxLines);
        lines.last().text = fm.elidedText(rest, Qt::ElideRight, width);
        lines.last().width = fm.horizontalAdvance(lines.last().text);
        lines.last().cut = true;
    }
    return lines;
}

// m_wholeWords starts out unset and then equals neither true nor false, so the first call is
// stored even if it matches what the weight would give.
void TlLabel::setWholeWords(bool wholeWords) {
    if (m_wholeWords == wholeWords) return;
    m_wholeWords = wholeWords;
    updateGeometry();
    update();
}

bool TlLabel::wholeWords() const {
    // Headings and labels never break inside a word ("ARBEITSBEREICHSEINRICHTU / NG").
    return m_wholeWords.value_or(resolvedStyle().weight >= 600);
}

// Evens out the lines of centred text, so that a long line is not followed by a single short word.
// A single line or a label with a line limit is returned as laid out.
QList<TlLabel::Line> TlLabel::balancedLines(qreal width) const {
    QList<Line> lines = layoutLines(width);
    if (lines.size() < 2 || m_maxLines > 0) return lines;
    const qsizetype count = lines.size();
    auto cuts = [](const QList<Line>& shown) {
        return std::count_if(shown.begin(), shown.end(), [](const Line& l) { return l.cut; });
    };
    const auto cutCount = cuts(lines);
    // The narrowest width that lays the text out in as many lines, found by halving.
    qreal low = width / 2;
    qreal high = width;
    // `high` is a width known to work. From 200 the range is 100 to 200: if 150 keeps the line
    // count, the next try is 125, otherwise 175. The number of cut lines must match as well, or a
    // narrower width could win by shortening more words.
    for (int step = 0; step < 8 && high - low > 1; ++step) {
        const qreal middle = (low + high) / 2;
        const QList<Line> tried = layoutLines(middle);
        if (tried.size() == count && cuts(tried) == cutCount) high = middle;
        else low = middle;
    }
    return layoutLines(std::ceil(high));
}

// The whole text serves as tooltip when part of it is cut, unless the label has a tooltip of its
// own. Returning true ends the event here, so no parent shows its tooltip instead.
bool TlLabel::event(QEvent* e) {
    if (e->type() == QEvent::ToolTip && toolTip().isEmpty()) {
        auto* help = static_cast<QHelpEvent*>(e);
        if (isCut()) QToolTip::showText(help->globalPos(), text(), this);
        else QToolTip::hideText();
        return true;
    }
    return QLabel::event(e);
}

// Uses the same half-pixel tolerance as paintEvent(). The full width also answers for centred
// text, as balancedLines() keeps the number of cut lines.
bool TlLabel::isCut() const {
    const QRectF area = contentsRect();
    if (!m_wrap) return tlTextWidth(resolvedStyle(), displayText()) > area.width() + 0.5;
    for (const Line& line : layoutLines(area.width()))
        if (line.cut) return true;
    return false;
}

// Gives the kept sizes, emptied first if any input has changed: a naturalWidth of -1 means not
// measured yet, and `heights` starts empty. Whatever else the size comes to depend on must join
// this comparison, or stale sizes are returned.
TlLabel::Measures& TlLabel::measures(const TlTextStyle& style) const {
    Measures& m = m_measures;
    const QFont font = style.font();
    const bool whole = m_wrap && wholeWords();
    const QMargins margins = contentsMargins();
    if (m.font != font || !(m.style == style) || m.wholeWords != whole || m.maxLines != m_maxLines ||
        m.margins != margins || m.text != text() || m.widest != m_widest)
        m = {text(), m_widest, style, font, whole, m_maxLines, margins, -1, {}};
    return m;
}

QSize TlLabel::sizeHint() const {
    const TlTextStyle style = resolvedStyle();
    const qreal lineHeight = style.lineHeight();
    Measures& measured = measures(style);
    if (measured.naturalWidth < 0)
        measured.naturalWidth =
            qMax(tlTextWidth(style, text()), m_widest.isEmpty() ? 0.0 : tlTextWidth(style, m_widest));
    const qreal width = measured.naturalWidth;
    const QMargins m = contentsMargins();
    if (m_wrap) {
        // A text 612 wide asks for 480 and wraps; with margins of 4 on both sides the hint is 488
        // wide, and heightForWidth() takes the 8 off again.
        const int w = int(std::ceil(qMin<qreal>(width, 480)));
        return QSize(w + m.left() + m.right(), heightForWidth(w + m.left() + m.right()));
    }
    return QSize(int(std::ceil(width)) + m.left() + m.right(),
                 int(std::ceil(lineHeight)) + m.top() + m.bottom());
}

QSize TlLabel::minimumSizeHint() const {
    const TlTextStyle style = resolvedStyle();
    const QMargins m = contentsMargins();
    const int h = int(std::ceil(style.lineHeight())) + m.top() + m.bottom();
    // A single line may shrink to 24 and be cut with an ellipsis; a hint of 15 stays 15.
    return QSize(m_wrap ? 40 : qMin(sizeHint().width(), 24), h);
}

int TlLabel::heightForWidth(int width) const {
    const QMargins m = contentsMargins();
    const TlTextStyle style = resolvedStyle();
    if (!m_wrap) return int(std::ceil(style.lineHeight())) + m.top() + m.bottom();
    // The height the text takes once shown whole: a text that is painted in steps (a count going up) does
    // not change its height on the way.
    Measures& measured = measures(style);
    for (const auto& [known, height] : std::as_const(measured.heights))
        if (known == width) return height;
    const int lines = qMax<qsizetype>(1, layoutLines(qMax(1, width - m.left() - m.right()), text()).size());
    // Rounded up once for the whole block: 3 lines of 19.5 take 59, not 60, plus the margins.
    const int height = int(std::ceil(lines * style.lineHeight())) + m.top() + m.bottom();
    // Keeps the last four widths measured, since a layout may ask for several in turn; the oldest
    // goes first.
    if (measured.heights.size() >= 4) measured.heights.removeFirst();
    measured.heights.append({width, height});
    return height;
}

void TlLabel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::TextAntialiasing);
    const TlTextStyle style = resolvedStyle();
    const QRectF area = contentsRect();
    const qreal lineHeight = style.lineHeight();
    const QFont font = style.font();
    const QFontMetricsF fm(font);
    p.setFont(font);
    p.setPen(style.color);
    QList<Line> lines;
    if (m_wrap) {
        // Balancing moves the line breaks but keeps the number of lines, so the height from
        // heightForWidth() still fits.
        lines = alignment() & Qt::AlignHCenter ? balancedLines(area.width()) : layoutLines(area.width());
    } else {
        const QString shown = fm.elidedText(displayText(), Qt::ElideRight, area.width() + 0.5);
        lines.append({shown, fm.horizontalAdvance(shown)});
    }
    const qreal total = lines.size() * lineHeight;
    qreal top = area.top();
    if (alignment() & Qt::AlignVCenter)
        top = area.center().y() - total / 2;
    else if (alignment() & Qt::AlignBottom)
        top = area.bottom() - total;
    for (const Line& line : lines) {
        qreal x = area.left();
        if (alignment() & Qt::AlignHCenter)
            x = area.center().x() - line.width / 2;
        else if (alignment() & Qt::AlignRight)
            x = area.right() - line.width;
        // Centres the glyphs in the line height: with a line height of 20, ascent 11 and descent
        // 3, the baseline is 3 + 11 = 14 below the line's top.
        const qreal baseline = top + (lineHeight - (fm.ascent() + fm.descent())) / 2 + fm.ascent();
        p.drawText(QPointF(x, baseline), line.text);
        top += lineHeight;
    }
}

}  // namespace tallowen
