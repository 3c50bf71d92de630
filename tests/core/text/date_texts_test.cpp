/*
 * Pins the wording of relative times, day-and-time texts, due labels and time zone names, in
 * English and German. The functions that depend on the present are handed it as an argument, so
 * the fixture's fixed noon decides what is today, yesterday or tomorrow. Two measures meet in the
 * cases: a relative time counts elapsed minutes and hours up to a full day, while everything
 * beyond that, and every due label, goes by the calendar date. The later tests therefore use a UTC
 * instant and days of 23 and 25 hours, where the two measures disagree.
 */
#include "core/utils/date_texts.h"

#include <gtest/gtest.h>

#include <QTimeZone>

#include "l10n/gen/app_localizations.h"

// Runs with TZ=Europe/Berlin (see CMakeLists.txt): summer time starts on 31 March 2024 at 02:00.
namespace tallowen {
namespace {

// Builds a time in the process's own zone. The hour defaults to noon, so a case that gives only a
// date stays well away from midnight on both sides.
QDateTime local(int y, int mo, int d, int h = 12, int mi = 0, int s = 0) {
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s));
}

// GoogleTest builds a new fixture for each test, so the texts, locales and now are never shared
// between them. The localizations carry the words and the QLocale the date and clock patterns; a
// call has to be given both in the same language.
class DateTexts : public ::testing::Test {
protected:
    std::unique_ptr<AppLocalizations> en = lookupAppLocalizations(QLocale(QStringLiteral("en")));
    std::unique_ptr<AppLocalizations> de = lookupAppLocalizations(QLocale(QStringLiteral("de")));
    QLocale english{QStringLiteral("en")};
    QLocale german{QStringLiteral("de")};
    QDateTime now = local(2024, 6, 15, 12, 0);
};

