#pragma once
// The portal's quotes ("/api/v1/clients/portal/quotes", camel-case keys): price offers for a client
// organization, often made from a change request, moving from draft to sent and then to accepted,
// declined or expired. The records of a document's client and change request serve the invoices too.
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

namespace tallowen {

class HttpClient;
class JsonValue;

// Wire texts are the names; anything else reads as `draft`.
enum class QuoteStatus { draft, sent, accepted, declined, expired };
QString wireText(QuoteStatus status);
QuoteStatus parseQuoteStatus(const JsonValue& value);

// One quote as lists show it.
struct PortalQuote {
    QString id;
    QString number;                              // "quoteNumber"
    double amount = 0;
    QString currency;                            // as sent ("EUR" stays), "usd" when absent or null
    QuoteStatus status = QuoteStatus::draft;
    std::optional<QString> projectName;
    std::optional<QDateTime> validUntil;
    std::optional<QDateTime> createdAt;
    std::optional<QString> changeRequestNumber;
    std::optional<QString> serviceName;
    std::optional<QString> clientId;             // none when absent or null
    QString clientName;                          // "clientName", else "client"."name"
    friend bool operator==(const PortalQuote&, const PortalQuote&) = default;
};

// A quote with everything its page needs.
struct QuoteDetail : DocumentParts {
    PortalQuote quote;
    friend bool operator==(const QuoteDetail&, const QuoteDetail&) = default;
};

// The key of a quotes page.
struct QuoteQuery {
    bool descending = false;
    int limit = 20;
    int page = 1;
    QString search;
    QString sort;                   // "quote", "client", "amount", "issued", "validUntil"; else by creation
    std::optional<QString> status;  // wire text of a QuoteStatus; none for all
    friend bool operator==(const QuoteQuery&, const QuoteQuery&) = default;
    friend size_t qHash(const QuoteQuery& q, size_t seed = 0) noexcept {
        return qHashMulti(seed, q.descending, q.limit, q.page, q.search, q.sort, q.status.has_value(),
                          q.status.value_or(QString()));
    }
};

struct QuoteTotals {
    double quoted = 0;    // "totalQuoted"
    double accepted = 0;  // "totalAccepted"
    double pending = 0;   // "totalPending"
    friend bool operator==(const QuoteTotals&, const QuoteTotals&) = default;
};

struct QuotePage {
    QList<PortalQuote> items;
    int total = 0;  // matching quotes over all pages
    std::optional<QuoteTotals> totals;
    friend bool operator==(const QuotePage&, const QuotePage&) = default;
};

// What `create` saves.
struct QuoteDraft {
    std::optional<QString> changeRequestId;
    std::optional<QString> clientId;  // only sent without a change request
    QString currency;
    DiscountType discountType = DiscountType::percentage;
    double discountValue = 0;
    QList<DocumentLine> lines;
    QString notes;
    QString projectName;
    QuoteStatus status = QuoteStatus::draft;
    double taxRate = 0;
    std::optional<QDate> validUntil;
};

// A new quote or invoice.
struct CreatedDocument {
    QString id;
    QString number;
    friend bool operator==(const CreatedDocument&, const CreatedDocument&) = default;
};

// Stateless; every failure reaches the caller.
class PortalQuotesApi {
public:
    explicit PortalQuotesApi(std::shared_ptr<HttpClient> client) : client_(std::move(client)) {}

    QCoro::Task<QuotePage> list(QuoteQuery query) const;
    QCoro::Task<QuoteDetail> get(QString id) const;
    QCoro::Task<CreatedDocument> create(QuoteDraft draft) const;
    // PUT ".../{id}/status".
    QCoro::Task<> setStatus(QString id, QuoteStatus status) const;
    QCoro::Task<> remove(QString id) const;
    // The new quote's number.
    QCoro::Task<QString> duplicate(QString id) const;
    // The PDF the service makes; empty when the reply has no data. A refusal answered with status 200 fails
    // like any other, so it is never saved as the file.
    QCoro::Task<QByteArray> download(QString id) const;

    // The readers and bodies of the calls above, for them and their tests; `body` is the unwrapped reply.
    static PortalQuote readQuote(const JsonValue& item);
    static QuoteDetail readDetail(const JsonValue& body);
    static QuotePage readPage(const JsonValue& body);
    static QList<std::pair<QString, QString>> listQuery(const QuoteQuery& query);
    static QByteArray createBody(const QuoteDraft& draft);

private:
    std::shared_ptr<HttpClient> client_;
};

// Kept alive; rebuilt when the HTTP client changes.
extern const Provider<std::shared_ptr<PortalQuotesApi>> portalQuotesApiProvider;
TALLOWEN_EXTERN_PROVIDER(portalQuotesApiProvider);

}  // namespace tallowen
