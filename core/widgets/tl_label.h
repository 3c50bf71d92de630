#pragma once
#include <QLabel>
#include <optional>

#include "core/theme/tl_colors.h"
#include "core/theme/tl_text_theme.h"
#include "core/widgets/tl_cut_texts.h"

namespace tallowen {

// A themed text: a text style of the theme (or a fixed style) and a palette colour, one line cut
// with an ellipsis or wrapped over several lines with the style's line height. Plain text only.
// Repaints with the theme. Screens use it wherever they show text.
class TlLabel : public QLabel, public TlCutTextSource {
    Q_OBJECT
public:
    using StyleRole = TlTextStyle TlTextTheme::*;

    explicit TlLabel(const QString& text = {}, QWidget* parent = nullptr);

    // A style of the text theme, with its own colour unless a palette colour is given.
    void setStyleRole(StyleRole role, TlColorRole color = nullptr);
    // A fixed style (size, weight, height, spacing) with a palette colour (or the style's colour).
    void setFixedStyle(const TlTextStyle& style, TlColorRole color = nullptr);
    // A colour that overrides the palette colour (for service colours); invalid clears it.
    void setColorOverride(const QColor& color);

    // Digits of equal width (counters, clocks), whatever the style.
    void setTabular(bool tabular);
    // Stands as wide as `widest` when that is wider than the text (a column of numbers: "100%"), so that
    // labels of different numbers take the same room and what stands beside them lines up.
    void setWidestText(const QString& widest);

    // Wraps over lines; `maxLines` 0 for no limit, the last line elided.
    void setWrapping(bool wrap, int maxLines = 0);
    bool isWrapping() const { return m_wrap; }
    // While wrapping: breaks lines only between words; a word longer than a line ends in an ellipsis
    // instead of going on in the next line (short labels under icons, names). By default headings and
    // labels (a weight of 600 or more) keep whole words and body texts may break a long word.
    void setWholeWords(bool wholeWords);
    bool wholeWords() const;
    // Whether the text as laid out at the label's width is cut (an ellipsis stands for a part of it). A
    // cut label shows its whole text as its tooltip unless it has a tooltip of its own.
    bool isCut() const override;
    QString wholeText() const override { return text(); }

    TlTextStyle resolvedStyle() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return m_wrap; }
    int heightForWidth(int width) const override;

protected:
    // The text painted and wrapped; the label's own text() (measured for the size hint, read by
    // assistive technology) unless a subclass shows something else for a moment.
    virtual QString displayText() const { return text(); }
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;

private:
    struct Line {
        QString text;
        qreal width = 0;
        bool cut = false;
    };
    QList<Line> layoutLines(qreal width) const;
    QList<Line> layoutLines(qreal width, const QString& text) const;
    // A centred text's lines of even length: the narrowest width that keeps the number of lines (no
    // last line of one short word).
    QList<Line> balancedLines(qreal width) const;

    StyleRole m_role = &TlTextTheme::bodyMedium;
    std::optional<TlTextStyle> m_fixed;
    TlColorRole m_colorRole = nullptr;
    QColor m_override;
    bool m_wrap = false;
    bool m_tabular = false;
    QString m_widest;
    std::optional<bool> m_wholeWords;
    int m_maxLines = 0;
    // What the text measures, with what it was measured from: a layout asks for its size and for the height
    // at a few widths several times a pass, and laying the text out each time cost most of a page's relayout.
    struct Measures {
        QString text;
        QString widest;
        TlTextStyle style;
        QFont font;
        bool wholeWords = false;
        int maxLines = 0;
        QMargins margins;
        qreal naturalWidth = -1;                // the text's width on one line (or the widest's), once asked
        QList<std::pair<int, int>> heights;     // a wrapping text's height for a width, the last few widths
    };
    // The measures for the text and style as they are now (emptied when either changed).
    Measures& measures(const TlTextStyle& style) const;
    mutable Measures m_measures;
};

}  // namespace tallowen
