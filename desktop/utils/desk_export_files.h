#pragma once
// What the export helpers write: the dated file name and its type, and the documents made from a
// captured picture (an SVG wrapper, a one-page chart PDF, a paged A4 PDF). Free functions without
// state; short or unreadable pictures give empty results instead of failing.
#include <QByteArray>
#include <QDate>
#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class QImage;
class QRect;

namespace tallowen {

// Which kind of file an export writes; the first flag set decides (png, pdf, svg, csv), none is a
// spreadsheet.
struct DeskExportFlags {
    bool csv = false;
    bool pdf = false;
    bool png = false;
    bool svg = false;
    // Empty bytes are a file of their own (a service's export with no rows), saved like any other, rather
    // than nothing to save.
    bool emptyIsFile = false;
};

struct DeskExportType {
    QString extension;
    QString mimeType;
    friend bool operator==(const DeskExportType&, const DeskExportType&) = default;
};

DeskExportType deskExportType(const DeskExportFlags& flags);
// "time-logs-2025-03-05.csv": the base name, "-", the day as yyyy-MM-dd, ".", the extension.
QString deskExportFileName(const QString& baseName, const QDate& day, const QString& extension);

// The width and height of a PNG from its image header (bytes 16 to 23, big-endian); none for fewer
// than 24 bytes. The signature is not checked.
std::optional<QSize> deskPngSize(const QByteArray& png);

// An SVG document showing the PNG at its own size on white, titled `title` (escaped); empty for a PNG
// of fewer than 24 bytes.
QByteArray deskChartSvg(const QByteArray& png, const QString& title);

// A one-page A4 landscape PDF: the title (16 pt, bold), the subtitle (11 pt) when there is one, and the
// PNG scaled to fit the rest of the page inside 40 pt margins.
QByteArray deskChartPdf(const QByteArray& png, const QString& subtitle, const QString& title);

// An A4 portrait PDF with the header (the logo when given, then each line centred at 14 pt) at the top of
// the first page and the content picture, 200 mm wide, cut across as many pages as it needs.
QByteArray deskPagedPdf(const std::optional<QByteArray>& logo, const QByteArray& content, const QStringList& header);

// Draws the part `source` of the content (in the content's logical pixels) into `strip`: an image of
// that part's size at the strip's pixel ratio, cleared to transparent.
using DeskPdfStrip = std::function<void(QImage& strip, const QRect& source)>;
// The same paged PDF for content of `size` logical pixels that is drawn one page-high strip at a time at
// `ratio`, so only one page's pixels are held at once however tall the content is. Empty content leaves
// the header alone on one page.
QByteArray deskPagedPdf(const std::optional<QByteArray>& logo, QSize size, qreal ratio, const DeskPdfStrip& draw,
                        const QStringList& header);

// Lengths of the paged PDF, in points (1/72 inch).
namespace desk_pdf {
inline constexpr double kA4Width = 595.2756;
inline constexpr double kA4Height = 841.8898;
inline constexpr double kContentWidth = 566.9291;  // 200 mm
inline constexpr double kContentLeft = 14.1732;    // 5 mm
inline constexpr double kFirstTop = 79.3701;       // 28 mm
inline constexpr double kLaterTop = 28.3465;       // 10 mm
inline constexpr double kBottom = 28.3465;         // 10 mm
}  // namespace desk_pdf

// One page's part of the content picture: its top margin, where it starts in the drawn picture and how
// much of it the page shows.
struct DeskPdfSlice {
    double top = 0;
    double offset = 0;
    double height = 0;
};
// The pages of a content picture drawn `drawnHeight` points high.
QList<DeskPdfSlice> deskPagedPdfSlices(double drawnHeight);

}  // namespace tallowen
