#pragma once
// Asks the service where a task or a comment lives, so that a link naming only the task or the comment can
// be opened.
#include <QCoroTask>
#include <QString>
#include <memory>
#include <utility>

#include "core/state/providers.h"

namespace tallowen {

class HttpClient;

// The task and project a comment belongs to.
struct CommentTarget {
    QString projectId;
    QString taskId;
    bool operator==(const CommentTarget&) const = default;
};

// Stateless and cheap to copy (it holds only the shared HTTP client). An id that may not go into a request
// fails with the invalid-link error (link_ids.h) before anything is sent; a reply without the ids
// fails with NotFoundException; other failures are the client's AppException.
class LinksApi {
public:
    explicit LinksApi(std::shared_ptr<HttpClient> client) : client_(std::move(client)) {}

    // GET /api/v1/tasks/info?task_id=<id>: the "project_id" of the reply's "task".
    QCoro::Task<QString> projectOfTask(QString taskId) const;
    // GET /api/v1/task-comments/resolve/<id>: the reply's "project_id" and "task_id".
    QCoro::Task<CommentTarget> taskOfComment(QString commentId) const;

private:
    std::shared_ptr<HttpClient> client_;
};

// Over the main HTTP client.
extern const Provider<std::shared_ptr<LinksApi>> linksApiProvider;
TALLOWEN_EXTERN_PROVIDER(linksApiProvider);

}  // namespace tallowen
