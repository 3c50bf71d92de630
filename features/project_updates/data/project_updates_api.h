#pragma once
// The client of a project's updates thread under "/api/v1/project-comments" and
// "/api/v1/project-comment-reactions".
#include <QByteArray>
#include <QCoroTask>
#include <QList>
#include <QString>
#include <memory>
#include <optional>
#include <utility>

#include "core/state/providers.h"
#include "core/utils/picked_file.h"
#include "features/project_updates/data/project_update.h"

namespace tallowen {

class HttpClient;

// Stateless; any number of requests may be in flight. Failures reach the caller unchanged; a reply element
// that does not fit its reader fails the whole operation.
class ProjectUpdatesApi {
public:
    explicit ProjectUpdatesApi(std::shared_ptr<HttpClient> client) : client_(std::move(client)) {}

    QCoro::Task<QList<ProjectUpdate>> list(QString projectId) const;
    QCoro::Task<QList<InboxConversation>> conversations() const;
    QCoro::Task<> markRead(QString projectId) const;
    // The content is sent trimmed; "reply_to_id" only when there is one.
    QCoro::Task<> post(QString projectId, QString content, QList<UpdateUpload> attachments,
                       QList<UpdatePerson> mentions, std::optional<QString> replyToId) const;
    // Sends the whole file inline as a Base64 "data:" address. Reading and encoding run off the interface
    // thread; a file that cannot be read fails before anything is sent.
    QCoro::Task<UpdateUpload> upload(QString projectId, PickedFile file) const;
    QCoro::Task<> remove(QString updateId) const;
    QCoro::Task<> setPinned(QString updateId, bool pinned, QString projectId) const;
    QCoro::Task<QList<PinnedUpdate>> pinned(QString projectId) const;
    // The first 100 people of the project; callers filter locally.
    QCoro::Task<QList<UpdatePerson>> people(QString projectId) const;
    QCoro::Task<> edit(QString updateId, QString content) const;
    QCoro::Task<QList<UpdateEdit>> history(QString updateId) const;
    QCoro::Task<> react(QString updateId, QString emoji, bool add) const;

    // The request bodies, for the requests above and their tests.
    static QByteArray postBody(const QString& projectId, const QString& content, const QList<UpdateUpload>& attachments,
                               const QList<UpdatePerson>& mentions, const std::optional<QString>& replyToId);
    // Throws UnknownException when the file cannot be read.
    static QByteArray uploadBody(const QString& projectId, const PickedFile& file);

private:
    std::shared_ptr<HttpClient> client_;
};

// Kept alive; rebuilt when the HTTP client changes.
extern const Provider<std::shared_ptr<ProjectUpdatesApi>> projectUpdatesApiProvider;
TALLOWEN_EXTERN_PROVIDER(projectUpdatesApiProvider);

}  // namespace tallowen
