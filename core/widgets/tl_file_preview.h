#pragma once
// The file preview: a dialog that resolves a stored file's download address, downloads the file with
// its progress (cancel stops it and closes the preview), and shows it in place: pictures with pan and
// zoom, PDF documents paged, video and audio in a player. Any other kind gets a short message and
// "Open in browser".
//
//   runFor(this, showFilePreview(this, file->name, [api, id = file->id] { return api->downloadAddress(id); }),
//          [] {});
//
// Addresses reach the system opener only with http, https or mailto.
#include <QCoroTask>
#include <QString>
#include <QUrl>
#include <QWidget>
#include <functional>
#include <optional>

#include "core/utils/file_kinds.h"

class QVBoxLayout;

namespace tallowen {

class FileDownload;
class TlIconButton;
class TlImageView;
class TlLabel;
class TlMediaView;
class TlPdfView;
class TlProgressBar;

// Starts resolving the download address; none (or a failure) when there is none.
using TlUrlResolver = std::function<QCoro::Task<std::optional<QUrl>>()>;

struct TlFilePreviewOptions {
    // Hands an address to the system (the browser); QDesktopServices::openUrl when empty.
    std::function<bool(const QUrl&)> openExternal;
};

class TlFilePreview : public QWidget {
    Q_OBJECT
public:
    enum class Stage { resolving, unavailable, openInBrowser, downloading, showing };

    TlFilePreview(const QString& name, TlUrlResolver resolveUrl, TlFilePreviewOptions options = {},
                  QWidget* parent = nullptr);
    ~TlFilePreview() override;

    const QString& name() const { return m_name; }
    FileKind kind() const { return m_kind; }
    Stage stage() const { return m_stage; }
    std::optional<QUrl> url() const { return m_url; }
    FileDownload* download() const { return m_download; }
    // The view of the shown file (while `showing`), one of the three below.
    TlImageView* imageView() const;
    TlPdfView* pdfView() const;
    TlMediaView* mediaView() const;

    // What resolving gave (the constructor's resolver calls it; tests and the gallery may too).
    void presentUrl(const std::optional<QUrl>& url);
    // Shows a file already on disk, as if it had just been downloaded.
    void presentFile(const QString& localFile);
    // Hands the address to the system opener, when it is http, https or mailto.
    bool openInBrowser();
    // Stops playback and the download at once (the dialog is closing).
    void release();

    QSize sizeHint() const override;

signals:
    void stageChanged(tallowen::TlFilePreview::Stage stage);

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void setBody(QWidget* body, Stage stage);
    // The message that the file cannot be shown here (`text`, or the general one when empty).
    void showUnavailable(bool withBrowserButton, const QString& text = {});
    void startDownload();
    void close();

    QString m_name;
    FileKind m_kind;
    TlFilePreviewOptions m_options;
    Stage m_stage = Stage::resolving;
    std::optional<QUrl> m_url;
    QVBoxLayout* m_column;
    TlIconButton* m_closeButton;
    QWidget* m_body = nullptr;
    FileDownload* m_download = nullptr;
    TlProgressBar* m_progress = nullptr;
    TlLabel* m_progressText = nullptr;
};

// Opens the preview of `name` in a desktop dialog; completes when it closes.
QCoro::Task<> showFilePreview(QWidget* context, QString name, TlUrlResolver resolveUrl,
                              TlFilePreviewOptions options = {});

}  // namespace tallowen
