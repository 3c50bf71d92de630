// The stand-in fixture of the test runs (scripts/standin-fixture and its hub): two runs on one build folder keep
// their own stand-ins, and a test whose stand-in goes away, or whose run has none, fails with a message instead of
// going on without it.
#include <signal.h>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QUrl>

#include "tests/support/standin_client.h"

namespace tallowen::test {
namespace {

QString sourceDir() { return qEnvironmentVariable("TALLOWEN_SOURCE_DIR"); }
QString probePath() { return QCoreApplication::applicationDirPath() + QStringLiteral("/standin_lease_probe"); }

// A test run as ctest makes one, played by a shell: the fixture's start, a test program (the probe) that holds
// its stand-in until its input ends, and the fixture's stop. The shell is the probe's parent, as ctest is a test's.
class TestRun {
public:
    explicit TestRun(const QString& state) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("TALLOWEN_STANDIN_STATE"), state);
        shell_.setProcessEnvironment(environment);
        shell_.start(QStringLiteral("bash"),
                     {QStringLiteral("-c"),
                      QStringLiteral(R"("$0" start "$1" || exit 10; "$2"; status=$?; "$0" stop "$1"; exit $status)"),
                      sourceDir() + QStringLiteral("/scripts/standin-fixture"), state, probePath()});
    }
    ~TestRun() {
        shell_.closeWriteChannel();
        if (!shell_.waitForFinished(10000)) shell_.kill();
        shell_.waitForFinished(2000);
    }

    qint64 pid() const { return shell_.processId(); }

    // The address of the stand-in the probe holds; empty when none came within 30 s.
    QUrl standin() {
        while (!shell_.canReadLine()) {
            if (shell_.state() == QProcess::NotRunning || !shell_.waitForReadyRead(30000)) {
                ADD_FAILURE() << "the run gave no stand-in: " << shell_.readAllStandardError().toStdString();
                return {};
            }
        }
        return QUrl(QString::fromUtf8(shell_.readLine().trimmed()));
    }

    // Lets the probe end and waits for the run's end: its exit status, -1 on a crash or a time-out.
    int finish() {
        shell_.closeWriteChannel();
        return end();
    }
    // Waits for the run to end by itself.
    int end() {
        if (!shell_.waitForFinished(30000) || shell_.exitStatus() != QProcess::NormalExit) return -1;
        return shell_.exitCode();
    }
    QByteArray errors() { return shell_.readAllStandardError(); }

private:
    QProcess shell_;
};

bool answers(const QUrl& standin) {
    return StandinClient(standin).send("GET", QStringLiteral("/__standin/"), {}, {}, 5000).status == 200;
}

class StandinFixtureTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (sourceDir().isEmpty()) GTEST_SKIP() << "needs TALLOWEN_SOURCE_DIR";
        ASSERT_TRUE(state.isValid());
    }
    QTemporaryDir state;
};

TEST_F(StandinFixtureTest, TwoRunsOnOneFolderKeepTheirOwnStandins) {
    TestRun first(state.path());
    const QUrl firstStandin = first.standin();
    ASSERT_TRUE(firstStandin.isValid());
    {
        TestRun second(state.path());
        const QUrl secondStandin = second.standin();
        ASSERT_TRUE(secondStandin.isValid());
        EXPECT_NE(secondStandin.port(), firstStandin.port());
        EXPECT_EQ(second.finish(), 0) << second.errors().toStdString();
    }
    // The second run started and stopped while the first ran: the first's stand-in still serves it.
    EXPECT_TRUE(answers(firstStandin));
    EXPECT_EQ(first.finish(), 0) << first.errors().toStdString();
    EXPECT_FALSE(answers(firstStandin)) << "a stand-in outlived its program";
    for (const QString& run : QDir(state.path()).entryList({QStringLiteral("run-*")}, QDir::Dirs)) {
        EXPECT_FALSE(QFile::exists(state.filePath(run + QStringLiteral("/pid")))) << "a hub outlived its run";
    }
}

TEST_F(StandinFixtureTest, AProgramWhoseStandinGoesAwayFailsWithAMessage) {
    TestRun run(state.path());
    ASSERT_TRUE(run.standin().isValid());
    QFile pidFile(state.filePath(QStringLiteral("run-%1/pid").arg(run.pid())));
    ASSERT_TRUE(pidFile.open(QIODevice::ReadOnly));
    const int hub = pidFile.readAll().trimmed().toInt();
    ASSERT_GT(hub, 0);
    ASSERT_EQ(::kill(hub, SIGKILL), 0);  // as a crash, or another run's stop, would end it

    EXPECT_EQ(run.end(), 1);  // a failure, not a crash
    EXPECT_TRUE(run.errors().contains("went away while it ran"));
}

TEST_F(StandinFixtureTest, ATestOfARunWithoutAHubFailsWithAMessage) {
    QProcess probe;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("TALLOWEN_STANDIN_STATE"), state.path());
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    probe.setProcessEnvironment(environment);
    probe.setProcessChannelMode(QProcess::MergedChannels);
    probe.start(QCoreApplication::applicationDirPath() + QStringLiteral("/standin_test_probe"), {});
    ASSERT_TRUE(probe.waitForFinished(30000));
    const QByteArray output = probe.readAll();
    EXPECT_EQ(probe.exitStatus(), QProcess::NormalExit) << output.toStdString();
    EXPECT_EQ(probe.exitCode(), 1) << output.toStdString();
    EXPECT_TRUE(output.contains("started no stand-in hub for this ctest run")) << output.toStdString();
    EXPECT_FALSE(output.contains("AddressSanitizer")) << output.toStdString();
}

}  // namespace
}  // namespace tallowen::test
