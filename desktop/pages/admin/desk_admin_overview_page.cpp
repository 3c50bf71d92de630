/*
 * Shows an organisation's profile, calculation method and administrators, and lets the user change
 * the name, method and logo. buildContent() makes the widgets once; rebuild() watches the profile,
 * keeps a copy in m_profile and fills them. Changes go through run(), which blocks further ones
 * with m_busy, awaits the service call and, on success, invalidates the profile so that rebuild()
 * shows the stored state. A chosen logo is first checked on a worker thread and turned into a data
 * URL. While the name is being edited, a guard on the router asks before a typed name is lost.
 */
#include "desktop/pages/admin/desk_admin_overview_page.h"

#include <QBuffer>
#include <algorithm>
#include <QFileDialog>
#include <QKeyEvent>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "core/state/state_watcher.h"
#include "core/theme/tl_theme.h"
#include "core/utils/async.h"
#include "core/utils/worker_thread.h"
#include "core/utils/errors.h"
#include "core/utils/file_picker.h"
#include "core/widgets/desk_fin_cards.h"
#include "core/widgets/tl_avatar.h"
#include "core/widgets/tl_button.h"
#include "core/widgets/tl_dialog.h"
#include "core/widgets/tl_icon_button.h"
#include "core/widgets/tl_image_cache.h"
#include "core/widgets/tl_keyed.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_notice.h"
#include "core/widgets/tl_pill.h"
#include "core/widgets/tl_segmented.h"
#include "core/widgets/tl_state_views.h"
#include "core/widgets/tl_text_field.h"
#include "core/widgets/tl_texts.h"
#include "core/widgets/tl_wrap_layout.h"
#include "desktop/navigation/desk_router.h"
#include "l10n/gen/app_localizations.h"

