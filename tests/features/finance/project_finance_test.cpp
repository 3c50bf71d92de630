// A project's finance: the readers of the task costs, access, breakdowns, expenses and rate cards, the
// tab's sums and texts, the imported rates, and the requests the writes send.
#include <gtest/gtest.h>

#include "core/json/json_reader.h"
#include "core/network/http_client.h"
#include "features/finance/application/project_finance_figures.h"
#include "features/finance/data/finance_api.h"
#include "tests/support/async_wait.h"
#include "tests/support/fake_transport.h"
#include "tests/support/service_scope.h"

namespace tallowen {
namespace {

using test::FakeReply;

// Checks project finance in three layers: JSON replies read into records, records turned into sums
// and display texts, and writes sent through the API client to a scripted transport. This helper
// serves the first layer; its document is gone when it returns, so the record must hold its own
// values. The figure tests build rows directly and pass locales explicitly, so their texts do not
// depend on the machine's settings. The API tests share a fixture that records requests, which
// lets them compare the exact bodies and queries sent. Reading rules matter to the writes too,
// since adding an expense starts from a cost read back from the service.
ProjectFinanceData financeOf(const char* json) {
    const JsonDocument doc = JsonDocument::parse(QByteArray(json));
    return ProjectFinanceData::fromJson(doc.root());
}

TEST(ProjectFinanceRecords, ProjectObjectGivesCurrencyCostingAndHoursPerDay) {
    const ProjectFinanceData none = financeOf("{}");
    EXPECT_EQ(none.currency, "USD");
    EXPECT_FALSE(none.manDays);
    EXPECT_DOUBLE_EQ(none.hoursPerDay, 8);
    // Hours per day later serve as a divisor, so zero, negative and unreadable values all fall
    // back to 8. A number sent as text is accepted, and fractions such as 7.5 are kept.
    const std::pair<const char*, double> hours[] = {{"0", 8}, {"-1", 8}, {"\"junk\"", 8}, {"\"7.5\"", 7.5}, {"6", 6}};
    for (const auto& [value, expected] : hours) {
        // The value is spliced in as raw JSON, so the entries with escaped quotes arrive as
        // strings and the others as numbers.
        const QByteArray json = QByteArray(R"({"project": {"hours_per_day": )") + value + "}}";
        EXPECT_DOUBLE_EQ(financeOf(json.constData()).hoursPerDay, expected) << value;
    }
    EXPECT_TRUE(financeOf(R"({"project": {"calculation_method": "man_days", "currency": "eur"}})").manDays);
    // The method name is matched exactly, unlike the currency code, which is accepted in lower
    // case and raised to upper case.
    EXPECT_FALSE(financeOf(R"({"project": {"calculation_method": "MAN_DAYS"}})").manDays);
    EXPECT_EQ(financeOf(R"({"project": {"currency": "eur"}})").currency, "EUR");
    // A missing project gives the defaults, but one that is not an object fails the read instead
    // of passing for an empty one.
    EXPECT_ANY_THROW(financeOf(R"({"project": 3})"));
}

TEST(ProjectFinanceRecords, RowsRoundSecondsAndTakeOnlyTrueFlags) {
    // The two durations sit on either side of a half second: 5400.5 becomes 5401, and the text
    // "5400.4" becomes 5400. Numeric ids turn into text, and HTML entities in names are decoded.
    const ProjectFinanceData data = financeOf(R"({"groups": [{"group_id": 7, "group_name": "R&amp;D", "color_code": null,
        "tasks": [{"id": 12, "estimated_seconds": 5400.5, "total_time_logged_seconds": "5400.4", "sub_tasks_count": "3",
                   "billable": "true", "fixed_cost": "12.5", "members": [{"name": "Ada", "avatar_url": null}]}]}]})");
    // Stops the test here if no group was read, because the lines below index into the list.
    ASSERT_EQ(data.groups.size(), 1);
    EXPECT_EQ(data.groups[0].id, "7");
    EXPECT_EQ(data.groups[0].name, "R&D");
    const FinanceTaskRow& row = data.groups[0].tasks.at(0);
    EXPECT_EQ(row.id, "12");
    EXPECT_EQ(row.estimatedSeconds, 5401);
    EXPECT_EQ(row.loggedSeconds, 5400);
    EXPECT_EQ(row.subTaskCount, 3);
    // The reply holds the text "true", not the JSON value, so the task is not billable. Numbers
    // are read from text, flags are not.
    EXPECT_FALSE(row.billable);
    EXPECT_DOUBLE_EQ(row.fixedCost, 12.5);
    EXPECT_EQ(row.members.at(0).name, "Ada");
    // A null colour was accepted above; a colour of another type fails the whole read.
    EXPECT_ANY_THROW(financeOf(R"({"groups": [{"group_id": 1, "color_code": 5}]})"));
}