// Elapsed time is cut down, not rounded: 61 seconds is "1m". It also wins over the date until 24
// hours are full. 23 h 59 min 59 s before noon is 12:00:01 on the 14th, already the previous date,
// and still reads "23h". From there on the date decides, and a year is added only when it is not
// the year of now.
TEST_F(DateTexts, RelativeTimeSteps) {
    struct Case {
        QDateTime time;
        const char* expected;
    };
    const Case cases[] = {
        {now.addSecs(-59), "just now"},
        {now.addSecs(300), "just now"},   // ahead of now
        {now.addSecs(-61), "1m"},
        {now.addSecs(-59 * 60), "59m"},
        {now.addSecs(-60 * 60), "1h"},
        {now.addSecs(-23 * 3600 - 3599), "23h"},
        {local(2024, 6, 14, 6, 0), "Yesterday"},   // 30 h ago, the previous date
        {local(2024, 6, 14, 0, 0), "Yesterday"},   // 36 h ago
        {local(2024, 6, 13, 12, 0), "Jun 13"},
        {local(2023, 12, 31, 12, 0), "Dec 31, 2023"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(relativeTime(*en, c.time, now, english), QString::fromUtf8(c.expected))
            << c.time.toString(Qt::ISODate).toStdString();
    }
}

TEST_F(DateTexts, DatesFollowTheLocale) {
    EXPECT_EQ(relativeTime(*de, local(2024, 6, 13), now, german), QStringLiteral("13. Juni"));
    EXPECT_EQ(relativeTime(*de, local(2023, 6, 13), now, german), QStringLiteral("13. Juni 2023"));
    EXPECT_EQ(relativeTime(*de, local(2024, 6, 14, 6), now, german), QStringLiteral("Gestern"));
    EXPECT_EQ(dayAndTime(*de, local(2024, 6, 15, 17, 8), now, german), QStringLiteral("Heute 17:08"));
}

// Unlike a relative time, this text never gives elapsed hours: 8:05 is less than four hours before
// now and still reads "Today 8:05".
TEST_F(DateTexts, DayAndTime) {
    // ICU's English clock pattern puts a narrow no-break space before the day period.
    const QString pm = QStringLiteral("\u202FPM");
    EXPECT_EQ(dayAndTime(*en, local(2024, 6, 15, 8, 5), now, english), QStringLiteral("Today 8:05\u202FAM"));
    EXPECT_EQ(dayAndTime(*en, local(2024, 6, 14, 17, 8), now, english),
              QStringLiteral("Yesterday 5:08") + pm);
    EXPECT_EQ(dayAndTime(*en, local(2024, 6, 1, 17, 8), now, english), QStringLiteral("Jun 1 5:08") + pm);
    EXPECT_EQ(dayAndTime(*en, local(2022, 6, 1, 17, 8), now, english),
              QStringLiteral("Jun 1, 2022 5:08") + pm);
}

// Only the day of the due time counts, not its hour. Due at 8:00 is four hours past at noon, yet
// still "Today" and green; due at 23:00 the evening before is thirteen hours past and red.
TEST_F(DateTexts, DueLabelTextsAndTones) {
    struct Case {
        QDateTime due;
        const char* text;
        TlTone tone;
    };
    const Case cases[] = {
        {local(2024, 6, 15, 8, 0), "Today", TlTone::green},   // earlier today
        {local(2024, 6, 15, 23, 59), "Today", TlTone::green},
        {local(2024, 6, 16, 0, 0), "Tomorrow", TlTone::gray},
        {local(2024, 6, 14, 23, 0), "Yesterday", TlTone::red},
        {local(2024, 6, 8), "Jun 8", TlTone::red},   // last week
        {local(2024, 6, 20), "Jun 20", TlTone::gray},
        {local(2025, 1, 2), "Jan 2, 2025", TlTone::gray},
        {local(2023, 1, 2), "Jan 2, 2023", TlTone::red},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(dueLabel(*en, c.due, now, english, false), (DueLabel{QString::fromUtf8(c.text), c.tone}))
            << c.due.toString(Qt::ISODate).toStdString();
        // A done task is never overdue: the same text, never red.
        const DueLabel done = dueLabel(*en, c.due, now, english, true);
        EXPECT_EQ(done.text, QString::fromUtf8(c.text));
        // Only the absence of red is required here; which tone a done task gets instead is left
        // open.
        EXPECT_NE(done.tone, TlTone::red);
        // The label and isOverdue must agree, so the expected tone serves as the expected answer
        // for both.
        EXPECT_EQ(isOverdue(c.due, now, false), c.tone == TlTone::red);
        EXPECT_FALSE(isOverdue(c.due, now, true));
    }
}

TEST_F(DateTexts, InstantsAreReadInLocalTime) {
    // 22:30 UTC on the 14th is 00:30 on the 15th in Berlin.
    const QDateTime utc(QDate(2024, 6, 14), QTime(22, 30), QTimeZone::utc());
    // Read as a UTC date, this instant would be the 14th and the label a red "Yesterday".
    EXPECT_EQ(dueLabel(*en, utc, now, english, false), (DueLabel{QStringLiteral("Today"), TlTone::green}));
    EXPECT_EQ(dayAndTime(*en, utc, now, english), QStringLiteral("Today 12:30\u202FAM"));
}

// The service names time zones in English; the screens name them in the interface language, and keep the
// service's name for a zone ICU does not know.
TEST_F(DateTexts, TimeZoneNamesAreInTheInterfaceLanguage) {
    EXPECT_EQ(timeZoneName("Europe/Berlin", "Central European Time", QLocale("de")),
              QStringLiteral("Mitteleuropäische Zeit"));
    EXPECT_EQ(timeZoneName("Europe/Berlin", "Central European Time", english), QStringLiteral("Central European Time"));
    EXPECT_EQ(timeZoneName("Mars/Olympus", "Olympus Mons Time", QLocale("de")), QStringLiteral("Olympus Mons Time"));
    // An empty zone id is handled like an unknown one: the name that was sent stays.
    EXPECT_EQ(timeZoneName("", "As sent", QLocale("de")), QStringLiteral("As sent"));
}

TEST_F(DateTexts, DaysAreCalendarDaysAcrossSummerTime) {
    // 31 March 2024 lasts 23 hours in Berlin.
    const QDateTime morning = local(2024, 3, 31, 10, 0);
    // Only 23 hours lie between these two times, so counting full periods of 24 hours would give 0
    // instead of 1.
    EXPECT_EQ(dayDifference(morning, local(2024, 4, 1, 9, 0)), 1);
    EXPECT_EQ(dueLabel(*en, local(2024, 4, 1, 9, 0), morning, english, false),
              (DueLabel{QStringLiteral("Tomorrow"), TlTone::gray}));
    EXPECT_EQ(relativeTime(*en, local(2024, 3, 31, 6, 0), local(2024, 4, 1, 12, 0), english),
              QStringLiteral("Yesterday"));
    // 27 October 2024 lasts 25 hours.
    EXPECT_EQ(dayDifference(local(2024, 10, 27, 0, 0), local(2024, 10, 29, 0, 0)), 2);
}

}  // namespace
}  // namespace tallowen
