/*
 * Reads, sends and deletes time-off entries, and decides which days an entry covers. Requests
 * carry plain calendar days made by timeOffDay, while entries read from replies hold date-times
 * that covers() turns into local dates. Creating and updating share valuesBody, so both send the
 * same fields apart from the member's id. The three changing calls pass their reply through
 * unwrapped and return it as bytes, whereas list builds entries with TimeOffEntry::fromJson.
 */
#include "features/time/data/time_off.h"

#include "core/json/record_json.h"
#include "core/network/api_call.h"
#include "core/network/api_envelope.h"
#include "core/network/http_client.h"
#include "core/network/network_providers.h"

namespace tallowen {

namespace {

const QString kTimeOff = QStringLiteral("/api/v1/schedule-gannt-v2/time-off");

// Only an absent body becomes empty bytes; a JSON null is not absent and is passed on through
// rawJson.
QByteArray unwrapped(const HttpResponse& reply) {
    const JsonValue body = ApiEnvelope::body(reply);
    return body.isAbsent() ? QByteArray() : body.rawJson();
}

}  // namespace

QString wireName(TimeOffType type) {
    switch (type) {
        case TimeOffType::vacation:
            return QStringLiteral("vacation");
        case TimeOffType::sick:
            return QStringLiteral("sick");
        case TimeOffType::personal:
            return QStringLiteral("personal");
        case TimeOffType::other:
            return QStringLiteral("other");
    }
    return QStringLiteral("other");
}

std::optional<TimeOffType> timeOffTypeFromWire(const QString& text) {
    // A new type has to be added to this list as well as to wireName; otherwise it would be sent
    // but read back as none.
    for (TimeOffType type :
         {TimeOffType::vacation, TimeOffType::sick, TimeOffType::personal, TimeOffType::other}) {
        if (wireName(type) == text) return type;
    }
    return std::nullopt;
}

QString fieldText(TimeOffType type) {
    return wireName(type);
}

QString timeOffDay(QDate day) {
    // Month and day are filled with zeros to two digits, so 3 becomes "03". The date must be
    // valid: Qt gives 0 for each part of an invalid one, which comes out as "0-00-00".
    return QString::number(day.year()) + u'-' +
           QStringLiteral("%1").arg(day.month(), 2, 10, QLatin1Char('0')) + u'-' +
           QStringLiteral("%1").arg(day.day(), 2, 10, QLatin1Char('0'));
}

TimeOffEntry TimeOffEntry::fromJson(const JsonValue& json) {
    // Comes first, so that a value of another kind is refused before its fields are looked up.
    record_json::requireMap(json);
    TimeOffEntryFields f;
    f.id = json["id"].toString();
    f.teamMemberId = json["team_member_id"].toString();
    f.startDate = json["start_date"].toDateTime();
    f.endDate = json["end_date"].toDateTime();
    f.reason = json["reason"].toOptionalString();
    f.isFullDay = json["is_full_day"].toBoolOr(true);
    f.hoursOff = record_json::looseDouble(json["hours_off"]);
    const JsonValue type = json["type"];
    // An unknown type doesn't cost the entry: "holiday" loads with no type, just like a missing
    // one.
    if (type.isString()) f.type = timeOffTypeFromWire(type.toString());
    f.memberName = json["member_name"].toOptionalString();
    return TimeOffEntry(std::move(f));
}

JsonObjectWriter TimeOffEntry::toJson() const {
    const TimeOffEntryFields& f = **this;
    JsonObjectWriter json;
    json.set("id", f.id).set("team_member_id", f.teamMemberId).set("start_date", f.startDate);
    json.set("end_date", f.endDate).setOptional("reason", f.reason).set("is_full_day", f.isFullDay);
    json.setOptional("hours_off", f.hoursOff);
    json.setOptional("type", f.type ? std::optional(wireName(*f.type)) : std::nullopt);
    json.setOptional("member_name", f.memberName);
    return json;
}

bool TimeOffEntry::covers(const QDateTime& day) const {
    // All three times are converted to local time before their dates are taken. At UTC+2, a start
    // of 2026-03-04T22:30Z falls on 5 March, so 4 March is not covered although it is the UTC
    // date. If the end's date lies before the start's, no day is covered.
    const QDate date = day.toLocalTime().date();
    return date >= (*this)->startDate.toLocalTime().date() && date <= (*this)->endDate.toLocalTime().date();
}

const Provider<std::shared_ptr<TimeOffApi>> timeOffApiProvider(
    [](Ref ref) { return std::make_shared<TimeOffApi>(ref.watch(dioProvider)); },
    ProviderOptions{.autoDispose = false, .name = "timeOffApiProvider"});

QByteArray TimeOffApi::valuesBody(const std::optional<QString>& teamMemberId, const TimeOffValues& values,
                                  const std::optional<QString>& timeZone) {
    JsonObjectWriter body;
    // The key is left out altogether for an update, whereas a blank reason below still goes out,
    // as null.
    if (teamMemberId) body.set("team_member_id", *teamMemberId);
    body.set("start_date", timeOffDay(values.start)).set("end_date", timeOffDay(values.end));
    body.set("is_full_day", values.isFullDay);
    // Hours left over from a part-day choice are dropped: isFullDay = true with hoursOff = 4 sends
    // no hours.
    body.setOptional("hours_off", values.isFullDay ? std::nullopt : values.hoursOff);
    body.setOptional("type", values.type ? std::optional(wireName(*values.type)) : std::nullopt);
    // Trimmed before the check, so a reason of spaces alone counts as blank.
    const QString reason = values.reason.trimmed();
    body.setOptional("reason", reason.isEmpty() ? std::nullopt : std::optional(reason));
    body.setOptional("timezone", timeZone);
    return body.toBytes();
}

QCoro::Task<QList<TimeOffEntry>> TimeOffApi::list(QDate firstDay, QString teamMemberId, QDate lastDay) const {
    // The query keys are in camel case while the request bodies use underscores; the two spellings
    // are not interchangeable. Note also that the member's id sits between the two days in the
    // parameter list.
    HttpQuery query{{QStringLiteral("teamMemberId"), teamMemberId},
                    {QStringLiteral("startDate"), timeOffDay(firstDay)},
                    {QStringLiteral("endDate"), timeOffDay(lastDay)}};
    const HttpResponse reply = co_await apiCall(client_, "GET", kTimeOff, std::move(query));
    co_return readEach<TimeOffEntry>(ApiEnvelope::bodyList(reply));
}

QCoro::Task<QByteArray> TimeOffApi::create(QString teamMemberId, TimeOffValues values,
                                           std::optional<QString> timeZone) const {
    QByteArray body = valuesBody(teamMemberId, values, timeZone);
    const HttpResponse reply = co_await apiCall(client_, "POST", kTimeOff, HttpQuery(), std::move(body));
    co_return unwrapped(reply);
}

QCoro::Task<QByteArray> TimeOffApi::update(QString entryId, TimeOffValues values,
                                           std::optional<QString> timeZone) const {
    // No member is passed: the entry is identified by its id in the path, so an update doesn't
    // send whose absence it is.
    QByteArray body = valuesBody(std::nullopt, values, timeZone);
    const HttpResponse reply = co_await apiCall(client_, "PUT", kTimeOff + u'/' + encodePathSegment(entryId),
                                                HttpQuery(), std::move(body));
    co_return unwrapped(reply);
}

QCoro::Task<QByteArray> TimeOffApi::remove(QString entryId) const {
    // The id is encoded as in update, so a "/" in it can't split the path.
    const HttpResponse reply =
        co_await apiCall(client_, "DELETE", kTimeOff + u'/' + encodePathSegment(entryId));
    co_return unwrapped(reply);
}

}  // namespace tallowen