TEST(ProjectFinanceRecords, AccessPrefersTheFinancePermission) {
    struct Case {
        const char* json;
        bool canEdit;
    };
    // A finance entry under permissions decides by itself, so false there beats a true
    // finance_access. An empty permissions object leaves the decision to finance_access. In either
    // place the text "true" grants nothing, and with neither present editing is off.
    const Case cases[] = {
        {R"({"permissions": {"finance": false}, "finance_access": true})", false},
        {R"({"permissions": {"finance": true}, "finance_access": false})", true},
        {R"({"permissions": {}, "finance_access": true})", true},
        {R"({"permissions": {"finance": "true"}, "finance_access": false})", false},
        {R"({"finance_access": "true"})", false},
        {R"({})", false},
    };
    for (const Case& c : cases) {
        const JsonDocument doc = JsonDocument::parse(QByteArray(c.json));
        EXPECT_EQ(ProjectFinanceAccess::fromJson(doc.root()).canEdit, c.canEdit) << c.json;
    }
    const JsonDocument budget = JsonDocument::parse(QByteArray(R"({"budget": "1500.5"})"));
    EXPECT_DOUBLE_EQ(ProjectFinanceAccess::fromJson(budget.root()).budget, 1500.5);
}

TEST(ProjectFinanceRecords, BreakdownFixedCostIsReadOrRefused) {
    // Null means a known cost of 0, while a missing key, an unreadable text or a task of the wrong
    // shape means the cost is unknown. The two must stay apart: an expense is added to this
    // figure, and taking unknown for 0 would overwrite the stored cost with the new amount alone.
    const std::pair<const char*, std::optional<double>> cases[] = {
        {R"({"task": {"fixed_cost": 100}})", 100},  {R"({"task": {"fixed_cost": "12.5"}})", 12.5},
        {R"({"task": {"fixed_cost": null}})", 0},   {R"({"task": {}})", std::nullopt},
        {R"({})", std::nullopt},                    {R"({"task": {"fixed_cost": "abc"}})", std::nullopt},
        {R"({"task": [1]})", std::nullopt}};
    for (const auto& [json, expected] : cases) {
        const JsonDocument doc = JsonDocument::parse(QByteArray(json));
        EXPECT_EQ(breakdownFixedCost(doc.root()), expected) << json;
    }
    const JsonDocument doc = JsonDocument::parse(QByteArray(R"({"task": {"name": "A &amp; B"},
        "grouped_members": [{"jobRole": "Dev", "members": [{"name": "Ada", "hourly_rate": "45.5"}, {"hourly_rate": "x"}]}]})"));
    const TaskCostBreakdownData data = TaskCostBreakdownData::fromJson(doc.root());
    EXPECT_EQ(data.name, "A & B");
    EXPECT_DOUBLE_EQ(data.roles.at(0).members.at(0).hourlyRate, 45.5);
    // An unreadable hourly rate becomes 0 here, where an unreadable fixed cost gives no value at
    // all.
    EXPECT_DOUBLE_EQ(data.roles.at(0).members.at(1).hourlyRate, 0);
}

