/*
 * Builds the two dialogs that add to a team's files: one uploads files in turn, the other adds or
 * edits a link. Files from the chooser, a drop or the constructor pass through add() and
 * addUploadFiles(), so extension, size and repeated names are settled before submit() hands the
 * list to uploadInTurn(). Both dialogs fill their project menu in rebuild(), which a StateWatcher
 * also runs, and both write through runDialogWrite, whose busy callback sets the flag that locks
 * the controls. File names are the keys of the upload list, its progress and its rows, so they
 * must stay unique.
 */
#include "desktop/widgets/files/desk_files_dialogs.h"

#include <algorithm>

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QMimeData>
#include <QPainter>
#include <QVBoxLayout>

#include "core/network/app_exception_text.h"
#include "core/state/state.h"
#include "core/state/state_watcher.h"
#include "core/theme/tl_theme.h"
#include "core/utils/async.h"
#include "core/utils/errors.h"
#include "core/utils/file_kinds.h"
#include "core/utils/file_picker.h"
#include "core/widgets/tl_button.h"
#include "core/widgets/tl_dialog.h"
#include "core/widgets/tl_glyph.h"
#include "core/widgets/tl_icon_button.h"
#include "core/widgets/tl_keyed.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_menu_chip.h"
#include "core/widgets/tl_notice.h"
#include "core/widgets/tl_dialog_write.h"
#include "core/widgets/tl_overlay.h"
#include "core/widgets/tl_page.h"
#include "core/widgets/tl_paint.h"
#include "core/widgets/tl_progress.h"
#include "core/widgets/tl_text_area.h"
#include "core/widgets/tl_text_field.h"
#include "core/widgets/tl_texts.h"
#include "features/files/data/team_files_api.h"
#include "features/calendar/application/calendar_providers.h"
#include "l10n/gen/app_localizations.h"

