/*
 * Builds the portal settings page, a section list beside a scrolled form, and keeps its unsaved
 * edits apart from what is stored. Two records are edited: a legacy JSON map, held as m_saved and
 * m_working, and a v2 record, held as m_edited over savedV2(). Sections change them through set(),
 * change() and the logo, colour and phone methods, which end in refresh(), so rebuild() brings the
 * view and the save bar into line. Writes of the map go through a queue, one at a time, and each
 * must end in mapWriteEnded() or the next never starts. A save sends the legacy map first, then
 * the v2 record, and finishes in finishSave().
 */
#include "desktop/pages/client_portal/settings/settings_page.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QPointer>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QStandardPaths>
#include <QVBoxLayout>

#include "core/state/state_watcher.h"
#include "core/theme/tl_theme.h"
#include "core/utils/async.h"
#include "core/utils/errors.h"
#include "core/utils/file_picker.h"
#include "core/widgets/desk_fin_cards.h"
#include "core/widgets/tl_button.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_notice.h"
#include "core/widgets/tl_paint.h"
#include "core/widgets/tl_state_views.h"
#include "core/widgets/tl_text_field.h"
#include "core/widgets/tl_texts.h"
#include "core/widgets/tl_page.h"
#include "desktop/pages/client_portal/settings/nav_item.h"
#include "desktop/utils/desk_texts.h"
#include "desktop/widgets/desk_page_frame.h"
#include "features/portal/application/portal_phone.h"
#include "l10n/gen/app_localizations.h"

namespace tallowen {

namespace {

constexpr int kSettingsInset = 24;
constexpr int kNavWidth = 244;
constexpr int kContentWidth = kDeskFormWidth;
// That is 2,097,152 bytes. A file of exactly this length is already refused, because both checks
// use >=.
constexpr qint64 kLogoLimit = 2 * 1024 * 1024;  // a logo must be smaller than this

const QString kLogoUrl = QStringLiteral("logo_url");
const QString kPhone = QStringLiteral("contact_phone");
const QString kColor = QStringLiteral("primary_color");

constexpr TlIcon kCompanyIcon{0xe0af};        // business
constexpr TlIcon kBrandingIcon{0xe40a};       // palette
constexpr TlIcon kInvoiceIcon{0xe873};        // description
constexpr TlIcon kSharingIcon{0xe8f4};        // visibility
constexpr TlIcon kRolesIcon{0xe7fc};          // people_outline
constexpr TlIcon kNotificationsIcon{0xe7f5};  // notifications_none

// Holds a pointer to the catalogue's getter instead of a text, so the name is looked up again each
// time the texts are bound.
struct SectionInfo {
    DeskCpsSectionId id;
    TlIcon icon;
    QString (AppLocalizations::*name)() const;
};

// The order must match the values of DeskCpsSectionId: navItem() and the step handler use int(id)
// as an index into the list built from this table, and rebuild() pairs m_nav[i] with kSections[i].
const SectionInfo kSections[] = {
    {DeskCpsSectionId::company, kCompanyIcon, &AppLocalizations::deskCpsNavCompany},
    {DeskCpsSectionId::branding, kBrandingIcon, &AppLocalizations::deskCpsNavBranding},
    {DeskCpsSectionId::invoice, kInvoiceIcon, &AppLocalizations::deskCpsNavInvoice},
    {DeskCpsSectionId::sharing, kSharingIcon, &AppLocalizations::deskCpsNavSharing},
    {DeskCpsSectionId::roles, kRolesIcon, &AppLocalizations::deskCpsNavRoles},
    {DeskCpsSectionId::notifications, kNotificationsIcon, &AppLocalizations::deskCpsNavNotifications},
};

// Opening one of these makes rebuild() start watching the v2 record; until then it is not watched.
bool isV2Section(DeskCpsSectionId section) {
    return section == DeskCpsSectionId::sharing || section == DeskCpsSectionId::roles ||
           section == DeskCpsSectionId::notifications;
}

// The picker of the run (tests put in their own), else the system's open panel for pictures.
QCoro::Task<QList<PickedFile>> pickPictures(Container& container, QPointer<QWidget> context) {
    if (DesktopFilePicker picker = container.read(desktopFilePickerProvider)) co_return co_await picker();
    QList<PickedFile> out;
    // The pointer is guarded because the widget may be gone by the time this runs; the result is
    // then an empty list, the same as for a cancelled panel.
    if (!context) co_return out;
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    const AppLocalizations& l10n = tlCatalogue(context);
    const QString path = QFileDialog::getOpenFileName(context, l10n.deskCpsLogo(), pictures,
                                                      l10n.deskImagesFilter(QStringLiteral("*.png *.jpg *.jpeg *.webp")));
    if (!path.isEmpty()) out.push_back(PickedFile{.path = path});
    co_return out;
}

// The image type of a logo file by its extension: "png", "jpeg" or "webp"; none for anything else.
std::optional<QString> logoTypeOf(const QString& fileName) {
    // Only the name is examined, not the bytes. "Logo.JPG" gives "jpg" and so "jpeg"; a name
    // without a dot is compared as a whole, so a file called just "png" passes as png.
    const qsizetype dot = fileName.lastIndexOf(u'.');
    const QString extension = (dot < 0 ? fileName : fileName.mid(dot + 1)).toLower();
    if (extension == QLatin1String("png")) return QStringLiteral("png");
    if (extension == QLatin1String("jpg") || extension == QLatin1String("jpeg")) return QStringLiteral("jpeg");
    if (extension == QLatin1String("webp")) return QStringLiteral("webp");
    return std::nullopt;
}

void showErrorText(const QWidget* context, const QString& text) {
    TlMessenger::of(context).show(text, {.kind = TlNoticeKind::error});
}

// The bar under the sections while anything is unsaved: a top border, Save and Discard.
class SaveBar : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(QRect(0, 0, width(), 1), TlContext::tl(this).border);
    }
};

}  // namespace

