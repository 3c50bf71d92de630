#pragma once
// One portal project's workspace, staff side ("/api/v1/clients/portal/v2/projects/<id>/...", snake-case
// keys): which client users see the project, its client-facing overview with published updates, its tasks
// as the client sees them, its milestones, its files with their versions, uploads and download addresses,
// and the attachments of portal messages, which are stored among the project's files.
//
// An upload takes three steps: a presign at the service names the file and an upload address, the bytes go
// straight to blob storage through the storage client (streamed from disk; no cookie or session header
// travels there), and a confirm at the service stores the file. A later step runs only when the earlier one
// succeeded; a file whose PUT or confirm failed stays unconfirmed at the service.
#include <QByteArray>
#include <QCoroTask>
#include <QDateTime>
#include <QHashFunctions>
#include <QList>
#include <QString>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "core/json/json_map.h"
#include "core/network/blob_storage.h"
#include "core/network/http_types.h"
#include "core/state/providers.h"
#include "core/utils/picked_file.h"
#include "features/portal/data/portal_clients_api.h"
#include "features/portal/data/portal_projects_api.h"

namespace tallowen {

class HttpClient;
class JsonValue;

// The state of a milestone; "in_progress" on the wire for inProgress, the names for the others. An unknown
// or missing text reads as upcoming.
enum class MilestoneStatus { upcoming, inProgress, completed, delayed };
inline constexpr std::array kMilestoneStatuses = {MilestoneStatus::upcoming, MilestoneStatus::inProgress,
                                                  MilestoneStatus::completed, MilestoneStatus::delayed};
QString wireText(MilestoneStatus value);
MilestoneStatus parseMilestoneStatus(const JsonValue& value);

// A client user who sees, or could be given, the project.
struct ProjectAccessUser {
    QString email;
    QString id;
    std::optional<QDateTime> lastAccessAt;
    QString name;
    ClientRole role = ClientRole::viewer;
    ClientUserStatus status = ClientUserStatus::invited;
    friend bool operator==(const ProjectAccessUser&, const ProjectAccessUser&) = default;
};

struct ProjectAccess {
    QList<ProjectAccessUser> assignable;  // users of the linked organization who can be added
    QList<ProjectAccessUser> assigned;    // users who see the project
    std::optional<QString> organizationId;  // none: the project is linked to no client
    friend bool operator==(const ProjectAccess&, const ProjectAccess&) = default;
};

// An update published to the client.
struct PortalProjectUpdate {
    QString author;
    QString body;  // kept as sent
    QString id;
    std::optional<QDateTime> publishedAt;
    friend bool operator==(const PortalProjectUpdate&, const PortalProjectUpdate&) = default;
};

// The project as its client sees it. Dates stay texts as the service sends them.
struct ClientProjectOverview {
    bool allowClientUploads = false;
    QString clientSummary;                  // kept as sent
    std::optional<QString> expectedCompletion;
    QString internalNotes;
    std::optional<int> manualProgress;      // a JSON number only
    bool milestonesFromTallowen = false;    // "milestone_source" is "tallowen"; by hand when absent
    std::optional<QString> phase;
    std::optional<QString> primaryContactId;
    bool progressManual = false;            // "progress_source" is "manual"; from the workspace when absent
    std::optional<QString> startDate;
    ClientProjectStatus status = ClientProjectStatus::onTrack;
    QList<PortalProjectUpdate> updates;     // in the service's order
    std::optional<QString> tallowenEndDate;
    double tallowenProgress = 0;
    std::optional<QString> tallowenStartDate;
    friend bool operator==(const ClientProjectOverview&, const ClientProjectOverview&) = default;
};

// What the overview card edits and saveOverview sends.
struct ClientOverviewEdit {
    bool allowClientUploads = false;
    QString clientSummary;
    std::optional<QString> expectedCompletion;
    std::optional<int> manualProgress;  // sent only while progressManual
    std::optional<QString> phase;
    std::optional<QString> primaryContactId;
    bool progressManual = false;
    std::optional<QString> startDate;
    ClientProjectStatus status = ClientProjectStatus::onTrack;
    friend bool operator==(const ClientOverviewEdit&, const ClientOverviewEdit&) = default;
};

// The key of a project's task page.
struct PortalTaskQuery {
    int limit = 20;
    int page = 1;
    QString projectId;
    QString search;
    std::optional<QString> visibility;  // "client", "internal", or none for all tasks
    friend bool operator==(const PortalTaskQuery&, const PortalTaskQuery&) = default;
    friend size_t qHash(const PortalTaskQuery& q, size_t seed = 0) noexcept {
        return qHashMulti(seed, q.limit, q.page, q.projectId, q.search, q.visibility.has_value(),
                          q.visibility.value_or(QString()));
    }
};

// A task with its client-facing texts and the internal figures the client never sees ("never_shared").
struct PortalTask {
    std::optional<QString> assignee;  // the assignee's name
    QList<QString> attachedFileIds;
    QString clientDescription;
    QString clientTitle;
    bool clientVisible = false;       // "visibility" is "client"
    std::optional<QDateTime> dueDate;
    std::optional<double> estimateHours;
    QString id;
    int internalComments = 0;
    QString key;
    std::optional<double> loggedHours;
    QString status;
    QString title;
    friend bool operator==(const PortalTask&, const PortalTask&) = default;
};

struct PortalTaskPage {
    int all = 0;       // every task of the project
    int client = 0;    // tasks shown to the client
    int internal = 0;  // internal tasks
    QList<PortalTask> items;
    int total = 0;     // tasks matching the query, over all pages
    friend bool operator==(const PortalTaskPage&, const PortalTaskPage&) = default;
};

struct PortalMilestone {
    bool clientVisible = false;
    std::optional<QDateTime> completedAt;
    QString completionNote;
    QString description;  // kept as sent
    QString id;
    QString internalNote;
    QList<QString> linkedFileIds;
    QList<QString> linkedTaskIds;
    int linkedTotal = 0;
    int linkedVisible = 0;
    QString name;
    bool readOnly = false;
    MilestoneStatus status = MilestoneStatus::upcoming;
    QString targetDate;   // the date part alone ("yyyy-MM-dd" as sent), "" without one
    friend bool operator==(const PortalMilestone&, const PortalMilestone&) = default;
};

// What the milestone dialog gives, sent by createMilestone and updateMilestone.
struct MilestoneForm {
    bool clientVisible = false;
    QString description;
    QString internalNote;
    QList<QString> linkedFileIds;
    QList<QString> linkedTaskIds;
    QString name;
    MilestoneStatus status = MilestoneStatus::upcoming;
    QString targetDate;  // "yyyy-MM-dd"
    friend bool operator==(const MilestoneForm&, const MilestoneForm&) = default;
};

enum class UploadProblem { blockedType, empty, tooLarge };

// The portal's general check of a file before upload: a blocked extension, an empty file, or one above
// 262,144,000 bytes, tested in that order; none when the file may go.
std::optional<UploadProblem> uploadProblem(const QString& name, qint64 size);

// Lets the owner of an upload stop it: that transfer alone is aborted and the file is not confirmed.
class UploadCancel : public BlobAbort {
public:
    void cancel() { abort(); }
    bool isCancelled() const { return isAborted(); }
};

// One file of a portal project.
struct PortalFile {
    QString category;                     // "Other" when the service names none
    bool clientVisible = false;           // "visibility" is "client"
    int currentVersion = 0;
    bool fromClient = false;              // "source" is "client": a client user uploaded it
    QString id;
    QString name;
    QString sizeLabel;                    // the service's own size text, shown as it comes
    std::optional<QDateTime> uploadedAt;
    QString uploadedBy;
    int versionCount = 0;
    friend bool operator==(const PortalFile&, const PortalFile&) = default;
};

// One version of a file.
struct PortalFileVersion {
    std::optional<QString> approvalRef;   // the approval request that covers this version
    bool isCurrent = false;
    std::optional<QDateTime> uploadedAt;
    QString uploadedBy;
    int version = 0;
    friend bool operator==(const PortalFileVersion&, const PortalFileVersion&) = default;
};

// The key of a project's file list: all files, or those of one category.
struct PortalFilesKey {
    QString projectId;
    std::optional<QString> category;
    friend bool operator==(const PortalFilesKey&, const PortalFilesKey&) = default;
    friend size_t qHash(const PortalFilesKey& key, size_t seed = 0) noexcept {
        return qHashMulti(seed, key.projectId, key.category.has_value(), key.category.value_or(QString()));
    }
};

// Stateless; every failure reaches the caller.
class PortalProjectWorkspaceApi {
public:
    PortalProjectWorkspaceApi(std::shared_ptr<HttpClient> client, std::shared_ptr<BlobStorage> storage)
        : client_(std::move(client)), storage_(std::move(storage)) {}

