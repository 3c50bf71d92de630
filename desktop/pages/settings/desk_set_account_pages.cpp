/*
 * Builds three settings pages for the signed-in account: changing the password, asking for the
 * account's deletion, and choosing language and time zone. Every page puts its content in a
 * DeskSetFrame and reads the user through a StateWatcher, whose callback is the page's rebuild().
 * Changes go through accountActionsProvider inside runFor, with one callback for success and one
 * for an AppException. The password and deletion pages keep a busy flag that drops a second
 * request while one runs. The language page sends each choice at once and puts its menus back when
 * the request fails.
 */
#include "desktop/pages/settings/desk_set_account_pages.h"

#include <QLineEdit>
#include <QVBoxLayout>

#include "core/network/app_exception_text.h"
#include "core/state/state_watcher.h"
#include "core/theme/tl_colors.h"
#include "core/theme/tl_icon.h"
#include "core/theme/tl_text_theme.h"
#include "core/utils/async.h"
#include "core/utils/date_texts.h"
#include "core/utils/errors.h"
#include "core/utils/password_policy.h"
#include "core/widgets/tl_button.h"
#include "core/widgets/tl_cards.h"
#include "core/widgets/tl_combo_field.h"
#include "core/widgets/tl_glyph.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_notice.h"
#include "core/widgets/tl_state_views.h"
#include "core/widgets/tl_text_field.h"
#include "core/widgets/tl_texts.h"
#include "desktop/pages/settings/desk_set_frame.h"
#include "desktop/utils/desk_texts.h"
#include "features/account/application/account_actions.h"
#include "features/account/application/account_providers.h"
#include "features/account/presentation/delete_account_screen.h"
#include "features/auth/application/auth_controller.h"
#include "features/auth/presentation/widgets/auth_widgets.h"
#include "l10n/gen/app_localizations.h"

namespace tallowen {

namespace {

QVBoxLayout* cardColumn(TlCard* card) { return deskSetCardColumn(card); }

// The text starts empty; the caller sets it once it has the catalogue at hand.
TlLabel* smallHeading(QWidget* parent) {
    auto* label = new TlLabel(QString(), parent);
    label->setStyleRole(&TlTextTheme::bodySmall, &TlColors::text);
    label->setStyleRole(&TlTextTheme::bodyStrong, &TlColors::text);
    label->setWrapping(true);
    return label;
}

// The signed-in user, when there is one (a page may outlive the sign-out for a moment).
std::optional<AuthUser> signedInUser(StateWatcher* watcher) {
    const AsyncValue<std::optional<AuthUser>> auth = watcher->watch(authControllerProvider);
    // A state that has no value yet and a value that holds no user both give nullopt, so callers
    // treat loading and signed out alike. The order matters: value() is read only once hasValue()
    // has held.
    if (!auth.hasValue() || !auth.value()) return std::nullopt;
    return *auth.value();
}

}  // namespace

// --- password ---------------------------------------------------------------------------------------------

DeskSetPasswordPage::DeskSetPasswordPage(Container& container, QWidget* parent)
    : QWidget(parent), m_container(container), m_frame(new DeskSetFrame(this)) {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_frame);

    // The card has no parent yet; it is filled first and then handed to the frame by setContent
    // below.
    auto* card = new TlCard;
    QVBoxLayout* column = cardColumn(card);
    m_googleNote = deskSetNote(QString(), card);
    m_current = new TlTextField(QString(), card);
    m_current->setObscure(true);
    m_current->setInputAction(TlInputAction::next);
    m_new = new TlTextField(QString(), card);
    m_new->setObscure(true);
    m_new->setInputAction(TlInputAction::next);
    m_checklist = new PasswordChecklist(card);
    m_confirm = new TlTextField(QString(), card);
    m_confirm->setObscure(true);
    m_confirm->setInputAction(TlInputAction::done);
    m_banner = new FormErrorBanner(QString(), card);
    // The banner stays hidden until setError() gets a text that is not empty.
    m_banner->hide();
    m_update = new TlButton(QString(), TlButtonVariant::primary, card);
    m_devicesNote = deskSetNote(QString(), card);
    // The order of this list is the order on the page. The Google note and the current-password
    // field both have a place in it, and rebuild() shows just one of the two.
    for (QWidget* w : QList<QWidget*>{m_googleNote, m_current, m_new, m_checklist, m_confirm, m_banner})
        column->addWidget(w);
    // The left alignment keeps the button at its own width; without it the column would stretch it
    // across the card.
    column->addWidget(m_update, 0, Qt::AlignLeft);
    column->addWidget(m_devicesNote);
    m_frame->setContent(card, 460);

