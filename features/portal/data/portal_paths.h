#pragma once
// The in-app locations of single client-portal items, so every place that opens one (the overview's cards,
// the portal lists, the thread view, the workspace tabs) goes to the same text:
//
//   if (const auto location = PortalPaths::approval(row.id)) router->go(*location);
//
// Ids come from the service: one that cannot stand as a path segment (empty, "a/b?x", a dot segment,
// characters beyond [A-Za-z0-9_.~-]) or that reads "null" (the text form of an absent id) gives none, and
// the row or link that would open it stays inert. The list locations ("/client-portal/invoices", ...) are
// fixed texts the screens use directly.
#include <QString>
#include <optional>

namespace tallowen {

struct PortalPaths {
    // "/client-portal/projects/<id>", or ".../<id>/<tab>" with a tab ("milestones").
    static std::optional<QString> project(const QString& id, const std::optional<QString>& tab = std::nullopt);
    static std::optional<QString> changeRequest(const QString& id);  // "/client-portal/change-requests/<id>"
    static std::optional<QString> approval(const QString& id);       // "/client-portal/approvals/<id>"
    static std::optional<QString> discussion(const QString& id);     // "/client-portal/discussions/<id>"
    static std::optional<QString> invoice(const QString& id);        // "/client-portal/invoices/<id>"
    static std::optional<QString> invoiceEdit(const QString& id);    // "/client-portal/invoices/<id>/edit"
    static std::optional<QString> quote(const QString& id);          // "/client-portal/quotes/<id>"

    // Whether an id may go into a location: Routes::isSafeId, and not "null".
    static bool isOpenable(const QString& id);
};

}  // namespace tallowen
