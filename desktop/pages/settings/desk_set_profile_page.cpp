/*
 * Shows the signed-in user's name, photo and e-mail in one card and sends changes of the first two
 * through the account actions. The watcher runs rebuild(), which copies the user into members and
 * widgets; applyTexts() then sets the texts, and updateControls() derives what is visible, enabled
 * or loading. Saving the name, removing the photo and changing it share one busy flag, so only one
 * of them runs at a time. The name and photo state kept here change only in rebuild(), not in the
 * success callbacks of those actions.
 */
#include "desktop/pages/settings/desk_set_profile_page.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QPointer>
#include <QStandardPaths>
#include <QVBoxLayout>

#include "core/state/state_watcher.h"
#include "core/theme/tl_colors.h"
#include "core/theme/tl_text_theme.h"
#include "core/utils/async.h"
#include "core/utils/file_picker.h"
#include "core/widgets/tl_avatar.h"
#include "core/widgets/tl_button.h"
#include "core/widgets/tl_cards.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_notice.h"
#include "core/widgets/tl_text_field.h"
#include "core/widgets/tl_texts.h"
#include "core/widgets/tl_wrap_layout.h"
#include "desktop/pages/settings/desk_crop_dialog.h"
#include "desktop/pages/settings/desk_set_frame.h"
#include "desktop/utils/desk_texts.h"
#include "features/account/application/account_actions.h"
#include "features/auth/application/auth_controller.h"
#include "l10n/gen/app_localizations.h"

namespace tallowen {

namespace {

// The picker of the run (tests put in their own), else the system's open panel for pictures.
QCoro::Task<QList<PickedFile>> pickPictures(Container& container, QPointer<QWidget> context) {
    if (DesktopFilePicker picker = container.read(desktopFilePickerProvider)) co_return co_await picker();
    QList<PickedFile> out;
    if (!context) co_return out;
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    const AppLocalizations& l10n = tlCatalogue(context);
    const QStringList paths = QFileDialog::getOpenFileNames(context, l10n.deskSpfUpload(), pictures,
                                                            l10n.deskImagesFilter(QStringLiteral("*.png *.jpg *.jpeg")));
    for (const QString& path : paths) out.push_back(PickedFile{.path = path});
    co_return out;
}

}  // namespace

// Only the typed side is trimmed. Typed "  Ann " against stored "Ann" gives false, "Anna" gives
// true, and a field of spaces gives false whatever is stored, so a blank name cannot be saved.
bool DeskSetProfilePage::nameIsDirty(const QString& typed, const QString& stored) {
    const QString trimmed = typed.trimmed();
    return !trimmed.isEmpty() && trimmed != stored;
}

// The labels and buttons start with empty texts; applyTexts() fills them, so a change of language
// needs no new widgets.
DeskSetProfilePage::DeskSetProfilePage(Container& container, QWidget* parent)
    : QWidget(parent), m_container(container), m_frame(new DeskSetFrame(this)) {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_frame);

    auto* card = new TlCard;
    QVBoxLayout* column = deskSetCardColumn(card);
    column->setSpacing(16);

    auto* photoRow = new QHBoxLayout;
    photoRow->setSpacing(16);
    m_avatar = new TlAvatar(QString(), 84, card);
    photoRow->addWidget(m_avatar, 0, Qt::AlignTop);
    auto* photoColumn = new QVBoxLayout;
    photoColumn->setSpacing(8);
    auto* buttons = new QWidget(card);
    auto* wrap = new TlWrapLayout(buttons, 8, 8);
    m_photo = new TlButton(QString(), TlButtonVariant::secondary, buttons);
    m_photo->setCompact(true);
    m_remove = new TlButton(QString(), TlButtonVariant::secondary, buttons);
    m_remove->setCompact(true);
    wrap->addWidget(m_photo);
    wrap->addWidget(m_remove);
    photoColumn->addWidget(buttons);
    m_photoHint = deskSetNote(QString(), card);
    photoColumn->addWidget(m_photoHint);
    photoColumn->addStretch(1);
    photoRow->addLayout(photoColumn, 1);
    column->addLayout(photoRow);

