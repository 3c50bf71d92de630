/*
 * Shows what deleting the account means and starts the deletion once the confirmation word is
 * typed. Edits of the field run refresh, which derives the look of the delete button from the
 * typed text and m_deleting; the button and the field's submit both lead to deleteAccount, which
 * checks the same two conditions again. Texts are set apart from the widgets, so a language change
 * can replace them without rebuilding the page. The sign-out question at the end is independent of
 * the screen.
 */
#include "features/account/presentation/delete_account_screen.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPointer>
#include <QVBoxLayout>

#include "core/state/state.h"
#include "core/utils/async.h"
#include "core/widgets/tl_button.h"
#include "core/widgets/tl_cards.h"
#include "core/widgets/tl_dialog.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_notice.h"
#include "core/widgets/tl_text_field.h"
#include "core/widgets/tl_texts.h"
#include "features/account/application/account_actions.h"
#include "features/auth/application/auth_controller.h"
#include "l10n/gen/app_localizations.h"
#include "l10n/localization_scope.h"

namespace tallowen {

namespace {

// The texts follow the window's language; outside a scope (a bare test window) they are English.
void bindDeleteTexts(QObject* receiver, std::function<void(const AppLocalizations&)> apply) {
    if (LocalizationScope* scope = LocalizationScope::find(receiver)) {
        scope->bind(receiver, std::move(apply));
        return;
    }
    // Built on the first call without a scope and shared by later ones. The texts are applied once
    // here, so they do not change afterwards.
    static const std::unique_ptr<AppLocalizations> english = lookupAppLocalizations(QLocale(QLocale::English));
    apply(*english);
}

}  // namespace

bool DeleteAccountScreen::confirms(const QString& typed) {
    // " delete " confirms, while an empty field or "DELETE ME" does not.
    return typed.trimmed().toUpper() == kConfirmWord;
}

// The container is kept by reference and read again when deletion starts, so it must outlive the
// screen. The widgets are created without a parent and get one when they are added to a layout
// below.
DeleteAccountScreen::DeleteAccountScreen(Container& container, QWidget* parent)
    : QWidget(parent),
      m_container(container),
      m_field(new TlTextField(QString())),
      m_delete(new TlButton(QString(), TlButtonVariant::secondary)),
      m_keep(new TlButton(QString(), TlButtonVariant::secondary)) {
    // Read once, not watched: a later change of the user does not alter the intro. With no user
    // known the address stays empty.
    QString email;
    const auto user = container.read(authControllerProvider);
    if (user.hasValue() && user.value()) email = (*user.value())->email;

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 24, 20, 40);
    column->setSpacing(0);
    auto* title = new TlLabel;
    title->setStyleRole(&TlTextTheme::titleLarge);
    auto* headline = new TlLabel;
    headline->setStyleRole(&TlTextTheme::headlineSmall);
    headline->setAlignment(Qt::AlignHCenter);
    auto* intro = new TlLabel;
    intro->setWrapping(true);
    intro->setAlignment(Qt::AlignHCenter);
    intro->setStyleRole(&TlTextTheme::bodyLarge);
    column->addWidget(title);
    column->addSpacing(14);
    column->addWidget(headline);
    column->addSpacing(8);
    column->addWidget(intro);
    column->addSpacing(18);

    auto* card = new TlCard;
    card->setPadding(QMargins(16, 16, 16, 16));
    // The cast is unchecked and relies on TlCard having a QVBoxLayout as its layout; the second
    // card below depends on this too.
    auto* cardColumn = static_cast<QVBoxLayout*>(card->layout());
    cardColumn->setSpacing(10);
    auto* cardHeading = new TlLabel;
    cardHeading->setStyleRole(&TlTextTheme::titleSmall);
    cardColumn->addWidget(cardHeading);
    std::vector<TlLabel*> points;
    // The count must match the array of texts in the binding below, which fills these labels by
    // index.
    for (int i = 0; i < 4; ++i) {
        auto* point = new TlLabel;
        point->setWrapping(true);
        point->setStyleRole(&TlTextTheme::bodyMedium);
        points.push_back(point);
        cardColumn->addWidget(point);
    }
    column->addWidget(card);
    column->addSpacing(12);
    auto* leaveCard = new TlCard;
    leaveCard->setPadding(QMargins(16, 16, 16, 16));
    auto* leaveColumn = static_cast<QVBoxLayout*>(leaveCard->layout());
    auto* leaveTitle = new TlLabel;
    leaveTitle->setStyleRole(&TlTextTheme::titleSmall);
    auto* leaveHint = new TlLabel;
    leaveHint->setWrapping(true);
    leaveHint->setStyleRole(&TlTextTheme::bodySmall);
    leaveColumn->addWidget(leaveTitle);
    leaveColumn->addWidget(leaveHint);
    column->addWidget(leaveCard);
    column->addSpacing(20);

