/*
 * Lists a project's files in a table whose cells can change the category or the client visibility,
 * and opens dialogs to upload a file or a version and to fetch old versions. Data arrives through
 * a StateWatcher on the provider keyed by project and filter. A cell edit goes through
 * chooseCategory() or setClientVisible() into run(), which notes the control and its new value so
 * that rebound rows show the pending choice until the write ends. Writes invalidate the whole
 * files family, and the reload comes back through rebuild(). The dialogs hold the container
 * themselves and do not need the tab to finish their work.
 */
#include "desktop/pages/client_portal/projects/files_tab.h"

#include <QEvent>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPointer>
#include <QVBoxLayout>

#include "core/state/container.h"
#include "core/state/state.h"
#include "core/state/state_watcher.h"
#include "core/theme/tl_theme.h"
#include "core/utils/async.h"
#include "core/utils/date_texts.h"
#include "core/utils/errors.h"
#include "core/utils/file_picker.h"
#include "core/widgets/tl_button.h"
#include "core/widgets/tl_combo_field.h"
#include "core/widgets/tl_data_table.h"
#include "core/widgets/tl_dialog.h"
#include "core/widgets/tl_dialog_write.h"
#include "core/widgets/tl_discard.h"
#include "core/widgets/tl_icon_button.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_notice.h"
#include "core/widgets/tl_overlay.h"
#include "core/widgets/tl_pill.h"
#include "core/widgets/tl_progress.h"
#include "core/widgets/tl_run_write.h"
#include "core/widgets/tl_spinner.h"
#include "core/widgets/tl_state_views.h"
#include "core/widgets/tl_switch.h"
#include "core/widgets/tl_texts.h"
#include "desktop/pages/client_portal/shared/glyphs.h"
#include "desktop/pages/client_portal/requests/request_parts.h"
#include "features/auth/application/social_sign_in.h"
#include "features/portal/application/portal_workspace.h"
#include "features/portal/presentation/desk_cp_list_controls.h"
#include "features/projects/data/service_address.h"
#include "l10n/gen/app_localizations.h"

