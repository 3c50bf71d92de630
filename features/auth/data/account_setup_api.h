#pragma once
// The first team and project of a new account: from scratch with invitations, or from a project template.
// The first-run setup screens call it and then refresh the signed-in user.
#include <QCoroTask>
#include <QString>
#include <QStringList>
#include <memory>

#include "core/state/providers.h"

namespace tallowen {

class HttpClient;

class AccountSetupApi {
public:
    explicit AccountSetupApi(std::shared_ptr<HttpClient> client) : client_(std::move(client)) {}

    // POST /api/v1/settings/setup. Gives the new project's id. Callers pass trimmed names and only valid,
    // trimmed e-mail addresses (an empty list when the invitations are skipped).
    QCoro::Task<QString> setup(QString projectName, QStringList teamMembers, QString teamName) const;
    // POST /api/v1/onboarding/account-setup. Gives the new project's id.
    QCoro::Task<QString> setupFromTemplate(QString teamName, QString templateId) const;

private:
    std::shared_ptr<HttpClient> client_;
};

// Built on dioProvider.
extern const Provider<std::shared_ptr<AccountSetupApi>> accountSetupApiProvider;
TALLOWEN_EXTERN_PROVIDER(accountSetupApiProvider);

}  // namespace tallowen
