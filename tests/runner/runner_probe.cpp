// Cases in the form of the test programs' for the batch runner's tests: each passes, unless the variable
// TALLOWEN_PROBE_BAD names it, when it fails the way its name says. Not a test of its own.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdio>
#include <cstdlib>

namespace {

bool bad(const char* name) {
    return qEnvironmentVariable("TALLOWEN_PROBE_BAD").split(QLatin1Char(',')).contains(QLatin1String(name));
}

void* kept = nullptr;

TEST(Probe, First) {
    std::printf("output of the first case\n");
    EXPECT_FALSE(bad("First"));
}

TEST(Probe, Fails) {
    std::printf("output of the failing case\n");
    EXPECT_FALSE(bad("Fails")) << "the failure's message";
}

// Quotes the output of a program it ran, as the runners' own tests do when they fail.
TEST(Probe, QuotesAnotherProgram) {
    std::printf("[ RUN      ] Other.Case\n[  FAILED  ] Other.Case (0 ms)\n");
    EXPECT_FALSE(bad("QuotesAnotherProgram")) << "the quoting case's failure";
}

TEST(Probe, Crashes) {
    if (bad("Crashes")) {
        std::fprintf(stderr, "about to crash\n");
        std::abort();
    }
}

TEST(Probe, Hangs) {
    while (bad("Hangs")) ::pause();
}

TEST(Probe, Leaks) {
    // Lost for good only when the pointer is dropped as well.
    if (bad("Leaks")) kept = new QByteArray(64, 'x');
    kept = nullptr;
}

TEST(Probe, Skips) {
    if (bad("Skips")) GTEST_SKIP() << "skipped";
}

// The end of a program that ran more than one case reports what the variable TALLOWEN_PROBE_END says, as the
// leak check does, and fails: a report that no case gives on its own.
int casesToRun = 0;

void reportAtTheEnd() {
    const QByteArray report = qgetenv("TALLOWEN_PROBE_END");
    if (casesToRun < 2 || report.isEmpty()) return;
    std::fprintf(stderr, "==1==%s\n", report.constData());
    std::fflush(stderr);
    std::_Exit(1);
}

TEST(Probe, EndsBadlyWithOthers) {
    casesToRun = ::testing::UnitTest::GetInstance()->test_to_run_count();
    static const bool registered = std::atexit(reportAtTheEnd) == 0;
    EXPECT_TRUE(registered);
}

TEST(Probe, Last) {
    std::printf("output of the last case\n");
    // A line of the program's own output, as a benchmark's error is printed (the program still passes).
    if (const QByteArray says = qgetenv("TALLOWEN_PROBE_SAYS"); !says.isEmpty()) std::printf("%s\n", says.constData());
}

}  // namespace
