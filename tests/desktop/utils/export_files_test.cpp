// The export documents: dated names and types, the PNG header, the SVG wrapper and both PDF layouts,
// read back with QtPdf; the PNG written strip by strip against the one saved whole.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPdfDocument>

#include "desktop/utils/desk_export_files.h"
#include "desktop/utils/desk_png_strips.h"

namespace tallowen {
namespace {

// Encodes in memory: the buffer writes straight into `bytes`, so no file is touched. The colour
// matters little to tests that only read the size, hence the default.
QByteArray pngOf(int width, int height, const QColor& color = Qt::blue) {
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Keeps the bytes, the device over them and the document together, because QPdfDocument goes on
// reading from the device after load(). The member order matters: `buffer` points at `data` and
// `document` reads `buffer`, so they are built in that order and destroyed in reverse, the
// document first.
struct Pdf {
    explicit Pdf(QByteArray bytes) : data(std::move(bytes)), buffer(&data) {
        buffer.open(QIODevice::ReadOnly);
        document.load(&buffer);
    }
    QByteArray data;
    QBuffer buffer;
    QPdfDocument document;
};

// Two flags set at once show which wins: png and svg each beat csv, and pdf beats svg. With no
// flag set the type falls back to xlsx.
TEST(ExportFiles, TheFirstFlagSetDecidesTheType) {
    struct Case {
        DeskExportFlags flags;
        QString extension;
        QString mime;
    };
    const Case cases[] = {
        {{.csv = true, .png = true}, "png", "image/png"},
        {{.pdf = true, .svg = true}, "pdf", "application/pdf"},
        {{.csv = true, .svg = true}, "svg", "image/svg+xml"},
        {{.csv = true}, "csv", "text/csv"},
        {{}, "xlsx", "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(deskExportType(c.flags), (DeskExportType{c.extension, c.mime})) << c.extension.toStdString();
    }
    // Month and day are padded to two digits, so 5 March gives 03-05.
    EXPECT_EQ(deskExportFileName("time-logs", QDate(2025, 3, 5), "csv"), "time-logs-2025-03-05.csv");
}

TEST(ExportFiles, PngSizeComesFromTheImageHeader) {
    EXPECT_EQ(deskPngSize(pngOf(300, 120)), QSize(300, 120));
    // A PNG's height ends at byte index 23, so 24 bytes are the least that hold both sizes; one
    // byte fewer gives no size.
    EXPECT_EQ(deskPngSize(pngOf(1, 1).left(23)), std::nullopt);
    // Only the header fields are read: the signature is not checked.
    QByteArray fake(24, '\0');
    // Width takes bytes 16 to 19 and height 20 to 23, highest byte first. A 1 in byte 18 therefore
    // counts 256, and a 2 in byte 23 counts 2.
    fake[18] = 0x01;  // width 256
    fake[23] = 0x02;  // height 2
    EXPECT_EQ(deskPngSize(fake), QSize(256, 2));
}

TEST(ExportFiles, SvgWrapsThePngAtItsOwnSize) {
    const QByteArray png = pngOf(3, 2);
    const QByteArray expected =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"3\" height=\"2\" viewBox=\"0 0 3 2\">\n"
        "  <title>Time &amp; cost &lt;Q1&gt; &amp;amp; more</title>\n"
        "  <rect width=\"100%\" height=\"100%\" fill=\"#ffffff\" />\n"
        "  <image href=\"data:image/png;base64," +
        png.toBase64() +
        "\" width=\"3\" height=\"2\" />\n"
        "</svg>\n";
    // The title is escaped as plain text, so an `&amp;` already in it becomes `&amp;amp;` and
    // shows as typed.
    EXPECT_EQ(deskChartSvg(png, QStringLiteral("Time & cost <Q1> &amp; more")), expected);
    EXPECT_TRUE(deskChartSvg(png.left(23), QStringLiteral("t")).isEmpty());
}

TEST(ExportFiles, ChartPdfIsOneLandscapePage) {
    // Without picture bytes the page is still made, with the same size and title.
    for (const QByteArray& png : {pngOf(800, 400), QByteArray()}) {
        Pdf pdf(deskChartPdf(png, QStringLiteral("Last 30 days"), QStringLiteral("Velocity")));
        ASSERT_EQ(pdf.document.status(), QPdfDocument::Status::Ready);
        EXPECT_EQ(pdf.document.pageCount(), 1);
        const QSizeF page = pdf.document.pagePointSize(0);
        EXPECT_NEAR(page.width(), 841.89, 1);
        EXPECT_NEAR(page.height(), 595.28, 1);
        EXPECT_EQ(pdf.document.metaData(QPdfDocument::MetaDataField::Title).toString(), "Velocity");
    }
}

TEST(ExportFiles, PagedPdfSlicesFollowTheMargins) {
    // A picture 1000 wide and 3000 high is drawn 200 mm wide, 1700.79 pt high.
    const QList<DeskPdfSlice> slices = deskPagedPdfSlices(3000 * desk_pdf::kContentWidth / 1000);
    // The first page takes 734.17 pt and the second 785.20, which leaves 1700.79 - 1519.37 =
    // 181.42 for the third.
    ASSERT_EQ(slices.size(), 3);
    EXPECT_NEAR(slices[0].height, 734.17, 0.01);
    EXPECT_NEAR(slices[1].height, 785.20, 0.01);
    EXPECT_NEAR(slices[2].height, 181.42, 0.01);
    // The first page starts 28 mm down and later ones 10 mm. With 10 mm kept at the bottom, 841.89
    // - 79.37 - 28.35 gives the 734.17 above.
    EXPECT_NEAR(slices[0].top, 79.37, 0.01);
    EXPECT_NEAR(slices[1].top, 28.35, 0.01);
    // Each page continues where the last one stopped.
    EXPECT_NEAR(slices[1].offset, slices[0].offset + slices[0].height, 1e-9);
    EXPECT_NEAR(slices[2].offset, slices[1].offset + slices[1].height, 1e-9);
    // Exceeding the first slice by less than half a point stays on one page.
    EXPECT_EQ(deskPagedPdfSlices(734.1732 + 0.4).size(), 1);
    EXPECT_EQ(deskPagedPdfSlices(734.1732 + 0.6).size(), 2);
}

TEST(ExportFiles, PagedPdfCutsATallPictureAcrossA4Pages) {
    Pdf pdf(deskPagedPdf(pngOf(120, 40, Qt::red), pngOf(1000, 3000), {QStringLiteral("Acme"), QStringLiteral("Q1")}));
    ASSERT_EQ(pdf.document.status(), QPdfDocument::Status::Ready);
    EXPECT_EQ(pdf.document.pageCount(), 3);
    EXPECT_NEAR(pdf.document.pagePointSize(0).width(), 595.28, 1);
    EXPECT_NEAR(pdf.document.pagePointSize(0).height(), 841.89, 1);
    // The header lines, joined by a space, become the document title.
    EXPECT_EQ(pdf.document.metaData(QPdfDocument::MetaDataField::Title).toString(), "Acme Q1");
    // An unreadable picture leaves the header alone on one page.
    Pdf header(deskPagedPdf(std::nullopt, QByteArray(10, 'x'), {QStringLiteral("Acme")}));
    EXPECT_EQ(header.document.pageCount(), 1);
}

}  // namespace
}  // namespace tallowen

namespace tallowen {
namespace {

// Something with every kind of pixel a chart has: flat fills, a gradient, see-through colour, anti-aliased
// curves and text crossing wherever the strips meet.
void drawScene(QPainter& p, QSize size) {
    // The ramp spans the full size, so a pixel's colour depends on its place in the whole picture.
    // A strip must pass that full size and shift the painter, or its colours would not match.
    QLinearGradient ramp(0, 0, size.width(), size.height());
    ramp.setColorAt(0, QColor(250, 240, 10));
    ramp.setColorAt(1, QColor(10, 60, 200, 120));
    p.fillRect(QRect(QPoint(), size), ramp);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(200, 20, 90, 90));
    p.setPen(QPen(QColor(0, 0, 0, 200), 1.5));
    for (int i = 0; i < 6; ++i) p.drawEllipse(QRectF(5 + 11.3 * i, 3 + 9.7 * i, 37.5, 23.25));
    p.drawText(QRectF(4, 40, size.width() - 8, 30), Qt::TextWordWrap, QStringLiteral("Hours by member, under and over"));
    p.fillRect(QRect(0, size.height() - 7, size.width() / 2, 7), Qt::transparent);
}

// Both sides of a comparison go through one format, because QImage's equality also compares
// formats.
QImage decoded(const QByteArray& png) {
    QImage image;
    image.loadFromData(png, "PNG");
    return image.convertToFormat(QImage::Format_ARGB32);
}

TEST(ExportFiles, AStripWisePngJoinsIntoThePictureSavedWhole) {
    const QSize size(83, 71);
    const qreal ratio = 2.0;
    QImage whole(size * ratio, QImage::Format_ARGB32_Premultiplied);
    whole.setDevicePixelRatio(ratio);
    whole.fill(Qt::transparent);
    {
        QPainter p(&whole);
        drawScene(p, size);
    }
    QByteArray saved;
    QBuffer buffer(&saved);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(whole.save(&buffer, "PNG"));
    // The reference is encoded and read back too: turning premultiplied pixels into PNG's straight
    // alpha rounds them, so comparing with `whole` itself could differ.
    const QImage expected = decoded(saved);

    // Strips of one logical row, of a few rows (the last one shorter), one strip for everything.
    for (const int rows : {1, 2, 7, 40, 10000}) {
        SCOPED_TRACE(rows);
        int drawn = 0;
        int tallest = 0;
        const QByteArray png = deskStripPng(size, ratio, [&](QImage& strip, const QRect& source) {
            EXPECT_EQ(strip.devicePixelRatio(), ratio);
            EXPECT_EQ(strip.width(), size.width() * ratio);
            // Each strip must start right where the last one ended, which rules out gaps, overlaps
            // and strips out of order.
            EXPECT_EQ(source.top(), drawn);
            // QRect's bottom() is the last row inside, hence the + 1.
            drawn = source.bottom() + 1;
            tallest = std::max(tallest, strip.height());
            QPainter p(&strip);
            // Moves the scene up so that the strip's first source row lands on row 0 of its image.
            p.translate(-source.topLeft());
            drawScene(p, size);
        }, rows);
        EXPECT_EQ(drawn, size.height());
        // `rows` limits image rows, but at ratio 2 one logical row already needs two, so a limit
        // of 1 still allows 2.
        EXPECT_LE(tallest, std::max(rows, 2));
        EXPECT_EQ(deskPngSize(png), size * ratio);
        const QImage joined = decoded(png);
        ASSERT_EQ(joined.size(), expected.size());
        EXPECT_TRUE(joined == expected);
    }
}

TEST(ExportFiles, NothingToDrawIsNoStripWisePng) {
    // One argument is unusable in each call: no width, a zero ratio, then no callback.
    const DeskPdfStrip draw = [](QImage&, const QRect&) {};
    EXPECT_TRUE(deskStripPng(QSize(0, 10), 2.0, draw).isEmpty());
    EXPECT_TRUE(deskStripPng(QSize(10, 10), 0, draw).isEmpty());
    EXPECT_TRUE(deskStripPng(QSize(10, 10), 2.0, {}).isEmpty());
}

}  // namespace
}  // namespace tallowen
