#include "desktop/utils/desk_png_strips.h"

#include <QImage>
#include <QtMath>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>
#include <zlib.h>

namespace tallowen {

namespace {

constexpr int kBytesPerPixel = 4;      // red, green, blue, alpha
constexpr int kChunkBytes = 64 * 1024;  // compressed bytes per image data chunk

void appendBigEndian32(QByteArray& out, quint32 value) {
    out.append(char(value >> 24));
    out.append(char(value >> 16));
    out.append(char(value >> 8));
    out.append(char(value));
}

void appendChunk(QByteArray& out, const char (&type)[5], const char* data, qsizetype length) {
    appendBigEndian32(out, quint32(length));
    const qsizetype start = out.size();
    out.append(type, 4);
    out.append(data, length);
    const uLong crc = crc32(crc32(0L, Z_NULL, 0), reinterpret_cast<const Bytef*>(out.constData() + start), uInt(length + 4));
    appendBigEndian32(out, quint32(crc));
}

// Paeth's predictor without branches, so that a row's loop runs on vectors.
inline int paeth(int left, int up, int upLeft) {
    const int pa = std::abs(up - upLeft);
    const int pb = std::abs(left - upLeft);
    const int pc = std::abs(left + up - 2 * upLeft);
    const int notLeft = pb <= pc ? up : upLeft;
    return pa <= pb && pa <= pc ? left : notLeft;
}

// A filtered byte's cost: its distance from zero, read as signed.
inline int cost(int value) {
    return std::abs(int(static_cast<signed char>(uchar(value))));
}

// What each of the five ways predicts for a byte (0 none, 1 left, 2 up, 3 their average, 4 Paeth).
inline int predicted(int type, int left, int up, int upLeft) {
    switch (type) {
    case 1: return left;
    case 2: return up;
    case 3: return (left + up) / 2;
    case 4: return paeth(left, up, upLeft);
    default: return 0;
    }
}

// The five ways' costs over bytes [from, to) of a row, `left` and `upLeft` being the bytes a pixel to the
// left (nothing for the first pixel).
void addCosts(const uchar* __restrict row, const uchar* __restrict previous, const uchar* __restrict left,
              const uchar* __restrict upLeft, int from, int to, int (&sums)[5]) {
    int none = 0, sub = 0, up = 0, average = 0, paethCost = 0;
    for (int i = from; i < to; ++i) {
        const int value = row[i];
        const int above = previous[i];
        const int l = left[i];
        const int ul = upLeft[i];
        none += cost(value);
        sub += cost(value - l);
        up += cost(value - above);
        average += cost(value - ((l + above) >> 1));
        paethCost += cost(value - paeth(l, above, ul));
    }
    sums[0] += none;
    sums[1] += sub;
    sums[2] += up;
    sums[3] += average;
    sums[4] += paethCost;
}

constexpr uchar kNothing[kBytesPerPixel] = {};

// Filters one row the way whose bytes, read as signed, sum smallest: the usual choice of PNG encoders, and
// what keeps flat chart areas small once compressed. The five sums come from one pass over the row; a row
// like the one above (most rows of a chart) is all zeros as its difference from it, which no way beats.
void filterRow(const uchar* __restrict row, const uchar* __restrict previous, int length, uchar* __restrict out) {
    if (std::memcmp(row, previous, size_t(length)) == 0) {
        out[0] = 2;
        std::memset(out + 1, 0, size_t(length));
        return;
    }
    int sums[5] = {};
    const int first = std::min(length, kBytesPerPixel);
    addCosts(row, previous, kNothing, kNothing, 0, first, sums);
    addCosts(row, previous, row - kBytesPerPixel, previous - kBytesPerPixel, first, length, sums);
    int type = 0;
    for (int t = 1; t < 5; ++t)
        if (sums[t] < sums[type]) type = t;
    out[0] = uchar(type);
    ++out;
    for (int i = 0; i < first; ++i) out[i] = uchar(row[i] - predicted(type, 0, previous[i], 0));
    const uchar* left = row - kBytesPerPixel;
    const uchar* upLeft = previous - kBytesPerPixel;
    switch (type) {
    case 0: std::memcpy(out + first, row + first, size_t(length - first)); break;
    case 1: for (int i = first; i < length; ++i) out[i] = uchar(row[i] - left[i]); break;
    case 2: for (int i = first; i < length; ++i) out[i] = uchar(row[i] - previous[i]); break;
    case 3: for (int i = first; i < length; ++i) out[i] = uchar(row[i] - ((left[i] + previous[i]) >> 1)); break;
    default: for (int i = first; i < length; ++i) out[i] = uchar(row[i] - paeth(left[i], previous[i], upLeft[i])); break;
    }
}

// A band's compression: fast, with matches (a row of antialiased text repeats the one above in part), which
// the filtered rows of a chart, mostly zeros, need little more than.
constexpr int kLevel = 1;
constexpr int kStrategy = Z_RLE;

// Rows of a band as PNG keeps them (colour apart from alpha, in this byte order), converted a few at a time as
// the band is filtered, so that it never holds a converted copy of all its pixels.
class RgbaRows {
public:
    static constexpr int kBatch = 32;  // rows converted at once

