// The finance client: the number reader, the periods, the rates and the conversion rule, the readers of
// each report, and the requests they send.
#include "features/finance/data/finance_api.h"
#include "features/settings/data/org_config_api.h"

#include <gtest/gtest.h>

#include <ctime>

#include "core/json/json_error.h"
#include "core/json/json_reader.h"
#include "core/network/http_client.h"
#include "core/state/clock_provider.h"
#include "tests/support/async_wait.h"
#include "tests/support/fake_clock.h"
#include "tests/support/fake_transport.h"
#include "tests/support/service_scope.h"

namespace tallowen {
namespace {

using test::FakeReply;

// Wraps the value in an object so that any JSON value, including a bare null or true, can be
// tested by its text. The document has to stay alive while its element is read, hence the local
// variable.
double numberOf(const char* json) {
    const JsonDocument doc = JsonDocument::parse(QByteArray(R"({"v": )") + json + "}");
    return financeNumber(doc.root()["v"]);
}

TEST(FinanceNumber, ReadsNumbersAndDecimalTextsOnly) {
    // Text counts only if all of it is a finite decimal number once outer spaces are trimmed. A
    // thousands separator, trailing letters, "inf", "nan" and the overflowing "1e999" all give 0,
    // as do true, null, lists and objects. A bad figure never makes the reader throw.
    const std::pair<const char*, double> cases[] = {
        {"12", 12},           {"-3.5", -3.5},     {"\"1500.50\"", 1500.5}, {"\" 7 \"", 7},   {"\"1e3\"", 1000},
        {"\".5\"", 0.5},      {"\"1,500\"", 0},   {"null", 0},             {"true", 0},      {"\"\"", 0},
        {"\"12abc\"", 0},     {"\"inf\"", 0},     {"\"nan\"", 0},          {"[1]", 0},       {"{\"a\": 1}", 0},
        {"\"1e999\"", 0}};
    for (const auto& [json, expected] : cases) EXPECT_DOUBLE_EQ(numberOf(json), expected) << json;
    const JsonDocument doc = JsonDocument::parse(QByteArray(R"({"a": "65.5", "b": -2.5})"));
    // The text is read as 65.5 first and then rounded up to 66.
    EXPECT_EQ(financeWhole(doc.root()["a"]), 66);
    EXPECT_EQ(financeWhole(doc.root()["b"]), -3);  // halves away from zero
    EXPECT_DOUBLE_EQ(FinanceApi::_d(doc.root()["absent"]), 0);
}

// Pins the process to one time zone with daylight saving, because the period bounds depend on
// local time. The setting is shared by the whole process, so TearDown has to put it back for later
// tests.
class FinanceBerlin : public ::testing::Test {
protected:
    void SetUp() override {
        m_oldTz = qgetenv("TZ");
        qputenv("TZ", "Europe/Berlin");
        // Changing the variable is not enough by itself: the C library keeps the zone it has read
        // until tzset() is called.
        tzset();
    }
    void TearDown() override {
        // A null array means that TZ was not set at all, which is different from set but empty, so
        // it is removed again and not set to an empty text.
        if (m_oldTz.isNull()) qunsetenv("TZ");
        else qputenv("TZ", m_oldTz);
        tzset();
    }
    // Noon by default, well away from the night hours in which clocks change.
    static QDateTime local(int y, int m, int d, int h = 12) { return QDateTime(QDate(y, m, d), QTime(h, 0)); }
    QByteArray m_oldTz;
};

TEST_F(FinanceBerlin, RangeBoundsFollowTheLocalCalendar) {
    struct Case {
        FinanceRange range;
        QDateTime now;
        QDate first, last;
    };
    // Monday at 00:00 already belongs to its own week. The step back from 31 March must land in
    // February, which has no day 31, and 2024 shows the leap day where 2025 ends on the 28th.
    const Case cases[] = {
        // A Sunday belongs to the week that began six days before.
        {FinanceRange::week, local(2026, 3, 8), QDate(2026, 3, 2), QDate(2026, 3, 8)},
        {FinanceRange::week, local(2026, 3, 2, 0), QDate(2026, 3, 2), QDate(2026, 3, 8)},
        // Across a year end the week keeps its seven days.
        {FinanceRange::week, local(2026, 1, 1), QDate(2025, 12, 29), QDate(2026, 1, 4)},
        {FinanceRange::month, local(2024, 2, 10), QDate(2024, 2, 1), QDate(2024, 2, 29)},
        {FinanceRange::month, local(2025, 2, 10), QDate(2025, 2, 1), QDate(2025, 2, 28)},
        {FinanceRange::lastMonth, local(2026, 1, 15), QDate(2025, 12, 1), QDate(2025, 12, 31)},
        {FinanceRange::lastMonth, local(2024, 3, 31), QDate(2024, 2, 1), QDate(2024, 2, 29)},
    };
    for (const Case& c : cases) {
        const auto [start, end] = financeRangeBounds(c.range, c.now);
        EXPECT_EQ(start, QDateTime(c.first, QTime(0, 0))) << fieldText(c.range).toStdString() << c.now.toString().toStdString();
        // The end is the last millisecond of the last day, so the period includes both of its
        // bounds.
        EXPECT_EQ(end, QDateTime(c.last, QTime(23, 59, 59, 999))) << fieldText(c.range).toStdString();
    }
}

TEST_F(FinanceBerlin, ParamsAreUtcAndCarryTheDaylightSavingChange) {
    // March 2026: winter time at the start (UTC+1), summer time at the end (UTC+2).
    const HttpQuery params = financeRangeParams(FinanceRange::month, local(2026, 3, 15));
    ASSERT_EQ(params.size(), 2);
    // Midnight on 1 March at UTC+1 is 23:00 the evening before in UTC.
    EXPECT_EQ(params[0], (std::pair<QString, QString>{"start", "2026-02-28T23:00:00.000Z"}));
    // The last millisecond of 31 March at UTC+2 is 21:59:59.999 in UTC. Using the start's offset
    // for both ends would give 22:59:59.999, an hour too late.
    EXPECT_EQ(params[1], (std::pair<QString, QString>{"end", "2026-03-31T21:59:59.999Z"}));
}

TEST(FinanceRatesTest, ReadsNumbersAndNumericTextsUnderUpperCaseCodes) {
    const JsonDocument doc = JsonDocument::parse(QByteArray(
        R"({"rates": {"eur": "0.92", "GBP": 0.79, "XYZ": "lots", "JPY": true, "Eur": 0.9},
            "fetched_at": "2026-03-01T10:00:00Z"})"));
    const FinanceRates rates = readFinanceRates(doc.root());
    // Five keys leave two rates: "lots" and true are dropped, and "eur" and "Eur" fall together as
    // EUR.
    EXPECT_EQ(rates.rates.size(), 2);
    EXPECT_DOUBLE_EQ(rates.rates.value("EUR"), 0.9);  // a later key of the same code wins
    EXPECT_DOUBLE_EQ(rates.rates.value("GBP"), 0.79);
    ASSERT_TRUE(rates.fetchedAt);
    // Compares the instant in UTC, so the result does not depend on the machine's zone. The next
    // check shows that the value itself is held in local time.
    EXPECT_EQ(rates.fetchedAt->toUTC(), QDateTime(QDate(2026, 3, 1), QTime(10, 0), Qt::UTC));
    EXPECT_EQ(rates.fetchedAt->timeSpec(), Qt::LocalTime);

    // A list in place of the rates and an unreadable time both fall back, leaving a result equal
    // to a default one. Neither raises an error.
    const JsonDocument odd = JsonDocument::parse(QByteArray(R"({"rates": [1, 2], "fetched_at": "soon"})"));
    EXPECT_EQ(readFinanceRates(odd.root()), FinanceRates());

    // The code is put in upper case, and an empty, mistyped or missing one becomes USD.
    const std::pair<const char*, const char*> bases[] = {
        {R"({"base_currency": "eur"})", "EUR"}, {R"({"base_currency": ""})", "USD"},
        {R"({"base_currency": 5})", "USD"},     {R"({})", "USD"}};
    for (const auto& [json, code] : bases)
        EXPECT_EQ(readBaseCurrency(JsonDocument::parse(QByteArray(json)).root()), code) << json;
}

// A currency whose rate is missing, zero or negative gives no amount: a total must not add it unconverted.
TEST(FinanceRatesTest, ConversionDividesByAPositiveRateOnly) {
    FinanceRates rates;
    // Rates count units of a currency for one unit of the base, so an amount is divided by its
    // rate: 100 EUR at 0.5 is 200 in the base.
    rates.rates = {{"EUR", 0.5}, {"GBP", 0}, {"CHF", -2}};
    struct Case {
        const char* currency;
        const FinanceRates* rates;
        std::optional<double> expected;
    };
    // Codes are compared without regard to case, and the base currency needs no rate of its own.
    // Having no table at all differs from a table that lacks the currency: with nullptr the 100
    // comes back unchanged, while JPY in a loaded table gives no amount.
    const Case cases[] = {
        {"EUR", &rates, 200},          {"eur", &rates, 200},          {"GBP", &rates, std::nullopt},
        {"CHF", &rates, std::nullopt}, {"JPY", &rates, std::nullopt}, {"USD", &rates, 100},
        {"usd", &rates, 100},          {"EUR", nullptr, 100}};
    for (const Case& c : cases)
        EXPECT_EQ(financeConvert(100, c.currency, "usd", c.rates), c.expected) << c.currency;
}

TEST(FinanceRatesTest, UsedPercentRoundsHalvesAwayFromZero) {
    // Each row is actual, budget and percent. A zero or negative budget gives 0, which avoids a
    // division by zero and a negative percentage. 65.5 of 100 rounds up to 66, while 65.4 rounds
    // down to 65.
    const std::tuple<double, double, int> cases[] = {
        {0.5, 1, 50}, {5, 0, 0}, {1, 3, 33}, {2, 3, 67}, {65.5, 100, 66}, {65.4, 100, 65}, {10, -5, 0}, {100.4, 100, 100}};
    for (const auto& [actual, budget, used] : cases) EXPECT_EQ(financeUtilization(actual, budget), used) << actual << "/" << budget;
}

// Runs a record's reader on plain JSON without a container or a request. The document ends with
// this function, so the returned record must not depend on it.
template <class R>
R readBody(const char* json) {
    const JsonDocument doc = JsonDocument::parse(QByteArray(json));
    return R::fromJson(doc.root());
}

TEST(FinanceRecords, ProfitabilityReadsTheSummaryTheFirstSplitAndOnlyTrueFlags) {
    // The reply mixes numbers with numeric texts and repeats the "fixed" key, so that one read
    // covers the lenient figures, the strict flags and the handling of duplicates.
    const auto result = readBody<FinanceProfitability>(R"({
        "summary": {"revenue": "1200", "profit": -50, "profit_margin_pct": 12.345,
                    "billable_utilization_pct": "65.5", "has_revenue": "true"},
        "cost_breakdown": [{"key": "fixed", "amount": 10}, {"key": "fixed", "amount": 99},
                           {"key": "timeBased", "amount": "30"}],
        "trend": [{"month_key": 202603, "month_label": "Mar", "revenue": 5}],
        "projects": [{"id": 7, "name": "R&amp;D", "health": "HIGH", "utilization_pct": 150, "currency": "eur"}]})");
    EXPECT_DOUBLE_EQ(result.revenue, 1200);
    EXPECT_DOUBLE_EQ(result.profit, -50);
    EXPECT_DOUBLE_EQ(result.margin, 12.345);
    EXPECT_EQ(result.billableUtilization, 66);
    // The text "true" does not count, only the JSON value true.
    EXPECT_FALSE(result.hasRevenue);
    // The first "fixed" entry is used, so the 99 is neither added nor put in its place. This is
    // the reverse of the currency rates, where the later key wins.
    EXPECT_DOUBLE_EQ(result.fixedCost, 10);
    EXPECT_DOUBLE_EQ(result.timeBased, 30);
    ASSERT_EQ(result.trend.size(), 1);
    // Numeric keys and ids are kept as text, here 202603 and below it 7.
    EXPECT_EQ(result.trend[0]->key, "202603");
    ASSERT_EQ(result.projects.size(), 1);
    EXPECT_EQ(result.projects[0]->id, "7");
    EXPECT_EQ(result.projects[0]->name, "R&D");
    // "HIGH" is not a known level, so it reads as none and not as an error.
    EXPECT_EQ(result.projects[0]->health, FinanceAlert::none);
    EXPECT_EQ(result.projects[0]->currency, "EUR");

