#pragma once
// The portal project workspace's file calls that message composers and sent messages use: uploading a
// message attachment to a portal project's files, and the download address of a stored file.
#include <QCoroTask>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

#include "core/state/providers.h"
#include "core/utils/picked_file.h"

namespace tallowen {

class HttpClient;

enum class UploadProblem { blockedType, empty, tooLarge };

// The portal's general check of a file before upload: a blocked extension, an empty file, or one above
// 262,144,000 bytes, tested in that order; none when the file may go.
std::optional<UploadProblem> uploadProblem(const QString& name, qint64 size);

// Lets the owner of an upload stop it: the transfer is aborted and the file is not confirmed.
class UploadCancel {
public:
    void cancel();
    bool isCancelled() const { return m_cancelled; }
    // What stops the running transfer (set by the uploader while it sends).
    void setAbort(std::function<void()> abort) { m_abort = std::move(abort); }

private:
    bool m_cancelled = false;
    std::function<void()> m_abort;
};

class PortalProjectWorkspaceApi {
public:
    explicit PortalProjectWorkspaceApi(std::shared_ptr<HttpClient> client) : client_(std::move(client)) {}

    // Presign, PUT of the bytes to the storage address (http or https only) with progress (sent / size),
    // confirm; gives the stored file's id. A cancelled upload ends with CancelledException: before the
    // confirm, so the storage never keeps it, or, when the confirm was already on its way, without handing
    // out the id of the file the service kept.
    QCoro::Task<QString> uploadMessageFile(QString portalProjectId, PickedFile file,
                                           std::function<void(double)> progress,
                                           std::shared_ptr<UploadCancel> cancel = {}) const;
    // A short-lived address from which the stored file can be downloaded.
    QCoro::Task<QString> downloadUrl(QString fileId, std::optional<QString> version = std::nullopt) const;

private:
    std::shared_ptr<HttpClient> client_;
};

extern const Provider<std::shared_ptr<PortalProjectWorkspaceApi>> portalProjectWorkspaceApiProvider;

}  // namespace tallowen
