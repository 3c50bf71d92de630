/*
 * Sorts file names into preview kinds and spots blocked upload extensions by comparing name
 * endings with fixed lists; no file content is read. The preview checks all go through fileKindOf,
 * so a change to a media list reaches each of them. Previews and uploads cut the extension by
 * separate rules, which differ for a name without a dot.
 */
#include "core/utils/file_kinds.h"

#include <array>
#include <string_view>

namespace tallowen {

namespace {

// Compares exactly, letter case included, so the lists and the extension passed in must both be
// lower case.
template <std::size_t N>
bool among(const QString& extension, const std::array<std::u16string_view, N>& list) {
    for (const std::u16string_view entry : list) {
        if (QStringView(entry) == extension) return true;
    }
    return false;
}

// The stated size must equal the number of entries: a larger one leaves empty views at the end,
// and an empty extension would match those.
constexpr std::array<std::u16string_view, 7> kImage{u"jpg", u"jpeg", u"png", u"gif", u"webp", u"bmp", u"ico"};
constexpr std::array<std::u16string_view, 6> kVideo{u"mp4", u"webm", u"ogg", u"mov", u"m4v", u"mkv"};
constexpr std::array<std::u16string_view, 5> kAudio{u"mp3", u"wav", u"m4a", u"aac", u"flac"};
constexpr std::array<std::u16string_view, 18> kBlockedUpload{u"exe", u"bat", u"cmd", u"com", u"pif", u"scr",
                                                             u"vbs", u"js",  u"jar", u"app", u"deb", u"rpm",
                                                             u"dmg", u"pkg", u"sh",  u"ps1", u"dll", u"msi"};

}  // namespace

QString previewExtension(const QString& name) {
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // "Photo.PNG" gives "png", a bare "png" also gives "png" and so counts as an image, and
    // "photo." gives an empty text, which ends as FileKind::other.
    return (dot < 0 ? name : name.mid(dot + 1)).toLower();
}

FileKind fileKindOf(const QString& name) {
    const QString extension = previewExtension(name);
    if (among(extension, kImage)) return FileKind::image;
    if (extension == u"pdf") return FileKind::pdf;
    if (among(extension, kVideo)) return FileKind::video;
    if (among(extension, kAudio)) return FileKind::audio;
    return FileKind::other;
}

bool isImageFile(const QString& name) { return fileKindOf(name) == FileKind::image; }
bool isPdfFile(const QString& name) { return fileKindOf(name) == FileKind::pdf; }
bool isVideoFile(const QString& name) { return fileKindOf(name) == FileKind::video; }
bool isAudioFile(const QString& name) { return fileKindOf(name) == FileKind::audio; }
bool canPreviewInApp(const QString& name) { return fileKindOf(name) != FileKind::other; }

QString uploadExtension(const QString& name) {
    const qsizetype dot = name.lastIndexOf(u'.');
    // In "report." the dot is at 6 and the size is 7, so nothing follows it.
    if (dot < 0 || dot == name.size() - 1) return QString();
    return name.mid(dot + 1).toLower();
}

bool isBlockedUploadExtension(const QString& extension) { return among(extension, kBlockedUpload); }

}  // namespace tallowen
