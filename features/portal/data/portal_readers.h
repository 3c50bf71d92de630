#pragma once
// The lenient readers every portal record is built with. They never fail: a missing key, null or a value
// of the wrong kind gives the reader's default. Only the records' .cpp files use them.
//
// "Text form" of a value: a text as it is; a number as written in JSON; true and false as "true" and
// "false"; null and absent as "null"; lists and maps as compact JSON (record_json::textFormOf). "Decoded":
// passed through decodeHtmlEntities.
//
// The service's files name these readers differently; what each one stands for:
//
//   portalId         ids                                the text form ("null" when absent or null)
//   portalText       _s                                 the decoded text form; "" for null or absent
//   portalOptionalText      _n (decoded)                the decoded text form; none for null, absent or ""
//   portalOptionalRawText   _n of the workspace file    the text form unchanged; none for null, absent or ""
//   portalMap        _m                                 a map as it is; anything else an empty map
//   portalFlag       flags                              true only for the boolean true
//   portalStrictText strict texts                       a text as it is, none for null; other kinds fail
//   portalInt        _i, _int                           see below; 0 when unreadable
//   portalAmount     _d of quotes and invoices          see below; 0.0 when unreadable
//   portalOptionalAmount    _d of change requests       see below; none when unreadable
//   portalDate       _date                              see below; none when unreadable
//   portalIds        _ids of the workspace file         a list's elements' text forms; else empty
//   portalSharedCount       _count of the settings file (shared, total) read with portalInt; (0, 0) else
//   formatIsoDate (core/json/iso_date.h)   _ymd        a day as "yyyy-MM-dd", four-digit year, no zone
#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

#include "core/json/json_reader.h"

namespace tallowen {

QString portalId(const JsonValue& value);
QString portalText(const JsonValue& value);
std::optional<QString> portalOptionalText(const JsonValue& value);
std::optional<QString> portalOptionalRawText(const JsonValue& value);
bool portalFlag(const JsonValue& value);
// A text or null taken as it is (none for null or absent); any other kind throws JsonError, which fails the
// whole call that reads it.
std::optional<QString> portalStrictText(const JsonValue& value);

// A map as it is; any other value gives an empty map (an absent value, which portalField reads as absent).
JsonValue portalMap(const JsonValue& value);
// The value under `key` of a map; absent when `map` is no map.
JsonValue portalField(const JsonValue& map, std::string_view key);

// An integer: a number gives its nearest integer (halves away from zero: 2.5 gives 3, -2.5 gives -3);
// any other value's text form is read as an integer literal with an optional sign, decimal or hexadecimal
// after "0x", white space around it allowed. "3.0", "3,5", "1e3" and values beyond the range of int are
// unreadable (0).
int portalInt(const JsonValue& value);
int portalIntText(const QString& text);

// An amount: a number as it is; any other value's text form read as a decimal floating number (white space
// around it allowed: "12.50" gives 12.5, "1e3" 1000.0). A value that is not finite ("NaN", "Infinity",
// "1e400") is unreadable like letters are.
double portalAmount(const JsonValue& value);
std::optional<double> portalOptionalAmount(const JsonValue& value);

// A moment: null and absent give none without reading; any other value's text form is read as an ISO-8601
// date or date-time, also in the basic form without hyphens and colons ("20240501", "20240501T1030Z") and
// with a blank in place of the "T". With "Z" or an offset the result is that instant in UTC, without one
// it is local time (a date alone: local midnight). So the number 20240501 reads as 1 May 2024.
std::optional<QDateTime> portalDate(const JsonValue& value);
std::optional<QDateTime> portalDateText(const QString& text);

QList<QString> portalIds(const JsonValue& value);

struct PortalSharedCount {
    int shared = 0;
    int total = 0;
    friend bool operator==(const PortalSharedCount&, const PortalSharedCount&) = default;
};
PortalSharedCount portalSharedCount(const JsonValue& value);

}  // namespace tallowen
