/*
 * Asks for an e-mail address, requests a reset link for it and, after the first success, swaps the
 * form for a confirmation with a resend link. Both views send through send(), which sets the flags
 * for a running request, a first success and a successful resend; sync() then carries those flags
 * over to the buttons. The confirmation is built once, on that first success, so its widgets are
 * unset before then and the code tests for that. The hidden form remains the source of the
 * address.
 */
#include "features/auth/presentation/forgot_password_screen.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QKeyEvent>
#include <QVBoxLayout>

#include "core/network/http_client.h"
#include "core/network/network_providers.h"
#include "core/state/state.h"
#include "core/storage/storage_providers.h"
#include "core/theme/tl_icon.h"
#include "core/theme/tl_theme.h"
#include "core/utils/async.h"
#include "core/utils/validators.h"
#include "core/widgets/tl_accessible.h"
#include "core/widgets/tl_button.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_motion_widgets.h"
#include "core/widgets/tl_section_title.h"
#include "core/widgets/tl_text_field.h"
#include "core/widgets/tl_texts.h"
#include "features/auth/data/auth_api.h"
#include "features/auth/presentation/widgets/auth_widgets.h"
#include "l10n/gen/app_localizations.h"

namespace tallowen {

namespace {

constexpr TlIcon kMailSent{0xf18c};  // an envelope with a check mark

// The sent view's badge: a 76 px square, corner radius 26, in the green soft colour with the icon in the
// green text colour.
class Badge : public QWidget {
public:
    // The colours are given as roles, members of TlColors looked up at each paint, so a repaint
    // after a theme change picks up the new ones.
    Badge(TlIcon icon, TlColorRole fill, TlColorRole ink) : m_icon(icon), m_fill(fill), m_ink(ink) {
        setFixedSize(76, 76);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const TlColors& colors = TlContext::tl(this);
        painter.setPen(Qt::NoPen);
        painter.setBrush(colors.*m_fill);
        painter.drawRoundedRect(QRectF(rect()), 26, 26);
        m_icon.paint(painter, QRectF(rect()), 34, colors.*m_ink);
    }

private:
    TlIcon m_icon;
    TlColorRole m_fill;
    TlColorRole m_ink;
};

}  // namespace

ForgotPasswordScreen::ForgotPasswordScreen(Container& container, QWidget* parent)
    : QWidget(parent),
      m_container(container),
      m_form(new QWidget),
      m_email(new TlTextField(QString())),
      m_formError(new AuthErrorSlot(16)),
      m_send(new TlButton(QString(), TlButtonVariant::primary)),
      m_formBack(new TlTextButton(QString(), &TlTextTheme::lead)) {
    // This layout holds the form now and takes the sent view later through layout(), so both
    // occupy the same place. The widgets made without a parent get theirs when they are added to a
    // layout.
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_form);

    auto* column = new QVBoxLayout(m_form);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    TlLabel* title = makeAuthTitle();
    column->addWidget(title);
    column->addSpacing(8);
    TlLabel* body = makeAuthSubtitle(&TlTextTheme::bodyLarge);
    column->addWidget(body);
    column->addSpacing(24);
    m_email->setInputHints(Qt::ImhEmailCharactersOnly | Qt::ImhNoAutoUppercase);
    m_email->setInputAction(TlInputAction::send);
    m_email->setAutofocus(true);
    // The catalogue is looked up when the validator runs, so the message is in the language of
    // that moment.
    m_email->setValidator([this](const QString& text) { return Validators::email(tlCatalogue(this), text); });
    column->addWidget(m_email);
    column->addWidget(m_formError);
    column->addSpacing(22);
    m_send->setExpand(true);
    column->addWidget(m_send);
    column->addSpacing(16);
    column->addWidget(m_formBack, 0, Qt::AlignHCenter);

    // Lambdas, because a direct connection to the member would not apply the default of send()'s
    // resend parameter.
    connect(m_email, &TlTextField::submitted, this, [this] { send(); });
    connect(m_send, &TlButton::clicked, this, [this] { send(); });
    connect(m_formBack, &TlTextButton::clicked, this, &ForgotPasswordScreen::backToLogInRequested);
    authBindTexts(this, [this, title, body](const AppLocalizations& l10n) {
        title->setText(l10n.forgotTitle());
        body->setText(l10n.forgotBody());
        m_email->setLabel(l10n.email());
        m_email->setHint(l10n.emailHint());
        m_send->setText(l10n.sendResetLink());
        m_formBack->setText(l10n.backToLogIn());
        // The button is centred at its own width, so the layout must ask for its size again once
        // the text has changed.
        m_formBack->updateGeometry();
    });
}

// The error now shown by the active view's slot, or null when there is none.
std::exception_ptr ForgotPasswordScreen::lastError() const {
    return errorSlot()->error();
}

// Until the sent view exists errors belong under the form; from then on they go under the resend
// link, since the form is hidden.
AuthErrorSlot* ForgotPasswordScreen::errorSlot() const {
    return m_sentError ? m_sentError : m_formError;
}

// Trimmed as AuthApi::requestPasswordReset trims it, so the address on screen is the one that was
// sent.
QString ForgotPasswordScreen::sentTo() const {
    return m_email->text().trimmed();
}

void ForgotPasswordScreen::keyPressEvent(QKeyEvent* event) {
    // Keys the fields and buttons leave alone reach the screen: Escape and Back go back.
    if (event->key() == Qt::Key_Escape || event->matches(QKeySequence::Back) || event->key() == Qt::Key_Back) {
        emit backRequested();
        return;
    }
    // The base class ignores keys it has no use for, which lets them travel on to the parent
    // widget.
    QWidget::keyPressEvent(event);
}