    const auto empty = readBody<FinanceProfitability>(R"({"summary": null})");
    EXPECT_EQ(empty, FinanceProfitability());
    // A null summary is treated as empty, but a list in its place throws, and so does a colour
    // that is not text.
    EXPECT_THROW(readBody<FinanceProfitability>(R"({"summary": [1]})"), JsonError);
    EXPECT_THROW(readBody<FinanceProfitability>(R"({"projects": [{"id": 1, "color_code": 5}]})"), JsonError);
}

TEST(FinanceRecords, ForecastChangesAreNumbersOrNothing) {
    const auto forecast = readBody<FinanceForecast>(R"({
        "summary": {"projected_revenue": "100", "revenue_delta_pct": "12.5", "profit_delta_pct": "junk"},
        "chart": [{"month_label": "Apr", "projected": "true"}, {"month_label": "May", "projected": true}]})");
    EXPECT_DOUBLE_EQ(forecast.projectedRevenue, 100);
    EXPECT_EQ(forecast.revenueChange, 12.5);
    // An unreadable change stays unset. A 0 here, as financeNumber gives, would read as "no
    // change".
    EXPECT_EQ(forecast.profitChange, std::nullopt);
    ASSERT_EQ(forecast.months.size(), 2);
    // As with the other flags, the text "true" leaves the month unmarked.
    EXPECT_FALSE(forecast.months[0]->isProjected);
    EXPECT_TRUE(forecast.months[1]->isProjected);
    EXPECT_EQ(readBody<FinanceForecast>(R"({"summary": {"revenue_delta_pct": null}})").revenueChange, std::nullopt);
}

