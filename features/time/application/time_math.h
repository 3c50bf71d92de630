#pragma once
// The duration and time-of-day functions every time display and time entry shares.
#include <QDate>
#include <QDateTime>
#include <QString>
#include <chrono>
#include <utility>

namespace tallowen {

// A time of day: hour 0 to 23, minute 0 to 59.
struct TimeOfDay {
    int hour = 0;
    int minute = 0;

    bool operator==(const TimeOfDay&) const = default;
};

struct TimeMath {
    // The short text of a duration in lists, cards and notices: "45m", "2h", "1h 05m", "26h 30m"; anything
    // under a minute reads "0m". Only whole minutes count.
    static QString shortText(std::chrono::microseconds duration);
    // The clock of a running timer: "HH:MM:SS" with hours of two digits or more ("100:00:00"); a negative
    // duration reads "00:00:00".
    static QString clock(std::chrono::microseconds duration);
    // How long until the clock of a timer that has run `elapsed` shows its next second: from a start still
    // ahead (a negative duration, which reads "00:00:00"), until its first.
    static std::chrono::milliseconds untilNextSecond(std::chrono::milliseconds elapsed);
    // The time of day `minutes` later (earlier when negative), wrapping around midnight.
    static TimeOfDay shift(TimeOfDay time, int minutes);
    // The span from `from` to `to` on the calendar date of `day`, in local time: the end moves to the next
    // date when it is not after the start (so 09:00 to 09:00 lasts a day).
    static std::pair<QDateTime, QDateTime> span(QDate day, TimeOfDay from, TimeOfDay to);
};

}  // namespace tallowen
