// The batch runner of the test cases (tests/support/run_cases.py) against a probe whose cases fail on demand:
// every case of a batch is reported by its name, a failing case's output is shown, and a crash, a time-out or a
// leak found at the end of the program fails only its own case while the others still run.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QProcess>
#include <QStringList>

#include "tests/support/leak_check.h"

namespace tallowen::test {
namespace {

struct Batch {
    int status = -1;
    QByteArray output;
};

// Runs the cases (names within the suite Probe) as ctest runs a batch, the cases of `bad` failing.
Batch runBatch(const QStringList& cases, const QString& bad, const QString& timeout = QStringLiteral("30"),
               const QString& end = {}) {
    QStringList arguments{qEnvironmentVariable("TALLOWEN_RUN_CASES"), timeout,
                          QCoreApplication::applicationDirPath() + QStringLiteral("/runner_probe")};
    for (const QString& name : cases) arguments << QStringLiteral("Probe.") + name;
    QProcess runner;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("TALLOWEN_PROBE_BAD"), bad);
    environment.insert(QStringLiteral("TALLOWEN_PROBE_END"), end);
    runner.setProcessEnvironment(environment);
    runner.setProcessChannelMode(QProcess::MergedChannels);
    runner.start(qEnvironmentVariable("TALLOWEN_PYTHON"), arguments);
    Batch batch;
    if (!runner.waitForFinished(120000) || runner.exitStatus() != QProcess::NormalExit) {
        runner.kill();
        runner.waitForFinished(5000);
        ADD_FAILURE() << "the runner did not end: " << runner.readAll().toStdString();
        return batch;
    }
    batch.status = runner.exitCode();
    batch.output = runner.readAll();
    return batch;
}

class CaseRunnerTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (qEnvironmentVariable("TALLOWEN_RUN_CASES").isEmpty()) GTEST_SKIP() << "needs TALLOWEN_RUN_CASES";
    }
};

TEST_F(CaseRunnerTest, AFailureAndACrashAreNamedAndTheCasesAfterThemStillRun) {
    const Batch batch = runBatch({"First", "Fails", "Crashes", "Last"}, QStringLiteral("Fails,Crashes"));
    const std::string output = batch.output.toStdString();
    EXPECT_EQ(batch.status, 1) << output;
    // A failing case shows its own output and message; a passing one only its line.
    EXPECT_TRUE(batch.output.contains("output of the failing case")) << output;
    EXPECT_TRUE(batch.output.contains("the failure's message")) << output;
    EXPECT_FALSE(batch.output.contains("output of the first case")) << output;
    EXPECT_TRUE(batch.output.contains("[       OK ] Probe.First")) << output;
    // The crash ends its process; the case after it runs in the next one.
    EXPECT_TRUE(batch.output.contains("about to crash")) << output;
    EXPECT_TRUE(batch.output.contains("[  FAILED  ] Probe.Crashes (crashed")) << output;
    EXPECT_TRUE(batch.output.contains("[       OK ] Probe.Last")) << output;
    EXPECT_TRUE(batch.output.contains("4 cases: 2 passed, 0 skipped, 2 failed\n[  FAILED  ] Probe.Fails (failed)\n"
                                      "[  FAILED  ] Probe.Crashes (crashed)\n"))
        << output;
}

TEST_F(CaseRunnerTest, AHangingCaseRunsOutOfItsOwnTimeAndTheCasesAfterItStillRun) {
    const Batch batch = runBatch({"Hangs", "Last"}, QStringLiteral("Hangs"), QStringLiteral("3"));
    const std::string output = batch.output.toStdString();
    EXPECT_EQ(batch.status, 1) << output;
    EXPECT_TRUE(batch.output.contains("[  FAILED  ] Probe.Hangs (timed out: killed after 3 s")) << output;
    EXPECT_TRUE(batch.output.contains("[       OK ] Probe.Last")) << output;
    EXPECT_TRUE(batch.output.contains("2 cases: 1 passed, 0 skipped, 1 failed")) << output;
}

TEST_F(CaseRunnerTest, ALeakFoundAtTheEndOfTheProgramIsTracedToItsCase) {
#ifndef TALLOWEN_HAS_LSAN
    GTEST_SKIP() << "needs LeakSanitizer";
#endif
    const Batch batch = runBatch({"First", "Leaks", "Last"}, QStringLiteral("Leaks"));
    const std::string output = batch.output.toStdString();
    EXPECT_EQ(batch.status, 1) << output;
    EXPECT_TRUE(batch.output.contains("LeakSanitizer")) << output;
    EXPECT_TRUE(batch.output.contains("[  FAILED  ] Probe.Leaks (failed on its own)")) << output;
    EXPECT_FALSE(batch.output.contains("[  FAILED  ] Probe.First")) << output;
    EXPECT_FALSE(batch.output.contains("[  FAILED  ] Probe.Last")) << output;
}

