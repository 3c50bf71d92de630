/*
 * Turns messages on the realtime socket into awaitable commands that end with a reply or an
 * exception; emitEvent alone just sends. A command obtains a connected socket, registers what
 * listens for the answer, sends, starts a timer and suspends on an Outcome. Whichever of reply,
 * refusal, acknowledgement or timer settles it first wins. Replies on an event can concern other
 * clients' changes, so callers pass an accept test that picks out their own. Handlers and timers
 * hold the Outcome weakly: the running command keeps it alive, and they do nothing once it has
 * ended.
 */
#include "core/realtime/socket_commands.h"

#include <QCoreApplication>
#include <coroutine>

#include "core/json/json_reader.h"
#include "core/json/json_writer.h"
#include "core/utils/errors.h"
#include "core/utils/log.h"

namespace tallowen {

namespace {

// The outcome of one open command, completed once by a reply, an acknowledgement or a timer.
struct Outcome {
    // Set by the first complete or fail; later calls return early, so a late reply cannot replace
    // a time-out that the command is about to report.
    bool done = false;
    OrderedJson value;
    std::exception_ptr error;
    // Null until the command suspends. If the outcome settles earlier, for example by an answer
    // delivered inside send, finish has nothing to resume and await_ready lets the command go on
    // without suspending.
    std::coroutine_handle<> waiter;
    TimerHandle timeout;
    TimerHandle grace;

    void complete(OrderedJson result) {
        if (done) return;
        value = std::move(result);
        finish();
    }
    template <class E>
    void fail(E exception) {
        if (done) return;
        error = std::make_exception_ptr(std::move(exception));
        finish();
    }

private:
    void finish() {
        done = true;
        timeout.cancel();
        grace.cancel();
        if (!waiter) return;
        // Resume on the next turn of the event loop, never inside the socket's or the clock's callback.
        std::weak_ptr<Outcome> weak = self;
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [weak] {
                // Between queueing and this turn the command may have ended and freed the outcome,
                // or its awaiter may have cleared the handle; both cases are skipped. The exchange
                // empties the handle before resuming, so it cannot be resumed twice.
                const auto outcome = weak.lock();
                if (!outcome) return;
                if (auto handle = std::exchange(outcome->waiter, {})) handle.resume();
            },
            Qt::QueuedConnection);
    }

public:
    // Weak, because a shared pointer to itself would keep the outcome alive for good. makeOutcome
    // must fill it in: without it the queued call finds nothing and a suspended command is not
    // resumed.
    std::weak_ptr<Outcome> self;
};

std::shared_ptr<Outcome> makeOutcome() {
    auto outcome = std::make_shared<Outcome>();
    outcome->self = outcome;
    return outcome;
}

struct OutcomeAwaiter {
    explicit OutcomeAwaiter(std::shared_ptr<Outcome> o) : outcome(std::move(o)) {}
    std::shared_ptr<Outcome> outcome;
    OutcomeAwaiter(OutcomeAwaiter&& other) noexcept : outcome(std::move(other.outcome)) {}
    OutcomeAwaiter(const OutcomeAwaiter&) = delete;
    OutcomeAwaiter& operator=(const OutcomeAwaiter&) = delete;
    // Also runs when the coroutine is destroyed while suspended; clearing the handle keeps a
    // queued call from resuming a freed frame. A moved-from awaiter holds no outcome and skips
    // this.
    ~OutcomeAwaiter() {
        if (outcome) outcome->waiter = {};
    }
    bool await_ready() const noexcept { return outcome->done; }
    void await_suspend(std::coroutine_handle<> handle) { outcome->waiter = handle; }
    OrderedJson await_resume() const {
        if (outcome->error) std::rethrow_exception(outcome->error);
        return outcome->value;
    }
};

// Removes a socket handler when the command ends, however it ends.
class HandlerScope {
public:
    HandlerScope(SocketPtr socket, SocketIoClient::HandlerId id) : socket_(std::move(socket)), id_(id) {}
    HandlerScope(const HandlerScope&) = delete;
    HandlerScope& operator=(const HandlerScope&) = delete;
    ~HandlerScope() {
        // An id of 0 stands for no handler, as when a request names no error event.
        if (socket_ && id_) socket_->off(id_);
    }

private:
    SocketPtr socket_;
    SocketIoClient::HandlerId id_;
};

// The value under `key` of a map; null when the reply is no map or lacks the key.
const OrderedJson* valueAt(const OrderedJson& map, const char* key) {
    if (!map.is_object()) return nullptr;
    const auto it = map.find(key);
    return it == map.end() ? nullptr : &*it;
}

// Ids are compared as JSON values: the number 5 is not the text "5", so a reply about another record whose
// id merely prints the same never answers a request.
bool valueEquals(const OrderedJson& map, const char* key, const OrderedJson& expected) {
    const OrderedJson* value = valueAt(map, key);
    return value && *value == expected;
}

std::optional<QString> textAt(const OrderedJson& map, const char* key) {
    if (!map.is_object()) return std::nullopt;
    const auto it = map.find(key);
    if (it == map.end() || !it->is_string()) return std::nullopt;
    return QString::fromStdString(it->get<std::string>());
}

bool isTrue(const OrderedJson& map, const char* key) {
    if (!map.is_object()) return false;
    const auto it = map.find(key);
    return it != map.end() && it->is_boolean() && it->get<bool>();
}

// Whether a refusal names the task or project that the request is about. Broadcast refusals of other
// clients' edits carry their own ids and must not fail this request.
bool refusalNamesRequest(const OrderedJson& refusal, const OrderedJson& payload) {
    // With task_id "t1" in the payload, a refusal with task_id "t1", or with id "t1" and no
    // task_id, matches. One with task_id "t2" does not fall back to its id; only project_id can
    // still match it. A payload with neither key matches nothing here, which leaves the decision
    // to the accept test.
    for (const char* key : {"task_id", "project_id"}) {
        const OrderedJson* mine = valueAt(payload, key);
        if (!mine || mine->is_null()) continue;
        if (const OrderedJson* theirs = valueAt(refusal, key)) {
            if (*theirs == *mine) return true;
        } else if (valueEquals(refusal, "id", *mine)) {
            return true;
        }
    }
    return false;
}

SocketCommands::Accept idEquals(const QString& id) {
    return [expected = jsonOf(id)](const OrderedJson& reply) { return valueEquals(reply, "id", expected); };
}

}  // namespace