    // These are hints for input methods, not a filter: lower-case text can still arrive, and
    // confirms accepts it.
    m_field->setInputHints(Qt::ImhUppercaseOnly | Qt::ImhNoPredictiveText);
    m_field->setHint(kConfirmWord);
    column->addWidget(m_field);
    column->addSpacing(16);
    m_delete->setExpand(true);
    m_keep->setExpand(true);
    column->addWidget(m_delete);
    column->addSpacing(10);
    column->addWidget(m_keep);
    column->addStretch();

    connect(m_field, &TlTextField::edited, this, &DeleteAccountScreen::refresh);
    // Submitting from the field does not pass through the delete button, so its disabled state
    // gives no protection here; deleteAccount has to check the word itself.
    connect(m_field, &TlTextField::submitted, this, &DeleteAccountScreen::deleteAccount);
    connect(m_delete, &TlButton::clicked, this, &DeleteAccountScreen::deleteAccount);
    connect(m_keep, &TlButton::clicked, this, &DeleteAccountScreen::keepRequested);

    // The callback can run again after the constructor has returned, so the label pointers, the
    // list of points and the address are captured by copy.
    bindDeleteTexts(this, [=, this](const AppLocalizations& l10n) {
        title->setText(l10n.deleteAccountTitle());
        headline->setText(l10n.deleteCannotUndo());
        intro->setText(l10n.deleteAccountIntro(email));
        cardHeading->setText(l10n.whatWillBeDeleted());
        const QString texts[] = {l10n.deletePointProfile(), l10n.deletePointTeams(), l10n.deletePointWork(),
                                 l10n.deletePointTiming()};
        for (int i = 0; i < 4; ++i) points[i]->setText(QStringLiteral("✕  ") + texts[i]);
        leaveTitle->setText(l10n.justLeaveTeam());
        leaveHint->setText(l10n.justLeaveTeamHint());
        m_field->setLabel(l10n.typeToConfirm(kConfirmWord));
        m_delete->setText(l10n.deleteMyAccount());
        m_keep->setText(l10n.keepMyAccount());
    });
    // Sets the starting state: with the field still empty, the delete button is disabled and has
    // the secondary look.
    refresh();
}

void DeleteAccountScreen::refresh() {
    const bool confirmed = confirms(m_field->text());
    m_delete->setVariant(confirmed ? TlButtonVariant::danger : TlButtonVariant::secondary);
    // Depends on the word alone; a repeat during a running deletion is stopped by the m_deleting
    // check in deleteAccount.
    m_delete->setEnabled(confirmed);
    m_delete->setLoading(m_deleting);
}

void DeleteAccountScreen::deleteAccount() {
    if (m_deleting || !confirms(m_field->text())) return;
    // Set before the request starts, so a second click or submit returns early, and before
    // refresh, which shows the loading state from it.
    m_deleting = true;
    refresh();
    // On success the user is signed out and the router leaves this screen; the flag stays until then.
    runFor(
        this, m_container.read(accountActionsProvider)->deleteAccount(), [] {},
        [this](const AppException& error) {
            // Cleared before refresh, so the loading state ends. The typed word is still in the
            // field, so the user can try again at once unless it was edited meanwhile.
            m_deleting = false;
            refresh();
            showErrorSnack(this, error.toExceptionPtr());
        });
}

// The container is held by reference across both awaits, so it must live until the task has
// finished.
QCoro::Task<> confirmSignOut(QWidget* context, Container& container) {
    QPointer<QWidget> guard(context);
    const AppLocalizations& l10n = tlCatalogue(context);
    // Named before the await: GCC 12 destroys a braced temporary inside a co_await expression twice.
    TlConfirmOptions options{
        .message = l10n.signOutConfirmBody(), .icon = TlIcon(0xe9ba), .destructive = true};
    const bool confirmed =
        co_await showTlConfirm(context, l10n.signOut(), l10n.signOutConfirmTitle(), std::move(options));
    if (!confirmed) co_return;
    // A service error during logout is only logged there and the local sign-out still follows, so
    // a confirmed sign-out also works offline.
    co_await container.notifier(authControllerProvider).logout();
}

}  // namespace tallowen
