#pragma once
#include <QString>
#include <QtGlobal>

namespace tallowen {

// File-name helpers for attachments and uploads.
struct Files {
    // The lower-cased text after the last "." ("Report.PDF" gives "pdf"); empty without a "." or when
    // the name ends with it.
    static QString extension(const QString& name);
    // `givenType` unless it is empty or "application/octet-stream"; else the type of the extension;
    // else "application/octet-stream".
    static QString mimeType(const QString& name, const QString& givenType = QString());
    // "512 B", "1.5 KB", "10 KB", "5.0 MB", "5,120 GB".
    static QString sizeLabel(qint64 bytes);
    // The extension's type is an image type (jpg, jpeg, png, gif, webp, heic, heif).
    static bool isImage(const QString& name);
};

}  // namespace tallowen
