/*
 * Does time arithmetic in whole units, with explicit handling of negative values and of midnight.
 */
#include "features/time/application/time_math.h"

namespace tallowen {

namespace {

constexpr int kMinutesPerDay = 24 * 60;

QString twoDigits(qint64 value) {
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

}  // namespace

QString TimeMath::shortText(std::chrono::microseconds duration) {
    // Truncates, so 65 min 59 s counts as 65 minutes and reads "1h 05m".
    const qint64 minutes = std::chrono::duration_cast<std::chrono::minutes>(duration).count();
    const qint64 hours = minutes / 60;
    const qint64 rest = ((minutes % 60) + 60) % 60;
    if (hours == 0) return QString::number(rest) + u'm';
    if (rest == 0) return QString::number(hours) + u'h';
    return QString::number(hours) + QStringLiteral("h ") + twoDigits(rest) + u'm';
}

QString TimeMath::clock(std::chrono::microseconds duration) {
    qint64 seconds = std::chrono::duration_cast<std::chrono::seconds>(duration).count();
    if (seconds < 0) seconds = 0;
    return twoDigits(seconds / 3600) + u':' + twoDigits((seconds % 3600) / 60) + u':' +
           twoDigits(seconds % 60);
}

std::chrono::milliseconds TimeMath::untilNextSecond(std::chrono::milliseconds elapsed) {
    const qint64 ms = elapsed.count();
    // On an exact second the wait is a full 1000 ms, not 0, so a timer armed with it cannot spin:
    // 2300 gives 700, 2000 gives 1000, and -400 gives 1400.
    return std::chrono::milliseconds(ms < 0 ? 1000 - ms : 1000 - ms % 1000);
}

TimeOfDay TimeMath::shift(TimeOfDay time, int minutes) {
    const qint64 total = qint64(time.hour) * 60 + time.minute + minutes;
    // `%` keeps the sign in C++, hence the added day: 00:10 less 20 minutes is -10, then 1430, so
    // 23:50.
    const int wrapped = int(((total % kMinutesPerDay) + kMinutesPerDay) % kMinutesPerDay);
    return TimeOfDay{wrapped / 60, wrapped % 60};
}

std::pair<QDateTime, QDateTime> TimeMath::span(QDate day, TimeOfDay from, TimeOfDay to) {
    const QDateTime start(day, QTime(from.hour, from.minute), Qt::LocalTime);
    QDateTime end(day, QTime(to.hour, to.minute), Qt::LocalTime);
    // Moves the date instead of adding 24 hours, which keeps the wall-clock time across a
    // daylight-saving change.
    if (end <= start) end = QDateTime(day.addDays(1), QTime(to.hour, to.minute), Qt::LocalTime);
    return {start, end};
}

}  // namespace tallowen
