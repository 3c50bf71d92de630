/*
 * Lists, reads, creates, changes and deletes rate-card templates and turns the replies into rows
 * and details. Creating a full template takes two calls in order: `create` returns the new id,
 * then `update` stores the job titles under it. The provider families load through the shared
 * `RateCardsApi`, one entry per query or id. The writing calls leave those entries as they are, so
 * a caller invalidates them to show the change.
 */
#include "features/settings/data/rate_cards_api.h"

#include <cmath>

#include "core/json/record_json.h"
#include "core/network/api_call.h"
#include "core/network/api_envelope.h"
#include "core/network/http_client.h"
#include "core/network/network_providers.h"
#include "core/utils/text_utils.h"

namespace tallowen {

namespace {

const QString kRateCard = QStringLiteral("/api/v1/ratecard");

QString textOf(const JsonValue& value) {
    return value.isNullOrAbsent() ? QString() : record_json::textFormOf(value);
}

// Lower-cases the code so that "USD" and "usd" compare equal in the records. Only a null or absent
// value falls back to "usd"; an empty text stays empty.
QString currencyOf(const JsonValue& value) {
    return value.isNullOrAbsent() ? QStringLiteral("usd") : record_json::textFormOf(value).toLower();
}

// Reads a count sent as a number or as text: 41.6 gives 42, "17" gives 17. The 2e9 bound lies
// below int's maximum (2147483647), so the cast can't overflow; a larger number gives 0 and is not
// clamped.
int totalOf(const JsonValue& value) {
    if (value.isNumber()) {
        const double number = std::round(value.toDouble());
        return std::isfinite(number) && std::abs(number) < 2e9 ? int(number) : 0;
    }
    bool ok = false;
    const int total = textOf(value).trimmed().toInt(&ok);
    return ok ? total : 0;
}

// Only the title's id and its two rates are written back. `take` empties the writer, so it has to
// come last.
OrderedJson roleJson(const RateTemplateRole& role) {
    JsonObjectWriter entry;
    entry.set("job_title_id", role->jobTitleId).set("rate", role->rate).set("man_day_rate", role->manDayRate);
    return std::move(entry).take();
}

}  // namespace

RateCardRow RateCardRow::fromJson(const JsonValue& json) {
    // Checked before any field is read. `list` calls this for each entry, so an entry that fails
    // here fails the whole page.
    record_json::requireMap(json);
    std::optional<QDateTime> created;
    const JsonValue at = json["created_at"];
    if (!at.isNullOrAbsent()) {
        // A time with "Z" or an offset is converted to local time (10:00Z becomes 12:00 at UTC+2);
        // one without either is taken as local already. A text that doesn't parse leaves
        // `createdAt` unset and the row is still shown.
        const QDateTime parsed = QDateTime::fromString(record_json::textFormOf(at), Qt::ISODateWithMs);
        if (parsed.isValid()) created = parsed.toLocalTime();
    }
    return RateCardRow({.createdAt = created,
                        .currency = currencyOf(json["currency"]),
                        .id = textOf(json["id"]),
                        .name = decodeHtmlEntities(textOf(json["name"]))});
}

RateCardDetail RateCardDetail::fromJson(const JsonValue& body) {
    RateCardDetail detail;
    detail.currency = currencyOf(body["currency"]);
    detail.id = textOf(body["id"]);
    detail.name = decodeHtmlEntities(textOf(body["name"]));
    for (const JsonValue& item : asJsonList(body["jobRolesList"])) detail.roles.append(RateTemplateRole::fromJson(item));
    return detail;
}

const Provider<std::shared_ptr<RateCardsApi>> rateCardsApiProvider(
    [](Ref ref) { return std::make_shared<RateCardsApi>(ref.watch(dioProvider)); },
    ProviderOptions{false, "rateCardsApiProvider"});

QCoro::Task<RateCardList> RateCardsApi::list(RateCardQuery query) const {
    HttpQuery params;
    params.append({QStringLiteral("index"), QString::number(query.page)});
    params.append({QStringLiteral("size"), QString::number(query.size)});
    // The sort is the same for every page, so that page 2 continues where page 1 ended.
    params.append({QStringLiteral("field"), QStringLiteral("name")});
    params.append({QStringLiteral("order"), QStringLiteral("asc")});
    const QString search = query.search.trimmed();
    if (!search.isEmpty()) params.append({QStringLiteral("search"), search});
    const HttpResponse reply = co_await apiCall(client_, "GET", kRateCard, std::move(params));
    const JsonValue body = ApiEnvelope::bodyMap(reply);
    RateCardList result;
    for (const JsonValue& item : asJsonList(body["data"])) result.items.append(RateCardRow::fromJson(item));
    // Taken from the reply, because `items` holds no more than the requested page.
    result.total = totalOf(body["total"]);
    co_return result;
}

QCoro::Task<RateCardDetail> RateCardsApi::get(QString id) const {
    // Encoded as a single segment, so a "/" or "?" inside an id can't lead to another path.
    const HttpResponse reply = co_await apiCall(client_, "GET", kRateCard + u'/' + encodePathSegment(id));
    co_return RateCardDetail::fromJson(ApiEnvelope::bodyMap(reply));
}

QCoro::Task<QString> RateCardsApi::create(QString name, QString currency) const {
    JsonObjectWriter body;
    // The currency goes out exactly as passed; lower-casing happens only when a reply is read.
    body.set("name", name.trimmed()).set("currency", currency);
    const HttpResponse reply = co_await apiCall(client_, "POST", kRateCard, HttpQuery(), body.toBytes());
    // A reply that names no template fails the save: the job titles would go to the collection's path.
    co_return record_json::requireId(ApiEnvelope::bodyMap(reply)["id"], "the new template's id");
}

// Sends name, currency and roles together, so the caller passes the complete role list even when
// only the name has changed.
QCoro::Task<> RateCardsApi::update(QString id, QString name, QString currency, QList<RateTemplateRole> roles) const {
    JsonObjectWriter body;
    body.set("name", name.trimmed()).set("currency", currency).setArray("jobRolesList", roles, roleJson);
    const HttpResponse reply =
        co_await apiCall(client_, "PUT", kRateCard + u'/' + encodePathSegment(id), HttpQuery(), body.toBytes());
    ApiEnvelope::body(reply);
}

QCoro::Task<> RateCardsApi::remove(QString id) const {
    const HttpResponse reply = co_await apiCall(client_, "DELETE", kRateCard + u'/' + encodePathSegment(id));
    ApiEnvelope::body(reply);
}

// The search is part of the key as typed, while `list` trims it: "abc" and "abc " are two entries
// that send the same request.
const FutureProviderFamily<RateCardList, RateCardQuery> rateCardsProvider(
    [](Ref ref, RateCardQuery query) -> QCoro::Task<RateCardList> {
        const auto api = ref.watch(rateCardsApiProvider);
        co_return co_await api->list(query);
    },
    ProviderOptions{.name = "rateCardsProvider"});

const FutureProviderFamily<RateCardDetail, QString> rateCardProvider(
    [](Ref ref, QString id) -> QCoro::Task<RateCardDetail> {
        // The local shared pointer keeps the api alive in the coroutine until the request has
        // finished, even if the provider is rebuilt meanwhile.
        const auto api = ref.watch(rateCardsApiProvider);
        co_return co_await api->get(id);
    },
    ProviderOptions{.name = "rateCardProvider"});

}  // namespace tallowen