TEST(ProjectFinanceRecords, RateCardRolesAndExpenseTasks) {
    // The first role has a null job title and falls back to its name, and its member ids mix
    // numbers and texts. The second has a decimal comma, which is not read as a number: the rate
    // becomes 0, not 45 or 455. The third has neither title nor members and is still accepted.
    const JsonDocument doc = JsonDocument::parse(QByteArray(R"([
        {"id": 1, "jobtitle": null, "name": "Designer", "rate": "45.5", "members": [12, "a7"]},
        {"id": 2, "jobtitle": "Q&amp;A", "rate": "45,5"},
        {"id": 3, "rate": null, "man_day_rate": ""}])"));
    QList<RateCardRole> roles;
    for (const JsonValue& item : doc.root().items()) roles.append(RateCardRole::fromJson(item));
    EXPECT_EQ(roles[0].jobTitle, "Designer");
    EXPECT_DOUBLE_EQ(roles[0].rate, 45.5);
    EXPECT_EQ(roles[0].memberIds, (QList<QString>{"12", "a7"}));
    EXPECT_EQ(roles[1].jobTitle, "Q&A");
    EXPECT_DOUBLE_EQ(roles[1].rate, 0);
    EXPECT_TRUE(roles[2].jobTitle.isEmpty());
    EXPECT_TRUE(roles[2].memberIds.isEmpty());
    // A missing member list reads as empty, but a text in its place is refused.
    const JsonDocument bad = JsonDocument::parse(QByteArray(R"({"id": 1, "members": "x"})"));
    EXPECT_ANY_THROW(RateCardRole::fromJson(bad.root()));

    // The list is flattened across groups and keeps only tasks without sub-tasks. Task 2 drops out
    // because of its count, sent as text, while task 3 has no count and is kept as a leaf.
    const JsonDocument tasks = JsonDocument::parse(QByteArray(R"({"project": {"currency": "eur"}, "groups": [
        {"tasks": [{"id": 1, "name": "Leaf", "sub_tasks_count": 0}, {"id": 2, "sub_tasks_count": "2"}]},
        {"tasks": [{"id": 3, "name": "Other"}]}]})"));
    const FinanceExpenseTasks expense = FinanceExpenseTasks::fromJson(tasks.root());
    EXPECT_EQ(expense.currency, "EUR");
    ASSERT_EQ(expense.tasks.size(), 2);
    EXPECT_EQ(expense.tasks[0].id, "1");
    EXPECT_EQ(expense.tasks[1].name, "Other");
}

TEST(ProjectFinanceFigures, ManDayTextsCarryMinutes) {
    struct Case {
        double days;
        double hoursPerDay;
        const char* text;
    };
    // Days are turned into whole minutes first and then split, so rounding carries upwards: 1.9999
    // days of 8 hours are 959.95 minutes, which become 960 and read "2d", not "1d 8h". With 7.5
    // hours, 1.5 days are 675 minutes; taking off a day of 450 leaves 225, or 3h 45m. A value of
    // 0.0001 days rounds to no minutes at all and falls back to a decimal number of days, while
    // zero and negative values read "0d".
    const Case cases[] = {{1.5, 8, "1d 4h"},    {0.01, 8, "5m"},         {2, 8, "2d"},       {1.9999, 8, "2d"},
                          {1.5, 7.5, "1d 3h 45m"}, {0.01, 7.5, "5m"},   {2, 7.5, "2d"},     {1.9999, 7.5, "2d"},
                          {0, 8, "0d"},          {-1, 8, "0d"},          {0.0001, 8, "0.0d"},
                          // A day count past every whole-number type is written, not converted.
                          {9.5e18, 8, "9500000000000000000d"}, {1e74, 8, "99999999999999995164818811802792197885196090803013355167206819763650035712d"}};
    const QLocale en(QStringLiteral("en"));
    for (const Case& c : cases) EXPECT_EQ(financeManDaysText(c.days, c.hoursPerDay, en), c.text) << c.days << " " << c.hoursPerDay;
    // The fallback is a number on screen: in the interface language's marks.
    EXPECT_EQ(financeManDaysText(0.0001, 8, QLocale(QStringLiteral("de"))), "0,0d");
    EXPECT_EQ(financeHoursMinutes(5400), "1h 30m");
    EXPECT_EQ(financeHoursMinutes(0), "0h 0m");
    FinanceTaskRow minutes;
    // 720 minutes are 12 hours, or 1.5 days of 8 hours.
    minutes.totalMinutes = 720;
    EXPECT_EQ(financeManDaysText(financeTaskManDays(minutes, 8), 8, en), "1d 4h");
    FinanceTaskRow seconds;
    // With the total minutes left at their default, the estimate in seconds is used instead: 3600
    // seconds are an eighth of a day.
    seconds.estimatedSeconds = 3600;
    EXPECT_EQ(financeManDaysText(financeTaskManDays(seconds, 8), 8, en), "1h");
}