// The mouse's back button does the same as Escape.
void ForgotPasswordScreen::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::BackButton) {
        emit backRequested();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

void ForgotPasswordScreen::send(bool resend) {
    // One request at a time: pressing Enter again while the first is under way does nothing.
    if (m_sending) return;
    // A resend skips the check, because the hidden field still holds the address that passed it
    // before the first request.
    if (!resend && !m_email->validate()) return;
    m_sending = true;
    // Clears the slot of the view in use, so an old error does not stand beside a running request.
    errorSlot()->setError(nullptr);
    sync();
    // The request belongs to the screen: it is not sent, or is aborted, once the screen is gone.
    const AuthApi api(m_container.read(dioProvider)->ownedBy(this), m_container.read(sessionStoreProvider));
    runFor(
        this, api.requestPasswordReset(m_email->text()),
        [this, resend] {
            // Must fall before sync(), which reads it to stop the loading state; both callbacks do
            // this, so a failed request can be tried again.
            m_sending = false;
            if (resend) {
                m_resent = true;
            } else if (!m_sent) {
                // Set once, together with building the view. The sync() below then finds m_resend
                // in place and gives it its texts and action.
                m_sent = true;
                showSentView();
            }
            sync();
        },
        [this](const AppException& error) {
            m_sending = false;
            // The slot is chosen when the failure arrives: a failed first request shows under the
            // form, a failed resend in the sent view.
            errorSlot()->setError(error.toExceptionPtr());
            sync();
        });
}

// Runs once, after the first success. It builds the view completely, then hides the form and puts
// the view in its place.
void ForgotPasswordScreen::showSentView() {
    m_sentView = new QWidget;
    auto* column = new QVBoxLayout(m_sentView);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addSpacing(40);
    column->addWidget(new Badge(kMailSent, &TlColors::greenSoft, &TlColors::greenText), 0, Qt::AlignHCenter);
    column->addSpacing(22);
    auto* heading = new TlLabel;
    heading->setStyleRole(&TlTextTheme::displaySmall);
    heading->setWrapping(true);
    heading->setAlignment(Qt::AlignHCenter);
    tlSetAccessibleRole(heading, QAccessible::Heading);
    column->addWidget(heading);
    column->addSpacing(8);
    auto* sentTo = new TlLabel;
    sentTo->setStyleRole(&TlTextTheme::bodyLarge, &TlColors::text3);
    sentTo->setWrapping(true);
    sentTo->setAlignment(Qt::AlignHCenter);
    column->addWidget(sentTo);
    // The local label sentTo hides the method of that name, hence "this->". The text needs no
    // language binding and cannot go stale, as the form can no longer be edited.
    auto* address = new TlLabel(this->sentTo());
    address->setStyleRole(&TlTextTheme::titleSmall);
    address->setWrapping(true);
    address->setAlignment(Qt::AlignHCenter);
    column->addWidget(address);
    column->addSpacing(28);
    m_sentBack = new TlButton(QString(), TlButtonVariant::primary);
    m_sentBack->setExpand(true);
    column->addWidget(m_sentBack);
    column->addSpacing(8);
    m_resend = new AuthPrompt(QString(), QString(), [this] { send(true); });
    column->addWidget(m_resend);
    m_sentError = new AuthErrorSlot(16);
    column->addWidget(m_sentError);
    connect(m_sentBack, &TlButton::clicked, this, &ForgotPasswordScreen::backToLogInRequested);

    authBindTexts(m_sentView, [heading, sentTo](const AppLocalizations& l10n) {
        heading->setText(l10n.checkYourInbox());
        sentTo->setText(l10n.resetLinkSentTo());
    });
    // Bound separately because the link's wording also depends on m_resent. It comes after
    // m_sentBack and m_resend are set, since retranslate() writes to both.
    authBindTexts(m_resend, [this](const AppLocalizations&) { retranslate(); });

    // The form stays, hidden: the sent view reads its address, and a resend sends that text again.
    const bool hadFocus = m_form->isAncestorOf(QApplication::focusWidget());
    // The focus had to be read before this call, since hiding a widget takes the focus away from
    // it and its children.
    m_form->hide();
    layout()->addWidget(m_sentView);
    // The switch always shows: the sent view fades in where the form was.
    new TlEntrance(m_sentView, QPointF(), 0, 300);
    // Keyboard users carry on at the main button; focus that was outside the form is left where it
    // is.
    if (hadFocus) m_sentBack->setFocus(Qt::OtherFocusReason);
}

void ForgotPasswordScreen::retranslate() {
    // Without the sent view there is nothing to translate here; the form's texts have their own
    // binding.
    if (!m_resend) return;
    const AppLocalizations& l10n = tlCatalogue(this);
    m_sentBack->setText(l10n.backToLogIn());
    m_resend->setTexts(l10n.didntGetIt(), m_resent ? l10n.sentAgain() : l10n.resendEmail());
}

void ForgotPasswordScreen::sync() {
    // The form's button shows loading for the first request alone: during a resend m_sending is
    // true, but m_sent is true as well, which gives false.
    m_send->setLoading(m_sending && !m_sent);
    if (m_resend) {
        // Called here as well as on a language change, because a successful resend changes the
        // link's wording.
        retranslate();
        // Disabled while a request runs and for good after a successful resend.
        if (m_sending || m_resent)
            m_resend->setAction({});
        else
            m_resend->setAction([this] { send(true); });
    }
}

}  // namespace tallowen
