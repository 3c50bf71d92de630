/*
 * Turns a captured PNG into bytes ready to save, as an SVG or an A4 PDF, and works out the name
 * and type they are saved under. The PDF builders share one pattern: a document over a memory
 * buffer, a painter on it, drawing in points from the page's top left corner, then finish, which
 * closes both and hands over the bytes. The paged builders first cut the drawn height into slices,
 * then show one slice per page. One shifts a fully decoded picture under a clip, the other asks a
 * callback for each page's pixels.
 */
#include "desktop/utils/desk_export_files.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QImage>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QtMath>
#include <cmath>
#include <stdexcept>

#include "core/theme/tl_text_theme.h"

namespace tallowen {

namespace {

// The caller makes sure that `at + 3` is inside the array. Each byte goes through quint8 first,
// since a signed char of 0x80 or more would spread its sign over the higher bits. Bytes 00 00 03
// 20 give 800.
quint32 bigEndian32(const QByteArray& bytes, int at) {
    return (quint32(quint8(bytes.at(at))) << 24) | (quint32(quint8(bytes.at(at + 1))) << 16) |
           (quint32(quint8(bytes.at(at + 2))) << 8) | quint32(quint8(bytes.at(at + 3)));
}

QString escapeXml(QString text) {
    // The ampersand has to go first: after the others it would turn "&lt;" into "&amp;lt;". Quotes
    // stay as they are, which suits text between tags but not an attribute value.
    text.replace(u'&', QStringLiteral("&amp;"));
    text.replace(u'<', QStringLiteral("&lt;"));
    text.replace(u'>', QStringLiteral("&gt;"));
    return text;
}

// A PDF document on a buffer, measured in points.
class PdfDocument {
public:
    PdfDocument(const QString& title, QPageLayout::Orientation orientation) : m_writer(&m_buffer) {
        m_buffer.open(QIODevice::WriteOnly);
        // At 72 dots per inch one painter unit is one point, so the page lengths and font sizes
        // can be used as they are.
        m_writer.setResolution(72);
        m_writer.setTitle(title);
        m_writer.setCreator(QStringLiteral("Tallowen"));
        m_writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), orientation, QMarginsF(0, 0, 0, 0),
                                           QPageLayout::Point));
    }
    QPdfWriter& writer() { return m_writer; }
    QByteArray finish(QPainter& painter) {
        // Ending the painter makes the writer complete the document, so it has to come before the
        // buffer is read.
        painter.end();
        m_buffer.close();
        return m_buffer.data();
    }

private:
    // Declared before the writer, which holds its address: the buffer is built first and destroyed
    // last.
    QBuffer m_buffer;
    QPdfWriter m_writer;
};

// The font of the PDF texts at `points`.
QFont pdfFont(qreal points, bool bold) {
    QFont font(tlFontFamily());
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

// Draws the header block from `top`, centred over `pageWidth`; gives its bottom.
qreal drawHeader(QPainter& p, qreal pageWidth, const std::optional<QByteArray>& logo, const QStringList& lines) {
    qreal y = 14.1732;
    if (logo && !logo->isEmpty()) {
        const QImage image = QImage::fromData(*logo);
        if (!image.isNull()) {
            const QSizeF box(85.0394, 18.4252);
            // Keeps the logo's proportions: 600 by 200 pixels become about 55.3 by 18.4 points,
            // limited by the height.
            const QSizeF fitted = QSizeF(image.size()).scaled(box, Qt::KeepAspectRatio);
            p.drawImage(QRectF((pageWidth - fitted.width()) / 2, y + (box.height() - fitted.height()) / 2,
                               fitted.width(), fitted.height()),
                        image);
            // Moves on by the box, not by the fitted logo, so the lines start at the same height
            // under any readable logo. A missing or unreadable one takes no room.
            y += box.height();
        }
    }
    y += 8.5039;
    p.setFont(pdfFont(14, false));
    p.setPen(Qt::black);
    const QFontMetricsF fm = p.fontMetrics();
    for (const QString& line : lines) {
        p.drawText(QRectF(0, y, pageWidth, fm.height()), Qt::AlignHCenter | Qt::AlignTop, line);
        y += fm.height();
    }
    return y;
}

}  // namespace

