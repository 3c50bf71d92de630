// The organisation's settings clients over a scripted service: the configuration and its one-key writes,
// the rate tiles, the hierarchy's cards, counts and search, the guests' queries, the catalogues' paging,
// colours and in-use answers, and the integrations' readers.
#include <gtest/gtest.h>

#include "core/json/json_reader.h"
#include "core/utils/errors.h"
#include "features/settings/data/catalog_api.h"
#include "features/settings/data/guests_api.h"
#include "features/settings/data/integrations_api.h"
#include "features/settings/data/org_config_api.h"
#include "features/settings/data/teams_settings_api.h"
#include "tests/support/async_wait.h"
#include "tests/support/fake_transport.h"
#include "tests/support/service_scope.h"

namespace tallowen {
namespace {

using test::FakeReply;

// Runs the organisation's settings clients, providers and pure readers against scripted replies.
// Tests that talk to the service script a method and path, read a client or provider from the
// container, then check the parsed value and the last query or body on the shared transport. Tests
// of readers, grouping, sorting and searching pass values in directly, with JSON parsed by the
// fixture. A later script for the same method and path replaces the earlier one, so replies are
// set just before the calls that need them.
class OrgSettingsApiTest : public ::testing::Test {
protected:
    OrgSettingsApiTest() {
        transport->on("GET", "/csrf-token", FakeReply::json(200, R"({"token": "t1"})"));
        container = std::make_unique<Container>(test::scriptedScope(transport));
    }
    // Call it after the request: the list of requests must not be empty. An absent body reads as
    // empty text.
    QString lastBody(const QByteArray& method, const QString& path) const {
        return QString::fromUtf8(transport->requestsTo(method, path).last().body.value_or(QByteArray()));
    }
    // Returns the query exactly as sent, so comparisons cover the order of the keys. It has the
    // same need for an earlier request.
    QString lastQuery(const QByteArray& method, const QString& path) const {
        return transport->requestsTo(method, path).last().url.query();
    }
    // Stores the document in the fixture before handing out its root, so the value does not
    // outlive the document it came from.
    JsonValue parsed(const QByteArray& json) {
        docs.push_back(std::make_unique<JsonDocument>(JsonDocument::parse(json)));
        return docs.back()->root();
    }
    // Pointers keep each document at a fixed address while the vector grows, so values from
    // earlier calls are not disturbed by later ones.
    std::vector<std::unique_ptr<JsonDocument>> docs;
    std::shared_ptr<test::FakeTransport> transport = std::make_shared<test::FakeTransport>();
    std::unique_ptr<Container> container;
};

const QString kConfig = QStringLiteral("/api/v1/settings/configuration");

TEST_F(OrgSettingsApiTest, TheConfigurationReadsLenientlyAndAWriteCarriesOneKey) {
    struct Case {
        const char* body;
        OrgConfig config;
    };
    // The day limit takes numbers and number text, so 7.5 rounds to 8, "14" gives 14 and "a week"
    // gives 0. The restriction flag is stricter: the text "true" leaves it off.
    const Case cases[] = {
        {R"({})", OrgConfig{"USD", false, 0}},
        {R"({"base_currency": "eur", "restrict_task_creation": true, "timelog_backdate_limit_days": 7.5})",
         OrgConfig{"EUR", true, 8}},
        {R"({"base_currency": null, "restrict_task_creation": "true", "timelog_backdate_limit_days": "14"})",
         OrgConfig{"USD", false, 14}},
        // The base currency has one reader: a text that is not empty, else "USD".
        {R"({"base_currency": "", "timelog_backdate_limit_days": "a week"})", OrgConfig{"USD", false, 0}},
        {R"({"base_currency": 5})", OrgConfig{"USD", false, 0}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(OrgConfig::fromJson(parsed(c.body)), c.config) << c.body;
    }

    const auto api = container->read(orgConfigApiProvider);
    transport->on("PUT", kConfig, FakeReply::json(200, R"({"done": true, "body": null})"));
    test::waitFor(api->update(OrgConfigChange{.timelogBackdateLimitDays = 7}));
    EXPECT_EQ(lastBody("PUT", kConfig), R"({"timelog_backdate_limit_days":7})");
    // An explicit false is sent while unset fields are left out, so a change has to tell "not set"
    // from "set to false".
    test::waitFor(api->update(OrgConfigChange{.restrictTaskCreation = false}));
    EXPECT_EQ(lastBody("PUT", kConfig), R"({"restrict_task_creation":false})");
    // The code is put in capitals on writing as well as on reading.
    test::waitFor(api->update(OrgConfigChange{.baseCurrency = QStringLiteral("gbp")}));
    EXPECT_EQ(lastBody("PUT", kConfig), R"({"base_currency":"GBP"})");

    transport->on("PUT", kConfig, FakeReply::json(200, R"({"done": false, "message": "No"})"));
    EXPECT_THROW(test::waitFor(api->update(OrgConfigChange{.timelogBackdateLimitDays = 0})), RequestException);
}

TEST_F(OrgSettingsApiTest, TheFinanceBaseIsTheConfigurationsAndASaveReloadsBothWithTheRates) {
    transport->on("GET", kConfig, FakeReply::json(200, R"({"done": true, "body": {"base_currency": ""}})"));
    transport->on("GET", "/api/v1/settings/currency-rates",
                  FakeReply::json(200, R"({"done": true, "body": {"rates": {"usd": 1.1}}})"));
    // Holds the subscriptions until the test ends, so that the three providers stay listened to
    // while their futures are awaited and the requests counted.
    std::vector<Subscription> subs;
    subs.push_back(container->listen(orgConfigProvider, [](const auto*, const auto&) {}));
    subs.push_back(container->listen(financeBaseCurrencyProvider, [](const auto*, const auto&) {}));
    subs.push_back(container->listen(currencyRatesProvider(QStringLiteral("EUR")), [](const auto*, const auto&) {}));
    EXPECT_EQ(test::waitFor(container->future(financeBaseCurrencyProvider)), "USD");
    EXPECT_EQ(test::waitFor(container->future(orgConfigProvider)).baseCurrency, "USD");
    // Waits for the first load of the rates to finish, so that the later count of 2 means one load
    // before the change and one after.
    test::waitFor(container->future(currencyRatesProvider(QStringLiteral("EUR"))));
    // One read of the configuration serves both.
    EXPECT_EQ(transport->count("GET", kConfig), 1);

    // The new reply must be in place before the invalidation, or a reload could still get the old
    // one.
    transport->on("GET", kConfig, FakeReply::json(200, R"({"done": true, "body": {"base_currency": "chf"}})"));
    invalidateOrgConfig(*container);
    EXPECT_EQ(test::waitFor(container->future(financeBaseCurrencyProvider)), "CHF");
    test::waitFor(container->future(currencyRatesProvider(QStringLiteral("EUR"))));
    // The rates are fetched again too, even though they are keyed by "EUR" and the base changed
    // from USD to CHF.
    EXPECT_EQ(transport->count("GET", "/api/v1/settings/currency-rates"), 2);
}

TEST_F(OrgSettingsApiTest, RateTilesFollowTheTableWithoutTheBaseOrTextRates) {
    // Three entries give no tile: EUR is the base, CHF has its rate as text, and XYZ is not in the
    // table. The lower-case "usd" is still matched.
    const CurrencyRates rates = readFinanceRates(
        parsed(R"({"base": "eur", "rates": {"JPY": 1234.4, "usd": 1.5, "GBP": 0.5, "EUR": 1, "CHF": "0.9",
                   "XYZ": 3}})"), QStringLiteral("EUR"));
    EXPECT_EQ(rates.base, "EUR");
    EXPECT_EQ(rates.fetchedAt, std::nullopt);
    QStringList codes;
    for (const auto& [code, rate] : currencyRateTiles(rates)) codes << code;
    // The table's order, not the reply's.
    EXPECT_EQ(codes, (QStringList{"GBP", "JPY", "USD"}));
    // A fixed locale keeps the separators the same on any machine.
    const QLocale en(QStringLiteral("en_US"));
    // The decimals depend on the rate: 1234.4 loses them, 1.5 is padded to two, 0.5 is padded to
    // four, and 1.23456 is rounded to four.
    EXPECT_EQ(currencyRateText(1234.4, en), "1,234");
    EXPECT_EQ(currencyRateText(1.5, en), "1.50");
    EXPECT_EQ(currencyRateText(0.5, en), "0.5000");
    EXPECT_EQ(currencyRateText(1.23456, en), "1.2346");

    // A list in place of the rates map gives no rates and no error, and the base comes from the
    // argument because the reply has none.
    const CurrencyRates none = readFinanceRates(parsed(R"({"rates": [1, 2]})"), QStringLiteral("USD"));
    EXPECT_EQ(none.base, "USD");
    EXPECT_TRUE(currencyRateTiles(none).isEmpty());
}

// Leaving out the manager means none is set, which is not the same as passing an empty string; the
// grouping treats the two differently.
HierarchyMember member(const char* id, const char* name, const char* role, std::optional<QString> to = std::nullopt,
                       const char* email = "") {
    HierarchyMember m;
    m.id = id;
    m.name = name;
    m.role = role;
    m.reportsTo = std::move(to);
    m.email = email;
    return m;
}

QStringList namesOf(const QList<HierarchyMember>& members) {
    QStringList names;
    for (const HierarchyMember& m : members) names << m.name;
    return names;
}

// The stand-in's shape: a lead with direct and indirect reports, a member two levels below a lead, a lead
// under another lead, an empty manager, "team lead" in lower case and management reporting to a lead.
const QList<HierarchyMember> kTeam = {
    member("1", "Ada", "Owner"),
    member("2", "bea", "Admin", QStringLiteral("3")),
    member("3", "Carla", "Team Lead", std::nullopt, "carla@x.test"),
    member("4", "Dritan", "Member", QStringLiteral("3")),
    member("5", "Elif", "Member", QStringLiteral("4")),
    member("6", "Femi", "Team Lead", QStringLiteral("3")),
    member("7", "Gus", "Member", QStringLiteral("6")),
    member("8", "Hana", "Member", QStringLiteral("7")),
    member("9", "Ivo", "Member", QString()),
    member("10", "Jun", "team lead"),
    member("11", "Kai", "Member", QStringLiteral("8")),
    member("12", "Lea", "Member", QStringLiteral("3"), "lea@x.test"),
};

// Management and unassigned cards have fixed titles. What remains is taken to be a team card,
// whose lead must be set because it is dereferenced.
QString titleOf(const HierarchyGroup& group) {
    if (group.type == HierarchyGroupType::management) return QStringLiteral("Management");
    if (group.type == HierarchyGroupType::unassigned) return QStringLiteral("Unassigned members");
    return group.lead->name + QStringLiteral("’s team");
}

TEST_F(OrgSettingsApiTest, TheHierarchyGroupsManagementLeadsAndTheUnassigned) {
    const QList<HierarchyGroup> groups = hierarchy::_organize(kTeam);
    // One management card, one each for Carla and Femi, and one for the unassigned. Jun's
    // lower-case "team lead" does not make him a lead.
    ASSERT_EQ(groups.size(), 4);
    EXPECT_EQ(groups[0].type, HierarchyGroupType::management);
    // Bea reports to Carla, but her Admin role puts her here and keeps her off Carla's card.
    EXPECT_EQ(namesOf(groups[0].members), (QStringList{"Ada", "bea"}));
    // Carla: her plain reports; Femi, a lead under her, has his own card; Elif is one level further down.
    EXPECT_EQ(groups[1].lead->name, "Carla");
    EXPECT_EQ(namesOf(groups[1].members), (QStringList{"Dritan", "Lea"}));
    // Indirect means exactly two steps: Elif through Dritan, and Gus through Femi. Gus is
    // therefore on two cards, here and as Femi's direct report.
    EXPECT_EQ(namesOf(groups[1].indirect), (QStringList{"Elif", "Gus"}));
    EXPECT_EQ(groups[2].lead->name, "Femi");
    EXPECT_EQ(namesOf(groups[2].members), (QStringList{"Gus"}));
    EXPECT_EQ(namesOf(groups[2].indirect), (QStringList{"Hana"}));
    // Kai is three levels down: in no card. Ivo's empty manager is set, so he is not unassigned.
    EXPECT_EQ(groups[3].type, HierarchyGroupType::unassigned);
    EXPECT_EQ(namesOf(groups[3].members), (QStringList{"Jun"}));

    // The parts add up to the total, 2 + 9 + 1 = 12. Kai and Ivo are in that total although no
    // card shows them, so the cards cannot be used to work out the counts.
    EXPECT_EQ(hierarchy::counts(kTeam), (HierarchyCounts{.total = 12, .leads = 2, .assigned = 9, .unassigned = 1}));
    EXPECT_TRUE(hierarchy::_organize({}).isEmpty());
    EXPECT_EQ(hierarchy::counts({}), HierarchyCounts{});
    // Ann's manager is not in the list. She has one set, so she is not unassigned, and there is no
    // lead to show her under.
    EXPECT_TRUE(hierarchy::_organize({member("1", "Ann", "Member", QStringLiteral("2"))}).isEmpty());
}

TEST_F(OrgSettingsApiTest, HierarchySearchKeepsAWholeCardByItsTitleElseOnlyTheRowsThatMatch) {
    const QList<HierarchyGroup> groups = hierarchy::_organize(kTeam);
    // The search is trimmed and ignores case. It matches the title "Carla’s team", so the card
    // comes back complete, including reports that do not match themselves.
    const QList<HierarchyGroup> byLead = hierarchy::search(groups, QStringLiteral("  CARLA "), titleOf);
    ASSERT_EQ(byLead.size(), 1);
    EXPECT_EQ(byLead[0], groups[1]);

    // With the "@" the text no longer matches the title, just the lead's email. The card stays for
    // its lead, and the reports that do not match are dropped.
    const QList<HierarchyGroup> byMail = hierarchy::search(groups, QStringLiteral("carla@"), titleOf);
    ASSERT_EQ(byMail.size(), 1);
    EXPECT_EQ(byMail[0].lead->name, "Carla");
    EXPECT_TRUE(byMail[0].members.isEmpty());
    EXPECT_TRUE(byMail[0].indirect.isEmpty());

    // Here a report's email matches, so the card is kept with Lea as its one direct report.
    const QList<HierarchyGroup> byReport = hierarchy::search(groups, QStringLiteral("lea@"), titleOf);
    ASSERT_EQ(byReport.size(), 1);
    EXPECT_EQ(namesOf(byReport[0].members), (QStringList{"Lea"}));

    EXPECT_EQ(hierarchy::search(groups, QStringLiteral("team"), titleOf).size(), 3);  // both team cards, and Jun's role
    EXPECT_TRUE(hierarchy::search(groups, QStringLiteral("nobody"), titleOf).isEmpty());
    // A blank search filters nothing and returns the groups as they were.
    EXPECT_EQ(hierarchy::search(groups, QStringLiteral("  "), titleOf), groups);
}

TEST_F(OrgSettingsApiTest, HierarchyMembersAndTeamsReadTheirFieldsLeniently) {
    transport->on("GET", "/api/v1/team-management/team-hierarchy",
                  FakeReply::json(200, R"({"done": true, "body": [
                      {"id": 7, "name": "O&#39;Brien", "level": 1.5, "role_name": "Member", "reports_to_member_id": ""},
                      {"id": "8", "name": null, "level": "2", "email": null}]})"));
    const auto api = container->read(teamsSettingsApiProvider);
    const QList<HierarchyMember> members = test::waitFor(api->hierarchy());
    ASSERT_EQ(members.size(), 2);
    EXPECT_EQ(members[0].id, "7");
    EXPECT_EQ(members[0].name, "O'Brien");
    // The level 1.5 rounds to 2, but the text "2" below reads as 0: unlike the day limit, this
    // field does not take number text.
    EXPECT_EQ(members[0].level, 2);
    // The empty manager is kept as empty text and the absent one reads as none. The grouping
    // relies on that difference to decide who is unassigned.
    EXPECT_EQ(members[0].reportsTo, QString());
    EXPECT_EQ(members[1].level, 0);
    EXPECT_EQ(members[1].reportsTo, std::nullopt);

