#pragma once
// The REST client of the personal to-do list. Stateless; every reply goes through the envelope rules.
#include <QCoroTask>
#include <QDateTime>
#include <QList>
#include <QString>
#include <memory>

#include "core/state/providers.h"
#include "features/todo/data/todo.h"

namespace tallowen {

class HttpClient;

class TodoApi {
public:
    explicit TodoApi(std::shared_ptr<HttpClient> client) : client_(std::move(client)) {}
    virtual ~TodoApi() = default;

    // Every to-do of the member, open and done, in the service's order.
    virtual QCoro::Task<QList<Todo>> list() const;
    // The to-dos of a span; both bounds go out as UTC instants with milliseconds.
    virtual QCoro::Task<QList<Todo>> listBetween(QDateTime start, QDateTime end) const;
    virtual QCoro::Task<> create(QString name) const;
    virtual QCoro::Task<> setDone(QString id, bool done) const;
    virtual QCoro::Task<> markDone(QString id) const;
    // Sends the to-do's description and done flag with the new name.
    virtual QCoro::Task<> rename(Todo todo, QString name) const;
    virtual QCoro::Task<> remove(QString id) const;

private:
    std::shared_ptr<HttpClient> client_;
};

extern const Provider<std::shared_ptr<TodoApi>> todoApiProvider;
TALLOWEN_EXTERN_PROVIDER(todoApiProvider);

}  // namespace tallowen
