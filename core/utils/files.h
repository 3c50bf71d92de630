#pragma once
#include <QByteArray>
#include <QDate>
#include <QLocale>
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
    // "512 B", "1.5 KB", "10 KB", "5.0 MB", "5,120 GB" (the English marks).
    static QString sizeLabel(qint64 bytes);
    // The same steps in the marks of the interface language: "1,1 MB", "5.120 GB" in German.
    static QString sizeLabel(qint64 bytes, const QLocale& locale);
    // A size as the service wrote it: a count of bytes ("48213") as its size label, any other text ("471 KB")
    // as it came.
    static QString sizeText(const QString& given, const QLocale& locale);
    // The extension's type is an image type (jpg, jpeg, png, gif, webp, heic, heif).
    static bool isImage(const QString& name);

    // A name to save a file under, from a name that came from outside (a reply header, a document): its
    // last segment after a slash or a backslash, without control characters, surrounding blanks or leading dots;
    // `fallback` when nothing usable is left.
    static QString safeFileName(const QString& suggested, const QString& fallback);
    // "<stem>-yyyy-MM-dd.<extension>", the default name of an export.
    static QString datedFileName(const QString& stem, QDate day, const QString& extension);
    // The file name a Content-Disposition header value names ("filename*=UTF-8''..." before
    // "filename=..."), as it stands; empty when it names none. Pass it through safeFileName.
    static QString dispositionFileName(const QByteArray& header);
};

}  // namespace tallowen
