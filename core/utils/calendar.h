#pragma once
// Calendar days for periods and request parameters. A period is counted in calendar days, never in spans
// of 86,400 seconds: a day across a daylight-saving change is 23 or 25 hours long.
//
// The day writer is `formatIsoDate` (core/json/iso_date.h, included here): "yyyy-MM-dd" with the year always
// in four digits (987 is "0987").
#include <QDate>
#include <QDateTime>

#include "core/json/iso_date.h"

namespace tallowen {

class Clock;

// The one clock of "today". Every screen cuts days on the computer's clock: the day of a moment is its local
// date, and today is the local date of the Clock's now (never the date of its UTC instant, which is another
// day from the evening on west of UTC and until the morning east of it). The account's time zone does not
// move a day on screen: it only travels to the service ("time_zone"), which cuts the days it counts by it.
QDate localDate(const QDateTime& time);
QDate localToday(const Clock& clock);

// The day of (year, month, day) with both carried over: month 13 is January of the next year, month 0 is
// December of the year before, day 0 is the last day of the month before, day 32 of January is 1 February.
// So the 29th of February of a year without one is the 1st of March (where QDate::addYears gives the 28th),
// and (y, m, d - 7) is a week back across month and year ends.
QDate calendarDate(int year, int month, int day);

}  // namespace tallowen
