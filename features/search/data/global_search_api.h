#pragma once
// The search box of the jump palette: tasks, projects, clients and people of the active team at once.
#include <QCoroTask>
#include <QList>
#include <QString>
#include <memory>

#include "core/state/providers.h"
#include "features/search/data/search_result.h"

namespace tallowen {

class HttpClient;

class GlobalSearchApi {
public:
    explicit GlobalSearchApi(std::shared_ptr<HttpClient> client) : client_(std::move(client)) {}

    // Searches tasks and projects, and clients and people when `clientsAndMembers`, all at once; at most
    // five of each kind, in the order tasks, projects, clients, people. Never fails for a request: a kind
    // whose request fails or whose reply does not read adds nothing. The query is trimmed and sent even
    // when short; when to search is the caller's choice.
    QCoro::Task<QList<SearchResult>> search(QString query, bool clientsAndMembers) const;

private:
    std::shared_ptr<HttpClient> client_;
};

extern const Provider<std::shared_ptr<GlobalSearchApi>> globalSearchApiProvider;
TALLOWEN_EXTERN_PROVIDER(globalSearchApiProvider);

}  // namespace tallowen