    m_name = new TlTextField(QString(), card);
    m_name->setInputAction(TlInputAction::done);
    column->addWidget(m_name);

    auto* emailColumn = new QVBoxLayout;
    emailColumn->setSpacing(4);
    m_emailLabel = new TlLabel(QString(), card);
    m_emailLabel->setStyleRole(&TlTextTheme::bodyStrong, &TlColors::text2);
    m_email = new TlLabel(QString(), card);
    m_email->setStyleRole(&TlTextTheme::bodyLarge, &TlColors::text);
    // The address cannot be edited, but it can be selected and copied with the mouse or the
    // keyboard.
    m_email->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    m_emailNote = deskSetNote(QString(), card);
    emailColumn->addWidget(m_emailLabel);
    emailColumn->addWidget(m_email);
    emailColumn->addWidget(m_emailNote);
    column->addLayout(emailColumn);

    m_save = new TlButton(QString(), TlButtonVariant::primary, card);
    column->addWidget(m_save, 0, Qt::AlignLeft);
    m_frame->setContent(card, 460);

    connect(m_name, &TlTextField::edited, this, [this] { updateControls(); });
    connect(m_name, &TlTextField::submitted, this, [this] { save(); });
    connect(m_save, &TlButton::clicked, this, [this] { save(); });
    connect(m_photo, &TlButton::clicked, this, [this] { pickPhoto(); });
    connect(m_remove, &TlButton::clicked, this, [this] { removePhoto(); });

    // rebuild() reads m_watcher and nearly all the widgets made above, so the first run is started
    // by hand at the end, once the member is assigned and the card is complete.
    m_watcher = new StateWatcher(container, this, [this] { rebuild(); });
    deskBindTexts(this, [this](const AppLocalizations&) { applyTexts(); });
    m_watcher->rebuild();
}

void DeskSetProfilePage::rebuild() {
    const AsyncValue<std::optional<AuthUser>> auth = m_watcher->watch(authControllerProvider);
    // While the user is loading, failed or signed out, the page keeps what it last showed; the
    // dereference below relies on both checks.
    if (!auth.hasValue() || !auth.value()) return;
    const AuthUser& user = *auth.value();
    // Taken on each run, unlike the field's text: after a rename the dirty check compares the
    // typed name with the new stored one, and Save turns itself off.
    m_storedName = user->name;
    // The field takes the stored name once; later changes never overwrite what was typed.
    if (!m_nameRead) {
        m_nameRead = true;
        m_name->setText(user->name);
    }
    m_avatar->setName(user->name);
    m_avatar->setImageUrl(user->avatarUrl.value_or(QString()));
    // A missing address and an empty one both count as no photo. This decides whether Remove is
    // shown and which text the photo button gets, so it must be set before applyTexts() runs.
    m_hasPhoto = user->avatarUrl.has_value() && !user->avatarUrl->isEmpty();
    m_email->setText(user->email);
    applyTexts();
}

void DeskSetProfilePage::applyTexts() {
    const AppLocalizations& l10n = tlCatalogue(this);
    m_frame->setTexts(l10n.profile(), l10n.deskSpfDesc());
    m_photo->setText(m_hasPhoto ? l10n.changePhoto() : l10n.deskSpfUpload());
    m_remove->setText(l10n.removePhoto());
    m_photoHint->setText(l10n.deskSpfPhotoHint());
    m_name->setLabel(l10n.fullName());
    m_emailLabel->setText(l10n.email());
    m_emailNote->setText(l10n.deskSpfEmailNote());
    m_save->setText(l10n.save());
    updateControls();
}

// Reads m_hasPhoto, m_busy, m_storedName and the typed text, and must run after a change to one of
// them. The photo and Save buttons both show loading, whichever action is under way.
void DeskSetProfilePage::updateControls() {
    m_remove->setVisible(m_hasPhoto);
    m_remove->setEnabled(!m_busy);
    m_photo->setLoading(m_busy);
    m_save->setLoading(m_busy);
    m_save->setEnabled(!m_busy && nameIsDirty(m_name->text(), m_storedName));
}

