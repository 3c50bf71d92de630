/*
 * Lets the user pick files through a source sheet, draws file badges and rows, opens the preview,
 * and runs the task panel's card of attachments. The card watches the attachments state of its
 * task and rebuilds its body from that state, so adding and deleting go through the notifier and
 * the card never edits its rows directly. Uploads and deletions are coroutines that can outlast
 * the card: they hold it by QPointer and test it after a wait before touching it. The container is
 * held by plain reference or pointer and must outlive them.
 */
#include "features/tasks/presentation/panel/task_files.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QLocale>
#include <QPainter>
#include <QPointer>
#include <QStandardPaths>
#include <QVBoxLayout>
#include <cmath>

#include "core/state/state.h"
#include "core/state/state_watcher.h"
#include "core/theme/tl_icon.h"
#include "core/theme/tl_theme.h"
#include "core/theme/tl_tones.h"
#include "core/utils/async.h"
#include "core/network/app_exception_text.h"
#include "core/utils/errors.h"
#include "core/utils/file_picker.h"
#include "core/utils/files.h"
#include "core/widgets/tl_accessible.h"
#include "core/widgets/tl_dialog.h"
#include "core/widgets/tl_icon_button.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_notice.h"
#include "core/widgets/tl_overlay.h"
#include "core/widgets/tl_paint.h"
#include "core/widgets/tl_progress.h"
#include "core/widgets/tl_sheet.h"
#include "core/widgets/tl_texts.h"
#include "features/tasks/application/task_attachments_controller.h"
#include "l10n/gen/app_localizations.h"

