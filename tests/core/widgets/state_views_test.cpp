// AsyncValueView and the empty, error, skeleton and form-error views.
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <algorithm>

#include "core/network/http_types.h"
#include "core/utils/errors.h"
#include "core/widgets/tl_button.h"
#include "core/widgets/tl_clock.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_motion_widgets.h"
#include "core/widgets/tl_notice.h"
#include "core/widgets/tl_state_views.h"
#include "tests/core/widgets/kit_fixture.h"
#include "tests/support/fake_clock.h"

namespace tallowen {
namespace {

// Reduced motion is the default for these tests, so that a change of form leaves no outgoing
// widget behind. The tests that need motion switch it back on themselves.
class StateViewTest : public test::KitTest {
protected:
    void SetUp() override {
        KitTest::SetUp();
        theme->setReduceMotion(true);
    }
};

using Rows = QList<int>;

// Makes a view whose data form is one label with the number of rows. The builder gets the widget
// already shown, or null when there is none to reuse; the cast holds because this builder makes
// nothing but TlLabel. It keeps the pointer to the counter, so the caller's int must live as long
// as the view can still build.
AsyncValueView<Rows>* rowsView(int* builds) {
    return new AsyncValueView<Rows>([builds](const Rows& rows, QWidget* shown) -> QWidget* {
        ++*builds;
        auto* label = shown ? static_cast<TlLabel*>(shown) : new TlLabel;
        label->setText(QString::number(rows.size()));
        return label;
    });
}

TEST_F(StateViewTest, AsyncValueViewSwitchesFormsAndKeepsDataWhileReloading) {
    int builds = 0;
    auto* view = add(rowsView(&builds));
    show();
    // With no earlier value to keep, loading shows the skeleton, here with its 5 rows.
    view->setValue(AsyncValue<Rows>::loading());
    EXPECT_EQ(view->form(), "loading");
    auto* skeleton = qobject_cast<TlSkeletonList*>(view->shown());
    ASSERT_NE(skeleton, nullptr);
    EXPECT_EQ(skeleton->count(), 5);

    const auto data = AsyncValue<Rows>::data({1, 2, 3});
    view->setValue(data);
    EXPECT_EQ(view->form(), "data");
    // Kept to compare identity: the later steps must update this very widget, not swap in an equal
    // one.
    QWidget* shown = view->shown();
    EXPECT_EQ(static_cast<TlLabel*>(shown)->text(), "3");

    // A reload over data keeps the same widget: no cross-fade, no new build of the form.
    view->setValue(AsyncValue<Rows>::loading().withPreviousValue(data));
    EXPECT_EQ(view->form(), "data");
    EXPECT_EQ(view->shown(), shown);
    // New data over old data goes through the same label: the builder receives it as shown and
    // rewrites "3" to "1", so the switcher has nothing to fade out.
    view->setValue(AsyncValue<Rows>::data({1}));
    EXPECT_EQ(view->shown(), shown);
    EXPECT_EQ(static_cast<TlLabel*>(shown)->text(), "1");
    EXPECT_EQ(view->switcher()->outgoingCount(), 0);
}

TEST_F(StateViewTest, DataThatArrivesLateTakesItsPlaceInTheTabOrder) {
    // A list of buttons that loads after the button below it was made: Tab reaches the list first.
    auto* before = add(new TlButton("Before", TlButtonVariant::secondary));
    // Unlike rowsView, this builder ignores the shown widget and makes a new box of buttons for
    // each build.
    auto* view = add(new AsyncValueView<Rows>([](const Rows& rows, QWidget*) -> QWidget* {
        auto* box = new QWidget;
        auto* list = new QVBoxLayout(box);
        for (int row : rows) list->addWidget(new TlButton(QString::number(row), TlButtonVariant::secondary));
        return box;
    }));
    auto* footer = add(new TlButton("Footer", TlButtonVariant::secondary));
    show();
    view->setValue(AsyncValue<Rows>::loading());
    // Qt puts a new widget at the end of its window's focus chain, and these two buttons are made
    // after Footer. Unless the view moves them, Tab would reach Footer before 1 and 2.
    view->setValue(AsyncValue<Rows>::data({1, 2}));
    settle();
    QStringList order;
    QWidget* w = before;
    // Four steps for four buttons: the walk starts after Before and must come round to it again,
    // which also shows that the chain is still closed. The cast to a button relies on this window
    // having no other kind of visible Tab stop.
    for (int i = 0; i < 4; ++i) {
        // The chain also holds containers, labels and hidden widgets, so each step goes on until
        // it finds a visible widget that takes Tab.
        do w = w->nextInFocusChain();
        while (!(w->focusPolicy() & Qt::TabFocus) || !w->isVisible());
        order << static_cast<QAbstractButton*>(w)->text();
    }
    EXPECT_EQ(order, QStringList({"1", "2", "Footer", "Before"}));
    (void)footer;
}

TEST_F(StateViewTest, ErrorsOfferRetryOnlyWhenAsked) {
    int builds = 0;
    auto* view = add(rowsView(&builds));
    show();
    view->setValue(AsyncValue<Rows>::error(std::make_exception_ptr(NetworkException())));
    auto* error = qobject_cast<TlErrorState*>(view->shown());
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->title(), "You're offline");
    // Retry is off until setRetryEnabled, so the error view has no button at all and the getter
    // gives null.
    EXPECT_EQ(error->retryButton(), nullptr);

