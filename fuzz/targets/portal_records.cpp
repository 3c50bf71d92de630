// The readers of the portal's quotes, invoices, change requests, approval requests and audit log, the
// typed parts of an audit target, and the totals of the lines read.
// Promises: only an approval's linked item may refuse (JsonError); two readings of the same JSON are equal;
// a target that is not blank gives at least one part; a discount lies within 0 and the subtotal (0 for a
// subtotal below 0), and a partial payment within 0 and the total.
#include <QByteArray>
#include <cmath>
#include <optional>
#include <string>
#include <string_view>

#include "core/json/json_error.h"
#include "core/json/json_reader.h"
#include "core/network/api_envelope.h"
#include "features/portal/data/portal_approvals_api.h"
#include "features/portal/data/portal_audit_api.h"
#include "features/portal/data/portal_change_requests_api.h"
#include "features/portal/data/portal_invoices_api.h"
#include "features/portal/data/portal_quotes_api.h"
#include "fuzz/fuzz_target.h"

namespace tallowen::fuzz {
namespace {

constexpr const char* kTarget = "portal_records";

void checkTotals(const QList<DocumentLineItem>& items, DiscountType type, double discount, double tax) {
    QList<DocumentLine> lines;
    for (const DocumentLineItem& item : items) lines.push_back({item.description, item.quantity, item.rate});
    const DocumentTotals totals = computeTotals(lines, type, discount, tax);
    if (std::isfinite(totals.subtotal) && std::isfinite(totals.discountAmount)) {
        FUZZ_CHECK(totals.discountAmount >= 0);
        FUZZ_CHECK(totals.discountAmount <= std::max(totals.subtotal, 0.0));
    }
    const double paid = resolvePaid(PaymentStatus::partiallyPaid, totals.total, discount);
    if (std::isfinite(totals.total) && std::isfinite(discount)) FUZZ_CHECK(paid >= 0 && paid <= std::max(totals.total, 0.0));
}

void readAll(const JsonValue& json, const JsonValue& twin) {
    const QuotePage quotes = PortalQuotesApi::readPage(json);
    FUZZ_CHECK(quotes == PortalQuotesApi::readPage(twin));
    const QuoteDetail quote = PortalQuotesApi::readDetail(json);
    FUZZ_CHECK(quote == PortalQuotesApi::readDetail(twin));
    checkTotals(quote.lines, quote.discountType, quote.discountValue, quote.taxRate);
    const InvoicePage invoices = PortalInvoicesApi::readPage(json);
    FUZZ_CHECK(invoices == PortalInvoicesApi::readPage(twin));
    FUZZ_CHECK(PortalInvoicesApi::readDetail(json) == PortalInvoicesApi::readDetail(twin));

    const ChangeRequestPage requests = PortalChangeRequestsApi::readPage(json);
    FUZZ_CHECK(requests == PortalChangeRequestsApi::readPage(twin));
    FUZZ_CHECK(PortalChangeRequestsApi::readChangeRequest(json) == PortalChangeRequestsApi::readChangeRequest(twin));
    FUZZ_CHECK(PortalChangeRequestsApi::readBillable(asJsonList(json)) == PortalChangeRequestsApi::readBillable(asJsonList(twin)));
    FUZZ_CHECK(PortalChangeRequestsApi::readLinkableTasks(asJsonList(json)) ==
               PortalChangeRequestsApi::readLinkableTasks(asJsonList(twin)));

    FUZZ_CHECK(readOrRefuse([&] { return PortalApprovalsApi::readPage(json); }) ==
               readOrRefuse([&] { return PortalApprovalsApi::readPage(twin); }));
    FUZZ_CHECK(PortalApprovalsApi::readOptions(json) == PortalApprovalsApi::readOptions(twin));

    const AuditPage audit = PortalAuditApi::readPage(json);
    FUZZ_CHECK(audit == PortalAuditApi::readPage(twin));
    for (const AuditEntry& entry : audit.items) {
        const QList<AuditChip> chips = parseAuditTarget(entry);
        FUZZ_CHECK(chips.isEmpty() == entry.target.trimmed().isEmpty());
        FUZZ_CHECK(chips == parseAuditTarget(entry));
    }
}

}  // namespace

int portal_records(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    forEachRecordPlace(text, readAll);
    return 0;
}

}  // namespace tallowen::fuzz