namespace tallowen {

namespace {


// Sends the changed fields and drops the reply, so that it fits run(), which takes a task without
// a result. The parameters are values: the coroutine frame keeps the service object, the id and
// the map alive until the request ends.
QCoro::Task<> patchCall(std::shared_ptr<PortalProjectWorkspaceApi> api, QString fileId, JsonMap changes) {
    co_await api->patchFile(fileId, changes);
}

// Gives the address to open and not the file's bytes. The row menu passes no version; the history
// dialog passes the number of the version picked.
QCoro::Task<QString> downloadCall(std::shared_ptr<PortalProjectWorkspaceApi> api, QString fileId,
                                  std::optional<int> version) {
    co_return co_await api->downloadUrl(fileId, version);
}

// Asks for one file. A picker supplied through the container takes precedence, and the system's
// file dialog is used when there is none. The result is an empty list when the dialog is cancelled
// or the owner is gone, so callers test for emptiness and need no separate sign for "cancelled".
QCoro::Task<QList<PickedFile>> pickFile(QPointer<QWidget> owner, Container& container) {
    if (DesktopFilePicker picker = container.read(desktopFilePickerProvider)) co_return co_await picker();
    QList<PickedFile> out;
    if (!owner) co_return out;
    const QString path = QFileDialog::getOpenFileName(owner, tlCatalogue(owner).deskCpfChoose());
    if (!path.isEmpty()) out.append(PickedFile{.path = path});
    co_return out;
}

// A new file gives 0, a new version its number.
QCoro::Task<int> uploadCall(std::shared_ptr<PortalProjectWorkspaceApi> api, QString projectId,
                            std::optional<QString> versionOf, PickedFile file, QString category, bool shareNow,
                            std::function<void(double)> progress) {
    // For a new version category and shareNow are not sent; they apply to a new file alone. The 0
    // returned below is a filler for the shared int result, and the notice in upload() does not
    // read it for a new file.
    if (versionOf) co_return co_await api->uploadVersion(*versionOf, file, progress);
    co_await api->uploadFile(projectId, file, category, shareNow, progress);
    co_return 0;
}

// Pairs the value stored with a file with its translated label, in the order of
// deskCpFileCategories(). Used by the filter, the row cells and the upload dialog, so all three
// offer the same list.
QList<TlComboOption> categoryOptions(const AppLocalizations& l10n) {
    QList<TlComboOption> options;
    for (const QString& category : deskCpFileCategories()) options.append({category, deskCpCategoryName(l10n, category)});
    return options;
}

// A line over a smaller one (the file name over "From the client", the uploader over the day).
class FileTwoLineCell : public QWidget {
public:
    // Equal stretches above and below keep the text centred in the row, also when the second line
    // is hidden and one line remains.
    FileTwoLineCell() {
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(2);
        column->addStretch(1);
        m_top = new TlLabel;
        m_top->setMinimumWidth(0);
        column->addWidget(m_top);
        m_bottom = new TlLabel;
        m_bottom->setMinimumWidth(0);
        column->addWidget(m_bottom);
        column->addStretch(1);
    }
    // Sets everything on each call, since the table hands cells back for reuse and the previous
    // content may be another file's or another column's: names use weight 600, uploaders 400. An
    // empty second line is hidden so that it takes no height.
    void set(const QString& top, int weight, const QString& bottom, TlColorRole bottomColor) {
        m_top->setFixedStyle(tlTextRoles().body.withWeight(weight), &TlColors::text);
        m_top->setText(top);
        m_bottom->setStyleRole(&TlTextTheme::caption, bottomColor);
        m_bottom->setText(bottom);
        m_bottom->setVisible(!bottom.isEmpty());
    }

private:
    TlLabel* m_top;
    TlLabel* m_bottom;
};

// The row's category drop-down; it reports a choice for the file it shows now.
class CategoryCell : public QWidget {
public:
    // The handler reads m_file and m_pick when a choice is made, so one connection serves every
    // file the cell shows in its life. The local copy takes the new category only if m_pick
    // accepted it.
    CategoryCell() {
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(0, 0, 0, 0);
        m_field = new TlComboField(QString(), {}, QString(), TlComboField::Density::dense);
        // 190 wide where the column leaves room for it.
        m_field->setMaximumWidth(190);
        m_field->setMinimumWidth(96);
        m_field->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        row->addWidget(m_field, 1);
        QObject::connect(m_field, &TlComboField::changed, this, [this](const QString& value) {
            if (m_pick && m_pick(m_file, value)) m_file.category = value;
        });
    }
    // Binds the cell to a file. m_file and m_pick are replaced before the field is touched, so a
    // change reported from here on concerns the new file and not the one shown before.
    void set(const AppLocalizations& l10n, const PortalFile& file, bool enabled,
             std::function<bool(const PortalFile&, const QString&)> pick) {
        m_file = file;
        m_pick = std::move(pick);
        const QList<TlComboOption> options = categoryOptions(l10n);
        // The options are replaced only when they differ, so rebinding a row does not reset an
        // unchanged list.
        if (m_field->options() != options) m_field->setOptions(options);
        // A category the list does not know shows as "Other", as its label says; the one being saved shows
        // as chosen, and its drop-down keeps the focus.
        m_field->setCurrent(deskCpFileCategories().contains(file.category) ? file.category : QStringLiteral("Other"));
        m_field->setLabel(l10n.deskColCategory() + QStringLiteral(" · ") + file.name);
        m_field->setEnabled(enabled);
    }
    TlComboField* field() const { return m_field; }

private:
    TlComboField* m_field;
    PortalFile m_file;
    std::function<bool(const PortalFile&, const QString&)> m_pick;
};

// The row's client-visibility switch.
class FileVisibleCell : public QWidget {
public:
    // The switch asks through changeRequested and is moved by hand. When m_turn is missing or
    // refuses, the handler leaves before setValue() and the switch stays where it was.
    FileVisibleCell() {
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(0, 0, 0, 0);
        m_switch = new TlSwitch;
        row->addWidget(m_switch, 0, Qt::AlignVCenter);
        row->addStretch(1);
        QObject::connect(m_switch, &TlSwitch::changeRequested, this, [this](bool value) {
            // The switch moves once the change is on its way.
            if (!m_turn || !m_turn(m_file, value)) return;
            m_file.clientVisible = value;
            m_switch->setValue(value);
        });
    }
    // A switch whose own write runs has enabled false and busy true. Joining the two with "or"
    // keeps it enabled, and with it the focus, while the switches of the other rows are disabled.
    void set(const AppLocalizations& l10n, const PortalFile& file, bool enabled, bool busy,
             std::function<bool(const PortalFile&, bool)> turn) {
        m_file = file;
        m_turn = std::move(turn);
        m_switch->setValue(file.clientVisible);
        m_switch->setAccessibleName(l10n.deskCpmColVisible() + QStringLiteral(" · ") + file.name);
        m_switch->setEnabled(enabled || busy);
        m_switch->setBusy(busy);
    }

private:
    TlSwitch* m_switch;
    PortalFile m_file;
    std::function<bool(const PortalFile&, bool)> m_turn;
};

// Turns the time into local time before formatting, as the day can differ: 23:30 UTC is already
// the next day two hours further east. No time gives an empty text, which hides the second line in
// the cell.
QString fileDayOf(const std::optional<QDateTime>& at, const QLocale& locale) {
    return at ? formatSkeleton(at->toLocalTime(), "yMMMd", locale) : QString();
}

}  // namespace

// The values sent to and compared with the service, not texts for display. "Other" has to stay in
// the list, because CategoryCell::set() and chooseCategory() fall back to it for a category they
// do not find here.
const QList<QString>& deskCpFileCategories() {
    static const QList<QString> categories = {
        QStringLiteral("Proposal"), QStringLiteral("Requirements"), QStringLiteral("Agreement"),
        QStringLiteral("Design"),   QStringLiteral("Report"),       QStringLiteral("Deliverable"),
        QStringLiteral("Supporting Document"), QStringLiteral("Other")};
    return categories;
}

// Translates a stored category. Anything without a branch gets the "Other" label, so a value added
// to deskCpFileCategories() needs a branch here too, or two entries would read the same.
QString deskCpCategoryName(const AppLocalizations& l10n, const QString& category) {
    if (category == u"Proposal") return l10n.deskCpfCatProposal();
    if (category == u"Requirements") return l10n.deskCpfCatRequirements();
    if (category == u"Agreement") return l10n.deskCpfCatAgreement();
    if (category == u"Design") return l10n.deskCpfCatDesign();
    if (category == u"Report") return l10n.deskCpfCatReport();
    if (category == u"Deliverable") return l10n.deskCpfCatDeliverable();
    if (category == u"Supporting Document") return l10n.deskCpfCatSupporting();
    return l10n.deskTimeOffOther();
}

// The switch has no default, which lets a compiler warn when a new problem is added without a
// text. The empty return covers a value outside the enumerators.
QString deskCpUploadProblemText(const AppLocalizations& l10n, UploadProblem problem) {
    switch (problem) {
    case UploadProblem::blockedType: return l10n.deskCpfBlocked();
    case UploadProblem::tooLarge: return l10n.deskCpfTooLarge();
    case UploadProblem::empty: return l10n.deskCpfEmptyFile();
    }
    return {};
}

// ---- The tab ----

DeskCpProjectFiles::DeskCpProjectFiles(Container& container, const PortalProject& project, QWidget* parent)
    : QWidget(parent), m_container(container), m_project(project) {
    const AppLocalizations& l10n = tlCatalogue(this);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);

