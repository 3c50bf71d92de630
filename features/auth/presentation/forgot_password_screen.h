#pragma once
// The password-reset form ("/forgot-password"), shown in the sign-in frame over the log-in form: the user
// asks for a reset link, then sees where it went and may send it once more. It does not touch the session.
#include <QString>
#include <QWidget>
#include <exception>

namespace tallowen {

class AuthErrorSlot;
class AuthPrompt;
class Container;
class TlButton;
class TlTextButton;
class TlTextField;

class ForgotPasswordScreen : public QWidget {
    Q_OBJECT
public:
    explicit ForgotPasswordScreen(Container& container, QWidget* parent = nullptr);

    // Asks the service to mail a reset link: the first time after validating the address (the sent view
    // follows once the service has accepted), a resend with the same text and without validating.
    // Nothing while a request runs.
    void send(bool resend = false);

    bool isSending() const { return m_sending; }
    bool isSent() const { return m_sent; }
    bool isResent() const { return m_resent; }
    std::exception_ptr lastError() const;
    // The address shown in the sent view (the trimmed text).
    QString sentTo() const;

    TlTextField* emailField() const { return m_email; }
    TlButton* sendButton() const { return m_send; }
    // The views: the form until the first success, then the sent view.
    QWidget* formView() const { return m_form; }
    QWidget* sentView() const { return m_sentView; }
    // Of the sent view (null before it shows).
    AuthPrompt* resendPrompt() const { return m_resend; }
    TlButton* sentBackButton() const { return m_sentBack; }
    AuthErrorSlot* errorSlot() const;

signals:
    // "Back to log in": a fresh log-in form replaces this one.
    void backToLogInRequested();
    // Going back (Escape, the Back key or mouse button): to the log-in form this one was opened from.
    void backRequested();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void showSentView();
    void sync();
    void retranslate();

    Container& m_container;
    QWidget* m_form;
    TlTextField* m_email;
    AuthErrorSlot* m_formError;
    TlButton* m_send;
    TlTextButton* m_formBack;
    QWidget* m_sentView = nullptr;
    TlButton* m_sentBack = nullptr;
    AuthPrompt* m_resend = nullptr;
    AuthErrorSlot* m_sentError = nullptr;
    bool m_sending = false;
    bool m_sent = false;
    bool m_resent = false;
};

}  // namespace tallowen
