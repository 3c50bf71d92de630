// The stand-in in demo mode keeps what a person did across a restart (the records and the session) in a file of
// the user's data folder, one per port (on "--port 0" the port taken); --reset starts again from the seed.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QHostAddress>
#include <QProcess>
#include <QTcpServer>
#include <QTemporaryDir>
#include <memory>

#include "tests/support/standin_client.h"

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
        while (!node_.canReadLine() && waited.elapsed() < 15000 && node_.state() != QProcess::NotRunning)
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