    m_toolbar = new QWidget;
    auto* toolbar = new QHBoxLayout(m_toolbar);
    toolbar->setContentsMargins(0, 0, 0, 0);
    toolbar->setSpacing(8);
    // Creates m_filterField, which the next line puts into the toolbar, so the order matters.
    makeFilterField();
    toolbar->addWidget(m_filterField);
    toolbar->addStretch(1);
    m_uploadButton = new TlButton(l10n.deskFilesUpload(), TlButtonVariant::primary);
    m_uploadButton->setCompact(true);
    m_uploadButton->setLeadingIcon(cp_icon::upload);
    connect(m_uploadButton, &TlButton::clicked, this, [this] { upload(); });
    toolbar->addWidget(m_uploadButton);
    column->addWidget(m_toolbar);

    m_intro = new TlLabel(l10n.deskCpfIntro());
    m_intro->setFixedStyle(tlTextRoles().caption.withHeight(1.4), &TlColors::text3);
    m_intro->setWrapping(true);
    column->addWidget(m_intro);

    m_table = new TlDataTable<PortalFile>;
    // The file id is the row's identity, so that a row can be recognised again after a reload even
    // when its name, category or version has changed.
    m_table->setRowKey([](const PortalFile& file) { return file.id; });
    m_table->setAccessibleName(l10n.deskCpaTypeFile());
    m_table->setRowHeight(60);
    m_table->setEmptyView(new TlEmptyState(l10n.deskCpfEmpty(), {.icon = cp_icon::folder, .compact = true}));
    auto* card = new DeskCpCard(m_table, nullptr);
    m_body = new DeskCpBody(6, card);
    column->addWidget(m_body, 1);
    setColumns();

    // Comes last because the first pass runs in the constructor and already uses m_body and
    // m_table.
    m_watcher = new StateWatcher(container, this, [this] { rebuild(); });
    m_watcher->rebuild();
}

// Creates the box on the first call and brings it into line with m_filter on later ones. The first
// option has an empty value and means no filter, which is why a missing filter is passed to the
// box as an empty text.
void DeskCpProjectFiles::makeFilterField() {
    const AppLocalizations& l10n = tlCatalogue(this);
    QList<TlComboOption> options{{QString(), l10n.deskCpfAllCategories()}};
    options += categoryOptions(l10n);
    if (!m_filterField) {
        m_filterField = new TlComboField(QString(), options, m_filter.value_or(QString()), TlComboField::Density::dense);
        m_filterField->setFixedWidth(240);
        m_filterField->setLabel(l10n.deskColCategory());
        // The box speaks in texts and the tab in optionals: the empty value becomes nullopt here.
        // setFilter() then sets the box again through makeFilterField(); should that report the
        // same value once more, the equality test in setFilter() ends it.
        connect(m_filterField, &TlComboField::changed, this, [this](const QString& value) {
            setFilter(value.isEmpty() ? std::nullopt : std::optional<QString>(value));
        });
        return;
    }
    if (m_filterField->options() != options) m_filterField->setOptions(options);
    m_filterField->setCurrent(m_filter.value_or(QString()));
}

void DeskCpProjectFiles::setProject(const PortalProject& project) {
    // The file list depends on the project's id alone, so a new record of the same project, for
    // example after a rename, is stored without another pass. A different id means another
    // provider key and needs one.
    const bool moved = project.id != m_project.id;
    m_project = project;
    if (moved) m_watcher->rebuild();
}

void DeskCpProjectFiles::setFilter(const std::optional<QString>& category) {
    // The empty text is "All categories", never a category of its own.
    const std::optional<QString> next = category && !category->isEmpty() ? category : std::nullopt;
    // An unchanged filter stops here. Otherwise the order counts: m_filter is set first, since
    // both makeFilterField() and rebuild() read it.
    if (next == m_filter) return;
    m_filter = next;
    makeFilterField();
    m_watcher->rebuild();
}

bool DeskCpProjectFiles::event(QEvent* event) {
    if (event->type() == TlThemeChangeEvent::eventType()) m_watcher->rebuild();
    return QWidget::event(event);
}

