/*
 * Draws and measures scroll bars, input boxes, combo boxes and menus in the colours of the
 * window's theme, and leaves the rest to Qt's Fusion style. Geometry comes first: one thumb
 * calculation and one padding rule serve layout, hit testing and painting, so what is drawn and
 * what reacts to the mouse stay in step. Painting looks the theme up from the widget on each call,
 * so the style holds no colours of its own. Polishing prepares widgets for this by turning on
 * hover tracking and giving popups a font and palette. The style is installed once for the whole
 * application.
 */
#include "core/widgets/tl_style.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QScrollBar>
#include <QStyleOption>

#include "core/theme/tl_icon.h"
#include "core/theme/tl_text_theme.h"
#include "core/theme/tl_theme.h"
#include "core/widgets/tl_paint.h"

namespace tallowen {

namespace {

// The shortest thumb in pixels, used by the thumb calculation and also reported to Qt, so both
// work with the same minimum.
constexpr int kThumbMin = 28;
constexpr int kArrowRoom = 30;  // the chevron's part of a combo box
constexpr int kDenseLimit = 40;  // lower boxes take the dense density

bool isDense(const QRect& rect) {
    return rect.height() < kDenseLimit;
}

// Side padding of an input box, from its height alone: a box 32 high gets 10, one 48 high gets 16.
// Painting passes the same dense test to the box painter, so the padding and the look change at
// the same height.
int padding(const QRect& rect) {
    return isDense(rect) ? 10 : 16;
}

// A line edit that is the editor of a combo box: the combo box paints the box around it.
bool insideCombo(const QWidget* widget) {
    // Only a direct child of the combo box counts. A null widget or one without a parent counts as
    // outside, so a line edit on its own gets its box.
    return widget && qobject_cast<const QComboBox*>(widget->parentWidget());
}

// The theme of a popup that was made without a parent (a completer's list): the one of the window that
// has the focus.
TlTheme* themeForOrphan() {
    // The widget with the focus decides before the active window does. With neither, the result is
    // null and the caller has to cope with it.
    if (QWidget* focus = QApplication::focusWidget()) return TlTheme::find(focus);
    if (QWidget* active = QApplication::activeWindow()) return TlTheme::find(active);
    return nullptr;
}

// The thumb's rectangle along the bar, as long in proportion as the page is to the whole content.
// With a track of 200, values 0 to 300 and a page of 100, the thumb is 100 * 200 / 400 = 50 long;
// at value 150 it starts at 75, halfway along the 150 left to travel.
QRect thumbRect(const QStyleOptionSlider& bar) {
    const QRect r = bar.rect;
    const bool horizontal = bar.orientation == Qt::Horizontal;
    const int length = horizontal ? r.width() : r.height();
    // Taken in 64 bits because maximum minus minimum, and later page times length, can overflow an
    // int when the values are large.
    const qint64 range = qint64(bar.maximum) - bar.minimum;
    // With nothing to scroll the thumb fills the whole track, which also avoids dividing by a
    // range of zero.
    int thumb = length;
    if (range > 0) {
        const qint64 page = qMax(1, bar.pageStep);
        // The minimum is applied first and the track length last, so a track shorter than the
        // minimum gets a thumb of its own length and the room left to travel never turns negative.
        // A page of 10 over a range of 990 on a track of 200 would give 2 and is raised to 28.
        thumb = int(qMin<qint64>(length, qMax<qint64>(kThumbMin, page * length / (range + page))));
    }
    const int start = QStyle::sliderPositionFromValue(bar.minimum, bar.maximum, bar.sliderPosition, length - thumb,
                                                      bar.upsideDown);
    return horizontal ? QRect(r.x() + start, r.y(), thumb, r.height()) : QRect(r.x(), r.y() + start, r.width(), thumb);
}

}  // namespace

// Fusion is named explicitly, so what the overrides pass on looks the same whatever the platform's
// native style is.
TlStyle::TlStyle() : QProxyStyle(QStringLiteral("Fusion")) {}

int TlStyle::pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const {
    switch (metric) {
        case PM_ScrollBarExtent:
            return kScrollBarExtent;
        case PM_ScrollBarSliderMin:
            return kThumbMin;
        case PM_ScrollView_ScrollBarSpacing:
            // No gap and no overlap between a scroll bar and its view: the bar takes its own strip
            // right beside the contents.
            return 0;
        case PM_ScrollView_ScrollBarOverlap:
            return 0;
        case PM_MenuPanelWidth:
            return 1;
        case PM_MenuVMargin:
            return 6;
        case PM_MenuHMargin:
            return 6;
        default:
            return QProxyStyle::pixelMetric(metric, option, widget);
    }
}

int TlStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                       QStyleHintReturn* returnData) const {
    switch (hint) {
        case SH_ComboBox_Popup:
            return 0;  // a list under the box, not a menu over it
        case SH_ScrollBar_Transient:
            return 0;
        case SH_ScrollBar_LeftClickAbsolutePosition:
            // A click beside the thumb moves by a page and doesn't jump to the clicked place; the
            // page areas laid out below receive that click.
            return 0;
        case SH_MenuBar_AltKeyNavigation:
            return 1;  // Alt pressed and let go alone makes the menu bar active, as F10 does
        default:
            return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
}

// Splits a scroll bar into the part before the thumb, the thumb and the part after it, without
// gaps or overlaps, and a combo box into text and chevron. Parts not handled here come from the
// base style.
QRect TlStyle::subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl sub,
                              const QWidget* widget) const {
    if (control == CC_ScrollBar) {
        if (const auto* bar = qstyleoption_cast<const QStyleOptionSlider*>(option)) {
            const QRect r = bar->rect;
            const QRect thumb = thumbRect(*bar);
            const bool horizontal = bar->orientation == Qt::Horizontal;
            switch (sub) {
                case SC_ScrollBarAddLine:
                case SC_ScrollBarSubLine:
                    // Empty rectangles for the arrow buttons: the bar has none, and the groove
                    // takes the full length.
                    return {};
                case SC_ScrollBarGroove:
                    return r;
                case SC_ScrollBarSlider:
                    return thumb;
                case SC_ScrollBarSubPage:
                    return horizontal ? QRect(r.left(), r.top(), thumb.left() - r.left(), r.height())
                                      : QRect(r.left(), r.top(), r.width(), thumb.top() - r.top());
                case SC_ScrollBarAddPage:
                    // QRect::right() is the last pixel inside, so the area starts at right() + 1.
                    // In a bar from 0 to 199 with a thumb from 75 to 124, it starts at 125 and is
                    // 199 - 124 = 75 wide.
                    return horizontal ? QRect(thumb.right() + 1, r.top(), r.right() - thumb.right(), r.height())
                                      : QRect(r.left(), thumb.bottom() + 1, r.width(), r.bottom() - thumb.bottom());
                default:
                    break;
            }
        }
    }
    if (control == CC_ComboBox) {
        const QRect r = option->rect;
        switch (sub) {
            case SC_ComboBoxFrame:
                return r;
            case SC_ComboBoxEditField:
                // The text ends where the chevron's part begins: in a box 200 wide and 48 high at
                // x = 0 it runs from 16 for 154 pixels, and the arrow starts at 170.
                return QRect(r.left() + padding(r), r.top() + 2, r.width() - padding(r) - kArrowRoom, r.height() - 4);
            case SC_ComboBoxArrow:
                return QRect(r.right() + 1 - kArrowRoom, r.top(), kArrowRoom, r.height());
            default:
                break;
        }
    }
    return QProxyStyle::subControlRect(control, option, sub, widget);
}

