// Engine.IO / Socket.IO framing: what we send, what we read, and what we refuse.
#include <gtest/gtest.h>

#include "core/realtime/socket_io_frames.h"

using namespace tallowen;
using namespace tallowen::socketio;

TEST(SocketFramesTest, EncodesEventsWithAndWithoutAcknowledgement) {
    // The leading 4 is the Engine.IO message type and the 2 after it the Socket.IO event type.
    EXPECT_EQ(encodeEvent(QStringLiteral("0"), OrderedJson("user-1")), QByteArray(R"(42["0","user-1"])"));
    OrderedJson map = {{"project_id", "p1"}, {"category_id", "c"}, {"is_update", true}};
    // In 4212 the first two digits are again the types and 12 is the acknowledgement id. The keys
    // must keep the order in which they were inserted.
    EXPECT_EQ(encodeEvent(QStringLiteral("37"), map, 12),
              QByteArray(R"(4212["37",{"project_id":"p1","category_id":"c","is_update":true}])"));
}

TEST(SocketFramesTest, ParsesHandshakeEventsAndAcks) {
    const auto open = parseEnginePacket(R"(0{"sid":"abc","upgrades":[],"pingInterval":300,"pingTimeout":200})");
    ASSERT_TRUE(open && open->type == EnginePacket::Type::Open);
    const auto info = parseOpen(open->data);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->sid, QStringLiteral("abc"));
    EXPECT_EQ(info->pingIntervalMs + info->pingTimeoutMs, 500);

    // parsePacket takes the frame without the Engine.IO digit, so the text starts at the Socket.IO
    // type. Index 0 of the list is the event name and index 1 its first argument.
    const auto event = parsePacket(R"(2["22",{"project_id":"p"}])");
    ASSERT_TRUE(event && event->type == Packet::Type::Event);
    EXPECT_EQ((*event->data)[1]["project_id"], "p");
    EXPECT_FALSE(event->ackId);

    // Type 3 is an acknowledgement and 7 is the id of the event it answers.
    const auto ack = parsePacket(R"(37[{"success":true}])");
    ASSERT_TRUE(ack && ack->type == Packet::Type::Ack);
    EXPECT_EQ(ack->ackId, 7);

    // Without a namespace in the frame the default "/" applies; the frame below names one, which
    // ends at the comma.
    const auto connect = parsePacket(R"(0{"sid":"x"})");
    ASSERT_TRUE(connect && connect->type == Packet::Type::Connect);
    EXPECT_EQ(connect->nsp, QStringLiteral("/"));

    const auto other = parsePacket(R"(2/admin,["1"])");
    ASSERT_TRUE(other);
    EXPECT_EQ(other->nsp, QStringLiteral("/admin"));
}

TEST(SocketFramesTest, RefusesMalformedFrames) {
    EXPECT_FALSE(parseEnginePacket(""));
    EXPECT_FALSE(parseEnginePacket("9hello"));
    EXPECT_FALSE(parseOpen("{\"pingInterval\":1}"));  // no session id
    EXPECT_FALSE(parseOpen("not json"));
    // Ping times must each lie in 1 ms to an hour; only a missing one keeps the default.
    for (const char* open : {R"({"sid":"s","pingInterval":9223372036854775807})",
                             R"({"sid":"s","pingTimeout":0})",
                             R"({"sid":"s","pingTimeout":3600001})",
                             R"({"sid":"s","pingInterval":2.5})",
                             R"({"sid":"s","pingInterval":18446744073709551615})"}) {
        QString error;
        EXPECT_FALSE(parseOpen(open, &error)) << open;
        EXPECT_TRUE(error.contains(QStringLiteral(" outside 1 to 3600000 ms"))) << open;
    }
    // Both limits are themselves allowed: 1 + 3600000 = 3600001.
    const auto bounds = parseOpen(R"({"sid":"s","pingInterval":1,"pingTimeout":3600000})");
    ASSERT_TRUE(bounds);
    EXPECT_EQ(bounds->pingIntervalMs + bounds->pingTimeoutMs, 3600001);
    const auto defaults = parseOpen(R"({"sid":"s"})");
    ASSERT_TRUE(defaults);
    EXPECT_EQ(defaults->pingIntervalMs + defaults->pingTimeoutMs, 45000);
    // The last row reads as type 2 with the id 1234567890123456789. Its list is well formed, so
    // the id alone causes the refusal.
    const char* packets[] = {
        "",                            // nothing
        "7[]",                         // unknown type
        R"(2["8",{)",                  // cut JSON
        "2{}",                         // event that is not a list
        "2[]",                         // event without a name
        "2[8]",                        // name that is not a text
        R"(51-["8",{"_placeholder":true,"num":0}])",  // binary
        "3[1]",                        // ack without id
        "31{}",                        // ack arguments not a list
        "21234567890123456789[\"8\"]", // absurd ack id
    };
    // A refusal must also fill in the error text, so that the cause can be reported.
    for (const char* packet : packets) {
        QString error;
        EXPECT_FALSE(parsePacket(QByteArray(packet), &error)) << packet;
        EXPECT_FALSE(error.isEmpty()) << packet;
    }
}
