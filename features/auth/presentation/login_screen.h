#pragma once
// The log-in form ("/login"), shown in the sign-in frame: Google and Apple, work e-mail and password, and
// the ways to the reset and sign-up forms. It never navigates on success: the sign-in controller's new user
// makes the router leave the page.
#include <QString>
#include <QWidget>
#include <exception>

namespace tallowen {

class AuthErrorSlot;
class AuthPrompt;
class Container;
class SocialButtons;
class TlButton;
class TlLabel;
class TlTextButton;
class TlTextField;

class LoginScreen : public QWidget {
    Q_OBJECT
public:
    // What the fields hold, kept while the reset form is shown over the log-in form.
    struct Draft {
        QString email;
        QString password;
    };

    explicit LoginScreen(Container& container, QWidget* parent = nullptr);

    // Validates both fields; when valid, signs in with the texts as typed. Nothing while busy.
    void submit();
    bool isBusy() const { return m_busy; }
    std::exception_ptr lastError() const;

    Draft draft() const;
    void restore(const Draft& draft);

    TlTextField* emailField() const { return m_email; }
    TlTextField* passwordField() const { return m_password; }
    TlTextButton* forgotLink() const { return m_forgot; }
    TlButton* logInButton() const { return m_logIn; }
    SocialButtons* socialButtons() const { return m_social; }
    AuthErrorSlot* errorSlot() const { return m_error; }
    AuthPrompt* prompt() const { return m_prompt; }

signals:
    // "Forgot?": the reset form goes over this one (the caller keeps the draft).
    void forgotPasswordRequested();
    // "Create an account": the sign-up form replaces this one.
    void createAccountRequested();

private:
    void setBusy(bool busy);

    Container& m_container;
    TlLabel* m_title;
    TlLabel* m_subtitle;
    SocialButtons* m_social;
    TlTextField* m_email;
    TlTextField* m_password;
    TlTextButton* m_forgot;
    AuthErrorSlot* m_error;
    TlButton* m_logIn;
    AuthPrompt* m_prompt;
    bool m_busy = false;
};

}  // namespace tallowen
