// What a person sees of the kit's separate windows and empty controls: menus and popovers follow the
// theme, popovers stay opaque where nothing blends windows, and an empty progress bar still shows.
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QMenu>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyleOptionSlider>
#include <algorithm>

#include "core/theme/tl_colors.h"
#include "core/widgets/tl_popover.h"
#include "core/widgets/tl_menu_chip.h"
#include "core/widgets/tl_progress.h"
#include "core/widgets/tl_style.h"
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

// Stock controls that screens keep look like the kit's: scroll bars without arrow buttons, menus in the
// kit's font, framed line edits and combo boxes in the kit's input box.
TEST_F(WindowLookTest, StockControlsTakeTheKitsLook) {
    auto* scroll = add(new QScrollArea);
    auto* tall = new QWidget;
    tall->setFixedSize(200, 400);
    scroll->setWidget(tall);
    scroll->setFixedSize(240, 160);
    auto* edit = add(new QLineEdit);
    edit->setFixedSize(200, 32);
    auto* combo = add(new QComboBox);
    combo->addItems({QStringLiteral("One"), QStringLiteral("Two")});
    combo->setFixedSize(200, 32);
    show();
    QScrollBar* bar = scroll->verticalScrollBar();
    EXPECT_EQ(bar->width(), TlStyle::kScrollBarExtent);
    QStyleOptionSlider option;
    option.initFrom(bar);
    option.orientation = Qt::Vertical;
    option.minimum = bar->minimum();
    option.maximum = bar->maximum();
    option.pageStep = bar->pageStep();
    option.sliderPosition = bar->value();
    option.rect = bar->rect();
    for (const QStyle::SubControl arrow : {QStyle::SC_ScrollBarAddLine, QStyle::SC_ScrollBarSubLine})
        EXPECT_TRUE(bar->style()->subControlRect(QStyle::CC_ScrollBar, &option, arrow, bar).isEmpty());
    // The thumb is as long as the share of the content in view, and a press beside it pages.
    const QRect thumb = bar->style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, bar);
    EXPECT_NEAR(thumb.height(), bar->height() * bar->pageStep() / (bar->maximum() + bar->pageStep()), 1);
    EXPECT_EQ(bar->style()->hitTestComplexControl(QStyle::CC_ScrollBar, &option, QPoint(5, bar->height() - 3), bar),
              QStyle::SC_ScrollBarAddPage);

    auto* menu = new QMenu(edit);
    menu->addAction(QStringLiteral("Open"));
    menu->ensurePolished();
    EXPECT_EQ(menu->font().family(), tlFontFamily());

    const QColor fill = theme->components().input.fill;
    EXPECT_EQ(edit->grab().toImage().pixelColor(6, 16).rgb(), fill.rgb());
    EXPECT_EQ(combo->grab().toImage().pixelColor(6, 16).rgb(), fill.rgb());
}

// A popover opened near the window's right edge ends inside the window (the timer's menu used to run off
// it), and an opaque menu is cut to its rounded surface.
TEST_F(WindowLookTest, PopoversAndMenusStayInsideTheWindowSidewaysAndAreRounded) {
    tlSetWindowsBlend(false);
    auto* row = new QWidget;
    row->setFixedHeight(40);
    auto* anchor = new QWidget(row);
    anchor->setGeometry(500, 4, 60, 30);
    add(row);
    show();
    auto* content = new QWidget;
    content->setFixedSize(300, 120);
    TlPopover* popover = TlPopover::open(anchor, content);
    ASSERT_NE(popover, nullptr);
    const QRect window(this->window->mapToGlobal(QPoint(0, 0)), this->window->size());
    EXPECT_LE(popover->surfaceGeometry().right(), window.right());
    EXPECT_EQ(popover->surfaceGeometry().right(), anchor->mapToGlobal(QPoint(anchor->width() - 1, 0)).x())
        << "ends at the anchor's right edge";
    EXPECT_FALSE(popover->mask().isEmpty());
    EXPECT_FALSE(popover->mask().contains(QPoint(0, 0))) << "the corner is cut";
    popover->close();

    auto* menu = new TlMenu({DeskChoice{QStringLiteral("Done"), false, [] {}}}, anchor);
    menu->popUp(anchor);
    EXPECT_FALSE(menu->mask().contains(QPoint(0, 0)));
    EXPECT_TRUE(menu->mask().contains(QPoint(menu->width() / 2, menu->height() / 2)));
    menu->close();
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
