// The profile photo: which picked files are taken, how the crop maps the viewport to the picture, and
// how the result is brought under the avatar limit.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QImageWriter>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <cstdlib>

#include "core/utils/deferred_library.h"
#include "desktop/pages/settings/desk_crop_dialog.h"
#include "desktop/pages/settings/desk_set_misc_pages.h"
#include "desktop/pages/settings/desk_set_notifications_page.h"
#include "desktop/pages/settings/desk_set_profile_page.h"
#include "features/account/data/avatar_image.h"

namespace tallowen {
namespace {

// Checks the way of a profile photo from the picked file to the avatar bytes, and some small
// helpers of other settings pages. A file passes a name check and then a content check that also
// scales it down; the crop functions turn the view's transform into a square of the picture;
// renderCrop makes a PNG of it and fitAvatar brings that under the size limit. The test pictures
// are encoded in memory by the function below, plain or as noise. Most tests call free functions
// directly and need no window or service.
QByteArray encodedPicture(QSize size, const char* format, bool noisy = false) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(QColor(30, 120, 200));
    if (noisy) {
        // A fixed seed gives the same noise, and so the same file size, on every run.
        QRandomGenerator random(7);
        for (int y = 0; y < size.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
            // The noise fills all 32 bits, so the alpha byte is set to opaque and only the colours
            // stay random.
            for (int x = 0; x < size.width(); ++x) line[x] = random.generate() | 0xff000000u;
        }
    }
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setCompression(1);
    writer.write(image);
    return out;
}

// Gives each test its own temporary folder for files, which is removed together with the fixture.
class PickedPhotoTest : public ::testing::Test {
protected:
    // The QFile closes when the function returns, so the bytes are written out before the caller
    // opens the path.
    QString file(const QString& name, const QByteArray& bytes) {
        const QString path = dir.filePath(name);
        QFile out(path);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
        return path;
    }
    QTemporaryDir dir;
};

// Only the last extension counts: "a.b.jpeg" is taken and "photo.png.txt" is not. A bare "png"
// without a dot has no extension at all.
TEST(PhotoNameTest, OnlyPngAndJpegNamesInAnyCase) {
    for (const char* name : {"Photo.JPEG", "me.png", "ME.JPG", "a.b.jpeg"}) EXPECT_TRUE(acceptedPictureName(name)) << name;
    for (const char* name : {"photo.gif", "photo.webp", "png", "photo.png.txt", ""})
        EXPECT_FALSE(acceptedPictureName(name)) << name;
}

// The content decides, and a big picture comes out with its short side at most 1,600 pixels.
TEST_F(PickedPhotoTest, PickedFilesAreCheckedByContentAndDecodedScaled) {
    // The 8000 x 6000 picture is scaled by 1600 / 6000, which makes 2133.3 x 1600 and so 2133
    // wide. The 800 x 600 one is below the limit and keeps its size. The BMP bytes under a .png
    // name are an image, yet they are refused because the name does not decide.
    const struct {
        const char* name;
        QByteArray bytes;
        PickedPicture::Problem problem;
        QSize size;
    } cases[] = {
        {"small.png", encodedPicture(QSize(40, 30), "png"), PickedPicture::Problem::none, QSize(40, 30)},
        {"Photo.JPEG", encodedPicture(QSize(800, 600), "jpeg"), PickedPicture::Problem::none, QSize(800, 600)},
        {"text.png", "just some words, not a picture\n", PickedPicture::Problem::notPicture, {}},
        {"gif-inside.png", encodedPicture(QSize(10, 10), "bmp"), PickedPicture::Problem::notPicture, {}},
        {"camera.jpg", encodedPicture(QSize(8000, 6000), "jpeg"), PickedPicture::Problem::none, QSize(2133, 1600)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const PickedPicture picture = readPickedPicture(file(c.name, c.bytes));
        EXPECT_EQ(picture.problem, c.problem);
        if (c.problem == PickedPicture::Problem::none) EXPECT_EQ(picture.image.size(), c.size);
    }
}

// A PNG of 30,000 x 30,000 pixels (a few hundred kilobytes on disk) would need 3.6 GB decoded.
TEST_F(PickedPhotoTest, AHugePngIsRefusedAsTooLarge) {
    // Starts from a real 1 x 1 PNG, so that everything except the size is well formed.
    QByteArray header = encodedPicture(QSize(1, 1), "png");
    // The size lives in the IHDR chunk; the CRC no longer matches, which decoders check only when reading.
    const auto put = [&](int at, quint32 value) {
        // PNG numbers have their highest byte first: 30000 is 0x7530 and is written as 00 00 75
        // 30. The width starts at byte 16, after the 8-byte signature and the chunk's length and
        // type, and the height follows at 20.
        for (int i = 0; i < 4; ++i) header[at + i] = char((value >> (24 - 8 * i)) & 0xff);
    };
    put(16, 30000);
    put(20, 30000);
    const PickedPicture picture = readPickedPicture(file("huge.png", header));
    EXPECT_NE(picture.problem, PickedPicture::Problem::none);
    EXPECT_TRUE(picture.image.isNull());
}

TEST(CropGeometryTest, TheUnmovedCropIsTheCentredSquare) {
    const QSize picture(4000, 3000);
    // The base scale makes the shorter side fill the 320-pixel viewport. The 4000 x 3000 picture
    // is then shown at 426.67 x 320.
    const qreal base = cropBase(picture);
    EXPECT_DOUBLE_EQ(base, 320.0 / 3000.0);
    const QSizeF shown = QSizeF(picture) * base;
    // Centring shifts the picture by (320 - 426.67) / 2 = -53.33. Divided by the base scale this
    // is 500 picture pixels cut off on the left, and the square is 320 / base = 3000 wide.
    const QTransform start = QTransform::fromTranslate((320 - shown.width()) / 2, (320 - shown.height()) / 2);
    const QRectF crop = cropRect(start, base);
    EXPECT_NEAR(crop.left(), 500, 1e-6);
    EXPECT_NEAR(crop.top(), 0, 1e-6);
    EXPECT_NEAR(crop.width(), 3000, 1e-6);
    EXPECT_NEAR(crop.height(), 3000, 1e-6);

    // At zoom 4 the crop's side is 320 / (4 * base) picture pixels, about the same centre.
    const QTransform zoomed = cropZoomed(start, 4);
    // In numbers, the side shrinks from 3000 to 750 picture pixels while the centre stays at
    // (2000, 1500).
    const QRectF close = cropRect(zoomed, base);
    EXPECT_NEAR(close.width(), 320 / (4 * base), 1e-6);
    EXPECT_NEAR(close.center().x(), crop.center().x(), 1e-6);
    EXPECT_NEAR(close.center().y(), crop.center().y(), 1e-6);
}

TEST(CropGeometryTest, ZoomKeepsThePointUnderTheCentreAndStaysInRange) {
    // Moved off-centre first.
    const QTransform view = QTransform(2, 0, 0, 2, -300, -120);
    // The viewport's centre is (160, 160). Under this view it lies over ((160 + 300) / 2, (160 +
    // 120) / 2) = (230, 140), and that point must stay there at each zoom.
    const QPointF before = view.inverted().map(QPointF(160, 160));
    // The zoom is the new scale itself, not a factor on the current scale of 2. Values outside 1
    // to 4 are clamped, so 9 becomes 4 and 0.2 becomes 1.
    for (const qreal zoom : {1.0, 2.5, 4.0, 9.0, 0.2}) {
        SCOPED_TRACE(zoom);
        const QTransform next = cropZoomed(view, zoom);
        EXPECT_NEAR(next.m11(), std::clamp(zoom, 1.0, 4.0), 1e-9);
        const QPointF after = next.inverted().map(QPointF(160, 160));
        EXPECT_NEAR(after.x(), before.x(), 1e-6);
        EXPECT_NEAR(after.y(), before.y(), 1e-6);
    }
}

TEST(CropGeometryTest, ThePictureAlwaysCoversTheViewport) {
    const QSizeF shown(426.67, 320);
    // A shift of 50 to the right would leave a gap on the left, so the picture is brought back to
    // 0.
    const QTransform pushedRight = QTransform::fromTranslate(50, 0);
    EXPECT_EQ(cropCovered(pushedRight, shown).mapRect(QRectF(QPointF(), shown)).left(), 0);
    // Shifted by -200 the picture would end at 226.67, short of the viewport's 320, and by -40 it
    // would end at 280. It has to come back to -106.67 and 0.
    const QTransform pushedUp = QTransform::fromTranslate(-200, -40);
    const QRectF covered = cropCovered(pushedUp, shown).mapRect(QRectF(QPointF(), shown));
    EXPECT_NEAR(covered.right(), 320, 1e-9);
    EXPECT_NEAR(covered.top(), 0, 1e-9);
}

TEST(CropGeometryTest, TheCropRendersAs400SquarePng) {
    // The crop takes the middle 300 x 300 of a 600 x 300 picture, so the result is enlarged: the
    // output is 400 x 400 whatever the crop's size.
    QImage picture(600, 300, QImage::Format_RGB32);
    picture.fill(Qt::red);
    const QByteArray png = renderCrop(picture, QRectF(150, 0, 300, 300));
    QBuffer buffer;
    buffer.setData(png);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    EXPECT_EQ(reader.format(), "png");
    EXPECT_EQ(reader.size(), QSize(400, 400));
}

// Noise does not compress: a 400 x 400 noisy PNG weighs about 480 kB, and only a narrower encoding fits.
TEST(FitAvatarTest, NarrowsUntilTheLimitHolds) {
    // One flat colour compresses well, so this picture is already under the limit and must keep
    // its 400 pixels.
    const QByteArray calm = encodedPicture(QSize(400, 400), "png");
    const std::optional<QByteArray> same = fitAvatar(calm);
    ASSERT_TRUE(same);
    QImage decoded;
    decoded.loadFromData(*same, "PNG");
    EXPECT_EQ(decoded.size(), QSize(400, 400));

    const QByteArray noisy = encodedPicture(QSize(400, 400), "png", true);
    // Makes sure the input really is over the limit; otherwise the checks below would say nothing
    // about narrowing.
    ASSERT_GT(noisy.size(), kMaxAvatarBytes);
    const std::optional<QByteArray> fitted = fitAvatar(noisy);
    ASSERT_TRUE(fitted);
    EXPECT_LE(fitted->size(), kMaxAvatarBytes);
    decoded.loadFromData(*fitted, "PNG");
    // At three bytes a pixel, noise takes about 480,000 bytes at 400 x 400 and about 196,600 at
    // 256 x 256, so the narrower picture is the one that fits.
    EXPECT_EQ(decoded.width(), 256);

    EXPECT_FALSE(fitAvatar("not a picture"));
}

// The outer spaces are dropped before the comparison, so " Ada " is no change, while a different
// case is one.
TEST(ProfileNameTest, DirtyOnlyForANewNonBlankName) {
    EXPECT_FALSE(DeskSetProfilePage::nameIsDirty("   ", "Ada"));
    EXPECT_FALSE(DeskSetProfilePage::nameIsDirty("Ada", "Ada"));
    EXPECT_FALSE(DeskSetProfilePage::nameIsDirty(" Ada ", "Ada"));
    EXPECT_TRUE(DeskSetProfilePage::nameIsDirty("ada", "Ada"));
    EXPECT_TRUE(DeskSetProfilePage::nameIsDirty("Ada L.", "Ada"));
}

// Text that cannot be read as a time gives 9:00. An hour without minutes is kept and starts at the
// full hour.
TEST(DigestPickerTest, StartsAtTheRowsTimeOrNine) {
    EXPECT_EQ(digestPickerStart("07:05"), std::make_pair(7, 5));
    EXPECT_EQ(digestPickerStart("ab:cd"), std::make_pair(9, 0));
    EXPECT_EQ(digestPickerStart("18"), std::make_pair(18, 0));
}

// The help page's build date: the build's stamp when it has one, else the program file's time.
TEST(HelpBuildDateTest, StampThenExecutableTimeThenNone) {
    // The stamp is text holding milliseconds since the epoch. When it can be read, no program file
    // is needed.
    EXPECT_EQ(appBuildDate("1741132800000", QString()), QDateTime::fromMSecsSinceEpoch(1741132800000));
    QTemporaryDir dir;
    const QString program = dir.filePath("tallowen");
    QFile file(program);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("x");
    file.close();
    // The file is opened a second time because setting its time needs an open file, and the write
    // before must be finished so that it cannot move the time again. ReadWrite keeps the content.
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    const QDateTime when = QDateTime::fromMSecsSinceEpoch(1700000000000);
    ASSERT_TRUE(file.setFileTime(when, QFileDevice::FileModificationTime));
    file.close();
    EXPECT_EQ(appBuildDate("", program), when);
    // A stamp that is not a number counts as none, so the file's time is used. With no file
    // either, the result is empty instead of some made-up date.
    EXPECT_EQ(appBuildDate("not a number", program), when);
    EXPECT_EQ(appBuildDate("", dir.filePath("missing")), std::nullopt);
}

TEST(MobileAppQrTest, TheDownloadLinkEncodesAsASquareCode) {
    const QList<QList<bool>> modules = qrModules(DeskSetMobileAppPage::downloadLink().toString().toUtf8());
    // The smallest QR code has 21 modules on a side, so fewer would mean that no code was made.
    ASSERT_GE(modules.size(), 21);
    for (const QList<bool>& row : modules) EXPECT_EQ(row.size(), modules.size());
    // The finder pattern's dark corner.
    EXPECT_TRUE(modules[0][0]);
}

// libqrencode is not loaded when the program starts, only by the first code: checked in a process of its
// own; without the library there is no code, and with it back the next one is drawn.
TEST(MobileAppQrTest, TheLibraryIsOpenedByTheFirstCode) {
    // This style starts the test program anew for the statement below. A plain fork would inherit
    // the library that an earlier test in this process may have loaded.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The first check must run before qrModules, which loads the library. The exit code is 0 only
    // if the library was absent at the start, a code was drawn and the library is present
    // afterwards.
    EXPECT_EXIT(
        {
            const bool loadedAtStart = isSharedObjectLoaded(QStringLiteral("libqrencode"));
            const bool drawn = qrModules("x").size() >= 21;
            std::_Exit(!loadedAtStart && drawn && isSharedObjectLoaded(QStringLiteral("libqrencode")) ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
    // With a name that cannot be opened the result is an empty list and not a crash.
    setQrLibraryFileName(QStringLiteral("libqrencode-not-installed.so"));
    EXPECT_TRUE(qrModules("x").isEmpty());
    // Puts a usable name back. This shows that a failed attempt is not final, and it leaves the
    // process able to draw codes for tests that run later.
    setQrLibraryFileName(QStringLiteral("libqrencode.so.4"));
    EXPECT_GE(qrModules("x").size(), 21);
}

}  // namespace
}  // namespace tallowen
