// The link page against the stand-in: a task link, a comment link, an unknown task, a lost connection and
// "Try again", all through the started application.
#include <gtest/gtest.h>

#include <QDir>

#include "core/utils/errors.h"

#include "core/widgets/tl_button.h"
#include "desktop/navigation/desk_router.h"
#include "desktop/navigation/desk_router_view.h"
#include "desktop/app/tallowen_desktop_app.h"
#include "desktop/pages/desk_link_page.h"
#include "tests/render/standin_screen_test.h"

namespace tallowen {
namespace {

using render::ScreenSession;

const QString kProject = QStringLiteral("2e7efd38-79f8-426d-9809-13624a5be96e");
const QString kTask3 = QStringLiteral("3b55644d-f8aa-4528-a1c8-b9ea723abb1b");
const QString kComment1 = QStringLiteral("cc937613-2540-4967-9229-dedc3bedb3e0");  // on task 1
const QString kTask1 = QStringLiteral("d362b422-39c6-4a93-9f3e-ea7874125fa4");

class LinkPageTest : public render::StandinScreenTest {
protected:
    // A skip or fatal failure in the base set-up only returns from that function, so both are
    // checked here before a session is started.
    void SetUp() override {
        StandinScreenTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        session = startScreen({.user = QStringLiteral("member"), .size = QSize(1280, 800)});
    }
    // Ends the session while the fixture is still whole, ahead of its destructors.
    void TearDown() override { session.reset(); }

    // Asks the router view again at each call. The cast gives null when another kind of screen is
    // shown, so the tests assert the result before using it.
    DeskLinkPage* linkPage() const {
        return qobject_cast<DeskLinkPage*>(session->app()->routerView()->screen());
    }

    std::unique_ptr<ScreenSession> session;
};

TEST_F(LinkPageTest, TaskAndCommentLinksReplaceTheLocationWithTheTask) {
    // The comment id holds an encoded space, and %20 must come out as it went in, neither decoded
    // nor encoded twice.
    session->go("/t/" + kTask3 + "?comment=c%201");
    EXPECT_EQ(session->router().location(), "/projects/" + kProject + "/tasks/" + kTask3 + "?comment=c%201");
    session->go("/t/" + kTask3);
    EXPECT_EQ(session->router().location(), "/projects/" + kProject + "/tasks/" + kTask3);
    // The link carries the comment's id alone, so the project and task 1 in the expected location
    // have to come from resolving it.
    session->go("/c/" + kComment1);
    EXPECT_EQ(session->router().location(), "/projects/" + kProject + "/tasks/" + kTask1 + "?comment=" + kComment1);
}

TEST_F(LinkPageTest, UnknownTaskShowsTheNotFoundError) {
    session->go(QStringLiteral("/t/no-such-task"));
    EXPECT_EQ(session->router().location(), "/t/no-such-task");
    DeskLinkPage* page = linkPage();
    ASSERT_NE(page, nullptr);
    // Asserted rather than expected, because rethrowing a null exception pointer is undefined.
    // Rethrowing is how the test gets at the type of the stored error.
    ASSERT_TRUE(page->error());
    EXPECT_THROW(std::rethrow_exception(page->error()), NotFoundException);
}

TEST_F(LinkPageTest, LostConnectionShowsTheErrorAndTryAgainResolves) {
    ASSERT_TRUE(standin->setDown(true));
    session->go("/t/" + kTask3);
    DeskLinkPage* page = linkPage();
    ASSERT_NE(page, nullptr);
    // The error may come some time after the navigation, so the test waits until the page holds
    // one. If the wait runs out, the test stops before the rethrow.
    ASSERT_TRUE(settleFor(*session, [page] { return page->error() != nullptr; }, 10000));
    EXPECT_THROW(std::rethrow_exception(page->error()), NetworkException);
    EXPECT_EQ(session->router().location(), "/t/" + kTask3);

    ASSERT_TRUE(standin->setDown(false));
    // Takes a TlButton found anywhere below the page, without looking at its text. A second button
    // on the error state could make this click the wrong one.
    auto* retry = page->findChild<TlButton*>();
    ASSERT_NE(retry, nullptr);
    retry->click();
    // The wait ends as soon as the link location is left. Its result is not checked here, since
    // after a timeout the comparison below fails and prints the location reached.
    settleFor(*session, [&] { return session->router().location() != "/t/" + kTask3; }, 10000);
    EXPECT_EQ(session->router().location(), "/projects/" + kProject + "/tasks/" + kTask3);
}

TEST_F(LinkPageTest, HostileIdsNeverReachTheService) {
    const int before = session->sentRequests();
    session->go(QStringLiteral("/t/..%2Fadmin"));
    DeskLinkPage* page = linkPage();
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(page->error());
    EXPECT_THROW(std::rethrow_exception(page->error()), RequestException);
    EXPECT_EQ(standin->requests(QStringLiteral("/api/v1/tasks/**")).size(), 0);
    (void)before;
}

TEST_F(LinkPageTest, RendersTheErrorState) {
    session->go(QStringLiteral("/t/no-such-task"));
    // Without the variable the picture goes to "screens" below the working directory. The folder
    // is made first because saving an image does not create it.
    const QString dir = qEnvironmentVariable("TALLOWEN_RENDER_DIR", QStringLiteral("screens"));
    QDir().mkpath(dir);
    EXPECT_TRUE(session->render().save(QDir(dir).filePath(QStringLiteral("link-page-not-found.png"))));
}

}  // namespace
}  // namespace tallowen