TEST_F(CaseRunnerTest, AFailureAtTheEndThatNoCaseGivesOnItsOwn) {
    struct Case {
        const char* report;
        int status;
        const char* verdict;
    };
    const Case table[] = {
        // Leaks that need the cases together are leaks all the same.
        {"ERROR: LeakSanitizer: detected memory leaks", 1, "every case passes on its own"},
        // The checker breaking down is no verdict: each case then has had a leak check of its own.
        {"LeakSanitizer has encountered a fatal error.", 0, "the leak check broke down in the batch"},
    };
    for (const Case& c : table) {
        const Batch batch = runBatch({"First", "EndsBadlyWithOthers", "Last"}, {}, QStringLiteral("30"),
                                     QString::fromLatin1(c.report));
        const std::string output = batch.output.toStdString();
        EXPECT_EQ(batch.status, c.status) << c.report << "\n" << output;
        EXPECT_TRUE(batch.output.contains(c.report)) << output;
        EXPECT_TRUE(batch.output.contains(c.verdict)) << output;
    }
}

TEST_F(CaseRunnerTest, ExitStatusOfPassingAndSkippedBatches) {
    struct Case {
        QStringList cases;
        int status;
        const char* summary;
    };
    const Case table[] = {
        {{"First", "Last"}, 0, "2 cases: 2 passed, 0 skipped, 0 failed"},
        {{"First", "Skips"}, 0, "2 cases: 1 passed, 1 skipped, 0 failed"},
        {{"Skips"}, 77, "1 cases: 0 passed, 1 skipped, 0 failed"},  // ctest's SKIP_RETURN_CODE
        {{"First", "Missing"}, 1, "[  FAILED  ] Probe.Missing (not run)"},
        // The exit status a failed case gives its program is no failure of the program's own.
        {{"Fails", "Last"}, 1, "2 cases: 1 passed, 0 skipped, 1 failed\n[  FAILED  ] Probe.Fails (failed)\n"},
        // Another program's case lines in a case's output are that case's output, not cases of the batch.
        {{"QuotesAnotherProgram", "Last"}, 1,
         "2 cases: 1 passed, 0 skipped, 1 failed\n[  FAILED  ] Probe.QuotesAnotherProgram (failed)\n"},
    };
    for (const Case& c : table) {
        const Batch batch = runBatch(c.cases, QStringLiteral("Skips,Fails,QuotesAnotherProgram"));
        const std::string output = batch.output.toStdString();
        EXPECT_EQ(batch.status, c.status) << c.cases.join(',').toStdString() << "\n" << output;
        EXPECT_TRUE(batch.output.contains(c.summary)) << output;
        EXPECT_FALSE(batch.output.contains("on its own")) << output;
    }
}

// The benchmarks' runner (tests/support/run_once.py) runs a program again only when its leak check broke down
// without a verdict; a leak found and a pass stand as they are, and a benchmark's error line or a painter that
// could not begin fails a program that ends with status 0.
TEST(BenchRunOnce, RunsAgainOnlyWhenTheLeakCheckBrokeDown) {
    if (qEnvironmentVariable("TALLOWEN_RUN_ONCE").isEmpty()) GTEST_SKIP() << "needs TALLOWEN_RUN_ONCE";
    struct Case {
        const char* report;  // what the probe's end says ("" passes)
        const char* says;    // a line of the probe's own output
        int status;
        int runs;
    };
    const Case table[] = {
        {"", "", 0, 1},
        {"ERROR: LeakSanitizer: detected memory leaks", "", 1, 1},
        // Broken twice here, so the second run's failure stands.
        {"LeakSanitizer has encountered a fatal error.", "", 1, 2},
        {"", "BM_Step  ERROR OCCURRED: 'the table did not scroll or paint'", 1, 1},
        {"", "QPainter::begin: Paint device returned engine == 0, type: 3", 1, 1},
    };
    for (const Case& c : table) {
        QProcess runner;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("TALLOWEN_PROBE_END"), QString::fromLatin1(c.report));
        environment.insert(QStringLiteral("TALLOWEN_PROBE_SAYS"), QString::fromLatin1(c.says));
        runner.setProcessEnvironment(environment);
        runner.setProcessChannelMode(QProcess::MergedChannels);
        runner.start(qEnvironmentVariable("TALLOWEN_PYTHON"),
                     {qEnvironmentVariable("TALLOWEN_RUN_ONCE"),
                      QCoreApplication::applicationDirPath() + QStringLiteral("/runner_probe"),
                      QStringLiteral("--gtest_filter=Probe.First:Probe.EndsBadlyWithOthers:Probe.Last")});
        ASSERT_TRUE(runner.waitForFinished(120000));
        const QByteArray output = runner.readAll();
        EXPECT_EQ(runner.exitCode(), c.status) << c.report << "\n" << output.toStdString();
        EXPECT_EQ(output.count("output of the last case"), c.runs) << output.toStdString();
        EXPECT_EQ(output.contains("running the benchmark again"), c.runs == 2) << output.toStdString();
    }
}

}  // namespace
}  // namespace tallowen::test
