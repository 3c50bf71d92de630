// The stand-in in demo mode keeps what a person did across a restart (the records and the session) in a file of
// the user's data folder, one per port (on "--port 0" the port taken); --reset starts again from the seed. The
// demo is a believable month of the team's work.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QHostAddress>
#include <QSet>
#include <QProcess>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTemporaryDir>
#include <memory>

#include "tests/support/standin_client.h"
#include "tests/support/wait_scale.h"

namespace tallowen::test {
namespace {

// One run of the stand-in in demo mode with `dataHome` as the user's data folder, on `port` (0: one the system
// picks); stopped as Ctrl+C would.
class DemoStandin {
public:
    DemoStandin(const QString& dataHome, const QStringList& flags, int port = 0) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_DATA_HOME"), dataHome);
        node_.setProcessEnvironment(environment);
        node_.setStandardErrorFile(QProcess::nullDevice());
        node_.start(QStringLiteral("node"), QStringList{qEnvironmentVariable("TALLOWEN_STANDIN_SERVER"),
                                                        QStringLiteral("--port"), QString::number(port)} +
                                                flags);
        QElapsedTimer waited;
        waited.start();
        while (!node_.canReadLine() && waited.elapsed() < test::scaledMs(15000) && node_.state() != QProcess::NotRunning)
            node_.waitForReadyRead(200);
        bool ok = false;
        port_ = node_.readLine().trimmed().toInt(&ok);
        if (ok) client_ = std::make_unique<StandinClient>(QUrl(QStringLiteral("http://127.0.0.1:%1").arg(port_)));
    }
    ~DemoStandin() {
        if (node_.state() == QProcess::NotRunning) return;
        node_.terminate();
        if (!node_.waitForFinished(5000)) node_.kill();
    }
    StandinClient* client() const { return client_.get(); }
    int port() const { return port_; }

private:
    QProcess node_;
    int port_ = 0;
    std::unique_ptr<StandinClient> client_;
};

QJsonObject bodyOf(const StandinReply& reply) {
    return QJsonDocument::fromJson(reply.body).object();
}

// A port no program listens on just now.
int freePort() {
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost, 0)) return 0;
    return probe.serverPort();
}

// Stores a home preferences document in a fresh session; the session id, or empty on failure.
QByteArray saveSomething(StandinClient& client, const QByteArray& document) {
    QByteArray session;
    const StandinReply login = client.send("POST", QStringLiteral("/secure/login"),
                                           R"({"email": "ada@demo.tallowen.test", "password": "tallowen-demo"})",
                                           {{"Content-Type", "application/json"}});
    for (const auto& [name, value] : login.headers)
        if (name.toLower() == "x-session-id") session = value;
    if (session.isEmpty()) return {};
    const QByteArray token =
        QJsonDocument::fromJson(client.send("GET", QStringLiteral("/csrf-token"), {}, {{"X-Session-ID", session}}).body)
            .object()
            .value("token")
            .toString()
            .toUtf8();
    const StandinReply saved =
        client.send("PUT", QStringLiteral("/api/v1/home/preferences"), document,
                    {{"Content-Type", "application/json"}, {"X-Session-ID", session}, {"X-CSRF-Token", token}});
    return saved.status == 200 ? session : QByteArray();
}

