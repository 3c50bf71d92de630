// Commands without a connection, and reply decoding.
#include <gtest/gtest.h>

#include "core/json/json_writer.h"
#include "core/realtime/socket_commands.h"
#include "tests/support/async_wait.h"
#include "tests/support/fake_clock.h"

using namespace tallowen;

namespace {

// A source that works but yields a null socket, as when nobody is connected.
SocketCommands::SocketSource noSocket() {
    return []() -> QCoro::Task<SocketPtr> { co_return SocketPtr(); };
}

}  // namespace

// The fake clock is never moved forward, so the commands have to fail by themselves and not
// through a time-out.
TEST(SocketCommandsTest, FailsAtOnceWithoutAConnectedSocket) {
    test::FakeClock clock;
    SocketCommands commands(noSocket(), clock);
    EXPECT_THROW(test::waitFor(commands.setProjectStatus(QStringLiteral("p"), QStringLiteral("s"))), NetworkException);
    EXPECT_THROW(test::waitFor(commands.setProjectDate(QStringLiteral("p"), QStringLiteral("2026-01-01"), true)),
                 NetworkException);

    // A socket that exists but has not connected counts as none.
    auto idle = std::make_shared<SocketIoClient>(SocketOptions{.baseUrl = QUrl("http://127.0.0.1:1")}, clock);
    // The client is created but never told to connect, so the address is not contacted.
    SocketCommands withIdle([idle]() -> QCoro::Task<SocketPtr> { co_return idle; }, clock);
    EXPECT_THROW(test::waitFor(withIdle.changeTaskStatus(QStringLiteral("t"), QStringLiteral("s"), std::nullopt,
                                                         QStringLiteral("team"))),
                 NetworkException);
    // A plain send without a connection sends nothing and reports nothing.
    EXPECT_NO_THROW(test::waitFor(commands.emitEvent(SocketEvent::customColumnsChanged, {{"project_id", "p"}})));
    // Refused commands must not leave an acknowledgement timer behind on the clock.
    EXPECT_EQ(clock.activeTimerCount(), 0);
}

// The arguments are JSON values of type text whose content may itself be JSON. One that starts
// with a brace or bracket and parses is replaced by its content. A leading space is enough to keep
// it as text, though the rest would parse. Numbers and null come back unchanged.
TEST(SocketCommandsTest, DecodesTextRepliesThatHoldJson) {
    EXPECT_EQ(SocketCommands::decodeReply(OrderedJson(R"({"id":"p1","n":[1,2]})")),
              OrderedJson({{"id", "p1"}, {"n", {1, 2}}}));
    EXPECT_EQ(SocketCommands::decodeReply(OrderedJson("[1]")), OrderedJson::array({1}));
    // Not JSON after all: stays the text.
    EXPECT_EQ(SocketCommands::decodeReply(OrderedJson("{oops")), OrderedJson("{oops"));
    EXPECT_EQ(SocketCommands::decodeReply(OrderedJson("plain")), OrderedJson("plain"));
    EXPECT_EQ(SocketCommands::decodeReply(OrderedJson(" {\"a\":1}")), OrderedJson(" {\"a\":1}"));
    EXPECT_EQ(SocketCommands::decodeReply(OrderedJson(42)), OrderedJson(42));
    EXPECT_TRUE(SocketCommands::decodeReply(OrderedJson()).is_null());
}
