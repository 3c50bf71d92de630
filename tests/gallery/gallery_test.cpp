// Renders each gallery page in the light and the dark theme to PNG files.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QLayout>
#include <QPainter>
#include <QPixmap>
#include <QVBoxLayout>
#include <QVariantAnimation>
#include <QWidget>
#include <QtPlugin>

#include "core/theme/tl_theme.h"
#include "core/widgets/tl_count_up.h"
#include "core/widgets/tl_style.h"
#include "l10n/localization_scope.h"
#include "tests/gallery/gallery_pages.h"

// The tests' quick PNG writer (tests/render/png_writer.h) for the pictures saved below.
Q_IMPORT_PLUGIN(PngWriterPlugin)

namespace tallowen {
namespace {

QString outputDir() {
    QString dir = qEnvironmentVariable("TALLOWEN_GALLERY_DIR");
    if (dir.isEmpty()) dir = QDir::current().filePath(QStringLiteral("gallery"));
    QDir().mkpath(dir);
    return dir;
}

// Paints the page like a window would: the background, then the widgets, at twice the resolution.
QImage render(QWidget* page, qreal dpr = 2) {
    QImage image(page->size() * dpr, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(dpr);
    image.fill(TlTheme::of(page).colors().background);
    page->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

class GalleryTest : public ::testing::TestWithParam<int> {};

// Light and dark in English at the normal text size, light in German with text at 150% (the longest
// texts and larger glyphs: nothing may be cut or overlap), and dark in German.
struct Variant {
    const char* name;
    bool dark;
    const char* locale;
    qreal textScale;
};
constexpr Variant kVariants[] = {{"light", false, "en", 1.0},
                                 {"dark", true, "en", 1.0},
                                 {"de-150", false, "de", 1.5},
                                 {"de-dark", true, "de", 1.0}};

TEST_P(GalleryTest, RendersLightAndDark) {
    const gallery::Page& page = gallery::pages().at(GetParam());
    for (const Variant& variant : kVariants) {
        const bool dark = variant.dark;
        tlSetTextScale(variant.textScale);
        tlInstallStyle();
        QWidget window;
        window.setAttribute(Qt::WA_DontShowOnScreen);
        new LocalizationScope(QLocale(QString::fromLatin1(variant.locale)), &window);
        auto* theme = new TlTheme(&window);
        theme->setReduceMotion(true);  // every control shows its settled state
        theme->setMode(dark ? TlThemeMode::dark : TlThemeMode::light);
        window.setAutoFillBackground(true);
        page.build(&window);
        window.resize(window.sizeHint());
        window.show();
        QCoreApplication::processEvents();
        // As tall as the page needs at its width once every text is in place: wrapped texts take
        // their lines.
        QSize size = window.sizeHint();
        if (QLayout* layout = window.layout(); layout && layout->hasHeightForWidth())
            size.setHeight(qMax(size.height(), layout->totalHeightForWidth(size.width())));
        window.resize(size);
        QCoreApplication::processEvents();
        window.activateWindow();
        QApplication::setActiveWindow(&window);
        if (auto* focus = window.findChild<QWidget*>(QStringLiteral("gallery-focus")))
            focus->setFocus(Qt::TabFocusReason);
        // Deferred starts (entrances, count-ups) settle after the first paint, which is never saved.
        render(&window, 1);
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        if (auto* counting = window.findChild<TlCountUp*>(QStringLiteral("gallery-counting"))) {
            counting->controller()->setCurrentTime(360);
            counting->update();
        }
        const QImage image = render(&window);
        const QString file =
            QDir(outputDir()).filePath(QStringLiteral("%1-%2.png").arg(page.name, QLatin1String(variant.name)));
        tlSetTextScale(1);
        ASSERT_TRUE(image.save(file)) << file.toStdString();
        EXPECT_GT(image.width(), 100);
    }
}

INSTANTIATE_TEST_SUITE_P(Pages, GalleryTest, ::testing::Range(0, int(gallery::pages().size())),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return gallery::pages().at(info.param).name.toStdString();
                         });

}  // namespace
}  // namespace tallowen