TEST(StandinDemoData, ARestartKeepsWhatWasDoneAndResetStartsFromTheSeed) {
    ASSERT_FALSE(qEnvironmentVariable("TALLOWEN_STANDIN_SERVER").isEmpty());
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const int port = freePort();
    ASSERT_NE(port, 0);
    QByteArray session;
    {
        DemoStandin demo(home.path(), {}, port);
        ASSERT_NE(demo.client(), nullptr);
        session = saveSomething(*demo.client(), R"({"version": 1, "kept": "after a restart"})");
        ASSERT_FALSE(session.isEmpty());
    }
    const QFileInfo kept(home.filePath(QStringLiteral("tallowen-standin/demo-%1.json").arg(port)));
    ASSERT_TRUE(kept.exists());
    EXPECT_EQ(kept.permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther), QFileDevice::Permissions());
    const auto preferences = [&](DemoStandin& demo) {
        return bodyOf(demo.client()->send("GET", QStringLiteral("/api/v1/home/preferences"), {},
                                          {{"X-Session-ID", session}}));
    };
    {
        DemoStandin demo(home.path(), {}, port);
        ASSERT_NE(demo.client(), nullptr);
        const QJsonObject answer = preferences(demo);
        EXPECT_EQ(answer.value("body").toObject().value("preferences").toObject().value("kept").toString(),
                  QStringLiteral("after a restart"));
    }
    {
        DemoStandin demo(home.path(), {QStringLiteral("--reset")}, port);
        ASSERT_NE(demo.client(), nullptr);
        const StandinReply verify = demo.client()->send("GET", QStringLiteral("/secure/verify"), {},
                                                        {{"X-Session-ID", session}});
        EXPECT_FALSE(bodyOf(verify).value("authenticated").toBool());
    }
}

