/*
 * Fetches quotes and invoices per query or per id, and holds the one place that knows which
 * fetched values an invoice write makes stale.
 */
#include "features/portal/application/portal_quotes.h"

#include "features/portal/application/portal_clients.h"
#include "features/portal/application/portal_overview.h"

namespace tallowen {

const FutureProviderFamily<QuotePage, QuoteQuery> portalQuotesProvider(
    [](Ref ref, QuoteQuery query) -> QCoro::Task<QuotePage> {
        const auto api = ref.watch(portalQuotesApiProvider);
        co_return co_await api->list(query);
    },
    ProviderOptions{.name = "portalQuotesProvider"});

const FutureProviderFamily<QuoteDetail, QString> portalQuoteProvider(
    [](Ref ref, QString id) -> QCoro::Task<QuoteDetail> {
        const auto api = ref.watch(portalQuotesApiProvider);
        co_return co_await api->get(id);
    },
    ProviderOptions{.name = "portalQuoteProvider"});

const FutureProviderFamily<InvoicePage, InvoiceQuery> portalInvoicesProvider(
    [](Ref ref, InvoiceQuery query) -> QCoro::Task<InvoicePage> {
        const auto api = ref.watch(portalInvoicesApiProvider);
        co_return co_await api->list(query);
    },
    ProviderOptions{.name = "portalInvoicesProvider"});

const FutureProviderFamily<InvoiceDetail, QString> portalInvoiceProvider(
    [](Ref ref, QString id) -> QCoro::Task<InvoiceDetail> {
        const auto api = ref.watch(portalInvoicesApiProvider);
        co_return co_await api->get(id);
    },
    ProviderOptions{.name = "portalInvoiceProvider"});

void invalidateInvoiceFigures(Container& container, const std::optional<QString>& invoiceId) {
    // A changed amount or status can move an invoice in or out of a list under any filter, so
    // every fetched page goes, not just the one on screen.
    container.invalidateFamily(&portalInvoicesProvider);
    // Other invoices keep their data. Without an id no single invoice is read again, so a caller
    // that knows it should pass it.
    if (invoiceId) container.invalidate(*portalInvoiceProvider(*invoiceId));
    container.invalidateFamily(&portalClientWorkspaceProvider);
    // Overview entries are keyed by widget sets, which say nothing about invoices.
    container.invalidateFamily(&portalOverviewProvider);
}

}  // namespace tallowen