TEST(ProjectFinanceFigures, OverviewAtBudgetAndBeyond) {
    const QLocale en(QStringLiteral("en"));
    FinanceTotals totals;
    totals.actualCost = 700;
    totals.fixedCost = 150;
    // The total is actual plus fixed cost, 700 + 150 = 850, and the variance is what remains of
    // the budget, 1000 - 850 = 150. A positive variance thus means money left.
    const FinanceBudgetOverview under = financeBudgetOverview(totals, 1000);
    EXPECT_EQ(financeMoneyText("usd", under.totalActual, en), "USD 850.00");
    EXPECT_EQ(financeSignedMoneyText("USD", under.variance, en), "+ USD 150.00");
    EXPECT_DOUBLE_EQ(under.usedPercent, 85);
    totals.fixedCost = 350;
    const FinanceBudgetOverview over = financeBudgetOverview(totals, 1000);
    // The sign is the Unicode minus followed by a space, placed before the currency code. A plain
    // hyphen would not match.
    EXPECT_EQ(financeSignedMoneyText("USD", over.variance, en), QStringLiteral("\u2212 USD 50.00"));
    // The share is not capped at 100, so an overrun stays visible: 1050 of 1000 is 105.
    EXPECT_DOUBLE_EQ(over.usedPercent, 105);
    // Without a budget there is nothing to divide by, so the share is 0, yet the variance still
    // shows the whole cost as overspent.
    const FinanceBudgetOverview none = financeBudgetOverview(totals, 0);
    EXPECT_DOUBLE_EQ(none.usedPercent, 0);
    EXPECT_DOUBLE_EQ(none.variance, -1050);
    EXPECT_EQ(financeSignedMoneyText("USD", 0, en), "+ USD 0.00");
}

TEST(ProjectFinanceFigures, AmountsTakeTheCurrencysDigitsAndFiguresRoundAsTheyRead) {
    const QLocale en(QStringLiteral("en"));
    const QLocale de(QStringLiteral("de"));
    // The table holds references to the locales, so they must be declared before it and outlive
    // it. The decimals follow the currency: none for JPY, three for KWD, two for an empty code.
    // 2.675 is stored slightly below its half and would give 2,67 if the binary value were
    // rounded, and 0.125 reads 0.13 because halves go away from zero, not to the even digit.
    const struct {
        const char* currency;
        double amount;
        const QLocale& locale;
        const char* text;
    } amounts[] = {{"USD", 1250, en, "1,250.00"}, {"jpy", 1250, en, "1,250"},      {"JPY", 1250.5, de, "1.251"},
                   {"KWD", 2.0005, en, "2.001"},  {"EUR", 2.675, de, "2,68"},      {"", 0.125, en, "0.13"}};
    for (const auto& c : amounts) EXPECT_EQ(financeAmountText(c.amount, c.currency, c.locale), c.text) << c.currency;
    EXPECT_EQ(financeMoneyText("jpy", 1250, en), "JPY 1,250");
    // The sign is that of what is shown: less than a yen below zero is no loss.
    EXPECT_EQ(financeSignedMoneyText("JPY", -0.4, en), "+ JPY 0");
    // Rounding goes away from zero below zero as well: -1.5 yen shows as 2 with a minus.
    EXPECT_EQ(financeSignedMoneyText("JPY", -1.5, en), QStringLiteral("\u2212 JPY 2"));
    // Budget used and estimated hours: halves away from zero on the text they read as, not on the binary
    // value below it (12.45 is stored as 12.4499...).
    const struct {
        double value;
        const QLocale& locale;
        const char* text;
    } figures[] = {{12.45, en, "12.5"}, {1.05, de, "1,1"}, {0, en, "0.0"}, {1234.56, de, "1.234,6"}};
    for (const auto& c : figures) EXPECT_EQ(financeOneDecimal(c.value, c.locale), c.text) << c.value;
}

TEST(ProjectFinanceFigures, TotalsComeFromTheReadsRowsAlone) {
    // The parent's sums already stand for the whole row, so its two sub-tasks add nothing: 100 +
    // 20 = 120. The leaf sets no budget, which leaves the parent's 300.
    FinanceTaskRow parent;
    parent.id = "p";
    parent.subTaskCount = 2;
    parent.actualCost = 100;
    parent.totalBudget = 300;
    FinanceTaskRow leaf;
    leaf.actualCost = 20;
    // However the parent is shown (folded, expanded with sub-tasks of other sums), the overview and the
    // section sums are those of the read's rows.
    const FinanceTotals totals = financeTotals({parent, leaf}, 8);
    EXPECT_DOUBLE_EQ(totals.actualCost, 120);
    EXPECT_DOUBLE_EQ(totals.totalBudget, 300);
}