void DeskSetProfilePage::setBusy(bool busy) {
    m_busy = busy;
    updateControls();
}

void DeskSetProfilePage::save() {
    // Enter in the name field comes here without passing the button, so its disabled state is not
    // enough and the same conditions are tested again.
    if (m_busy || !nameIsDirty(m_name->text(), m_storedName)) return;
    setBusy(true);
    runFor(this, m_container.read(accountActionsProvider)->rename(m_name->text()),
           [this] {
               TlMessenger::of(this).success(tlCatalogue(this).deskSpfSaved());
               setBusy(false);
           },
           [this](const AppException& error) {
               TlMessenger::of(this).error(error);
               setBusy(false);
           });
}

void DeskSetProfilePage::removePhoto() {
    if (m_busy || !m_hasPhoto) return;
    setBusy(true);
    runFor(this, m_container.read(accountActionsProvider)->removeAvatar(), [this] { setBusy(false); },
           [this](const AppException& error) {
               TlMessenger::of(this).error(error);
               setBusy(false);
           });
}

// Runs four steps, each started from the callback of the one before: pick, load, crop, upload. The
// early returns clear the busy flag themselves; the accepted path leaves it set and upload()
// clears it.
void DeskSetProfilePage::pickPhoto() {
    if (m_busy) return;
    // Busy from the pick to the end of the upload, so nothing else starts meanwhile.
    setBusy(true);
    runFor(this, pickPictures(m_container, this), [this](const QList<PickedFile>& files) {
        // An empty list means the panel was dismissed; that is no error, so no notice appears.
        if (files.isEmpty()) return setBusy(false);
        // The system panel lets several files be chosen; the first is used and the rest are
        // ignored.
        const PickedFile& file = files.first();
        // The name is tested here although the panel has a filter, because a picker from the
        // provider need not apply one. What the file holds is judged by the load that follows.
        if (!acceptedPictureName(file.fileName())) {
            TlMessenger::of(this).show(tlCatalogue(this).deskSpfBadType(), {.kind = TlNoticeKind::error});
            return setBusy(false);
        }
        runFor(this, loadPickedPicture(file.path), [this](const PickedPicture& picture) {
            if (picture.problem != PickedPicture::Problem::none) {
                const AppLocalizations& l10n = tlCatalogue(this);
                // Only a picture that is too large has its own text; the other problems share the
                // one for a wrong type.
                const QString text = picture.problem == PickedPicture::Problem::tooLarge ? l10n.deskSpfTooLarge()
                                                                                         : l10n.deskSpfBadType();
                TlMessenger::of(this).show(text, {.kind = TlNoticeKind::error});
                return setBusy(false);
            }
            runFor(this, showAvatarCropDialog(this, picture.image), [this](const std::optional<QByteArray>& cropped) {
                // No bytes means the crop was called off: the current photo stays and nothing is
                // sent.
                if (!cropped) return setBusy(false);
                upload(*cropped);
            });
        });
    }, [this](const AppException& error) {
        TlMessenger::of(this).error(error);
        setBusy(false);
    });
}

// Expects the busy flag to be set already by pickPhoto() and clears it on success, on failure and
// when the picture cannot be fitted, in which case no request is made.
void DeskSetProfilePage::upload(const QByteArray& png) {
    const std::optional<QByteArray> fitted = fitAvatar(png);
    if (!fitted) {
        TlMessenger::of(this).show(tlCatalogue(this).deskSpfBadType(), {.kind = TlNoticeKind::error});
        return setBusy(false);
    }
    runFor(this, m_container.read(accountActionsProvider)->setAvatarPng(*fitted), [this] { setBusy(false); },
           [this](const AppException& error) {
               TlMessenger::of(this).error(error);
               setBusy(false);
           });
}

}  // namespace tallowen

#include "moc_desk_set_profile_page.cpp"
