#pragma once
// The client of the team files page: listings, uploads to presigned storage addresses, downloads, deletes
// and saved links; and its loaded values.
#include <QCoroTask>
#include <QString>
#include <QUrl>
#include <memory>
#include <utility>

#include "core/network/blob_storage.h"
#include "core/state/family.h"
#include "core/state/providers.h"
#include "features/files/data/team_files.h"

namespace tallowen {

class HttpClient;
struct PickedFile;

class TeamFilesApi {
public:
    TeamFilesApi(std::shared_ptr<HttpClient> client, std::shared_ptr<BlobStorage> storage)
        : client_(std::move(client)), storage_(std::move(storage)) {}

    QCoro::Task<TeamFilesPage> page(TeamFilesQuery query) const;
    QCoro::Task<ProjectFilesPage> projectFiles(ProjectFilesQuery query) const;
    QCoro::Task<QList<Uploader>> uploaders() const;
    // Presign, the streamed PUT (progress from 0 to 1), confirm. Nothing is confirmed when the PUT fails.
    QCoro::Task<> upload(QString projectId, PickedFile file, BlobProgress onProgress) const;
    // The file's download address; only http and https addresses are taken.
    QCoro::Task<QUrl> downloadUrl(TeamFile file, TeamFilesKind kind) const;
    QCoro::Task<> remove(TeamFile file, TeamFilesKind kind) const;
    // A blank description is left out.
    QCoro::Task<> addLink(QString projectId, QString description, QString title, QString address) const;
    // A blank description is sent as null.
    QCoro::Task<> updateLink(QString projectId, QString linkId, QString description, QString title,
                             QString address) const;
    QCoro::Task<> deleteLink(TeamLink link) const;

private:
    std::shared_ptr<HttpClient> client_;
    std::shared_ptr<BlobStorage> storage_;
};

extern const Provider<std::shared_ptr<TeamFilesApi>> teamFilesApiProvider;
TALLOWEN_EXTERN_PROVIDER(teamFilesApiProvider);
extern const FutureProviderFamily<TeamFilesPage, TeamFilesQuery> teamFilesProvider;
TALLOWEN_EXTERN_FUTURE_FAMILY(teamFilesProvider);
extern const FutureProviderFamily<ProjectFilesPage, ProjectFilesQuery> projectFilesPageProvider;
TALLOWEN_EXTERN_FUTURE_FAMILY(projectFilesPageProvider);
extern const FutureProvider<QList<Uploader>> uploadersProvider;
TALLOWEN_EXTERN_FUTURE(uploadersProvider);

}  // namespace tallowen