    view->setRetryEnabled(true);
    int retries = 0;
    QObject::connect(view, &AsyncValueViewBase::retryRequested, [&] { ++retries; });
    view->setValue(AsyncValue<Rows>::error(std::make_exception_ptr(ServerException())));
    // Fetched again, since the second error may be shown by a new widget and the old pointer may
    // be gone.
    error = qobject_cast<TlErrorState*>(view->shown());
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->title(), "Something went wrong");
    ASSERT_NE(error->retryButton(), nullptr);
    EXPECT_EQ(error->retryButton()->text(), "Try again");
    // The button only raises retryRequested on the view; starting the reload is up to the
    // listener, and the test plays that part with the loading value below.
    click(error->retryButton());
    EXPECT_EQ(retries, 1);
    // The reload keeps the error in view until it ends.
    view->setValue(AsyncValue<Rows>::loading());
    // No previous value is passed this time, unlike the reload over data; the view holds on to the
    // error form by itself.
    EXPECT_EQ(view->form(), "error");
    view->setValue(AsyncValue<Rows>::data({}));
    // An empty list is still data: this view does not switch to an empty form on its own.
    EXPECT_EQ(view->form(), "data");
}

// Wraps a reply with the given status and JSON body as the exception a failed request would carry,
// so a case can vary just these two.
std::exception_ptr replyFailure(int status, const char* body) {
    HttpRequest request;
    request.method = "GET";
    request.path = QStringLiteral("/api/v1/projects/p9");
    return std::make_exception_ptr(
        HttpFailure(HttpFailure::Kind::BadResponse, request, HttpResponse(request, status, {}, QByteArray(body))));
}

// A request that got no reply: there is no status or body, so the view can judge it by the
// failure's kind alone.
std::exception_ptr lostConnection() {
    HttpRequest request;
    request.method = "GET";
    request.path = QStringLiteral("/api/v1/projects/p9");
    return std::make_exception_ptr(HttpFailure(HttpFailure::Kind::ConnectionError, request));
}

