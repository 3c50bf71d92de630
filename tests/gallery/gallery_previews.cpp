// Gallery pages of the file preview (each kind), the survey dialog's steps and the draft attachments.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPlainTextEdit>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include <coroutine>
#include <cmath>

#include "core/state/state.h"
#include "core/utils/async.h"
#include "core/utils/errors.h"
#include "core/widgets/tl_texts.h"
#include "features/portal/data/portal_workspace_api.h"
#include "core/widgets/tl_file_preview.h"
#include "core/widgets/tl_mpv_library.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_media_view.h"
#include "features/portal/application/draft_attachments.h"
#include "features/portal/presentation/draft_attachment_bar.h"
#include "features/survey/presentation/desk_survey_dialog.h"
#include "tests/gallery/gallery_pages.h"
#include "tests/support/fake_transport.h"
#include "tests/support/service_scope.h"

namespace tallowen::gallery {
namespace {

// Sample files, written once per run.
const QTemporaryDir& sampleDir() {
    // Made on the first call and kept until the program ends, when QTemporaryDir removes the
    // directory with the samples in it. The functions below therefore share one directory, and a
    // sample written for one page can be reused by another.
    static const QTemporaryDir dir;
    return dir;
}

// The file itself is the cache: when diagram.png exists its path is returned at once, otherwise it
// is painted and saved. The path comes back even if saving fails.
QString samplePicture() {
    const QString path = sampleDir().filePath("diagram.png");
    if (QFile::exists(path)) return path;
    QImage image(640, 400, QImage::Format_RGB32);
    QPainter p(&image);
    QLinearGradient gradient(0, 0, 640, 400);
    gradient.setColorAt(0, QColor(0x3b, 0x82, 0xf6));
    gradient.setColorAt(1, QColor(0x14, 0xb8, 0xa6));
    p.fillRect(image.rect(), gradient);
    p.setPen(QPen(Qt::white, 6));
    p.drawEllipse(QPoint(320, 200), 120, 120);
    // Painting has to be finished before the image is saved, and p would otherwise stay active on
    // it until the function returns.
    p.end();
    image.save(path);
    return path;
}

// The PDF is completed only on return: p is declared after writer, so it is destroyed first and
// ends the document. Don't read the file inside this function.
QString sampleDocument() {
    const QString path = sampleDir().filePath("report.pdf");
    if (QFile::exists(path)) return path;
    QPdfWriter writer(path);
    writer.setPageSize(QPageSize(QPageSize::A4));
    QPainter p(&writer);
    for (int page = 1; page <= 3; ++page) {
        // The writer already stands on a first page, so a new one is begun only from the second
        // pass on; three passes give three pages.
        if (page > 1) writer.newPage();
        QFont font = p.font();
        font.setPointSize(28);
        p.setFont(font);
        p.drawText(QRect(600, 600, 8000, 1200), QStringLiteral("Quarterly report"));
        font.setPointSize(14);
        p.setFont(font);
        p.drawText(QRect(600, 1800, 8000, 800), QStringLiteral("Page %1 of 3").arg(page));
        // The bar grows with the page number (3200, 4400, then 5600 units wide), so the pages can
        // be told apart when paging.
        p.fillRect(QRect(600, 3000, 2000 + page * 1200, 600), QColor(0x63, 0x66, 0xf1));
    }
    return path;
}

// Writes one second of a 440 Hz tone as a WAV file: one channel, 16 bits a sample, 8000 samples a
// second, so 16000 bytes of sound after a 44-byte header.
QString sampleSound() {
    const QString path = sampleDir().filePath("tone.wav");
    if (QFile::exists(path)) return path;
    const int rate = 8000, samples = rate;
    QByteArray data(samples * 2, '\0');
    for (int i = 0; i < samples; ++i) {
        const qint16 v = qint16(std::sin(2 * M_PI * 440 * i / rate) * 8000);
        // WAV samples are stored low byte first: a value of -2 (0xfffe) becomes fe, then ff.
        data[2 * i] = char(v & 0xff);
        data[2 * i + 1] = char((v >> 8) & 0xff);
    }
    const auto le32 = [](quint32 v) { return QByteArray(reinterpret_cast<const char*>(&v), 4); };
    // The RIFF size leaves out its own 8 leading bytes: 36 + 16000 = 16036 for a file of 16044
    // bytes. The 16 is the length of the format block that follows.
    QByteArray wav = "RIFF" + le32(36 + data.size()) + "WAVEfmt " + le32(16);
    const char format[] = {1, 0, 1, 0};
    // The explicit length of 4 matters, since these fields contain zero bytes and a plain string
    // would end at the first one. The byte rate is rate * 2 because a sample takes two bytes.
    wav += QByteArray(format, 4) + le32(rate) + le32(rate * 2) + QByteArray("\x02\x00\x10\x00", 4) + "data" +
           le32(data.size()) + data;
    QFile file(path);
    if (file.open(QIODevice::WriteOnly)) file.write(wav);
    return path;
}

// A height of 0 leaves the height to the preview itself. The preview comes back without content,
// so the caller decides whether to present a file, an address or nothing.
TlFilePreview* framedPreview(QVBoxLayout* column, const QString& name, int height = 0) {
    auto* preview = new TlFilePreview(name, {});
    preview->setFixedWidth(900);
    if (height) preview->setFixedHeight(height);
    column->addWidget(preview, 0, Qt::AlignLeft);
    column->addSpacing(16);
    return preview;
}

void addCaption(QVBoxLayout* column, const QString& text) {
    column->addWidget(caption(text));
}

void buildPreviewStill(QWidget* page) {
    auto* column = pageColumn(page);
    addCaption(column, "TlFilePreview: a picture (fitted, pan and zoom)");
    framedPreview(column, "diagram.png", 470)->presentFile(samplePicture());
    addCaption(column, "TlFilePreview: a PDF document, paged (560 high)");
    framedPreview(column, "Quarterly Report.PDF")->presentFile(sampleDocument());
}

void buildPreviewMedia(QWidget* page) {
    // Set on the class rather than on one preview, so it comes before either is given its file,
    // and it isn't put back afterwards.
    TlMediaView::setAudioOutput(QStringLiteral("null"));
    auto* column = pageColumn(page);
    addCaption(column, "TlFilePreview: audio (140 high) with play, seek, time and volume");
    framedPreview(column, "tone.wav")->presentFile(sampleSound());
    addCaption(column, "TlFilePreview: video (480 high, black until frames arrive)");
    // The same sound file as above under another name, so only the name can make the two previews
    // differ. It holds no frames, and the picture stays black.
    framedPreview(column, "clip.ogg")->presentFile(sampleSound());
}

void buildPreviewOther(QWidget* page) {
    auto* column = pageColumn(page);
    addCaption(column, "TlFilePreview: another kind offers the browser once the address is known");
    framedPreview(column, "archive.tar.gz")->presentUrl(QUrl("https://files.example/archive.tar.gz"));
    addCaption(column, "no address: the message alone");
    framedPreview(column, "photo.png")->presentUrl(std::nullopt);
    addCaption(column, "resolving the address");
    // Nothing is presented here on purpose: that is what keeps this preview in its waiting state.
    framedPreview(column, "slides.pdf");
    addCaption(column, "sound or video without the media library (libmpv): the message says why");
    // The library name is shared by the whole process, so it is changed just around this one
    // preview and set again right after; otherwise later media previews would look for the missing
    // name too.
    TlMpvLibrary::setFileName(QStringLiteral("libmpv-not-installed.so.2"));
    framedPreview(column, "tone.wav")->presentUrl(QUrl("https://files.example/tone.wav"));
    TlMpvLibrary::setFileName(QStringLiteral("libmpv.so.2"));
}

// A scope whose service answers nothing (the dialogs' own requests fail quietly).
Container& galleryScope() {
    // Kept for the whole run (never torn down after the application object).
    static Container* container = new Container(test::scriptedScope(std::make_shared<test::FakeTransport>()));
    return *container;
}

// Three dialogs are driven to different steps by their number of next() calls: none, one and two.
// Each makes its choices before moving on, and all are laid out in the page rather than opened.
void buildSurvey(QWidget* page) {
    auto* column = pageColumn(page);
    auto* row = new QHBoxLayout;
    row->setSpacing(24);
    column->addLayout(row);
    auto* about = new DeskSurveyDialog(galleryScope(), page);
    about->chooseOrganization("agency");
    about->chooseRole("designer");
    auto* needs = new DeskSurveyDialog(galleryScope(), page);
    needs->chooseOrganization("startup");
    needs->chooseRole("founder_ceo");
    needs->next();
    needs->toggleUseCase("time_tracking");
    needs->toggleUseCase("task_management");
    needs->setDontShowAgain(true);
    auto* discovery = new DeskSurveyDialog(galleryScope(), page);
    discovery->chooseOrganization("startup");
    discovery->chooseRole("founder_ceo");
    discovery->next();
    discovery->toggleUseCase("other");
    discovery->next();
    discovery->chooseHowHeard("linkedin");
    for (DeskSurveyDialog* dialog : {about, needs, discovery}) row->addWidget(dialog, 0, Qt::AlignTop);
    row->addStretch(1);
}

// Suspends an upload until it is stopped, and resumes it right inside the stop.
struct ResumeWhenStopped {
    // Valid while the upload waits, because the coroutine's own frame keeps the shared_ptr
    // parameter it was taken from.
    UploadCancel* cancel;  // a plain pointer: GCC 12 releases a smart pointer held by a co_await temporary twice
    // An upload that is already cancelled doesn't wait at all, as its stop may have passed before
    // a handler was set.
    bool await_ready() const { return cancel->isCancelled(); }
    void await_suspend(std::coroutine_handle<> waiting) { cancel->setStop([waiting] { waiting.resume(); }); }
    void await_resume() const {}
};

void buildAttachments(QWidget* page) {
    auto* column = pageColumn(page);
    addCaption(column, "DraftAttachmentBar: uploading, ready, failed, with the shared note");
    // One draft for the run; uploads of "draft..." files wait until they are stopped.
    static DraftAttachments* files = nullptr;
    if (!files) {
        files = new DraftAttachments(
            [](QString, PickedFile file, std::function<void(double)> progress,
               std::shared_ptr<UploadCancel> cancel) -> QCoro::Task<QString> {
                // Reported before the outcome is chosen, so a file that goes on to wait is left at
                // 37 percent.
                progress(0.37);
                if (file.fileName().startsWith(u"budget")) throw NetworkException();
                if (file.fileName().startsWith(u"ready")) co_return QStringLiteral("id");
                co_await ResumeWhenStopped{cancel.get()};
                // Stopped by a reset: the draft has moved on and ignores what comes back.
                co_return QString();
            },
            [](const QString&) {});
        // Before the application goes: the waiting uploads end (stopped), so nothing is left suspended.
        qAddPostRoutine([] {
            // Post routines run while the application object is being destroyed. They take a plain
            // function, which works here because files is static and needs no capture.
            delete files;
            files = nullptr;
        });
    }
    // The draft outlives the page, so a second build must first drop the files of the one before,
    // or they would add up.
    files->reset();
    const auto picked = [](const char* name) {
        return PickedFile{.path = QStringLiteral("/tmp/") + name, .knownLength = 1000};
    };
    // One file for each outcome: the draft waits, the ready one gets an id and the budget fails.
    // The upload function goes by name alone and never opens these paths.
    runFor(page, files->add("pp1", {picked("draft-brief.docx"), picked("ready-logo.png"), picked("budget.xlsx")},
                            tlCatalogue(page)),
           [] {});
    auto* bar = new DraftAttachmentBar(galleryScope(), files);
    bar->setProjectId(QStringLiteral("pp1"));
    bar->setShowSharedNote(true);
    bar->setFixedWidth(560);
    column->addWidget(bar);
    column->addSpacing(16);
    addCaption(column, "DeskPortalAttachment: stored, removed from the project");
    auto* sent = new QHBoxLayout;
    // The sizes are 1.5 MB (1.5 × 1024 × 1024) and 18 KB (18 × 1024); the missing id in the second
    // gives the removed state.
    sent->addWidget(new DeskPortalAttachment(galleryScope(), "Statement of work.pdf", 1'572'864, QStringLiteral("f1")));
    sent->addWidget(new DeskPortalAttachment(galleryScope(), "old-logo.png", 18'432, std::nullopt));
    sent->addStretch(1);
    column->addLayout(sent);
}

}  // namespace

QList<Page> previewPages() {
    return {
        {QStringLiteral("preview_still"), buildPreviewStill},
        {QStringLiteral("preview_media"), buildPreviewMedia},
        {QStringLiteral("preview_other"), buildPreviewOther},
        {QStringLiteral("survey"), buildSurvey},
        {QStringLiteral("attachments"), buildAttachments},
    };
}

}  // namespace tallowen::gallery