bool SocketCommands::fieldEquals(const OrderedJson& reply, const char* key, const OrderedJson& expected) {
    return valueEquals(reply, key, expected);
}

bool SocketCommands::hasField(const OrderedJson& reply, const char* key) {
    return valueAt(reply, key) != nullptr;
}

std::optional<QString> SocketCommands::textField(const OrderedJson& reply, const char* key) {
    return textAt(reply, key);
}

OrderedJson SocketCommands::decodeReply(const OrderedJson& raw) {
    if (!raw.is_string()) return raw;
    const std::string& textValue = raw.get_ref<const std::string&>();
    // Only a text that opens with a brace or bracket is parsed. Any other text, "null" included,
    // stays a text and so does not count as an empty reply; a text that fails to parse is passed
    // on unchanged too.
    if (textValue.empty() || (textValue.front() != '{' && textValue.front() != '[')) return raw;
    try {
        const JsonDocument document = JsonDocument::parse(std::string_view(textValue));
        return toOrderedJson(document.root());
    } catch (const std::exception&) {
        return raw;
    }
}

QCoro::Task<SocketPtr> SocketCommands::connectedSocket() {
    SocketPtr socket = co_await socket_();
    if (!socket || !socket->isConnected()) throw NetworkException();
    co_return socket;
}

