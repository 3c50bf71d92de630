#pragma once
// The period presets of the team and time reports.
#include <QString>

namespace tallowen {

// In this order (the duration chip offers them so). `custom` goes with a from and a to day held beside it.
enum class ReportDuration { yesterday, lastWeek, lastMonth, lastQuarter, allTime, custom };

inline constexpr ReportDuration kReportDurations[] = {ReportDuration::yesterday,   ReportDuration::lastWeek,
                                                      ReportDuration::lastMonth,   ReportDuration::lastQuarter,
                                                      ReportDuration::allTime,     ReportDuration::custom};

// The value's name, as declared ("lastWeek"), for records' text forms.
QString fieldText(ReportDuration duration);

}  // namespace tallowen