// What a new user meets: time logged across the client projects at their rates, so Profitability reads like an
// agency's month (time, not fixed cost, is most of the cost; a profit; billable work), approvals that fall due
// after they were requested, a security log of the events other screens show (sign-ins, projects created and
// archived, invitations, payments; no role that no other screen gives), and sprints enough for velocity.
TEST(StandinDemoData, TheDemoIsABelievableMonthOfTheTeamsWork) {
    ASSERT_FALSE(qEnvironmentVariable("TALLOWEN_STANDIN_SERVER").isEmpty());
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    DemoStandin demo(home.path(), {QStringLiteral("--reset")});
    ASSERT_NE(demo.client(), nullptr);
    StandinClient& standin = *demo.client();
    QByteArray session;
    const StandinReply login = standin.send("POST", QStringLiteral("/secure/login"),
                                            R"({"email": "ada@demo.tallowen.test", "password": "tallowen-demo"})",
                                            {{"Content-Type", "application/json"}});
    for (const auto& [name, value] : login.headers)
        if (name.toLower() == "x-session-id") session = value;
    ASSERT_FALSE(session.isEmpty());
    const auto call = [&](const QByteArray& method, const QString& path, const QByteArray& body = {}) {
        QList<std::pair<QByteArray, QByteArray>> headers{{"X-Session-ID", session}};
        if (method != "GET") {
            const QByteArray token =
                bodyOf(standin.send("GET", QStringLiteral("/csrf-token"), {}, headers)).value("token").toString().toUtf8();
            headers.append(std::pair<QByteArray, QByteArray>("X-CSRF-Token", token));
            headers.append(std::pair<QByteArray, QByteArray>("Content-Type", "application/json"));
        }
        const StandinReply reply = standin.send(method, path, body, headers);
        EXPECT_EQ(reply.status, 200) << path.toStdString();
        return bodyOf(reply).value("body");
    };
    const QDateTime now = QDateTime::currentDateTimeUtc().addSecs(60);

    // Profitability: the month's time is most of the cost, the agency makes a profit, most of its time is billed.
    const QJsonObject profit = call("GET", "/api/v1/finance-overview/profitability").toObject();
    const QJsonObject summary = profit.value("summary").toObject();
    double fixed = 0;
    double time = 0;
    for (const QJsonValue& part : profit.value("cost_breakdown").toArray())
        (part.toObject().value("key").toString() == u"fixed" ? fixed : time) += part.toObject().value("amount").toDouble();
    EXPECT_GT(time, 1.5 * fixed);
    EXPECT_GT(summary.value("profit").toDouble(), 0);
    EXPECT_GT(summary.value("profit_margin_pct").toDouble(), 10);
    EXPECT_LT(summary.value("profit_margin_pct").toDouble(), 70);
    EXPECT_GT(summary.value("billable_utilization_pct").toDouble(), 50);
    int clientWork = 0;
    for (const QJsonValue& p : profit.value("projects").toArray()) {
        const QJsonObject row = p.toObject();
        if (row.value("client_name").isNull() || row.value("time_based_cost").toDouble() <= 0) continue;
        EXPECT_GT(row.value("utilization_pct").toDouble(), 50) << row.value("name").toString().toStdString();
        ++clientWork;
    }
    EXPECT_GE(clientWork, 3);
    // The people worked for the team: each of the four logged time in the last four weeks, none after now.
    QSet<QString> loggers;
    const QJsonObject billable = call("GET", QStringLiteral("/api/v1/finance-overview/billable-time?page=1&page_size=100&start=%1&end=%2")
                                                 .arg(now.addDays(-28).toString(Qt::ISODateWithMs), now.toString(Qt::ISODateWithMs))).toObject();
    for (const QJsonValue& e : billable.value("entries").toArray()) {
        loggers.insert(e.toObject().value("member_name").toString());
        EXPECT_LE(QDateTime::fromString(e.toObject().value("logged_at").toString(), Qt::ISODateWithMs), now);
    }
    EXPECT_EQ(loggers, (QSet<QString>{QStringLiteral("Ada Lindqvist"), QStringLiteral("Ben Okafor"), QStringLiteral("Carla Mendes"),
                                      QStringLiteral("Dritan Hoxha")}));
    EXPECT_GT(billable.value("summary").toObject().value("logged_hours").toDouble(), 250);

    // Approvals fall due after they were requested.
    for (const QJsonValue& a : call("GET", "/api/v1/clients/portal/v2/approvals?page=1&limit=100").toObject().value("items").toArray()) {
        const QJsonObject row = a.toObject();
        if (row.value("requested_at").isNull() || row.value("due_date").isNull()) continue;
        EXPECT_GT(QDateTime::fromString(row.value("due_date").toString(), Qt::ISODateWithMs),
                  QDateTime::fromString(row.value("requested_at").toString(), Qt::ISODateWithMs))
            << row.value("ref_no").toString().toStdString();
    }

    // The month's records keep their days as days ("yyyy-MM-dd"), as the rest of the seed does: a start, due or
    // end day made as an instant (midnight or noon UTC) reads as the day before west of UTC, or the day after
    // far east of it.
    static const QRegularExpression dayText(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}$"));
    const auto isDay = [](const QJsonValue& v) { return v.isNull() || dayText.match(v.toString()).hasMatch(); };
    const QJsonArray tasks =
        call("POST", "/api/v1/reporting/all-tasks", R"({"size": 1000, "index": 1, "includeSubtasks": true})").toObject().value("data").toArray();
    EXPECT_FALSE(tasks.isEmpty());
    for (const QJsonValue& t : tasks) {
        const QJsonObject task = t.toObject();
        EXPECT_TRUE(isDay(task.value("start_date")) && isDay(task.value("end_date")))
            << task.value("name").toString().toStdString() << ": " << task.value("start_date").toString().toStdString()
            << " - " << task.value("end_date").toString().toStdString();
    }
    for (const QJsonValue& i : call("GET", "/api/v1/clients/portal/invoices?page=1&limit=100").toObject().value("invoices").toArray())
        EXPECT_TRUE(isDay(i.toObject().value("dueDate"))) << i.toObject().value("invoiceNumber").toString().toStdString() << ": "
                                                          << i.toObject().value("dueDate").toString().toStdString();

    // The security log: events of the team's people and projects, at the times of day people work, no role
    // changes that no other screen shows.
    QSet<QString> projects;
    for (const QJsonValue& p : call("GET", "/api/v1/admin-center/organization/projects?index=1&size=100").toObject().value("data").toArray())
        projects.insert(p.toObject().value("name").toString());
    const QSet<QString> people{QStringLiteral("Ada Lindqvist"), QStringLiteral("Ben Okafor"), QStringLiteral("Carla Mendes"),
                               QStringLiteral("Dritan Hoxha")};
    const QJsonObject log = call("GET", "/api/v1/admin-center/organization/audit-log?index=1&size=100").toObject();
    EXPECT_GE(log.value("total").toInt(), 40);
    QSet<int> hours;
    QSet<QString> kinds;
    for (const QJsonValue& e : log.value("data").toArray()) {
        const QJsonObject row = e.toObject();
        const QString type = row.value("event_type").toString();
        kinds.insert(type);
        EXPECT_TRUE(people.contains(row.value("actor_name").toString())) << row.value("description").toString().toStdString();
        EXPECT_TRUE(row.value("new_value").isNull());
        EXPECT_LE(QDateTime::fromString(row.value("created_at").toString(), Qt::ISODateWithMs), now);
        hours.insert(QDateTime::fromString(row.value("created_at").toString(), Qt::ISODateWithMs).time().hour());
        const QString description = row.value("description").toString();
        if (type == u"project_created" || type == u"project_archived") {
            const qsizetype open = description.indexOf(u'“');
            EXPECT_TRUE(projects.contains(description.mid(open + 1, description.indexOf(u'”') - open - 1))) << description.toStdString();
        }
    }
    EXPECT_GE(hours.size(), 5);
    EXPECT_FALSE(kinds.contains(QStringLiteral("role_changed")));
    EXPECT_TRUE(kinds.contains(QStringLiteral("login_success")));
    EXPECT_TRUE(kinds.contains(QStringLiteral("invoice_paid")));

    // Velocity has a history: the launch project's completed sprints.
    const QString team = bodyOf(standin.send("GET", QStringLiteral("/secure/verify"), {}, {{"X-Session-ID", session}}))
                             .value("user").toObject().value("team_id").toString();
    QString launch;
    for (const QJsonValue& p : call("GET", "/api/v1/projects?index=1&size=100").toObject().value("data").toArray())
        if (p.toObject().value("name").toString() == u"Tallowen Launch") launch = p.toObject().value("id").toString();
    ASSERT_FALSE(launch.isEmpty());
    const QJsonObject velocity =
        call("POST", "/api/v1/reporting/analytics/velocity/series",
             QStringLiteral(R"({"team_ids": ["%1"], "project_ids": ["%2"], "date_from": "%3"})")
                 .arg(team, launch, now.addDays(-120).toString(Qt::ISODateWithMs)).toUtf8()).toObject();
    EXPECT_GE(velocity.value("kpis").toObject().value("completed_sprint_count").toInt(), 3);
}