namespace tallowen {

namespace {

// This is 5 × 1024 × 1024 bytes. The checks use "greater than", so a file of exactly this size is
// accepted.
constexpr qint64 kLogoMaxBytes = 5'242'880;

// Many labels are made with an empty text and get their content later in rebuild(); style and
// colour are set here once.
TlLabel* styled(const QString& text, const TlTextStyle& style, TlColorRole role) {
    auto* label = new TlLabel(text);
    label->setFixedStyle(style, role);
    return label;
}

// A labelled block of the profile card, 260 wide.
QWidget* block(const QString& label, QWidget* content) {
    auto* box = new QWidget;
    box->setFixedWidth(260);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    column->addWidget(styled(label, tlTextRoles().captionStrong, &TlColors::text3));
    column->addWidget(content);
    // The stretch takes up spare height, so label and content stay together at the top when a
    // neighbouring block is taller.
    column->addStretch(1);
    return box;
}

QWidget* columnOf(std::initializer_list<QWidget*> children, int spacing = 2) {
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(spacing);
    for (QWidget* child : children) column->addWidget(child);
    return box;
}

QString logoMessage(const AppLocalizations& l10n, AdminLogoRefusal refusal) {
    switch (refusal) {
    case AdminLogoRefusal::badType: return l10n.deskAcLogoBadType();
    case AdminLogoRefusal::tooBig: return l10n.deskAcLogoTooBig();
    case AdminLogoRefusal::tooSmall: return l10n.deskAcLogoTooSmall();
    case AdminLogoRefusal::tooLarge: return l10n.deskAcLogoTooLarge();
    }
    // A refusal not named above is reported as a bad type, so the function returns a message for
    // every value.
    return l10n.deskAcLogoBadType();
}

// The picker is taken by value, so the coroutine frame owns it for as long as the choice is open,
// also after pickLogo() has returned.
QCoro::Task<QList<PickedFile>> pickFiles(DesktopFilePicker picker) {
    co_return co_await picker();
}

}  // namespace

// Returns the logo as a data URL, or the first reason to refuse it. The checks run from cheap to
// costly: ending, stated length, content, then dimensions. It runs on a worker thread, so it must
// not touch widgets or QPixmap.
std::variant<QString, AdminLogoRefusal> adminLogoCheck(const PickedFile& file) {
    const QString name = file.fileName();
    const qsizetype dot = name.lastIndexOf(u'.');
    // Only the part after the last dot counts, in lower case: "logo.final.PNG" gives "png". A name
    // without a dot is compared as a whole.
    const QString ending = (dot < 0 ? name : name.mid(dot + 1)).toLower();
    QString type;
    if (ending == u"png") type = QStringLiteral("png");
    else if (ending == u"jpg" || ending == u"jpeg") type = QStringLiteral("jpeg");
    else if (ending == u"webp") type = QStringLiteral("webp");
    else return AdminLogoRefusal::badType;
    // The length is known before anything is read: a file too large is never loaded.
    if (file.length() > kLogoMaxBytes) return AdminLogoRefusal::tooBig;
    QByteArray bytes;
    try {
        bytes = file.readAll();
    } catch (const AppException&) {
        // A file that cannot be read gets the same answer as one of the wrong type, and the
        // exception does not reach the caller.
        return AdminLogoRefusal::badType;
    }
    // Checked again on the real data, for a file that turned out longer than its stated length.
    if (bytes.size() > kLogoMaxBytes) return AdminLogoRefusal::tooBig;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // Normally only the image header is read for the size. Data that no image plugin recognises
    // leaves an invalid size, which is refused below.
    QSize size = reader.canRead() ? reader.size() : QSize();
    // A format whose header does not tell its size is decoded once for it.
    if (reader.canRead() && !size.isValid()) size = reader.read().size();
    // A failed decode gives a null image of 0 by 0, which Qt counts as a valid size, so the test
    // for empty is what catches it.
    if (!size.isValid() || size.isEmpty()) return AdminLogoRefusal::badType;
    // Both limits are inclusive, so 200 by 60 and 800 by 240 pass. Too small is tested first: a
    // picture of 900 by 50 is reported as too small because of its height, although it is also too
    // wide.
    if (size.width() < 200 || size.height() < 60) return AdminLogoRefusal::tooSmall;
    if (size.width() > 800 || size.height() > 240) return AdminLogoRefusal::tooLarge;
    // Base64 turns every 3 bytes into 4 characters, so a logo at the size limit becomes a text of
    // about 7 million characters.
    return QStringLiteral("data:image/") + type + QStringLiteral(";base64,") + QString::fromLatin1(bytes.toBase64());
}

// start() comes last, after the header is set, and in this constructor because the base class
// cannot yet reach this page's overrides.
DeskAdminOverviewPage::DeskAdminOverviewPage(Container& container, QWidget* parent)
    : DeskPageFrame(container, true, 5, parent) {
    setHeader(deskPageHeader(this, &AppLocalizations::deskOverview, &AppLocalizations::deskAcOverviewSubtitle));
    start();
}

QWidget* DeskAdminOverviewPage::buildContent() {
    auto* content = new QWidget;
    QVBoxLayout* column = deskFormColumn(content);

    column->addWidget(buildProfileCard());
    column->addWidget(buildMethodCard());
    column->addWidget(buildAdminsCard());
    return content;
}

// The profile: the logo, the name (shown, or edited in place) and the owner, side by side as room allows.
QWidget* DeskAdminOverviewPage::buildProfileCard() {
    const AppLocalizations& l10n = tlCatalogue(this);
    auto* profile = new QWidget;
    auto* wrap = new TlWrapLayout(profile, 24, 16);
    wrap->setContentsMargins(0, 0, 0, 0);
    QList<QWidget*> blocks;
    blocks.append(block(l10n.deskAcLogo(), buildLogoColumn()));
    blocks.append(block(l10n.deskInsColName(), buildNameStack()));
    // The three labels stay empty until rebuild() has a profile; the contact line is hidden there
    // if no number is set.
    m_ownerName = styled(QString(), tlTextRoles().bodyStrong, &TlColors::text);
    m_ownerEmail = styled(QString(), tlTextRoles().caption, &TlColors::text3);
    m_contact = styled(QString(), tlTextRoles().caption, &TlColors::text3);
    blocks.append(block(l10n.deskRoleOwner(), columnOf({m_ownerName, m_ownerEmail, m_contact})));
    // The blocks stand at the top of their line, so their labels stand on one line; a block that wraps to the
    // next line takes only the height it needs.
    wrap->setTopAligned(true);
    for (QWidget* box : blocks) wrap->addWidget(box);
    return new DeskFinCard(l10n.deskAcProfile(), profile);
}

// The logo or the text that there is none, the upload and remove buttons and the hint.
QWidget* DeskAdminOverviewPage::buildLogoColumn() {
    const AppLocalizations& l10n = tlCatalogue(this);
    m_logoPicture = new QLabel;
    // The height is fixed at 40, the height showLogo() scales to, so the column does not jump when
    // the picture arrives.
    m_logoPicture->setFixedHeight(40);
    m_logoPicture->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_noLogo = styled(l10n.deskAcNoLogo(), tlTextRoles().body, &TlColors::text3);
    m_upload = new TlButton(l10n.deskAcLogoUpload(), TlButtonVariant::secondary);
    m_upload->setCompact(true);
    connect(m_upload, &TlButton::clicked, this, [this] { pickLogo(); });
    m_remove = new TlButton(l10n.deskAcLogoRemove(), TlButtonVariant::secondary);
    m_remove->setCompact(true);
    connect(m_remove, &TlButton::clicked, this, [this] { removeLogo(); });
    auto* buttons = new QWidget;
    auto* buttonRow = new QHBoxLayout(buttons);
    buttonRow->setContentsMargins(0, 0, 0, 0);
    buttonRow->setSpacing(8);
    buttonRow->addWidget(m_upload);
    buttonRow->addWidget(m_remove);
    buttonRow->addStretch(1);
    auto* hint = styled(l10n.deskAcLogoHint(), tlTextRoles().caption, &TlColors::text3);
    hint->setWrapping(true);
    hint->setFixedWidth(260);
    // A wrapped label needs more height the narrower it is. Reserving the height for 260, the
    // width of the block, keeps the last lines of the hint from being cut off.
    hint->setMinimumHeight(hint->heightForWidth(260));
    return columnOf({m_logoPicture, m_noLogo, buttons, hint}, 8);
}

// The organisation's name with its edit button, or the field that edits it with save and cancel.
QWidget* DeskAdminOverviewPage::buildNameStack() {
    const AppLocalizations& l10n = tlCatalogue(this);
    m_nameStack = new QStackedWidget;
    auto* showing = new QWidget;
    auto* showRow = new QHBoxLayout(showing);
    showRow->setContentsMargins(0, 0, 0, 0);
    showRow->setSpacing(4);
    m_nameText = styled(QString(), tlTextRoles().heading, &TlColors::text);
    m_nameText->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    showRow->addWidget(m_nameText, 1);
    auto* edit = new TlIconButton(TlIcons::edit, l10n.edit(), 32);
    edit->setStyle(TlIconButtonStyle::ghost);
    connect(edit, &TlButtonBase::clicked, this, [this] { startEditing(); });
    showRow->addWidget(edit);
    // This becomes index 0 of the stack and the editing row index 1. rebuild(), startEditing() and
    // cancelEditing() switch by these numbers, so the two must be added in this order.
    m_nameStack->addWidget(showing);
    auto* editing = new QWidget;
    auto* editRow = new QHBoxLayout(editing);
    editRow->setContentsMargins(0, 0, 0, 0);
    editRow->setSpacing(4);
    m_nameField = new TlTextField(QString());
    m_nameField->setHint(l10n.deskCpwOrgName());
    m_nameField->lineEdit()->setAccessibleName(l10n.deskCpwOrgName());
    // A blank name is only reported once m_nameTried is set, that is after the first attempt to
    // save. Until then the user can clear the field without seeing an error.
    m_nameField->setValidator([this](const QString& text) -> std::optional<QString> {
        if (!m_nameTried || !text.trimmed().isEmpty()) return std::nullopt;
        return tlCatalogue(this).pleaseEnterOrganizationName();
    });
    // After a failed attempt the message follows the typing and disappears with the first visible
    // character.
    connect(m_nameField, &TlTextField::edited, this, [this] {
        if (m_nameTried) m_nameField->validate();
        updateButtons();
    });
    editRow->addWidget(m_nameField, 1);
    m_saveName = new TlIconButton(TlIcons::check, l10n.save(), 32);
    m_saveName->setStyle(TlIconButtonStyle::ghost);
    connect(m_saveName, &TlButtonBase::clicked, this, [this] { saveName(); });
    editRow->addWidget(m_saveName);
    auto* cancel = new TlIconButton(TlIcons::close, l10n.cancel(), 32);
    cancel->setStyle(TlIconButtonStyle::ghost);
    connect(cancel, &TlButtonBase::clicked, this, [this] { cancelEditing(); });
    editRow->addWidget(cancel);
    m_nameStack->addWidget(editing);
    // Escape leaves the field without saving; Return does not save.
    m_nameField->lineEdit()->installEventFilter(this);
    return m_nameStack;
}

// The calculation method: hourly or man-days, with the note on what it changes.
QWidget* DeskAdminOverviewPage::buildMethodCard() {
    const AppLocalizations& l10n = tlCatalogue(this);
    // The segment values are the isManDays flag itself: false for hourly, true for man-days.
    // setManDays() receives them unchanged.
    m_method = new TlSegmented({{false, l10n.deskAcHourly()}, {true, l10n.deskAcManDays()}}, false);
    m_method->setAccessibleName(l10n.deskAcCalcTitle());
    connect(m_method, &TlSegmented::changed, this, [this](const QVariant& value) { setManDays(value.toBool()); });
    m_methodNote = styled(QString(), tlTextRoles().caption, &TlColors::text3);
    m_methodNote->setWrapping(true);
    auto* method = columnOf({m_method, m_methodNote}, 10);
    m_method->setMaximumWidth(360);
    return new DeskFinCard(l10n.deskAcCalcTitle(), method);
}

// The administrators, one row each, under a state part while they load or when their read failed.
QWidget* DeskAdminOverviewPage::buildAdminsCard() {
    const AppLocalizations& l10n = tlCatalogue(this);
    auto* admins = new QWidget;
    m_adminRows = new QVBoxLayout(admins);
    m_adminRows->setContentsMargins(0, 0, 0, 0);
    m_adminRows->setSpacing(10);
    m_adminState = new TlStatePart;
    m_adminState->setLoadingRows(2);
    m_adminRows->addWidget(m_adminState);
    // The rows hold no input: one per admin as shown, kept while it stays the same.
    m_adminList = new TlKeyedList<OrgAdmin>(
        m_adminRows,
        [](const OrgAdmin& admin) {
            return admin.email + u'\n' + admin.name + (admin.isOwner ? QStringLiteral("\nowner") : QString());
        },
        [this](const OrgAdmin& admin) { return adminRow(admin); }, {}, 1);
    return new DeskFinCard(l10n.deskAcAdmins(), admins);
}

bool DeskAdminOverviewPage::eventFilter(QObject* watched, QEvent* event) {
    // The filter sees every event of the line edit, so other objects and event types are passed on
    // to the base class.
    if (m_nameField && watched == m_nameField->lineEdit() && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Escape) {
            cancelEditing();
            // Returning true ends the handling here, so the key does not travel on to a parent
            // that might also react to Escape.
            return true;
        }
        // Return and the keypad's Enter are two different keys in Qt; both take the same way as a
        // click on the save button.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            saveName();
            return true;
        }
    }
    return DeskPageFrame::eventFilter(watched, event);
}

