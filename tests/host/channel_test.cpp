// The window channel itself: what values it carries, that each side gets a copy, and how it answers.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QTest>
#include <QVariantMap>

#include "host/method_channel.h"
#include "tests/host/host_test_support.h"
#include "tests/support/realtime_standin.h"

namespace tallowen {
namespace {

using test::callAndWait;
using test::CallRecorder;

// The codec is tested as a plain encode and decode round trip, LocalMethodChannel as two ends
// whose calls and replies travel through the event loop. The channel tests call from the library
// end and let a recorder or a handler answer at the host end. Nothing is delivered inside
// invokeMethod, so results are read only after waiting or draining events, and whatever a callback
// captures by reference has to live until then.
TEST(ChannelCodec, CarriesTheChannelsValueKinds) {
    const QVariantMap nested{{QStringLiteral("a"), QStringLiteral("x")}, {QStringLiteral("b"), QVariant()}};
    const struct {
        QVariant in;
        // What decoding gives back. It is not always the input: an int returns as qlonglong, also
        // inside a list, a QStringList returns as a QVariantList, and a nullptr variant returns as
        // an invalid QVariant.
        QVariant out;
    } cases[] = {
        {QVariant(), QVariant()},
        {QVariant::fromValue(nullptr), QVariant()},
        {true, true},
        {false, false},
        {42, qlonglong(42)},
        {qlonglong(1) << 40, qlonglong(1) << 40},
        {2.5, 2.5},
        {QStringLiteral("tallowen://x?y=ä"), QStringLiteral("tallowen://x?y=ä")},
        {QString(), QString()},
        {QStringList{QStringLiteral("a"), QStringLiteral("b")},
         QVariantList{QStringLiteral("a"), QStringLiteral("b")}},
        {QVariantList{1, QStringLiteral("s"), nested},
         QVariantList{qlonglong(1), QStringLiteral("s"), nested}},
        {nested, nested},
    };
    for (const auto& c : cases) {
        const auto bytes = encodeChannelValue(c.in);
        ASSERT_TRUE(bytes) << c.in.typeName();
        const auto back = decodeChannelValue(*bytes);
        ASSERT_TRUE(back) << c.in.typeName();
        EXPECT_EQ(*back, c.out) << c.in.typeName();
        // QVariant compares numbers across types, so an int 42 would equal qlonglong(42) above.
        // Only the type id shows which type really came back.
        EXPECT_EQ(back->typeId(), c.out.typeId()) << c.in.typeName();
    }
}

TEST(ChannelCodec, RefusesValuesTheChannelDoesNotCarry) {
    QObject object;
    QVariantList deep{1};
    // Wraps the one-element list 40 times, giving 41 levels, which is deeper than the encoder
    // accepts. Naming QVariant makes the braces add a level instead of leaving room for a plain
    // copy.
    for (int i = 0; i < 40; ++i) deep = QVariantList{QVariant(deep)};
    const QVariant refused[] = {
        QVariant::fromValue(&object),
        QDateTime::currentDateTimeUtc(),
        QByteArray("bytes"),
        QVariantMap{{QStringLiteral("when"), QDateTime::currentDateTimeUtc()}},
        deep,
    };
    for (const QVariant& value : refused) EXPECT_FALSE(encodeChannelValue(value)) << value.typeName();
    // Bad bytes must give an empty result, not a null value: an encoded null decodes to a result
    // that is present and holds an invalid QVariant.
    EXPECT_FALSE(decodeChannelValue(QByteArray("\x05\xff", 2)));
    EXPECT_FALSE(decodeChannelValue(QByteArray("\x09", 1)));
}

TEST(LocalMethodChannel, DeliversACopyLaterAndReturnsTheReply) {
    LocalMethodChannel channel(QString::fromLatin1(kWindowChannelName));
    EXPECT_EQ(channel.hostEnd()->name(), QStringLiteral("tallowen/window"));
    CallRecorder host(*channel.hostEnd(), ChannelReply::success(QStringLiteral("answer")));

    QVariantMap argument{{QStringLiteral("clock"), QStringLiteral("00:01")}};
    std::optional<ChannelReply> reply;
    channel.libraryEnd()->invokeMethod(QStringLiteral("setMenuBarTimer"), argument,
                                       [&](ChannelReply r) { reply = std::move(r); });
    // No event has run yet, so the call is still on its way. The host must see 00:01 all the same,
    // which means the argument is fixed when invokeMethod is called.
    argument.insert(QStringLiteral("clock"), QStringLiteral("changed after sending"));
    EXPECT_TRUE(host.calls.empty()) << "delivered inside invokeMethod";

    // The reply is sent only after the host handled the call, so the recorder needs no wait of its
    // own.
    ASSERT_TRUE(test::waitUntil([&] { return reply.has_value(); }, 5000));
    ASSERT_EQ(host.calls.size(), 1u);
    EXPECT_EQ(host.calls[0].first, QStringLiteral("setMenuBarTimer"));
    EXPECT_EQ(host.calls[0].second.toMap().value(QStringLiteral("clock")), QStringLiteral("00:01"));
    EXPECT_TRUE(reply->isSuccess());
    EXPECT_EQ(reply->value, QStringLiteral("answer"));
}

TEST(LocalMethodChannel, AnswersNotImplementedWithoutHandlerAndRefusesForeignValues) {
    LocalMethodChannel channel(QString::fromLatin1(kWindowChannelName));
    auto reply = callAndWait(*channel.libraryEnd(), QStringLiteral("zoom"));
    ASSERT_TRUE(reply);
    EXPECT_TRUE(reply->isNotImplemented());

    CallRecorder host(*channel.hostEnd());
    QObject object;
    reply = callAndWait(*channel.libraryEnd(), QStringLiteral("notify"), QVariant::fromValue(&object));
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->kind, ChannelReply::Kind::Error);
    EXPECT_EQ(reply->errorCode, QStringLiteral("invalid-argument"));
    EXPECT_TRUE(host.calls.empty()) << "a refused value must not be delivered";

