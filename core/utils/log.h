#pragma once
#include <QLoggingCategory>
#include <QString>
#include <string_view>

namespace tallowen {

// Areas of the debug log. Any short lower-case name works; these are the ones in common use.
namespace log_area {
inline constexpr std::string_view net = "net";
inline constexpr std::string_view realtime = "realtime";
inline constexpr std::string_view socket = "socket";
inline constexpr std::string_view storage = "storage";
inline constexpr std::string_view cache = "cache";
inline constexpr std::string_view state = "state";
inline constexpr std::string_view ui = "ui";
}  // namespace log_area

// The logging category of an area, "tallowen.<area>", created on first use and kept for the run,
// so a new area needs no declaration. Filter with QT_LOGGING_RULES ("tallowen.cache.debug=false").
const QLoggingCategory& logCategory(std::string_view area);

// Writes the debug line "[area] message" under the area's category. This is how background
// failures are reported: one line naming the area and the error.
void logLine(std::string_view area, const QString& message);

}  // namespace tallowen
