#include "core/utils/calendar.h"

#include "core/utils/clock.h"

namespace tallowen {

QDate localDate(const QDateTime& time) {
    return time.toLocalTime().date();
}

QDate localToday(const Clock& clock) {
    return localDate(clock.now());
}

QDate calendarDate(int year, int month, int day) {
    // Months counted from 0 so that the carry is a floor division, also below zero.
    const qint64 months = qint64(year) * 12 + (month - 1);
    const qint64 wholeYears = months >= 0 ? months / 12 : -((-months + 11) / 12);
    const int monthOfYear = int(months - wholeYears * 12) + 1;
    // QDate has no year 0: the year before 1 is -1.
    const int calendarYear = wholeYears > 0 ? int(wholeYears) : int(wholeYears) - 1;
    return QDate(calendarYear, monthOfYear, 1).addDays(qint64(day) - 1);
}

}  // namespace tallowen