// ---- The page ----

DeskCpSettingsPage::DeskCpSettingsPage(Container& container, QWidget* parent)
    : QWidget(parent), m_container(container) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // Title, subtitle, section names and button texts start empty and are filled in by the
    // deskBindTexts() callback at the end.
    m_header = new DeskFinHeader(QString(), QString(), {}, this);
    if (m_header->subtitleLabel()) m_header->subtitleLabel()->setWrapping(true, 2);
    column->addWidget(m_header);

    m_columns = new QWidget;
    auto* row = new QHBoxLayout(m_columns);
    row->setContentsMargins(kSettingsInset, 0, 0, 0);
    row->setSpacing(16);

    auto* nav = new QWidget(m_columns);
    nav->setFixedWidth(kNavWidth);
    auto* navColumn = new QVBoxLayout(nav);
    navColumn->setContentsMargins(0, 0, 0, kSettingsInset);
    navColumn->setSpacing(2);
    for (const SectionInfo& info : kSections) {
        auto* item = new DeskCpsNavItem(info.icon, nav);
        const DeskCpsSectionId id = info.id;
        connect(item, &QAbstractButton::clicked, this, [this, id] { selectSection(id); });
        connect(item, &DeskCpsNavItem::step, this, [this, id](int by) {
            // With six sections the index stays within 0 to 5: a step of +1 from 5 stays at 5, and
            // -1 from 0 stays at 0. There is no wrap-around.
            const int next = std::clamp(int(id) + by, 0, int(std::size(kSections)) - 1);
            selectSection(DeskCpsSectionId(next));
            // Focus follows the selection, so that the next key press steps on from the new item.
            m_nav[next]->setFocus(Qt::TabFocusReason);
        });
        navColumn->addWidget(item);
        m_nav.push_back(item);
    }
    navColumn->addStretch(1);
    row->addWidget(nav, 0, Qt::AlignTop);

    auto* right = new QWidget(m_columns);
    auto* rightColumn = new QVBoxLayout(right);
    rightColumn->setContentsMargins(0, 0, 0, 0);
    rightColumn->setSpacing(0);
    m_scroll = new QScrollArea(right);
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    // A scroll area takes focus by default; without this, Tab would stop on the area itself
    // between the list and the fields.
    m_scroll->setFocusPolicy(Qt::NoFocus);
    auto* content = new QWidget;
    auto* contentRow = new QHBoxLayout(content);
    contentRow->setContentsMargins(0, 0, kSettingsInset, kSettingsInset);
    m_sectionHost = new QWidget(content);
    m_sectionHost->setMaximumWidth(kContentWidth);
    auto* sections = new QVBoxLayout(m_sectionHost);
    sections->setContentsMargins(0, 0, 0, 0);
    sections->setSpacing(0);
    // At most 820 wide at the start; what the column has beyond that stays empty.
    contentRow->addWidget(m_sectionHost, 1, Qt::AlignTop);
    contentRow->addStretch(0);
    tlSetScrollContent(m_scroll, content);
    rightColumn->addWidget(m_scroll, 1);

    // The bar sits below the scroll area, not inside it, so Save and Discard stay in view however
    // far the section is scrolled.
    m_saveBar = new SaveBar(right);
    auto* bar = new QHBoxLayout(m_saveBar);
    bar->setContentsMargins(0, 12, kSettingsInset, 12);
    bar->setSpacing(8);
    m_saveButton = new TlButton(QString(), TlButtonVariant::primary, m_saveBar);
    m_saveButton->setCompact(true);
    m_discardButton = new TlButton(QString(), TlButtonVariant::outline, m_saveBar);
    m_discardButton->setCompact(true);
    bar->addWidget(m_saveButton);
    bar->addWidget(m_discardButton);
    bar->addStretch(1);
    m_saveBar->hide();
    rightColumn->addWidget(m_saveBar);
    row->addWidget(right, 1);
    connect(m_saveButton, &QAbstractButton::clicked, this, [this] { save(); });
    connect(m_discardButton, &QAbstractButton::clicked, this, [this] { discard(); });

    auto* bodyHost = new QWidget(this);
    // m_columns is the main content; while the map is loading or has failed to load, rebuild()
    // shows a state view in its place.
    m_body = new TlStateLayout(bodyHost, m_columns);
    column->addWidget(bodyHost, 1);

    // Created after the list, the body and the save bar, because rebuild() uses them. It must also
    // exist before the texts are bound, since that callback calls it.
    m_watcher = new StateWatcher(container, this, [this] { rebuild(); });
    deskBindTexts(this, [this](const AppLocalizations& l10n) {
        m_header->titleLabel()->setText(l10n.deskCpsTitle());
        if (m_header->subtitleLabel()) m_header->subtitleLabel()->setText(l10n.deskCpsSubtitle());
        for (qsizetype i = 0; i < m_nav.size(); ++i) m_nav[i]->setText((l10n.*kSections[i].name)());
        m_saveButton->setText(l10n.deskCpsSave());
        m_discardButton->setText(l10n.deskCpsDiscard());
        m_watcher->rebuild();
    });
}

