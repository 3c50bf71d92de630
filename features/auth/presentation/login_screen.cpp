/*
 * Lays the log-in form out as one column and runs its sign-in attempts. The constructor creates
 * the widgets, connects their signals and binds a callback that fills in the catalogue's texts.
 * The log-in button and a submission in the password field both end in submit(), which validates
 * the fields and hands the login call, the error slot and a busy callback to submitAuthForm. While
 * m_busy is set, a further submit() returns at once. Failures of the social buttons go to the same
 * error slot, so lastError() covers both ways of signing in.
 */
#include "features/auth/presentation/login_screen.h"

#include <QVBoxLayout>

#include "core/state/state.h"
#include "core/utils/validators.h"
#include "core/widgets/tl_button.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_section_title.h"
#include "core/widgets/tl_text_field.h"
#include "core/widgets/tl_texts.h"
#include "features/auth/application/auth_controller.h"
#include "features/auth/presentation/social_buttons.h"
#include "features/auth/presentation/widgets/auth_widgets.h"
#include "l10n/gen/app_localizations.h"

namespace tallowen {

// The widgets start with empty texts; the callback given to authBindTexts at the end names them,
// so a new text belongs there too.
LoginScreen::LoginScreen(Container& container, QWidget* parent)
    : QWidget(parent),
      m_container(container),
      m_title(makeAuthTitle()),
      m_subtitle(makeAuthSubtitle(&TlTextTheme::bodyLarge)),
      m_social(new SocialButtons(container, false)),
      m_email(new TlTextField(QString())),
      m_password(new TlTextField(QString())),
      m_forgot(new TlTextButton(QString(), &TlTextTheme::body)),
      m_error(new AuthErrorSlot(16)),
      m_logIn(new TlButton(QString(), TlButtonVariant::primary)),
      m_prompt(new AuthPrompt(QString(), QString(), [this] { emit createAccountRequested(); })) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    // With no spacing of the layout's own, the gaps come from the addSpacing calls, and a widget
    // added later needs its own.
    column->setSpacing(0);
    column->addWidget(m_title);
    column->addSpacing(6);
    column->addWidget(m_subtitle);
    column->addSpacing(22);
    column->addWidget(m_social);
    column->addSpacing(20);
    column->addWidget(new OrDivider);
    column->addSpacing(20);

    m_email->setInputHints(Qt::ImhEmailCharactersOnly | Qt::ImhNoAutoUppercase);
    m_email->setAutofocus(true);  // the form is ready for typing as soon as it shows
    // The catalogue is looked up at each check instead of being kept, so the message follows the
    // language in use at that moment.
    m_email->setValidator([this](const QString& text) { return Validators::email(tlCatalogue(this), text); });
    column->addWidget(m_email);
    column->addSpacing(16);

    m_password->setObscure(true);
    m_password->setInputAction(TlInputAction::done);
    // A password of spaces is a password: only the empty text is refused.
    m_password->setValidator([this](const QString& text) -> std::optional<QString> {
        if (text.isEmpty()) return tlCatalogue(this).pleaseEnterPassword();
        return std::nullopt;
    });
    // As high as the label line it sits in, so its text lines up with the label's.
    m_forgot->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Ignored);
    m_password->setLabelTrailing(m_forgot);
    column->addWidget(m_password);
    column->addWidget(m_error);
    column->addSpacing(22);
    m_logIn->setExpand(true);
    column->addWidget(m_logIn);
    column->addSpacing(20);
    column->addWidget(m_prompt);

    // Return in the e-mail field goes on to the password; in the password field it logs in.
    connect(m_email, &TlTextField::submitted, this, [this] { m_password->setFocus(Qt::TabFocusReason); });
    connect(m_password, &TlTextField::submitted, this, &LoginScreen::submit);
    connect(m_logIn, &TlButton::clicked, this, &LoginScreen::submit);
    connect(m_forgot, &TlTextButton::clicked, this, &LoginScreen::forgotPasswordRequested);
    connect(m_social, &SocialButtons::failed, m_error, &AuthErrorSlot::setError);
    // Qt needs both widgets in the same window for a tab order, so this has to stay after the
    // fields were added to the column.
    QWidget::setTabOrder(m_email->lineEdit(), m_password->lineEdit());

    authBindTexts(this, [this](const AppLocalizations& l10n) {
        m_title->setText(l10n.welcomeBack());
        m_subtitle->setText(l10n.loginSubtitle());
        m_email->setLabel(l10n.workEmail());
        m_email->setHint(l10n.emailHint());
        m_password->setLabel(l10n.password());
        m_forgot->setText(l10n.forgotShort());
        // The link's width policy is Fixed, so the layout must ask for its size again when another
        // language brings a longer or shorter word.
        m_forgot->updateGeometry();
        m_logIn->setText(l10n.logIn());
        m_prompt->setTexts(l10n.newToTallowen(), l10n.createAnAccount());
    });
}

std::exception_ptr LoginScreen::lastError() const {
    return m_error->error();
}

LoginScreen::Draft LoginScreen::draft() const {
    return Draft{m_email->text(), m_password->text()};
}

// Puts back the two texts only: a shown error and the busy state are not part of a draft.
void LoginScreen::restore(const Draft& draft) {
    m_email->setText(draft.email);
    m_password->setText(draft.password);
}

void LoginScreen::submit() {
    if (m_busy) return;
    // Both checks run before the decision, so two wrong fields are both validated in one attempt;
    // joined by && the password would be skipped whenever the e-mail fails.
    const bool emailValid = m_email->validate();
    const bool passwordValid = m_password->validate();
    if (!emailValid || !passwordValid) return;
    clearFormFocus(this);
    // The texts exactly as typed: the controller trims the e-mail, never the password.
    auto& auth = m_container.notifier(authControllerProvider);
    submitAuthForm(this, auth.login(m_email->text(), m_password->text()), m_error,
                   [this](bool busy) { setBusy(busy); }, m_password->lineEdit());
}

// The flag is needed beside the button's loading state, because Return in the password field
// reaches submit() without going through the button.
void LoginScreen::setBusy(bool busy) {
    m_busy = busy;
    m_logIn->setLoading(busy);
}

}  // namespace tallowen
