/*
 * Translates a palette into the forms that widgets consume: a colour scheme, per-component themes
 * and a QPalette for Qt's own controls. The three builders are independent and keep no state; each
 * copies colours out of the TlColors it is given, so a changed or blended palette takes effect
 * only when they are run again. The `dark` flag is passed separately and must match the palette,
 * because overlays and shadows are chosen by it and not by the colours.
 */
#include "core/theme/tl_components.h"

#include "core/theme/tl_colors.h"

namespace tallowen {

TlColorScheme TlColorScheme::from(const TlColors& c, bool dark) {
    TlColorScheme s;
    const QColor white(Qt::white);
    s.dark = dark;
    s.primary = c.primary;
    s.onPrimary = white;
    // The same value as accentBright in both palettes, but written out here, so a change to one
    // does not reach the other.
    s.secondary = QColor::fromRgba(0xFF067EFC);
    s.onSecondary = white;
    s.error = c.red;
    s.onError = white;
    s.surface = c.surface;
    s.onSurface = c.text;
    s.primaryContainer = c.primarySoft;
    s.onPrimaryContainer = c.primaryText;
    s.errorContainer = c.redSoft;
    s.onErrorContainer = c.redText;
    // The container levels climb through background, surface, surface2 and muted;
    // surfaceContainerLow equals the plain surface.
    s.surfaceContainerLowest = c.background;
    s.surfaceContainerLow = c.surface;
    s.surfaceContainer = c.surface2;
    s.surfaceContainerHigh = c.muted;
    s.onSurfaceVariant = c.text3;
    s.outline = c.muted;
    s.outlineVariant = c.border;
    s.scrim = c.scrim;
    return s;
}

TlComponentThemes TlComponentThemes::from(const TlColors& c, bool dark, const TlTextTheme& text) {
    TlComponentThemes t;
    t.input.fill = c.surface2;
    t.input.focusedFill = c.surface;
    t.input.focusedBorder = c.primary;
    t.input.errorBorder = c.red;
    // The with... calls are chained on the shared text style, so the hint differs from body text
    // only in colour and weight.
    t.input.hint = text.bodyLarge.withColor(c.text3).withWeight(400);
    t.input.error = text.bodySmall.withColor(c.redText).withSize(12.5);
    t.divider.color = c.border;
    t.appBar.background = c.background;
    t.appBar.foreground = c.text;
    t.appBar.title = text.titleMedium;
    t.filledButton.label = text.labelLarge;
    t.outlinedButton.foreground = c.text;
    t.outlinedButton.side = c.muted;
    t.outlinedButton.label = text.labelLarge;
    t.textButton.foreground = c.primaryText;
    t.textButton.label = text.labelLarge.withColor(c.primaryText);
    t.sheet.background = c.surface;
    t.sheet.barrier = c.scrim;
    t.sheet.handleColor = c.muted;
    t.dialog.background = c.surface;
    t.dialog.barrier = c.scrim;
    t.switches.thumb = Qt::white;
    t.switches.trackOn = c.controlOn;
    t.switches.trackOff = c.control;
    t.noticeBar.background = c.ink;
    // A fixed light blue for both themes, because the bar's ink fill is dark in both. The light
    // theme's primaryText is a much darker blue.
    t.noticeBar.action = QColor::fromRgba(0xFF7AB6FF);
    t.noticeBar.content = TlTextStyle{14.5, 600, 0, 0, Qt::white, false};
    t.selection.cursor = c.primary;
    t.selection.handle = c.primary;
    t.selection.selection = tlWithAlpha(c.primary, 0.25);
    // The toolkit's default overlays: hover 4%, focus 12%, splash gray.
    t.ink.hover = dark ? QColor(255, 255, 255, 10) : QColor(0, 0, 0, 10);
    t.ink.focus = dark ? QColor(255, 255, 255, 31) : QColor(0, 0, 0, 31);
    t.ink.splash = dark ? QColor::fromRgba(0x40CCCCCC) : QColor::fromRgba(0x66C8C8C8);
    t.progress = c.primary;
    return t;
}

QPalette tlPaletteFor(const TlColors& c, bool dark) {
    QPalette p;
    const QColor white(Qt::white);
    // Colours are stored per group, so each role is set three times. Only the roles that use
    // `text` differ when disabled: they fade to text3, while the fills stay the same.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        const bool disabled = group == QPalette::Disabled;
        const QColor text = disabled ? c.text3 : c.text;
        p.setColor(group, QPalette::Window, c.background);
        p.setColor(group, QPalette::WindowText, text);
        p.setColor(group, QPalette::Base, c.surface);
        p.setColor(group, QPalette::AlternateBase, c.surface2);
        p.setColor(group, QPalette::ToolTipBase, c.ink);
        p.setColor(group, QPalette::ToolTipText, white);
        p.setColor(group, QPalette::PlaceholderText, c.text3);
        p.setColor(group, QPalette::Text, text);
        p.setColor(group, QPalette::Button, c.surface2);
        p.setColor(group, QPalette::ButtonText, text);
        p.setColor(group, QPalette::BrightText, white);
        p.setColor(group, QPalette::Light, dark ? c.muted : c.surface);
        p.setColor(group, QPalette::Midlight, c.border);
        p.setColor(group, QPalette::Mid, c.muted);
        p.setColor(group, QPalette::Dark, c.text3);
        // Alpha 153 is 60% and 40 about 16%: a shadow needs more weight to show on dark surfaces.
        p.setColor(group, QPalette::Shadow, QColor(0, 0, 0, dark ? 153 : 40));
        // The highlight is a 25% tint, the same as t.selection.selection, so the surface shows
        // through. HighlightedText therefore keeps the normal text colour instead of turning
        // white.
        p.setColor(group, QPalette::Highlight, tlWithAlpha(c.primary, 0.25));
        p.setColor(group, QPalette::HighlightedText, text);
        p.setColor(group, QPalette::Link, c.primaryText);
        p.setColor(group, QPalette::LinkVisited, c.primaryText);
    }
    return p;
}

}  // namespace tallowen
