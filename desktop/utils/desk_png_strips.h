#pragma once
// A PNG written a band of rows at a time: a tall picture (a chart of hundreds of rows at twice its size)
// is drawn and compressed band by band, so only one band's pixels are held at once.
#include <QByteArray>
#include <QList>
#include <QRect>
#include <QSize>
#include <memory>

#include "desktop/utils/desk_export_files.h"

namespace tallowen {

// Rows of device pixels drawn at once by deskStripPng when the caller names none.
inline constexpr int kDeskPngStripRows = 256;

// The PNG (8-bit RGBA, not interlaced) of content `size` logical pixels drawn at `ratio`: `draw` fills
// each strip, a part of the content at most `stripRows` device rows high, and the strips join into the
// picture. The pixels are those of drawing the whole content into one image and saving it as PNG. Empty
// for empty content, a ratio not above 0 or a strip that cannot be made.
QByteArray deskStripPng(QSize size, qreal ratio, const DeskPdfStrip& draw, int stripRows = kDeskPngStripRows);

// The parts of content `size` that deskStripPng draws one at a time, top to bottom.
QList<QRect> deskPngStrips(QSize size, qreal ratio, int stripRows = kDeskPngStripRows);
// One of those parts drawn by `draw` into a transparent strip of its device rows (null when it cannot be made).
QImage deskPngStrip(QSize size, qreal ratio, const QRect& source, const DeskPdfStrip& draw);

// A band of a picture's rows filtered and compressed on its own, on any thread: bands made side by side join,
// in order, into the picture's image data (DeskPngWriter::add).
struct DeskPngBand {
    QByteArray deflated;  // raw deflate data ending on a byte boundary, not the stream's last block
    quint32 adler = 1;    // the checksum of the filtered rows
    qsizetype length = 0; // the filtered rows' bytes
    int width = 0;
    int rows = 0;
    bool ok = false;
};
// The band of `rows`; `above` is the band added before it (its last row is what the first row is filtered
// against), null for the picture's first.
DeskPngBand deskPngBand(const QImage& rows, const QImage& above);

// The PNG of a picture `width` by `height` device pixels written as its rows come, top to bottom: deskStripPng
// draws the strips and adds them at once; a capture that lets the window paint meanwhile has them compressed
// into bands on worker threads, side by side, and adds the bands in order. One thread at a time.
class DeskPngWriter {
public:
    DeskPngWriter(int width, int height);
    ~DeskPngWriter();
    DeskPngWriter(const DeskPngWriter&) = delete;
    DeskPngWriter& operator=(const DeskPngWriter&) = delete;

    bool ok() const;
    int rowsWritten() const;
    // The next rows of the picture (an image as wide as it); false, and the writer fails, for rows of another
    // width or past its height.
    bool add(const QImage& rows);
    // The next band (made of the rows after those added), as add(rows) would have made it.
    bool add(const DeskPngBand& band);
    // The PNG once every row has been added; empty when a row is missing or something failed.
    QByteArray finish();

private:
    struct State;
    std::unique_ptr<State> m_state;
};

}  // namespace tallowen