    // The checks read the texts at the time of the check; the messages come from the catalogue then.
    m_current->setValidator([this](const QString& text) -> std::optional<QString> {
        // An account from Google has no current password to give and its field is hidden, so an
        // empty text must not block the form. m_google is read at check time because the user can
        // change after construction.
        if (m_google || !text.isEmpty()) return std::nullopt;
        return tlCatalogue(this).currentPasswordRequired();
    });
    m_new->setValidator([this](const QString& text) -> std::optional<QString> {
        // This is the same PasswordPolicy the checklist shows, so the field's message and the
        // ticked rules cannot disagree.
        if (PasswordPolicy(text).isValid()) return std::nullopt;
        return tlCatalogue(this).passwordRules();
    });
    m_confirm->setValidator([this](const QString& text) -> std::optional<QString> {
        // Only equality is tested: two empty fields match, so turning down an unsuitable password
        // is left to the validator of m_new.
        if (text == m_new->text()) return std::nullopt;
        return tlCatalogue(this).passwordsDontMatch();
    });
    // textChanged, unlike textEdited, is also emitted when code changes the line edit, so the
    // checklist follows such changes as well as typing.
    connect(m_new->lineEdit(), &QLineEdit::textChanged, m_checklist,
            [this](const QString& text) { m_checklist->setPolicy(PasswordPolicy(text)); });
    // Submitting a field moves on to the next one; only the last field, like the button, starts
    // save().
    connect(m_current, &TlTextField::submitted, this, [this] { m_new->lineEdit()->setFocus(Qt::TabFocusReason); });
    connect(m_new, &TlTextField::submitted, this, [this] { m_confirm->lineEdit()->setFocus(Qt::TabFocusReason); });
    connect(m_confirm, &TlTextField::submitted, this, [this] { save(); });
    connect(m_update, &TlButton::clicked, this, [this] { save(); });

    // applyTexts() does not touch m_watcher, which is still null here, so the texts can be bound
    // before the watcher is made.
    deskBindTexts(this, [this](const AppLocalizations&) { applyTexts(); });
    m_watcher = new StateWatcher(container, this, [this] { rebuild(); });
    // This first run decides between the Google note and the current-password field, and watches
    // the sign-in state for later changes.
    m_watcher->rebuild();
}

void DeskSetPasswordPage::rebuild() {
    const std::optional<AuthUser> user = signedInUser(m_watcher);
    // Without a user this is false, so the page falls back to the form that asks for the current
    // password.
    m_google = user && (*user)->isGoogle;
    m_googleNote->setVisible(m_google);
    m_current->setVisible(!m_google);
}

void DeskSetPasswordPage::applyTexts() {
    const AppLocalizations& l10n = tlCatalogue(this);
    m_frame->setTexts(l10n.deskChangePassword(), l10n.deskSapPasswordDesc());
    m_googleNote->setText(l10n.setPasswordGoogle());
    m_current->setLabel(l10n.currentPassword());
    m_new->setLabel(l10n.newPassword());
    m_confirm->setLabel(l10n.confirmNewPassword());
    m_update->setText(l10n.updatePassword());
    m_devicesNote->setText(l10n.passwordOtherDevicesNote());
}

void DeskSetPasswordPage::setBusy(bool busy) {
    // The flag is what save() checks; the loading look of the button is only its visible side.
    // Both change together here, so they should not be set separately.
    m_busy = busy;
    m_update->setLoading(busy);
}

void DeskSetPasswordPage::setError(const QString& error) {
    // An empty text hides the banner, which is how save() clears an earlier message before a new
    // attempt.
    m_banner->setMessage(error);
    m_banner->setVisible(!error.isEmpty());
}

void DeskSetPasswordPage::save() {
    // Submitting the last field and clicking the button both lead here, so the flag is checked
    // before anything else, and a second call during a request changes nothing.
    if (m_busy) return;
    // Every field shows its message, not only the first that fails.
    const bool current = m_google || m_current->validate();
    const bool next = m_new->validate();
    const bool confirm = m_confirm->validate();
    if (!current || !next || !confirm) return;
    setBusy(true);
    setError(QString());
    // For a Google account the current password is sent as an empty text, whatever the hidden
    // field holds.
    const QString currentText = m_google ? QString() : m_current->text();
    runFor(this, m_container.read(accountActionsProvider)->changePassword(currentText, m_new->text()),
           [this] {
               TlMessenger::of(this).success(tlCatalogue(this).passwordChanged());
               // All three fields are emptied, so no password stays in the form and a further
               // change has to be typed in full.
               for (TlTextField* field : {m_current, m_new, m_confirm}) field->setText(QString());
               setBusy(false);
           },
           [this](const AppException& error) {
               // The fields keep their texts after a failure, so the user can correct one and send
               // again.
               setBusy(false);
               setError(errorMessage(tlCatalogue(this), error));
           });
}