QRect TlStyle::subElementRect(SubElement element, const QStyleOption* option, const QWidget* widget) const {
    // A framed line edit keeps its text clear of the rounded box. A combo box's editor is left
    // out, since its own rectangle is already inset by the combo box and would be padded twice.
    if (element == SE_LineEditContents && !insideCombo(widget)) {
        if (const auto* frame = qstyleoption_cast<const QStyleOptionFrame*>(option); frame && frame->lineWidth > 0) {
            const int pad = padding(frame->rect);
            return frame->rect.adjusted(pad, 1, -pad, -1);
        }
    }
    return QProxyStyle::subElementRect(element, option, widget);
}

// Tests the same rectangles that the layout gives out. An empty one, such as the part before a
// thumb at the very start, contains no point and is never hit.
QStyle::SubControl TlStyle::hitTestComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                                                  const QPoint& pos, const QWidget* widget) const {
    if (control == CC_ScrollBar) {
        for (SubControl sub : {SC_ScrollBarSlider, SC_ScrollBarSubPage, SC_ScrollBarAddPage}) {
            if (subControlRect(control, option, sub, widget).contains(pos)) return sub;
        }
        return SC_None;
    }
    return QProxyStyle::hitTestComplexControl(control, option, pos, widget);
}

void TlStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                                 const QWidget* widget) const {
    if (control == CC_ScrollBar) {
        const auto* bar = qstyleoption_cast<const QStyleOptionSlider*>(option);
        // A bar with nothing to scroll paints nothing, though its strip may still take up room.
        if (!bar || bar->maximum <= bar->minimum) return;
        const TlColors& c = TlTheme::of(widget).colors();
        const bool overThumb = (bar->activeSubControls & SC_ScrollBarSlider) && (bar->state & State_MouseOver);
        const bool dragged = (bar->activeSubControls & SC_ScrollBarSlider) && (bar->state & State_Sunken);
        const bool hovered = bar->state & State_MouseOver;
        const qreal thickness = hovered || dragged ? 8 : 6;
        // Painting narrows a copy of the thumb. The mouse still reacts over the full width of the
        // bar, which makes the slim thumb easier to grab.
        QRectF thumb(thumbRect(*bar));
        const bool horizontal = bar->orientation == Qt::Horizontal;
        // Centres the thumb across the bar, so growing from 6 to 8 under the mouse adds one pixel
        // on each side and doesn't shift it.
        const qreal inset = (kScrollBarExtent - thickness) / 2;
        thumb = horizontal ? thumb.adjusted(2, inset, -2, -inset) : thumb.adjusted(inset, 2, -inset, -2);
        // Dragging wins over hovering, so the thumb keeps its strongest colour when the mouse
        // leaves it during a drag.
        const QColor color = dragged ? c.text3 : overThumb ? c.control : tlWithAlpha(c.control, 0.6);
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->fillPath(tlRoundedPath(thumb, thickness / 2), color);
        painter->restore();
        return;
    }
    if (control == CC_ComboBox) {
        if (const auto* combo = qstyleoption_cast<const QStyleOptionComboBox*>(option)) {
            // State_On is set while the list is open; the box then keeps its focused look even
            // though the popup has the focus.
            const bool focused = (combo->state & State_HasFocus) || (combo->state & State_On);
            tlPaintInputBox(*painter, widget, QRectF(combo->rect),
                            {.focus = focused ? 1.0 : 0.0, .dense = isDense(combo->rect),
                             .enabled = bool(combo->state & State_Enabled)});
            const TlColors& c = TlTheme::of(widget).colors();
            const QRectF arrow(subControlRect(CC_ComboBox, combo, SC_ComboBoxArrow, widget));
            const qreal side = 18;
            TlIcons::expandMore.paint(*painter,
                                      QRectF(arrow.center().x() - side / 2 - 3, arrow.center().y() - side / 2, side, side),
                                      side, combo->state & State_Enabled ? c.text3 : tlWithAlpha(c.text3, 0.5));
            return;
        }
    }
    QProxyStyle::drawComplexControl(control, option, painter, widget);
}

void TlStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                            const QWidget* widget) const {
    switch (element) {
        case PE_PanelLineEdit:
            // A line width of zero means the line edit was made without a frame; it gets no box
            // here and goes to the base style.
            if (const auto* frame = qstyleoption_cast<const QStyleOptionFrame*>(option);
                frame && frame->lineWidth > 0 && !insideCombo(widget)) {
                tlPaintInputBox(*painter, widget, QRectF(frame->rect),
                                {.focus = frame->state & State_HasFocus ? 1.0 : 0.0, .dense = isDense(frame->rect),
                                 .enabled = bool(frame->state & State_Enabled)});
                return;
            }
            if (insideCombo(widget)) return;  // the combo box painted the box
            break;
        case PE_FrameLineEdit:
            // The panel above already drew the outline, and a second frame from the base style
            // would cover it.
            return;
        case PE_FrameFocusRect:
            return;
        case PE_PanelMenu:
        case PE_FrameMenu: {
            const TlColors& c = TlTheme::of(widget).colors();
            // Only the panel fills the background; the frame step adds just the border, so it
            // can't paint over entries.
            if (element == PE_PanelMenu) painter->fillRect(option->rect, c.surface);
            painter->save();
            painter->setPen(QPen(c.border, 1));
            painter->setBrush(Qt::NoBrush);
            // Half a pixel inwards puts the one-pixel pen on pixel centres, which gives a sharp
            // line inside the rectangle.
            painter->drawRect(QRectF(option->rect).adjusted(0.5, 0.5, -0.5, -0.5));
            painter->restore();
            return;
        }
        default:
            break;
    }
    QProxyStyle::drawPrimitive(element, option, painter, widget);
}

void TlStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                          const QWidget* widget) const {
    if (element == CE_MenuItem) {
        if (const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
            item && item->menuItemType != QStyleOptionMenuItem::Separator && (item->state & State_Selected) &&
            (item->state & State_Enabled)) {
            // The hovered entry on the kit's ink, the text in its own colour.
            const TlColors& c = TlTheme::of(widget).colors();
            painter->save();
            painter->setRenderHint(QPainter::Antialiasing);
            painter->fillPath(tlRoundedPath(QRectF(item->rect).adjusted(4, 1, -4, -1), 6), c.surface2);
            painter->restore();
            // The option is const, so a copy loses the selected state. The base style then draws
            // text, icon and shortcut without laying its own highlight over the one just painted.
            QStyleOptionMenuItem plain(*item);
            plain.state &= ~State_Selected;
            QProxyStyle::drawControl(element, &plain, painter, widget);
            return;
        }
    }
    if (element == CE_MenuEmptyArea || element == CE_MenuBarEmptyArea) {
        painter->fillRect(option->rect, TlTheme::of(widget).colors().surface);
        if (element == CE_MenuEmptyArea) return;
    }
    QProxyStyle::drawControl(element, option, painter, widget);
}

QSize TlStyle::sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                                const QWidget* widget) const {
    if (type == CT_ComboBox) {
        const QSize base = QProxyStyle::sizeFromContents(type, option, size, widget);
        // Built from the bare contents, with only the height taken from the base style. Text 100
        // wide gives 144, and a dense box then leaves 144 - 10 - 30 = 104 for it.
        return QSize(size.width() + 10 + kArrowRoom + 4, qMax(base.height(), 32));
    }
    if (type == CT_LineEdit) {
        const QSize base = QProxyStyle::sizeFromContents(type, option, size, widget);
        return QSize(base.width() + 12, qMax(base.height(), 32));
    }
    if (type == CT_MenuItem) {
        const QSize base = QProxyStyle::sizeFromContents(type, option, size, widget);
        return QSize(base.width() + 8, base.height() + 6);
    }
    return QProxyStyle::sizeFromContents(type, option, size, widget);
}

void TlStyle::polish(QWidget* widget) {
    QProxyStyle::polish(widget);
    // Without this attribute Qt doesn't repaint these widgets when the mouse enters or leaves, and
    // the hover look would lag behind.
    if (qobject_cast<QScrollBar*>(widget) || qobject_cast<QComboBox*>(widget) || qobject_cast<QLineEdit*>(widget))
        widget->setAttribute(Qt::WA_Hover);
    // Menus and popup lists are windows of their own: they take the kit's font (Inter) and, when nothing
    // owns them (a completer's list), the palette of the window in use.
    const bool popup = widget->isWindow() && (qobject_cast<QMenu*>(widget) || qobject_cast<QAbstractItemView*>(widget) ||
                                              widget->windowType() == Qt::Popup);
    if (!popup) return;
    TlTheme* theme = TlTheme::find(widget);
    if (!theme) theme = themeForOrphan();
    if (!theme) return;
    // A font set on the widget itself is kept. Setting one here raises the same flag, so polishing
    // again leaves it alone.
    if (!widget->testAttribute(Qt::WA_SetFont)) widget->setFont(tlFont(14, 400));
    if (!widget->parentWidget()) widget->setPalette(theme->palette());
}

void TlStyle::unpolish(QWidget* widget) {
    QProxyStyle::unpolish(widget);
}

// Can be called repeatedly: it does nothing without a widget application or when this style is
// already in place. The application takes ownership of the new style.
void tlInstallStyle() {
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return;
    if (qobject_cast<TlStyle*>(QApplication::style())) return;
    QApplication::setStyle(new TlStyle);
}

}  // namespace tallowen