TEST(ProjectFinanceFigures, ImportedRatesAtTheProjectsHoursPerDay) {
    // The result is a pair in the same order as these arguments: man-day rate first, hourly rate
    // second.
    const auto role = [](double manDayRate, double rate) {
        return RateTemplateRole({.jobTitle = "A", .jobTitleId = "1", .manDayRate = manDayRate, .rate = rate});
    };
    // Without man-day costing both rates pass through unchanged.
    EXPECT_EQ(importedRates(role(360, 50), false), std::make_pair(360.0, 50.0));
    // With man-day costing a given day rate is kept, and the hourly rate is set to 0 so that only
    // one of them applies.
    EXPECT_EQ(importedRates(role(360, 50), true), std::make_pair(360.0, 0.0));
    // A day rate of 0 counts as not given and is derived from the hourly rate: 10.126 x 8 =
    // 81.008, rounded to 81.01. When no hours or currency are passed, 8 hours and two decimals
    // apply.
    EXPECT_EQ(importedRates(role(0, 10.126), true), std::make_pair(81.01, 0.0));
    // Rounded on the product's decimal digits, to the currency's: 1.000625 x 8 is 8.005 (stored just below,
    // which times 100 rounds down), a yen has no decimals.
    EXPECT_EQ(importedRates(role(0, 1.000625), true), std::make_pair(8.01, 0.0));
    EXPECT_EQ(importedRates(role(0, 10.126), true, 8, QStringLiteral("JPY")), std::make_pair(81.0, 0.0));
    EXPECT_EQ(importedRates(role(0, 50), true), std::make_pair(400.0, 0.0));
    // The project's own day length replaces the 8: 50 x 7.5 = 375.
    EXPECT_EQ(importedRates(role(0, 50), true, 7.5), std::make_pair(375.0, 0.0));
    EXPECT_EQ(importedRates(role(0, 0), true), std::make_pair(0.0, 0.0));
    // The text sent to the service has a decimal point even for whole rates, and otherwise just
    // the digits needed: 0.1 stays "0.1".
    EXPECT_EQ(financeRateWire(55), "55.0");
    EXPECT_EQ(financeRateWire(12.5), "12.5");
    EXPECT_EQ(financeRateWire(400), "400.0");
    EXPECT_EQ(financeRateWire(0.1), "0.1");
}

// Members are destroyed in reverse order, so the client goes before its container and the
// transport last. The container sits behind a pointer because it is built in the constructor body,
// after the token reply has been scripted.
class ProjectFinanceApiTest : public ::testing::Test {
protected:
    ProjectFinanceApiTest() {
        transport->on("GET", "/csrf-token", FakeReply::json(200, R"({"token": "t1"})"));
        container = std::make_unique<Container>(test::scriptedScope(transport));
        api = container->read(financeApiProvider);
    }
    // Needs at least one recorded request for the method and path. A request sent without a body
    // gives an empty array, which differs from the JSON bodies expected below.
    QByteArray lastBody(const QByteArray& method, const QString& path) const {
        return transport->requestsTo(method, path).last().body.value_or(QByteArray());
    }

    std::shared_ptr<test::FakeTransport> transport = std::make_shared<test::FakeTransport>();
    std::unique_ptr<Container> container;
    std::shared_ptr<FinanceApi> api;
};

TEST_F(ProjectFinanceApiTest, AnExpenseAddsToWhatTheBreakdownSaysAndNeedsItRead) {
    const QString breakdown = QStringLiteral("/api/v1/project-finance/task/t1/breakdown");
    const QString fixed = QStringLiteral("/api/v1/project-finance/task/t1/fixed-cost");
    transport->on("PUT", fixed, FakeReply::json(200, R"({"done": true})"));
    // Adding an expense is a read followed by a write of the sum: the stored cost, here sent as
    // text, plus 12.5 gives 112.5. The PUT carries the new total, not the amount added.
    transport->on("GET", breakdown, FakeReply::json(200, R"({"done": true, "body": {"task": {"fixed_cost": "100"}}})"));
    test::waitFor(api->addFixedCost(QStringLiteral("t1"), 12.5, QStringLiteral("USD")));
    EXPECT_EQ(lastBody("PUT", fixed), R"({"fixed_cost":112.5})");
    // The sum is rounded to the currency's digits before it is stored.
    transport->on("GET", breakdown, FakeReply::json(200, R"({"done": true, "body": {"task": {"fixed_cost": 0.1}}})"));
    test::waitFor(api->addFixedCost(QStringLiteral("t1"), 0.2, QStringLiteral("USD")));
    EXPECT_EQ(lastBody("PUT", fixed), R"({"fixed_cost":0.3})");
    // The same stored 0.1 plus 5.5 is 5.6, which becomes 6 in a currency without decimals.
    test::waitFor(api->addFixedCost(QStringLiteral("t1"), 5.5, QStringLiteral("JPY")));
    EXPECT_EQ(lastBody("PUT", fixed), R"({"fixed_cost":6.0})");

    // This reply succeeds but has no task, so the current cost is unknown. The call must fail
    // between the read and the write, which is why the count of PUT requests stays at three.
    transport->on("GET", breakdown, FakeReply::json(200, R"({"done": true, "body": {"grouped_members": []}})"));
    EXPECT_ANY_THROW(test::waitFor(api->addFixedCost(QStringLiteral("t1"), 5, QStringLiteral("USD"))));
    EXPECT_EQ(transport->requestsTo("PUT", fixed).size(), 3);  // nothing overwritten
}