// --- account deletion -------------------------------------------------------------------------------------

DeskSetDeletePage::DeskSetDeletePage(Container& container, QWidget* parent)
    : QWidget(parent), m_container(container), m_frame(new DeskSetFrame(this)) {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_frame);
    // The watcher has to exist before the texts are bound, because the bound callback is
    // rebuild(), which reads the user through it.
    m_watcher = new StateWatcher(container, this, [this] { rebuild(); });
    deskBindTexts(this, [this](const AppLocalizations&) { rebuild(); });
}

// Builds the whole content anew on every change of user or language. What has to survive that
// lives in members, m_typed and m_busy, and the keyboard focus is carried over by hand; any new
// state of the form needs the same treatment.
void DeskSetDeletePage::rebuild() {
    const AppLocalizations& l10n = tlCatalogue(this);
    const std::optional<AuthUser> user = signedInUser(m_watcher);
    const QString email = user ? (*user)->email : QString();
    m_frame->setTexts(l10n.deskDeleteAccount(), l10n.deskSapDeleteDesc());
    // This must be read before m_field is pointed at the new field. On the first run m_field is
    // null, which counts as not focused.
    const bool hadFocus = m_field && m_field->lineEdit()->hasFocus();

    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);

    auto* warning = new TlCard(content);
    QVBoxLayout* points = cardColumn(warning);
    points->setSpacing(8);
    auto* heading = new TlLabel(l10n.deleteCannotUndo(), warning);
    heading->setStyleRole(&TlTextTheme::titleSmall, &TlColors::text);
    heading->setWrapping(true);
    points->addWidget(heading);
    // With nobody signed in the address is empty and the sentence is still built.
    auto* intro = new TlLabel(l10n.deleteAccountIntro(email), warning);
    intro->setStyleRole(&TlTextTheme::bodyMedium, &TlColors::text2);
    intro->setWrapping(true);
    points->addWidget(intro);
    TlLabel* what = smallHeading(warning);
    what->setText(l10n.whatWillBeDeleted());
    points->addSpacing(4);
    points->addWidget(what);
    // Each point is a row of its own: the cross is aligned to the top so that it stays beside the
    // first line when the text wraps, and the label takes the rest of the width.
    for (const QString& text : {l10n.deletePointProfile(), l10n.deletePointTeams(), l10n.deletePointWork(),
                                l10n.deletePointTiming()}) {
        auto* row = new QHBoxLayout;
        row->setSpacing(8);
        auto* cross = new TlGlyph(TlIcons::close, 16, &TlColors::redText, 2, warning);
        row->addWidget(cross, 0, Qt::AlignTop);
        auto* label = new TlLabel(text, warning);
        label->setStyleRole(&TlTextTheme::bodyMedium, &TlColors::text);
        label->setWrapping(true);
        row->addWidget(label, 1);
        points->addLayout(row);
    }
    column->addWidget(warning);

    auto* leave = new TlCard(content);
    QVBoxLayout* leaveColumn = cardColumn(leave);
    leaveColumn->setSpacing(4);
    TlLabel* leaveTitle = smallHeading(leave);
    leaveTitle->setText(l10n.justLeaveTeam());
    leaveColumn->addWidget(leaveTitle);
    leaveColumn->addWidget(deskSetNote(l10n.justLeaveTeamHint(), leave));
    column->addWidget(leave);

    TlLabel* typeLabel = smallHeading(content);
    typeLabel->setText(l10n.typeToConfirm(DeleteAccountScreen::kConfirmWord));
    column->addWidget(typeLabel);
    m_field = new TlTextField(QString(), content);
    m_field->setHint(DeleteAccountScreen::kConfirmWord);
    // These hints speak to input methods only; whether the typed word counts is decided by
    // DeleteAccountScreen::confirms().
    m_field->setInputHints(Qt::ImhUppercaseOnly | Qt::ImhNoPredictiveText | Qt::ImhNoAutoUppercase);
    m_field->lineEdit()->setAccessibleName(l10n.typeToConfirm(DeleteAccountScreen::kConfirmWord));
    // The text typed before the rebuild is put back before the signals are connected, so restoring
    // it does not run the handler below.
    m_field->setText(m_typed);
    connect(m_field, &TlTextField::edited, this, [this](const QString& text) {
        // m_typed is the copy that updateButton() and requestDeletion() judge, so it has to be
        // updated before the button is.
        m_typed = text;
        updateButton();
    });
    connect(m_field, &TlTextField::submitted, this, [this] { requestDeletion(); });
    column->addWidget(m_field);
    m_delete = new TlButton(l10n.deleteMyAccount(), TlButtonVariant::secondary, content);
    connect(m_delete, &TlButton::clicked, this, [this] { requestDeletion(); });
    column->addWidget(m_delete, 0, Qt::AlignLeft);
    m_frame->setContent(content, 460);
    // The new button knows nothing of the earlier state, so its look is derived again from m_typed
    // and m_busy. A rebuild during a request therefore still shows it loading.
    updateButton();
    // Focus is given only when the replaced field had it; otherwise a change of user or language
    // would pull the focus into this field.
    if (hadFocus) m_field->lineEdit()->setFocus();
}

