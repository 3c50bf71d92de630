/*
 * Shows one file as a dialog body by swapping a single widget below a fixed header as the work
 * moves on. The URL is resolved, the file downloaded, and a view picked by the name's kind takes
 * the spinner's place; failures end in a message, and a kind without a view offers the browser.
 * `setBody` changes body and stage together, and `presentUrl`, `sizeHint` and the view getters
 * rely on the two agreeing. `showFilePreview` opens the dialog and releases player and download
 * once its route closes.
 */
#include "core/widgets/tl_file_preview.h"

#include <QDesktopServices>
#include <QHBoxLayout>
#include <QImageReader>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

#include "core/network/file_download.h"
#include "core/theme/tl_theme.h"
#include "core/utils/async.h"
#include "core/utils/errors.h"
#include "core/utils/external_url.h"
#include "core/widgets/tl_accessible.h"
#include "core/widgets/tl_button.h"
#include "core/widgets/tl_icon_button.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_media_view.h"
#include "core/widgets/tl_overlay.h"
#include "core/widgets/tl_paint.h"
#include "core/widgets/tl_preview_views.h"
#include "core/widgets/tl_progress.h"
#include "core/widgets/tl_spinner.h"
#include "core/widgets/tl_texts.h"
#include "l10n/gen/app_localizations.h"

namespace tallowen {

namespace {

constexpr int kMaxWidth = 900;
constexpr int kMaxHeight = 680;
constexpr int kPadding = 16;

// The 200 px box with a spinner in its centre.
QWidget* spinnerBox(QWidget* extra = nullptr) {
    auto* box = new QWidget;
    box->setMinimumHeight(200);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    column->addStretch(1);
    column->addWidget(new TlSpinner(28), 0, Qt::AlignHCenter);
    if (extra) column->addWidget(extra);
    column->addStretch(1);
    return box;
}

TlLabel* unavailableLabel(QWidget* context, const QString& text) {
    auto* label = new TlLabel(text.isEmpty() ? tlCatalogue(context).dfpUnavailable() : text);
    label->setStyleRole(&TlTextTheme::bodyMedium, &TlColors::text3);
    label->setWrapping(true);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

// Resolves through `resolve`, held until its task ends: a resolver that is a coroutine lambda keeps its
// captures in the function object, which must outlive every wait of the coroutine.
QCoro::Task<std::optional<QUrl>> resolveHeld(TlUrlResolver resolve) {
    co_return co_await resolve();
}

}  // namespace

TlFilePreview::TlFilePreview(const QString& name, TlUrlResolver resolveUrl, TlFilePreviewOptions options,
                             QWidget* parent)
    : QWidget(parent), m_name(name), m_kind(fileKindOf(name)), m_options(std::move(options)) {
    setAccessibleName(name);
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(kPadding, kPadding, kPadding, kPadding);
    m_column->setSpacing(8);

    auto* header = new QHBoxLayout;
    header->setSpacing(8);
    auto* title = new TlLabel(name);
    title->setFixedStyle(TlTheme::of(this).text().section, &TlColors::text);
    tlSetAccessibleRole(title, QAccessible::Heading);
    header->addWidget(title, 1);
    m_closeButton = new TlIconButton(TlIcons::close, tlCatalogue(this).deskClose(), 32);
    connect(m_closeButton, &QAbstractButton::clicked, this, &TlFilePreview::close);
    header->addWidget(m_closeButton);
    m_column->addLayout(header);

    // The stage must be `resolving` before an answer comes, since `presentUrl` ignores an answer
    // in any other stage. A resolver that fails is treated like one that found no URL.
    setBody(spinnerBox(), Stage::resolving);
    if (resolveUrl) {
        runFor(
            this, resolveHeld(std::move(resolveUrl)), [this](std::optional<QUrl> url) { presentUrl(url); },
            [this](const AppException&) { presentUrl(std::nullopt); });
    }
}

TlFilePreview::~TlFilePreview() = default;

QSize TlFilePreview::sizeHint() const {
    QSize size(kMaxWidth, kMaxHeight);
    if (const QWidget* window = this->window(); window && window != this) {
        // Leaves 48 px of the window free in each direction: a window of 800 by 600 allows 752 by
        // 552.
        size = size.boundedTo(window->size() - QSize(48, 48));
    }
    // An image or PDF takes the full height allowed; spinners, messages and the player shrink to
    // what the column needs.
    if (m_stage != Stage::showing || mediaView()) {
        const int natural = m_column->sizeHint().height();
        size.setHeight(std::min(size.height(), natural));
    }
    // Applied last, so the minimum wins over a small window: one 300 wide allows 252, yet the hint
    // is 320.
    return size.expandedTo(QSize(320, 120));
}

void TlFilePreview::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Made before it was placed in its window: the texts of that window's language.
    m_closeButton->setToolTip(tlCatalogue(this).deskClose());
}

void TlFilePreview::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const TlDialogTheme& theme = TlTheme::of(this).components().dialog;
    p.fillPath(tlRoundedPath(QRectF(rect()), 16), theme.background);
}

