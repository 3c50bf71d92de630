// The file preview: kinds by extension, and the dialog against the stand-in's sample files.
#include <QTest>

#include "core/network/file_download.h"
#include "core/utils/file_kinds.h"
#include "core/widgets/tl_button.h"
#include "core/widgets/tl_file_preview.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_media_view.h"
#include "core/widgets/tl_mpv_library.h"
#include "core/widgets/tl_texts.h"
#include "l10n/gen/app_localizations.h"
#include "core/widgets/tl_overlay.h"
#include "core/widgets/tl_preview_views.h"
#include "tests/core/widgets/kit_fixture.h"
#include "tests/support/async_wait.h"
#include "tests/support/realtime_standin.h"
#include "tests/support/standin_client.h"

namespace tallowen {
namespace {

TEST(FileKindTest, KindFollowsTheLowerCasedExtension) {
    // The kind hangs on the text after the last dot, so "archive.tar.gz" is judged by "gz" and
    // "pdf." by nothing at all. A name without a dot counts as an extension itself, which makes
    // "PNG" an image.
    const std::pair<const char*, FileKind> cases[] = {
        {"Report.PDF", FileKind::pdf},     {"photo.JPEG", FileKind::image}, {"PNG", FileKind::image},
        {"icon.ico", FileKind::image},     {"clip.ogg", FileKind::video},   {"movie.MKV", FileKind::video},
        {"voice.m4a", FileKind::audio},    {"tone.wav", FileKind::audio},   {"archive.tar.gz", FileKind::other},
        {"notes.txt", FileKind::other},    {"pdf.", FileKind::other},       {"", FileKind::other},
    };
    for (const auto& [name, kind] : cases) EXPECT_EQ(fileKindOf(name), kind) << name;
    EXPECT_TRUE(canPreviewInApp("a.webp"));
    EXPECT_FALSE(canPreviewInApp("a.gz"));
    // An .ogg file may hold sound or video; here it counts as video and must not count as both.
    EXPECT_TRUE(isVideoFile("clip.ogg"));
    EXPECT_FALSE(isAudioFile("clip.ogg"));
}

class FilePreviewTest : public test::KitTest {
protected:
    void SetUp() override {
        KitTest::SetUp();
        standin = test::StandinClient::fromEnvironment();
        if (!standin) GTEST_SKIP() << "needs the stand-in fixture (TALLOWEN_STANDIN_STATE)";
        // The player's null output discards the sound but keeps its timing, so a clip still runs
        // to its end on a machine without a sound device.
        TlMediaView::setAudioOutput(QStringLiteral("null"));
        theme->setReduceMotion(true);
        page = add(new QWidget);
        window->resize(1000, 800);
        show();
    }
    // Wraps a fixed answer in the coroutine form the preview expects; nullopt stands for "no
    // address". The body never suspends, so the captured url is read before the call returns and
    // need not outlive it.
    static TlUrlResolver resolveTo(std::optional<QUrl> url) {
        return [url]() -> QCoro::Task<std::optional<QUrl>> { co_return url; };
    }
    // A preview of the stand-in's sample `name`, in the window.
    TlFilePreview* preview(const QString& name, TlFilePreviewOptions options = {}) {
        // The name is used twice: it decides the kind of the preview, and it is the last part of
        // the address. The column's layout hands the widget to the window, so the caller does not
        // delete it.
        auto* shown = new TlFilePreview(name, resolveTo(standin->url("/files/samples/" + name)), std::move(options));
        column->addWidget(shown);
        return shown;
    }
    // Polls for one exact stage while events are handled, and returns false when the time is up. A
    // preview that ends in some other stage uses the whole 15 seconds, so tests must name the
    // stage they expect.
    static bool settlesAt(TlFilePreview* shown, TlFilePreview::Stage stage, int ms = 15000) {
        return test::waitUntil([&] { return shown->stage() == stage; }, ms);
    }

