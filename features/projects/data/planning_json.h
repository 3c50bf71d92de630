#pragma once
// Lenient reading rules that the planning records (epics, sprints, releases, the roadmap, the planner,
// workload, reports, GitHub, team files, imports) share. For the records' .cpp files only.
//
// The service is not steady about JSON kinds in these replies: an id may come as a number, a count as a
// text, a day as a full date-time. Every rule here names one way of reading such a value; none of them
// fails except `optionalText`, whose other kinds fail the whole reply.
#include <QString>
#include <optional>
#include <vector>

#include "core/json/json_reader.h"

namespace tallowen::planning_json {

// A text as it is; any other value in its text form (numbers as written, null and absent as "null").
QString idText(const JsonValue& value);
// Absent or null give the empty text; otherwise as idText.
QString nameText(const JsonValue& value);
// Absent or null give none; a text as it is; any other kind throws JsonError.
std::optional<QString> optionalText(const JsonValue& value);
// A non-empty text, else none (never fails).
std::optional<QString> nonEmptyText(const JsonValue& value);
// The text form read as a whole decimal number; 0 when it is not one ("4.0", "4.5", "x", null).
int count(const JsonValue& value);
// The text form read as a whole number, else as a decimal number rounded half away from zero; else 0.
int whole(const JsonValue& value);
// The text form read as a decimal number; `fallback` when that fails (null and absent included).
double number(const JsonValue& value, double fallback = 0);
// Absent or null give none; otherwise the text form read as a decimal number, none when that fails.
std::optional<double> optionalNumber(const JsonValue& value);
// The first ten characters of a text of at least ten ("yyyy-MM-dd" of a date or date-time), else none.
std::optional<QString> dayPrefix(const JsonValue& value);
// True only for the JSON boolean true.
bool flag(const JsonValue& value);
// False only for the JSON boolean false.
bool flagDefaultTrue(const JsonValue& value);
// The maps of a list, or of the list under "data" of a map; anything else gives none.
std::vector<JsonValue> list(const JsonValue& value);

// The maps of a list that carry an id under `key` (absent and null leave an entry out: nothing could act on it).
std::vector<JsonValue> withIds(const std::vector<JsonValue>& items, const char* key = "id");
// The id of a created record (record_json::requireId): a reply without one (absent, null, a blank text, a
// list or a map) throws JsonError, so a create never reports success without naming what it made.
QString createdId(const JsonValue& value);

// The value cut towards zero to an int; values beyond the range give its nearest end, not-a-number 0.
int truncatedInt(double value);

}  // namespace tallowen::planning_json