// Sends one event and waits for the first reply that the accept test takes. Replies it turns down
// are ignored and the wait goes on. Ends with NetworkException when there is no connection,
// sending fails or time runs out, with RequestException on a refusal, and with ServerException
// when only an empty reply came.
QCoro::Task<OrderedJson> SocketCommands::request(SocketEvent event, OrderedJson payload, bool encode, Accept accept,
                                                 RequestOptions options) {
    const QString replyName = wire(options.replyOn.value_or(event));
    // Read before the first suspension: after it nothing of this object is touched.
    Clock* clock = &clock_;
    const SocketPtr socket = co_await connectedSocket();
    auto outcome = makeOutcome();
    std::weak_ptr<Outcome> weak = outcome;

    const auto onReply = [weak, clock, accept, payload, replyName](const OrderedJson& raw) {
        const auto open = weak.lock();
        if (!open || open->done) return;
        const OrderedJson reply = decodeReply(raw);
        if (reply.is_null()) {
            // An empty reply says neither yes nor no, so it only starts the grace timer. A real
            // reply within that time still settles the command; further empty replies do not
            // extend it.
            if (!open->grace.isActive()) {
                open->grace = clock->singleShot(emptyReplyGraceMs, [weak] {
                    if (const auto o = weak.lock()) o->fail(ServerException());
                });
            }
            return;
        }
        if (isTrue(reply, "error")) {
            // A refusal may lack the fields that the accept test looks at, so the ids in the
            // payload are compared as well. A refusal that matches neither way is left to whoever
            // it concerns.
            if (accept(reply) || refusalNamesRequest(reply, payload)) {
                open->fail(RequestException(textAt(reply, "message")));
            }
            return;
        }
        if (accept(reply)) open->complete(reply);
    };
    // Registered before sending, so that a reply cannot slip past. The scopes remove the handlers
    // on each way out, including the throw when sending fails.
    const HandlerScope replyScope(socket, socket->on(replyName, onReply));

    SocketIoClient::HandlerId errorId = 0;
    if (options.errorEvent) {
        errorId = socket->on(*options.errorEvent, [weak, accept](const OrderedJson& raw) {
            const auto open = weak.lock();
            if (!open || open->done) return;
            const OrderedJson reply = decodeReply(raw);
            // Unlike the reply event, this one needs no "error" flag, but the accept test must
            // recognise the object; the payload's ids are not consulted.
            if (!reply.is_object() || !accept(reply)) return;
            const auto messageIt = reply.find("message");
            // "error" is read only when the key "message" is absent. A message that is present but
            // no text, such as null, gives an exception without a text.
            const OrderedJson& message = messageIt != reply.end() ? *messageIt : reply.value("error", OrderedJson());
            open->fail(RequestException(message.is_string() ? std::optional(QString::fromStdString(
                                                                  message.get<std::string>()))
                                                            : std::nullopt));
        });
    }
    const HandlerScope errorScope(socket, errorId);

    // Encoded, the payload travels as one JSON text; otherwise as the JSON value itself.
    const OrderedJson sent = encode ? OrderedJson(toJsonBytes(payload).toStdString()) : payload;
    if (!socket->send(wire(event), sent)) throw NetworkException();
    // Started after sending, so the time spent waiting for the socket does not count against the
    // reply.
    outcome->timeout = clock->singleShot(timeoutMs, [weak] {
        if (const auto o = weak.lock()) o->fail(NetworkException());
    });
    co_return co_await OutcomeAwaiter(outcome);
}

QCoro::Task<OrderedJson> SocketCommands::requestMap(SocketEvent event, OrderedJson payload, Accept accept,
                                                    RequestOptions options, bool encode) {
    const QString name = wire(options.replyOn.value_or(event));
    // Wraps the caller's test so that it sees maps only, and callers may use find on the result.
    // An empty reply does not get this far: request handles it before asking the test.
    Accept mapAccept = [accept, name](const OrderedJson& reply) {
        if (!reply.is_object()) {
            logLine(log_area::socket, QStringLiteral("dropped a reply on %1 that is not a map").arg(name));
            return false;
        }
        return accept(reply);
    };
    co_return co_await request(event, std::move(payload), encode, std::move(mapAccept), std::move(options));
}

// For events answered through the acknowledgement of this very message, so no accept test or
// handler is needed. Only a boolean true under "success" counts; any other acknowledgement, an
// empty one included, becomes a RequestException with the "error" text if there is one.
QCoro::Task<> SocketCommands::requestAck(SocketEvent event, OrderedJson payload) {
    Clock* clock = &clock_;  // read before the first suspension, as in request
    const SocketPtr socket = co_await connectedSocket();
    auto outcome = makeOutcome();
    std::weak_ptr<Outcome> weak = outcome;
    const bool sent = socket->send(wire(event), toJsonBytes(payload).toStdString(), [weak](const OrderedJson& ack) {
        const auto open = weak.lock();
        if (!open) return;
        if (isTrue(ack, "success")) {
            open->complete(ack);
        } else {
            open->fail(RequestException(textAt(ack, "error")));
        }
    });
    if (!sent) throw NetworkException();
    outcome->timeout = clock->singleShot(timeoutMs, [weak] {
        if (const auto o = weak.lock()) o->fail(NetworkException());
    });
    co_await OutcomeAwaiter(outcome);
}

QCoro::Task<> SocketCommands::emitEvent(SocketEvent event, OrderedJson payload) {
    const SocketPtr socket = co_await socket_();
    // Without a connection the event is dropped silently, and the result of send is not reported
    // either; use this only where a lost event does no harm.
    if (socket && socket->isConnected()) socket->send(wire(event), payload);
}

QCoro::Task<> SocketCommands::setProjectStatus(QString projectId, QString statusId) {
    OrderedJson payload = {{"project_id", jsonOf(projectId)}, {"status_id", jsonOf(statusId)}};
    co_await requestMap(SocketEvent::projectStatusChange, std::move(payload), idEquals(projectId));
}