void DeskSetDeletePage::updateButton() {
    // Three states follow: word not typed, secondary and disabled; word typed, danger and enabled;
    // request running, danger, disabled and loading.
    const bool confirmed = DeleteAccountScreen::confirms(m_typed);
    m_delete->setVariant(confirmed ? TlButtonVariant::danger : TlButtonVariant::secondary);
    m_delete->setEnabled(confirmed && !m_busy);
    m_delete->setLoading(m_busy);
}

void DeskSetDeletePage::requestDeletion() {
    // The disabled button alone is not enough, because submitting the text field also leads here;
    // hence both conditions are checked again.
    if (m_busy || !DeleteAccountScreen::confirms(m_typed)) return;
    m_busy = true;
    updateButton();
    // Success signs out, which replaces this page: busy stays.
    runFor(this, m_container.read(accountActionsProvider)->deleteAccount(), [] {},
           [this](const AppException& error) {
               TlMessenger::of(this).error(error);
               // The flag is cleared before updateButton() reads it. The typed word is kept, so
               // the button is enabled again for another try.
               m_busy = false;
               updateButton();
           });
}

// --- language and region ----------------------------------------------------------------------------------

DeskSetLanguagePage::DeskSetLanguagePage(Container& container, QWidget* parent)
    : QWidget(parent), m_container(container), m_frame(new DeskSetFrame(this)) {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_frame);

    auto* card = new TlCard;
    QVBoxLayout* column = cardColumn(card);
    column->setSpacing(8);
    // The two menus are the kit's drop-downs, 400 wide; the languages are a fixed list that is not typed
    // into, the zones are found by typing part of their names.
    m_language = new TlComboField(QString(), {}, QString());
    m_language->setTypeable(false);
    m_language->setFixedWidth(400);
    m_timeZone = new TlComboField(QString(), {}, QString());
    m_timeZone->setFixedWidth(400);
    m_note = deskSetNote(QString(), card);
    column->addWidget(m_language);
    column->addSpacing(8);
    column->addWidget(m_timeZone);
    column->addSpacing(4);
    column->addWidget(m_note);
    m_frame->setContent(card, 460);

    QList<TlComboOption> languages;
    // The entries follow the order of AppLanguage::values(), so an entry's position in the menu is
    // also the index chooseLanguage() expects.
    for (const AppLanguage language : AppLanguage::values()) languages.append({language.appCode(), language.displayName()});
    m_language->setOptions(languages);
    connect(m_language, &TlComboField::changed, this, [this](const QString& code) {
        // The menu reports a code while chooseLanguage() takes an index, so the code is looked up
        // here; a code that is not in the list does nothing.
        const QList<AppLanguage> all = AppLanguage::values();
        for (int i = 0; i < all.size(); ++i)
            if (all[i].appCode() == code) chooseLanguage(i);
    });
    // The id is turned into an index so that a choice in the menu and a direct call of
    // chooseTimeZone() take the same path.
    connect(m_timeZone, &TlComboField::changed, this, [this](const QString& id) {
        for (int i = 0; i < m_timeZone->options().size(); ++i)
            if (m_timeZone->options().at(i).value == id) chooseTimeZone(i);
    });

    deskBindTexts(this, [this](const AppLocalizations& l10n) {
        m_frame->setTexts(l10n.deskLanguageRegion(), l10n.deskSapLanguageDesc());
        m_language->setLabel(l10n.appLanguage());
        m_timeZone->setLabel(l10n.timeZone());
        m_note->setText(l10n.languageEmailsNote());
        m_filledCount = -1;  // the hint is a text of the catalogue
        // The watcher is created only after this binding, so it may still be null when the
        // callback runs.
        if (m_watcher) m_watcher->rebuild();
    });
    m_watcher = new StateWatcher(container, this, [this] { rebuild(); });
    m_watcher->rebuild();
}