// Runs one row edit at a time. control names the cell, such as "category:" and the file id, and
// value is what the person chose. Both are stored before runBusyWrite(), as its busy callback
// rebinds the rows and they read these fields at that moment.
void DeskCpProjectFiles::run(QCoro::Task<> action, QString control, QString value) {
    if (m_busy) return;
    m_busyControl = std::move(control);
    m_busyValue = std::move(value);
    // The follow-up captures the container and not the tab, so marking the lists stale does not
    // depend on the tab still being open.
    Container* container = &m_container;
    // What a change did shows in every files list, whichever project and filter it lists.
    QCoro::Task<> work = followedBy(std::move(action), [container] { container->invalidateFamily(&portalProjectFilesProvider); });
    runBusyWrite(
        this, std::move(work),
        [this](bool busy) {
            m_busy = busy;
            if (!busy) {
                // Cleared before applyBusy() rebinds the rows, so shownFile() stops laying the
                // pending value over the record once the write has ended.
                m_busyControl.clear();
                m_busyValue.clear();
            }
            applyBusy();
        },
        {},
        // The rows show what the list holds again.
        [this] { m_table->rebindRows(); });
}

void DeskCpProjectFiles::applyBusy() {
    // The rows in view ask their cells again: the control whose write runs keeps the focus and shows the
    // value chosen, the others wait; rows bound later read the flags themselves.
    m_table->rebindRows();
}

// Returns the file as its row should look during a write. With m_busyControl "category:f1" and
// m_busyValue "Design", file f1 shows Design although the list still holds the old category, and
// other files come back unchanged. Without a write m_busyControl is empty and matches neither
// prefix.
PortalFile DeskCpProjectFiles::shownFile(const PortalFile& file) const {
    PortalFile shown = file;
    if (m_busyControl == QStringLiteral("category:") + file.id) shown.category = m_busyValue;
    if (m_busyControl == QStringLiteral("visible:") + file.id) shown.clientVisible = m_busyValue == u"1";
    return shown;
}

// Returns whether a request was sent, which tells the cell whether to keep the choice. A file with
// an unknown category counts as "Other", just as its cell shows it, so picking "Other" there sends
// nothing. An empty or unlisted value is refused too.
bool DeskCpProjectFiles::chooseCategory(const PortalFile& file, const QString& category) {
    const QString current = deskCpFileCategories().contains(file.category) ? file.category : QStringLiteral("Other");
    if (m_busy || category == current || !deskCpFileCategories().contains(category)) return false;
    // m_busy has to be tested before this point: a QCoro task starts when called, so patchCall()
    // is already running when run() receives it, and the test inside run() would come too late to
    // hold it back.
    run(patchCall(m_container.read(portalProjectWorkspaceApiProvider), file.id,
                  JsonMap{{QStringLiteral("category"), category}}),
        QStringLiteral("category:") + file.id, category);
    return true;
}

// The service takes the words "client" and "internal", while the pending value is kept as "1" or
// "0", the form shownFile() compares with. Asking for the state the file already has sends
// nothing.
void DeskCpProjectFiles::setClientVisible(const PortalFile& file, bool visible) {
    if (m_busy || visible == file.clientVisible) return;
    run(patchCall(m_container.read(portalProjectWorkspaceApiProvider), file.id,
                  JsonMap{{QStringLiteral("visibility"), visible ? QStringLiteral("client") : QStringLiteral("internal")}}),
        QStringLiteral("visible:") + file.id, visible ? QStringLiteral("1") : QStringLiteral("0"));
}

// Fetches an address and hands it to the system's browser. It neither tests nor sets m_busy, so a
// download can be started while a category or visibility write runs. The opener is read up front
// and captured by value for use after the wait.
void DeskCpProjectFiles::download(const QString& fileId, std::optional<int> version) {
    const BrowserOpener open = m_container.read(browserOpenerProvider);
    runFor(this, downloadCall(m_container.read(portalProjectWorkspaceApiProvider), fileId, version),
           [this, open](const QString& address) {
               try {
                   // Only a web page goes to the system: "file:", "javascript:" or another scheme is refused.
                   const QUrl url = requireWebAddress(address);
                   // No opener, or one that reports failure, is turned into an exception so that
                   // it takes the same way to an error message as an address refused above.
                   if (!open || !open(url)) throw RequestException(std::nullopt, QStringLiteral("INVALID_LINK"));
               } catch (const AppException& error) {
                   TlMessenger::of(this).error(error);
               }
           },
           [this](const AppException& error) { TlMessenger::of(this).error(error); });
}

// Without a file the dialog uploads a new one; with a file it adds a version to it. The closing
// result is ignored, because the dialog starts the reload and shows the notice by itself.
void DeskCpProjectFiles::upload(const std::optional<PortalFile>& file) {
    TlDialogOptions options;
    // A running upload keeps its dialog: only its end, or Cancel before it starts, closes it.
    options.barrierDismissible = false;
    // The dialog reads the files again once the upload landed, also when it was closed meanwhile.
    runFor(this, showDeskDialog<bool>(this, new DeskCpUploadDialog(m_container, m_project, file), options),
           [](const std::optional<bool>&) {});
}

void DeskCpProjectFiles::showHistory(const PortalFile& file) {
    // The dialog's callback can outlast the tab, so it goes through a guarded pointer and carries
    // its own copy of the file id.
    const QPointer<DeskCpProjectFiles> self(this);
    const QString fileId = file.id;
    tlOpenDeskDialog(this, new DeskCpHistoryDialog(m_container, file, [self, fileId](int version) {
        if (self) self->download(fileId, version);
    }));
}