namespace tallowen {

namespace {

constexpr TlIcon kPhotoLibraryIcon{0xe413};
constexpr TlIcon kUploadFileIcon{0xe9fc};

// One source of the source sheet: a rounded tile with its icon in a small square of its tone over the
// label; it closes the sheet with its source.
class SourceTile : public TlButtonBase {
public:
    SourceTile(FileSource source, const TlIcon& icon, const QString& label, TlTone tone, QWidget* parent)
        : TlButtonBase(0.95, parent), m_source(source), m_icon(icon), m_tone(tone) {
        setText(label);
        setFixedHeight(92);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        // The route is looked up at click time, because the tile is built before the sheet that
        // will hold it. The source travels as an int, which pickFiles turns back into a
        // FileSource. Outside an overlay the click does nothing.
        connect(this, &QAbstractButton::clicked, this, [this] {
            if (TlOverlayRoute* route = TlOverlayRoute::of(this)) route->close(int(m_source));
        });
    }
    QSize sizeHint() const override { return {110, 92}; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const TlTheme& theme = TlTheme::of(this);
        const TlColors& colors = theme.colors();
        const QPainterPath shape = tlRoundedPath(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 16);
        p.fillPath(shape, colors.surface2);
        tlPaintInk(p, this, shape, inkState());
        const TlPillColors tone = tlToneColors(colors, m_tone);
        // The 40 px square is centred: in a tile 110 wide it runs from x 35 to 75 and from y 14 to
        // 54. The label starts at 62, leaving 8 px below the square and 10 px under the label in
        // the 92 px height.
        const QRectF square(width() / 2.0 - 20, 14, 40, 40);
        p.fillPath(tlRoundedPath(square, 12), tone.background);
        m_icon.paint(p, square, 22, tone.foreground);
        tlDrawTextLine(p, QRectF(6, 62, width() - 12, 20), theme.text().labelLarge.withColor(colors.text), text(),
                       Qt::AlignHCenter);
        if (tlShowsFocusMark(this)) tlPaintFocusMark(p, this, shape);
    }

private:
    FileSource m_source;
    TlIcon m_icon;
    TlTone m_tone;
};

// Fills in the path alone. A cancelled system dialog returns an empty list, which stays empty here
// and so reads as "nothing picked".
QList<PickedFile> pickedFrom(const QStringList& paths) {
    QList<PickedFile> picked;
    for (const QString& path : paths) picked.append(PickedFile{.path = path});
    return picked;
}

}  // namespace

QCoro::Task<QList<PickedFile>> pickFiles(QWidget* context, Container& container) {
    const AppLocalizations& l10n = tlCatalogue(context);
    auto* row = new QWidget();
    auto* tiles = new QHBoxLayout(row);
    tiles->setContentsMargins(0, 0, 0, 0);
    tiles->setSpacing(10);
    tiles->addWidget(new SourceTile(FileSource::photos, kPhotoLibraryIcon, l10n.photos(), TlTone::violet, row));
    tiles->addWidget(new SourceTile(FileSource::files, kUploadFileIcon, l10n.filesTitle(), TlTone::green, row));
    auto* sheet = new TlSheet(l10n.addFiles(), {.child = row});
    // The widget can be destroyed while the sheet is open, so after the wait only this guarded
    // pointer may serve as the dialogs' parent.
    QPointer<QWidget> owner(context);
    const std::optional<int> source = co_await showTlSheet<int>(context, sheet);
    // No source means the sheet was dismissed. Both that and a vanished owner end as an empty
    // list, which callers treat as a cancel.
    if (!source || !owner) co_return QList<PickedFile>();
    // A picker from the provider replaces the system dialog for both sources; it is not told which
    // tile was chosen, so the image filter below does not apply to it.
    if (DesktopFilePicker picker = container.read(desktopFilePickerProvider)) co_return co_await picker();
    // The int is the enum's position: camera is 0 though it has no tile, so photos arrives as 1
    // and files as 2. Tiles and this cast share the enum, so reordering it is harmless as long as
    // both keep using it.
    if (FileSource(*source) == FileSource::photos) {
        const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
        const QString filter = l10n.deskImagesFilter(QStringLiteral("*.jpg *.jpeg *.png *.gif *.webp *.heic *.heif"));
        co_return pickedFrom(QFileDialog::getOpenFileNames(owner, l10n.photos(), pictures, filter));
    }
    co_return pickedFrom(QFileDialog::getOpenFileNames(owner, l10n.addFiles()));
}

// The match is exact against lower-case names without a dot, so it relies on the form
// Files::extension returns. "docx" gives blue; an extension in no list, such as "zip", or an empty
// one falls through to gray.
TlTone fileBadgeTone(const QString& name) {
    const QString ext = Files::extension(name);
    static const QStringList violet = {"png", "jpg", "jpeg", "gif", "webp", "heic", "fig", "svg"};
    static const QStringList green = {"xls", "xlsx", "csv"};
    static const QStringList blue = {"doc", "docx", "txt", "md"};
    static const QStringList amber = {"mp4", "mov", "mp3"};
    if (ext == u"pdf") return TlTone::red;
    if (violet.contains(ext)) return TlTone::violet;
    if (green.contains(ext)) return TlTone::green;
    if (blue.contains(ext)) return TlTone::blue;
    if (amber.contains(ext)) return TlTone::amber;
    return TlTone::gray;
}

// Four characters is what the square has room for: "pdf" becomes "PDF" and "sketch" becomes
// "SKET".
QString fileBadgeText(const QString& name) {
    const QString ext = Files::extension(name);
    return ext.isEmpty() ? QStringLiteral("?") : ext.left(4).toUpper();
}

// ---- badge ----

FileBadge::FileBadge(const QString& name, qreal size, QWidget* parent) : QWidget(parent), m_name(name), m_size(size) {
    // Widgets have whole-pixel sizes, so a fractional size is rounded up to avoid clipping: 20.5
    // gives a 21 px widget, while the square is still painted 20.5 wide.
    setFixedSize(int(std::ceil(size)), int(std::ceil(size)));
    setAccessibleName(QString());
    setFocusPolicy(Qt::NoFocus);
}

QSize FileBadge::sizeHint() const {
    return {int(std::ceil(m_size)), int(std::ceil(m_size))};
}

void FileBadge::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const TlColors& colors = TlTheme::of(this).colors();
    const TlPillColors tone = tlToneColors(colors, fileBadgeTone(m_name));
    const QRectF box(0, 0, m_size, m_size);
    // Corner and letters scale with the badge: at 42 the radius is about 12.2 and the font size
    // 10.5, at 36 they are about 10.4 and 9.
    p.fillPath(tlRoundedPath(box, 0.29 * m_size), tone.background);
    p.setFont(tlFont(0.25 * m_size, 800));
    p.setPen(tone.foreground);
    p.drawText(box, Qt::AlignCenter, fileBadgeText(m_name));
}

