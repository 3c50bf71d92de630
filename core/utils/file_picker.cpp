#include "core/utils/file_picker.h"

namespace tallowen {

const Provider<DesktopFilePicker> desktopFilePickerProvider([](Ref) { return DesktopFilePicker(); },
                                                            ProviderOptions{false, "desktopFilePickerProvider"});

}  // namespace tallowen
