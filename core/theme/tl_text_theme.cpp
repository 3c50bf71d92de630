#include "core/theme/tl_text_theme.h"

#include <QFontDatabase>
#include <QFontMetricsF>

#include "core/theme/tl_colors.h"

static void initTabularFontResources() {
    Q_INIT_RESOURCE(tl_fonts);
}

namespace tallowen {

namespace {

// The interface face is Inter, a system font (setup installs it; without it fontconfig picks the nearest
// face); the clocks' face, Inter with tabular figures, is bundled. Registering the bundled faces makes Qt read
// the system's fonts and every glyph of four files: tens of milliseconds that the first frame (the splash,
// pictures only) need not wait for. They are registered when a tabular face is first asked for, and by the
// theme right after its window's first frame.
const QString& uiFamily() {
    static const QString family = QStringLiteral("Inter");
    return family;
}

const QString& tabularFamily() {
    static const QString family = [] {
        initTabularFontResources();
        for (const char* face : {"Regular", "Medium", "SemiBold", "Bold"}) {
            QFontDatabase::addApplicationFont(
                QStringLiteral(":/tallowen/fonts/InterTabular-%1.otf").arg(QLatin1String(face)));
        }
        const QString tabular = QStringLiteral("Inter Tabular");
        return QFontDatabase::hasFamily(tabular) ? tabular : uiFamily();
    }();
    return family;
}

TlTextStyle style(qreal size, int weight, qreal height, qreal spacing, const QColor& color) {
    TlTextStyle s;
    s.size = size;
    s.weight = weight;
    s.height = height;
    s.letterSpacing = spacing;
    s.color = color;
    return s;
}

}  // namespace

void tlEnsureFonts() {
    (void)tabularFamily();
}
QString tlFontFamily() {
    return uiFamily();
}
QString tlTabularFontFamily() {
    return tabularFamily();
}

namespace {
qreal& textScale() {
    static qreal scale = 1;
    return scale;
}
}  // namespace

void tlSetTextScale(qreal scale) {
    textScale() = scale > 0 ? scale : 1;
}

qreal tlTextScale() {
    return textScale();
}

QFont tlFont(qreal px, int weight, bool tabular) {
    QFont f;
    const QString family = tabular ? tlTabularFontFamily() : tlFontFamily();
    if (!family.isEmpty()) f.setFamilies({family});
    // Logical pixels at 96 dpi: 0.75 points each.
    f.setPointSizeF(px * 0.75 * textScale());
    f.setWeight(QFont::Weight(qBound(100, weight, 900)));
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

QFont TlTextStyle::font() const {
    QFont f = tlFont(size, weight, tabular);
    if (letterSpacing != 0) f.setLetterSpacing(QFont::AbsoluteSpacing, letterSpacing);
    return f;
}

qreal TlTextStyle::lineHeight() const {
    const QFont f = font();
    const QFontMetricsF metrics(f);
    if (height <= 0) return metrics.height();
    // The size the glyphs are drawn at: the style's pixels grown by the desktop's text scale.
    const qreal em = f.pointSizeF() * metrics.fontDpi() / 72.0;
    return em * height;
}

TlTextTheme TlTextTheme::from(const TlColors& c) {
    TlTextTheme t;
    t.displaySmall = style(30, 700, 1.1, -0.75, c.text);
    t.headlineMedium = style(28, 700, 1.15, -0.6, c.text);
    t.headlineSmall = style(22, 700, 1.2, -0.44, c.text);
    t.titleLarge = style(19, 700, 1.3, -0.2, c.text);
    t.titleMedium = style(17, 700, 1.3, -0.17, c.text);
    t.titleSmall = style(15, 700, 1.3, 0, c.text);
    t.bodyLarge = style(16, 400, 1.5, 0, c.text);
    t.bodyMedium = style(15, 400, 1.4, 0, c.text);
    t.bodySmall = style(12.5, 400, 1.3, 0, c.text3);
    t.labelLarge = style(16, 600, 1.3, 0, c.text);
    t.labelMedium = style(13, 500, 1.3, 0, c.text2);
    t.labelSmall = style(12, 700, 1.3, 0.2, c.text);

    t.micro = style(11, 400, 1.3, 0, c.text);
    t.microStrong = style(11, 700, 1.3, 0, c.text);
    t.overline = style(11, 700, 1.3, 0.5, c.text);
    t.caption = style(12, 400, 1.3, 0, c.text);
    t.captionEmphasis = style(12, 500, 1.3, 0, c.text);
    t.captionStrong = style(12, 600, 1.3, 0, c.text);
    t.body = style(13, 400, 1.3, 0, c.text);
    t.bodyEmphasis = style(13, 500, 1.3, 0, c.text);
    t.bodyStrong = style(13, 600, 1.3, 0, c.text);
    t.lead = style(14, 400, 1.4, 0, c.text);
    t.leadEmphasis = style(14, 500, 1.3, 0, c.text);
    t.heading = style(14, 700, 1.3, 0, c.text);
    t.section = style(15, 700, 1.3, 0, c.text);
    t.title = style(18, 800, 1.3, 0, c.text);
    t.headline = style(22, 800, 1.25, 0, c.text);
    t.figureSmall = style(18, 800, 1.2, 0, c.text).withTabular();
    t.figure = style(22, 800, 1.2, 0, c.text).withTabular();
    t.figureLarge = style(28, 800, 1.1, 0, c.text).withTabular();
    t.display = style(40, 800, 1.1, 0, c.text).withTabular();
    return t;
}

const TlTextTheme& tlTextRoles() {
    // A palette's default colours are invalid.
    static const TlTextTheme roles = TlTextTheme::from(TlColors{});
    return roles;
}

}  // namespace tallowen
