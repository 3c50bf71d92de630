#pragma once
// Invitation links to a project or a team: what the invitation is, and accepting it.
#include <QCoroTask>
#include <QString>
#include <memory>
#include <optional>
#include <utility>

#include "core/state/providers.h"
#include "core/utils/record.h"

namespace tallowen {

class HttpClient;
class JsonValue;

struct InviteInfoFields {
    QString name;
    std::optional<QString> inviterName;
    std::optional<QString> teamName;
    std::optional<QString> projectId;
    std::optional<QString> projectColor;
    std::optional<QString> accessLevel;

    bool operator==(const InviteInfoFields&) const = default;
    template <class Visit>
    void forEachField(Visit&& visit) const {
        visit("name", name), visit("inviterName", inviterName), visit("teamName", teamName);
        visit("projectId", projectId), visit("projectColor", projectColor), visit("accessLevel", accessLevel);
    }
};

// What an invitation link offers: the project's or team's name and who invited. A team invitation fills
// only `name` and `inviterName`. Given by GET /api/v1/{project,team}-members/invitation-link/validate/<token>.
class InviteInfo : public Record<InviteInfo, InviteInfoFields> {
public:
    static constexpr const char* kTypeName = "InviteInfo";
    using Record::Record;

    // From the reply's payload: the map under "project" (with "invitation"."access_level") or under
    // "team". "name" is taken in its text form; any other key present with a value that is not a text
    // fails the reading.
    static InviteInfo fromJson(const JsonValue& body, bool isProject);
};

// Stateless. A token that may not go into a request path fails with the invalid-link error
// (tallowen_link.h) before anything is sent; other failures are the client's AppException.
class InviteApi {
public:
    explicit InviteApi(std::shared_ptr<HttpClient> client) : client_(std::move(client)) {}

    QCoro::Task<InviteInfo> validate(bool isProject, QString token) const;
    // Joins the signed-in user (their e-mail and name); gives the project's id for a project invitation
    // when the service names it.
    QCoro::Task<std::optional<QString>> accept(QString email, bool isProject, QString name, QString token) const;

private:
    std::shared_ptr<HttpClient> client_;
};

// Over the main HTTP client.
extern const Provider<std::shared_ptr<InviteApi>> inviteApiProvider;
TALLOWEN_EXTERN_PROVIDER(inviteApiProvider);

}  // namespace tallowen