// ---- row ----

FileRow::FileRow(const QString& name, const QString& subtitle, std::function<void()> onClick, QWidget* trailing,
                 QWidget* parent)
    : TlButtonBase(1, parent), m_name(name), m_subtitle(subtitle), m_trailing(trailing) {
    setText(name);
    setAccessibleName(tlCatalogue(this).openFileNamed(name));
    m_badge = new FileBadge(name, 42, this);
    // Without this the badge would take the mouse presses itself instead of leaving them to the
    // row beneath.
    m_badge->setAttribute(Qt::WA_TransparentForMouseEvents);
    // The row takes ownership here, so a caller may create the button without a parent. It keeps
    // its own mouse events, which is why a click on it does not also open the file.
    if (m_trailing) m_trailing->setParent(this);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // An empty callback is allowed; the row then still reacts to the press but runs nothing.
    connect(this, &QAbstractButton::clicked, this, [onClick = std::move(onClick)] {
        if (onClick) onClick();
    });
}

namespace {

TlTextStyle fileNameStyle(const QColor& color) {
    return tlTextRoles().heading.withColor(color).withHeight(0.0);
}

// Name over subtitle, with room around them; never lower than the badge with its margin.
int fileRowHeight(const QWidget* row) {
    const qreal text = fileNameStyle(QColor()).lineHeight() + TlTheme::of(row).text().bodySmall.lineHeight() + 2;
    // 58 is the 42 px badge with 8 px above and below. Larger text makes the row grow: lines of 26
    // and 20 with the 2 px gap give 48, plus 16 is 64.
    return std::max(58, int(std::ceil(text)) + 16);
}

}  // namespace

QSize FileRow::sizeHint() const {
    return {320, fileRowHeight(this)};
}

QSize FileRow::minimumSizeHint() const {
    return {120, fileRowHeight(this)};
}

// There is no layout: the children are placed by hand, and paintEvent repeats the same offsets for
// the text. Change the two together, or the text will run under the badge or the button.
void FileRow::resizeEvent(QResizeEvent* event) {
    TlButtonBase::resizeEvent(event);
    m_badge->move(8, (height() - m_badge->height()) / 2);
    if (m_trailing) {
        const QSize hint = m_trailing->sizeHint();
        m_trailing->setGeometry(width() - hint.width() - 4, (height() - hint.height()) / 2, hint.width(), hint.height());
    }
}

void FileRow::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const TlTheme& theme = TlTheme::of(this);
    const TlColors& colors = theme.colors();
    const QPainterPath shape = tlRoundedPath(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10);
    tlPaintInk(p, this, shape, inkState());
    // The badge's left margin, the badge width set in the constructor, and a 12 px gap: text
    // starts at x 62.
    const qreal left = 8 + 42 + 12;
    // With a 32 px button in a row 320 wide the text ends at 280 while the button starts at 284,
    // so 4 px stay free between them. Without a button the text stops 8 px from the edge.
    const qreal right = width() - (m_trailing ? m_trailing->sizeHint().width() + 8 : 8);
    // In a very narrow row the right edge can fall left of the text start; the clamp keeps the
    // width from going negative.
    const qreal textWidth = std::max<qreal>(0, right - left);
    const TlTextStyle nameStyle = fileNameStyle(colors.text);
    const TlTextStyle subStyle = theme.text().bodySmall.withColor(colors.text3);
    const qreal nameHeight = nameStyle.lineHeight();
    const qreal subHeight = subStyle.lineHeight();
    // Centres both lines and their 2 px gap as one block; fileRowHeight counts the same gap.
    const qreal top = (height() - nameHeight - subHeight - 2) / 2;
    tlDrawTextLine(p, QRectF(left, top, textWidth, nameHeight), nameStyle, m_name, Qt::AlignLeft);
    tlDrawTextLine(p, QRectF(left, top + nameHeight + 2, textWidth, subHeight), subStyle, m_subtitle, Qt::AlignLeft);
    if (tlShowsFocusMark(this)) tlPaintFocusMark(p, this, shape);
}