TEST(FinanceRecords, InvoiceDueDatesNeedTheFullDay) {
    // The three rows go from a full timestamp over a plain day to a day without leading zeros, and
    // each leaves out different fields to show their defaults.
    const auto invoices = readBody<FinanceInvoices>(R"({"total": "61", "invoices": [
        {"id": 1, "due_date": "2024-03-05T00:00:00Z", "amount": "12.5", "currency": null, "project_name": "A&amp;B"},
        {"id": 2, "due_date": "2024-03-05", "issued_at": "2024-03-01T08:00:00Z"},
        {"id": 3, "due_date": "2024-3-5", "issued_at": "never"}]})");
    EXPECT_EQ(invoices.total, 61);
    EXPECT_DOUBLE_EQ(invoices.totalPaid, 0);
    ASSERT_EQ(invoices.rows.size(), 3);
    // The expected day is the one written in the text. Converting the midnight UTC time to a zone
    // west of it would give 4 March.
    EXPECT_EQ(invoices.rows[0]->dueDate, QDate(2024, 3, 5));
    EXPECT_EQ(invoices.rows[1]->dueDate, QDate(2024, 3, 5));
    // "2024-3-5" lacks the two-digit month and day, so the date stays unset while the row itself
    // is kept.
    EXPECT_EQ(invoices.rows[2]->dueDate, std::nullopt);
    // A null currency falls back to USD.
    EXPECT_EQ(invoices.rows[0]->currency, "USD");
    EXPECT_EQ(invoices.rows[0]->projectName, "A&B");
    // A missing project name stays unset and is not turned into an empty text.
    EXPECT_EQ(invoices.rows[1]->projectName, std::nullopt);
    EXPECT_TRUE(invoices.rows[1]->issuedAt);
    EXPECT_EQ(invoices.rows[2]->issuedAt, std::nullopt);
    EXPECT_EQ(readBody<FinanceInvoices>(R"({"total": "many"})").total, 0);
}

