#include "features/portal/data/portal_workspace_api.h"

#include <QCoroNetworkReply>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>

#include "core/json/record_json.h"
#include "core/network/api_envelope.h"
#include "core/network/http_client.h"
#include "core/network/network_providers.h"
#include "core/utils/errors.h"
#include "core/utils/file_kinds.h"
#include "core/utils/files.h"

namespace tallowen {

namespace {

constexpr qint64 kMostBytes = 262'144'000;

QString filesPath(const QString& projectId, const char* operation) {
    return QStringLiteral("/api/v1/clients/portal/v2/projects/") + encodePathSegment(projectId) +
           QStringLiteral("/files/") + QLatin1String(operation);
}

}  // namespace

std::optional<UploadProblem> uploadProblem(const QString& name, qint64 size) {
    if (isBlockedUploadExtension(uploadExtension(name))) return UploadProblem::blockedType;
    if (size < 1) return UploadProblem::empty;
    if (size > kMostBytes) return UploadProblem::tooLarge;
    return std::nullopt;
}

void UploadCancel::cancel() {
    if (m_cancelled) return;
    m_cancelled = true;
    if (auto abort = std::exchange(m_abort, {})) abort();
}

const Provider<std::shared_ptr<PortalProjectWorkspaceApi>> portalProjectWorkspaceApiProvider(
    [](Ref ref) { return std::make_shared<PortalProjectWorkspaceApi>(ref.watch(dioProvider)); },
    ProviderOptions{false, "portalProjectWorkspaceApiProvider"});

QCoro::Task<QString> PortalProjectWorkspaceApi::uploadMessageFile(QString portalProjectId, PickedFile file,
                                                                  std::function<void(double)> progress,
                                                                  std::shared_ptr<UploadCancel> cancel) const {
    if (!cancel) cancel = std::make_shared<UploadCancel>();
    const std::shared_ptr<HttpClient> client = client_;
    const qint64 size = file.length();
    const QString mimeType = Files::mimeType(file.fileName(), file.mimeType.value_or(QString()));

    JsonObjectWriter presignBody;
    presignBody.set("filename", file.fileName());
    presignBody.set("size", size);
    presignBody.set("mime_type", mimeType);
    presignBody.set("category", "Supporting Document");
    const HttpResponse presigned = co_await client->post(filesPath(portalProjectId, "presign"), presignBody.toBytes());
    const JsonValue body = ApiEnvelope::bodyMap(presigned);
    const QUrl uploadUrl(body["upload_url"].toStringOr(QString()), QUrl::StrictMode);
    const QString fileId = record_json::recordIdOf(body["file_id"]).value_or(QString());
    // The storage address comes from the service: only a web address may receive the bytes (a file: address
    // would write on this computer).
    const QString scheme = uploadUrl.scheme().toLower();
    if (fileId.isEmpty() || (scheme != u"http" && scheme != u"https") || uploadUrl.host().isEmpty()) {
        throw ServerException();
    }
    if (cancel->isCancelled()) throw CancelledException();

    auto source = std::make_shared<QFile>(file.path);
    if (!source->open(QIODevice::ReadOnly)) throw UnknownException(QStringLiteral("The file could not be read."));
    QNetworkAccessManager network;
    QNetworkRequest request(uploadUrl);
    request.setHeader(QNetworkRequest::ContentTypeHeader, mimeType);
    request.setHeader(QNetworkRequest::ContentLengthHeader, size);
    if (uploadUrl.host().toLower().endsWith(QLatin1String(".blob.core.windows.net"))) {
        request.setRawHeader("x-ms-blob-type", "BlockBlob");
    }
    QNetworkReply* reply = network.put(request, source.get());
    QPointer<QNetworkReply> guard(reply);
    cancel->setAbort([guard] {
        if (guard) guard->abort();
    });
    if (progress) {
        QObject::connect(reply, &QNetworkReply::uploadProgress, reply, [progress, size](qint64 sent, qint64 total) {
            // The network layer ends with a (0, 0) report; only real counts move the bar.
            if (size > 0 && total > 0) progress(std::min(1.0, double(sent) / double(size)));
        });
    }
    co_await qCoro(reply).waitForFinished();
    cancel->setAbort({});
    QObject::disconnect(reply, &QNetworkReply::uploadProgress, nullptr, nullptr);
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QNetworkReply::NetworkError error = reply->error();
    if (cancel->isCancelled()) throw CancelledException();
    if (error != QNetworkReply::NoError || status < 200 || status >= 300) throw NetworkException();
    if (progress) progress(1.0);

    JsonObjectWriter confirmBody;
    confirmBody.set("file_id", fileId);
    const HttpResponse confirmed = co_await client->post(filesPath(portalProjectId, "confirm"), confirmBody.toBytes());
    (void)ApiEnvelope::body(confirmed);
    // Stopped while the confirm ran: the service keeps the file, and there is no call that takes a stored
    // file back. The stop still wins here: the id goes to nobody, so no message ever carries the file.
    if (cancel->isCancelled()) throw CancelledException();
    co_return fileId;
}

QCoro::Task<QString> PortalProjectWorkspaceApi::downloadUrl(QString fileId, std::optional<QString> version) const {
    HttpQuery query;
    if (version) query.push_back({QStringLiteral("version"), *version});
    const QString path =
        QStringLiteral("/api/v1/clients/portal/v2/files/") + encodePathSegment(fileId) + QStringLiteral("/download");
    const std::shared_ptr<HttpClient> client = client_;
    const HttpResponse reply = co_await client->get(path, query);
    co_return ApiEnvelope::bodyMap(reply)["url"].toStringOr(QString());
}

}  // namespace tallowen