TEST_F(ProjectFinanceApiTest, RateWritesSendTheirBodies) {
    transport->on("PUT", "/api/v1/project-ratecard/r1", FakeReply::json(200, R"({"done": true})"));
    // The man-day rate comes before the hourly one in the arguments, but after it in the body.
    // Both are sent as text, and since bodies are compared byte for byte, the order of the keys
    // matters as well.
    test::waitFor(api->setRateRole(QStringLiteral("r1"), QStringLiteral("j1"), 400, 55));
    EXPECT_EQ(lastBody("PUT", "/api/v1/project-ratecard/r1"), R"({"job_title_id":"j1","rate":"55.0","man_day_rate":"400.0"})");
    const QString create = QStringLiteral("/api/v1/project-ratecard/create-project-rate-card-role");
    transport->on("POST", create, FakeReply::json(200, R"({"done": true})"));
    // The last argument tells whether the project uses man days. When it is false, the day rate is
    // left out altogether instead of being sent as 0. The starting rates are plain numbers here,
    // not texts as in the update.
    test::waitFor(api->addRateRole(QStringLiteral("p1"), QStringLiteral("j1"), false));
    EXPECT_EQ(lastBody("POST", create), R"({"project_id":"p1","job_title_id":"j1","rate":0})");
    test::waitFor(api->addRateRole(QStringLiteral("p1"), QStringLiteral("j1"), true));
    EXPECT_EQ(lastBody("POST", create), R"({"project_id":"p1","job_title_id":"j1","rate":0,"man_day_rate":0})");
    // The status is 200, so the failure is signalled by the done flag alone, and the call must
    // throw on it. The request has still been sent, with the currency code in upper case.
    transport->on("PUT", "/api/v1/project-finance/project/p1/currency", FakeReply::json(200, R"({"done": false, "message": "No"})"));
    EXPECT_ANY_THROW(test::waitFor(api->setProjectCurrency(QStringLiteral("p1"), QStringLiteral("eur"))));
    EXPECT_EQ(lastBody("PUT", "/api/v1/project-finance/project/p1/currency"), R"({"currency":"EUR"})");
}

TEST_F(ProjectFinanceApiTest, ReadsSendTheirQueries) {
    transport->on("GET", "/api/v1/project-finance/project/p1/tasks", FakeReply::json(200, R"({"done": true, "body": {}})"));
    // The enum values travel as words in the query, which is compared as one string and so fixes
    // the order of the parameters too.
    test::waitFor(api->projectFinance(QStringLiteral("p1"), FinanceBillable::nonBillable, FinanceGroup::phases));
    EXPECT_EQ(transport->requestsTo("GET", "/api/v1/project-finance/project/p1/tasks").last().url.query(),
              "group_by=phases&billable_filter=non_billable");
    transport->on("GET", "/api/v1/ratecard", FakeReply::json(200, R"({"done": true, "body": {"data": [{"id": 1, "name": "A", "currency": "eur"}]}})"));
    // The templates are fetched as a single page of up to 1000, sorted by name with an empty
    // search, so the caller does no paging.
    const QList<RateTemplate> templates = test::waitFor(api->rateCardTemplates());
    EXPECT_EQ(templates.at(0).currency, "EUR");
    EXPECT_EQ(transport->requestsTo("GET", "/api/v1/ratecard").last().url.query(),
              "index=1&size=1000&field=name&order=asc&search=");
}

}  // namespace
}  // namespace tallowen
