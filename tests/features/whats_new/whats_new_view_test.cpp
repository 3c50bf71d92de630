// The release dialog, the toolbar's pill and the notes' links, offscreen over a scripted transport.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QVBoxLayout>

#include "core/state/state.h"
#include "core/theme/tl_theme.h"
#include "core/widgets/tl_button.h"
#include "core/widgets/tl_dialog.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_notice.h"
#include "core/widgets/tl_overlay.h"
#include "features/auth/application/auth_controller.h"
#include "features/auth/application/social_sign_in.h"
#include "features/whats_new/application/current_release.h"
#include "features/whats_new/presentation/desk_whats_new.h"
#include "features/whats_new/presentation/markdown_view.h"
#include "tests/support/fake_transport.h"
#include "tests/support/service_scope.h"

namespace tallowen {
namespace {

using test::FakeReply;

// Tests the release notes and their windows offscreen. The Markdown tests need no container and
// call the link filter and the line break helper directly. The rest share a fixture with a window,
// a scripted transport and a fixed user, where web addresses end up in the opened list instead of
// a browser. Clicks and loads finish over several turns of the event loop, so a test calls settle
// after each action and then looks at the topmost overlay through top.
TEST(MarkdownLinks, OnlyWebAndMailAddressesOpen) {
    const struct {
        const char* url;
        bool opens;
    } cases[] = {
        {"https://tallowen.test/guide", true},  {"http://tallowen.test", true},
        {"mailto:support@tallowen.test", true}, {"ftp://tallowen.test/file", false},
        {"file:///etc/passwd", false},          {"javascript:alert(1)", false},
        {"/relative/page", false},              {"guide.html", false},
        {"tallowen://t/42", false},
    };
    for (const auto& c : cases) {
        QList<QUrl> opened;
        // View and list are new for each case, so the size counts that one address. The link in
        // the text plays no part, since activateLink is called directly.
        MarkdownView view(QStringLiteral("[x](y)"), [&opened](const QUrl& url) { opened << url; });
        view.activateLink(QUrl(QString::fromLatin1(c.url)));
        EXPECT_EQ(opened.size(), c.opens ? 1 : 0) << c.url;
    }
}

TEST(MarkdownLinks, ASingleLineBreakEndsTheLineOutsideCode) {
    // Two trailing spaces are Markdown's hard line break. "one" gets them because "two" follows
    // directly; "two" does not, as the blank line already ends its paragraph.
    EXPECT_EQ(markdownWithHardBreaks("one\ntwo\n\nthree"), QString("one  \ntwo\n\nthree"));
    // Inside the fence, spaces would become part of the code, so those lines stay as they are, and
    // the breaks start again after the closing fence.
    EXPECT_EQ(markdownWithHardBreaks("```\na\nb\n```\nx\ny"), QString("```\na\nb\n```\nx  \ny"));
}

// The current release is asked for a signed-in user, so without this one the tag would have
// nothing to show.
class WhatsNewUser : public AuthController {
public:
    QCoro::Task<std::optional<AuthUser>> build() override {
        co_return AuthUser({.id = QStringLiteral("u1"), .name = QStringLiteral("Ada")});
    }
};

class WhatsNewViewTest : public ::testing::Test {
protected:
    // The scripted release is awkward on purpose: it has no title and its changelog is an ftp
    // address, which the dialog must cope with.
    WhatsNewViewTest() {
        transport->on("GET", "/api/v1/whats-new/current",
                      FakeReply::json(200, R"({"done": true, "body": {"id": 42, "title": null,
                          "body_markdown": "Notes", "published_at": "2025-03-04T10:00:00Z",
                          "changelog_url": "ftp://tallowen.test/changes"}})"));
        transport->on("POST", "/api/v1/whats-new/dismiss", FakeReply::json(200, R"({"done": true, "body": {}})"));
        transport->on("GET", "/api/v1/whats-new/releases/gone", FakeReply::json(200, R"({"done": true, "body": null})"));
        Container::Options options = test::scriptedScope(transport);
        options.overrides.push_back(authControllerProvider.overrideWith([] { return std::make_unique<WhatsNewUser>(); }));
        // Records the address and reports success, so no test starts a browser.
        options.overrides.push_back(browserOpenerProvider.overrideWithValue(BrowserOpener([this](const QUrl& url) {
            opened << url;
            return true;
        })));
        container = std::make_unique<Container>(std::move(options));
        window = std::make_unique<QWidget>();
        auto* theme = new TlTheme(window.get());
        // settle turns the loop a fixed number of times and waits on no clock, so a running
        // animation could outlast it.
        theme->setReduceMotion(true);
        auto* layout = new QVBoxLayout(window.get());
        content = new QWidget;
        new QVBoxLayout(content);
        layout->addWidget(new TlNoticeHost(content));
        window->resize(1000, 760);
        window->show();
    }
    // The window goes first because its widgets were given the container by reference. settle then
    // runs what their end has left queued, while the container is still there.
    ~WhatsNewViewTest() override {
        window.reset();
        settle();
    }
    void settle() {
        for (int i = 0; i < 12; ++i) {
            if (container) container->flush();
            QCoreApplication::processEvents();
        }
    }
    // Null when the window has no overlay host or nothing is open, so tests check it before using
    // the body.
    TlOverlayRoute* top() {
        TlOverlayHost* host = TlOverlayHost::find(window.get());
        return host ? host->top() : nullptr;
    }