    std::optional<test::StandinClient> standin;
    // The place the dialogs are opened from, and the start of the search for the window's overlay
    // host.
    QWidget* page = nullptr;
};

TEST_F(FilePreviewTest, APdfShowsItsPages) {
    TlFilePreview* shown = preview("Quarterly-Report.PDF");
    ASSERT_TRUE(settlesAt(shown, TlFilePreview::Stage::showing)) << int(shown->stage());
    ASSERT_NE(shown->pdfView(), nullptr);
    EXPECT_EQ(shown->pdfView()->pageCount(), 3);
    EXPECT_EQ(shown->pdfView()->height(), 560);
    // Zoom keys stay within their bounds; scrolling reaches the last page.
    QTest::keyClick(shown->pdfView(), Qt::Key_Plus);
    EXPECT_GT(shown->pdfView()->zoom(), 1.0);
    // Twenty presses are more than the range needs, so the zoom has to stop exactly at its lower
    // bound of 0.5.
    for (int i = 0; i < 20; ++i) QTest::keyClick(shown->pdfView(), Qt::Key_Minus);
    EXPECT_DOUBLE_EQ(shown->pdfView()->zoom(), 0.5);
    QTest::keyClick(shown->pdfView(), Qt::Key_0);
    QTest::keyClick(shown->pdfView(), Qt::Key_End);
    (void)window->grab();
    // Pages count from 0, so the last of the three is 2. The grab before this line paints the view
    // once after the End key.
    EXPECT_EQ(shown->pdfView()->currentPage(), 2);
}

TEST_F(FilePreviewTest, APictureOpensFittedAndZoomsUpToSixTimes) {
    TlFilePreview* shown = preview("diagram.png");
    ASSERT_TRUE(settlesAt(shown, TlFilePreview::Stage::showing));
    TlImageView* view = shown->imageView();
    ASSERT_NE(view, nullptr);
    // The decoded picture keeps its own size; fitting it to the view changes only the rectangle it
    // is drawn in.
    EXPECT_EQ(view->image().size(), QSize(320, 200));
    const QRectF fitted = view->imageRect();
    // One pixel of slack on each side allows for rounding when the picture is scaled to the view.
    EXPECT_TRUE(QRectF(view->rect()).adjusted(-1, -1, 1, 1).contains(fitted));
    for (int i = 0; i < 30; ++i) QTest::keyClick(view, Qt::Key_Plus);
    EXPECT_DOUBLE_EQ(view->zoom(), TlImageView::kMaxZoom);
    // Zoom is relative to the fitted picture, not to its pixels: at the upper bound the drawn
    // width is six times the fitted one, however many more presses follow.
    EXPECT_NEAR(view->imageRect().width(), fitted.width() * 6, 0.5);
}

TEST_F(FilePreviewTest, AShortSoundPlaysToItsEnd) {
    TlFilePreview* shown = preview("tone.wav");
    ASSERT_TRUE(settlesAt(shown, TlFilePreview::Stage::showing));
    TlMediaView* player = shown->mediaView();
    ASSERT_NE(player, nullptr);
    EXPECT_TRUE(player->isAudio());
    EXPECT_EQ(player->height(), 140);
    ASSERT_TRUE(player->hasPlayer());
    // Waiting for failure too ends the test early when the sound cannot be played; the next check
    // tells the two outcomes apart.
    EXPECT_TRUE(test::waitUntil([&] { return player->hasEnded() || player->hasFailed(); }, 15000));
    EXPECT_FALSE(player->hasFailed());
    // The length is in seconds, with 50 ms allowed for the way the player measures it.
    EXPECT_NEAR(player->duration(), 0.6, 0.05);
}

TEST_F(FilePreviewTest, ClosingTheDialogStopsThePlayerAtOnce) {
    // The returned task runs until the dialog has closed, so it is kept here and waited for at the
    // end of the test.
    auto running = showFilePreview(page, "clip.wav", resolveTo(standin->url("/files/samples/clip.wav")));
    TlOverlayRoute* route = TlOverlayHost::find(page)->top();
    auto* shown = qobject_cast<TlFilePreview*>(route->body());
    ASSERT_NE(shown, nullptr);
    ASSERT_TRUE(settlesAt(shown, TlFilePreview::Stage::showing));
    // Closing may delete the view, and this pointer then turns null instead of dangling. That is
    // why the check after the key accepts either a missing view or a view without a player.
    QPointer<TlMediaView> player = shown->mediaView();
    ASSERT_TRUE(player && player->hasPlayer());
    // The key goes to the player, which has to let it through to the dialog. Nothing waits between
    // this line and the check, so a player that stopped only later would fail.
    QTest::keyClick(player, Qt::Key_Escape);
    EXPECT_TRUE(!player || !player->hasPlayer()) << "the player is gone when the dialog starts closing";
    test::waitFor(std::move(running));
}

TEST_F(FilePreviewTest, WithoutTheMediaLibrarySoundAndVideoSayWhy) {
    // The library name is shared by the whole process, so the working name has to be put back at
    // the end, or later tests would find no player.
    TlMpvLibrary::setFileName(QStringLiteral("libmpv-not-installed.so.2"));
    EXPECT_FALSE(TlMediaView::isPlayerInstalled());
    EXPECT_FALSE(TlMpvLibrary::loadError().isEmpty());
    TlFilePreview* sound = preview("tone.wav");
    ASSERT_TRUE(settlesAt(sound, TlFilePreview::Stage::unavailable));
    EXPECT_EQ(sound->download(), nullptr) << "nothing to download that cannot be played";
    QStringList texts;
    for (const TlLabel* label : sound->findChildren<TlLabel*>()) texts.append(label->text());
    // The expected text comes from the widget's own catalogue, so the check holds in whichever
    // language the window uses.
    EXPECT_TRUE(texts.contains(tlCatalogue(sound).dfpPlayerMissing())) << texts.join(" | ").toStdString();
    // A file already on disk gets the same message, and a player made anyway reports failure, not a frame.
    sound->presentFile(QStringLiteral("/nonexistent/clip.wav"));
    EXPECT_EQ(sound->stage(), TlFilePreview::Stage::unavailable);
    TlMediaView orphan(QStringLiteral("/nonexistent/clip.wav"), true);
    // Read straight after construction, with no wait: the missing library is reported by the
    // constructor itself.
    EXPECT_TRUE(orphan.hasFailed());
    EXPECT_FALSE(orphan.hasPlayer());
    TlMpvLibrary::setFileName(QStringLiteral("libmpv.so.2"));
    EXPECT_TRUE(TlMediaView::isPlayerInstalled()) << TlMpvLibrary::loadError().toStdString();
}

TEST_F(FilePreviewTest, OtherKindsOfferTheBrowserForWebAddressesOnly) {
    QList<QUrl> opened;
    // Stands in for the system opener: it notes the address and returns true, as a successful
    // opening would, so no browser starts during the test.
    TlFilePreviewOptions options{.openExternal = [&](const QUrl& url) {
        opened.append(url);
        return true;
    }};
    TlFilePreview* shown = preview("archive.tar.gz", options);
    ASSERT_TRUE(settlesAt(shown, TlFilePreview::Stage::openInBrowser));
    EXPECT_EQ(shown->download(), nullptr) << "nothing is downloaded for a kind that cannot be shown";
    TlButton* open = shown->findChild<TlButton*>();
    ASSERT_NE(open, nullptr);
    EXPECT_EQ(open->text(), "Open in browser");
    click(open);
    EXPECT_EQ(opened, QList<QUrl>({standin->url("/files/samples/archive.tar.gz")}));

    // An address of another scheme never reaches the system opener.
    auto* hostile = new TlFilePreview("run.sh", resolveTo(QUrl("file:///etc/passwd")), options);
    column->addWidget(hostile);
    ASSERT_TRUE(settlesAt(hostile, TlFilePreview::Stage::openInBrowser));
    EXPECT_FALSE(hostile->openInBrowser());
    // Still only the address from the click above; the file address was refused before the opener
    // was called.
    EXPECT_EQ(opened.size(), 1);
}

TEST_F(FilePreviewTest, NoAddressOrAFailedDownloadShowsTheMessage) {
    auto* none = new TlFilePreview("a.png", resolveTo(std::nullopt));
    column->addWidget(none);
    EXPECT_TRUE(settlesAt(none, TlFilePreview::Stage::unavailable));
    auto* refused = new TlFilePreview("b.png", []() -> QCoro::Task<std::optional<QUrl>> {
        // The exception passes through the task because the co_return below, though not reached,
        // makes this lambda a coroutine. In a plain function the throw would leave the resolver
        // call itself.
        throw std::runtime_error("no address");
        co_return std::nullopt;
    });
    column->addWidget(refused);
    EXPECT_TRUE(settlesAt(refused, TlFilePreview::Stage::unavailable));
    // The stand-in serves text for this name: the picture does not decode.
    TlFilePreview* broken = preview("broken.gif");
    EXPECT_TRUE(settlesAt(broken, TlFilePreview::Stage::unavailable));
    // The name alone makes this a PDF; the address has no extension and takes no part in choosing
    // the kind.
    auto* missing = new TlFilePreview("c.pdf", resolveTo(standin->url("/blob/portal/none")));
    column->addWidget(missing);
    EXPECT_TRUE(settlesAt(missing, TlFilePreview::Stage::unavailable));
    auto* local = new TlFilePreview("d.pdf", resolveTo(QUrl("file:///etc/hosts")));
    column->addWidget(local);
    EXPECT_TRUE(settlesAt(local, TlFilePreview::Stage::unavailable)) << "only web addresses are downloaded";
}

TEST_F(FilePreviewTest, CancelStopsTheDownloadAndCloses) {
    test::StandinFault slow;
    slow.path = "/files/samples/*";
    // Five seconds hold the preview in its downloading stage long enough for the test to see it
    // and press Cancel.
    slow.delayMs = 5000;
    ASSERT_FALSE(standin->addFault(slow).isEmpty());
    auto running = showFilePreview(page, "big.pdf", resolveTo(standin->url("/files/samples/big.pdf")));
    auto* shown = qobject_cast<TlFilePreview*>(TlOverlayHost::find(page)->top()->body());
    ASSERT_TRUE(settlesAt(shown, TlFilePreview::Stage::downloading));
    TlButton* cancel = nullptr;
    // Chosen by its text, so the test does not depend on how many buttons the dialog has or on
    // their order.
    for (TlButton* button : shown->findChildren<TlButton*>()) {
        if (button->text() == "Cancel") cancel = button;
    }
    ASSERT_NE(cancel, nullptr);
    click(cancel);
    // Read before events are handled again, while the preview and its download still exist; the
    // wait below lets the dialog finish closing.
    EXPECT_EQ(shown->download()->state(), FileDownload::State::cancelled);
    test::waitFor(std::move(running));
    standin->clearFaults();
}

}  // namespace
}  // namespace tallowen
