#include "features/todo/data/todo_api.h"

#include "core/json/iso_date.h"
#include "core/json/json_writer.h"
#include "core/network/api_call.h"
#include "core/network/api_envelope.h"
#include "core/network/http_client.h"
#include "core/network/network_providers.h"

namespace tallowen {

namespace {

const QString kTodoList = QStringLiteral("/api/v1/todo-list");

}  // namespace

const Provider<std::shared_ptr<TodoApi>> todoApiProvider(
    [](Ref ref) { return std::make_shared<TodoApi>(ref.watch(dioProvider)); },
    ProviderOptions{.autoDispose = false, .name = "todoApiProvider"});

QCoro::Task<QList<Todo>> TodoApi::list() const {
    HttpQuery query{{QStringLiteral("showCompleted"), QStringLiteral("true")}};
    const HttpResponse reply = co_await apiCall(client_, "GET", kTodoList, std::move(query));
    co_return readEach<Todo>(ApiEnvelope::bodyList(reply));
}

// The bounds are taken by value, as are the arguments of the other calls: a coroutine keeps its
// own copies, whereas a reference could dangle once it suspends.
QCoro::Task<QList<Todo>> TodoApi::listBetween(QDateTime start, QDateTime end) const {
    HttpQuery query{{QStringLiteral("startDate"), formatIsoUtc(start)}, {QStringLiteral("endDate"), formatIsoUtc(end)}};
    const HttpResponse reply = co_await apiCall(client_, "GET", QStringLiteral("/api/v1/home/personal-tasks"), std::move(query));
    co_return readEach<Todo>(ApiEnvelope::bodyList(reply));
}

QCoro::Task<> TodoApi::create(QString name) const {
    JsonObjectWriter body;
    body.set("name", name.trimmed());
    co_await apiWrite(client_, "POST", kTodoList, HttpQuery(), body.toBytes());
}

QCoro::Task<> TodoApi::setDone(QString id, bool done) const {
    JsonObjectWriter body;
    body.set("done", done);
    // The id is encoded so that a character such as a slash stays within its one path segment.
    co_await apiWrite(client_, "PUT", kTodoList + QStringLiteral("/status/") + encodePathSegment(id), HttpQuery(),
                      body.toBytes());
}

// Unlike setDone, this goes to the Home endpoint, carries the id in the body and can only complete
// a to-do, not reopen it.
QCoro::Task<> TodoApi::markDone(QString id) const {
    JsonObjectWriter body;
    body.set("id", id);
    co_await apiWrite(client_, "PUT", QStringLiteral("/api/v1/home/update-personal-task"), HttpQuery(), body.toBytes());
}

QCoro::Task<> TodoApi::rename(Todo todo, QString name) const {
    JsonObjectWriter body;
    body.set("name", name.trimmed()).setOptional("description", todo->description).set("done", todo->done);
    co_await apiWrite(client_, "PUT", kTodoList + u'/' + encodePathSegment(todo->id), HttpQuery(), body.toBytes());
}

QCoro::Task<> TodoApi::remove(QString id) const {
    co_await apiWrite(client_, "DELETE", kTodoList + u'/' + encodePathSegment(id));
}

}  // namespace tallowen
