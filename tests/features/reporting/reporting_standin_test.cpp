// The reporting paths of the stand-in over real HTTP: the report teams and the time reports' choices.
#include <gtest/gtest.h>

#include <QCoroTimer>

#include "features/reporting/application/report_filters.h"
#include "features/reporting/data/reporting_api.h"
#include "features/reporting/data/time_reports_api.h"
#include "tests/support/async_wait.h"
#include "tests/support/service_scope.h"
#include "tests/support/standin_client.h"

namespace tallowen {
namespace {

class ReportingStandinTest : public ::testing::Test {
protected:
    void SetUp() override {
        standin = test::StandinClient::fromEnvironment();
        if (!standin) GTEST_SKIP() << "needs the stand-in fixture (TALLOWEN_STANDIN_STATE)";
        ASSERT_TRUE(standin->reset());
        container = std::make_unique<Container>(test::standinScope(*standin));
        test::signInAs(*container, QStringLiteral("ada@demo.tallowen.test"));
    }

    std::optional<test::StandinClient> standin;
    std::unique_ptr<Container> container;
};

TEST_F(ReportingStandinTest, TeamsCategoriesAndProjectsOfTheDemo) {
    auto reporting = container->read(reportingApiProvider);
    const QList<ReportTeam> teams = test::waitFor(reporting->teams(false));
    ASSERT_EQ(teams.size(), 2);
    EXPECT_EQ(teams[0]->name, "Demo Team");
    EXPECT_EQ(teams[0]->projects, 34);  // the nine demo projects and the list's thirty, less the archived
    EXPECT_EQ(teams[0]->members.size(), 5);
    EXPECT_EQ(test::waitFor(reporting->teams(true))[0]->projects, 39);  // with the five archived ones

    auto time = container->read(timeReportsApiProvider);
    const QList<TimeReportOption> categories = test::waitFor(time->categories({teams[0]->id}));
    ASSERT_EQ(categories.size(), 3);
    EXPECT_EQ(categories[0]->name, "Client work");
    EXPECT_EQ(categories[0]->color, QString("#0ea5e9"));

    QStringList names;
    for (const TimeReportOption& p : test::waitFor(time->projects({teams[0]->id}, {categories[0]->id}, false)))
        names << p->name;
    // Not the archived "Legacy CRM Sunset" (nor the archived "Alder Initiative"), not the projects of other
    // categories or of none.
    EXPECT_EQ(names.join(", ").toStdString(),
              "Tallowen Launch, Website Redesign, Mobile App v2, Data Warehouse Migration, Customer Portal, "
              "Atlas Initiative, Delta Initiative, Granite Initiative, Meridian Initiative, Prairie Initiative, "
              "Summit Initiative, Vista Initiative, Birch Initiative");
    names.clear();
    for (const TimeReportOption& p : test::waitFor(time->projects({teams[1]->id}, {}, true))) names << p->name;
    EXPECT_EQ(names, QStringList{"Field Study"});
}

}  // namespace
}  // namespace tallowen
