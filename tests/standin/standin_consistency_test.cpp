// The stand-in is one service over one store: for every project of the demo team the budget, the spent, the
// estimated and the logged hours agree across the finance, reporting, analytics and project routes; the team's
// people are the same set on every route that lists them, also with an invitation, a deactivated member and a
// member without an account; every invoice that finance lists is one the client portal lists, with the same
// amount and a payment state that agrees with the invoice's, and every route counts the same invoices and
// approvals overdue (drafts, partly paid invoices and one due today among them); and the figures keep to their
// rules (no time after the stand-in's today, no negative hours, no closed project overdue, a task's time counting
// its sub-tasks at every level, one text for a project's time, a person's week counting the active team's time
// only, one utilisation state, a rate for every currency and totals converted by it, a period no longer than a
// client can ask for); the team is managed by its owner and administrators among its people alone; the members'
// job titles are the team's; and the exports are files of their kind.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <QTimeZone>
#include <algorithm>
#include <cmath>

#include "tests/support/standin_client.h"

namespace tallowen::test {
namespace {

// Hours of a duration text of the reports ("12h 30m", "45m", "1.5h"); nothing for an empty or missing one.
std::optional<double> hoursOf(const QJsonValue& value) {
    const QString text = value.toString().trimmed();
    if (text.isEmpty()) return std::nullopt;
    static const QRegularExpression part(QStringLiteral("([0-9]+(?:\\.[0-9]+)?)\\s*([hm])"));
    double hours = 0;
    for (auto it = part.globalMatch(text); it.hasNext();) {
        const auto m = it.next();
        hours += m.captured(1).toDouble() / (m.captured(2) == u"h" ? 1.0 : 60.0);
    }
    return hours;
}

class StandinConsistencyTest : public ::testing::Test {
protected:
    void SetUp() override {
        standin = StandinClient::fromEnvironment();
        if (!standin) GTEST_SKIP() << "needs the stand-in fixture (TALLOWEN_STANDIN_STATE)";
        ASSERT_TRUE(standin->reset());
        const StandinReply login = standin->send("POST", "/secure/login",
                                                 R"({"email": "ada@demo.tallowen.test", "password": "tallowen-demo"})",
                                                 {{"content-type", "application/json"}});
        ASSERT_EQ(login.status, 200);
        for (const auto& [name, value] : login.headers)
            if (name.toLower() == "x-session-id") session = value;
        ASSERT_FALSE(session.isEmpty());
        csrf = object(get("/csrf-token")).value("token").toString().toUtf8();
        const QJsonObject me = object(get("/secure/verify")).value("user").toObject();
        team = me.value("team_id").toString();
        ASSERT_FALSE(team.isEmpty());
    }

    QJsonValue call(const QByteArray& method, const QString& path, const QByteArray& body = {}) {
        QList<std::pair<QByteArray, QByteArray>> headers{{"x-session-id", session}, {"x-csrf-token", csrf}};
        if (!body.isEmpty()) headers.append(std::pair<QByteArray, QByteArray>("content-type", "application/json"));
        const StandinReply reply = standin->send(method, path, body, headers);
        EXPECT_EQ(reply.status, 200) << method.toStdString() << ' ' << path.toStdString() << ": " << reply.body.toStdString();
        const QJsonValue json = QJsonDocument::fromJson(reply.body).object().value("body");
        return json.isUndefined() ? QJsonValue(QJsonDocument::fromJson(reply.body).object()) : json;
    }
    QJsonValue get(const QString& path) { return call("GET", path); }
    QJsonValue post(const QString& path, const QByteArray& body) { return call("POST", path, body); }
    static QJsonObject object(const QJsonValue& v) { return v.toObject(); }
    static QJsonArray list(const QJsonValue& v, const char* key) { return v.toObject().value(QLatin1String(key)).toArray(); }
    // The rows of a list keyed by one of their fields.
    static QMap<QString, QJsonObject> byKey(const QJsonArray& rows, const char* key) {
        QMap<QString, QJsonObject> out;
        for (const QJsonValue& row : rows) out.insert(row.toObject().value(QLatin1String(key)).toString(), row.toObject());
        return out;
    }

    // Logs `seconds` of a team member's time on a task now (the stand-in's control route).
    void logTime(const QString& member, const QString& task, double seconds) {
        ASSERT_EQ(standin->send("POST", "/__standin/time/more-logs",
                                QStringLiteral(R"({"member_id": "%1", "count": 1, "task_id": "%2", "seconds": %3})")
                                    .arg(member, task, QString::number(seconds)).toUtf8(),
                                {{"content-type", "application/json"}})
                      .status,
                  200);
    }

    // The names of the team's people on every route that lists them (the organisation's users, who are accounts,
    // aside), by route.
    QMap<QString, QSet<QString>> peopleByRoute() {
        const auto namesOf = [](const QJsonArray& rows, const char* key) {
            QSet<QString> out;
            for (const QJsonValue& r : rows) out.insert(r.toObject().value(QLatin1String(key)).toString());
            return out;
        };
        const QByteArray everything = QStringLiteral(R"({"team_ids": ["%1"]})").arg(team).toUtf8();
        QMap<QString, QSet<QString>> out;
        out.insert("members report", namesOf(list(get("/api/v1/reporting/members?size=100&index=1"), "members"), "name"));
        out.insert("team overview", namesOf(get("/api/v1/reporting/overview/members/" + team).toArray(), "name"));
        for (const QJsonValue& t : get("/api/v1/reporting/overview/teams").toArray()) {
            if (t.toObject().value("id").toString() == team)
                out.insert("reports' teams", namesOf(t.toObject().value("members").toArray(), "name"));
        }
        out.insert("finance utilisation", namesOf(list(get("/api/v1/finance-overview/utilization"), "members"), "member_name"));
        out.insert("analytics utilisation",
                   namesOf(list(post("/api/v1/reporting/analytics/utilization/series", everything), "members"), "member_name"));
        out.insert("hierarchy", namesOf(get("/api/v1/team-management/team-hierarchy").toArray(), "name"));
        for (const QJsonValue& t : list(get("/api/v1/admin-center/organization/teams?index=1&size=100"), "data")) {
            if (t.toObject().value("id").toString() != team) continue;
            out.insert("admin centre's teams", namesOf(t.toObject().value("team_members").toArray(), "name"));
            QSet<QString> counted;
            for (int i = 0; i < t.toObject().value("members_count").toInt(); ++i) counted.insert(QString::number(i));
            out.insert("admin centre's count", counted);
        }
        out.insert("planner", namesOf(get("/api/v1/schedule-gannt-v2/members").toArray(), "name"));
        out.insert("assignees", namesOf(get("/api/v1/team-members/all").toArray(), "name"));
        return out;
    }

