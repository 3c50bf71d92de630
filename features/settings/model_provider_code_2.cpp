// The code of this library's providers, compiled here once for the files that read them (their headers
// declare it compiled elsewhere: "Compiled once" in core/state/providers.h). A provider added to a header with
// its TALLOWEN_EXTERN_... line gets its type's lines here.

#include "features/settings/data/admin_center_api.h"
#include "features/settings/data/catalog_api.h"
#include "features/settings/data/digest_api.h"
#include "features/settings/data/guests_api.h"
#include "features/settings/data/integrations_api.h"
#include "features/settings/data/org_audit_api.h"
#include "features/settings/data/org_config_api.h"
#include "features/settings/data/rate_cards_api.h"
#include "features/settings/data/teams_settings_api.h"

namespace tallowen {

TALLOWEN_FUTURE_CODE(CatalogPage);
TALLOWEN_FAMILY_CODE(catalogProvider);
TALLOWEN_STATE_CODE(std::shared_ptr<OrgAuditApi>);
TALLOWEN_PLAIN_CODE(std::shared_ptr<OrgAuditApi>);
TALLOWEN_ASYNC_CODE(OrgAuditPage);
TALLOWEN_FUTURE_CODE(OrgAuditPage);
TALLOWEN_FAMILY_CODE(orgAuditProvider);
TALLOWEN_ASYNC_CODE(OrgAuditSummary);
TALLOWEN_FUTURE_CODE(OrgAuditSummary);
TALLOWEN_FAMILY_CODE(orgAuditSummaryProvider);
TALLOWEN_ASYNC_CODE(OrgAuditRetention);
TALLOWEN_FUTURE_CODE(OrgAuditRetention);
TALLOWEN_STATE_CODE(std::shared_ptr<DigestApi>);
TALLOWEN_PLAIN_CODE(std::shared_ptr<DigestApi>);
TALLOWEN_ASYNC_CODE(DigestPrefs);
TALLOWEN_FUTURE_CODE(DigestPrefs);
TALLOWEN_STATE_CODE(std::shared_ptr<OrgConfigApi>);
TALLOWEN_PLAIN_CODE(std::shared_ptr<OrgConfigApi>);
TALLOWEN_ASYNC_CODE(OrgConfig);
TALLOWEN_FUTURE_CODE(OrgConfig);
TALLOWEN_ASYNC_CODE(QString);
TALLOWEN_FUTURE_CODE(QString);
TALLOWEN_STATE_CODE(std::shared_ptr<IntegrationsApi>);
TALLOWEN_PLAIN_CODE(std::shared_ptr<IntegrationsApi>);
TALLOWEN_ASYNC_CODE(SlackStatus);
TALLOWEN_FUTURE_CODE(SlackStatus);
TALLOWEN_ASYNC_CODE(GithubStatus);
TALLOWEN_FUTURE_CODE(GithubStatus);
TALLOWEN_ASYNC_CODE(QList<SlackChannelConfig>);
TALLOWEN_FUTURE_CODE(QList<SlackChannelConfig>);
TALLOWEN_FAMILY_CODE(slackProjectChannelsProvider);
TALLOWEN_STATE_CODE(std::shared_ptr<TeamsSettingsApi>);
TALLOWEN_PLAIN_CODE(std::shared_ptr<TeamsSettingsApi>);
TALLOWEN_ASYNC_CODE(QList<HierarchyMember>);
TALLOWEN_FUTURE_CODE(QList<HierarchyMember>);
TALLOWEN_ASYNC_CODE(QList<Team>);
TALLOWEN_FUTURE_CODE(QList<Team>);

}  // namespace tallowen
