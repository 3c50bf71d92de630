/*
 * Runs a Google or Apple sign-in from two buttons and asks for a team name when the identity still
 * needs one. A click goes through start() to the auth controller; the outcome either ends the
 * attempt in finish() or opens the sheet, whose closing then ends it. m_running and m_sheet hold
 * the state of an attempt, and sync() derives the look of the buttons from them, so it has to run
 * after either changes. The sheet's form completes the sign-up through the same controller and
 * leaves its own closing to the buttons.
 */
#include "features/auth/presentation/social_buttons.h"

#include <QBoxLayout>
#include <QEvent>
#include <QIcon>

#include "core/state/state.h"
#include "core/theme/tl_brand.h"
#include "core/theme/tl_theme.h"
#include "core/utils/async.h"
#include "core/utils/validators.h"
#include "core/widgets/tl_accessible.h"
#include "core/widgets/tl_button.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_overlay.h"
#include "core/widgets/tl_section_title.h"
#include "core/widgets/tl_text_field.h"
#include "core/widgets/tl_texts.h"
#include "features/auth/application/social_sign_in.h"
#include "features/auth/presentation/widgets/auth_widgets.h"
#include "l10n/gen/app_localizations.h"

namespace tallowen {

// The buttons start without a parent; they become children of this widget when their row is added
// to the column below.
SocialButtons::SocialButtons(Container& container, bool signUp, QWidget* parent)
    : QWidget(parent),
      m_container(container),
      m_signUp(signUp),
      m_buttons(new QBoxLayout(QBoxLayout::LeftToRight)),
      m_google(new TlButton(QString(), TlButtonVariant::outline)),
      m_apple(new TlButton(QString(), TlButtonVariant::primary)),
      m_cancel(new TlTextButton(QString(), &TlTextTheme::lead)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    m_buttons->setContentsMargins(0, 0, 0, 0);
    m_buttons->setSpacing(10);
    for (TlButton* button : {m_google, m_apple}) {
        button->setExpand(true);
        button->setMinimumButtonHeight(50);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        m_buttons->addWidget(button, 1);
    }
    // Set once, since this mark does not depend on the theme; the Apple picture is redrawn by
    // applyAppleLook().
    m_google->setPicture(QIcon(AuthAssets::googleMark()));
    column->addLayout(m_buttons);
    column->addWidget(m_cancel, 0, Qt::AlignHCenter);
    m_cancel->hide();

    connect(m_google, &TlButton::clicked, this, [this] { start(SocialProvider::google); });
    connect(m_apple, &TlButton::clicked, this, [this] { start(SocialProvider::apple); });
    // Cancelling leaves m_running alone: the row returns to normal when the attempt itself ends
    // and its callback reaches finish().
    connect(m_cancel, &TlTextButton::clicked, this,
            [this] { m_container.read(socialSignInProvider)->cancelBrowserSignIn(); });
    authBindTexts(this, [this](const AppLocalizations& l10n) {
        m_google->setText(l10n.brandGoogle());
        m_google->setSemanticLabel(l10n.continueWithGoogle());
        m_apple->setText(l10n.brandApple());
        m_apple->setSemanticLabel(l10n.continueWithApple());
        m_cancel->setText(l10n.cancel());
        m_cancel->updateGeometry();
    });
    applyAppleLook();
}

SocialButtons::~SocialButtons() {
    // The sheet lives in the window's overlays: it goes with the form that opened it.
    if (TlOverlayRoute* sheet = sheetRoute()) sheet->close();
}

// m_sheet is a QPointer, so this gives null once the route is destroyed. The cast holds because
// openSheet() is the one place that stores a widget there.
TlOverlayRoute* SocialButtons::sheetRoute() const {
    return static_cast<TlOverlayRoute*>(m_sheet.data());
}

// The theme and the pixel ratio may differ from those at construction once the buttons are in
// their window, so the look is applied again on show as well as on a theme change.
bool SocialButtons::event(QEvent* event) {
    if (event->type() == TlThemeChangeEvent::eventType() || event->type() == QEvent::Show) {
        applyAppleLook();
    }
    return QWidget::event(event);
}

// The button inverts with the theme: white with dark ink in dark mode, the reverse in light mode.
// The logo is tinted while it is rendered, so a new content colour needs a new picture.
void SocialButtons::applyAppleLook() {
    const bool dark = TlContext::isDark(this);
    const QColor fill = dark ? TlBrand::white() : TlBrand::appleInk();
    const QColor content = dark ? TlBrand::appleInk() : TlBrand::white();
    m_apple->setBackground(fill);
    m_apple->setForeground(content);
    m_apple->setPicture(QIcon(AuthAssets::picture(AuthAssets::appleLogo(), QSize(19, 19), devicePixelRatioF(), content)));
}

// m_running is set before the controller is called, so a second click, on either button, returns
// at the first line until finish() clears it.
void SocialButtons::start(SocialProvider provider) {
    if (m_running) return;
    m_running = provider;
    sync();
    AuthController& controller = m_container.notifier(authControllerProvider);
    QCoro::Task<SocialOutcome> attempt =
        m_signUp ? controller.signUpWithProvider(provider) : controller.signInWithProvider(provider);
    runFor(
        this, std::move(attempt),
        [this](SocialOutcome outcome) {
            // m_running stays set on this path: the attempt counts as running until the sheet
            // closes, which keeps the other button disabled.
            if (const auto* needsTeam = std::get_if<SocialNeedsTeam>(&outcome)) {
                openSheet(*needsTeam);
                return;
            }
            // Cancelled: the form is as it was. Signed in: the redirect leaves the page.
            finish();
        },
        [this](const AppException& error) {
            // Idle again before the signal goes out, so a receiver of `failed` finds the buttons
            // ready for another try.
            finish();
            emit failed(error.toExceptionPtr());
        });
}

void SocialButtons::openSheet(const SocialNeedsTeam& outcome) {
    TlOverlayRoute* sheet = tlOpenSheet(this, new TeamNameSheet(m_container, outcome));
    // Stored before sync() below, which reads m_sheet to take "Cancel" away and bring both buttons
    // back.
    m_sheet = sheet;
    connect(sheet, &TlOverlayRoute::closed, this, [this] {
        // Cleared by hand because the route can still exist while it reports its closing; sync(),
        // called through finish(), must see no sheet.
        m_sheet = nullptr;
        finish();
    });
    sync();
}

void SocialButtons::finish() {
    m_running.reset();
    sync();
}

// Rebuilds the whole look from m_running and m_sheet. Example: Google waits in the browser, so
// `waiting` is true and Google, loading, stands above "Cancel" with Apple hidden. Once the sheet
// opens, `waiting` is false: both buttons are back side by side, Google still loading and Apple
// disabled.
void SocialButtons::sync() {
    const bool busy = m_running.has_value();
    const bool browser = busy && m_container.read(socialSignInProvider)->signsInThroughBrowser(*m_running);
    // While a browser sign-in waits (and not once its sheet is open): that button above "Cancel".
    const bool waiting = browser && !m_sheet;
    m_buttons->setDirection(waiting ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
    // *m_running is read only when `waiting` is true, which implies that an attempt is running.
    m_google->setVisible(!waiting || *m_running == SocialProvider::google);
    m_apple->setVisible(!waiting || *m_running == SocialProvider::apple);
    m_cancel->setVisible(waiting);
    m_google->setLoading(busy && *m_running == SocialProvider::google);
    m_apple->setLoading(busy && *m_running == SocialProvider::apple);
    // Has to follow setLoading(), whose result it reads. The running button stays enabled here; a
    // click that still reaches start() is dropped by its m_running check.
    m_google->setEnabled(!busy || m_google->isLoading());
    m_apple->setEnabled(!busy || m_apple->isLoading());
}

// ---------------------------------------------------------------------------------------------------
// Team-name sheet

TeamNameSheet::TeamNameSheet(Container& container, SocialNeedsTeam outcome, QWidget* parent)
    : QWidget(parent),
      m_container(container),
      m_outcome(std::move(outcome)),
      m_title(new TlLabel),
      m_body(new TlLabel),
      m_name(new TlTextField(QString())),
      m_error(new AuthErrorSlot(14)),
      m_create(new TlButton(QString(), TlButtonVariant::primary)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 0, 20, 24);
    column->setSpacing(0);
    m_title->setStyleRole(&TlTextTheme::titleMedium);
    m_title->setWrapping(true);
    tlSetAccessibleRole(m_title, QAccessible::Heading);
    column->addWidget(m_title);
    column->addSpacing(6);
    m_body->setStyleRole(&TlTextTheme::bodyMedium, &TlColors::text3);
    m_body->setWrapping(true);
    column->addWidget(m_body);
    column->addSpacing(20);
    m_name->setInputAction(TlInputAction::done);
    m_name->setAutofocus(true);
    // The catalogue is looked up at each validation, so the message comes in the language of that
    // moment.
    m_name->setValidator([this](const QString& text) { return Validators::required(tlCatalogue(this), text); });
    column->addWidget(m_name);
    column->addWidget(m_error);
    column->addSpacing(18);
    m_create->setExpand(true);
    column->addWidget(m_create);

    connect(m_name, &TlTextField::submitted, this, &TeamNameSheet::submit);
    connect(m_create, &TlButton::clicked, this, &TeamNameSheet::submit);
    authBindTexts(this, [this](const AppLocalizations& l10n) {
        m_title->setText(l10n.teamSheetTitle());
        m_body->setText(l10n.teamSheetBody());
        m_name->setLabel(l10n.teamNameLabel());
        m_name->setHint(l10n.teamNameHint());
        m_create->setText(l10n.createAccountAction());
    });
}

// Reached from the field's submit and from the button. The m_busy check covers both, so a second
// submit during the request sends nothing.
void TeamNameSheet::submit() {
    if (m_busy || !m_name->validate()) return;
    // Signed in, the sheet stays until the redirect replaces the sign-in page, which takes the sheet with it
    // (the buttons close it as they go), so the form never shows idle in between.
    auto& auth = m_container.notifier(authControllerProvider);
    submitAuthForm(this, auth.completeSocialSignup(m_outcome, m_name->text()), m_error,
                   [this](bool busy) { setBusy(busy); });
}

// m_busy is what submit() tests; the loading state of the button alone would not stop a submit
// from the field.
void TeamNameSheet::setBusy(bool busy) {
    m_busy = busy;
    m_create->setLoading(busy);
}

}  // namespace tallowen