    std::optional<StandinClient> standin;
    QByteArray session;
    QByteArray csrf;
    QString team;
};

TEST_F(StandinConsistencyTest, EveryProjectHasOneBudgetSpentAndOneEstimateAndLog) {
    const auto portfolio = byKey(list(get("/api/v1/finance-overview/portfolio"), "projects"), "id");
    const auto budgets = byKey(list(get("/api/v1/finance-overview/budgets"), "projects"), "id");
    const auto profit = byKey(list(get("/api/v1/finance-overview/profitability"), "projects"), "id");
    const auto report = byKey(list(get("/api/v1/reporting/projects?size=100&index=1"), "projects"), "id");
    const QByteArray everything = QStringLiteral(R"({"team_ids": ["%1"]})").arg(team).toUtf8();
    const auto tracked = byKey(list(post("/api/v1/reporting/analytics/budget-tracking/series", everything), "projects"), "project_id");
    const auto health = byKey(list(post("/api/v1/reporting/analytics/project-health/series", everything), "projects"), "project_id");
    const auto timeReport =
        byKey(list(post("/api/v1/reporting/analytics/time-report/series",
                        QStringLiteral(R"({"team_ids": ["%1"], "date_from": "2000-01-01T00:00:00.000Z"})").arg(team).toUtf8()),
                   "projects"),
              "project_id");
    const auto progress = byKey(list(get("/api/v1/reporting/progress-tracking?page=1&page_size=100"), "projects"), "id");
    ASSERT_GE(portfolio.size(), 9);
    EXPECT_EQ(budgets.keys(), portfolio.keys());
    EXPECT_EQ(profit.keys(), portfolio.keys());
    EXPECT_EQ(report.keys(), portfolio.keys());
    EXPECT_EQ(tracked.keys(), portfolio.keys());
    EXPECT_EQ(health.keys(), portfolio.keys());
    EXPECT_EQ(progress.keys(), portfolio.keys());

    int withBudget = 0;
    int withLogs = 0;
    for (auto it = portfolio.cbegin(); it != portfolio.cend(); ++it) {
        const QString id = it.key();
        const QJsonObject& p = it.value();
        SCOPED_TRACE(p.value("name").toString().toStdString());
        const double budget = p.value("budget").toDouble();
        const double spent = p.value("actual_cost").toDouble();
        if (budget > 0) ++withBudget;
        EXPECT_DOUBLE_EQ(budgets[id].value("budget").toDouble(), budget);
        EXPECT_DOUBLE_EQ(budgets[id].value("spent").toDouble(), spent);
        EXPECT_NEAR(budgets[id].value("remaining").toDouble(), budget - spent, 0.01);
        EXPECT_NEAR(budgets[id].value("burn_pct").toDouble(), budget > 0 ? spent / budget * 100 : 0, 0.01);
        EXPECT_DOUBLE_EQ(profit[id].value("cost").toDouble(), spent);
        EXPECT_EQ(profit[id].value("health"), budgets[id].value("alert"));  // one alert rule
        EXPECT_EQ(budgets[id].value("currency"), p.value("currency"));
        // One client of the project on finance, the projects report and progress tracking.
        EXPECT_EQ(report[id].value("client"), p.value("client_name"));
        EXPECT_EQ(progress[id].value("client_name"), p.value("client_name"));
        EXPECT_EQ(profit[id].value("client_name"), p.value("client_name"));
        EXPECT_DOUBLE_EQ(tracked[id].value("budget").toDouble(), budget);
        EXPECT_DOUBLE_EQ(tracked[id].value("spent").toDouble(), spent);
        EXPECT_EQ(tracked[id].value("alert"), budgets[id].value("alert"));
        EXPECT_DOUBLE_EQ(health[id].value("budget").toDouble(), budget);
        EXPECT_DOUBLE_EQ(object(get("/api/v1/projects/" + id)).value("budget").toDouble(), budget);

        // The Finance tab: the same budget, and its rows' costs add up to what was spent.
        const QJsonObject tab = object(get("/api/v1/project-finance/project/" + id + "/tasks?group_by=status"));
        EXPECT_DOUBLE_EQ(tab.value("project").toObject().value("budget").toDouble(), budget);
        double rows = 0;
        double estimatedSeconds = 0;
        double loggedSeconds = 0;
        for (const QJsonValue& group : tab.value("groups").toArray()) {
            for (const QJsonValue& task : group.toObject().value("tasks").toArray()) {
                rows += task.toObject().value("total_actual").toDouble();
                estimatedSeconds += task.toObject().value("estimated_seconds").toDouble();
                loggedSeconds += task.toObject().value("total_time_logged_seconds").toDouble();
            }
        }
        EXPECT_NEAR(rows, spent, 0.05);

        // Estimated and logged hours: finance, the projects report, its panel, insights and the time report.
        const double estimated = p.value("estimated_hours").toDouble();
        EXPECT_NEAR(estimatedSeconds / 3600, estimated, 0.01);
        const double logged = loggedSeconds / 3600;
        EXPECT_GE(estimated, 0);
        EXPECT_GE(logged, 0);
        if (logged > 0) ++withLogs;
        EXPECT_NEAR(hoursOf(report[id].value("estimated_time_string")).value_or(0), estimated, 1.0 / 60);
        EXPECT_NEAR(hoursOf(report[id].value("actual_time_string")).value_or(0), logged, 1.0 / 60);
        const QJsonObject stats = object(get("/api/v1/reporting/overview/project/info/" + id)).value("stats").toObject();
        EXPECT_NEAR(stats.value("total_allocated").toDouble(), estimated, 0.01);
        EXPECT_NEAR(stats.value("total_logged").toDouble(), logged, 0.01);
        const QJsonObject insights = object(get("/api/v1/project-insights/" + id));
        EXPECT_NEAR(hoursOf(insights.value("total_estimated_hours_string")).value_or(0), estimated, 0.051);  // one decimal
        EXPECT_NEAR(hoursOf(insights.value("total_logged_hours_string")).value_or(0), logged, 0.051);
        EXPECT_NEAR(insights.value("time_spent_sum").toDouble() / 3600, logged, 0.01);
        if (timeReport.contains(id)) {
            EXPECT_NEAR(timeReport[id].value("logged_hours").toDouble(), logged, 0.01);
            EXPECT_NEAR(timeReport[id].value("estimated_hours").toDouble(), estimated, 0.01);
        } else {
            EXPECT_EQ(logged, 0);
        }

        // A closed project is never overdue and has no days left.
        const QString status = report[id].value("status_name").toString();
        if (status == u"Completed" || status == u"Cancelled") {
            EXPECT_FALSE(report[id].value("is_overdue").toBool());
            EXPECT_TRUE(report[id].value("days_left").isNull());
        }
    }
    EXPECT_GE(withBudget, 6);
    EXPECT_GE(withLogs, 1);
}

// A project's Insights overview: its status and priority cards count every task of its total, the priorities
// by the names and in the order (low to high) every other screen uses.
TEST_F(StandinConsistencyTest, InsightsCardsCountEveryTaskOfTheOverview) {
    QStringList priorities;
    QList<QPair<double, QString>> byValue;
    for (const QJsonValue& p : get("/api/v1/task-priorities").toArray())
        byValue.append({p.toObject().value("value").toDouble(), p.toObject().value("name").toString()});
    std::sort(byValue.begin(), byValue.end());
    for (const auto& [value, name] : byValue) priorities << name;
    ASSERT_GE(priorities.size(), 4);
    const auto projects = byKey(list(get("/api/v1/finance-overview/portfolio"), "projects"), "id");
    int withTasks = 0;
    for (auto it = projects.cbegin(); it != projects.cend(); ++it) {
        const QString id = it.key();
        SCOPED_TRACE(it.value().value("name").toString().toStdString());
        const int total = object(get("/api/v1/project-insights/" + id + "?archived=false")).value("total_tasks_count")
                              .toString().toInt();
        if (total > 0) ++withTasks;
        int byPriority = 0;
        QStringList names;
        for (const QJsonValue& item : get("/api/v1/project-insights/priority-overview/" + id + "?archived=false").toArray()) {
            names << item.toObject().value("name").toString();
            byPriority += item.toObject().value("data").toArray().at(0).toInt();
        }
        EXPECT_EQ(names, priorities);
        int byStatus = 0;
        for (const QJsonValue& item : get("/api/v1/project-insights/status-overview/" + id + "?archived=false").toArray())
            byStatus += item.toObject().value("y").toInt();
        EXPECT_EQ(byStatus, total);
        // Each task has a priority in the demo data.
        EXPECT_EQ(byPriority, total);
    }
    EXPECT_GE(withTasks, 3);
}

// One project, one client, one team, one person: the same figures on every screen that shows them. A project's
// tasks are counted at every level of sub-task by the projects list, the projects report, progress tracking,
// the report panel and the insights; a client's balance is what the invoices list of that client says is
// outstanding (drafts and cancelled invoices were never billed); the forecast's cards are the chart's next
// month against this one; the administration centre lists the teams the reports overview counts; a member has
// one role on the team's members and its hierarchy; and the organisation's name is the portal's company name.
TEST_F(StandinConsistencyTest, TheSameProjectClientAndTeamShowTheSameFiguresEverywhere) {
    const auto listed = byKey(list(get("/api/v1/projects?index=1&size=100"), "data"), "id");
    const auto report = byKey(list(get("/api/v1/reporting/projects?size=100&index=1"), "projects"), "id");
    const auto progress = byKey(list(get("/api/v1/reporting/progress-tracking?page=1&page_size=100"), "projects"), "id");
    int withSubTasks = 0;
    for (auto it = report.cbegin(); it != report.cend(); ++it) {
        const QString id = it.key();
        SCOPED_TRACE(it.value().value("name").toString().toStdString());
        const QJsonObject stat = it.value().value("tasks_stat").toObject();
        const int total = stat.value("total").toInt();
        const int done = stat.value("done").toInt();
        const QJsonObject insights = object(get("/api/v1/project-insights/" + id + "?archived=false"));
        EXPECT_EQ(insights.value("total_tasks_count").toString().toInt(), total);
        EXPECT_EQ(insights.value("completed_tasks_count").toString().toInt(), done);
        EXPECT_EQ(insights.value("todo_tasks_count").toInt(), total - done);
        if (listed.contains(id)) {
            EXPECT_EQ(listed[id].value("all_tasks_count").toInt(), total);
            EXPECT_EQ(listed[id].value("completed_tasks_count").toInt(), done);
        }
        EXPECT_EQ(progress[id].value("total_tasks").toInt(), total);
        EXPECT_EQ(progress[id].value("done_tasks").toInt(), done);
        const QJsonObject panel = object(get("/api/v1/reporting/overview/project/info/" + id)).value("stats").toObject();
        EXPECT_EQ(panel.value("completed").toInt(), done);
        EXPECT_EQ(panel.value("completed").toInt() + panel.value("incompleted").toInt(), total);
        int byStatus = 0;
        for (const QJsonValue& item : get("/api/v1/project-insights/status-overview/" + id + "?archived=false").toArray())
            byStatus += item.toObject().value("y").toInt();
        EXPECT_EQ(byStatus, total);
        int topLevel = 0;
        for (const QJsonValue& g : list(get("/api/v1/project-finance/project/" + id + "/tasks?group_by=status&billable_filter=all"), "groups"))
            topLevel += int(g.toObject().value("tasks").toArray().size());
        if (total > topLevel) ++withSubTasks;
    }
    EXPECT_GE(withSubTasks, 1);  // a project whose sub-tasks count (Tallowen Launch: 11 tasks, 8 at the top)

    // A client's balance is the outstanding total of its invoices (one currency each in the seed).
    int clients = 0;
    for (const QJsonValue& o : list(get("/api/v1/clients/portal/v2/organizations?page=1&limit=100"), "items")) {
        const QJsonObject org = o.toObject();
        SCOPED_TRACE(org.value("name").toString().toStdString());
        const QJsonObject invoices = object(get("/api/v1/clients/portal/invoices?page=1&limit=100&clientId=" + org.value("id").toString()));
        const QJsonArray balance = org.value("outstanding").toArray();
        const double owed = balance.isEmpty() ? 0 : balance.first().toObject().value("amount").toDouble();
        ASSERT_LE(balance.size(), 1);
        EXPECT_NEAR(invoices.value("totals").toObject().value("totalOutstanding").toDouble(), owed, 0.005);
        double billed = 0;
        for (const QJsonValue& i : invoices.value("invoices").toArray()) {
            const QString status = i.toObject().value("status").toString();
            if (status != u"draft" && status != u"cancelled") billed += i.toObject().value("amount").toDouble();
        }
        EXPECT_NEAR(invoices.value("totals").toObject().value("totalInvoiced").toDouble(), billed, 0.005);
        ++clients;
    }
    EXPECT_GE(clients, 3);

    // The forecast's cards: next month, against this month.
    const QJsonObject forecast = object(get("/api/v1/finance-overview/forecasts"));
    const QJsonArray months = forecast.value("chart").toArray();
    const QJsonObject summary = forecast.value("summary").toObject();
    int next = 0;
    while (next < months.size() && !months.at(next).toObject().value("projected").toBool()) ++next;
    ASSERT_GT(next, 0);
    ASSERT_LT(next, months.size());
    const QJsonObject ahead = months.at(next).toObject();
    const QJsonObject now = months.at(next - 1).toObject();
    // The months to come lie on the straight line through the three that passed (least squares), never below
    // nothing: the page calls its method a linear trend of the previous three months.
    ASSERT_EQ(next, 3);
    ASSERT_EQ(months.size(), 6);
    const auto onTrend = [&](const char* key, int at) {
        const auto y = [&](int i) { return months.at(i).toObject().value(QLatin1String(key)).toDouble(); };
        const double mean = (y(0) + y(1) + y(2)) / 3;
        return std::max(0.0, mean + (y(2) - y(0)) / 2 * (at - 1));
    };
    for (int at = 3; at < 6; ++at) EXPECT_NEAR(months.at(at).toObject().value("revenue").toDouble(), onTrend("revenue", at), 0.01) << at;
    EXPECT_DOUBLE_EQ(summary.value("projected_revenue").toDouble(), ahead.value("revenue").toDouble());
    EXPECT_DOUBLE_EQ(summary.value("projected_profit").toDouble(), ahead.value("profit").toDouble());
    for (const char* key : {"revenue", "profit"}) {
        const double before = now.value(QLatin1String(key)).toDouble();
        const QJsonValue change = summary.value(QLatin1String(key) + QStringLiteral("_delta_pct"));
        if (before == 0) {
            EXPECT_TRUE(change.isNull()) << key;
        } else {
            EXPECT_NEAR(change.toDouble(), (ahead.value(QLatin1String(key)).toDouble() - before) / std::abs(before) * 100, 0.01) << key;
        }
    }

    // The teams: the reports overview's and the administration centre's are one list.
    QSet<QString> overviewTeams;
    for (const QJsonValue& t : get("/api/v1/reporting/overview/teams").toArray()) overviewTeams.insert(t.toObject().value("name").toString());
    QSet<QString> adminTeams;
    QString guild;
    for (const QJsonValue& t : list(get("/api/v1/admin-center/organization/teams?index=1&size=100"), "data")) {
        adminTeams.insert(t.toObject().value("name").toString());
        if (t.toObject().value("name").toString() == u"Research Guild") guild = t.toObject().value("id").toString();
    }
    EXPECT_EQ(adminTeams, overviewTeams);
    EXPECT_TRUE(adminTeams.contains(QStringLiteral("Research Guild")));
    // Ada is a member of Ben's team, not its owner or an administrator: she may not change or delete it.
    ASSERT_FALSE(guild.isEmpty());
    const StandinReply removal = standin->send("DELETE", "/api/v1/admin-center/organization/team/" + guild, {},
                                               {{"x-session-id", session}, {"x-csrf-token", csrf}});
    EXPECT_FALSE(QJsonDocument::fromJson(removal.body).object().value("done").toBool(true));
    EXPECT_TRUE(adminTeams.contains(QStringLiteral("Research Guild")));
    QSet<QString> stillThere;
    for (const QJsonValue& t : list(get("/api/v1/admin-center/organization/teams?index=1&size=100"), "data"))
        stillThere.insert(t.toObject().value("name").toString());
    EXPECT_EQ(stillThere, adminTeams);

    // One role per member: the team's members and the hierarchy (a guest's role is "Member").
    const auto members = byKey(list(get("/api/v1/team-members?index=1&size=100"), "data"), "name");
    for (const QJsonValue& m : get("/api/v1/team-management/team-hierarchy").toArray()) {
        const QJsonObject row = m.toObject();
        SCOPED_TRACE(row.value("name").toString().toStdString());
        EXPECT_EQ(row.value("role_name"), members[row.value("name").toString()].value("role_name"));
    }
    EXPECT_EQ(members[QStringLiteral("Eve Guest")].value("role_name").toString(), "Member");

    // Renaming the organisation renames the portal's company name, which followed it.
    EXPECT_EQ(object(get("/api/v1/settings/client-portal")).value("company_name"), object(get("/api/v1/admin-center/organization")).value("name"));
    call("PUT", "/api/v1/admin-center/organization", R"({"name": "Lindqvist & Partners"})");
    EXPECT_EQ(object(get("/api/v1/admin-center/organization")).value("name").toString(), "Lindqvist & Partners");
    EXPECT_EQ(object(get("/api/v1/settings/client-portal")).value("company_name").toString(), "Lindqvist & Partners");
}

TEST_F(StandinConsistencyTest, TheTeamIsTheSamePeopleOnEveryRouteThatListsThem) {
    // The members' administration lists invitations and deactivated members too: its active people.
    QSet<QString> names;
    for (const QJsonValue& m : list(get("/api/v1/team-members?index=1&size=100"), "data")) {
        const QJsonObject row = m.toObject();
        if (row.value("active").toBool() && !row.value("pending_invitation").toBool()) names.insert(row.value("name").toString());
    }
    ASSERT_EQ(names.size(), 5);

    const auto namesOf = [](const QJsonArray& rows, const char* key) {
        QSet<QString> out;
        for (const QJsonValue& r : rows) out.insert(r.toObject().value(QLatin1String(key)).toString());
        return out;
    };
    const auto byRoute = peopleByRoute();
    for (auto it = byRoute.cbegin(); it != byRoute.cend(); ++it) {
        if (it.key() == u"admin centre's count") EXPECT_EQ(it.value().size(), names.size());
        else EXPECT_EQ(it.value(), names) << it.key().toStdString();
    }
    EXPECT_EQ(namesOf(list(get("/api/v1/admin-center/organization/users?index=1&size=100"), "data"), "name"), names);
    // One member's tasks and overdue tasks are the same on the members report, its panel and the team overview.
    const auto overview = byKey(get("/api/v1/reporting/overview/members/" + team).toArray(), "id");
    for (const QJsonValue& m : list(get("/api/v1/reporting/members?size=100&index=1&duration=ALL_TIME"), "members")) {
        const QJsonObject row = m.toObject();
        const QString id = row.value("id").toString();
        SCOPED_TRACE(row.value("name").toString().toStdString());
        const QJsonObject stats =
            object(get("/api/v1/reporting/overview/member/info?teamMemberId=" + id + "&duration=ALL_TIME")).value("stats").toObject();
        EXPECT_EQ(stats.value("total_tasks").toInt(), row.value("tasks").toInt());
        EXPECT_EQ(stats.value("overdue").toInt(), row.value("overdue").toInt());
        EXPECT_EQ(stats.value("completed").toInt(), row.value("completed").toInt());
        EXPECT_EQ(overview[id].value("tasks").toInt(), row.value("tasks").toInt());
        EXPECT_EQ(overview[id].value("overdue").toInt(), row.value("overdue").toInt());
    }
    // The teams' people, each once: the owner belongs to both of her teams.
    EXPECT_EQ(object(get("/api/v1/reporting/overview/statistics")).value("teams").toObject().value("members").toInt(), names.size());
    // The overview's "members with overdue tasks" counts those members.
    int late = 0;
    for (const QJsonObject& m : overview) late += m.value("overdue").toInt() > 0 ? 1 : 0;
    EXPECT_EQ(object(get("/api/v1/reporting/overview/statistics")).value("members").toObject().value("overdue").toInt(), late);
    // The guests are the team's guests.
    const QSet<QString> guests = namesOf(list(get("/api/v1/project-members/guests?current=1&page_size=50"), "data"), "name");
    EXPECT_EQ(guests, QSet<QString>{QStringLiteral("Eve Guest")});
    // The organisation is the owner's, under one name wherever it shows.
    const QJsonObject org = object(get("/api/v1/admin-center/organization"));
    EXPECT_EQ(org.value("owner_name").toString(), "Ada Lindqvist");
    EXPECT_EQ(object(get("/api/v1/settings/client-portal")).value("company_name"), org.value("name"));
}

// The team's job titles are the titles its members show, and a title a member holds is in use: the settings
// refuse to delete it.
TEST_F(StandinConsistencyTest, TheTeamsJobTitlesAreTheTitlesItsMembersHold) {
    QMap<QString, QString> titles;  // name -> id
    for (const QJsonValue& t : list(get("/api/v1/job-titles?index=1&size=100"), "data"))
        titles.insert(t.toObject().value("name").toString(), t.toObject().value("id").toString());
    QSet<QString> held;
    for (const QJsonValue& m : list(get("/api/v1/team-members?index=1&size=100"), "data")) {
        const QString title = m.toObject().value("job_title").toString();
        if (title.isEmpty()) continue;
        EXPECT_TRUE(titles.contains(title)) << title.toStdString();
        held.insert(title);
    }
    ASSERT_GE(held.size(), 3);
    const QString engineer = titles.value(QStringLiteral("Engineer"));
    ASSERT_FALSE(engineer.isEmpty());
    const QJsonObject refused = call("DELETE", "/api/v1/job-titles/" + engineer).toObject();
    EXPECT_EQ(refused.value("inUse").toBool(), true);
    EXPECT_EQ(refused.value("totalUsage").toInt(), 1);
    QStringList left;
    for (const QJsonValue& t : list(get("/api/v1/job-titles?index=1&size=100"), "data")) left << t.toObject().value("name").toString();
    EXPECT_TRUE(left.contains(QStringLiteral("Engineer")));
}

TEST_F(StandinConsistencyTest, EveryInvoiceOfFinanceIsOneOfThePortalWithTheSameFigures) {
    const QJsonObject finance = object(get("/api/v1/finance-overview/invoices?page=1&page_size=100"));
    const auto portal = byKey(list(get("/api/v1/clients/portal/invoices?page=1&limit=100"), "invoices"), "invoiceNumber");
    const QJsonArray rows = finance.value("invoices").toArray();
    ASSERT_FALSE(rows.isEmpty());
    EXPECT_EQ(finance.value("total").toInt(), portal.size());
    QSet<QString> projects;
    for (const QJsonValue& p : list(get("/api/v1/finance-overview/portfolio"), "projects")) projects.insert(p.toObject().value("name").toString());
    for (const QJsonValue& value : rows) {
        const QJsonObject row = value.toObject();
        const QString number = row.value("invoice_no").toString();
        SCOPED_TRACE(number.toStdString());
        ASSERT_TRUE(portal.contains(number));
        const QJsonObject mine = portal[number];
        EXPECT_DOUBLE_EQ(row.value("amount").toDouble(), mine.value("amount").toDouble());
        EXPECT_EQ(row.value("currency").toString(), mine.value("currency").toString().toUpper());
        EXPECT_EQ(row.value("status"), mine.value("status"));
        EXPECT_EQ(row.value("client_name"), mine.value("clientName"));
        // The payment state agrees with the invoice's: paid in full, in part, or not yet.
        const QString payment = row.value("payment_status").toString();
        const QString portalPayment = mine.value("paymentStatus").toString();
        if (portalPayment == u"paid" || portalPayment == u"partially_paid") EXPECT_EQ(payment, portalPayment);
        const QString status = mine.value("status").toString();
        if (status == u"cancelled" || status == u"draft") EXPECT_EQ(payment, status);
        if (payment == u"paid") EXPECT_DOUBLE_EQ(row.value("paid_amount").toDouble(), row.value("amount").toDouble());
        // An invoice's project is one of the team's.
        if (!row.value("project_name").isNull()) EXPECT_TRUE(projects.contains(row.value("project_name").toString()));
    }
}

TEST_F(StandinConsistencyTest, NoTimeAfterTodayNorNegativeHours) {
    const QDateTime now = standin->clock();
    for (const char* range : {"", "?start=2025-12-29T00:00:00.000Z&end=2026-01-04T23:59:59.999Z"}) {
        const QJsonObject billable = object(get(QStringLiteral("/api/v1/finance-overview/billable-time?page=1&page_size=100") +
                                                QString::fromLatin1(range).replace(u'?', u'&')));
        for (const QJsonValue& e : billable.value("entries").toArray()) {
            const QJsonObject entry = e.toObject();
            EXPECT_LE(QDateTime::fromString(entry.value("logged_at").toString(), Qt::ISODateWithMs), now);
            EXPECT_GE(entry.value("hours").toDouble(), 0);
        }
        for (const char* key : {"logged_hours", "billable_hours", "non_billable_hours"})
            EXPECT_GE(billable.value("summary").toObject().value(QLatin1String(key)).toDouble(), 0) << key;
    }
    for (const QJsonValue& m : list(get("/api/v1/finance-overview/utilization"), "members")) {
        EXPECT_GE(m.toObject().value("total_hours").toDouble(), 0);
        EXPECT_GE(m.toObject().value("utilization_pct").toDouble(), 0);
    }
    // A done task was done by now.
    const QJsonObject tasks = object(post("/api/v1/reporting/all-tasks", R"({"size": 1000, "index": 1, "includeSubtasks": true})"));
    ASSERT_FALSE(tasks.value("data").toArray().isEmpty());
    for (const QJsonValue& t : tasks.value("data").toArray()) {
        const QString done = t.toObject().value("completed_at").toString();
        if (!done.isEmpty()) EXPECT_LE(QDateTime::fromString(done, Qt::ISODateWithMs), now) << done.toStdString();
    }
}

TEST_F(StandinConsistencyTest, ABudgetSetOnTheFinanceTabIsTheBudgetOfEveryFinanceScreen) {
    const QString demo = object(get("/api/v1/finance-overview/portfolio")).value("projects").toArray().first()
                             .toObject().value("id").toString();
    call("PUT", "/api/v1/project-finance/project/" + demo + "/budget", R"({"budget": 6500})");
    const auto budgetIn = [&](const QJsonArray& rows, const char* key) {
        for (const QJsonValue& r : rows)
            if (r.toObject().value(QLatin1String(key)).toString() == demo) return r.toObject().value("budget").toDouble();
        return -1.0;
    };
    EXPECT_EQ(budgetIn(list(get("/api/v1/finance-overview/portfolio"), "projects"), "id"), 6500);
    EXPECT_EQ(budgetIn(list(get("/api/v1/finance-overview/budgets"), "projects"), "id"), 6500);
    EXPECT_EQ(budgetIn(list(post("/api/v1/reporting/analytics/budget-tracking/series", "{}"), "projects"), "project_id"), 6500);
    EXPECT_EQ(object(get("/api/v1/projects/" + demo)).value("budget").toDouble(), 6500);
}

TEST_F(StandinConsistencyTest, TheWorkingWeekIsOneRecordStoredByTheDaysEnglishNames) {
    const QString path = QStringLiteral("/api/v1/schedule-gannt-v2/settings");
    const auto days = [&] {
        QStringList out;
        for (const QJsonValue& d : object(get(path)).value("workingDays").toArray()) out << d.toString();
        return out;
    };
    EXPECT_EQ(days(), QStringList({"Monday", "Tuesday", "Wednesday", "Thursday", "Friday"}));
    EXPECT_EQ(object(get(path)).value("workingHours").toDouble(), 8);
    // The planner writes the days in lower case, the administration centre by their names, in any order: one
    // record, in the week's order, by the names.
    call("PUT", path, R"({"workingDays": ["wednesday", "monday"], "workingHours": 6})");
    EXPECT_EQ(days(), QStringList({"Monday", "Wednesday"}));
    call("PUT", path, R"({"workingDays": ["Friday", "Monday", "Wednesday"], "workingHours": 7})");
    EXPECT_EQ(days(), QStringList({"Monday", "Wednesday", "Friday"}));
    // The planner's capacity and the project workload count with that week: Monday 12 January 2026 and
    // Wednesday work 7 hours, Tuesday none.
    const QJsonArray capacity = get("/api/v1/schedule-gannt-v2/capacity/daily?startDate=2026-01-12&endDate=2026-01-14").toArray();
    ASSERT_FALSE(capacity.isEmpty());
    QList<double> hours;
    for (const QJsonValue& d : capacity.first().toObject().value("daily_capacity").toArray())
        hours << d.toObject().value("working_hours").toDouble();
    EXPECT_EQ(hours, QList<double>({7, 0, 7}));
    const QString project = list(get("/api/v1/finance-overview/portfolio"), "projects").first().toObject().value("id").toString();
    const QJsonArray workload =
        get("/api/v1/workload-gannt/workload-members/" + project + "?start_date=2026-01-12&end_date=2026-01-18").toArray();
    ASSERT_FALSE(workload.isEmpty());
    const QJsonObject week = workload.first().toObject().value("org_working_days").toObject();
    EXPECT_TRUE(week.value("monday").toBool());
    EXPECT_FALSE(week.value("tuesday").toBool());
    EXPECT_TRUE(week.value("friday").toBool());
    EXPECT_EQ(workload.first().toObject().value("org_working_hours").toDouble(), 7);
    // A day of no name is refused, and the week stays as it was.
    QList<std::pair<QByteArray, QByteArray>> headers{{"x-session-id", session}, {"x-csrf-token", csrf}, {"content-type", "application/json"}};
    const StandinReply refused = standin->send("PUT", path, R"({"workingDays": ["Funday"], "workingHours": 7})", headers);
    EXPECT_FALSE(QJsonDocument::fromJson(refused.body).object().value("done").toBool()) << refused.body.toStdString();
    EXPECT_EQ(days(), QStringList({"Monday", "Wednesday", "Friday"}));
}

TEST_F(StandinConsistencyTest, AProjectsWorkloadLogsWhatTheTimeLogsCountOnItsTasks) {
    // The demo project's week: each member's logged time is what the time logs count for that person on the
    // project, also on tasks assigned to someone else.
    const QString project = QStringLiteral("2e7efd38-79f8-426d-9809-13624a5be96e");
    const QJsonObject groups = object(post("/api/v1/reporting/time-logs/groups",
                                           QStringLiteral(R"({"group_by": "member", "date_from": "2026-01-12", )"
                                                          R"("date_to": "2026-01-18", "project_ids": ["%1"], "size": 100})")
                                               .arg(project).toUtf8()));
    QMap<QString, double> logged;
    for (const QJsonValue& g : groups.value("groups").toArray())
        logged.insert(g.toObject().value("group_label").toString(), g.toObject().value("subtotal").toDouble());
    ASSERT_GE(logged.size(), 3);
    const QJsonArray workload =
        get("/api/v1/workload-gannt/workload-members/" + project + "?start_date=2026-01-12&end_date=2026-01-18").toArray();
    int compared = 0;
    for (const QJsonValue& row : workload) {
        const QJsonObject member = row.toObject();
        if (member.value("team_member_id").isNull()) continue;  // a contractor outside the team
        const QString name = member.value("name").toString();
        EXPECT_EQ(member.value("logs_date_union").toObject().value("total_time_spent_seconds").toDouble(), logged.value(name))
            << name.toStdString();
        ++compared;
    }
    EXPECT_GE(compared, 4);
}

TEST_F(StandinConsistencyTest, TheBudgetReportsTotalsAreInTheCurrencyItsPageShowsThemIn) {
    // The page shows its totals in the currency of the first project with a budget; the report sums its
    // projects' budgets and spending in that currency, at the team's exchange rates.
    const QJsonObject report = object(post("/api/v1/reporting/analytics/budget-tracking/series",
                                           QStringLiteral(R"({"team_ids": ["%1"]})").arg(team).toUtf8()));
    QString shown;
    for (const QJsonValue& row : report.value("projects").toArray())
        if (shown.isEmpty() && row.toObject().value("has_budget").toBool()) shown = row.toObject().value("currency").toString();
    ASSERT_FALSE(shown.isEmpty());
    const QJsonObject rates = object(get("/api/v1/settings/currency-rates?base=" + shown)).value("rates").toObject();
    double budget = 0, spent = 0;
    QSet<QString> currencies;
    for (const QJsonValue& value : report.value("projects").toArray()) {
        const QJsonObject row = value.toObject();
        if (!row.value("has_budget").toBool()) continue;
        const QString currency = row.value("currency").toString();
        currencies.insert(currency);
        const double rate = currency == shown ? 1.0 : rates.value(currency).toDouble();
        ASSERT_GT(rate, 0) << currency.toStdString();
        budget += row.value("budget").toDouble() / rate;
        spent += row.value("spent").toDouble() / rate;
    }
    EXPECT_GE(currencies.size(), 2);  // the demo team budgets in more than one currency
    const QJsonObject kpis = report.value("kpis").toObject();
    // The rates are sent to six significant digits.
    EXPECT_NEAR(kpis.value("total_budget").toDouble(), budget, budget * 1e-4);
    EXPECT_NEAR(kpis.value("spent").toDouble(), spent, spent * 1e-4);
}

TEST_F(StandinConsistencyTest, ExportsAreWholeFilesOfTheirKind) {
    const auto raw = [&](const QByteArray& method, const QString& path, const QByteArray& body = {}) {
        QList<std::pair<QByteArray, QByteArray>> headers{{"x-session-id", session}, {"x-csrf-token", csrf}};
        if (!body.isEmpty()) headers.append(std::pair<QByteArray, QByteArray>("content-type", "application/json"));
        const StandinReply reply = standin->send(method, path, body, headers);
        EXPECT_EQ(reply.status, 200) << path.toStdString();
        return reply.body;
    };
    const QString project = list(get("/api/v1/finance-overview/portfolio"), "projects").first().toObject().value("id").toString();
    const QString member = list(get("/api/v1/reporting/members?size=10&index=1"), "members").first().toObject().value("id").toString();
    // A workbook: a whole zip package (its end record) holding a workbook and a sheet.
    const QList<std::pair<QByteArray, QString>> sheets = {
        {"GET", "/api/v1/finance-overview/export"},
        {"GET", "/api/v1/project-finance/project/" + project + "/export"},
        {"GET", "/api/v1/reporting-export/members/export?duration=LAST_WEEK&archived=false"},
        {"GET", "/api/v1/reporting-export/projects/export"},
        {"GET", "/api/v1/reporting-export/member-tasks/export?team_member_id=" + member + "&duration=LAST_WEEK&archived=false"},
        {"GET", "/api/v1/reporting-export/allocation/export?teams=" + team + "&projects=" + project},
        {"GET", "/api/v1/reporting-export/time-logs/export?date_from=2026-01-01&date_to=2026-01-15&format=xlsx"},
        {"POST", "/api/v1/reporting/all-tasks/export/excel"},
    };
    for (const auto& [method, path] : sheets) {
        SCOPED_TRACE(path.toStdString());
        const QByteArray bytes = raw(method, path, method == "POST" ? QByteArray("{}") : QByteArray());
        EXPECT_TRUE(bytes.startsWith("PK\x03\x04"));
        EXPECT_TRUE(bytes.contains(QByteArray("PK\x05\x06", 4)));
        EXPECT_TRUE(bytes.contains("xl/workbook.xml"));
        EXPECT_TRUE(bytes.contains("xl/worksheets/sheet1.xml"));
        EXPECT_GT(bytes.size(), 3000);
    }
    // A document: a whole PDF with at least one page.
    for (const char* kind : {"invoices", "quotes"}) {
        const QString base = QStringLiteral("/api/v1/clients/portal/") + QLatin1String(kind);
        const QString id = list(get(base + "?page=1&limit=1"), kind).first().toObject().value("id").toString();
        const QByteArray pdf = raw("GET", base + "/" + id + "/download");
        EXPECT_TRUE(pdf.startsWith("%PDF-")) << kind;
        EXPECT_TRUE(pdf.trimmed().endsWith("%%EOF")) << kind;
        EXPECT_TRUE(pdf.contains("/Type /Page")) << kind;
    }
}

// A period is the days the client sent, cut in its own zone: Monday 5 to Sunday 11 January 2026 holds five working
// days of 8 hours for each working member (the guest has none), whatever the zone, on finance's utilisation and the
// analytics' (once the stand-in counted every UTC day such a period touched: 48 hours a member at UTC-5, and
// utilisation at 6.1 % for 7.5 %).
TEST_F(StandinConsistencyTest, CapacityCountsTheWorkingDaysOfThePeriodInTheClientsZone) {
    const auto capacities = [](const QJsonArray& members) {
        QMap<QString, double> out;
        for (const QJsonValue& m : members)
            out.insert(m.toObject().value("member_name").toString(), m.toObject().value("capacity_hours").toDouble());
        return out;
    };
    const QMap<QString, double> week{{"Ada Lindqvist", 40}, {"Ben Okafor", 40}, {"Carla Mendes", 40},
                                     {"Dritan Hoxha", 40}, {"Eve Guest", 0}};
    for (const int hours : {-10, -5, 0, 2, 9, 12}) {
        SCOPED_TRACE(hours);
        const QTimeZone zone(hours * 3600);
        const QString from = QDateTime(QDate(2026, 1, 5), QTime(0, 0), zone).toUTC().toString(Qt::ISODateWithMs);
        const QString to = QDateTime(QDate(2026, 1, 11), QTime(23, 59, 59, 999), zone).toUTC().toString(Qt::ISODateWithMs);
        const QJsonObject finance = object(get("/api/v1/finance-overview/utilization?start=" + from + "&end=" + to));
        EXPECT_EQ(capacities(finance.value("members").toArray()), week);
        const QJsonObject summary = finance.value("summary").toObject();
        EXPECT_EQ(summary.value("capacity_hours").toDouble(), 160);
        double logged = 0;
        for (const QJsonValue& m : finance.value("members").toArray()) logged += m.toObject().value("total_hours").toDouble();
        EXPECT_NEAR(summary.value("team_utilization_pct").toDouble(), logged / 160 * 100, 0.051);  // to one decimal

        const QByteArray body = QStringLiteral(R"({"team_ids": ["%1"], "date_from": "%2", "date_to": "%3"})")
                                    .arg(team, from, to).toUtf8();
        const QJsonObject analytics = object(post("/api/v1/reporting/analytics/utilization/series", body));
        EXPECT_EQ(capacities(analytics.value("members").toArray()), week);
        EXPECT_EQ(analytics.value("kpis").toObject().value("total_capacity_hours").toDouble(), 160);
    }
}

// A day-valued field is kept and served as the calendar day the client wrote ("yyyy-MM-dd"), never as an instant
// (midnight UTC, which a client west of UTC shows on the day before): the seeded due, start, valid-until and
// time-off days, and those a client writes.
TEST_F(StandinConsistencyTest, DaysAreKeptAsTheDaysTheClientWrote) {
    static const QRegularExpression day(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}$"));
    const auto isDay = [](const QJsonValue& v) { return v.isNull() || day.match(v.toString()).hasMatch(); };
    const QJsonArray tasks =
        object(post("/api/v1/reporting/all-tasks", R"({"size": 1000, "index": 1, "includeSubtasks": true})")).value("data").toArray();
    ASSERT_FALSE(tasks.isEmpty());
    for (const QJsonValue& t : tasks) {
        EXPECT_TRUE(isDay(t.toObject().value("end_date"))) << t.toObject().value("end_date").toString().toStdString();
        EXPECT_TRUE(isDay(t.toObject().value("start_date"))) << t.toObject().value("start_date").toString().toStdString();
    }
    for (const QJsonValue& i : list(get("/api/v1/clients/portal/invoices?page=1&limit=100"), "invoices"))
        EXPECT_TRUE(isDay(i.toObject().value("dueDate"))) << i.toObject().value("dueDate").toString().toStdString();
    for (const QJsonValue& q : list(get("/api/v1/clients/portal/quotes?page=1&limit=100"), "quotes"))
        EXPECT_TRUE(isDay(q.toObject().value("validUntil"))) << q.toObject().value("validUntil").toString().toStdString();
    for (const QJsonValue& a : list(get("/api/v1/clients/portal/v2/approvals?page=1&limit=100"), "items"))
        EXPECT_TRUE(isDay(a.toObject().value("due_date"))) << a.toObject().value("due_date").toString().toStdString();

    // A due day set on a task, and a day off recorded, read back as those days.
    const QJsonObject task = tasks.first().toObject();
    const QString projectId = task.value("project_id").toString();
    const QString taskId = task.value("id").toString();
    call("PUT", "/api/v1/tasks/bulk/due-date?project=" + projectId,
         QStringLiteral(R"({"tasks": ["%1"], "end_date": "2026-03-05"})").arg(taskId).toUtf8());
    const QJsonObject info = object(get("/api/v1/tasks/info?task_id=" + taskId + "&project_id=" + projectId));
    EXPECT_EQ(info.value("task").toObject().value("end_date").toString(), QStringLiteral("2026-03-05"));

    const QString member = list(get("/api/v1/finance-overview/utilization"), "members").first().toObject()
                               .value("team_member_id").toString();
    post("/api/v1/schedule-gannt-v2/time-off",
         QStringLiteral(R"({"team_member_id": "%1", "start_date": "2026-02-02", "end_date": "2026-02-03",)"
                        R"( "is_full_day": true, "hours_off": null, "type": "vacation", "reason": null, "timezone": null})")
             .arg(member).toUtf8());
    const QJsonArray off =
        get("/api/v1/schedule-gannt-v2/time-off?teamMemberId=" + member + "&startDate=2026-02-01&endDate=2026-02-28").toArray();
    ASSERT_FALSE(off.isEmpty());
    bool found = false;
    for (const QJsonValue& o : off) {
        EXPECT_TRUE(isDay(o.toObject().value("start_date")) && isDay(o.toObject().value("end_date")));
        found = found || (o.toObject().value("start_date").toString() == u"2026-02-02" &&
                          o.toObject().value("end_date").toString() == u"2026-02-03");
    }
    EXPECT_TRUE(found);
}

// An open invitation, a deactivated member and a member without an account of her own: the team's people are its
// active members, the invitation is none of them, and the member without an account is named by her membership.
TEST_F(StandinConsistencyTest, InvitationsDeactivatedMembersAndMembersWithoutAnAccountCountByOneRule) {
    ASSERT_TRUE(standin->send("POST", "/__standin/team-pages/members").status == 200);
    QSet<QString> names;
    for (const QJsonValue& m : list(get("/api/v1/team-members?index=1&size=100"), "data")) {
        const QJsonObject row = m.toObject();
        if (row.value("active").toBool() && !row.value("pending_invitation").toBool()) names.insert(row.value("name").toString());
    }
    ASSERT_TRUE(names.contains(QStringLiteral("Fiona Hale")));   // no account of her own
    ASSERT_FALSE(names.contains(QStringLiteral("Hana Ito")));    // deactivated
    ASSERT_EQ(names.size(), 6);
    const auto byRoute = peopleByRoute();
    for (auto it = byRoute.cbegin(); it != byRoute.cend(); ++it) {
        if (it.key() == u"admin centre's count") EXPECT_EQ(it.value().size(), names.size());
        else EXPECT_EQ(it.value(), names) << it.key().toStdString();
    }
    EXPECT_EQ(object(get("/api/v1/reporting/overview/statistics")).value("teams").toObject().value("members").toInt(), names.size());
    // The team settings list the invitation too, as pending, under its address.
    QMap<QString, bool> settings;
    for (const QJsonValue& m : object(get("/api/v1/admin-center/organization/team/" + team)).value("team_members").toArray())
        settings.insert(m.toObject().value("email").toString(), m.toObject().value("pending_invitation").toBool());
    EXPECT_TRUE(settings.value(QStringLiteral("gus@demo.tallowen.test")));
    EXPECT_FALSE(settings.value(QStringLiteral("fiona@demo.tallowen.test"), true));
}

// The team's managers are its owner and administrators among its people: an administrator deactivated while
// signed in renames the team, changes its members and edits it in the admin centre on no route.
TEST_F(StandinConsistencyTest, ADeactivatedAdministratorManagesTheTeamOnNoRoute) {
    const StandinReply login = standin->send("POST", "/secure/login",
                                             R"({"email": "ben@demo.tallowen.test", "password": "tallowen-demo"})",
                                             {{"content-type", "application/json"}});
    ASSERT_EQ(login.status, 200);
    QByteArray benSession;
    for (const auto& [name, value] : login.headers)
        if (name.toLower() == "x-session-id") benSession = value;
    ASSERT_FALSE(benSession.isEmpty());
    const QByteArray benCsrf = QJsonDocument::fromJson(standin->send("GET", "/csrf-token", {}, {{"x-session-id", benSession}}).body)
                                   .object().value("token").toString().toUtf8();
    const auto asBen = [&](const QByteArray& method, const QString& path, const QByteArray& body = {}) {
        return standin->send(method, path, body,
                             {{"x-session-id", benSession}, {"x-csrf-token", benCsrf}, {"content-type", "application/json"}});
    };
    QMap<QString, QString> memberByEmail;
    for (const QJsonValue& m : list(get("/api/v1/team-members?index=1&size=100"), "data"))
        memberByEmail.insert(m.toObject().value("email").toString(), m.toObject().value("id").toString());
    const QString ben = memberByEmail.value(QStringLiteral("ben@demo.tallowen.test"));
    const QString dritan = memberByEmail.value(QStringLiteral("dritan@demo.tallowen.test"));
    ASSERT_FALSE(ben.isEmpty());
    ASSERT_FALSE(dritan.isEmpty());
    // While active, Ben manages the team.
    EXPECT_EQ(asBen("PUT", "/api/v1/settings/team-name/" + team, R"({"name": "Demo Team"})").status, 200);

    get("/api/v1/team-members/deactivate/" + ben + "?active=true");
    const StandinReply rename = asBen("PUT", "/api/v1/settings/team-name/" + team, R"({"name": "Ben's Team"})");
    EXPECT_EQ(rename.status, 403) << rename.body.toStdString();
    EXPECT_NE(asBen("GET", "/api/v1/team-members/deactivate/" + dritan + "?active=true").status, 200);
    EXPECT_NE(asBen("PUT", "/api/v1/admin-center/organization/team/" + team, R"({"name": "Ben's Team", "teamMembers": []})").status,
              200);
    for (const QJsonValue& t : get("/api/v1/reporting/overview/teams").toArray())
        if (t.toObject().value("id").toString() == team) EXPECT_NE(t.toObject().value("name").toString(), u"Ben's Team");
    for (const QJsonValue& m : list(get("/api/v1/team-members?index=1&size=100"), "data"))
        if (m.toObject().value("id").toString() == dritan) EXPECT_TRUE(m.toObject().value("active").toBool());
}

// Drafts, cancelled, partly paid, marked overdue and due-today invoices, and approvals in every state: every
// route counts the same invoices and approvals overdue, and what is overdue of an invoice is what is still owed.
TEST_F(StandinConsistencyTest, EveryRouteCountsTheSameInvoicesAndApprovalsOverdue) {
    // An invoice sent today and due at the start of today is not overdue yet.
    const QJsonArray seeded = list(get("/api/v1/clients/portal/invoices?page=1&limit=100"), "invoices");
    ASSERT_FALSE(seeded.isEmpty());
    const QDate today = standin->clock().toUTC().date();
    const QString dueToday = QDateTime(today, QTime(0, 0), Qt::UTC).toString(Qt::ISODateWithMs);
    const QJsonObject made = object(post("/api/v1/clients/portal/invoices",
                                         QStringLiteral(R"({"clientId": "%1", "status": "sent", "currency": "usd", "amount": 40,)"
                                                        R"( "dueDate": "%2", "lineItems": [{"quantity": 1, "rate": 40}]})")
                                             .arg(seeded.first().toObject().value("clientId").toString(), dueToday)
                                             .toUtf8()));
    const QString todays = made.value("invoiceNumber").toString();
    ASSERT_FALSE(todays.isEmpty());

    const auto portal = byKey(list(get("/api/v1/clients/portal/invoices?page=1&limit=100"), "invoices"), "invoiceNumber");
    const auto finance = byKey(list(get("/api/v1/finance-overview/invoices?page=1&page_size=100"), "invoices"), "invoice_no");
    QSet<QString> overdue;
    QMap<QString, double> owed;  // by currency, lower case
    QSet<QString> shapes;
    for (const QJsonObject& invoice : portal) {
        const QString number = invoice.value("invoiceNumber").toString();
        SCOPED_TRACE(number.toStdString());
        const QString status = invoice.value("status").toString();
        shapes.insert(status + u'/' + invoice.value("paymentStatus").toString());
        if (status == u"draft" || status == u"cancelled") EXPECT_FALSE(invoice.value("isOverdue").toBool());
        // Finance names a partly paid invoice so, overdue or not.
        const QString payment = finance[number].value("payment_status").toString();
        if (payment != u"partially_paid") EXPECT_EQ(payment == u"overdue", invoice.value("isOverdue").toBool());
        if (!invoice.value("isOverdue").toBool()) continue;
        overdue.insert(number);
        owed[invoice.value("currency").toString().toLower()] +=
            invoice.value("amount").toDouble() - invoice.value("paidAmount").toDouble();
    }
    EXPECT_FALSE(overdue.contains(todays));
    EXPECT_TRUE(shapes.contains(QStringLiteral("draft/unpaid")));
    EXPECT_TRUE(shapes.contains(QStringLiteral("sent/partially_paid")));
    ASSERT_FALSE(overdue.isEmpty());

    const QJsonObject kpis =
        object(get("/api/v1/clients/portal/v2/overview?widgets=kpi_overdue_invoices,kpi_awaiting_approvals,pending_approvals,needs_attention"));
    const QJsonObject kpi = kpis.value("kpi_overdue_invoices").toObject().value("data").toObject();
    EXPECT_EQ(kpi.value("count").toInt(), overdue.size());
    QMap<QString, double> shown;
    for (const QJsonValue& amount : kpi.value("by_currency").toArray())
        shown.insert(amount.toObject().value("currency").toString().toLower(), amount.toObject().value("amount").toDouble());
    EXPECT_EQ(shown.keys(), owed.keys());
    for (auto it = owed.cbegin(); it != owed.cend(); ++it) EXPECT_NEAR(shown.value(it.key()), it.value(), 0.005) << it.key().toStdString();

    // Approvals: the list, its summary, the overview's card, its list and what needs attention.
    const QJsonObject approvals = object(get("/api/v1/clients/portal/v2/approvals?page=1&limit=100"));
    QSet<QString> late;
    for (const QJsonValue& a : approvals.value("items").toArray())
        if (a.toObject().value("is_overdue").toBool()) late.insert(a.toObject().value("id").toString());
    ASSERT_FALSE(late.isEmpty());
    EXPECT_EQ(approvals.value("stats").toObject().value("overdue").toInt(), late.size());
    EXPECT_EQ(kpis.value("kpi_awaiting_approvals").toObject().value("data").toObject().value("overdue").toInt(), late.size());
    QSet<QString> pending;
    for (const QJsonValue& a : kpis.value("pending_approvals").toObject().value("data").toObject().value("items").toArray())
        if (a.toObject().value("is_overdue").toBool()) pending.insert(a.toObject().value("id").toString());
    EXPECT_EQ(pending, late);
    QSet<QString> attention;
    for (const QJsonValue& item : kpis.value("needs_attention").toObject().value("data").toObject().value("items").toArray())
        if (item.toObject().value("kind").toString() == u"approval_overdue")
            attention.insert(item.toObject().value("target").toObject().value("id").toString());
    EXPECT_EQ(attention, late);
}

// A task's time tab counts the time of its sub-tasks at every level, as the Finance tab and every report do.
TEST_F(StandinConsistencyTest, ATasksTimeCountsItsSubTasksAtEveryLevel) {
    const QString project = QStringLiteral("2e7efd38-79f8-426d-9809-13624a5be96e");
    const QString tasks = "/api/v1/project-finance/project/" + project + "/tasks";
    const auto subTasks = [&](const QString& id) { return get(tasks + "/" + id + "/subtasks").toArray(); };
    // A top task with a sub-task that has sub-tasks of its own, and time logged on one of those.
    QString top;
    QString grandchild;
    for (const QJsonValue& group : object(get(tasks + "?group_by=status")).value("groups").toArray()) {
        for (const QJsonValue& task : group.toObject().value("tasks").toArray()) {
            if (!grandchild.isEmpty() || task.toObject().value("sub_tasks_count").toInt() == 0) continue;
            for (const QJsonValue& child : subTasks(task.toObject().value("id").toString())) {
                if (child.toObject().value("sub_tasks_count").toInt() == 0) continue;
                top = task.toObject().value("id").toString();
                grandchild = subTasks(child.toObject().value("id").toString()).first().toObject().value("id").toString();
            }
        }
    }
    ASSERT_FALSE(grandchild.isEmpty());
    const QString member = list(get("/api/v1/reporting/members?size=10&index=1"), "members").first().toObject().value("id").toString();
    logTime(member, grandchild, 2700);

    const QJsonObject tab = object(get("/api/v1/task-time-log/task/" + top));
    double seconds = tab.value("subtasks_total_time_spent").toDouble();
    for (const QJsonValue& log : tab.value("logs").toArray()) seconds += log.toObject().value("time_spent").toDouble();
    double finance = -1;
    for (const QJsonValue& group : object(get("/api/v1/project-finance/project/" + project + "/tasks?group_by=status"))
                                       .value("groups").toArray())
        for (const QJsonValue& task : group.toObject().value("tasks").toArray())
            if (task.toObject().value("id").toString() == top) finance = task.toObject().value("total_time_logged_seconds").toDouble();
    EXPECT_GE(seconds, 2700);
    EXPECT_DOUBLE_EQ(seconds, finance);
}

// A project's time is one text on the members report and the projects report, to the nearest minute: 1 h 59 min
// 30 s reads "2h" on both (the members report once wrote "1h 60m"); the tasks report, which writes its minutes in
// two digits, rounds it to "2h 00m" as well.
TEST_F(StandinConsistencyTest, AProjectsTimeReadsTheSameOnTheMembersAndTheProjectsReport) {
    QString member;
    for (const QJsonValue& m : list(get("/api/v1/reporting/members?size=100&index=1"), "members"))
        if (m.toObject().value("email").toString() == u"dritan@demo.tallowen.test") member = m.toObject().value("id").toString();
    ASSERT_FALSE(member.isEmpty());
    const auto report = [&] { return byKey(list(get("/api/v1/reporting/projects?size=100&index=1"), "projects"), "id"); };
    const auto membersReport = [&] {
        return byKey(list(get("/api/v1/reporting/members/single-member-projects?team_member_id=" + member), "projects"), "id");
    };
    // A project of his with no time yet, and one of his tasks there.
    QString project;
    for (const QJsonObject& p : membersReport())
        if (project.isEmpty() && p.value("actual_time_string").isNull()) project = p.value("id").toString();
    ASSERT_FALSE(project.isEmpty());
    QString task;
    for (const QJsonValue& t : get("/api/v1/reporting/overview/member/tasks/" + member).toArray())
        if (t.toObject().value("project_id").toString() == project) task = t.toObject().value("id").toString();
    ASSERT_FALSE(task.isEmpty());
    logTime(member, task, 7170);
    EXPECT_EQ(membersReport()[project].value("actual_time_string").toString(), u"2h");
    const QByteArray onlyThatProject =
        QStringLiteral(R"({"projects": ["%1"], "includeSubtasks": true, "size": 100})").arg(project).toUtf8();
    QString tasksReport;
    for (const QJsonValue& t : list(post("/api/v1/reporting/all-tasks", onlyThatProject), "data"))
        if (t.toObject().value("id").toString() == task) tasksReport = t.toObject().value("time_spent_string").toString();
    EXPECT_EQ(tasksReport, u"2h 00m");
    const auto projects = report();
    for (const QJsonObject& p : membersReport()) {
        SCOPED_TRACE(p.value("name").toString().toStdString());
        EXPECT_EQ(p.value("actual_time_string"), projects[p.value("id").toString()].value("actual_time_string"));
        EXPECT_EQ(p.value("estimated_time_string"), projects[p.value("id").toString()].value("estimated_time_string"));
    }
}

// A person's own week counts the time logged in the active team only: Ada's hour in her other team, the Research
// Guild, is on none of her Demo Team figures.
TEST_F(StandinConsistencyTest, APersonsWeekCountsTheActiveTeamsTimeOnly) {
    const auto week = [&] {
        double seconds = 0;
        for (const QJsonValue& day : get("/api/v1/task-time-log/my-weekly-breakdown").toArray())
            seconds += day.toObject().value("billable").toDouble() + day.toObject().value("non_billable").toDouble();
        return seconds;
    };
    const double before = week();
    ASSERT_EQ(standin->send("POST", "/__standin/reporting/guild-log", R"({"seconds": 3600})", {{"content-type", "application/json"}})
                  .status,
              200);
    EXPECT_DOUBLE_EQ(week(), before);
    const QJsonObject summary = object(get("/api/v1/task-time-log/my-summary?scope=my"));
    EXPECT_DOUBLE_EQ(summary.value("week_total").toDouble(), before);
    const QJsonObject home = object(get("/api/v1/logs/user-time-logged-summary?period=week"));
    EXPECT_DOUBLE_EQ(home.value("billable_seconds").toDouble() + home.value("non_billable_seconds").toDouble(), before);
}

// One share of capacity, two measures with words of their own: the reports' load level (over above 100 %, optimal
// above 80 %, under at or below) and finance's alert, the rule of a budget's burn (overallocated, "high", above
// 85 % as its page says; "watch" from 66 %; "ok" below). Both read the same percent.
TEST_F(StandinConsistencyTest, FinanceAndTheReportsReadOneShareOfCapacityEachInItsOwnWords) {
    const QDateTime now = standin->clock().toUTC();
    const QDate monday = now.date().addDays(1 - now.date().dayOfWeek());
    const QString start = QDateTime(monday, QTime(0, 0), Qt::UTC).toString(Qt::ISODateWithMs);
    const QString end = now.toString(Qt::ISODateWithMs);
    const auto financeRows = [&] {
        return byKey(list(get("/api/v1/finance-overview/utilization?start=" + start + "&end=" + end), "members"), "team_member_id");
    };
    const auto level = [](double pct) { return pct > 100 ? "over" : pct > 80 ? "optimal" : "under"; };
    const auto alert = [](double pct) {
        const double share = std::round(pct);
        return share >= 86 ? "high" : share >= 66 ? "watch" : "ok";
    };
    // Give four members 50 %, 70 %, 90 % and 110 % of their capacity so far this week.
    const QList<double> shares{0.50, 0.70, 0.90, 1.10};
    const auto rows = financeRows();
    int given = 0;
    for (auto it = rows.cbegin(); it != rows.cend() && given < shares.size(); ++it) {
        const double capacity = it.value().value("capacity_hours").toDouble();
        const double logged = it.value().value("total_hours").toDouble();
        const double wanted = capacity * shares[given];
        if (!(capacity > 0) || logged >= wanted) continue;
        ASSERT_EQ(standin->send("POST", "/__standin/time/more-logs",
                                QStringLiteral(R"({"member_id": "%1", "count": 1, "seconds": %2})")
                                    .arg(it.key())
                                    .arg(std::round((wanted - logged) * 3600))
                                    .toUtf8(),
                                {{"content-type", "application/json"}})
                      .status,
                  200);
        ++given;
    }
    ASSERT_EQ(given, shares.size());
    const auto after = financeRows();
    const auto reports = byKey(list(post("/api/v1/reporting/analytics/utilization/series",
                                         QStringLiteral(R"({"team_ids": ["%1"], "date_from": "%2", "date_to": "%3"})")
                                             .arg(team, start, end).toUtf8()),
                                    "members"),
                               "team_member_id");
    QSet<QString> states;
    for (auto it = after.cbegin(); it != after.cend(); ++it) {
        SCOPED_TRACE(it.value().value("member_name").toString().toStdString());
        if (!(it.value().value("capacity_hours").toDouble() > 0)) continue;
        const double pct = it.value().value("utilization_pct").toDouble();
        EXPECT_NEAR(reports[it.key()].value("utilization_pct").toDouble(), pct, 0.05);
        const QString state = reports[it.key()].value("status").toString();
        states.insert(state + u'/' + it.value().value("status").toString());
        EXPECT_EQ(state, QString::fromLatin1(level(pct)));
        EXPECT_EQ(it.value().value("status").toString(), QString::fromLatin1(alert(pct)));
    }
    // 90 % is optimal in the reports and overallocated in finance: each page's own words say which.
    EXPECT_TRUE(states.contains(QStringLiteral("optimal/high"))) << states.values().join(u' ').toStdString();
    EXPECT_TRUE(states.contains(QStringLiteral("over/high")));
    EXPECT_TRUE(states.contains(QStringLiteral("under/ok")));
}

// A base currency the stand-in had no rate for: the rates read gives one for every currency the team's projects
// and invoices are in, and the finance totals are their amounts converted by those rates.
TEST_F(StandinConsistencyTest, EveryCurrencyHasARateAndTotalsAreConvertedByIt) {
    call("PUT", "/api/v1/settings/configuration", R"({"base_currency": "sek"})");
    EXPECT_EQ(object(get("/api/v1/settings/configuration")).value("base_currency").toString().toUpper(), "SEK");
    const QJsonObject rates = object(get("/api/v1/settings/currency-rates?base=SEK")).value("rates").toObject();
    const auto inSek = [&](double amount, const QString& currency) {
        const QString code = currency.toUpper();
        if (code == u"SEK") return amount;
        const double rate = rates.value(code).toDouble();
        EXPECT_GT(rate, 0) << code.toStdString();
        return rate > 0 ? amount / rate : 0.0;
    };
    double invoiced = 0;
    double paid = 0;
    QSet<QString> currencies;
    const QJsonObject invoices = object(get("/api/v1/finance-overview/invoices?page=1&page_size=100"));
    for (const QJsonValue& value : invoices.value("invoices").toArray()) {
        const QJsonObject row = value.toObject();
        currencies.insert(row.value("currency").toString());
        const QString status = row.value("status").toString();
        if (status == u"draft" || status == u"cancelled") continue;
        invoiced += inSek(row.value("amount").toDouble(), row.value("currency").toString());
        paid += inSek(row.value("paid_amount").toDouble(), row.value("currency").toString());
    }
    for (const QJsonValue& p : list(get("/api/v1/finance-overview/portfolio"), "projects"))
        currencies.insert(p.toObject().value("currency").toString());
    EXPECT_GE(currencies.size(), 3);
    const QJsonObject summary = invoices.value("summary").toObject();
    EXPECT_NEAR(summary.value("total_invoiced").toDouble(), invoiced, invoiced * 1e-4);
    EXPECT_NEAR(summary.value("total_paid").toDouble(), paid, paid * 1e-4);
}

// A period is at most what a client can pick (1 January 2000 to 1 January 2100): a longer one is refused with the
// envelope's error at once, and the longest answers.
TEST_F(StandinConsistencyTest, APeriodLongerThanAClientCanAskForIsRefused) {
    const QList<std::pair<QByteArray, QByteArray>> headers{
        {"x-session-id", session}, {"x-csrf-token", csrf}, {"content-type", "application/json"}};
    const auto refused = [&](const StandinReply& reply) {
        const QJsonObject envelope = QJsonDocument::fromJson(reply.body).object();
        return reply.status == 400 && envelope.value("done") == false && !envelope.value("message").toString().isEmpty();
    };
    EXPECT_TRUE(refused(standin->send("GET", "/api/v1/finance-overview/utilization?start=0100-01-01T00:00:00.000Z"
                                             "&end=2100-01-01T00:00:00.000Z", {}, headers)));
    EXPECT_TRUE(refused(standin->send("POST", "/api/v1/reporting/analytics/utilization/series",
                                      R"({"date_from": "0026-01-01T00:00:00.000Z"})", headers)));
    EXPECT_TRUE(refused(standin->send("POST", "/api/v1/reporting/time-reports/members/",
                                      R"({"date_range": ["1000-01-01", "+275760-01-01"], "members": [], "teams": [], "projects": []})",
                                      headers)));
    EXPECT_EQ(standin->send("GET", "/api/v1/finance-overview/utilization?start=1999-12-31T23:00:00.000Z"
                                   "&end=2100-01-01T22:59:59.999Z", {}, headers).status,
              200);
}

}  // namespace
}  // namespace tallowen::test
