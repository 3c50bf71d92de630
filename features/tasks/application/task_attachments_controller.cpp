/*
 * Keeps a task's files together with its running uploads, and loads a project's files separately.
 * Both parts of the task's state are replaced as one value, so every change first reads the state
 * again and carries the other part over. Uploads and removals finish by invalidating the project's
 * files, which are a provider of their own. Cancellation passes straight through, while other
 * failures are held back until the list has been read again.
 */
#include "features/tasks/application/task_attachments_controller.h"

#include "core/utils/async.h"
#include "core/utils/errors.h"
#include "features/tasks/application/project_updates.h"
#include "features/tasks/application/task_list_controller.h"

namespace tallowen {

const AsyncNotifierProviderFamily<TaskAttachmentsController, TaskKey> taskAttachmentsProvider(
    ProviderOptions{.name = "taskAttachmentsProvider"});

const AsyncNotifierProviderFamily<ProjectFilesController, QString> projectFilesProvider(
    ProviderOptions{.name = "projectFilesProvider"});

QCoro::Task<TaskAttachmentsState> TaskAttachmentsController::build() {
    const Ref ref = this->ref();
    const TaskKey key = key_;
    // The change actions run only while this build lives, and so while this controller does.
    const auto reloadLater = [this] { launch("attachments", reload(), QStringLiteral("reload")); };
    // Both listeners are in place before the first wait, so a change announced during the load
    // also leads to a reload.
    listenForProjectUpdates(ref, key.projectId, reloadLater);
    listenForTaskUpdates(ref, key.projectId, key.taskId, SocketEvent::taskAttachmentsUpdated, reloadLater);
    const auto api = ref.watch(attachmentsApiProvider);
    QList<TaskAttachment> files = co_await api->forTask(key.taskId);
    co_return TaskAttachmentsState{std::move(files), {}};
}

QCoro::Task<> TaskAttachmentsController::reload() {
    auto edit = this->edit();
    // Read and not watched: this runs outside a build and must not add a dependency.
    const auto api = container().read(attachmentsApiProvider);
    QList<TaskAttachment> files = co_await api->forTask(key_.taskId);
    // Looked up after the wait, so uploads that started, advanced or ended during the request
    // appear as they are now.
    const AsyncValue<TaskAttachmentsState>& now = edit.state();
    QList<UploadProgress> uploading = now.hasValue() ? now.value().uploading : QList<UploadProgress>();
    edit.setData(TaskAttachmentsState{std::move(files), std::move(uploading)});
}

void TaskAttachmentsController::setUploading(Edit& edit, const QString& name, std::optional<double> progress) {
    const AsyncValue<TaskAttachmentsState>& now = edit.state();  // looks again: a reload may have come
    if (!now.hasValue()) return;
    TaskAttachmentsState next = now.value();
    // The name is the key. With a at 0.5 and b at 0.2, a report of 0.7 for a removes its old entry
    // and appends the new one, giving b, a.
    next.uploading.removeIf([&](const UploadProgress& entry) { return entry.name == name; });
    if (progress) next.uploading.push_back(UploadProgress{name, *progress});
    edit.setData(std::move(next));
}

QCoro::Task<> TaskAttachmentsController::upload(QList<PickedFile> files) {
    auto edit = this->edit();
    const TaskKey key = key_;
    const auto api = container().read(attachmentsApiProvider);
    std::exception_ptr firstError;
    for (const PickedFile& file : files) {
        const QString name = file.fileName();
        // Listed at zero before the request starts, so the file shows even if no progress is ever
        // reported.
        setUploading(edit, name, 0.0);
        // A named callback: GCC destroys temporaries of a co_await expression's call twice.
        BlobProgress onProgress = [this, &edit, name](double progress) {
            try {
                setUploading(edit, name, progress);
            } catch (const CancelledException&) {
                // The controller went away: nobody shows the progress any more.
            }
        };
        try {
            co_await api->upload(file, std::move(onProgress), key.projectId, key.taskId);
        } catch (const CancelledException&) {
            // Cancellation ends the whole batch: the remaining files are not sent and nothing is
            // reloaded.
            throw;
        } catch (...) {
            // If the second and third of three files fail, the caller gets the second one's error.
            if (!firstError) firstError = std::current_exception();
        }
        // Reached after success and failure alike, so a failed file does not stay listed as
        // uploading.
        setUploading(edit, name, std::nullopt);
    }
    // The files sent are stored: a failed read of the list is a failed refresh, not a failed upload (which
    // would invite sending them twice).
    co_await refreshAfterWrite("attachments", reload(), QStringLiteral("reloading the files after an upload"));
    // Done even when a file failed, because others of the batch may have been stored.
    container().invalidate(*projectFilesProvider(key.projectId));
    container().invalidate(*taskListProvider(key.projectId));
    if (firstError) std::rethrow_exception(firstError);
}

QCoro::Task<> TaskAttachmentsController::remove(TaskAttachment attachment) {
    auto edit = this->edit();
    const AsyncValue<TaskAttachmentsState> saved = edit.state();
    if (!saved.hasValue()) co_return;
    // Edits a copy; the state changes in one step at setData, after everything the request needs
    // has been fetched.
    TaskAttachmentsState next = saved.value();
    next.files.removeIf([&](const TaskAttachment& each) { return each->id == attachment->id; });
    const TaskKey key = key_;
    const auto api = container().read(attachmentsApiProvider);
    edit.setData(std::move(next));
    // The error is carried out of the handler because co_await is not allowed inside a catch
    // block, and the reload below has to be awaited.
    std::exception_ptr failure;
    try {
        co_await api->remove(attachment->id);
    } catch (const CancelledException&) {
        throw;
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        // The files as the service has them again; the refusal is what reaches the caller.
        co_await refreshAfterWrite("attachments", reload(), QStringLiteral("reloading the files after a refused removal"));
        std::rethrow_exception(failure);
    }
    // Reached after a successful removal; a refused one has left the project's files as they were.
    container().invalidate(*projectFilesProvider(key.projectId));
}

QCoro::Task<ProjectFiles> ProjectFilesController::build() {
    const auto api = ref().watch(attachmentsApiProvider);
    const ProjectAttachments page = co_await api->forProject(projectId_);
    // Always page 1; the total comes from the service and may exceed the number of items held
    // here.
    co_return ProjectFiles{page.items, 1, page.total};
}

}  // namespace tallowen
