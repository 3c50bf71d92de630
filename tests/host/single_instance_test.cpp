// One running client per user: a later launch hands its links over the local socket and ends.
#include "host/single_instance.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <atomic>
#include <thread>

#include "tests/host/host_test_support.h"
#include "tests/support/realtime_standin.h"

namespace tallowen {
namespace {

// Each test gets its own runtime folder, in which an instance inside the test process and a
// launched program can meet without touching the user's real one.
class SingleInstanceTest : public ::testing::Test {
protected:
    // A failed ASSERT can end a test while the launched program still runs, so it is killed and
    // reaped before the QProcess member is destroyed.
    void TearDown() override {
        if (later.state() != QProcess::NotRunning) {
            later.kill();
            later.waitForFinished(5000);
        }
    }

    // This must be the folder the launched program derives from XDG_RUNTIME_DIR; otherwise the two
    // sides would never find each other.
    QString directory() const { return QDir(runtime.path()).filePath(QStringLiteral("tallowen")); }

    // Starts the real program as a later launch; it finds the running instance through XDG_RUNTIME_DIR.
    void launch(const QStringList& arguments) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        later.setProcessEnvironment(environment);
        later.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        later.start(QCoreApplication::applicationDirPath() + QStringLiteral("/Tallowen"), arguments);  // built beside the tests
        // A failing ASSERT returns from launch() only. The calling test records the failure and
        // goes on with its next statement.
        ASSERT_TRUE(later.waitForStarted(5000)) << later.errorString().toStdString();
    }

    // Waits (running the event loop, so the running instance can answer) until the later launch ends.
    bool waitForExit(int ms) {
        return test::waitUntil([&] { return later.state() == QProcess::NotRunning; }, ms);
    }

    QTemporaryDir runtime;
    QProcess later;
};

TEST_F(SingleInstanceTest, ALaterLaunchHandsItsLinksOverAndEnds) {
    SingleInstance running(directory());
    ASSERT_EQ(running.start({}), SingleInstance::Role::Primary);
    running.listen();
    ASSERT_TRUE(running.isListening());
    // The spy must exist before the launch, because a signal emitted earlier is not recorded.
    QSignalSpy links(&running, &SingleInstance::linksReceived);

    launch({QStringLiteral("tallowen://projects/p1?tab=board&task=t2"),
            QStringLiteral("tallowen://invite/team/x")});
    // The running instance lives on this thread, so a blocking wait on the process would keep it
    // from answering.
    ASSERT_TRUE(waitForExit(10000));
    EXPECT_EQ(later.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(later.exitCode(), 0);
    ASSERT_TRUE(test::waitUntil([&] { return links.size() == 1; }, 2000));
    EXPECT_EQ(links.at(0).at(0).toStringList(),
              (QStringList{QStringLiteral("tallowen://projects/p1?tab=board&task=t2"),
                           QStringLiteral("tallowen://invite/team/x")}));
}

// The running instance answers as soon as it has the links, so a later launch never sits out its wait.
// The wait is made far longer than any busy machine needs, so only a missing answer can reach it.
TEST_F(SingleInstanceTest, AHandOverIsAnsweredWithoutWaitingOnTheTimeOut) {
    SingleInstance running(directory());
    ASSERT_EQ(running.start({}), SingleInstance::Role::Primary);
    running.listen();
    QSignalSpy links(&running, &SingleInstance::linksReceived);

    std::atomic<bool> done{false};
    SingleInstance::Role role = SingleInstance::Role::Failed;
    // The second launch blocks inside start(), so it gets its own thread while this one runs the
    // event loop that answers it. `role` needs no atomic, as it is read only after the join.
    std::thread laterLaunch([&] {
        SingleInstance other(directory());
        role = other.start({QStringLiteral("tallowen://projects/p1")}, 60000);
        done = true;
    });
    // The 30 s limit lies below the 60 s given to start(), so running into that time-out cannot
    // pass as an answer.
    const bool answered = test::waitUntil([&] { return done.load(); }, 30000);
    // The join comes before the ASSERT, since returning with a joinable std::thread would
    // terminate the whole test program.
    laterLaunch.join();
    ASSERT_TRUE(answered) << "the later launch waited on its time-out";
    EXPECT_EQ(role, SingleInstance::Role::HandedOff);
    EXPECT_EQ(links.size(), 1);
}

TEST_F(SingleInstanceTest, ALaterLaunchWithoutLinksAsksForTheWindow) {
    SingleInstance running(directory());
    ASSERT_EQ(running.start({}), SingleInstance::Role::Primary);
    running.listen();
    QSignalSpy activation(&running, &SingleInstance::activationRequested);
    QSignalSpy links(&running, &SingleInstance::linksReceived);

    launch({});
    // A launch without links also exits with 0, but it must raise activationRequested and leave
    // linksReceived silent.
    ASSERT_TRUE(waitForExit(5000));
    EXPECT_EQ(later.exitCode(), 0);
    ASSERT_TRUE(test::waitUntil([&] { return activation.size() == 1; }, 2000));
    EXPECT_TRUE(links.isEmpty());
}

TEST_F(SingleInstanceTest, AnInstanceThatDoesNotAnswerIsReportedNotDuplicated) {
    // The folder is made by hand, as no instance has run yet. Mode 0700 keeps it private, unlike
    // the 0755 folder that the last test expects to be refused.
    ASSERT_EQ(::mkdir(QFile::encodeName(directory()).constData(), 0700), 0);
    QLocalServer silent;  // accepts and never answers
    ASSERT_TRUE(silent.listen(QDir(directory()).filePath(QStringLiteral("instance.sock"))));

    launch({QStringLiteral("tallowen://projects/1")});
    ASSERT_TRUE(waitForExit(10000));
    // Exit code 1 tells the caller that the link was not delivered; 0 would claim a hand-over that
    // nobody confirmed.
    EXPECT_EQ(later.exitCode(), 1);
}

TEST_F(SingleInstanceTest, ALeftOverSocketIsReplaced) {
    ASSERT_EQ(::mkdir(QFile::encodeName(directory()).constData(), 0700), 0);
    // A plain file at the socket's path is enough to play the left-over: nothing accepts
    // connections there, yet the path is taken.
    QFile stale(QDir(directory()).filePath(QStringLiteral("instance.sock")));
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    stale.close();

    SingleInstance running(directory());
    EXPECT_EQ(running.start({}), SingleInstance::Role::Primary);
    running.listen();
    EXPECT_TRUE(running.isListening());
}

TEST_F(SingleInstanceTest, AFolderOthersCanEnterIsNotUsed) {
    ASSERT_EQ(::mkdir(QFile::encodeName(directory()).constData(), 0755), 0);
    // mkdir applies the umask, so 0077 would turn 0755 into 0700 and make the folder private after
    // all. chmod sets the exact mode.
    ASSERT_EQ(::chmod(QFile::encodeName(directory()).constData(), 0755), 0);
    SingleInstance running(directory());
    // The refusal costs only the hand-over: the instance is still Primary and can run, but it
    // opens no socket.
    EXPECT_EQ(running.start({}), SingleInstance::Role::Primary);
    running.listen();
    EXPECT_FALSE(running.isListening());
    EXPECT_FALSE(QFile::exists(running.socketPath()));
}

}  // namespace
}  // namespace tallowen
