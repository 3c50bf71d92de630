#include "features/project_updates/application/project_updates_controller.h"

#include <algorithm>
#include <memory>

#include "core/json/json_writer.h"
#include "core/realtime/socket_event.h"
#include "core/realtime/socket_io_client.h"
#include "core/realtime/socket_providers.h"
#include "core/utils/async.h"
#include "core/utils/debouncer.h"
#include "core/utils/errors.h"
#include "features/auth/application/auth_controller.h"
#include "features/project_updates/application/update_mentions.h"
#include "features/project_updates/data/project_updates_api.h"

namespace tallowen {

namespace {

constexpr SocketEvent kUpdateEvents[] = {
    SocketEvent::newProjectCommentReceived, SocketEvent::projectCommentReactionAdded,
    SocketEvent::projectCommentReactionRemoved, SocketEvent::projectCommentEdited,
    SocketEvent::projectCommentDeleted, SocketEvent::projectCommentPinChanged,
};

// Whether an event's payload concerns `projectId`: a payload that names no project concerns every one.
bool concerns(const OrderedJson& payload, const std::optional<QString>& projectId) {
    if (!projectId) return true;
    OrderedJson decoded = payload;
    if (payload.is_string()) {
        const std::string& text = payload.get_ref<const std::string&>();
        if (!text.empty() && text.front() == '{') {
            OrderedJson parsed = OrderedJson::parse(text, nullptr, false);
            if (!parsed.is_discarded()) decoded = std::move(parsed);
        }
    }
    if (!decoded.is_object()) return true;
    const auto found = decoded.find("project_id");
    if (found == decoded.end() || found->is_null()) return true;
    return *found == jsonOf(*projectId);
}

// Marks the project read and lets the inbox count again; any failure is dropped.
QCoro::Task<> markRead(Ref ref, std::shared_ptr<ProjectUpdatesApi> api, QString projectId) {
    try {
        co_await api->markRead(projectId);
        ref.container().invalidate(inboxConversationsProvider);
    } catch (...) {
    }
}

}  // namespace

void listenForUpdateEvents(const Ref& ref, std::function<void()> change, const std::optional<QString>& projectId) {
    const AsyncValue<SocketPtr> current = ref.watch(socketProvider);
    const SocketPtr socket = current.hasData() ? current.value() : nullptr;
    if (!socket) return;
    Clock* clock = ref.read(realtimeClockProvider);
    auto debouncer = std::make_shared<Debouncer>(*clock, kUpdateEventsQuietMs);
    auto action = std::make_shared<const std::function<void()>>(std::move(change));
    std::weak_ptr<Debouncer> weakDebouncer = debouncer;
    QList<SocketIoClient::HandlerId> handlers;
    for (const SocketEvent event : kUpdateEvents) {
        handlers.push_back(socket->on(wire(event), [weakDebouncer, action, projectId](const OrderedJson& payload) {
            if (!concerns(payload, projectId)) return;
            if (const auto live = weakDebouncer.lock()) live->call([action] { (*action)(); });
        }));
    }
    std::weak_ptr<SocketIoClient> weakSocket = socket;
    ref.onDispose([debouncer, weakSocket, handlers] {
        debouncer->cancel();
        if (const auto live = weakSocket.lock()) {
            for (const auto& handler : handlers) live->off(handler);
        }
    });
}

const AsyncNotifierProviderFamily<ProjectUpdatesController, QString> projectUpdatesProvider(
    ProviderOptions{.name = "projectUpdatesProvider"});

const FutureProviderFamily<QList<PinnedUpdate>, QString> pinnedUpdatesProvider(
    [](Ref ref, QString projectId) -> QCoro::Task<QList<PinnedUpdate>> {
        (void)ref.watch(projectUpdatesProvider(projectId));
        const auto api = ref.watch(projectUpdatesApiProvider);
        co_return co_await api->pinned(projectId);
    },
    ProviderOptions{.name = "pinnedUpdatesProvider"});

const FutureProviderFamily<QList<UpdateEdit>, QString> updateHistoryProvider(
    [](Ref ref, QString updateId) -> QCoro::Task<QList<UpdateEdit>> {
        const auto api = ref.watch(projectUpdatesApiProvider);
        co_return co_await api->history(updateId);
    },
    ProviderOptions{.name = "updateHistoryProvider"});

const FutureProviderFamily<QList<UpdatePerson>, QString> updateMentionPeopleProvider(
    [](Ref ref, QString projectId) -> QCoro::Task<QList<UpdatePerson>> {
        const auto api = ref.watch(projectUpdatesApiProvider);
        co_return co_await api->people(projectId);
    },
    ProviderOptions{.name = "updateMentionPeopleProvider"});

const FutureProvider<QList<InboxConversation>> inboxConversationsProvider(
    [](Ref ref) -> QCoro::Task<QList<InboxConversation>> {
        listenForUpdateEvents(ref, [ref] { ref.invalidateSelf(); });
        const auto api = ref.watch(projectUpdatesApiProvider);
        co_return co_await api->conversations();
    },
    ProviderOptions{.name = "inboxConversationsProvider"});

QCoro::Task<QList<ProjectUpdate>> ProjectUpdatesController::build() {
    const Ref ref = this->ref();
    const QString projectId = projectId_;
    listenForUpdateEvents(
        ref, [this] { launch("updates", reload()); }, projectId);
    const auto api = ref.read(projectUpdatesApiProvider);
    QList<ProjectUpdate> list = co_await api->list(projectId);
    launch("updates", markRead(ref, api, projectId));
    co_return list;
}

QCoro::Task<> ProjectUpdatesController::reload() {
    auto edit = begin();
    const QString projectId = projectId_;
    const auto api = ref().read(projectUpdatesApiProvider);
    const Ref ref = this->ref();
    try {
        QList<ProjectUpdate> list = co_await api->list(projectId);
        // The last reload to finish wins.
        (void)edit.state();
        edit.setData(std::move(list));
    } catch (const CancelledException&) {
        throw;
    } catch (const AppException&) {
        // The shown list stays.
    }
    launch("updates", markRead(ref, api, projectId));
}

QCoro::Task<> ProjectUpdatesController::post(QString content, QList<PickedFile> files, QList<UpdatePerson> people,
                                             std::optional<QString> replyToId) {
    auto edit = begin();
    const QString projectId = projectId_;
    const auto api = ref().read(projectUpdatesApiProvider);
    QList<UpdateUpload> uploads;
    for (const PickedFile& file : files) {
        UpdateUpload stored = co_await api->upload(projectId, file);
        uploads.push_back(std::move(stored));
    }
    QList<UpdatePerson> named = peopleNamedIn(content, people);
    co_await api->post(projectId, content, std::move(uploads), std::move(named), replyToId);
    co_await reload();
}

QCoro::Task<> ProjectUpdatesController::edit(ProjectUpdate update, QString text) {
    const QString stored = withMentionPlaceholders(text.trimmed(), update->mentions);
    if (stored == update->content.trimmed()) co_return;
    auto edit = begin();
    const auto api = ref().read(projectUpdatesApiProvider);
    co_await api->edit(update->id, stored);
    co_await reload();
}

QCoro::Task<> ProjectUpdatesController::remove(ProjectUpdate update) {
    auto edit = begin();
    const auto api = ref().read(projectUpdatesApiProvider);
    co_await api->remove(update->id);
    co_await reload();
}

QCoro::Task<> ProjectUpdatesController::togglePin(ProjectUpdate update) {
    auto edit = begin();
    const auto api = ref().read(projectUpdatesApiProvider);
    co_await api->setPinned(update->id, !update->pinnedAt.has_value(), projectId_);
    co_await reload();
}

QCoro::Task<> ProjectUpdatesController::toggleReaction(ProjectUpdate update, QString emoji) {
    auto edit = begin();
    const QString userId = container().read(currentUserProvider)->id;
    const QList<UpdateReaction>& reactions = update->reactions;
    const bool already = std::any_of(reactions.cbegin(), reactions.cend(), [&](const UpdateReaction& r) {
        return r->emoji == emoji && r.isBy(userId);
    });
    const auto api = ref().read(projectUpdatesApiProvider);
    co_await api->react(update->id, emoji, !already);
    co_await reload();
}

}  // namespace tallowen
