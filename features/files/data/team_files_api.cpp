/*
 * Turns the files page's actions into HTTP requests through apiCall and apiWrite and reads the
 * replies' loose JSON into typed values. The listing methods are coroutines that await a reply and
 * fill a page from it, while the link edits and removals hand back apiWrite's task directly.
 * Uploading is the one action that talks to two services: the API issues an address, the blob
 * storage takes the bytes, and the API is told when they have arrived. The providers at the end
 * build the shared client and run the listings through it, keyed by their query where they have
 * one.
 */
#include "features/files/data/team_files_api.h"

#include "core/json/record_json.h"
#include "core/network/api_call.h"
#include "core/network/api_envelope.h"
#include "core/network/http_client.h"
#include "core/network/loose_json.h"
#include "core/network/network_providers.h"
#include "core/utils/files.h"
#include "core/utils/picked_file.h"
#include "features/projects/data/planning_json.h"
#include "features/projects/data/service_address.h"

namespace tallowen {

namespace {

// Has no slash at its end, so each caller appends a part that begins with one, such as "/files" or
// "/links/".
QString projectPath(const QString& projectId) {
    return QStringLiteral("/api/v1/projects/") + encodePathSegment(projectId);
}

// Clamps before narrowing: a count of 3000000000 becomes 2147483647, where a bare cast would turn
// it into a negative number.
int looseCount(const JsonValue& value) {
    return int(std::clamp<qint64>(LooseInt::read(value), INT_MIN, INT_MAX));
}

}  // namespace

// The query is taken by value because a coroutine's frame keeps its own copy; a reference could
// dangle by the time the reply arrives and `kind` is read again.
QCoro::Task<TeamFilesPage> TeamFilesApi::page(TeamFilesQuery query) const {
    HttpQuery params = query.params();
    const HttpResponse reply = co_await apiCall(
        client_, "GET", QStringLiteral("/api/v1/team-files/") + pathSegment(query.kind), std::move(params));
    const JsonValue body = ApiEnvelope::bodyMap(reply);
    TeamFilesPage page;
    // The kind that chose the path also chooses the record type, so one of the two lists is filled
    // and the other keeps its default. The total is read the same way for both.
    if (query.kind == TeamFilesKind::links) {
        page.links = readEach<TeamLink>(planning_json::withIds(asJsonList(body["data"])));
    } else {
        page.files = readEach<TeamFile>(planning_json::withIds(asJsonList(body["data"])));
    }
    page.total = looseCount(body["total"]);
    co_return page;
}

QCoro::Task<ProjectFilesPage> TeamFilesApi::projectFiles(ProjectFilesQuery query) const {
    HttpQuery params = query.params();
    const HttpResponse reply =
        co_await apiCall(client_, "GET", projectPath(query.projectId) + QStringLiteral("/files"), std::move(params));
    const JsonValue body = ApiEnvelope::bodyMap(reply);
    ProjectFilesPage page;
    // Each entry is read together with the project's id from the query; downloadUrl and remove
    // later build a project file's path from `file.projectId`.
    page.files = mapEach(planning_json::withIds(asJsonList(body["files"])),
                         [&](const JsonValue& file) { return TeamFile::fromProjectJson(file, query.projectId); });
    page.total = looseCount(body["total"]);
    // Stays 64-bit instead of going through looseCount, which would cut a sum above 2147483647.
    page.storageUsed = LooseInt::read(body["storage_used"]);
    page.fileCount = looseCount(body["file_count"]);
    co_return page;
}

QCoro::Task<QList<Uploader>> TeamFilesApi::uploaders() const {
    // This reply is unwrapped as a list, not as a map like the listings above, and uploadersOf
    // makes the result from the whole of it.
    const HttpResponse reply = co_await apiCall(client_, "GET", QStringLiteral("/api/v1/team-members/all"));
    co_return uploadersOf(ApiEnvelope::bodyList(reply));
}

QCoro::Task<> TeamFilesApi::upload(QString projectId, PickedFile file, BlobProgress onProgress) const {
    // Copies of the two pointers are kept in the coroutine's frame, since the steps after the
    // first await must not depend on this object still being alive. A QCoro task starts at once,
    // so the copies are made before anything suspends.
    const std::shared_ptr<HttpClient> client = client_;
    const std::shared_ptr<BlobStorage> storage = storage_;
    // Length, name and type are read now because `file` is moved into the PUT below. The same
    // length and type go into the presign and the PUT, so the two requests agree on what is sent.
    const qint64 length = file.length();
    const QString name = file.fileName();
    const QString mimeType = Files::mimeType(name, file.mimeType.value_or(QString()));

    JsonObjectWriter presign;
    presign.set("filename", name).set("size", length).set("mime_type", mimeType);
    QString fileId;
    QUrl uploadUrl;
    {
        // The block ends the reply and its parsed body before the transfer, so that during a long
        // upload only the id and the address are still held.
        const HttpResponse reply = co_await apiCall(client, "POST", projectPath(projectId) + QStringLiteral("/files/presign"),
                                                    HttpQuery(), presign.toBytes());
        const JsonValue body = ApiEnvelope::bodyMap(reply);
        fileId = planning_json::createdId(body["file_id"]);  // none: fail before any byte is sent
        uploadUrl = QUrl(record_json::textFormOf(body["upload_url"]));
    }

    // Hands the file over to the storage; it must not be read after this line. An exception from
    // here goes straight to whoever awaits the upload.
    co_await storage->put(uploadUrl, std::move(file), length, mimeType, std::move(onProgress));

    JsonObjectWriter confirm;
    confirm.set("file_id", fileId);
    co_await apiWrite(client, "POST", projectPath(projectId) + QStringLiteral("/files/confirm"), HttpQuery(),
                      confirm.toBytes());
}

// A project file "f7" of project "p1" is asked for at /api/v1/projects/p1/files/f7/download with
// its name as the query. A file of another kind goes to the one attachments path, with both id and
// name in the query. The reply carries an address, not the bytes.
QCoro::Task<QUrl> TeamFilesApi::downloadUrl(TeamFile file, TeamFilesKind kind) const {
    const bool projectFile = kind == TeamFilesKind::project;
    HttpQuery query = projectFile ? HttpQuery{{QStringLiteral("file"), file.name}}
                                  : HttpQuery{{QStringLiteral("id"), file.id}, {QStringLiteral("file"), file.name}};
    const QString path = projectFile ? projectPath(file.projectId) + QStringLiteral("/files/") +
                                           encodePathSegment(file.id) + QStringLiteral("/download")
                                     : QStringLiteral("/api/v1/attachments/download");
    const HttpResponse reply = co_await apiCall(client_, "GET", path, std::move(query));
    co_return requireWebAddress(record_json::textFormOf(ApiEnvelope::bodyMap(reply)["url"]));
}

// Every kind but `project` takes the task attachments path, which needs the file's id alone; a
// project file needs its `projectId` set as well.
QCoro::Task<> TeamFilesApi::remove(TeamFile file, TeamFilesKind kind) const {
    const QString path = kind == TeamFilesKind::project
                             ? projectPath(file.projectId) + QStringLiteral("/files/") + encodePathSegment(file.id)
                             : QStringLiteral("/api/v1/attachments/tasks/") + encodePathSegment(file.id);
    return apiWrite(client_, "DELETE", path);
}

QCoro::Task<> TeamFilesApi::addLink(QString projectId, QString description, QString title, QString address) const {
    JsonObjectWriter body;
    // Title and address are trimmed but not tested here, so one that is blank goes out as an empty
    // text.
    body.set("title", title.trimmed()).set("url", address.trimmed());
    if (!description.trimmed().isEmpty()) body.set("description", description.trimmed());
    return apiWrite(client_, "POST", projectPath(projectId) + QStringLiteral("/links"), HttpQuery(), body.toBytes());
}

QCoro::Task<> TeamFilesApi::updateLink(QString projectId, QString linkId, QString description, QString title,
                                       QString address) const {
    const QString trimmed = description.trimmed();
    JsonObjectWriter body;
    body.set("title", title.trimmed()).set("url", address.trimmed());
    // Unlike addLink, the key stays in the body when the description is blank: the link may have
    // had a description before, and a missing key would not say that it was emptied.
    body.setOptional("description", trimmed.isEmpty() ? std::nullopt : std::optional<QString>(trimmed));
    return apiWrite(client_, "PUT", projectPath(projectId) + QStringLiteral("/links/") + encodePathSegment(linkId),
                    HttpQuery(), body.toBytes());
}

QCoro::Task<> TeamFilesApi::deleteLink(TeamLink link) const {
    return apiWrite(client_, "DELETE",
                    projectPath(link.projectId) + QStringLiteral("/links/") + encodePathSegment(link.id));
}

const Provider<std::shared_ptr<TeamFilesApi>> teamFilesApiProvider(
    [](Ref ref) { return std::make_shared<TeamFilesApi>(ref.watch(dioProvider), ref.watch(storageDioProvider)); },
    ProviderOptions{false, "teamFilesApiProvider"});

const FutureProviderFamily<TeamFilesPage, TeamFilesQuery> teamFilesProvider(
    [](Ref ref, TeamFilesQuery query) -> QCoro::Task<TeamFilesPage> {
        // The local pointer lives in the coroutine's frame until the await ends, so the API object
        // outlasts the request it started. Returning the inner task without awaiting it would drop
        // that hold.
        const auto api = ref.watch(teamFilesApiProvider);
        co_return co_await api->page(query);
    },
    ProviderOptions{.name = "teamFilesProvider"});

const FutureProviderFamily<ProjectFilesPage, ProjectFilesQuery> projectFilesPageProvider(
    [](Ref ref, ProjectFilesQuery query) -> QCoro::Task<ProjectFilesPage> {
        const auto api = ref.watch(teamFilesApiProvider);
        co_return co_await api->projectFiles(query);
    },
    ProviderOptions{.name = "projectFilesPageProvider"});

const FutureProvider<QList<Uploader>> uploadersProvider(
    [](Ref ref) -> QCoro::Task<QList<Uploader>> {
        const auto api = ref.watch(teamFilesApiProvider);
        co_return co_await api->uploaders();
    },
    ProviderOptions{.name = "uploadersProvider"});

}  // namespace tallowen
