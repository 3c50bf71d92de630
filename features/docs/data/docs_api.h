#pragma once
// The client of the document endpoints: the pages of a project ("/api/v1/project-documents") and the views
// across all projects of a team ("/api/v1/team-documents"), with its records and observable values.
//
// Page content travels as raw JSON text and is not interpreted here.
#include <QByteArray>
#include <QCoroTask>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <exception>
#include <memory>
#include <optional>
#include <utility>

#include "core/state/state.h"

namespace tallowen {

class HttpClient;
class JsonValue;

// One page in lists, and the head of an opened page. `updatedAt` is kept exactly as received: it goes back
// to the service as the save check.
struct DocSummary {
    QString id;
    std::optional<QString> parentId;
    int position = 0;
    QString title;
    QString updatedAt;
    std::optional<QString> updatedByName;

    static DocSummary fromJson(const JsonValue& json);
    bool operator==(const DocSummary&) const = default;
};

struct DocMentionedMember {
    std::optional<QString> avatarUrl;
    QString name;
    bool unavailable = false;
    bool operator==(const DocMentionedMember&) const = default;
};

struct DocMentionedTask {
    QString name;
    std::optional<QString> statusColor;
    std::optional<QString> statusName;
    std::optional<QString> taskKey;
    bool unavailable = false;
    bool operator==(const DocMentionedTask&) const = default;
};

// The directory of the members and tasks a page mentions, by id.
struct DocMentions {
    QHash<QString, DocMentionedMember> members;
    QHash<QString, DocMentionedTask> tasks;

    static DocMentions fromJson(const JsonValue& json);
    bool operator==(const DocMentions&) const = default;
};

// `known` overlaid by `learned`: for an id in both, the learned entry wins.
DocMentions mergeDocMentions(const DocMentions& known, const DocMentions& learned);

// An opened page. `content` is the JSON text of "content" (none when the reply has no such key).
struct DocPage {
    std::optional<QByteArray> content;
    DocMentions mentions;
    DocSummary summary;

    // Fails the read (JsonError) when the value is not an object or has no usable id: a page read so
    // would be saved to ".../null".
    static DocPage fromJson(const JsonValue& json);
    bool operator==(const DocPage&) const = default;
};

struct DocSearchHit {
    QString id;
    std::optional<QString> projectName;
    QString snippet;
    QString title;
    bool operator==(const DocSearchHit&) const = default;
};

struct DocProject {
    std::optional<QString> colorCode;
    QString id;
    QString name;
    bool operator==(const DocProject&) const = default;
};

struct DocTeamEntry {
    DocSummary page;
    DocProject project;
    bool operator==(const DocTeamEntry&) const = default;
};

struct DocMove {
    QString id;
    std::optional<QString> parentId;
    int position = 0;
    bool operator==(const DocMove&) const = default;
};

struct DocBacklink {
    QString id;
    QString projectId;
    QString title;
    bool operator==(const DocBacklink&) const = default;
};

// A save refused because the page changed elsewhere; carries the service's current version.
class DocConflict final : public std::exception {
public:
    explicit DocConflict(DocPage page) : page_(std::move(page)) {}
    const DocPage& page() const { return page_; }
    const char* what() const noexcept override { return "document changed elsewhere"; }

private:
    DocPage page_;
};

// The conflict a failed save stands for: a 409 reply whose data is an object with an object "body".
// None for every other failure.
std::optional<DocPage> docConflictOf(const std::exception_ptr& error);

class DocsApi {
public:
    explicit DocsApi(std::shared_ptr<HttpClient> client) : client_(std::move(client)) {}
    virtual ~DocsApi() = default;

    QCoro::Task<QList<DocSummary>> list(QString projectId) const;
    QCoro::Task<DocPage> get(QString id) const;
    QCoro::Task<DocPage> create(QString projectId, std::optional<QString> parentId, QString title) const;
    // Fails with DocConflict when the service refuses the save check. Virtual so that autosave tests can
    // script it.
    virtual QCoro::Task<DocPage> update(QString id, QString expectedUpdatedAt, QString title,
                                        std::optional<QByteArray> content) const;
    // The ids deleted: the page first, then those of the reply's "deleted_ids".
    QCoro::Task<QList<QString>> remove(QString id) const;
    QCoro::Task<DocPage> duplicate(QString id, QString title) const;
    QCoro::Task<> setFavorite(QString id, bool favorite) const;
    QCoro::Task<QSet<QString>> favorites(QString projectId) const;
    QCoro::Task<QList<DocSearchHit>> search(QString projectId, QString q) const;
    QCoro::Task<QList<DocSummary>> reorder(QString projectId, QList<DocMove> moves) const;
    QCoro::Task<QList<DocBacklink>> taskBacklinks(QString taskId) const;
    QCoro::Task<QList<DocTeamEntry>> teamList() const;
    QCoro::Task<QSet<QString>> teamFavorites() const;
    QCoro::Task<QList<DocSearchHit>> teamSearch(QString q) const;

private:
    std::shared_ptr<HttpClient> client_;
};

// Follows the shared HTTP client; not disposed automatically.
extern const Provider<std::shared_ptr<DocsApi>> docsApiProvider;
TALLOWEN_EXTERN_PROVIDER(docsApiProvider);

// The pages that mention a task (the task panel's "Mentioned in"), by task id; disposed when nothing
// watches it. Any failure reads as no page.
extern const FutureProviderFamily<QList<DocBacklink>, QString> taskBacklinksProvider;
TALLOWEN_EXTERN_FUTURE_FAMILY(taskBacklinksProvider);

}  // namespace tallowen