    std::shared_ptr<test::FakeTransport> transport = std::make_shared<test::FakeTransport>();
    std::unique_ptr<Container> container;
    std::unique_ptr<QWidget> window;
    QWidget* content = nullptr;
    QList<QUrl> opened;
};

TEST_F(WhatsNewViewTest, ThePillOpensTheDialogAndClosingItByTheScrimDismisses) {
    // The tag gets no parent here; the layout gives it to content on the next line, and it then
    // goes with the window.
    auto* tag = new DeskWhatsNewTag(*container);
    content->layout()->addWidget(tag);
    settle();
    ASSERT_TRUE(tag->release());
    EXPECT_TRUE(tag->isVisible());
    EXPECT_GT(tag->sizeHint().width(), 40);

    tag->click();
    settle();
    TlOverlayRoute* route = top();
    ASSERT_NE(route, nullptr);
    auto* dialog = qobject_cast<DeskWhatsNewDialog*>(route->body());
    ASSERT_NE(dialog, nullptr);
    // The null title leaves the heading ending after the dash, with its space.
    EXPECT_EQ(dialog->findChild<TlLabel*>("whatsNewHeading")->text(), QStringLiteral("What's new — "));
    EXPECT_EQ(dialog->findChild<TlLabel*>("whatsNewDate")->text(), "March 4, 2025");
    EXPECT_NE(dialog->badge(), nullptr);
    EXPECT_EQ(dialog->changelogButton(), nullptr);  // an ftp address is not offered

    // The route covers the window and the dialog leaves its corner free, so a click three pixels
    // in lands beside the dialog.
    QTest::mouseClick(route, Qt::LeftButton, {}, QPoint(3, 3));  // the scrim
    settle();
    // The dismissal empties the shared holder, and the tag hides itself without being told by the
    // dialog.
    EXPECT_FALSE(tag->release());
    EXPECT_FALSE(tag->isVisible());
    EXPECT_EQ(transport->count("POST", "/api/v1/whats-new/dismiss"), 1);
}

TEST_F(WhatsNewViewTest, FromTheHelpPageNeitherBadgeNorDismissal) {
    auto* tag = new DeskWhatsNewTag(*container);
    // The tag is here as a witness: it shows at the end that the current release was left alone.
    content->layout()->addWidget(tag);
    settle();
    const Release release({.id = "42", .title = "Spring", .changelogUrl = QStringLiteral("https://tallowen.test/c")});
    // The last argument is what separates this from the tag's own dialog: with false there is no
    // badge, and closing sends no dismissal.
    TlOverlayRoute* route = openDeskWhatsNew(content, *container, release, false);
    settle();
    auto* dialog = qobject_cast<DeskWhatsNewDialog*>(route->body());
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->badge(), nullptr);
    ASSERT_NE(dialog->changelogButton(), nullptr);
    dialog->changelogButton()->click();
    // This release has an https address, so the button exists, and its click goes through the
    // replaced opener.
    EXPECT_EQ(opened, QList<QUrl>{QUrl("https://tallowen.test/c")});
    dialog->closeButton()->click();
    settle();
    EXPECT_EQ(transport->count("POST", "/api/v1/whats-new/dismiss"), 0);
    // The id is the same 42 the tag holds, so a dismissal by mistake would have emptied it.
    EXPECT_TRUE(tag->release());
}

TEST_F(WhatsNewViewTest, AMissingReleaseShowsTheGoneAlertAFailureANotice) {
    // The release is loaded before anything opens, so top has nothing to return until settle has
    // run.
    showDeskWhatsNewById(content, *container, QStringLiteral("gone"));
    settle();
    ASSERT_NE(top(), nullptr);
    auto* gone = qobject_cast<TlDialog*>(top()->body());
    ASSERT_NE(gone, nullptr);
    EXPECT_EQ(gone->titleLabel()->text(), "This update is no longer available.");
    // The alert is closed before the second half, so it does not lie over the page during the
    // failure.
    top()->close();
    settle();

    // A null body means the release is gone and opens a dialog, while a failed request says
    // nothing about the release and gives a notice on the page.
    transport->on("GET", "/api/v1/whats-new/releases/7", FakeReply::json(500, R"({"done": false, "message": "x"})"));
    showDeskWhatsNewById(content, *container, QStringLiteral("7"));
    settle();
    EXPECT_TRUE(TlNoticeHost::current()->hasNotice());
}

}  // namespace
}  // namespace tallowen