void DeskAdminOverviewPage::rebuild() {
    const AsyncValue<OrgProfile> value = watcher()->watch(organizationProvider);
    const OrgProfile* profile = showValue(value, [this] { container().invalidate(organizationProvider); });
    // Without a profile the widgets keep what they showed, and the administrators are not watched
    // yet, since showAdmins() is called further down.
    if (!profile) return;
    // Copied before the widgets are filled, because showLogo() and setManDays() read m_profile. If
    // setting the segment below reports a change, setManDays() finds it equal to the profile and
    // sends nothing.
    m_profile = *profile;
    const AppLocalizations& l10n = tlCatalogue(this);
    m_nameText->setText(profile->name);
    // A reload can arrive in the middle of editing. The index follows m_editing and the field's
    // text is left alone, so what the user has typed survives.
    m_nameStack->setCurrentIndex(m_editing ? 1 : 0);
    m_ownerName->setText(profile->ownerName);
    m_ownerEmail->setText(profile->ownerEmail);
    m_contact->setVisible(profile->contactNumber.has_value());
    if (profile->contactNumber) m_contact->setText(l10n.deskAcContact() + QStringLiteral(": ") + *profile->contactNumber);
    m_method->setSelected(profile->isManDays);
    m_methodNote->setText(profile->isManDays ? l10n.deskAcManDaysDesc(profile->hoursPerDay) : l10n.deskAcHourlyDesc());
    m_upload->setText(profile->logoUrl ? l10n.deskAcLogoChange() : l10n.deskAcLogoUpload());
    m_remove->setVisible(profile->logoUrl.has_value());
    showLogo();
    showAdmins();
    updateButtons();
}

