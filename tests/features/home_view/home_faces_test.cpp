// Which face a loaded value shows in the desktop cards and the compact sections, and the small message
// and dot pieces.
#include <gtest/gtest.h>

#include <QWidget>
#include <stdexcept>

#include "core/theme/tl_colors.h"
#include "core/widgets/tl_button.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_section_title.h"
#include "features/home/presentation/desk_home_card.h"
#include "features/home/presentation/home_widget_helpers.h"

namespace tallowen {
namespace {

// Wraps the error without throwing it, which is the form AsyncValue::error takes.
std::exception_ptr facesFailure() {
    return std::make_exception_ptr(std::runtime_error("down"));
}

// `name` appears in failure messages, as both tests run the whole table through one line.
struct FaceCase {
    const char* name;
    AsyncValue<int> value;
    const char* face;
};

// The data wins whenever there is any: while reloading and after a failed reload too.
std::vector<FaceCase> faceCases() {
    const auto loaded = AsyncValue<int>::data(3);
    // The last case stacks two steps: the error keeps the loaded 3 as its previous value, then the
    // loading state takes that error as its own. The 3 has to come through both, or a retry after
    // a failed reload would blank a card that still had data.
    return {
        {"first load", AsyncValue<int>::loading(), "loading"},
        {"data", loaded, "data"},
        {"failed first load", AsyncValue<int>::error(facesFailure()), "error"},
        {"reloading over data", AsyncValue<int>::loading().withPreviousValue(loaded), "data"},
        {"failed reload over data", AsyncValue<int>::error(facesFailure()).withPreviousValue(loaded), "data"},
        {"reloading after an error, older data kept",
         AsyncValue<int>::loading().withPreviousValue(AsyncValue<int>::error(facesFailure()).withPreviousValue(loaded)),
         "data"},
    };
}

TEST(HomeFaces, DeskStatesPickTheFaceByData) {
    for (const FaceCase& c : faceCases()) {
        // No case holds -1, so finding 3 later shows that the builder ran and was given the loaded
        // value, even where the state itself is loading or error.
        int built = -1;
        DeskHomeStates<int> states([] {}, [&built](const int& v, QWidget*) {
            built = v;
            return new QWidget;
        });
        states.setValue(c.value);
        EXPECT_EQ(states.face(), QLatin1String(c.face)) << c.name;
        // For the other faces the builder has no value to work with, so `built` says nothing
        // there.
        if (QLatin1String(c.face) == QLatin1String("data")) {
            EXPECT_EQ(built, 3) << c.name;
        }
    }
}

TEST(HomeFaces, SectionsPickTheFaceByData) {
    for (const FaceCase& c : faceCases()) {
        // Neither a title nor a trailing widget is given, since the face must not depend on them.
        HomeSection<int> section(QString(), nullptr, [](const int&, QWidget*) { return new QWidget; }, [] {});
        section.setValue(c.value);
        EXPECT_EQ(section.face(), QLatin1String(c.face)) << c.name;
    }
}

TEST(HomeFaces, DeskErrorRetriesAndDataIsReusedInPlace) {
    int retries = 0;
    int builds = 0;
    QWidget* first = nullptr;
    // The builder is handed the widget it made before, or null if there is none, and may return
    // that same widget to update it in place.
    DeskHomeStates<int> states([&retries] { ++retries; }, [&](const int&, QWidget* shown) {
        ++builds;
        return shown ? shown : (first = new QWidget);
    });
    states.setValue(AsyncValue<int>::error(facesFailure()));
    // The cast gives null for any other kind of face, so the check after it also proves that the
    // error is shown as a message.
    auto* message = qobject_cast<DeskHomeMessage*>(states.shown());
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->titleLabel()->text(), QStringLiteral("Couldn't load this widget."));
    ASSERT_NE(message->actionButton(), nullptr);
    EXPECT_EQ(message->actionButton()->text(), QStringLiteral("Retry"));
    message->actionButton()->click();
    EXPECT_EQ(retries, 1);

    // The first value follows an error, and the builder must get null then, not the error message;
    // otherwise `first` would stay null and the last check would fail. The second value gets
    // `first` back, which makes two builder calls but one widget.
    states.setValue(AsyncValue<int>::data(1));
    states.setValue(AsyncValue<int>::data(2));
    EXPECT_EQ(builds, 2);
    EXPECT_EQ(states.shown(), first);  // the builder's widget is kept, not rebuilt
}

TEST(HomeFaces, SectionTitleErrorAndRetry) {
    int retries = 0;
    // The section puts this widget into its title bar and so becomes its owner, as the parent
    // check below shows.
    auto* trailing = new QWidget;
    HomeSection<int> section(QStringLiteral("Team"), trailing, [](const int&, QWidget*) { return new QWidget; },
                             [&retries] { ++retries; });
    ASSERT_NE(section.titleBar(), nullptr);
    EXPECT_EQ(section.titleBar()->titleLabel()->text(), QStringLiteral("Team"));
    EXPECT_EQ(trailing->parentWidget(), section.titleBar());
    section.setValue(AsyncValue<int>::error(facesFailure()));
    ASSERT_NE(section.retryButton(), nullptr);
    EXPECT_EQ(section.retryButton()->text(), QStringLiteral("Try again"));
    section.retryButton()->click();
    EXPECT_EQ(retries, 1);

    // An empty title means no title bar, even when a trailing widget is passed.
    HomeSection<int> untitled(QString(), new QWidget, [](const int&, QWidget*) { return new QWidget; }, [] {});
    EXPECT_EQ(untitled.titleBar(), nullptr);
}

TEST(HomeFaces, MessageWeightFollowsTheBody) {
    DeskHomeMessage alone(QStringLiteral("Nothing yet"));
    // A message standing alone is set in normal weight. With a body below it the title becomes a
    // heading and turns to 600, as the second message shows.
    EXPECT_EQ(alone.titleLabel()->resolvedStyle().weight, 400);
    EXPECT_EQ(alone.bodyLabel(), nullptr);
    // Parts that weren't asked for are null and not hidden widgets, so callers have to check
    // before using them.
    EXPECT_EQ(alone.actionButton(), nullptr);

    int pressed = 0;
    DeskHomeMessage full(QStringLiteral("Nothing yet"), QStringLiteral("Add one"),
                         DeskHomeMessage::Action{QStringLiteral("Add"), [&pressed] { ++pressed; }});
    EXPECT_EQ(full.titleLabel()->resolvedStyle().weight, 600);
    ASSERT_NE(full.bodyLabel(), nullptr);
    ASSERT_NE(full.actionButton(), nullptr);
    EXPECT_EQ(full.actionButton()->variant(), TlButtonVariant::secondary);
    full.actionButton()->click();
    EXPECT_EQ(pressed, 1);
}

TEST(HomeFaces, DotColours) {
    // Three ways to a colour: a hex string is parsed into its parts, a string that can't be parsed
    // gives the shared fallback, and no string at all gives the theme's third text colour. The
    // last two differ, so "none" and "unreadable" must not be merged.
    EXPECT_EQ(DeskDot(QStringLiteral("#1a73e8")).color(), QColor(0x1a, 0x73, 0xe8));
    EXPECT_EQ(DeskDot(QStringLiteral("not a colour")).color(), tlDefaultHexFallback());
    EXPECT_EQ(DeskDot(std::nullopt).color(), TlColors::light().text3);
}

}  // namespace
}  // namespace tallowen