QCoro::Task<> SocketCommands::setProjectHealth(QString projectId, QString healthId) {
    OrderedJson payload = {{"project_id", jsonOf(projectId)}, {"health_id", jsonOf(healthId)}};
    co_await requestMap(SocketEvent::projectHealthChange, std::move(payload), idEquals(projectId));
}

QCoro::Task<> SocketCommands::setProjectCategory(QString projectId, QString categoryId) {
    OrderedJson payload = {
        {"project_id", jsonOf(projectId)}, {"category_id", jsonOf(categoryId)}, {"is_update", true}};
    co_await requestMap(SocketEvent::projectCategoryChange, std::move(payload), idEquals(projectId));
}

QCoro::Task<> SocketCommands::setProjectDate(QString projectId, QString date, bool start) {
    OrderedJson payload = {{"project_id", jsonOf(projectId)},
                           {start ? "start_date" : "end_date", jsonOf(date)}};
    // The flag picks both the payload key and the event, which must stay in step.
    co_await requestAck(start ? SocketEvent::projectStartDateChange : SocketEvent::projectEndDateChange,
                        std::move(payload));
}

QCoro::Task<OrderedJson> SocketCommands::setProjectSubscribed(QString projectId, bool subscribe,
                                                              QString teamMemberId, QString userId) {
    OrderedJson payload = {{"project_id", jsonOf(projectId)},
                           {"user_id", jsonOf(userId)},
                           {"team_member_id", jsonOf(teamMemberId)},
                           {"mode", subscribe ? 0 : 1}};
    // The reply is the project's subscriber list. Other clients' changes arrive on the same event, so
    // take only a list about this project (no entry names another one) that shows this change made.
    Accept accept = [project = jsonOf(projectId), subscribe, member = jsonOf(teamMemberId),
                     user = jsonOf(userId)](const OrderedJson& reply) {
        if (!reply.is_array()) return false;
        bool listed = false;
        for (const OrderedJson& entry : reply) {
            const OrderedJson* entryProject = valueAt(entry, "project_id");
            // One entry about another project rules out the whole list; an entry without a
            // project_id is let through.
            if (entryProject && *entryProject != project) return false;
            const OrderedJson* entryMember = valueAt(entry, "team_member_id");
            // The user id decides only for entries that carry no team_member_id; a different
            // member id is not overruled by an equal user id.
            if ((entryMember && *entryMember == member) || (!entryMember && valueEquals(entry, "user_id", user))) {
                listed = true;
            }
        }
        // Subscribing member "m1" needs a list with "m1" in it. Unsubscribing needs one without,
        // so an empty list, where listed stays false, completes an unsubscribe but not a
        // subscribe.
        return listed == subscribe;
    };
    // Calls request directly, since requestMap would drop the reply for being an array.
    co_return co_await request(SocketEvent::projectSubscribersChange, std::move(payload), false, std::move(accept));
}

// A reply about this task may still say that the change was held back, so it is examined before it
// is returned. Both cases become a RequestException with a code that callers can tell apart.
QCoro::Task<OrderedJson> SocketCommands::changeTaskStatus(QString taskId, QString statusId,
                                                          std::optional<QString> parentTaskId, QString teamId) {
    OrderedJson payload = {{"task_id", jsonOf(taskId)},
                           {"status_id", jsonOf(statusId)},
                           {"parent_task", parentTaskId ? jsonOf(*parentTaskId) : OrderedJson()},
                           {"team_id", jsonOf(teamId)}};
    OrderedJson reply = co_await requestMap(SocketEvent::taskStatusChange, std::move(payload), idEquals(taskId));
    const auto deps = reply.find("completed_deps");
    // Only an explicit false blocks; a reply without the field, or with another type in it,
    // passes.
    if (deps != reply.end() && deps->is_boolean() && !deps->get<bool>()) {
        throw RequestException(std::nullopt, QStringLiteral("DEPENDENCIES_INCOMPLETE"));
    }
    if (isTrue(reply, "phase_guard_blocked")) {
        // The first argument, elsewhere the service's message, here carries the assignee's name,
        // or none when the reply has no such text.
        throw RequestException(textAt(reply, "phase_assignee_name"), QStringLiteral("PHASE_GUARD"));
    }
    co_return reply;
}

const Provider<std::shared_ptr<SocketCommands>> socketCommandsProvider(
    [](Ref ref) {
        Container* container = &ref.container();
        Clock* clock = ref.watch(realtimeClockProvider);
        return std::make_shared<SocketCommands>(
            [container]() -> QCoro::Task<SocketPtr> { co_return co_await container->future(socketProvider); },
            *clock);
    },
    ProviderOptions{.name = "socketCommandsProvider"});

}  // namespace tallowen
