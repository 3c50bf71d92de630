#include "desktop/utils/desk_export.h"

#include <QBuffer>
#include <QCoroFuture>
#include <QCoroTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFuture>
#include <QPromise>
#include <QThread>
#include <QThreadPool>
#include <QtMath>
#include <QFileDialog>
#include <QImage>
#include <QPointer>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTimer>
#include <chrono>
#include <cmath>
#include <coroutine>
#include <optional>

#include "core/theme/tl_motion.h"
#include "core/utils/async.h"
#include "core/utils/calendar.h"
#include "core/utils/clock.h"
#include "core/utils/errors.h"
#include "core/widgets/desk_report_cards.h"
#include "core/widgets/tl_clock.h"
#include "core/widgets/tl_notice.h"
#include "core/widgets/tl_text_binding.h"
#include "core/widgets/tl_texts.h"
#include "desktop/utils/desk_png_strips.h"
#include "l10n/gen/app_localizations.h"

namespace tallowen {

namespace {

DeskSaveDialog& replacedDialog() {
    static DeskSaveDialog dialog;
    return dialog;
}

// The answer of a file dialog, delivered on a later turn of the event loop (never inside the dialog's
// own signal), and as a cancel when the dialog is destroyed unanswered.
class DialogAnswer {
public:
    explicit DialogAnswer(QFileDialog* dialog) : m_state(std::make_shared<State>()) {
        auto state = m_state;
        QObject::connect(dialog, &QDialog::finished, dialog, [state, dialog](int result) {
            if (result == QDialog::Accepted && !dialog->selectedFiles().isEmpty())
                state->path = dialog->selectedFiles().constFirst();
            finish(state);
        });
        QObject::connect(dialog, &QObject::destroyed, [state] { finish(state); });
    }
    bool await_ready() const noexcept { return m_state->done; }
    void await_suspend(std::coroutine_handle<> waiting) noexcept { m_state->waiting = waiting; }
    std::optional<QString> await_resume() const { return m_state->path; }

private:
    struct State {
        bool done = false;
        std::optional<QString> path;
        std::coroutine_handle<> waiting;
    };
    static void finish(const std::shared_ptr<State>& state) {
        if (state->done) return;
        state->done = true;
        QTimer::singleShot(0, [state] {
            if (state->waiting) std::exchange(state->waiting, nullptr).resume();
        });
    }
    std::shared_ptr<State> m_state;
};

QCoro::Task<std::optional<QString>> qtSaveDialog(QWidget* context, QString fileName, QString mimeType) {
    Q_UNUSED(mimeType);  // no restriction of file types
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
    if (folder.isEmpty()) folder = QDir::homePath();
    auto* dialog = new QFileDialog(context ? context->window() : nullptr);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    dialog->setDirectory(folder);
    dialog->selectFile(fileName);
    dialog->setWindowModality(Qt::WindowModal);
    DialogAnswer answer(dialog);
    dialog->open();
    co_return co_await answer;
}

}  // namespace

void setDeskSaveDialog(DeskSaveDialog dialog) {
    replacedDialog() = std::move(dialog);
}

QCoro::Task<std::optional<QString>> deskSavePanel(QWidget* context, QString fileName, QByteArray bytes,
                                                  QString mimeType) {
    const DeskSaveDialog dialog = replacedDialog();
    // Two plain awaits: GCC 12 mishandles the temporaries of co_await inside a conditional expression.
    std::optional<QString> path;
    if (dialog)
        path = co_await dialog(context, fileName, mimeType);
    else
        path = co_await qtSaveDialog(context, fileName, mimeType);
    if (!path || path->isEmpty()) co_return std::nullopt;
    // Written whole or not at all: QSaveFile writes beside the target and renames on commit.
    QSaveFile file(*path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        const QString reason = file.errorString();
        file.cancelWriting();
        throw UnknownException(QStringLiteral("Could not save %1: %2").arg(QDir::toNativeSeparators(*path), reason));
    }
    co_return path;
}

QCoro::Task<bool> deskSaveFile(QWidget* context, QByteArray bytes, QString fileName, QString mimeType) {
    const std::optional<QString> path = co_await deskSavePanel(context, fileName, bytes, mimeType);
    co_return path.has_value();
}

QCoro::Task<void> deskExport(QWidget* context, DeskBuildAction build, QString baseName, DeskExportFlags flags) {
    // What the export needs after its waits is taken now: the messenger, the catalogue, the date and
    // the window the panel belongs to (the page may close meanwhile).
    const TlMessenger messenger = TlMessenger::of(context);
    const std::shared_ptr<const AppLocalizations> l10n = tlCatalogueHandle(context);
    const QDate day = localToday(tlClock(context));
    const QPointer<QWidget> window = context ? context->window() : nullptr;
    try {
        const QByteArray bytes = co_await build();
        if (bytes.isEmpty() && !flags.emptyIsFile) co_return;
        const DeskExportType type = deskExportType(flags);
        const bool saved =
            co_await deskSaveFile(window, bytes, deskExportFileName(baseName, day, type.extension), type.mimeType);
        if (saved) messenger.success(l10n->deskTeExported());
    } catch (const CancelledException&) {
        throw;
    } catch (...) {
        messenger.error(std::current_exception());
    }
}

QByteArray deskCapturePng(const DeskBoundaryKey* key) {
    QWidget* boundary = key ? key->boundary() : nullptr;
    if (!boundary || !DeskBoundaryKey::isBoundary(boundary) || !boundary->isVisible() || boundary->size().isEmpty())
        return {};
    // A chart that has just been made is still growing in: the picture shows it at rest.
    TlMotion::settle(boundary);
    // Drawn a band of rows at a time into the PNG, so a chart of hundreds of rows never holds its whole
    // picture at once.
    const QPointer<QWidget> guard(boundary);
    return deskStripPng(boundary->size(), 2.0, [guard](QImage& strip, const QRect& source) {
        if (guard) guard->render(&strip, QPoint(), QRegion(source), QWidget::DrawChildren);
    });
}

QCoro::Task<QByteArray> deskCapturePngAsync(std::shared_ptr<DeskBoundaryKey> key, DeskCaptureProgress progress) {
    QWidget* boundary = key ? key->boundary() : nullptr;
    if (!boundary || !DeskBoundaryKey::isBoundary(boundary) || !boundary->isVisible() || boundary->size().isEmpty())
        co_return QByteArray();
    TlMotion::settle(boundary);
    const QPointer<QWidget> guard(boundary);
    const DeskPdfStrip draw = [guard](QImage& strip, const QRect& source) {
        if (guard) guard->render(&strip, QPoint(), QRegion(source), QWidget::DrawChildren);
    };
    constexpr qreal kRatio = 2.0;
    const QSize size = boundary->size();
    DeskPngWriter writer(qCeil(size.width() * kRatio), qCeil(size.height() * kRatio));
    const QList<QRect> strips = deskPngStrips(size, kRatio);
    // Bands drawn here are compressed on workers, as many side by side as there are processors, and joined in
    // order as they finish; the window paints between bands.
    const int inFlight = std::max(1, QThread::idealThreadCount());
    QList<QFuture<DeskPngBand>> compressing;
    QImage above;
    bool failed = false;
    for (qsizetype i = 0; i < strips.size() && !failed; ++i) {
        // A turn of the event loop between bands: the window paints, a click on Cancel lands.
        co_await QCoro::sleepFor(std::chrono::milliseconds(0));
        if (!guard || (progress.cancelled && progress.cancelled())) {
            for (QFuture<DeskPngBand>& band : compressing) co_await band;
            co_return QByteArray();
        }
        QImage strip = deskPngStrip(size, kRatio, strips[i], draw);
        if (strip.isNull()) {
            failed = true;
            break;
        }
        if (progress.progressed && i > 0) progress.progressed(double(i) / double(strips.size()));
        auto promise = std::make_shared<QPromise<DeskPngBand>>();
        compressing.append(promise->future());
        promise->start();
        QThreadPool::globalInstance()->start([promise, strip, above] {
            promise->addResult(deskPngBand(strip, above));
            promise->finish();
        });
        above = std::move(strip);
        // Joined: the oldest band once it is done, or once as many are under way as there are workers.
        while (!failed && !compressing.isEmpty() &&
               (compressing.size() >= inFlight || compressing.first().isFinished())) {
            const DeskPngBand band = co_await compressing.first();
            compressing.removeFirst();
            failed = !writer.add(band);
        }
    }
    while (!compressing.isEmpty()) {
        const DeskPngBand band = co_await compressing.first();
        compressing.removeFirst();
        if (!failed) failed = !writer.add(band);
    }
    if (failed) co_return QByteArray();
    if (progress.progressed) progress.progressed(1.0);
    co_return writer.finish();
}

struct DeskCaptureNotice::State {
    QPointer<TlNoticeHost> host;
    std::shared_ptr<const AppLocalizations> l10n;
    QElapsedTimer since;
    int afterMs = 0;
    QString shown;  // the text of the notice shown, while it is the one on screen
    bool cancelled = false;

