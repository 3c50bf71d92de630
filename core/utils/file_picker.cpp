/*
 * Defines the picker provider with an empty function as its default and turns a panel's addresses
 * into picked files.
 */
#include "core/utils/file_picker.h"

namespace tallowen {

const Provider<DesktopFilePicker> desktopFilePickerProvider([](Ref) { return DesktopFilePicker(); },
                                                            ProviderOptions{false, "desktopFilePickerProvider"});

QList<PickedFile> pickedFilesOf(const QList<QUrl>& urls) {
    QList<PickedFile> files;
    for (const QUrl& url : urls) {
        // An address that is not a local file keeps its full text as the path.
        const QString path = url.isLocalFile() ? url.toLocalFile() : url.toString(QUrl::PreferLocalFile);
        if (!path.isEmpty()) files.append(PickedFile{.path = path});
    }
    return files;
}

}  // namespace tallowen