DeskCpSettingsPage::~DeskCpSettingsPage() = default;

DeskCpsNavItem* DeskCpSettingsPage::navItem(DeskCpsSectionId section) const {
    // value() gives a null pointer for an index outside the list, where operator[] would not be
    // allowed.
    return m_nav.value(int(section));
}

QWidget* DeskCpSettingsPage::stateView() const {
    return m_body->stateView();
}

void DeskCpSettingsPage::refresh() {
    // Goes through the watcher, whose callback is rebuild(), so that the watch() calls are made as
    // part of a watcher run.
    m_watcher->rebuild();
}

// ---- What the sections use ----

namespace {

// A stored value as its field shows it: "" for null or a missing key.
QString textOf(const QVariant& value) {
    if (isJsonNull(value)) return QString();
    if (value.typeId() == QMetaType::QString) return value.toString();
    return jsonValueText(value);
}

// A stored value as its switch shows it: on unless it is false.
bool flagOf(const QVariant& value) {
    // Null, a missing key and values of other types all read as on; a stored Boolean false is the
    // one thing that reads as off.
    return !(value.typeId() == QMetaType::Bool && !value.toBool());
}

// Whether `value`, given by a field or a switch, shows as `stored` does.
bool readsAs(const QVariant& value, const QVariant& stored) {
    // The type of the new value decides the comparison. An empty text equals a stored null,
    // because textOf() shows null as "", while a null value equals nothing but a stored null.
    if (isJsonNull(value)) return isJsonNull(stored);
    if (value.typeId() == QMetaType::Bool) return flagOf(stored) == value.toBool();
    if (value.typeId() == QMetaType::QString) return textOf(stored) == value.toString();
    return jsonValuesEqual(value, stored);
}

}  // namespace

