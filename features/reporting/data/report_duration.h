#pragma once
// The period presets of the team and time reports.
#include <QDate>
#include <QString>
#include <optional>

namespace tallowen {

// In this order (the duration chip offers them so). `custom` goes with a from and a to day held beside it.
enum class ReportDuration { yesterday, lastWeek, lastMonth, lastQuarter, allTime, custom };

inline constexpr ReportDuration kReportDurations[] = {ReportDuration::yesterday,   ReportDuration::lastWeek,
                                                      ReportDuration::lastMonth,   ReportDuration::lastQuarter,
                                                      ReportDuration::allTime,     ReportDuration::custom};

// The value's name, as declared ("lastWeek"), for records' text forms.
QString fieldText(ReportDuration duration);

// The duration the service is sent: "YESTERDAY", "LAST_WEEK", ... A custom period is never sent as such:
// it goes as "LAST_WEEK" with its explicit range.
QString durationWire(ReportDuration duration);

// The days of a preset ending on `day` (the day before, twice, for `yesterday`), as "from,to" in
// "yyyy-MM-dd"; earlier days are counted on the calendar (a year back from 29 February is 1 March). A
// custom period gives `from` and `to` when both are set, else none.
std::optional<QString> durationRange(ReportDuration duration, QDate day, const std::optional<QString>& from = {},
                                     const std::optional<QString>& to = {});

}  // namespace tallowen
