#pragma once
// The files of one message draft in the client portal: checked when picked, uploaded at once while the
// user writes, so that sending passes only the ids of stored files.
#include <QCoroTask>
#include <QList>
#include <QLocale>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

#include "core/utils/picked_file.h"

namespace tallowen {

class AppLocalizations;
class Container;
class UploadCancel;

enum class DraftState { uploading, ready, failed };

struct DraftAttachment {
    int localId = 0;
    QString name;
    double progress = 0;
    DraftState state = DraftState::uploading;
    std::optional<QString> fileId;
};

// Takes a project id, a file, a progress callback (0 to 1) and the cancel switch of this upload; gives
// the stored file's id. A cancelled upload stops its transfer and does not store the file.
using DraftUploadStep = std::function<QCoro::Task<QString>(QString projectId, PickedFile file,
                                                           std::function<void(double)> progress,
                                                           std::shared_ptr<UploadCancel> cancel)>;
using DraftProblemReporter = std::function<void(const QString& message)>;

class DraftAttachments : public QObject {
    Q_OBJECT
public:
    static constexpr int kMostFiles = 5;
    static constexpr qint64 kMostBytes = 104'857'600;

    DraftAttachments(DraftUploadStep upload, DraftProblemReporter report, QObject* parent = nullptr);
    ~DraftAttachments() override;

    const QList<DraftAttachment>& attachments() const { return m_list; }
    int generation() const { return m_generation; }

    // Checks the picked files in order (blocked type, empty, over 100 MiB, more than five in the draft),
    // reports each refusal, appends the accepted ones and uploads them together. Completes when every
    // upload it started has ended.
    QCoro::Task<> add(QString projectId, QList<PickedFile> files, const AppLocalizations& l10n);
    // Takes the attachment off the draft at once. A running upload of it is stopped: before the storage
    // keeps the file when it can be, and in any case its id never reaches fileIds(), so a removed file is
    // never sent with the message, even when its confirm ends after the removal.
    void remove(int localId);
    // Empties the draft and starts a new generation; running uploads are stopped and report nothing.
    void reset();
    // The ids of the stored files, in list order: what a message carries.
    QList<QString> fileIds() const;
    bool isUploading() const;
    // Later changes tell nobody.
    void dispose();
    bool isDisposed() const { return m_disposed; }

signals:
    void changed();

private:
    struct Running;
    QCoro::Task<> uploadOne(QString projectId, PickedFile file, int localId, int generation, QString failedText);
    DraftAttachment* find(int localId);
    void notify();

    DraftUploadStep m_upload;
    DraftProblemReporter m_report;
    QList<DraftAttachment> m_list;
    QHash<int, std::shared_ptr<UploadCancel>> m_cancels;
    int m_nextId = 0;
    int m_generation = 0;
    bool m_disposed = false;
};

// A draft whose uploads go to the portal project's files (PortalProjectWorkspaceApi::uploadMessageFile).
std::unique_ptr<DraftAttachments> useDraftAttachments(Container& container, DraftProblemReporter report);

// "1023 B", "1 KB", "1.5 MB", "1.0 GB", in the decimal mark of `locale` ("1,5 MB" in German).
QString portalFileSize(qint64 bytes, const QLocale& locale);

}  // namespace tallowen
