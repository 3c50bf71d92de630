#pragma once
// The picked avatar file made ready for upload: checked for size, decoded as an image and encoded again,
// so that the bytes sent are exactly what their label says (PNG or JPEG) and carry no metadata of the file.
#include <QByteArray>
#include <QString>

namespace tallowen {

// The most bytes an avatar may have, in the picked file and as uploaded.
inline constexpr qsizetype kMaxAvatarBytes = 200000;

struct AvatarUpload {
    QByteArray bytes;
    QString extension;  // "png" or "jpg"
    bool operator==(const AvatarUpload&) const = default;
};

// "png" when the last "/"-separated part of the path, lower-cased, ends with ".png"; else "jpg".
QString avatarExtension(const QString& path);

// `picked` (the bytes of the file at `path`) encoded as PNG for the extension "png", else as JPEG.
// Throws RequestException: code "FILE_TOO_LARGE" (no message) when the file or the encoded image has more
// than kMaxAvatarBytes bytes; code "NOT_AN_IMAGE" with the message "The picked file is not an image." when
// the bytes do not decode as an image.
AvatarUpload prepareAvatar(const QByteArray& picked, const QString& path);

}  // namespace tallowen