    bool showing() const { return host && !shown.isEmpty() && host->hasNotice() && host->noticeText() == shown; }
};

DeskCaptureNotice::DeskCaptureNotice(QWidget* context, int afterMs) : m_state(std::make_shared<State>()) {
    m_state->host = TlNoticeHost::of(context);
    m_state->l10n = tlCatalogueHandle(context);
    m_state->afterMs = afterMs;
    m_state->since.start();
}

DeskCaptureProgress DeskCaptureNotice::progress() const {
    std::shared_ptr<State> state = m_state;
    const auto progressed = [state](double fraction) {
        if (!state->host || state->cancelled) return;
        const QString text = state->l10n->deskExportPreparing(int(std::floor(fraction * 100)));
        if (fraction >= 1.0) {
            if (state->showing()) state->host->dismiss();
            state->shown.clear();
        } else if (state->showing()) {
            state->host->setNoticeText(text);
            state->shown = text;
        } else if (state->shown.isEmpty() && state->since.elapsed() >= state->afterMs) {
            state->shown = text;
            state->host->show(text, {.kind = TlNoticeKind::info, .actionLabel = state->l10n->cancel(),
                                     .onAction = [state] { state->cancelled = true; }});
        }
    };
    return {.progressed = progressed, .cancelled = [state] { return state->cancelled; }};
}

QByteArray deskCapturePagedPdf(const DeskBoundaryKey* key, const std::optional<QByteArray>& logo,
                               const QStringList& header) {
    QWidget* boundary = key ? key->boundary() : nullptr;
    if (!boundary || !DeskBoundaryKey::isBoundary(boundary) || !boundary->isVisible() || boundary->size().isEmpty())
        return {};
    TlMotion::settle(boundary);
    const QPointer<QWidget> guard(boundary);
    return deskPagedPdf(logo, boundary->size(), 2.0,
                        [guard](QImage& strip, const QRect& source) {
                            if (guard) guard->render(&strip, QPoint(), QRegion(source), QWidget::DrawChildren);
                        },
                        header);
}

DeskPngMenu::DeskPngMenu(std::shared_ptr<DeskBoundaryKey> key, QString baseName, QWidget* parent)
    : DeskMenuChip(QString(), TlIcons::download, false, {}, parent), m_key(std::move(key)), m_baseName(std::move(baseName)) {
    tlBindTexts(this, [this](const AppLocalizations&) { rebuild(); });
}

void DeskPngMenu::rebuild() {
    const AppLocalizations& l10n = tlCatalogue(this);
    setLabel(l10n.deskExport());
    setChildren({DeskChoice{l10n.deskExportPng(), false, [this] { exportPng(); }}});
}

void DeskPngMenu::exportPng() {
    std::shared_ptr<DeskBoundaryKey> key = m_key;
    // A chart of hundreds of rows takes a while: the window keeps painting, and a notice with Cancel follows
    // the capture once it has taken longer than a moment.
    const DeskCaptureNotice notice(this);
    DeskBuildAction capture = [key, notice]() -> QCoro::Task<QByteArray> {
        co_return co_await deskCapturePngAsync(key, notice.progress());
    };
    runFor(this, deskExport(this, std::move(capture), m_baseName, DeskExportFlags{.png = true}), [] {});
}

}  // namespace tallowen

#include "moc_desk_export.cpp"
