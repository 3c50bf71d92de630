/*
 * Gives each search kind its lower-case word, so the enum can be written out as a field value.
 */
#include "features/search/data/search_result.h"

namespace tallowen {

QString fieldText(SearchKind kind) {
    switch (kind) {
    case SearchKind::task:
        return QStringLiteral("task");
    case SearchKind::project:
        return QStringLiteral("project");
    case SearchKind::client:
        return QStringLiteral("client");
    case SearchKind::member:
        return QStringLiteral("member");
    }
    // Only a value outside the enumerators gets here.
    return QStringLiteral("task");
}

}  // namespace tallowen
