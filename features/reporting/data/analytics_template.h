#pragma once
// A saved report template of the analytics reports (the REST calls are in analytics_api.h).
#include <QDateTime>
#include <QString>
#include <optional>

#include "core/json/json_map.h"

namespace tallowen {

class JsonValue;

// A saved report template: a named filter set of one report kind.
struct AnalyticsTemplate {
    JsonMap filters;  // "filters_json"
    QString id;
    bool isDefault = false;
    bool isShared = false;
    QString kind;
    QString name;
    QString ownerId;
    std::optional<QString> ownerName;
    std::optional<QDateTime> updatedAt;
    bool operator==(const AnalyticsTemplate&) const = default;

    static AnalyticsTemplate fromJson(const JsonValue& json);
};

}  // namespace tallowen
