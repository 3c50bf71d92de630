// The code of this library's providers, compiled here once for the files that read them (their headers
// declare it compiled elsewhere: "Compiled once" in core/state/providers.h). A provider added to a header with
// its TALLOWEN_EXTERN_... line gets its type's lines here.

#include "features/auth/application/auth_controller.h"
#include "features/auth/application/social_sign_in.h"
#include "features/auth/data/account_setup_api.h"
#include "features/auth/data/auth_api.h"

namespace tallowen {

TALLOWEN_STATE_CODE(SocialSignInSettings);
TALLOWEN_PLAIN_CODE(SocialSignInSettings);
TALLOWEN_STATE_CODE(BrowserOpener);
TALLOWEN_PLAIN_CODE(BrowserOpener);
TALLOWEN_STATE_CODE(std::function<void()>);
TALLOWEN_PLAIN_CODE(std::function<void()>);
TALLOWEN_STATE_CODE(Clock*);
TALLOWEN_PLAIN_CODE(Clock*);
TALLOWEN_STATE_CODE(std::shared_ptr<SocialSignIn>);
TALLOWEN_PLAIN_CODE(std::shared_ptr<SocialSignIn>);
TALLOWEN_ASYNC_CODE(AuthController::Value);
TALLOWEN_ASYNC_NOTIFIER_CODE(AuthController);
TALLOWEN_STATE_CODE(AuthUser);
TALLOWEN_PLAIN_CODE(AuthUser);
TALLOWEN_STATE_CODE(SplashIntroDone::State);
TALLOWEN_NOTIFIER_CODE(SplashIntroDone);
TALLOWEN_STATE_CODE(std::shared_ptr<AccountSetupApi>);
TALLOWEN_PLAIN_CODE(std::shared_ptr<AccountSetupApi>);
TALLOWEN_STATE_CODE(std::shared_ptr<AuthApi>);
TALLOWEN_PLAIN_CODE(std::shared_ptr<AuthApi>);

}  // namespace tallowen
