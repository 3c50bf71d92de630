#pragma once
// A project of one team as the team reports list it (the analytics project picker reads these).
#include <QString>
#include <optional>

namespace tallowen {

class JsonValue;

struct ReportTeamProject {
    QString id;
    QString name;
    std::optional<QString> color;  // "color_code"
    bool operator==(const ReportTeamProject&) const = default;

    // Lenient: the id in its text form, the name empty when missing.
    static ReportTeamProject fromJson(const JsonValue& json);
};

}  // namespace tallowen