void DeskSetLanguagePage::rebuild() {
    // The returned value is not used: the call is there so that a change of the locale runs
    // rebuild() again, since currentLanguage() reads the container and not the watcher.
    m_watcher->watch(appLocaleProvider);
    const AppLanguage current = currentLanguage(m_container);
    m_language->setCurrent(current.appCode());
    fillTimeZones();
}

void DeskSetLanguagePage::fillTimeZones() {
    const std::optional<AuthUser> user = signedInUser(m_watcher);
    const AsyncValue<QList<TimeZoneOption>> zones = m_watcher->watch(timeZonesProvider);
    // Zones that are loading or have failed count as an empty list, so the menu is still filled,
    // only without entries.
    const QList<TimeZoneOption> list = zones.hasValue() && !zones.hasError() ? zones.value() : QList<TimeZoneOption>();
    const QString zone = user ? (*user)->timezone.value_or(QString()) : QString();
    const QString zoneName = user ? (*user)->timezoneName.value_or(QString()) : QString();
    // The zones' names in the interface language where ICU has them (the service names them in English).
    const QLocale locale(tlCatalogue(this).localeName());
    // The menu is refilled only when the zone, the number of zones or the locale differs from the
    // last fill. For example, the count goes from 0 while loading to the full number once the
    // zones arrive. A stored count of -1 matches no list size and so forces a refill.
    if (zone == m_filledZone && list.size() == m_filledCount && locale.name() == m_filledLocale) return;
    m_filledZone = zone;
    m_filledCount = list.size();
    m_filledLocale = locale.name();
    QList<TlComboOption> options;
    bool listed = false;
    for (const TimeZoneOption& option : list) {
        // Once the user's zone has been found the flag stays true for the rest of the loop; an
        // empty zone never counts as found.
        listed = listed || (!zone.isEmpty() && option->id == zone);
        // An offset text of "+02:00", for instance, gives "GMT+02:00", two spaces and then the
        // zone's name.
        options.append({option->id, QStringLiteral("GMT") + option->offset + QStringLiteral("  ") +
                                        timeZoneName(option->id, option->name, locale)});
    }
    m_timeZone->setOptions(options);
    // A zone that is not among the entries, as while the list is still empty, is not set as
    // current. The hint below then names it from the user's own data.
    m_timeZone->setCurrent(listed ? zone : QString());
    m_timeZone->setHint(zoneName.isEmpty() ? tlCatalogue(this).searchTimeZones() : timeZoneName(zone, zoneName, locale));
}

void DeskSetLanguagePage::chooseLanguage(int index) {
    const QList<AppLanguage> languages = AppLanguage::values();
    // The method is public, so the index is checked here and not only by the menu's handler.
    if (index < 0 || index >= languages.size()) return;
    const AppLanguage chosen = languages[index];
    // Picking the language already in use sends no request.
    if (chosen == currentLanguage(m_container)) return;
    runFor(this, m_container.read(accountActionsProvider)->setLanguage(chosen), [] {},
           [this](const AppException& error) {
               TlMessenger::of(this).error(error);
               // The menu shows the language in use again (the action put the earlier one back).
               m_watcher->rebuild();
           });
}

void DeskSetLanguagePage::chooseTimeZone(int index) {
    // QList::value() gives a default entry for an index out of range, so a bad index ends up as an
    // empty id and returns below.
    const QString id = m_timeZone->options().value(index).value;
    if (id.isEmpty()) return;
    runFor(this, m_container.read(accountActionsProvider)->setTimeZone(id), [] {},
           [this](const AppException& error) {
               TlMessenger::of(this).error(error);
               // The menu goes back to the zone the service kept.
               m_filledCount = -1;
               // The count of -1 is needed because zone, list and locale are unchanged after a
               // failure; without it fillTimeZones() would return early and leave the rejected
               // choice in the menu.
               fillTimeZones();
           });
}

}  // namespace tallowen

#include "moc_desk_set_account_pages.cpp"
