/*
 * Loads a task's GitHub development data and reloads it when a realtime announcement names that
 * task. The provider joins the project's room, subscribes to the socket if there is one, then
 * fetches through the GitHub API. Announcements are filtered by githubActivityTouches, and a quiet
 * period gathers a burst into one reload.
 */
#include "features/github/application/task_development.h"

#include <memory>

#include "core/realtime/socket_providers.h"
#include "core/state/clock_provider.h"
#include "core/utils/log.h"
#include "features/github/application/github_activity.h"
#include "features/github/data/github_api.h"
#include "features/tasks/application/project_updates.h"

namespace tallowen {

namespace {

std::string activityTextForm(const OrderedJson& element) {
    // Dumping a string would keep its quotes, so strings are taken as they are. Number 42 and
    // string "42" then both give 42.
    return element.is_string() ? element.get<std::string>() : element.dump();
}

bool touches(const OrderedJson& value, const std::string& taskId) {
    if (!value.is_object()) return false;
    const auto ids = value.find("task_ids");
    if (ids == value.end() || !ids->is_array()) return false;
    for (const OrderedJson& element : *ids)
        if (activityTextForm(element) == taskId) return true;
    return false;
}

}  // namespace

bool githubActivityTouches(const OrderedJson& payload, const QString& taskId) {
    try {
        const std::string id = taskId.toStdString();
        if (!payload.is_string()) return touches(payload, id);
        // With exceptions switched off, text that is not JSON yields a discarded value, which the
        // next line tests.
        const OrderedJson parsed = OrderedJson::parse(payload.get_ref<const std::string&>(), nullptr, false);
        if (parsed.is_discarded()) return false;  // not JSON: not about any task
        return touches(parsed, id);
    } catch (const std::exception& error) {
        // The announcement comes from outside: whatever fails to read in it is dropped here.
        logLine("github", QStringLiteral("ignored a GitHub activity payload: %1").arg(QString::fromUtf8(error.what())));
        return false;
    }
}

const FutureProviderFamily<GithubTaskDevelopment, TaskKey> githubTaskDevelopmentProvider(
    [](Ref ref, TaskKey key) -> QCoro::Task<GithubTaskDevelopment> {
        (void)ref.watch(projectRoomProvider(key.projectId));
        const AsyncValue<SocketPtr> current = ref.watch(socketProvider);
        const SocketPtr socket = current.hasData() ? current.value() : nullptr;
        // Without a socket the data is still fetched, just not kept current by announcements.
        if (socket) {
            Clock* clock = ref.read(clockProvider);
            // Shared because the handler sets the timer and the disposal callback must cancel that
            // same one.
            auto pending = std::make_shared<TimerHandle>();
            // Subscribed before the fetch, so an announcement during loading is heard. Each
            // matching one restarts the wait: at 0, 100 and 300 ms, the reload comes at 700 ms.
            const auto handler = socket->on(wire(SocketEvent::taskDevelopmentUpdated),
                                            [pending, clock, ref, taskId = key.taskId](const OrderedJson& payload) {
                                                if (!githubActivityTouches(payload, taskId)) return;
                                                *pending = clock->singleShot(kGithubActivityQuietMs,
                                                                             [ref] { ref.invalidateSelf(); });
                                            });
            // Held weakly so that the disposal callback does not keep the client alive.
            std::weak_ptr<SocketIoClient> weak = socket;
            ref.onDispose([pending, weak, handler] {
                pending->cancel();
                if (const auto live = weak.lock()) live->off(handler);
            });
        }
        const auto api = ref.watch(githubApiProvider);
        co_return co_await api->taskDevelopment(key.taskId);
    },
    ProviderOptions{.name = "githubTaskDevelopmentProvider"});

}  // namespace tallowen