    // ---- Access, overview, updates ------------------------------------------------------------------

    QCoro::Task<ProjectAccess> access(QString projectId) const;
    QCoro::Task<> assignUser(QString projectId, QString userId) const;
    QCoro::Task<> removeUser(QString projectId, QString userId) const;
    QCoro::Task<> linkClient(QString projectId, QString organizationId) const;
    QCoro::Task<ClientProjectOverview> overview(QString projectId) const;
    // saveOverview, saveNotes and setMilestoneSource write the same overview, each with its own keys only.
    QCoro::Task<> saveOverview(QString projectId, ClientOverviewEdit edit) const;
    QCoro::Task<> saveNotes(QString projectId, QString notes) const;
    QCoro::Task<> setMilestoneSource(QString projectId, bool fromTallowen) const;
    QCoro::Task<> publishUpdate(QString projectId, QString text) const;

    // ---- Tasks and milestones -----------------------------------------------------------------------

    QCoro::Task<PortalTaskPage> tasks(PortalTaskQuery query) const;
    // Sends `changes` as they are ({"visibility": ...}, or with the client texts and files of the dialog).
    QCoro::Task<> patchTask(QString taskId, JsonMap changes) const;
    // Sorted by target date, those without one first.
    QCoro::Task<QList<PortalMilestone>> milestones(QString projectId) const;
    QCoro::Task<> createMilestone(QString projectId, MilestoneForm form) const;
    QCoro::Task<> updateMilestone(QString milestoneId, MilestoneForm form) const;
    // Sends `changes` as they are ({"visibility": ...} or {"status": ...}).
    QCoro::Task<> patchMilestone(QString milestoneId, JsonMap changes) const;
    // The note goes trimmed, and only when something is left of it.
    QCoro::Task<> completeMilestone(QString milestoneId, QString note) const;
    QCoro::Task<> deleteMilestone(QString milestoneId) const;