// Ends in one of three states: the picture, the "no logo" text, or an empty picture area while
// loading. It is called by rebuild() and again by the image cache when a request has ended.
void DeskAdminOverviewPage::showLogo() {
    QImage picture;
    bool failed = !m_profile || !m_profile->logoUrl;
    if (!failed) {
        const QUrl url(*m_profile->logoUrl);
        TlImageCache* cache = TlImageCache::of(this);
        // Only http and https addresses are loaded. Another scheme, a broken URL or a missing
        // cache counts as failed and leads to the "no logo" text.
        if (!cache || !url.isValid() || (url.scheme() != u"http" && url.scheme() != u"https")) {
            failed = true;
        } else {
            picture = cache->image(url, 480);
            if (picture.isNull()) {
                failed = cache->hasFailed(url);
                // Only requested when the cache has neither a picture nor a recorded failure. The
                // callback re-enters this function, and the second check keeps a failed address
                // from being requested over and over.
                if (!failed) cache->request(url, this, [this] { showLogo(); });
            }
        }
    }
    if (!picture.isNull()) {
        const qreal ratio = devicePixelRatioF();
        // Scaled in device pixels and then marked with the ratio: at 1.5 the picture is 60 pixels
        // high and still takes 40 units in the layout, which keeps it sharp on a high-density
        // screen.
        QPixmap pixmap = QPixmap::fromImage(picture.scaledToHeight(qRound(40 * ratio), Qt::SmoothTransformation));
        pixmap.setDevicePixelRatio(ratio);
        m_logoPicture->setPixmap(pixmap);
    } else {
        m_logoPicture->clear();
    }
    // With no picture and no failure the request is still running, so the empty label stays
    // visible and the text does not flash up before the logo.
    m_logoPicture->setVisible(!picture.isNull() || !failed);
    m_noLogo->setVisible(picture.isNull() && failed);
}

