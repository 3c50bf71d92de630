// The rate-card templates: the list's query, the readers, the texts a rate starts with and what a rate
// field saves, and the save steps of a new template when the second one fails.
#include <gtest/gtest.h>

#include "desktop/pages/settings/desk_set_rate_card_page.h"
#include "features/settings/data/rate_cards_api.h"
#include "tests/support/async_wait.h"
#include "tests/support/fake_transport.h"
#include "tests/support/service_scope.h"

namespace tallowen {
namespace {

using test::FakeReply;

// These tests drive the rate-card API and saveRateCard over a scripted transport, then compare
// both the parsed results and the exact requests that went out. The constructor scripts the token
// reply, builds the container on the transport and reads the API from it. A test adds its own
// replies before it calls the API, and inspects the same transport afterwards. The transport is
// shared between the fixture and the container's scope.
class RateCardsTest : public ::testing::Test {
protected:
    RateCardsTest() {
        transport->on("GET", "/csrf-token", FakeReply::json(200, R"({"token": "t1"})"));
        container = std::make_unique<Container>(test::scriptedScope(transport));
        api = container->read(rateCardsApiProvider);
    }
    std::shared_ptr<test::FakeTransport> transport = std::make_shared<test::FakeTransport>();
    std::unique_ptr<Container> container;
    std::shared_ptr<RateCardsApi> api;
};

TEST_F(RateCardsTest, ListSendsTheTrimmedSearchOnlyWhenThereIsOne) {
    // The reply mixes shapes the reader has to level out: a total sent as text, a numeric id, an
    // HTML entity in the name, an upper-case currency, and a second row with no name or currency
    // and a date that can't be parsed.
    transport->on("GET", "/api/v1/ratecard", FakeReply::json(200, R"({"done": true, "body": {"total": "2", "data": [
        {"id": 7, "name": "A &amp; B", "currency": "EUR", "created_at": "2025-11-03T10:00:00Z"},
        {"id": "r2", "created_at": "soon"}]}})"));
    // A search of blanks trims to nothing, so the query has no search part at all, not an empty
    // one.
    const RateCardList list = test::waitFor(api->list(RateCardQuery{3, QStringLiteral("   "), 50}));
    EXPECT_EQ(transport->requestsTo("GET", "/api/v1/ratecard").last().url.query(), "index=3&size=50&field=name&order=asc");
    test::waitFor(api->list(RateCardQuery{1, QStringLiteral("  agency "), 10}));
    EXPECT_EQ(transport->requestsTo("GET", "/api/v1/ratecard").last().url.query(),
              "index=1&size=10&field=name&order=asc&search=agency");
    EXPECT_EQ(list.total, 2);
    ASSERT_EQ(list.items.size(), 2);
    EXPECT_EQ(list.items[0]->id, "7");
    EXPECT_EQ(list.items[0]->name, "A & B");
    EXPECT_EQ(list.items[0]->currency, "eur");
    EXPECT_TRUE(list.items[0]->createdAt);
    // A row without a currency reads as "usd", and a date that can't be parsed becomes no date
    // instead of failing the whole list.
    EXPECT_EQ(list.items[1]->currency, "usd");
    EXPECT_EQ(list.items[1]->createdAt, std::nullopt);
}

TEST_F(RateCardsTest, DetailReadsTheJobTitlesAndTheirRates) {
    // The title comes from "jobTitle" because "jobtitle" is null. Both rates arrive as text:
    // "80.5" reads as a number, while "1,500" with its grouping comma reads as 0.
    transport->on("GET", "/api/v1/ratecard/r1", FakeReply::json(200, R"({"done": true, "body": {"id": "r1", "name": "Std",
        "currency": "GBP", "jobRolesList": [{"job_title_id": 3, "jobtitle": null, "jobTitle": "Dev", "rate": "80.5",
        "man_day_rate": "1,500"}]}})"));
    const RateCardDetail detail = test::waitFor(api->get(QStringLiteral("r1")));
    EXPECT_EQ(detail.currency, "gbp");
    ASSERT_EQ(detail.roles.size(), 1);
    EXPECT_EQ(detail.roles[0]->jobTitle, "Dev");
    EXPECT_EQ(detail.roles[0]->jobTitleId, "3");
    EXPECT_DOUBLE_EQ(detail.roles[0]->rate, 80.5);
    EXPECT_DOUBLE_EQ(detail.roles[0]->manDayRate, 0);
}

