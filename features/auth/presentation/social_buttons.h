#pragma once
// Google and Apple sign-in above the e-mail forms, and the sheet that names the team of a new account.
#include <QPointer>
#include <QWidget>
#include <exception>
#include <optional>

#include "features/auth/application/auth_controller.h"

class QBoxLayout;

namespace tallowen {

class AuthErrorSlot;
class Container;
class TlButton;
class TlLabel;
class TlOverlayRoute;
class TlTextButton;
class TlTextField;

// The Google and Apple buttons side by side. A click runs that provider's sign-in (sign-up mode: sign-up)
// through the sign-in controller; while it runs both buttons are disabled and the running one shows
// progress. A provider that signs in through the browser replaces the row by its button above "Cancel",
// which ends the browser's wait. An identity without an account (and every identity in sign-up mode)
// opens the team-name sheet; the button keeps its progress until the sheet closes. Errors go to `failed`.
class SocialButtons : public QWidget {
    Q_OBJECT
public:
    SocialButtons(Container& container, bool signUp, QWidget* parent = nullptr);
    ~SocialButtons() override;

    // Runs the attempt of `provider` (what a click does); nothing while another runs.
    void start(SocialProvider provider);

    std::optional<SocialProvider> running() const { return m_running; }
    bool isSignUp() const { return m_signUp; }
    TlButton* googleButton() const { return m_google; }
    TlButton* appleButton() const { return m_apple; }
    TlTextButton* cancelButton() const { return m_cancel; }
    // The open team-name sheet, else null.
    TlOverlayRoute* sheetRoute() const;

signals:
    void failed(std::exception_ptr error);

protected:
    bool event(QEvent* event) override;

private:
    void finish();
    void openSheet(const SocialNeedsTeam& outcome);
    void sync();
    void applyAppleLook();

    Container& m_container;
    bool m_signUp;
    std::optional<SocialProvider> m_running;
    QBoxLayout* m_buttons;
    TlButton* m_google;
    TlButton* m_apple;
    TlTextButton* m_cancel;
    QPointer<QWidget> m_sheet;  // a TlOverlayRoute
};

// "One last step": the team name for the account a Google or Apple identity creates. Submitting validates
// the name (required), then completes the sign-up through the controller; a refusal shows in the sheet's
// banner with the name kept. On success the sheet stays open: the redirect leaves the sign-in page, and the
// buttons close the sheet as they go.
class TeamNameSheet : public QWidget {
    Q_OBJECT
public:
    TeamNameSheet(Container& container, SocialNeedsTeam outcome, QWidget* parent = nullptr);

    void submit();
    bool isBusy() const { return m_busy; }
    const SocialNeedsTeam& outcome() const { return m_outcome; }
    TlTextField* nameField() const { return m_name; }
    TlButton* createButton() const { return m_create; }
    AuthErrorSlot* errorSlot() const { return m_error; }

private:
    void setBusy(bool busy);

    Container& m_container;
    SocialNeedsTeam m_outcome;
    TlLabel* m_title;
    TlLabel* m_body;
    TlTextField* m_name;
    AuthErrorSlot* m_error;
    TlButton* m_create;
    bool m_busy = false;
};

}  // namespace tallowen
