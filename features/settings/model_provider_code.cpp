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

TALLOWEN_STATE_CODE(std::shared_ptr<RateCardsApi>);
TALLOWEN_PLAIN_CODE(std::shared_ptr<RateCardsApi>);
TALLOWEN_ASYNC_CODE(RateCardList);
TALLOWEN_FUTURE_CODE(RateCardList);
TALLOWEN_FAMILY_CODE(rateCardsProvider);
TALLOWEN_ASYNC_CODE(RateCardDetail);
TALLOWEN_FUTURE_CODE(RateCardDetail);
TALLOWEN_FAMILY_CODE(rateCardProvider);
TALLOWEN_STATE_CODE(std::shared_ptr<GuestsApi>);
TALLOWEN_PLAIN_CODE(std::shared_ptr<GuestsApi>);
TALLOWEN_ASYNC_CODE(GuestPage);
TALLOWEN_FUTURE_CODE(GuestPage);
TALLOWEN_FAMILY_CODE(guestsProvider);
TALLOWEN_STATE_CODE(std::shared_ptr<AdminCenterApi>);
TALLOWEN_PLAIN_CODE(std::shared_ptr<AdminCenterApi>);
TALLOWEN_ASYNC_CODE(OrgProfile);
TALLOWEN_FUTURE_CODE(OrgProfile);
TALLOWEN_ASYNC_CODE(QList<OrgAdmin>);
TALLOWEN_FUTURE_CODE(QList<OrgAdmin>);
TALLOWEN_ASYNC_CODE(AdminPage<OrgUserRow>);
TALLOWEN_FUTURE_CODE(AdminPage<OrgUserRow>);
TALLOWEN_FAMILY_CODE(orgUsersProvider);
TALLOWEN_ASYNC_CODE(AdminPage<OrgTeamRow>);
TALLOWEN_FUTURE_CODE(AdminPage<OrgTeamRow>);
TALLOWEN_FAMILY_CODE(orgTeamsProvider);
TALLOWEN_ASYNC_CODE(AdminPage<OrgProjectRow>);
TALLOWEN_FUTURE_CODE(AdminPage<OrgProjectRow>);
TALLOWEN_FAMILY_CODE(orgProjectsProvider);
TALLOWEN_ASYNC_CODE(WorkSchedule);
TALLOWEN_FUTURE_CODE(WorkSchedule);
TALLOWEN_ASYNC_CODE(HolidaySettings);
TALLOWEN_FUTURE_CODE(HolidaySettings);
TALLOWEN_ASYNC_CODE(QList<HolidayCountry>);
TALLOWEN_FUTURE_CODE(QList<HolidayCountry>);
TALLOWEN_STATE_CODE(std::shared_ptr<CatalogApi>);
TALLOWEN_PLAIN_CODE(std::shared_ptr<CatalogApi>);
TALLOWEN_ASYNC_CODE(CatalogPage);

}  // namespace tallowen