// Defines the columns. Each cell function gets the widget to reuse, and dynamic_cast gives null
// both for no widget and for one of another type, in which case a new cell is made. The functions
// are kept by the table, so they hold the tab through a QPointer. Widths and headings are worked
// out once per call.
void DeskCpProjectFiles::setColumns() {
    const AppLocalizations& l10n = tlCatalogue(this);
    const QLocale locale(l10n.localeName());
    const QPointer<DeskCpProjectFiles> self(this);
    // The switch column is 120 wide, or as wide as its heading needs in a longer language.
    QFont heading = tlTextRoles().captionStrong.font();
    // The 40 is added to the measured heading before the comparison: a heading 100 pixels wide
    // gives 140, and one of 70 gives 110, which is raised to 120.
    const double visibleWidth = std::max(120, QFontMetrics(heading).horizontalAdvance(l10n.deskCpmColVisible()) + 40);
    QList<TlColumn<PortalFile>> columns;
    columns.append({.key = "file", .label = l10n.deskCpaTypeFile(),
                    .cell = [self](const PortalFile& f, QWidget* reuse) -> QWidget* {
                        auto* cell = dynamic_cast<FileTwoLineCell*>(reuse);
                        if (!cell) cell = new FileTwoLineCell;
                        cell->set(f.name, 600, f.fromClient ? tlCatalogue(self).deskCprFromClient() : QString(),
                                  &TlColors::primaryText);
                        return cell;
                    },
                    .width = 300, .fit = TlColumnFit::narrow});
    columns.append({.key = "category", .label = l10n.deskColCategory(),
                    .cell = [self](const PortalFile& f, QWidget* reuse) -> QWidget* {
                        auto* cell = dynamic_cast<CategoryCell*>(reuse);
                        if (!cell) cell = new CategoryCell;
                        // True for the one row whose category is being saved. That row stays
                        // enabled while m_busy disables the drop-downs of the others, and
                        // shownFile() supplies the value chosen.
                        const bool mine = self && self->m_busyControl == QStringLiteral("category:") + f.id;
                        cell->set(tlCatalogue(self), self ? self->shownFile(f) : f, self && (!self->m_busy || mine),
                                  [self](const PortalFile& file, const QString& category) {
                            if (!self) return false;
                            return self->chooseCategory(file, category);
                        });
                        return cell;
                    },
                    .width = 200});
    columns.append({.key = "uploaded", .label = l10n.deskCpfColUploaded(),
                    .cell = [locale](const PortalFile& f, QWidget* reuse) -> QWidget* {
                        // Shares FileTwoLineCell with the file column, so a reused cell may arrive
                        // with the other column's weight and colour; set() replaces both.
                        auto* cell = dynamic_cast<FileTwoLineCell*>(reuse);
                        if (!cell) cell = new FileTwoLineCell;
                        cell->set(f.uploadedBy, 400, fileDayOf(f.uploadedAt, locale), &TlColors::text3);
                        return cell;
                    },
                    .width = 190, .fit = TlColumnFit::narrow});
    columns.append({.key = "size", .label = l10n.deskFilesColSize(),
                    .text = [](const PortalFile& f) { return f.sizeLabel; }, .width = 100});
    columns.append({.key = "version", .label = l10n.deskSmVersion(),
                    .text = [self](const PortalFile& f) {
                        return tlCatalogue(self).deskCpfVersionOf(f.currentVersion, f.versionCount);
                    },
                    .width = 170});
    columns.append({.key = "visible", .label = l10n.deskCpmColVisible(),
                    .cell = [self](const PortalFile& f, QWidget* reuse) -> QWidget* {
                        auto* cell = dynamic_cast<FileVisibleCell*>(reuse);
                        if (!cell) cell = new FileVisibleCell;
                        const bool mine = self && self->m_busyControl == QStringLiteral("visible:") + f.id;
                        cell->set(tlCatalogue(self), self ? self->shownFile(f) : f, self && !self->m_busy, mine,
                                  [self](const PortalFile& file, bool visible) {
                            // setClientVisible() returns nothing, so its conditions are checked
                            // here as well to give the switch a true or false answer. The two sets
                            // of tests must stay alike, or the switch could move without a request
                            // being sent.
                            if (!self || self->m_busy || visible == file.clientVisible) return false;
                            self->setClientVisible(file, visible);
                            return true;
                        });
                        return cell;
                    },
                    .width = visibleWidth});
    columns.append({.key = "actions", .label = QString(),
                    .cell = [self](const PortalFile& f, QWidget* reuse) -> QWidget* {
                        const AppLocalizations& t = tlCatalogue(self);
                        const QString id = f.id;
                        // Built on each binding because the entries capture the file of this row.
                        // Download needs the id alone; the two dialogs take the whole record, as
                        // they also show the file's name.
                        const QList<DeskCpMenuEntry> entries{
                            {TlIcons::download, t.deskFilesDownload(), [self, id] {
                                 if (self) self->download(id);
                             }},
                            {cp_icon::upload, t.deskCpfNewVersion(), [self, f] {
                                 if (self) self->upload(f);
                             }},
                            {cp_icon::history, t.deskCpfHistory(), [self, f] {
                                 if (self) self->showHistory(f);
                             }}};
                        return cpRowMenuCell(reuse, f.name, entries);
                    },
                    .width = 56, .minWidth = 56});
    m_table->setColumns(columns);
}

