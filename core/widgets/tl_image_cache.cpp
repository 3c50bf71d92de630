/*
 * Hands out network pictures in two steps: image() answers at once from memory or with a null
 * image, and request() brings the bytes in, from the disk folder or over the network, for a later
 * image() call. Encoded bytes and decoded pictures sit in separate caches, so a decoded picture
 * that was dropped is decoded again while its bytes are still held. m_pending joins requests for
 * one address until finished() settles them, and an address in m_failed is not asked for again.
 */
#include "core/widgets/tl_image_cache.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QTimer>
#include <QImageReader>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QWidget>

#include "core/theme/tl_scope.h"

namespace tallowen {

namespace {
// Both budgets count KiB, so the cost given on insert is bytes / 1024 and at least 1: a 300-byte
// icon costs 1, not 0, and still counts.
constexpr int kBytesBudgetKb = 8 * 1024;     // encoded pictures
constexpr int kDecodedBudgetKb = 32 * 1024;  // decoded pictures
constexpr qint64 kMaxPictureBytes = 16 * 1024 * 1024;
}  // namespace

TlImageCache::TlImageCache(QNetworkAccessManager* network, QWidget* root)
    : QObject(root), m_network(network), m_root(root), m_bytes(kBytesBudgetKb), m_decoded(kDecodedBudgetKb) {
    if (root) TlScopeRegistry<TlImageCache>::add(root, this);
}

TlImageCache::~TlImageCache() {
    if (m_root) TlScopeRegistry<TlImageCache>::remove(m_root, this);
}

TlImageCache* TlImageCache::of(const QWidget* widget) {
    return TlScopeRegistry<TlImageCache>::find(widget);
}

void TlImageCache::setDiskFolder(const QString& folder) {
    m_diskFolder = folder;
    if (!folder.isEmpty()) QDir().mkpath(folder);
}

namespace {
// The SHA-256 in hex is 64 characters long whatever the address holds, so slashes or a long query
// never end up in the file name.
QString keptFileOf(const QString& folder, const QUrl& url) {
    const QByteArray hash = QCryptographicHash::hash(url.toEncoded(), QCryptographicHash::Sha256).toHex();
    return QDir(folder).filePath(QString::fromLatin1(hash));
}
}  // namespace

QImage TlImageCache::decode(const QByteArray& bytes, int width) {
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    const QSize size = reader.size();
    if (size.isValid() && width > 0 && size.width() > width) {
        // A 400x300 picture at width 100 is read as 100x75. One of 2000x10 at width 40 gives a
        // height of 0.2, which rounds to 0 and is raised to 1.
        reader.setScaledSize(
            QSize(width, qMax(1, int(qRound64(qint64(size.height()) * width / double(size.width()))))));
    }
    return reader.read();
}

QImage TlImageCache::image(const QUrl& url, int width) {
    const QString key = url.toString() + u'@' + QString::number(width);
    if (QImage* cached = m_decoded.object(key)) return *cached;
    QByteArray* bytes = m_bytes.object(url);
    if (!bytes) return {};
    QImage decoded = decode(*bytes, width);
    if (decoded.isNull()) {
        m_failed.insert(url);
        // Deletes the array `bytes` points to, so it must not be used from here on.
        m_bytes.remove(url);
        return {};
    }
    const qsizetype cost = qMax<qsizetype>(1, decoded.sizeInBytes() / 1024);
    // The cache owns the new QImage and deletes it at once if its cost exceeds the whole budget,
    // so the local image is returned, not the cached one.
    m_decoded.insert(key, new QImage(decoded), cost);
    return decoded;
}

void TlImageCache::request(const QUrl& url, QObject* receiver, std::function<void()> ready) {
    // `ready` is not called here, even when the bytes are already held: image() can answer then
    // without waiting.
    if (m_failed.contains(url) || m_bytes.contains(url)) return;
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != QLatin1String("https") && scheme != QLatin1String("http")) ||
        !m_network) {
        m_failed.insert(url);
        return;
    }
    auto it = m_pending.find(url);
    if (it != m_pending.end()) {
        it->append({receiver, std::move(ready)});
        return;
    }
    if (!m_diskFolder.isEmpty()) {
        QFile kept(keptFileOf(m_diskFolder, url));
        // size() is 0 for a missing file, so an address without a kept file goes on to the
        // network.
        if (kept.size() > 0 && kept.size() <= kMaxPictureBytes && kept.open(QIODevice::ReadOnly)) {
            const QByteArray bytes = kept.readAll();
            m_bytes.insert(url, new QByteArray(bytes), qMax<qsizetype>(1, bytes.size() / 1024));
            // Like a fetch, the picture is announced on a later turn.
            if (receiver && ready) QTimer::singleShot(0, receiver, std::move(ready));
            return;
        }
    }
    m_pending.insert(url, {{receiver, std::move(ready)}});
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    QNetworkReply* reply = m_network->get(request);
    // abort() finishes the reply with an error, so finished() then records the address as failed.
    connect(reply, &QNetworkReply::downloadProgress, reply, [reply](qint64 received, qint64) {
        if (received > kMaxPictureBytes) reply->abort();
    });
    connect(reply, &QNetworkReply::finished, this, [this, reply] { finished(reply); });
}

void TlImageCache::finished(QNetworkReply* reply) {
    reply->deleteLater();
    // The address first asked for, which is the key in m_pending; reply->url() would differ after
    // a redirect.
    const QUrl url = reply->request().url();
    // Taken out before the callbacks run, so isLoading() is already false inside them and a
    // request() made there cannot change the list being walked. On failure the waiters are dropped
    // uncalled.
    const QList<Waiter> waiters = m_pending.take(url);
    const QByteArray bytes = reply->error() == QNetworkReply::NoError ? reply->readAll() : QByteArray();
    if (bytes.isEmpty() || bytes.size() > kMaxPictureBytes) {
        m_failed.insert(url);
        return;
    }
    m_bytes.insert(url, new QByteArray(bytes), qMax<qsizetype>(1, bytes.size() / 1024));
    if (!m_diskFolder.isEmpty()) {
        // QSaveFile replaces the target only on commit(), so an interrupted write leaves no half
        // picture to be read later.
        QSaveFile kept(keptFileOf(m_diskFolder, url));
        if (kept.open(QIODevice::WriteOnly)) {
            kept.write(bytes);
            kept.commit();
        }
    }
    for (const Waiter& w : waiters) {
        if (w.receiver && w.ready) w.ready();
    }
}

}  // namespace tallowen
