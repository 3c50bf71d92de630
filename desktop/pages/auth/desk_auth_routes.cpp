/*
 * Builds the widget for each of these routes and turns the requests of its screen into calls on
 * the router. Log-in, sign-up, password reset and invitations are placed in DeskAuthFrame, while
 * the other pages are returned without it. Log-in and reset also share the draft slot: a log-in
 * draft goes out through `toReset`, waits in the reset page's handler and comes back through
 * `toLogIn`. That hand-over relies on the router building the next page before `go` returns,
 * because goWith() empties the slot straight after.
 */
#include "desktop/pages/auth/desk_auth_routes.h"

#include "core/state/state.h"
#include "core/utils/routes.h"
#include "core/widgets/tl_window.h"
#include "desktop/navigation/desk_history.h"
#include "desktop/navigation/desk_redirect.h"
#include "desktop/navigation/desk_route.h"
#include "desktop/navigation/desk_router.h"
#include "desktop/navigation/desk_way_on.h"
#include "core/widgets/tl_text_binding.h"
#include "l10n/gen/app_localizations.h"
#include "desktop/pages/auth/desk_auth_frame.h"
#include "desktop/pages/auth/desk_invite_page.h"
#include "features/account/presentation/delete_account_screen.h"
#include "features/auth/application/auth_controller.h"
#include "features/auth/presentation/forgot_password_screen.h"
#include "features/auth/presentation/setup_screen.h"
#include "features/auth/presentation/signup_screen.h"
#include "features/auth/presentation/splash_screen.h"

