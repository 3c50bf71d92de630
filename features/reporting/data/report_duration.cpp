/*
 * Gives a report period its forms: a name for records, the word sent to the service, and the range
 * of days as text. The functions are pure; the caller passes in the day that a preset counts back
 * from. For a custom period the wire word alone is not enough, since it equals that of `lastWeek`,
 * so the range has to go with it.
 */
#include "features/reporting/data/report_duration.h"

#include "core/utils/calendar.h"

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

namespace tallowen {

QString durationWire(ReportDuration duration) {
    switch (duration) {
    case ReportDuration::yesterday:
        return QStringLiteral("YESTERDAY");
    case ReportDuration::lastWeek:
    // `custom` shares this word; only the range sent beside it tells the two apart.
    case ReportDuration::custom:
        return QStringLiteral("LAST_WEEK");
    case ReportDuration::lastMonth:
        return QStringLiteral("LAST_MONTH");
    case ReportDuration::lastQuarter:
        return QStringLiteral("LAST_QUARTER");
    case ReportDuration::allTime:
        return QStringLiteral("ALL_TIME");
    }
    return QStringLiteral("LAST_WEEK");
}

std::optional<QString> durationRange(ReportDuration duration, QDate day, const std::optional<QString>& from,
                                     const std::optional<QString>& to) {
    const auto span = [](QDate first, QDate last) { return formatIsoDate(first) + u',' + formatIsoDate(last); };
    // The day number may drop to zero or below and is carried into earlier months: `lastWeek` on 5
    // March asks for day -2, which is 26 February, or 27 in a leap year.
    const auto back = [&day](int years, int days) { return calendarDate(day.year() - years, day.month(), day.day() - days); };
    switch (duration) {
    case ReportDuration::yesterday:
        return span(back(0, 1), back(0, 1));
    case ReportDuration::lastWeek:
        return span(back(0, 7), day);
    case ReportDuration::lastMonth:
        return span(back(0, 30), day);
    case ReportDuration::lastQuarter:
        return span(back(0, 90), day);
    case ReportDuration::allTime:
        return span(back(1, 0), day);
    case ReportDuration::custom:
        // One missing end is enough to give no range. Otherwise both texts are joined as they are,
        // without parsing or reordering.
        if (!from || !to) return std::nullopt;
        return *from + u',' + *to;
    }
    return std::nullopt;
}

}  // namespace tallowen
