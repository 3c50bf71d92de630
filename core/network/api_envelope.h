#pragma once
// The rules that unwrap every REST reply of the service's envelope:
//   {"done": true, "body": ..., "message": ...}
// A map whose "done" is false is a refusal (RequestException); otherwise the payload is the value of
// "body", or the map itself when it has no "body". Lists may come as a map with the list under "data".
//
// The values returned are views into the reply (or into a shared empty value): keep the reply alive
// while reading them.
#include <QByteArray>
#include <vector>

#include "core/json/json_reader.h"

namespace tallowen {

class HttpResponse;

struct ApiEnvelope {
    // A map whose "done" is false: the service refused the request.
    static bool isRefusal(const JsonValue& decoded);
    // The payload: a value that is not a map unchanged; the value of "body" (even null); else the map.
    // Throws RequestException (the server message and "body"."error_code" when it is a text) for a map
    // whose "done" is false.
    static JsonValue body(const JsonValue& decoded);
    static JsonValue body(const HttpResponse& response);
    // The payload when it is a map, else an empty map.
    static JsonValue bodyMap(const JsonValue& decoded);
    static JsonValue bodyMap(const HttpResponse& response);
    // The maps of the payload's list (or of the list under its "data").
    static std::vector<JsonValue> bodyList(const JsonValue& decoded);
    static std::vector<JsonValue> bodyList(const HttpResponse& response);
};

// The bytes of a file the service sends (an export, a download), as they are; unless they are the envelope
// of a refusal ({"done": false, ...}), which throws the RequestException of `ApiEnvelope::body` (the server
// message and code), so a refusal is never saved as the file. Only bytes that read as a JSON map are looked
// into; anything else is the file.
QByteArray exportReplyBytes(const QByteArray& bytes);
QByteArray exportReplyBytes(const HttpResponse& response);

// Any value read as a list of maps: a map whose "data" is a list gives that list; anything else that is not a
// list gives an empty list; elements that are not maps are dropped.
std::vector<JsonValue> asJsonList(const JsonValue& value);

// An empty JSON object and an empty JSON array, for readers that fall back to them.
JsonValue emptyJsonObject();
JsonValue emptyJsonArray();

}  // namespace tallowen
