#include "core/utils/picked_file.h"

namespace tallowen {

PickedFile PickedFile::fromPath(const QString& path) {
    return PickedFile{.path = path, .name = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1), .size = std::nullopt,
                      .mimeType = {}};
}

const Provider<DesktopFilePicker> desktopFilePickerProvider([](Ref) { return DesktopFilePicker(); },
                                                            ProviderOptions{false, "desktopFilePickerProvider"});

}  // namespace tallowen
