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

TEST(Probe, Last) {
    std::printf("output of the last case\n");
}

}  // namespace
