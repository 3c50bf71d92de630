#include "desktop/utils/desk_png_strips.h"

#include <QImage>
#include <QtMath>
#include <algorithm>
#include <cmath>
#include <cstdlib>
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

int paeth(int left, int up, int upLeft) {
    const int p = left + up - upLeft;
    const int pa = std::abs(p - left), pb = std::abs(p - up), pc = std::abs(p - upLeft);
    if (pa <= pb && pa <= pc) return left;
    return pb <= pc ? up : upLeft;
}

template <int Type>
long filterAs(const uchar* row, const uchar* previous, int length, uchar* out) {
    out[0] = uchar(Type);
    long sum = 0;
    for (int i = 0; i < length; ++i) {
        const int left = i >= kBytesPerPixel ? row[i - kBytesPerPixel] : 0;
        const int up = previous[i];
        int predicted = 0;
        if constexpr (Type == 1) predicted = left;
        if constexpr (Type == 2) predicted = up;
        if constexpr (Type == 3) predicted = (left + up) / 2;
        if constexpr (Type == 4) predicted = paeth(left, up, i >= kBytesPerPixel ? previous[i - kBytesPerPixel] : 0);
        const uchar value = uchar(row[i] - predicted);
        out[i + 1] = value;
        sum += value < 128 ? value : 256 - value;
    }
    return sum;
}

// Filters one row five ways and keeps the one whose bytes, read as signed, sum smallest: the usual
// choice of PNG encoders, and what keeps flat chart areas small once compressed.
void filterRow(const uchar* row, const uchar* previous, int length, std::vector<uchar>& out, std::vector<uchar>& trial) {
    using Filter = long (*)(const uchar*, const uchar*, int, uchar*);
    static constexpr Filter kFilters[] = {filterAs<0>, filterAs<1>, filterAs<2>, filterAs<3>, filterAs<4>};
    long best = -1;
    for (const Filter filter : kFilters) {
        const long sum = filter(row, previous, length, trial.data());
        if (best < 0 || sum < best) {
            best = sum;
            out.swap(trial);
        }
    }
}

class PngStream {
public:
    explicit PngStream(QByteArray& out) : m_out(out) {
        m_ok = deflateInit(&m_zip, Z_DEFAULT_COMPRESSION) == Z_OK;
    }
    ~PngStream() { deflateEnd(&m_zip); }
    PngStream(const PngStream&) = delete;
    PngStream& operator=(const PngStream&) = delete;

    bool ok() const { return m_ok; }

    bool add(const uchar* data, size_t length) { return run(data, length, Z_NO_FLUSH); }
    bool finish() {
        if (!run(nullptr, 0, Z_FINISH)) return false;
        if (!m_pending.isEmpty()) appendChunk(m_out, "IDAT", m_pending.constData(), m_pending.size());
        m_pending.clear();
        return true;
    }

private:
    bool run(const uchar* data, size_t length, int flush) {
        if (!m_ok) return false;
        m_zip.next_in = const_cast<Bytef*>(data);
        m_zip.avail_in = uInt(length);
        uchar buffer[16 * 1024];
        int result = Z_OK;
        do {
            m_zip.next_out = buffer;
            m_zip.avail_out = sizeof buffer;
            result = deflate(&m_zip, flush);
            if (result == Z_STREAM_ERROR) return m_ok = false;
            m_pending.append(reinterpret_cast<const char*>(buffer), qsizetype(sizeof buffer - m_zip.avail_out));
            while (m_pending.size() >= kChunkBytes) {
                appendChunk(m_out, "IDAT", m_pending.constData(), kChunkBytes);
                m_pending.remove(0, kChunkBytes);
            }
        } while (m_zip.avail_out == 0 || (flush == Z_FINISH && result != Z_STREAM_END));
        return true;
    }

    QByteArray& m_out;
    QByteArray m_pending;
    z_stream m_zip{};
    bool m_ok = false;
};

}  // namespace

struct DeskPngWriter::State {
    explicit State(int width, int height) : stream(png), width(width), height(height) {
        png = QByteArray("\x89PNG\r\n\x1a\n", 8);
        QByteArray header;
        appendBigEndian32(header, quint32(width));
        appendBigEndian32(header, quint32(height));
        header.append(char(8));  // bits per sample
        header.append(char(6));  // colour with alpha
        header.append(3, char(0));  // deflate, adaptive filters, not interlaced
        appendChunk(png, "IHDR", header.constData(), header.size());
        const size_t rowBytes = size_t(width) * kBytesPerPixel;
        previous.assign(rowBytes, 0);
        filtered.resize(rowBytes + 1);
        trial.resize(rowBytes + 1);
    }

    QByteArray png;
    PngStream stream;
    int width;
    int height;
    int written = 0;
    bool failed = false;
    std::vector<uchar> previous, filtered, trial;
};

DeskPngWriter::DeskPngWriter(int width, int height) {
    if (width > 0 && height > 0) m_state = std::make_unique<State>(width, height);
}

DeskPngWriter::~DeskPngWriter() = default;

bool DeskPngWriter::ok() const {
    return m_state && m_state->stream.ok() && !m_state->failed;
}

int DeskPngWriter::rowsWritten() const {
    return m_state ? m_state->written : 0;
}

bool DeskPngWriter::add(const QImage& rows) {
    if (!ok()) return false;
    State& s = *m_state;
    if (rows.width() != s.width || s.written + rows.height() > s.height) return s.failed = true, false;
    // PNG keeps colour apart from alpha, in this byte order.
    const QImage bytes = rows.format() == QImage::Format_RGBA8888 ? rows : rows.convertToFormat(QImage::Format_RGBA8888);
    const int rowBytes = s.width * kBytesPerPixel;
    for (int y = 0; y < bytes.height(); ++y) {
        const uchar* row = bytes.constScanLine(y);
        filterRow(row, s.previous.data(), rowBytes, s.filtered, s.trial);
        if (!s.stream.add(s.filtered.data(), s.filtered.size())) return s.failed = true, false;
        std::copy(row, row + rowBytes, s.previous.begin());
    }
    s.written += bytes.height();
    return true;
}

QByteArray DeskPngWriter::finish() {
    if (!ok() || m_state->written != m_state->height || !m_state->stream.finish()) {
        m_state.reset();
        return {};
    }
    QByteArray png = std::move(m_state->png);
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