namespace tallowen {

namespace {

const QString kLogin = QStringLiteral("/login");
const QString kSignup = QStringLiteral("/signup");
const QString kForgot = QStringLiteral("/forgot-password");

// Navigates with `draft` in `slot` for the screen the navigation builds, and empties the slot after.
void goWith(const std::shared_ptr<DeskRouter>& router, std::optional<LoginScreen::Draft>& slot,
            std::optional<LoginScreen::Draft> draft, const QString& location) {
    // Filled before `go`, since the next page's builder looks into the slot while the navigation
    // runs.
    slot = std::move(draft);
    router->go(location);
    // The builder has normally taken the draft already; this covers a navigation that ended on
    // some other page, so that a later visit doesn't pick up an old draft.
    slot.reset();
}

}  // namespace

// A shared pointer, so the signal handlers can hold on to the slot their page was built with.
const Provider<std::shared_ptr<DeskLoginDraftSlot>> deskLoginDraftProvider(
    [](Ref) { return std::make_shared<DeskLoginDraftSlot>(); },
    ProviderOptions{false, "deskLoginDraftProvider"});

QWidget* deskSplashPage(const DeskRouteMatch&, Container& container) {
    return new SplashScreen(container);
}

QWidget* deskLoginPage(const DeskRouteMatch&, Container& container) {
    auto* screen = new LoginScreen(container);
    const auto slot = container.read(deskLoginDraftProvider);
    // The exchange empties the slot as it reads it, so the draft fills one form and the next
    // log-in page starts blank.
    if (slot->toLogIn) screen->restore(*std::exchange(slot->toLogIn, std::nullopt));
    const auto router = container.read(deskRouterProvider);
    // The draft is read when the signal arrives, not when the page is built, so it holds what has
    // been typed by then.
    QObject::connect(screen, &LoginScreen::forgotPasswordRequested, screen,
                     [screen, slot, router] { goWith(router, slot->toReset, screen->draft(), kForgot); });
    QObject::connect(screen, &LoginScreen::createAccountRequested, screen, [router] { router->go(kSignup); });
    return new DeskAuthFrame(container, screen);
}

QWidget* deskSignupPage(const DeskRouteMatch&, Container& container) {
    auto* screen = new SignupScreen(container);
    const auto router = container.read(deskRouterProvider);
    // Goes past the slot: `toLogIn` stays empty and the log-in form opens unfilled.
    QObject::connect(screen, &SignupScreen::logInRequested, screen, [router] { router->go(kLogin); });
    return new DeskAuthFrame(container, screen);
}

QWidget* deskForgotPasswordPage(const DeskRouteMatch&, Container& container) {
    auto* screen = new ForgotPasswordScreen(container);
    const auto slot = container.read(deskLoginDraftProvider);
    // The log-in form this one was opened from, kept for going back; none when reached otherwise.
    const auto draft =
        std::make_shared<std::optional<LoginScreen::Draft>>(std::exchange(slot->toReset, std::nullopt));
    const auto router = container.read(deskRouterProvider);
    // Passes a copy of the kept draft. Without one, an empty optional goes into the slot and the
    // log-in page skips its restore.
    QObject::connect(screen, &ForgotPasswordScreen::backRequested, screen,
                     [slot, draft, router] { goWith(router, slot->toLogIn, *draft, kLogin); });
    QObject::connect(screen, &ForgotPasswordScreen::backToLogInRequested, screen,
                     [router] { router->go(kLogin); });
    return new DeskAuthFrame(container, screen);
}

QWidget* deskDeleteAccountPage(const DeskRouteMatch&, Container& container) {
    auto* screen = new DeleteAccountScreen(container);
    const auto router = container.read(deskRouterProvider);
    const auto history = container.read(deskHistoryProvider);
    // "Keep my account" goes back to where the user came from; with nothing to go back to it stays.
    QObject::connect(screen, &DeleteAccountScreen::keepRequested, screen, [router, history] {
        if (const std::optional<QString> previous = history->back()) router->go(*previous);
    });
    return new TlReadableWidth(screen);
}

QWidget* deskSetupPage(const DeskRouteMatch&, Container& container) {
    auto* screen = new SetupScreen(container);
    const auto router = container.read(deskRouterProvider);
    QObject::connect(screen, &SetupScreen::projectReady, screen, [router](const QString& id) {
        // An id the service sent that cannot stand in a location leaves the user wherever the router sends
        // them.
        if (Routes::isSafeId(id)) router->go(QStringLiteral("/projects/") + Routes::segment(id));
    });
    return screen;
}

QWidget* deskInvitePage(const DeskRouteMatch& match, Container& container) {
    // Tested on the route's pattern, not the opened address: "/invite/project/:token" gives true,
    // and any other pattern served here counts as a team invitation.
    const bool isProject = match.route->pattern.startsWith(QLatin1String("/invite/project/"));
    auto* page = new DeskInvitePage(container, isProject, match.param(QStringLiteral("token")));
    const auto router = container.read(deskRouterProvider);
    QObject::connect(page, &DeskInvitePage::leaveRequested, page,
                     [router](const QString& location) { router->go(location); });
    return new DeskAuthFrame(container, page);
}

QWidget* deskUnauthorizedPage(const DeskRouteMatch&, Container& container) {
    auto* page = new DeskUnauthorizedPage;
    // The container is captured by reference here and in the text binding below, so it has to
    // outlive the page.
    const auto router = container.read(deskRouterProvider);
    // The person's own first location: a guest has no Home, and the button says where it leads.
    QObject::connect(page, &DeskUnauthorizedPage::homeRequested, page, [router, &container] {
        // Read at the press, so a user who has changed since the page was built counts. With no
        // value yet, or a null user, the way leads to "/home".
        const auto user = container.read(authControllerProvider);
        router->go(user.hasValue() && user.value() ? deskFirstArea(*user.value()) : QStringLiteral("/home"));
    });
    // Set in a text binding because the label is worded from the catalogue. When there is no way
    // on, the page keeps its own default label.
    tlBindTexts(page, [page, &container](const AppLocalizations& l10n) {
        if (const std::optional<TlWayOn::Way> way = deskWayOn(container, l10n)) page->setHomeLabel(way->label);
    });
    return page;
}

}  // namespace tallowen
