#pragma once
// What kind of file a name stands for, judged by its extension: the part after the last "." (the whole
// name when it has none), in lower case.
#include <QString>

namespace tallowen {

enum class FileKind { image, pdf, video, audio, other };

// The extension as the preview judges it: the whole name, lower-cased, when there is no ".".
QString previewExtension(const QString& name);
FileKind fileKindOf(const QString& name);

bool isImageFile(const QString& name);
bool isPdfFile(const QString& name);
// "ogg" counts as video.
bool isVideoFile(const QString& name);
bool isAudioFile(const QString& name);
// Images, PDF documents, video and audio.
bool canPreviewInApp(const QString& name);

// Uploads (team files and the client portal) judge a name by the text after its last ".", in lower case:
// empty without a "." or when the name ends with it.
QString uploadExtension(const QString& name);
// Programs and scripts, which no upload takes whatever their letter case (the extension as uploadExtension
// gives it).
bool isBlockedUploadExtension(const QString& extension);

}  // namespace tallowen
