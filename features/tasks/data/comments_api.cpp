/*
 * Reads and writes a task's comments over REST. Unlike task attachments, which go to blob storage,
 * a comment's files travel inside the JSON body that createBody builds, so a comment and its files
 * arrive in one request. Creating a comment returns the one read from the service's reply, while
 * reacting and removing return nothing, so a caller that shows the list has to update it itself.
 */
#include "features/tasks/data/comments_api.h"

#include "core/json/record_json.h"
#include "core/network/api_call.h"
#include "core/network/api_envelope.h"
#include "core/network/http_client.h"
#include "core/network/network_providers.h"
#include "core/utils/files.h"

namespace tallowen {

const Provider<std::shared_ptr<CommentsApi>> commentsApiProvider(
    [](Ref ref) { return std::make_shared<CommentsApi>(ref.watch(dioProvider)); },
    ProviderOptions{.autoDispose = false, .name = "commentsApiProvider"});

QCoro::Task<QList<TaskComment>> CommentsApi::list(QString taskId) const {
    const HttpResponse reply = co_await apiCall(
        client_, "GET", QStringLiteral("/api/v1/task-comments/") + encodePathSegment(taskId));
    co_return readEach<TaskComment>(ApiEnvelope::bodyList(reply));
}

// Each file is read whole and encoded in memory. Base64 turns 3 bytes into 4 characters and a
// QString takes 2 bytes per character, so a 3 MB file needs about 8 MB as text before the body is
// even assembled. Keep this in mind before allowing larger or more files.
QByteArray CommentsApi::createBody(const QList<CommentMention>& mentions, const QString& projectId,
                                   const QString& taskId, const QString& content,
                                   const QList<PickedFile>& files) {
    JsonObjectWriter body;
    body.set("task_id", taskId).set("content", content.trimmed());
    body.setArray("mentions", mentions, [](const CommentMention& mention) {
        JsonObjectWriter item;
        item.set("team_member_id", mention.teamMemberId).set("name", mention.name);
        return std::move(item).take();
    });
    body.setArray("attachments", files, [&](const PickedFile& file) {
        const QString name = file.fileName();
        const QString type = Files::mimeType(name, file.mimeType.value_or(QString()));
        // This `content` is the file's bytes and hides the comment text of the same name within
        // the lambda.
        const QByteArray content = file.readAll();
        JsonObjectWriter item;
        // Builds a data URL: a text/plain file holding "Hi" becomes "data:text/plain;base64,SGk=".
        item.set("file", QStringLiteral("data:") + type + QStringLiteral(";base64,") +
                             QString::fromLatin1(content.toBase64()));
        // The size is the file's own length, not that of the encoded text: 2 for the file holding
        // "Hi", though 4 characters are sent.
        item.set("file_name", name)
            .set("size", file.length())
            .set("project_id", projectId)
            .set("task_id", taskId);
        return std::move(item).take();
    });
    return body.toBytes();
}

QCoro::Task<TaskComment> CommentsApi::create(QList<CommentMention> mentions, QString projectId,
                                             QString taskId, QString content, QList<PickedFile> files) const {
    // Runs before the first co_await, so all files are read and encoded in one go without
    // suspending.
    QByteArray body = createBody(mentions, projectId, taskId, content, files);
    const HttpResponse reply = co_await apiCall(client_, "POST", QStringLiteral("/api/v1/task-comments"),
                                                HttpQuery(), std::move(body));
    co_return TaskComment::fromJson(ApiEnvelope::bodyMap(reply));
}

QCoro::Task<> CommentsApi::react(QString commentId, QString taskId, ReactionType type) const {
    HttpQuery query{{QStringLiteral("reaction_type"), wireName(type)}, {QStringLiteral("task_id"), taskId}};
    co_await apiWrite(client_, "PUT",
                      QStringLiteral("/api/v1/task-comments/reaction/") + encodePathSegment(commentId),
                      std::move(query));
}

QCoro::Task<QUrl> CommentsApi::downloadUrl(CommentAttachment attachment) const {
    HttpQuery query{{QStringLiteral("id"), attachment->id}, {QStringLiteral("file"), attachment->name}};
    const HttpResponse reply =
        co_await apiCall(client_, "GET", QStringLiteral("/api/v1/task-comments/download"), std::move(query));
    co_return QUrl(record_json::textFormOf(ApiEnvelope::bodyMap(reply)["url"]));
}

QCoro::Task<> CommentsApi::remove(QString commentId, QString taskId) const {
    // Each id is encoded on its own and the slash added between them; encoding the joined text
    // would escape the separator too.
    co_await apiWrite(client_, "DELETE",
                      QStringLiteral("/api/v1/task-comments/") + encodePathSegment(commentId) + u'/' +
                          encodePathSegment(taskId));
}

}  // namespace tallowen
