/*
 * Sends one file by PUT to its upload address and waits in a coroutine for the answer. put checks
 * the address and the abort flag, opens the source, starts the transfer, waits, cleans up and only
 * then judges the outcome. The phase timer, the caller's BlobAbort and close() all stop a transfer
 * by aborting its reply, and a flag in the watch marks the timer's case. Failed transfers leave as
 * the AppException that their HttpFailure maps to. The providers at the end supply the config and
 * the shared storage.
 */
#include "core/network/blob_storage.h"

#include <QBuffer>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <algorithm>
#include <coroutine>
#include <utility>

#include "core/network/reply_finished.h"
#include "core/state/clock_provider.h"
#include "core/utils/clock.h"
#include "core/utils/errors.h"
#include "core/utils/picked_file.h"

namespace tallowen {

namespace {

// The phase the upload is in, and the timer that ends it.
struct UploadWatch {
    enum class Phase { Connecting, Sending, Receiving };
    Phase phase = Phase::Connecting;
    // Set just before the timer aborts the reply, so the code after the wait can tell a timeout
    // from another abort.
    bool timedOut = false;
    HttpFailure::Kind timeoutKind = HttpFailure::Kind::ConnectionTimeout;
    TimerHandle timer;
};

// Maps the failure first, so callers of put meet the same AppException kinds as elsewhere: a 403
// answer arrives as ForbiddenException, not as HttpFailure.
[[noreturn]] void raiseFailure(const HttpFailure& failure) {
    std::rethrow_exception(AppException::from(failure)->toExceptionPtr());
}

}  // namespace

void BlobAbort::abort() {
    if (aborted_) return;
    // Set before the stop runs, so anything the stop sets off already sees the upload as aborted.
    aborted_ = true;
    // Taken out first: stopping the transfer may end the upload right here, and it disarms this.
    if (auto stop = std::exchange(stop_, {})) stop();
}

HttpHeaders blobPutHeaders(const QUrl& uploadUrl, const QString& mimeType, qint64 length,
                           const QString& azureSuffix) {
    HttpHeaders headers;
    headers.append(std::pair<QByteArray, QByteArray>("content-type", mimeType.toUtf8()));
    headers.append(std::pair<QByteArray, QByteArray>("content-length", QByteArray::number(length)));
    const QString host = uploadUrl.host();
    // The empty suffix is ruled out first, because every host ends with an empty text and would
    // get the extra header.
    if (!azureSuffix.isEmpty() && host.endsWith(azureSuffix, Qt::CaseInsensitive)) {
        headers.append(std::pair<QByteArray, QByteArray>("x-ms-blob-type", "BlockBlob"));
    }
    return headers;
}

NetworkBlobStorage::NetworkBlobStorage(BlobStorageConfig config, Clock& clock)
    : config_(std::move(config)), clock_(clock) {}

NetworkBlobStorage::~NetworkBlobStorage() {
    close();
}

void NetworkBlobStorage::close() {
    // Walks a copy: abort() can finish a reply and resume its put, which erases from pending_ and
    // would invalidate the iterator.
    const auto pending = pending_;
    for (QNetworkReply* reply : pending) reply->abort();
}

QCoro::Task<> NetworkBlobStorage::put(QUrl uploadUrl, PickedFile file, qint64 length, QString mimeType,
                                      BlobProgress onProgress, std::shared_ptr<BlobAbort> abort) {
    // The request as failures report it; its headers are also the ones copied onto the real
    // request below.
    HttpRequest described;
    described.method = "PUT";
    described.url = uploadUrl;
    described.path = uploadUrl.path();
    described.headers = blobPutHeaders(uploadUrl, mimeType, length, config_.azureBlobSuffix);
    // Anything but a web address (a local file above all) is no upload address.
    const QString scheme = uploadUrl.scheme().toLower();
    if (!uploadUrl.isValid() || uploadUrl.host().isEmpty() || (scheme != u"http" && scheme != u"https")) {
        throw ServerException(QStringLiteral("unusable upload address"));
    }
    if (abort && abort->isAborted()) throw CancelledException();

    // The body's source: read by the network stack piece by piece while it sends.
    std::unique_ptr<QIODevice> source;
    if (file.bytes) {
        auto buffer = std::make_unique<QBuffer>();
        // The data has to be set before opening, since QBuffer ignores setData while it is open.
        buffer->setData(*file.bytes);
        buffer->open(QIODevice::ReadOnly);
        source = std::move(buffer);
    } else {
        auto disk = std::make_unique<QFile>(file.path);
        // Opened before any request exists, so an unreadable file fails without touching the
        // network.
        if (!disk->open(QIODevice::ReadOnly)) {
            throw UnknownException(
                QStringLiteral("cannot read %1: %2").arg(file.fileName(), disk->errorString()));
        }
        source = std::move(disk);
    }

    // Made by the first upload and reused by later ones.
    if (!manager_) {
        manager_ = std::make_unique<QNetworkAccessManager>();
        manager_->setCookieJar(nullptr);
    }
    QNetworkRequest request(uploadUrl);
    for (const auto& [name, value] : described.headers) request.setRawHeader(name, value);
    request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    // A redirect is not followed: a 307 comes back as the answer and fails the 2xx check below as
    // BadResponse.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);

    QNetworkReply* reply = manager_->put(request, source.get());
    // The reply owns its source from here: both go together, after the reply no longer reads it.
    source.release()->setParent(reply);
    pending_.insert(reply);
    // The stop holds a bare pointer to the reply, which is why it is cleared after the wait,
    // before the reply is deleted.
    if (abort) abort->setStop([reply] { reply->abort(); });

    auto watch = std::make_shared<UploadWatch>();
    // Starts the limit of one phase and notes which kind of failure its expiry means. The lambda
    // shares `watch` with the signal handlers, so whichever runs last decides the kind.
    auto arm = [this, watch, reply](int ms, HttpFailure::Kind kind) {
        watch->timeoutKind = kind;
        watch->timer = clock_.singleShot(ms, [watch, reply] {
            watch->timedOut = true;
            reply->abort();
        });
    };
    arm(config_.connectMs, HttpFailure::Kind::ConnectionTimeout);
    const qint64 total = length;
    QObject::connect(reply, &QNetworkReply::uploadProgress, reply,
                     [watch, arm, total, onProgress, sendMs = config_.sendMs](qint64 sent, qint64 reported) {
                         // The network stack says (0, 0) once more when the reply has finished: no step of
                         // the sending.
                         if (sent == 0 && reported <= 0 && total > 0) return;
                         // The phase check lets this happen once. sendMs therefore covers the
                         // whole body rather than each step, and late progress cannot pull an
                         // upload in Receiving back to Sending.
                         if (watch->phase == UploadWatch::Phase::Connecting && sent > 0) {
                             watch->phase = UploadWatch::Phase::Sending;
                             arm(sendMs, HttpFailure::Kind::SendTimeout);
                         }
                         if (!onProgress) return;
                         // Measured against the given length, not the reported one: 250 of 1000
                         // bytes gives 0.25. A length of 0 gives 1.0 instead of dividing by zero,
                         // and the clamp holds the result within 0 to 1.
                         const double fraction = total > 0 ? double(sent) / double(total) : 1.0;
                         onProgress(std::clamp(fraction, 0.0, 1.0));
                     });
    // Runs for each of the three signals below, so every piece of the answer that comes in arms
    // receiveMs again.
    auto receiving = [watch, arm, receiveMs = config_.receiveMs] {
        watch->phase = UploadWatch::Phase::Receiving;
        arm(receiveMs, HttpFailure::Kind::ReceiveTimeout);
    };
    QObject::connect(reply, &QNetworkReply::requestSent, reply, receiving);
    QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, receiving);
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply, receiving);

    co_await ReplyFinished(reply);

    // This cleanup stands before the throws below, so a failed upload leaves neither its reply in
    // pending_ nor a stop that points to it.
    pending_.erase(reply);
    if (abort) abort->setStop({});
    watch->timer.cancel();
    reply->disconnect();
    // Deletion waits for the event loop, and nothing below suspends, so the reply can still be
    // read for its status, error and body.
    reply->deleteLater();

    // Tested first, because a timed-out reply was also aborted and its own error would hide which
    // limit ran out.
    if (watch->timedOut) raiseFailure(HttpFailure(watch->timeoutKind, described, std::nullopt));
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // No usable status means no HTTP answer to judge, so the failure's kind comes from the network
    // error, or is Unknown when the reply reports none.
    if (!status.isValid() || status.toInt() <= 0) {
        const QNetworkReply::NetworkError error = reply->error();
        raiseFailure(HttpFailure(error == QNetworkReply::NoError ? HttpFailure::Kind::Unknown : replyFailureKind(error),
                                 described, std::nullopt, reply->errorString()));
    }
    const int code = status.toInt();
    // 201 passes; 199, 304 and 500 fail. The body goes along with the failure, so that the mapping
    // can take the server's message and code from it.
    if (code < 200 || code > 299) {
        HttpHeaders headers;
        for (const auto& pair : reply->rawHeaderPairs()) headers.append(pair);
        HttpResponse response(described, code, std::move(headers), reply->readAll());
        raiseFailure(HttpFailure(HttpFailure::Kind::BadResponse, described, std::move(response)));
    }
}

const Provider<BlobStorageConfig> storageConfigProvider([](Ref) { return BlobStorageConfig(); },
                                                        ProviderOptions{.autoDispose = false,
                                                                        .name = "storageConfigProvider"});

const Provider<std::shared_ptr<BlobStorage>> storageDioProvider(
    [](Ref ref) -> std::shared_ptr<BlobStorage> {
        // The storage takes the clock by reference, so the provider's clock has to stay alive for
        // as long as an upload may arm a timer.
        return std::make_shared<NetworkBlobStorage>(ref.watch(storageConfigProvider),
                                                    *ref.watch(clockProvider));
    },
    ProviderOptions{.autoDispose = false, .name = "storageDioProvider"});

}  // namespace tallowen
