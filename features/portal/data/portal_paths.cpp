/*
 * Builds each location from a fixed base, a checked id and sometimes a tail, and gives none when
 * the id cannot be opened.
 */
#include "features/portal/data/portal_paths.h"

#include "core/utils/routes.h"

namespace tallowen {

namespace {

// The check comes before any text is joined, so every location built here obeys the same id rule.
std::optional<QString> under(const char* base, const QString& id, const char* tail = "") {
    if (!PortalPaths::isOpenable(id)) return std::nullopt;
    return QLatin1String(base) + Routes::segment(id) + QLatin1String(tail);
}

}  // namespace

bool PortalPaths::isOpenable(const QString& id) {
    // "null" consists of allowed characters and would pass as a segment, so it needs its own test.
    return Routes::isSafeId(id) && id != QLatin1String("null");
}

std::optional<QString> PortalPaths::project(const QString& id, const std::optional<QString>& tab) {
    std::optional<QString> location = under("/client-portal/projects/", id);
    if (!location || !tab) return location;
    // An unusable tab gives no location at all instead of falling back to the project's own.
    // "null" is not excluded for tabs.
    if (!Routes::isSafeId(*tab)) return std::nullopt;
    return *location + u'/' + Routes::segment(*tab);
}

std::optional<QString> PortalPaths::changeRequest(const QString& id) {
    return under("/client-portal/change-requests/", id);
}

std::optional<QString> PortalPaths::approval(const QString& id) {
    return under("/client-portal/approvals/", id);
}

std::optional<QString> PortalPaths::discussion(const QString& id) {
    return under("/client-portal/discussions/", id);
}

std::optional<QString> PortalPaths::invoice(const QString& id) {
    return under("/client-portal/invoices/", id);
}

std::optional<QString> PortalPaths::invoiceEdit(const QString& id) {
    return under("/client-portal/invoices/", id, "/edit");
}

std::optional<QString> PortalPaths::quote(const QString& id) {
    return under("/client-portal/quotes/", id);
}

}  // namespace tallowen
