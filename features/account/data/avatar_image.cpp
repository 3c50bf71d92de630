/*
 * Makes an avatar upload out of a picked file by decoding its bytes and encoding the pixels again.
 * The path decides the output format and the content decides how the bytes are read, so a JPEG
 * named "a.png" leaves as a real PNG.
 */
#include "features/account/data/avatar_image.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QPainter>

#include "core/utils/errors.h"

namespace tallowen {

namespace {

[[noreturn]] void tooLarge() {
    throw RequestException(std::nullopt, QStringLiteral("FILE_TOO_LARGE"));
}

QImage decode(const QByteArray& bytes) {
    QByteArray data = bytes;  // the buffer needs a non-const array
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    // No format is given, so the reader detects it from the content and a misleading file name
    // does no harm.
    QImageReader reader(&buffer);
    reader.setAutoTransform(true);  // keep the picture upright once the orientation tag is gone
    QImage image = reader.read();
    if (image.isNull()) {
        throw RequestException(QStringLiteral("The picked file is not an image."), QStringLiteral("NOT_AN_IMAGE"));
    }
    return image;
}

QByteArray encode(const QImage& image, bool png) {
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    bool written = false;
    if (png) {
        written = image.save(&buffer, "PNG");
    } else {
        // JPEG has no transparency: transparent parts become white, not black.
        QImage flat(image.size(), QImage::Format_RGB32);
        flat.fill(Qt::white);
        {
            // The inner scope ends the painter before the image is saved, so that all drawing is
            // finished by then.
            QPainter painter(&flat);
            painter.drawImage(0, 0, image);
        }
        written = flat.save(&buffer, "JPEG", 90);
    }
    if (!written) throw UnknownException(QStringLiteral("the avatar could not be encoded"));
    return out;
}

}  // namespace

QString avatarExtension(const QString& path) {
    const QString name = path.section(QLatin1Char('/'), -1).toLower();
    return name.endsWith(QLatin1String(".png")) ? QStringLiteral("png") : QStringLiteral("jpg");
}

AvatarUpload prepareAvatar(const QByteArray& picked, const QString& path) {
    // Checked before decoding, so an oversized file costs no decoding work; exactly
    // kMaxAvatarBytes still passes.
    if (picked.size() > kMaxAvatarBytes) tooLarge();
    const QString extension = avatarExtension(path);
    QByteArray bytes = encode(decode(picked), extension == u"png");
    // Checked again because encoding can enlarge the picture, for instance when a small JPEG is
    // written as PNG.
    if (bytes.size() > kMaxAvatarBytes) tooLarge();
    return AvatarUpload{std::move(bytes), extension};
}

}  // namespace tallowen
