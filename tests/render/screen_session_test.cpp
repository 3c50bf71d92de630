// The screen session's own start-up, where a fault would put every screen test on a wrong footing.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QElapsedTimer>
#include <QFile>
#include <QPainter>
#include <QTcpServer>
#include <QTemporaryDir>
#include <stdexcept>

#include "tests/render/png_writer.h"
#include "tests/render/screen_session.h"

namespace tallowen::render {
namespace {

// A stand-in that takes the connection and never answers (a machine too busy to serve it in time): the
// session fails within its timeout, saying why, rather than running on the wall clock against a seed whose
// tasks are dated by the stand-in's fixed day.
TEST(ScreenSessionStart, AStandinWhoseClockDoesNotAnswerFailsTheSession) {
    QTcpServer silent;
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost));
    SessionOptions options;
    options.standin = QUrl(QStringLiteral("http://127.0.0.1:%1").arg(silent.serverPort()));
    options.timeoutMs = 400;
    QElapsedTimer waited;
    waited.start();
    try {
        (void)ScreenSession::start(options);
        FAIL() << "the session started without the stand-in's clock";
    } catch (const std::runtime_error& error) {
        EXPECT_NE(std::string(error.what()).find("clock did not answer"), std::string::npos) << error.what();
    }
    EXPECT_LT(waited.elapsed(), 5000);
}

QImage picture(QSize size, QImage::Format format, bool translucent) {
    QImage image(size, format);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.fillRect(QRect(QPoint(), size), QColor(30, 90, 200, translucent ? 128 : 255));
    painter.setPen(QColor(250, 240, 10));
    painter.drawLine(0, 0, size.width() - 1, size.height() - 1);
    if (translucent) painter.fillRect(0, 0, (size.width() + 1) / 2, 1, QColor(255, 0, 0, 40));
    return image;
}

// Screens are saved by the quick writer (a file name, no format), and Qt reads back what it wrote: opaque
// images as RGB, ones with an alpha channel as RGBA, odd sizes, a single pixel.
TEST(PngWriter, SavedScreensReadBackAsTheyWere) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    struct Case {
        QSize size;
        QImage::Format format;
        bool translucent;
        int colourType;  // PNG: 2 RGB, 6 RGBA
    };
    const Case cases[] = {
        {{1, 1}, QImage::Format_RGB32, false, 2},
        {{3, 2}, QImage::Format_RGB32, false, 2},
        {{1400, 900}, QImage::Format_ARGB32_Premultiplied, false, 6},
        {{257, 31}, QImage::Format_ARGB32_Premultiplied, true, 6},
        {{17, 5}, QImage::Format_ARGB32, true, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.size.width() << "x" << c.size.height() << " format " << c.format);
        const QImage image = picture(c.size, c.format, c.translucent);
        const QString file = dir.filePath(QStringLiteral("screen-%1x%2.png").arg(c.size.width()).arg(c.size.height()));
        ASSERT_TRUE(image.save(file));
        QFile saved(file);
        ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
        const QByteArray bytes = saved.readAll();
        ASSERT_GT(bytes.size(), 45);
        EXPECT_EQ(static_cast<unsigned char>(bytes[25]), c.colourType);
        // The quick writer's mark: the image data right after the header, deflated at the fastest level.
        EXPECT_EQ(bytes.mid(37, 4), QByteArray("IDAT"));
        EXPECT_EQ(bytes.mid(41, 2), QByteArray("\x78\x01", 2));
        const QImage read(file);
        ASSERT_FALSE(read.isNull());
        EXPECT_EQ(read.size(), c.size);
        const QImage::Format compared = c.colourType == 6 ? QImage::Format_ARGB32 : QImage::Format_RGB32;
        EXPECT_TRUE(read.convertToFormat(compared) == image.convertToFormat(compared));
    }
}

TEST(PngWriter, ANullImageOrARefusingDeviceIsAFailure) {
    QBuffer buffer;
    ASSERT_TRUE(buffer.open(QIODevice::WriteOnly));
    EXPECT_FALSE(writePng(QImage(), buffer));
    QBuffer readOnly;
    ASSERT_TRUE(readOnly.open(QIODevice::ReadOnly));
    EXPECT_FALSE(writePng(picture({4, 4}, QImage::Format_RGB32, false), readOnly));
    EXPECT_TRUE(writePng(picture({4, 4}, QImage::Format_RGB32, false), buffer));
    EXPECT_TRUE(QImage::fromData(buffer.data(), "PNG") == picture({4, 4}, QImage::Format_RGB32, false));
}

}  // namespace
}  // namespace tallowen::render