    transport->on("GET", "/api/v1/teams", FakeReply::json(200, R"({"done": true, "body": [
        {"id": "t1", "name": "R&amp;D", "owns_by": "Ada &amp; Ben", "created_at": "2024-03-01T10:00:00Z"},
        {"id": "t2", "name": 42, "owns_by": null, "created_at": "soon"}]})"));
    const QList<Team> teams = test::waitFor(api->teams());
    ASSERT_EQ(teams.size(), 2);
    EXPECT_EQ(teams[0]->name, "R&D");
    EXPECT_EQ(teams[0]->ownsBy, "Ada & Ben");
    // The trailing Z is honoured, so the expected time is built in UTC.
    EXPECT_EQ(teams[0]->createdAt, QDateTime(QDate(2024, 3, 1), QTime(10, 0), Qt::UTC));
    // A name sent as a number becomes its text, while a creation date that cannot be read becomes
    // none.
    EXPECT_EQ(teams[1]->name, "42");
    EXPECT_EQ(teams[1]->createdAt, std::nullopt);

    transport->on("PUT", "/api/v1/settings/team-name/t1", FakeReply::json(200, R"({"done": true, "body": null})"));
    test::waitFor(api->rename(QStringLiteral("t1"), QStringLiteral("  New name ")));
    EXPECT_EQ(lastBody("PUT", "/api/v1/settings/team-name/t1"), R"({"name":"New name"})");
}