void DeskAdminOverviewPage::showAdmins() {
    const AsyncValue<QList<OrgAdmin>> value = watcher()->watch(orgAdminsProvider);
    // The value is only unwrapped when the state part says there is one to show. Otherwise the
    // rows are cleared, so they do not stand beside a loading or error state.
    if (m_adminState->follow(value, [this] { container().invalidate(orgAdminsProvider); }))
        m_adminList->setValues(value.value());
    else
        m_adminList->setValues({});
}

QWidget* DeskAdminOverviewPage::adminRow(const OrgAdmin& admin) {
    const AppLocalizations& l10n = tlCatalogue(this);
    auto* row = new QWidget;
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(10);
    line->addWidget(new TlAvatar(admin.name, 30));
    line->addWidget(columnOf({styled(admin.name, tlTextRoles().bodyStrong, &TlColors::text),
                              styled(admin.email, tlTextRoles().caption, &TlColors::text3)}),
                    1);
    if (admin.isOwner) line->addWidget(new TlPill(l10n.owner(), TlTone::gray));
    return row;
}

void DeskAdminOverviewPage::updateButtons() {
    // Null means that the content has not been built yet; the other widgets used here are made in
    // that same build.
    if (!m_upload) return;
    m_upload->setEnabled(!m_busy);
    m_remove->setEnabled(!m_busy);
    m_method->setEnabled(!m_busy);
    // A blank name does not disable Save: a press says it is missing (the kit's form rule).
    m_saveName->setEnabled(!m_busy);
}