QString DeskCpSettingsPage::text(const QString& key) const {
    // Reads the working copy, so the result includes edits that are not saved yet.
    return textOf(m_working.value(key));
}

void DeskCpSettingsPage::set(const QString& key, const QVariant& value) {
    // A value that shows as the stored one puts the stored form back: an edit undone is no change, and the
    // key goes out as it came (null, left out, a number), never as the text its field made of it.
    if (m_saved && readsAs(value, m_saved->value(key))) {
        // Example: the stored phone is null, the user types "5" and deletes it again. The "" reads
        // as null, so null goes back in and the page is clean. Had the key been missing, it would
        // be removed, since an added key alone would make the maps differ.
        if (m_saved->contains(key)) m_working.insert(key, m_saved->value(key));
        else m_working.remove(key);
    } else {
        m_working.insert(key, value);
    }
    refresh();
}

TlTextField* DeskCpSettingsPage::field(const QString& key, const QString& label, const QString& hint,
                                       Qt::InputMethodHints hints) {
    // There is one field per key. A later call returns the first one, and its label, hint and
    // input hints are then ignored.
    if (TlTextField* existing = m_fields.value(key)) return existing;
    auto* edit = new TlTextField(label);
    edit->setHint(hint);
    edit->setInputHints(hints | Qt::ImhNoAutoUppercase);
    // The text is set before the signal is connected, so filling the field cannot count as an
    // edit.
    edit->setText(text(key));
    // Setting a text leaves the cursor at its end; moving it to 0 shows a long value from its
    // beginning.
    edit->lineEdit()->setCursorPosition(0);
    // Phone and colour have their own handlers because they also keep an error flag; other keys go
    // straight to set().
    if (key == kPhone) {
        connect(edit, &TlTextField::edited, this, [this](const QString& typed) { typePhone(typed); });
    } else if (key == kColor) {
        connect(edit, &TlTextField::edited, this, [this](const QString& typed) { typeColor(typed); });
    } else {
        connect(edit, &TlTextField::edited, this, [this, key](const QString& typed) { set(key, typed); });
    }
    // The field lives in its section, which lives as long as the page.
    m_fields.insert(key, edit);
    return edit;
}

void DeskCpSettingsPage::setFieldText(const QString& key, const QString& text) {
    // Changes only what the field shows, not m_working. If the field has not been made yet nothing
    // happens, as field() reads the working value when it is.
    if (TlTextField* edit = m_fields.value(key)) {
        edit->setText(text);
        edit->lineEdit()->deselect();
    }
}

void DeskCpSettingsPage::change(const std::function<PortalSettingsV2(const PortalSettingsV2&)>& build,
                                const PortalSettingsV2& shown) {
    // The caller passes the record it is showing, and the result replaces m_edited whole. A result
    // equal to the saved record is kept too, but isV2Dirty() does not count it as a change.
    m_edited = build(shown);
    refresh();
}

void DeskCpSettingsPage::selectSection(DeskCpsSectionId section) {
    if (section == m_section) return;
    // Edits live in the page and not in the section, so switching sections neither saves nor drops
    // them.
    m_section = section;
    refresh();
}

// ---- Dirty tracking ----

bool DeskCpSettingsPage::isLegacyDirty() const {
    if (!m_saved) return false;
    // A picked file or a requested removal is not in the map until the save, so each has to count
    // as a change by itself.
    return m_working != *m_saved || m_picked.has_value() || m_removeLogo;
}

