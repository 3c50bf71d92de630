// The sign-in frame: the brand pane from 900 px on, the card's width, the version line only once the
// version is known.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>

#include "core/state/state.h"
#include "core/theme/tl_theme.h"
#include "core/widgets/tl_label.h"
#include "desktop/pages/auth/desk_auth_frame.h"
#include "features/account/application/app_version.h"
#include "tests/features/auth/auth_test_support.h"
#include "tests/support/fake_clock.h"
#include "tests/support/realtime_standin.h"

namespace tallowen {
namespace {

// Every test calls start() to build the window and frame over a container whose version provider
// runs on the fake clock. The version therefore arrives when a test advances the clock, not after
// a real second.
class AuthFrameTest : public ::testing::Test {
protected:
    // The version becomes known after 1 s of the fake clock; `version` none: it cannot be read.
    void start(std::optional<QString> version, QWidget* content = nullptr) {
        Container::Options options;
        options.overrides.push_back(appVersionProvider.overrideWith(
            [this, version](Ref) -> QCoro::Task<std::optional<QString>> {
                co_await clock.delay(1000);
                co_return version;
            }));
        container = std::make_unique<Container>(std::move(options));
        window = std::make_unique<QWidget>();
        // The theme is made as a child of the window before the frame, so it is there when the
        // frame's widgets are built, and it goes with the window.
        new TlTheme(window.get());
        // A plain block 300 px high stands in for the form where a test is about the frame alone.
        if (!content) {
            content = new QWidget;
            content->setMinimumHeight(300);
        }
        frame = new DeskAuthFrame(*container, content, window.get());
        window->resize(1280, 800);
        // The frame is a child of the window but in no layout, so it does not follow the window's
        // size and must be resized itself.
        frame->resize(1280, 800);
        window->show();
        QCoreApplication::processEvents();
    }
    void TearDown() override {
        // The window goes first, so that no widget is left to react when the advanced clock lets
        // the version through.
        window.reset();
        clock.advance(1000);  // a version still loading ends before the scope goes
        test::runTurns(5);
    }

    // Declared before the container and so destroyed after it: the provider's coroutine waits on
    // this clock through `this`.
    test::FakeClock clock;
    std::unique_ptr<Container> container;
    std::unique_ptr<QWidget> window;
    DeskAuthFrame* frame = nullptr;
};

TEST_F(AuthFrameTest, TheBrandPaneShowsFrom900PxOnBesideAFixedCard) {
    start(QStringLiteral("0.1.0 (1)"));
    // 900 and 899 are the two sides of the limit: the pane shows at the first width and is gone at
    // the second, while the card keeps its width at all four.
    for (const auto& [width, brand] : {std::pair{1280, true}, {900, true}, {899, false}, {600, false}}) {
        SCOPED_TRACE(width);
        frame->resize(width, 800);
        QCoreApplication::processEvents();
        EXPECT_EQ(frame->brandPane()->isVisibleTo(frame), brand);
        EXPECT_EQ(frame->card()->width(), DeskAuthFrame::kCardWidth);
        // At 1280 px a split of 5 to 6 gives the panes about 582 and 698 px, at 900 px about 409
        // and 491. The tolerance leaves room for whole pixels. Below 900 px there is no split to
        // measure.
        if (brand) {
            // The two panes share the width 5 to 6.
            EXPECT_NEAR(double(frame->brandPane()->width()) / frame->scrollArea()->width(), 5.0 / 6, 0.02);
        }
    }
}

TEST_F(AuthFrameTest, AFormTallerThanTheWindowScrollsAndTabBringsEachFieldIntoView) {
    // A sign-up form: wrapping texts and fields, its button far below a 1280 x 800 window's fold.
    auto* form = new QWidget;
    auto* column = new QVBoxLayout(form);
    QList<QWidget*> stops;
    // Nine fields of 44 px take 396 px by themselves; the wrapped texts, the spacing and the
    // frame's own parts bring the form past the window's height.
    for (int i = 0; i < 9; ++i) {
        auto* text = new TlLabel(QStringLiteral("A sentence long enough to wrap over two lines of the card's width."));
        text->setWrapping(true);
        column->addWidget(text);
        auto* field = new QLineEdit;
        field->setFixedHeight(44);
        column->addWidget(field);
        stops << field;
    }
    auto* create = new QPushButton(QStringLiteral("Create account"));
    column->addWidget(create);
    stops << create;
    start(QStringLiteral("0.1.0 (1)"), form);
    QCoreApplication::processEvents();
    QScrollArea* pane = frame->scrollArea();
    EXPECT_GT(pane->verticalScrollBar()->maximum(), 0);
    // The texts wrap, so the card's height depends on its width. It must get all the height it
    // needs at its fixed width and leave the rest to scrolling.
    EXPECT_GE(frame->card()->height(), frame->card()->heightForWidth(DeskAuthFrame::kCardWidth));
    EXPECT_EQ(create->height(), create->sizeHint().height());  // not squeezed
    window->activateWindow();
    QApplication::setActiveWindow(window.get());
    stops.first()->setFocus(Qt::TabFocusReason);
    // The first field has the focus already, so the walk starts at the second. Each Tab goes to
    // whatever holds the focus, so an unexpected stop on the way fails at once.
    for (QWidget* stop : stops.mid(1)) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCoreApplication::processEvents();
        ASSERT_EQ(QApplication::focusWidget(), stop);
        // The widget's corner is mapped into the viewport's coordinates, and contains() asks for
        // the whole rectangle: a field half scrolled into view fails.
        const QRect at(stop->mapTo(pane->viewport(), QPoint()), stop->size());
        EXPECT_TRUE(pane->viewport()->rect().contains(at)) << at.y();
    }
}

TEST_F(AuthFrameTest, TheVersionLineWaitsForTheVersion) {
    start(QStringLiteral("0.1.0 (1)"));
    EXPECT_FALSE(frame->versionLabel()->isVisibleTo(frame));
    clock.advance(1000);
    // Advancing the clock makes the delay due, but the waiting coroutine and the label still need
    // turns of the event loop.
    ASSERT_TRUE(test::spinUntil([&] { return frame->versionLabel()->isVisibleTo(frame); }));
    EXPECT_EQ(frame->versionLabel()->text(), QStringLiteral("Tallowen for Linux · version 0.1.0 (1)"));
}

TEST_F(AuthFrameTest, AnUnreadableVersionLeavesTheLineOut) {
    start(std::nullopt);
    clock.advance(1000);
    // Nothing visible marks the end of this load, so a few turns are run to give a wrongly shown
    // line the chance to appear.
    test::runTurns(5);
    EXPECT_FALSE(frame->versionLabel()->isVisibleTo(frame));
}

}  // namespace
}  // namespace tallowen
