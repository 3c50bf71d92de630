#pragma once
// The screens of the signed-out routes, as the route table builds them: "/splash" shows the splash screen
// alone; "/login", "/signup" and "/forgot-password" show their form in the sign-in frame and turn the forms'
// requests into navigation.
//
// "Forgot?" opens the reset form over the log-in form: what the log-in form held is kept while the reset
// form is shown, and going back from it (Escape, the Back key or mouse button) returns to the filled log-in
// form. "Back to log in" and the other links replace the location with a fresh form.
#include <QWidget>
#include <memory>
#include <optional>

#include "core/state/providers.h"
#include "features/auth/presentation/login_screen.h"

namespace tallowen {

class DeskRouteMatch;

QWidget* deskSplashPage(const DeskRouteMatch& match, Container& container);
QWidget* deskLoginPage(const DeskRouteMatch& match, Container& container);
QWidget* deskSignupPage(const DeskRouteMatch& match, Container& container);
QWidget* deskForgotPasswordPage(const DeskRouteMatch& match, Container& container);
// "/account/delete": deleting the account, at a readable width.
QWidget* deskDeleteAccountPage(const DeskRouteMatch& match, Container& container);
// "/setup": the first-run account setup; opens the new project when done.
QWidget* deskSetupPage(const DeskRouteMatch& match, Container& container);
// "/invite/team/:token" and "/invite/project/:token": the invitation in the sign-in frame.
QWidget* deskInvitePage(const DeskRouteMatch& match, Container& container);
// "/unauthorized": the refusal with the way home.
QWidget* deskUnauthorizedPage(const DeskRouteMatch& match, Container& container);

// The hand-over of a log-in draft between the two forms. Filled only during the navigation that builds the
// other form (the builders take it at once), so no typed password stays behind.
struct DeskLoginDraftSlot {
    std::optional<LoginScreen::Draft> toReset;  // "Forgot?": for the reset form to keep
    std::optional<LoginScreen::Draft> toLogIn;  // going back: for the log-in form to show
};
extern const Provider<std::shared_ptr<DeskLoginDraftSlot>> deskLoginDraftProvider;
TALLOWEN_EXTERN_PROVIDER(deskLoginDraftProvider);

}  // namespace tallowen
