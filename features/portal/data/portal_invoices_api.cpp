/*
 * Turns calls on portal invoices into HTTP requests and the replies into invoice values. Calls
 * build their path from one base path and their query or JSON body with static builders, then pass
 * both to the HTTP client they hold. Page and detail replies go to static readers, which treat a
 * body that is not a map as an empty one. The subtotal, discount, tax and total sent with a draft
 * are computed here from its lines, so they agree with each other. No call leaves state behind for
 * the next one.
 */
#include "features/portal/data/portal_invoices_api.h"

#include <array>

#include "core/network/api_call.h"
#include "core/network/api_envelope.h"
#include "core/network/http_client.h"
#include "core/network/network_providers.h"
#include "features/portal/data/portal_document_json.h"
#include "features/portal/data/portal_queries.h"
#include "features/portal/data/portal_readers.h"

namespace tallowen {

namespace {

const QString kInvoices = QStringLiteral("/api/v1/clients/portal/invoices");

// The id goes through `encodePathSegment`, while `tail` is appended as it stands. A tail therefore
// has to bring its own leading slash and contain nothing that needs encoding.
QString invoicePath(const QString& id, const char* tail = "") {
    return kInvoices + u'/' + encodePathSegment(id) + QLatin1String(tail);
}

// The first entry is what `parseInvoiceWire` falls back to, so `draft` must stay first. A status
// added to the enum must be added here too, or its text would be read as `draft`.
constexpr std::array kInvoiceStatuses = {InvoiceStatus::draft, InvoiceStatus::sent, InvoiceStatus::pending,
                                         InvoiceStatus::overdue, InvoiceStatus::cancelled};
// `unpaid` must stay first: a payment status that cannot be read then counts as not paid.
constexpr std::array kPaymentStatuses = {PaymentStatus::unpaid, PaymentStatus::partiallyPaid, PaymentStatus::paid};

// Compares the text with `wireText` of each value, so reading and writing share one spelling. The
// match is exact: "Paid" finds nothing and gives the first value, as does a value that is not a
// string. The array must have at least one entry.
template <class E, std::size_t N>
E parseInvoiceWire(const JsonValue& value, const std::array<E, N>& values) {
    if (!value.isString()) return values[0];
    const QString text = value.toString();
    for (E e : values) {
        if (wireText(e) == text) return e;
    }
    return values[0];
}

// Holds what a create and an update have in common; `createBody` adds its own keys to the result.
// The totals are computed once, before anything is written, and all four computed figures come
// from that one result.
OrderedJson draftJson(const InvoiceDraft& draft) {
    const DocumentTotals totals = computeTotals(draft.lines, draft.discountType, draft.discountValue, draft.taxRate);
    JsonObjectWriter body;
    // A project name of nothing but spaces is left out of the body instead of being sent as an
    // empty text.
    const QString project = draft.projectName.trimmed();
    if (!project.isEmpty()) body.set("projectName", project);
    body.set("amount", totals.total).set("currency", draft.currency);
    body.setOptional("dueDate", draft.dueDate);
    body.set("notes", draft.notes).set("lineItems", portal_documents::linesJson(draft.lines));
    body.set("taxRate", draft.taxRate).set("taxAmount", totals.taxAmount);
    // The discount value goes out as entered, only the discount amount is bounded: a fixed 100 on
    // a subtotal of 80 sends 100 as "discountValue" and 80 as "discountAmount".
    body.set("discountType", wireText(draft.discountType)).set("discountValue", draft.discountValue);
    body.set("discountAmount", totals.discountAmount).set("subtotal", totals.subtotal);
    return std::move(body).take();
}

}  // namespace

QString wireText(InvoiceStatus status) {
    switch (status) {
    case InvoiceStatus::draft: return QStringLiteral("draft");
    case InvoiceStatus::sent: return QStringLiteral("sent");
    case InvoiceStatus::pending: return QStringLiteral("pending");
    case InvoiceStatus::overdue: return QStringLiteral("overdue");
    case InvoiceStatus::cancelled: return QStringLiteral("cancelled");
    }
    // Only a value outside the enumerators gets here, such as a cast integer. Because the switch
    // has no default, a compiler can warn when a new status has no case.
    return QStringLiteral("draft");
}

QString wireText(PaymentStatus status) {
    switch (status) {
    case PaymentStatus::unpaid: return QStringLiteral("unpaid");
    case PaymentStatus::partiallyPaid: return QStringLiteral("partially_paid");
    case PaymentStatus::paid: return QStringLiteral("paid");
    }
    return QStringLiteral("unpaid");
}

InvoiceStatus parseInvoiceStatus(const JsonValue& value) {
    return parseInvoiceWire(value, kInvoiceStatuses);
}

PaymentStatus parsePaymentStatus(const JsonValue& value) {
    return parseInvoiceWire(value, kPaymentStatuses);
}

// With a total of 120, a partial payment typed as 150 gives 120 and one typed as -5 gives 0. The
// typed amount is ignored for the other two statuses, and `paid` returns the total unbounded, even
// a negative one.
double resolvePaid(PaymentStatus status, double total, double typed) {
    switch (status) {
    case PaymentStatus::paid: return total;
    case PaymentStatus::unpaid: return 0;
    case PaymentStatus::partiallyPaid: return boundedToZeroAnd(typed, total);
    }
    return 0;
}

const Provider<std::shared_ptr<PortalInvoicesApi>> portalInvoicesApiProvider(
    [](Ref ref) { return std::make_shared<PortalInvoicesApi>(ref.watch(dioProvider)); },
    ProviderOptions{.autoDispose = false, .name = "portalInvoicesApiProvider"});

PortalInvoice PortalInvoicesApi::readInvoice(const JsonValue& item) {
    // An entry that is not a map still yields an invoice, made of what the readers give for absent
    // keys, so a list keeps its length. The call repeats itself once, since the empty object
    // passes this test.
    if (!item.isObject()) return readInvoice(emptyJsonObject());
    PortalInvoice invoice;
    portal_documents::readListFields(invoice, item);
    invoice.number = portalText(item["invoiceNumber"]);
    invoice.status = parseInvoiceStatus(item["status"]);
    invoice.payment = parsePaymentStatus(item["paymentStatus"]);
    invoice.paidAmount = portalAmount(item["paidAmount"]);
    invoice.dueDate = portalDate(item["dueDate"]);
    invoice.isOverdue = portalFlag(item["isOverdue"]);
    return invoice;
}

InvoiceDetail PortalInvoicesApi::readDetail(const JsonValue& body) {
    const JsonValue map = body.isObject() ? body : emptyJsonObject();
    InvoiceDetail detail;
    // The cast selects the `DocumentParts` base, so this assignment fills the inherited fields
    // only. The fields that `InvoiceDetail` adds are set below, from the same map.
    static_cast<DocumentParts&>(detail) = portal_documents::documentPartsOf(map);
    detail.invoice = readInvoice(map);
    detail.sentAt = portalDate(map["sentAt"]);
    detail.paidAt = portalDate(map["paidAt"]);
    detail.updatedAt = portalDate(map["updatedAt"]);
    detail.paymentProofUrl = portalOptionalText(map["paymentProofUrl"]);
    return detail;
}

InvoicePage PortalInvoicesApi::readPage(const JsonValue& body) {
    const JsonValue map = body.isObject() ? body : emptyJsonObject();
    InvoicePage page;
    page.items = mapEach(asJsonList(map["invoices"]), &PortalInvoicesApi::readInvoice);
    page.total = portalInt(map["total"]);
    const JsonValue totals = map["totals"];
    // Without a "totals" map the field stays unset, which a caller can tell apart from totals of
    // zero.
    if (totals.isObject()) {
        // Filled by position: the order has to stay invoiced, paid, outstanding, because swapped
        // amounts would still compile.
        page.totals = InvoiceTotals{portalAmount(totals["totalInvoiced"]), portalAmount(totals["totalPaid"]),
                                    portalAmount(totals["totalOutstanding"])};
    }
    return page;
}

HttpQuery PortalInvoicesApi::listQuery(const InvoiceQuery& query) {
    HttpQuery out = portalPageQuery(query.page, query.limit, query.search);
    // A filter is sent when it is set, even if its text is empty; to leave a filter out it has to
    // be `nullopt`.
    if (query.status) out.append({QStringLiteral("status"), *query.status});
    if (query.payment) out.append({QStringLiteral("paymentStatus"), *query.payment});
    if (query.clientId) out.append({QStringLiteral("clientId"), *query.clientId});
    // Pairs the sort names of `InvoiceQuery` with the column names the service takes. A column
    // that can be sorted by needs an entry here. The list is built on the first call and then
    // reused.
    static const QList<std::pair<QString, QString>> columns{{QStringLiteral("invoice"), QStringLiteral("invoice_no")},
                                                            {QStringLiteral("client"), QStringLiteral("client_name")},
                                                            {QStringLiteral("amount"), QStringLiteral("amount")},
                                                            {QStringLiteral("issued"), QStringLiteral("created_at")},
                                                            {QStringLiteral("due"), QStringLiteral("due_date")}};
    portal_documents::addDocumentSort(out, columns, query.sort, query.descending);
    return out;
}

QByteArray PortalInvoicesApi::body(const InvoiceDraft& draft) {
    return toJsonBytes(draftJson(draft));
}

QByteArray PortalInvoicesApi::createBody(const InvoiceDraft& draft) {
    OrderedJson json = draftJson(draft);
    // With both ids set, only the change request's is sent. With neither, the body carries no such
    // key and is still built.
    if (draft.changeRequestId) json["changeRequestId"] = jsonOf(*draft.changeRequestId);
    else if (draft.clientId) json["clientId"] = jsonOf(*draft.clientId);
    json["status"] = jsonOf(wireText(draft.status));
    return toJsonBytes(json);
}

QByteArray PortalInvoicesApi::paymentBody(PaymentStatus status, double paidAmount,
                                          const std::optional<PaymentProof>& proof) {
    JsonObjectWriter body;
    // The amount is written as given, with no check against the status or a total. `resolvePaid`
    // does the bounding and has to be applied before.
    body.set("paymentStatus", wireText(status)).set("paidAmount", paidAmount);
    if (proof) {
        JsonObjectWriter file;
        file.set("fileName", proof->fileName).set("fileType", proof->fileType).set("fileData", proof->dataUrl);
        body.setObject("proof", std::move(file));
    } else {
        // Without a proof the key is still written, as null, so the body has the same three keys
        // either way.
        body.set("proof", nullptr);
    }
    return body.toBytes();
}

QCoro::Task<InvoicePage> PortalInvoicesApi::list(InvoiceQuery query) const {
    const HttpResponse reply = co_await apiCall(client_, "GET", kInvoices, listQuery(query));
    co_return readPage(ApiEnvelope::bodyMap(reply));
}

QCoro::Task<InvoiceDetail> PortalInvoicesApi::get(QString id) const {
    const HttpResponse reply = co_await apiCall(client_, "GET", invoicePath(id));
    co_return readDetail(ApiEnvelope::bodyMap(reply));
}

// Takes only the new id and number from the reply; the rest of the stored invoice has to be read
// with `get`.
QCoro::Task<CreatedDocument> PortalInvoicesApi::create(InvoiceDraft draft) const {
    const HttpResponse reply = co_await apiCall(client_, "POST", kInvoices, HttpQuery(), createBody(draft));
    const JsonValue map = ApiEnvelope::bodyMap(reply);
    co_return CreatedDocument{portalId(map["id"]), portalText(map["invoiceNumber"])};
}

// Not a coroutine itself: the body is built at once and the task of `apiWrite` is handed to the
// caller, so a failure shows when that task is awaited.
QCoro::Task<> PortalInvoicesApi::update(QString id, InvoiceDraft draft) const {
    return apiWrite(client_, "PUT", invoicePath(id), HttpQuery(), body(draft));
}

// Uses the same method and path as `update` but sends the status alone. The body of `update` has
// no status key, so saving an edited draft does not send one.
QCoro::Task<> PortalInvoicesApi::setStatus(QString id, InvoiceStatus status) const {
    JsonObjectWriter json;
    json.set("status", wireText(status));
    return apiWrite(client_, "PUT", invoicePath(id), HttpQuery(), json.toBytes());
}

QCoro::Task<> PortalInvoicesApi::send(QString id) const {
    return apiWrite(client_, "POST", invoicePath(id, "/send"));
}

QCoro::Task<> PortalInvoicesApi::recordPayment(QString id, PaymentStatus status, double paidAmount,
                                               std::optional<PaymentProof> proof) const {
    return apiWrite(client_, "PUT", invoicePath(id, "/payment"), HttpQuery(), paymentBody(status, paidAmount, proof));
}

QCoro::Task<> PortalInvoicesApi::remove(QString id) const {
    return apiWrite(client_, "DELETE", invoicePath(id));
}

QCoro::Task<QString> PortalInvoicesApi::duplicate(QString id) const {
    const HttpResponse reply = co_await apiCall(client_, "POST", invoicePath(id, "/duplicate"));
    co_return portalText(ApiEnvelope::bodyMap(reply)["invoiceNumber"]);
}

QCoro::Task<QByteArray> PortalInvoicesApi::download(QString id) const {
    return portal_documents::downloadBytes(client_, invoicePath(id, "/download"));
}

}  // namespace tallowen
