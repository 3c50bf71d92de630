// The reply envelope, the error model and the lenient converters. The first byte picks the reply's status;
// the rest is its body. Promises: unwrapping a reply gives a payload or throws RequestException (a refusal);
// a failed reply always maps to one AppException; lenient converters never throw, a lenient real is finite,
// and a lenient date is written back in a form that reads again as the same instant.
#include <cmath>
#include <iterator>
#include <optional>

#include "core/json/record_json.h"
#include "core/network/api_envelope.h"
#include "core/network/http_types.h"
#include "core/network/loose_json.h"
#include "core/utils/errors.h"
#include "fuzz/fuzz_target.h"

namespace tallowen::fuzz {
namespace {

constexpr const char* kTarget = "envelope";

void lenient(const JsonValue& value, int depth) {
    (void)LooseInt::read(value);
    (void)record_json::looseInt(value, 7);
    const std::optional<double> real = LooseDouble::read(value);
    FUZZ_CHECK(!real || std::isfinite(*real));
    FUZZ_CHECK(record_json::looseDouble(value) == real);
    const std::optional<QDateTime> date = LooseDate::read(value);
    if (date) {
        FUZZ_CHECK(date->isValid());
        const std::optional<QString> written = LooseDate::write(date);
        FUZZ_CHECK(written.has_value());
        const std::optional<QDateTime> back = LooseDate::readText(*written);
        FUZZ_CHECK(back == date, written->toUtf8().constData());
    }
    if (depth > 50) return;
    if (value.isArray()) {
        for (const JsonValue item : value.items()) lenient(item, depth + 1);
    } else if (value.isObject()) {
        for (const auto& field : value.fields()) lenient(field.value, depth + 1);
    }
}

void unwrap(const HttpResponse& response) {
    try {
        const JsonValue payload = ApiEnvelope::body(response);
        FUZZ_CHECK(!ApiEnvelope::isRefusal(response.body()));
        (void)payload.typeName();
        FUZZ_CHECK(ApiEnvelope::bodyMap(response).isObject());
        for (const JsonValue& item : ApiEnvelope::bodyList(response)) FUZZ_CHECK(item.isObject());
    } catch (const RequestException& refusal) {
        FUZZ_CHECK(ApiEnvelope::isRefusal(response.body()));
        (void)refusal.message();
    }
    for (const JsonValue& item : asJsonList(response.body())) FUZZ_CHECK(item.isObject());
}

}  // namespace

int envelope(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    static constexpr int kStatuses[] = {200, 201, 204, 400, 401, 403, 404, 409, 422, 500, 502, 503};
    const int status = kStatuses[data[0] % std::size(kStatuses)];
    const QByteArray bytes(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));

    HttpRequest request;
    request.path = QStringLiteral("/api/v1/tasks");
    const HttpResponse response(request, status, {}, bytes);
    FUZZ_CHECK(response.hasJsonBody() == !response.body().isAbsent());
    unwrap(response);
    lenient(response.body(), 0);
    (void)LooseInt::readText(QString::fromUtf8(bytes));
    const std::optional<double> text = LooseDouble::readText(QString::fromUtf8(bytes));
    FUZZ_CHECK(!text || std::isfinite(*text));
    (void)LooseDate::readText(QString::fromUtf8(bytes));

    // A refused status becomes one application error, with the reply's message when it has one.
    if (status >= 300) {
        const HttpFailure failure(HttpFailure::Kind::BadResponse, request, response);
        const std::shared_ptr<const AppException> error = AppException::from(failure);
        FUZZ_CHECK(error != nullptr);
        (void)error->message();
        (void)AppException::serverMessage(response.body());
    }
    return 0;
}

}  // namespace tallowen::fuzz