// Reads the list for the current project and filter. Each pair has its own provider key, so
// changing the filter watches another list and can show loading first. Files at hand win over an
// error: hasError() is asked only when there is no value.
void DeskCpProjectFiles::rebuild() {
    const PortalFilesKey key{m_project.id, m_filter};
    const AsyncValue<QList<PortalFile>> value = m_watcher->watch(portalProjectFilesProvider(key));
    const QList<PortalFile>* files = value.valueOrNull();
    if (!files) {
        // Retry marks every files list stale and not just this key, and the handler needs the
        // container alone, so it does not capture the tab.
        Container* container = &m_container;
        if (value.hasError())
            m_body->showError(value.error(), [container] { container->invalidateFamily(&portalProjectFilesProvider); });
        else m_body->showLoading();
        return;
    }
    m_body->showContent();
    // A reload that brings equal files does not hand them to the table again, so its rows are left
    // as they are.
    if (m_table->rows() != *files) m_table->setRows(*files);
}

// ---- The upload dialog ----

DeskCpUploadDialog::DeskCpUploadDialog(Container& container, const PortalProject& project, std::optional<PortalFile> file,
                                       QWidget* parent)
    : QWidget(parent), m_container(container), m_project(project), m_target(std::move(file)) {
    const AppLocalizations& l10n = tlCatalogue(this);
    auto* content = new QWidget;
    content->setFixedWidth(460);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);

    m_chooseButton = new TlButton(l10n.deskCpfChoose(), TlButtonVariant::outline);
    m_chooseButton->setLeadingIcon(cp_icon::attach);
    m_chooseButton->setMinimumButtonHeight(44);
    m_chooseButton->setExpand(true);
    connect(m_chooseButton, &TlButton::clicked, this, [this] { choose(); });
    column->addWidget(m_chooseButton);
    m_problemLabel = new TlLabel;
    m_problemLabel->setFixedStyle(tlTextRoles().caption.withHeight(1.4), &TlColors::redText);
    m_problemLabel->setWrapping(true);
    m_problemLabel->hide();
    column->addWidget(m_problemLabel);

    // Category and sharing are offered for a new file alone, matching uploadCall(), which ignores
    // both for a version. Code that touches these two controls has to test the pointers, as
    // refresh() does.
    if (!m_target) {
        // The field's own label heads it, as a form row's.
        m_categoryField = new TlComboField(l10n.deskColCategory(), categoryOptions(l10n), m_category);
        connect(m_categoryField, &TlComboField::changed, this, [this](const QString& value) {
            // An empty value is not a category, so it is ignored and the last one chosen remains
            // what is sent.
            if (!value.isEmpty()) m_category = value;
        });
        column->addWidget(m_categoryField);
        m_shareRow = new TlSwitchRow(l10n.deskCpfShareNow(), l10n.deskCpfIntro());
        m_shareRow->setValue(m_shareNow);
        // The row reports the wish and is then set by hand. During an upload it returns early, so
        // m_shareNow and the display keep what was sent.
        connect(m_shareRow, &TlSwitchRow::changed, this, [this](bool value) {
            if (m_uploading) return;
            m_shareNow = value;
            m_shareRow->setValue(value);
        });
        column->addWidget(m_shareRow);
    }
    m_progressBar = new TlProgressBar(0);
    m_progressBar->hide();
    column->addWidget(m_progressBar);

    m_cancel = new TlButton(l10n.cancel(), TlButtonVariant::outline);
    m_cancel->setCompact(true);
    connect(m_cancel, &TlButton::clicked, this, [this] {
        // Tested here as well as through the disabled state set by refresh(), so that the dialog
        // cannot be closed from this button while an upload runs.
        if (m_uploading) return;
        if (TlOverlayRoute* route = TlOverlayRoute::of(this)) route->close();
    });
    m_uploadButton = new TlButton(m_target ? l10n.deskCpfNewVersion() : l10n.deskFilesUpload(), TlButtonVariant::primary);
    m_uploadButton->setCompact(true);
    connect(m_uploadButton, &TlButton::clicked, this, [this] { upload(); });
    const QString title = m_target ? l10n.deskCpfReplaceTitle(m_target->name) : l10n.deskFilesUpload();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new TlDialog(title, {.content = content, .actions = {m_cancel, m_uploadButton}, .width = 500}));
    // Runs once all controls exist, as it writes to them without creating any. With no file chosen
    // yet it leaves the upload button disabled.
    refresh();
}

// nullopt means either that no file is chosen or that the chosen one is fine. Callers that need a
// file therefore test m_file as well, as refresh() and upload() do.
std::optional<UploadProblem> DeskCpUploadDialog::problem() const {
    if (!m_file) return std::nullopt;
    return uploadProblem(m_file->fileName(), m_size);
}

void DeskCpUploadDialog::choose() {
    if (m_uploading) return;
    // The picker is awaited, so m_uploading is tested again when it answers. A cancelled picker
    // gives an empty list and the file chosen before stays.
    runFor(this, pickFile(this, m_container), [this](const QList<PickedFile>& files) {
        if (!files.isEmpty() && !m_uploading) setChosen(files.first());
    });
}

