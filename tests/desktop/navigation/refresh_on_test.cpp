// Re-loading on realtime events: once per event of each listed kind, never after the screen has gone.
#include <gtest/gtest.h>

#include <QWidget>
#include <map>
#include <nlohmann/json.hpp>

#include "core/realtime/socket_providers.h"
#include "core/state/state.h"
#include "desktop/utils/desk_refresh_on.h"

namespace tallowen {
namespace {

TEST(DeskRefreshOn, OncePerEventOfEachKindWhileTheScreenLives) {
    // Declared before the container because the override below holds a reference to this map,
    // which must therefore outlive it.
    std::map<SocketEvent, std::shared_ptr<SocketEventStream>> streams;
    for (SocketEvent e : {SocketEvent::taskCommentsUpdated, SocketEvent::quickTask, SocketEvent::notificationsUpdate})
        streams[e] = std::make_shared<SocketEventStream>();
    Container::Options options;
    // Hands out the test's own streams, so events can be sent by hand. Asking for a kind not in
    // the map throws from at().
    options.overrides.push_back(
        socketEventProvider.overrideWith([&streams](Ref, SocketEvent e) { return streams.at(e); }));
    Container container(std::move(options));

    int runs = 0;
    auto screen = std::make_unique<QWidget>();
    deskRefreshOn(screen.get(), container, {SocketEvent::taskCommentsUpdated, SocketEvent::quickTask}, [&] { ++runs; });
    streams[SocketEvent::taskCommentsUpdated]->add(OrderedJson::object());
    streams[SocketEvent::quickTask]->add(OrderedJson::object());
    streams[SocketEvent::notificationsUpdate]->add(OrderedJson::object());  // not listed
    // Checked right after the events with no event loop run between, so the callback has to run
    // directly from add().
    EXPECT_EQ(runs, 2);
    streams[SocketEvent::quickTask]->add(OrderedJson::object());
    streams[SocketEvent::quickTask]->add(OrderedJson::object());
    EXPECT_EQ(runs, 4);  // no debounce

    // Destroys the widget while the streams and the container live on. The next event is of a
    // listed kind, so the count staying at 4 shows that the listening ended with the screen.
    screen.reset();
    streams[SocketEvent::taskCommentsUpdated]->add(OrderedJson::object());
    EXPECT_EQ(runs, 4);
}

}  // namespace
}  // namespace tallowen
