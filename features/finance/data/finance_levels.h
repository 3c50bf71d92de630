#pragma once
// The period of range-bound finance reports and the alert level the service attaches to a project.
#include <QString>

namespace tallowen {

// In this order (the range menu offers them so).
enum class FinanceRange { week, month, lastMonth };

inline constexpr FinanceRange kFinanceRanges[] = {FinanceRange::week, FinanceRange::month, FinanceRange::lastMonth};

// Budget, utilisation and health level, in this order.
enum class FinanceAlert { high, watch, ok, none };

// The values' names as declared ("lastMonth", "watch"), for records' text forms.
QString fieldText(FinanceRange range);
QString fieldText(FinanceAlert alert);

}  // namespace tallowen