    // An empty handler takes the recorder off the host end, and calls are answered as they were
    // before a handler was set.
    channel.hostEnd()->setMethodCallHandler({});
    reply = callAndWait(*channel.libraryEnd(), QStringLiteral("zoom"));
    ASSERT_TRUE(reply);
    EXPECT_TRUE(reply->isNotImplemented());
}

TEST(LocalMethodChannel, KeepsTheOrderAndTakesOnlyTheFirstAnswer) {
    LocalMethodChannel channel(QString::fromLatin1(kWindowChannelName));
    QStringList seen;
    channel.hostEnd()->setMethodCallHandler(
        [&](const QString& method, const QVariant&, ChannelResult result) {
            seen.append(method);
            result(ChannelReply::success(1));
            // The second answer to the same call must be dropped, so no 2 may turn up among the
            // replies.
            result(ChannelReply::success(2));
        });
    std::vector<QVariant> replies;
    for (const char* method : {"a", "b", "c"}) {
        channel.libraryEnd()->invokeMethod(QString::fromLatin1(method), {},
                                           [&](ChannelReply r) { replies.push_back(r.value); });
    }
    ASSERT_TRUE(test::waitUntil([&] { return replies.size() >= 3; }, 5000));
    // The wait ends at three replies. A wrongly delivered second answer could still be queued, and
    // draining brings it out before the comparison.
    test::drainEvents();
    EXPECT_EQ(seen, (QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}));
    EXPECT_EQ(replies, (std::vector<QVariant>{qlonglong(1), qlonglong(1), qlonglong(1)}));
}

TEST(LocalMethodChannel, DropsRepliesWhenTheChannelIsGone) {
    // Declared outside the block so that a late reply would still write to a living variable and
    // fail the test.
    bool answered = false;
    {
        LocalMethodChannel channel(QString::fromLatin1(kWindowChannelName));
        CallRecorder host(*channel.hostEnd());
        // No event runs before the block ends, so the channel is destroyed with this call still
        // pending.
        channel.libraryEnd()->invokeMethod(QStringLiteral("zoom"), {},
                                           [&](ChannelReply) { answered = true; });
    }
    test::drainEvents();
    EXPECT_FALSE(answered);
}

}  // namespace
}  // namespace tallowen
