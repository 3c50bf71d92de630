// What a person sees of the kit's separate windows and empty controls: menus and popovers follow the
// theme, popovers stay opaque where nothing blends windows, and an empty progress bar still shows.
#include <QDir>
#include <QMenu>
#include <QScrollArea>
#include <algorithm>

#include "core/theme/tl_colors.h"
#include "core/widgets/tl_popover.h"
#include "core/widgets/tl_progress.h"
#include "tests/core/widgets/kit_fixture.h"

namespace tallowen {
namespace {

class WindowLookTest : public test::KitTest {
protected:
    void SetUp() override {
        KitTest::SetUp();
        theme->setReduceMotion(true);
    }
    void TearDown() override {
        tlSetWindowsBlend(std::nullopt);
        KitTest::TearDown();
    }
};

// Qt hands no palette to child windows: a menu of a dark window used to open light.
TEST_F(WindowLookTest, MenusTakeTheThemeOfTheirWindowAndFollowItsChanges) {
    theme->setMode(TlThemeMode::dark);
    QWidget* anchor = add(new QWidget);
    show();
    auto* menu = new QMenu(anchor);
    menu->addAction(QStringLiteral("Open"));
    menu->ensurePolished();
    EXPECT_EQ(menu->palette().color(QPalette::Window), TlColors::dark().background);
    EXPECT_EQ(menu->palette().color(QPalette::WindowText), TlColors::dark().text);

    // Looked at, not only tested: the menu and a scroll bar of the dark window.
    auto* scroll = add(new QScrollArea);
    auto* tall = new QWidget;
    tall->setFixedSize(200, 2000);
    scroll->setWidget(tall);
    scroll->setFixedSize(240, 160);
    menu->adjustSize();
    const QString dir = qEnvironmentVariable("TALLOWEN_RENDER_DIR", QStringLiteral("screens"));
    QDir().mkpath(dir);
    menu->grab().save(dir + QStringLiteral("/kit-menu-dark.png"));
    scroll->grab().save(dir + QStringLiteral("/kit-scroll-bar-dark.png"));

    theme->setMode(TlThemeMode::light);
    EXPECT_EQ(menu->palette().color(QPalette::Window), TlColors::light().background);
}

TEST_F(WindowLookTest, PopoversAreOpaqueWhereTheWindowSystemCannotBlend) {
    theme->setMode(TlThemeMode::dark);
    auto* anchor = add(new QWidget);
    anchor->setFixedSize(80, 30);
    show();
    for (const bool blends : {true, false}) {
        tlSetWindowsBlend(blends);
        TlPopover* popover = TlPopover::open(anchor, new QWidget);
        ASSERT_NE(popover, nullptr);
        EXPECT_EQ(popover->testAttribute(Qt::WA_TranslucentBackground), blends);
        // Without blending the surface fills the whole window: no see-through shadow margin.
        EXPECT_EQ(popover->surfaceGeometry() == popover->geometry(), !blends) << blends;
        const QImage image = popover->grab().toImage();
        const QColor corner = image.pixelColor(0, 0);
        if (!blends) {
            EXPECT_EQ(corner.alpha(), 255);
            EXPECT_NE(corner.rgb(), QColor(Qt::black).rgb()) << "drawn, not left black";
        }
        EXPECT_EQ(image.pixelColor(image.width() / 2, image.height() / 2).rgb(), TlColors::dark().surface.rgb());
        popover->close();
        QCoreApplication::processEvents();
    }
}

// An empty bar (a task at 0 %) shows its track at 3:1 in both themes.
TEST_F(WindowLookTest, AnEmptyProgressBarStillShows) {
    auto* bar = add(new TlProgressBar(0, 8));
    bar->setFixedSize(120, 8);
    show();
    for (const TlThemeMode mode : {TlThemeMode::light, TlThemeMode::dark}) {
        theme->setMode(mode);
        settle();
        const QImage image = bar->grab().toImage();
        const QColor surface = theme->colors().surface;
        double strongest = 1;
        for (int x = 0; x < image.width(); ++x) {
            for (int y = 0; y < image.height(); ++y) {
                const QColor pixel = tlOver(image.pixelColor(x, y), surface);
                strongest = std::max(strongest, tlContrast(pixel, surface));
            }
        }
        EXPECT_GE(strongest, 3.0) << (mode == TlThemeMode::dark ? "dark" : "light");
    }
}

}  // namespace
}  // namespace tallowen
