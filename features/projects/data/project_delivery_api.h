#pragma once
// Two per-project services of the project settings: the delivery confidence that a manager records by
// hand, and task exports (a file at once, or a queued job whose file is downloaded later).
#include <QByteArray>
#include <QCoroTask>
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QUrl>
#include <memory>
#include <optional>
#include <utility>

#include "core/state/family.h"
#include "core/state/providers.h"

namespace tallowen {

class HttpClient;
class JsonValue;

// The levels, in this order; no level is a state of its own (none).
inline constexpr const char* kConfidenceGreen = "green";
inline constexpr const char* kConfidenceAmber = "amber";
inline constexpr const char* kConfidenceRed = "red";

struct DeliveryConfidence {
    std::optional<QString> note;
    std::optional<QString> status;  // "green", "amber", "red" or none

    bool operator==(const DeliveryConfidence&) const = default;
};

// The job states the client knows; any other state means the file has expired.
inline constexpr const char* kExportProcessing = "Processing";
inline constexpr const char* kExportReady = "Ready";
inline constexpr const char* kExportFailed = "Failed";

struct ExportJob {
    bool canDownload = false;
    std::optional<QDateTime> createdAt;  // local time
    std::optional<QString> error;
    QString id;
    QList<QString> included;
    QString status;

    // The strict fields ("error_message", "included") fail the read when of another kind.
    static ExportJob fromJson(const JsonValue& json);
    bool isProcessing() const { return status == QLatin1String(kExportProcessing); }
    // Neither processing, ready nor failed: the file is no longer available.
    bool isExpired() const;

    bool operator==(const ExportJob&) const = default;
};

// Exactly one shape: a file (bytes and name) or a queued job.
struct ExportResult {
    std::optional<QByteArray> bytes;
    std::optional<QString> fileName;
    std::optional<ExportJob> job;

    bool isFile() const { return bytes.has_value(); }
    bool operator==(const ExportResult&) const = default;
};

// The name of an exported file from a "content-disposition" header: the value after "filename=",
// without quotes, reduced to a base name (no folder, no separator, no control character), so that a
// reply cannot choose where the file lands. Without a usable name, "task-export-<today>.csv".
QString exportFileName(const std::optional<QByteArray>& contentDisposition, QDate today);

// Tells the three replies of an export apart: a file (not 202 and no JSON type), a queued job (an
// envelope whose body holds a "job" map) or a refusal, thrown as RequestException with the envelope's
// message.
ExportResult readExportReply(int status, const std::optional<QByteArray>& contentType,
                             const std::optional<QByteArray>& contentDisposition, const QByteArray& bytes,
                             QDate today);

class DeliveryConfidenceApi {
public:
    explicit DeliveryConfidenceApi(std::shared_ptr<HttpClient> client) : client_(std::move(client)) {}

    QCoro::Task<DeliveryConfidence> get(QString projectId) const;
    // None of status or note is sent as null.
    QCoro::Task<> update(QString projectId, DeliveryConfidence confidence) const;

private:
    std::shared_ptr<HttpClient> client_;
};

class TaskExportApi {
public:
    // `today` names a file whose reply gives no usable name.
    TaskExportApi(std::shared_ptr<HttpClient> client, std::function<QDate()> today)
        : client_(std::move(client)), today_(std::move(today)) {}

    QCoro::Task<ExportResult> create(QString projectId, bool includeComments, bool includeFiles,
                                     bool includeTasks) const;
    QCoro::Task<QList<ExportJob>> list(QString projectId) const;
    QCoro::Task<QUrl> downloadUrl(QString projectId, QString jobId) const;

private:
    std::shared_ptr<HttpClient> client_;
    std::function<QDate()> today_;
};

extern const Provider<std::shared_ptr<DeliveryConfidenceApi>> deliveryConfidenceApiProvider;
TALLOWEN_EXTERN_PROVIDER(deliveryConfidenceApiProvider);
extern const FutureProviderFamily<DeliveryConfidence, QString> deliveryConfidenceProvider;
TALLOWEN_EXTERN_FUTURE_FAMILY(deliveryConfidenceProvider);
extern const Provider<std::shared_ptr<TaskExportApi>> taskExportApiProvider;
TALLOWEN_EXTERN_PROVIDER(taskExportApiProvider);
extern const FutureProviderFamily<QList<ExportJob>, QString> taskExportsProvider;
TALLOWEN_EXTERN_FUTURE_FAMILY(taskExportsProvider);

}  // namespace tallowen
