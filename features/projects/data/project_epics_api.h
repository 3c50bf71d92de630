#pragma once
// The client of a software project's epics. The task detail moves a task into an epic or out of it.
#include <QCoroTask>
#include <QString>
#include <memory>
#include <optional>
#include <utility>

#include "core/state/providers.h"

namespace tallowen {

class HttpClient;

// Stateless, like every API class.
class ProjectEpicsApi {
public:
    explicit ProjectEpicsApi(std::shared_ptr<HttpClient> client) : client_(std::move(client)) {}

    // Puts the task into the epic; none takes it out of its epic.
    QCoro::Task<> assign(QString projectId, QString taskId, std::optional<QString> epicId) const;

private:
    std::shared_ptr<HttpClient> client_;
};

// Rebuilt when the shared HTTP client is.
extern const Provider<std::shared_ptr<ProjectEpicsApi>> projectEpicsApiProvider;

}  // namespace tallowen
