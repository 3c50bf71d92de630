#pragma once
// The files of one task with the uploads in progress, and the files of a whole project.
#include <QCoroTask>
#include <QList>
#include <QString>
#include <optional>

#include "core/state/state.h"
#include "core/utils/picked_file.h"
#include "features/tasks/data/attachments_api.h"
#include "features/tasks/data/task_attachment.h"
#include "features/tasks/data/task_key.h"

namespace tallowen {

// An upload of this task in progress.
struct UploadProgress {
    QString name;
    double progress = 0;  // 0 to 1

    bool operator==(const UploadProgress&) const = default;
};

struct TaskAttachmentsState {
    QList<TaskAttachment> files;        // in the service's order
    QList<UploadProgress> uploading;  // in memory only

    bool operator==(const TaskAttachmentsState&) const = default;
};

class TaskAttachmentsController : public AsyncNotifier<TaskAttachmentsState> {
public:
    explicit TaskAttachmentsController(TaskKey key) : key_(std::move(key)) {}

    // The files are read again 600 ms after the last change announcement of the project, or of the task's
    // files ("90"); the uploads in progress stay listed meanwhile.
    QCoro::Task<TaskAttachmentsState> build() override;

    // Uploads the files one after the other, each listed among the uploads with its progress while it is
    // sent. A file's failure does not stop the others: the first error is raised after the last file,
    // once the files are read again and the project's files and task list were told to reload.
    QCoro::Task<> upload(QList<PickedFile> files);
    // Gone from the list at once; when the service refuses, the list is read again from the service and the
    // error reaches the caller. Nothing happens while no list is loaded.
    QCoro::Task<> remove(TaskAttachment attachment);

    const TaskKey& key() const { return key_; }

private:
    // Reads the files again and keeps the uploads in progress.
    QCoro::Task<> reload();
    // Lists `name` with `progress` last among the uploads, or takes it off without a progress. Nothing
    // happens while no list is loaded; CancelledException once the controller is gone.
    void setUploading(Edit& edit, const QString& name, std::optional<double> progress);

    TaskKey key_;
};

// By (project id, task id); disposed when nothing watches it.
extern const AsyncNotifierProviderFamily<TaskAttachmentsController, TaskKey> taskAttachmentsProvider;
TALLOWEN_EXTERN_ASYNC_NOTIFIER_FAMILY(taskAttachmentsProvider);

struct ProjectFiles {
    QList<TaskAttachment> items;
    int page = 1;
    int total = 0;

    bool operator==(const ProjectFiles&) const = default;
};

// The first page of a project's files with the number of them all.
class ProjectFilesController : public AsyncNotifier<ProjectFiles> {
public:
    explicit ProjectFilesController(QString projectId) : projectId_(std::move(projectId)) {}
    QCoro::Task<ProjectFiles> build() override;

private:
    QString projectId_;
};

// By project id; disposed when nothing watches it.
extern const AsyncNotifierProviderFamily<ProjectFilesController, QString> projectFilesProvider;
TALLOWEN_EXTERN_ASYNC_NOTIFIER_FAMILY(projectFilesProvider);

}  // namespace tallowen
