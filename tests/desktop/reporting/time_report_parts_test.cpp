// The time reports' chart rules offscreen: bar widths on the scale, the day counts and durations, the
// completion colours and the names and colours of the utilization states.
#include <gtest/gtest.h>

#include <QLabel>

#include "core/theme/tl_theme.h"
#include "core/widgets/tl_texts.h"
#include "desktop/pages/reporting/reports/team_lead_page.h"
#include "desktop/pages/reporting/time/members_time_page.h"
#include "desktop/pages/reporting/time/projects_time_page.h"
#include "desktop/pages/reporting/time/report_parts.h"
#include "l10n/gen/app_localizations.h"

namespace tallowen {
namespace {

TEST(TimeReportParts, BarWidthsFollowTheScale) {
    struct Case {
        double value, max, available, width;
    };
    const Case cases[] = {
        {0, 100, 500, 0},     // nothing: no bar
        {-1, 100, 500, 0},    // below nothing: no bar
        {1, 36000, 500, 4},   // a tiny share still shows
        {100, 100, 500, 500}, // the maximum fills the area
        {50, 100, 500, 250},
        {0, 0.01, 500, 0},    // all zero: the scale stays above zero and nothing is drawn
        {200, 100, 500, 500}, // never wider than the area
    };
    for (const Case& c : cases) EXPECT_EQ(timeBarWidth(c.value, c.max, c.available), c.width) << c.value << "/" << c.max;
}

TEST(TimeReportParts, DayCountsAndDurations) {
    const QLocale en(QStringLiteral("en"));
    const QLocale de(QStringLiteral("de"));
    // Halves round away from zero on the shortest decimal text: 1.005 is stored just below 1.005 and still
    // shows 1.01, as it reads.
    const struct {
        double days;
        const QLocale& locale;
        const char* text;
    } days[] = {{3, en, "3"},       {2.5, en, "2.5"},      {1.256, en, "1.26"}, {1.256, de, "1,26"},
                {1234.5, de, "1234,5"} /* no grouping */, {0.01, en, "0.01"},  {1.005, en, "1.01"},
                {2.675, de, "2,68"},   {-0.001, en, "0"}};
    for (const auto& c : days) EXPECT_EQ(timeDayCount(c.days, c.locale), c.text) << c.days;
    const struct {
        double percent;
        const QLocale& locale;
        const char* text;
    } shares[] = {{12.45, en, "12.5%"}, {0.05, en, "0.1%"}, {100, de, "100,0%"}, {1234.45, de, "1.234,5%"},
                  {79.96, en, "80.0%"}};
    for (const auto& c : shares) EXPECT_EQ(timePercentText(c.percent, c.locale), c.text) << c.percent;
    EXPECT_EQ(timeShort(5400), "1h 30m");
    EXPECT_EQ(timeShort(59), "0m");
    EXPECT_EQ(timeHoursShort(1.5), "1h 30m");
}

TEST(TimeReportParts, CompletionColoursFollowTheNumber) {
    EXPECT_EQ(ledCompletionRole(79.96), &TlColors::amberText);  // shown as 80.0%, still amber
    EXPECT_EQ(ledCompletionRole(80), &TlColors::greenText);
    EXPECT_EQ(ledCompletionRole(60), &TlColors::amberText);
    EXPECT_EQ(ledCompletionRole(59.9), &TlColors::redText);
}

TEST(TimeReportParts, UtilizationStatesAreNamedAndAnUnknownOneIsNotSet) {
    QWidget window;
    new TlTheme(&window);
    const std::unique_ptr<AppLocalizations> l10n = lookupAppLocalizations(QLocale(QStringLiteral("en")));
    const TlColors& c = TlTheme::of(&window).colors();
    EXPECT_EQ(memberStateName(*l10n, "under"), "Under-utilized");
    EXPECT_EQ(memberStateName(*l10n, "over"), "Over-utilized");
    EXPECT_EQ(memberStateName(*l10n, ""), "Not set");
    EXPECT_EQ(memberStateName(*l10n, "weird"), "Not set");
    EXPECT_EQ(memberStateColor(&window, "optimal"), c.green);
    EXPECT_EQ(memberStateColor(&window, "over"), c.redText);
    EXPECT_EQ(memberStateColor(&window, ""), c.text3);

    MemberTimeRow row{QStringLiteral("Ada"), 5400, 80.54, QStringLiteral("under"), -1.5};
    EXPECT_EQ(memberTimeTip(*l10n, row), "Under-utilized\n80.5% utilized · 1h 30m under");
    row.overUnderHours = 0;
    EXPECT_TRUE(memberTimeTip(*l10n, row).endsWith("0m over"));
}

TEST(TimeReportParts, ProjectsSortLargestFirst) {
    const QList<ProjectTimeRow> rows = projectTimesSorted(
        {{std::nullopt, "a", "A", 10}, {std::nullopt, "b", "B", 5400}, {std::nullopt, "c", "C", 0}});
    EXPECT_EQ(rows[0].id, "b");
    EXPECT_EQ(rows[2].id, "c");
}

}  // namespace
}  // namespace tallowen
