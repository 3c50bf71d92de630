#include "core/utils/date_texts.h"

#include <unicode/dtptngen.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>

#include <QTimeZone>
#include <map>
#include <memory>
#include <string>

#include "core/utils/calendar.h"
#include "core/utils/icu_text.h"
#include "core/utils/table_day.h"
#include "l10n/gen/app_localizations.h"

namespace tallowen {

namespace {

// Building a pattern generator costs far more than formatting, so each (locale, skeleton) formatter
// is made once per thread. Formatters work in GMT over the local wall time (see formatSkeleton), so
// ICU's own idea of the time zone never matters.
const icu::SimpleDateFormat* formatterFor(const QLocale& locale, const char* skeleton) {
    thread_local std::map<std::string, std::unique_ptr<icu::SimpleDateFormat>> formatters;
    const std::string name = locale.name().toStdString();
    const std::string key = name + '|' + skeleton;
    auto found = formatters.find(key);
    if (found != formatters.end()) return found->second.get();

    UErrorCode status = U_ZERO_ERROR;
    const icu::Locale icuLocale(name.c_str());
    std::unique_ptr<icu::DateTimePatternGenerator> generator(
        icu::DateTimePatternGenerator::createInstance(icuLocale, status));
    icu::UnicodeString pattern;
    if (U_SUCCESS(status)) pattern = generator->getBestPattern(icu::UnicodeString(skeleton), status);
    std::unique_ptr<icu::SimpleDateFormat> format;
    if (U_SUCCESS(status)) format = std::make_unique<icu::SimpleDateFormat>(pattern, icuLocale, status);
    if (U_FAILURE(status)) format.reset();
    if (format) format->setTimeZone(*icu::TimeZone::getGMT());
    return formatters.emplace(key, std::move(format)).first->second.get();
}

QString formattedDate(const QDateTime& time, const QDateTime& now, const QLocale& locale) {
    const bool sameYear = localDate(time).year() == localDate(now).year();
    return formatSkeleton(time, sameYear ? "MMMd" : "yMMMd", locale);
}

}  // namespace

qint64 dayDifference(const QDateTime& from, const QDateTime& to) {
    // Counted on the calendar rather than by dividing the time between two midnights by 24 hours: a
    // day with a daylight-saving change is 23 or 25 hours long, and the division would give 0 for the
    // day before such a change.
    return localDate(from).daysTo(localDate(to));
}

namespace {

// The wall time read as if it were UTC, formatted in GMT: Qt alone decides what "local" is.
QString formatWall(const QDate& date, const QTime& time, const char* skeleton, const QLocale& locale) {
    const QDateTime wall(date, time, Qt::UTC);
    const icu::SimpleDateFormat* format = formatterFor(locale, skeleton);
    if (!format) return QLocale(locale).toString(wall, QLocale::ShortFormat);
    icu::UnicodeString text;
    format->format(static_cast<UDate>(wall.toMSecsSinceEpoch()), text);
    return fromIcu(text);
}

}  // namespace

QString formatTableDay(const std::optional<QDateTime>& time, const QLocale& locale) {
    if (!time || !time->isValid()) return QStringLiteral("\u2014");
    return formatSkeleton(*time, "yMMMd", locale);
}

QString formatSkeleton(const QDateTime& time, const char* skeleton, const QLocale& locale) {
    const QDateTime local = time.toLocalTime();
    return formatWall(local.date(), local.time(), skeleton, locale);
}

QString formatDateSkeleton(const QDate& date, const char* skeleton, const QLocale& locale) {
    return formatWall(date, QTime(0, 0), skeleton, locale);
}

QString relativeTime(const AppLocalizations& l10n, const QDateTime& time, const QDateTime& now,
                     const QLocale& locale) {
    const qint64 seconds = time.secsTo(now);
    const qint64 minutes = seconds / 60;  // truncated toward zero; times ahead of now are "just now"
    if (minutes < 1) return l10n.justNow();
    if (minutes < 60) return QString::number(minutes) + u'm';
    const qint64 hours = seconds / 3600;
    if (hours < 24) return QString::number(hours) + u'h';
    if (dayDifference(time, now) == 1) return l10n.deskYesterday();
    return formattedDate(time, now, locale);
}

QString dayAndTime(const AppLocalizations& l10n, const QDateTime& time, const QDateTime& now,
                   const QLocale& locale) {
    const qint64 days = dayDifference(time, now);
    const QString day = days == 0   ? l10n.today()
                        : days == 1 ? l10n.deskYesterday()
                                    : formattedDate(time, now, locale);
    return day + u' ' + formatSkeleton(time, "jm", locale);
}

QString timeZoneName(const QString& id, const QString& fallback, const QLocale& locale) {
    if (id.isEmpty()) return fallback;
    const std::unique_ptr<icu::TimeZone> zone(icu::TimeZone::createTimeZone(toIcu(id)));
    if (!zone || *zone == icu::TimeZone::getUnknown()) return fallback;
    icu::UnicodeString name;
    zone->getDisplayName(false, icu::TimeZone::LONG_GENERIC, icuLocale(locale), name);
    return name.isEmpty() ? fallback : fromIcu(name);
}

bool isOverdue(const QDateTime& due, const QDateTime& now, bool done) {
    return !done && due.isValid() && dayDifference(now, due) < 0;
}

DueLabel dueLabel(const AppLocalizations& l10n, const QDateTime& due, const QDateTime& now,
                  const QLocale& locale, bool done) {
    const qint64 days = dayDifference(now, due);
    const TlTone tone = isOverdue(due, now, done) ? TlTone::red : TlTone::gray;
    if (days == 0) return {l10n.today(), TlTone::green};
    if (days == 1) return {l10n.tomorrow(), tone};
    if (days == -1) return {l10n.deskYesterday(), tone};
    return {formattedDate(due, now, locale), tone};
}

}  // namespace tallowen
