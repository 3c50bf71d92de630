#pragma once
// The team's guest members: people outside the team who see only the projects they were invited to. The
// service pages, sorts and searches the list.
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

struct GuestMember {
    std::optional<QString> access;  // "team_access"; none when empty
    bool active = true;             // false only for the boolean false
    std::optional<QString> avatarUrl;
    QString email;
    QString id;
    bool isOnline = false;
    QString name;          // HTML entities decoded
    QString projectNames;  // "project_names", else "project_name"; decoded
    int projects = 0;

    static GuestMember fromJson(const JsonValue& json);
    friend bool operator==(const GuestMember&, const GuestMember&) = default;
};

struct GuestPage {
    QList<GuestMember> items;
    int total = 0;
    friend bool operator==(const GuestPage&, const GuestPage&) = default;
};

struct GuestQuery {
    bool descending = false;
    QString field = QStringLiteral("name");
    int page = 1;
    QString search;
    int size = 10;
    friend bool operator==(const GuestQuery&, const GuestQuery&) = default;
    friend size_t qHash(const GuestQuery& query, size_t seed = 0) {
        return qHashMulti(seed, query.descending, query.field, query.page, query.search, query.size);
    }
};

class GuestsApi {
public:
    explicit GuestsApi(std::shared_ptr<HttpClient> client) : client_(std::move(client)) {}

    // GET /api/v1/project-members/guests?current=&page_size=&field=&order=[&search=].
    QCoro::Task<GuestPage> list(GuestQuery query) const;
    // The same call both ways: it sends the state the guest is listed with, and the service switches it.
    QCoro::Task<> toggleActive(GuestMember guest) const;
    QCoro::Task<> remove(QString id) const;

private:
    std::shared_ptr<HttpClient> client_;
};

extern const Provider<std::shared_ptr<GuestsApi>> guestsApiProvider;
TALLOWEN_EXTERN_PROVIDER(guestsApiProvider);
// One value per page; disposed when nothing watches it.
extern const FutureProviderFamily<GuestPage, GuestQuery> guestsProvider;
TALLOWEN_EXTERN_FUTURE_FAMILY(guestsProvider);

}  // namespace tallowen