namespace tallowen {

namespace {

constexpr TlIcon kAttach{0xe226};
constexpr TlIcon kFile{0xe24d};

// Does nothing when the widget sits in no overlay route, so the dialogs can call it without a
// check of their own.
void closeWith(QWidget* widget, const QVariant& value) {
    if (TlOverlayRoute* route = TlOverlayRoute::of(widget)) route->close(value);
}

// The project drop-down of both dialogs: the active team's projects, or nothing while they load.
void fillProjects(DeskMenuChip* chip, const AsyncValue<QList<TeamProjectLookup>>& projects,
                  const std::optional<QString>& current, const QString& hint, const std::function<void(QString)>& pick) {
    QList<DeskChoice> entries;
    // The hint stays as the label until a loaded project matches `current`. With "p2" chosen and
    // the projects still loading, the chip shows the hint yet is already marked active; the name
    // follows with the rebuild after loading.
    QString label = hint;
    if (projects.hasValue()) {
        for (const TeamProjectLookup& project : projects.value()) {
            const bool selected = current && *current == project->id;
            if (selected) label = project->name;
            // The id and the handler are captured by value, because the entry is clicked long
            // after this loop and its references are gone.
            entries.append(DeskChoice{project->name, selected, [pick, id = project->id] { pick(id); }});
        }
    }
    chip->setLabel(label);
    chip->setActive(current.has_value());
    chip->setChildren(entries);
}

DeskMenuChip* projectChip() {
    auto* chip = new DeskMenuChip(QString(), TlIcon(), false, {});
    chip->setMinimumWidth(240);
    chip->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    return chip;
}

QList<PickedFile> pickedFrom(const QStringList& paths) {
    QList<PickedFile> out;
    for (const QString& path : paths) out.append(PickedFile{.path = path});
    return out;
}

QCoro::Task<QList<PickedFile>> pickFiles(QPointer<QWidget> owner, Container& container) {
    // A picker supplied through the container takes the place of the system's file chooser; an
    // empty one falls through to it.
    if (DesktopFilePicker picker = container.read(desktopFilePickerProvider)) co_return co_await picker();
    // The chooser needs a living parent, for its window and for the language of its title. A
    // cancelled chooser gives an empty path list, and so an empty result.
    if (!owner) co_return QList<PickedFile>();
    co_return pickedFrom(QFileDialog::getOpenFileNames(owner, tlCatalogue(owner).deskFilesChoose()));
}

// Uploads the files one after another; the dialog, while open, follows each file's progress and takes each
// file off its list once it went up. Stops at the first failure (thrown). Answers how many went up.
QCoro::Task<int> uploadInTurn(QPointer<DeskUploadDialog> dialog, std::shared_ptr<TeamFilesApi> api, QString projectId,
                              QList<PickedFile> files, std::function<void(const PickedFile&, double)> progress,
                              std::function<void(const PickedFile&)> uploaded) {
    // The coroutine works on its own copies of the parameters. The `uploaded` callback shortens
    // the dialog's list while this loop runs, which leaves `files` and its iteration untouched.
    int count = 0;
    for (const PickedFile& file : files) {
        // Named before the await: GCC 12 destroys a std::function made from a lambda in a co_await twice.
        BlobProgress onProgress = [dialog, progress, file](double fraction) {
            // The callbacks reach into the dialog without a check of their own, so both calls to
            // them are guarded here. Once the dialog is gone the upload goes on and just reports
            // to nobody.
            if (dialog) progress(file, fraction);
        };
        // A failure leaves the loop here, before the count and the `uploaded` call. With A, B and
        // C and a failure at B, A is off the dialog's list, B and C are still on it, and no count
        // is returned.
        co_await api->upload(projectId, file, std::move(onProgress));
        ++count;
        if (dialog) uploaded(file);
    }
    co_return count;
}

// One file to upload: its name, then its progress while it uploads or a remove button before.
class UploadRow : public QWidget {
public:
    explicit UploadRow(std::function<void()> remove) {
        auto* line = new QHBoxLayout(this);
        line->setContentsMargins(0, 2, 0, 2);
        line->setSpacing(8);
        line->addWidget(new TlGlyph(kFile, 18, &TlColors::text3));
        m_name = new TlLabel;
        m_name->setStyleRole(&TlTextTheme::bodyEmphasis);
        // An ignored width hint keeps a long file name from widening the dialog; the label gets
        // what the bar or the button leaves, through its stretch of 1.
        m_name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        line->addWidget(m_name, 1);
        m_bar = new TlProgressBar(0, 6);
        m_bar->setFixedWidth(60);
        line->addWidget(m_bar);
        m_remove = new TlIconButton(TlIcons::close, QString(), 26);
        connect(m_remove, &TlIconButton::clicked, this, std::move(remove));
        line->addWidget(m_remove);
    }
    // `progress` below 0: not uploading; the remove button shows, enabled unless `busy`.
    void showFile(const QString& name, double progress, bool busy, const QString& removeText) {
        m_name->setText(name);
        // The bar and the remove button exclude each other. A fraction of 0 already shows the bar,
        // while -1 with `busy` set is a file waiting its turn: its button is visible but disabled.
        m_bar->setVisible(progress >= 0);
        if (progress >= 0) m_bar->setValue(progress);
        m_remove->setVisible(progress < 0);
        m_remove->setEnabled(!busy);
        m_remove->setToolTip(removeText);
        m_remove->setAccessibleName(removeText);
    }

private:
    TlLabel* m_name;
    TlProgressBar* m_bar;
    TlIconButton* m_remove;
};

}  // namespace

// Merges `incoming` into `listed` and answers the new list with the last refusal, if there was
// one. A refused file is skipped and the rest are still taken: with one oversized file among three
// new ones, two are added and the refusal carries the name of the third.
UploadAdd addUploadFiles(QList<PickedFile> listed, const QList<PickedFile>& incoming) {
    UploadAdd out;
    for (const PickedFile& file : incoming) {
        const QString name = file.fileName();
        const QString extension = uploadExtension(name);
        if (isBlockedUploadExtension(extension)) {
            // The detail is the extension for a blocked file and the name for one that is too
            // large; the flag tells add() which message to build from it.
            out.refusal = UploadRefusal{true, extension};
            continue;
        }
        // The limit itself is allowed: a file of exactly kUploadLimitBytes passes, one byte more
        // is refused.
        if (file.length() > kUploadLimitBytes) {
            out.refusal = UploadRefusal{false, name};
            continue;
        }
        // Files are compared by name alone, so the same name from another folder counts as known
        // and the entry listed first stays. `listed` grows inside the loop, which catches repeats
        // within `incoming` too: a.pdf, b.pdf, a.pdf onto an empty list gives two entries. A
        // repeat is no refusal and brings no message.
        const bool known = std::any_of(listed.cbegin(), listed.cend(),
                                       [&](const PickedFile& other) { return other.fileName() == name; });
        if (!known) listed.append(file);
    }
    out.files = std::move(listed);
    return out;
}

// ---- upload ----

DeskUploadDialog::DeskUploadDialog(Container& container, std::optional<QString> projectId,
                                   Dropped dropped, QWidget* parent)
    : QWidget(parent),
      m_container(container),
      m_projectId(std::move(projectId)),
      m_projectLocked(m_projectId.has_value()),
      m_projectPicker(projectChip()),
      m_choose(new TlButton(QString(), TlButtonVariant::secondary)),
      m_list(new QWidget),
      m_listColumn(new QVBoxLayout(m_list)),
      m_error(new TlLabel),
      m_cancel(new TlButton(QString(), TlButtonVariant::secondary)),
      m_upload(new TlButton(QString(), TlButtonVariant::primary)) {
    // The initializers above lean on the order in which the members are declared: m_projectLocked
    // reads m_projectId, not the moved-from parameter, and m_listColumn needs m_list. A project
    // handed in by the caller is therefore fixed for the life of the dialog.
    const AppLocalizations& l10n = tlCatalogue(this);
    // Set on the whole dialog: Qt passes a drag over a child that takes no drops to the nearest
    // ancestor that does.
    setAcceptDrops(true);
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    column->addWidget(new TlFormField(l10n.project(), m_projectPicker));
    m_projectPicker->setAccessibleName(l10n.project());
    m_choose->setText(l10n.deskFilesChoose());
    m_choose->setLeadingIcon(kAttach);
    m_choose->setCompact(true);
    column->addWidget(m_choose, 0, Qt::AlignLeft);
    for (const QString& hint : {l10n.deskFilesUploadHint(kUploadLimitMb), l10n.deskFilesDropHint()}) {
        auto* label = new TlLabel(hint);
        label->setStyleRole(&TlTextTheme::caption, &TlColors::text3);
        label->setWrapping(true);
        column->addWidget(label);
    }
    m_listColumn->setContentsMargins(0, 0, 0, 0);
    m_listColumn->setSpacing(4);
    column->addWidget(m_list);
    m_error->setStyleRole(&TlTextTheme::captionEmphasis, &TlColors::redText);
    m_error->setWrapping(true);
    m_error->hide();
    column->addWidget(m_error);

    m_cancel->setText(l10n.cancel());
    m_upload->setText(l10n.deskFilesUploadAction());
    auto* dialog = new TlDialog(l10n.deskFilesUploadTitle(), {.content = content, .actions = {m_cancel, m_upload}});
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(dialog);

    connect(m_choose, &QAbstractButton::clicked, this, [this] { pick(); });
    connect(m_cancel, &QAbstractButton::clicked, this, [this] { closeWith(this, false); });
    connect(m_upload, &QAbstractButton::clicked, this, [this] { submit(); });
    // The first rebuild is asked for after the assignment, since rebuild() itself reads m_watcher.
    m_watcher = new StateWatcher(container, this, [this] { rebuild(); });
    m_watcher->rebuild();
    refreshControls();
    // The handle is kept until the destructor releases it, because the listed files are read only
    // when they upload. Adding its files comes last: add() writes to the error label, the list and
    // the buttons, which must all be set up by then.
    m_drops.append(dropped);
    if (!dropped.files().isEmpty()) add(dropped.files());
}

DeskUploadDialog::~DeskUploadDialog() {
    // The dialog is done with the files dropped on the page and on itself.
    for (Dropped& drop : m_drops) drop.release();
}

QSize DeskUploadDialog::sizeHint() const {
    return {480, QWidget::sizeHint().height()};
}

// Runs when the watched projects change and directly from setProject(), since the chosen id is a
// plain member the watcher knows nothing of.
void DeskUploadDialog::rebuild() {
    const AppLocalizations& l10n = tlCatalogue(this);
    fillProjects(m_projectPicker, m_watcher->watch(calendarProjectsProvider), m_projectId, l10n.deskFilesSelectProject(),
                 [this](const QString& id) { setProject(id); });
    m_projectPicker->setEnabled(!m_projectLocked && !m_uploading);
}

void DeskUploadDialog::setProject(const QString& projectId) {
    if (m_projectLocked || m_uploading) return;
    m_projectId = projectId;
    rebuild();
}

void DeskUploadDialog::setError(const QString& text) {
    m_error->setText(text);
    m_error->setVisible(!text.isEmpty());
}

// Takes files from every source. The accepted ones are listed even when another is refused, so the
// list can grow while an error shows; a call without a refusal, even with no files, clears the
// earlier message.
void DeskUploadDialog::add(const QList<PickedFile>& files) {
    const AppLocalizations& l10n = tlCatalogue(this);
    const UploadAdd added = addUploadFiles(m_files, files);
    m_files = added.files;
    if (!added.refusal) {
        setError(QString());
    } else if (added.refusal->blocked) {
        setError(l10n.deskFilesBlocked(added.refusal->detail));
    } else {
        setError(l10n.deskFilesTooLarge(added.refusal->detail, kUploadLimitMb));
    }
    refreshList();
}

void DeskUploadDialog::pick() {
    if (m_uploading) return;
    runFor(this, pickFiles(QPointer<QWidget>(this), m_container), [this](const QList<PickedFile>& files) { add(files); });
}

// Removes by name, which matches one entry at most because addUploadFiles() lets no name in twice.
void DeskUploadDialog::removeFile(const QString& name) {
    if (m_uploading) return;
    m_files.removeIf([&](const PickedFile& file) { return file.fileName() == name; });
    refreshList();
}

void DeskUploadDialog::refreshList() {
    // The rows are kept by file: a progress step, an upload done or a removal changes only its own row, and the
    // focus on a remove button stays (or goes to the row now at its place).
    if (!m_rows)
        m_rows = new TlKeyedList<PickedFile, QWidget>(
            m_listColumn, [](const PickedFile& file) { return file.fileName(); },
            [this](const PickedFile& file) { return new UploadRow([this, name = file.fileName()] { removeFile(name); }); },
            [this](QWidget* row, const PickedFile& file) {
                const QString name = file.fileName();
                // A file has a fraction only once its first progress report came in. Until then,
                // and whenever no upload runs, -1 makes the row show its remove button.
                const double progress = m_uploading && m_progress.contains(name) ? m_progress.value(name) : -1;
                // The cast holds because the maker function above creates nothing but UploadRow.
                static_cast<UploadRow*>(row)->showFile(name, progress, m_uploading, tlCatalogue(this).delete_());
            });
    m_rows->setValues(m_files);
    m_list->setVisible(!m_files.isEmpty());
    refreshControls();
}

// Derives each control's state from m_uploading and m_projectLocked, so any change of the upload
// flag must be followed by a call; the busy callback gets here through refreshList().
void DeskUploadDialog::refreshControls() {
    m_choose->setEnabled(!m_uploading);
    m_cancel->setEnabled(!m_uploading);
    m_upload->setLoading(m_uploading);
    m_projectPicker->setEnabled(!m_projectLocked && !m_uploading);
}

void DeskUploadDialog::submit() {
    if (m_uploading) return;
    const AppLocalizations& l10n = tlCatalogue(this);
    if (!m_projectId) {
        setError(l10n.deskFilesSelectProject());
        return;
    }
    if (m_files.isEmpty()) {
        setError(l10n.deskFilesNoneChosen());
        return;
    }
    // Clears the message of an earlier try, so that an error shown from here on belongs to this
    // one.
    setError(QString());
    QPointer<DeskUploadDialog> self(this);
    // The uploads and the page's reload go through whatever becomes of the dialog meanwhile.
    runDialogWrite<int>(this,
                        uploadInTurn(
                            self, m_container.read(teamFilesApiProvider), *m_projectId, m_files,
                            [self](const PickedFile& file, double fraction) {
                                // `self` needs no check in these two callbacks: uploadInTurn()
                                // tests the same pointer right before calling them.
                                self->m_progress.insert(file.fileName(), fraction);
                                self->refreshList();
                            },
                            [self](const PickedFile& file) {
                                // Taking the file off the list at once means a retry sends just
                                // what is left. If B of A, B, C failed, the next submit uploads B
                                // and C and counts 2.
                                self->m_files.removeIf([&](const PickedFile& f) { return f.fileName() == file.fileName(); });
                                self->refreshList();
                            }),
                        {.busy =
                             [this](bool busy) {
                                 m_uploading = busy;
                                 // Cleared at the start and at the end of a run: a file that
                                 // failed at 0.4 must not show that old fraction when it is tried
                                 // again.
                                 m_progress.clear();
                                 refreshList();
                             },
                         .landed = [uploaded = m_uploaded](int) {
                             // Calls the copy of the handler taken when the write began, so it
                             // does not depend on the dialog still being there; an unset handler
                             // is skipped.
                             if (uploaded) uploaded();
                         },
                         .notice = [](const AppLocalizations& l10n, int count) { return l10n.deskFilesUploaded(count); },
                         .failed = [this](const AppException& error) { setError(errorMessage(tlCatalogue(this), error)); }});
}

void DeskUploadDialog::paintEvent(QPaintEvent* event) {
    QWidget::paintEvent(event);
    if (!m_dragging) return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(TlTheme::of(this).colors().primary, 2));
    // The 2 px pen is centred on its path, one pixel to each side. The inset of 1 puts the stroke
    // from 0 to 2, fully inside the widget, where it is not clipped.
    p.drawPath(tlRoundedPath(QRectF(rect()).adjusted(1, 1, -1, -1), 18));
}