    // ---- Files --------------------------------------------------------------------------------------

    // In the service's order; of one category when given.
    QCoro::Task<QList<PortalFile>> files(QString projectId, std::optional<QString> category = std::nullopt) const;
    // Sends `changes` as they are ({"visibility": ...} or {"category": ...}).
    QCoro::Task<> patchFile(QString fileId, JsonMap changes) const;
    // A short-lived address from which the stored file (or one of its versions) can be downloaded.
    QCoro::Task<QString> downloadUrl(QString fileId, std::optional<int> version = std::nullopt) const;
    QCoro::Task<QList<PortalFileVersion>> versions(QString fileId) const;

    // The progress callbacks hear the share of the file's bytes sent so far (0 to 1).
    QCoro::Task<> uploadFile(QString projectId, PickedFile file, QString category, bool clientVisible,
                             std::function<void(double)> progress) const;
    // Gives the new version's number as the presign named it.
    QCoro::Task<int> uploadVersion(QString fileId, PickedFile file, std::function<void(double)> progress) const;
    // Gives the stored file's id. A cancelled upload ends with CancelledException: before the confirm, so
    // the service never keeps it, or, when the confirm was already on its way, without handing out the id of
    // the file the service kept.
    QCoro::Task<QString> uploadMessageFile(QString portalProjectId, PickedFile file,
                                           std::function<void(double)> progress,
                                           std::shared_ptr<UploadCancel> cancel = {}) const;

    // The readers and bodies of the calls above, for them and their tests.
    static ProjectAccess readAccess(const JsonValue& body);
    static ClientProjectOverview readOverview(const JsonValue& body);
    static PortalTaskPage readTaskPage(const JsonValue& body);
    static PortalTask readTask(const JsonValue& item);
    static PortalMilestone readMilestone(const JsonValue& item);
    // Sorted by target date (plain text order), those without one first.
    static QList<PortalMilestone> readMilestones(const std::vector<JsonValue>& items);
    static HttpQuery taskQuery(const PortalTaskQuery& query);
    static QByteArray overviewBody(const ClientOverviewEdit& edit);
    static QByteArray milestoneBody(const MilestoneForm& form);
    static QByteArray completionBody(const QString& note);
    static PortalFile readFile(const JsonValue& item);
    static PortalFileVersion readFileVersion(const JsonValue& item);

private:
    std::shared_ptr<HttpClient> client_;
    std::shared_ptr<BlobStorage> storage_;
};

// Kept alive; rebuilt when the HTTP client or the storage client changes.
extern const Provider<std::shared_ptr<PortalProjectWorkspaceApi>> portalProjectWorkspaceApiProvider;
TALLOWEN_EXTERN_PROVIDER(portalProjectWorkspaceApiProvider);

}  // namespace tallowen
