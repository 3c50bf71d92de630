// The stand-in in demo mode keeps what a person did across a restart (the records and the session) in a file of
// the user's data folder; --reset starts again from the seed.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <memory>

#include "tests/support/standin_client.h"
#include "tests/support/wait_scale.h"

namespace tallowen::test {
namespace {

// One run of the stand-in in demo mode with `dataHome` as the user's data folder; stopped as Ctrl+C would.
class DemoStandin {
public:
    DemoStandin(const QString& dataHome, const QStringList& flags) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_DATA_HOME"), dataHome);
        node_.setProcessEnvironment(environment);
        node_.setStandardErrorFile(QProcess::nullDevice());
        node_.start(QStringLiteral("node"), QStringList{qEnvironmentVariable("TALLOWEN_STANDIN_SERVER"),
                                                        QStringLiteral("--port"), QStringLiteral("0")} +
                                                flags);
        QElapsedTimer waited;
        waited.start();
        while (!node_.canReadLine() && waited.elapsed() < test::scaledMs(15000) && node_.state() != QProcess::NotRunning)
            node_.waitForReadyRead(200);
        bool ok = false;
        const int port = node_.readLine().trimmed().toInt(&ok);
        if (ok) client_ = std::make_unique<StandinClient>(QUrl(QStringLiteral("http://127.0.0.1:%1").arg(port)));
    }
    ~DemoStandin() {
        if (node_.state() == QProcess::NotRunning) return;
        node_.terminate();
        if (!node_.waitForFinished(5000)) node_.kill();
    }
    StandinClient* client() const { return client_.get(); }

private:
    QProcess node_;
    std::unique_ptr<StandinClient> client_;
};

QJsonObject bodyOf(const StandinReply& reply) {
    return QJsonDocument::fromJson(reply.body).object();
}

TEST(StandinDemoData, ARestartKeepsWhatWasDoneAndResetStartsFromTheSeed) {
    ASSERT_FALSE(qEnvironmentVariable("TALLOWEN_STANDIN_SERVER").isEmpty());
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    QByteArray session;
    {
        DemoStandin demo(home.path(), {});
        ASSERT_NE(demo.client(), nullptr);
        const StandinReply login =
            demo.client()->send("POST", QStringLiteral("/secure/login"),
                                R"({"email": "ada@demo.tallowen.test", "password": "tallowen-demo"})",
                                {{"Content-Type", "application/json"}});
        for (const auto& [name, value] : login.headers)
            if (name.toLower() == "x-session-id") session = value;
        ASSERT_FALSE(session.isEmpty());
        const QByteArray token = QJsonDocument::fromJson(
            demo.client()->send("GET", QStringLiteral("/csrf-token"), {}, {{"X-Session-ID", session}}).body)
                                     .object()
                                     .value("token")
                                     .toString()
                                     .toUtf8();
        const StandinReply saved = demo.client()->send(
            "PUT", QStringLiteral("/api/v1/home/preferences"), R"({"version": 1, "kept": "after a restart"})",
            {{"Content-Type", "application/json"}, {"X-Session-ID", session}, {"X-CSRF-Token", token}});
        ASSERT_EQ(saved.status, 200) << saved.body.toStdString();
    }
    const QFileInfo kept(home.filePath(QStringLiteral("tallowen-standin/demo-0.json")));
    ASSERT_TRUE(kept.exists());
    EXPECT_EQ(kept.permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther), QFileDevice::Permissions());
    const auto preferences = [&](DemoStandin& demo) {
        return bodyOf(demo.client()->send("GET", QStringLiteral("/api/v1/home/preferences"), {},
                                          {{"X-Session-ID", session}}));
    };
    {
        DemoStandin demo(home.path(), {});
        ASSERT_NE(demo.client(), nullptr);
        const QJsonObject answer = preferences(demo);
        EXPECT_EQ(answer.value("body").toObject().value("preferences").toObject().value("kept").toString(),
                  QStringLiteral("after a restart"));
    }
    {
        DemoStandin demo(home.path(), {QStringLiteral("--reset")});
        ASSERT_NE(demo.client(), nullptr);
        const StandinReply verify = demo.client()->send("GET", QStringLiteral("/secure/verify"), {},
                                                        {{"X-Session-ID", session}});
        EXPECT_FALSE(bodyOf(verify).value("authenticated").toBool());
    }
}

}  // namespace
}  // namespace tallowen::test
