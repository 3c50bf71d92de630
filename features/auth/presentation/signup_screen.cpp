/*
 * Builds the sign-up form and sends it to the auth controller. Each field carries its own
 * validator, and both the button and Return in the last field lead to submit, which runs all
 * validators before it starts the request. Errors from the form and from the social buttons share
 * one slot, m_error. The request helper calls setBusy back, and m_busy keeps a second submit out
 * while the first one runs.
 */
#include "features/auth/presentation/signup_screen.h"

#include <QLineEdit>
#include <QVBoxLayout>

#include "core/state/state.h"
#include "core/utils/password_policy.h"
#include "core/utils/validators.h"
#include "core/widgets/tl_button.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_text_field.h"
#include "core/widgets/tl_texts.h"
#include "features/auth/application/auth_controller.h"
#include "features/auth/application/social_sign_in.h"
#include "features/auth/presentation/social_buttons.h"
#include "features/auth/presentation/widgets/auth_widgets.h"
#include "l10n/gen/app_localizations.h"

namespace tallowen {

// The widgets are created without a parent and without texts. Adding them to the column gives them
// to this screen, and the binding at the end fills in the texts and follows the language.
SignupScreen::SignupScreen(Container& container, QWidget* parent)
    : QWidget(parent),
      m_container(container),
      m_title(makeAuthTitle()),
      m_subtitle(makeAuthSubtitle(&TlTextTheme::bodyMedium)),
      m_name(new TlTextField(QString())),
      m_email(new TlTextField(QString())),
      m_password(new TlTextField(QString())),
      m_checklist(new PasswordChecklist),
      m_team(new TlTextField(QString())),
      m_error(new AuthErrorSlot(16)),
      m_create(new TlButton(QString(), TlButtonVariant::primary)),
      m_terms(new TermsNotice(container)),
      m_prompt(new AuthPrompt(QString(), QString(), [this] { emit logInRequested(); })) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(m_title);
    column->addSpacing(6);
    column->addWidget(m_subtitle);
    // Spaced so that the whole form, up to its button, fits a window 800 px high also where the subtitle
    // takes two lines (German).
    column->addSpacing(18);
    // The buttons, the divider and their spacing come as a unit. Where social sign-in is not
    // available, the form starts directly below the subtitle.
    if (container.read(socialSignInProvider)->isAvailable()) {
        m_social = new SocialButtons(container, true);
        connect(m_social, &SocialButtons::failed, m_error, &AuthErrorSlot::setError);
        column->addWidget(m_social);
        column->addSpacing(14);
        column->addWidget(new OrDivider);
        column->addSpacing(14);
    }

    // The catalogue is looked up at each validation, so a message comes in the language of that
    // moment. The validators copy this small lambda, because the local itself ends with the
    // constructor.
    const auto l10nOf = [this]() -> const AppLocalizations& { return tlCatalogue(this); };
    m_name->setAutofocus(true);  // the form is ready for typing as soon as it shows
    // A name of spaces only counts as empty.
    m_name->setValidator([l10nOf](const QString& text) -> std::optional<QString> {
        if (text.trimmed().isEmpty()) return l10nOf().pleaseEnterFullName();
        return std::nullopt;
    });
    column->addWidget(m_name);
    column->addSpacing(12);

    m_email->setInputHints(Qt::ImhEmailCharactersOnly | Qt::ImhNoAutoUppercase);
    m_email->setValidator([l10nOf](const QString& text) { return Validators::email(l10nOf(), text); });
    column->addWidget(m_email);
    column->addSpacing(12);

    m_password->setObscure(true);
    // The text is checked untrimmed, by the same PasswordPolicy that feeds the checklist, so the
    // two cannot disagree about a password.
    m_password->setValidator([l10nOf](const QString& text) -> std::optional<QString> {
        if (!PasswordPolicy(text).isValid()) return l10nOf().passwordRules();
        return std::nullopt;
    });
    column->addWidget(m_password);
    column->addSpacing(10);
    column->addWidget(m_checklist);
    column->addSpacing(12);

    m_team->setInputAction(TlInputAction::done);
    m_team->setValidator([l10nOf](const QString& text) -> std::optional<QString> {
        if (text.trimmed().isEmpty()) return l10nOf().pleaseEnterOrganizationName();
        return std::nullopt;
    });
    column->addWidget(m_team);
    column->addWidget(m_error);
    column->addSpacing(18);
    m_create->setExpand(true);
    column->addWidget(m_create);
    column->addSpacing(14);
    column->addWidget(m_terms);
    column->addSpacing(6);
    column->addWidget(m_prompt);

    // The checklist follows the typing; Return moves on field by field and submits in the last one.
    connect(m_password->lineEdit(), &QLineEdit::textChanged, m_checklist,
            [this](const QString& text) { m_checklist->setPolicy(PasswordPolicy(text)); });
    // The Tab reason makes Return behave like moving on with the Tab key. These three steps do not
    // validate; that waits for submit.
    connect(m_name, &TlTextField::submitted, this, [this] { m_email->setFocus(Qt::TabFocusReason); });
    connect(m_email, &TlTextField::submitted, this, [this] { m_password->setFocus(Qt::TabFocusReason); });
    connect(m_password, &TlTextField::submitted, this, [this] { m_team->setFocus(Qt::TabFocusReason); });
    connect(m_team, &TlTextField::submitted, this, &SignupScreen::submit);
    connect(m_create, &TlButton::clicked, this, &SignupScreen::submit);
    QWidget::setTabOrder(m_name->lineEdit(), m_email->lineEdit());
    QWidget::setTabOrder(m_email->lineEdit(), m_password->lineEdit());

    // Labels and hints are set only here, so a new field needs its texts in this function to show
    // any.
    authBindTexts(this, [this](const AppLocalizations& l10n) {
        m_title->setText(l10n.signupTitle());
        m_subtitle->setText(l10n.signupSubtitle());
        m_name->setLabel(l10n.fullName());
        m_email->setLabel(l10n.workEmail());
        m_email->setHint(l10n.emailHint());
        m_password->setLabel(l10n.password());
        m_team->setLabel(l10n.teamNameLabel());
        m_team->setHint(l10n.teamNameHint());
        m_create->setText(l10n.createAccountAction());
        m_prompt->setTexts(l10n.alreadyHaveAccount(), l10n.logIn());
    });
}

// The slot holds the only copy of the error, so this matches what the form was last given.
std::exception_ptr SignupScreen::lastError() const {
    return m_error->error();
}

void SignupScreen::submit() {
    if (m_busy) return;
    bool valid = true;
    // validate stands before valid on purpose: the other way round, && would stop at the first
    // failure. With an empty name and a weak password, both fields now show their message in one
    // go.
    for (TlTextField* field : {m_name, m_email, m_password, m_team}) valid = field->validate() && valid;
    if (!valid) return;
    clearFormFocus(this);
    // The argument order is email, name, password, team, which differs from the order on screen.
    // All four are strings, so a swap would still compile.
    submitAuthForm(this,
                   m_container.notifier(authControllerProvider)
                       .signup(m_email->text(), m_name->text(), m_password->text(), m_team->text()),
                   m_error, [this](bool busy) { setBusy(busy); }, m_email->lineEdit());
}

// Called with true and false around the request. The flag makes submit return early, which also
// covers Return in the last field, where the button's loading state has no say.
void SignupScreen::setBusy(bool busy) {
    m_busy = busy;
    m_create->setLoading(busy);
}

}  // namespace tallowen