std::optional<PortalSettingsV2> DeskCpSettingsPage::savedV2() const {
    // After a v2 save the record that was sent counts as the saved one until the watched provider
    // has data, so the page does not fall back to the old values meanwhile.
    if (m_v2Stored) return m_v2Stored;
    if (const PortalSettingsBundle* bundle = m_v2.valueOrNull()) return bundle->settings;
    return std::nullopt;
}

std::optional<PortalSettingsV2> DeskCpSettingsPage::shownV2() const {
    if (m_edited) return m_edited;
    return savedV2();
}

bool DeskCpSettingsPage::isV2Dirty() const {
    if (!m_edited) return false;
    const std::optional<PortalSettingsV2> saved = savedV2();
    // A switch flipped and flipped back leaves m_edited equal to the saved record, which is clean.
    // With nothing to compare against, an edited record counts as dirty.
    return !saved || *m_edited != *saved;
}

// ---- Building ----

void DeskCpSettingsPage::rebuild() {
    const AsyncValue<JsonMap> legacy = m_watcher->watch(portalLegacySettingsProvider);
    // The first value that arrives is taken; later values never replace what is being edited.
    if (!m_saved && legacy.valueOrNull()) {
        m_saved = *legacy.valueOrNull();
        m_working = *m_saved;
    }
    // These flags are set on the first visit and not cleared here, so each provider is first
    // watched when a section needs it and stays watched after the user moves on.
    if (isV2Section(m_section)) m_wantsV2 = true;
    if (m_section == DeskCpsSectionId::roles) m_wantsRoles = true;
    // Once shown, the v2 values stay watched: the edited record is compared with what was loaded.
    if (m_wantsV2) {
        m_v2 = m_watcher->watch(portalSettingsV2Provider);
        if (m_v2Stored && m_v2.hasData()) m_v2Stored.reset();
        if (const PortalSettingsBundle* bundle = m_v2.valueOrNull()) m_bundle = *bundle;
        else m_bundle.reset();
    }
    if (m_wantsRoles) m_roles = m_watcher->watch(portalRolesProvider);

    // Without a first map there is nothing to edit, so the list selection, the sections and the
    // save bar are left untouched. Once m_saved is set this branch is not entered again, and a
    // later load error does not take the form away.
    if (!m_saved) {
        if (legacy.hasError() && !legacy.hasValue()) {
            m_face = Face::error;
            auto* view = new TlErrorState(legacy.error(), true);
            connect(view, &TlErrorState::retry, this, [this] { m_container.invalidate(portalLegacySettingsProvider); });
            m_body->showState(view);
        } else if (m_face != Face::loading) {
            m_face = Face::loading;
            auto* inset = new QWidget;
            auto* lines = new QVBoxLayout(inset);
            lines->setContentsMargins(kSettingsInset, 0, kSettingsInset, 0);
            lines->addWidget(new TlSkeletonList(6, inset));
            lines->addStretch(1);
            m_body->showState(inset);
        }
        return;
    }
    if (m_face != Face::main) {
        m_face = Face::main;
        m_body->showMain();
    }
    for (qsizetype i = 0; i < m_nav.size(); ++i) m_nav[i]->setSelected(kSections[i].id == m_section);
    showSection();

    const bool dirty = isDirty();
    m_saveBar->setVisible(dirty);
    // Both buttons are disabled until finishSave() clears m_saving. The fields are not, so edits
    // can still arrive while a save runs.
    m_saveButton->setLoading(m_saving);
    m_saveButton->setEnabled(!m_saving);
    m_discardButton->setEnabled(!m_saving);
}

