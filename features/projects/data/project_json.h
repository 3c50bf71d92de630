#pragma once
// JSON rules the project records share. For the area's .cpp files only (brings in the JSON writer).
#include <QString>
#include <optional>

#include "core/json/json_reader.h"
#include "core/json/json_writer.h"

namespace tallowen::project_json {

// The manager of "project_manager": {"id": ...}: the id in text form ({"id": 42} gives "42"); none for
// anything else (absent, null, a plain text, a map without an id or with a null id).
std::optional<QString> managerId(const JsonValue& json);
// {"id": managerId}, or null without a manager: the form managerId() reads.
OrderedJson managerJson(const std::optional<QString>& managerId);

}  // namespace tallowen::project_json