void DeskAdminOverviewPage::setBusy(bool busy) {
    m_busy = busy;
    updateButtons();
}

void DeskAdminOverviewPage::startEditing() {
    if (!m_profile) return;
    // The field starts from the stored name, so text left over from a cancelled edit does not come
    // back.
    m_nameField->setText(m_profile->name);
    // Reset before validate() is called: the validator then returns no error, which removes a
    // message left from an earlier attempt.
    m_nameTried = false;
    m_nameField->validate();
    m_editing = true;
    m_nameStack->setCurrentIndex(1);
    m_nameField->lineEdit()->setFocus(Qt::OtherFocusReason);
    m_nameField->lineEdit()->selectAll();
    updateButtons();
    // A typed name is not dropped unasked by a way out of the page.
    const QPointer<DeskAdminOverviewPage> self(this);
    // The guard returns true when leaving is fine at once. It can be asked after the page is gone,
    // in which case self is null and nothing is held back.
    container().read(deskRouterProvider)->setLeaveGuard(this, [self](std::function<void()> proceed) {
        return !self || self->askBeforeLeaving(std::move(proceed));
    });
}

void DeskAdminOverviewPage::cancelEditing() {
    m_editing = false;
    m_nameStack->setCurrentIndex(0);
    updateButtons();
    // The guard belongs to the editing state, so it ends here for all three ways out: cancel, a
    // successful save and a confirmed discard.
    container().read(deskRouterProvider)->clearLeaveGuard(this);
}

// Surrounding spaces do not count as a change: with "North" stored, " North " is not unsaved, but
// "North East" is. A blank field does not count either, as there is nothing to lose.
bool DeskAdminOverviewPage::hasUnsavedName() const {
    const QString typed = m_nameField ? m_nameField->text().trimmed() : QString();
    return m_editing && m_profile && !typed.isEmpty() && typed != m_profile->name;
}

// The router needs an answer at once, but the dialog takes time. So false means "stay for now",
// and a later yes carries out the departure through proceed.
bool DeskAdminOverviewPage::askBeforeLeaving(std::function<void()> proceed) {
    if (!hasUnsavedName()) return true;
    // A second attempt to leave while the question is open is refused without a second dialog, and
    // its proceed is dropped.
    if (m_asking) return false;
    m_asking = true;
    const AppLocalizations& l10n = tlCatalogue(this);
    runFor(this,
           showTlConfirm(this, l10n.discard(), l10n.discardChangesTitle(),
                         {.message = l10n.deskAcNameUnsaved(), .destructive = true}),
           [this, proceed](bool yes) {
               m_asking = false;
               if (!yes) return;
               // Editing ends before proceed() runs. This removes the guard and the unsaved state,
               // so the departure does not bring up the same question again.
               cancelEditing();
               proceed();
           });
    return false;
}

// The shared path for changes to the organisation. Callers check m_busy themselves before they
// call it. The action object is destroyed when this function returns, although its task may still
// be running, so an action must return a task and not be a coroutine lambda that uses its own
// captures.
void DeskAdminOverviewPage::run(std::function<QCoro::Task<>()> action, QString success,
                                std::function<void(bool)> after) {
    setBusy(true);
    runFor(this, action(),
           [this, success, after] {
               container().invalidate(organizationProvider);
               TlMessenger::of(this).success(success);
               setBusy(false);
               // Runs after the busy state has ended, so a callback that refreshes the buttons, as
               // cancelEditing() does, finds them enabled.
               if (after) after(true);
           },
           [this, after](const AppException& error) {
               // The profile is not invalidated on failure, so no rebuild follows from here; a
               // caller whose widget has already changed must set it back in after(false).
               TlMessenger::of(this).error(error);
               setBusy(false);
               if (after) after(false);
           });
}