// Two demo stand-ins on ports the system picks keep what was done in each in a file of its own port: neither
// overwrites the other's, and neither reads the other's at its start.
TEST(StandinDemoData, TwoStandinsOnPickedPortsKeepFilesOfTheirOwn) {
    ASSERT_FALSE(qEnvironmentVariable("TALLOWEN_STANDIN_SERVER").isEmpty());
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    int ports[2] = {0, 0};
    {
        DemoStandin first(home.path(), {});
        DemoStandin second(home.path(), {});
        ASSERT_NE(first.client(), nullptr);
        ASSERT_NE(second.client(), nullptr);
        ports[0] = first.port();
        ports[1] = second.port();
        ASSERT_NE(ports[0], ports[1]);
        EXPECT_FALSE(saveSomething(*first.client(), R"({"version": 1, "kept": "first"})").isEmpty());
        EXPECT_FALSE(saveSomething(*second.client(), R"({"version": 1, "kept": "second"})").isEmpty());
    }
    EXPECT_FALSE(QFileInfo::exists(home.filePath(QStringLiteral("tallowen-standin/demo-0.json"))));
    for (const int port : ports) {
        QFile file(home.filePath(QStringLiteral("tallowen-standin/demo-%1.json").arg(port)));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << port;
        const QByteArray text = file.readAll();
        EXPECT_EQ(text.contains(R"("kept":"first")"), port == ports[0]) << port;
        EXPECT_EQ(text.contains(R"("kept":"second")"), port == ports[1]) << port;
    }
}

}  // namespace
}  // namespace tallowen::test
