#pragma once
#include <QCache>
#include <QHash>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QUrl>
#include <functional>

class QNetworkAccessManager;
class QNetworkReply;
class QWidget;

namespace tallowen {

// Network pictures for avatars and previews: each address is fetched once, its bytes kept in a small
// cache, and decoded at the width it is shown at (physical pixels; never above the picture's own
// width), so lists of many avatars stay light. Only http and https addresses are fetched; a failed
// fetch or decode is remembered and not retried.
//
// Create one over a network access manager that carries no session credentials (pictures often live
// on other hosts), as a child of the root window; widgets find it with TlImageCache::of(widget). A cache
// made without a root serves whoever holds it.
class TlImageCache : public QObject {
    Q_OBJECT
public:
    TlImageCache(QNetworkAccessManager* network, QWidget* root);
    ~TlImageCache() override;

    static TlImageCache* of(const QWidget* widget);

    // Keeps every fetched picture as a file in `folder` (created when missing), named by a hash of its
    // address, and takes a kept file instead of fetching again, also in a later run. Empty: memory only.
    void setDiskFolder(const QString& folder);

    // The picture decoded at `width`, or a null image while it is not (yet) available.
    QImage image(const QUrl& url, int width);
    // Starts fetching when needed; `ready` runs once the bytes arrive (not on failure), only while
    // `receiver` lives.
    void request(const QUrl& url, QObject* receiver, std::function<void()> ready);
    bool hasFailed(const QUrl& url) const { return m_failed.contains(url); }
    bool isLoading(const QUrl& url) const { return m_pending.contains(url); }
    // How many addresses are being fetched now.
    int loadingCount() const { return int(m_pending.size()); }

    // Decodes encoded bytes at `width` (aspect kept, never enlarged); null on failure.
    static QImage decode(const QByteArray& bytes, int width);

private:
    struct Waiter {
        QPointer<QObject> receiver;
        std::function<void()> ready;
    };
    void finished(QNetworkReply* reply);

    QPointer<QNetworkAccessManager> m_network;
    QPointer<QWidget> m_root;
    QCache<QUrl, QByteArray> m_bytes;
    QCache<QString, QImage> m_decoded;
    QHash<QUrl, QList<Waiter>> m_pending;
    QSet<QUrl> m_failed;
    QString m_diskFolder;
};

}  // namespace tallowen
