#pragma once
// The organisation's rate-card templates at /api/v1/ratecard: named lists of job titles with their rates,
// in one currency, that projects copy into their own rate card.
#include <QCoroTask>
#include <QDateTime>
#include <QList>
#include <QString>
#include <memory>
#include <optional>

#include "core/state/state.h"
#include "core/utils/record.h"
#include "features/finance/data/rate_template_role.h"

namespace tallowen {

class HttpClient;
class JsonValue;

// A page of the template list.
struct RateCardQuery {
    int page = 1;
    QString search;
    int size = 10;
    bool operator==(const RateCardQuery&) const = default;
    friend size_t qHash(const RateCardQuery& query, size_t seed = 0) {
        return qHashMulti(seed, query.page, query.search, query.size);
    }
};

struct RateCardRowFields {
    std::optional<QDateTime> createdAt;
    QString currency = QStringLiteral("usd");
    QString id;
    QString name;

    bool operator==(const RateCardRowFields&) const = default;
    template <class Visit>
    void forEachField(Visit&& visit) const {
        visit("createdAt", createdAt), visit("currency", currency), visit("id", id), visit("name", name);
    }
};

// One template of the list; its currency code is lower case.
class RateCardRow : public Record<RateCardRow, RateCardRowFields> {
public:
    static constexpr const char* kTypeName = "RateCardRow";
    using Record::Record;
    static RateCardRow fromJson(const JsonValue& json);
};

struct RateCardList {
    QList<RateCardRow> items;
    int total = 0;
    bool operator==(const RateCardList&) const = default;
};

// One template with its job titles.
struct RateCardDetail {
    QString currency = QStringLiteral("usd");
    QString id;
    QString name;
    QList<RateTemplateRole> roles;
    bool operator==(const RateCardDetail&) const = default;

    static RateCardDetail fromJson(const JsonValue& body);
};

// Stateless: every operation is one request through the shared HTTP client.
class RateCardsApi {
public:
    explicit RateCardsApi(std::shared_ptr<HttpClient> client) : client_(std::move(client)) {}

    // GET /api/v1/ratecard?index=&size=&field=name&order=asc[&search=]; the search is sent trimmed, and not
    // at all when nothing is left.
    QCoro::Task<RateCardList> list(RateCardQuery query) const;
    // GET /api/v1/ratecard/<id>.
    QCoro::Task<RateCardDetail> get(QString id) const;
    // POST /api/v1/ratecard with the name and currency: the new template's id. The job titles are stored by
    // `update` afterwards (the service takes them only there). A reply without a usable id fails (JsonError).
    QCoro::Task<QString> create(QString name, QString currency) const;
    // PUT /api/v1/ratecard/<id> with the name, currency and "jobRolesList".
    QCoro::Task<> update(QString id, QString name, QString currency, QList<RateTemplateRole> roles) const;
    // DELETE /api/v1/ratecard/<id>.
    QCoro::Task<> remove(QString id) const;

private:
    std::shared_ptr<HttpClient> client_;
};

// Kept once created.
extern const Provider<std::shared_ptr<RateCardsApi>> rateCardsApiProvider;
TALLOWEN_EXTERN_PROVIDER(rateCardsApiProvider);
// Disposed when nothing watches them.
extern const FutureProviderFamily<RateCardList, RateCardQuery> rateCardsProvider;
TALLOWEN_EXTERN_FUTURE_FAMILY(rateCardsProvider);
extern const FutureProviderFamily<RateCardDetail, QString> rateCardProvider;
TALLOWEN_EXTERN_FUTURE_FAMILY(rateCardProvider);

}  // namespace tallowen
