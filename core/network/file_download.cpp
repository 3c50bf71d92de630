/*
 * Streams one HTTP reply into a temporary file. The constructor checks the address, opens the file
 * and starts the request; readSome then appends each chunk, and done judges the result. The state
 * leaves running only once, and every ending checks it first, so at most one of finished, failed
 * and cancelled is emitted.
 */
#include "core/network/file_download.h"

#include <QDir>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTemporaryFile>
#include <QTimer>

#include "core/utils/log.h"

namespace tallowen {

FileDownload::FileDownload(const QUrl& url, const QString& suffix, QObject* parent)
    : QObject(parent), m_network(new QNetworkAccessManager(this)) {
    QString safeSuffix;
    // Keeps ASCII letters and digits only, so the suffix cannot add a path separator to the file
    // name: "PDF" becomes "pdf" and "tar.gz" becomes "targz".
    for (const QChar c : suffix) {
        if (c.isLetterOrNumber() && c.unicode() < 128) safeSuffix.append(c.toLower());
    }
    m_file = std::make_unique<QTemporaryFile>(QDir::tempPath() + QStringLiteral("/tallowen-preview-XXXXXX") +
                                              (safeSuffix.isEmpty() ? QString() : QLatin1Char('.') + safeSuffix));
    const QString scheme = url.scheme().toLower();
    // The file is opened last in this test, so a refused address creates none.
    if (!url.isValid() || (scheme != u"http" && scheme != u"https") || url.host().isEmpty() || !m_file->open()) {
        logLine("net", QStringLiteral("download refused: not a web address, or no temporary file"));
        // Reported on the next turn, so the caller has connected by then.
        QTimer::singleShot(0, this, &FileDownload::fail);
        return;
    }
    // Without a jar, a cookie set by one redirect step is neither kept nor sent with the next.
    m_network->setCookieJar(nullptr);
    QNetworkRequest request(url);
    // Follows redirects, but not from https down to http.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    m_reply = m_network->get(request);
    connect(m_reply, &QNetworkReply::readyRead, this, &FileDownload::readSome);
    connect(m_reply, &QNetworkReply::downloadProgress, this, [this](qint64 received, qint64 total) {
        // A size of zero counts as unknown too, which keeps fraction from dividing by zero.
        m_total = total > 0 ? total : -1;
        emit progress(received, m_total);
    });
    connect(m_reply, &QNetworkReply::finished, this, &FileDownload::done);
}

FileDownload::~FileDownload() {
    if (m_reply) {
        // abort emits finished, which would run done on an object being destroyed.
        m_reply->disconnect(this);
        m_reply->abort();
    }
}

double FileDownload::fraction() const {
    if (m_state == State::finished) return 1;
    // 512 of 2048 bytes give 0.25; the cap holds if more bytes arrive than were announced.
    return m_total > 0 ? std::min(1.0, double(m_received) / double(m_total)) : -1;
}

QString FileDownload::filePath() const { return m_state == State::finished ? m_file->fileName() : QString(); }

void FileDownload::cancel() {
    if (m_state != State::running) return;
    // Set before the abort and the signal, so a handler that calls cancel again returns at once.
    m_state = State::cancelled;
    if (m_reply) {
        m_reply->disconnect(this);
        m_reply->abort();
        m_reply->deleteLater();
        m_reply = nullptr;
    }
    emit cancelled();
}

void FileDownload::readSome() {
    const QByteArray chunk = m_reply->readAll();
    // A short write, as on a full disk, ends the download. The reply is disconnected first so that
    // abort does not also lead into done.
    if (m_file->write(chunk) != chunk.size()) {
        logLine("net", QStringLiteral("download: the temporary file could not be written"));
        m_reply->disconnect(this);
        m_reply->abort();
        m_reply->deleteLater();
        m_reply = nullptr;
        fail();
        return;
    }
    m_received += chunk.size();
}

void FileDownload::done() {
    QNetworkReply* reply = m_reply;
    m_reply = nullptr;
    reply->deleteLater();
    if (m_state != State::running) return;
    // Without an HTTP answer the attribute is empty and reads as 0, which fails the range check.
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (reply->error() != QNetworkReply::NoError || status < 200 || status >= 300) {
        // The address itself carries a grant: only the status and the error code go to the log.
        logLine("net", QStringLiteral("download failed: HTTP %1, error %2").arg(status).arg(int(reply->error())));
        fail();
        return;
    }
    const QByteArray rest = reply->readAll();
    if (!rest.isEmpty()) {
        m_file->write(rest);
        m_received += rest.size();
    }
    // The file stays open, so buffered bytes must reach the disk before a listener opens it by
    // path.
    m_file->flush();
    m_state = State::finished;
    emit finished();
}

void FileDownload::fail() {
    // A refused download can be cancelled before its queued failure arrives; the failure is then
    // dropped.
    if (m_state != State::running) return;
    m_state = State::failed;
    emit failed();
}

}  // namespace tallowen