DeskExportType deskExportType(const DeskExportFlags& flags) {
    if (flags.png) return {QStringLiteral("png"), QStringLiteral("image/png")};
    if (flags.pdf) return {QStringLiteral("pdf"), QStringLiteral("application/pdf")};
    if (flags.svg) return {QStringLiteral("svg"), QStringLiteral("image/svg+xml")};
    if (flags.csv) return {QStringLiteral("csv"), QStringLiteral("text/csv")};
    return {QStringLiteral("xlsx"), QStringLiteral("application/vnd.openxmlformats-officedocument.spreadsheetml.sheet")};
}

QString deskExportFileName(const QString& baseName, const QDate& day, const QString& extension) {
    return baseName + u'-' + day.toString(QStringLiteral("yyyy-MM-dd")) + u'.' + extension;
}

std::optional<QSize> deskPngSize(const QByteArray& png) {
    // 8 bytes of signature, 4 of chunk length, 4 of chunk type, then 4 each for width and height
    // make 24. A zero width or height still passes here.
    if (png.size() < 24) return std::nullopt;
    const quint32 width = bigEndian32(png, 16);
    const quint32 height = bigEndian32(png, 20);
    // Sizes beyond what an image can have are not a size either.
    if (width > quint32(INT_MAX) || height > quint32(INT_MAX)) return std::nullopt;
    return QSize(int(width), int(height));
}

QByteArray deskChartSvg(const QByteArray& png, const QString& title) {
    const std::optional<QSize> size = deskPngSize(png);
    if (!size) return {};
    const QString w = QString::number(size->width());
    const QString h = QString::number(size->height());
    QString svg;
    svg += QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n");
    svg += QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%1\" height=\"%2\" viewBox=\"0 0 %1 %2\">\n")
               .arg(w, h);
    // The title is joined on instead of going through arg(), so a "%1" typed in it stays as text.
    svg += QStringLiteral("  <title>") + escapeXml(title) + QStringLiteral("</title>\n");
    svg += QStringLiteral("  <rect width=\"100%\" height=\"100%\" fill=\"#ffffff\" />\n");
    svg += QStringLiteral("  <image href=\"data:image/png;base64,") + QString::fromLatin1(png.toBase64()) +
           QStringLiteral("\" width=\"%1\" height=\"%2\" />\n").arg(w, h);
    svg += QStringLiteral("</svg>\n");
    return svg.toUtf8();
}

QByteArray deskChartPdf(const QByteArray& png, const QString& subtitle, const QString& title) {
    PdfDocument document(title, QPageLayout::Landscape);
    QPainter p(&document.writer());
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // Landscape, so the A4 height is the page's width and the A4 width its height.
    const QRectF page(0, 0, desk_pdf::kA4Height, desk_pdf::kA4Width);
    const QRectF area = page.adjusted(40, 40, -40, -40);
    qreal y = area.top();
    p.setPen(Qt::black);
    p.setFont(pdfFont(16, true));
    p.drawText(QRectF(area.left(), y, area.width(), p.fontMetrics().height()), Qt::AlignLeft | Qt::AlignTop, title);
    y += p.fontMetrics().height();
    if (!subtitle.isEmpty()) {
        y += 6;
        p.setFont(pdfFont(11, false));
        p.drawText(QRectF(area.left(), y, area.width(), p.fontMetrics().height()), Qt::AlignLeft | Qt::AlignTop,
                   subtitle);
        y += p.fontMetrics().height();
    }
    y += 14;
    const QImage image = png.isEmpty() ? QImage() : QImage::fromData(png);
    const QRectF rest(area.left(), y, area.width(), area.bottom() - y);
    // With an unreadable picture, or no room left under the texts, the page keeps its texts alone.
    // Small pictures are enlarged to fit as well.
    if (!image.isNull() && rest.height() > 0) {
        const QSizeF fitted = QSizeF(image.size()).scaled(rest.size(), Qt::KeepAspectRatio);
        p.drawImage(QRectF(rest.center().x() - fitted.width() / 2, rest.center().y() - fitted.height() / 2,
                           fitted.width(), fitted.height()),
                    image);
    }
    return document.finish(p);
}

QList<DeskPdfSlice> deskPagedPdfSlices(double drawnHeight) {
    QList<DeskPdfSlice> slices;
    double offset = 0;
    // A remainder of up to half a point gets no page of its own. A height of 1600 gives slices of
    // 734.17, 785.20 and 80.63 points, the first being shorter because the header takes room.
    while (offset < drawnHeight - 0.5) {
        const double top = slices.isEmpty() ? desk_pdf::kFirstTop : desk_pdf::kLaterTop;
        const double slice = desk_pdf::kA4Height - top - desk_pdf::kBottom;
        slices.append(DeskPdfSlice{top, offset, qMin(slice, drawnHeight - offset)});
        offset += slice;
    }
    return slices;
}