TEST(FinanceRecords, BudgetsBillableAndUtilizationReadLeniently) {
    const auto budget = readBody<FinanceBudgetRow>(R"({"id": "b", "burn_pct": "65.5", "alert": "HIGH", "budget": "1,500"})");
    EXPECT_EQ(budget->burn, 66);
    EXPECT_EQ(budget->alert, FinanceAlert::none);
    // The separator makes "1,500" unreadable as a whole, so the budget is 0 and neither 1 nor
    // 1500.
    EXPECT_DOUBLE_EQ(budget->budget, 0);
    // The level is recognised in lower case, in contrast to "HIGH" above.
    EXPECT_EQ(readBody<FinanceBudgetRow>(R"({"alert": "watch"})")->alert, FinanceAlert::watch);

    // The summary is a bare number here and is passed over, so the entries are still read. The
    // profitability reader throws when its summary is a list.
    const auto time = readBody<FinanceBillableTime>(R"({"summary": 5, "entries": [
        {"id": 1, "billable": "true", "rate": 0, "task_name": "Fix &lt;b&gt;"}, {"id": 2, "billable": true}]})");
    ASSERT_EQ(time.rows.size(), 2);
    EXPECT_FALSE(time.rows[0]->billable);
    EXPECT_TRUE(time.rows[1]->billable);
    // Entities are decoded to plain characters, so the name holds the literal text "<b>".
    EXPECT_EQ(time.rows[0]->taskName, "Fix <b>");
    // Lenient reading covers figures and flags, but an avatar address that is a number still fails
    // the whole read.
    EXPECT_THROW(readBody<FinanceBillableTime>(R"({"entries": [{"avatar_url": 1}]})"), JsonError);

    const auto team = readBody<FinanceTeamUtilization>(R"({"summary": {"overallocated_count": "1", "team_utilization_pct": 85.5},
        "members": [{"team_member_id": 9, "role_name": "", "utilization_pct": 65.5, "status": "critical"}]})");
    EXPECT_EQ(team.overallocated, 1);
    EXPECT_EQ(team.teamUtilization, 86);
    ASSERT_EQ(team.members.size(), 1);
    EXPECT_EQ(team.members[0]->id, "9");
    // An empty role name counts as no role.
    EXPECT_EQ(team.members[0]->role, std::nullopt);
    EXPECT_EQ(team.members[0]->utilization, 66);
    // "critical" is another level that is not known, and it reads as none.
    EXPECT_EQ(team.members[0]->status, FinanceAlert::none);
}