TEST_F(OrgSettingsApiTest, GuestsAreAskedForTheirPageAndTheToggleSendsTheListedState) {
    const QString path = QStringLiteral("/api/v1/project-members/guests");
    transport->on("GET", path, FakeReply::json(200, R"({"done": true, "body": {"total": "3", "data": [
        {"id": 1, "email": "a@x.test", "name": "A &amp; B", "projects_count": "2", "project_name": "P",
         "team_access": "", "is_online": "yes"},
        {"id": "g2", "email": "b@x.test", "active": false, "project_names": "Q, R", "project_name": "P",
         "projects_count": 1.6, "team_access": "Viewer", "is_online": true}]}})"));
    const auto api = container->read(guestsApiProvider);
    // Page, size and sorting have their own key names in this query, and the search goes last and
    // trimmed.
    const GuestPage page = test::waitFor(api->list(GuestQuery{.descending = true, .field = "team_access", .page = 2,
                                                              .search = QStringLiteral(" mira "), .size = 20}));
    EXPECT_EQ(lastQuery("GET", path), "current=2&page_size=20&field=team_access&order=desc&search=mira");
    ASSERT_EQ(page.items.size(), 2);
    EXPECT_EQ(page.total, 3);
    const GuestMember& first = page.items[0];
    // Without an "active" key a guest counts as active. The online flag works the other way: "yes"
    // is not a JSON true, so it reads as off.
    EXPECT_TRUE(first.active);
    EXPECT_FALSE(first.isOnline);
    EXPECT_EQ(first.access, std::nullopt);
    EXPECT_EQ(first.name, "A & B");
    EXPECT_EQ(first.projects, 2);
    // The first guest has no "project_names", so the single "project_name" is used. The second has
    // both, and the list wins.
    EXPECT_EQ(first.projectNames, "P");
    EXPECT_EQ(page.items[1].projectNames, "Q, R");
    // Project counts take number text and round fractions: "2" and 1.6 both give 2.
    EXPECT_EQ(page.items[1].projects, 2);
    EXPECT_EQ(page.items[1].access, "Viewer");

    // Shows the query's defaults: first page, ten rows, by name, ascending. The blank search adds
    // no key.
    test::waitFor(api->list(GuestQuery{.search = QStringLiteral("   ")}));
    EXPECT_EQ(lastQuery("GET", path), "current=1&page_size=10&field=name&order=asc");

    const QString toggle = path + QStringLiteral("/deactivate/1");
    transport->on("PATCH", toggle, FakeReply::json(200, R"({"done": true, "body": null})"));
    // The body carries the state the guest was listed with, here true, and not the state wanted
    // after the toggle.
    test::waitFor(api->toggleActive(first));
    EXPECT_EQ(lastBody("PATCH", toggle), R"({"active":true,"email":"a@x.test"})");
}