// Replaces the body and enters `stage`. The order matters: `mediaView` reads `m_body`, so the old
// player has to be shut down before the pointer moves on, and the new stage has to be set before
// the geometry update, because `sizeHint` depends on it. Listeners of `stageChanged` already see
// the new body.
void TlFilePreview::setBody(QWidget* body, Stage stage) {
    if (m_body) {
        m_column->removeWidget(m_body);
        // The player stops at once; the widget goes on a later turn (a button of it may be signalling).
        if (TlMediaView* media = mediaView()) media->shutdown();
        m_body->hide();
        m_body->deleteLater();
    }
    m_body = body;
    m_column->addWidget(body, 1);
    m_stage = stage;
    updateGeometry();
    if (TlOverlayRoute* route = TlOverlayRoute::of(this)) QMetaObject::invokeMethod(route, [route] { route->updateGeometry(); });
    emit stageChanged(stage);
}

// Each getter casts the current body, so it gives null while a spinner, a message or another kind
// of view is showing.
TlImageView* TlFilePreview::imageView() const { return qobject_cast<TlImageView*>(m_body); }
TlPdfView* TlFilePreview::pdfView() const { return qobject_cast<TlPdfView*>(m_body); }
TlMediaView* TlFilePreview::mediaView() const { return qobject_cast<TlMediaView*>(m_body); }

void TlFilePreview::presentUrl(const std::optional<QUrl>& url) {
    if (m_stage != Stage::resolving) return;
    // An invalid or empty URL counts as none. From here on `m_url` is either empty or usable,
    // which `startDownload` relies on when it dereferences it without a check.
    m_url = url && url->isValid() && !url->isEmpty() ? url : std::nullopt;
    if (!m_url) return showUnavailable(false);
    // A kind with no view is not downloaded at all; its URL goes to the browser button.
    if (m_kind == FileKind::other) return showUnavailable(true);
    // Without the media library nothing is worth downloading; say why instead.
    if ((m_kind == FileKind::audio || m_kind == FileKind::video) && !TlMediaView::isPlayerInstalled())
        return showUnavailable(false, tlCatalogue(this).dfpPlayerMissing());
    startDownload();
}

// Ends the preview in a message. An empty `text` picks the general wording, and the button decides
// the stage too: `openInBrowser` with it, `unavailable` without.
void TlFilePreview::showUnavailable(bool withBrowserButton, const QString& text) {
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 24, 0, withBrowserButton ? 0 : 24);
    column->setSpacing(0);
    column->addWidget(unavailableLabel(this, text));
    if (withBrowserButton) {
        column->addSpacing(24);
        auto* open = new TlButton(tlCatalogue(this).dfpOpenInBrowser(), TlButtonVariant::primary);
        open->setCompact(true);
        connect(open, &QAbstractButton::clicked, this, [this] { openInBrowser(); });
        column->addWidget(open, 0, Qt::AlignHCenter);
    }
    setBody(box, withBrowserButton ? Stage::openInBrowser : Stage::unavailable);
}

bool TlFilePreview::openInBrowser() {
    // False with nothing opened when there is no URL or the check refuses it. Otherwise
    // `openExternal`, if the options have one, replaces the desktop's own handler.
    if (!m_url || !isSafeExternalUrl(*m_url)) return false;
    return m_options.openExternal ? m_options.openExternal(*m_url) : QDesktopServices::openUrl(*m_url);
}

