#pragma once
// The day of a moment as the tables show it.
#include <QDateTime>
#include <QLocale>
#include <QString>
#include <optional>

namespace tallowen {

// The local day of a moment in the medium form ("yMMMd"): "Dec 15, 2026" in English; "—" when there is
// none.
QString formatTableDay(const std::optional<QDateTime>& time, const QLocale& locale);

}  // namespace tallowen
