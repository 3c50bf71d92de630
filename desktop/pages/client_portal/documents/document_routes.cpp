/*
 * Builds a new quote or invoice page from a matched address. Ids come from the path and go to the
 * page unchanged, while the two optional parameters pass through one filter that drops blank
 * values. The invoice edit page serves both creating and editing: the create route gives it no id
 * but the optional parameters, the edit route gives it the id and neither parameter.
 */
#include "desktop/pages/client_portal/documents/document_routes.h"

#include "desktop/navigation/desk_route.h"
#include "desktop/pages/client_portal/documents/document_editor.h"
#include "desktop/pages/client_portal/documents/invoice_page.h"
#include "desktop/pages/client_portal/documents/quote_page.h"

namespace tallowen {

namespace {

// A query parameter that says something; an empty one counts as absent.
std::optional<QString> given(const DeskRouteMatch& match, const char* name) {
    std::optional<QString> value = match.queryParam(QLatin1String(name));
    // Blanks alone count as absent too, while a value with any text is returned untrimmed.
    if (value && value->trimmed().isEmpty()) value.reset();
    return value;
}

}  // namespace

QWidget* deskCpQuoteCreateScreen(const DeskRouteMatch& match, Container& container) {
    return new DeskCpQuoteCreatePage(container, given(match, "changeRequestId"), given(match, "clientId"));
}

QWidget* deskCpQuoteScreen(const DeskRouteMatch& match, Container& container) {
    return new DeskCpQuotePage(container, match.param(QStringLiteral("id")));
}

QWidget* deskCpInvoiceCreateScreen(const DeskRouteMatch& match, Container& container) {
    return new DeskCpInvoiceEditPage(container, std::nullopt, given(match, "changeRequestId"), given(match, "clientId"));
}

QWidget* deskCpInvoiceEditScreen(const DeskRouteMatch& match, Container& container) {
    return new DeskCpInvoiceEditPage(container, match.param(QStringLiteral("id")), std::nullopt, std::nullopt);
}

QWidget* deskCpInvoiceScreen(const DeskRouteMatch& match, Container& container) {
    return new DeskCpInvoicePage(container, match.param(QStringLiteral("id")));
}

}  // namespace tallowen