void DeskCpUploadDialog::setChosen(const PickedFile& file) {
    // The size is read once here and kept in m_size, so problem(), which runs on each refresh,
    // does not go back to the file. Name and size have to change together, before refresh() judges
    // them.
    m_file = file;
    m_size = file.length();
    refresh();
}

// Derives the state of all controls from m_file, m_uploading and m_progress, so a change to these
// is followed by a call here. The exception is the progress callback in upload(), which sets the
// bar directly.
void DeskCpUploadDialog::refresh() {
    const AppLocalizations& l10n = tlCatalogue(this);
    if (m_file) {
        const QString name = m_file->fileName();
        // The name cut to the button's room (its icon and padding take the rest).
        m_chooseButton->setText(m_chooseButton->fontMetrics().elidedText(name, Qt::ElideRight, 460 - 72));
        // The visible text may be cut at 388 pixels (460 less 72), so the full name goes into the
        // semantic label and the tooltip. Both are emptied when there is no file.
        m_chooseButton->setSemanticLabel(name);
        m_chooseButton->setToolTip(name);
    } else {
        m_chooseButton->setText(l10n.deskCpfChoose());
        m_chooseButton->setSemanticLabel(QString());
        m_chooseButton->setToolTip(QString());
    }
    m_chooseButton->setEnabled(!m_uploading);
    const std::optional<UploadProblem> issue = problem();
    m_problemLabel->setText(issue ? deskCpUploadProblemText(l10n, *issue) : QString());
    m_problemLabel->setVisible(issue.has_value());
    if (m_categoryField) m_categoryField->setEnabled(!m_uploading);
    if (m_shareRow) m_shareRow->setInteractive(!m_uploading);
    m_progressBar->setVisible(m_uploading);
    m_progressBar->setValue(m_progress);
    m_cancel->setEnabled(!m_uploading);
    // Needs a file, no problem with it and no running upload. keyPressEvent() relies on this state
    // to decide whether Return may start the upload.
    m_uploadButton->setEnabled(m_file && !issue && !m_uploading);
    m_uploadButton->setLoading(m_uploading);
}

void DeskCpUploadDialog::keyPressEvent(QKeyEvent* event) {
    // Return starts the upload when it may (a running upload keeps the dialog: its overlay holds).
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && event->modifiers() == Qt::NoModifier &&
        m_uploadButton->isEnabled()) {
        // The event is accepted afterwards so that it does not travel on to a parent widget. A key
        // that does not qualify goes to the base class.
        upload();
        return event->accept();
    }
    QWidget::keyPressEvent(event);
}

void DeskCpUploadDialog::upload() {
    // The same conditions as the button's, repeated because upload() can be called without going
    // through the button.
    if (m_uploading || !m_file || problem()) return;
    // Set back to 0 before the busy callback shows the bar, so a second try after a failure does
    // not start from where the first one stopped.
    m_progress = 0;
    emit progressed(0);
    const QPointer<DeskCpUploadDialog> self(this);
    // Called during the transfer, perhaps after the dialog has been destroyed, so it holds a
    // guarded pointer and drops the fraction when the dialog is gone.
    std::function<void(double)> progress = [self](double fraction) {
        if (!self) return;
        self->m_progress = fraction;
        self->m_progressBar->setValue(fraction);
        emit self->progressed(fraction);
    };
    // The file, the sharing choice and the target are copied: the request and the notice both use
    // the values as they were at the start, whatever the dialog holds when the upload ends.
    const PickedFile file = *m_file;
    const QString chosenName = file.fileName();
    const bool shareNow = m_shareNow;
    const std::optional<PortalFile> target = m_target;
    const std::optional<QString> versionOf = target ? std::optional<QString>(target->id) : std::nullopt;
    // The landed handler works through this pointer and not through the dialog, which may no
    // longer exist when it runs.
    Container* store = &m_container;
    // The files are read again once the upload landed, also when the dialog was closed meanwhile; after a failure
    // what was chosen stays, so the person can try again.
    runDialogWrite(this,
                   uploadCall(m_container.read(portalProjectWorkspaceApiProvider), m_project.id, versionOf, file, m_category,
                              shareNow, std::move(progress)),
                   TlDialogWrite<int>{.busy =
                                          [this](bool busy) {
                                              m_uploading = busy;
                                              refresh();
                                          },
                                      .landed = [store](int) { store->invalidateFamily(&portalProjectFilesProvider); },
                                      .notice = [target, chosenName, shareNow](const AppLocalizations& l10n, int version) {
                                          // A new version is named by the file it replaces, whatever the picked file is
                                          // called.
                                          if (target) return l10n.deskCpfVersionAdded(target->name, version);
                                          return shareNow ? l10n.deskCpfAddedShared(chosenName)
                                                          : l10n.deskCpfAddedInternal(chosenName);
                                      }});
}

// ---- The version history ----

