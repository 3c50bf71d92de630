#pragma once
// A file the user picked (a file dialog, a drop) for a comment or an upload.
#include <QByteArray>
#include <QString>
#include <optional>

namespace tallowen {

struct PickedFile {
    QString path;
    // The type the picker reports, if any ("application/octet-stream" counts as unknown, see
    // Files::mimeType).
    std::optional<QString> mimeType;
    // The length the picker already knows; else the file's length on disk is taken.
    std::optional<qint64> knownLength;
    // The content when the picker already holds it in memory; else the file is read from disk.
    std::optional<QByteArray> bytes;

    // The part of the path after its last "/".
    QString fileName() const;
    // The known length, else the length of the bytes in memory, else the length on disk (0 when the file
    // cannot be found).
    qint64 length() const;
    // The content: the bytes in memory, else the whole file read from disk. Throws UnknownException when
    // the file cannot be read. For small files only (comments); uploads stream the file instead.
    QByteArray readAll() const;

    friend bool operator==(const PickedFile&, const PickedFile&) = default;
};

}  // namespace tallowen
