/*
 * Turns portal quotes between the service's JSON and the app's records, and makes the HTTP calls
 * that carry them. A reading call awaits apiCall, unwraps the reply with ApiEnvelope::bodyMap and
 * hands the map to a static reader, which fills gaps with defaults. A saving call goes the other
 * way: the draft becomes JSON bytes first and is then sent. The helpers in portal_documents hold
 * the parts not tied to quotes, such as line items, sort parameters and byte downloads. The only
 * member state is the shared HTTP client, so the calls need no particular order.
 */
#include "features/portal/data/portal_quotes_api.h"

#include "core/json/record_json.h"
#include "core/network/api_call.h"
#include "core/network/api_envelope.h"
#include "core/network/http_client.h"
#include "core/network/network_providers.h"
#include "features/portal/data/portal_document_json.h"
#include "features/portal/data/portal_queries.h"
#include "features/portal/data/portal_readers.h"

namespace tallowen {

namespace portal_documents {

// Only null or absent gives "usd". An empty text is kept as it came, and the case is not changed,
// so "EUR" and "eur" stay different values.
QString currencyOf(const JsonValue& item) {
    const JsonValue currency = item["currency"];
    return currency.isNullOrAbsent() ? QStringLiteral("usd") : record_json::textFormOf(currency);
}

// The flat key wins whenever it is present, even as an empty text; the nested client is looked at
// only when "clientName" is null or absent. A "client" that is no map passes through portalMap and
// portalField as absent and ends as an empty name.
QString clientNameOf(const JsonValue& item) {
    const JsonValue name = item["clientName"];
    if (!name.isNullOrAbsent()) return portalText(name);
    return portalText(portalField(portalMap(item["client"]), "name"));
}

// The null check has to come before portalId, which would turn a missing id into the text "null"
// and make it look like a real one.
std::optional<QString> clientIdOf(const JsonValue& item) {
    const JsonValue id = item["clientId"];
    if (id.isNullOrAbsent()) return std::nullopt;
    return portalId(id);
}

namespace {

DocumentClient clientOf(const JsonValue& detail) {
    const JsonValue client = portalMap(detail["client"]);
    // The values are matched to the fields by position, so this order must follow the declaration
    // of DocumentClient. Most of them are texts, and a swap would compile without complaint.
    return {portalText(portalField(client, "address")), portalText(portalField(client, "companyName")),
            portalText(portalField(client, "email")), portalText(portalField(client, "name")),
            portalText(portalField(client, "phone"))};
}

// Any map counts as a change request, even an empty one: its number and title are then empty and
// its id reads as "null". Everything else, a plain id text included, gives none.
std::optional<DocumentChangeRequest> quoteChangeRequestOf(const JsonValue& detail) {
    const JsonValue cr = detail["changeRequest"];
    if (!cr.isObject()) return std::nullopt;
    return DocumentChangeRequest{portalId(cr["id"]), portalText(cr["number"]), portalText(cr["title"])};
}

// None covers three cases alike: no map under "createdBy", no name in it, and an empty name.
std::optional<QString> createdByOf(const JsonValue& detail) {
    const JsonValue by = detail["createdBy"];
    if (!by.isObject()) return std::nullopt;
    return portalOptionalText(by["name"]);
}

QList<DocumentLineItem> linesOf(const JsonValue& detail) {
    QList<DocumentLineItem> lines;
    // Each line keeps the amount the service sent; it is not worked out again from quantity and
    // rate. An unreadable figure becomes 0.0 and the line stays in the list, so the positions
    // match those of the reply.
    for (const JsonValue& line : asJsonList(detail["lineItems"])) {
        lines.push_back({portalAmount(line["amount"]), portalText(line["description"]),
                         portalAmount(line["quantity"]), portalAmount(line["rate"])});
    }
    return lines;
}

}  // namespace

// Subtotal, tax and discount are copied one by one from the reply and not checked against the
// lines or each other. What the user sees is therefore the service's own arithmetic, rounding
// included.
DocumentParts documentPartsOf(const JsonValue& detail) {
    DocumentParts parts;
    parts.changeRequest = quoteChangeRequestOf(detail);
    parts.client = clientOf(detail);
    parts.createdBy = createdByOf(detail);
    parts.notes = portalText(detail["notes"]);
    parts.lines = linesOf(detail);
    parts.subtotal = portalAmount(detail["subtotal"]);
    parts.taxRate = portalAmount(detail["taxRate"]);
    parts.taxAmount = portalAmount(detail["taxAmount"]);
    parts.discountType = parseDiscountType(detail["discountType"]);
    parts.discountValue = portalAmount(detail["discountValue"]);
    parts.discountAmount = portalAmount(detail["discountAmount"]);
    return parts;
}

// Outgoing lines take their amount from lineAmount at the moment of writing, so it follows the
// quantity and rate sent beside it. The list order is kept, and a line with an empty description
// is still written.
OrderedJson linesJson(const QList<DocumentLine>& lines) {
    OrderedJson array = OrderedJson::array();
    for (const DocumentLine& line : lines) {
        JsonObjectWriter item;
        item.set("description", line.description.trimmed()).set("quantity", line.quantity);
        item.set("rate", line.rate).set("amount", lineAmount(line));
        array.push_back(std::move(item).take());
    }
    return array;
}

void addDocumentSort(HttpQuery& query, const QList<std::pair<QString, QString>>& columns, const QString& key,
                     bool descending) {
    // Creation time is the starting value and stays when the key matches no column, so an unknown
    // or empty key still gives a valid sort. The loop runs to the end, so with a repeated column
    // the last entry would win.
    QString sortBy = QStringLiteral("created_at");
    for (const auto& [column, field] : columns) {
        if (column == key) sortBy = field;
    }
    query.append({QStringLiteral("sortBy"), sortBy});
    query.append({QStringLiteral("sortOrder"), descending ? QStringLiteral("desc") : QStringLiteral("asc")});
}

// Client and path are taken by value because the coroutine keeps its own copies across the wait;
// references could outlive what the caller passed.
QCoro::Task<QByteArray> downloadBytes(std::shared_ptr<HttpClient> client, QString path) {
    RequestOptions options;
    options.responseType = ResponseType::Bytes;
    options.noCache = true;
    const HttpResponse reply = co_await apiCall(std::move(client), "GET", path, HttpQuery(), std::nullopt, std::move(options));
    // The reply goes through exportReplyBytes instead of being returned directly, since a refusal
    // can arrive with status 200 and must not be taken for file content.
    co_return exportReplyBytes(reply);
}

}  // namespace portal_documents

namespace {

const QString kQuotes = QStringLiteral("/api/v1/clients/portal/quotes");

// Only the id is encoded. The tail is appended as it stands, so it must bring its own slash:
// "/status" gives ".../quotes/{id}/status", and the default gives the quote itself.
QString quotePath(const QString& id, const char* tail = "") {
    return kQuotes + u'/' + encodePathSegment(id) + QLatin1String(tail);
}

// parseQuoteStatus searches this list, so a new status has to be added here as well as to
// wireText; left out here, it would be sent correctly but read back as draft.
constexpr std::array kQuoteStatuses = {QuoteStatus::draft, QuoteStatus::sent, QuoteStatus::accepted,
                                       QuoteStatus::declined, QuoteStatus::expired};

}  // namespace

QString wireText(QuoteStatus status) {
    switch (status) {
    case QuoteStatus::draft: return QStringLiteral("draft");
    case QuoteStatus::sent: return QStringLiteral("sent");
    case QuoteStatus::accepted: return QStringLiteral("accepted");
    case QuoteStatus::declined: return QStringLiteral("declined");
    case QuoteStatus::expired: return QStringLiteral("expired");
    }
    // Reached only by a value outside the enumerators, such as one cast from a number.
    return QStringLiteral("draft");
}

// The comparison is exact: "sent" gives sent, while "Sent", an unknown text or a value that is no
// text gives draft.
QuoteStatus parseQuoteStatus(const JsonValue& value) {
    if (!value.isString()) return QuoteStatus::draft;
    const QString text = value.toString();
    for (QuoteStatus status : kQuoteStatuses) {
        if (wireText(status) == text) return status;
    }
    return QuoteStatus::draft;
}

const Provider<std::shared_ptr<PortalQuotesApi>> portalQuotesApiProvider(
    [](Ref ref) { return std::make_shared<PortalQuotesApi>(ref.watch(dioProvider)); },
    ProviderOptions{.autoDispose = false, .name = "portalQuotesApiProvider"});

PortalQuote PortalQuotesApi::readQuote(const JsonValue& item) {
    // The second call gets an object, so this recurses only once. A broken list entry thus becomes
    // a quote made of defaults and does not fail the whole page.
    if (!item.isObject()) return readQuote(emptyJsonObject());
    PortalQuote quote;
    portal_documents::readListFields(quote, item);
    quote.number = portalText(item["quoteNumber"]);
    quote.status = parseQuoteStatus(item["status"]);
    quote.validUntil = portalDate(item["validUntil"]);
    return quote;
}

QuoteDetail PortalQuotesApi::readDetail(const JsonValue& body) {
    const JsonValue map = body.isObject() ? body : emptyJsonObject();
    QuoteDetail detail;
    // The cast assigns only the inherited document fields. The quote member is filled separately
    // below from the same map, because the reply keeps both sets of keys on one level.
    static_cast<DocumentParts&>(detail) = portal_documents::documentPartsOf(map);
    detail.quote = readQuote(map);
    return detail;
}

QuotePage PortalQuotesApi::readPage(const JsonValue& body) {
    const JsonValue map = body.isObject() ? body : emptyJsonObject();
    QuotePage page;
    page.items = mapEach(asJsonList(map["quotes"]), &PortalQuotesApi::readQuote);
    // A count sent as a text ("12") is still the count: the invoices list reads it the same way.
    page.total = portalInt(map["total"]);
    const JsonValue totals = map["totals"];
    // Totals stay none when the reply has no such map, which callers can tell apart from totals of
    // zero. Inside a map, a missing figure reads as 0.0.
    if (totals.isObject()) {
        page.totals = QuoteTotals{portalAmount(totals["totalQuoted"]), portalAmount(totals["totalAccepted"]),
                                  portalAmount(totals["totalPending"])};
    }
    return page;
}

HttpQuery PortalQuotesApi::listQuery(const QuoteQuery& query) {
    HttpQuery out = portalPageQuery(query.page, query.limit, query.search);
    // The status is passed on as given, without a check against QuoteStatus; with none the
    // parameter is left out and the list is not narrowed.
    if (query.status) out.append({QStringLiteral("status"), *query.status});
    // Pairs the table's column keys with the service's sort fields. "issued" leads to the same
    // field as the fallback, so sorting by it equals sorting by an unknown key.
    static const QList<std::pair<QString, QString>> columns{{QStringLiteral("quote"), QStringLiteral("quote_no")},
                                                            {QStringLiteral("client"), QStringLiteral("client_name")},
                                                            {QStringLiteral("amount"), QStringLiteral("amount")},
                                                            {QStringLiteral("issued"), QStringLiteral("created_at")},
                                                            {QStringLiteral("validUntil"), QStringLiteral("valid_until")}};
    portal_documents::addDocumentSort(out, columns, query.sort, query.descending);
    return out;
}

QByteArray PortalQuotesApi::createBody(const QuoteDraft& draft) {
    JsonObjectWriter body;
    // At most one of the two ids is sent, and the change request wins: a draft with both loses its
    // clientId here.
    if (draft.changeRequestId) body.set("changeRequestId", *draft.changeRequestId);
    else if (draft.clientId) body.set("clientId", *draft.clientId);
    // A name of blanks only is left out of the body, while "  Site  " is sent as "Site".
    const QString project = draft.projectName.trimmed();
    if (!project.isEmpty()) body.set("projectName", project);
    body.set("currency", draft.currency);
    body.setOptional("validUntil", draft.validUntil);
    body.set("notes", draft.notes).set("status", wireText(draft.status));
    body.set("lineItems", portal_documents::linesJson(draft.lines));
    body.set("taxRate", draft.taxRate).set("discountType", wireText(draft.discountType));
    body.set("discountValue", draft.discountValue);
    return body.toBytes();
}

QCoro::Task<QuotePage> PortalQuotesApi::list(QuoteQuery query) const {
    const HttpResponse reply = co_await apiCall(client_, "GET", kQuotes, listQuery(query));
    co_return readPage(ApiEnvelope::bodyMap(reply));
}

QCoro::Task<QuoteDetail> PortalQuotesApi::get(QString id) const {
    const HttpResponse reply = co_await apiCall(client_, "GET", quotePath(id));
    co_return readDetail(ApiEnvelope::bodyMap(reply));
}

QCoro::Task<CreatedDocument> PortalQuotesApi::create(QuoteDraft draft) const {
    const HttpResponse reply = co_await apiCall(client_, "POST", kQuotes, HttpQuery(), createBody(draft));
    const JsonValue map = ApiEnvelope::bodyMap(reply);
    // The body is read leniently, so a reply without an id still counts as success and gives the
    // text "null" as the id.
    co_return CreatedDocument{portalId(map["id"]), portalText(map["quoteNumber"])};
}

QCoro::Task<> PortalQuotesApi::setStatus(QString id, QuoteStatus status) const {
    JsonObjectWriter body;
    body.set("status", wireText(status));
    // No co_await here: the body is turned into bytes first, and the task of apiWrite is handed
    // straight to the caller, along with its outcome.
    return apiWrite(client_, "PUT", quotePath(id, "/status"), HttpQuery(), body.toBytes());
}

QCoro::Task<> PortalQuotesApi::remove(QString id) const {
    return apiWrite(client_, "DELETE", quotePath(id));
}

QCoro::Task<QString> PortalQuotesApi::duplicate(QString id) const {
    const HttpResponse reply = co_await apiCall(client_, "POST", quotePath(id, "/duplicate"));
    co_return portalText(ApiEnvelope::bodyMap(reply)["quoteNumber"]);
}

QCoro::Task<QByteArray> PortalQuotesApi::download(QString id) const {
    return portal_documents::downloadBytes(client_, quotePath(id, "/download"));
}

}  // namespace tallowen
