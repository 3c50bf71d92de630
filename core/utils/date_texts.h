#pragma once
#include <QDateTime>
#include <QLocale>
#include <QString>

#include "core/utils/tl_tone.h"

namespace tallowen {

class AppLocalizations;

// Short date texts in the user's language. Times are read in local time, the computer's clock every screen
// reads (localDate, core/utils/calendar.h); "now" is passed in (from the Clock) so that the texts can be tested
// and refreshed.

// "just now", "5m", "3h", "Yesterday", or the date ("Mar 4", "Mar 4, 2023" in English).
QString relativeTime(const AppLocalizations& l10n, const QDateTime& time, const QDateTime& now,
                     const QLocale& locale);

// "Today", "Yesterday" or the date, a blank, and the clock time ("Yesterday 5:08 PM" in English).
QString dayAndTime(const AppLocalizations& l10n, const QDateTime& time, const QDateTime& now,
                   const QLocale& locale);

struct DueLabel {
    QString text;
    TlTone tone = TlTone::gray;  // red, green or gray
    friend bool operator==(const DueLabel&, const DueLabel&) = default;
};

// The one rule of lateness, for every screen: a task is overdue when its due moment's local day lies before
// today's and the task is not done. A done task is never overdue.
bool isOverdue(const QDateTime& due, const QDateTime& now, bool done);

// "Today" (green), "Tomorrow", "Yesterday" or the date: red when overdue (isOverdue), else gray.
DueLabel dueLabel(const AppLocalizations& l10n, const QDateTime& due, const QDateTime& now,
                  const QLocale& locale, bool done);

// A time zone's long name in the locale's language ("Mitteleuropäische Zeit" for "Europe/Berlin" in
// German); `fallback` (the service's own name) for a zone ICU does not know.
QString timeZoneName(const QString& id, const QString& fallback, const QLocale& locale);

// Whole calendar days from the local date of `from` to the local date of `to`.
qint64 dayDifference(const QDateTime& from, const QDateTime& to);

// The local date and time of `time` formatted with an ICU skeleton ("MMMd", "yMMMd", "jm", ...) for the
// locale: the locale's own pattern for those fields.
QString formatSkeleton(const QDateTime& time, const char* skeleton, const QLocale& locale);
// A calendar day formatted with a skeleton ("MMMd", "yMMM", "MMM"): no time zone is involved.
QString formatDateSkeleton(const QDate& date, const char* skeleton, const QLocale& locale);

}  // namespace tallowen
