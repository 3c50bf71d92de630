#pragma once
// The schedule of the three digest e-mails (a daily reminder, a week-start and a week-end summary), read
// and saved at /api/v1/digest/preferences.
#include <QCoroTask>
#include <QString>
#include <memory>
#include <optional>
#include <utility>

#include "core/state/providers.h"
#include "core/utils/record.h"

namespace tallowen {

class HttpClient;
class JsonObjectWriter;
class JsonValue;

struct DigestPrefsFields {
    bool dailyEnabled = false;
    QString dailyTime = QStringLiteral("09:00");
    bool weeklyStartEnabled = false;
    QString weeklyStartTime = QStringLiteral("08:00");
    bool weeklyEndEnabled = false;
    QString weeklyEndTime = QStringLiteral("16:00");

    bool operator==(const DigestPrefsFields&) const = default;
    template <class Visit>
    void forEachField(Visit&& visit) const {
        visit("dailyEnabled", dailyEnabled), visit("dailyTime", dailyTime);
        visit("weeklyStartEnabled", weeklyStartEnabled), visit("weeklyStartTime", weeklyStartTime);
        visit("weeklyEndEnabled", weeklyEndEnabled), visit("weeklyEndTime", weeklyEndTime);
    }
};

// Given and saved at /api/v1/digest/preferences. Times are "HH:mm" on the 24-hour clock.
class DigestPrefs : public Record<DigestPrefs, DigestPrefsFields> {
public:
    static constexpr const char* kTypeName = "DigestPrefs";
    using Record::Record;

    // A flag is on only for the JSON value true. A time is read from a text "H:mm" or "HH:mm", optionally
    // with ":ss", within the day ("7:30" gives "07:30", "09:30:00" gives "09:30"); anything else gives the
    // row's default. Never fails: a value that is not a map gives the defaults.
    static DigestPrefs fromJson(const JsonValue& json);
    // All six keys with the values as held.
    JsonObjectWriter toJson() const;
};

// A send time as "HH:mm" when `text` is a valid "H:mm" or "HH:mm[:ss]" time of day; none otherwise.
std::optional<QString> normalisedDigestTime(const QString& text);

// Stateless, over the shared HTTP client.
class DigestApi {
public:
    explicit DigestApi(std::shared_ptr<HttpClient> client) : client_(std::move(client)) {}

    QCoro::Task<DigestPrefs> preferences() const;
    // What the service answers with, read like `preferences`; the sent values when the reply carries no
    // map under "body".
    QCoro::Task<DigestPrefs> save(DigestPrefs prefs) const;

private:
    std::shared_ptr<HttpClient> client_;
};

extern const Provider<std::shared_ptr<DigestApi>> digestApiProvider;
TALLOWEN_EXTERN_PROVIDER(digestApiProvider);
// Loaded on first use; disposed when nothing watches it.
extern const FutureProvider<DigestPrefs> digestPrefsProvider;
TALLOWEN_EXTERN_FUTURE(digestPrefsProvider);

}  // namespace tallowen
