// The delivery tabs' rules: release cells and the form's draft, the sprint figures and texts, the burndown
// and line geometry, the flow card, the custom report labels, values, file names and CSV bytes, the
// builder's source change, and who may delete a report.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <map>

#include "core/utils/number_texts.h"
#include "desktop/pages/project/reports/desk_custom_reports.h"
#include "desktop/pages/project/reports/desk_project_reports.h"
#include "desktop/pages/project/releases/desk_releases.h"
#include "l10n/gen/app_localizations.h"

namespace tallowen {
namespace {

// Loads the English catalogue at the first call and keeps it until the program ends, so the
// reference stays valid in the tests that hold it. Expected labels are therefore English whatever
// the machine's language is; functions that write dates or numbers are mostly given a locale of
// their own beside it.
const AppLocalizations& deliveryEnglish() {
    static const std::unique_ptr<AppLocalizations> l10n = lookupAppLocalizations(QLocale(QStringLiteral("en")));
    return *l10n;
}

// Colours are compared as members of TlColors, not as colour values, so the check does not depend
// on a theme. Released and on track share a colour and differ only in their label.
TEST(ReleaseCells, ConfidenceLabelsColoursAndDates) {
    const AppLocalizations& l10n = deliveryEnglish();
    const struct {
        ReleaseConfidence confidence;
        const char* label;
        TlColorRole color;
    } cases[] = {
        {ReleaseConfidence::released, "Released", &TlColors::greenText},
        {ReleaseConfidence::planning, "Planning", &TlColors::text3},
        {ReleaseConfidence::overdue, "Overdue", &TlColors::redText},
        {ReleaseConfidence::atRisk, "At risk", &TlColors::amberText},
        {ReleaseConfidence::onTrack, "On track", &TlColors::greenText},
    };
    for (const auto& c : cases) {
        const ReleaseConfidenceLook look = releaseConfidenceLook(l10n, c.confidence);
        EXPECT_EQ(look.label, QString::fromUtf8(c.label));
        // The label is added to the message because a failed comparison of colour roles would not
        // say which case it was.
        EXPECT_EQ(look.color, c.color) << c.label;
    }
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    EXPECT_EQ(releaseDateText(std::nullopt, english), QStringLiteral("–"));
    // A date that cannot be read gives the same dash as a missing one, instead of the raw text or
    // an error.
    EXPECT_EQ(releaseDateText(QStringLiteral("soon"), english), QStringLiteral("–"));
    EXPECT_EQ(releaseDateText(QStringLiteral("2026-03-05"), english), QStringLiteral("Mar 5, 2026"));
    EXPECT_EQ(releasePointsText(2.5), QStringLiteral("2.5"));
    EXPECT_EQ(releasePointsText(3.0), QStringLiteral("3"));
    EXPECT_EQ(releasePointsText(std::nullopt), QStringLiteral("–"));
    const QLocale german(QLocale::German, QLocale::Germany);
    EXPECT_EQ(releasePointsText(2.5, german), QStringLiteral("2,5"));
    // Rounded to one decimal this is 2.0, and a zero decimal is dropped together with its mark.
    EXPECT_EQ(releasePointsText(2.04, german), QStringLiteral("2"));
    // Thousands are not grouped, although the locale would write 1,234.5.
    EXPECT_EQ(releasePointsText(1234.5, english), QStringLiteral("1234.5"));
}

TEST(ReleaseForm, DraftTrimsAndLeavesBlankOut) {
    // A blank name gives no draft at all, whatever the description holds, so the caller has to
    // check before reading from it.
    EXPECT_FALSE(releaseDraftFrom(QStringLiteral("   "), QStringLiteral("x"), std::nullopt));
    // The spaces around the name go, and a description of spaces and a line break counts as none,
    // not as an empty text. The date becomes ISO text.
    const auto draft = releaseDraftFrom(QStringLiteral("  v1.2.0 "), QStringLiteral("  \n "), QDate(2026, 4, 1));
    ASSERT_TRUE(draft);
    EXPECT_EQ(draft->name, QStringLiteral("v1.2.0"));
    EXPECT_FALSE(draft->description);  // sent as null
    EXPECT_EQ(draft->targetDate, QStringLiteral("2026-04-01"));
    EXPECT_EQ(releaseDraftFrom(QStringLiteral("a"), QStringLiteral(" Fixes "), std::nullopt)->description,
              QStringLiteral("Fixes"));
}

// One summary is filled in step by step, so the order of the checks matters: the later texts still
// rest on the 4 of 7 issues and the 2 of 8 points set further up.
TEST(SprintReport, ProgressPaceAndTexts) {
    const AppLocalizations& l10n = deliveryEnglish();
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    SprintSummary sprint;
    // With neither issues nor points the progress is 0; there must be no division by zero.
    EXPECT_EQ(sprintProgress(sprint), 0);
    sprint.issues = 7;
    sprint.doneIssues = 4;
    // Without points the issues count: 4 / 7 is 57.1 %, shown as 57.
    EXPECT_EQ(sprintProgress(sprint), 57);
    sprint.totalPoints = 8;
    sprint.donePoints = 2;
    // As soon as there are points they take over from the issues: 2 / 8 is 25 %, while the issues
    // would still say 57.
    EXPECT_EQ(sprintProgress(sprint), 25);

    // The numbers are the ideal, the remaining work and the scope change. The second day has no
    // remaining value yet, so the first is judged: 5.005 is a little above the ideal of 5 but
    // within the tolerance and still counts as on pace.
    const QList<BurndownPoint> close{{QStringLiteral("2026-01-01"), 5, 5.005, 0}, {QStringLiteral("2026-01-02"), 4, std::nullopt, 0}};
    EXPECT_EQ(sprintPaceNote(l10n, sprint, close, english), (ReportNote{QStringLiteral("On or ahead of ideal pace"), &TlColors::greenText}));
    // Half a point above the ideal is outside the tolerance.
    const QList<BurndownPoint> behind{{QStringLiteral("2026-01-01"), 5, 5.5, 0}};
    EXPECT_EQ(sprintPaceNote(l10n, sprint, behind, english), (ReportNote{QStringLiteral("Behind ideal pace"), &TlColors::amberText}));
    const QList<BurndownPoint> future{{QStringLiteral("2026-01-01"), 5, std::nullopt, 0}};
    // With no remaining value on any day there is no pace to judge, and the note falls back to the
    // issue count.
    EXPECT_EQ(sprintPaceNote(l10n, sprint, future, english).text, QStringLiteral("4 of 7 issues done"));
    sprint.isCompleted = true;
    // A completed sprint is no longer judged by its pace: the same points that were behind above
    // now give the completion text, with a dash while the end date is missing.
    EXPECT_EQ(sprintPaceNote(l10n, sprint, behind, english).text, QStringLiteral("Completed –"));
    sprint.end = QStringLiteral("2026-02-10");
    EXPECT_EQ(sprintPaceNote(l10n, sprint, behind, english).text, QStringLiteral("Completed Feb 10"));

    EXPECT_EQ(daySpanText(l10n, 0.5), QStringLiteral("12h"));
    // Below one day the span is told in hours, and the choice is made before rounding: 0.99 × 24
    // is 23.76, which gives 24h and not 1d.
    EXPECT_EQ(daySpanText(l10n, 0.99), QStringLiteral("24h"));
    EXPECT_EQ(daySpanText(l10n, 1), QStringLiteral("1d"));
    // A tie goes up: 2.25 becomes 2.3, as 12.25 becomes 12.3 below.
    EXPECT_EQ(daySpanText(l10n, 2.25), QStringLiteral("2.3d"));
    EXPECT_EQ(daySpanText(l10n, std::nullopt), QStringLiteral("–"));
    EXPECT_EQ(oneDecimalNumber(12.25), QStringLiteral("12.3"));
    EXPECT_EQ(oneDecimalNumber(12), QStringLiteral("12"));
    EXPECT_EQ(reportShort(QStringLiteral("2026-03-05"), english), QStringLiteral("Mar 5"));
    EXPECT_EQ(reportShort(QStringLiteral("week 3"), english), QStringLiteral("–"));

    // The first value is the current period, the second the one before. Without a current value
    // there is nothing to report; without a previous one there is nothing to compare, so only the
    // period is named.
    EXPECT_EQ(reportCycleDelta(l10n, std::nullopt, 3).text, QStringLiteral("No issues completed in 30 days"));
    EXPECT_EQ(reportCycleDelta(l10n, 3, std::nullopt).text, QStringLiteral("Last 30 days"));
    // A gap of 0.04 days, about one hour, counts as no change and keeps the note's default colour.
    EXPECT_EQ(reportCycleDelta(l10n, 3, 3.04), (ReportNote{QStringLiteral("Same as previous 30 days")}));
    // The gap is written like any other span, without a sign: 3.5 - 3 is half a day, so 12h. The
    // direction is in the word and the colour, and fewer days is the good side.
    EXPECT_EQ(reportCycleDelta(l10n, 3.5, 3), (ReportNote{QStringLiteral("12h slower than previous 30 days"), &TlColors::amberText}));
    EXPECT_EQ(reportCycleDelta(l10n, 2, 3), (ReportNote{QStringLiteral("1d faster than previous 30 days"), &TlColors::greenText}));
}

// The sizes used here give a plot that starts at x = 36 and has its base at y = 200, 18 above the
// bottom of the 218 high area.
TEST(SprintReport, BurndownGeometry) {
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    // One point: one label at 56 (36 clamped up); single-point lines; a scope dot at the plot's left.
    const BurndownGeometry one = burndownGeometry({{QStringLiteral("2026-01-05"), 4, 2, 1}}, QSizeF(400, 218), 1, english);
    ASSERT_EQ(one.dateLabels.size(), 1);
    EXPECT_DOUBLE_EQ(one.dateLabels[0].x, 56);
    EXPECT_EQ(one.dateLabels[0].text, QStringLiteral("Jan 5"));
    EXPECT_EQ(one.remaining.size(), 1);
    ASSERT_EQ(one.scopeDots.size(), 1);
    EXPECT_DOUBLE_EQ(one.scopeDots[0].x(), 36);
    EXPECT_DOUBLE_EQ(one.maximum, 4);
    // The dot sits on the line of remaining work: 2 of at most 4 is half the height, so y = 100.
    // Taken from the scope change of 1 it would be 150.
    EXPECT_DOUBLE_EQ(one.scopeDots[0].y(), 200 - 2 * 200 / 4.0);

    // Two points: labels for 0 and 1 only, the last clamped to W - 20; a short date shows whole.
    const BurndownGeometry two =
        burndownGeometry({{QStringLiteral("d1"), 0, std::nullopt, 0}, {QStringLiteral("2026-01-06"), 0, 0, 0}}, QSizeF(400, 218), 1,
                         english);
    // Labels belong to the first, middle and last point, and an index that comes up twice is
    // labelled once. That gives one label for one point, two for two and three for the year below.
    ASSERT_EQ(two.dateLabels.size(), 2);
    EXPECT_EQ(two.dateLabels[0].text, QStringLiteral("d1"));
    EXPECT_DOUBLE_EQ(two.dateLabels[1].x, 380);
    EXPECT_DOUBLE_EQ(two.maximum, 1);  // all zero: the scale is 1 and the lines lie on the base
    EXPECT_DOUBLE_EQ(two.ideal[1].y(), 200);
    EXPECT_EQ(two.remaining.size(), 1);  // the day without a value is skipped

    // The reveal: the clip grows from the axis to the full width.
    EXPECT_DOUBLE_EQ(burndownGeometry({}, QSizeF(400, 218), 0, english).clip.right(), 36);
    // 36 + 0.5 × (400 - 36) is 218; that this equals the height of the area is chance. An empty
    // list of points is accepted and still has a clip.
    EXPECT_DOUBLE_EQ(burndownGeometry({}, QSizeF(400, 218), 0.5, english).clip.right(), 218);

    // 365 days: the middle label is the point of index 182.
    QList<BurndownPoint> year;
    // The values fall from 365 to 1, and the ideal and remaining lines are the same.
    for (int i = 0; i < 365; ++i) year.append({QDate(2026, 1, 1).addDays(i).toString(Qt::ISODate), 365.0 - i, 365.0 - i, 0});
    const BurndownGeometry long_ = burndownGeometry(year, QSizeF(800, 218), 1, english);
    ASSERT_EQ(long_.dateLabels.size(), 3);
    // Index 182 is the 183rd day of 2026; the first six months have 181 days, so it falls on 2
    // July.
    EXPECT_EQ(long_.dateLabels[1].text, QStringLiteral("Jul 2"));
    EXPECT_EQ(long_.ideal.size(), 365);

    // The days are named in the interface language, never as the service's "MM-dd" digits.
    const BurndownGeometry german = burndownGeometry(year, QSizeF(800, 218), 1, QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(german.dateLabels[0].text, QStringLiteral("1. Jan."));
    const BurndownGeometry albanian = burndownGeometry(year, QSizeF(800, 218), 1, QLocale(QLocale::Albanian, QLocale::Albania));
    EXPECT_FALSE(albanian.dateLabels[2].text.contains(QStringLiteral("12-31")));
    // Only the day number is required, so the test does not depend on how the locale data spells
    // the Albanian month.
    EXPECT_TRUE(albanian.dateLabels[2].text.contains(QStringLiteral("31")));
}

TEST(FlowReport, CardHeightAndTicks) {
    // A card without rows still has a height of its own instead of shrinking to nothing.
    EXPECT_EQ(flowCardHeight(0), 80);
    EXPECT_EQ(flowCardHeight(2), 96);
    EXPECT_EQ(flowCardHeight(20), 560);
    EXPECT_EQ(flowTicks(1), 1);
    EXPECT_EQ(flowTicks(3), 3);
    // The number of ticks follows small values one to one and is held at 4 for 40, so the axis
    // does not fill up with marks.
    EXPECT_EQ(flowTicks(40), 4);
}

// The same metric is named by its source: points are completed points for sprints and releases but
// story points for items, while count speaks of completed items for sprints alone among the
// sources checked here.
TEST(CustomReports, LabelsByGroupAndSource) {
    const AppLocalizations& l10n = deliveryEnglish();
    using M = CustomReportMetric;
    using S = CustomReportSource;
    EXPECT_EQ(crMetricName(l10n, M::points, S::sprints), QStringLiteral("Completed points"));
    EXPECT_EQ(crMetricName(l10n, M::points, S::releases), QStringLiteral("Completed points"));
    EXPECT_EQ(crMetricName(l10n, M::count, S::sprints), QStringLiteral("Completed work items"));
    EXPECT_EQ(crMetricName(l10n, M::count, S::releases), QStringLiteral("Work item count"));
    EXPECT_EQ(crMetricName(l10n, M::points, S::items), QStringLiteral("Story points"));
    EXPECT_EQ(crMetricName(l10n, M::cycle, S::items), QStringLiteral("Cycle time"));

    // Both texts are optional, because a missing label and an empty one lead to different results
    // below. The colour is left out and the value of 1 plays no part in the label.
    auto row = [](std::optional<QString> key, std::optional<QString> label) {
        return CustomReportRow{std::nullopt, std::move(key), std::move(label), 1};
    };
    const CustomReportGroup type = CustomReportGroup::type;
    // A known type key wins over the label sent with the row, so the name comes from the catalogue
    // and follows the interface language.
    EXPECT_EQ(crRowLabel(l10n, row(QStringLiteral("bug"), QStringLiteral("Defect")), type), QStringLiteral("Bug"));
    EXPECT_EQ(crRowLabel(l10n, row(QStringLiteral("task"), std::nullopt), type), QStringLiteral("Task"));
    // Keys are matched with their case: "Bug" is not the known "bug", so the row's own label is
    // used, and without a label the key itself, as the next check shows.
    EXPECT_EQ(crRowLabel(l10n, row(QStringLiteral("Bug"), QStringLiteral("Big bug")), type), QStringLiteral("Big bug"));
    EXPECT_EQ(crRowLabel(l10n, row(QStringLiteral("Bug"), std::nullopt), type), QStringLiteral("Bug"));
    // For a type, an empty label is still a label and stays empty; the key does not step in.
    EXPECT_EQ(crRowLabel(l10n, row(QStringLiteral("spike"), QString()), type), QString());
    // For an assignee, an empty label means nobody, even though the row has a key. A sprint row
    // with neither key nor label is the backlog.
    EXPECT_EQ(crRowLabel(l10n, row(QStringLiteral("u1"), QString()), CustomReportGroup::assignee), QStringLiteral("Unassigned"));
    EXPECT_EQ(crRowLabel(l10n, row(std::nullopt, std::nullopt), CustomReportGroup::sprint), QStringLiteral("Backlog"));
}

TEST(CustomReports, NumbersValuesAndSlugs) {
    const AppLocalizations& l10n = deliveryEnglish();
    const struct {
        double value;
        const char* text;
    } numbers[] = {{3, "3"}, {2.25, "2.3"}, {1234.56, "1234.6"}, {0.04, "0"}, {-0.25, "-0.3"}, {-1.5, "-1.5"}};
    // Ties go away from zero on both sides: 2.25 gives 2.3 and -0.25 gives -0.3. 0.04 rounds to
    // 0.0 and loses its decimal.
    for (const auto& n : numbers) EXPECT_EQ(oneDecimalNumber(n.value), QString::fromLatin1(n.text)) << n.value;
    // On screen in the interface language's mark, ungrouped as in English.
    const QLocale german(QStringLiteral("de"));
    EXPECT_EQ(oneDecimalNumber(2.25, german), QStringLiteral("2,3"));
    EXPECT_EQ(oneDecimalNumber(1234.56, german), QStringLiteral("1234,6"));
    EXPECT_EQ(oneDecimalNumber(-0.25, german), QStringLiteral("-0,3"));
    EXPECT_EQ(oneDecimalNumber(3, german), QStringLiteral("3"));
    EXPECT_EQ(oneDecimalNumber(1234.56, QLocale(QStringLiteral("en"))), QStringLiteral("1234.6"));

    using U = CustomReportUnit;
    // Values in days change to hours below one day: 0.25 × 24 is 6, and 0.01 × 24 is 0.24, which
    // shows as 0h. Values already in hours keep their unit and are only rounded.
    EXPECT_EQ(crValue(l10n, 0.25, U::days), QStringLiteral("6h"));
    EXPECT_EQ(crValue(l10n, 0.01, U::days), QStringLiteral("0h"));
    EXPECT_EQ(crValue(l10n, 1, U::days), QStringLiteral("1d"));
    EXPECT_EQ(crValue(l10n, 2.46, U::days), QStringLiteral("2.5d"));
    EXPECT_EQ(crValue(l10n, 2.46, U::hours), QStringLiteral("2.5h"));
    EXPECT_EQ(crValue(l10n, 3, U::points), QStringLiteral("3 pts"));
    // A missing value is a dash without a unit, so it cannot be mistaken for zero.
    EXPECT_EQ(crValue(l10n, std::nullopt, U::count), QStringLiteral("–"));

    // Letters become lower case, and a run of other characters such as " / " becomes a single
    // hyphen; hyphens at the ends are dropped, so the "!!" leaves no trace.
    EXPECT_EQ(crSlug(QStringLiteral("Q3 Bugs / by Epic!!")), QStringLiteral("q3-bugs-by-epic"));
    // Only plain Latin letters and digits are kept, so the first letter falls away. A name with
    // none left becomes "report", which keeps the file name from being empty.
    EXPECT_EQ(crSlug(QStringLiteral("Ärger")), QStringLiteral("rger"));
    EXPECT_EQ(crSlug(QStringLiteral("#%&!")), QStringLiteral("report"));
    EXPECT_EQ(crSlug(QStringLiteral("Отчёт")), QStringLiteral("report"));
}

// The bytes are compared whole, because spreadsheets react to details: the leading mark tells them
// that the text is UTF-8, every field is quoted with inner quotes doubled, and rows are parted by
// CR LF with none after the last.
TEST(CustomReports, CsvBytes) {
    const AppLocalizations& l10n = deliveryEnglish();
    CustomReport report;
    report.name = QStringLiteral("Bugs");
    report.definition.group = CustomReportGroup::assignee;
    CustomReportData data;
    // The labels starting with = and @ get an apostrophe in front, because a spreadsheet could
    // otherwise take them for formulas. The value -1.5 gets none although it starts with a minus,
    // so it can still be read as a number.
    data.rows = {{std::nullopt, QStringLiteral("a"), QStringLiteral("=SUM(A1)"), 2.25},
                 {std::nullopt, QStringLiteral("b"), QStringLiteral("Say \"hi\""), -1.5},
                 {std::nullopt, QStringLiteral("c"), QStringLiteral("@home"), 3}};
    const QByteArray expected = QByteArray("\xEF\xBB\xBF") +
                                "\"Assignee\",\"Work item count\"\r\n"
                                "\"'=SUM(A1)\",\"2.3\"\r\n"
                                "\"Say \"\"hi\"\"\",\"-1.5\"\r\n"
                                "\"'@home\",\"3\"";
    EXPECT_EQ(customReportCsv(l10n, report, data), expected);
    // No rows: the mark and the header without a line end.
    EXPECT_EQ(customReportCsv(l10n, report, CustomReportData{}),
              QByteArray("\xEF\xBB\xBF\"Assignee\",\"Work item count\""));
}

// Changing the source keeps whatever the new source can still use and replaces the rest, so the
// builder does not end up with a combination the source does not offer.
TEST(CustomReports, SourceChangeTable) {
    using S = CustomReportSource;
    using M = CustomReportMetric;
    using G = CustomReportGroup;
    using F = CustomReportFilter;
    // The fields are filter, group, metric and source. Sprints and releases force their own group
    // and drop the filter; cycle is replaced by count for releases, and committed by count for
    // items. A change to time keeps the blocked filter and the epic group and replaces only the
    // metric.
    const struct {
        CustomReportDefinition from;
        S source;
        CustomReportDefinition to;
    } cases[] = {
        {{F::bugs, G::assignee, M::count, S::items}, S::sprints, {F::all, G::sprint, M::count, S::sprints}},
        {{F::all, G::assignee, M::cycle, S::items}, S::releases, {F::all, G::release, M::count, S::releases}},
        {{F::all, G::sprint, M::committed, S::sprints}, S::items, {F::all, G::sprint, M::count, S::items}},
        {{F::blocked, G::epic, M::points, S::items}, S::time, {F::blocked, G::epic, M::time, S::time}},
    };
    for (const auto& c : cases) EXPECT_EQ(customReportWithSource(c.from, c.source), c.to) << int(c.source);
}

// Being owner, admin or the report's author is enough on its own. The first two users are not the
// author u2, so their right can come only from the flag; u3 has none of the three and is refused.
TEST(CustomReports, DeleteRights) {
    CustomReport report;
    report.createdBy = QStringLiteral("u2");
    const auto user = [](const char* id, bool owner, bool admin) {
        AuthUserFields f;
        f.id = QString::fromLatin1(id);
        f.owner = owner;
        f.isAdmin = admin;
        return AuthUser(f);
    };
    EXPECT_TRUE(mayDeleteCustomReport(user("u1", true, false), report));
    EXPECT_TRUE(mayDeleteCustomReport(user("u1", false, true), report));
    EXPECT_TRUE(mayDeleteCustomReport(user("u2", false, false), report));
    EXPECT_FALSE(mayDeleteCustomReport(user("u3", false, false), report));
}

TEST(CustomReports, ChartGeometry) {
    // The highest value reaches 92 % of the height; points stand in the middle of their steps.
    const CustomLineGeometry g = customLineGeometry({0, 5, 10}, 10, QSizeF(356, 100), 1);
    ASSERT_EQ(g.points.size(), 3);
    EXPECT_DOUBLE_EQ(g.points[0].x(), 50);
    EXPECT_NEAR(g.points[2].y(), 8, 1e-9);
    EXPECT_DOUBLE_EQ(g.points[0].y(), 100);
    EXPECT_NEAR(g.axisTop, 10 / 0.92, 1e-9);
    // A highest value of 0 must not become a divisor; the line lies on the base instead.
    const CustomLineGeometry flat = customLineGeometry({0, 0}, 0, QSizeF(356, 100), 1);
    EXPECT_DOUBLE_EQ(flat.points[1].y(), 100);

    // Donut tenths: 0.04 rounds to no slice.
    EXPECT_EQ(customReportTenths(1.25), 13);
    EXPECT_EQ(customReportTenths(0.04), 0);

    // Colours: a short hex is read; rows without colour take the palette by position, the ninth the first.
    QList<QColor> palette;
    // Eight different greys, so that a result shows which position it was taken from.
    for (int i = 0; i < 8; ++i) palette.append(QColor(i, i, i));
    CustomReportData data;
    data.rows.append({QStringLiteral("#abc"), std::nullopt, QStringLiteral("x"), 1});
    for (int i = 1; i < 9; ++i) data.rows.append({std::nullopt, std::nullopt, QStringLiteral("y"), 1});
    // Each digit of the short form is doubled: #abc is read as #aabbcc.
    EXPECT_EQ(customReportColor(palette, data.rows[0], 0), QColor(0xAA, 0xBB, 0xCC));
    // Position 8 is the ninth row and wraps round to 8 % 8 = 0.
    EXPECT_EQ(customReportColor(palette, data.rows[8], 8), palette[0]);
}

TEST(CustomReports, CrowdedLineKeepsItsShapeAtPixelSize) {
    // 10,000 points over 600 pixels: at most four a column, the first and last kept, and in each column the
    // highest and lowest point of the data there.
    QList<QPointF> points;
    // The points are 0.06 pixels apart, so almost 17 share a column, and a wave of the sine is
    // about as long. Each column therefore has a clear high and low that the thinned line could
    // lose.
    for (int i = 0; i < 10000; ++i) points.append(QPointF(600.0 * (i + 0.5) / 10000, 50 + 40 * std::sin(i * 0.37)));
    const QList<QPointF> trace = customLineTrace(points);
    // 600 pixels give the columns 0 to 599; the bound leaves room for one more.
    EXPECT_LE(trace.size(), 4 * 601);
    EXPECT_EQ(trace.first(), points.first());
    EXPECT_EQ(trace.last(), points.last());
    std::map<int, std::pair<qreal, qreal>> data, drawn;  // by column: lowest and highest y
    // The first point of a column sets both its lowest and its highest value, later ones only
    // widen the range.
    auto note = [](std::map<int, std::pair<qreal, qreal>>& m, const QPointF& p) {
        auto [it, fresh] = m.try_emplace(int(std::floor(p.x())), p.y(), p.y());
        if (!fresh) it->second = {std::min(it->second.first, p.y()), std::max(it->second.second, p.y())};
    };
    for (const QPointF& p : points) note(data, p);
    for (const QPointF& p : trace) note(drawn, p);
    // Compared exactly, without a tolerance: the trace keeps points of the data and computes no
    // new ones. A column left out of the trace would fail here too, because the maps would differ
    // in their keys.
    EXPECT_EQ(drawn, data);
    // The kept points must stay in drawing order, or the line would run backwards. Equal x values
    // are allowed.
    for (qsizetype i = 1; i < trace.size(); ++i) EXPECT_LE(trace[i - 1].x(), trace[i].x());

    // Points a pixel or more apart, and short lines, are drawn as they are.
    const QList<QPointF> sparse{{0, 1}, {2, 5}, {4, 3}, {6, 9}};
    EXPECT_EQ(customLineTrace(sparse), sparse);
    const QList<QPointF> two{{0, 1}, {0.1, 5}};
    // These two lie 0.1 pixels apart in one column, yet a line this short has nothing to thin out.
    EXPECT_EQ(customLineTrace(two), two);
}

}  // namespace
}  // namespace tallowen
