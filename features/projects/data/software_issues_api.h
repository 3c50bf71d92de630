#pragma once
// The client of a software project's issues. The task detail changes a task's issue type.
#include <QCoroTask>
#include <QString>
#include <memory>
#include <optional>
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

// A new issue of the create-issue dialog. An issue of type "subtask" goes under `parentTaskId` and never
// into a phase; any other type never has a parent.
struct NewIssue {
    QString name;
    std::optional<QString> description;
    QString issueType = QString::fromLatin1(kIssueTask);
    std::optional<QString> assigneeId;
    std::optional<QString> epicId;
    std::optional<double> storyPoints;
    std::optional<QString> phaseId;
    std::optional<QString> statusId;
    std::optional<QString> parentTaskId;
};

// Stateless, like every API class.
class SoftwareIssuesApi {
public:
    explicit SoftwareIssuesApi(std::shared_ptr<HttpClient> client) : client_(std::move(client)) {}

    // The new task's key ("task_key" of the reply), none when the reply has no key or an empty one.
    QCoro::Task<std::optional<QString>> create(QString projectId, NewIssue issue) const;
    // `issueType`: one of the wire values above.
    QCoro::Task<> setType(QString projectId, QString taskId, QString issueType) const;

private:
    std::shared_ptr<HttpClient> client_;
};

// Rebuilt when the shared HTTP client is.
extern const Provider<std::shared_ptr<SoftwareIssuesApi>> softwareIssuesApiProvider;
TALLOWEN_EXTERN_PROVIDER(softwareIssuesApiProvider);

}  // namespace tallowen
