// Debug lines "[area] message" and the logging launcher.
#include "core/utils/log.h"

#include <gtest/gtest.h>

#include <QCoro/QCoroTask>
#include <QObject>
#include <memory>
#include <stdexcept>

#include "core/utils/async.h"
#include "core/utils/clock.h"
#include "core/utils/errors.h"
#include "tests/support/fake_clock.h"
#include "tests/support/log_capture.h"

namespace tallowen {
namespace {

using test::FakeClock;
using test::LogCapture;

TEST(LogLine, WritesOneDebugLineUnderTheAreasCategory) {
    LogCapture capture;
    logLine(log_area::cache, QStringLiteral("write failed: disk full"));
    // The percent sign must come out as written, which shows that the message is not used as a
    // format string.
    logLine("billing", QStringLiteral("a new area needs no declaration: 100%"));
    ASSERT_EQ(capture.lines().size(), 2);
    EXPECT_EQ(capture.lines()[0].type, QtDebugMsg);
    EXPECT_EQ(capture.lines()[0].category, "tallowen.cache");
    EXPECT_EQ(capture.lines()[0].message, "[cache] write failed: disk full");
    EXPECT_EQ(capture.lines()[1].category, "tallowen.billing");
    EXPECT_EQ(capture.lines()[1].message, "[billing] a new area needs no declaration: 100%");
    // One category object per area.
    EXPECT_EQ(&logCategory("cache"), &logCategory(log_area::cache));
}

TEST(LogLine, AreaCanBeSilencedThroughItsCategory) {
    LogCapture capture;
    // Names the debug level of one category, so the loud area, logged in the same way, is left
    // alone.
    QLoggingCategory::setFilterRules(QStringLiteral("tallowen.quiet.debug=false"));
    logLine("quiet", QStringLiteral("not shown"));
    logLine("loud", QStringLiteral("shown"));
    // Filter rules hold for the whole process, so they are cleared here to keep later tests from
    // inheriting them.
    QLoggingCategory::setFilterRules(QString());
    EXPECT_EQ(capture.messages(), QStringList{"[loud] shown"});
}

// Takes an exception_ptr so that one helper can fail with any type, even one not derived from
// std::exception. Throwing after the delay makes the failure happen when launch has long returned.
QCoro::Task<> failAfter(Clock& clock, qint64 ms, std::exception_ptr error) {
    co_await clock.delay(ms);
    std::rethrow_exception(error);
}

QCoro::Task<int> succeedAfter(Clock& clock, qint64 ms, bool& done) {
    co_await clock.delay(ms);
    done = true;
    co_return 1;
}

// Its delay of 1000 ms lies beyond what the test advances, so it ends through the destruction of
// its owner.
QCoro::Task<> waitForOwner(Clock& clock, QObject* owner) {
    co_await clock.delay(1000, owner);
}

TEST(Launch, LogsFailuresWithAreaAndContextAndDropsCancellation) {
    LogCapture capture;
    FakeClock clock;
    bool done = false;
    auto owner = std::make_unique<QObject>();

    // The delays of 10, 20 and 30 ms fix the order in which the failures are logged. This one has
    // a context, which is put before the error's text; the next has none and logs the text alone.
    launch(log_area::socket, failAfter(clock, 10, std::make_exception_ptr(std::runtime_error("refused"))),
           QStringLiteral("connect error"));
    launch("cache", failAfter(clock, 20, std::make_exception_ptr(std::runtime_error("disk full"))));
    // An int carries no message to read, so the line falls back to a general text.
    launch("net", failAfter(clock, 30, std::make_exception_ptr(42)));
    launch("state", succeedAfter(clock, 40, done));
    launch("ui", waitForOwner(clock, owner.get()));
    EXPECT_TRUE(capture.lines().isEmpty());

    clock.advance(50);
    // The last task has waited 50 of its 1000 ms. It now ends with a cancellation, which must add
    // no fourth line.
    owner.reset();
    EXPECT_TRUE(done);
    EXPECT_EQ(capture.messages(),
              (QStringList{"[socket] connect error: refused", "[cache] disk full", "[net] unknown error"}));
}

// The plain form gives the message alone and is what suits a log line; the other puts the full
// type name, namespace included, in front of it.
TEST(Errors, DescribeGivesTheMessageAndForReportsTheType) {
    const auto cancelled = std::make_exception_ptr(CancelledException());
    EXPECT_EQ(describeError(cancelled), "CancelledException()");
    EXPECT_EQ(describeErrorWithType(cancelled), "tallowen::CancelledException: CancelledException()");
    EXPECT_EQ(describeError(std::make_exception_ptr(std::logic_error("bad"))), "bad");
    EXPECT_EQ(describeErrorWithType(std::make_exception_ptr(std::logic_error("bad"))),
              "std::logic_error: bad");
    // A thrown int has a type but no message, so the type stands alone with no colon after it.
    EXPECT_EQ(describeErrorWithType(std::make_exception_ptr(7)), "int");
}

}  // namespace
}  // namespace tallowen
