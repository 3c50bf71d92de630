#pragma once
// Where every export of the client ends: the bytes a screen builds (a service's spreadsheet, a CSV, a
// captured chart) are named by date, saved where the user says through the save panel, and reported
// with one notice.
//
//   runFor(this, deskExport(this, [api] { return api->exportMembers(query); }, QStringLiteral("members-report")),
//          [] {});
//   auto* menu = new DeskPngMenu(chartKey, QStringLiteral("time-by-member"));  // a chart card's picture
#include <QByteArray>
#include <QCoroTask>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

#include "core/widgets/tl_menu_chip.h"
#include "desktop/utils/desk_export_files.h"

class QWidget;

namespace tallowen {

class DeskBoundaryKey;

// Builds the bytes of an export; empty bytes mean there is nothing to save.
using DeskBuildAction = std::function<QCoro::Task<QByteArray>()>;

// Runs `build`, then saves its bytes as "<baseName>-<yyyy-MM-dd>.<extension>" (the local date when the
// export started; the extension and type by `flags`) and shows "Export saved". Empty bytes (unless `flags`
// say they are a file) and a cancelled panel end silently; any failure becomes an error notice. Completes normally in every case
// but a cancellation, which it lets pass.
QCoro::Task<void> deskExport(QWidget* context, DeskBuildAction build, QString baseName, DeskExportFlags flags = {});

// Offers `bytes` under the suggested `fileName` in the save panel; true when a place was chosen and the
// file written there, false when the user cancelled.
QCoro::Task<bool> deskSaveFile(QWidget* context, QByteArray bytes, QString fileName,
                               QString mimeType = QStringLiteral("application/octet-stream"));

// The save panel: asks where to save (the save dialog), then writes the bytes there through QSaveFile,
// so a failed write leaves no partial file. The chosen path, or none when the user cancelled; a failed
// write throws.
QCoro::Task<std::optional<QString>> deskSavePanel(QWidget* context, QString fileName, QByteArray bytes,
                                                  QString mimeType);

// The dialog of the save panel: the path chosen for the suggested file name, or none. The default is
// Qt's file dialog, opened window-modal over `context`'s window in the download folder.
using DeskSaveDialog = std::function<QCoro::Task<std::optional<QString>>(QWidget* context, QString fileName,
                                                                        QString mimeType)>;
// Replaces the dialog (tests); an empty function brings back the default.
void setDeskSaveDialog(DeskSaveDialog dialog);

// The PNG of what `key` marks, at twice its logical size; empty when the key marks nothing on screen,
// something that is not a render boundary, or the encoding fails.
QByteArray deskCapturePng(const DeskBoundaryKey* key);

// What a capture that lets the window paint reports as it goes, and how it is stopped.
struct DeskCaptureProgress {
    // The fraction of the picture drawn and compressed, after each part of it (1 at the end).
    std::function<void(double)> progressed;
    // Asked before each part: true ends the capture with empty bytes.
    std::function<bool()> cancelled;
};

// The PNG of what `key` marks, as deskCapturePng makes it, without holding up the window: each band of rows
// is drawn on the interface thread and filtered and compressed on a worker thread while the next is drawn,
// with a return to the event loop between bands, so the window keeps painting and answering. Empty when
// the key marks nothing on screen, the marked widget goes away meanwhile, or `progress` cancels it.
QCoro::Task<QByteArray> deskCapturePngAsync(std::shared_ptr<DeskBoundaryKey> key, DeskCaptureProgress progress = {});

// A notice of a capture's progress: shown once `afterMs` have passed since it was made ("Preparing the
// picture… 40%", with Cancel), following each fraction reported, and gone at the end. `progress()` reports to
// it and asks it whether Cancel was chosen.
class DeskCaptureNotice {
public:
    explicit DeskCaptureNotice(QWidget* context, int afterMs = 200);
    DeskCaptureProgress progress() const;

private:
    struct State;
    std::shared_ptr<State> m_state;
};

// The paged PDF (deskPagedPdf) of what `key` marks, drawn at twice its logical size one page-high strip
// at a time, so a tall capture holds one page of pixels, never the whole picture; empty when the key
// marks nothing on screen or something that is not a render boundary.
QByteArray deskCapturePagedPdf(const DeskBoundaryKey* key, const std::optional<QByteArray>& logo,
                               const QStringList& header);

// The export chip of a chart: "Export" with the download icon; its one choice, "Image (PNG)", saves
// the picture of what `key` marks as "<baseName>-<date>.png".
class DeskPngMenu : public DeskMenuChip {
    Q_OBJECT
public:
    DeskPngMenu(std::shared_ptr<DeskBoundaryKey> key, QString baseName, QWidget* parent = nullptr);

    // Runs the export, as choosing the menu's entry does.
    void exportPng();

private:
    void rebuild();

    std::shared_ptr<DeskBoundaryKey> m_key;
    QString m_baseName;
};

}  // namespace tallowen