    explicit RgbaRows(const QImage& image) : m_image(image) {}

    const uchar* row(int y) {
        if (m_image.format() == QImage::Format_RGBA8888) return m_image.constScanLine(y);
        if (m_batch.isNull() || y < m_from || y >= m_from + m_batch.height()) {
            m_from = y;
            const int rows = std::min(kBatch, m_image.height() - y);
            // The rows in place, as an image of their own, converted by the same code as a whole image.
            const QImage part(m_image.constScanLine(y), m_image.width(), rows, m_image.bytesPerLine(), m_image.format());
            m_batch = part.convertToFormat(QImage::Format_RGBA8888);
        }
        return m_batch.constScanLine(y - m_from);
    }

private:
    const QImage& m_image;
    QImage m_batch;
    int m_from = 0;
};

}  // namespace

DeskPngBand deskPngBand(const QImage& rows, const QImage& above) {
    DeskPngBand band;
    if (rows.isNull() || rows.width() <= 0) return band;
    band.width = rows.width();
    band.rows = rows.height();
    const int rowBytes = band.width * kBytesPerPixel;
    // The row above and the row being filtered, in PNG's bytes.
    std::vector<uchar> previous(size_t(rowBytes), 0);
    if (!above.isNull()) {
        if (above.width() != rows.width()) return band;
        RgbaRows last(above);
        std::memcpy(previous.data(), last.row(above.height() - 1), size_t(rowBytes));
    }
    RgbaRows converted(rows);
    // Raw deflate ending on a byte boundary, not the stream's last block: the bands join as they come. Each
    // row is filtered into one line's buffer and compressed from there.
    z_stream zip{};
    if (deflateInit2(&zip, kLevel, Z_DEFLATED, -15, 8, kStrategy) != Z_OK) return band;
    std::vector<uchar> line(size_t(rowBytes) + 1);
    uchar buffer[64 * 1024];
    uLong adler = adler32(0L, Z_NULL, 0);
    bool whole = true;
    const auto run = [&](int flush) {
        do {
            zip.next_out = buffer;
            zip.avail_out = sizeof buffer;
            if (deflate(&zip, flush) == Z_STREAM_ERROR) return false;
            band.deflated.append(reinterpret_cast<const char*>(buffer), qsizetype(sizeof buffer - zip.avail_out));
        } while (zip.avail_out == 0);
        return true;
    };
    for (int y = 0; y < band.rows && whole; ++y) {
        const uchar* row = converted.row(y);
        filterRow(row, previous.data(), rowBytes, line.data());
        std::memcpy(previous.data(), row, size_t(rowBytes));
        adler = adler32_z(adler, line.data(), line.size());
        zip.next_in = line.data();
        zip.avail_in = uInt(line.size());
        whole = run(Z_NO_FLUSH);
    }
    zip.next_in = nullptr;
    zip.avail_in = 0;
    whole = whole && run(Z_SYNC_FLUSH);
    deflateEnd(&zip);
    band.length = qsizetype(line.size()) * band.rows;
    band.adler = quint32(adler);
    band.ok = whole;
    if (!whole) band.deflated.clear();
    return band;
}

struct DeskPngWriter::State {
    explicit State(int width, int height) : width(width), height(height) {
        png = QByteArray("\x89PNG\r\n\x1a\n", 8);
        QByteArray header;
        appendBigEndian32(header, quint32(width));
        appendBigEndian32(header, quint32(height));
        header.append(char(8));  // bits per sample
        header.append(char(6));  // colour with alpha
        header.append(3, char(0));  // deflate, adaptive filters, not interlaced
        appendChunk(png, "IHDR", header.constData(), header.size());
        pending = QByteArray("\x78\x01", 2);  // the zlib header: deflate, a 32 KiB window
    }