// Runs the providers on a scripted transport and a fixed clock. The members are declared below the
// constructor but are initialised before its body runs, so the transport and clock are ready for
// use there.
class FinanceApiTest : public ::testing::Test {
protected:
    FinanceApiTest() {
        // Scripted for every test, so that a request for the token finds an answer.
        transport->on("GET", "/csrf-token", FakeReply::json(200, R"({"token": "t1"})"));
        auto options = test::scriptedScope(transport);
        // The container gets a pointer to the member clock, which is declared before the container
        // and so is destroyed after it.
        options.overrides.push_back(clockProvider.overrideWithValue(&clock));
        container = std::make_unique<Container>(std::move(options));
    }
    template <class P>
    auto loaded(const P& provider) {
        // The subscription is kept in the fixture, so the provider still has a listener while its
        // value is awaited and until the test ends.
        subs.push_back(container->listen(provider, [](const auto*, const auto&) {}));
        return test::waitFor(container->future(provider));
    }
    // Takes the latest request, since a path may be read more than once. There must be at least
    // one, as last() on an empty list is invalid.
    QString lastQuery(const QString& path) const { return transport->requestsTo("GET", path).last().url.query(); }

    test::FakeClock clock{QDateTime(QDate(2026, 3, 8), QTime(12, 0), Qt::UTC)};
    std::shared_ptr<test::FakeTransport> transport = std::make_shared<test::FakeTransport>();
    std::unique_ptr<Container> container;
    std::vector<Subscription> subs;
};

TEST_F(FinanceApiTest, SettingsReadsAskForTheBaseAndFallBack) {
    transport->on("GET", "/api/v1/settings/configuration", FakeReply::json(200, R"({"done": true, "body": {"base_currency": "eur"}})"));
    transport->on("GET", "/api/v1/settings/currency-rates",
                  FakeReply::json(200, R"({"done": true, "body": {"rates": {"usd": "1.08"}}})"));
    EXPECT_EQ(loaded(financeBaseCurrencyProvider), "EUR");
    const FinanceRates rates = loaded(financeRatesProvider(QStringLiteral("eur")));
    EXPECT_DOUBLE_EQ(rates.rates.value("USD"), 1.08);
    // The provider was asked for "eur", but the request carries the code in upper case.
    EXPECT_EQ(lastQuery("/api/v1/settings/currency-rates"), "base=EUR");
}

