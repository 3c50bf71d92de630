/*
 * Answers a picked file's name, length and content, preferring what is already in memory over the
 * disk.
 */
#include "core/utils/picked_file.h"

#include <QFile>
#include <QFileInfo>

#include "core/utils/errors.h"

namespace tallowen {

QString PickedFile::fileName() const {
    // Without a slash lastIndexOf gives -1, so mid(0) returns the whole path.
    return path.mid(path.lastIndexOf(u'/') + 1);
}

qint64 PickedFile::length() const {
    if (knownLength) return *knownLength;
    if (bytes) return bytes->size();
    return QFileInfo(path).size();
}

QByteArray PickedFile::readAll() const {
    if (bytes) return *bytes;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        throw UnknownException(QStringLiteral("cannot read %1: %2").arg(fileName(), file.errorString()));
    }
    return file.readAll();
}

}  // namespace tallowen