// Sets just the id and the name; colour and count keep their defaults.
CatalogItem item(const char* id, const char* name) {
    CatalogItem i;
    i.id = id;
    i.name = name;
    return i;
}

TEST_F(OrgSettingsApiTest, WholeListsArePagedSortedAndSearchedOnTheClient) {
    const QList<CatalogItem> items = {item("1", "Zeta"), item("2", "alpha"), item("3", "Beta"), item("4", "gamma")};
    struct Case {
        int page, size;
        const char* search;
        QStringList names;
        int total;
    };
    // Sorting ignores case, since capitals first would put "Zeta" before "alpha". The total counts
    // the matches before the page is cut, so page 3 is empty but still reports 4. The search " ET
    // " is trimmed and finds Beta and Zeta.
    const Case cases[] = {
        {1, 2, "", {"alpha", "Beta"}, 4},
        {2, 2, "", {"gamma", "Zeta"}, 4},
        {3, 2, "", {}, 4},
        {1, 10, " ET ", {"Beta", "Zeta"}, 2},
        {1, 10, "   ", {"alpha", "Beta", "gamma", "Zeta"}, 4},
    };
    for (const Case& c : cases) {
        const CatalogPage page =
            catalogClientPage(items, CatalogQuery{.kind = CatalogKind::labels, .page = c.page, .search = c.search, .size = c.size});
        QStringList names;
        for (const CatalogItem& i : page.items) names << i.name;
        EXPECT_EQ(names, c.names) << c.page << c.search;
        EXPECT_EQ(page.total, c.total) << c.page << c.search;
    }
}