TEST_F(FinanceApiTest, PortfolioRowsComeFromProjectsAndABadColourFailsTheRead) {
    // The rows sit one level deeper, in a "data" list inside "projects". The entry "junk" is not
    // an object and is skipped without failing the others.
    transport->on("GET", "/api/v1/finance-overview/portfolio", FakeReply::json(200, R"({"done": true, "body": {"projects":
        {"data": [{"id": 1, "name": "Site", "budget": "100", "currency": "gbp"}, "junk"]}}})"));
    const QList<FinancePortfolioRow> rows = loaded(financePortfolioProvider);
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0]->id, "1");
    EXPECT_EQ(rows[0]->currency, "GBP");
    EXPECT_DOUBLE_EQ(rows[0]->budget, 100);

    // This client_name is a number where text is expected. The whole read is to fail, unlike the
    // stray "junk" entry, which only cost its own row.
    transport->on("GET", "/api/v1/finance-overview/portfolio",
                  FakeReply::json(200, R"({"done": true, "body": {"projects": [{"id": 1, "client_name": 3}]}})"));
    // The provider still holds the rows from the first reply. Without this it could hand them back
    // and the new reply would never be read.
    container->invalidate(financePortfolioProvider);
    EXPECT_ANY_THROW(loaded(financePortfolioProvider));
}

TEST_F(FinanceApiTest, ExportKeepsTheBytesAndRaisesARefusal) {
    // The body is not JSON, so the export must hand it over byte for byte and not try to parse it.
    transport->on("GET", "/api/v1/finance-overview/export", FakeReply::json(200, "PK\x03\x04sheet"));
    const auto api = container->read(financeApiProvider);
    EXPECT_EQ(test::waitFor(api->exportPortfolio()), QByteArray("PK\x03\x04sheet"));
    // The refusal also arrives with status 200, so only the content of the reply tells it apart
    // from an exported file.
    transport->on("GET", "/api/v1/finance-overview/export",
                  FakeReply::json(200, R"({"done": false, "message": "No rights"})"));
    EXPECT_ANY_THROW(test::waitFor(api->exportPortfolio()));
}

TEST_F(FinanceApiTest, PagedAndPeriodReadsSendTheirQueries) {
    // An empty body is enough for all three reads, since missing fields take their defaults and
    // only the queries are checked here.
    transport->on("GET", "/api/v1/finance-overview/invoices", FakeReply::json(200, R"({"done": true, "body": {}})"));
    transport->on("GET", "/api/v1/finance-overview/billable-time", FakeReply::json(200, R"({"done": true, "body": {}})"));
    transport->on("GET", "/api/v1/finance-overview/utilization", FakeReply::json(200, R"({"done": true, "body": {}})"));
    loaded(financeInvoicesProvider(FinancePageKey{3, 50}));
    EXPECT_EQ(lastQuery("/api/v1/finance-overview/invoices"), "page=3&page_size=50");
    loaded(financeBillableTimeProvider(FinanceRangePageKey{FinanceRange::lastMonth, 1, 20}));
    const QString billable = lastQuery("/api/v1/finance-overview/billable-time");
    // The paging comes before the period. Only the beginning is compared, because the start time
    // that follows depends on the zone of the machine running the test.
    EXPECT_TRUE(billable.startsWith("page=1&page_size=20&start=")) << billable.toStdString();
    loaded(financeUtilizationProvider(FinanceRange::week));
    const QString util = lastQuery("/api/v1/finance-overview/utilization");
    EXPECT_TRUE(util.startsWith("start=")) << util.toStdString();
    // Utilization is read for a period as a whole, so no paging may slip into its query.
    EXPECT_FALSE(util.contains("page")) << util.toStdString();
}

}  // namespace
}  // namespace tallowen
