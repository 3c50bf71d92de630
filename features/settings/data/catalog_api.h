#pragma once
// The team's six small catalogues (job titles, departments, practices, clients, project categories and
// task labels): one client lists, creates, renames, recolours and deletes the items of any of them.
#include <QCoroTask>
#include <QList>
#include <QString>
#include <memory>
#include <optional>
#include <utility>

#include "core/state/state.h"

namespace tallowen {

class HttpClient;
class JsonValue;

// In this order: pages pick their texts by the index.
enum class CatalogKind { jobTitles, departments, practices, clients, categories, labels };

QString catalogBasePath(CatalogKind kind);
// The service pages, sorts and searches the list itself; otherwise it sends the whole list.
bool catalogServerPaged(CatalogKind kind);
// Items carry a colour the user picks.
bool catalogHasColor(CatalogKind kind);
// Only a label can be deleted while it is in use.
bool catalogCanForce(CatalogKind kind);
QString catalogItemPath(CatalogKind kind, const QString& id);

struct CatalogItem {
    QString id;
    QString name;  // HTML entities decoded
    std::optional<QString> color;  // "color_code" as the service stores it
    int count = 0;  // projects for clients and categories, tasks for labels

    static CatalogItem fromJson(const JsonValue& json);
    friend bool operator==(const CatalogItem&, const CatalogItem&) = default;
};

struct CatalogPage {
    QList<CatalogItem> items;
    int total = 0;
    friend bool operator==(const CatalogPage&, const CatalogPage&) = default;
};

struct CatalogQuery {
    CatalogKind kind = CatalogKind::jobTitles;
    int page = 1;
    QString search;
    int size = 10;
    friend bool operator==(const CatalogQuery&, const CatalogQuery&) = default;
    friend size_t qHash(const CatalogQuery& query, size_t seed = 0) {
        return qHashMulti(seed, int(query.kind), query.page, query.search, query.size);
    }
};

// The service refused a plain delete: the item is used that many times.
struct CatalogInUse {
    int count = 0;
    friend bool operator==(const CatalogInUse&, const CatalogInUse&) = default;
};

// A page of a whole list: the names containing the trimmed search (any case), by lower-cased name.
CatalogPage catalogClientPage(QList<CatalogItem> items, const CatalogQuery& query);

class CatalogApi {
public:
    explicit CatalogApi(std::shared_ptr<HttpClient> client) : client_(std::move(client)) {}

    QCoro::Task<CatalogPage> list(CatalogQuery query) const;
    // The name is trimmed; a category sends the colour as "color_code", a label as "color".
    QCoro::Task<> create(CatalogKind kind, QString name, std::optional<QString> color) const;
    // The name is trimmed; labels and categories send the colour as "color".
    QCoro::Task<> update(CatalogKind kind, QString id, QString name, std::optional<QString> color) const;
    // The in-use answer is no error. `force` sends "force=true" for a label; the other kinds have no forced
    // delete, so theirs is the plain one.
    QCoro::Task<std::optional<CatalogInUse>> remove(CatalogKind kind, QString id, bool force = false) const;

private:
    std::shared_ptr<HttpClient> client_;
};

extern const Provider<std::shared_ptr<CatalogApi>> catalogApiProvider;
TALLOWEN_EXTERN_PROVIDER(catalogApiProvider);
// One value per page; disposed when nothing watches it. After any change the whole family is invalidated.
extern const FutureProviderFamily<CatalogPage, CatalogQuery> catalogProvider;
TALLOWEN_EXTERN_FUTURE_FAMILY(catalogProvider);

}  // namespace tallowen