QByteArray deskPagedPdf(const std::optional<QByteArray>& logo, const QByteArray& content, const QStringList& header) {
    PdfDocument document(header.join(u' '), QPageLayout::Portrait);
    QPainter p(&document.writer());
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const std::optional<QSize> size = deskPngSize(content);
    const bool readable = size && size->width() > 0 && size->height() > 0;
    // The size comes from the header bytes alone, so decoding can still fail; the pages are then
    // laid out without the picture.
    const QImage image = readable ? QImage::fromData(content) : QImage();
    if (!readable) {
        drawHeader(p, desk_pdf::kA4Width, logo, header);
        return document.finish(p);
    }
    const double drawn = size->height() * desk_pdf::kContentWidth / size->width();
    const QList<DeskPdfSlice> slices = deskPagedPdfSlices(drawn);
    for (int i = 0; i < slices.size(); ++i) {
        const DeskPdfSlice& s = slices.at(i);
        // The painter starts on the first page, so only later slices add one.
        if (i > 0) document.writer().newPage();
        if (i == 0) drawHeader(p, desk_pdf::kA4Width, logo, header);
        const QRectF window(desk_pdf::kContentLeft, s.top, desk_pdf::kContentWidth, s.height);
        p.save();
        // The whole picture is drawn on each page, moved up by the slice's offset, and the clip
        // lets only this slice through. On the second page its top lies at 28.35 - 734.17 =
        // -705.83. Restoring the painter drops the clip before the next page.
        p.setClipRect(window);
        if (!image.isNull())
            p.drawImage(QRectF(desk_pdf::kContentLeft, s.top - s.offset, desk_pdf::kContentWidth, drawn), image);
        p.restore();
    }
    return document.finish(p);
}

QByteArray deskPagedPdf(const std::optional<QByteArray>& logo, QSize size, qreal ratio, const DeskPdfStrip& draw,
                        const QStringList& header) {
    PdfDocument document(header.join(u' '), QPageLayout::Portrait);
    // Declared after the document, so that if a strip throws, the painter is destroyed before the
    // writer it draws on.
    QPainter p(&document.writer());
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    if (size.isEmpty() || !draw || ratio <= 0) {
        drawHeader(p, desk_pdf::kA4Width, logo, header);
        return document.finish(p);
    }
    const double scale = desk_pdf::kContentWidth / size.width();  // points per content pixel
    const QList<DeskPdfSlice> slices = deskPagedPdfSlices(size.height() * scale);
    for (int i = 0; i < slices.size(); ++i) {
        const DeskPdfSlice& s = slices.at(i);
        if (i > 0) document.writer().newPage();
        if (i == 0) drawHeader(p, desk_pdf::kA4Width, logo, header);
        // Whole pixel rows, so neighbouring pages neither repeat nor skip a row.
        const int from = qBound(0, int(std::lround(s.offset / scale)), size.height());
        // This sum equals the next slice's offset and rounds the same way, so one page ends where
        // the next begins. Content 1000 pixels wide has a scale of 0.567, which puts rows 0 to
        // 1294 on the first page.
        const int to = qBound(from, int(std::lround((s.offset + s.height) / scale)), size.height());
        if (to == from) continue;
        const QRect source(0, from, size.width(), to - from);
        QImage strip(QSize(qCeil(source.width() * ratio), qCeil(source.height() * ratio)),
                     QImage::Format_ARGB32_Premultiplied);
        if (strip.isNull()) throw std::runtime_error("The export page could not be drawn.");
        // Set before drawing, so that the callback paints in logical pixels. The fill is needed
        // because a new QImage holds undefined pixels.
        strip.setDevicePixelRatio(ratio);
        strip.fill(Qt::transparent);
        draw(strip, source);
        p.save();
        p.setClipRect(QRectF(desk_pdf::kContentLeft, s.top, desk_pdf::kContentWidth, s.height));
        // Rounding to whole rows can start the strip up to half a row off the slice, so it is
        // placed by its real first row and the clip trims what sticks out.
        p.drawImage(QRectF(desk_pdf::kContentLeft, s.top + from * scale - s.offset, desk_pdf::kContentWidth,
                           source.height() * scale),
                    strip);
        p.restore();
    }
    return document.finish(p);
}

}  // namespace tallowen
