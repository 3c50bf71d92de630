/*
 * Turns a picked spreadsheet into a size-checked, parsed table, and later sends its text and the
 * wizard's choices to the service as one job. The reading is plain blocking code that a pool
 * thread runs for the interface. An import run settles the target project first, since the job's
 * target and the new statuses need its id, then creates the job and the statuses, and ingests
 * last. If a step throws, a project made by the run is deleted before the error goes on. The
 * record of created statuses is shared with the caller and changes only for existing projects.
 */
#include "features/imports/application/csv_import_run.h"

#include <QCoroFuture>
#include <QFile>
#include <QFileInfo>
#include <QFuture>
#include <QPromise>
#include <QStringDecoder>
#include <QThreadPool>

#include "core/state/state.h"
#include "core/utils/errors.h"
#include "features/projects/application/project_list_state.h"
#include "features/projects/data/projects_api.h"
#include "features/tasks/data/tasks_api.h"

namespace tallowen {

CsvFileRead readCsvFileNow(const PickedFile& file) {
    CsvFileRead read;
    read.fileName = file.fileName();
    if (!isCsvFileName(read.fileName)) {
        read.outcome = CsvFileRead::Outcome::notCsv;
        return read;
    }
    QByteArray bytes;
    if (file.bytes) {
        bytes = *file.bytes;
    } else {
        QFile source(file.path);
        if (!source.open(QIODevice::ReadOnly)) {
            read.outcome = CsvFileRead::Outcome::unreadable;
            return read;
        }
        // The size is asked of the open file, and the read itself stops one byte past the limit, so a file
        // that grows meanwhile is refused as well.
        if (source.size() > kCsvImportMaxBytes) {
            read.outcome = CsvFileRead::Outcome::tooLarge;
            return read;
        }
        bytes = source.read(kCsvImportMaxBytes + 1);
    }
    // Also covers bytes handed over in memory, which skip the checks above. Exactly 52,428,800
    // bytes pass; one more is refused.
    if (bytes.size() > kCsvImportMaxBytes) {
        read.outcome = CsvFileRead::Outcome::tooLarge;
        return read;
    }
    QStringDecoder decoder(QStringDecoder::Utf8);
    read.text = decoder.decode(bytes);
    // Lets go of the raw bytes before the parse, so that those read from a path don't stay in
    // memory beside the decoded text and the table.
    bytes = QByteArray();
    read.table = parseCsv(read.text);
    // Width is judged first: a header that is too wide and has no rows gives tooWide, not empty. A
    // header alone, without rows, counts as empty.
    if (read.table.headers.size() > kCsvMaxColumns)
        read.outcome = CsvFileRead::Outcome::tooWide;
    else if (read.table.headers.isEmpty() || read.table.rows.isEmpty())
        read.outcome = CsvFileRead::Outcome::empty;
    else
        read.outcome = CsvFileRead::Outcome::ok;
    if (read.outcome != CsvFileRead::Outcome::ok) {
        read.text.clear();
        read.table = CsvTable();
    }
    return read;
}

// The worker holds its own handle to the promise and its own file, so neither depends on this
// coroutine's frame.
QCoro::Task<CsvFileRead> readCsvFile(PickedFile file) {
    auto promise = std::make_shared<QPromise<CsvFileRead>>();
    QFuture<CsvFileRead> future = promise->future();
    promise->start();
    QThreadPool::globalInstance()->start([promise, file = std::move(file)] {
        promise->addResult(readCsvFileNow(file));
        promise->finish();
    });
    co_return co_await future;
}

QCoro::Task<QString> createImportProject(Container* container, QString name, QString colour, QString noStatusText) {
    const QList<ProjectStatus> statuses = co_await container->future(projectStatusesProvider);
    std::optional<ProjectStatus> status;
    for (const ProjectStatus& s : statuses) {
        if (s->isDefault) {
            status = s;
            break;
        }
    }
    if (!status && !statuses.isEmpty()) status = statuses.first();
    if (!status) throw RequestException(noStatusText);
    const auto api = container->read(projectsApiProvider);
    const QString statusId = (*status)->id;
    co_return co_await api->create(name, colour, statusId);
}

namespace {

// The project id is part of the key, so "Done" remembered for project p1 ("p1\nDone") doesn't stop
// its creation in p2.
QString createdKey(const QString& projectId, const QString& value) { return projectId + u'\n' + value; }

}  // namespace

QCoro::Task<QString> runCsvImport(Container& scope, CsvImportRequest request,
                                  std::shared_ptr<CsvCreatedStatuses> remembered) {
    Container* container = &scope;
    const auto imports = container->read(importsApiProvider);
    const auto projects = container->read(projectsApiProvider);
    const auto tasks = container->read(tasksApiProvider);
    std::optional<QString> createdProject;
    QString target;
    // The failure is kept here because a handler can't contain co_await, and the deletion below
    // has to be awaited.
    std::exception_ptr failure;
    try {
        if (request.projectId) {
            target = *request.projectId;
        } else {
            target = co_await createImportProject(container, request.projectName, request.newProjectColour,
                                                  request.noStatusText);
            createdProject = target;
        }
        const QString job = co_await imports->createCsvJob();
        co_await imports->setTarget(job, target);
        for (const auto& [value, status] : csvStatusesToCreate(request.statusMapping, request.newStatuses)) {
            const QString key = createdKey(target, value);
            // Skips only when category and name both match. If "Done" was remembered with the name
            // "Done" and the member now calls it "Finished", a status is created and replaces the
            // entry.
            if (remembered && remembered->created.value(key) == status) continue;
            // The entry is written only after the service has answered: if the third creation
            // fails, the first two are still remembered for the next run.
            co_await tasks->createStatus(status.categoryId, status.name, target);
            // A project this run created goes away on a failure, and its statuses with it.
            if (remembered && !createdProject) remembered->created.insert(key, status);
        }
        co_await imports->setOptions(job, request.importMembers);
        co_await imports->ingest(job, request.csvText, request.fields,
                                 csvStatusList(request.statusMapping, request.newStatuses), request.people);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        if (createdProject) {
            try {
                co_await projects->deleteProject(*createdProject);
            } catch (...) {  // the failure of the run is the one reported
            }
        }
        std::rethrow_exception(failure);
    }
    container->invalidate(projectsProvider);
    container->invalidate(projectListPageProvider);
    co_return target;
}

}  // namespace tallowen
