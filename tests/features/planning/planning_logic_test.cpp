// The pure functions of planning: story point scales, epic progress, release progress, confidence and the
// next version name, the planner's and workload's day arithmetic, branch names, import field keys, web
// addresses, and the export reply's three shapes.
#include <gtest/gtest.h>

#include <QDate>
#include <QElapsedTimer>
#include <cmath>

#include "core/utils/errors.h"
#include "features/imports/data/imports_api.h"
#include "features/files/data/team_files.h"
#include "features/github/data/github_records.h"
#include "features/planner/data/planner_records.h"
#include "features/projects/data/project_delivery_api.h"
#include "features/projects/data/project_epics_api.h"
#include "features/projects/data/service_address.h"
#include "features/projects/data/story_points.h"
#include "features/releases/data/releases_api.h"
#include "features/workload/data/project_workload_api.h"
#include "tests/support/wait_scale.h"

namespace tallowen {
namespace {

// A part that is no valid number makes the whole text fail, so "1, a, 3" gives nullopt and not {1,
// 3}. Accepted values come back in ascending order with equal numbers merged, and a separator at
// the end adds nothing: "3,1,2," reads as {1, 2, 3}.
TEST(StoryPointScale, ParsesValidScalesAndRejectsTheRest) {
    const QLocale en(QStringLiteral("en"));
    const QLocale de(QStringLiteral("de"));
    const QLocale sq(QStringLiteral("sq"));
    struct Case {
        const char* text;
        // Held by reference, so the locales above must be declared before the list and outlive it.
        const QLocale& locale;
        std::optional<QList<double>> scale;
    };
    // Both ends of the range 0 to 1000 are accepted, while 1000.5 and -1 are refused. The same
    // text can differ by locale: "0,5" is the two values 0 and 5 in English but one half in
    // German, and "0,5,1" fails in German because one value cannot hold two decimal marks.
    const QList<Case> cases{
        {"1, 2, 3", en, QList<double>{1, 2, 3}},
        {"3,1,2,", en, QList<double>{1, 2, 3}},
        {"2, 2.0, 1", en, QList<double>{1, 2}},
        {"5", en, QList<double>{5}},
        {"0", en, QList<double>{0}},
        {"1000", en, QList<double>{1000}},
        {"0.5, 1e1", en, QList<double>{0.5, 10}},
        {"", en, std::nullopt},
        {" , ", en, std::nullopt},
        {"1, a, 3", en, std::nullopt},
        {"1, -1", en, std::nullopt},
        {"1000.5", en, std::nullopt},
        {"inf", en, std::nullopt},
        {"nan", en, std::nullopt},
        {"0x10", en, std::nullopt},
        // Where the decimal mark is a comma, "0,5" is one value and semicolons part the values; a point is
        // read as a decimal mark there too, never as grouping.
        {"0,5", de, QList<double>{0.5}},
        {"0; 0,5; 1; 2", de, QList<double>{0, 0.5, 1, 2}},
        {"3;0.5;1;", de, QList<double>{0.5, 1, 3}},
        {"1,5; 1.5", sq, QList<double>{1.5}},
        {"1,000", de, QList<double>{1}},
        {"1.000,5", de, std::nullopt},
        {"0,5,1", de, std::nullopt},
        {"0,5", en, QList<double>{0, 5}},
    };
    for (const Case& c : cases) {
        // The locale belongs in the trace because "0,5" appears twice, once for each reading.
        SCOPED_TRACE(std::string(c.text) + " in " + c.locale.name().toStdString());
        EXPECT_EQ(parseStoryPointScale(QString::fromUtf8(c.text), c.locale), c.scale);
    }
}

TEST(StoryPointScale, AllowsThirtyDistinctValuesAtMost) {
    const QLocale en(QStringLiteral("en"));
    QStringList thirty;
    for (int i = 1; i <= 30; ++i) thirty << QString::number(i);
    ASSERT_TRUE(parseStoryPointScale(thirty.join(u','), en));
    EXPECT_EQ(parseStoryPointScale(thirty.join(u',') + QStringLiteral(",31"), en), std::nullopt);
    // The limit applies after duplicates are merged: this text has 31 entries, but 30 occurs
    // twice, which leaves 30 distinct values. With 31 in its place, as above, the scale is
    // refused.
    const auto repeated = parseStoryPointScale(thirty.join(u',') + QStringLiteral(",30"), en);
    // ASSERT ends the test here, before the next line would dereference an empty optional.
    ASSERT_TRUE(repeated);
    EXPECT_EQ(repeated->size(), 30);
}

TEST(StoryPointScale, FormatsPointsAndScales) {
    const QLocale en(QStringLiteral("en"));
    const QLocale de(QStringLiteral("de"));
    // Points are rounded to two decimals and a trailing zero is dropped, but one decimal stays if
    // the value was not whole: 2.004 rounds to 2.00 and shows as "2.0", while an exact 13 shows as
    // "13".
    const QList<std::pair<double, const char*>> cases{
        {0.5, "0.5"}, {13, "13"}, {1.333, "1.33"}, {2.004, "2.0"}, {0, "0"}, {2.5, "2.5"}, {100, "100"}, {0.125, "0.13"},
        // Halves away from zero as the value reads (1.005 is stored just below it).
        {1.005, "1.01"}, {2.675, "2.68"},
        // Beyond the range of a 64-bit integer once counted in hundredths, and a negative that rounds to zero.
        {1e17, "1e+17"}, {-9.5e18, "-9.5e+18"}, {1e300, "1e+300"}, {-0.001, "0.0"}};
    for (const auto& [value, text] : cases) EXPECT_EQ(formatPoints(value, en), QString::fromUtf8(text)) << value;
    EXPECT_EQ(formatPoints(0.5, de), "0,5");
    EXPECT_EQ(formatPoints(2.004, de), "2,0");
    EXPECT_EQ(formatScale({0, 0.5, 1}, en), QStringLiteral("0, 0.5, 1"));
    EXPECT_EQ(formatScale(defaultStoryPointScale(), en), QStringLiteral("0, 1, 2, 3, 5, 8, 13, 21"));
    // The separator changes with the decimal mark. With commas between the values, the German
    // "0,5" could not be told apart from a 0 followed by a 5.
    EXPECT_EQ(formatScale({0, 0.5, 1}, de), QStringLiteral("0; 0,5; 1"));
    EXPECT_EQ(storyPointPresets().size(), 4);
    // What is written reads back to the same scale in every language.
    for (const char* name : {"en", "de", "es", "pt", "sq"}) {
        const QLocale locale{QString::fromLatin1(name)};
        // The comparison is exact and the parser sorts and merges, so a preset passes only if its
        // own values are ascending, distinct and within the accepted range and count.
        for (const StoryPointPreset& preset : storyPointPresets())
            EXPECT_EQ(parseStoryPointScale(formatScale(preset.values, locale), locale), preset.values) << name;
    }
}

TEST(EpicProgress, UsesPointsWhenThereAreAnyElseIssues) {
    struct Case {
        double total, done;
        int issues, doneIssues;
        int percent;
    };
    // 3 of 8 points is 37.5, rounded up to 38. Without points the issues count, 1 of 4 giving 25,
    // and with neither the result is 0 instead of a division by zero. In the fourth case 2.5 of 5
    // points gives 50 although all nine issues are done. More done than planned is not capped: 3
    // of 2 gives 150.
    const QList<Case> cases{{8, 3, 0, 0, 38}, {0, 0, 4, 1, 25}, {0, 0, 0, 0, 0}, {5, 2.5, 9, 9, 50}, {2, 3, 0, 0, 150}};
    for (const Case& c : cases) {
        ProjectEpic epic;
        epic.totalPoints = c.total, epic.donePoints = c.done, epic.issueCount = c.issues, epic.doneIssueCount = c.doneIssues;
        EXPECT_EQ(epic.percent(), c.percent) << c.total << "/" << c.done << " " << c.issues << "/" << c.doneIssues;
    }
    EXPECT_EQ(epicColourFor(0), QStringLiteral("#722ed1"));
    EXPECT_EQ(epicColourFor(6), QStringLiteral("#1677ff"));
}

// Sets only the fields that the progress and confidence rules are tested on. The critical bugs
// come before the blocked issues in the argument list, so a call ending in "0, 2" means no bugs
// and two blocked issues.
ProjectRelease releaseOf(int issues, int done, std::optional<QString> target, int bugs = 0, int blocked = 0,
                  bool released = false) {
    ProjectRelease r;
    r.issueCount = issues, r.doneCount = done, r.targetDate = std::move(target), r.openCriticalBugs = bugs;
    r.blockedCount = blocked, r.isReleased = released;
    return r;
}

TEST(Releases, ProgressAndConfidenceFollowTheFirstRuleThatApplies) {
    // The day is passed in and not read from the clock, so the expected results stay the same
    // whenever the test runs.
    const QDate today(2025, 3, 10);
    const QString yesterday = QStringLiteral("2025-03-09");
    const QString inEight = QStringLiteral("2025-03-18");
    struct Case {
        const char* name;
        ProjectRelease release;
        int progress;
        ReleaseConfidence confidence;
    };
    // The order of the rules shows where several could apply. Released comes before "no work"; a
    // missing or invalid date gives planning even at 90 %; full progress gives onTrack even after
    // the date; and a past date gives overdue before blocked work is considered. Progress is
    // judged after rounding: 199 of 200 is 99.5, which becomes 100 and counts as complete. A
    // target of today is not yet past, and there 80 % is the least that is still on track.
    const QList<Case> cases{
        {"no work", releaseOf(0, 0, inEight), 0, ReleaseConfidence::planning},
        {"no work, released", releaseOf(0, 0, inEight, 0, 0, true), 100, ReleaseConfidence::released},
        {"no date", releaseOf(10, 9, std::nullopt), 90, ReleaseConfidence::planning},
        {"no valid date", releaseOf(10, 9, QStringLiteral("2025-13-45")), 90, ReleaseConfidence::planning},
        {"all done, past date", releaseOf(4, 4, yesterday), 100, ReleaseConfidence::onTrack},
        {"199 of 200, past date", releaseOf(200, 199, yesterday), 100, ReleaseConfidence::onTrack},
        {"9 of 10, past date, blocked", releaseOf(10, 9, yesterday, 0, 2), 90, ReleaseConfidence::overdue},
        {"today, 79 %", releaseOf(100, 79, QStringLiteral("2025-03-10")), 79, ReleaseConfidence::atRisk},
        {"today, 80 %", releaseOf(10, 8, QStringLiteral("2025-03-10")), 80, ReleaseConfidence::onTrack},
        {"8 days, 10 %", releaseOf(10, 1, inEight), 10, ReleaseConfidence::onTrack},
        {"8 days, a critical bug", releaseOf(10, 1, inEight, 1), 10, ReleaseConfidence::atRisk},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(releaseProgress(c.release), c.progress);
        EXPECT_EQ(releaseConfidence(c.release, today), c.confidence);
    }
}

TEST(Releases, SuggestsTheNextMinorVersionOfTheGreatestName) {
    const auto named = [](QStringList names) {
        QList<ProjectRelease> out;
        for (const QString& name : names) {
            ProjectRelease r;
            r.name = name;
            out << r;
        }
        return out;
    };
    // Version parts compare as numbers, so 1.10.0 is greater than 1.9.5, although text order would
    // say otherwise. The minor part then goes up by one, the patch returns to 0 and the "v" is
    // written even if the greatest name had none.
    EXPECT_EQ(suggestNextReleaseName(named({"v1.9.5", "1.10.0", "Beta"})), QStringLiteral("v1.11.0"));
    EXPECT_EQ(suggestNextReleaseName({}), QStringLiteral("v1.0.0"));
    // Names without three numeric parts are passed over. None is left here, so the answer is the
    // same as for an empty list.
    EXPECT_EQ(suggestNextReleaseName(named({"v2.0", "release 2"})), QStringLiteral("v1.0.0"));
    // Outer spaces, a capital "V" and leading zeros do not matter: the names read as 2.0.1 and
    // 1.2.3, and the greater one leads to 2.1.0.
    EXPECT_EQ(suggestNextReleaseName(named({" V2.0.1 ", "v01.02.3"})), QStringLiteral("v2.1.0"));
    EXPECT_EQ(suggestNextReleaseName(named({"v01.02.3"})), QStringLiteral("v1.3.0"));
    // The first major number does not fit in 64 bits. Such a name is passed over and must not wrap
    // round to some other number, so 3.4.5 is the greatest.
    EXPECT_EQ(suggestNextReleaseName(named({"v99999999999999999999999.1.0", "v3.4.5"})), QStringLiteral("v3.5.0"));
}

TEST(PlannerDays, ShiftDayCarriesAcrossMonthsAndYears) {
    // 2024 is a leap year, so the day before 1 March is the 29th. February 2025 has 28 days, so 30
    // days after 31 January is 2 March. The shift by 0 checks that a year below 1000 keeps its
    // leading zero.
    const QList<std::tuple<const char*, int, const char*>> cases{{"2024-12-31", 1, "2025-01-01"},
                                                                {"2024-03-01", -1, "2024-02-29"},
                                                                {"0999-01-01", 0, "0999-01-01"},
                                                                {"2025-01-31", 30, "2025-03-02"}};
    for (const auto& [day, n, shifted] : cases) {
        EXPECT_EQ(plannerShiftDay(QString::fromLatin1(day), n), QString::fromLatin1(shifted)) << day << " " << n;
    }
    // Text that is no date is refused rather than turned into "0000-00-00".
    for (const char* day : {"", "soon", "2025-02-30", "2025-13-01", "2025-01", "0000-01-01", "9999-12-31T"}) {
        EXPECT_EQ(plannerShiftDay(QString::fromLatin1(day), 1), std::nullopt) << day;
    }
    // The result must also have a year from 0001 to 9999, so a valid day at either end is refused
    // when the shift would leave that range.
    EXPECT_EQ(plannerShiftDay(QStringLiteral("9999-12-31"), 1), std::nullopt);
    EXPECT_EQ(plannerShiftDay(QStringLiteral("0001-01-01"), -1), std::nullopt);
}

// The working days of a span are counted without walking it: the same count as a walk for spans that start
// on each weekday, and a task of thousands of years costs no more than one of days.
TEST(PlannerDays, HoursOfLongTasksCostNoMoreThanShortOnes) {
    // Weekdays are numbered as in QDate::dayOfWeek(), with Monday 1 and Sunday 7.
    const QList<QSet<int>> weeks{defaultWorkingDays(), QSet<int>{6, 7}, QSet<int>{1, 2, 3, 4, 5, 6, 7}, QSet<int>{3}};
    for (const QSet<int>& week : weeks) {
        // The length is the number of days after the start, so 0 is a task of one day. With seven
        // offsets from a Monday, each length is tried from each weekday, which covers whole weeks
        // as well as every possible remainder.
        for (int length = 0; length < 30; ++length) {
            for (int offset = 0; offset < 7; ++offset) {
                const QDate start = QDate(2025, 3, 3).addDays(offset);
                const QDate end = start.addDays(length);
                int walked = 0;
                for (QDate d = start; d <= end; d = d.addDays(1)) walked += week.contains(d.dayOfWeek()) ? 1 : 0;
                PlannerTask task;
                task.start = start.toString(Qt::ISODate), task.end = end.toString(Qt::ISODate);
                task.totalMinutes = 600;
                // The day asked about is a working day but may lie outside the task, as when a
                // one-day task starts on the 9th. The same hours are expected there, since
                // plannerHoursOn looks at the weekday and not at the span; plannerTaskOn is what
                // checks the span.
                const QDate asked = QDate(2025, 3, 2).addDays(*week.begin());  // a Sunday, then that weekday
                // 600 minutes are 10 hours. A span without any working day counts as one day, so
                // the full 10 hours are expected and nothing is divided by zero.
                EXPECT_DOUBLE_EQ(plannerHoursOn(task, asked, week), 10.0 / (walked == 0 ? 1 : walked))
                    << length << " " << offset;
            }
        }
    }
    PlannerTask ages;
    ages.start = QStringLiteral("0001-01-01"), ages.end = QStringLiteral("9999-12-31");
    ages.totalMinutes = 60;
    QElapsedTimer timer;
    timer.start();
    double hours = 0;
    // The span holds about 3.65 million days, so walking it fifty times would take over 180
    // million steps. The sum is tiny, one hour spread over all those working days, and is
    // therefore only checked to be above zero.
    for (int i = 0; i < 50; ++i) hours += plannerHoursOn(ages, QDate(2025, 3, 3), defaultWorkingDays());
    EXPECT_LT(timer.elapsed(), test::scaledMs(200));
    EXPECT_GT(hours, 0);
}

TEST(PlannerDays, HoursAreSpreadOverTheTasksWorkingDays) {
    PlannerTask task;
    task.start = QStringLiteral("2025-03-03");  // a Monday
    task.end = QStringLiteral("2025-03-05");
    task.totalMinutes = 90;
    task.assigneeIds.insert(QStringLiteral("m1"));
    const QSet<int> week = defaultWorkingDays();
    struct Case {
        QDate day;
        double hours;
    };
    // 90 minutes over Monday to Wednesday is 1.5 hours over three working days, or 0.5 each. The
    // 8th is a Saturday and gets nothing.
    for (const Case& c : {Case{QDate(2025, 3, 3), 0.5}, Case{QDate(2025, 3, 5), 0.5}, Case{QDate(2025, 3, 8), 0}}) {
        EXPECT_DOUBLE_EQ(plannerHoursOn(task, c.day, week), c.hours) << c.day.toString().toStdString();
    }
    // The copy keeps the 90 minutes, so only the dates differ. With the default week Saturday gets
    // no hours; once Saturday is a working day, it is the only one in the span and takes the whole
    // 1.5.
    PlannerTask weekend = task;
    weekend.start = QStringLiteral("2025-03-08"), weekend.end = QStringLiteral("2025-03-09");
    EXPECT_EQ(plannerHoursOn(weekend, QDate(2025, 3, 8), week), 0);
    EXPECT_EQ(plannerHoursOn(weekend, QDate(2025, 3, 8), QSet<int>{6}), 1.5);  // one working day

    // The day is passed both as text and as a date, and the two must name the same day. A task is
    // on a day only for its assignees and within its span, so another member and the day after the
    // end both give false.
    EXPECT_TRUE(plannerTaskOn(task, QStringLiteral("m1"), QStringLiteral("2025-03-04"), QDate(2025, 3, 4), week));
    EXPECT_FALSE(plannerTaskOn(task, QStringLiteral("m2"), QStringLiteral("2025-03-04"), QDate(2025, 3, 4), week));
    EXPECT_FALSE(plannerTaskOn(task, QStringLiteral("m1"), QStringLiteral("2025-03-06"), QDate(2025, 3, 6), week));
    PlannerTask open = task;
    // Without an end date a task is on no day in the planner, here not even on its own start day.
    open.end = std::nullopt;
    EXPECT_FALSE(plannerTaskOn(open, QStringLiteral("m1"), QStringLiteral("2025-03-03"), QDate(2025, 3, 3), week));
}

TEST(PlannerQueries, EqualFiltersInAnyOrderAreOneKey) {
    PlannerQuery a{.firstDay = QStringLiteral("2025-03-01"), .lastDay = QStringLiteral("2025-03-31"), .projectIds = {}, .memberIds = {}};
    // Copied before the project filters are set, so the two queries differ only in the order of
    // those.
    PlannerQuery b = a;
    a.projectIds = TextSet{QStringLiteral("p1"), QStringLiteral("p2")};
    b.projectIds = TextSet{QStringLiteral("p2"), QStringLiteral("p1")};
    EXPECT_EQ(a, b);
    // Equal queries must hash alike, or a hash lookup with one would miss the entry stored under
    // the other. The order is ignored for equality only: the parameters below still list the ids
    // as they were added.
    EXPECT_EQ(qHash(a), qHash(b));
    // The query has four fields but gives three parameters, because the empty member filter adds
    // none.
    EXPECT_EQ(a.params().size(), 3);
    EXPECT_EQ(a.params()[2].second, QStringLiteral("p1,p2"));
    EXPECT_EQ(b.params()[2].second, QStringLiteral("p2,p1"));
    PlannerSettings settings;
    settings.workingDays = {5, 1, 3};
    // Names come out in weekday order, whatever order the days were given in.
    EXPECT_EQ(settings.workingDayNames(), (QList<QString>{"monday", "wednesday", "friday"}));
}

TEST(WorkloadCapacity, CountsWorkingDaysInTheRange) {
    WorkloadMember member;
    member.workingDays = {1, 2, 3, 4, 5};
    member.hoursPerDay = 8;
    struct Case {
        QDate from, to;
        double hours;
    };
    // Both ends of the range count: Monday to Sunday holds five working days of 8 hours, so 40,
    // and a range of one Tuesday gives 8. A range whose end lies before its start gives 0, not a
    // negative number.
    const QList<Case> cases{{QDate(2025, 3, 3), QDate(2025, 3, 9), 40},
                            {QDate(2025, 3, 4), QDate(2025, 3, 4), 8},
                            {QDate(2025, 3, 8), QDate(2025, 3, 8), 0},
                            {QDate(2025, 3, 9), QDate(2025, 3, 3), 0},
                            {QDate(2025, 2, 24), QDate(2025, 3, 9), 80}};
    for (const Case& c : cases) {
        EXPECT_EQ(workloadCapacity(member, c.from, c.to), c.hours) << c.from.toString().toStdString();
    }
}

TEST(GithubBranches, NamesAndSlugs) {
    // Letters become lower case, each run of other characters becomes a single "-", and none is
    // left at the end.
    EXPECT_EQ(slugifyForBranch(QStringLiteral("Fix: Login -- Bug!!")), QStringLiteral("fix-login-bug"));
    const QString longName = QStringLiteral("abcdefghij abcdefghij abcdefghij abcdef xyz");
    // Three groups of eleven characters and "abcdef" make 39, so a cut at 40 would leave the "-"
    // last. It is removed after the cut, which is why the slug has 39 characters.
    const QString slug = slugifyForBranch(longName);  // the 40th character is a "-"
    EXPECT_EQ(slug.size(), 39);
    EXPECT_FALSE(slug.endsWith(u'-'));
    EXPECT_TRUE(isValidGithubBranchName(QStringLiteral("feature/TLW-1_plan.v2")));
    EXPECT_FALSE(isValidGithubBranchName(QString(201, u'a')));
    EXPECT_TRUE(isValidGithubBranchName(QString(200, u'a')));
    EXPECT_FALSE(isValidGithubBranchName(QStringLiteral("has space")));
    EXPECT_FALSE(isValidGithubBranchName(QStringLiteral("hash#")));
    // A pattern that ends in "$" also matches just before a final line break, so this name passes
    // unless the whole text has to match.
    EXPECT_FALSE(isValidGithubBranchName(QStringLiteral("line\n")));
    EXPECT_FALSE(isValidGithubBranchName(QString()));
}

TEST(Imports, CustomFieldKeysAndJiraDomains) {
    // Built like a branch slug but with "_": the brackets and the dot leave nothing at the end. A
    // name without any usable character gets the fixed key below, so a key is never empty.
    EXPECT_EQ(importCustomFieldKey(QStringLiteral("Story Points (est.)")), QStringLiteral("story_points_est"));
    EXPECT_EQ(importCustomFieldKey(QStringLiteral("!!! ???")), QStringLiteral("custom_field"));
    EXPECT_EQ(importTaskFields().size(), 17);
    // Only the host is kept, in lower case; scheme, path and outer spaces go.
    EXPECT_EQ(jiraDomainOf(QStringLiteral("  HTTPS://Acme.atlassian.net/jira/x ")), QStringLiteral("acme.atlassian.net"));
}

TEST(WebAddresses, NormalisedAndCheckedBeforeTheBrowserSeesThem) {
    EXPECT_EQ(normalizeUrl(QStringLiteral("  example.com ")), QStringLiteral("https://example.com"));
    // A scheme that is already there is kept, even one that is not for the web. Normalising
    // therefore proves nothing about the scheme, and isHttpUrl has to be asked separately.
    EXPECT_EQ(normalizeUrl(QStringLiteral("ftp://files.example.com")), QStringLiteral("ftp://files.example.com"));
    EXPECT_FALSE(isHttpUrl(QStringLiteral("ftp://files.example.com")));
    EXPECT_FALSE(isHttpUrl(QString()));
    // A bare address passes too, so a true result does not mean that the text itself carries a
    // scheme.
    EXPECT_TRUE(isHttpUrl(QStringLiteral("example.com/path")));

    EXPECT_EQ(requireWebAddress(QStringLiteral("https://github.com/apps/x")).host(), QStringLiteral("github.com"));
    // The last entry has an accepted scheme but no host, so checking the scheme alone would not be
    // enough.
    for (const char* bad : {"file:///etc/passwd", "javascript:alert(1)", "tallowen://open", "not an address", "https://"}) {
        SCOPED_TRACE(bad);
        try {
            requireWebAddress(QString::fromUtf8(bad));
            // Reached only if nothing was thrown. It records the failure and lets the loop go on
            // to the remaining addresses.
            ADD_FAILURE() << "taken";
        } catch (const RequestException& error) {
            EXPECT_EQ(error.code(), QStringLiteral("INVALID_LINK"));
        }
    }
}

TEST(TaskExports, TheReplyIsAFileAJobOrARefusal) {
    const QDate today(2025, 3, 10);
    // A file: no JSON type and not 202.
    const ExportResult file = readExportReply(200, QByteArray("text/csv"), QByteArray(R"(attachment; filename="tasks.csv")"),
                                              "a,b\r\n", today);
    EXPECT_EQ(file.fileName, QStringLiteral("tasks.csv"));
    EXPECT_EQ(file.bytes, QByteArray("a,b\r\n"));
    EXPECT_FALSE(file.job);
    EXPECT_EQ(readExportReply(200, QByteArray("application/zip"), std::nullopt, "PK", today).fileName,
              QStringLiteral("task-export-2025-03-10.csv"));

    // A queued job: 202, or 200 with a JSON type.
    const QByteArray queued = R"({"done": true, "body": {"job": {"id": 7, "status": "Processing", "included": ["tasks"]}}})";
    // Either sign is enough by itself: 202 with an empty type, or a JSON type in any letter case
    // with 200. The numeric id 7 is expected as text, and the status is recognised with its
    // capital letter.
    for (const auto& [status, type] : {std::pair{202, QByteArray()}, std::pair{200, QByteArray("Application/JSON")}}) {
        const ExportResult job = readExportReply(status, type, std::nullopt, queued, today);
        ASSERT_TRUE(job.job);
        EXPECT_EQ(job.job->id, QStringLiteral("7"));
        EXPECT_TRUE(job.job->isProcessing());
        EXPECT_FALSE(job.bytes);
    }

    // A refusal carries the service's message, even with a job inside.
    const QByteArray refused = R"({"done": false, "message": "Too many exports", "body": {"job": {"id": 7}}})";
    try {
        readExportReply(202, std::nullopt, std::nullopt, refused, today);
        ADD_FAILURE() << "taken";
    } catch (const RequestException& error) {
        EXPECT_EQ(error.message(), QStringLiteral("Too many exports"));
    }
    // A body that cannot be parsed, or a success without a job in it, must surface as a
    // RequestException too, so callers have one error type to handle.
    EXPECT_THROW(readExportReply(202, std::nullopt, std::nullopt, "not json", today), RequestException);
    EXPECT_THROW(readExportReply(200, QByteArray("application/json"), std::nullopt, R"({"done": true, "body": {}})", today),
                 RequestException);
}

TEST(TaskExports, TheFileNameIsABaseNameOnly) {
    const QDate today(2025, 3, 10);
    const QString fallback = QStringLiteral("task-export-2025-03-10.csv");
    // The name is decoded first and cut to its last path part afterwards, so "%2F" counts as a
    // separator, as does a backslash. Leading dots and control characters are dropped, as is the
    // invisible direction mark in the "invoice" case. The extended "filename*" wins over the plain
    // "filename". When nothing is left, as with ".." or "/", the dated fallback is used. The
    // control character case is written as two literals because "\x01b" would be read as one
    // longer escape.
    const QList<std::pair<const char*, QString>> cases{
        {R"(attachment; filename="report 1.csv")", QStringLiteral("report 1.csv")},
        {"attachment; filename=plain.csv; size=3", QStringLiteral("plain.csv")},
        {R"(attachment; filename="../../.bashrc")", QStringLiteral("bashrc")},
        {"attachment; filename=\"invoice\xe2\x80\xaegpj.exe\"", QStringLiteral("invoicegpj.exe")},
        {R"(attachment; filename="fallback.csv"; filename*=UTF-8''r%C3%A9sum%C3%A9.csv)", QStringLiteral("résumé.csv")},
        {R"(attachment; filename*=UTF-8''..%2F..%2F.profile)", QStringLiteral("profile")},
        {R"(attachment; filename="C:\\temp\\x.csv")", QStringLiteral("x.csv")},
        {"attachment; filename=\"a\x01" "b\tc.csv\"", QStringLiteral("abc.csv")},
        {R"(attachment; filename="..")", fallback},
        {R"(attachment; filename="/")", fallback},
        {"attachment", fallback},
    };
    for (const auto& [header, name] : cases) {
        EXPECT_EQ(exportFileName(QByteArray(header), today), name) << header;
    }
}

}  // namespace
}  // namespace tallowen
