#pragma once
// The REST client of task attachments: the files of a task and of a project, uploads straight to blob
// storage, download addresses and deletion.
#include <QCoroTask>
#include <QList>
#include <QString>
#include <QUrl>
#include <memory>

#include "core/network/blob_storage.h"
#include "core/state/providers.h"
#include "core/utils/picked_file.h"
#include "features/tasks/data/task_attachment.h"

namespace tallowen {

class HttpClient;

// The first page of a project's attachments with the number of them all.
struct ProjectAttachments {
    QList<TaskAttachment> items;
    int total = 0;

    bool operator==(const ProjectAttachments&) const = default;
};

// The largest task attachment accepted: 250 MiB.
inline constexpr qint64 kMaxTaskAttachmentBytes = 262'144'000;

// Holds the shared HTTP client (service calls) and the storage client (the PUT of the bytes); stateless.
// Every service reply goes through the envelope rules, also where nothing is read from it.
class AttachmentsApi {
public:
    AttachmentsApi(std::shared_ptr<HttpClient> client, std::shared_ptr<BlobStorage> storage)
        : client_(std::move(client)), storage_(std::move(storage)) {}

    QCoro::Task<QList<TaskAttachment>> forTask(QString taskId) const;
    // Always the first page of 30.
    QCoro::Task<ProjectAttachments> forProject(QString projectId) const;
    // Uploads the file to the task: a file over 262,144,000 bytes is refused at once with RequestException
    // "FILE_TOO_LARGE" (nothing is sent); else the service hands out an upload address, the file is
    // streamed there (`onProgress` hears the share sent) and the upload is confirmed. A failed PUT is not
    // confirmed.
    QCoro::Task<> upload(PickedFile file, BlobProgress onProgress, QString projectId, QString taskId) const;
    QCoro::Task<QUrl> downloadUrl(TaskAttachment attachment) const;
    QCoro::Task<> remove(QString attachmentId) const;

private:
    std::shared_ptr<HttpClient> client_;
    std::shared_ptr<BlobStorage> storage_;
};

// Rebuilt when either client is.
extern const Provider<std::shared_ptr<AttachmentsApi>> attachmentsApiProvider;
TALLOWEN_EXTERN_PROVIDER(attachmentsApiProvider);

}  // namespace tallowen