void TlFilePreview::startDownload() {
    const AppLocalizations& l10n = tlCatalogue(this);
    m_download = new FileDownload(*m_url, previewExtension(m_name), this);
    auto* panel = new QWidget;
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(48, 0, 48, 0);
    column->setSpacing(10);
    m_progressText = new TlLabel(l10n.dfpDownloading());
    m_progressText->setStyleRole(&TlTextTheme::bodyMedium, &TlColors::text3);
    m_progressText->setAlignment(Qt::AlignCenter);
    m_progress = new TlProgressBar(0, 6);
    m_progress->setAccessibleName(l10n.dfpDownloading());
    auto* cancel = new TlButton(l10n.cancel(), TlButtonVariant::secondary);
    cancel->setCompact(true);
    column->addWidget(m_progressText);
    column->addWidget(m_progress);
    column->addWidget(cancel, 0, Qt::AlignHCenter);
    setBody(spinnerBox(panel), Stage::downloading);

    connect(cancel, &QAbstractButton::clicked, this, [this] {
        // Stops the transfer itself first, as `close` does nothing for a preview that is in no
        // overlay.
        if (m_download) m_download->cancel();
        close();
    });
    connect(m_download, &FileDownload::progress, this, [this](qint64 received, qint64 total) {
        // `presentFile` clears the pointer, so a report that comes after it is dropped.
        if (!m_progress) return;
        // Without a known total the bar stays at 0 and the text carries no percentage. With 512 of
        // 2048 bytes the bar is at 0.25 and the text ends in "25%".
        if (total > 0) {
            const int percent = int(std::lround(100.0 * double(received) / double(total)));
            m_progress->setValue(double(received) / double(total));
            m_progressText->setText(tlCatalogue(this).dfpDownloading() + QStringLiteral(" %1%").arg(percent));
        }
    });
    connect(m_download, &FileDownload::failed, this, [this] { showUnavailable(false); });
    connect(m_download, &FileDownload::finished, this, [this] { presentFile(m_download->filePath()); });
}

void TlFilePreview::presentFile(const QString& localFile) {
    // Cleared before `setBody` discards the panel that holds both widgets.
    m_progress = nullptr;
    m_progressText = nullptr;
    switch (m_kind) {
    case FileKind::video:
    case FileKind::audio: {
        if (!TlMediaView::isPlayerInstalled()) return showUnavailable(false, tlCatalogue(this).dfpPlayerMissing());
        auto* media = new TlMediaView(localFile, m_kind == FileKind::audio);
        if (media->hasFailed()) {
            // The player could not be set up: the message, not a black box that never plays.
            delete media;
            return showUnavailable(false);
        }
        // Covers a failure after the set-up: the message then replaces the player, which `setBody`
        // shuts down and deletes later, as it may still be emitting this signal.
        connect(media, &TlMediaView::failed, this, [this] { showUnavailable(false); });
        setBody(media, Stage::showing);
        media->setFocus();
        return;
    }
    case FileKind::pdf: {
        auto* pdf = new TlPdfView(localFile);
        if (!pdf->isLoaded()) {
            // Deleted at once, since it was never placed and nothing is connected to it.
            delete pdf;
            return showUnavailable(false);
        }
        pdf->setFixedHeight(560);
        setBody(pdf, Stage::showing);
        pdf->setFocus();
        return;
    }
    case FileKind::image: {
        QImageReader reader(localFile);
        // Applies the orientation stored in the file, so a photo taken sideways shows upright.
        reader.setAutoTransform(true);
        const QImage image = reader.read();
        if (image.isNull()) return showUnavailable(false);
        auto* view = new TlImageView(image);
        setBody(view, Stage::showing);
        view->setFocus();
        return;
    }
    case FileKind::other: showUnavailable(true); return;
    }
}

// Stops whatever is running without touching the body or the stage. Either part may be missing,
// depending on how far the preview got.
void TlFilePreview::release() {
    if (m_download) m_download->cancel();
    if (TlMediaView* media = mediaView()) media->shutdown();
}

void TlFilePreview::close() {
    if (TlOverlayRoute* route = TlOverlayRoute::of(this)) route->close();
}

QCoro::Task<> showFilePreview(QWidget* context, QString name, TlUrlResolver resolveUrl, TlFilePreviewOptions options) {
    auto* preview = new TlFilePreview(name, std::move(resolveUrl), std::move(options));
    TlOverlayRoute* route = tlOpenDeskDialog(context, preview);
    // Closing stops playback and downloads at once, whatever the exit animation still shows.
    QObject::connect(route, &TlOverlayRoute::closed, preview, [preview](const QVariant&) { preview->release(); });
    // The caller's wait lasts until the route is done; the handler above is connected before it,
    // so a close during the wait is caught.
    co_await tlAwaitRoute(route);
}

}  // namespace tallowen