// ---- open ----

namespace {

// The file's address, or none after saying why beside `owner`. Its values are parameters, kept in the
// coroutine's own frame while it waits.
QCoro::Task<std::optional<QUrl>> fileAddress(QPointer<QWidget> owner, std::function<QCoro::Task<QUrl>()> address) {
    try {
        co_return co_await address();
    } catch (const CancelledException&) {
        // A cancellation is passed on without a notice, since nothing failed that the user needs
        // to hear about.
        throw;
    } catch (const AppException&) {
        // std::current_exception only yields the error inside this handler, so the notice has to
        // be shown here and not after the block.
        if (owner) showErrorSnack(owner, std::current_exception());
        co_return std::nullopt;
    }
}

}  // namespace

void openFile(QWidget* context, const QString& name, std::function<QCoro::Task<QUrl>()> address,
              TlFilePreviewOptions options) {
    QPointer<QWidget> owner(context);
    // The resolver holds its own copies of the guarded pointer and the address function, and each
    // call hands fresh copies to fileAddress. It therefore stays usable after openFile has
    // returned, even if the row that started it is gone.
    TlUrlResolver resolve = [owner, address = std::move(address)] { return fileAddress(owner, address); };
    runFor(context, showFilePreview(context, name, std::move(resolve), std::move(options)), [] {});
}

// ---- card ----

TaskFilesCard::TaskFilesCard(Container& container, TaskKey key, bool canEdit, QWidget* parent)
    : QWidget(parent), m_container(container), m_key(std::move(key)), m_canEdit(canEdit) {
    const AppLocalizations& l10n = tlCatalogue(this);
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(14, 10, 10, 12);
    m_column->setSpacing(4);
    auto* header = new QHBoxLayout();
    header->setSpacing(8);
    auto* title = new TlLabel(l10n.filesTitle(), this);
    title->setStyleRole(&TlTextTheme::titleSmall, &TlColors::text);
    tlSetAccessibleRole(title, QAccessible::Heading);
    header->addWidget(title);
    m_count = new TlLabel(QString(), this);
    m_count->setStyleRole(&TlTextTheme::bodySmall, &TlColors::text3);
    header->addWidget(m_count);
    header->addStretch(1);
    // The right to edit is fixed when the card is built. Without it m_addButton stays null, so
    // users of addButton() must check.
    if (m_canEdit) {
        m_addButton = new TlIconButton(TlIcons::add, l10n.addFiles(), 32, this);
        m_addButton->setStyle(TlIconButtonStyle::ghost);
        m_addButton->setIconColorRole(&TlColors::primaryText);
        connect(m_addButton, &QAbstractButton::clicked, this, &TaskFilesCard::add);
        header->addWidget(m_addButton);
    } else {
        // Stands in for the missing button: 32 px of width and a strut of 32 px height keep the
        // header as tall as in an editable card.
        header->addSpacing(32);
        header->addStrut(32);
    }
    m_column->addLayout(header);
    // The callback runs rebuild(), which uses m_watcher, m_count and m_column. The first run is
    // therefore started separately on the next line, once all three are set.
    m_watcher = new StateWatcher(m_container, this, [this] { rebuild(); });
    m_watcher->rebuild();
}

