#pragma once
// The observable values over the portal's quotes and invoices: a page per query and one document per id,
// fetched when first watched and dropped when nothing watches them. Screens invalidate them after writes.
#include <QString>
#include <optional>

#include "core/state/state.h"
#include "features/portal/data/portal_invoices_api.h"
#include "features/portal/data/portal_quotes_api.h"

namespace tallowen {

extern const FutureProviderFamily<QuotePage, QuoteQuery> portalQuotesProvider;
TALLOWEN_EXTERN_FUTURE_FAMILY(portalQuotesProvider);
// By quote id.
extern const FutureProviderFamily<QuoteDetail, QString> portalQuoteProvider;
TALLOWEN_EXTERN_FUTURE_FAMILY(portalQuoteProvider);
extern const FutureProviderFamily<InvoicePage, InvoiceQuery> portalInvoicesProvider;
TALLOWEN_EXTERN_FUTURE_FAMILY(portalInvoicesProvider);
// By invoice id.
extern const FutureProviderFamily<InvoiceDetail, QString> portalInvoiceProvider;
TALLOWEN_EXTERN_FUTURE_FAMILY(portalInvoiceProvider);

// After a write of an invoice or a payment: every value that shows an invoice's figures reads again (the
// invoice lists, the invoice of `invoiceId` when given, the balances of the clients' workspaces and the
// overview's overdue invoices), wherever it shows.
void invalidateInvoiceFigures(Container& container, const std::optional<QString>& invoiceId = std::nullopt);

}  // namespace tallowen
