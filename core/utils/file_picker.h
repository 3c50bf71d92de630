#pragma once
// The system's open panel for several files, as a replaceable value: screens read the provider and fall
// back to the toolkit's panel when it holds none; tests put in their own. The application puts in the
// toolkit's panel at start-up.
#include <QCoroTask>
#include <QList>
#include <QUrl>
#include <functional>

#include "core/state/providers.h"
#include "core/utils/picked_file.h"

namespace tallowen {

// Opens the open panel for several files; a cancelled panel gives an empty list.
using DesktopFilePicker = std::function<QCoro::Task<QList<PickedFile>>()>;

// The picker; none by default.
extern const Provider<DesktopFilePicker> desktopFilePickerProvider;
TALLOWEN_EXTERN_PROVIDER(desktopFilePickerProvider);

// The files a panel answered, in its order: a "file" address becomes its local path.
QList<PickedFile> pickedFilesOf(const QList<QUrl>& urls);

}  // namespace tallowen
