#pragma once
// The client of a software project's issues. The task detail changes a task's issue type.
#include <QCoroTask>
#include <QString>
#include <memory>
#include <utility>

#include "core/state/providers.h"

namespace tallowen {

class HttpClient;

// The issue types on the wire.
inline constexpr const char* kIssueTask = "task";
inline constexpr const char* kIssueStory = "story";
inline constexpr const char* kIssueBug = "bug";
inline constexpr const char* kIssueSubtask = "subtask";
inline constexpr const char* kIssueEpic = "epic";

// Stateless, like every API class.
class SoftwareIssuesApi {
public:
    explicit SoftwareIssuesApi(std::shared_ptr<HttpClient> client) : client_(std::move(client)) {}

    // `issueType`: one of the wire values above.
    QCoro::Task<> setType(QString projectId, QString taskId, QString issueType) const;

private:
    std::shared_ptr<HttpClient> client_;
};

// Rebuilt when the shared HTTP client is.
extern const Provider<std::shared_ptr<SoftwareIssuesApi>> softwareIssuesApiProvider;

}  // namespace tallowen