TaskFilesCard::~TaskFilesCard() = default;

QList<FileRow*> TaskFilesCard::fileRows() const {
    return m_body ? m_body->findChildren<FileRow*>(QString(), Qt::FindDirectChildrenOnly) : QList<FileRow*>();
}

void TaskFilesCard::rebuild() {
    const AppLocalizations& l10n = tlCatalogue(this);
    // Watching inside the rebuild ties the card to the state, so a later change of the task's
    // attachments runs rebuild() again.
    const AsyncValue<TaskAttachmentsState> state = m_watcher->watch(taskAttachmentsProvider(m_key));
    const TaskAttachmentsState value = state.hasValue() ? state.value() : TaskAttachmentsState();
    // A read-only card with nothing to list takes no room in the panel. Loading and failed states
    // without a value count as empty here too. An editable card stays visible, because it carries
    // the add button.
    if (value.files.isEmpty() && value.uploading.isEmpty() && !m_canEdit) {
        hide();
        return;
    }
    show();
    // Only stored files are counted, not uploads in progress, and zero shows as blank.
    m_count->setText(value.files.isEmpty() ? QString() : QString::number(value.files.size()));
    // Deleting the body removes its rows and takes it out of the column layout. Every FileRow
    // pointer from an earlier fileRows() call is invalid after this.
    delete m_body;
    m_body = new QWidget(this);
    auto* rows = new QVBoxLayout(m_body);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(2);
    // The error text appears only when there is no value to show; a failure that still carries
    // earlier data leaves the files listed.
    if (state.hasError() && !state.hasValue()) {
        auto* error = new TlLabel(errorMessage(l10n, state.error()), m_body);
        error->setStyleRole(&TlTextTheme::bodySmall, &TlColors::redText);
        error->setWrapping(true);
        rows->addWidget(error);
    }
    for (const UploadProgress& upload : value.uploading) {
        auto* row = new QWidget(m_body);
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(8, 6, 8, 6);
        line->setSpacing(12);
        line->addWidget(new FileBadge(upload.name, 36, row));
        auto* texts = new QVBoxLayout();
        texts->setSpacing(4);
        auto* name = new TlLabel(upload.name, row);
        name->setStyleRole(&TlTextTheme::bodyMedium, &TlColors::text);
        name->setWrapping(false);
        texts->addWidget(name);
        auto* bar = new TlProgressBar(upload.progress, 6, row);
        texts->addWidget(bar);
        line->addLayout(texts, 1);
        // Rounded, not cut: a progress of 0.426 is read out as 43%.
        const int percent = int(std::lround(upload.progress * 100));
        row->setAccessibleName(l10n.uploadingNamed(upload.name));
        row->setAccessibleDescription(QString::number(percent) + u'%');
        rows->addWidget(row);
    }
    // Sizes and dates follow the language of the app's texts, not the system's locale.
    const QLocale locale(l10n.localeName());
    for (int i = 0; i < value.files.size(); ++i) {
        const TaskAttachment& file = value.files[i];
        // Missing parts are skipped before joining, so a file with only a date gets no stray
        // separator.
        QStringList parts;
        if (file->size && !file->size->isEmpty()) parts.append(Files::sizeText(*file->size, locale));
        // Converted to local time before the date is taken: 23:30 UTC shows as the next day two
        // hours further east.
        if (file->createdAt) parts.append(locale.toString(file->createdAt->toLocalTime().date(), QLocale::ShortFormat));
        TlIconButton* remove = nullptr;
        if (m_canEdit) {
            // Created without a parent; the FileRow below adopts it, so it is deleted with the
            // row.
            remove = new TlIconButton(TlIcons::deleteIcon, l10n.delete_(), 32);
            remove->setStyle(TlIconButtonStyle::ghost);
            remove->setIconColorRole(&TlColors::text3);
            // The index fits the list of this rebuild; a changed list brings new rows with new
            // indexes, and removeAt checks the range again.
            connect(remove, &QAbstractButton::clicked, this, [this, i] { removeAt(i); });
        }
        auto api = m_container.read(attachmentsApiProvider);
        auto* row = new FileRow(
            file->name, parts.join(QStringLiteral(" · ")),
            [this, file, api] { openFile(this, file->name, [api, file] { return api->downloadUrl(file); }); }, remove,
            m_body);
        rows->addWidget(row);
    }
    m_column->addWidget(m_body);
}