void DeskCpSettingsPage::showSection() {
    // A section is made on its first showing and kept in m_bodies, so coming back finds the same
    // widgets and their fields.
    DeskCpsSection* body = m_bodies.value(int(m_section));
    if (!body) {
        body = makeDeskCpsSection(m_section, *this);
        body->setParent(m_sectionHost);
        m_sectionHost->layout()->addWidget(body);
        m_bodies.insert(int(m_section), body);
    }
    for (auto it = m_bodies.cbegin(); it != m_bodies.cend(); ++it) {
        if (it.value() != body && it.value()->isVisible()) it.value()->hide();
    }
    // Brought up to date before it is shown, so old contents do not appear first. This runs on
    // each rebuild, also for a section already on screen.
    body->sync();
    // True only when the section has just been made or switched to. Without this test each
    // keystroke would rebuild the page and jump the scroll back to the top.
    if (body->isHidden()) {
        body->show();
        m_scroll->verticalScrollBar()->setValue(0);
    }
}

// ---- Save and discard ----

void DeskCpSettingsPage::save() {
    if (m_saving || !isDirty()) return;
    // The phone is part of the legacy map, so it is checked only when that map will be sent; a
    // save of v2 changes alone is not held up by it.
    if (isLegacyDirty() && !isValidPhoneNumber(text(kPhone))) {
        refusePhone();
        return;
    }
    m_saving = true;
    refresh();
    // What is sent is read when the save's turn comes: a write of the map asked for earlier has ended by then.
    queueMapWrite([this] {
        const bool legacyDirty = isLegacyDirty();
        // Checked a second time because the phone can be edited while the save waits in the queue.
        if (legacyDirty && !isValidPhoneNumber(text(kPhone))) {
            // Cleared before refusePhone(), whose refresh then enables the buttons again.
            // mapWriteEnded() is still needed, or the queue would stay blocked.
            m_saving = false;
            refusePhone();
            mapWriteEnded();
            return;
        }
        if (legacyDirty) saveLegacyPart(isV2Dirty());
        else if (isV2Dirty()) saveV2Part();
        else finishSave(std::nullopt);
    });
}

void DeskCpSettingsPage::refusePhone() {
    // Set before the refresh so that the section can show it. Typing in the phone field or
    // discarding clears it.
    m_phoneError = true;
    refresh();
    showErrorText(this, tlCatalogue(this).deskCpsPhoneBad());
}

void DeskCpSettingsPage::queueMapWrite(std::function<void()> start) {
    m_mapWrites.push_back(std::move(start));
    // Starts at once when the queue is idle; otherwise the write waits behind the earlier ones, in
    // the order they were asked for.
    if (!m_mapWriting) nextMapWrite();
}

void DeskCpSettingsPage::nextMapWrite() {
    if (m_mapWrites.empty()) {
        m_mapWriting = false;
        return;
    }
    m_mapWriting = true;
    // Moved out and removed from the queue before it is called: a write may finish within the
    // call, which enters this method again and must find the next entry at the front.
    const std::function<void()> start = std::move(m_mapWrites.front());
    m_mapWrites.pop_front();
    start();
}

void DeskCpSettingsPage::mapWriteEnded() {
    nextMapWrite();
}

void DeskCpSettingsPage::saveLegacyPart(bool thenV2) {
    // Remembers which logo state this save carries. If the count is 3 here and the user picks
    // another file during the save, it becomes 4, and sendLegacy() then leaves the new pick alone.
    m_logoChangesSent = m_logoChanges;
    if (!m_picked) {
        sendLegacy(m_removeLogo ? jsonNull() : m_working.value(kLogoUrl), thenV2);
        return;
    }
    // A picture must be uploaded first, since the map stores only the address that comes back. For
    // a jpeg file the text begins "data:image/jpeg;base64,".
    const QString dataUrl = QStringLiteral("data:image/") + m_picked->type + QStringLiteral(";base64,") +
                            QString::fromLatin1(m_picked->bytes.toBase64());
    const TlMessenger messenger = TlMessenger::of(this);
    runFor(this, m_container.read(portalSettingsApiProvider)->uploadLogo(dataUrl),
           [this, thenV2](const QString& address) {
               // A reply that names no stored picture is no upload: the stored logo stays as it is.
               if (address.isEmpty()) {
                   showErrorText(this, tlCatalogue(this).deskCpsLogoUploadFailed());
                   finishSave(std::nullopt);
                   return;
               }
               sendLegacy(address, thenV2);
           },
           [this, messenger](const AppException& error) {
               messenger.error(error);
               finishSave(std::nullopt);
           });
}