DeskCpHistoryDialog::DeskCpHistoryDialog(Container& container, const PortalFile& file, std::function<void(int)> onDownload,
                                         QWidget* parent)
    : QWidget(parent), m_container(container), m_fileId(file.id), m_onDownload(std::move(onDownload)) {
    const AppLocalizations& l10n = tlCatalogue(this);
    auto* content = new QWidget;
    content->setFixedWidth(460);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    const QPointer<DeskCpHistoryDialog> self(this);
    // The builder gets the widget it returned last time, or null the first time. The layout is
    // therefore created once and later results refill the same list. If the dialog is gone, the
    // list is returned without being filled.
    m_view = new AsyncValueView<QList<PortalFileVersion>>(
        [self](const QList<PortalFileVersion>& versions, QWidget* shown) -> QWidget* {
            auto* list = shown ? shown : new QWidget;
            if (!shown) {
                auto* rows = new QVBoxLayout(list);
                rows->setContentsMargins(0, 0, 0, 0);
                rows->setSpacing(4);
            }
            if (self) self->fill(list, versions);
            return list;
        });
    m_view->setRetryEnabled(true);
    m_view->setLoadingView([] {
        auto* box = new QWidget;
        box->setFixedHeight(120);
        auto* centre = new QVBoxLayout(box);
        centre->addWidget(new TlSpinner, 0, Qt::AlignCenter);
        return box;
    });
    Container* owner = &m_container;
    const QString fileId = m_fileId;
    // Retry invalidates the versions of this one file. The watcher below depends on that provider,
    // so the new result reaches m_view without further wiring.
    connect(m_view, &AsyncValueViewBase::retryRequested, this,
            [owner, fileId] { owner->invalidate(*portalFileVersionsProvider(fileId)); });
    column->addWidget(m_view);

    auto* close = new TlButton(l10n.deskClose(), TlButtonVariant::outline);
    close->setCompact(true);
    connect(close, &TlButton::clicked, this, [this] {
        if (TlOverlayRoute* route = TlOverlayRoute::of(this)) route->close();
    });
    auto* dialog = new TlDialog(file.name, {.content = content, .actions = {close}, .width = 500});
    dialog->titleLabel()->setWrapping(true, 2);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(dialog);

    // The callback uses m_watcher itself, so the first pass is started separately, once the member
    // has been assigned. Loading, error and data are all handed to m_view, which picks the view to
    // show.
    m_watcher = new StateWatcher(container, this, [this] {
        m_view->setValue(m_watcher->watch(portalFileVersionsProvider(m_fileId)));
    });
    m_watcher->rebuild();
}

AsyncValueViewBase* DeskCpHistoryDialog::view() const {
    return m_view;
}

// Collects the parts that exist and joins them, so a missing uploader or day leaves no stray
// separator. With only an uploader the line is just that name, and with nothing known it is empty.
// An approval reference that is present but empty counts as missing.
QString DeskCpHistoryDialog::subtitle(const AppLocalizations& l10n, const PortalFileVersion& version) {
    QStringList parts;
    if (!version.uploadedBy.isEmpty()) parts.append(version.uploadedBy);
    if (version.uploadedAt) parts.append(fileDayOf(version.uploadedAt, QLocale(l10n.localeName())));
    if (version.approvalRef && !version.approvalRef->isEmpty()) parts.append(l10n.deskCpfCovered(*version.approvalRef));
    return parts.join(QStringLiteral(" · "));
}

void DeskCpHistoryDialog::fill(QWidget* list, const QList<PortalFileVersion>& versions) {
    const AppLocalizations& l10n = tlCatalogue(this);
    // Entries are rebuilt from scratch on each result. m_downloads is emptied together with the
    // layout, since its pointers refer to the buttons of the entries just removed.
    tlClearLayout(list->layout());
    m_downloads.clear();
    for (const PortalFileVersion& version : versions) {
        auto* entry = new QWidget;
        auto* row = new QHBoxLayout(entry);
        row->setContentsMargins(0, 8, 0, 8);
        row->setSpacing(12);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(2);
        auto* head = new QHBoxLayout;
        head->setSpacing(8);
        auto* number = new TlLabel(l10n.deskCpfVersionNumber(version.version));
        number->setStyleRole(&TlTextTheme::heading, &TlColors::text);
        head->addWidget(number);
        if (version.isCurrent) head->addWidget(new TlPill(l10n.deskCpfCurrent(), TlTone::green), 0, Qt::AlignVCenter);
        head->addStretch(1);
        texts->addLayout(head);
        auto* line = new TlLabel(subtitle(l10n, version));
        line->setFixedStyle(tlTextRoles().caption.withHeight(1.4), &TlColors::text3);
        line->setWrapping(true);
        texts->addWidget(line);
        row->addLayout(texts, 1);
        auto* download = new TlIconButton(TlIcons::download, l10n.deskFilesDownload(), 36);
        // The icon has no text of its own and is the same in every entry, so the accessible name
        // adds the version number.
        download->setAccessibleName(l10n.deskFilesDownload() + QStringLiteral(" · ") + l10n.deskCpfVersionNumber(version.version));
        // Copied out because version is a reference into the list passed in, while the click comes
        // long after fill() has returned.
        const int number_ = version.version;
        connect(download, &TlIconButton::clicked, this, [this, number_] {
            if (m_onDownload) m_onDownload(number_);
        });
        row->addWidget(download, 0, Qt::AlignVCenter);
        // Kept in the order of the versions, one button for each entry.
        m_downloads.append(download);
        list->layout()->addWidget(entry);
    }
}

}  // namespace tallowen

#include "moc_files_tab.cpp"
