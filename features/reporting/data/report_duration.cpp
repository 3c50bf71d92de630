#include "features/reporting/data/report_duration.h"

namespace tallowen {

QString fieldText(ReportDuration duration) {
    switch (duration) {
    case ReportDuration::yesterday:
        return QStringLiteral("yesterday");
    case ReportDuration::lastWeek:
        return QStringLiteral("lastWeek");
    case ReportDuration::lastMonth:
        return QStringLiteral("lastMonth");
    case ReportDuration::lastQuarter:
        return QStringLiteral("lastQuarter");
    case ReportDuration::allTime:
        return QStringLiteral("allTime");
    case ReportDuration::custom:
        return QStringLiteral("custom");
    }
    return {};
}

}  // namespace tallowen