void TaskFilesCard::add() {
    QPointer<TaskFilesCard> self(this);
    Container* container = &m_container;
    const TaskKey key = m_key;
    // The lambda captures nothing on purpose. It is destroyed when add() returns, while its
    // coroutine may still be waiting; parameters are copied into the coroutine's frame, whereas
    // captures would be gone.
    auto work = [](QPointer<TaskFilesCard> self, Container* container, TaskKey key) -> QCoro::Task<> {
        const QList<PickedFile> picked = co_await pickFiles(self, *container);
        // Covers a cancel in the sheet or the dialog, and a card closed while the user was
        // choosing. Once the upload has begun it no longer needs the card.
        if (picked.isEmpty() || !self) co_return;
        try {
            co_await container->notifier(taskAttachmentsProvider(key)).upload(picked);
        } catch (const CancelledException&) {
            co_return;
        } catch (const AppException&) {
            if (self) showErrorSnack(self, std::current_exception());
            co_return;
        }
        // Reached only after the upload has finished without an exception; the number is that of
        // the files picked.
        if (self) showTlToast(self, tlCatalogue(self).filesUploaded(int(picked.size())), true);
    };
    runFor(this, work(self, container, key), [] {});
}

void TaskFilesCard::removeAt(int index) {
    // Read once instead of watched: this runs on a click, not during a rebuild.
    const AsyncValue<TaskAttachmentsState> state = m_container.read(taskAttachmentsProvider(m_key));
    if (!state.hasValue() || index < 0 || index >= state.value().files.size()) return;
    // A copy, so the confirmation and the deletion keep to this file even if the list changes
    // while the dialog is open.
    const TaskAttachment file = state.value().files[index];
    QPointer<TaskFilesCard> self(this);
    Container* container = &m_container;
    const TaskKey key = m_key;
    auto work = [](QPointer<TaskFilesCard> self, Container* container, TaskKey key, TaskAttachment file) -> QCoro::Task<> {
        const AppLocalizations& l10n = tlCatalogue(self);
        // Named before the await: GCC 12 destroys a braced temporary inside a co_await expression twice.
        TlConfirmOptions options{.message = l10n.deleteFileBody(file->name), .icon = TlIcons::deleteIcon,
                                 .destructive = true};
        const bool confirmed =
            co_await showTlConfirm(self, l10n.delete_(), l10n.deleteFileTitle(), std::move(options));
        // A closed card counts as a refusal: nothing is deleted if it vanished during the
        // question.
        if (!confirmed || !self) co_return;
        co_await container->notifier(taskAttachmentsProvider(key)).remove(file);
        // The project's file list holds its own state, so it is invalidated once the deletion
        // succeeds. When remove throws, this line is skipped and the error reaches the handler
        // given to runFor below.
        container->invalidate(*projectFilesProvider(key.projectId));
    };
    runFor(this, work(self, container, key, file), [] {}, [self](const AppException& error) {
        if (self) showErrorSnack(self, error.toExceptionPtr());
    });
}

void TaskFilesCard::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const TlColors& colors = TlTheme::of(this).colors();
    // The half-pixel inset centres the 1 px border on whole pixels: in a card 300 wide the outline
    // runs from 0.5 to 299.5 and fills the first and last pixel columns without being clipped.
    const QPainterPath shape = tlRoundedPath(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 14);
    p.fillPath(shape, colors.surface);
    p.setPen(QPen(colors.border, 1));
    p.drawPath(shape);
}

}  // namespace tallowen