TEST(RateCardFields, RatesSaveInTheLocalesMarks) {
    struct Case {
        const char* tag;
        const char* text;
        std::optional<double> value;
    };
    // Empty or blank text is a valid 0, while text that is no number gives no value. In English a
    // comma before exactly three digits groups ("1,500" is 1500) but otherwise marks decimals
    // ("12,5" is 12.5). In German the point groups, so "1.500" is 1500 and "1.234,5" is 1234.5.
    const Case cases[] = {{"en", "", 0},           {"en", "  ", 0},         {"en", "1,500", 1500},
                          {"en", "12,5", 12.5},    {"en", "1.2.3", std::nullopt}, {"en", "1,000.50", 1000.5},
                          {"de", "1.500", 1500},   {"de", "1.234,5", 1234.5},   {"de", "12,5", 12.5},
                          {"en", "abc", std::nullopt}};
    for (const Case& c : cases) EXPECT_EQ(rateCardRateValue(c.text, c.tag), c.value) << c.tag << " " << c.text;
}

TEST_F(RateCardsTest, ANewTemplateKeepsItsIdSoARetryOnlyStoresTheJobTitles) {
    transport->on("POST", "/api/v1/ratecard", FakeReply::json(200, R"({"done": true, "body": {"id": "new1"}})"));
    int puts = 0;
    // The first PUT fails and later ones succeed, which leaves the template created but its job
    // titles not yet stored. The counter is captured by reference, so it has to outlive the calls.
    transport->on("PUT", "/api/v1/ratecard/new1", [&puts](const HttpRequest&) {
        return ++puts == 1 ? FakeReply::json(500, R"({"done": false, "message": "busy"})")
                           : FakeReply::json(200, R"({"done": true, "body": null})");
    });
    // This holder links the two attempts. The first save writes the created id into it before the
    // PUT fails; the second finds the id there and goes straight to the PUT.
    const auto id = std::make_shared<std::optional<QString>>();
    const QList<RateTemplateRole> roles = {RateTemplateRole({.jobTitle = "Dev", .jobTitleId = "3", .manDayRate = 400, .rate = 50})};
    EXPECT_ANY_THROW(test::waitFor(saveRateCard(api, id, QStringLiteral("  Std  "), QStringLiteral("eur"), roles)));
    EXPECT_EQ(*id, QStringLiteral("new1"));
    test::waitFor(saveRateCard(api, id, QStringLiteral("Std"), QStringLiteral("eur"), roles));
    EXPECT_EQ(transport->count("POST", "/api/v1/ratecard"), 1);
    EXPECT_EQ(transport->count("PUT", "/api/v1/ratecard/new1"), 2);
    // There was one POST, sent by the first attempt with "  Std  ", so the body also shows that
    // the name is trimmed.
    EXPECT_EQ(*transport->requestsTo("POST", "/api/v1/ratecard").last().body, R"({"name":"Std","currency":"eur"})");
    // The bodies are compared as text, so the order of the keys and the form of the numbers (50.0,
    // not 50) count too.
    EXPECT_EQ(*transport->requestsTo("PUT", "/api/v1/ratecard/new1").last().body,
              R"({"name":"Std","currency":"eur","jobRolesList":[{"job_title_id":"3","rate":50.0,"man_day_rate":400.0}]})");

    // Without job titles a new template is one request.
    const auto plain = std::make_shared<std::optional<QString>>();
    // The scripted reply gives "new1" again, so a PUT sent for this template would raise the count
    // below from 2 to 3.
    test::waitFor(saveRateCard(api, plain, QStringLiteral("Plain"), QStringLiteral("usd"), {}));
    EXPECT_EQ(transport->count("POST", "/api/v1/ratecard"), 2);
    EXPECT_EQ(transport->count("PUT", "/api/v1/ratecard/new1"), 2);
}

TEST_F(RateCardsTest, ACreateReplyWithoutAnIdFailsAndStoresNothing) {
    // Four replies that report success but carry no usable id: missing, null, blank, and an object
    // where text or a number belongs.
    const QByteArray replies[] = {R"({"done": true, "body": {}})", R"({"done": true, "body": {"id": null}})",
                                  R"({"done": true, "body": {"id": "  "}})", R"({"done": true, "body": {"id": {}}})"};
    for (const QByteArray& reply : replies) {
        SCOPED_TRACE(reply.toStdString());
        transport->on("POST", "/api/v1/ratecard", FakeReply::json(200, reply));
        // The log starts empty for each reply, so the counts below belong to this pass alone.
        transport->clearRequests();
        const auto id = std::make_shared<std::optional<QString>>();
        const QList<RateTemplateRole> roles = {
            RateTemplateRole({.jobTitle = "Dev", .jobTitleId = "3", .manDayRate = 400, .rate = 50})};
        EXPECT_ANY_THROW(test::waitFor(saveRateCard(api, id, QStringLiteral("Std"), QStringLiteral("eur"), roles)));
        // The holder has to stay empty: a later attempt would take any value in it for a template
        // that exists.
        EXPECT_EQ(*id, std::nullopt);
        // Every request is either the create or a token read, so no job titles were sent. The
        // token reads are counted, not assumed, because their number may differ from one pass to
        // the next.
        EXPECT_EQ(transport->requests().size(), transport->count("POST", "/api/v1/ratecard") +
                                                    transport->count("GET", "/csrf-token"));
    }
}

}  // namespace
}  // namespace tallowen
