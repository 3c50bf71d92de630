/*
 * Checks picked files, lists the accepted ones and runs one upload coroutine for each, which later
 * writes its outcome back into the list. An upload holds no pointer to its list entry: it finds it
 * again by local id after the wait, so entries may disappear meanwhile. The generation counter
 * tells uploads from before a reset that their outcome no longer counts. Cancelling may resume an
 * upload on the spot, so the state it will look at has to be changed before cancel() is called.
 */
#include "features/portal/application/draft_attachments.h"

#include <QPointer>
#include <vector>

#include "core/state/state.h"
#include "core/utils/errors.h"
#include "core/utils/log.h"
#include "core/utils/number_texts.h"
#include "features/portal/data/portal_workspace_api.h"
#include "l10n/gen/app_localizations.h"

namespace tallowen {

DraftAttachments::DraftAttachments(DraftUploadStep upload, DraftProblemReporter report, QObject* parent)
    : QObject(parent), m_upload(std::move(upload)), m_report(std::move(report)) {}

// QPointer still sees this object here, since it is cleared only in the QObject base destructor.
// An upload resumed by cancel() therefore passes its self check and is turned away by the
// generation instead.
DraftAttachments::~DraftAttachments() {
    // Stopped uploads may end at once, inside cancel(): they find a new generation and nobody listening.
    m_disposed = true;
    ++m_generation;
    const std::vector<std::shared_ptr<UploadCancel>> running(m_cancels.cbegin(), m_cancels.cend());
    m_cancels.clear();
    for (const auto& cancel : running) cancel->cancel();
}

// The pointer leads into m_list and holds only until the list changes, so look the item up again
// after a wait instead of keeping it.
DraftAttachment* DraftAttachments::find(int localId) {
    for (DraftAttachment& item : m_list) {
        if (item.localId == localId) return &item;
    }
    return nullptr;
}

void DraftAttachments::notify() {
    if (!m_disposed) emit changed();
}

QCoro::Task<> DraftAttachments::add(QString projectId, QList<PickedFile> files, const AppLocalizations& l10n) {
    QList<std::pair<PickedFile, DraftAttachment>> accepted;
    for (const PickedFile& file : files) {
        const qint64 size = file.length();
        const QString name = file.fileName();
        const std::optional<UploadProblem> problem = uploadProblem(name, size);
        if (problem == UploadProblem::blockedType) {
            m_report(l10n.cpdComposerAttachBlocked(name));
            continue;
        }
        if (problem == UploadProblem::empty) {
            m_report(l10n.cpdComposerAttachEmpty(name));
            continue;
        }
        // A file of exactly kMostBytes still passes.
        if (size > kMostBytes) {
            m_report(l10n.cpdComposerAttachTooLarge(name));
            continue;
        }
        // Failed attachments still in the list count too. With 3 in the draft and 4 picked, two
        // are accepted, the third is reported and the loop ends, so the message appears once and
        // the fourth file is not looked at.
        if (m_list.size() + accepted.size() >= kMostFiles) {
            m_report(l10n.cpdComposerAttachTooMany(QString::number(kMostFiles)));
            break;
        }
        // Ids are given only to accepted files and reset() does not restart the counter, so an id
        // is not used twice within one draft.
        accepted.append({file, DraftAttachment{.localId = m_nextId++, .name = name}});
    }
    if (accepted.isEmpty()) co_return;
    // The items must be in the list before the uploads start, because an upload may report
    // progress or end before its first wait and looks its item up by id.
    for (const auto& [file, item] : accepted) m_list.append(item);
    notify();

    const int generation = m_generation;
    std::vector<QCoro::Task<>> uploads;
    for (const auto& [file, item] : accepted) {
        // The failure text is built now and passed by value: l10n is only a reference and may be
        // gone once this coroutine has been suspended.
        uploads.push_back(uploadOne(projectId, file, item.localId, generation, l10n.cpdComposerAttachFailed(item.name)));
    }
    // Started together above; awaited in turn (each has run up to its first wait already).
    for (QCoro::Task<>& upload : uploads) co_await std::move(upload);
}

QCoro::Task<> DraftAttachments::uploadOne(QString projectId, PickedFile file, int localId, int generation,
                                          QString failedText) {
    QPointer<DraftAttachments> self(this);
    auto cancel = std::make_shared<UploadCancel>();
    m_cancels.insert(localId, cancel);
    const auto progress = [self, localId, generation](double fraction) {
        if (!self || self->m_generation != generation) return;
        // Progress that arrives after the item was removed or has left the uploading state is
        // dropped, so it cannot overwrite the final 1.
        if (DraftAttachment* item = self->find(localId); item && item->state == DraftState::uploading) {
            item->progress = std::clamp(fraction, 0.0, 1.0);
            self->notify();
        }
    };
    std::optional<QString> fileId;
    bool failed = false;
    try {
        fileId = co_await m_upload(projectId, file, progress, cancel);
    } catch (const CancelledException&) {
        // Removed or reset while it ran: stopped on purpose, nothing to report.
    } catch (...) {
        failed = true;
        logLine("ui", QStringLiteral("attachment upload failed: ") + describeError(std::current_exception()));
    }
    // The draft may have been destroyed during the wait; no member may be touched before this
    // check.
    if (!self) co_return;
    // Done before the generation check, so that uploads from before a reset take their cancel
    // switches out as well.
    m_cancels.remove(localId);
    if (m_generation != generation) co_return;
    DraftAttachment* item = find(localId);
    if (fileId) {
        // Removed while its upload was finishing: the id is dropped here and so never gets into
        // fileIds().
        if (!item) co_return;
        item->fileId = *fileId;
        item->state = DraftState::ready;
        item->progress = 1;
        notify();
    } else if (failed) {
        m_report(failedText);
        if (item) item->state = DraftState::failed;
        notify();
    } else if (item) {
        // Stopped from elsewhere (the application is closing): not sent, not reported.
        item->state = DraftState::failed;
        notify();
    }
}

void DraftAttachments::remove(int localId) {
    const auto before = m_list.size();
    // The item goes before the cancel, so an upload that ends inside cancel() finds nothing to
    // mark as failed.
    m_list.removeIf([localId](const DraftAttachment& item) { return item.localId == localId; });
    if (m_list.size() == before) return;
    // An upload that has ended has no entry any more; value() then gives a null pointer and there
    // is nothing to stop.
    if (const auto cancel = m_cancels.value(localId)) cancel->cancel();
    notify();
}

void DraftAttachments::reset() {
    ++m_generation;
    // Stopped uploads may end right inside cancel() and take themselves off m_cancels.
    const std::vector<std::shared_ptr<UploadCancel>> running(m_cancels.cbegin(), m_cancels.cend());
    for (const auto& cancel : running) cancel->cancel();
    m_list.clear();
    notify();
}

QList<QString> DraftAttachments::fileIds() const {
    QList<QString> ids;
    for (const DraftAttachment& item : m_list) {
        if (item.state == DraftState::ready && item.fileId) ids.append(*item.fileId);
    }
    return ids;
}

bool DraftAttachments::isUploading() const {
    return std::any_of(m_list.begin(), m_list.end(),
                       [](const DraftAttachment& item) { return item.state == DraftState::uploading; });
}

// Stops only the signal: running uploads go on and still update the list.
void DraftAttachments::dispose() { m_disposed = true; }

std::unique_ptr<DraftAttachments> useDraftAttachments(Container& container, DraftProblemReporter report) {
    const std::shared_ptr<PortalProjectWorkspaceApi> api = container.read(portalProjectWorkspaceApiProvider);
    // The step holds its own shared pointer to the API object, so uploads keep using the one read
    // here for as long as the draft lives.
    DraftUploadStep upload = [api](QString projectId, PickedFile file, std::function<void(double)> progress,
                                   std::shared_ptr<UploadCancel> cancel) {
        return api->uploadMessageFile(std::move(projectId), std::move(file), std::move(progress), std::move(cancel));
    };
    return std::make_unique<DraftAttachments>(std::move(upload), std::move(report));
}

QString portalFileSize(qint64 bytes, const QLocale& locale) {
    if (bytes < 1024) return QString::number(bytes) + QStringLiteral(" B");
    // Each step divides by 1024 and the unit is chosen before rounding: 5,000,000 bytes give
    // 4882.8, then 4.77, shown as "4.8 MB" with an English locale.
    const double k = double(bytes) / 1024;
    if (k < 1024) return patternNumber(k, QStringLiteral("0"), locale) + QStringLiteral(" KB");
    const double m = k / 1024;
    if (m < 1024) return patternNumber(m, QStringLiteral("0.0"), locale) + QStringLiteral(" MB");
    return patternNumber(m / 1024, QStringLiteral("0.0"), locale) + QStringLiteral(" GB");
}

}  // namespace tallowen
