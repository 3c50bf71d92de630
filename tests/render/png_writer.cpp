/*
 * Encodes a QImage as a PNG stream with zlib and offers that encoder to Qt as an image plugin. Qt
 * asks the plugin for its capabilities, then for a handler, whose write passes the image and
 * device on to writePng. That function sends the signature, the header chunk, the compressed rows
 * as a series of data chunks and the end chunk, in this order. Rows pass through one deflate
 * stream one at a time, so the compressed image is never held whole in memory. The first failed
 * write ends the work with false, and bytes already sent stay in the device.
 */
#include "tests/render/png_writer.h"

#include <QIODevice>
#include <QtPlugin>
#include <array>
#include <cstring>
#include <vector>
#include <zlib.h>

namespace tallowen::render {

namespace {

// PNG stores its integers with the high byte first whatever the host's order: 800 becomes 0, 0, 3,
// 32.
void putBigEndian(unsigned char* at, quint32 value) {
    at[0] = static_cast<unsigned char>(value >> 24);
    at[1] = static_cast<unsigned char>(value >> 16);
    at[2] = static_cast<unsigned char>(value >> 8);
    at[3] = static_cast<unsigned char>(value);
}

// One chunk: its length, type, data and the CRC of type and data.
bool writeChunk(QIODevice& device, const char (&type)[5], const unsigned char* data, quint32 size) {
    // The length counts the data alone, not the type or the CRC. The type's array has a fifth byte
    // for the terminating zero, which is never written.
    unsigned char head[8];
    putBigEndian(head, size);
    std::memcpy(head + 4, type, 4);
    uLong crc = crc32(0L, reinterpret_cast<const Bytef*>(type), 4);
    // crc32 with no data would answer its initial value rather than go on from `crc`.
    if (size > 0) crc = crc32(crc, data, size);
    unsigned char tail[4];
    putBigEndian(tail, static_cast<quint32>(crc));
    // A short write counts as a failure, and the && chain then sends nothing more of the chunk.
    return device.write(reinterpret_cast<const char*>(head), 8) == 8 &&
           (size == 0 || device.write(reinterpret_cast<const char*>(data), size) == qint64(size)) &&
           device.write(reinterpret_cast<const char*>(tail), 4) == 4;
}

class PngWriteHandler : public QImageIOHandler {
public:
    bool canRead() const override { return false; }
    bool read(QImage*) override { return false; }
    bool write(const QImage& image) override { return device() && writePng(image, *device()); }
};

}  // namespace

bool writePng(const QImage& image, QIODevice& device) {
    if (image.isNull()) return false;
    const bool alpha = image.hasAlphaChannel();
    const QImage rows = image.convertToFormat(alpha ? QImage::Format_RGBA8888 : QImage::Format_RGB888);
    const int width = rows.width();
    const int height = rows.height();
    // Bytes of real pixels in a row. QImage pads its scan lines to four bytes, so an RGB row of 5
    // pixels takes 16 bytes in memory, of which only these 15 belong in the file.
    const qsizetype rowBytes = qsizetype(width) * (alpha ? 4 : 3);

    static constexpr unsigned char kSignature[8] = {137, 80, 78, 71, 13, 10, 26, 10};
    if (device.write(reinterpret_cast<const char*>(kSignature), 8) != 8) return false;
    unsigned char header[13];
    putBigEndian(header, static_cast<quint32>(width));
    putBigEndian(header + 4, static_cast<quint32>(height));
    header[8] = 8;                // bits a channel
    header[9] = alpha ? 6 : 2;    // RGBA or RGB
    header[10] = header[11] = header[12] = 0;  // deflate, adaptive filtering (each row says "none"), no interlace
    if (!writeChunk(device, "IHDR", header, sizeof header)) return false;

    z_stream stream{};
    // Level 1 is zlib's fastest. The positive 15 asks for the zlib header and checksum around the
    // data, which PNG requires.
    if (deflateInit2(&stream, 1, Z_DEFLATED, 15, 8, Z_DEFAULT_STRATEGY) != Z_OK) return false;
    std::vector<unsigned char> row(static_cast<size_t>(rowBytes) + 1, 0);  // row[0]: filter "none"
    std::vector<unsigned char> out(256 * 1024);
    bool written = true;
    // Calls deflate until it leaves room in the output buffer; a full buffer means more may be
    // waiting. All input is consumed by then, which lets the caller reuse the row buffer. An extra
    // call with nothing left to do returns Z_BUF_ERROR, which is harmless and ends the loop.
    auto pump = [&](int flush) {
        int result = Z_OK;
        do {
            stream.next_out = out.data();
            stream.avail_out = static_cast<uInt>(out.size());
            result = deflate(&stream, flush);
            const quint32 produced = static_cast<quint32>(out.size() - stream.avail_out);
            // Deflate often keeps a row to itself and produces nothing yet; no empty chunk is
            // written then.
            if (produced > 0 && !writeChunk(device, "IDAT", out.data(), produced)) written = false;
        } while (written && result != Z_STREAM_ERROR && stream.avail_out == 0);
        return written && result != Z_STREAM_ERROR;
    };
    for (int y = 0; y < height && written; ++y) {
        // Copies behind the filter byte, so row[0] keeps its 0 for every row.
        std::memcpy(row.data() + 1, rows.constScanLine(y), static_cast<size_t>(rowBytes));
        stream.next_in = row.data();
        stream.avail_in = static_cast<uInt>(row.size());
        if (!pump(Z_NO_FLUSH)) written = false;
    }
    if (written && !pump(Z_FINISH)) written = false;
    // Runs after a failed write too, since the stream's memory has to be released either way.
    deflateEnd(&stream);
    return written && writeChunk(device, "IEND", nullptr, 0);
}

QImageIOPlugin::Capabilities PngWriterPlugin::capabilities(QIODevice* device, const QByteArray& format) const {
    if (format.toLower() != "png") return {};
    // Qt may ask with no device, about the format alone; only a device that is present and not
    // writable is turned down.
    if (device && !device->isWritable()) return {};
    return CanWrite;
}

// The caller takes ownership of the handler, while the device is only borrowed.
QImageIOHandler* PngWriterPlugin::create(QIODevice* device, const QByteArray& format) const {
    auto* handler = new PngWriteHandler;
    handler->setDevice(device);
    handler->setFormat(format);
    return handler;
}

}  // namespace tallowen::render
