/*
 * Works out extensions, content types, size labels and file names for attachments, from texts and
 * numbers alone. The type lookup rests on the extension, and the image check on that lookup. Size
 * texts that hold a byte count go through the same label code as plain counts. A name read from a
 * reply header is returned raw and needs safeFileName before it is used for saving.
 */
#include "core/utils/files.h"

#include <QLocale>
#include <algorithm>
#include <QUrl>

#include "core/utils/number_texts.h"

namespace tallowen {

namespace {

const QString kOctetStream = QStringLiteral("application/octet-stream");

struct TypeOfExtension {
    const char16_t* extension;
    const char* type;
};

constexpr TypeOfExtension kTypes[] = {
    {u"jpg", "image/jpeg"},
    {u"jpeg", "image/jpeg"},
    {u"png", "image/png"},
    {u"gif", "image/gif"},
    {u"webp", "image/webp"},
    {u"heic", "image/heic"},
    {u"heif", "image/heif"},
    {u"pdf", "application/pdf"},
    {u"txt", "text/plain"},
    {u"csv", "text/csv"},
    {u"doc", "application/msword"},
    {u"docx", "application/vnd.openxmlformats-officedocument.wordprocessingml.document"},
    {u"xls", "application/vnd.ms-excel"},
    {u"xlsx", "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet"},
    {u"ppt", "application/vnd.ms-powerpoint"},
    {u"pptx", "application/vnd.openxmlformats-officedocument.presentationml.presentation"},
    {u"zip", "application/zip"},
    {u"mp4", "video/mp4"},
    {u"mov", "video/quicktime"},
    {u"mp3", "audio/mpeg"},
};

}  // namespace

QString Files::extension(const QString& name) {
    const qsizetype dot = name.lastIndexOf(u'.');
    if (dot < 0 || dot == name.size() - 1) return QString();
    return name.mid(dot + 1).toLower();
}

QString Files::mimeType(const QString& name, const QString& givenType) {
    // The generic type tells nothing about the content, so it is treated like a missing one and
    // the extension decides.
    if (!givenType.isEmpty() && givenType != kOctetStream) return givenType;
    const QString ext = extension(name);
    for (const auto& entry : kTypes) {
        if (ext == QStringView(entry.extension)) return QString::fromLatin1(entry.type);
    }
    return kOctetStream;
}

bool Files::isImage(const QString& name) {
    return mimeType(name).startsWith(u"image/");
}

QString Files::sizeLabel(qint64 bytes) {
    static const QLocale english(QLocale::English, QLocale::UnitedStates);
    return sizeLabel(bytes, english);
}

QString Files::sizeLabel(qint64 bytes, const QLocale& locale) {
    static const char* const units[] = {"B", "KB", "MB", "GB"};
    double value = static_cast<double>(bytes);
    int unit = 0;
    // 1536 is divided once and gives 1.5 with "KB". The limit of 3 keeps the index inside units,
    // so larger sizes stay in GB and their number grows. A negative count is never divided.
    while (value >= 1024 && unit < 3) {
        value /= 1024;
        ++unit;
    }
    // Whole bytes never get a decimal; from KB up, 1.5 keeps one and 10 has none.
    const bool decimal = unit > 0 && value < 10;
    // Grouped, and one decimal kept even when it is zero ("5.0 MB").
    return patternNumber(value, decimal ? QStringLiteral("#,##0.0") : QStringLiteral("#,##0"), locale) + u' ' +
           QLatin1String(units[unit]);
}

QString Files::sizeText(const QString& given, const QLocale& locale) {
    bool whole = false;
    const qint64 bytes = given.trimmed().toLongLong(&whole);
    // Text that is no number or overflows qint64 leaves `whole` false, and it comes back
    // untrimmed, as does a negative count.
    return whole && bytes >= 0 ? sizeLabel(bytes, locale) : given;
}

QString Files::safeFileName(const QString& suggested, const QString& fallback) {
    // Without any slash both searches give -1, so the cut starts at 0 and keeps the whole name.
    QString name = suggested.mid(std::max(suggested.lastIndexOf(u'/'), suggested.lastIndexOf(u'\\')) + 1);
    // Done before the leading dots are skipped, since an invisible character in front of a dot
    // would otherwise stop that loop.
    name.removeIf([](QChar c) { return c.category() == QChar::Other_Control || c.category() == QChar::Other_Format; });
    qsizetype start = 0;
    while (start < name.size() && (name[start] == u'.' || name[start].isSpace())) ++start;
    // Dots and blanks may alternate at the start: ". .env" becomes "env".
    name = name.mid(start).trimmed();
    return name.isEmpty() ? fallback : name;
}

QString Files::datedFileName(const QString& stem, QDate day, const QString& extension) {
    return stem + u'-' + day.toString(QStringLiteral("yyyy-MM-dd")) + u'.' + extension;
}

QString Files::dispositionFileName(const QByteArray& header) {
    // Held back until all parts are read, because a later "filename*" takes precedence over it.
    QString plain;
    for (QByteArray part : header.split(';')) {
        part = part.trimmed();
        const qsizetype equals = part.indexOf('=');
        // Skips parts without a value, such as a leading "attachment".
        if (equals < 0) continue;
        const QByteArray key = part.left(equals).trimmed().toLower();
        QByteArray value = part.mid(equals + 1).trimmed();
        if (key == "filename*") {
            // charset'language'percent-encoded
            const qsizetype quote = value.indexOf('\'', value.indexOf('\'') + 1);
            if (quote < 0) continue;
            const QString decoded = QUrl::fromPercentEncoding(value.mid(quote + 1));
            // An empty decoded name does not end the search, so a plain "filename" can still be
            // used.
            if (!decoded.isEmpty()) return decoded;
        } else if (key == "filename" && plain.isEmpty()) {
            // The size check keeps a lone quote mark from counting as both the opening and the
            // closing one.
            if (value.size() >= 2 && value.startsWith('"') && value.endsWith('"')) value = value.mid(1, value.size() - 2);
            plain = QString::fromUtf8(value);
        }
    }
    return plain;
}

}  // namespace tallowen
