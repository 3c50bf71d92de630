// The draft attachment bar: when "Attach files" is offered, the chips' texts, removing a chip; and a sent
// message's attachment.
#include <QCoroTimer>
#include <QTest>
#include <gtest/gtest.h>

#include "core/theme/tl_theme.h"
#include "core/utils/errors.h"
#include "core/utils/file_picker.h"
#include "core/widgets/tl_button.h"
#include "features/auth/application/social_sign_in.h"
#include "features/portal/application/draft_attachments.h"
#include "features/portal/data/portal_workspace_api.h"
#include "features/portal/presentation/draft_attachment_bar.h"
#include "tests/support/async_wait.h"
#include "tests/support/fake_transport.h"
#include "tests/support/realtime_standin.h"
#include "tests/support/service_scope.h"

namespace tallowen {
namespace {

using test::FakeReply;

// Drives the draft attachment bar and the attachments of sent messages with no real file dialog,
// browser or server. SetUp overrides two providers, so a click on the attach button picks whatever
// the test put in `picked`, and an address handed to the browser lands in `opened`. Upload steps
// from heldUploads() report progress and then wait for `released`, which lets a test read the
// chips halfway. Lookups of download addresses go to the scripted transport.
class AttachmentBarTest : public ::testing::Test {
protected:
    void SetUp() override {
        Container::Options options = test::scriptedScope(transport);
        // The lambda reads `picked` when the picker is asked, not here, so a test can fill the
        // list after SetUp.
        options.overrides.push_back(desktopFilePickerProvider.overrideWithValue(DesktopFilePicker(
            [this]() -> QCoro::Task<QList<PickedFile>> { co_return picked; })));
        options.overrides.push_back(browserOpenerProvider.overrideWithValue(BrowserOpener([this](const QUrl& url) {
            opened.append(url);
            return true;
        })));
        // The options are moved in, so an override has to be pushed before this line.
        container = std::make_unique<Container>(std::move(options));
        transport->on("GET", "/csrf-token", FakeReply::json(200, R"({"token": "t1"})"));
        window = std::make_unique<QWidget>();
        new TlTheme(window.get());
        window->resize(600, 300);
    }
    // Uploads that end only when the test says so.
    DraftUploadStep heldUploads() {
        // The parameters are taken by value and live in the coroutine's frame across the waits.
        // The captured `this` stays in the lambda object, which therefore has to outlive a running
        // step.
        return [this](QString, PickedFile file, std::function<void(double)> progress,
                      std::shared_ptr<UploadCancel> cancel) -> QCoro::Task<QString> {
            // Becomes the "42%" on the chip.
            progress(0.42);
            while (!released && !cancel->isCancelled()) co_await QCoro::sleepFor(std::chrono::milliseconds(5));
            // Checked before the name, so a cancelled "bad" file ends as cancelled, not as failed.
            if (cancel->isCancelled()) throw CancelledException();
            if (file.fileName().startsWith("bad")) throw NetworkException();
            co_return "id-" + file.fileName();
        };
    }

    std::shared_ptr<test::FakeTransport> transport = std::make_shared<test::FakeTransport>();
    std::unique_ptr<Container> container;
    // Destroyed before the container declared above it, so widgets in the window never outlive the
    // container they were given.
    std::unique_ptr<QWidget> window;
    QList<PickedFile> picked;
    QList<QUrl> opened;
    // Polled every 5 ms by each waiting step, so setting it once lets all held uploads end.
    bool released = false;
};

TEST_F(AttachmentBarTest, ChipsFollowTheDraftAndAttachIsOfferedOnlyWhenItCanTakeMore) {
    DraftAttachments files(heldUploads(), [](const QString&) {});
    auto* bar = new DraftAttachmentBar(*container, &files, window.get());
    bar->setShowSharedNote(true);
    EXPECT_FALSE(bar->attachButton()->isEnabled()) << "no project yet";
    bar->setProjectId(QStringLiteral("pp1"));
    EXPECT_TRUE(bar->attachButton()->isEnabled());

    // "bad.png" is second on purpose: its upload fails, and removeChipAt(1) later takes away
    // exactly that chip.
    for (const char* name : {"a.png", "bad.png", "c.png", "d.png", "e.png"}) {
        picked.append(PickedFile{.path = QString("/tmp/") + name, .knownLength = 10});
    }
    bar->attachButton()->click();
    ASSERT_TRUE(test::waitUntil([&] { return bar->chipTexts().size() == 5; }, 3000));
    EXPECT_EQ(bar->chipTexts().first(), QStringLiteral("a.png · 42%"));
    EXPECT_FALSE(bar->attachButton()->isEnabled()) << "five files";
    // The note was switched on above, yet it stays hidden while files upload and appears once they
    // have ended.
    EXPECT_FALSE(bar->isSharedNoteShown());

    released = true;
    ASSERT_TRUE(test::waitUntil([&] { return !files.isUploading(); }, 3000));
    // The wait looks only at `files`, so events still queued for the bar run before its chips are
    // read.
    QCoreApplication::processEvents();
    // A finished file shows its bare name, while a failed one keeps its place and says so.
    EXPECT_EQ(bar->chipTexts(), QStringList({"a.png", "bad.png · Failed", "c.png", "d.png", "e.png"}));
    EXPECT_TRUE(bar->isSharedNoteShown());

    // Four files are left, one below the five that closed the button, so attaching is offered
    // again.
    bar->removeChipAt(1);
    EXPECT_EQ(bar->chipTexts().size(), 4);
    EXPECT_TRUE(bar->attachButton()->isEnabled());
    bar->setEnabledForInput(false);
    EXPECT_FALSE(bar->attachButton()->isEnabled()) << "while the composer sends";
}

TEST_F(AttachmentBarTest, ASentAttachmentOpensItsDownloadAddressInTheBrowser) {
    // The id "f 1" contains a space, which has to arrive percent-encoded in the path.
    transport->on("GET", "/api/v1/clients/portal/v2/files/f%201/download",
                  FakeReply::json(200, R"({"done": true, "body": {"url": "https://files.example/f1?sig=x"}})"));
    auto* sent = new DeskPortalAttachment(*container, "plan.pdf", 1'572'864, QStringLiteral("f 1"), window.get());
    EXPECT_EQ(sent->toolTip(), "Download plan.pdf");
    sent->open();
    ASSERT_TRUE(test::waitUntil([&] { return !opened.isEmpty(); }, 3000));
    EXPECT_EQ(opened, QList<QUrl>({QUrl("https://files.example/f1?sig=x")}));

    // An address of another scheme is not opened.
    transport->on("GET", "/api/v1/clients/portal/v2/files/f2/download",
                  FakeReply::json(200, R"({"done": true, "body": {"url": "file:///etc/passwd"}})"));
    auto* hostile = new DeskPortalAttachment(*container, "x.pdf", 10, QStringLiteral("f2"), window.get());
    hostile->open();
    test::runTurns(5);  // the fake's answer and what the attachment does with it
    // Still the one address from the first attachment.
    EXPECT_EQ(opened.size(), 1);

    // Without a file id there is nothing to download: the tooltip says why, and open() sends no
    // request.
    auto* removed = new DeskPortalAttachment(*container, "old.pdf", 10, std::nullopt, window.get());
    EXPECT_EQ(removed->toolTip(), "This file was removed from the project.");
    removed->open();
    // Just the two download lookups above; neither needed a token request first.
    EXPECT_EQ(transport->requests().size(), 2);
}

}  // namespace
}  // namespace tallowen