void DeskUploadDialog::dragEnterEvent(QDragEnterEvent* event) {
    // Without an accepted enter event Qt sends no drop, so drags that carry no URLs end here and
    // show no frame.
    if (!event->mimeData()->hasUrls()) return;
    event->acceptProposedAction();
    m_dragging = true;
    update();
}

void DeskUploadDialog::dragLeaveEvent(QDragLeaveEvent*) {
    m_dragging = false;
    update();
}

void DeskUploadDialog::dropEvent(QDropEvent* event) {
    // Qt sends no leave event after a drop, so the frame is taken down here, and before the upload
    // check, or it would stay on a drop that is turned away.
    m_dragging = false;
    update();
    if (m_uploading) return;  // the list changes only by the upload loop meanwhile
    event->acceptProposedAction();
    const Dropped drop = Dropped::take(event->mimeData()->urls());
    // Kept even if add() refuses every file of it, so that the destructor releases each drop
    // taken.
    m_drops.append(drop);
    add(drop.files());
}

// ---- link ----

DeskLinkDialog::DeskLinkDialog(Container& container, std::optional<TeamLink> link, std::optional<QString> projectId,
                               QWidget* parent)
    : QWidget(parent),
      m_container(container),
      m_link(std::move(link)),
      m_projectPicker(projectChip()),
      m_title(new TlTextField(QString())),
      m_url(new TlTextField(QString())),
      m_description(new TlTextArea(QString(), 2, 3)),
      m_error(new TlLabel),
      m_cancel(new TlButton(QString(), TlButtonVariant::secondary)),
      m_save(new TlButton(QString(), TlButtonVariant::primary)) {
    const AppLocalizations& l10n = tlCatalogue(this);
    // An existing link decides the project over the parameter: a link of "p1" opened with "p2"
    // stays in "p1". Either source locks the choice; the user picks a project only when neither is
    // given.
    m_projectId = m_link ? std::optional<QString>(m_link->projectId) : projectId;
    m_projectLocked = m_link.has_value() || projectId.has_value();
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    m_projectField = new TlFormField(l10n.project(), m_projectPicker);
    m_projectPicker->setAccessibleName(l10n.project());
    column->addWidget(m_projectField);
    m_title->setLabel(l10n.deskFilesLinkTitle());
    m_title->setText(m_link ? m_link->title : QString());
    m_title->setAutofocus(true);
    m_title->setValidator([this](const QString& text) -> std::optional<QString> {
        // Both validators stay silent until the first press of Save sets m_submitted, so a new,
        // empty form does not open with errors.
        if (m_submitted && text.trimmed().isEmpty()) return tlCatalogue(this).deskFilesTitleRequired();
        return std::nullopt;
    });
    column->addWidget(m_title);
    m_url->setLabel(l10n.deskFilesLinkUrl());
    m_url->setText(m_link ? m_link->url : QString());
    m_url->setInputHints(Qt::ImhUrlCharactersOnly | Qt::ImhNoAutoUppercase);
    m_url->setValidator([this](const QString& text) -> std::optional<QString> {
        if (m_submitted && !isHttpUrl(text)) return tlCatalogue(this).deskFilesInvalidUrl();
        return std::nullopt;
    });
    column->addWidget(m_url);
    auto* descriptionLabel = new TlLabel(l10n.deskFilesLinkDescription());
    descriptionLabel->setStyleRole(&TlTextTheme::bodyStrong, &TlColors::text2);
    column->addWidget(descriptionLabel);
    m_description->setText(m_link ? m_link->description.value_or(QString()) : QString());
    m_description->setAccessibleName(l10n.deskFilesLinkDescription());
    column->addWidget(m_description);
    m_error->setStyleRole(&TlTextTheme::captionEmphasis, &TlColors::redText);
    m_error->setWrapping(true);
    m_error->hide();
    column->addWidget(m_error);
    m_cancel->setText(l10n.cancel());
    m_save->setText(l10n.save());
    auto* dialog = new TlDialog(m_link ? l10n.deskFilesEditLink() : l10n.deskFilesAddLink(),
                                {.content = content, .actions = {m_cancel, m_save}});
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(dialog);
    connect(m_cancel, &QAbstractButton::clicked, this, [this] { closeWith(this, false); });
    connect(m_save, &QAbstractButton::clicked, this, [this] { save(); });
    connect(m_title, &TlTextField::edited, this, [this] { refreshErrors(); });
    connect(m_url, &TlTextField::edited, this, [this] { refreshErrors(); });
    // Comes last because rebuild() ends in refreshErrors(), which touches the fields and the
    // project's form field.
    m_watcher = new StateWatcher(container, this, [this] { rebuild(); });
    m_watcher->rebuild();
}