void DeskAdminOverviewPage::saveName() {
    const QString name = m_nameField->text();
    if (m_busy) return;
    // Set before validate(), because the validator stays silent about a blank name until this flag
    // is true.
    m_nameTried = true;
    m_nameField->validate();
    if (!tlFormComplete({{m_nameField, name.trimmed().isEmpty()}})) return;
    const auto api = container().read(adminCenterApiProvider);
    // A refused name stays in the field, so it can be corrected.
    run([api, name] { return api->renameOrganization(name); }, tlCatalogue(this).docsSaved(), [this](bool saved) {
        if (saved) cancelEditing();
    });
}

void DeskAdminOverviewPage::setManDays(bool manDays) {
    // Choosing the method already in force sends nothing, which also ends the echo when the
    // segment is set from the profile.
    if (m_busy || !m_profile || manDays == m_profile->isManDays) return;
    const auto api = container().read(adminCenterApiProvider);
    run([api, manDays] { return api->setCalculationMethod(manDays); }, tlCatalogue(this).deskAcCalcSaved(),
        [this](bool saved) {
            // The segment has already moved to the user's choice, so after a refusal it is put
            // back to the stored method.
            if (!saved && m_profile) m_method->setSelected(m_profile->isManDays);
        });
}

void DeskAdminOverviewPage::removeLogo() {
    if (m_busy) return;
    const auto api = container().read(adminCenterApiProvider);
    run([api] { return api->removeLogo(); }, tlCatalogue(this).deskAcLogoRemoved());
}

// The refusal is reported before m_busy is looked at, so the user learns about an unsuitable file
// even while another change is running.
void DeskAdminOverviewPage::takeLogo(const std::variant<QString, AdminLogoRefusal>& checked) {
    if (const auto* refusal = std::get_if<AdminLogoRefusal>(&checked)) {
        TlMessenger::of(this).show(logoMessage(tlCatalogue(this), *refusal), {.kind = TlNoticeKind::error});
        return;
    }
    // Checked again although pickLogo() did so, because another change may have started while the
    // worker was reading the file.
    if (m_busy) return;
    const QString dataUrl = std::get<QString>(checked);
    const auto api = container().read(adminCenterApiProvider);
    run([api, dataUrl] { return api->uploadLogo(dataUrl); }, tlCatalogue(this).deskAcLogoSaved());
}

void DeskAdminOverviewPage::pickLogo() {
    const auto afterPick = [this](const QList<PickedFile>& files) {
        // An empty list means the choice was cancelled. Only the first file is used if several
        // come back.
        if (files.isEmpty() || m_busy) return;
        // A logo of up to 5 MB is read, measured and encoded on a worker thread.
        const PickedFile file = files.first();
        // The check owns a copy of the file entry and does not refer to the page, so the worker
        // can finish even if the page is closed meanwhile.
        std::function<std::variant<QString, AdminLogoRefusal>()> check = [file] { return adminLogoCheck(file); };
        runFor(this, onWorkerThread<std::variant<QString, AdminLogoRefusal>>(std::move(check)),
               [this](const std::variant<QString, AdminLogoRefusal>& checked) { takeLogo(checked); });
    };
    // A picker supplied by the container takes the place of Qt's own file dialog; both ways end in
    // the same afterPick.
    if (DesktopFilePicker picker = container().read(desktopFilePickerProvider)) {
        runFor(this, pickFiles(picker), afterPick);
        return;
    }
    // Both spellings of the endings are listed because file patterns can be case-sensitive,
    // depending on the platform. The result is an empty path when the dialog is cancelled.
    const QString path = QFileDialog::getOpenFileName(this, QString(), QString(),
                                                      QStringLiteral("*.png *.jpg *.jpeg *.webp *.PNG *.JPG *.JPEG *.WEBP"));
    if (!path.isEmpty()) afterPick({PickedFile{.path = path}});
}

}  // namespace tallowen

#include "moc_desk_admin_overview_page.cpp"
