/*
 * Loads the digest schedule with GET and stores it with PUT at one address. A loaded reply goes
 * through ApiEnvelope and then DigestPrefs::fromJson, which replaces an unusable time with that
 * row's default. Saving sends all the fields and returns the stored values if the reply has them.
 * digestPrefsProvider gets its value through the DigestApi that digestApiProvider builds over the
 * client from dioProvider.
 */
#include "features/settings/data/digest_api.h"

#include "core/json/json_writer.h"
#include "core/json/record_json.h"
#include "core/network/api_call.h"
#include "core/network/api_envelope.h"
#include "core/network/http_client.h"
#include "core/network/network_providers.h"

namespace tallowen {

namespace {

const QString kPath = QStringLiteral("/api/v1/digest/preferences");

bool flagOf(const JsonValue& value) { return value.isBool() && value.toBool(); }

// A string that is no time of day ends at the same fallback as a value that is no string: "25:00"
// with the fallback "09:00" gives "09:00".
QString timeOf(const JsonValue& value, const QString& fallback) {
    if (!value.isString()) return fallback;
    return normalisedDigestTime(value.toString()).value_or(fallback);
}

// Digits only, one or two of them.
std::optional<int> smallNumber(QStringView part, qsizetype minDigits) {
    // The limit of two digits also keeps the result at 99 or less, so the sum below can't
    // overflow.
    if (part.size() < minDigits || part.size() > 2) return std::nullopt;
    int value = 0;
    for (const QChar c : part) {
        // Compared with the ASCII digits on purpose: QChar::isDigit also accepts digits of other
        // scripts, and subtracting u'0' from those would give a wrong number.
        if (c < u'0' || c > u'9') return std::nullopt;
        value = value * 10 + (c.unicode() - u'0');
    }
    return value;
}

}  // namespace

std::optional<QString> normalisedDigestTime(const QString& text) {
    // Empty parts are kept, so "9:" splits into "9" and "", and the empty minute is then refused
    // for having fewer than two digits. The parts are views into `text` and must not outlive it.
    const QList<QStringView> parts = QStringView(text).split(u':');
    if (parts.size() != 2 && parts.size() != 3) return std::nullopt;
    const std::optional<int> hour = smallNumber(parts[0], 1);
    const std::optional<int> minute = smallNumber(parts[1], 2);
    if (!hour || !minute || *hour > 23 || *minute > 59) return std::nullopt;
    // Seconds are checked, then dropped: "09:30:15" gives "09:30", but "09:30:75" is refused as a
    // whole.
    if (parts.size() == 3) {
        const std::optional<int> second = smallNumber(parts[2], 2);
        if (!second || *second > 59) return std::nullopt;
    }
    // Pads both numbers to two digits with zeros, so hour 7 and minute 5 give "07:05".
    return QStringLiteral("%1:%2").arg(*hour, 2, 10, QLatin1Char('0')).arg(*minute, 2, 10, QLatin1Char('0'));
}

DigestPrefs DigestPrefs::fromJson(const JsonValue& json) {
    const DigestPrefsFields defaults;
    if (!json.isObject()) return DigestPrefs();
    DigestPrefsFields f;
    f.dailyEnabled = flagOf(json["daily_enabled"]);
    f.dailyTime = timeOf(json["daily_send_time"], defaults.dailyTime);
    f.weeklyStartEnabled = flagOf(json["weekly_start_enabled"]);
    f.weeklyStartTime = timeOf(json["weekly_start_send_time"], defaults.weeklyStartTime);
    f.weeklyEndEnabled = flagOf(json["weekly_end_enabled"]);
    f.weeklyEndTime = timeOf(json["weekly_end_send_time"], defaults.weeklyEndTime);
    return DigestPrefs(std::move(f));
}

JsonObjectWriter DigestPrefs::toJson() const {
    const DigestPrefsFields& f = **this;
    JsonObjectWriter json;
    json.set("daily_enabled", f.dailyEnabled);
    json.set("daily_send_time", f.dailyTime);
    json.set("weekly_start_enabled", f.weeklyStartEnabled);
    json.set("weekly_start_send_time", f.weeklyStartTime);
    json.set("weekly_end_enabled", f.weeklyEndEnabled);
    json.set("weekly_end_send_time", f.weeklyEndTime);
    return json;
}

QCoro::Task<DigestPrefs> DigestApi::preferences() const {
    const HttpResponse reply = co_await apiCall(client_, "GET", kPath);
    co_return DigestPrefs::fromJson(ApiEnvelope::bodyMap(reply));
}

QCoro::Task<DigestPrefs> DigestApi::save(DigestPrefs prefs) const {
    // `prefs` is taken by value, so it lives in the coroutine and can still be returned after the
    // wait.
    const QByteArray body = prefs.toJson().toBytes();
    const HttpResponse reply = co_await apiCall(client_, "PUT", kPath, HttpQuery(), body);
    // The envelope check (a refusal throws), then the stored values when the reply carries them.
    ApiEnvelope::body(reply);
    // "body" is looked up here, not handed straight to fromJson, because fromJson would turn a
    // missing map into the defaults and the caller would see a schedule it did not send.
    const JsonValue decoded = reply.body();
    if (decoded.isObject() && decoded["body"].isObject()) co_return DigestPrefs::fromJson(decoded["body"]);
    co_return prefs;
}

const Provider<std::shared_ptr<DigestApi>> digestApiProvider(
    [](Ref ref) { return std::make_shared<DigestApi>(ref.watch(dioProvider)); },
    ProviderOptions{false, "digestApiProvider"});

const FutureProvider<DigestPrefs> digestPrefsProvider(
    [](Ref ref) -> QCoro::Task<DigestPrefs> {
        // The local pointer keeps the DigestApi alive while its coroutine, which reads client_
        // through `this`, is suspended.
        const std::shared_ptr<DigestApi> api = ref.watch(digestApiProvider);
        co_return co_await api->preferences();
    },
    ProviderOptions{true, "digestPrefsProvider"});

}  // namespace tallowen
