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

}  // namespace tallowen
