#pragma once
// The REST client of task comments: the list, posting with mentions and files, reactions, download
// addresses of attached files, and deletion.
#include <QCoroTask>
#include <QList>
#include <QString>
#include <QUrl>
#include <memory>

#include "core/state/providers.h"
#include "core/utils/picked_file.h"
#include "features/tasks/data/task_comment.h"

namespace tallowen {

class HttpClient;

// A person mentioned in a comment.
struct CommentMention {
    QString name;
    QString teamMemberId;

    bool operator==(const CommentMention&) const = default;
};

// Stateless: every operation is one request through the shared HTTP client, and every reply goes through
// the envelope rules (a "done": false reply raises RequestException), also where nothing is read from it.
class CommentsApi {
public:
    explicit CommentsApi(std::shared_ptr<HttpClient> client) : client_(std::move(client)) {}

    // In the service's order.
    QCoro::Task<QList<TaskComment>> list(QString taskId) const;
    // Posts the content (trimmed) with the mentions and the files, each file's whole content sent inline
    // as a Base64 data address. The caller checks the files' sizes first.
    QCoro::Task<TaskComment> create(QList<CommentMention> mentions, QString projectId, QString taskId,
                                    QString content, QList<PickedFile> files = {}) const;
    QCoro::Task<> react(QString commentId, QString taskId, ReactionType type) const;
    QCoro::Task<QUrl> downloadUrl(CommentAttachment attachment) const;
    QCoro::Task<> remove(QString commentId, QString taskId) const;

    // The body of `create`, exactly as sent (reads the files).
    static QByteArray createBody(const QList<CommentMention>& mentions, const QString& projectId,
                                 const QString& taskId, const QString& content,
                                 const QList<PickedFile>& files);

private:
    std::shared_ptr<HttpClient> client_;
};

extern const Provider<std::shared_ptr<CommentsApi>> commentsApiProvider;
TALLOWEN_EXTERN_PROVIDER(commentsApiProvider);

}  // namespace tallowen
