#pragma once
// Blob storage: the PUT of a file's bytes straight to a presigned upload address.
//
// Every upload of the application (task attachments, team and project files, portal files) takes three
// steps: the feature's API asks the service for an upload address (presign), hands the file to
// `BlobStorage::put`, and confirms the upload to the service. Only the middle step lives here:
//
//   const auto storage = ref.watch(storageDioProvider);
//   co_await storage->put(uploadUrl, file, file.length(), Files::mimeType(file.fileName(), type),
//   onProgress);
//
// The storage client is not the service's HTTP client: it has no base address and none of its interceptors,
// so no cookie, session header, cross-site token, cache or task-write signal touches an upload. The file is
// streamed from disk, never read whole into memory.
#include <QCoroTask>
#include <QString>
#include <QUrl>
#include <functional>
#include <memory>
#include <unordered_set>

#include "core/network/http_types.h"
#include "core/state/state.h"

class QNetworkAccessManager;
class QNetworkReply;

namespace tallowen {

class Clock;
struct PickedFile;

struct BlobStorageConfig {
    // Until the first bytes have gone out.
    int connectMs = 20000;
    // For sending the whole body.
    int sendMs = 600000;
    // Between two signs of the storage's answer once the body is sent.
    int receiveMs = 30000;
    // Hosts that end with this suffix are Azure Blob Storage endpoints, which want "x-ms-blob-type".
    QString azureBlobSuffix = QStringLiteral(".blob.core.windows.net");

    friend bool operator==(const BlobStorageConfig&, const BlobStorageConfig&) = default;
};

// Receives the share of the file sent so far, from 0 to 1.
using BlobProgress = std::function<void(double fraction)>;

// Stops one upload and no other. Its owner calls abort(); the storage client arms it with what stops the
// running transfer and disarms it when the transfer ends. An upload aborted before its transfer starts sends
// nothing. Either way the upload fails as cancelled.
class BlobAbort {
public:
    virtual ~BlobAbort() = default;

    void abort();
    bool isAborted() const { return aborted_; }
    // For storage clients: what stops the running transfer (empty when none runs).
    void setStop(std::function<void()> stop) { stop_ = std::move(stop); }

private:
    bool aborted_ = false;
    std::function<void()> stop_;
};

// The headers of the PUT: "content-type", "content-length", and "x-ms-blob-type": "BlockBlob" when the
// address's host ends with `azureSuffix` (letter case ignored).
HttpHeaders blobPutHeaders(const QUrl& uploadUrl, const QString& mimeType, qint64 length,
                           const QString& azureSuffix);

class BlobStorage {
public:
    virtual ~BlobStorage() = default;

    // PUTs the file's content (its bytes in memory, else the file streamed from disk) to `uploadUrl` with
    // the headers of blobPutHeaders. `onProgress` hears of every step of the sending with the bytes sent so
    // far divided by `length`. Any 2xx status is success; nothing of the reply is read. Failures come as
    // AppException: a refused status as the kind of its status, a time-out or a lost connection as
    // NetworkException, an address that is not http or https as ServerException (nothing is sent), a file
    // that cannot be opened as UnknownException, a stop through `abort` as CancelledException.
    virtual QCoro::Task<> put(QUrl uploadUrl, PickedFile file, qint64 length, QString mimeType,
                              BlobProgress onProgress, std::shared_ptr<BlobAbort> abort = {}) = 0;
};

// The standard storage client over QNetworkAccessManager; time-outs run on `clock`.
class NetworkBlobStorage final : public BlobStorage {
public:
    NetworkBlobStorage(BlobStorageConfig config, Clock& clock);
    ~NetworkBlobStorage() override;

    QCoro::Task<> put(QUrl uploadUrl, PickedFile file, qint64 length, QString mimeType,
                      BlobProgress onProgress, std::shared_ptr<BlobAbort> abort = {}) override;
    // Aborts every upload in flight (they fail as cancelled).
    void close();

private:
    BlobStorageConfig config_;
    Clock& clock_;
    std::unique_ptr<QNetworkAccessManager> manager_;
    std::unordered_set<QNetworkReply*> pending_;
};

// The settings of the storage client.
extern const Provider<BlobStorageConfig> storageConfigProvider;
TALLOWEN_EXTERN_PROVIDER(storageConfigProvider);
// The storage client: one per scope, on the scope's clock.
extern const Provider<std::shared_ptr<BlobStorage>> storageDioProvider;
TALLOWEN_EXTERN_PROVIDER(storageDioProvider);

}  // namespace tallowen
