#pragma once
// The portal's invoices ("/api/v1/clients/portal/invoices", camel-case keys): bills for a client
// organization with a document status, a payment status, the paid amount and an optional proof. Unlike a
// quote, an invoice is sent with its totals, computed from its lines.
#include <QByteArray>
#include <QCoroTask>
#include <QDate>
#include <QDateTime>
#include <QHashFunctions>
#include <QList>
#include <QString>
#include <memory>
#include <optional>
#include <utility>

#include "core/state/providers.h"
#include "features/portal/data/portal_documents.h"
#include "features/portal/data/portal_quotes_api.h"

namespace tallowen {

class HttpClient;
class JsonValue;

// Wire texts are the names; anything else reads as `draft`.
enum class InvoiceStatus { draft, sent, pending, overdue, cancelled };
// Wire texts "unpaid", "partially_paid", "paid"; anything else (the name "partiallyPaid" too) is `unpaid`.
enum class PaymentStatus { unpaid, partiallyPaid, paid };
QString wireText(InvoiceStatus status);
QString wireText(PaymentStatus status);
InvoiceStatus parseInvoiceStatus(const JsonValue& value);
PaymentStatus parsePaymentStatus(const JsonValue& value);

// One invoice as lists show it.
struct PortalInvoice {
    QString id;
    QString number;                            // "invoiceNumber"
    double amount = 0;                         // the invoice total
    QString currency;                          // as sent, "usd" when absent or null
    InvoiceStatus status = InvoiceStatus::draft;
    PaymentStatus payment = PaymentStatus::unpaid;  // "paymentStatus"
    double paidAmount = 0;
    std::optional<QString> projectName;
    std::optional<QDateTime> dueDate;
    std::optional<QDateTime> createdAt;
    std::optional<QString> changeRequestNumber;
    std::optional<QString> serviceName;
    std::optional<QString> clientId;
    QString clientName;                        // "clientName", else "client"."name"
    bool isOverdue = false;
    friend bool operator==(const PortalInvoice&, const PortalInvoice&) = default;
};

// An invoice with everything its page and editor need.
struct InvoiceDetail : DocumentParts {
    PortalInvoice invoice;
    std::optional<QDateTime> sentAt;
    std::optional<QDateTime> paidAt;
    std::optional<QDateTime> updatedAt;
    std::optional<QString> paymentProofUrl;  // the stored proof file
    friend bool operator==(const InvoiceDetail&, const InvoiceDetail&) = default;
};

// The key of an invoices page.
struct InvoiceQuery {
    std::optional<QString> clientId;  // one client organization's invoices
    bool descending = false;
    int limit = 20;
    int page = 1;
    std::optional<QString> payment;   // wire text of a PaymentStatus
    QString search;
    QString sort;                     // "invoice", "client", "amount", "issued", "due"; else by creation
    std::optional<QString> status;    // wire text of an InvoiceStatus
    friend bool operator==(const InvoiceQuery&, const InvoiceQuery&) = default;
    friend size_t qHash(const InvoiceQuery& q, size_t seed = 0) noexcept {
        return qHashMulti(seed, q.clientId.value_or(QString()), q.clientId.has_value(), q.descending, q.limit,
                          q.page, q.payment.value_or(QString()), q.payment.has_value(), q.search, q.sort,
                          q.status.value_or(QString()), q.status.has_value());
    }
};

struct InvoiceTotals {
    double invoiced = 0;     // "totalInvoiced"
    double paid = 0;         // "totalPaid"
    double outstanding = 0;  // "totalOutstanding"
    friend bool operator==(const InvoiceTotals&, const InvoiceTotals&) = default;
};

struct InvoicePage {
    QList<PortalInvoice> items;
    int total = 0;
    std::optional<InvoiceTotals> totals;
    friend bool operator==(const InvoicePage&, const InvoicePage&) = default;
};

// What `create` and `update` save; `update` keeps the invoice's change request, client and status.
struct InvoiceDraft {
    std::optional<QString> changeRequestId;  // create only
    std::optional<QString> clientId;         // create only, and only without a change request
    QString currency;
    DiscountType discountType = DiscountType::percentage;
    double discountValue = 0;
    std::optional<QDate> dueDate;
    QList<DocumentLine> lines;
    QString notes;
    QString projectName;
    InvoiceStatus status = InvoiceStatus::draft;  // create only
    double taxRate = 0;
};

// The proof of a recorded payment: a data URL ("data:<type>;base64,<bytes>"), the file's name and type.
struct PaymentProof {
    QString dataUrl;
    QString fileName;
    QString fileType;
    friend bool operator==(const PaymentProof&, const PaymentProof&) = default;
};

// The paid amount to record: the total for `paid`, 0 for `unpaid`, the typed amount bounded to 0..total
// for `partiallyPaid` (0 when the total is below 0).
double resolvePaid(PaymentStatus status, double total, double typed);

// Stateless; every failure reaches the caller.
class PortalInvoicesApi {
public:
    explicit PortalInvoicesApi(std::shared_ptr<HttpClient> client) : client_(std::move(client)) {}

    QCoro::Task<InvoicePage> list(InvoiceQuery query) const;
    QCoro::Task<InvoiceDetail> get(QString id) const;
    QCoro::Task<CreatedDocument> create(InvoiceDraft draft) const;
    QCoro::Task<> update(QString id, InvoiceDraft draft) const;
    // PUT on the invoice's own path.
    QCoro::Task<> setStatus(QString id, InvoiceStatus status) const;
    // Asks the service to send the invoice to its client.
    QCoro::Task<> send(QString id) const;
    QCoro::Task<> recordPayment(QString id, PaymentStatus status, double paidAmount,
                                std::optional<PaymentProof> proof = std::nullopt) const;
    QCoro::Task<> remove(QString id) const;
    // The new invoice's number.
    QCoro::Task<QString> duplicate(QString id) const;
    // The PDF the service makes; empty when the reply has no data; a refusal fails.
    QCoro::Task<QByteArray> download(QString id) const;

    // The readers and bodies of the calls above, for them and their tests.
    static PortalInvoice readInvoice(const JsonValue& item);
    static InvoiceDetail readDetail(const JsonValue& body);
    static InvoicePage readPage(const JsonValue& body);
    static QList<std::pair<QString, QString>> listQuery(const InvoiceQuery& query);
    // The body of an update; `create` adds the change request or client and the status to it.
    static QByteArray body(const InvoiceDraft& draft);
    static QByteArray createBody(const InvoiceDraft& draft);
    static QByteArray paymentBody(PaymentStatus status, double paidAmount, const std::optional<PaymentProof>& proof);

private:
    std::shared_ptr<HttpClient> client_;
};

// Kept alive; rebuilt when the HTTP client changes.
extern const Provider<std::shared_ptr<PortalInvoicesApi>> portalInvoicesApiProvider;
TALLOWEN_EXTERN_PROVIDER(portalInvoicesApiProvider);

}  // namespace tallowen
