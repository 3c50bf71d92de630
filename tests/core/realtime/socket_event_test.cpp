// Event positions travel as decimal text; unlisted positions keep their place.
#include <gtest/gtest.h>

#include "core/realtime/socket_event.h"

using namespace tallowen;

TEST(SocketEventTest, WireIsThePositionInDecimal) {
    // These rows pin positions on both sides of the gaps in the list. Adding or removing an event
    // in the middle would shift the later ones, for example moving taskTimeLogUpdated from 69 to
    // 70, and a row here would fail.
    const std::pair<SocketEvent, const char*> cases[] = {
        {SocketEvent::login, "0"},
        {SocketEvent::logout, "1"},
        {SocketEvent::taskCommentsUpdated, "5"},
        {SocketEvent::taskStatusChange, "8"},
        {SocketEvent::joinOrLeaveProjectRoom, "21"},
        {SocketEvent::projectUpdatesAvailable, "22"},
        {SocketEvent::projectSubscribersChange, "24"},
        {SocketEvent::projectHealthChange, "33"},
        {SocketEvent::projectStartDateChange, "34"},
        {SocketEvent::projectEndDateChange, "35"},
        {SocketEvent::projectStatusChange, "36"},
        {SocketEvent::projectCategoryChange, "37"},
        {SocketEvent::projectDataChange, "54"},
        {SocketEvent::customColumnsChanged, "61"},
        {SocketEvent::taskProgressUpdated, "65"},
        {SocketEvent::taskTimeLogUpdated, "69"},
        {SocketEvent::clientPortalInvoiceCreated, "76"},
        {SocketEvent::taskDueTimeChange, "84"},
        {SocketEvent::subtaskSortOrderChange, "87"},
        {SocketEvent::taskAttachmentsUpdated, "90"},
        {SocketEvent::taskDevelopmentUpdated, "92"},
    };
    for (const auto& [event, text] : cases) {
        EXPECT_EQ(wire(event), QString::fromLatin1(text));
        EXPECT_EQ(socketEventFromWire(QString::fromLatin1(text)), event) << text;
    }
}

TEST(SocketEventTest, FromWireRefusesUnknownAndMalformedNames) {
    // "93" is the first position after the last event, 92. "08" is refused although it has the
    // value 8, so an event has exactly one spelling on the wire.
    for (const char* text : {"", "93", "999", "-1", "08", "1a", "taskStatusChange", " 8"}) {
        EXPECT_FALSE(socketEventFromWire(QString::fromLatin1(text)).has_value()) << text;
    }
    // Covers the positions missing from the table above: each one below the count must be readable
    // and give back the same text.
    for (int position = 0; position < socketEventCount; ++position) {
        const auto event = socketEventFromWire(QString::number(position));
        ASSERT_TRUE(event.has_value());
        EXPECT_EQ(wire(*event), QString::number(position));
    }
}
