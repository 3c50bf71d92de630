#pragma once
// Files the user picked in the system's open panel, and the picker as an observable value.
#include <QCoroTask>
#include <QList>
#include <QString>
#include <functional>
#include <optional>

#include "core/state/providers.h"

namespace tallowen {

struct PickedFile {
    QString path;
    // The last part of the path.
    QString name;
    // As the panel reports it, when it does.
    std::optional<qint64> size;
    // As the panel reports it; may be empty.
    QString mimeType;

    static PickedFile fromPath(const QString& path);
    bool operator==(const PickedFile&) const = default;
};

// Opens the open panel for several files; a cancelled panel gives an empty list.
using DesktopFilePicker = std::function<QCoro::Task<QList<PickedFile>>()>;

// The picker; none by default, in which case screens use the toolkit's open panel. Tests put in their own.
extern const Provider<DesktopFilePicker> desktopFilePickerProvider;

}  // namespace tallowen