    // Writes whole chunks of the image data made so far; the rest waits for more.
    void flush(bool all) {
        qsizetype from = 0;
        while (pending.size() - from >= kChunkBytes || (all && pending.size() > from)) {
            const qsizetype length = std::min<qsizetype>(kChunkBytes, pending.size() - from);
            appendChunk(png, "IDAT", pending.constData() + from, length);
            from += length;
        }
        pending.remove(0, from);
    }

    QByteArray png;
    QByteArray pending;  // image data not yet in a chunk
    uLong adler = adler32(0L, Z_NULL, 0);
    int width;
    int height;
    int written = 0;
    bool failed = false;
    QImage above;  // the last rows added, for the filters of the next
};

DeskPngWriter::DeskPngWriter(int width, int height) {
    if (width > 0 && height > 0) m_state = std::make_unique<State>(width, height);
}

DeskPngWriter::~DeskPngWriter() = default;

bool DeskPngWriter::ok() const {
    return m_state && !m_state->failed;
}

int DeskPngWriter::rowsWritten() const {
    return m_state ? m_state->written : 0;
}

bool DeskPngWriter::add(const QImage& rows) {
    if (!ok()) return false;
    if (rows.width() != m_state->width) return m_state->failed = true, false;
    const bool added = add(deskPngBand(rows, m_state->above));
    if (added) m_state->above = rows;
    return added;
}

bool DeskPngWriter::add(const DeskPngBand& band) {
    if (!ok()) return false;
    State& s = *m_state;
    if (!band.ok || band.width != s.width || s.written + band.rows > s.height) return s.failed = true, false;
    s.pending.append(band.deflated);
    s.adler = adler32_combine(s.adler, band.adler, z_off_t(band.length));
    s.written += band.rows;
    s.above = QImage();
    s.flush(false);
    return true;
}

QByteArray DeskPngWriter::finish() {
    if (!ok() || m_state->written != m_state->height) {
        m_state.reset();
        return {};
    }
    State& s = *m_state;
    s.pending.append("\x03\x00", 2);  // the stream's last block, empty
    appendBigEndian32(s.pending, quint32(s.adler));
    s.flush(true);
    QByteArray png = std::move(s.png);
    m_state.reset();
    appendChunk(png, "IEND", nullptr, 0);
    return png;
}

QList<QRect> deskPngStrips(QSize size, qreal ratio, int stripRows) {
    QList<QRect> out;
    if (size.isEmpty() || ratio <= 0) return out;
    const int height = qCeil(size.height() * ratio);
    // Each strip is whole rows of the content, so its device rows start where the whole image's do.
    const int step = std::max(1, int(std::floor(std::max(1, stripRows) / ratio)));
    int written = 0;
    for (int from = 0; from < size.height() && written < height; from += step) {
        const int to = std::min(size.height(), from + step);
        const int rows = std::min(height, qCeil(to * ratio)) - written;
        if (rows <= 0) continue;
        out.append(QRect(0, from, size.width(), to - from));
        written += rows;
    }
    return out;
}

QImage deskPngStrip(QSize size, qreal ratio, const QRect& source, const DeskPdfStrip& draw) {
    const int width = qCeil(size.width() * ratio);
    const int done = source.top() == 0 ? 0 : std::min(qCeil(size.height() * ratio), qCeil(source.top() * ratio));
    const int rows = std::min(qCeil(size.height() * ratio), qCeil((source.bottom() + 1) * ratio)) - done;
    QImage strip(QSize(width, rows), QImage::Format_ARGB32_Premultiplied);
    if (strip.isNull()) return strip;
    strip.setDevicePixelRatio(ratio);
    strip.fill(Qt::transparent);
    draw(strip, source);
    return strip;
}

QByteArray deskStripPng(QSize size, qreal ratio, const DeskPdfStrip& draw, int stripRows) {
    if (size.isEmpty() || ratio <= 0 || !draw) return {};
    DeskPngWriter writer(qCeil(size.width() * ratio), qCeil(size.height() * ratio));
    for (const QRect& source : deskPngStrips(size, ratio, stripRows)) {
        const QImage strip = deskPngStrip(size, ratio, source, draw);
        if (strip.isNull() || !writer.add(strip)) return {};
    }
    return writer.finish();
}

}  // namespace tallowen