QSize DeskLinkDialog::sizeHint() const {
    return {460, QWidget::sizeHint().height()};
}

void DeskLinkDialog::rebuild() {
    const AppLocalizations& l10n = tlCatalogue(this);
    fillProjects(m_projectPicker, m_watcher->watch(calendarProjectsProvider), m_projectId, l10n.deskFilesSelectProject(),
                 [this](const QString& id) { setProject(id); });
    m_projectPicker->setEnabled(!m_projectLocked && !m_saving);
    // Lets the error under the project field go as soon as a project is chosen, since setProject()
    // comes through here.
    refreshErrors();
}

void DeskLinkDialog::setProject(const QString& projectId) {
    if (m_projectLocked || m_saving) return;
    m_projectId = projectId;
    rebuild();
}

// Runs on each edit, on each rebuild and on Save. After the first Save attempt the messages follow
// the input: they go when a field is corrected and return when it is emptied again.
void DeskLinkDialog::refreshErrors() {
    if (!m_submitted) return;
    m_title->validate();
    m_url->validate();
    m_projectField->setError(m_projectId ? QString() : tlCatalogue(this).deskFilesSelectProject());
}

void DeskLinkDialog::save() {
    if (m_saving) return;
    // Must be set before refreshErrors(), which returns at once without it and would leave a
    // refused Save with no explanation. It is never reset, so the checks stay live after a failed
    // write.
    m_submitted = true;
    refreshErrors();
    // Repeats the validators' conditions, because refreshErrors() shows messages but answers
    // nothing. A title of blanks alone is refused.
    if (!m_projectId || m_title->text().trimmed().isEmpty() || !isHttpUrl(m_url->text())) return;
    m_error->hide();
    const QString address = normalizeUrl(m_url->text());
    const auto api = m_container.read(teamFilesApiProvider);
    // The link being edited decides between update and add. The description goes before the title
    // in both calls; as both are text, a swap would be easy to miss.
    auto work = m_link ? api->updateLink(*m_projectId, m_link->id, m_description->text(), m_title->text(), address)
                       : api->addLink(*m_projectId, m_description->text(), m_title->text(), address);
    runDialogWrite<void>(this, std::move(work),
                         {.busy =
                              [this](bool busy) {
                                  m_saving = busy;
                                  m_save->setLoading(busy);
                                  m_cancel->setEnabled(!busy);
                                  // The lock has to be part of the condition, or the end of a
                                  // write would open the picker of a link whose project is fixed.
                                  m_projectPicker->setEnabled(!busy && !m_projectLocked);
                              },
                          .landed = m_saved,
                          .failed = [this](const AppException& error) {
                              // This label is for a failed write; the fields show their own input
                              // errors. It stays until a later Save passes the checks, and what
                              // was typed is left in place for that retry.
                              m_error->setText(errorMessage(tlCatalogue(this), error));
                              m_error->show();
                          }});
}

}  // namespace tallowen

#include "moc_desk_files_dialogs.cpp"