TEST_F(OrgSettingsApiTest, CataloguesSendTheirPathsQueriesAndColourKeys) {
    const auto api = container->read(catalogApiProvider);
    transport->on("GET", "/api/v1/departments", FakeReply::json(200, R"({"done": true, "body": {"total": 1, "data": [
        {"id": 5, "name": "Ops &amp; IT", "projects_count": null, "usage": "7"}]}})"));
    // Departments are paged by the service, so page, size, sorting and the trimmed search are all
    // sent.
    const CatalogPage departments =
        test::waitFor(api->list(CatalogQuery{.kind = CatalogKind::departments, .page = 2, .search = QStringLiteral(" ops "), .size = 20}));
    EXPECT_EQ(lastQuery("GET", "/api/v1/departments"), "index=2&size=20&field=name&order=asc&search=ops");
    ASSERT_EQ(departments.items.size(), 1);
    // The null project count is passed over and the usage text "7" becomes the count. No colour
    // was sent, so there is none.
    EXPECT_EQ(departments.items[0], (CatalogItem{"5", "Ops & IT", std::nullopt, 7}));

    transport->on("GET", "/api/v1/labels", FakeReply::json(200, R"({"done": true, "body": [
        {"id": "l1", "name": "bug", "color_code": "#ff0000", "usage": 3}, {"id": "l2", "name": "UI"}]})"));
    const CatalogPage labels = test::waitFor(api->list(CatalogQuery{.kind = CatalogKind::labels}));
    // Labels come as a whole list, so nothing is asked for in the query; paging is done on the
    // client.
    EXPECT_EQ(lastQuery("GET", "/api/v1/labels"), "");
    EXPECT_EQ(labels.items[0], (CatalogItem{"l1", "bug", QStringLiteral("#ff0000"), 3}));
    EXPECT_EQ(labels.items[1].count, 0);

    const auto ok = FakeReply::json(200, R"({"done": true, "body": null})");
    struct Write {
        CatalogKind kind;
        bool create;
        QByteArray method;
        QString path;
        QString body;
    };
    // A category's colour key differs between creating, "color_code", and updating, "color".
    // Labels use "color" for both but update under a "team" path. Job titles and clients send just
    // the name.
    const Write writes[] = {
        {CatalogKind::categories, true, "POST", "/api/v1/project-categories", R"({"name":"Web","color_code":"#3b7ad4"})"},
        {CatalogKind::categories, false, "PUT", "/api/v1/project-categories/c1", R"({"name":"Web","color":"#3b7ad4"})"},
        {CatalogKind::labels, true, "POST", "/api/v1/labels", R"({"name":"Web","color":"#3b7ad4"})"},
        {CatalogKind::labels, false, "PUT", "/api/v1/labels/team/c1", R"({"name":"Web","color":"#3b7ad4"})"},
        {CatalogKind::jobTitles, true, "POST", "/api/v1/job-titles", R"({"name":"Web"})"},
        {CatalogKind::clients, false, "PUT", "/api/v1/clients/c1", R"({"name":"Web"})"},
    };
    for (const Write& w : writes) {
        transport->on(w.method, w.path, ok);
        // A colour is passed just for kinds that have one, so the bodies expected for the others
        // have no colour key.
        const std::optional<QString> color = catalogHasColor(w.kind) ? std::optional<QString>("#3b7ad4") : std::nullopt;
        if (w.create) test::waitFor(api->create(w.kind, QStringLiteral(" Web "), color));
        else test::waitFor(api->update(w.kind, QStringLiteral("c1"), QStringLiteral(" Web "), color));
        EXPECT_EQ(lastBody(w.method, w.path), w.body) << qPrintable(w.path);
    }
}

TEST_F(OrgSettingsApiTest, ADeleteInUseIsAnAnswerAndOnlyALabelIsForced) {
    const auto api = container->read(catalogApiProvider);
    // The reply is a refusal, but its body says the entry is in use. That body decides: the caller
    // gets the usage count, with "4" read as a number, and no exception.
    const auto inUse = FakeReply::json(200, R"({"done": false, "message": "In use", "body": {"inUse": true, "totalUsage": "4"}})");
    transport->on("DELETE", "/api/v1/labels/team/l1", inUse);
    EXPECT_EQ(test::waitFor(api->remove(CatalogKind::labels, QStringLiteral("l1"))), CatalogInUse{4});
    EXPECT_EQ(lastQuery("DELETE", "/api/v1/labels/team/l1"), "");
    transport->on("DELETE", "/api/v1/labels/team/l1", FakeReply::json(200, R"({"done": true, "body": null})"));
    // An empty result means the entry was deleted. The last argument asks for a forced delete,
    // which a label sends as "force=true".
    EXPECT_EQ(test::waitFor(api->remove(CatalogKind::labels, QStringLiteral("l1"), true)), std::nullopt);
    EXPECT_EQ(lastQuery("DELETE", "/api/v1/labels/team/l1"), "force=true");

    transport->on("DELETE", "/api/v1/clients/c1", inUse);
    // Force is asked for here too, but a client's request carries no such key, and the answer is
    // still that it is in use.
    EXPECT_EQ(test::waitFor(api->remove(CatalogKind::clients, QStringLiteral("c1"), true)), CatalogInUse{4});
    EXPECT_EQ(lastQuery("DELETE", "/api/v1/clients/c1"), "");

    transport->on("DELETE", "/api/v1/clients/c1", FakeReply::json(200, R"({"done": false, "message": "No access"})"));
    // The same refusal without the in-use body is an ordinary error.
    EXPECT_THROW(test::waitFor(api->remove(CatalogKind::clients, QStringLiteral("c1"))), RequestException);
}

TEST_F(OrgSettingsApiTest, IntegrationReadersTakeTheirDefaults) {
    EXPECT_EQ(GithubStatus::fromJson(parsed(R"({})")), GithubStatus{});
    EXPECT_EQ(GithubStatus::fromJson(parsed(R"("junk")")), GithubStatus{});
    // The fields are given by position: account, may manage, configured, connected, repository
    // count and suspended. The texts "true" and "4" are not accepted as a flag or a count, so they
    // give false and 0.
    EXPECT_EQ(GithubStatus::fromJson(parsed(R"({"configured": false, "connected": true, "can_manage": "true",
        "integration": {"account_login": "a&amp;b", "repository_count": "4", "status": "suspended"}})")),
              (GithubStatus{QStringLiteral("a&b"), false, false, true, 0, true}));
    // An absent "configured" counts as true, an empty account as none, and 1.5 repositories round
    // to 2.
    EXPECT_EQ(GithubStatus::fromJson(parsed(R"({"connected": true, "integration": {"account_login": "",
        "repository_count": 1.5}})")), (GithubStatus{std::nullopt, false, true, true, 2, false}));

    EXPECT_EQ(SlackStatus::fromJson(parsed(R"({"connected": true, "workspace": {"team_name": "T &amp; Co"}})")),
              (SlackStatus{true, QStringLiteral("T & Co")}));
    // The presence of "name" decides, not its content: an empty one gives no workspace name and
    // does not fall back to "team_name".
    EXPECT_EQ(SlackStatus::fromJson(parsed(R"({"connected": true, "workspace": {"name": "", "team_name": "T"}})")),
              (SlackStatus{true, std::nullopt}));

    const JsonValue links = parsed(R"([{"id": 1, "projectName": "P", "channel_name": "old"},
        {"id": "2", "slackChannelName": "a&amp;b", "isActive": false}, "junk"])");
    // The false turns off the reading of "channel_name", so the first link has an empty channel.
    // The text entry "junk" is skipped, which leaves two of three.
    const QList<SlackChannelConfig> all = slackConfigsFromJson(links, false);
    ASSERT_EQ(all.size(), 2);
    EXPECT_EQ(all[0], (SlackChannelConfig{"1", "P", "", true}));
    EXPECT_EQ(all[1], (SlackChannelConfig{"2", "", "a&b", false}));
    // By default the older key is read as well, and the same link now shows "old".
    EXPECT_EQ(slackConfigsFromJson(links)[0].channelName, "old");
    // Whole-number ids keep every digit, past the range of a signed 64-bit number too.
    const QList<SlackChannelConfig> big =
        slackConfigsFromJson(parsed(R"([{"id": 18446744073709551615}, {"id": 9007199254740993}])"), false);
    ASSERT_EQ(big.size(), 2);
    EXPECT_EQ(big[0].id, "18446744073709551615");
    // This is 2 to the power of 53 plus 1, which a double cannot hold; reading it as one would end
    // in 992.
    EXPECT_EQ(big[1].id, "9007199254740993");

    const auto api = container->read(integrationsApiProvider);
    transport->on("GET", "/api/v1/slack/install-url", FakeReply::json(200, R"({"done": true, "body": {"url": 42}})"));
    // An address sent as a number is turned into text instead of being refused.
    EXPECT_EQ(test::waitFor(api->slackInstallUrl()), "42");
    transport->on("PATCH", "/api/v1/slack/channel-configs/c9", FakeReply::json(200, R"({"done": true, "body": null})"));
    // Unlike the guests' toggle, this sends the state that is wanted.
    test::waitFor(api->slackSetActive(QStringLiteral("c9"), false));
    EXPECT_EQ(lastBody("PATCH", "/api/v1/slack/channel-configs/c9"), R"({"isActive":false})");
}

}  // namespace
}  // namespace tallowen
