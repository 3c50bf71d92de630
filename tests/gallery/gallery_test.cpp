// Renders each gallery page in the light and the dark theme to PNG files.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QPainter>
#include <QPixmap>
#include <QVBoxLayout>
#include <QVariantAnimation>
#include <QWidget>

#include "core/theme/tl_theme.h"
#include "core/widgets/tl_count_up.h"
#include "l10n/localization_scope.h"
#include "tests/gallery/gallery_pages.h"

namespace tallowen {
namespace {

QString outputDir() {
    QString dir = qEnvironmentVariable("TALLOWEN_GALLERY_DIR");
    if (dir.isEmpty()) dir = QDir::current().filePath(QStringLiteral("gallery"));
    QDir().mkpath(dir);
    return dir;
}

// Paints the page like a window would: the background, then the widgets, at twice the resolution.
QImage render(QWidget* page) {
    const qreal dpr = 2;
    QImage image(page->size() * dpr, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(dpr);
    image.fill(TlTheme::of(page).colors().background);
    page->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

class GalleryTest : public ::testing::TestWithParam<int> {};

// Light and dark, in English and in German (the longer texts).
struct Variant {
    const char* name;
    bool dark;
    const char* locale;
};
constexpr Variant kVariants[] = {
    {"light", false, "en"}, {"dark", true, "en"}, {"de-light", false, "de"}, {"de-dark", true, "de"}};

TEST_P(GalleryTest, RendersLightAndDark) {
    const gallery::Page& page = gallery::pages().at(GetParam());
    for (const Variant& variant : kVariants) {
        const bool dark = variant.dark;
        QWidget window;
        window.setAttribute(Qt::WA_DontShowOnScreen);
        new LocalizationScope(QLocale(QString::fromLatin1(variant.locale)), &window);
        auto* theme = new TlTheme(&window);
        theme->setReduceMotion(true);  // every control shows its settled state
        theme->setMode(dark ? TlThemeMode::dark : TlThemeMode::light);
        window.setAutoFillBackground(true);
        page.build(&window);
        QSize size = window.sizeHint();
        // Wrapping content (legends) may need more height at that width than the hint says.
        if (window.hasHeightForWidth()) size.setHeight(qMax(size.height(), window.heightForWidth(size.width())));
        window.resize(size);
        window.show();
        window.activateWindow();
        QApplication::setActiveWindow(&window);
        if (auto* focus = window.findChild<QWidget*>(QStringLiteral("gallery-focus")))
            focus->setFocus(Qt::TabFocusReason);
        // Deferred starts (entrances, count-ups) settle after the first paint.
        render(&window);
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        if (auto* counting = window.findChild<TlCountUp*>(QStringLiteral("gallery-counting"))) {
            counting->controller()->setCurrentTime(360);
            counting->update();
        }
        const QImage image = render(&window);
        const QString file =
            QDir(outputDir()).filePath(QStringLiteral("%1-%2.png").arg(page.name, QLatin1String(variant.name)));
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