void DeskCpSettingsPage::sendLegacy(const QVariant& logo, bool thenV2) {
    // The logo goes into m_working as well as the sent copy, so that the two are equal after
    // success and the page is clean. An invalid value, as from a missing key, is sent as null.
    m_working.insert(kLogoUrl, logo.isValid() ? logo : jsonNull());
    const JsonMap sent = m_working;
    const TlMessenger messenger = TlMessenger::of(this);
    runFor(this, m_container.read(portalSettingsApiProvider)->saveLegacy(sent),
           [this, sent, thenV2] {
               // Takes the copy that was sent, not m_working: text typed during the request still
               // differs from it and stays unsaved.
               m_saved = sent;
               // A logo picked, kept or removed meanwhile is an edit of its own and stays.
               if (m_logoChanges == m_logoChangesSent) {
                   m_picked.reset();
                   m_removeLogo = false;
               }
               if (thenV2 && isV2Dirty()) saveV2Part();
               else finishSave(tlCatalogue(this).deskCpsSaved());
           },
           [this, messenger](const AppException& error) {
               // A failure here also stops the v2 part. m_saved is unchanged, so the edits stay
               // dirty and Save can be pressed again.
               messenger.error(error);
               finishSave(std::nullopt);
           });
}

void DeskCpSettingsPage::saveV2Part() {
    if (!m_edited) {
        finishSave(tlCatalogue(this).deskCpsSaved());
        return;
    }
    const PortalSettingsV2 sent = *m_edited;
    // Read before the request, because m_v2Stored changes what savedV2() returns, and the old
    // record is needed below to see which permissions changed.
    const std::optional<PortalSettingsV2> loaded = savedV2();
    const TlMessenger messenger = TlMessenger::of(this);
    runFor(this, m_container.read(portalSettingsApiProvider)->saveV2(sent),
           [this, sent, loaded](const PortalSettingsBundle&) {
               // Set before m_edited is dropped and the provider is invalidated, so shownV2() goes
               // on giving the new values. The reply itself is not used.
               m_v2Stored = sent;
               // A switch flipped meanwhile keeps the record edited.
               if (m_edited && *m_edited == sent) m_edited.reset();
               m_container.invalidate(portalSettingsV2Provider);
               const AppLocalizations& l10n = tlCatalogue(this);
               // A change to any of these three fields adds the audit sentence to the notice.
               // Without an earlier record to compare with, the plain notice is shown.
               const bool permissions = loaded && (loaded->showInvoices != sent.showInvoices ||
                                                   loaded->adminsCanInvite != sent.adminsCanInvite ||
                                                   loaded->adminsCanRemove != sent.adminsCanRemove);
               finishSave(permissions ? l10n.deskCpsSaved() + QStringLiteral(". ") + l10n.deskCpsAuditRecorded()
                                      : l10n.deskCpsSaved());
           },
           [this, messenger](const AppException& error) {
               messenger.error(error);
               finishSave(std::nullopt);
           });
}

void DeskCpSettingsPage::finishSave(const std::optional<QString>& notice) {
    // The flag is cleared before the refresh so the buttons come back, and the queue is released
    // last, once the page has settled.
    m_saving = false;
    if (notice) TlMessenger::of(this).success(*notice);
    refresh();
    mapWriteEnded();
}

void DeskCpSettingsPage::discard() {
    if (m_saving) return;
    // Must come before the loop below, which fills the fields through text() and so from
    // m_working. The fields do not follow the map by themselves.
    m_working = m_saved.value_or(JsonMap());
    m_edited.reset();
    m_picked.reset();
    m_removeLogo = false;
    m_colorError = false;
    m_phoneError = false;
    ++m_logoChanges;
    for (auto it = m_fields.cbegin(); it != m_fields.cend(); ++it) {
        it.value()->setText(text(it.key()));
        it.value()->lineEdit()->setCursorPosition(0);
    }
    refresh();
}

// ---- The logo ----

