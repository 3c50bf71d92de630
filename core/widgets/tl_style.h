#pragma once
// The look of the stock Qt controls that still stand beside the kit's: scroll bars, line edits, combo
// boxes and menus. They are painted from the theme of their window as the kit's own controls
// are, so a screen that keeps a stock control does not look like another program:
//   - scroll bars: no arrow buttons, a rounded thumb on a clear track, 10 wide;
//   - framed line edits and combo boxes: the kit's input box (tlPaintInputBox, in the dense
//     density below 40 px of height and the form density above), a chevron for a combo box's list;
//   - menus and the lists of combo boxes and completers: the theme's palette and the window's font
//     (Inter), a rounded menu surface;
//   - no dotted focus rectangles: kit controls paint their own focus mark.
// The theme installs it for the application when it is made for a window (tlInstallStyle).
#include <QProxyStyle>

namespace tallowen {

class TlStyle : public QProxyStyle {
    Q_OBJECT
public:
    TlStyle();

    static constexpr int kScrollBarExtent = 10;

    int pixelMetric(PixelMetric metric, const QStyleOption* option = nullptr,
                    const QWidget* widget = nullptr) const override;
    int styleHint(StyleHint hint, const QStyleOption* option = nullptr, const QWidget* widget = nullptr,
                  QStyleHintReturn* returnData = nullptr) const override;
    QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl sub,
                         const QWidget* widget = nullptr) const override;
    QRect subElementRect(SubElement element, const QStyleOption* option,
                         const QWidget* widget = nullptr) const override;
    SubControl hitTestComplexControl(ComplexControl control, const QStyleOptionComplex* option, const QPoint& pos,
                                     const QWidget* widget = nullptr) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget = nullptr) const override;
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;
    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                           const QWidget* widget = nullptr) const override;
    void polish(QWidget* widget) override;
    void unpolish(QWidget* widget) override;
    using QProxyStyle::polish;
    using QProxyStyle::unpolish;
};

// Makes TlStyle the application's style (once; later calls do nothing).
void tlInstallStyle();

}  // namespace tallowen
