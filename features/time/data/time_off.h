#pragma once
// Time off: members' absences for whole days or some hours a day, and the REST client that lists,
// records, changes and deletes them.
#include <QCoroTask>
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <memory>
#include <optional>

#include "core/state/providers.h"
#include "core/utils/record.h"

namespace tallowen {

class HttpClient;
class JsonValue;
class JsonObjectWriter;

// On the wire each is its own name.
enum class TimeOffType { vacation, sick, personal, other };

QString wireName(TimeOffType type);
// The type whose name is exactly `text`; none for any other text.
std::optional<TimeOffType> timeOffTypeFromWire(const QString& text);
QString fieldText(TimeOffType type);

// The day text of the time-off calls: the year unpadded, the month and the day with two digits, from the
// date's own calendar fields ("2026-03-05").
QString timeOffDay(QDate day);

struct TimeOffEntryFields {
    QString id;
    QString teamMemberId;
    QDateTime startDate;
    QDateTime endDate;
    std::optional<QString> reason;
    bool isFullDay = true;
    std::optional<double> hoursOff;
    std::optional<TimeOffType> type;
    std::optional<QString> memberName;

    bool operator==(const TimeOffEntryFields&) const = default;
    template <class Visit>
    void forEachField(Visit&& visit) const {
        visit("id", id), visit("teamMemberId", teamMemberId), visit("startDate", startDate);
        visit("endDate", endDate), visit("reason", reason), visit("isFullDay", isFullDay);
        visit("hoursOff", hoursOff), visit("type", type), visit("memberName", memberName);
    }
};

// One absence of a member. Given by GET /api/v1/schedule-gannt-v2/time-off.
class TimeOffEntry : public Record<TimeOffEntry, TimeOffEntryFields> {
public:
    static constexpr const char* kTypeName = "TimeOffEntry";
    using Record::Record;

    // "id", "team_member_id" and both dates (ISO-8601) are required; "is_full_day" reads missing or null as
    // true; "hours_off" is a lenient real; a "type" outside the four reads as none.
    static TimeOffEntry fromJson(const JsonValue& json);
    JsonObjectWriter toJson() const;

    // Whether the entry includes the day: its local calendar date lies from the start's to the end's local
    // calendar date, both included, whatever the times of day.
    bool covers(const QDateTime& day) const;
};

// What the time-off dialog sends for a new or changed entry.
struct TimeOffValues {
    QDate start;  // the first day
    QDate end;    // the last day
    bool isFullDay = true;
    std::optional<double> hoursOff;  // per day; not sent for full days
    QString reason;                  // sent trimmed, null when blank
    std::optional<TimeOffType> type;

    bool operator==(const TimeOffValues&) const = default;
};

// Stateless; every reply goes through the envelope rules ("done": false raises RequestException).
class TimeOffApi {
public:
    explicit TimeOffApi(std::shared_ptr<HttpClient> client) : client_(std::move(client)) {}

    QCoro::Task<QList<TimeOffEntry>> list(QDate firstDay, QString teamMemberId, QDate lastDay) const;
    // The unwrapped body of each reply, as JSON text (the callers reload instead of reading it).
    QCoro::Task<QByteArray> create(QString teamMemberId, TimeOffValues values,
                                   std::optional<QString> timeZone) const;
    QCoro::Task<QByteArray> update(QString entryId, TimeOffValues values,
                                   std::optional<QString> timeZone) const;
    QCoro::Task<QByteArray> remove(QString entryId) const;

    // The body of `create` and `update`, exactly as sent (`teamMemberId` only for a new entry).
    static QByteArray valuesBody(const std::optional<QString>& teamMemberId, const TimeOffValues& values,
                                 const std::optional<QString>& timeZone);

private:
    std::shared_ptr<HttpClient> client_;
};

extern const Provider<std::shared_ptr<TimeOffApi>> timeOffApiProvider;
TALLOWEN_EXTERN_PROVIDER(timeOffApiProvider);

}  // namespace tallowen