void DeskCpSettingsPage::pickLogo() {
    runFor(this, pickPictures(m_container, this), [this](const QList<PickedFile>& files) {
        // An empty list means that the choice was cancelled, and the present logo state stays as
        // it is.
        if (!files.isEmpty()) takeLogoFile(files.first());
    });
}

void DeskCpSettingsPage::takeLogoFile(const PickedFile& file) {
    const AppLocalizations& l10n = tlCatalogue(this);
    const std::optional<QString> type = logoTypeOf(file.fileName());
    if (!type) {
        showErrorText(this, l10n.deskCpsLogoBadType());
        return;
    }
    // The length first: a file that is too large is never read.
    if (file.length() >= kLogoLimit) {
        showErrorText(this, l10n.deskCpsLogoTooBig());
        return;
    }
    QByteArray bytes;
    try {
        bytes = file.readAll();
    } catch (const AppException& error) {
        TlMessenger::of(this).error(error);
        return;
    }
    if (bytes.size() >= kLogoLimit) {  // it grew since its length was read
        showErrorText(this, l10n.deskCpsLogoTooBig());
        return;
    }
    // The file is only held in memory here; it is uploaded when the page is saved. Picking one
    // also cancels a removal asked for earlier.
    m_picked = DeskCpsPickedLogo{bytes, *type};
    m_removeLogo = false;
    ++m_logoChanges;
    refresh();
}

void DeskCpSettingsPage::keepLogo() {
    // Takes back one step at a time: after a pick and then a removal, the first call undoes the
    // removal and the second drops the picked file.
    if (m_removeLogo) m_removeLogo = false;
    else m_picked.reset();
    ++m_logoChanges;
    refresh();
}

void DeskCpSettingsPage::removeLogo() {
    m_removeLogo = true;
    ++m_logoChanges;
    refresh();
}

void DeskCpSettingsPage::useOrganizationLogo() {
    // Saved at once, but after a save of the map already under way: each sends what the other stored.
    queueMapWrite([this] {
        if (!m_saved) {
            // The turn must be handed on even when there is nothing to write, or later saves would
            // wait forever.
            mapWriteEnded();
            return;
        }
        // Built from the saved map and not from m_working, so this immediate write does not send
        // unsaved edits of other keys.
        JsonMap copy = *m_saved;
        copy.insert(kLogoUrl, jsonNull());
        const TlMessenger messenger = TlMessenger::of(this);
        runFor(this, m_container.read(portalSettingsApiProvider)->saveLegacy(copy),
               [this, copy] {
                   m_saved = copy;
                   // Only the logo changes in the working copy; other edits stay there and still
                   // show as unsaved.
                   m_working.insert(kLogoUrl, jsonNull());
                   m_removeLogo = false;
                   ++m_logoChanges;
                   refresh();
                   mapWriteEnded();
               },
               [this, messenger](const AppException& error) {
                   messenger.error(error);
                   mapWriteEnded();
               });
    });
}

// ---- Colour and phone ----

void DeskCpSettingsPage::typeColor(const QString& typed) {
    static const QRegularExpression hex(QStringLiteral("^#[0-9a-fA-F]{6}$"));
    const bool valid = hex.match(typed).hasMatch();
    // An empty field is not marked as an error, though it is not a colour either. In both cases
    // m_working keeps the last colour it had.
    m_colorError = !valid && !typed.isEmpty();
    // Stored in lower case: "#A1B2C3" goes in as "#a1b2c3", while the field keeps what was typed.
    if (valid) set(kColor, typed.toLower());
    else refresh();
}

void DeskCpSettingsPage::pickSwatch(const QString& color) {
    // set() does not touch the field, so the swatch's colour has to be written into it separately.
    setFieldText(kColor, color);
    m_colorError = false;
    set(kColor, color);
}

void DeskCpSettingsPage::typePhone(const QString& typed) {
    // Cleared before set(), which refreshes the page. The number is not checked while it is typed,
    // only on saving.
    m_phoneError = false;
    set(kPhone, typed);
}

}  // namespace tallowen

#include "moc_settings_page.cpp"
