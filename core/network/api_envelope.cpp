/*
 * Separates refusals from payloads and brings payloads into the shape a reader asked for. The
 * HttpResponse overloads pass the decoded reply to the JsonValue ones, and bodyMap and bodyList go
 * through body first, so a refusal throws before any fallback to an empty value applies.
 * exportReplyBytes puts the same refusal test in front of raw file bytes.
 */
#include "core/network/api_envelope.h"

#include <optional>

#include "core/json/json_error.h"
#include "core/network/http_types.h"
#include "core/utils/errors.h"

namespace tallowen {

// The static document outlives the call, so the returned view stays valid for as long as its
// thread runs.
JsonValue emptyJsonObject() {
    // One document per thread: a document and its values belong to one thread.
    static thread_local const JsonDocument document = JsonDocument::parse(std::string_view("{}"));
    return document.root();
}

JsonValue emptyJsonArray() {
    static thread_local const JsonDocument document = JsonDocument::parse(std::string_view("[]"));
    return document.root();
}

bool ApiEnvelope::isRefusal(const JsonValue& decoded) {
    if (!decoded.isObject()) return false;
    // Only a real boolean counts: {"done": 0} and {"done": "false"} are not refusals.
    const JsonValue done = decoded.field("done");
    return done.isBool() && !done.toBool();
}

JsonValue ApiEnvelope::body(const JsonValue& decoded) {
    if (!decoded.isObject()) return decoded;
    if (isRefusal(decoded)) {
        std::optional<QString> code;
        const JsonValue inner = decoded.field("body");
        if (inner.isObject()) {
            const JsonValue errorCode = inner.field("error_code");
            if (errorCode.isString()) code = errorCode.toString();
        }
        throw RequestException(AppException::serverMessage(decoded), std::move(code));
    }
    // The key's presence decides, not its value: {"done": true, "body": null} gives null, while
    // {"done": true} gives the whole map.
    if (decoded.contains("body")) return decoded.field("body");
    return decoded;
}

JsonValue ApiEnvelope::body(const HttpResponse& response) {
    return body(response.body());
}

JsonValue ApiEnvelope::bodyMap(const JsonValue& decoded) {
    JsonValue payload = body(decoded);
    return payload.isObject() ? payload : emptyJsonObject();
}

JsonValue ApiEnvelope::bodyMap(const HttpResponse& response) {
    return bodyMap(response.body());
}

std::vector<JsonValue> ApiEnvelope::bodyList(const JsonValue& decoded) {
    return asJsonList(body(decoded));
}

std::vector<JsonValue> ApiEnvelope::bodyList(const HttpResponse& response) {
    return bodyList(response.body());
}

QByteArray exportReplyBytes(const QByteArray& bytes) {
    // A spreadsheet, a PDF or a CSV never starts with "{"; only a map can be a refusal.
    const QByteArray trimmed = bytes.trimmed();
    if (!trimmed.startsWith('{')) return bytes;
    std::optional<JsonDocument> document;
    try {
        document.emplace(JsonDocument::parse(trimmed));
    } catch (const JsonError&) {
        return bytes;  // not JSON after all: the bytes are the file
    }
    // body throws here, so the return below is reached only by a JSON map that is no refusal, and
    // it gives back the original bytes, untrimmed.
    if (ApiEnvelope::isRefusal(document->root())) ApiEnvelope::body(document->root());
    return bytes;
}

QByteArray exportReplyBytes(const HttpResponse& response) {
    return exportReplyBytes(response.bytes());
}

std::vector<JsonValue> asJsonList(const JsonValue& value) {
    JsonValue list = value;
    if (list.isObject()) {
        const JsonValue data = list.field("data");
        // {"data": [{"id": 1}, 7]} ends as one map. With {"data": null} `list` stays the object,
        // and the array check below returns the empty result.
        if (data.isArray()) list = data;
    }
    std::vector<JsonValue> maps;
    if (!list.isArray()) return maps;
    maps.reserve(list.size());
    for (JsonValue item : list.items()) {
        if (item.isObject()) maps.push_back(item);
    }
    return maps;
}

}  // namespace tallowen
