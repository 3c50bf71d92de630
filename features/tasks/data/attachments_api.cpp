/*
 * Turns attachment operations into service requests and reads the results out of the reply
 * envelope. Ids that become part of a path are encoded first; the others travel in the query or
 * the JSON body. Only the upload has steps that depend on each other: size check, presign, PUT to
 * blob storage, confirm. A throw in one step ends the chain, so the service hears a confirmation
 * only for bytes the storage accepted.
 */
#include "features/tasks/data/attachments_api.h"

#include "core/json/record_json.h"
#include "core/network/api_call.h"
#include "core/network/api_envelope.h"
#include "core/network/http_client.h"
#include "core/network/network_providers.h"
#include "core/utils/errors.h"
#include "core/utils/files.h"

namespace tallowen {

using record_json::looseInt;
using record_json::textFormOf;

const Provider<std::shared_ptr<AttachmentsApi>> attachmentsApiProvider(
    [](Ref ref) {
        return std::make_shared<AttachmentsApi>(ref.watch(dioProvider), ref.watch(storageDioProvider));
    },
    ProviderOptions{.autoDispose = false, .name = "attachmentsApiProvider"});

QCoro::Task<QList<TaskAttachment>> AttachmentsApi::forTask(QString taskId) const {
    const HttpResponse reply = co_await apiCall(
        client_, "GET", QStringLiteral("/api/v1/attachments/tasks/") + encodePathSegment(taskId));
    co_return readEach<TaskAttachment>(ApiEnvelope::bodyList(reply));
}

QCoro::Task<ProjectAttachments> AttachmentsApi::forProject(QString projectId) const {
    HttpQuery query{{QStringLiteral("index"), QStringLiteral("1")},
                    {QStringLiteral("size"), QStringLiteral("30")}};
    const HttpResponse reply = co_await apiCall(
        client_, "GET", QStringLiteral("/api/v1/attachments/project/") + encodePathSegment(projectId),
        std::move(query));
    const JsonValue body = ApiEnvelope::bodyMap(reply);
    ProjectAttachments page;
    page.items = readEach<TaskAttachment>(asJsonList(body["data"]));
    // The total can exceed the items read: a project with 45 attachments gives 30 items and a
    // total of 45.
    page.total = looseInt(body["total"]);
    co_return page;
}

QCoro::Task<> AttachmentsApi::upload(PickedFile file, BlobProgress onProgress, QString projectId,
                                     QString taskId) const {
    // The coroutine holds `this` only as a pointer. These copies keep both clients alive across
    // the awaits below even if the AttachmentsApi is destroyed during a long transfer.
    const std::shared_ptr<HttpClient> client = client_;
    const std::shared_ptr<BlobStorage> storage = storage_;
    const qint64 length = file.length();
    // The limit itself is allowed: 262,144,000 bytes pass, 262,144,001 are refused. The same
    // length is later announced in the presign and given to the PUT, so the three agree.
    if (length > kMaxTaskAttachmentBytes)
        throw RequestException(std::nullopt, QStringLiteral("FILE_TOO_LARGE"));
    const QString name = file.fileName();
    const QString mimeType = Files::mimeType(name, file.mimeType.value_or(QString()));

    JsonObjectWriter presign;
    presign.set("task_id", taskId).set("project_id", projectId).set("filename", name).set("size", length);
    presign.set("mime_type", mimeType);
    QString fileId;
    QUrl uploadUrl;
    {
        // The enclosing braces end the reply and its parsed body before the transfer starts; only
        // the file id and the address live on.
        const HttpResponse reply =
            co_await apiCall(client, "POST", QStringLiteral("/api/v1/attachments/tasks/presign"), HttpQuery(),
                             presign.toBytes());
        const JsonValue body = ApiEnvelope::bodyMap(reply);
        // No file named: fail before any byte is sent, rather than confirm a file "null".
        fileId = record_json::requireId(body["file_id"], "a file id");
        uploadUrl = QUrl(textFormOf(body["upload_url"]));
    }

    // The file is moved away here, so its name, length and type have to be read before this call.
    // The type is the one announced in the presign.
    co_await storage->put(uploadUrl, std::move(file), length, mimeType, std::move(onProgress));

    JsonObjectWriter confirm;
    // The id from the presign reply ties the confirmation to the bytes just stored.
    confirm.set("file_id", fileId).set("task_id", taskId);
    co_await apiWrite(client, "POST", QStringLiteral("/api/v1/attachments/tasks/confirm"), HttpQuery(),
                      confirm.toBytes());
}

QCoro::Task<QUrl> AttachmentsApi::downloadUrl(TaskAttachment attachment) const {
    HttpQuery query{{QStringLiteral("id"), attachment->id}, {QStringLiteral("file"), attachment->name}};
    const HttpResponse reply =
        co_await apiCall(client_, "GET", QStringLiteral("/api/v1/attachments/download"), std::move(query));
    co_return QUrl(textFormOf(ApiEnvelope::bodyMap(reply)["url"]));
}

QCoro::Task<> AttachmentsApi::remove(QString attachmentId) const {
    co_await apiWrite(client_, "DELETE",
                      QStringLiteral("/api/v1/attachments/tasks/") + encodePathSegment(attachmentId));
}

}  // namespace tallowen
