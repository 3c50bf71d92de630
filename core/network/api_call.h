#pragma once
// The request helpers of the API classes: one call through the shared client, a call whose reply is only
// checked against the envelope, and list bodies read into records.
//
//   const HttpResponse reply = co_await apiCall(client_, "GET", QStringLiteral("/api/v1/teams"));
//   co_return readEach<Team>(ApiEnvelope::bodyList(reply));
//
// The client is taken by value: the coroutine frame keeps it alive until the reply is in, whatever happens
// to the API object that started the call; after the co_await nothing touches that object.
#include <QByteArray>
#include <QCoroTask>
#include <QList>
#include <QString>
#include <memory>
#include <optional>
#include <type_traits>
#include <vector>

#include "core/json/json_reader.h"
#include "core/network/http_types.h"

namespace tallowen {

class HttpClient;

QCoro::Task<HttpResponse> apiCall(std::shared_ptr<HttpClient> client, QByteArray method, QString path,
                                  HttpQuery query = {}, std::optional<QByteArray> body = std::nullopt,
                                  RequestOptions options = {});

// A call whose reply is only checked against the envelope: a "done": false reply still fails.
QCoro::Task<> apiWrite(std::shared_ptr<HttpClient> client, QByteArray method, QString path,
                       HttpQuery query = {}, std::optional<QByteArray> body = std::nullopt,
                       RequestOptions options = {});

// Each item read by `read`, in order.
template <class Read>
auto mapEach(const std::vector<JsonValue>& items, Read&& read) {
    QList<std::invoke_result_t<Read&, const JsonValue&>> out;
    out.reserve(qsizetype(items.size()));
    for (const JsonValue& item : items) out.push_back(read(item));
    return out;
}

// Each item read as the record R (R::fromJson), in order.
template <class R>
QList<R> readEach(const std::vector<JsonValue>& items) {
    return mapEach(items, [](const JsonValue& item) { return R::fromJson(item); });
}

}  // namespace tallowen