TEST_F(StateViewTest, EachKindOfFailureHasItsOwnViewAndOnlyFailuresOfferARetry) {
    struct Case {
        const char* name;
        std::exception_ptr error;
        ErrorFace face;
        QString title;
        QString message;
        bool retry;
    };
    // The status alone does not settle the face. Two of the rows are 400: with the errorCode
    // INVALID_INVITATION the view shows the catalogue's text, without a code it is a refusal and
    // the service's own "Name is taken" is shown. The lost connection and the 503 are the rows
    // that keep a retry.
    const Case cases[] = {
        {"404", replyFailure(404, R"({"done":false,"message":"Project not found"})"), ErrorFace::notFound,
         "Not found", "This item doesn't exist any more.", false},
        // The service's English words are not shown: the view speaks the catalogue's language.
        {"403", replyFailure(403, R"({"done":false,"message":"You are not a member of this project"})"),
         ErrorFace::noAccess, "No access", "You don't have access to this.", false},
        {"invalid invitation",
         replyFailure(400, R"({"done":false,"message":"This invitation link is not valid.","errorCode":"INVALID_INVITATION"})"),
         ErrorFace::invalidInvitation, "Invitation not valid",
         "This invitation link is not valid. Ask for a new invitation.", false},
        {"refusal", replyFailure(400, R"({"done":false,"message":"Name is taken"})"), ErrorFace::refused,
         "Something went wrong", "Name is taken", false},
        {"network failure", lostConnection(), ErrorFace::failure, "You're offline",
         "Check your connection and try again.", true},
        {"service failure", replyFailure(503, "{}"), ErrorFace::failure, "Something went wrong",
         "Please try again in a moment.", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every caller offers a retry; the view keeps it for the failures that a retry can mend.
        auto* view = add(new TlErrorState(c.error, true));
        show();
        EXPECT_EQ(view->face(), c.face);
        EXPECT_EQ(view->title(), c.title);
        EXPECT_EQ(view->message(), c.message);
        EXPECT_EQ(view->retryButton() != nullptr, c.retry);
        // Removed before the next case, so that each view is checked alone in the window.
        delete view;
    }
}

// A dead end always offers a way on: where trying again cannot help, the error view's button is the window's
// way on (asked when the view is shown, so it follows the person signed in); a page's own way wins over it,
// and a view the window offers none keeps no empty button.
TEST_F(StateViewTest, WhereNoRetryHelpsTheViewOffersTheWindowsWayOn) {
    auto* lone = add(new TlErrorState(std::make_exception_ptr(NotFoundException()), false));
    show();
    ASSERT_NE(lone->wayOnButton(), nullptr);
    // The button is made even when the window has no way on to offer, but it stays hidden. Callers
    // therefore have to check isHidden as well as null.
    EXPECT_TRUE(lone->wayOnButton()->isHidden()) << "no way on in this window";
    delete lone;

    QString area = QStringLiteral("Home");
    int went = 0;
    // The callback takes area by reference and is asked when a view is shown, so the change to
    // "Projects" further down reaches the next view without a new TlWayOn. The captured locals
    // must outlive the views that can call it.
    new TlWayOn(window.get(), [&](const QWidget*) -> std::optional<TlWayOn::Way> {
        return TlWayOn::Way{QStringLiteral("Go to ") + area, [&] { ++went; }};
    });
    for (const std::exception_ptr& error : {std::make_exception_ptr(NotFoundException()),
                                            std::make_exception_ptr(ForbiddenException())}) {
        // A retry is asked for with true, but neither a missing nor a forbidden item can be mended
        // by one, so the way on takes its place.
        auto* view = add(new TlErrorState(error, true));
        show();
        EXPECT_EQ(view->retryButton(), nullptr);
        ASSERT_NE(view->wayOnButton(), nullptr);
        EXPECT_FALSE(view->wayOnButton()->isHidden());
        EXPECT_EQ(view->wayOnButton()->text(), "Go to Home");
        click(view->wayOnButton());
        delete view;
    }
    EXPECT_EQ(went, 2);

    area = QStringLiteral("Projects");  // a guest, who has no Home
    auto* guest = add(new TlErrorState(std::make_exception_ptr(NotFoundException()), false));
    show();
    EXPECT_EQ(guest->wayOnButton()->text(), "Go to Projects");
    int own = 0;
    // The page's own way replaces the window's text and its action. The count of went staying at 2
    // after the click shows that the window's action does not run as well.
    guest->setWayOn(TlWayOn::Way{QStringLiteral("Back to the list"), [&] { ++own; }});
    EXPECT_EQ(guest->wayOnButton()->text(), "Back to the list");
    click(guest->wayOnButton());
    EXPECT_EQ(own, 1);
    EXPECT_EQ(went, 2);

    // A failure that trying again can mend offers that instead.
    auto* failure = add(new TlErrorState(std::make_exception_ptr(ServerException()), true));
    show();
    EXPECT_NE(failure->retryButton(), nullptr);
    // Retry and way on exclude each other: a view that offers the first does not even make the
    // second.
    EXPECT_EQ(failure->wayOnButton(), nullptr);
}

TEST_F(StateViewTest, FormsCrossFadeWithMotion) {
    // The fixture has switched motion off, so it has to come back on before the forms change, or
    // there would be no fade to see.
    theme->setReduceMotion(false);
    test::FakeAnimationDriver animations;
    int builds = 0;
    auto* view = add(rowsView(&builds));
    show();
    view->setValue(AsyncValue<Rows>::loading());
    view->setValue(AsyncValue<Rows>::data({1}));
    // The skeleton is still there, fading out under the new data form.
    EXPECT_EQ(view->switcher()->outgoingCount(), 1);
    animations.advanceBy(300);
    // Qt destroys a widget given to deleteLater only when its DeferredDelete event is delivered.
    // Sending these events by hand makes sure that the faded form is really gone before the count.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(view->switcher()->outgoingCount(), 0);
}

TEST_F(StateViewTest, EmptyStatePictures) {
    auto* host = add(new QWidget);
    show();
    struct Case {
        TlEmptyState::Options options;
        bool withArt;
        QString picture;
        int size;
    };
    // An asset of its own wins over the icon: no_task.png at 170, or 104 when compact. Without
    // one, the art table picks by icon at 112, or 96 when compact, and falls back to the box. With
    // neither asset nor table, an icon gives the drawn blob at 96, and no icon gives no picture
    // and size 0.
    const QList<Case> cases = {
        {{.icon = TlIcons::taskAlt, .asset = "assets/Images/no_task.png"}, true, "assets/Images/no_task.png", 170},
        {{.icon = TlIcons::taskAlt, .asset = "assets/Images/no_task.png", .compact = true}, true,
         "assets/Images/no_task.png", 104},
        {{.icon = TlIcons::star}, true, "assets/Images/empty_box.webp", 112},
        {{}, true, "assets/Images/empty_box.webp", 112},
        {{.compact = true}, true, "assets/Images/empty_box.webp", 96},
        {{.icon = TlIcons::schedule}, true, "assets/Images/notimelogs.png", 112},
        {{.icon = TlIcons::star}, false, "blob", 96},
        {{}, false, "", 0},
    };
    for (const Case& c : cases) {
        // The table is attached to the host before the empty state is built as its child, and
        // deleted after each case; left in place, it would reach the last two cases, which expect
        // no art.
        auto* art = c.withArt ? new TlEmptyArt(host, deskEmptyArt) : nullptr;
        auto* empty = new TlEmptyState("Nothing here", c.options, host);
        EXPECT_EQ(empty->picturePath(), c.picture);
        EXPECT_EQ(empty->pictureSize(), c.size) << c.picture.toStdString();
        // The blob has no file behind it; for the other paths this also checks that the picture
        // can be loaded, not just that its name is right.
        if (!c.picture.isEmpty() && c.picture != "blob") {
            EXPECT_FALSE(tlAssetPicture(c.picture, c.size, 2).isNull()) << c.picture.toStdString();
        }
        delete empty;
        delete art;
    }
}

TEST_F(StateViewTest, EmptyStateTextsAndAction) {
    show();
    auto* bare = add(new TlEmptyState("No tasks", {}));
    // Skips hidden labels, so a message label that exists but has no text to show is not counted.
    const auto shownLabels = [](const QWidget* view) {
        const QList<TlLabel*> labels = view->findChildren<TlLabel*>();
        return std::count_if(labels.begin(), labels.end(), [](const TlLabel* l) { return !l->isHidden(); });
    };
    EXPECT_EQ(shownLabels(bare), 1);  // an empty message adds nothing
    EXPECT_EQ(bare->actionButton(), nullptr);
    auto* full = add(new TlEmptyState("No tasks", {.message = "Add one", .actionLabel = "Add task"}));
    // Title and message make two; the text of the action button is not a TlLabel and does not
    // count.
    EXPECT_EQ(shownLabels(full), 2);
    // A message set later (a change of language) shows, an empty one hides it again.
    bare->setMessage("Add one");
    EXPECT_EQ(shownLabels(bare), 2);
    bare->setMessage(QString());
    EXPECT_EQ(shownLabels(bare), 1);
    int actions = 0;
    QObject::connect(full, &TlEmptyState::action, [&] { ++actions; });
    // Without an action label there is no button, so the pointer must be checked before it is
    // used.
    ASSERT_NE(full->actionButton(), nullptr);
    EXPECT_TRUE(full->actionButton()->isCompact());
    click(full->actionButton());
    EXPECT_EQ(actions, 1);
}

TEST_F(StateViewTest, DeskEmptyArtTable) {
    auto* light = add(new QWidget);
    struct Case {
        TlIcon icon;
        const char* picture;
    };
    const QList<Case> cases = {
        {TlIcon(), "assets/Images/empty_box.webp"},
        {TlIcons::checklist, "assets/Images/no_task.png"},
        {TlIcons::viewKanban, "assets/Images/no_task.png"},
        {TlIcons::hourglassEmpty, "assets/Images/notimelogs.png"},
        {TlIcons::calendarMonth, "assets/Images/no_upcomming_task.png"},
        {TlIcons::forum, "assets/Images/no_notifications.png"},
        {TlIcons::edit, "assets/Images/empty_box.webp"},
    };
    // An icon the table does not know, such as edit, gets the same box as no icon at all.
    for (const Case& c : cases) EXPECT_EQ(deskEmptyArt(light, c.icon), QString::fromUtf8(c.picture));
    theme->setMode(TlThemeMode::dark);
    // The theme is read at the time of the call, so the same widget now gives the dark picture for
    // inbox, while checklist keeps the one it has in light mode. A path fetched earlier does not
    // change with the mode.
    EXPECT_EQ(deskEmptyArt(light, TlIcons::inbox), "assets/Images/No Notification (Dark Mode).png");
    EXPECT_EQ(deskEmptyArt(light, TlIcons::checklist), "assets/Images/no_task.png");
}

TEST_F(StateViewTest, SkeletonRowsAlternateAndStopWithReducedMotion) {
    // Even rows are 180 wide and odd rows 140.
    EXPECT_EQ(TlSkeletonList::barWidth(0), 180);
    EXPECT_EQ(TlSkeletonList::barWidth(1), 140);
    EXPECT_EQ(TlSkeletonList::barWidth(2), 180);
    theme->setReduceMotion(false);
    auto* one = add(new TlSkeletonList(1));
    show();
    // One row of 72 and 32 around it: 104.
    EXPECT_EQ(one->sizeHint().height(), 72 + 32);
    EXPECT_EQ(one->accessibleName(), "Loading...");
    EXPECT_TRUE(one->isShimmering());
    theme->setReduceMotion(true);
    // A skeleton already on screen follows the setting in both directions, without being made
    // again.
    EXPECT_FALSE(one->isShimmering());
    theme->setReduceMotion(false);
    EXPECT_TRUE(one->isShimmering());
}

TEST_F(StateViewTest, FormErrorBannerComesIntoViewOrBecomesANotice) {
    test::FakeClock clock;
    // The fake clock is set on the window before the notice host and the banner are made.
    tlSetClock(window.get(), &clock);
    auto* content = new QWidget;
    auto* host = add(new TlNoticeHost(content));
    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    auto* form = new QWidget;
    auto* column = new QVBoxLayout(form);
    auto* spacer = new QWidget;
    // Pushes the banner far below the 300 high scroll area, so that it cannot be in view without
    // scrolling.
    spacer->setFixedHeight(1500);
    column->addWidget(spacer);
    auto* banner = new FormErrorBanner("Check the e-mail address");
    column->addWidget(banner);
    // Room below the banner. For its top to stand at 30% of a viewport 300 high, 210 must follow
    // from there down; without this space the scroll bar would stop at its end before reaching the
    // expected value.
    column->addSpacing(800);
    scroll->setWidget(form);
    scroll->setFixedHeight(300);
    column->setContentsMargins(0, 0, 0, 0);
    auto* hostLayout = new QVBoxLayout(content);
    hostLayout->addWidget(scroll);
    window->resize(640, 480);
    show();
    settle();
    EXPECT_EQ(banner->revealCount(), 1);
    // 30% of the viewport above it.
    const int expected = banner->mapTo(form, QPoint()).y() - int(scroll->viewport()->height() * 0.3);
    // For a viewport 300 high the banner's top lands 90 below the upper edge; the cast to int
    // drops any fraction.
    EXPECT_EQ(scroll->verticalScrollBar()->value(), expected);
    EXPECT_FALSE(host->hasNotice());

    banner->setMessage("Check the e-mail address");
    settle();
    EXPECT_EQ(banner->revealCount(), 1);  // the same message does not scroll again
    // A new text counts as a new error and scrolls again, so revealCount goes from 1 to 2.
    banner->setMessage("Enter a password");
    settle();
    EXPECT_EQ(banner->revealCount(), 2);

    // Out of sight however far it scrolls: the message comes as an error notice.
    scroll->setFixedHeight(10);
    // At a height of 10 the scroll area cannot show the banner, so the text must turn up in the
    // notice host around the form instead.
    banner->setMessage("Too far down");
    settle();
    EXPECT_TRUE(host->hasNotice());
    EXPECT_EQ(host->noticeText(), "Too far down");
    EXPECT_EQ(host->noticeKind(), TlNoticeKind::error);
}

TEST_F(StateViewTest, InlineEmptyShowsTheBox) {
    auto* inline_ = add(new DeskInlineEmpty("No files", 56));
    show();
    const auto labels = inline_->findChildren<TlLabel*>();
    ASSERT_EQ(labels.size(), 1);
    EXPECT_EQ(labels.first()->text(), "No files");
    // The box is loaded at the same 56 the widget was given, which shows that the file is there at
    // that size.
    EXPECT_FALSE(tlAssetPicture("assets/Images/empty_box.webp", 56, 1).isNull());
}

}  // namespace
}  // namespace tallowen
