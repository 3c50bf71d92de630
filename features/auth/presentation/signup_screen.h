#pragma once
// The sign-up form ("/signup"), shown in the sign-in frame: Google and Apple, then full name, work e-mail,
// a new password with its live checklist and the team name, sent in one request. A successful sign-up
// signs the user in; the router then leaves the page.
#include <QWidget>
#include <exception>

namespace tallowen {

class AuthErrorSlot;
class AuthPrompt;
class Container;
class PasswordChecklist;
class SocialButtons;
class TermsNotice;
class TlButton;
class TlLabel;
class TlTextField;

class SignupScreen : public QWidget {
    Q_OBJECT
public:
    explicit SignupScreen(Container& container, QWidget* parent = nullptr);

    // Validates the four fields; when valid, signs up with the texts as typed. Nothing while busy.
    void submit();
    bool isBusy() const { return m_busy; }
    std::exception_ptr lastError() const;

    TlTextField* nameField() const { return m_name; }
    TlTextField* emailField() const { return m_email; }
    TlTextField* passwordField() const { return m_password; }
    TlTextField* teamField() const { return m_team; }
    PasswordChecklist* checklist() const { return m_checklist; }
    TlButton* createButton() const { return m_create; }
    // Null when social sign-in is not offered.
    SocialButtons* socialButtons() const { return m_social; }
    AuthErrorSlot* errorSlot() const { return m_error; }
    AuthPrompt* prompt() const { return m_prompt; }
    TermsNotice* terms() const { return m_terms; }

signals:
    // "Log in": the log-in form replaces this one.
    void logInRequested();

private:
    void setBusy(bool busy);

    Container& m_container;
    TlLabel* m_title;
    TlLabel* m_subtitle;
    SocialButtons* m_social = nullptr;
    TlTextField* m_name;
    TlTextField* m_email;
    TlTextField* m_password;
    PasswordChecklist* m_checklist;
    TlTextField* m_team;
    AuthErrorSlot* m_error;
    TlButton* m_create;
    TermsNotice* m_terms;
    AuthPrompt* m_prompt;
    bool m_busy = false;
};

}  // namespace tallowen
