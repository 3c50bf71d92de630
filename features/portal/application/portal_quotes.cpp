#include "features/portal/application/portal_quotes.h"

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

}  // namespace tallowen
